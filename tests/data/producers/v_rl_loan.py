#!/usr/bin/python3
# A consumer-loan statement drawn with the reportlab canvas as a bank's
# loan system prints it: the bank's name at the left and the borrower's
# block in a window at the right (name, street, postcode and town), the
# loan's particulars in a two-column table with light grey rules (the
# account written as an IBAN, the borrower's ΑΦΜ, the sum lent, the rate),
# then an instalments table of date, instalment, capital, interest and
# balance (dates "15/07/2025", amounts without a currency sign, the balance
# column shaded), a totals row, and a notice paragraph giving the bank's
# phone and the next due date in words.
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import greek_amount  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "v_rl_loan.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Κατάσταση δανείου")
w, h = A4
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    (c.drawRightString if right else c.drawString)(x, y, text)


run(40, h - 50, "ΤΡΑΠΕΖΑ ΘΕΣΣΑΛΙΑΣ", 14, True)
run(40, h - 64, "Κατάσταση λογαριασμού καταναλωτικού δανείου", 8.5)
# The borrower's window.
run(330, h - 110, "ΠΡΟΣ", 7)
run(330, h - 124, "ΕΥΣΤΡΑΤΙΟΣ ΜΠΑΛΤΑΤΖΗΣ", 10, True)
run(330, h - 138, "Ανθίμου Γαζή 118", 10)
run(330, h - 152, "382 21 ΒΟΛΟΣ", 10)
plant("NAME", "ΕΥΣΤΡΑΤΙΟΣ ΜΠΑΛΤΑΤΖΗΣ", "the borrower's window, bold, under \"ΠΡΟΣ\"")
plant("ADDRESS", "Ανθίμου Γαζή 118", "the borrower's window, a line of its own")
plant("POSTAL_CODE", "382 21", "the borrower's window, before the town in capitals")

facts = [("Αριθμός λογαριασμού", "GR64 0112 1275 1046 5926 6724 861", "IBAN"),
         ("ΑΦΜ δανειολήπτη", "332113207", "AFM"),
         ("Ημερομηνία σύμβασης", "15/01/2025", "DATE"),
         ("Ποσό δανείου", "12.000,00 €", "AMOUNT"),
         ("Επιτόκιο", "8,40%", None),
         ("Τηλέφωνο επικοινωνίας", "6972 318 044", "PHONE")]
y = h - 200
c.setStrokeColorRGB(0.75, 0.75, 0.75)
c.setLineWidth(0.5)
for label, value, kind in facts:
    c.line(40, y - 5, w - 40, y - 5)
    run(44, y, label, 8.5)
    run(220, y, value, 9)
    if kind:
        plant(kind, value, "particulars table, the value in the second column under a grey rule")
    y -= 17

y -= 20
cols = [44, 170, 270, 370, 470]
heads = ["Ημερομηνία", "Δόση", "Κεφάλαιο", "Τόκος", "Υπόλοιπο"]
c.setFillColorRGB(0.85, 0.85, 0.85)
c.rect(40, y - 5, w - 80, 16, stroke=0, fill=1)
c.setFillColorRGB(0, 0, 0)
for k, head in enumerate(heads):
    if k == 0:
        run(cols[0], y, head, 8.5, True)
    else:
        run(cols[k] + 70, y, head, 8.5, True, right=True)
balance = 12000.00
rate = 0.084 / 12
instalment = 376.15
dates = ["15/07/2025", "15/08/2025", "15/09/2025", "15/10/2025", "15/11/2025"]
balance = 10186.44
total_cap = total_int = 0.0
y -= 18
for d in dates:
    interest = round(balance * rate, 2)
    capital = round(instalment - interest, 2)
    balance = round(balance - capital, 2)
    total_cap += capital
    total_int += interest
    c.setFillColorRGB(0.94, 0.94, 0.94)
    c.rect(cols[4] - 4, y - 4, w - 40 - cols[4] + 4, 14, stroke=0, fill=1)
    c.setFillColorRGB(0, 0, 0)
    run(cols[0], y, d, 9)
    plant("DATE", d, "instalments table, date column")
    for k, v in ((1, instalment), (2, capital), (3, interest), (4, balance)):
        run(cols[k] + 70, y, greek_amount(v), 9, right=True)
        plant("AMOUNT", greek_amount(v), "instalments table, no currency sign" +
              (", the balance column shaded" if k == 4 else ""))
    c.line(40, y - 5, w - 40, y - 5)
    y -= 16
run(cols[0], y, "Σύνολα", 9, True)
for k, v in ((1, instalment * len(dates)), (2, total_cap), (3, total_int)):
    run(cols[k] + 70, y, greek_amount(round(v, 2)), 9, True, right=True)
    plant("AMOUNT", greek_amount(round(v, 2)), "totals row of the instalments table, bold")

y -= 40
text = c.beginText(40, y)
text.setFont("Sans", 9)
text.textLine("Η επόμενη δόση είναι πληρωτέα στις 15 Δεκεμβρίου 2025. Για κάθε πληροφορία")
text.textLine("καλέστε στο 2421 094 500 ή γράψτε στο daneia@trapeza-thessalias.gr.")
c.drawText(text)
plant("DATE", "15 Δεκεμβρίου 2025", "notice paragraph, the month in words")
plant("PHONE", "2421 094 500", "notice paragraph after \"καλέστε στο\"")
plant("EMAIL", "daneia@trapeza-thessalias.gr", "notice paragraph, before its full stop")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
