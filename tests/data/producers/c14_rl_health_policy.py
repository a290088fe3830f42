#!/usr/bin/python3
# A health insurance policy's schedule drawn with the reportlab canvas as an
# insurer's policy system prints it: the insurer's name in bold with its
# seat and telephone under it at the top left and the policy's number, its
# start and end days right-aligned at the top right, a centred title, the
# insured person's particulars as a grid of thin boxed fields with a small
# grey label at each field's top left and its value under the label (full
# name and birth date, ΑΦΜ, ΑΜΚΑ and mobile, street, postcode and town), a
# table of covers with the limit and the yearly premium right-aligned under
# their headings, the net premium, the charges and the total right-aligned
# under the table, a sentence with the instalment's amount and the first
# instalment's day, and the place, the day and the adviser's name; and its
# planted values.
import datetime
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount  # noqa: E402
from n_values import amka_born  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c14_rl_health_policy.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Πίνακας ασφάλισης υγείας")
w, h = A4
rng = random.Random(31408)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


LEFT, RIGHT = 48, w - 48
born = datetime.date(1979, 3, 23)
tax, social = afm(rng), amka_born(rng, born)

c.setFont("Sans-Bold", 12)
c.drawString(LEFT, h - 54, "ΑΣΠΙΣ ΖΩΗΣ ΑΣΦΑΛΙΣΤΙΚΗ Α.Ε.")
c.setFont("Sans", 8)
c.drawString(LEFT, h - 67, "Λεωφ. Συγγρού 241, 171 22 Νέα Σμύρνη")
c.drawString(LEFT, h - 78, "Εξυπηρέτηση πελατών: 210 9486 200")
plant("COMPANY_NAME", "ΑΣΠΙΣ ΖΩΗΣ ΑΣΦΑΛΙΣΤΙΚΗ Α.Ε.", "the head at the top left, bold")
plant("ADDRESS", "Λεωφ. Συγγρού 241", "the head's second line, before a comma")
plant("POSTAL_CODE", "171 22", "the head's second line after the street and a comma")
plant("PHONE", "210 9486 200", "the head's third line after \"Εξυπηρέτηση πελατών:\"")
c.setFont("Sans", 8.5)
c.drawRightString(RIGHT, h - 54, "Αρ. συμβολαίου: ΥΓ-7731048")
c.drawRightString(RIGHT, h - 67, "Έναρξη: 01/11/2025")
c.drawRightString(RIGHT, h - 78, "Λήξη: 31/10/2026")
plant("DATE", "01/11/2025", "the head's right column after \"Έναρξη:\", right-aligned")
plant("DATE", "31/10/2026", "the head's right column after \"Λήξη:\", right-aligned")

c.setFont("Sans-Bold", 13)
c.drawCentredString(w / 2, h - 118, "ΠΙΝΑΚΑΣ ΑΣΦΑΛΙΣΗΣ ΥΓΕΙΑΣ")
c.setFont("Sans-Bold", 9)
c.drawString(LEFT, h - 146, "Στοιχεία ασφαλισμένου")

# The boxed fields: (label, value, kind, share of the row's width).
grid = [[("Ονοματεπώνυμο", "Σωτηρία Κυπραίου", "NAME", 0.68),
         ("Ημερομηνία γέννησης", born.strftime("%d/%m/%Y"), "BIRTH_DATE", 0.32)],
        [("ΑΦΜ", tax, "AFM", 0.3), ("ΑΜΚΑ", social, "AMKA", 0.35),
         ("Κινητό τηλέφωνο", "6977 318 064", "PHONE", 0.35)],
        [("Διεύθυνση κατοικίας", "Κανάρη 57", "ADDRESS", 0.5), ("Τ.Κ.", "262 23", "POSTAL_CODE", 0.2),
         ("Πόλη", "Πάτρα", None, 0.3)]]
