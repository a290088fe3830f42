#!/usr/bin/python3
# A payslip drawn with the reportlab canvas as a small firm's payroll
# program prints one: a green rule and title, the employer's and the
# employee's details in two columns of label and value pairs (labels without
# colons, values at a tab stop of their own), earnings and deductions in one
# ruled table with a code, a description, units and an amount column headed
# "Ποσό (€)", grey shaded totals, the net pay written in figures and in
# words, the bank account under it, and a footer with the employer's phone,
# e-mail and the issue date as "1-11-2025".
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

out = sys.argv[1] if len(sys.argv) > 1 else "q_rl_payslip.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Εκκαθαριστικό αποδοχών")
w, h = A4
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=8.5, bold=False, right=False, colour=(0, 0, 0)):
    c.setFillColorRGB(*colour)
    c.setFont("Sans-Bold" if bold else "Sans", size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


green = (0.1, 0.45, 0.25)
run(40, h - 50, "ΕΚΚΑΘΑΡΙΣΤΙΚΟ ΑΠΟΔΟΧΩΝ", 14, True, colour=green)
run(w - 40, h - 50, "Μήνας Οκτώβριος 2025", 9, right=True)
c.setStrokeColorRGB(*green)
c.setLineWidth(2)
c.line(40, h - 58, w - 40, h - 58)

left = [("Εργοδότης", "ΚΑΣΤΑΛΙΑ ΤΡΟΦΙΜΑ Α.Ε.", "COMPANY_NAME"),
        ("ΑΦΜ εργοδότη", "998812361", "AFM"),
        ("ΑΜΕ ΕΦΚΑ", "0041187222", None),
        ("Διεύθυνση", "Εγνατίας 154", "ADDRESS"),
        ("Τ.Κ. Πόλη", "546 36 Θεσσαλονίκη", None)]
right_col = [("Εργαζόμενος", "Ελευθερία Ζαφειρίου", "NAME"),
             ("ΑΦΜ", "145566473", "AFM"),
             ("ΑΜΚΑ", "08077702465", "AMKA"),
             ("Ημ. γέννησης", "08/07/1977", "BIRTH_DATE"),
             ("Ημ. πρόσληψης", "15.03.2019", "DATE")]
for col, (x, items) in enumerate([(40, left), (310, right_col)]):
    y = h - 80
    for label, value, kind in items:
        run(x, y, label, 8, colour=(0.35, 0.35, 0.35))
        run(x + 78, y, value, 9, kind == "NAME")
        if kind:
            plant(kind, value, "two-column details, a label without colon, the value at its own tab stop")
        y -= 15
plant("POSTAL_CODE", "546 36", "details, after \"Τ.Κ. Πόλη\", before the town")

# The ruled table of earnings and deductions.
y = h - 175
c.setStrokeColorRGB(0.5, 0.5, 0.5)
c.setLineWidth(0.5)
cols = [40, 90, 360, 430, w - 40]
lines = [("101", "Τακτικές αποδοχές", "25 ημ.", "1.265,00"),
         ("108", "Προσαύξηση Κυριακών", "2 ημ.", "80,96"),
         ("115", "Επίδομα ανθυγιεινής εργασίας", "", "126,50"),
         ("401", "Εισφορά ΕΦΚΑ μισθωτού", "13,87%", "204,24"),
         ("402", "Εισφορά ΤΕΚΑ", "3,00%", "44,18"),
         ("405", "Παρακράτηση φόρου", "", "97,31")]
heads = ["Κωδ.", "Περιγραφή", "Μονάδες", "Ποσό (€)"]
c.setFillColorRGB(0.85, 0.92, 0.87)
c.rect(cols[0], y - 5, cols[-1] - cols[0], 16, stroke=0, fill=1)
c.setFillColorRGB(0, 0, 0)
for k, t in enumerate(heads):
    if k == 3:
        run(cols[4] - 4, y, t, 8, True, right=True)
    else:
        run(cols[k] + 4, y, t, 8, True)
top = y + 11
for code, what, units, v in lines:
    y -= 16
    run(cols[0] + 4, y, code, 8.5)
    run(cols[1] + 4, y, what, 8.5)
    run(cols[3] - 4, y, units, 8.5, right=True)
    run(cols[4] - 4, y, v, 8.5, right=True)
    plant("AMOUNT", v, "ruled table, amount column headed \"Ποσό (€)\", no currency sign")
for label, v in [("Σύνολο αποδοχών", "1.472,46"), ("Σύνολο κρατήσεων", "345,73")]:
    y -= 16
    c.setFillColorRGB(0.9, 0.9, 0.9)
    c.rect(cols[0], y - 5, cols[-1] - cols[0], 16, stroke=0, fill=1)
    c.setFillColorRGB(0, 0, 0)
    run(cols[1] + 4, y, label, 8.5, True)
    run(cols[4] - 4, y, v, 8.5, True, right=True)
    plant("AMOUNT", v, "grey shaded totals row of the ruled table, no currency sign")
bottom = y - 5
for x in cols:
    c.line(x, bottom, x, top)
c.line(cols[0], top, cols[-1], top)
c.line(cols[0], bottom, cols[-1], bottom)
c.line(cols[0], top - 16, cols[-1], top - 16)

y -= 36
run(40, y, "Πληρωτέο", 10, True)
run(200, y, "1.126,73 €", 12, True)
plant("AMOUNT", "1.126,73 €", "net pay after a label without colon, bold, \"€\" after the figures")
y -= 14
run(40, y, "Χίλια εκατόν είκοσι έξι ευρώ και εβδομήντα τρία λεπτά", 8, colour=(0.35, 0.35, 0.35))
y -= 22
run(40, y, "Κατάθεση σε λογαριασμό", 8, colour=(0.35, 0.35, 0.35))
run(200, y, "GR07 0172 2040 0052 0406 5178 230", 9)
plant("IBAN", "GR07 0172 2040 0052 0406 5178 230", "after a grey label without colon, at a tab stop")
y -= 14
run(40, y, "Κινητό εργαζομένου", 8, colour=(0.35, 0.35, 0.35))
run(200, y, "694 552 1087", 9)
plant("PHONE", "694 552 1087", "after a grey label without colon, at a tab stop")

c.setStrokeColorRGB(*green)
c.setLineWidth(0.8)
c.line(40, 70, w - 40, 70)
run(40, 58, "Λογιστήριο 2310 563 420 · misthodosia@kastalia-trofima.gr", 7.5, colour=(0.3, 0.3, 0.3))
run(w - 40, 58, "Έκδοση 1-11-2025", 7.5, right=True, colour=(0.3, 0.3, 0.3))
plant("PHONE", "2310 563 420", "footer after \"Λογιστήριο\"")
plant("EMAIL", "misthodosia@kastalia-trofima.gr", "footer")
plant("DATE", "1-11-2025", "footer after \"Έκδοση\", dashes, a one-figure day")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
