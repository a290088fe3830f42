#!/usr/bin/python3
# Writes c7_calc_timesheet.fods, a cleaning contractor's monthly payroll of
# day workers, kept as a spreadsheet in a condensed sans face on a landscape
# page: the firm's name, ΑΦΜ and seat merged over the table, a bold heading
# row, then one row per worker with the surname and the given name in cells
# of their own, the ΑΜΚΑ as a text cell right before the month's gross pay in
# the currency format, the days worked as a whole number right before the
# daily wage, the employee's contributions after a trailing minus and the
# net pay; a totals row and the payroll clerk's name and day under the
# table; and its planted values. The script beside it exports it to PDF
# with LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount

rng = random.Random(91527)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


firm_afm = afm(rng)
rows = [row(merged_cell("ΚΑΘΑΡΙΟΤΗΤΑ ΚΡΥΣΤΑΛΛΟ Ι.Κ.Ε. — ΜΙΣΘΟΔΟΣΙΑ ΗΜΕΡΟΜΙΣΘΙΩΝ ΟΚΤΩΒΡΙΟΥ 2025", 8, "cetl")),
        row(merged_cell(f"Α.Φ.Μ. {firm_afm} · Έδρα: Αγίου Δημητρίου 72, 546 33 Θεσσαλονίκη", 8, "ce0")),
        row(text_cell("", "ce0")),
        row(*[text_cell(t, "ce2h") for t in ["Επώνυμο", "Όνομα", "ΑΜΚΑ", "Μικτές αποδοχές", "Ημέρες",
                                              "Ημερομίσθιο", "Εισφορές", "Καθαρές"]])]
plant("COMPANY_NAME", "ΚΑΘΑΡΙΟΤΗΤΑ ΚΡΥΣΤΑΛΛΟ Ι.Κ.Ε.", "the title, before a dash")
plant("AFM", firm_afm, "the line under the title after \"Α.Φ.Μ.\"")
plant("ADDRESS", "Αγίου Δημητρίου 72", "the line under the title after \"Έδρα:\"")
plant("POSTAL_CODE", "546 33", "the line under the title, before the town")

staff = [("ΜΑΥΡΟΜΑΤΗ", "ΕΥΓΕΝΙΑ"), ("ΠΟΛΥΧΡΟΝΙΔΗΣ", "ΑΡΙΣΤΕΙΔΗΣ"), ("ΚΟΥΤΣΟΥΚΗ", "ΣΤΑΜΑΤΙΑ"),
         ("ΔΗΜΟΥΛΑΣ", "ΠΑΝΤΕΛΗΣ"), ("ΧΡΥΣΟΧΟΟΥ", "ΑΛΕΞΑΝΔΡΑ"), ("ΒΑΣΙΛΑΚΗΣ", "ΜΙΧΑΗΛ"),
         ("ΤΖΙΚΑ", "ΑΘΗΝΑ"), ("ΣΑΡΑΝΤΙΔΗΣ", "ΟΔΥΣΣΕΑΣ"), ("ΓΚΙΟΥΛΕΚΑ", "ΒΑΣΙΛΙΚΗ"), ("ΡΑΠΤΗΣ", "ΕΥΘΥΜΙΟΣ")]
totals = [0.0, 0, 0.0, 0.0]
for surname, given in staff:
    social = amka(rng)
    days = rng.randint(9, 25)
    wage = round(rng.uniform(38, 56), 2)
    gross = round(days * wage, 2)
    contributions = round(gross * 0.1387, 2)
    net = round(gross - contributions, 2)
    totals = [round(totals[0] + gross, 2), totals[1] + days, round(totals[2] + contributions, 2),
              round(totals[3] + net, 2)]
    rows.append(row(text_cell(surname, "ces"), text_cell(given, "ces"), text_cell(social, "ces"),
                    number_cell(gross, "cem"), number_cell(days, "cei"), number_cell(wage, "cem"),
                    number_cell(-contributions, "cet"), number_cell(net, "cem")))
    plant("NAME", surname, "surname cell of its own, capitals")
    plant("NAME", given, "given name cell of its own, capitals")
    plant("AMKA", social, "a text cell right before the gross pay")
    plant("AMOUNT", greek_amount(gross) + " €", "gross pay right after the ΑΜΚΑ, currency format")
    plant("AMOUNT", greek_amount(wage) + " €", "daily wage right after the days, currency format")
    plant("AMOUNT", greek_amount(contributions), "contributions, a trailing minus")
    plant("AMOUNT", greek_amount(net) + " €", "net pay, currency format")
rows.append(row(merged_cell("ΣΥΝΟΛΑ", 3, "ce2h"), number_cell(totals[0], "cem"), number_cell(totals[1], "cei"),
                text_cell("", "ces"), number_cell(-totals[2], "cet"), number_cell(totals[3], "cem")))
plant("AMOUNT", greek_amount(totals[0]) + " €", "totals row, currency format")
plant("AMOUNT", greek_amount(totals[2]), "totals row, a trailing minus")
plant("AMOUNT", greek_amount(totals[3]) + " €", "totals row, currency format")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Θεσσαλονίκη, 31/10/2025 — Συντάχθηκε από: Ροδάνθη Καλαϊτζίδου", 8, "ce0")))
plant("DATE", "31/10/2025", "line under the table after the place")
plant("NAME", "Ροδάνθη Καλαϊτζίδου", "line under the table after its label and a colon")

layout, master = page(True)
doc = spreadsheet("Μισθοδοσία", ["3.6cm", "3.2cm", "2.9cm", "3.3cm", "1.7cm", "2.8cm", "2.6cm", "3.0cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=cell_styles("9pt") + layout, page_layout=master)
doc = doc.replace("'DejaVu Sans'", "'DejaVu Sans Condensed'")
open("c7_calc_timesheet.fods", "w", encoding="utf-8").write(doc)
with open("c7_calc_timesheet.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
