#!/usr/bin/python3
# A monthly payslip drawn with the reportlab canvas as a payroll program
# prints it, every label and every value a run of its own: the employer's
# name, ΑΦΜ and seat at the top left and the month at the right, the
# employee's particulars as two columns of labels with each value at a
# fixed offset far right of its label (surname, given name, father's name
# and trade; ΑΦΜ, ΑΜΚΑ, the day of hiring and the IBAN the pay goes to),
# every label drawn before the values of its row, a table of earnings and one
# of deductions whose rows hold a description, the days or hours counted
# and the amount right-aligned at the margin, the gross, the deductions and
# the net in a grey band, and the day of payment; and its planted values.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, amka, greek_amount, iban  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c12_rl_payslip.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Εκκαθαριστικό αποδοχών")
w, h = A4
rng = random.Random(27563)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


LEFT, RIGHT = 48, w - 48
firm_afm, staff_afm, staff_amka, account = afm(rng), afm(rng), amka(rng), iban(rng)

c.setFont("Sans-Bold", 11)
c.drawString(LEFT, h - 52, "ΞΕΝΟΔΟΧΕΙΑΚΕΣ ΕΠΙΧΕΙΡΗΣΕΙΣ ΚΥΜΑ Ο.Ε.")
c.setFont("Sans", 8)
c.drawString(LEFT, h - 64, "Ακτή Κουντουριώτη 56, 851 00 Ρόδος")
c.drawString(LEFT, h - 75, "ΑΦΜ")
c.drawString(LEFT + 26, h - 75, firm_afm)
plant("COMPANY_NAME", "ΞΕΝΟΔΟΧΕΙΑΚΕΣ ΕΠΙΧΕΙΡΗΣΕΙΣ ΚΥΜΑ Ο.Ε.", "the head at the top left, bold")
plant("ADDRESS", "Ακτή Κουντουριώτη 56", "the head's second line, before a comma")
plant("POSTAL_CODE", "851 00", "the head's second line after the street and a comma")
plant("AFM", firm_afm, "the head's third line, a run of its own right of \"ΑΦΜ\"")
c.setFont("Sans-Bold", 10)
c.drawRightString(RIGHT, h - 52, "ΕΚΚΑΘΑΡΙΣΤΙΚΟ ΑΠΟΔΟΧΩΝ")
c.setFont("Sans", 8.5)
c.drawRightString(RIGHT, h - 65, "Περίοδος: Αύγουστος 2025")

y = h - 104
c.setLineWidth(0.6)
c.line(LEFT, y + 10, RIGHT, y + 10)
left_pairs = [("Επώνυμο", "ΣΚΑΝΔΑΛΗΣ", "NAME"), ("Όνομα", "ΜΑΡΙΝΟΣ", "NAME"), ("Πατρώνυμο", "ΑΝΤΩΝΙΟΣ", "NAME"),
              ("Ειδικότητα", "Μάγειρας Β'", None)]
right_pairs = [("ΑΦΜ", staff_afm, "AFM"), ("ΑΜΚΑ", staff_amka, "AMKA"), ("Πρόσληψη", "12/05/2025", "DATE"),
               ("IBAN", account, "IBAN")]
c.setFont("Sans", 8.5)
for k, ((l1, v1, k1), (l2, v2, k2)) in enumerate(zip(left_pairs, right_pairs)):
    row_y = y - 13 * k
    c.setFillGray(0.4)
    c.drawString(LEFT, row_y, l1)
    c.drawString(LEFT + 250, row_y, l2)
    c.setFillGray(0)
    c.drawString(LEFT + 95, row_y, v1)
    c.drawString(LEFT + 310, row_y, v2)
    for label, value, kind in ((l1, v1, k1), (l2, v2, k2)):
        if kind:
            plant(kind, value, f"the employee's block, a run of its own far right of \"{label}\"")
y -= 13 * len(left_pairs) + 14
c.line(LEFT, y + 10, RIGHT, y + 10)


