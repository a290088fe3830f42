#!/usr/bin/python3
# A savings account's statement drawn with the reportlab canvas as a bank's
# core system prints it: the bank's name and branch at the top left, a thin
# rule, the holder's block at the right (title and full name, street and
# number, postcode and town in mixed case), the account's particulars as
# grey labels with their values a fixed offset to the right (the product,
# the IBAN, the holder's ΑΦΜ, the period), a table of movements with the
# day of booking, the value day, the description, the amount signed (a
# leading minus or plus) and the balance, both right-aligned in columns of
# their own, thin grey rules between the rows, an interest line, and the
# opening and closing balances in bold; and its planted values.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c16_rl_savings_statement.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Κίνηση λογαριασμού ταμιευτηρίου")
w, h = A4
rng = random.Random(61604)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


LEFT, RIGHT = 46, w - 46
account = iban(rng)
holder_afm = afm(rng)

c.setFont("Sans-Bold", 13)
c.drawString(LEFT, h - 54, "ΤΡΑΠΕΖΑ ΘΕΣΣΑΛΙΑΣ Α.Ε.")
c.setFont("Sans", 7.5)
c.drawString(LEFT, h - 66, "Κατάστημα Λάρισας 214 · Παπαναστασίου 41, 412 22 Λάρισα")
plant("COMPANY_NAME", "ΤΡΑΠΕΖΑ ΘΕΣΣΑΛΙΑΣ Α.Ε.", "the head at the top left, bold")
plant("ADDRESS", "Παπαναστασίου 41", "the head's second line after a middle dot, before a comma")
plant("POSTAL_CODE", "412 22", "the head's second line after the street and a comma")
c.setStrokeGray(0.6)
c.setLineWidth(0.4)
c.line(LEFT, h - 76, RIGHT, h - 76)

bx = w / 2 + 40
c.setFont("Sans", 9.5)
for k, line in enumerate(("Κύριο", "Παναγιώτη Θεοχαρόπουλο", "Ιάσονος 17", "383 33 Βόλος")):
    c.drawString(bx, h - 104 - 13 * k, line)
plant("NAME", "Παναγιώτη Θεοχαρόπουλο", "the holder's block at the right, under \"Κύριο\", the accusative")
plant("ADDRESS", "Ιάσονος 17", "the holder's block, the line under the name")
plant("POSTAL_CODE", "383 33", "the holder's block, the last line before the town")

c.setFont("Sans-Bold", 11)
c.drawString(LEFT, h - 180, "ΚΙΝΗΣΗ ΛΟΓΑΡΙΑΣΜΟΥ ΤΑΜΙΕΥΤΗΡΙΟΥ")
facts = [("Προϊόν", "Ταμιευτήριο Πρόνοια", None), ("IBAN", account, "IBAN"), ("ΑΦΜ δικαιούχου", holder_afm, "AFM"),
         ("Περίοδος", "01/07/2025 έως 30/09/2025", None)]
y = h - 200
for label, value, kind in facts:
    c.setFillGray(0.45)
    c.setFont("Sans", 8)
    c.drawString(LEFT, y, label)
    c.setFillGray(0)
    c.setFont("Sans", 9)
    c.drawString(LEFT + 96, y, value)
    if kind:
        plant(kind, value, f"a run of its own at a fixed offset right of the grey label \"{label}\"")
    y -= 13
plant("DATE", "01/07/2025", "the period's run after \"Περίοδος\", before \"έως\"")
plant("DATE", "30/09/2025", "the period's run after \"έως\"")

cols = [LEFT, LEFT + 62, LEFT + 124]
AMOUNT_R, BALANCE_R = RIGHT - 92, RIGHT
y -= 14
c.setFont("Sans-Bold", 8)
for x, head in zip(cols, ("Ημ/νία", "Valeur", "Αιτιολογία")):
    c.drawString(x, y, head)
