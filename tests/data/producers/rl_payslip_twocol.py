#!/usr/bin/python3
# A payslip drawn with the reportlab canvas in two columns of label and
# value pairs: the employer's block on the left and the employee's on the
# right, every label and every value its own text run (the value at a fixed
# indent after its label), then earnings and deductions side by side, each
# amount right-aligned and signed ("+1.482,35", "-312,40") without a
# currency sign, thin grey rules between the blocks.
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

out = sys.argv[1] if len(sys.argv) > 1 else "rl_payslip_twocol.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Σημείωμα μισθοδοσίας")
w, h = A4
truth = []


def run(x, y, text, size=8.5, bold=False, right=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    (c.drawRightString if right else c.drawString)(x, y, text)


def rule(y, x0=40, x1=555):
    c.setStrokeGray(0.6)
    c.setLineWidth(0.4)
    c.line(x0, y, x1, y)


run(40, h - 48, "ΣΗΜΕΙΩΜΑ ΜΙΣΘΟΔΟΣΙΑΣ", 12, True)
run(555, h - 48, "Περίοδος: 11/2025", 9, right=True)
rule(h - 58)

left = [("Εργοδότης", "ΚΑΠΠΑ ΤΡΟΦΙΜΑ Α.Ε.", None),
        ("Α.Φ.Μ. εργοδότη", "094385767", "AFM"),
        ("Έδρα", "Λεωφ. Κηφισίας 212", "ADDRESS"),
        ("Τ.Κ. / Πόλη", "152 31 Χαλάνδρι", None),
        ("Τηλέφωνο", "210 6854 213", "PHONE"),
        ("Αρ. Μητρώου ΕΦΚΑ", "0021457803", None)]
right = [("Ονοματεπώνυμο", "ΣΤΕΡΓΙΟΣ ΠΑΠΑΚΩΣΤΑΣ", "NAME"),
         ("Α.Φ.Μ.", "148902165", "AFM"),
         ("Α.Μ.Κ.Α.", "14078504397", "AMKA"),
         ("Ημ/νία γέννησης", "14/07/1985", "BIRTH_DATE"),
         ("Ημ/νία πρόσληψης", "03/02/2019", "DATE"),
         ("IBAN", "GR14 0172 0280 0050 2804 6137 895", "IBAN")]
y0 = h - 78
for (col_x, pairs) in ((40, left), (295, right)):
    y = y0
    for label, value, kind in pairs:
        run(col_x, y, label, 8, True)
        run(col_x + (95 if col_x == 40 else 88), y, value)
        if kind:
            truth.append({"kind": kind, "text": value, "how": "value run at a fixed indent after its label, "
                          + ("left" if col_x == 40 else "right") + " column"})
        y -= 14
truth.append({"kind": "POSTAL_CODE", "text": "152 31", "how": "run of its own with the town, left column"})
rule(y0 - 6 * 14 + 4)

# Earnings on the left, deductions on the right, each with its own total.
y = y0 - 6 * 14 - 14
run(40, y, "Αποδοχές", 9, True)
run(285, y, "Ποσό", 9, True, right=True)
run(305, y, "Κρατήσεις", 9, True)
run(555, y, "Ποσό", 9, True, right=True)
rule(y - 4)
earnings = [("Βασικός μισθός", "+1.684,00"), ("Επίδομα γάμου", "+168,40"),
            ("Υπερωρίες 12 ώρες", "+231,55"), ("Προσαυξήσεις Κυριακών", "+96,20"),
            ("Αναδρομικά", "+1.043,87")]
deductions = [("ΕΦΚΑ εργαζομένου", "-303,57"), ("Φόρος μισθωτών υπηρεσιών", "-412,09"),
              ("Ειδική εισφορά", "-14,60"), ("Δάνειο προσωπικού", "-250,00")]
for k in range(max(len(earnings), len(deductions))):
    y -= 14
    if k < len(earnings):
        label, amount = earnings[k]
        run(40, y, label)
        run(285, y, amount, right=True)
        truth.append({"kind": "AMOUNT", "text": amount.lstrip("+"), "how": "signed, right-aligned, earnings column"})
    if k < len(deductions):
        label, amount = deductions[k]
        run(305, y, label)
        run(555, y, amount, right=True)
        truth.append({"kind": "AMOUNT", "text": amount.lstrip("-"), "how": "signed, right-aligned, deductions column"})
rule(y - 6)
y -= 20
run(40, y, "Σύνολο αποδοχών", 9, True)
run(285, y, "+3.224,02", 9, True, right=True)
run(305, y, "Σύνολο κρατήσεων", 9, True)
run(555, y, "-980,26", 9, True, right=True)
truth += [{"kind": "AMOUNT", "text": "3.224,02", "how": "bold total, signed"},
          {"kind": "AMOUNT", "text": "980,26", "how": "bold total, signed"}]
rule(y - 6)
y -= 24
run(305, y, "ΠΛΗΡΩΤΕΟ ΠΟΣΟ", 10, True)
run(555, y, "2.243,76", 10, True, right=True)
truth.append({"kind": "AMOUNT", "text": "2.243,76", "how": "net pay, bold, no sign"})
y -= 16
run(305, y, "Ημ/νία καταβολής", 8, True)
run(555, y, "30/11/2025", 8.5, right=True)
truth.append({"kind": "DATE", "text": "30/11/2025", "how": "right-aligned run under the net pay"})
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
