#!/usr/bin/python3
# Writes afm_list_calc.fods, a spreadsheet of benefit payments as an office
# keeps it: a list of beneficiaries by tax number alone (row number, ΑΦΜ
# under the dotted heading "Α.Φ.Μ.", amount), a totals row, and a list of
# insured persons by ΑΜΚΑ alone whose heading "ΑΜΚΑ Ασφαλισμένου" wraps on
# two lines in its cell; number cells in a Greek currency format, and its
# planted values. make_producers.sh exports it to PDF with LibreOffice Calc.
import json
import random

from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount

rng = random.Random(108)


def row(cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row([text_cell("ΔΗΜΟΣ ΚΑΛΑΜΑΡΙΑΣ — ΚΑΤΑΣΤΑΣΗ ΠΛΗΡΩΜΗΣ ΔΙΚΑΙΟΥΧΩΝ", "ce0")]),
        row([text_cell("Έκτακτη οικονομική ενίσχυση, Οκτώβριος 2025", "ce0")]),
        row([text_cell("", "ce0")]),
        row([text_cell(t, "ceh") for t in ["Α/Α", "Α.Φ.Μ.", "Ποσό (€)"]])]
truth = []
total = 0
for i in range(1, 13):
    value = afm(rng)
    amount = rng.randint(1500, 90000) / 100
    total += amount
    rows.append(row([number_cell(i, "cen"), text_cell(value), number_cell(amount, "cem")]))
    truth.append({"kind": "AFM", "text": value, "how": "text cell under Α.Φ.Μ., no name column"})
    truth.append({"kind": "AMOUNT", "text": greek_amount(amount) + " €", "how": "number cell after the ΑΦΜ"})
rows.append(row([text_cell("ΣΥΝΟΛΟ", "ceh"), text_cell("", "ce1"), number_cell(round(total, 2), "cem")]))
rows.append(row([text_cell("", "ce0")]))
rows.append(row([text_cell("Ασφαλισμένοι με ημέρες εργασίας:", "ce0")]))
rows.append(row([text_cell(t, "cew") for t in ["Α/Α", "ΑΜΚΑ Ασφαλισμένου", "Ημέρες", "Αποδοχές"]]))
for i in range(1, 7):
    value = amka(rng)
    days = rng.randint(3, 25)
    amount = rng.randint(20000, 180000) / 100
    rows.append(row([number_cell(i, "cen"), text_cell(value), number_cell(days, "cen"),
                     number_cell(amount, "cem")]))
    truth.append({"kind": "AMKA", "text": value, "how": "text cell under a heading on two lines, no name column"})
    truth.append({"kind": "AMOUNT", "text": greek_amount(amount) + " €", "how": "number cell after the days column"})

doc = spreadsheet("Πληρωμές", ["1.4cm", "3.2cm", "2.8cm", "2.8cm"], rows)
open("afm_list_calc.fods", "w", encoding="utf-8").write(doc)
with open("afm_list_calc.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