c.drawRightString(AMOUNT_R, y, "Ποσό")
c.drawRightString(BALANCE_R, y, "Υπόλοιπο")
c.setStrokeGray(0.2)
c.setLineWidth(0.7)
c.line(LEFT, y - 4, RIGHT, y - 4)
balance = 8412.37
opening = balance
c.setFont("Sans", 8.5)
y -= 16
c.drawString(cols[2], y, "Υπόλοιπο έναρξης")
c.drawRightString(BALANCE_R, y, greek_amount(balance))
plant("AMOUNT", greek_amount(balance), "the opening line, right-aligned under \"Υπόλοιπο\"")
moves = [("03/07/2025", "03/07/2025", "ΚΑΤΑΘΕΣΗ ΜΕΤΡΗΤΩΝ ΚΑΤ/ΜΑ 214", 650.00),
         ("15/07/2025", "15/07/2025", "ΜΕΤΑΦΟΡΑ ΣΕ ΛΟΓ/ΣΜΟ ΟΨΕΩΣ", -1200.00),
         ("31/07/2025", "01/08/2025", "ΠΑΓΙΑ ΕΝΤΟΛΗ ΑΣΦΑΛΙΣΤΡΩΝ", -86.40),
         ("22/08/2025", "22/08/2025", "ΕΜΒΑΣΜΑ ΑΠΟ ΓΕΩΡΓΙΑ ΘΕΟΧΑΡΟΠΟΥΛΟΥ", 300.00),
         ("09/09/2025", "09/09/2025", "ΑΝΑΛΗΨΗ ATM ΛΑΡΙΣΑ", -150.00),
         ("30/09/2025", "30/09/2025", "ΠΙΣΤΩΣΗ ΤΟΚΩΝ ΤΡΙΜΗΝΟΥ", 12.63)]
c.setStrokeGray(0.8)
c.setLineWidth(0.3)
for day, value_day, what, v in moves:
    c.line(LEFT, y - 5, RIGHT, y - 5)
    y -= 16
    balance = round(balance + v, 2)
    signed = ("-" if v < 0 else "+") + greek_amount(abs(v))
    c.drawString(cols[0], y, day)
    c.drawString(cols[1], y, value_day)
    c.drawString(cols[2], y, what)
    c.drawRightString(AMOUNT_R, y, signed)
    c.drawRightString(BALANCE_R, y, greek_amount(balance))
    plant("DATE", day, "the movements' first column")
    if value_day != day:
        plant("DATE", value_day, "the movements' second column (the value day)")
    plant("AMOUNT", signed, "the movements' amount column, signed, right-aligned")
    plant("AMOUNT", greek_amount(balance), "the movements' balance column, right-aligned")
plant("NAME", "ΓΕΩΡΓΙΑ ΘΕΟΧΑΡΟΠΟΥΛΟΥ", "a movement's description in capitals after \"ΕΜΒΑΣΜΑ ΑΠΟ\"")
c.setStrokeGray(0.2)
c.setLineWidth(0.7)
c.line(LEFT, y - 6, RIGHT, y - 6)
y -= 22
c.setFont("Sans-Bold", 9)
for label, v in (("Υπόλοιπο έναρξης", opening), ("Υπόλοιπο λήξης", balance)):
    c.drawString(cols[2], y, label)
    c.drawRightString(BALANCE_R, y, greek_amount(v) + " €")
    plant("AMOUNT", greek_amount(v) + " €", f"the closing sums in bold, right-aligned after \"{label}\"")
    y -= 14

y -= 20
c.setFont("Sans", 8)
c.drawString(LEFT, y, "Επιτόκιο ονομαστικό 0,35% ετησίως. Για πληροφορίες: 2410 539 200 ή info@trapeza-thessalias.gr")
plant("PHONE", "2410 539 200", "the note line after \"Για πληροφορίες:\", before \"ή\"")
plant("EMAIL", "info@trapeza-thessalias.gr", "the note line's end")
c.setStrokeGray(0.6)
c.setLineWidth(0.4)
c.line(LEFT, 60, RIGHT, 60)
c.setFont("Sans", 7)
c.drawString(LEFT, 50, "Η κίνηση εκδόθηκε ηλεκτρονικά στις 01/10/2025 και δεν χρειάζεται υπογραφή.")
plant("DATE", "01/10/2025", "the foot line after \"στις\"")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
