#!/usr/bin/python3
# A current-account statement of two pages drawn run by run with the
# reportlab canvas, as a bank's statement system prints one: a dark band
# with the bank's name in white, the holder's name and address without
# labels, the account's IBAN in a shaded box, a details column of labels
# without colons with each value on the next line, transactions on rows
# shaded in turn with a thin rule under the heading (dates "05.10.25", debit
# and credit columns without a currency sign, a running balance), the
# heading repeated on the second page with the balance carried over, a
# closing summary, and on every page a footer of the bank's ΑΦΜ, address,
# phone and e-mail with the page's number.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import greek_amount  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "q_rl_statement.pdf"
pdfmetrics.registerFont(TTFont("Serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"))
pdfmetrics.registerFont(TTFont("Serif-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"))
pdfmetrics.registerFont(TTFont("SerifCond", "/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Αντίγραφο κίνησης λογαριασμού")
w, h = A4
rng = random.Random(7311)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, bold=False, size=9, font=None, colour=(0, 0, 0), right=False):
    c.setFillColorRGB(*colour)
    c.setFont(font or ("Serif-Bold" if bold else "Serif"), size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


def footer(page, pages):
    c.setStrokeColorRGB(0.55, 0.55, 0.55)
    c.setLineWidth(0.4)
    c.line(40, 52, w - 40, 52)
    run(40, 40, "ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ Α.Ε. · ΑΦΜ 094014201 · Λεωφ. Συγγρού 188, 176 71 Καλλιθέα · "
        "210 9488 000 · epikoinonia@aigaiobank.gr", size=7, colour=(0.35, 0.35, 0.35))
    run(w - 40, 40, f"Σελίδα {page} από {pages}", size=7, colour=(0.35, 0.35, 0.35), right=True)


def band():
    c.setFillColorRGB(0.09, 0.2, 0.38)
    c.rect(0, h - 70, w, 70, stroke=0, fill=1)
    run(40, h - 42, "ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ", True, 17, colour=(1, 1, 1))
    run(w - 40, h - 42, "Αντίγραφο κίνησης λογαριασμού", size=10, colour=(1, 1, 1), right=True)


COLS = [(40, "Ημ/νία"), (88, "Αιτιολογία")]


def heading(y):
    for x, label in COLS:
        run(x, y, label, True, 8)
    for x, label in [(390, "Χρέωση"), (460, "Πίστωση"), (w - 40, "Υπόλοιπο")]:
        run(x, y, label, True, 8, right=True)
    c.setStrokeColorRGB(0.2, 0.2, 0.2)
    c.setLineWidth(0.6)
    c.line(40, y - 4, w - 40, y - 4)


band()
# The holder's block, without labels.
run(40, h - 105, "ΑΘΑΝΑΣΙΟΣ ΚΟΥΤΣΟΥΡΕΛΗΣ", True, 10.5)
run(40, h - 119, "Πλατεία Κανάρη 7")
run(40, h - 132, "262 23 Πάτρα")
plant("NAME", "ΑΘΑΝΑΣΙΟΣ ΚΟΥΤΣΟΥΡΕΛΗΣ", "holder's block without a label, bold capitals, given name first")
plant("ADDRESS", "Πλατεία Κανάρη 7", "holder's block under the name")
plant("POSTAL_CODE", "262 23", "holder's block, before the town")
# The details column: labels without colons, each value on the next line.
details = [("Αριθμός λογαριασμού", "0026.0318.42.0201774635", None),
           ("Περίοδος", "01.10.2025 έως 31.10.2025", None),
           ("ΑΦΜ δικαιούχου", "121480554", "AFM"),
           ("Τηλέφωνο επικοινωνίας", "2610 433 918", "PHONE")]
y = h - 100
for label, value, kind in details:
    run(340, y, label, size=7.5, colour=(0.4, 0.4, 0.4))
    run(340, y - 11, value, size=9)
    if kind:
        plant(kind, value, "details column, a grey label without colon, the value on the next line")
    y -= 26
plant("DATE", "01.10.2025", "details column, dotted date before \"έως\"")
plant("DATE", "31.10.2025", "details column, dotted date after \"έως\"")
# The IBAN in a shaded box.
c.setFillColorRGB(0.9, 0.92, 0.95)
c.rect(40, h - 212, 270, 34, stroke=0, fill=1)
run(46, h - 189, "IBAN", True, 7.5)
run(46, h - 205, "GR89 0260 3180 0004 2020 1774 635", size=10)
plant("IBAN", "GR89 0260 3180 0004 2020 1774 635", "shaded box under a small bold label")

shops = ["ΑΓΟΡΑ POS ΜΑΣΟΥΤΗΣ ΠΑΤΡΑ", "ΑΝΑΛΗΨΗ ATM ΡΗΓΑ ΦΕΡΑΙΟΥ", "ΠΛΗΡΩΜΗ ΔΕΗ ΛΟΓ/ΣΜΟΥ",
         "ΑΓΟΡΑ POS ΚΑΥΣΙΜΑ EKO", "ΠΑΓΙΑ ΕΝΤΟΛΗ ΑΣΦΑΛΙΣΤΡΑ", "ΠΛΗΡΩΜΗ ΚΑΡΤΑΣ", "ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ E-SHOP"]
people = ["ΣΠΥΡΙΔΟΥΛΑ ΜΑΚΡΗ", "ΕΥΑΓΓΕΛΟΣ ΧΑΤΖΗΣ", "ΠΑΡΑΣΚΕΥΗ ΓΚΙΚΑ"]
rows = []
balance = 2318.45
day = 1
for i in range(52):
    day += rng.choice([0, 0, 1, 1])
    day = min(day, 31)
    when = f"{day:02d}.10.25"
    if i in (3, 29):
        what, credit = "ΜΙΣΘΟΔΟΣΙΑ ΑΧΑΪΚΗ ΠΡΟΜΗΘΕΥΤΙΚΗ", True
        amount = 1486.20
    elif i % 11 == 7:
        person = people[(i // 11) % len(people)]
        what, credit = f"ΜΕΤΑΦΟΡΑ ΠΡΟΣ {person}", False
        amount = round(rng.uniform(40, 350), 2)
        plant("NAME", person, "transaction row, in the narrative after \"ΜΕΤΑΦΟΡΑ ΠΡΟΣ\", capitals")
    elif i % 13 == 5:
        what, credit = "ΕΠΙΣΤΡΟΦΗ ΑΓΟΡΑΣ", True
        amount = round(rng.uniform(10, 80), 2)
    else:
        what, credit = rng.choice(shops), False
        amount = round(rng.uniform(3, 190), 2)
    balance = round(balance + (amount if credit else -amount), 2)
    rows.append((when, what, amount, credit, balance))

y = h - 245
run(40, y, "Κινήσεις", True, 10)
y -= 18
heading(y)
y -= 17
run(88, y, "ΥΠΟΛΟΙΠΟ ΑΠΟ ΜΕΤΑΦΟΡΑ", size=8, font="SerifCond")
run(w - 40, y, greek_amount(2318.45), size=8, right=True)
plant("AMOUNT", greek_amount(2318.45), "opening balance, balance column, no currency sign")
page, pages = 1, 2
for k, (when, what, amount, credit, bal) in enumerate(rows):
    y -= 13
    if y < 80:
        run(88, y, "ΣΕ ΜΕΤΑΦΟΡΑ", size=8, font="SerifCond")
        run(w - 40, y, greek_amount(rows[k - 1][4]), size=8, right=True)
        footer(page, pages)
        c.showPage()
        page += 1
        band()
        y = h - 100
        heading(y)
        y -= 17
        run(88, y, "ΑΠΟ ΜΕΤΑΦΟΡΑ", size=8, font="SerifCond")
        run(w - 40, y, greek_amount(rows[k - 1][4]), size=8, right=True)
        y -= 13
    if k % 2 == 1:
        c.setFillColorRGB(0.92, 0.92, 0.92)
        c.rect(38, y - 3.5, w - 76, 12.5, stroke=0, fill=1)
        c.setFillColorRGB(0, 0, 0)
    run(40, y, when, size=8)
    run(88, y, what, size=8, font="SerifCond")
    run(460 if credit else 390, y, greek_amount(amount), size=8, right=True)
    run(w - 40, y, greek_amount(bal), size=8, right=True)
    plant("DATE", when, "transaction row, dotted with a two-figure year")
    plant("AMOUNT", greek_amount(amount), "transaction row, " + ("credit" if credit else "debit") +
          " column, no currency sign, on a shaded or plain row")
    plant("AMOUNT", greek_amount(bal), "transaction row, running balance, no currency sign")

y -= 30
run(40, y, "Σύνοψη περιόδου", True, 10)
debits = round(sum(r[2] for r in rows if not r[3]), 2)
credits = round(sum(r[2] for r in rows if r[3]), 2)
for label, v in [("Σύνολο χρεώσεων", debits), ("Σύνολο πιστώσεων", credits), ("Νέο υπόλοιπο", balance)]:
    y -= 15
    run(40, y, label, size=9)
    run(300, y, greek_amount(v) + " €", True, 9, right=True)
    plant("AMOUNT", greek_amount(v) + " €", "closing summary, label without colon, \"€\" after the figures")
footer(page, pages)
plant("AFM", "094014201", "grey page footer after \"ΑΦΜ\"")
plant("ADDRESS", "Λεωφ. Συγγρού 188", "grey page footer")
plant("POSTAL_CODE", "176 71", "grey page footer, after the street")
plant("PHONE", "210 9488 000", "grey page footer, no label")
plant("EMAIL", "epikoinonia@aigaiobank.gr", "grey page footer")
c.showPage()
c.save()
assert page == pages
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
