#!/usr/bin/python3
# An electricity bill drawn with the reportlab canvas as a supplier's
# billing system prints it: the supplier's name and seat at the top left,
# the amount to pay and the day due in a dark box at the top right (white
# figures), a bordered block "Στοιχεία υπόχρεου" with the holder's name in
# capitals, ΑΦΜ, mobile and e-mail as label and value runs, a second block
# "Διεύθυνση παροχής" with the supply's street, postcode and town in
# capitals and the supply's number, the readings' table (the meter's two
# readings by day and the kWh) and the charges' table with right-aligned
# amounts (the supply's charges, the regulated charges, a discount signed
# with a minus, the VAT and the municipal levies), a note that the bill is
# paid by direct debit from an IBAN and a payment code in the foot; and its
# planted values.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c16_rl_power_bill.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Λογαριασμός ηλεκτρικής ενέργειας")
w, h = A4
rng = random.Random(83152)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


LEFT, RIGHT = 42, w - 42
account = iban(rng)
holder_afm = afm(rng)

c.setFont("Sans-Bold", 14)
c.drawString(LEFT, h - 54, "ΦΩΤΕΙΝΗ ΕΝΕΡΓΕΙΑ Μ.Α.Ε.")
c.setFont("Sans", 7.5)
c.drawString(LEFT, h - 66, "Λεωφ. Συγγρού 212, 176 72 Καλλιθέα · Τηλ. 210 9597 400")
plant("COMPANY_NAME", "ΦΩΤΕΙΝΗ ΕΝΕΡΓΕΙΑ Μ.Α.Ε.", "the head at the top left, bold")
plant("ADDRESS", "Λεωφ. Συγγρού 212", "the head's second line, before a comma")
plant("POSTAL_CODE", "176 72", "the head's second line after the street")
plant("PHONE", "210 9597 400", "the head's second line after \"Τηλ.\"")

parts = [("Προμήθεια ενέργειας (412 kWh x 0,1480)", 60.98), ("Πάγιο προμήθειας", 5.00),
         ("Χρεώσεις δικτύου ΔΕΔΔΗΕ", 14.63), ("Υπηρεσίες κοινής ωφέλειας", 3.71), ("ΕΤΜΕΑΡ", 1.05),
         ("Έκπτωση συνέπειας 5%", -3.05)]
energy = round(sum(v for _, v in parts), 2)
vat = round(energy * 0.06, 2)
levies = [("Δημοτικά τέλη (Δήμος Περιστερίου)", 18.44), ("ΤΑΠ", 1.62), ("ΕΡΤ", 3.00)]
total = round(energy + vat + sum(v for _, v in levies), 2)

bx0, bx1 = w / 2 + 40, RIGHT
c.setFillColorRGB(0.09, 0.22, 0.38)
c.rect(bx0, h - 118, bx1 - bx0, 74, stroke=0, fill=1)
c.setFillGray(1)
c.setFont("Sans", 8.5)
c.drawString(bx0 + 10, h - 60, "Ποσό πληρωμής")
c.setFont("Sans-Bold", 20)
c.drawRightString(bx1 - 10, h - 84, greek_amount(total) + " €")
c.setFont("Sans", 8.5)
c.drawString(bx0 + 10, h - 106, "Λήξη προθεσμίας")
c.drawRightString(bx1 - 10, h - 106, "05/12/2025")
c.setFillGray(0)
plant("AMOUNT", greek_amount(total) + " €", "white bold figures in the dark box at the top right")
plant("DATE", "05/12/2025", "white figures in the dark box, right-aligned after \"Λήξη προθεσμίας\"")


def block(x0, x1, y1, title, rows):
    c.setStrokeGray(0.55)
    c.setLineWidth(0.6)
    c.rect(x0, y1 - 16 - 14 * len(rows), x1 - x0, 16 + 14 * len(rows) + 4, stroke=1, fill=0)
    c.setFont("Sans-Bold", 9)
    c.drawString(x0 + 8, y1 - 10, title)
    y = y1 - 26
    for label, value, kind in rows:
        c.setFont("Sans", 8)
        c.setFillGray(0.4)
        c.drawString(x0 + 8, y, label)
        c.setFillGray(0)
        c.setFont("Sans", 9)
        c.drawString(x0 + 86, y, value)
        if kind:
            plant(kind, value, f"the block \"{title}\", a run at a fixed offset right of \"{label}\"")
        y -= 14


