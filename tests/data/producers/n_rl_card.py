#!/usr/bin/python3
# A credit-card statement drawn run by run with the reportlab canvas, as a
# card issuer's system prints one: a serif face, the holder's name and
# address at the left and a box of statement details at the right (labels
# without colons, each value right-aligned on the label's line), the card
# number in four groups, transactions on rows shaded in turn with no rules,
# dates as "DD-MM-YYYY", amounts with "EUR" after them and credits with a
# trailing "CR", a summary with the minimum payment, and a footer of the
# issuer's phone, e-mail and the IBAN to pay into.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import greek_amount  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "n_rl_card.pdf"
pdfmetrics.registerFont(TTFont("Serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"))
pdfmetrics.registerFont(TTFont("Serif-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Κατάσταση λογαριασμού κάρτας")
w, h = A4
rng = random.Random(6262)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, bold=False, size=9):
    c.setFont("Serif-Bold" if bold else "Serif", size)
    c.drawString(x, y, text)


def right(x, y, text, bold=False, size=9):
    c.setFont("Serif-Bold" if bold else "Serif", size)
    c.drawRightString(x, y, text)


run(40, h - 48, "ΙΟΝΙΚΗ ΚΑΡΤΑ", True, 15)
run(40, h - 62, "Κατάσταση λογαριασμού πιστωτικής κάρτας", False, 9)
# The holder's name and address, as on a window envelope.
run(40, h - 110, "ΧΡΥΣΑΝΘΗ ΜΠΟΥΡΝΙΑ", True, 10)
run(40, h - 123, "Αγίου Δημητρίου 19")
run(40, h - 135, "542 49 Θεσσαλονίκη")
plant("NAME", "ΧΡΥΣΑΝΘΗ ΜΠΟΥΡΝΙΑ", "address block, bold, capitals")
plant("ADDRESS", "Αγίου Δημητρίου 19", "address block under the name")
plant("POSTAL_CODE", "542 49", "address block, before the town")
# The statement details box at the right: labels without colons.
c.setStrokeColorRGB(0.6, 0.6, 0.6)
c.setLineWidth(0.5)
c.rect(320, h - 190, w - 360, 92)
details = [("Αριθμός κάρτας", "5023 0418 4988 9189", "CARD_NUMBER"),
           ("ΑΦΜ κατόχου", "662532379", "AFM"),
           ("Ημερομηνία έκδοσης", "06-11-2025", "DATE"),
           ("Λήξη πληρωμής", "28-11-2025", "DATE"),
           ("Πιστωτικό όριο", "3.000,00 EUR", None),
           ("Νέο υπόλοιπο", "", "AMOUNT")]
y = h - 112
rows = []
balance = 0.0
day = 3
for i in range(18):
    day += rng.choice([0, 1, 1, 2])
    month, dd = (10, day) if day <= 31 else (11, day - 31)
    when = f"{dd:02d}-{month:02d}-2025"
    shop = rng.choice(["ΣΚΛΑΒΕΝΙΤΗΣ ΘΕΣ/ΝΙΚΗ", "ΚΩΤΣΟΒΟΛΟΣ ONLINE", "SHELL ΚΑΛΑΜΑΡΙΑ", "AEGEAN AIRLINES",
                       "ΦΑΡΜΑΚΕΙΟ ΤΣΙΜΙΣΚΗ", "COSMOTE ΛΟΓ/ΣΜΟΣ", "PUBLIC ΘΕΣΣΑΛΟΝΙΚΗ"])
    amount = round(rng.uniform(4, 260), 2)
    credit = i in (6, 13)
    if credit:
        shop = "ΠΛΗΡΩΜΗ - ΕΥΧΑΡΙΣΤΟΥΜΕ" if i == 6 else "ΕΠΙΣΤΡΟΦΗ ΑΓΟΡΑΣ"
    balance += -amount if credit else amount
    rows.append((when, shop, amount, credit))
balance = round(balance + 412.37, 2)
minimum = round(max(30.0, balance * 0.03), 2)
details[-1] = ("Νέο υπόλοιπο", greek_amount(balance) + " EUR", "AMOUNT")
for label, value, kind in details:
    run(330, y, label, False, 8.5)
    right(w - 50, y, value, kind in ("CARD_NUMBER", "AMOUNT"), 8.5)
    if kind:
        plant(kind, value, "statement box, label without colon at the left, value right-aligned on its line")
    y -= 14

y = h - 230
run(40, y, "Κινήσεις περιόδου", True, 10)
y -= 18
for x, label in [(40, "Ημ/νία"), (110, "Περιγραφή")]:
    run(x, y, label, True, 8.5)
right(w - 40, y, "Ποσό", True, 8.5)
y -= 14
run(110, y, "ΠΡΟΗΓΟΥΜΕΝΟ ΥΠΟΛΟΙΠΟ", False, 8.5)
right(w - 40, y, "412,37 EUR", False, 8.5)
plant("AMOUNT", "412,37 EUR", "first transaction row, \"EUR\" after the figures")
for k, (when, shop, amount, credit) in enumerate(rows):
    y -= 14
    if k % 2 == 0:
        c.setFillColorRGB(0.93, 0.93, 0.93)
        c.rect(36, y - 3.5, w - 72, 13, stroke=0, fill=1)
        c.setFillColorRGB(0, 0, 0)
    run(40, y, when, False, 8.5)
    run(110, y, shop, False, 8.5)
    text = greek_amount(amount) + (" EUR CR" if credit else " EUR")
    right(w - 40, y, text, False, 8.5)
    plant("DATE", when, "transaction row, DD-MM-YYYY, on a shaded or plain row without rules")
    plant("AMOUNT", greek_amount(amount) + " EUR",
          "transaction row, right-aligned" + (", a credit with a trailing \"CR\"" if credit else ""))

y -= 34
run(40, y, "Σύνοψη", True, 10)
y -= 16
run(40, y, "Ελάχιστη καταβολή", False, 9)
right(300, y, greek_amount(minimum) + " EUR", True, 9)
plant("AMOUNT", greek_amount(minimum) + " EUR", "summary line, label without colon, value at a far stop")
y -= 14
run(40, y, "Συνολικό ποσό οφειλής", False, 9)
right(300, y, greek_amount(balance) + " EUR", True, 9)
plant("AMOUNT", greek_amount(balance) + " EUR", "summary line, label without colon")
y -= 30
run(40, y, "Πληρωμή στον λογαριασμό", False, 9)
y -= 13
run(40, y, "GR54 0118 5033 9578 4691 4262 442", True, 9)
plant("IBAN", "GR54 0118 5033 9578 4691 4262 442", "on the line under its label, bold")

c.setStrokeColorRGB(0.7, 0.7, 0.7)
c.line(40, 58, w - 40, 58)
run(40, 46, "Εξυπηρέτηση κατόχων 2310 884 600 (24ώρες) · kartes@ioniki-karta.gr · "
    "Τσιμισκή 51, 546 23 Θεσσαλονίκη", False, 7.5)
plant("PHONE", "2310 884 600", "footer, after the label without \"τηλ.\"")
plant("EMAIL", "kartes@ioniki-karta.gr", "footer")
plant("ADDRESS", "Τσιμισκή 51", "footer")
plant("POSTAL_CODE", "546 23", "footer, after the street")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
