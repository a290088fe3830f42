#!/usr/bin/python3
# Writes payroll_calc.fods, a payroll sheet kept as a spreadsheet (cell
# borders, the name heading centred over its wide column, the row numbers
# right-aligned against the name cell after them, names in capitals, ΑΦΜ and
# ΑΜΚΑ as text cells, a Greek currency format), and its planted values; the
# shell script beside it exports it to PDF with LibreOffice Calc.
import json
import random

from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount

rng = random.Random(1108)
names = ["ΓΕΩΡΓΙΑΔΗΣ ΝΙΚΟΛΑΟΣ", "ΠΑΠΑΘΑΝΑΣΙΟΥ ΔΕΣΠΟΙΝΑ", "ΛΑΜΠΡΟΠΟΥΛΟΣ ΚΩΝΣΤΑΝΤΙΝΟΣ",
         "ΒΛΑΧΟΥ ΣΟΦΙΑ", "ΤΣΟΥΚΑΛΑΣ ΠΕΤΡΟΣ", "ΚΑΡΑΓΙΑΝΝΗ ΧΡΥΣΟΥΛΑ", "ΜΙΧΑΗΛΙΔΗΣ ΣΤΕΦΑΝΟΣ",
         "ΔΗΜΟΠΟΥΛΟΥ ΓΕΩΡΓΙΑ", "ΣΑΡΡΗΣ ΘΕΟΔΩΡΟΣ", "ΑΝΤΩΝΙΑΔΟΥ ΕΛΕΝΗ"]

rows = []
rows.append("<table:table-row>" + text_cell("ΒΗΤΑ ΕΜΠΟΡΙΚΗ Ε.Π.Ε. — ΜΙΣΘΟΔΟΣΙΑ ΟΚΤΩΒΡΙΟΥ 2025", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = [("Α/Α", "ceh"), ("Ονοματεπώνυμο", "cec"), ("ΑΦΜ", "ceh"), ("ΑΜΚΑ", "ceh"), ("Καθαρά", "ceh")]
rows.append("<table:table-row>" + "".join(text_cell(t, s) for t, s in head) + "</table:table-row>")
truth = []
for i, name in enumerate(names, 1):
    a, m = afm(rng), amka(rng)
    gross = round(rng.uniform(900, 3200), 2)
    rows.append("<table:table-row>" + number_cell(i, "cen") + text_cell(name) + text_cell(a) +
                text_cell(m) + number_cell(gross, "cem") + "</table:table-row>")
    truth += [{"kind": "NAME", "text": name, "how": "cell under a centred name heading, after the row number"},
              {"kind": "AFM", "text": a, "how": "text cell under ΑΦΜ"},
              {"kind": "AMKA", "text": m, "how": "text cell under ΑΜΚΑ"},
              {"kind": "AMOUNT", "text": greek_amount(gross) + " €", "how": "number cell after the ΑΜΚΑ"}]

doc = spreadsheet("Μισθοδοσία", ["1.0cm", "7.5cm", "2.6cm", "2.8cm", "2.8cm"], rows)
open("payroll_calc.fods", "w", encoding="utf-8").write(doc)
with open("payroll_calc.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
