#!/usr/bin/python3
# Writes c12_calc_seasonal_workers.fods, a citrus packing house's list of the
# season's day workers and what each is paid, kept as a workbook on a
# landscape page: the firm's name and ΑΦΜ, then its seat and telephone, each
# merged over the sheet, a grey heading row, then one row per worker with the
# surname and the given name in cells of their own in mixed case, the ΑΦΜ
# and the ΑΜΚΑ as text cells, the IBAN grouped by four, the days worked and
# the amount paid in a Greek currency format, a totals row, and the day of
# payment under the table; and its planted values. The script beside it
# saves the sheet as .xlsx and exports that workbook to PDF with LibreOffice
# Calc in a Greek locale.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount, iban

rng = random.Random(90417)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


firm_afm = afm(rng)
rows = [row(merged_cell(f"ΣΥΣΚΕΥΑΣΤΗΡΙΟ ΕΣΠΕΡΙΔΟΕΙΔΩΝ ΜΙΔΕΑΣ Α.Ε. · ΑΦΜ {firm_afm}", 8, "cetl")),
        row(merged_cell("Τριπόλεως 114, 212 00 Άργος · τηλ. 27510 62418", 8, "ce0")),
        row(merged_cell("Εποχικό προσωπικό συσκευασίας · Περίοδος 01/11/2025 - 30/11/2025", 8, "ce0")),
        row(text_cell("", "ce0"))]
plant("COMPANY_NAME", "ΣΥΣΚΕΥΑΣΤΗΡΙΟ ΕΣΠΕΡΙΔΟΕΙΔΩΝ ΜΙΔΕΑΣ Α.Ε.", "title line, bold, before \"· ΑΦΜ\"")
plant("AFM", firm_afm, "title line after \"ΑΦΜ\"")
plant("ADDRESS", "Τριπόλεως 114", "the line under the title, before a comma")
plant("POSTAL_CODE", "212 00", "the line under the title after the street and a comma, before the town")
plant("PHONE", "27510 62418", "the line under the title after \"τηλ.\"")
plant("DATE", "01/11/2025", "the period's line under the title, before a dash")
plant("DATE", "30/11/2025", "the period's line under the title, after a dash")
rows.append(row(*[text_cell(t, "ce2h") for t in ["Α/Α", "Επώνυμο", "Όνομα", "ΑΦΜ", "ΑΜΚΑ", "IBAN", "Ημέρες",
                                                   "Ποσό"]]))
workers = [("Μπαλαμώτης", "Σπυρίδων"), ("Τσιρίγου", "Παναγιώτα"), ("Κουρμπέτης", "Ανδρέας"),
           ("Λαζαρίδου", "Ελπίδα"), ("Γιαννακόπουλος", "Θεόδωρος"), ("Δρακοπούλου", "Ασημίνα"),
           ("Μαυραγάνης", "Φώτιος"), ("Ρεντζέπη", "Σταυρούλα"), ("Χριστοδούλου", "Ερμόλαος"),
           ("Καψάλη", "Μαρκέλλα"), ("Σταθόπουλος", "Κυριάκος"), ("Βελιβάση", "Ευανθία"),
           ("Ζαχαρίου", "Ορέστης"), ("Πετροπούλου", "Αγλαΐα")]
total = 0.0
for k, (surname, given) in enumerate(workers, 1):
    tax, social, account = afm(rng), amka(rng), iban(rng)
    days = rng.choice([26, 24, 22, 19, 25, 14, 21])
    pay = round(days * rng.choice([43.5, 45.0, 47.25, 49.8]), 2)
    total = round(total + pay, 2)
    rows.append(row(number_cell(k, "cei"), text_cell(surname, "ces"), text_cell(given, "ces"),
                    text_cell(tax, "cesc"), text_cell(social, "cesc"), text_cell(account, "ces"),
                    number_cell(days, "cei"), number_cell(pay, "cem")))
    plant("NAME", surname, "the surname column, mixed case")
    plant("NAME", given, "the given-name column beside the surname, mixed case")
    plant("AFM", tax, "a centred text cell under \"ΑΦΜ\"")
    plant("AMKA", social, "a centred text cell under \"ΑΜΚΑ\"")
    plant("IBAN", account, "a text cell under \"IBAN\", grouped by four")
    plant("AMOUNT", greek_amount(pay) + " €", "the last column under \"Ποσό\", after the days column")
rows.append(row(merged_cell("ΣΥΝΟΛΟ", 7, "ce2h"), number_cell(total, "cem")))
plant("AMOUNT", greek_amount(total) + " €", "the totals row under \"Ποσό\"")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Ημερομηνία πληρωμής: 05/12/2025 · Συντάχθηκε από: Ροδάνθη Καλλέργη", 8, "ce0")))
plant("DATE", "05/12/2025", "a line under the table after \"Ημερομηνία πληρωμής:\"")
plant("NAME", "Ροδάνθη Καλλέργη", "a line under the table after \"Συντάχθηκε από:\"")

layout, master = page(True)
doc = spreadsheet("Εποχικοί", ["1.1cm", "3.6cm", "2.8cm", "2.4cm", "2.8cm", "7.4cm", "1.7cm", "2.8cm"],
                  rows, data_styles=DATA_STYLES, cell_styles=cell_styles("9pt") + layout, page_layout=master)
open("c12_calc_seasonal_workers.fods", "w", encoding="utf-8").write(doc)
with open("c12_calc_seasonal_workers.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
