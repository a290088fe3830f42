#!/usr/bin/python3
# A pension payment notice drawn with the reportlab canvas as a pension
# fund's payment system prints one: a serif face, the fund's name centred
# over a double rule, the pensioner's particulars in a ruled box of two
# columns (a label at the left of each half ending in a colon, its value at
# a fixed position after it: ΑΜΚΑ, ΑΦΜ, birth date, IBAN), the month's
# payments and deductions in a table whose amounts stand right-aligned in
# two columns ("Αποδοχές", "Κρατήσεις") without a currency sign, the net
# amount in bold with "€" and a closing line with the date of payment in
# words and the fund's phone.
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import greek_amount  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "z_rl_pension.pdf"
pdfmetrics.registerFont(TTFont("Serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"))
pdfmetrics.registerFont(TTFont("Serif-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Ειδοποιητήριο πληρωμής σύνταξης")
w, h = A4
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, centre=False):
    c.setFont("Serif-Bold" if bold else "Serif", size)
    if centre:
        c.drawCentredString(x, y, text)
    else:
        (c.drawRightString if right else c.drawString)(x, y, text)


run(w / 2, h - 50, "ΕΝΙΑΙΟ ΤΑΜΕΙΟ ΣΥΝΤΑΞΕΩΝ ΝΑΥΤΙΚΩΝ", 13, True, centre=True)
run(w / 2, h - 65, "Ειδοποιητήριο πληρωμής σύνταξης · Δεκέμβριος 2025", 9.5, centre=True)
c.setLineWidth(0.8)
c.line(40, h - 74, w - 40, h - 74)
c.line(40, h - 77, w - 40, h - 77)

top = h - 92
c.setLineWidth(0.5)
c.rect(40, top - 92, w - 80, 92, stroke=1, fill=0)
c.line(w / 2, top, w / 2, top - 70)
left = [("Επώνυμο:", "ΘΕΟΔΩΡΑΚΑΚΗΣ", "NAME"), ("Όνομα:", "ΕΜΜΑΝΟΥΗΛ", "NAME"),
        ("Πατρώνυμο:", "ΝΙΚΟΛΑΟΣ", "NAME"), ("Διεύθυνση:", "Ακτή Μιαούλη 58", "ADDRESS")]
right = [("Α.Μ.Κ.Α.:", "22026052971", "AMKA"), ("Α.Φ.Μ.:", "877728202", "AFM"),
         ("Ημ. γέννησης:", "22/02/1960", "BIRTH_DATE"), ("Τ.Κ.:", "185 36 Πειραιάς", "POSTAL_CODE")]
y = top - 16
for (la, va, ka), (lb, vb, kb) in zip(left, right):
    run(48, y, la, 8.5)
    run(118, y, va, 9.5, ka == "NAME")
    run(w / 2 + 8, y, lb, 8.5)
    run(w / 2 + 86, y, vb, 9.5)
    if ka:
        plant(ka, va, "particulars box, left half, the value at a fixed position after its label")
    if kb:
        plant(kb, vb.split(" Π")[0], "particulars box, right half, the value at a fixed position after its label")
    y -= 16
c.line(40, top - 70, w - 40, top - 70)
run(48, top - 84, "Λογαριασμός πίστωσης (IBAN):", 8.5)
run(200, top - 84, "GR54 0118 6712 3737 2394 4403 468", 9.5)
plant("IBAN", "GR54 0118 6712 3737 2394 4403 468", "bottom row of the particulars box after its label")

y = top - 126
cols = (48, 330, 420, w - 48)
run(cols[0], y, "Κωδ.  Είδος", 8.5, True)
run(cols[2], y, "Αποδοχές", 8.5, True, right=True)
run(cols[3], y, "Κρατήσεις", 8.5, True, right=True)
c.line(40, y - 5, w - 40, y - 5)
items = [("0101", "Κύρια σύνταξη", 1123.40, None), ("0150", "Προσωπική διαφορά", 86.15, None),
         ("0170", "Επίδομα συζύγου", 35.00, None), ("0410", "Εισφορά υγειονομικής περίθαλψης", None, 73.11),
         ("0420", "Παρακράτηση φόρου", None, 58.27), ("0480", "Εισφορά αλληλεγγύης", None, 12.63)]
y -= 19
gross = deductions = 0.0
for code, what, pay, ded in items:
    run(cols[0], y, code, 9)
    run(cols[0] + 38, y, what, 9)
    if pay is not None:
        gross += pay
        run(cols[2], y, greek_amount(pay), 9, right=True)
        plant("AMOUNT", greek_amount(pay), "payments column, right-aligned, no currency sign")
    else:
        deductions += ded
        run(cols[3], y, greek_amount(ded), 9, right=True)
        plant("AMOUNT", greek_amount(ded), "deductions column, right-aligned, no currency sign")
    y -= 16
c.line(40, y + 9, w - 40, y + 9)
y -= 4
gross, deductions = round(gross, 2), round(deductions, 2)
run(cols[0] + 38, y, "Σύνολα", 9, True)
run(cols[2], y, greek_amount(gross), 9, True, right=True)
run(cols[3], y, greek_amount(deductions), 9, True, right=True)
plant("AMOUNT", greek_amount(gross), "totals row, payments column, bold")
plant("AMOUNT", greek_amount(deductions), "totals row, deductions column, bold")
y -= 28
net = round(gross - deductions, 2)
run(300, y, "ΚΑΘΑΡΟ ΠΛΗΡΩΤΕΟ:", 10.5, True)
run(w - 48, y, greek_amount(net) + " €", 10.5, True, right=True)
plant("AMOUNT", greek_amount(net) + " €", "net amount after its bold label, \"€\" after the figures")
y -= 34
run(48, y, "Η σύνταξη πιστώνεται στον λογαριασμό σας στις 24 Νοεμβρίου 2025.", 9)
plant("DATE", "24 Νοεμβρίου 2025", "running text, the month in words")
y -= 15
run(48, y, "Πληροφορίες στο 213 216 0400 ή στο pliromes@etsn.gr.", 9)
plant("PHONE", "213 216 0400", "running text after \"στο\"")
plant("EMAIL", "pliromes@etsn.gr", "running text, before the full stop")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
