#!/usr/bin/python3
# A notice drawn line by line with the reportlab canvas, as billing systems
# print a customer's postal details: a postcode under its label on the line
# above (the label a column of its own), an address over two lines (the
# street on one, the postcode and town on the next), and the postcode label
# "Τ.Κ." between the street and the postcode.
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

out = sys.argv[1] if len(sys.argv) > 1 else "rl_postal.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Ειδοποίηση αποστολής")
w, h = A4
truth = []
SIZE = 10


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, bold=False):
    c.setFont("Sans-Bold" if bold else "Sans", SIZE)
    c.drawString(x, y, text)


run(40, h - 50, "ΕΨΙΛΟΝ ΤΗΛΕΠΙΚΟΙΝΩΝΙΕΣ Α.Ε. — Ειδοποίηση αποστολής", True)

# Labels over their values, each a column of its own.
y = h - 100
for x, label in [(40, "Βάρος"), (200, "Τ.Κ."), (300, "Δέματα")]:
    run(x, y, label, True)
y -= 15
for x, value in [(40, "3,5 kg"), (200, "106 79"), (300, "2")]:
    run(x, y, value)
plant("POSTAL_CODE", "106 79", "under its label \"Τ.Κ.\" on the line above, a column of its own")

y -= 35
run(40, y, "Ταχ. Κώδικας", True)
run(200, y, "Περιοχή", True)
y -= 15
run(40, y, "546 21")
run(200, y, "Θεσσαλονίκη")
plant("POSTAL_CODE", "546 21", "under its label \"Ταχ. Κώδικας\" on the line above")

# An address over two lines under its label.
y -= 35
run(40, y, "Διεύθυνση αποστολής:", True)
y -= 15
run(40, y, "Ερμού 45")
plant("ADDRESS", "Ερμού 45", "street on its line, the postcode and town on the next")
y -= 13
run(40, y, "105 63 Αθήνα")
plant("POSTAL_CODE", "105 63", "opens the line after the street, before the town")

# The postcode label between the street and the postcode.
y -= 35
run(40, y, "Διεύθυνση τιμολόγησης: Πατησίων 120, Τ.Κ. 112 57 Αθήνα")
plant("ADDRESS", "Πατησίων 120", "street before the postcode label")
plant("POSTAL_CODE", "112 57", "after the label \"Τ.Κ.\" that follows the street")

y -= 35
run(40, y, "Παρακαλούμε να παραλάβετε το δέμα εντός πέντε εργάσιμων ημερών.")

c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
