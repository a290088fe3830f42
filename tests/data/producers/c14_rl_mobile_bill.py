#!/usr/bin/python3
# A mobile telephony bill drawn with the reportlab canvas as an operator's
# billing system prints it: the operator's name in bold and its seat at the
# top left, the customer's window block in capitals (full name, street and
# number, postcode and town), a grey box at the right with the bill's
# particulars as labels at the left and values right-aligned (the account's
# number, the period's two days joined by a dash, the day of issue, the day
# due) and the amount to pay in large bold figures, a table per connection
# with the line's number in bold over its charges, each charge's amount
# right-aligned and a discount signed with a minus, the VAT, the mobile
# telephony tax and the total, a sentence naming the IBAN the bill is
# debited from and the day of the debit, and the customer service's
# telephone at the page's foot; and its planted values.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import greek_amount, iban  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c14_rl_mobile_bill.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSansCondensed.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSansCondensed-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Λογαριασμός κινητής τηλεφωνίας")
w, h = A4
rng = random.Random(52716)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


LEFT, RIGHT = 50, w - 50
account = iban(rng)

c.setFont("Sans-Bold", 14)
c.drawString(LEFT, h - 56, "ΑΙΓΑΙΟ ΤΗΛΕΠΙΚΟΙΝΩΝΙΕΣ Α.Ε.")
c.setFont("Sans", 7.5)
c.drawString(LEFT, h - 68, "Κηφισίας 302, 152 32 Χαλάνδρι · www.aigaio-tel.gr")
plant("COMPANY_NAME", "ΑΙΓΑΙΟ ΤΗΛΕΠΙΚΟΙΝΩΝΙΕΣ Α.Ε.", "the head at the top left, bold, large")
plant("ADDRESS", "Κηφισίας 302", "the head's second line in small type, before a comma")
plant("POSTAL_CODE", "152 32", "the head's second line after the street and a comma")

c.setFont("Sans", 10)
for k, line in enumerate(("ΑΛΕΞΑΝΔΡΟΣ ΚΟΝΤΟΓΙΑΝΝΗΣ", "ΑΓΙΟΥ ΔΗΜΗΤΡΙΟΥ 145", "546 30 ΘΕΣΣΑΛΟΝΙΚΗ")):
    c.drawString(LEFT + 12, h - 140 - 14 * k, line)
plant("NAME", "ΑΛΕΞΑΝΔΡΟΣ ΚΟΝΤΟΓΙΑΝΝΗΣ", "the window block's first line, capitals")
plant("ADDRESS", "ΑΓΙΟΥ ΔΗΜΗΤΡΙΟΥ 145", "the window block's second line, capitals")
plant("POSTAL_CODE", "546 30", "the window block's last line, before the town in capitals")

bx0, bx1, by1 = w / 2 + 20, RIGHT, h - 100
c.setFillGray(0.93)
c.rect(bx0, by1 - 132, bx1 - bx0, 132, stroke=0, fill=1)
c.setFillGray(0)
facts = [("Αρ. λογαριασμού", "4071-882305", None), ("Περίοδος", "01/10/2025 - 31/10/2025", None),
         ("Ημ. έκδοσης", "04/11/2025", "DATE"), ("Ημ. λήξης", "21/11/2025", "DATE")]
y = by1 - 18
for label, value, kind in facts:
    c.setFont("Sans", 8.5)
    c.drawString(bx0 + 8, y, label)
    c.drawRightString(bx1 - 8, y, value)
    if kind:
        plant(kind, value, f"the grey box, right-aligned after \"{label}\"")
    y -= 15
plant("DATE", "01/10/2025", "the grey box after \"Περίοδος\", before a dash and the period's end")
plant("DATE", "31/10/2025", "the grey box after \"Περίοδος\" and a dash, right-aligned")

lines = [("6944 215 730", [("Πάγιο πρόγραμμα Unlimited 20GB", 24.90), ("Κλήσεις προς εξωτερικό", 3.48),
                           ("Έκπτωση πιστότητας", -4.98)]),
         ("6981 604 117", [("Πάγιο πρόγραμμα Kids 2GB", 9.90), ("Πακέτο SMS 500", 2.50)])]
net = round(sum(v for _, charges in lines for _, v in charges), 2)
vat = round(net * 0.24, 2)
tax = round(net * 0.10, 2)
total = round(net + vat + tax, 2)
c.setFont("Sans-Bold", 9)
c.drawString(bx0 + 8, y - 8, "Ποσό πληρωμής")
c.setFont("Sans-Bold", 17)
c.drawRightString(bx1 - 8, y - 26, greek_amount(total) + " €")
plant("AMOUNT", greek_amount(total) + " €", "the grey box's foot, large bold figures right-aligned under \"Ποσό πληρωμής\"")


def signed(v):
    return ("-" if v < 0 else "") + greek_amount(abs(v))


y = h - 290
c.setFont("Sans-Bold", 10)
c.drawString(LEFT, y, "Ανάλυση χρεώσεων")
y -= 8
c.setStrokeGray(0.7)
c.setLineWidth(0.5)
for number, charges in lines:
    y -= 22
    c.setFont("Sans-Bold", 9.5)
    c.drawString(LEFT, y, f"Σύνδεση {number}")
    plant("PHONE", number, "a connection's heading in bold after \"Σύνδεση\"")
    sub = 0.0
    for what, v in charges:
        y -= 14
        c.setFont("Sans", 9)
        c.drawString(LEFT + 14, y, what)
        c.drawRightString(RIGHT, y, signed(v))
        plant("AMOUNT", signed(v), f"the connection's charges, right-aligned after \"{what}\"")
        sub = round(sub + v, 2)
    c.line(LEFT, y - 5, RIGHT, y - 5)
    y -= 16
    c.setFont("Sans-Bold", 9)
    c.drawString(LEFT + 14, y, "Σύνολο σύνδεσης")
    c.drawRightString(RIGHT, y, greek_amount(sub))
    plant("AMOUNT", greek_amount(sub), "the connection's sum in bold, right-aligned")
y -= 30
for label, v in (("Καθαρή αξία", net), ("ΦΠΑ 24%", vat), ("Τέλος κινητής τηλεφωνίας 10%", tax),
                 ("Σύνολο λογαριασμού", total)):
    bold = label == "Σύνολο λογαριασμού"
    c.setFont("Sans-Bold" if bold else "Sans", 9)
    c.drawString(LEFT + 260, y, label)
    c.drawRightString(RIGHT, y, greek_amount(v) + " €")
    plant("AMOUNT", greek_amount(v) + " €", f"the bill's sums, right-aligned after \"{label}\"")
    y -= 15

y -= 24
c.setFont("Sans", 9)
c.drawString(LEFT, y, "Το ποσό θα χρεωθεί με πάγια εντολή στον λογαριασμό σας")
c.drawString(LEFT, y - 13, f"IBAN {account} στις 21/11/2025.")
plant("IBAN", account, "the direct debit's sentence, its second line after \"IBAN\", before \"στις\"")
plant("DATE", "21/11/2025", "the direct debit's sentence after \"στις\", before a full stop")

c.setStrokeGray(0.4)
c.line(LEFT, 70, RIGHT, 70)
c.setFont("Sans", 7.5)
c.drawString(LEFT, 58, "Εξυπηρέτηση πελατών: 210 6178 300 (χρέωση αστικής κλήσης) · Βλάβες: 1353")
plant("PHONE", "210 6178 300", "the foot line after \"Εξυπηρέτηση πελατών:\", before a bracket")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
