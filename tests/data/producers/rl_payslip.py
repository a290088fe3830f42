#!/usr/bin/python3
# A payslip drawn as payroll systems draw it with the reportlab canvas: every
# label and value its own text run at its own position, amounts drawn
# right-aligned, a days column before the amount, the postcode and the town
# runs of their own after the street, an address under its label.
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

out = sys.argv[1] if len(sys.argv) > 1 else "rl_payslip.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Εκκαθαριστικό αποδοχών")
w, h = A4
truth = []


def run(x, y, text, size=9, bold=False, right=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    (c.drawRightString if right else c.drawString)(x, y, text)


run(40, h - 50, "ΕΨΙΛΟΝ ΛΟΓΙΣΤΙΚΗ Ο.Ε.", 12, True)
run(40, h - 66, "Εκκαθαριστικό σημείωμα αποδοχών — Οκτώβριος 2025", 10)

y = h - 110
rows = [
    ("Εργαζόμενος:", ["ΠΑΝΑΓΙΩΤΗΣ ΣΠΥΡΟΠΟΥΛΟΣ"], "NAME"),
    ("Α.Φ.Μ.:", ["231860918"], "AFM"),
    ("Α.Μ.Κ.Α.:", ["21118709969"], "AMKA"),
    ("Διεύθυνση:", ["Ερμού 45", "105 63", "Αθήνα"], "ADDRESS"),
]
for label, values, kind in rows:
    run(40, y, label)
    x = 160
    for k, v in enumerate(values):
        run(x, y, v)
        x += c.stringWidth(v, "Sans", 9) + 14
    truth.append({"kind": kind, "text": values[0], "how": "separate run beside its label"})
    if kind == "ADDRESS":
        truth.append({"kind": "POSTAL_CODE", "text": values[1], "how": "separate run after the street"})
    y -= 16

# An address under its label, the label on the line above.
run(330, h - 110, "Διεύθυνση αλληλογραφίας", 9, True)
run(330, h - 126, "Πατησίων 120, 112 57 Αθήνα")
truth.append({"kind": "ADDRESS", "text": "Πατησίων 120", "how": "under its label, the line above"})
truth.append({"kind": "POSTAL_CODE", "text": "112 57", "how": "under its label, after the street"})

y -= 20
c.setStrokeGray(0.6)
c.setLineWidth(0.5)
run(40, y, "Περιγραφή", 9, True)
run(330, y, "Ημέρες", 9, True, right=True)
run(440, y, "Ποσό", 9, True, right=True)
run(540, y, "Σύνολο", 9, True, right=True)
c.line(40, y - 4, 545, y - 4)
y -= 18
lines = [
    ("Τακτικές αποδοχές", "25", "1.482,35 €", "1.482,35 €"),
    ("Ημέρες ασφάλισης", "250", "12.345,67 €", "13.828,02 €"),
    ("Επίδομα αδείας", "7", "204,10 €", "14.032,12 €"),
    ("Υπερωρίες", "12", "-96,40 €", "13.935,72 €"),
]
for desc, days, amount, total in lines:
    run(40, y, desc)
    run(330, y, days, right=True)
    run(440, y, amount, right=True)
    run(540, y, total, right=True)
    truth.append({"kind": "AMOUNT", "text": amount.lstrip("-"), "how": "drawRightString after the days column"})
    truth.append({"kind": "AMOUNT", "text": total, "how": "drawRightString, running total"})
    y -= 16
c.line(40, y + 10, 545, y + 10)
run(40, y - 4, "Καθαρές αποδοχές", 9, True)
run(540, y - 4, "13.935,72 €", 9, True, right=True)
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
