#!/usr/bin/python3
# A shop's receipt for a card payment drawn with the reportlab canvas as a
# point-of-sale program prints one on an A4 page: a narrow column in a
# monospaced face at the page's middle, the shop's name, address, ΑΦΜ,
# phone and e-mail centred in the head, the receipt's number and the date
# and time, the buyer's name, mobile and e-mail for the e-receipt as label
# and value runs, the items with their amounts right-aligned in the column
# and dashed rules between the blocks, the total in bold, then the card
# payment's slip (the card number written whole in four groups, the
# authorisation code, the amount with a leading minus on a returned item);
# and its planted values.
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import greek_amount  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c3_rl_card_receipt.pdf"
pdfmetrics.registerFont(TTFont("Mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"))
pdfmetrics.registerFont(TTFont("Mono-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Απόδειξη λιανικής πώλησης")
w, h = A4
left, right = w / 2 - 125, w / 2 + 125
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=8.5, bold=False, align="left"):
    c.setFont("Mono-Bold" if bold else "Mono", size)
    {"left": c.drawString, "right": c.drawRightString, "centre": c.drawCentredString}[align](x, y, text)


def dashes(y):
    c.setDash(2, 2)
    c.setStrokeGray(0.5)
    c.setLineWidth(0.5)
    c.line(left, y, right, y)
    c.setDash()


def pair(y, label, value, bold=False):
    run(left, y, label, bold=bold)
    run(right, y, value, bold=bold, align="right")


y = h - 70
for text, size, bold in [("ΗΛΕΚΤΡΟΝΙΚΗ ΠΗΓΗ", 11, True), ("Καρόλου Ντηλ 9, 652 01 Καβάλα", 8.5, False),
                         ("ΑΦΜ 801274569 ΔΟΥ Καβάλας", 8.5, False), ("Τηλ. 2510 228 914", 8.5, False),
                         ("info@ilektroniki-pigi.gr", 8.5, False)]:
    run(w / 2, y, text, size, bold, "centre")
    y -= 13
plant("ADDRESS", "Καρόλου Ντηλ 9", "centred head, monospaced, the street before the postcode")
plant("POSTAL_CODE", "652 01", "centred head after the street and a comma")
plant("AFM", "801274569", "centred head after \"ΑΦΜ\", before \"ΔΟΥ\"")
plant("TAX_OFFICE", "Καβάλας", "centred head after \"ΔΟΥ\"")
plant("PHONE", "2510 228 914", "centred head after \"Τηλ.\"")
plant("EMAIL", "info@ilektroniki-pigi.gr", "centred head, a line of its own")
y -= 4
dashes(y)
y -= 14
run(w / 2, y, "ΑΠΟΔΕΙΞΗ ΛΙΑΝΙΚΗΣ ΠΩΛΗΣΗΣ", 9, True, "centre")
y -= 14
pair(y, "Αρ. 0004817", "17/11/2025 18:42")
plant("DATE", "17/11/2025", "the receipt's number at the left, the date and time at the right")
y -= 18
for label, value, kind in [("Πελάτης:", "Σταυρούλα Μαυρίδου", "NAME"), ("Κινητό:", "6973 405 128", "PHONE"),
                           ("E-mail:", "s.mavridou@example.gr", "EMAIL")]:
    pair(y, label, value)
    plant(kind, value, "label run at the column's left, the value right-aligned at its right")
    y -= 12
y -= 4
dashes(y)
items = [("Φορτιστής USB-C 65W", 1, 39.90), ("Καλώδιο HDMI 2m", 2, 8.50), ("Ποντίκι ασύρματο", 1, 24.90),
         ("Μπαταρίες AA x4", 3, 4.20), ("Επιστροφή: θήκη κινητού", 1, -12.00)]
total = 0.0
y -= 14
for what, qty, price in items:
    amount = round(qty * price, 2)
    total = round(total + amount, 2)
    run(left, y, what)
    y -= 11
    pair(y, f"  {qty} x {greek_amount(abs(price))}", ("-" if amount < 0 else "") + greek_amount(abs(amount)))
    plant("AMOUNT", greek_amount(abs(amount)), "item's amount right-aligned under its description")
    y -= 14
dashes(y + 4)
y -= 10
pair(y, "ΣΥΝΟΛΟ", greek_amount(total) + " €", bold=True)
plant("AMOUNT", greek_amount(total) + " €", "bold total right-aligned")
y -= 12
vat = round(total - total / 1.24, 2)
pair(y, "εκ των οποίων ΦΠΑ 24%", greek_amount(vat))
plant("AMOUNT", greek_amount(vat), "VAT line under the total")
y -= 10
dashes(y)
y -= 14
run(w / 2, y, "ΠΛΗΡΩΜΗ ΜΕ ΚΑΡΤΑ", 8.5, True, "centre")
y -= 13
for label, value in [("Κάρτα:", "5168 7420 3391 0054"), ("Έγκριση:", "A71K93"), ("Ποσό:", greek_amount(total) + " EUR")]:
    pair(y, label, value)
    y -= 12
plant("CARD_NUMBER", "5168 7420 3391 0054", "card slip, right-aligned after \"Κάρτα:\", grouped by four")
plant("AMOUNT", greek_amount(total) + " EUR", "card slip after \"Ποσό:\", \"EUR\" after the amount")
y -= 6
run(w / 2, y, "ΕΥΧΑΡΙΣΤΟΥΜΕ ΠΟΥ ΜΑΣ ΠΡΟΤΙΜΗΣΑΤΕ", 8, False, "centre")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
