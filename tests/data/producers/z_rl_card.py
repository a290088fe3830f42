#!/usr/bin/python3
# A credit-card statement drawn with the reportlab canvas as a bank's card
# system prints one: a sans face, a grey band with the issuer's name, the
# holder's details as small grey labels with each value on the line under
# its label (the card number in four groups under "Αριθμός κάρτας"), a
# transactions table with thin grey rules between rows whose amounts are
# signed ("-43,26", "+120,00") and right-aligned under "Ποσό (€)", a summary
# box of balances and a footer with the issuer's phone and the IBAN to pay
# into.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import greek_amount, luhn_digit  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "z_rl_card.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Μηνιαία κατάσταση πιστωτικής κάρτας")
w, h = A4
rng = random.Random(11402)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, grey=False):
    c.setFillColorRGB(*((0.45, 0.45, 0.45) if grey else (0, 0, 0)))
    c.setFont("Sans-Bold" if bold else "Sans", size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


c.setFillColorRGB(0.88, 0.88, 0.88)
c.rect(30, h - 72, w - 60, 44, stroke=0, fill=1)
run(42, h - 50, "ΤΡΑΠΕΖΑ ΘΕΣΣΑΛΙΑΣ", 14, True)
run(42, h - 64, "Μηνιαία κατάσταση πιστωτικής κάρτας", 8.5)
run(w - 42, h - 50, "Κατάσταση Νοεμβρίου 2025", 9, True, right=True)

body = [4, 9, 1, 6, 3, 8, 0, 5, 2, 7, 4, 1, 6, 9, 3]
card = "".join(map(str, body)) + str(luhn_digit(body))
card = " ".join(card[i:i + 4] for i in range(0, 16, 4))

# Small grey labels, each value on the line under its label.
cells = [
    (42, "Κάτοχος κάρτας", "ΓΕΩΡΓΙΟΣ ΜΠΑΛΤΑΣ", "NAME"),
    (250, "Αριθμός κάρτας", card, "CARD_NUMBER"),
    (430, "Ημερομηνία έκδοσης", "18/11/2025", "DATE"),
    (42, "Διεύθυνση", "Ιωλκού 112", "ADDRESS"),
    (250, "Τ.Κ. / Πόλη", "382 21 Βόλος", "POSTAL_CODE"),
    (430, "Λήξη πληρωμής", "09/12/2025", "DATE"),
]
y = h - 100
for k, (x, label, value, kind) in enumerate(cells):
    if k == 3:
        y -= 30
    run(x, y, label, 7, grey=True)
    run(x, y - 12, value, 10, kind in ("NAME", "CARD_NUMBER"))
    plant(kind, "382 21" if kind == "POSTAL_CODE" else value,
          "small grey label, the value on the line under it")

y -= 52
c.setStrokeColorRGB(0.6, 0.6, 0.6)
c.setLineWidth(0.5)
run(42, y, "Ημ/νία", 8, True)
run(110, y, "Περιγραφή συναλλαγής", 8, True)
run(w - 42, y, "Ποσό (€)", 8, True, right=True)
c.line(36, y - 5, w - 36, y - 5)
shops = ["ΣΟΥΠΕΡ ΜΑΡΚΕΤ ΒΟΛΟΥ", "ΚΑΥΣΙΜΑ ΑΙΓΑΙΟΝ", "ΦΑΡΜΑΚΕΙΟ ΑΝΑΥΡΟΥ", "ΠΛΗΡΩΜΗ ΚΑΡΤΑΣ - ΕΥΧΑΡΙΣΤΟΥΜΕ",
         "ΗΛΕΚΤΡΟΝΙΚΟ ΚΑΤΑΣΤΗΜΑ", "ΕΠΙΣΤΡΟΦΗ ΑΓΟΡΑΣ", "ΕΣΤΙΑΤΟΡΙΟ ΤΟ ΛΙΜΑΝΙ", "ΤΟΚΟΙ ΠΕΡΙΟΔΟΥ"]
day = 20
y -= 19
balance = 0.0
for shop in shops:
    credit = shop.startswith(("ΠΛΗΡΩΜΗ", "ΕΠΙΣΤΡΟΦΗ"))
    value = round(rng.uniform(15, 380) if credit else rng.uniform(4, 260), 2)
    balance += -value if credit else value
    amount = ("+" if credit else "-") + greek_amount(value)
    date = f"{day:02d}/10/2025" if day <= 31 else f"{day - 31:02d}/11/2025"
    day += 3
    run(42, y, date, 8.5)
    run(110, y, shop, 8.5)
    run(w - 42, y, amount, 8.5, right=True)
    plant("DATE", date, "transactions table, first column")
    plant("AMOUNT", amount, "transactions table under \"Ποσό (€)\", signed, right-aligned")
    c.line(36, y - 6, w - 36, y - 6)
    y -= 18

y -= 14
c.setStrokeColorRGB(0, 0, 0)
c.rect(300, y - 52, w - 336, 62, stroke=1, fill=0)
previous = round(rng.uniform(200, 900), 2)
new = round(previous + balance, 2)
minimum = round(max(30.0, new * 0.03), 2)
for label, value in (("Προηγούμενο υπόλοιπο", previous), ("Νέο υπόλοιπο", new), ("Ελάχιστη καταβολή", minimum)):
    run(310, y - 4, label, 8.5)
    run(w - 44, y - 4, greek_amount(value) + " €", 8.5, label.startswith("Νέο"), right=True)
    plant("AMOUNT", greek_amount(value) + " €", "summary box, label at the left, value right-aligned with \"€\"")
    y -= 18

c.setLineWidth(0.4)
c.line(36, 64, w - 36, 64)
run(36, 52, "Εξυπηρέτηση κατόχων: 2421 098 400 · kartes@trapeza-thessalias.gr", 7.5)
run(36, 41, "Πληρωμή στον λογαριασμό IBAN GR23 0116 4387 0284 5493 4321 272", 7.5)
plant("PHONE", "2421 098 400", "footer after \"Εξυπηρέτηση κατόχων:\"")
plant("EMAIL", "kartes@trapeza-thessalias.gr", "footer, after a middle dot")
plant("IBAN", "GR23 0116 4387 0284 5493 4321 272", "footer after \"IBAN\"")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
