#!/usr/bin/python3
# A shop's credit note for goods brought back, drawn with the reportlab
# canvas as a shop's invoicing system prints one: a condensed sans face, the
# shop's name, address, ΑΦΜ, tax office, phone and e-mail in runs at the
# left of the head, the document's kind, series, number, day and the invoice
# it cancels at the right, a thin grey frame round the customer's
# particulars (name, address, ΑΦΜ, a mobile) in label runs with values after
# them, the goods returned as a table of code, description, quantity, unit
# price and value, right-aligned with a leading minus, thin grey rules
# between the rows, the net value, the VAT and the total signed the same
# way, and the refund to the customer's card with the card number written
# whole in four groups and the day it was credited; and its planted values.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, luhn_digit  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c5_rl_credit_note.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Narrow", fonts + "DejaVuSansCondensed.ttf"))
pdfmetrics.registerFont(TTFont("Narrow-Bold", fonts + "DejaVuSansCondensed-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Πιστωτικό τιμολόγιο")
w, h = A4
rng = random.Random(27764)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, grey=False):
    c.setFont("Narrow-Bold" if bold else "Narrow", size)
    c.setFillGray(0.4 if grey else 0)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillGray(0)


def minus(v):
    return "-" + greek_amount(v)


shop_afm, customer_afm = afm(rng), afm(rng)
run(40, h - 50, "ΗΛΕΚΤΡΟΚΟΣΜΟΣ ΘΡΑΚΗΣ Ο.Ε.", 13, True)
run(40, h - 64, "Λεωφ. Δημοκρατίας 214, 681 00 Αλεξανδρούπολη", 8.5)
run(40, h - 76, f"ΑΦΜ {shop_afm} · ΔΟΥ Αλεξανδρούπολης", 8.5)
run(40, h - 88, "Τηλ. 25510 38417 · info@ilektrokosmos-thrakis.gr", 8.5)
plant("COMPANY_NAME", "ΗΛΕΚΤΡΟΚΟΣΜΟΣ ΘΡΑΚΗΣ Ο.Ε.", "head at the left, bold")
plant("ADDRESS", "Λεωφ. Δημοκρατίας 214", "head, the line under the shop's name")
plant("POSTAL_CODE", "681 00", "head, after the street and a comma")
plant("AFM", shop_afm, "head, after \"ΑΦΜ\" without dots")
plant("TAX_OFFICE", "Αλεξανδρούπολης", "head, after \"ΔΟΥ\" and a middle dot")
plant("PHONE", "25510 38417", "head, after \"Τηλ.\", a five-figure area code")
plant("EMAIL", "info@ilektrokosmos-thrakis.gr", "head, after a middle dot")

run(w - 40, h - 50, "ΠΙΣΤΩΤΙΚΟ ΤΙΜΟΛΟΓΙΟ", 12, True, right=True)
head = [("Σειρά / Αριθμός", "Β / 0381"), ("Ημερομηνία", "11/12/2025"), ("Σχετικό παραστατικό", "ΤΔΑ 2294 της 28/11/2025")]
y = h - 66
for label, value in head:
    run(w - 250, y, label, 8, grey=True)
    run(w - 40, y, value, 8.5, right=True)
    y -= 12
plant("DATE", "11/12/2025", "head at the right, right-aligned after its grey label")
plant("DATE", "28/11/2025", "head at the right, the cancelled invoice's day after \"της\"")

c.setStrokeGray(0.6)
c.setLineWidth(0.5)
c.rect(40, h - 190, w - 80, 78, stroke=1, fill=0)
run(48, h - 126, "ΣΤΟΙΧΕΙΑ ΠΕΛΑΤΗ", 8, True, grey=True)
customer = [("Επωνυμία", "ΤΣΑΚΜΑΚΗ ΓΕΩΡΓΟΥΛΑ", "NAME", "customer's frame, a value run after its grey label"),
            ("Διεύθυνση", "Μακρής 19, 681 32 Αλεξανδρούπολη", None, ""),
            ("Α.Φ.Μ.", customer_afm, "AFM", "customer's frame, the right column after its label"),
            ("Κινητό", "6983 507 214", "PHONE", "customer's frame, the right column, a mobile")]
