#!/usr/bin/python3
# A credit card's monthly statement drawn with the reportlab canvas as a
# card issuer's system prints one: a sans face, the issuer's name at the
# left of the head and the statement's title at the right, the cardholder's
# name and postal address over three lines at the left as a window envelope
# shows them, a grey box at the right with the card number written whole in
# four groups, the statement's date, the limit, the minimum payment and its
# due date as label runs with right-aligned values, then the movements as a
# table of the purchase date, the posting date, the merchant and the amount,
# right-aligned and signed ("-" on a payment or a refund), thin grey rules
# between the rows, the balances in a summary line, and the customer
# service's phone and e-mail in the foot; and its planted values.
import datetime
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import greek_amount, luhn_digit  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c4_rl_card_statement.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Κατάσταση λογαριασμού πιστωτικής κάρτας")
w, h = A4
rng = random.Random(90411)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, grey=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    c.setFillGray(0.45 if grey else 0)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillGray(0)


def signed(v):
    return ("-" if v < 0 else "") + greek_amount(abs(v))


body = [5, 1, 6, 8, 2, 4] + [rng.randint(0, 9) for _ in range(9)]
card = "".join(map(str, body + [luhn_digit(body)]))
card = " ".join(card[i:i + 4] for i in range(0, 16, 4))

run(42, h - 48, "ΚΑΡΤΑ ΠΕΛΟΠΟΝΝΗΣΟΥ", 14, True)
run(42, h - 62, "Τράπεζα Πελοποννήσου Α.Ε. · Υπηρεσία Καρτών", 8, grey=True)
run(w - 42, h - 48, "ΜΗΝΙΑΙΑ ΚΑΤΑΣΤΑΣΗ ΚΑΡΤΑΣ", 10.5, True, right=True)
c.setStrokeGray(0.6)
c.setLineWidth(0.5)
c.line(42, h - 72, w - 42, h - 72)

y = h - 112
for line, kind, how in [("ΜΑΚΡΥΓΙΑΝΝΗΣ ΟΔΥΣΣΕΑΣ", "NAME", "address block, bold capitals, surname first"),
                        ("Αγίου Νικολάου 27", "ADDRESS", "address block, the line under the name"),
                        ("241 00 Καλαμάτα", None, "")]:
    run(60, y, line, 10, kind == "NAME")
    if kind:
        plant(kind, line, how)
    y -= 14
plant("POSTAL_CODE", "241 00", "address block, the third line before the town")

c.setFillGray(0.93)
c.rect(318, h - 190, w - 42 - 318, 100, stroke=0, fill=1)
c.setFillGray(0)
minimum, balance = 0.0, 0.0
y = h - 106
box = [("Αριθμός κάρτας", card), ("Ημ. έκδοσης", "08/12/2025"), ("Όριο πίστωσης", "4.500,00 €"),
       ("Ελάχιστη καταβολή", None), ("Πληρωμή έως", "02/01/2026")]
box_y = {}
for label, value in box:
    run(326, y, label, 8, grey=True)
    box_y[label] = y
    if value:
        run(w - 50, y, value, 9, label == "Αριθμός κάρτας", right=True)
    y -= 18
plant("CARD_NUMBER", card, "grey box, bold, right-aligned after its small label, four groups")
plant("DATE", "08/12/2025", "grey box, right-aligned after \"Ημ. έκδοσης\"")
plant("DATE", "02/01/2026", "grey box, right-aligned after \"Πληρωμή έως\"")

y = h - 222
heads = [(42, "Αγορά", False), (112, "Καταχώριση", False), (190, "Περιγραφή", False),
         (w - 42, "Ποσό (€)", True)]
for x, t, right in heads:
    run(x, y, t, 8, True, right=right)
