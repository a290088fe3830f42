#!/usr/bin/python3
# Writes r_calc_refunds.fods, a municipality's list of fee refunds kept as a
# spreadsheet on a landscape page in 10 pt cells: the town column right after
# an IBAN column just wide enough for the IBAN written whole (so the town's
# text starts against its last figure), a one-line heading row, given name
# first, a date column and the refund in a Greek number format; and its
# planted values. The shell script beside it exports it to PDF with
# LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, date_cell, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

rng = random.Random(8821)
people = ["Αναστασία Γεωργιάδου", "Κυριάκος Μπαλάσκας", "Ελπίδα Σαρλή", "Στέφανος Κουτσούκος",
          "Φωτεινή Λαμπράκη", "Ιωάννης Καρυπίδης", "Δέσποινα Μαυρίδου", "Άγγελος Τσακίρογλου",
          "Μαρίνα Χριστοφόρου", "Γρηγόρης Ζαφειρίου"]
towns = ["Κατερίνη", "Λιτόχωρο", "Βέροια", "Νάουσα", "Σέρρες", "Δράμα", "Κιλκίς"]

layout, master = page(True)
rows = []
rows.append("<table:table-row>" + merged_cell("ΔΗΜΟΣ ΚΑΤΕΡΙΝΗΣ — ΕΠΙΣΤΡΟΦΕΣ ΤΕΛΩΝ 2025", 7, "cetl") +
            "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = ["Αρ.", "Ονοματεπώνυμο", "ΑΦΜ", "IBAN δικαιούχου", "Πόλη", "Ημ/νία", "Επιστροφή"]
rows.append("<table:table-row>" + "".join(merged_cell(t, 1) for t in head) + "</table:table-row>")
truth = []
day = datetime.date(2025, 3, 3)
for i, name in enumerate(people, 1):
    a = afm(rng)
    account = iban(rng).replace(" ", "")
    amount = round(rng.uniform(40, 900), 2)
    day += datetime.timedelta(days=rng.randint(1, 9))
    rows.append("<table:table-row>" + number_cell(i, "cei") + text_cell(name, "ces") + text_cell(a, "ces") +
                text_cell(account, "ces") + text_cell(rng.choice(towns), "ces") + date_cell(day) +
                number_cell(amount, "cep") + "</table:table-row>")
    truth += [{"kind": "NAME", "text": name, "how": "given name first, under a heading of one line"},
              {"kind": "AFM", "text": a, "how": "text cell under ΑΦΜ"},
              {"kind": "IBAN", "text": account, "how": "written whole, the town's cell against its last figure"},
              {"kind": "DATE", "text": day.strftime("%d/%m/%Y"), "how": "date cell"},
              {"kind": "AMOUNT", "text": greek_amount(amount), "how": "number cell without a currency sign"}]

doc = spreadsheet("Επιστροφές", ["1.0cm", "5.2cm", "2.4cm", "6.1cm", "2.6cm", "2.4cm", "2.6cm"],
                  rows, DATA_STYLES, cell_styles("10pt") + layout, master)
open("r_calc_refunds.fods", "w", encoding="utf-8").write(doc)
with open("r_calc_refunds.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
