#!/usr/bin/python3
"""A bank statement drawn with reportlab's canvas, as a banking system draws
one: every label and value its own text run, signed amounts right-aligned,
thin grey rules around the table, the card number on the line under it.
Writes card_statement.pdf and card_statement.truth.json beside this script."""
import json, os
from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

here = os.path.dirname(os.path.abspath(__file__))
pdfmetrics.registerFont(TTFont("Serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"))
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
truth = []
c = canvas.Canvas(os.path.join(here, "card_statement.pdf"), pagesize=A4)
w, h = A4
c.setFont("Sans", 13)
c.drawString(50, h - 60, "ΤΡΑΠΕΖΑ ΘΕΣΣΑΛΙΑΣ Α.Ε. — Κίνηση κάρτας")
c.setFont("Serif", 10.5)
fields = [("Κάτοχος:", "ΣΤΥΛΙΑΝΗ ΜΠΟΥΡΑΝΤΑ", "NAME"),
          ("IBAN:", "GR16 0110 1250 0000 0001 2300 695", "IBAN")]
y = h - 100
for label, value, kind in fields:
    c.drawString(50, y, label)
    c.drawString(130, y, value)
    truth.append({"kind": kind, "text": value})
    y -= 18
rows = [("02/09/2025", "ΑΓΟΡΑ ΑΠΟ ΚΑΤΑΣΤΗΜΑ ΠΕΤΡΟΠΟΥΛΟΣ", "-86,40 €"),
        ("05/09/2025", "ΜΕΤΑΦΟΡΑ ΠΡΟΣ ΓΕΩΡΓΙΑ ΚΟΝΤΟΓΙΑΝΝΗ", "-1.250,00 €"),
        ("09/09/2025", "ΚΑΤΑΘΕΣΗ ΑΠΟ ΑΝΔΡΕΑΣ ΜΑΥΡΙΔΗΣ", "+2.318,75 €"),
        ("12/09/2025", "ΠΛΗΡΩΜΗ ΛΟΓΑΡΙΑΣΜΟΥ ΡΕΥΜΑΤΟΣ", "-143,12 €"),
        ("18/09/2025", "ΑΓΟΡΑ ΑΠΟ ΦΑΡΜΑΚΕΙΟ ΑΛΕΞΙΟΥ", "-37,95 €"),
        ("23/09/2025", "ΕΜΒΑΣΜΑ ΑΠΟ ΚΩΝΣΤΑΝΤΙΝΟΣ ΔΗΜΟΥ", "+604,30 €"),
        ("29/09/2025", "ΑΓΟΡΑ ΑΠΟ ΒΙΒΛΙΟΠΩΛΕΙΟ ΣΑΡΡΗΣ", "-58,60 €")]
names = {"ΓΕΩΡΓΙΑ ΚΟΝΤΟΓΙΑΝΝΗ", "ΑΝΔΡΕΑΣ ΜΑΥΡΙΔΗΣ", "ΚΩΝΣΤΑΝΤΙΝΟΣ ΔΗΜΟΥ"}
top = y - 20
xs = [50, 135, 430, 545]
row_h = 24
bottom = top - row_h * (len(rows) + 1)
c.setStrokeColorRGB(0.62, 0.62, 0.62)
c.setLineWidth(0.6)
for x in xs:
    c.line(x, top, x, bottom)
for k in range(len(rows) + 2):
    c.line(xs[0], top - k * row_h, xs[-1], top - k * row_h)
c.drawString(xs[0] + 5, top - 16, "Ημερομηνία")
c.drawString(xs[1] + 5, top - 16, "Περιγραφή")
c.drawRightString(xs[3] - 6, top - 16, "Ποσό")
for i, (d, desc, amount) in enumerate(rows):
    yy = top - (i + 2) * row_h + 8
    c.drawString(xs[0] + 5, yy, d)
    c.drawString(xs[1] + 5, yy, desc)
    c.drawRightString(xs[3] - 6, yy, amount)
    truth.append({"kind": "DATE", "text": d})
    truth.append({"kind": "AMOUNT", "text": amount.lstrip("+-"), "how": "signed, drawRightString"})
    for n in names:
        if desc.endswith(n):
            truth.append({"kind": "NAME", "text": n})
c.drawString(50, bottom - 18, "Κάρτα: 5105 1051 0510 5100")
truth.append({"kind": "CARD_NUMBER", "text": "5105 1051 0510 5100", "how": "on the line under the table"})
c.save()
with open(os.path.join(here, "card_statement.truth.json"), "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
