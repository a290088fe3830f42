#!/usr/bin/python3
# Writes c2_calc_payroll.fods, a small firm's monthly payroll list kept as a
# spreadsheet on a landscape page: one row per employee with the serial
# number, the surname and the given name in cells of their own, the ΑΦΜ and
# the ΑΜΚΑ in columns headed by their abbreviations, the days worked as a
# whole number, then the gross pay, the insurance deduction and the net pay
# in a plain Greek number format without a currency sign, and a totals row;
# and its planted values. The script beside it exports it to PDF with
# LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount

rng = random.Random(30817)
staff = [("ΒΛΑΧΟΓΙΑΝΝΗΣ", "ΑΝΔΡΕΑΣ"), ("ΚΟΥΤΣΟΥΜΠΑ", "ΕΙΡΗΝΗ"), ("ΣΤΑΥΡΟΠΟΥΛΟΣ", "ΜΙΧΑΗΛ"),
         ("ΤΣΙΡΙΓΩΤΗ", "ΑΓΛΑΪΑ"), ("ΜΑΡΓΑΡΙΤΗΣ", "ΚΩΝΣΤΑΝΤΙΝΟΣ"), ("ΦΙΛΙΠΠΑΚΗ", "ΣΤΥΛΙΑΝΗ"),
         ("ΧΑΤΖΗΔΑΚΗΣ", "ΠΡΟΚΟΠΗΣ"), ("ΛΙΑΚΟΥ", "ΘΕΟΔΩΡΑ"), ("ΡΟΥΣΣΟΣ", "ΟΔΥΣΣΕΑΣ"),
         ("ΖΑΦΕΙΡΙΟΥ", "ΠΗΝΕΛΟΠΗ")]
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row(merged_cell("ΞΥΛΟΥΡΓΕΙΑ ΛΑΡΙΣΑΣ Ο.Ε. — ΜΙΣΘΟΔΟΤΙΚΗ ΚΑΤΑΣΤΑΣΗ ΝΟΕΜΒΡΙΟΥ 2025", 9, "cetl")),
        row(merged_cell("Εργοδότης: ΑΦΜ 941604862 · Ηρώων Πολυτεχνείου 84, 412 22 Λάρισα", 9, "ces")),
        row(text_cell("", "ce0")),
        row(*[text_cell(t, "ce2h") for t in ["Α/Α", "Επώνυμο", "Όνομα", "ΑΦΜ", "ΑΜΚΑ", "Ημέρες",
                                             "Μικτές αποδοχές", "Κρατήσεις ΕΦΚΑ", "Καθαρές αποδοχές"]])]
plant("AFM", "941604862", "employer's line merged over the table, after \"ΑΦΜ\"")
plant("ADDRESS", "Ηρώων Πολυτεχνείου 84", "employer's line after a middle dot")
plant("POSTAL_CODE", "412 22", "employer's line after the street and a comma")
totals = [0.0, 0.0, 0.0]
for k, (surname, given) in enumerate(staff, 1):
    tax, social = afm(rng), amka(rng)
    days = rng.choice([25, 25, 25, 22, 18, 26])
    gross = round(rng.uniform(830, 2100) * days / 25, 2)
    dedu = round(gross * 0.1387, 2)
    net = round(gross - dedu, 2)
    for i, v in enumerate((gross, dedu, net)):
        totals[i] = round(totals[i] + v, 2)
    rows.append(row(text_cell(str(k), "cesc"), text_cell(surname, "ces"), text_cell(given, "ces"),
                    text_cell(tax, "cesc"), text_cell(social, "cesc"), number_cell(days, "cei"),
                    number_cell(gross, "cet"), number_cell(dedu, "cet"), number_cell(net, "cet")))
    plant("NAME", surname, "surname cell of its own under \"Επώνυμο\"")
    plant("NAME", given, "given name cell of its own under \"Όνομα\"")
    plant("AFM", tax, "column under \"ΑΦΜ\", a text cell")
    plant("AMKA", social, "column under \"ΑΜΚΑ\", a text cell beside the ΑΦΜ")
    plant("AMOUNT", greek_amount(gross), "gross pay after the days column, no currency sign")
    plant("AMOUNT", greek_amount(dedu), "deduction column, no currency sign")
    plant("AMOUNT", greek_amount(net), "net pay column, no currency sign")
rows.append(row(merged_cell("ΣΥΝΟΛΑ", 6, "ce2h"), *[number_cell(v, "cet") for v in totals]))
for v in totals:
    plant("AMOUNT", greek_amount(v), "totals row, no currency sign")

layout, master = page(True)
doc = spreadsheet("Μισθοδοσία", ["1.0cm", "3.6cm", "3.4cm", "2.5cm", "2.9cm", "1.6cm", "3.0cm", "3.0cm", "3.0cm"],
                  rows, data_styles=DATA_STYLES, cell_styles=cell_styles("9pt") + layout, page_layout=master)
open("c2_calc_payroll.fods", "w", encoding="utf-8").write(doc)
with open("c2_calc_payroll.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
