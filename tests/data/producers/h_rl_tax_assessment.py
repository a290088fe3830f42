#!/usr/bin/python3
# A tax administration's income tax assessment notice drawn with the reportlab
# canvas as its system prints one: the administration's header over a grey
# rule, the taxpayer's particulars in a grid of bordered boxes (a small
# caption in each box's top-left corner, the value under it: ΑΦΜ, tax office,
# name, father's name, street, postcode and town), then the assessment's
# lines as rows of numbered code boxes in a mono face with the amount in a
# box of its own at the right (withheld and paid-in-advance lines signed), a
# heavy box with the amount due, the three instalments with their due dates
# in a table under a thin grey rule, the IBAN to pay into in small print and
# the page's foot in 6 pt grey.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "h_rl_tax_assessment.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
pdfmetrics.registerFont(TTFont("Mono", fonts + "DejaVuSansMono.ttf"))
pdfmetrics.registerFont(TTFont("Mono-Bold", fonts + "DejaVuSansMono-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Πράξη διοικητικού προσδιορισμού φόρου")
w, h = A4
rng = random.Random(11692)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, font="Sans", right=False, grey=0.0):
    c.setFillColorRGB(grey, grey, grey)
    c.setFont(font, size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


def box(x, y, bw, bh, width=0.5, grey=0.4):
    c.setStrokeColorRGB(grey, grey, grey)
    c.setLineWidth(width)
    c.rect(x, y, bw, bh, stroke=1, fill=0)


run(40, h - 44, "ΑΝΕΞΑΡΤΗΤΗ ΑΡΧΗ ΔΗΜΟΣΙΩΝ ΕΣΟΔΩΝ", 11, "Sans-Bold")
run(40, h - 56, "Γενική Διεύθυνση Φορολογικής Διοίκησης", 7.5, grey=0.35)
run(w - 40, h - 44, "ΕΚΚΑΘΑΡΙΣΤΙΚΟ ΣΗΜΕΙΩΜΑ", 10, "Sans-Bold", right=True)
run(w - 40, h - 56, "Φορολογικό έτος 2024 · Αρ. ειδοπ. 1024/118430562", 7.5, right=True, grey=0.35)
c.setStrokeColorRGB(0.55, 0.55, 0.55)
c.setLineWidth(1.5)
c.line(40, h - 63, w - 40, h - 63)

payer_afm = afm(rng)
grid = [[("Α.Φ.Μ.", payer_afm, "AFM", 120), ("Δ.Ο.Υ.", "Α' ΠΕΙΡΑΙΑ", "TAX_OFFICE", 150),
         ("Ημ. έκδοσης", "21/07/2025", "DATE", 110)],
        [("Επώνυμο - Όνομα", "ΜΠΑΛΤΑΤΖΗΣ ΕΥΑΓΓΕΛΟΣ", "NAME", 250), ("Πατρώνυμο", "ΑΘΑΝΑΣΙΟΣ", "NAME", 130)],
        [("Διεύθυνση κατοικίας", "Γρηγορίου Λαμπράκη 127", "ADDRESS", 250),
         ("Τ.Κ. - Πόλη", "185 34 ΠΕΙΡΑΙΑΣ", None, 130)]]
y = h - 100
for row in grid:
    x = 40
    for label, value, kind, bw in row:
        box(x, y - 8, bw, 28)
        run(x + 3, y + 13, label, 6, grey=0.4)
        run(x + 5, y - 2, value, 9.5, "Sans-Bold" if kind == "NAME" else "Sans")
        if kind:
            plant(kind, value, "bordered particulars box, a 6 pt caption in its top-left corner")
        x += bw + 6
    y -= 34
plant("POSTAL_CODE", "185 34", "bordered particulars box, the postcode before the town in capitals")

y -= 8
run(40, y, "ΑΝΑΛΥΣΗ ΕΚΚΑΘΑΡΙΣΗΣ", 8.5, "Sans-Bold")
y -= 6
lines = [("301", "Ακαθάριστες αποδοχές από μισθωτή εργασία", 23840.00),
         ("309", "Εισφορές εργαζομένου σε ασφαλιστικούς φορείς", 3284.55),
         ("313", "Φόρος που αναλογεί στο εισόδημα", 3741.72),
         ("315", "Μείωση φόρου λόγω τεκμηρίων δαπανών", 777.00),
         ("317", "Παρακρατηθείς φόρος μισθωτών υπηρεσιών", -2380.14),
         ("319", "Προκαταβολή φόρου προηγούμενου έτους", -146.90),
         ("321", "Ειδική εισφορά αλληλεγγύης", 0.00),
         ("323", "Τέλος επιτηδεύματος", 0.00)]
for code, what, value in lines:
    y -= 19
    box(40, y - 5, 34, 16, 0.4, 0.6)
    run(57, y, code, 8.5, "Mono", right=False)
    run(80, y, what, 8)
    box(w - 140, y - 5, 100, 16, 0.4, 0.6)
    text = ("-" + greek_amount(-value)) if value < 0 else greek_amount(value)
    run(w - 44, y, text, 9, "Mono", right=True)
    if value != 0:
        plant("AMOUNT", text, "a code box and the amount in a bordered box of its own at the right, "
              "mono face" + (", signed" if value < 0 else ""))
due = round(3741.72 - 777.00 - 2380.14 - 146.90, 2)
y -= 30
box(w - 250, y - 8, 210, 24, 1.6, 0.1)
run(w - 244, y, "ΠΟΣΟ ΓΙΑ ΚΑΤΑΒΟΛΗ", 9, "Sans-Bold")
run(w - 46, y, greek_amount(due) + " €", 11, "Mono-Bold", right=True)
plant("AMOUNT", greek_amount(due) + " €", "heavy box, bold mono, \"€\" after")

y -= 38
run(40, y, "Καταβολή σε τρεις δόσεις", 8.5, "Sans-Bold")
c.setStrokeColorRGB(0.7, 0.7, 0.7)
c.setLineWidth(0.4)
c.line(40, y - 4, 300, y - 4)
third = round(due / 3, 2)
parts = [("1η δόση", "31/07/2025", third), ("2η δόση", "30/09/2025", third),
         ("3η δόση", "28/11/2025", round(due - 2 * third, 2))]
for what, when, value in parts:
    y -= 14
    run(44, y, what, 8)
    run(120, y, when, 8)
    run(296, y, greek_amount(value), 8, right=True)
    plant("DATE", when, "instalments table under a thin grey rule, the due date")
    if value != third or what == "1η δόση":
        plant("AMOUNT", greek_amount(value), "instalments table, right-aligned, no currency sign")

pay_iban = "GR12 0100 0230 0000 0002 3011 051"
y -= 28
run(40, y, "Πληρωμή με ταυτότητα οφειλής 2024118430562 σε λογαριασμό " + pay_iban + " της Τράπεζας της Ελλάδος.",
    7, grey=0.2)
y -= 40
run(40, y, "Σε περίπτωση απορίας καλέστε το 213 1621 000 (Κέντρο Εξυπηρέτησης) ή γράψτε στο "
    "epikoinonia@aade.gr.", 6, grey=0.45)
plant("PHONE", "213 1621 000", "6 pt grey foot, after \"καλέστε το\"")
plant("EMAIL", "epikoinonia@aade.gr", "6 pt grey foot, before the full stop")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
