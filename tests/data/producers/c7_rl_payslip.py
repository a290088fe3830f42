#!/usr/bin/python3
# A pay slip drawn with the reportlab canvas as a payroll program prints
# one: a sans face, every label and every value a text run of its own at
# its own position, the employer's name, ΑΦΜ and street at the left of the
# head with the postcode and the town as runs of their own after the
# street, the month at the right, the employee's particulars as label runs
# with value runs after them in two columns (name, father's name, ΑΦΜ, ΑΜΚΑ,
# address with the postcode and town as runs of their own, IBAN), the
# earnings and deductions as rows of a description and a right-aligned
# amount signed with a plus or a minus under thin grey rules, the net pay in
# a grey band, and the day of payment; and its planted values.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, amka, greek_amount, iban  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c7_rl_payslip.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Εκκαθαριστικό μισθοδοσίας")
w, h = A4
rng = random.Random(38816)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, grey=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    c.setFillGray(0.45 if grey else 0)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillGray(0)


def after(x, y, text, size=9):
    """A run at x, returning the x after it and a blank."""
    run(x, y, text, size)
    return x + pdfmetrics.stringWidth(text + " ", "Sans", size)


firm_afm, worker_afm, worker_amka, account = afm(rng), afm(rng), amka(rng), iban(rng)
run(40, h - 48, "ΟΠΤΙΚΑ ΦΑΚΟΣ Α.Ε.", 12, True)
run(40, h - 62, "ΑΦΜ", 8, grey=True)
run(64, h - 62, firm_afm, 8.5)
x = after(40, h - 74, "Τσιμισκή 118,", 8.5)
x = after(x, h - 74, "546 22", 8.5)
run(x, h - 74, "Θεσσαλονίκη", 8.5)
plant("COMPANY_NAME", "ΟΠΤΙΚΑ ΦΑΚΟΣ Α.Ε.", "head at the left, bold")
plant("AFM", firm_afm, "head, a run after the grey run \"ΑΦΜ\"")
plant("ADDRESS", "Τσιμισκή 118", "head, a run of its own before the postcode's run")
plant("POSTAL_CODE", "546 22", "head, a run of its own after the street's run")
run(w - 40, h - 48, "ΕΚΚΑΘΑΡΙΣΤΙΚΟ ΑΠΟΔΟΧΩΝ", 11, True, right=True)
run(w - 120, h - 62, "Περίοδος", 8, grey=True)
run(w - 40, h - 62, "11/2025", 8.5, right=True)

c.setStrokeGray(0.6)
c.setLineWidth(0.5)
c.line(40, h - 86, w - 40, h - 86)
left = [("Ονοματεπώνυμο", "ΛΑΜΠΡΟΠΟΥΛΟΣ ΔΑΜΙΑΝΟΣ", "NAME", "a value run after its grey label run"),
        ("Πατρώνυμο", "ΧΑΡΑΛΑΜΠΟΣ", "NAME", "a value run after its grey label run, the father's name"),
        ("Α.Φ.Μ.", worker_afm, "AFM", "a value run after its grey label run"),
        ("Α.Μ.Κ.Α.", worker_amka, "AMKA", "a value run after its grey label run")]
y = h - 102
for label, value, kind, how in left:
    run(40, y, label, 8, grey=True)
    run(118, y, value, 9)
    plant(kind, value, how)
    y -= 14
right = [("Ειδικότητα", "Οπτικός"), ("Ημ. πρόσληψης", "03/02/2020"), ("Ημέρες", "25")]
y = h - 102
for label, value in right:
    run(330, y, label, 8, grey=True)
    run(410, y, value, 9)
    y -= 14
plant("DATE", "03/02/2020", "the right column, a value run after its grey label run")
y = h - 158
run(40, y, "Διεύθυνση", 8, grey=True)
x = after(118, y, "Καρατάσου 9,")
x = after(x, y, "546 26")
run(x, y, "Θεσσαλονίκη", 9)
plant("ADDRESS", "Καρατάσου 9", "a run of its own before the postcode's run")
plant("POSTAL_CODE", "546 26", "a run of its own after the street's run, the town's run after it")
y -= 14
run(40, y, "IBAN", 8, grey=True)
run(118, y, account, 9)
plant("IBAN", account, "a value run after its grey label run, grouped by four")

y -= 26
run(40, y, "Περιγραφή", 8, True)
run(w - 40, y, "Ποσό (€)", 8, True, right=True)
c.line(40, y - 4, w - 40, y - 4)
lines = [("Βασικός μισθός", 1312.40), ("Υπερωρίες", round(rng.uniform(60, 190), 2)),
         ("Επίδομα βάρδιας", round(rng.uniform(40, 90), 2)),
         ("Εισφορές e-ΕΦΚΑ εργαζομένου", None), ("Φόρος μισθωτών υπηρεσιών", -round(rng.uniform(70, 140), 2)),
         ("Ειδική κράτηση δανείου", -round(rng.uniform(30, 80), 2))]
gross = round(sum(v for _, v in lines if v and v > 0), 2)
lines[3] = (lines[3][0], -round(gross * 0.1387, 2))
net = round(sum(v for _, v in lines), 2)
y -= 18
for label, v in lines:
    run(44, y, label, 9)
    sign = "+" if v > 0 else "-"
    run(w - 40, y, sign + greek_amount(abs(v)), 9, right=True)
    plant("AMOUNT", greek_amount(abs(v)), "amount column, right-aligned after a leading " +
          ("plus" if v > 0 else "minus"))
    c.line(40, y - 5, w - 40, y - 5)
    y -= 17
c.setFillGray(0.88)
c.rect(40, y - 6, w - 80, 18, stroke=0, fill=1)
c.setFillGray(0)
run(44, y, "ΚΑΘΑΡΟ ΠΛΗΡΩΤΕΟ", 9.5, True)
run(w - 44, y, greek_amount(net) + " €", 9.5, True, right=True)
plant("AMOUNT", greek_amount(net) + " €", "net pay in a grey band, bold, with \"€\"")
y -= 34
run(40, y, "Ημερομηνία πληρωμής", 8, grey=True)
run(150, y, "28/11/2025", 9)
plant("DATE", "28/11/2025", "a value run after its grey label run")
c.showPage()
c.save()
with open("c7_rl_payslip.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
