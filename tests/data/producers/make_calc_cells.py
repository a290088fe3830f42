#!/usr/bin/python3
# Writes calc_cells.fods, a card ledger kept as a spreadsheet (cell borders,
# number cells right-aligned against the text cell after them, so that the
# two stand only the cells' padding apart with the border between), and its
# planted values; the shell script beside it exports it to PDF with
# LibreOffice Calc. Beside each date and amount stand a branch code and a
# terminal number, a days count and a month, that a reading across the
# border would join into a phone number or a date.
import json

from fods import number_cell, spreadsheet, text_cell
from idlist_values import greek_amount

rows_in = [
    ("02/04/2025", 210, "4412345", 12, "Μαΐου 2025", 45.00),
    ("17/04/2025", 231, "0556781", 7, "Ιουνίου 2025", 120.40),
    ("28/04/2025", 261, "0993318", 21, "Ιουλίου 2025", 1204.10),
]


rows = []
rows.append("<table:table-row>" + text_cell("ΚΙΝΗΣΕΙΣ ΚΑΡΤΑΣ — ΑΠΡΙΛΙΟΣ 2025", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = ["Α/Α", "Ημερομηνία", "Κατ.", "Τερματικό", "Ημ.", "Περίοδος", "Ποσό"]
rows.append("<table:table-row>" + "".join(text_cell(t, "ceh") for t in head) + "</table:table-row>")
truth = []
for i, (date, branch, terminal, days, period, amount) in enumerate(rows_in, 1):
    rows.append("<table:table-row>" + number_cell(i, "cen") + text_cell(date) +
                number_cell(branch, "cen") + text_cell(terminal) + number_cell(days, "cen") +
                text_cell(period) + number_cell(amount, "cem") + "</table:table-row>")
    truth += [{"kind": "DATE", "text": date, "how": "text cell after the row number"},
              {"kind": "AMOUNT", "text": greek_amount(amount) + " €", "how": "number cell after the month cell"}]

widths = ["1.0cm", "2.5cm", "1.3cm", "2.0cm", "1.1cm", "2.8cm", "2.6cm"]

doc = spreadsheet("Κινήσεις", widths, rows)
open("calc_cells.fods", "w", encoding="utf-8").write(doc)
with open("calc_cells.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
