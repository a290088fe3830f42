#!/usr/bin/python3
# A tax administration's notice of an income tax refund drawn with the
# reportlab canvas as the tax system prints one: a sans face, every label
# and value a run of its own, the authority's and the tax office's lines at
# the head's left and the notice's number and day at its right, the
# taxpayer's name, ΑΦΜ and address block (street, then the postcode and the
# town as two runs), a framed box with the tax year and the amount refunded,
# a table of the year's figures with right-aligned amounts, a paragraph
# naming the IBAN the refund is paid into, and a contact line; and its
# planted values. The script beside it writes it once more with its text
# turned into outlines.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c8_rl_tax_refund.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Ειδοποίηση επιστροφής φόρου")
w, h = A4
rng = random.Random(16624)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, grey=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    c.setFillGray(0.45 if grey else 0)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillGray(0)


taxpayer_afm, account = afm(rng), iban(rng)
run(40, h - 46, "ΑΝΕΞΑΡΤΗΤΗ ΑΡΧΗ ΔΗΜΟΣΙΩΝ ΕΣΟΔΩΝ", 10.5, True)
run(40, h - 59, "Δ.Ο.Υ. Ιωαννίνων · Τμήμα Επιστροφών", 8.5)
run(w - 40, h - 46, "ΕΙΔΟΠΟΙΗΣΗ ΕΠΙΣΤΡΟΦΗΣ ΦΟΡΟΥ", 10.5, True, right=True)
run(w - 200, h - 60, "Αρ. ειδοποίησης", 7.5, grey=True)
run(w - 40, h - 60, "2025/ΕΠ/0448127", 8.5, right=True)
run(w - 200, h - 72, "Ημερομηνία", 7.5, grey=True)
run(w - 40, h - 72, "09/10/2025", 8.5, right=True)
plant("TAX_OFFICE", "Ιωαννίνων", "head at the left after \"Δ.Ο.Υ.\"")
plant("DATE", "09/10/2025", "head at the right, right-aligned after its grey label")
c.setStrokeGray(0.6)
c.setLineWidth(0.5)
c.line(40, h - 82, w - 40, h - 82)

y = h - 108
run(40, y, "Προς", 7.5, grey=True)
run(40, y - 14, "ΣΠΥΡΙΔΟΥΛΑ ΚΑΤΣΑΝΟΥ", 10, True)
run(40, y - 28, "Μιχαήλ Αγγέλου 36", 9.5)
run(40, y - 42, "453 32", 9.5)
run(80, y - 42, "ΙΩΑΝΝΙΝΑ", 9.5)
run(40, y - 60, "Α.Φ.Μ.", 7.5, grey=True)
run(75, y - 60, taxpayer_afm, 9.5)
plant("NAME", "ΣΠΥΡΙΔΟΥΛΑ ΚΑΤΣΑΝΟΥ", "the addressee's block under \"Προς\", bold capitals")
plant("ADDRESS", "Μιχαήλ Αγγέλου 36", "the addressee's block, a run on the line under the name")
plant("POSTAL_CODE", "453 32", "the addressee's block, a run of its own before the town's run")
plant("AFM", taxpayer_afm, "under the block, a run after its grey label run")

refund = round(rng.uniform(180, 900), 2)
c.setLineWidth(0.8)
c.setStrokeGray(0)
c.rect(w - 230, y - 66, 190, 62, stroke=1, fill=0)
run(w - 220, y - 20, "Φορολογικό έτος", 8, grey=True)
run(w - 50, y - 20, "2024", 9.5, True, right=True)
run(w - 220, y - 44, "Ποσό επιστροφής", 8, grey=True)
run(w - 50, y - 46, greek_amount(refund) + " €", 13, True, right=True)
plant("AMOUNT", greek_amount(refund) + " €", "the framed box, large bold, right-aligned")
c.setStrokeGray(0.6)
c.setLineWidth(0.5)

y -= 100
run(40, y, "Εκκαθάριση δήλωσης φορολογίας εισοδήματος", 8.5, True)
run(w - 40, y, "Ποσό (€)", 8, True, right=True)
c.line(40, y - 4, w - 40, y - 4)
income = round(rng.uniform(14000, 26000), 2)
tax = round(income * 0.17, 2)
withheld = round(tax + refund - 85.0, 2)
figures = [("Εισόδημα από μισθωτές υπηρεσίες", income), ("Φόρος εισοδήματος", tax),
           ("Εισφορά αλληλεγγύης", 0.0), ("Τέλος επιτηδεύματος", 0.0),
           ("Παρακρατηθείς φόρος", withheld), ("Έκπτωση ηλεκτρονικών δαπανών", 85.0)]
y -= 18
for label, v in figures:
    run(44, y, label, 9)
    run(w - 40, y, greek_amount(v), 9, right=True)
    if v:
        plant("AMOUNT", greek_amount(v), "the table's amount column, right-aligned")
    c.line(40, y - 5, w - 40, y - 5)
    y -= 17
run(44, y, "Ποσό προς επιστροφή", 9, True)
run(w - 40, y, greek_amount(refund), 9, True, right=True)
plant("AMOUNT", greek_amount(refund), "the table's last row, bold, right-aligned")

y -= 36
text = c.beginText(40, y)
text.setFont("Sans", 9)
text.setLeading(13)
for line in ["Το ποσό της επιστροφής θα πιστωθεί εντός δέκα εργάσιμων ημερών στον λογαριασμό που έχετε",
             "δηλώσει στο Φορολογικό Μητρώο, με IBAN:"]:
    text.textLine(line)
c.drawText(text)
run(40, y - 32, account, 10, True)
plant("IBAN", account, "a bold run on a line of its own under the paragraph, grouped by four")
run(40, y - 58, "Για πληροφορίες: Τμήμα Επιστροφών, τηλ. 26510 87 430, ioannina.epistrofes@aade.gr", 8, grey=True)
plant("PHONE", "26510 87 430", "the contact line after \"τηλ.\", grey")
plant("EMAIL", "ioannina.epistrofes@aade.gr", "the contact line after the phone and a comma, grey")
c.showPage()
c.save()
with open("c8_rl_tax_refund.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
