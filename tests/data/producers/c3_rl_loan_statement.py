#!/usr/bin/python3
# A consumer loan's yearly statement drawn with the reportlab canvas as a
# bank's loan system prints one: a sans face, the bank's name at the left of
# the head and the statement's date at the right, the borrower's block as
# label runs with a colon and each value at a fixed position on the same
# line (name, ΑΦΜ, the loan's number, the IBAN the instalments are debited
# from, the postal address over two lines), the loan's terms in a second
# column, then the instalments as a table of due date, capital, interest,
# the instalment and the outstanding capital, each amount right-aligned and
# signed ("-" on a payment), thin grey rules between the rows, and the
# branch's phone and e-mail in the foot; and its planted values.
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

out = sys.argv[1] if len(sys.argv) > 1 else "c3_rl_loan_statement.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Ετήσια κατάσταση δανείου")
w, h = A4
rng = random.Random(66104)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, grey=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    c.setFillGray(0.45 if grey else 0)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillGray(0)


def signed(v):
    return ("-" if v < 0 else "") + greek_amount(abs(v))


run(42, h - 50, "ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ Α.Ε.", 13, True)
run(42, h - 64, "Καταναλωτικά δάνεια · Κατάστημα Χαλκίδας", 8.5, grey=True)
run(w - 42, h - 50, "ΕΤΗΣΙΑ ΚΑΤΑΣΤΑΣΗ ΔΑΝΕΙΟΥ", 11, True, right=True)
run(w - 42, h - 64, "Ημερομηνία έκδοσης: 05/01/2026", 8.5, right=True)
plant("DATE", "05/01/2026", "head at the right after its label and a colon")
c.setStrokeGray(0.55)
c.setLineWidth(0.5)
c.line(42, h - 74, w - 42, h - 74)

borrower_afm, borrower_iban = afm(rng), iban(rng)
y = h - 96
for label, value, kind in [("Δανειολήπτης:", "Ανδρονίκη Σιδηροπούλου", "NAME"),
                           ("Α.Φ.Μ.:", borrower_afm, "AFM"),
                           ("Αρ. δανείου:", "4019-883-271560", None),
                           ("Λογ. χρέωσης:", borrower_iban, "IBAN"),
                           ("Διεύθυνση:", "Αβάντων 14", "ADDRESS")]:
    run(42, y, label, 8.5, grey=True)
    run(122, y, value, 9, kind == "NAME")
    if kind:
        plant(kind, value, "label run with a colon, the value at a fixed position on its line")
    y -= 14
run(122, y, "341 00 Χαλκίδα", 9)
plant("POSTAL_CODE", "341 00", "on the line under the street, before the town")

x2 = 395
y = h - 96
principal = 18500.00
for label, value in [("Αρχικό κεφάλαιο:", greek_amount(principal) + " €"), ("Επιτόκιο:", "7,25%"),
                     ("Διάρκεια:", "60 μήνες"), ("Έναρξη:", "15/03/2023")]:
    run(x2, y, label, 8.5, grey=True)
    run(w - 42, y, value, 9, right=True)
    y -= 14
plant("AMOUNT", greek_amount(principal) + " €", "terms column, right-aligned after its label")
plant("DATE", "15/03/2023", "terms column, right-aligned after \"Έναρξη:\"")

y = h - 196
heads = [(42, "Ημ. λήξης", False), (240, "Κεφάλαιο", True), (330, "Τόκοι", True),
         (430, "Δόση", True), (w - 42, "Ανεξόφλητο", True)]
for x, t, right in heads:
    run(x, y, t, 8, True, right=right)
c.setStrokeGray(0.7)
c.setLineWidth(0.35)
outstanding = 11873.40
day = datetime.date(2025, 1, 15)
for k in range(12):
    c.line(42, y - 6, w - 42, y - 6)
    y -= 18
    interest = round(outstanding * 0.0725 / 12, 2)
    capital = round(368.50 - interest, 2)
    outstanding = round(outstanding - capital, 2)
    run(42, y, day.strftime("%d/%m/%Y"), 8.5)
    run(240, y, signed(-capital), 8.5, right=True)
    run(330, y, signed(-interest), 8.5, right=True)
    run(430, y, signed(-368.50), 8.5, right=True)
    run(w - 42, y, greek_amount(outstanding), 8.5, right=True)
    plant("DATE", day.strftime("%d/%m/%Y"), "due date at the row's left")
    plant("AMOUNT", greek_amount(capital), "capital column, right-aligned, a leading minus")
    plant("AMOUNT", greek_amount(interest), "interest column, right-aligned, a leading minus")
    plant("AMOUNT", greek_amount(outstanding), "outstanding capital, right-aligned at the margin")
    day = day.replace(month=day.month + 1) if day.month < 12 else day.replace(year=day.year + 1, month=1)
plant("AMOUNT", greek_amount(368.50), "instalment column, the same amount on every row")
c.line(42, y - 6, w - 42, y - 6)
y -= 34
c.setStrokeGray(0)
c.setLineWidth(0.8)
c.rect(w - 250, y - 9, 208, 26, stroke=1, fill=0)
run(w - 242, y, "Υπόλοιπο 31/12/2025:", 9.5, True)
run(w - 50, y, greek_amount(outstanding) + " €", 9.5, True, right=True)
plant("DATE", "31/12/2025", "boxed summary inside the bold label, before a colon")
plant("AMOUNT", greek_amount(outstanding) + " €", "boxed summary after its bold label")
run(42, 62, "Κατάστημα Χαλκίδας: Λεωφ. Χαϊνά 38 · τηλ. 22210 83 417 · loans.chalkida@trapeza-aigaiou.gr",
    7.5, grey=True)
plant("ADDRESS", "Λεωφ. Χαϊνά 38", "grey foot after the branch's name and a colon")
plant("PHONE", "22210 83 417", "grey foot after \"τηλ.\", between middle dots")
plant("EMAIL", "loans.chalkida@trapeza-aigaiou.gr", "grey foot at the line's end")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
