#!/usr/bin/python3
# Writes r_calc_overtime.fods, a monthly payroll with overtime kept as a
# landscape spreadsheet in 10 pt cells: the full name in one cell, ΑΦΜ, then
# five amount columns whose headings wrap in their cells over two lines
# ("Βασικός" over "μισθός", "Εισφορές" over "ΕΦΚΑ") or stand on one
# ("Υπερωρίες", "Φόρος"), amounts in a Greek number format without a
# currency sign, the deductions with a trailing minus; a totals row; and its
# planted values. The shell script beside it exports it to PDF with
# LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount

rng = random.Random(5173)
people = ["Παπαδημητρίου Αθανάσιος", "Λαμπράκη Ευγενία", "Σιδηρόπουλος Κλεάνθης",
          "Βασιλάκη Ροδάνθη", "Καραγιάννης Φώτιος", "Μηλιώτη Δέσποινα", "Τσιρίγος Ηλίας"]

layout, master = page(True)
rows = []
rows.append("<table:table-row>" + merged_cell("ΘΗΤΑ ΜΕΤΑΦΟΡΙΚΗ Ε.Π.Ε. — ΜΙΣΘΟΔΟΣΙΑ ΜΕ ΥΠΕΡΩΡΙΕΣ ΙΑΝΟΥΑΡΙΟΥ 2026",
                                              8, "cetl") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = ["Α/Α", "Ονοματεπώνυμο", "Α.Φ.Μ.", "Βασικός\nμισθός", "Υπερωρίες", "Εισφορές\nΕΦΚΑ", "Φόρος",
        "Πληρωτέο\nποσό"]
rows.append("<table:table-row>" + "".join(merged_cell(t, 1) for t in head) + "</table:table-row>")
truth = []
sums = [0.0] * 5
for n, name in enumerate(people, 1):
    a = afm(rng)
    base = round(rng.uniform(780, 2400), 2)
    extra = round(rng.uniform(40, 420), 2)
    held = round((base + extra) * 0.1387, 2)
    tax = round((base + extra - held) * rng.uniform(0.04, 0.12), 2)
    net = round(base + extra - held - tax, 2)
    values = [base, extra, held, tax, net]
    for k, v in enumerate(values):
        sums[k] = round(sums[k] + v, 2)
    rows.append("<table:table-row>" + text_cell(str(n), "cesc") + text_cell(name, "ces") + text_cell(a, "ces") +
                number_cell(base, "cet") + number_cell(extra, "cet") + number_cell(-held, "cet") +
                number_cell(-tax, "cet") + number_cell(net, "cet") + "</table:table-row>")
    truth += [{"kind": "NAME", "text": name, "how": "full name cell under Ονοματεπώνυμο"},
              {"kind": "AFM", "text": a, "how": "text cell under Α.Φ.Μ."}]
    truth += [{"kind": "AMOUNT", "text": greek_amount(v), "how": "number cell without a currency sign"}
              for v in values]
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + text_cell("Σύνολα μήνα", "ces") + text_cell("", "ce0") +
            number_cell(sums[0], "cet") + number_cell(sums[1], "cet") + number_cell(-sums[2], "cet") +
            number_cell(-sums[3], "cet") + number_cell(sums[4], "cet") + "</table:table-row>")
truth += [{"kind": "AMOUNT", "text": greek_amount(v), "how": "total under the table"} for v in sums]

doc = spreadsheet("Υπερωρίες", ["1.0cm", "5.4cm", "2.6cm", "2.8cm", "2.6cm", "2.8cm", "2.4cm", "2.8cm"],
                  rows, DATA_STYLES, cell_styles("10pt") + layout, master)
open("r_calc_overtime.fods", "w", encoding="utf-8").write(doc)
with open("r_calc_overtime.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
