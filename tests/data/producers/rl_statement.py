#!/usr/bin/python3
# A bank statement drawn with the reportlab canvas the way a spreadsheet
# prints one: every cell ruled in thin grey, a bold header row repeated at
# the top of the second page, dates, descriptions and right-aligned amounts
# with " €" in the debit, credit and balance columns.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

from idlist_values import greek_amount, iban

out = sys.argv[1] if len(sys.argv) > 1 else "rl_statement.pdf"
rng = random.Random(1107)
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Κίνηση λογαριασμού")
w, h = A4
truth = []

# Column edges: date, description, debit, credit, balance.
edges = [60, 130, 330, 410, 490, 570]
headers = ["Ημερομηνία", "Περιγραφή", "Χρέωση", "Πίστωση", "Υπόλοιπο"]
pitch = 15
descriptions = ["ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ ΣΚΛΑΒΕΝΙΤΗΣ", "ΑΝΑΛΗΨΗ ΑΤΜ ΚΑΤΑΣΤΗΜΑ 104", "ΠΛΗΡΩΜΗ ΛΟΓΑΡΙΑΣΜΟΥ ΔΕΗ",
                "ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ ΚΑΥΣΙΜΑ ΕΚΟ", "ΠΑΓΙΑ ΕΝΤΟΛΗ ΚΟΙΝΟΧΡΗΣΤΑ", "ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ ΑΒ ΒΑΣΙΛΟΠΟΥΛΟΣ"]


def run(x, y, text, size=8, bold=False, right=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    (c.drawRightString if right else c.drawString)(x, y, text)


def grid_row(y):
    c.setStrokeGray(0.55)
    c.setLineWidth(0.5)
    c.line(edges[0], y - 4, edges[-1], y - 4)
    c.line(edges[0], y + pitch - 4, edges[-1], y + pitch - 4)
    for x in edges:
        c.line(x, y - 4, x, y + pitch - 4)


def header_row(y):
    grid_row(y)
    for i, text in enumerate(headers):
        if i >= 2:
            run(edges[i + 1] - 4, y, text, 8, True, right=True)
        else:
            run(edges[i] + 4, y, text, 8, True)


def amount_cell(col, y, value, how):
    text = greek_amount(value) + " €"
    run(edges[col + 1] - 4, y, text, right=True)
    truth.append({"kind": "AMOUNT", "text": text, "how": how})


run(60, h - 50, "ΤΡΑΠΕΖΑ ΔΟΚΙΜΩΝ Α.Ε. — Κίνηση λογαριασμού", 11, True)
account = iban(rng)
run(60, h - 66, "Λογαριασμός: " + account, 9)
truth.append({"kind": "IBAN", "text": account, "how": "line above the table"})

balance = rng.randint(2000000, 4000000) / 100
rows_per_page = [44, 20]
day = 1
month = 7
for page, count in enumerate(rows_per_page):
    y = h - 100
    header_row(y)
    y -= pitch
    for _ in range(count):
        grid_row(y)
        date = f"{day:02d}/{month:02d}/2025"
        day += 1
        if day > 28:
            day, month = 1, month + 1
        run(edges[0] + 4, y, date)
        truth.append({"kind": "DATE", "text": date, "how": "date cell of a ruled row"})
        run(edges[1] + 4, y, rng.choice(descriptions))
        value = rng.randint(1000, 90000) / 100
        if rng.random() < 0.8:
            balance -= value
            amount_cell(2, y, value, "debit cell, right-aligned with €")
        else:
            balance += value
            amount_cell(3, y, value, "credit cell, right-aligned with €")
        amount_cell(4, y, round(balance, 2), "balance cell, right-aligned with €")
        y -= pitch
    run(310, 40, f"Σελίδα {page + 1} από {len(rows_per_page)}", 8)
    c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