positions = [(48, h - 144), (48, h - 160), (330, h - 144), (330, h - 160)]
for (label, value, kind, how), (x, yy) in zip(customer, positions):
    run(x, yy, label, 8, grey=True)
    run(x + 62, yy, value, 9, label == "Επωνυμία")
    if kind:
        plant(kind, value, how)
run(48, h - 178, "Αιτία έκδοσης: επιστροφή ειδών εντός 14 ημερών", 8)
plant("ADDRESS", "Μακρής 19", "customer's frame, the address before a comma")
plant("POSTAL_CODE", "681 32", "customer's frame, after the street and a comma")

y = h - 216
cols = [(40, "Κωδικός", False), (100, "Περιγραφή", False), (350, "Ποσ.", True), (430, "Τιμή μον.", True),
        (w - 40, "Αξία (€)", True)]
for x, t, right in cols:
    run(x, y, t, 8, True, right=right)
c.setStrokeGray(0.3)
c.setLineWidth(0.6)
c.line(40, y - 5, w - 40, y - 5)
goods = [("ΗΚ-40217", "Φρυγανιέρα ανοξείδωτη 2 θέσεων"), ("ΗΚ-11893", "Βραστήρας νερού 1,7 λίτρων"),
         ("ΤΗ-50034", "Ακουστικά ασύρματα με θήκη φόρτισης"), ("ΜΣ-20911", "Σκούπα ρομπότ με σταθμό εκκένωσης"),
         ("ΦΩ-33780", "Λαμπτήρας LED E27 9W (συσκευασία)")]
c.setStrokeGray(0.75)
c.setLineWidth(0.3)
net = 0.0
for code, what in goods:
    y -= 17
    qty = rng.choice([1, 1, 1, 2, 3])
    price = round(rng.uniform(8, 320) / 1.24, 2)
    value = round(qty * price, 2)
    net = round(net + value, 2)
    run(40, y, code, 8.5)
    run(100, y, what, 8.5)
    run(350, y, str(qty), 8.5, right=True)
    run(430, y, greek_amount(price), 8.5, right=True)
    run(w - 40, y, minus(value), 8.5, right=True)
    c.line(40, y - 5, w - 40, y - 5)
    plant("AMOUNT", greek_amount(price), "unit price column, right-aligned")
    plant("AMOUNT", greek_amount(value), "value column, right-aligned with a leading minus")
vat = round(net * 0.24, 2)
total = round(net + vat, 2)
y -= 34
for label, v, bold in (("Καθαρή αξία", net, False), ("ΦΠΑ 24%", vat, False), ("Σύνολο πίστωσης", total, True)):
    run(w - 230, y, label, 9, bold)
    run(w - 40, y, minus(v) + " €", 9.5 if bold else 9, bold, right=True)
    y -= 15
c.setStrokeGray(0.5)
c.line(w - 230, y + 27, w - 40, y + 27)
plant("AMOUNT", greek_amount(net) + " €", "totals at the right, a leading minus")
plant("AMOUNT", greek_amount(vat) + " €", "totals at the right after \"ΦΠΑ 24%\", a leading minus")
plant("AMOUNT", greek_amount(total) + " €", "totals at the right, bold, a leading minus")

body = [4, 9, 1, 6] + [rng.randint(0, 9) for _ in range(11)]
card = "".join(map(str, body + [luhn_digit(body)]))
card = " ".join(card[i:i + 4] for i in range(0, 16, 4))
y -= 22
c.setFillGray(0.94)
c.rect(40, y - 30, w - 80, 44, stroke=0, fill=1)
c.setFillGray(0)
run(50, y, "Τρόπος επιστροφής: πίστωση κάρτας VISA", 8.5, True)
run(50, y - 16, "Αριθμός κάρτας:", 8.5, grey=True)
run(130, y - 16, card, 9.5, True)
run(w - 50, y - 16, "Ημ. πίστωσης 12/12/2025 · Κωδ. έγκρισης 580417", 8.5, right=True)
plant("CARD_NUMBER", card, "grey band, bold, after its grey label, four groups")
plant("DATE", "12/12/2025", "grey band at the right after \"Ημ. πίστωσης\"")

run(40, 60, "Το παρόν εκδόθηκε από εγκεκριμένο πρόγραμμα ηλεκτρονικής τιμολόγησης · Σελίδα 1 από 1", 7, grey=True)
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
