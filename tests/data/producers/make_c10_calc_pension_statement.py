#!/usr/bin/python3
# Writes c10_calc_pension_statement.fods, a pension fund's yearly statement
# of payments kept as a spreadsheet on a portrait page: the fund's name and
# the year merged over the sheet, the pensioner's particulars as pairs of a
# grey label cell and a value cell (full name, father's name, ΑΜΚΑ, ΑΦΜ,
# tax office, street, postcode with the town, mobile, the IBAN the pension
# is paid into), then one row per month with the month's name and the
# gross pension, the health contribution, the tax withheld and the net paid
# in a Greek currency format, a totals row, and the place and day
# under the table; and its planted values. The script beside it exports it
# to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban
from n_values import amka_born

rng = random.Random(30518)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


born = datetime.date(1956, 3, 14)
social, tax, account = amka_born(rng, born), afm(rng), iban(rng)
rows = [row(merged_cell("ΤΑΜΕΙΟ ΣΥΝΤΑΞΕΩΝ ΜΗΧΑΝΙΚΩΝ · ΒΕΒΑΙΩΣΗ ΣΥΝΤΑΞΗΣ", 5, "cetl")),
        row(merged_cell("Έτος 2025 · Κύρια σύνταξη γήρατος", 5, "ce0")),
        row(text_cell("", "ce0"))]
particulars = [("Ονοματεπώνυμο", "ΑΓΓΕΛΙΚΗ ΣΑΡΡΗ", "NAME", "a value cell beside the grey label cell"),
               ("Πατρώνυμο", "ΚΩΝΣΤΑΝΤΙΝΟΣ", "NAME", "a value cell beside the grey label cell"),
               ("Ημ. γέννησης", born.strftime("%d/%m/%Y"), "BIRTH_DATE", "a value cell beside the grey label cell"),
               ("ΑΜΚΑ", social, "AMKA", "a value cell beside the grey label cell"),
               ("ΑΦΜ", tax, "AFM", "a value cell beside the grey label cell"),
               ("Δ.Ο.Υ.", "Καβάλας", "TAX_OFFICE", "a value cell beside the grey label cell"),
               ("Διεύθυνση", "Ομονοίας 83", "ADDRESS", "a value cell beside the grey label cell"),
               ("Τ.Κ. - Πόλη", "654 03 Καβάλα", None, ""),
               ("Κινητό", "6937 504 162", "PHONE", "a value cell beside the grey label cell"),
               ("IBAN πίστωσης", account, "IBAN", "a value cell beside the grey label cell, grouped by four")]
for label, value, kind, how in particulars:
    rows.append(row(merged_cell(label, 2, "ceh"), merged_cell(value, 3, "ces")))
    if kind:
        plant(kind, value, how)
plant("POSTAL_CODE", "654 03", "a value cell beside \"Τ.Κ. - Πόλη\", before the town")
rows.append(row(text_cell("", "ce0")))
rows.append(row(*[merged_cell(t, 1, "ce2h") for t in
                  ["Μήνας", "Μικτή\nσύνταξη", "Εισφορά\nυγείας 6%", "Φόρος", "Καθαρό\nποσό"]]))
months = ["Ιανουάριος", "Φεβρουάριος", "Μάρτιος", "Απρίλιος", "Μάιος", "Ιούνιος", "Ιούλιος", "Αύγουστος",
          "Σεπτέμβριος", "Οκτώβριος", "Νοέμβριος", "Δεκέμβριος"]
gross = round(rng.uniform(1150, 1400), 2)
tax_month = round(rng.uniform(60, 110), 2)
sums = [0.0] * 4
for k, month in enumerate(months):
    if k == 11:  # the December increase
        gross = round(gross * 1.024, 2)
        tax_month = round(tax_month + rng.uniform(3, 9), 2)
    health = round(gross * 0.06, 2)
    net = round(gross - health - tax_month, 2)
    values = (gross, health, tax_month, net)
    for i, v in enumerate(values):
        sums[i] = round(sums[i] + v, 2)
    rows.append(row(text_cell(month, "ces"), *[number_cell(v, "cem") for v in values]))
    if k in (0, 11):
        for v, what in zip(values, ("gross", "health contribution", "tax", "net")):
            plant("AMOUNT", greek_amount(v) + " €", f"the {what} column, currency format, a month's row")
rows.append(row(text_cell("Σύνολο έτους", "ceh"), *[number_cell(v, "cem") for v in sums]))
for v, what in zip(sums, ("gross", "health contribution", "tax", "net")):
    plant("AMOUNT", greek_amount(v) + " €", f"the totals row, the {what} column, currency format")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Καβάλα, 19/01/2026", 5, "ce0")))
plant("DATE", "19/01/2026", "a line under the table after the place and a comma")

layout, master = page(False)
doc = spreadsheet("Σύνταξη", ["3.0cm", "3.3cm", "3.3cm", "3.3cm", "3.3cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=cell_styles("9.5pt") + layout, page_layout=master)
open("c10_calc_pension_statement.fods", "w", encoding="utf-8").write(doc)
with open("c10_calc_pension_statement.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
