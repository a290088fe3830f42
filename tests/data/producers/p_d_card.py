#!/usr/bin/python3
# A credit-card statement drawn run by run with the reportlab canvas: a sans
# face, the statement details at the left (labels with colons, ISO dates) and
# the holder's name, street, postcode and town and mobile phone at the right
# where a window envelope shows them, the card number masked but for its last
# group, transactions with the dates written the ISO way on ruled rows,
# amounts with "€" after them, and a footer of the issuer's phone in groups,
# address and e-mail.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import greek_amount  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "p_d_card.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Μηνιαία ενημέρωση κάρτας")
w, h = A4
rng = random.Random(4177)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, bold=False, size=9):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    c.drawString(x, y, text)


def right(x, y, text, bold=False, size=9):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    c.drawRightString(x, y, text)


run(40, h - 50, "ΑΙΓΑΙΟ CARD", True, 14)
run(40, h - 64, "Μηνιαία ενημέρωση λογαριασμού κάρτας", False, 8.5)
y = h - 104
for label, value, kind in [("Ημερομηνία έκδοσης:", "2025-11-04", "DATE"),
                           ("Ημερομηνία λήξης πληρωμής:", "2025-11-25", "DATE"),
                           ("Αριθμός κάρτας:", "**** **** **** 7315", None)]:
    run(40, y, label, False, 8.5)
    run(170, y, value, True, 8.5)
    if kind:
        plant(kind, value, "statement details at the left, after a label with a colon, ISO form")
    y -= 13
# The holder's block at the right, as a window envelope shows it.
run(330, h - 104, "ΣΤΥΛΙΑΝΟΣ ΠΑΠΑΔΑΚΗΣ", True, 10)
run(330, h - 117, "Ανδρέα Παπανδρέου 73")
run(330, h - 129, "731 34 Χανιά")
run(330, h - 141, "Κιν. 697 224 5310")
plant("NAME", "ΣΤΥΛΙΑΝΟΣ ΠΑΠΑΔΑΚΗΣ", "holder's block at the right, bold, capitals")
plant("ADDRESS", "Ανδρέα Παπανδρέου 73", "holder's block under the name")
plant("POSTAL_CODE", "731 34", "holder's block, before the town")
plant("PHONE", "697 224 5310", "holder's block, after \"Κιν.\", in groups")

y = h - 190
run(40, y, "Συναλλαγές", True, 10)
y -= 18
run(40, y, "Ημερομηνία", True, 8.5)
run(120, y, "Αιτιολογία", True, 8.5)
right(w - 40, y, "Ποσό", True, 8.5)
c.setStrokeColorRGB(0.75, 0.75, 0.75)
c.setLineWidth(0.4)
day = 2
total = 0.0
for i in range(12):
    y -= 15
    day += rng.choice([1, 2, 3])
    when = f"2025-10-{day:02d}"
    shop = rng.choice(["ΑΒ ΒΑΣΙΛΟΠΟΥΛΟΣ ΧΑΝΙΑ", "ΠΡΑΚΤΙΚΕΡ ΚΡΗΤΗΣ", "EKO ΣΟΥΔΑ", "MINOAN LINES",
                       "ΒΙΒΛΙΟΠΩΛΕΙΟ ΚΥΔΩΝΙΑ", "VODAFONE ΛΟΓΑΡΙΑΣΜΟΣ"])
    amount = round(rng.uniform(6, 240), 2)
    total += amount
    run(40, y, when, False, 8.5)
    run(120, y, shop, False, 8.5)
    right(w - 40, y, greek_amount(amount) + " €", False, 8.5)
    c.line(36, y - 4, w - 36, y - 4)
    plant("DATE", when, "transaction row, ISO form, ruled rows")
    plant("AMOUNT", greek_amount(amount) + " €", "transaction row, right-aligned, \"€\" after the figures")
y -= 30
run(40, y, "Νέο υπόλοιπο:", False, 9)
right(300, y, greek_amount(round(total, 2)) + " €", True, 9)
plant("AMOUNT", greek_amount(round(total, 2)) + " €", "summary line after a label with a colon")

c.line(40, 58, w - 40, 58)
run(40, 46, "Κέντρο εξυπηρέτησης 2821 045 900 · Πλατεία Αγοράς 4, 731 32 Χανιά · "
    "service@aigaio-card.gr", False, 7.5)
plant("PHONE", "2821 045 900", "footer, in groups")
plant("ADDRESS", "Πλατεία Αγοράς 4", "footer")
plant("POSTAL_CODE", "731 32", "footer, after the street")
plant("EMAIL", "service@aigaio-card.gr", "footer")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
