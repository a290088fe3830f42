#!/usr/bin/python3
# A savings-account statement of two pages drawn run by run with the
# reportlab canvas, as another bank's statement system prints one: a thin
# rule under the bank's name in dark blue capitals, the holder's name,
# street and postcode with town without labels at the left, the period and
# the account's IBAN at the right under small grey labels, transactions on
# rows shaded in turn under a heading row of its own shade (dates
# "03/11/2025", one signed amount column without a currency sign, debits
# with a leading minus, a running balance), the heading repeated on the
# second page over a line that carries the balance over, and on every page
# a footer of the bank's address with the page's number.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "rl_statement_shaded.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Κατάσταση λογαριασμού ταμιευτηρίου")
w, h = A4
rng = random.Random(4127)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, bold=False, size=8.5, colour=(0, 0, 0), right=False):
    c.setFillColorRGB(*colour)
    c.setFont("Sans-Bold" if bold else "Sans", size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


def head():
    run(45, h - 50, "ΤΡΑΠΕΖΑ ΙΟΝΙΟΥ ΠΕΛΑΓΟΥΣ", True, 14, colour=(0.1, 0.18, 0.45))
    run(w - 45, h - 50, "Κατάσταση λογαριασμού ταμιευτηρίου", size=9, right=True)
    c.setStrokeColorRGB(0.1, 0.18, 0.45)
    c.setLineWidth(1.2)
    c.line(45, h - 58, w - 45, h - 58)


def footer(page, pages):
    run(45, 36, "Τράπεζα Ιονίου Πελάγους Α.Ε. · Πλατεία Σολωμού 3, 491 00 Κέρκυρα",
        size=7, colour=(0.4, 0.4, 0.4))
    run(w - 45, 36, f"Σελίδα {page}/{pages}", size=7, colour=(0.4, 0.4, 0.4), right=True)


COLS = [(45, "Ημερομηνία"), (125, "Περιγραφή κίνησης")]


def heading(y):
    c.setFillColorRGB(0.82, 0.85, 0.9)
    c.rect(43, y - 4, w - 86, 14, stroke=0, fill=1)
    c.setFillColorRGB(0, 0, 0)
    for x, label in COLS:
        run(x, y, label, True, 8)
    run(430, y, "Ποσό", True, 8, right=True)
    run(w - 47, y, "Υπόλοιπο", True, 8, right=True)


head()
# The holder's block, without labels.
run(45, h - 92, "ΧΡΥΣΟΥΛΑ ΠΑΠΑΔΗΜΗΤΡΙΟΥ", True, 10)
run(45, h - 106, "Αγίου Σπυρίδωνος 28")
run(45, h - 119, "491 32 Κέρκυρα")
plant("NAME", "ΧΡΥΣΟΥΛΑ ΠΑΠΑΔΗΜΗΤΡΙΟΥ", "holder's block without a label, bold capitals, given name first")
plant("ADDRESS", "Αγίου Σπυρίδωνος 28", "holder's block under the name")
plant("POSTAL_CODE", "491 32", "holder's block, before the town")
# The details at the right: small grey labels, each value under its label.
holder_iban = iban(rng)
holder_afm = afm(rng)
details = [("Περίοδος", "01/11/2025 - 30/11/2025", None),
           ("IBAN", holder_iban, "IBAN"),
           ("ΑΦΜ", holder_afm, "AFM")]
y = h - 88
for label, value, kind in details:
    run(330, y, label, size=7, colour=(0.45, 0.45, 0.45))
    run(330, y - 11, value, size=8.5)
    if kind:
        plant(kind, value, "details at the right, a small grey label, the value on the next line")
    y -= 24
plant("DATE", "01/11/2025", "details at the right, the period's first date")
plant("DATE", "30/11/2025", "details at the right, the period's last date")

kinds = ["ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ ΣΟΥΠΕΡ ΜΑΡΚΕΤ", "ΑΝΑΛΗΨΗ ΑΠΟ ΑΤΜ", "ΠΛΗΡΩΜΗ ΛΟΓΑΡΙΑΣΜΟΥ ΝΕΡΟΥ",
         "ΑΓΟΡΑ ΦΑΡΜΑΚΕΙΟ", "ΧΡΕΩΣΗ ΠΡΟΜΗΘΕΙΑΣ", "ΠΛΗΡΩΜΗ ΕΝΟΙΚΙΟΥ", "ΑΓΟΡΑ ΚΑΥΣΙΜΩΝ"]
rows = []
balance = 3846.30
day = 1
for i in range(62):
    day = min(30, day + rng.choice([0, 0, 1]))
    when = f"{day:02d}/11/2025"
    if i in (5, 37):
        what, amount = "ΚΑΤΑΘΕΣΗ ΣΥΝΤΑΞΗΣ ΕΦΚΑ", 1124.60
    elif i % 9 == 4:
        what, amount = "ΕΠΙΣΤΡΟΦΗ ΧΡΗΜΑΤΩΝ", round(rng.uniform(8, 60), 2)
    else:
        what, amount = rng.choice(kinds), -round(rng.uniform(4, 120), 2)
    balance = round(balance + amount, 2)
    rows.append((when, what, amount, balance))


def signed(v):
    return ("-" if v < 0 else "") + greek_amount(abs(v))


y = h - 175
run(45, y, "Κινήσεις περιόδου", True, 10)
y -= 20
heading(y)
y -= 15
run(125, y, "ΥΠΟΛΟΙΠΟ ΕΝΑΡΞΗΣ", size=8)
run(w - 47, y, greek_amount(3846.30), size=8, right=True)
plant("AMOUNT", greek_amount(3846.30), "opening balance, balance column, no currency sign")
page, pages = 1, 2
for k, (when, what, amount, bal) in enumerate(rows):
    y -= 13.5
    if y < 70:
        footer(page, pages)
        c.showPage()
        page += 1
        head()
        y = h - 90
        heading(y)
        y -= 15
        run(125, y, "ΥΠΟΛΟΙΠΟ ΠΡΟΗΓΟΥΜΕΝΗΣ ΣΕΛΙΔΑΣ", size=8)
        run(w - 47, y, greek_amount(rows[k - 1][3]), size=8, right=True)
        y -= 13.5
    if k % 2 == 0:
        c.setFillColorRGB(0.93, 0.93, 0.93)
        c.rect(43, y - 3.5, w - 86, 13, stroke=0, fill=1)
        c.setFillColorRGB(0, 0, 0)
    run(45, y, when, size=8)
    run(125, y, what, size=8)
    run(430, y, signed(amount), size=8, right=True)
    run(w - 47, y, greek_amount(bal), size=8, right=True)
    plant("DATE", when, "transaction row, slashed date")
    plant("AMOUNT", greek_amount(abs(amount)), "transaction row, signed amount column, no currency sign, "
          "on a shaded or plain row")
    plant("AMOUNT", greek_amount(bal), "transaction row, running balance, no currency sign")

y -= 28
run(45, y, "Τελικό υπόλοιπο", True, 9)
run(w - 47, y, greek_amount(balance) + " EUR", True, 9, right=True)
plant("AMOUNT", greek_amount(balance) + " EUR", "closing line, \"EUR\" after the figures")
footer(page, pages)
plant("ADDRESS", "Πλατεία Σολωμού 3", "grey page footer")
plant("POSTAL_CODE", "491 00", "grey page footer, after the street")
c.showPage()
c.save()
assert page == pages
assert all(r[3] > 0 for r in rows)
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
