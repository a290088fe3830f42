#!/usr/bin/python3
# Writes two lists of payees kept as spreadsheets, each with an IBAN column
# just wide enough for the IBAN written whole, and their planted values:
# t_calc_payees.fods, a landscape list in 11 pt cells whose town column
# follows the IBAN column (the town's text starts against its last figure),
# names surname first; t_calc_iban_amounts.fods, a portrait list in 9 pt
# cells whose IBAN column is followed by the amount, a number cell set to
# the right of its own column. The shell script beside them exports them to
# PDF with LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

people = ["Μπακογιάννη Σοφία", "Ραφαηλίδης Κλεάνθης", "Τσολάκη Αικατερίνη", "Γιαννόπουλος Μάρκος",
          "Ζερβού Αλεξάνδρα", "Κοντός Ευστάθιος", "Λιβανού Ειρήνη", "Μηλιώτης Χαράλαμπος",
          "Νταλάκα Παρασκευή", "Σγουρός Δημοσθένης", "Φιλίππου Ανθή", "Χαλκιάς Ηρακλής"]
towns = ["Ιωάννινα", "Άρτα", "Πρέβεζα", "Ηγουμενίτσα", "Κόνιτσα", "Μέτσοβο"]


def payees():
    rng = random.Random(6130)
    layout, master = page(True)
    rows = ["<table:table-row>" + merged_cell("ΠΕΡΙΦΕΡΕΙΑ ΗΠΕΙΡΟΥ — ΠΛΗΡΩΜΕΣ ΔΙΚΑΙΟΥΧΩΝ", 6, "cetl") +
            "</table:table-row>", "<table:table-row>" + text_cell("", "ce0") + "</table:table-row>"]
    head = ["Α/Α", "Δικαιούχος", "Α.Φ.Μ.", "IBAN", "Πόλη", "Ποσό"]
    rows.append("<table:table-row>" + "".join(merged_cell(t, 1) for t in head) + "</table:table-row>")
    truth = []
    for i, name in enumerate(people[:10], 1):
        a = afm(rng)
        account = iban(rng).replace(" ", "")
        amount = round(rng.uniform(80, 1900), 2)
        rows.append("<table:table-row>" + number_cell(i, "cei") + text_cell(name, "ces") + text_cell(a, "ces") +
                    text_cell(account, "ces") + text_cell(rng.choice(towns), "ces") +
                    number_cell(amount, "cep") + "</table:table-row>")
        truth += [{"kind": "NAME", "text": name, "how": "surname first"},
                  {"kind": "AFM", "text": a, "how": "text cell under Α.Φ.Μ."},
                  {"kind": "IBAN", "text": account, "how": "written whole, the town's cell against its last figure"},
                  {"kind": "AMOUNT", "text": greek_amount(amount), "how": "number cell without a currency sign"}]
    doc = spreadsheet("Πληρωμές", ["1.0cm", "5.4cm", "2.6cm", "6.7cm", "3.0cm", "2.6cm"],
                      rows, DATA_STYLES, cell_styles("11pt") + layout, master)
    return doc, truth


def amounts():
    rng = random.Random(7342)
    layout, master = page(False)
    rows = ["<table:table-row>" + merged_cell("ΣΥΛΛΟΓΟΣ ΓΟΝΕΩΝ — ΕΠΙΣΤΡΟΦΕΣ ΣΥΝΔΡΟΜΩΝ", 4, "cetl") +
            "</table:table-row>", "<table:table-row>" + text_cell("", "ce0") + "</table:table-row>"]
    head = ["Ονοματεπώνυμο", "Λογαριασμός IBAN", "Ποσό", "Πόλη"]
    rows.append("<table:table-row>" + "".join(merged_cell(t, 1) for t in head) + "</table:table-row>")
    truth = []
    for name in people:
        account = iban(rng).replace(" ", "")
        amount = round(rng.uniform(10000, 99000), 2)
        rows.append("<table:table-row>" + text_cell(name, "ces") + text_cell(account, "ces") +
                    number_cell(amount, "cep") + text_cell(rng.choice(towns), "ces") + "</table:table-row>")
        truth += [{"kind": "NAME", "text": name, "how": "surname first"},
                  {"kind": "IBAN", "text": account, "how": "written whole, the amount's figures at the right of the next cell"},
                  {"kind": "AMOUNT", "text": greek_amount(amount), "how": "number cell filling its cell"}]
    doc = spreadsheet("Επιστροφές", ["4.8cm", "5.5cm", "2.1cm", "2.8cm"],
                      rows, DATA_STYLES, cell_styles("9pt") + layout, master)
    return doc, truth


for name, make in (("t_calc_payees", payees), ("t_calc_iban_amounts", amounts)):
    doc, truth = make()
    open(f"{name}.fods", "w", encoding="utf-8").write(doc)
    with open(f"{name}.truth.json", "w", encoding="utf-8") as f:
        json.dump(truth, f, ensure_ascii=False, indent=1)
