#!/usr/bin/python3
# A card account statement drawn with the reportlab canvas: the holder's
# details and the summary of the period as label, dotted leader and value
# (the label, the row of dots and the right-aligned value each their own
# run), then the movements over two pages with a date, a value date, a
# narrative that names the counterparty, and a signed amount ("+1.234,56",
# "-45,00") and a balance right-aligned without a currency sign, a thin grey
# rule under each movement.
import datetime
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

from idlist_values import afm, greek_amount, iban

out = sys.argv[1] if len(sys.argv) > 1 else "rl_statement_dotted.pdf"
rng = random.Random(1309)
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Αντίγραφο λογαριασμού")
w, h = A4
truth = []


def run(x, y, text, size=8, bold=False, right=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    (c.drawRightString if right else c.drawString)(x, y, text)


def leader(x0, x1, y, label, value, bold=False):
    """The label at x0, dots up to the value, the value right-aligned at x1."""
    run(x0, y, label, 8.5, bold)
    start = x0 + c.stringWidth(label, "Sans-Bold" if bold else "Sans", 8.5) + 4
    end = x1 - c.stringWidth(value, "Sans-Bold" if bold else "Sans", 8.5) - 4
    dots = "." * max(0, int((end - start) / c.stringWidth(".", "Sans", 8.5)))
    run(start, y, dots, 8.5)
    run(x1, y, value, 8.5, bold, right=True)


holder = "ΚΩΝΣΤΑΝΤΙΝΑ ΜΠΟΥΡΑΝΤΑ"
holder_afm = afm(rng)
account = iban(rng)
run(40, h - 46, "ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ Α.Ε.", 12, True)
run(40, h - 60, "Αντίγραφο κίνησης λογαριασμού ταμιευτηρίου", 9)
y = h - 90
for label, value, kind in [("Δικαιούχος", holder, "NAME"), ("Α.Φ.Μ. δικαιούχου", holder_afm, "AFM"),
                           ("IBAN", account, "IBAN"), ("Διεύθυνση", "Αγίου Δημητρίου 37", "ADDRESS"),
                           ("Τ.Κ.", "546 30", "POSTAL_CODE")]:
    leader(40, 300, y, label, value)
    truth.append({"kind": kind, "text": value, "how": "after its label and a dotted leader, right-aligned"})
    y -= 13

opening = rng.randint(150000, 600000) / 100
moves = []
day = datetime.date(2025, 10, 1)
people = ["ΑΝΤΩΝΙΟΥ ΜΑΡΚΟΣ", "ΣΤΑΘΟΠΟΥΛΟΥ ΧΡΙΣΤΙΝΑ", "ΜΑΝΩΛΑΚΗΣ ΝΙΚΗΦΟΡΟΣ", "ΚΑΤΣΑΡΟΥ ΑΡΓΥΡΩ"]
shops = ["ΑΓΟΡΑ POS ΜΑΣΟΥΤΗΣ", "ΑΓΟΡΑ POS ΓΕΡΜΑΝΟΣ", "ΠΛΗΡΩΜΗ ΔΕΗ ΜΕ ΠΑΓΙΑ", "ΑΝΑΛΗΨΗ ATM ΚΑΛΑΜΑΡΙΑ",
         "ΧΡΕΩΣΗ ΠΡΟΜΗΘΕΙΑΣ", "ΑΓΟΡΑ POS ΚΑΥΣΙΜΑ ΑΙΓΑΙΟΥ"]
balance = opening
for i in range(52):
    day += datetime.timedelta(days=rng.choice([0, 1, 1, 2]))
    name = None
    if i % 18 == 3:
        text, amount = "ΜΙΣΘΟΔΟΣΙΑ ΚΑΠΠΑ ΤΡΟΦΙΜΑ Α.Ε.", rng.randint(120000, 180000) / 100
    elif rng.random() < 0.25:
        name = rng.choice(people)
        sign = rng.choice([1, -1])
        text = ("ΕΙΣΕΡΧΟΜΕΝΟ ΕΜΒΑΣΜΑ " if sign > 0 else "ΜΕΤΑΦΟΡΑ ΠΡΟΣ ") + name
        amount = sign * rng.randint(2000, 50000) / 100
    else:
        text, amount = rng.choice(shops), -rng.randint(300, 20000) / 100
    if balance + amount < 30:
        amount = abs(amount)
    balance = round(balance + amount, 2)
    moves.append((day, day + datetime.timedelta(days=rng.choice([0, 0, 1])), text, name, amount, balance))

credits = round(sum(m[4] for m in moves if m[4] > 0), 2)
debits = round(-sum(m[4] for m in moves if m[4] < 0), 2)
y -= 8
run(40, y, "Σύνοψη περιόδου 01/10/2025 - 30/11/2025", 9, True)
truth += [{"kind": "DATE", "text": "01/10/2025", "how": "period in a bold heading"},
          {"kind": "DATE", "text": "30/11/2025", "how": "period in a bold heading, after a dash"}]
y -= 14
for label, value in [("Υπόλοιπο έναρξης", greek_amount(opening)), ("Σύνολο πιστώσεων", "+" + greek_amount(credits)),
                     ("Σύνολο χρεώσεων", "-" + greek_amount(debits)), ("Υπόλοιπο λήξης", greek_amount(balance))]:
    leader(40, 300, y, label, value, bold=label.startswith("Υπόλοιπο λήξης"))
    truth.append({"kind": "AMOUNT", "text": value.lstrip("+-"), "how": "after a dotted leader, signed, no currency sign"})
    y -= 13

cols = [40, 100, 160, 440, 555]
headers = ["Ημ/νία", "Valeur", "Αιτιολογία", "Ποσό", "Υπόλοιπο"]


def heading(y):
    for i, t in enumerate(headers):
        if i >= 3:
            run(cols[i] if i == 3 else cols[4], y, t, 8, True, right=True)
        else:
            run(cols[i], y, t, 8, True)
    c.setStrokeGray(0.4)
    c.setLineWidth(0.6)
    c.line(40, y - 4, 555, y - 4)


y -= 16
per_page = [30, 22]
k = 0
for page, count in enumerate(per_page):
    if page:
        c.showPage()
        y = h - 50
    heading(y)
    y -= 16
    for day, value_day, text, name, amount, bal in moves[k:k + count]:
        run(cols[0], y, day.strftime("%d/%m/%Y"))
        run(cols[1], y, value_day.strftime("%d/%m/%Y"))
        run(cols[2], y, text)
        signed = ("+" if amount > 0 else "-") + greek_amount(abs(amount))
        run(cols[3], y, signed, right=True)
        run(cols[4], y, greek_amount(bal), right=True)
        c.setStrokeGray(0.75)
        c.setLineWidth(0.3)
        c.line(40, y - 4, 555, y - 4)
        truth.append({"kind": "DATE", "text": day.strftime("%d/%m/%Y"), "how": "movement date"})
        truth.append({"kind": "DATE", "text": value_day.strftime("%d/%m/%Y"), "how": "value date beside it"})
        if name:
            truth.append({"kind": "NAME", "text": name, "how": "counterparty in the narrative, after a prefix"})
        truth.append({"kind": "AMOUNT", "text": greek_amount(abs(amount)), "how": "signed, right-aligned, no currency sign"})
        truth.append({"kind": "AMOUNT", "text": greek_amount(bal), "how": "balance, right-aligned"})
        y -= 14
    k += count
    run(555, 36, f"Σελίδα {page + 1}/{len(per_page)}", 7.5, right=True)
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