def table(y, title, unit, rows):
    c.setFont("Sans-Bold", 8.5)
    c.drawString(LEFT, y, title)
    c.drawRightString(RIGHT - 120, y, unit)
    c.drawRightString(RIGHT, y, "Ποσό")
    c.setLineWidth(0.4)
    c.line(LEFT, y - 4, RIGHT, y - 4)
    y -= 16
    c.setFont("Sans", 8.5)
    total = 0.0
    for what, count, v in rows:
        c.drawString(LEFT + 6, y, what)
        if count:
            c.drawRightString(RIGHT - 120, y, count)
        c.drawRightString(RIGHT, y, greek_amount(v))
        total = round(total + v, 2)
        y -= 13
    return y, total


days = 26
earnings = [("Τακτικές αποδοχές", f"{days}", round(days * 52.74, 2)),
            ("Υπερωρίες", "14", round(14 * 8.24, 2)),
            ("Προσαύξηση Κυριακών", "4", round(4 * 21.10, 2)),
            ("Επίδομα αδείας", "", 412.36)]
y, gross = table(y - 8, "ΑΠΟΔΟΧΕΣ", "Ημ./Ώρες", earnings)
for what, count, v in earnings:
    where = f"after the count \"{count}\"" if count else "with no count"
    plant("AMOUNT", greek_amount(v), f"the earnings' table, \"{what}\", right-aligned at the margin {where}")
social = round(gross * 0.1337, 2)
tax = round((gross - social) * 0.092, 2)
deductions = [("ΕΦΚΑ εργαζομένου 13,37%", "", social), ("Φόρος μισθωτών υπηρεσιών", "", tax),
              ("Εισφορά ΤΕΚΑ", "", round(gross * 0.03, 2))]
y, cut = table(y - 10, "ΚΡΑΤΗΣΕΙΣ", "", deductions)
for what, _, v in deductions:
    plant("AMOUNT", greek_amount(v), f"the deductions' table, \"{what}\", right-aligned at the margin")
net = round(gross - cut, 2)

y -= 12
c.setFillGray(0.88)
c.rect(LEFT, y - 30, RIGHT - LEFT, 40, stroke=0, fill=1)
c.setFillGray(0)
for k, (label, v) in enumerate((("Μικτές αποδοχές", gross), ("Σύνολο κρατήσεων", cut))):
    c.setFont("Sans", 8.5)
    c.drawString(LEFT + 8, y - 12 * k, label)
    c.drawRightString(LEFT + 240, y - 12 * k, greek_amount(v) + " €")
    plant("AMOUNT", greek_amount(v) + " €", f"the grey band, a run of its own right of \"{label}\"")
c.setFont("Sans-Bold", 10)
c.drawString(RIGHT - 200, y - 6, "ΚΑΘΑΡΑ ΠΛΗΡΩΤΕΑ")
c.drawRightString(RIGHT - 8, y - 6, greek_amount(net) + " €")
plant("AMOUNT", greek_amount(net) + " €", "the grey band at the right, bold, after \"ΚΑΘΑΡΑ ΠΛΗΡΩΤΕΑ\"")

y -= 60
c.setFont("Sans", 8.5)
c.drawString(LEFT, y, "Ημερομηνία καταβολής")
c.drawString(LEFT + 110, y, "29/08/2025")
plant("DATE", "29/08/2025", "a run of its own right of \"Ημερομηνία καταβολής\"")
c.drawString(LEFT, y - 13, f"Ημέρες ασφάλισης {days} · Κατηγορία ΚΠΚ 101")
c.setFont("Sans", 6.5)
c.setFillGray(0.4)
c.drawCentredString(w / 2, 30, "Το εκκαθαριστικό εκδόθηκε ηλεκτρονικά και δεν απαιτεί υπογραφή.")
c.showPage()
c.save()
with open("c12_rl_payslip.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
