#!/usr/bin/python3
# Writes calc_staff.fods, a staff list kept as a spreadsheet (cell borders,
# a header row naming each column, a days column before the amount, number
# cells in a Greek currency format), and its planted values; the shell
# script beside it exports it to PDF with LibreOffice Calc.
import json

from fods import number_cell, spreadsheet, text_cell
from idlist_values import greek_amount

staff = [
    ("ΠΑΝΑΓΙΩΤΗΣ ΣΠΥΡΟΠΟΥΛΟΣ", "231860918", "21118709969", 25, 1482.35),
    ("ΕΛΕΝΗ ΜΠΑΚΟΠΟΥΛΟΥ", "526018151", "02096301664", 22, 1204.10),
    ("ΔΗΜΟΣΘΕΝΗΣ ΜΠΙΤΣΑΚΟΣ", "535181900", "07089386572", 250, 12345.67),
    ("ΑΝΑΣΤΑΣΙΑ ΧΑΛΚΙΑ", "575432317", "10098157497", 7, 204.10),
    ("ΕΥΣΤΑΘΙΟΣ ΓΚΙΟΚΑΣ", "418625273", "02115489557", 19, 987.00),
]


rows = []
rows.append("<table:table-row>" + text_cell("ΖΗΤΑ ΚΑΤΑΣΚΕΥΑΣΤΙΚΗ Α.Ε. — ΚΑΤΑΣΤΑΣΗ ΠΡΟΣΩΠΙΚΟΥ", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("Έδρα:", "ce0") + text_cell("Αγίου Δημητρίου 18, 546 30 Θεσσαλονίκη", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = ["Α/Α", "Ονοματεπώνυμο", "ΑΦΜ", "ΑΜΚΑ", "Ημέρες", "Ακαθάριστα"]
rows.append("<table:table-row>" + "".join(text_cell(t, "ceh") for t in head) + "</table:table-row>")
truth = [{"kind": "ADDRESS", "text": "Αγίου Δημητρίου 18", "how": "cell after its label cell"},
         {"kind": "POSTAL_CODE", "text": "546 30", "how": "same cell, after the street"}]
for i, (name, afm, amka, days, gross) in enumerate(staff, 1):
    rows.append("<table:table-row>" + number_cell(i, "cen") + text_cell(name) + text_cell(afm) +
                text_cell(amka) + number_cell(days, "cen") + number_cell(gross, "cem") +
                "</table:table-row>")
    truth += [{"kind": "NAME", "text": name, "how": "name column"},
              {"kind": "AFM", "text": afm, "how": "text cell under ΑΦΜ"},
              {"kind": "AMKA", "text": amka, "how": "text cell under ΑΜΚΑ"},
              {"kind": "AMOUNT", "text": greek_amount(gross) + " €", "how": "number cell after the days column"}]

doc = spreadsheet("Προσωπικό", ["1.2cm", "5.8cm", "2.6cm", "2.6cm", "1.8cm", "2.6cm"], rows)
open("calc_staff.fods", "w", encoding="utf-8").write(doc)
with open("calc_staff.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
