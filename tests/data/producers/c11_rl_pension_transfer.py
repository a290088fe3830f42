#!/usr/bin/python3
# A bank's notice of a pension credited from abroad drawn with the reportlab
# canvas as a bank's letter program prints it: the bank's name and seat at
# the top right, the recipient's address block at the left as a window
# envelope shows it (full name, street, postcode and town), the notice's
# reference and day on a line of their own, a paragraph that names the day
# of the credit, the account's IBAN opening a line after the label "IBAN"
# ending the line above, and the net amount inside its sentences,
# a table of the transfer's particulars in two columns with the label at the
# left and the value right-aligned (the paying fund, the beneficiary, ΑΜΚΑ,
# ΑΦΜ, the month paid, the gross, the charges, the exchange charge, the net
# credited), the branch's phone and e-mail in a closing sentence and the
# officer's name under the greeting; and its planted values.
import datetime
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402
from n_values import amka_born  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c11_rl_pension_transfer.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Ειδοποίηση πίστωσης σύνταξης")
w, h = A4
rng = random.Random(90772)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


LEFT, RIGHT = 56, w - 56
social = amka_born(rng, datetime.date(1952, 7, 9))
tax, account = afm(rng), iban(rng)
gross = round(rng.uniform(700, 1300), 2)
charges = round(gross * 0.01, 2)
exchange = 2.50
net = round(gross - charges - exchange, 2)

c.setFont("Sans-Bold", 11)
c.drawRightString(RIGHT, h - 52, "ΤΡΑΠΕΖΑ ΠΕΛΟΠΟΝΝΗΣΟΥ Α.Ε.")
c.setFont("Sans", 8)
c.drawRightString(RIGHT, h - 64, "Τμήμα Εισερχόμενων Εμβασμάτων")
c.drawRightString(RIGHT, h - 75, "Αθηνών 67, 221 31 Τρίπολη")
plant("COMPANY_NAME", "ΤΡΑΠΕΖΑ ΠΕΛΟΠΟΝΝΗΣΟΥ Α.Ε.", "the head at the top right, bold, right-aligned")
plant("ADDRESS", "Αθηνών 67", "the head's third line right-aligned, before a comma")
plant("POSTAL_CODE", "221 31", "the head's third line right-aligned, after the street and a comma")

c.setFont("Sans", 9.5)
for k, line in enumerate(("Κυρία", "ΒΑΣΙΛΙΚΗ ΡΟΥΣΣΟΥ", "Ναυπλίου 112", "221 00 Τρίπολη")):
    c.drawString(LEFT + 10, h - 130 - 13 * k, line)
plant("NAME", "ΒΑΣΙΛΙΚΗ ΡΟΥΣΣΟΥ", "the window block's second line, capitals, under \"Κυρία\"")
plant("ADDRESS", "Ναυπλίου 112", "the window block, a line of its own under the name")
plant("POSTAL_CODE", "221 00", "the window block, the last line, before the town")

c.setFont("Sans", 8.5)
c.drawString(LEFT, h - 210, "Αρ. ειδοποίησης: ΕΜΒ/2025/118407")
c.drawRightString(RIGHT, h - 210, "Τρίπολη, 02/12/2025")
plant("DATE", "02/12/2025", "the reference line right-aligned after the town and a comma")
c.setFont("Sans-Bold", 10)
c.drawString(LEFT, h - 240, "Θέμα: Πίστωση σύνταξης εξωτερικού")

para = ["Σας ενημερώνουμε ότι την 28/11/2025 πιστώθηκε στον λογαριασμό σας με IBAN",
        f"{account} το ποσό των {greek_amount(net)} €, που αντιστοιχεί στη σύνταξη",
        "του μηνός Νοεμβρίου 2025 από τον φορέα του εξωτερικού. Τα στοιχεία του εμβάσματος",
        "είναι τα εξής:"]
c.setFont("Sans", 9)
for k, line in enumerate(para):
    c.drawString(LEFT, h - 266 - 14 * k, line)
plant("DATE", "28/11/2025", "the paragraph's first line after \"ότι την\"")
plant("IBAN", account, "the paragraph's second line, opening it under the first line's \"IBAN\"")
plant("AMOUNT", greek_amount(net) + " €", "the paragraph's second line after the IBAN and \"το ποσό των\"")

rows = [("Εντολέας", "Deutsche Rentenversicherung Bund", None),
        ("Δικαιούχος", "ΡΟΥΣΣΟΥ ΒΑΣΙΛΙΚΗ", "NAME"), ("ΑΜΚΑ", social, "AMKA"), ("ΑΦΜ", tax, "AFM"),
        ("Περίοδος", "11/2025", None), ("Μικτό ποσό", greek_amount(gross) + " €", "AMOUNT"),
        ("Προμήθεια τράπεζας", greek_amount(charges) + " €", "AMOUNT"),
        ("Έξοδα μετατροπής", greek_amount(exchange) + " €", "AMOUNT"),
        ("Καθαρό πιστωθέν", greek_amount(net) + " €", "AMOUNT")]
y = h - 340
tx0, tx1 = LEFT + 20, RIGHT - 20
c.setStrokeGray(0.6)
c.setLineWidth(0.5)
c.line(tx0, y + 12, tx1, y + 12)
for label, value, kind in rows:
    bold = label == "Καθαρό πιστωθέν"
    c.setFont("Sans-Bold" if bold else "Sans", 9)
    c.drawString(tx0 + 4, y, label)
    c.drawRightString(tx1 - 4, y, value)
    c.line(tx0, y - 5, tx1, y - 5)
    if kind:
        plant(kind, value, f"the particulars' table, right-aligned at the row's end after \"{label}\"")
    y -= 17

y -= 20
c.setFont("Sans", 9)
c.drawString(LEFT, y, "Για κάθε διευκρίνιση μπορείτε να επικοινωνήσετε με το κατάστημα στο 2710 241 380")
c.drawString(LEFT, y - 13, "ή στο remittances.tripoli@trapeza-pel.gr.")
plant("PHONE", "2710 241 380", "the closing sentence at the line's end after \"στο\"")
plant("EMAIL", "remittances.tripoli@trapeza-pel.gr", "the closing sentence's second line after \"στο\", before a full stop")
c.drawString(LEFT, y - 40, "Με εκτίμηση,")
c.drawString(LEFT, y - 70, "Ιωάννης Κωστόπουλος")
c.setFont("Sans", 7.5)
c.setFillGray(0.4)
c.drawString(LEFT, y - 81, "Υπεύθυνος εμβασμάτων")
plant("NAME", "Ιωάννης Κωστόπουλος", "under the greeting, above the officer's grey role")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