top = h - 140
block(LEFT, w / 2 - 6, top, "Στοιχεία υπόχρεου",
      [("Ονοματεπώνυμο", "ΚΥΡΙΑΚΟΥΛΗ ΑΓΛΑΪΑ", "NAME"), ("ΑΦΜ", holder_afm, "AFM"),
       ("Κινητό", "6945 302 871", "PHONE"), ("E-mail", "aglaia.kyr@yahoo.gr", "EMAIL")])
block(w / 2 + 6, RIGHT, top, "Διεύθυνση παροχής",
      [("Οδός", "ΘΗΒΩΝ 58", "ADDRESS"), ("Τ.Κ. Πόλη", "121 35 ΠΕΡΙΣΤΕΡΙ", None),
       ("Αρ. παροχής", "1 12745986-02 7", None), ("Τιμολόγιο", "Γ1 Οικιακό", None)])
plant("POSTAL_CODE", "121 35", "the block \"Διεύθυνση παροχής\" right of \"Τ.Κ. Πόλη\", before the town")

y = top - 98
c.setFont("Sans-Bold", 9.5)
c.drawString(LEFT, y, "Μετρήσεις")
y -= 16
c.setFont("Sans", 8.5)
for x, head in ((LEFT, "Μετρητής"), (LEFT + 110, "Προηγούμενη"), (LEFT + 240, "Τρέχουσα")):
    c.drawString(x, y, head)
c.drawRightString(RIGHT, y, "Κατανάλωση")
c.setStrokeGray(0.7)
c.setLineWidth(0.4)
c.line(LEFT, y - 4, RIGHT, y - 4)
y -= 16
c.drawString(LEFT, y, "Κ0471822")
c.drawString(LEFT + 110, y, "18/08/2025: 23.814")
c.drawString(LEFT + 240, y, "17/10/2025: 24.226")
c.drawRightString(RIGHT, y, "412 kWh")
plant("DATE", "18/08/2025", "the readings' row under \"Προηγούμενη\", before a colon and the reading")
plant("DATE", "17/10/2025", "the readings' row under \"Τρέχουσα\", before a colon and the reading")

y -= 30
c.setFont("Sans-Bold", 9.5)
c.drawString(LEFT, y, "Ανάλυση χρεώσεων (περίοδος 18/08/2025 - 17/10/2025)")
y -= 6
c.setFont("Sans", 8.5)
for what, v in parts:
    y -= 14
    c.drawString(LEFT + 10, y, what)
    shown = ("-" if v < 0 else "") + greek_amount(abs(v))
    c.drawRightString(RIGHT, y, shown)
    plant("AMOUNT", shown, f"the charges' table, right-aligned after \"{what}\"")
c.line(LEFT, y - 5, RIGHT, y - 5)
y -= 18
for label, v in (("Σύνολο ηλεκτρικής ενέργειας", energy), ("ΦΠΑ 6%", vat)) + tuple(levies):
    bold = label.startswith("Σύνολο")
    c.setFont("Sans-Bold" if bold else "Sans", 8.5)
    c.drawString(LEFT + 10, y, label)
    c.drawRightString(RIGHT, y, greek_amount(v))
    plant("AMOUNT", greek_amount(v), f"the sums, right-aligned after \"{label}\"")
    y -= 14
c.setStrokeGray(0.2)
c.setLineWidth(0.8)
c.line(LEFT, y + 9, RIGHT, y + 9)
y -= 4
c.setFont("Sans-Bold", 10)
c.drawString(LEFT + 10, y, "ΣΥΝΟΛΟ ΠΛΗΡΩΤΕΟ")
c.drawRightString(RIGHT, y, greek_amount(total) + " €")
plant("AMOUNT", greek_amount(total) + " €", "the bill's total in bold, right-aligned")

y -= 36
c.setFont("Sans", 8.5)
c.drawString(LEFT, y, "Ο λογαριασμός εξοφλείται με πάγια εντολή από τον λογαριασμό " + account + ".")
plant("IBAN", account, "a sentence in small type after \"από τον λογαριασμό\", before a full stop")
c.drawString(LEFT, y - 13, "Κωδικός ηλεκτρονικής πληρωμής: RF71 0004 1127 4598 6027")
c.setFont("Sans", 7)
c.drawString(LEFT, 50, "Εκδόθηκε 20/10/2025 · Βλάβες ΔΕΔΔΗΕ 11888 · Εξυπηρέτηση πελατών info@foteini-energeia.gr")
plant("DATE", "20/10/2025", "the foot line after \"Εκδόθηκε\"")
plant("EMAIL", "info@foteini-energeia.gr", "the foot line's end")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
