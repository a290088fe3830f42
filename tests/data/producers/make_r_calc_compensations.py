#!/usr/bin/python3
# Writes r_calc_compensations.fods, a list of the compensations a
# municipality pays for crop damage, kept as a spreadsheet: a title over the
# table, a heading row whose cells stand on two lines beside cells of one
# line (the register number, the ΑΦΜ), names given name first, the ΑΦΜ as a
# text cell, the IBAN written whole against the village of the next cell,
# the compensation under a heading of two lines ("Ποσό" over
# "αποζημίωσης") in a Greek number format without a currency sign, and a
# total row; and its planted values. The shell script beside it exports it
# to PDF with LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

rng = random.Random(7351)
people = ["Γεώργιος Μπακάλης", "Σοφία Τσιάρα", "Ευάγγελος Κόντος", "Βασιλική Ραφαηλίδου",
          "Αθανάσιος Γκούμας", "Ελπίδα Μαυροματάκη", "Κωνσταντίνος Ζαφειρίου", "Μαρίνα Λιόλιου"]
villages = ["Τύρναβος", "Αμπελώνας", "Φάρσαλα", "Ελασσόνα"]

layout, master = page(False)
rows = []
rows.append("<table:table-row>" + merged_cell("ΔΗΜΟΣ ΤΥΡΝΑΒΟΥ — ΑΠΟΖΗΜΙΩΣΕΙΣ ΖΗΜΙΩΝ ΚΑΛΛΙΕΡΓΕΙΩΝ 2025", 6, "cetl") +
            "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = ["Α/Α", "Ονοματεπώνυμο\nπαραγωγού", "Α.Φ.Μ.", "Λογαριασμός\nIBAN", "Τοπική\nκοινότητα",
        "Ποσό\nαποζημίωσης"]
rows.append("<table:table-row>" + "".join(merged_cell(t, 1) for t in head) + "</table:table-row>")
truth = []
total = 0.0
for i, name in enumerate(people, 1):
    a = afm(rng)
    account = iban(rng).replace(" ", "")
    amount = round(rng.uniform(150, 3800), 2)
    total += amount
    rows.append("<table:table-row>" + number_cell(i, "cei") + text_cell(name, "ces") + text_cell(a, "ces") +
                text_cell(account, "ces") + text_cell(rng.choice(villages), "ces") +
                number_cell(amount, "cep") + "</table:table-row>")
    truth += [{"kind": "NAME", "text": name, "how": "given name first under a heading of two lines"},
              {"kind": "AFM", "text": a, "how": "text cell under Α.Φ.Μ., a heading of one line"},
              {"kind": "IBAN", "text": account, "how": "written whole without blanks against the village"},
              {"kind": "AMOUNT", "text": greek_amount(amount),
               "how": "number cell without a currency sign under a heading of two lines"}]
rows.append("<table:table-row>" + text_cell("", "ces") + text_cell("ΣΥΝΟΛΟ", "ceh") + "".join(
    text_cell("", "ces") for _ in range(3)) + number_cell(round(total, 2), "cep") + "</table:table-row>")
truth.append({"kind": "AMOUNT", "text": greek_amount(round(total, 2)),
              "how": "total row under a heading of two lines"})

doc = spreadsheet("Αποζημιώσεις", ["0.9cm", "4.4cm", "2.0cm", "5.4cm", "2.4cm", "2.9cm"],
                  rows, DATA_STYLES, cell_styles("9pt") + layout, master)
open("r_calc_compensations.fods", "w", encoding="utf-8").write(doc)
with open("r_calc_compensations.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
