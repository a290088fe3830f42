#!/usr/bin/python3
# A card account's statement drawn with the reportlab canvas as a ledger
# program prints one: every cell ruled in a darker grey than the bank
# statement's, narrower date and wider amount columns, one signed amount
# column ("-84,20 €" for a charge, "+1.250,00 €" for a payment in) and the
# running balance, also signed; two pages, the header row repeated at the
# top of the second.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

from idlist_values import greek_amount, iban

out = sys.argv[1] if len(sys.argv) > 1 else "rl_statement_signed.pdf"
rng = random.Random(2291)
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Κίνηση κάρτας")
w, h = A4
truth = []

# Column edges: date, reference, description, amount, balance.
edges = [45, 105, 165, 365, 465, 560]
headers = ["Ημ/νία", "Αρ. κίν.", "Αιτιολογία", "Ποσό", "Υπόλοιπο"]
pitch = 16
charges = ["ΑΓΟΡΑ POS ΜΑΣΟΥΤΗΣ", "ΠΛΗΡΩΜΗ ΕΥΔΑΠ", "ΑΓΟΡΑ POS ΠΛΑΙΣΙΟ", "ΠΡΟΜΗΘΕΙΑ ΤΗΡΗΣΗΣ",
           "ΑΝΑΛΗΨΗ ΑΤΜ"]
payments = ["ΚΑΤΑΘΕΣΗ ΜΕΤΡΗΤΩΝ", "ΜΕΤΑΦΟΡΑ ΑΠΟ ΛΟΓΑΡΙΑΣΜΟ"]


def run(x, y, text, size=8, bold=False, right=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    (c.drawRightString if right else c.drawString)(x, y, text)


def grid_row(y):
    c.setStrokeGray(0.35)
    c.setLineWidth(0.6)
    c.line(edges[0], y - 5, edges[-1], y - 5)
    c.line(edges[0], y + pitch - 5, edges[-1], y + pitch - 5)
    for x in edges:
        c.line(x, y - 5, x, y + pitch - 5)


def header_row(y):
    grid_row(y)
    for i, text in enumerate(headers):
        if i >= 3:
            run(edges[i + 1] - 5, y, text, 8, True, right=True)
        else:
            run(edges[i] + 4, y, text, 8, True)


def signed(value):
    return ("-" if value < 0 else "+") + greek_amount(abs(value)) + " €"


def amount_cell(col, y, value, how):
    text = signed(value)
    run(edges[col + 1] - 5, y, text, right=True)
    truth.append({"kind": "AMOUNT", "text": text, "how": how})


run(45, h - 48, "ΤΡΑΠΕΖΑ ΔΟΚΙΜΩΝ Α.Ε. — Κίνηση λογαριασμού κάρτας", 11, True)
account = iban(rng)
run(45, h - 64, "IBAN: " + account, 9)
truth.append({"kind": "IBAN", "text": account, "how": "line above the table"})

balance = rng.randint(-50000, 300000) / 100
rows_per_page = [40, 22]
day = 3
month = 9
for page, count in enumerate(rows_per_page):
    y = h - 96
    header_row(y)
    y -= pitch
    for _ in range(count):
        grid_row(y)
        date = f"{day:02d}/{month:02d}/2025"
        run(edges[0] + 4, y, date, 7)
        truth.append({"kind": "DATE", "text": date, "how": "date cell of a ruled row"})
        run(edges[1] + 4, y, f"{rng.randint(0, 999999):06d}", 7)
        day += 1
        if day > 28:
            day, month = 1, month + 1
        if rng.random() < 0.75:
            value = -rng.randint(500, 60000) / 100
            how = "charge, signed, right-aligned with €"
            run(edges[2] + 4, y, rng.choice(charges))
        else:
            value = rng.randint(5000, 250000) / 100
            how = "payment in, signed, right-aligned with €"
            run(edges[2] + 4, y, rng.choice(payments))
        balance = round(balance + value, 2)
        amount_cell(3, y, value, how)
        amount_cell(4, y, balance, "running balance, signed, right-aligned with €")
        y -= pitch
    run(280, 36, f"Σελίδα {page + 1}/{len(rows_per_page)}", 8)
    c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