c.setStrokeGray(0.45)
c.setLineWidth(0.6)
top, rowh = h - 154, 30
for r, fields in enumerate(grid):
    x = LEFT
    y = top - rowh * (r + 1)
    for label, value, kind, share in fields:
        fw = (RIGHT - LEFT) * share
        c.rect(x, y, fw, rowh)
        c.setFont("Sans", 6.5)
        c.setFillGray(0.4)
        c.drawString(x + 4, y + rowh - 9, label)
        c.setFillGray(0)
        c.setFont("Sans", 10)
        c.drawString(x + 4, y + 7, value)
        if kind:
            plant(kind, value, f"a boxed field, under its small grey label \"{label}\" at the box's top left")
        x += fw

covers = [("Νοσοκομειακή περίθαλψη", "150.000,00 €", 612.40), ("Εξωνοσοκομειακή περίθαλψη", "3.000,00 €", 184.00),
          ("Επίδομα νοσηλείας ανά ημέρα", "80,00 €", 46.75), ("Διαγνωστικές εξετάσεις", "1.500,00 €", 97.30)]
y = top - rowh * 3 - 40
c.setFont("Sans-Bold", 9)
c.drawString(LEFT, y, "Καλύψεις")
c.drawRightString(RIGHT - 150, y, "Όριο κάλυψης")
c.drawRightString(RIGHT, y, "Ετήσιο ασφάλιστρο")
c.setLineWidth(0.8)
c.setStrokeGray(0)
c.line(LEFT, y - 5, RIGHT, y - 5)
c.setLineWidth(0.4)
c.setStrokeGray(0.6)
net = 0.0
for what, limit, premium in covers:
    y -= 18
    c.setFont("Sans", 9)
    c.drawString(LEFT, y, what)
    c.drawRightString(RIGHT - 150, y, limit)
    c.drawRightString(RIGHT, y, greek_amount(premium) + " €")
    c.line(LEFT, y - 6, RIGHT, y - 6)
    net = round(net + premium, 2)
    plant("AMOUNT", limit, "the covers' table under \"Όριο κάλυψης\", right-aligned")
    plant("AMOUNT", greek_amount(premium) + " €", "the covers' table under \"Ετήσιο ασφάλιστρο\", right-aligned")
charges = round(net * 0.15, 2)
total = round(net + charges, 2)
y -= 12
for label, v, bold in (("Καθαρό ασφάλιστρο", net, False), ("Φόροι και τέλη 15%", charges, False),
                       ("Συνολικό ετήσιο ασφάλιστρο", total, True)):
    y -= 15
    c.setFont("Sans-Bold" if bold else "Sans", 9)
    c.drawRightString(RIGHT - 120, y, label)
    c.drawRightString(RIGHT, y, greek_amount(v) + " €")
    plant("AMOUNT", greek_amount(v) + " €", f"under the table, right-aligned beside \"{label}\"")

quarter = round(total / 4, 2)
y -= 34
c.setFont("Sans", 9)
c.drawString(LEFT, y, f"Το ασφάλιστρο καταβάλλεται σε 4 τριμηνιαίες δόσεις των {greek_amount(quarter)} €, με")
c.drawString(LEFT, y - 13, "πρώτη δόση έως τις 15/11/2025 μέσω της τράπεζάς σας ή με κάρτα στον ιστότοπό μας.")
plant("AMOUNT", greek_amount(quarter) + " €", "a sentence's first line after \"δόσεις των\", before a comma")
plant("DATE", "15/11/2025", "the sentence's second line after \"έως τις\"")

y -= 50
c.drawString(LEFT, y, "Αθήνα, 24/10/2025")
plant("DATE", "24/10/2025", "the place and the day under the sentence, after a comma")
c.drawRightString(RIGHT, y, "Ο ασφαλιστικός σύμβουλος")
c.drawRightString(RIGHT, y - 30, "Κλεάνθης Σαββόπουλος")
plant("NAME", "Κλεάνθης Σαββόπουλος", "right-aligned under \"Ο ασφαλιστικός σύμβουλος\"")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
