#!/usr/bin/python3
# Writes p_e_payroll.fods, a monthly payroll kept as a portrait spreadsheet
# whose headings wrap in their cells: surname and given name under headings
# of one line, ΑΦΜ, the days worked, then gross pay, the employee's
# contributions and the net pay under headings of two lines each ("Μικτές"
# over "αποδοχές"), amounts in a Greek number format without a currency
# sign, the contributions with a trailing minus; a totals row; and its
# planted values. The shell script beside it exports it to PDF with
# LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount

rng = random.Random(3902)
people = [("Καλογεράκης", "Μάρκος"), ("Στεφανίδου", "Ουρανία"), ("Μπουραντάς", "Λάμπρος"),
          ("Γιαννακού", "Σταυρούλα"), ("Ζερβός", "Απόστολος"), ("Κορομηλά", "Φανή"),
          ("Αποστολάκης", "Εμμανουήλ"), ("Τριανταφύλλου", "Βασιλική"), ("Χριστάκης", "Ιάκωβος")]

layout, master = page(False)
rows = []
rows.append("<table:table-row>" + merged_cell("ΔΕΛΤΑ ΚΑΤΑΣΚΕΥΑΣΤΙΚΗ Α.Ε. — ΜΙΣΘΟΔΟΣΙΑ ΝΟΕΜΒΡΙΟΥ 2025", 8, "cetl") +
            "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = ["Α/Α", "Επώνυμο", "Όνομα", "Α.Φ.Μ.", "Ημέρες\nεργασίας", "Μικτές\nαποδοχές", "Κρατήσεις\nεργαζομένου",
        "Καθαρές\nαποδοχές"]
rows.append("<table:table-row>" + "".join(merged_cell(t, 1) for t in head) + "</table:table-row>")
truth = []
sums = [0.0, 0.0, 0.0]
for n, (surname, given) in enumerate(people, 1):
    a = afm(rng)
    gross = round(rng.uniform(850, 2700), 2)
    held = round(gross * 0.1387, 2)
    net = round(gross - held, 2)
    for k, v in enumerate([gross, held, net]):
        sums[k] = round(sums[k] + v, 2)
    rows.append("<table:table-row>" + text_cell(str(n), "cesc") + text_cell(surname, "ces") +
                text_cell(given, "ces") + text_cell(a, "ces") + text_cell(str(rng.choice([20, 22, 25])), "cesc") +
                number_cell(gross, "cet") + number_cell(-held, "cet") + number_cell(net, "cet") +
                "</table:table-row>")
    truth += [{"kind": "NAME", "text": surname, "how": "surname cell under Επώνυμο"},
              {"kind": "NAME", "text": given, "how": "given name cell under Όνομα"},
              {"kind": "AFM", "text": a, "how": "text cell under Α.Φ.Μ., a heading of one line"},
              {"kind": "AMOUNT", "text": greek_amount(gross), "how": "number cell under a heading of two lines"},
              {"kind": "AMOUNT", "text": greek_amount(held), "how": "negative number cell, trailing minus"},
              {"kind": "AMOUNT", "text": greek_amount(net), "how": "number cell under a heading of two lines"}]
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + text_cell("Σύνολα", "ces") + "".join(
    text_cell("", "ce0") for _ in range(3)) + number_cell(sums[0], "cet") + number_cell(-sums[1], "cet") +
            number_cell(sums[2], "cet") + "</table:table-row>")
truth += [{"kind": "AMOUNT", "text": greek_amount(v), "how": "total under the table"} for v in sums]

doc = spreadsheet("Μισθοδοσία", ["0.9cm", "3.4cm", "2.6cm", "2.2cm", "1.7cm", "2.4cm", "2.6cm", "2.4cm"],
                  rows, DATA_STYLES, cell_styles("9pt") + layout, master)
open("p_e_payroll.fods", "w", encoding="utf-8").write(doc)
with open("p_e_payroll.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
