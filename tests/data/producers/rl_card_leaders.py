#!/usr/bin/python3
# A credit card statement drawn with the reportlab canvas in a serif face:
# the holder's block on the left, the summary of the month on the right
# half as label, dotted leader and value (each its own run, the value
# right-aligned, the amount due with its euro sign), then one page of
# purchases with a date, a shop and an amount right-aligned without a
# currency sign.
import datetime
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

from idlist_values import afm, greek_amount

out = sys.argv[1] if len(sys.argv) > 1 else "rl_card_leaders.pdf"
rng = random.Random(2207)
pdfmetrics.registerFont(TTFont("Serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"))
pdfmetrics.registerFont(TTFont("Serif-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Μηνιαία κατάσταση κάρτας")
w, h = A4
truth = []


def run(x, y, text, size=9, bold=False, right=False):
    c.setFont("Serif-Bold" if bold else "Serif", size)
    (c.drawRightString if right else c.drawString)(x, y, text)


def leader(x0, x1, y, label, value, bold=False):
    """The label at x0, dots up to the value, the value right-aligned at x1."""
    face = "Serif-Bold" if bold else "Serif"
    run(x0, y, label, 9, bold)
    start = x0 + c.stringWidth(label, face, 9) + 5
    end = x1 - c.stringWidth(value, face, 9) - 5
    dots = "." * max(0, int((end - start) / c.stringWidth(".", "Serif", 9)))
    run(start, y, dots, 9)
    run(x1, y, value, 9, bold, right=True)


holder = "ΕΥΑΓΓΕΛΙΑ ΠΑΠΑΘΑΝΑΣΙΟΥ"
holder_afm = afm(rng)
run(40, h - 48, "ΠΙΣΤΩΤΙΚΗ ΚΑΡΤΑ ΙΟΝΙΟΣ", 13, True)
run(40, h - 63, "Μηνιαία κατάσταση λογαριασμού κάρτας", 9)
run(40, h - 92, "Κάτοχος", 8)
run(40, h - 104, holder, 10, True)
truth.append({"kind": "NAME", "text": holder, "how": "under a small label"})
run(40, h - 122, "Α.Φ.Μ.", 8)
run(40, h - 134, holder_afm, 10)
truth.append({"kind": "AFM", "text": holder_afm, "how": "under a small label"})

moves = []
day = datetime.date(2025, 9, 2)
shops = ["ΣΟΥΠΕΡ ΜΑΡΚΕΤ ΓΑΛΑΞΙΑΣ", "ΚΑΥΣΙΜΑ ΕΚΟ ΠΑΤΡΑ", "ΦΑΡΜΑΚΕΙΟ ΚΕΝΤΡΙΚΟ", "ΒΙΒΛΙΟΠΩΛΕΙΟ ΠΑΠΥΡΟΣ",
         "ΕΣΤΙΑΤΟΡΙΟ ΘΑΛΑΣΣΑ", "ΗΛΕΚΤΡΙΚΑ ΚΩΤΣΟΒΟΛΟΣ"]
for i in range(14):
    day += datetime.timedelta(days=rng.choice([1, 2, 3]))
    moves.append((day, rng.choice(shops), rng.randint(450, 32000) / 100))
previous = rng.randint(20000, 90000) / 100
purchases = round(sum(m[2] for m in moves), 2)
paid = round(previous, 2)
interest = rng.randint(300, 2500) / 100
balance = round(previous + purchases - paid + interest, 2)
minimum = round(balance * 0.04, 2)
y = h - 92
run(320, y, "Σύνοψη μήνα 09/2025", 9, True)
y -= 15
for label, value, bold in [("Υπόλοιπο κάρτας", greek_amount(previous), False),
                           ("Σύνολο αγορών", greek_amount(purchases), False),
                           ("Πίστωση πληρωμών", greek_amount(paid), False),
                           ("Χρέωση τόκων", greek_amount(interest), False),
                           ("Πληρωτέο ποσό", greek_amount(balance) + " €", True),
                           ("Ποσό ελάχιστης καταβολής", greek_amount(minimum), False)]:
    leader(320, 555, y, label, value, bold)
    truth.append({"kind": "AMOUNT", "text": value.replace(" €", ""), "how": "after a dotted leader"})
    y -= 14

y -= 30
run(40, y, "Ημερομηνία", 8.5, True)
run(130, y, "Συναλλαγή", 8.5, True)
run(555, y, "Ποσό", 8.5, True, right=True)
c.setStrokeGray(0.3)
c.setLineWidth(0.5)
c.line(40, y - 4, 555, y - 4)
y -= 17
for day, shop, amount in moves:
    run(40, y, day.strftime("%d/%m/%Y"), 8.5)
    run(130, y, shop, 8.5)
    run(555, y, greek_amount(amount), 8.5, right=True)
    truth.append({"kind": "DATE", "text": day.strftime("%d/%m/%Y"), "how": "purchase date"})
    truth.append({"kind": "AMOUNT", "text": greek_amount(amount), "how": "purchase, right-aligned"})
    y -= 15
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
