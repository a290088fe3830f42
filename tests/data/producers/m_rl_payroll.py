#!/usr/bin/python3
# A public body's monthly pay slip drawn with the reportlab canvas as its
# payroll system prints one: a condensed sans face, the body's name and
# service over a thin rule, the employee's particulars in two columns of
# small grey labels with each value at a tab stop on the same line (name,
# ΑΦΜ, ΑΜΚΑ, the register number, the grade, the IBAN the pay goes to, the
# date of appointment), then the pay in two tables side by side under a
# shaded header each, earnings at the left and deductions at the right,
# every amount right-aligned without a currency sign, each table's total
# in bold under a rule, and the net pay in a grey box at the foot.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban, luhn_digit  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "m_rl_payroll.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Cond", fonts + "DejaVuSansCondensed.ttf"))
pdfmetrics.registerFont(TTFont("Cond-Bold", fonts + "DejaVuSansCondensed-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Μηνιαίο εκκαθαριστικό αποδοχών")
w, h = A4
rng = random.Random(11582)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, grey=0.0):
    c.setFillColorRGB(grey, grey, grey)
    c.setFont("Cond-Bold" if bold else "Cond", size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


run(40, h - 46, "ΔΗΜΟΣ ΛΑΡΙΣΑΙΩΝ", 13, True)
run(40, h - 60, "Διεύθυνση Οικονομικών Υπηρεσιών · Τμήμα Μισθοδοσίας", 8.5)
run(w - 40, h - 46, "ΕΚΚΑΘΑΡΙΣΤΙΚΟ ΑΠΟΔΟΧΩΝ", 10, True, right=True)
run(w - 40, h - 60, "Μήνας: Οκτώβριος 2025", 8.5, right=True)
c.setStrokeColorRGB(0.55, 0.55, 0.55)
c.setLineWidth(0.6)
c.line(40, h - 68, w - 40, h - 68)

employee_afm = afm(rng)
# An ΑΜΚΑ begins with its holder's birth date, 17/03/1984.
body = [int(ch) for ch in "170384"] + [rng.randint(0, 9) for _ in range(4)]
employee_amka = "".join(map(str, body)) + str(luhn_digit(body))
pay_iban = iban(rng)
left = [("Ονοματεπώνυμο", "ΚΩΝΣΤΑΝΤΙΝΑ ΠΑΠΑΘΑΝΑΣΙΟΥ", "NAME"),
        ("Α.Φ.Μ.", employee_afm, "AFM"),
        ("Α.Μ.Κ.Α.", employee_amka, "AMKA"),
        ("Ημ. γέννησης", "17/03/1984", "BIRTH_DATE")]
right = [("Αριθμός μητρώου", "4127", None),
         ("Κατηγορία / Βαθμός", "ΠΕ Διοικητικού - Β'", None),
         ("Ημ. διορισμού", "01/09/2011", "DATE"),
         ("IBAN", pay_iban, "IBAN")]
y = h - 92
for (ll, lv, lk), (rl, rv, rk) in zip(left, right):
    run(40, y, ll, 7.5, grey=0.4)
    run(120, y, lv, 9, lk == "NAME")
    run(300, y, rl, 7.5, grey=0.4)
    run(380, y, rv, 9)
    for kind, value in ((lk, lv), (rk, rv)):
        if kind:
            plant(kind, value, "particulars in two columns, small grey label, the value at a tab stop "
                  "on the same line")
    y -= 15

earnings = [("Βασικός μισθός", 1349.00), ("Επίδομα θέσης ευθύνης", 220.00),
            ("Οικογενειακή παροχή", 50.00), ("Επίδομα ειδικών συνθηκών", 67.45),
            ("Αποζημίωση υπερωριών", 96.18)]
deductions = [("ΕΦΚΑ κύρια σύνταξη 6,67%", 0.0667), ("ΕΦΚΑ υγειονομική 2,55%", 0.0255),
              ("ΕΤΕΑΕΠ επικουρική 3,00%", 0.03), ("Φόρος μισθωτών υπηρεσιών", None),
              ("Δάνειο ΤΠΔ - δόση 14/60", None)]
gross = round(sum(v for _, v in earnings), 2)
ded_values = []
for what, rate in deductions:
    if rate is not None:
        ded_values.append((what, round(gross * rate, 2)))
    elif what.startswith("Φόρος"):
        ded_values.append((what, 164.32))
    else:
        ded_values.append((what, 118.60))
total_ded = round(sum(v for _, v in ded_values), 2)
net = round(gross - total_ded, 2)

y -= 24
tables = [(40, "ΑΠΟΔΟΧΕΣ", earnings, "Σύνολο αποδοχών", gross),
          (w / 2 + 6, "ΚΡΑΤΗΣΕΙΣ", ded_values, "Σύνολο κρατήσεων", total_ded)]
width = w / 2 - 46
top = y
for x, head, rows, total_label, total in tables:
    y = top
    c.setFillColorRGB(0.86, 0.86, 0.86)
    c.rect(x, y - 5, width, 16, stroke=0, fill=1)
    run(x + 4, y, head, 8.5, True)
    run(x + width - 4, y, "Ποσό", 8.5, True, right=True)
    y -= 18
    c.setStrokeColorRGB(0.8, 0.8, 0.8)
    c.setLineWidth(0.3)
    for what, value in rows:
        run(x + 4, y, what, 8.5)
        run(x + width - 4, y, greek_amount(value), 8.5, right=True)
        plant("AMOUNT", greek_amount(value), f"{head.lower()} table, right-aligned, no currency sign, "
              "a table beside another")
        c.line(x, y - 5, x + width, y - 5)
        y -= 15
    c.setStrokeColorRGB(0.3, 0.3, 0.3)
    c.setLineWidth(0.8)
    c.line(x, y + 9, x + width, y + 9)
    y -= 2
    run(x + 4, y, total_label, 8.5, True)
    run(x + width - 4, y, greek_amount(total), 8.5, True, right=True)
    plant("AMOUNT", greek_amount(total), f"{head.lower()} table, bold total under a dark rule")

y -= 36
c.setFillColorRGB(0.9, 0.9, 0.9)
c.rect(w / 2 + 6, y - 8, width, 22, stroke=0, fill=1)
run(w / 2 + 12, y, "ΚΑΘΑΡΟ ΠΛΗΡΩΤΕΟ", 10, True)
run(w - 44, y, greek_amount(net) + " €", 10, True, right=True)
plant("AMOUNT", greek_amount(net) + " €", "net pay in a grey box, bold, \"€\" after")

y -= 46
run(40, y, "Η πίστωση στον λογαριασμό του δικαιούχου έγινε στις 27/10/2025.", 8.5)
run(40, y - 12, "Πληροφορίες: τηλ. 2413 500 274, misthodosia@larissa.gov.gr", 8.5)
plant("DATE", "27/10/2025", "closing sentence, before its full stop")
plant("PHONE", "2413 500 274", "closing line after \"τηλ.\"")
plant("EMAIL", "misthodosia@larissa.gov.gr", "closing line after a comma")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
