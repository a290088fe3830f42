#!/usr/bin/python3
# Writes calc_wide_bonus.fods, a bonus payment list kept as a landscape
# spreadsheet of nine columns printed small: the title merged over the whole
# width, a heading on two rows whose upper cells are merged over their groups
# ("Δικαιούχος", "Καταβολή"), the ΑΦΜ before the surname and the given name,
# the IBAN in groups of four before the ΑΜΚΑ, a date cell, the bonus in a
# Greek number format without a currency sign and a currency column; and its
# planted values. The shell script beside it exports it to PDF with
# LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, covered, date_cell, page, merged_cell
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount, iban

rng = random.Random(2417)
people = [("ΠΑΠΑΔΗΜΗΤΡΙΟΥ", "ΑΓΓΕΛΙΚΗ"), ("ΣΑΡΑΝΤΟΣ", "ΝΙΚΗΦΟΡΟΣ"), ("ΜΑΥΡΙΔΗΣ", "ΚΩΝΣΤΑΝΤΙΝΟΣ"),
          ("ΤΣΟΛΑΚΗ", "ΒΑΣΙΛΙΚΗ"), ("ΚΑΡΑΓΙΑΝΝΗΣ", "ΘΕΟΦΑΝΗΣ"), ("ΔΗΜΟΥ", "ΕΛΕΝΗ"),
          ("ΒΛΑΧΟΣ", "ΠΑΝΑΓΙΩΤΗΣ"), ("ΣΤΑΥΡΟΠΟΥΛΟΥ", "ΜΑΡΓΑΡΙΤΑ"), ("ΧΡΥΣΙΚΟΠΟΥΛΟΣ", "ΑΡΙΣΤΟΤΕΛΗΣ"),
          ("ΝΤΟΒΑ", "ΖΩΗ"), ("ΛΥΜΠΕΡΗΣ", "ΓΡΗΓΟΡΙΟΣ"), ("ΚΟΝΤΟΥ", "ΑΙΚΑΤΕΡΙΝΗ")]

small = "9pt"
layout, master = page(True)
rows = []
rows.append("<table:table-row>" + merged_cell("ΕΨΙΛΟΝ ΕΜΠΟΡΙΚΗ Ο.Ε. — ΚΑΤΑΣΤΑΣΗ ΚΑΤΑΒΟΛΗΣ ΠΡΟΣΘΕΤΗΣ ΑΜΟΙΒΗΣ 2025", 9, "cetl") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + merged_cell("Δικαιούχος", 3) +
            merged_cell("Τραπεζικός\nλογαριασμός", 1, rows=2) + merged_cell("Α.Μ.Κ.Α.", 1, rows=2) +
            merged_cell("Καταβολή", 2) + merged_cell("Ποσό", 1, rows=2) + merged_cell("Νόμισμα", 1, rows=2) +
            "</table:table-row>")
rows.append("<table:table-row>" + "".join(merged_cell(t, 1) for t in ["Α.Φ.Μ.", "Επώνυμο", "Όνομα"]) +
            covered(2) + "".join(merged_cell(t, 1) for t in ["Ημ/νία", "Τρόπος"]) + covered(2) +
            "</table:table-row>")
truth = []
paid = datetime.date(2025, 12, 19)
for surname, given in people:
    a, m, account = afm(rng), amka(rng), iban(rng)
    bonus = round(rng.uniform(180, 1600), 2)
    day = paid - datetime.timedelta(days=rng.choice([0, 0, 2, 5]))
    rows.append("<table:table-row>" + text_cell(a, "ces") + text_cell(surname, "ces") + text_cell(given, "ces") +
                text_cell(account, "ces") + text_cell(m, "ces") + date_cell(day) +
                text_cell(rng.choice(["Έμβασμα", "Κατάθεση"]), "ces") + number_cell(bonus, "cet") +
                text_cell("EUR", "cesc") + "</table:table-row>")
    truth += [{"kind": "AFM", "text": a, "how": "text cell under Α.Φ.Μ., the row's first"},
              {"kind": "NAME", "text": surname, "how": "surname cell of its own after the ΑΦΜ"},
              {"kind": "NAME", "text": given, "how": "given-name cell of its own after the surname"},
              {"kind": "IBAN", "text": account, "how": "groups of four under a two-line heading"},
              {"kind": "AMKA", "text": m, "how": "text cell under Α.Μ.Κ.Α., after the IBAN"},
              {"kind": "DATE", "text": day.strftime("%d/%m/%Y"), "how": "date cell, DD/MM/YYYY format"},
              {"kind": "AMOUNT", "text": greek_amount(bonus), "how": "number cell before the currency column"}]

doc = spreadsheet("Καταβολή", ["2.1cm", "3.5cm", "3.2cm", "6.3cm", "2.4cm", "2.1cm", "2.2cm", "2.0cm", "1.9cm"],
                  rows, DATA_STYLES, cell_styles(small) + layout, master)
open("calc_wide_bonus.fods", "w", encoding="utf-8").write(doc)
with open("calc_wide_bonus.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
