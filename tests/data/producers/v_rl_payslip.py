#!/usr/bin/python3
# A payslip drawn with the reportlab canvas as a hotel group's payroll
# program prints one: a navy band with the title in white, the employee's
# details as label and value runs each drawn at its own position (labels in
# small capitals ending in a colon, values at a second, third and fourth
# tab stop on the same line), one table of pay items with signed amounts
# ("+1.285,00", "-178,24"), the net pay in bold with "EUR" after the figures,
# the payment date written "31.10.2025" and a footer line with the employer's
# ΑΦΜ, phone and e-mail.
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

out = sys.argv[1] if len(sys.argv) > 1 else "v_rl_payslip.pdf"
pdfmetrics.registerFont(TTFont("Serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"))
pdfmetrics.registerFont(TTFont("Serif-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Εκκαθαριστικό σημείωμα αποδοχών")
w, h = A4
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, white=False):
    c.setFillColorRGB(*((1, 1, 1) if white else (0, 0, 0)))
    c.setFont("Serif-Bold" if bold else "Serif", size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


c.setFillColorRGB(0.12, 0.18, 0.36)
c.rect(0, h - 70, w, 70, stroke=0, fill=1)
run(36, h - 38, "ΞΕΝΟΔΟΧΕΙΑ ΑΙΓΑΙΟΥ Α.Ε.", 14, True, white=True)
run(36, h - 54, "Εκκαθαριστικό σημείωμα αποδοχών · Οκτώβριος 2025", 9, white=True)

# Label and value runs, four to a line: each at its own tab stop.
rows = [
    [("ΕΠΩΝΥΜΟ:", "ΚΑΡΑΓΙΑΝΝΟΠΟΥΛΟΥ", "NAME"), ("ΟΝΟΜΑ:", "ΧΡΥΣΟΥΛΑ", "NAME")],
    [("Α.Φ.Μ.:", "299632791", "AFM"), ("Α.Μ.Κ.Α.:", "08075033004", "AMKA")],
    [("ΓΕΝΝΗΣΗ:", "08/07/1950", "BIRTH_DATE"), ("ΠΡΟΣΛΗΨΗ:", "01/04/2019", "DATE")],
    [("ΤΗΛΕΦΩΝΟ:", "6944 512 730", "PHONE"), ("E-MAIL:", "ch.karagianno@pelagos.gr", "EMAIL")],
]
y = h - 100
for line in rows:
    for k, (label, value, kind) in enumerate(line):
        x = 36 + k * 270
        run(x, y, label, 7.5, True)
        run(x + 70, y, value, 9.5)
        plant(kind, value, "a label run in small capitals with a colon, the value at a tab stop of its own")
    y -= 17
run(36, y, "ΔΙΕΥΘΥΝΣΗ:", 7.5, True)
run(106, y, "Πλαστήρα 47, 851 00 Ρόδος", 9.5)
plant("ADDRESS", "Πλαστήρα 47", "label run with a colon, the street at its tab stop")
plant("POSTAL_CODE", "851 00", "after the street and a comma, before the town")
y -= 17
run(36, y, "IBAN:", 7.5, True)
run(106, y, "GR50 0265 3152 1282 7666 2152 334", 9.5)
plant("IBAN", "GR50 0265 3152 1282 7666 2152 334", "label run with a colon, the account at its tab stop")

y -= 34
c.setLineWidth(0.8)
c.line(36, y + 12, w - 36, y + 12)
run(40, y, "Κωδ.", 8, True)
run(80, y, "Περιγραφή", 8, True)
run(360, y, "Μονάδες", 8, True, right=True)
run(w - 40, y, "Ποσό", 8, True, right=True)
c.line(36, y - 5, w - 36, y - 5)
items = [("101", "Βασικός μισθός", "", "+1.285,00"), ("112", "Προσαύξηση νυχτερινής", "18", "+96,38"),
         ("120", "Αργία εργασίμη", "1", "+51,40"), ("301", "Εισφορά ΕΦΚΑ", "", "-198,82"),
         ("305", "Φόρος μισθωτών", "", "-84,16"), ("320", "Προκαταβολή 15/10", "", "-300,00")]
y -= 20
for code, what, units, amount in items:
    run(40, y, code, 9)
    run(80, y, what, 9)
    if units:
        run(360, y, units, 9, right=True)
    run(w - 40, y, amount, 9, right=True)
    plant("AMOUNT", amount, "pay items table, the amount with its sign before the figures")
    y -= 15
c.line(36, y + 8, w - 36, y + 8)
y -= 8
run(300, y, "ΚΑΘΑΡΕΣ ΑΠΟΔΟΧΕΣ", 10, True)
run(w - 40, y, "849,80 EUR", 10, True, right=True)
plant("AMOUNT", "849,80 EUR", "net pay in bold, \"EUR\" after the figures")
y -= 26
run(36, y, "Ημερομηνία καταβολής:", 9)
run(150, y, "31.10.2025", 9)
plant("DATE", "31.10.2025", "after its label, written with dots")

c.setLineWidth(0.4)
c.line(36, 60, w - 36, 60)
run(36, 48, "ΞΕΝΟΔΟΧΕΙΑ ΑΙΓΑΙΟΥ Α.Ε. | ΑΦΜ 653615950 | Τηλ. 22410 45 218 | misthodosia@aigaiou-hotels.gr", 7.5)
plant("AFM", "653615950", "footer line after \"ΑΦΜ\", between bars")
plant("PHONE", "22410 45 218", "footer line after \"Τηλ.\"")
plant("EMAIL", "misthodosia@aigaiou-hotels.gr", "footer line, last")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
