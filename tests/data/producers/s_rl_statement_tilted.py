#!/usr/bin/python3
# A savings-account statement of two pages drawn run by run with the
# reportlab canvas, another bank's layout: a thin rule under the bank's name
# in dark blue, the holder's name and address without labels on the left,
# a details block on the right of grey labels without colons over their
# values, the IBAN on a line of its own, transactions of a date, a
# narrative, one signed amount column and a running balance, with no
# shading and rules of light grey between every fifth row, the balance
# brought forward under the heading on both pages and carried to the next at
# the foot of the first, and a footer with the bank's ΑΦΜ, e-mail and phone.
# Its scan is turned half a degree, more than the other scans of this folder.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "s_rl_statement_tilted.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Κατάσταση λογαριασμού ταμιευτηρίου")
w, h = A4
rng = random.Random(5521)
truth = []
bank_afm = afm(rng)


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, bold=False, size=8.5, colour=(0, 0, 0), right=False):
    c.setFillColorRGB(*colour)
    c.setFont("Sans-Bold" if bold else "Sans", size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


def head():
    run(46, h - 56, "ΙΟΝΙΚΗ ΤΡΑΠΕΖΑ ΤΑΜΙΕΥΤΗΡΙΟΥ", True, 15, colour=(0.1, 0.15, 0.45))
    c.setStrokeColorRGB(0.1, 0.15, 0.45)
    c.setLineWidth(1.2)
    c.line(46, h - 64, w - 46, h - 64)
    run(w - 46, h - 56, "Κατάσταση λογαριασμού", size=9, right=True)


def footer(page, pages):
    run(46, 36, f"Ιονική Τράπεζα Ταμιευτηρίου Α.Ε. · ΑΦΜ {bank_afm} · "
        "exypiretisi@ionikitamieftirio.gr · 26610 55 200", size=7, colour=(0.4, 0.4, 0.4))
    run(w - 46, 36, f"{page}/{pages}", size=7, colour=(0.4, 0.4, 0.4), right=True)


COLS = [(46, "Ημερομηνία", False), (120, "Περιγραφή κίνησης", False),
        (430, "Ποσό", True), (w - 46, "Υπόλοιπο", True)]


def heading(y):
    for x, label, right in COLS:
        run(x, y, label, True, 8, right=right)
    c.setStrokeColorRGB(0.5, 0.5, 0.5)
    c.setLineWidth(0.5)
    c.line(46, y - 5, w - 46, y - 5)


head()
run(46, h - 98, "ΕΛΕΥΘΕΡΙΑ ΚΑΛΟΓΕΡΟΠΟΥΛΟΥ", True, 10)
run(46, h - 112, "Οδός Ευαγγελιστρίας 23")
run(46, h - 125, "491 00 Κέρκυρα")
plant("NAME", "ΕΛΕΥΘΕΡΙΑ ΚΑΛΟΓΕΡΟΠΟΥΛΟΥ", "holder's block without a label, bold capitals")
plant("ADDRESS", "Οδός Ευαγγελιστρίας 23", "holder's block under the name")
plant("POSTAL_CODE", "491 00", "holder's block, before the town")
holder_afm = afm(rng)
details = [("Αριθμός λογαριασμού", "512-44-308817-2", None),
           ("Περίοδος κίνησης", "01/11/2025 - 30/11/2025", None),
           ("ΑΦΜ πελάτη", holder_afm, "AFM"),
           ("Κινητό τηλέφωνο", "6973 418 205", "PHONE")]
y = h - 94
for label, value, kind in details:
    run(360, y, label, size=7, colour=(0.45, 0.45, 0.45))
    run(360, y - 11, value, size=8.5)
    if kind:
        plant(kind, value, "details block, a grey label without colon, the value under it")
    y -= 25
plant("DATE", "01/11/2025", "details block, the period's first day")
plant("DATE", "30/11/2025", "details block, the period's last day")
run(46, h - 160, "IBAN", True, 7.5, colour=(0.45, 0.45, 0.45))
holder_iban = iban(rng)
run(46, h - 172, holder_iban, size=9)
plant("IBAN", holder_iban, "a line of its own under a small grey label")

narratives = ["ΑΓΟΡΑ ΚΑΡΤΑΣ ΣΟΥΠΕΡ ΜΑΡΚΕΤ ΚΕΡΚΥΡΑ", "ΠΛΗΡΩΜΗ ΛΟΓΑΡΙΑΣΜΟΥ ΝΕΡΟΥ", "ΑΝΑΛΗΨΗ ΑΠΟ ΑΤΜ",
              "ΧΡΕΩΣΗ ΣΥΝΔΡΟΜΗΣ", "ΑΓΟΡΑ ΚΑΡΤΑΣ ΦΑΡΜΑΚΕΙΟ", "ΠΛΗΡΩΜΗ ΕΝΟΙΚΙΟΥ"]
rows = []
balance = 8127.60
start_balance = balance
day = 1
for i in range(58):
    day = min(30, day + rng.choice([0, 0, 1]))
    when = f"{day:02d}/11/2025"
    if i in (6, 33):
        what, amount = "ΚΑΤΑΘΕΣΗ ΣΥΝΤΑΞΗΣ", round(rng.uniform(700, 1200), 2)
    elif i % 9 == 4:
        what, amount = "ΤΟΚΟΙ ΠΙΣΤΩΤΙΚΟΙ", round(rng.uniform(1, 9), 2)
    else:
        what, amount = rng.choice(narratives), -round(rng.uniform(4, 260), 2)
    balance = round(balance + amount, 2)
    rows.append((when, what, amount, balance))

y = h - 210
heading(y)
y -= 16
run(120, y, "Υπόλοιπο από μεταφορά", size=8.5)
run(w - 46, y, greek_amount(start_balance), size=8.5, right=True)
plant("AMOUNT", greek_amount(start_balance), "balance brought forward under the heading, far right")
page, pages = 1, 2
for k, (when, what, amount, bal) in enumerate(rows):
    y -= 14
    if y < 78:
        run(120, y, "Σε μεταφορά", size=8.5)
        run(w - 46, y, greek_amount(rows[k - 1][3]), size=8.5, right=True)
        footer(page, pages)
        c.showPage()
        page += 1
        head()
        y = h - 100
        heading(y)
        y -= 16
        run(120, y, "Από μεταφορά", size=8.5)
        run(w - 46, y, greek_amount(rows[k - 1][3]), size=8.5, right=True)
        y -= 14
    if k % 5 == 4:
        c.setStrokeColorRGB(0.8, 0.8, 0.8)
        c.setLineWidth(0.3)
        c.line(46, y - 4, w - 46, y - 4)
    text = greek_amount(abs(amount))
    text = ("-" if amount < 0 else "+") + text
    run(46, y, when)
    run(120, y, what)
    run(430, y, text, right=True)
    run(w - 46, y, greek_amount(bal), right=True)
    plant("DATE", when, "transaction row, slashed date")
    plant("AMOUNT", greek_amount(abs(amount)), "transaction row, signed amount column")
    plant("AMOUNT", greek_amount(bal), "transaction row, running balance")

y -= 28
run(46, y, "Νέο υπόλοιπο", True, 9)
run(300, y, greek_amount(balance) + " €", True, 9, right=True)
plant("AMOUNT", greek_amount(balance) + " €", "closing balance after its label")
footer(page, pages)
plant("AFM", bank_afm, "grey page footer after \"ΑΦΜ\"")
plant("EMAIL", "exypiretisi@ionikitamieftirio.gr", "grey page footer")
plant("PHONE", "26610 55 200", "grey page footer, no label")
c.showPage()
c.save()
assert page == pages
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
