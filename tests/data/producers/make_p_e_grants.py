#!/usr/bin/python3
# Writes p_e_grants.fods, a list of the grants of a regional programme kept
# as a spreadsheet: a title over the table, a heading row whose cells stand
# on two lines beside cells of one line (the register number, the ΑΜΚΑ),
# names surname first, ΑΦΜ and ΑΜΚΑ as text cells, the IBAN written whole,
# the municipality under a heading of one line and the grant in a Greek number format; and its planted
# values. The shell script beside it exports it to PDF with LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount, iban

rng = random.Random(4417)
people = ["Κωστόπουλος Θεόδωρος", "Ανδρεάδου Μαργαρίτα", "Βλαχάκης Στυλιανός", "Ηλιοπούλου Χρυσάνθη",
          "Φραγκιάς Μιλτιάδης", "Σπυροπούλου Ευγενία", "Τζαννετάκης Ορέστης", "Μελετίου Καλλιόπη",
          "Ρουσάκης Παναγιώτης", "Δεληγιάννη Θεοπίστη", "Χατζή Νεκτάριος", "Πετροπούλου Ελένη",
          "Ξενάκης Φώτιος", "Λιάπη Ευτέρπη"]
towns = ["Πάτρα", "Αίγιο", "Πύργος", "Καλάβρυτα", "Αμαλιάδα"]

layout, master = page(False)
rows = []
rows.append("<table:table-row>" + merged_cell("ΠΕΡΙΦΕΡΕΙΑ ΔΥΤΙΚΗΣ ΕΛΛΑΔΑΣ — ΠΙΝΑΚΑΣ ΕΠΙΧΟΡΗΓΗΣΕΩΝ", 7, "cetl") +
            "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = ["Α/Α", "Επώνυμο και όνομα\nωφελούμενου", "Α.Φ.Μ.", "Α.Μ.Κ.Α.", "Λογαριασμός\nIBAN", "Δήμος",
        "Ποσό\nπληρωμής"]
rows.append("<table:table-row>" + "".join(merged_cell(t, 1) for t in head) + "</table:table-row>")
truth = []
total = 0.0
for i, name in enumerate(people, 1):
    a = afm(rng)
    m = amka(rng)
    account = iban(rng).replace(" ", "")
    amount = round(rng.uniform(300, 2400), 2)
    total += amount
    rows.append("<table:table-row>" + number_cell(i, "cei") + text_cell(name, "ces") + text_cell(a, "ces") +
                text_cell(m, "ces") + text_cell(account, "ces") + text_cell(rng.choice(towns), "ces") +
                number_cell(amount, "cep") + "</table:table-row>")
    truth += [{"kind": "NAME", "text": name, "how": "surname first under a heading of two lines"},
              {"kind": "AFM", "text": a, "how": "text cell under Α.Φ.Μ., a heading of one line"},
              {"kind": "AMKA", "text": m, "how": "text cell under Α.Μ.Κ.Α."},
              {"kind": "IBAN", "text": account, "how": "written whole without blanks"},
              {"kind": "AMOUNT", "text": greek_amount(amount), "how": "number cell without a currency sign"}]
rows.append("<table:table-row>" + text_cell("", "ces") + text_cell("ΣΥΝΟΛΟ", "ceh") + "".join(
    text_cell("", "ces") for _ in range(4)) + number_cell(round(total, 2), "cep") + "</table:table-row>")
truth.append({"kind": "AMOUNT", "text": greek_amount(round(total, 2)), "how": "total row"})

doc = spreadsheet("Επιχορηγήσεις", ["0.9cm", "4.0cm", "2.0cm", "2.4cm", "5.5cm", "1.8cm", "2.0cm"],
                  rows, DATA_STYLES, cell_styles("9pt") + layout, master)
open("p_e_grants.fods", "w", encoding="utf-8").write(doc)
with open("p_e_grants.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
