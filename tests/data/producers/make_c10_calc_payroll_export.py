#!/usr/bin/python3
# Writes c10_calc_payroll_export.fods, a payroll program's export of a
# month's pay for a small engineering office, opened in a spreadsheet and
# printed on a landscape page: the employer's name, ΑΦΜ and seat merged over
# the sheet, a heading of two rows (the employee's columns merged down over
# both, "Αποδοχές" and "Κρατήσεις" merged over their columns with the
# columns' own names in the second row), then one row per employee with a
# code, the full name surname first in one cell in mixed case, the ΑΦΜ and
# the ΑΜΚΑ as text cells, the days worked, the earnings, the deductions and
# the net in a Greek format without a currency sign, a totals row, and the
# day of payment under the table; and its planted values. The script beside
# it exports it to PDF with LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, covered, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount

rng = random.Random(58402)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


firm_afm = afm(rng)
rows = [row(merged_cell(f"ΓΕΩΤΕΧΝΙΚΗ ΜΕΛΕΤΩΝ ΑΝΔΡΙΤΣΟΣ Ι.Κ.Ε. · ΑΦΜ {firm_afm} · Ερμού 118, 382 21 Βόλος", 11,
                        "cetl")),
        row(merged_cell("Κατάσταση μισθοδοσίας · Οκτώβριος 2025", 11, "ce0")),
        row(text_cell("", "ce0"))]
plant("COMPANY_NAME", "ΓΕΩΤΕΧΝΙΚΗ ΜΕΛΕΤΩΝ ΑΝΔΡΙΤΣΟΣ Ι.Κ.Ε.", "title line, bold, before \"· ΑΦΜ\"")
plant("AFM", firm_afm, "title line after \"ΑΦΜ\"")
plant("ADDRESS", "Ερμού 118", "title line after a middle dot, before a comma")
plant("POSTAL_CODE", "382 21", "title line after the street and a comma")
first = [merged_cell(t, 1, "ce2h", rows=2) for t in ["Κωδ.", "Ονοματεπώνυμο", "ΑΦΜ", "ΑΜΚΑ", "Ημέρες"]]
rows.append(row(*first, merged_cell("Αποδοχές", 3, "ce2h"), merged_cell("Κρατήσεις", 2, "ce2h"),
                merged_cell("Πληρωτέο", 1, "ce2h", rows=2)))
rows.append(row(covered(5), *[merged_cell(t, 1, "ce2h") for t in ["Τακτικές", "Υπερωρίες", "Σύνολο", "ΕΦΚΑ",
                                                                  "Φόρος"]], covered()))
staff = ["Ανδρίτσου Μαργαρίτα", "Πολυζώης Λάμπρος", "Κεχαγιά Ζωή", "Ντόκος Αριστείδης",
         "Φλώρου Γαρυφαλλιά", "Σιούτης Ευστάθιος"]
sums = [0.0] * 6
for k, name in enumerate(staff, 1):
    tax, social = afm(rng), amka(rng)
    days = rng.choice([22, 22, 21, 23, 18])
    regular = round(rng.uniform(950, 1900), 2)
    overtime = round(rng.uniform(40, 260), 2) if k % 2 else 0.0
    total = round(regular + overtime, 2)
    social_cut = round(total * 0.1387, 2)
    tax_cut = round(rng.uniform(30, 190), 2)
    net = round(total - social_cut - tax_cut, 2)
    values = (regular, overtime, total, social_cut, tax_cut, net)
    for i, v in enumerate(values):
        sums[i] = round(sums[i] + v, 2)
    rows.append(row(text_cell(f"{100 + k:04d}", "cesc"), text_cell(name, "ces"), text_cell(tax, "cesc"),
                    text_cell(social, "cesc"), number_cell(days, "cei"), *[number_cell(v, "cet") for v in values]))
    plant("NAME", name, "a cell of its own, surname first, mixed case")
    plant("AFM", tax, "a centred text cell under \"ΑΦΜ\" (the heading merged over two rows)")
    plant("AMKA", social, "a centred text cell under \"ΑΜΚΑ\" (the heading merged over two rows)")
    for v, what in zip(values, ("regular earnings", "overtime", "earnings' total", "contributions", "tax",
                                "net")):
        if v:
            plant("AMOUNT", greek_amount(v), f"the {what} column under a heading of two rows, no currency sign")
rows.append(row(merged_cell("ΣΥΝΟΛΑ", 5, "ce2h"), *[number_cell(v, "cet") for v in sums]))
for v in sums:
    plant("AMOUNT", greek_amount(v), "the totals row, no currency sign")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Ημερομηνία πληρωμής: 31/10/2025 · Υπεύθυνη μισθοδοσίας: Ιφιγένεια Μπαλτά", 11, "ce0")))
plant("DATE", "31/10/2025", "a line under the table after \"Ημερομηνία πληρωμής:\"")
plant("NAME", "Ιφιγένεια Μπαλτά", "a line under the table after \"Υπεύθυνη μισθοδοσίας:\"")

layout, master = page(True)
doc = spreadsheet("Μισθοδοσία", ["1.3cm", "4.6cm", "2.4cm", "2.8cm", "1.6cm", "2.3cm", "2.3cm", "2.3cm", "2.1cm",
                                 "2.1cm", "2.3cm"],
                  rows, data_styles=DATA_STYLES, cell_styles=cell_styles("9pt") + layout, page_layout=master)
open("c10_calc_payroll_export.fods", "w", encoding="utf-8").write(doc)
with open("c10_calc_payroll_export.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
