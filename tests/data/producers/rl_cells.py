#!/usr/bin/python3
# A register drawn cell by cell with the reportlab canvas, as statement and
# payroll systems draw their forms: a ruled grid whose cells stand a narrow
# blank apart with a drawn rule between them, then rows of runs set a wide
# blank apart without rules. Beside each planted value stands a cell of
# figures or words that a reading across the cell's edge would join to it
# or take for a value: a town after a name, a row number after a tax
# number, a days count before a month, a branch code before a terminal
# number, the postcode and town cells after the street.
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

out = sys.argv[1] if len(sys.argv) > 1 else "rl_cells.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Μητρώο δικαιούχων")
w, h = A4
truth = []
SIZE = 9
PAD = 3  # the blank each side of a cell's text: far narrower than a column's gap


def amka(ddmmyy, serial):
    digits = ddmmyy + serial
    total = 0
    for i, ch in enumerate(reversed(digits)):
        d = int(ch)
        if i % 2 == 0:
            d *= 2
            d = d - 9 if d > 9 else d
        total += d
    return digits + str((10 - total % 10) % 10)


def afm(first8):
    total = sum(int(d) * 2 ** (8 - i) for i, d in enumerate(first8))
    return first8 + str(total % 11 % 10)


c.setFont("Sans-Bold", 12)
c.drawString(40, h - 50, "ΔΕΛΤΑ ΠΛΗΡΩΜΕΣ Α.Ε. — Μητρώο δικαιούχων")


def ruled_row(y, cells, bold_first=True):
    """Cells side by side, each as wide as its text and its padding, with a
    rule drawn at every edge."""
    x = 40
    c.setStrokeGray(0.2)
    c.setLineWidth(0.6)
    c.line(x, y - 4, x, y + 11)
    for k, text in enumerate(cells):
        font = "Sans-Bold" if (k == 0 and bold_first) else "Sans"
        c.setFont(font, SIZE)
        c.drawString(x + PAD, y, text)
        x += c.stringWidth(text, font, SIZE) + 2 * PAD
        c.line(x, y - 4, x, y + 11)
    c.line(40, y - 4, x, y - 4)
    c.line(40, y + 11, x, y + 11)


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


afm1 = afm("09425921")
amka1 = amka("150385", "1234")
y = h - 90
rows = [
    (["Ονοματεπώνυμο", "ΜΑΡΙΑ ΚΩΝΣΤΑΝΤΙΝΟΥ", "ΑΘΗΝΑ"], ("NAME", "ΜΑΡΙΑ ΚΩΝΣΤΑΝΤΙΝΟΥ")),
    (["Α.Φ.Μ.", afm1, "Α/Α", "12"], ("AFM", afm1)),
    (["Α.Μ.Κ.Α.", amka1, "Ημέρες", "25"], ("AMKA", amka1)),
    (["Τηλέφωνο", "210 7234567", "Εσωτ.", "318"], ("PHONE", "210 7234567")),
    (["Διεύθυνση", "Σταδίου 5", "105 62", "Αθήνα"], ("ADDRESS", "Σταδίου 5")),
    (["Ημ. έναρξης", "3", "15/03/2025"], ("DATE", "15/03/2025")),
]
for cells, (kind, value) in rows:
    ruled_row(y, cells)
    plant(kind, value, "cell of a ruled row, a rule and a narrow blank from the next")
    if kind == "ADDRESS":
        plant("POSTAL_CODE", "105 62", "cell of its own after the street, ruled")
    y -= 15

# A ruled table of card transactions: date, branch code, terminal number,
# days, a month, amount; the branch and terminal figures side by side.
y -= 10
ruled_row(y, ["Ημερομηνία", "Κατάστημα", "Τερματικό", "Ημέρες", "Περίοδος", "Ποσό"])
y -= 15
for date, branch, terminal, days, period, amount in [
    ("02/04/2025", "210", "4412345", "12", "Μαΐου 2025", "45,00 €"),
    ("17/04/2025", "231", "0556781", "7", "Ιουνίου 2025", "120,40 €"),
]:
    ruled_row(y, [date, branch, terminal, days, period, amount], bold_first=False)
    plant("DATE", date, "first cell of a ruled transaction row")
    plant("AMOUNT", amount, "last cell of a ruled transaction row")
    y -= 15

# Runs set a column's gap apart, without rules, as report generators place
# them.
y -= 20
afm2 = afm("12345678")
amka2 = amka("020790", "5531")
for label, value, beside, kind in [
    ("Δικαιούχος:", "ΓΕΩΡΓΙΟΣ ΑΛΕΞΙΟΥ", "ΠΕΙΡΑΙΑΣ", "NAME"),
    ("Α.Φ.Μ.:", afm2, "4", "AFM"),
    ("Α.Μ.Κ.Α.:", amka2, "31", "AMKA"),
    ("Κινητό:", "6944 123456", "2", "PHONE"),
]:
    c.setFont("Sans", SIZE)
    c.drawString(40, y, label)
    c.drawString(160, y, value)
    c.drawString(330, y, beside)
    plant(kind, value, "run a column's gap from the next run")
    y -= 15
c.setFont("Sans", SIZE)
c.drawString(40, y, "Ημέρες")
c.drawString(160, y, "14")
c.drawString(230, y, "Ιουλίου 2025")
c.drawString(330, y, "Έναρξη")
c.drawString(400, y, "01/07/2025")
plant("DATE", "01/07/2025", "run after a label run, a column's gap apart")

c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
