#!/usr/bin/python3
# Writes p_f_wide_claims.fods, a list of sickness allowance claims kept as a
# landscape spreadsheet of nine columns printed small (8 pt): the title
# merged over the whole width, a heading on two rows whose upper cells are
# merged over their groups ("Ασφαλισμένος", "Επίδομα"), a row number, the
# surname and the given name, the ΑΜΚΑ before the ΑΦΜ, the claim's date,
# the days paid, the allowance in a Greek number format without a currency
# sign and a currency column; and its planted values. The shell script
# beside it exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, covered, date_cell, page, merged_cell
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount

rng = random.Random(9031)
people = [("ΑΝΤΩΝΙΟΥ", "ΔΕΣΠΟΙΝΑ"), ("ΜΑΚΡΗΣ", "ΣΤΑΥΡΟΣ"), ("ΠΕΤΡΙΔΟΥ", "ΧΡΥΣΟΥΛΑ"),
          ("ΖΑΧΑΡΑΚΗΣ", "ΜΙΧΑΗΛ"), ("ΚΥΡΙΑΚΟΥ", "ΑΝΝΑ"), ("ΣΙΔΕΡΗΣ", "ΠΑΥΛΟΣ"),
          ("ΓΕΩΡΓΑΚΟΠΟΥΛΟΥ", "ΕΙΡΗΝΗ"), ("ΦΩΤΙΟΥ", "ΝΙΚΟΛΑΟΣ"), ("ΚΑΡΑΛΗ", "ΣΟΦΙΑ"),
          ("ΜΠΑΚΑΛΗΣ", "ΘΩΜΑΣ"), ("ΡΟΥΣΣΟΥ", "ΜΑΡΙΝΑ")]

small = "8pt"
layout, master = page(True)
rows = []
rows.append("<table:table-row>" + merged_cell("ΤΑΜΕΙΟ ΒΟΡΕΙΟΥ ΤΟΜΕΑ — ΕΠΙΔΟΜΑΤΑ ΑΣΘΕΝΕΙΑΣ 11/2025", 9, "cetl") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + merged_cell("Α/Α", 1, rows=2) + merged_cell("Ασφαλισμένος", 2) +
            merged_cell("Α.Μ.Κ.Α.", 1, rows=2) + merged_cell("Α.Φ.Μ.", 1, rows=2) +
            merged_cell("Επίδομα", 3) + merged_cell("Νόμισμα", 1, rows=2) + "</table:table-row>")
rows.append("<table:table-row>" + covered(1) + "".join(merged_cell(t, 1) for t in ["Επώνυμο", "Όνομα"]) +
            covered(2) + "".join(merged_cell(t, 1) for t in ["Ημ/νία", "Ημέρες", "Ποσό"]) + covered(1) +
            "</table:table-row>")
truth = []
claimed = datetime.date(2025, 11, 27)
for n, (surname, given) in enumerate(people, 1):
    a, m = afm(rng), amka(rng)
    days = rng.randint(3, 20)
    allowance = round(days * rng.uniform(18, 42), 2)
    day = claimed - datetime.timedelta(days=rng.choice([0, 1, 3, 6]))
    rows.append("<table:table-row>" + text_cell(str(n), "cesc") + text_cell(surname, "ces") + text_cell(given, "ces") +
                text_cell(m, "ces") + text_cell(a, "ces") + date_cell(day) + text_cell(str(days), "cesc") +
                number_cell(allowance, "cet") + text_cell("EUR", "cesc") + "</table:table-row>")
    truth += [{"kind": "NAME", "text": surname, "how": "surname cell after the row number"},
              {"kind": "NAME", "text": given, "how": "given-name cell after the surname"},
              {"kind": "AMKA", "text": m, "how": "text cell under Α.Μ.Κ.Α., after the given name"},
              {"kind": "AFM", "text": a, "how": "text cell under Α.Φ.Μ., after the ΑΜΚΑ"},
              {"kind": "DATE", "text": day.strftime("%d/%m/%Y"), "how": "date cell, DD/MM/YYYY format"},
              {"kind": "AMOUNT", "text": greek_amount(allowance), "how": "number cell before the currency column"}]

doc = spreadsheet("Επιδόματα", ["1.1cm", "3.9cm", "3.0cm", "2.6cm", "2.3cm", "2.1cm", "1.6cm", "2.0cm", "1.8cm"],
                  rows, DATA_STYLES, cell_styles(small) + layout, master)
open("p_f_wide_claims.fods", "w", encoding="utf-8").write(doc)
with open("p_f_wide_claims.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
