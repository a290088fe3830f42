#!/usr/bin/python3
# A payment reminder drawn run by run with the reportlab canvas, as a
# utility's billing system prints one: the sender's street over its postcode
# and town at the right margin, a bold header row over the customer's
# postal details (the postcode a column of its own, between the town and the
# region), a postcode standing before its town with no label and no street,
# and two IBANs: one on the line under its bold label, in groups drawn as
# runs of their own, the other in running text, broken after its third
# group.
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

out = sys.argv[1] if len(sys.argv) > 1 else "rl_remit.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Υπενθύμιση πληρωμής")
w, h = A4
truth = []
SIZE = 10


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, bold=False, size=SIZE):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    c.drawString(x, y, text)


def right(x, y, text, bold=False):
    c.setFont("Sans-Bold" if bold else "Sans", SIZE)
    c.drawRightString(x, y, text)


run(40, h - 50, "ΥΔΡΟΓΕΙΟΣ ΕΝΕΡΓΕΙΑΚΗ Α.Ε.", True, 12)
# The sender's street over its postcode and town, right-aligned.
right(w - 40, h - 50, "Αιόλου 87")
plant("ADDRESS", "Αιόλου 87", "right-aligned, the postcode and town on the line under it")
right(w - 40, h - 63, "105 51 Αθήνα")
plant("POSTAL_CODE", "105 51", "right-aligned under its street, before the town")

run(40, h - 110, "Υπενθύμιση πληρωμής λογαριασμού ρεύματος", True)

# A bold header row over the customer's postal details.
y = h - 150
for x, label in [(40, "Πόλη"), (170, "Τ.Κ."), (260, "Νομός"), (380, "Κωδ. πελάτη")]:
    run(x, y, label, True)
y -= 15
for x, value in [(40, "Πάτρα"), (170, "262 22"), (260, "Αχαΐας"), (380, "4471-208")]:
    run(x, y, value)
plant("POSTAL_CODE", "262 22", "under its bold label \"Τ.Κ.\" on the line above, a column of its own")

y -= 35
run(40, y, "Σημείο εξυπηρέτησης: 546 45 Θεσσαλονίκη, καθημερινά 08:00 - 15:00")
plant("POSTAL_CODE", "546 45", "no label and no street, before the town")

# An IBAN under its bold label, its groups drawn as runs of their own.
y -= 40
run(40, y, "IBAN για την εξόφληση", True)
y -= 15
x = 40
for group in "GR87 0110 7150 0000 0715 0938 261".split():
    run(x, y, group)
    x += 38
plant("IBAN", "GR87 0110 7150 0000 0715 0938 261", "under its bold label, each group a run of its own")

# An IBAN in running text, broken after its third group.
y -= 35
run(40, y, "Μπορείτε επίσης να καταθέσετε το ποσό στον λογαριασμό GR61 0172 9340")
y -= 13
run(40, y, "0059 3408 7125 693 της Τράπεζας Πειραιώς, με αιτιολογία τον κωδικό πελάτη.")
plant("IBAN", "GR61 0172 9340 0059 3408 7125 693", "in running text, broken after its third group")

y -= 35
run(40, y, "Για την αποστολή του αποδεικτικού: Κανάρη 14, 262 21 Πάτρα")
plant("ADDRESS", "Κανάρη 14", "after a colon, before its postcode and town")
plant("POSTAL_CODE", "262 21", "after the street and a comma, before the town")

y -= 35
run(40, y, "Σας ευχαριστούμε για την άμεση τακτοποίηση της οφειλής σας.")

c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