previous = round(rng.uniform(300, 900), 2)
merchants = ["ΣΟΥΠΕΡ ΜΑΡΚΕΤ ΓΑΛΑΞΙΑΣ ΚΑΛΑΜΑΤΑ", "ΚΑΥΣΙΜΑ ΜΕΣΣΗΝΙΑΣ", "ΦΑΡΜΑΚΕΙΟ ΑΡΙΣΤΟΜΕΝΟΥΣ",
             "ΒΙΒΛΙΟΠΩΛΕΙΟ ΠΑΠΥΡΟΣ", "ΗΛΕΚΤΡΙΚΑ ΕΙΔΗ ΝΕΔΟΝΤΑ", "ΕΣΤΙΑΤΟΡΙΟ Η ΠΑΡΑΛΙΑ",
             "ΣΥΝΔΡΟΜΗ ΜΟΥΣΙΚΗΣ ΥΠΗΡΕΣΙΑΣ", "ΑΣΦΑΛΙΣΤΡΑ ΟΧΗΜΑΤΟΣ"]
c.setStrokeGray(0.72)
c.setLineWidth(0.35)
rows = [(datetime.date(2025, 11, 10), "ΠΛΗΡΩΜΗ - ΕΥΧΑΡΙΣΤΟΥΜΕ", -previous)]
day = datetime.date(2025, 11, 8)
for k in range(13):
    day += datetime.timedelta(days=rng.randint(1, 3))
    what = rng.choice(merchants)
    amount = round(rng.uniform(4, 260), 2) * (-1 if k == 7 else 1)
    rows.append((day, ("ΕΠΙΣΤΡΟΦΗ " if amount < 0 else "") + what, amount))
rows.sort(key=lambda r: r[0])
balance = previous
run(190, y - 18, "Προηγούμενο υπόλοιπο", 8.5)
run(w - 42, y - 18, greek_amount(previous), 8.5, right=True)
plant("AMOUNT", greek_amount(previous), "the previous balance's row, right-aligned")
y -= 18
for day, what, amount in rows:
    c.line(42, y - 6, w - 42, y - 6)
    y -= 17
    posted = day + datetime.timedelta(days=rng.choice([0, 1, 2]))
    run(42, y, day.strftime("%d/%m/%Y"), 8.5)
    run(112, y, posted.strftime("%d/%m/%Y"), 8.5)
    run(190, y, what, 8.5)
    run(w - 42, y, signed(amount), 8.5, right=True)
    balance = round(balance + amount, 2)
    plant("DATE", day.strftime("%d/%m/%Y"), "purchase date at the row's left")
    plant("DATE", posted.strftime("%d/%m/%Y"), "posting date, the second column")
    plant("AMOUNT", greek_amount(abs(amount)), "amount column, right-aligned, a leading minus on a credit")
c.line(42, y - 6, w - 42, y - 6)
minimum = round(max(25.0, balance * 0.04), 2)
run(w - 50, box_y["Ελάχιστη καταβολή"], greek_amount(minimum) + " €", 9, True, right=True)
plant("AMOUNT", greek_amount(minimum) + " €", "grey box, bold, right-aligned after \"Ελάχιστη καταβολή\"")
plant("AMOUNT", "4.500,00 €", "grey box, right-aligned after \"Όριο πίστωσης\"")

y -= 30
c.setStrokeGray(0.3)
c.setLineWidth(0.6)
c.line(w - 260, y + 12, w - 42, y + 12)
run(w - 260, y, "Νέο υπόλοιπο:", 10, True)
run(w - 42, y, greek_amount(balance) + " €", 10, True, right=True)
plant("AMOUNT", greek_amount(balance) + " €", "summary line after \"Νέο υπόλοιπο:\", bold")
run(42, 66, "Εξυπηρέτηση κατόχων καρτών 24ω: 210 3389 540 · kartes@trapeza-peloponnisou.gr", 7.5, grey=True)
run(42, 56, "Σε περίπτωση απώλειας ή κλοπής της κάρτας καλέστε αμέσως τον παραπάνω αριθμό.", 7, grey=True)
plant("PHONE", "210 3389 540", "grey foot after its label and a colon")
plant("EMAIL", "kartes@trapeza-peloponnisou.gr", "grey foot after a middle dot")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
