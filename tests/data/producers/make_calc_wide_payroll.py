#!/usr/bin/python3
# Writes calc_wide_payroll.fods, a payment sheet of a payroll kept as a
# landscape spreadsheet of ten columns: a title merged over the whole width,
# a heading on two rows whose upper cells are merged over their groups
# ("Στοιχεία εργαζομένου", "Αποδοχές"), surname and given name in cells of
# their own, ΑΦΜ under "Α.Φ.Μ.", ΑΜΚΑ, the IBAN in groups of four, a date
# cell, amounts in a Greek number format without a currency sign (the
# deductions negative, shown with a trailing minus as Calc writes
# "1.234,56-") and a currency column; and its planted values. The shell
# script beside it exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, covered, date_cell, page, merged_cell
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount, iban

rng = random.Random(1109)
people = [("ΧΑΤΖΗΔΑΚΗΣ", "ΕΜΜΑΝΟΥΗΛ"), ("ΣΠΑΝΟΥ", "ΑΝΑΣΤΑΣΙΑ"), ("ΚΑΛΟΓΕΡΟΠΟΥΛΟΣ", "ΔΙΟΝΥΣΙΟΣ"),
          ("ΜΠΕΚΙΑΡΗ", "ΣΤΥΛΙΑΝΗ"), ("ΖΑΦΕΙΡΙΟΥ", "ΧΑΡΑΛΑΜΠΟΣ"), ("ΠΕΤΡΟΠΟΥΛΟΥ", "ΕΥΤΥΧΙΑ"),
          ("ΚΟΥΡΚΟΥΛΑΣ", "ΑΠΟΣΤΟΛΟΣ"), ("ΛΙΑΚΟΥ", "ΠΗΝΕΛΟΠΗ"), ("ΤΖΑΝΕΤΑΚΗΣ", "ΜΙΛΤΙΑΔΗΣ"),
          ("ΓΚΙΚΑ", "ΘΕΟΔΩΡΑ"), ("ΡΑΠΤΗΣ", "ΣΠΥΡΙΔΩΝ"), ("ΦΡΑΓΚΟΥ", "ΜΑΡΙΑΝΘΗ"),
          ("ΑΛΕΞΟΠΟΥΛΟΣ", "ΕΥΣΤΑΘΙΟΣ"), ("ΒΟΥΛΓΑΡΗ", "ΚΑΛΛΙΟΠΗ")]

small = "9pt"
layout, master = page(True)
rows = []
rows.append("<table:table-row>" + merged_cell("ΔΕΛΤΑ ΚΑΤΑΣΚΕΥΑΣΤΙΚΗ Α.Ε. — ΚΑΤΑΣΤΑΣΗ ΠΛΗΡΩΜΗΣ ΑΠΟΔΟΧΩΝ ΝΟΕΜΒΡΙΟΥ 2025", 10, "cetl") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + merged_cell("Στοιχεία εργαζομένου", 4) +
            merged_cell("Τραπεζικός\nλογαριασμός", 1, rows=2) + merged_cell("Ημ/νία\nπληρωμής", 1, rows=2) +
            merged_cell("Αποδοχές", 3) + merged_cell("Νόμισμα", 1, rows=2) + "</table:table-row>")
rows.append("<table:table-row>" + "".join(merged_cell(t, 1) for t in ["Επώνυμο", "Όνομα", "Α.Φ.Μ.", "Α.Μ.Κ.Α."]) +
            covered(2) + "".join(merged_cell(t, 1) for t in ["Μικτά", "Κρατήσεις", "Καθαρά"]) + covered() +
            "</table:table-row>")
truth = []
paid = datetime.date(2025, 11, 28)
for surname, given in people:
    a, m, account = afm(rng), amka(rng), iban(rng)
    gross = round(rng.uniform(950, 3400), 2)
    held = round(gross * rng.uniform(0.16, 0.27), 2)
    net = round(gross - held, 2)
    day = paid - datetime.timedelta(days=rng.choice([0, 0, 1, 3]))
    rows.append("<table:table-row>" + text_cell(surname, "ces") + text_cell(given, "ces") + text_cell(a, "ces") +
                text_cell(m, "ces") + text_cell(account, "ces") + date_cell(day) + number_cell(gross, "cet") +
                number_cell(-held, "cet") + number_cell(net, "cet") + text_cell("EUR", "cesc") + "</table:table-row>")
    truth += [{"kind": "NAME", "text": surname, "how": "surname cell of its own, under a merged heading"},
              {"kind": "NAME", "text": given, "how": "given-name cell of its own after the surname"},
              {"kind": "AFM", "text": a, "how": "text cell under Α.Φ.Μ."},
              {"kind": "AMKA", "text": m, "how": "text cell under Α.Μ.Κ.Α."},
              {"kind": "IBAN", "text": account, "how": "groups of four under a two-line heading"},
              {"kind": "DATE", "text": day.strftime("%d/%m/%Y"), "how": "date cell, DD/MM/YYYY format"},
              {"kind": "AMOUNT", "text": greek_amount(gross), "how": "number cell without a currency sign"},
              {"kind": "AMOUNT", "text": greek_amount(held), "how": "negative number cell, trailing minus"},
              {"kind": "AMOUNT", "text": greek_amount(net), "how": "number cell before the currency column"}]

doc = spreadsheet("Πληρωμή", ["3.3cm", "2.6cm", "2.0cm", "2.4cm", "6.3cm", "2.1cm", "2.0cm", "2.0cm", "2.0cm", "1.9cm"],
                  rows, DATA_STYLES, cell_styles(small) + layout, master)
open("calc_wide_payroll.fods", "w", encoding="utf-8").write(doc)
with open("calc_wide_payroll.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
