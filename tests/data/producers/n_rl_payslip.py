#!/usr/bin/python3
# A payslip drawn with the reportlab canvas in a payroll bureau's layout: a
# condensed face, the employee's details in a grid of thin grey boxes, each
# small label at the box's top and its value on the line under it; earnings
# and deductions side by side in two columns of their own (description,
# amount right-aligned, no currency sign), their totals under a rule, the net
# pay in a box with "€" before the figures; a footer with the employer's
# ΑΦΜ, ΑΜΕ, address and phone, and the payment date written "30/10/25".
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

out = sys.argv[1] if len(sys.argv) > 1 else "n_rl_payslip.pdf"
pdfmetrics.registerFont(TTFont("Cond", "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"))
pdfmetrics.registerFont(TTFont("Cond-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Απόδειξη πληρωμής μισθοδοσίας")
w, h = A4
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, grey=False):
    c.setFillColorRGB(*((0.4, 0.4, 0.4) if grey else (0, 0, 0)))
    c.setFont("Cond-Bold" if bold else "Cond", size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


run(40, h - 48, "ΑΡΓΩ ΜΙΣΘΟΔΟΣΙΑ", 13, True)
run(40, h - 61, "Υπηρεσίες μισθοδοσίας για λογαριασμό του εργοδότη", 8, grey=True)
run(w - 40, h - 48, "ΑΠΟΔΕΙΞΗ ΠΛΗΡΩΜΗΣ", 11, True, right=True)
run(w - 40, h - 61, "Περίοδος Οκτώβριος 2025", 8.5, right=True)

# A grid of boxes: a small grey label at the top, the value on the line under it.
grid = [
    [("Επώνυμο", "ΣΤΑΜΑΤΕΛΟΠΟΥΛΟΣ", "NAME"), ("Όνομα", "ΑΝΔΡΕΑΣ", "NAME"),
     ("Α.Φ.Μ.", "597082871", "AFM"), ("Α.Μ.Κ.Α.", "30118520987", "AMKA")],
    [("Ημ/νία γέννησης", "30/11/1985", "BIRTH_DATE"), ("Ημ/νία πρόσληψης", "12/02/2021", "DATE"),
     ("Ειδικότητα", "Ηλεκτρολόγος", None), ("Κινητό", "6973 204 518", "PHONE")],
]
c.setStrokeColorRGB(0.7, 0.7, 0.7)
c.setLineWidth(0.4)
bw = (w - 80) / 4
top = h - 85
for r, line in enumerate(grid):
    for k, (label, value, kind) in enumerate(line):
        x0, y0 = 40 + k * bw, top - (r + 1) * 30
        c.rect(x0, y0, bw, 30)
        run(x0 + 4, y0 + 21, label, 6.5, grey=True)
        run(x0 + 4, y0 + 7, value, 9.5, bold=kind == "NAME")
        if kind:
            plant(kind, value, "in a grey box, on the line under its small label")
# The bank account over the full width.
y0 = top - 90
c.rect(40, y0, w - 80, 30)
run(44, y0 + 21, "Λογαριασμός πίστωσης (IBAN) / Τράπεζα", 6.5, grey=True)
run(44, y0 + 7, "GR05 0115 9927 0931 7114 1790 542 — Alpha Bank", 9.5)
plant("IBAN", "GR05 0115 9927 0931 7114 1790 542", "in a wide grey box under its small label, the bank after a dash")
y0 -= 30
c.rect(40, y0, w - 80, 30)
run(44, y0 + 21, "Διεύθυνση κατοικίας", 6.5, grey=True)
run(44, y0 + 7, "Ανδρέα Παπανδρέου 73, 452 21 Ιωάννινα", 9.5)
plant("ADDRESS", "Ανδρέα Παπανδρέου 73", "in a wide grey box under its label, a street of two words")
plant("POSTAL_CODE", "452 21", "after the street and a comma")

earn = [("Βασικός μισθός", "1.420,00"), ("Επίδομα τριετιών", "142,00"), ("Υπερωρίες 12 ώρες", "127,80"),
        ("Επίδομα βάρδιας", "65,00")]
ded = [("ΕΦΚΑ εργαζομένου 13,87%", "243,27"), ("Φόρος ΦΜΥ", "158,64"), ("Συνδικαλιστική εισφορά", "8,50")]
y = y0 - 30
run(40, y, "ΑΠΟΔΟΧΕΣ", 9, True)
run(310, y, "ΚΡΑΤΗΣΕΙΣ", 9, True)
for i, (what, v) in enumerate(earn):
    run(40, y - 16 - 14 * i, what, 9)
    run(280, y - 16 - 14 * i, v, 9, right=True)
    plant("AMOUNT", v, "earnings column, right-aligned, no currency sign")
for i, (what, v) in enumerate(ded):
    run(310, y - 16 - 14 * i, what, 9)
    run(w - 40, y - 16 - 14 * i, v, 9, right=True)
    plant("AMOUNT", v, "deductions column, right-aligned, no currency sign")
y -= 16 + 14 * len(earn) + 4
c.setStrokeColorRGB(0.3, 0.3, 0.3)
c.line(40, y + 8, 280, y + 8)
c.line(310, y + 8, w - 40, y + 8)
run(40, y - 4, "Σύνολο αποδοχών", 9, True)
run(280, y - 4, "1.754,80", 9, True, right=True)
run(310, y - 4, "Σύνολο κρατήσεων", 9, True)
run(w - 40, y - 4, "410,41", 9, True, right=True)
plant("AMOUNT", "1.754,80", "totals line under a rule, bold, no currency sign")
plant("AMOUNT", "410,41", "totals line under a rule, bold, no currency sign")
y -= 40
c.setLineWidth(1)
c.rect(w - 230, y - 8, 190, 26)
run(w - 224, y + 1, "ΚΑΘΑΡΟ ΠΛΗΡΩΤΕΟ", 9, True)
run(w - 46, y + 1, "€ 1.344,39", 10, True, right=True)
plant("AMOUNT", "€ 1.344,39", "net pay box, the euro sign before the figures")
run(40, y + 1, "Ημερομηνία πληρωμής 30/10/25", 9)
plant("DATE", "30/10/25", "after its label without colon, a two-figure year")

c.setStrokeColorRGB(0.7, 0.7, 0.7)
c.setLineWidth(0.4)
c.line(40, 62, w - 40, 62)
run(40, 50, "Εργοδότης: ΗΠΕΙΡΟΣ ΗΛΕΚΤΡΙΚΗ Ι.Κ.Ε. · ΑΦΜ 748678238 · ΑΜΕ 0114872301 · "
    "Δωδώνης 112, 453 32 Ιωάννινα · 26510 77 320", 7.5, grey=True)
plant("AFM", "748678238", "grey footer after \"ΑΦΜ\"")
plant("ADDRESS", "Δωδώνης 112", "grey footer")
plant("POSTAL_CODE", "453 32", "grey footer, after the street")
plant("PHONE", "26510 77 320", "grey footer, a phone without a label")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
