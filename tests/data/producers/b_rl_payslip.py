#!/usr/bin/python3
# A monthly payslip drawn with the reportlab canvas as a payroll program
# prints one: a sans face, the employer's name, ΑΦΜ and address over a thin
# rule, a header box of two columns with a rule between them (at the left
# the employee's name, ΑΦΜ, ΑΜΚΑ and hire date; at the right the period, the
# specialty, the salary account's IBAN and the day of payment), each a grey
# label run and its value run after it at a fixed tab; the earnings and the
# deductions side by side in two tables of label and right-aligned amount
# with "€", their totals, and the net pay in a shaded box.
import json
import random
import sys
from datetime import date

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402
from n_values import amka_born  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "b_rl_payslip.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Εκκαθαριστικό σημείωμα αποδοχών")
w, h = A4
rng = random.Random(11903)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, grey=0.0):
    c.setFillColorRGB(grey, grey, grey)
    c.setFont("Sans-Bold" if bold else "Sans", size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


def rule(x0, y0, x1, y1, grey=0.5, width=0.5):
    c.setStrokeColorRGB(grey, grey, grey)
    c.setLineWidth(width)
    c.line(x0, y0, x1, y1)


def euro(v):
    return greek_amount(v) + " €"


employer_afm, employee_afm = afm(rng), afm(rng)
employee_amka = amka_born(rng, date(1987, 3, 22))
account = iban(rng)
run(40, h - 50, "ΞΕΝΟΔΟΧΕΙΑΚΕΣ ΕΠΙΧΕΙΡΗΣΕΙΣ ΧΑΛΚΙΔΙΚΗΣ Ε.Π.Ε.", 12, True)
run(40, h - 63, f"ΑΦΜ {employer_afm} · ΔΟΥ Πολυγύρου · Εθνικής Οδού 31, 631 00 Πολύγυρος", 8, grey=0.35)
plant("COMPANY_NAME", "ΞΕΝΟΔΟΧΕΙΑΚΕΣ ΕΠΙΧΕΙΡΗΣΕΙΣ ΧΑΛΚΙΔΙΚΗΣ Ε.Π.Ε.", "the heading, bold capitals")
plant("AFM", employer_afm, "a grey line under the heading after \"ΑΦΜ\" without dots")
plant("ADDRESS", "Εθνικής Οδού 31", "a grey line under the heading, after the tax office")
plant("POSTAL_CODE", "631 00", "a grey line under the heading, before the town")
rule(40, h - 70, w - 40, h - 70)
c.setFont("Sans-Bold", 10.5)
c.drawCentredString(w / 2, h - 92, "ΕΚΚΑΘΑΡΙΣΤΙΚΟ ΣΗΜΕΙΩΜΑ ΑΠΟΔΟΧΩΝ – ΟΚΤΩΒΡΙΟΣ 2025")

top, bottom = h - 106, h - 178
c.setStrokeColorRGB(0.3, 0.3, 0.3)
c.setLineWidth(0.7)
c.rect(40, bottom, w - 80, top - bottom, stroke=1, fill=0)
rule(w / 2, top, w / 2, bottom, 0.3, 0.7)
left = [("Εργαζόμενος", "ΝΙΚΟΛΑΪΔΟΥ ΣΤΥΛΙΑΝΗ", "NAME"), ("ΑΦΜ", employee_afm, "AFM"),
        ("ΑΜΚΑ", employee_amka, "AMKA"), ("Ημ. πρόσληψης", "01/04/2019", "DATE")]
right = [("Περίοδος", "01/10/2025 - 31/10/2025", None), ("Ειδικότητα", "Ρεσεψιονίστ", None),
         ("IBAN", account, "IBAN"), ("Ημ. πληρωμής", "31/10/2025", "DATE")]
y = top - 16
for (ll, lv, lk), (rl, rv, rk) in zip(left, right):
    run(48, y, ll, 8, grey=0.4)
    run(118, y, lv, 9, ll == "Εργαζόμενος")
    run(w / 2 + 8, y, rl, 8, grey=0.4)
    run(w / 2 + 78, y, rv, 8.5 if rl == "IBAN" else 9)
    for label, value, kind, side in [(ll, lv, lk, "left"), (rl, rv, rk, "right")]:
        if kind:
            plant(kind, value, f"the header box's {side} column, a grey label run and its value at a tab")
    y -= 16
for d in ("01/10/2025", "31/10/2025"):
    plant("DATE", d, "the header box's right column, the period's first and last day")

earnings = [("Βασικός μισθός", 1120.00), ("Προσαύξηση νυχτερινής", 86.40), ("Υπερωρίες (6 ώρες)", 58.80),
            ("Επίδομα τροφής", 45.00)]
deductions = [("ΕΦΚΑ εργαζομένου 13,37%", None), ("Φόρος μισθωτών υπηρεσιών", 92.15),
              ("Εισφορά αλληλεγγύης", 0.00)]
gross = round(sum(v for _, v in earnings), 2)
insurance = round(gross * 0.1337, 2)
deductions[0] = ("ΕΦΚΑ εργαζομένου 13,37%", insurance)
deductions = [d for d in deductions if d[1] > 0]
held = round(sum(v for _, v in deductions), 2)
net = round(gross - held, 2)
y = bottom - 28
run(40, y, "ΑΠΟΔΟΧΕΣ", 9, True)
run(w / 2 + 10, y, "ΚΡΑΤΗΣΕΙΣ", 9, True)
rule(40, y - 4, w / 2 - 10, y - 4)
rule(w / 2 + 10, y - 4, w - 40, y - 4)
y -= 18
for k in range(max(len(earnings), len(deductions))):
    if k < len(earnings):
        what, v = earnings[k]
        run(40, y, what, 9)
        run(w / 2 - 10, y, euro(v), 9, right=True)
        plant("AMOUNT", euro(v), "the earnings table, right-aligned with \"€\"")
    if k < len(deductions):
        what, v = deductions[k]
        run(w / 2 + 10, y, what, 9)
        run(w - 40, y, euro(v), 9, right=True)
        plant("AMOUNT", euro(v), "the deductions table beside the earnings, right-aligned with \"€\""
              + (", after a label ending in a percentage" if "%" in what else ""))
    y -= 14
rule(40, y + 6, w / 2 - 10, y + 6, 0.7, 0.3)
rule(w / 2 + 10, y + 6, w - 40, y + 6, 0.7, 0.3)
y -= 6
run(40, y, "Σύνολο αποδοχών", 9, True)
run(w / 2 - 10, y, euro(gross), 9, True, right=True)
run(w / 2 + 10, y, "Σύνολο κρατήσεων", 9, True)
run(w - 40, y, euro(held), 9, True, right=True)
plant("AMOUNT", euro(gross), "the earnings' total, bold")
plant("AMOUNT", euro(held), "the deductions' total, bold")
y -= 34
c.setFillColorRGB(0.9, 0.9, 0.9)
c.rect(w / 2 + 10, y - 8, w / 2 - 50, 24, stroke=0, fill=1)
run(w / 2 + 18, y, "ΚΑΘΑΡΟ ΠΛΗΡΩΤΕΟ", 10, True)
run(w - 48, y, euro(net), 10.5, True, right=True)
plant("AMOUNT", euro(net), "the net pay in a shaded box, bold")
run(40, 60, "Το παρόν εκδίδεται σύμφωνα με το άρθρο 2 του ν. 3863/2010.", 7, grey=0.45)
c.showPage()
c.save()
with open(out.replace(".pdf", ".truth.json"), "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
