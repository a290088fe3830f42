#!/usr/bin/python3
# Writes calc_payroll_headings.fods, a monthly payroll kept as a portrait
# spreadsheet with its headings on one row: a running number, the full
# name, ΑΦΜ, the days worked (a count, no money), gross pay under "Μικτές
# αποδοχές", the contributions and the tax held back under "Εισφορές" and
# "Φ.Μ.Υ." (negative, shown with a trailing minus as Calc writes
# "1.234,56-") and the sum paid under "Πληρωτέο", all in a Greek number
# format without a currency sign; a row of totals under the table; and its
# planted values. The shell script beside it exports it to PDF with
# LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, page, merged_cell
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount

rng = random.Random(2611)
people = ["Νικολαΐδης Παντελής", "Γεωργακοπούλου Ελένη", "Σαρρής Αχιλλέας", "Τσακίρη Βαρβάρα",
          "Μουρατίδης Στέργιος", "Κοντού Ευδοκία", "Πανάγος Ηλίας", "Δημάκη Σοφία",
          "Λαζαρίδης Κυριάκος", "Ραφαηλίδου Ζωή"]

layout, master = page(False)
rows = []
rows.append("<table:table-row>" + merged_cell("ΕΨΙΛΟΝ ΕΜΠΟΡΙΚΗ Ο.Ε. — ΜΙΣΘΟΔΟΣΙΑ ΟΚΤΩΒΡΙΟΥ 2025", 8, "cetl") +
            "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + "".join(merged_cell(t, 1) for t in [
    "Α/Α", "Ονοματεπώνυμο", "Α.Φ.Μ.", "Ημέρες", "Μικτές αποδοχές", "Εισφορές", "Φ.Μ.Υ.", "Πληρωτέο"]) +
            "</table:table-row>")
truth = []
sums = [0.0, 0.0, 0.0, 0.0]
for n, name in enumerate(people, 1):
    a = afm(rng)
    days = rng.choice([22, 25, 25, 26, 18])
    gross = round(rng.uniform(780, 2900), 2)
    social = round(gross * 0.1387, 2)
    tax = round(gross * rng.uniform(0.02, 0.12), 2)
    net = round(gross - social - tax, 2)
    for k, v in enumerate([gross, social, tax, net]):
        sums[k] = round(sums[k] + v, 2)
    rows.append("<table:table-row>" + text_cell(str(n), "cesc") + text_cell(name, "ces") + text_cell(a, "ces") +
                text_cell(str(days), "cesc") + number_cell(gross, "cet") + number_cell(-social, "cet") +
                number_cell(-tax, "cet") + number_cell(net, "cet") + "</table:table-row>")
    truth += [{"kind": "NAME", "text": name, "how": "surname and given name in one cell"},
              {"kind": "AFM", "text": a, "how": "text cell under Α.Φ.Μ."},
              {"kind": "AMOUNT", "text": greek_amount(gross), "how": "number cell under Μικτές αποδοχές"},
              {"kind": "AMOUNT", "text": greek_amount(social), "how": "negative number cell, trailing minus"},
              {"kind": "AMOUNT", "text": greek_amount(tax), "how": "negative number cell under Φ.Μ.Υ."},
              {"kind": "AMOUNT", "text": greek_amount(net), "how": "number cell under Πληρωτέο"}]
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + text_cell("Σύνολο μισθοδοσίας", "ces") + text_cell("", "ce0") +
            text_cell("", "ce0") + number_cell(sums[0], "cet") + number_cell(-sums[1], "cet") +
            number_cell(-sums[2], "cet") + number_cell(sums[3], "cet") + "</table:table-row>")
truth += [{"kind": "AMOUNT", "text": greek_amount(v), "how": "total under the table"} for v in sums]

doc = spreadsheet("Μισθοδοσία", ["1.0cm", "5.0cm", "2.2cm", "1.5cm", "2.9cm", "2.0cm", "1.8cm", "2.2cm"],
                  rows, DATA_STYLES, cell_styles("9pt") + layout, master)
open("calc_payroll_headings.fods", "w", encoding="utf-8").write(doc)
with open("calc_payroll_headings.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
