#!/usr/bin/python3
# Writes p_c_roster.fods, a shift roster kept as a spreadsheet: the surname
# and the given name in capitals in cells of their own, some surnames also
# common words or without a surname's ending beside short given names, the
# ΑΦΜ after them, the shift and the branch; the person in charge after a role
# label and its colon under the table; and its planted values. The shell
# script beside it exports it to PDF with LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, page
from fods import spreadsheet, text_cell
from idlist_values import afm

rng = random.Random(5307)
people = [("ΓΕΩΡΓΙΑΔΟΥ", "ΕΥΘΥΜΙΑ"), ("ΣΤΑΜΑ", "ΗΡΑ"), ("ΠΑΠΑ", "ΑΝΝΑ"), ("ΚΑΛΟΓΕΡΟΠΟΥΛΟΣ", "ΑΝΔΡΕΑΣ"),
          ("ΜΠΟΥΡΑ", "ΖΩΗ"), ("ΔΗΜΟΥ", "ΧΡΗΣΤΟΣ"), ("ΒΛΑΧΟΥ", "ΙΩΑΝΝΑ"), ("ΝΤΟΚΑ", "ΗΡΩ"),
          ("ΠΕΤΡΑΚΗΣ", "ΜΙΧΑΗΛ")]
shifts = ["Πρωινή", "Απογευματινή", "Νυχτερινή"]
branches = ["Κεντρικό", "Λιμάνι", "Αεροδρόμιο"]
small = "9pt"
layout, master = page(False)
rows = []
rows.append("<table:table-row>" + text_cell("ΠΡΟΓΡΑΜΜΑ ΒΑΡΔΙΩΝ ΙΟΥΛΙΟΥ 2025", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + "".join(text_cell(t, "ce2h") for t in
                                          ["Α/Α", "Επώνυμο", "Όνομα", "Α.Φ.Μ.", "Βάρδια", "Κατάστημα"]) +
            "</table:table-row>")
truth = []
for k, (surname, given) in enumerate(people, 1):
    tax = afm(rng)
    rows.append("<table:table-row>" + text_cell(str(k), "ces") + text_cell(surname, "ces") +
                text_cell(given, "ces") + text_cell(tax, "ces") + text_cell(rng.choice(shifts), "ces") +
                text_cell(rng.choice(branches), "ces") + "</table:table-row>")
    truth += [{"kind": "NAME", "text": surname, "how": "surname cell of its own, capitals"},
              {"kind": "NAME", "text": given, "how": "given-name cell of its own after the surname"},
              {"kind": "AFM", "text": tax, "how": "text cell under Α.Φ.Μ."}]
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("Υπεύθυνη καταστήματος: Έφη Μαυρίκη, εσωτ. 214", "ce0") +
            "</table:table-row>")
truth.append({"kind": "NAME", "text": "Έφη Μαυρίκη", "how": "after a role label and its colon under the table"})

doc = spreadsheet("Βάρδιες", ["1.0cm", "4.0cm", "3.2cm", "2.4cm", "3.0cm", "3.0cm"],
                  rows, DATA_STYLES, cell_styles(small) + layout, master)
open("p_c_roster.fods", "w", encoding="utf-8").write(doc)
with open("p_c_roster.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
