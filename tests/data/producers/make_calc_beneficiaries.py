#!/usr/bin/python3
# Writes calc_beneficiaries.fods, a list of the beneficiaries of a payment
# run kept as a spreadsheet: a title merged over the table, label and value
# cells above it, a heading whose cells are written on two lines in one cell,
# names in capital and small letters (surname first), ΑΦΜ under "Α.Φ.Μ." as
# number cells, the IBAN written whole without blanks, a date cell, amounts
# in a Greek number format without a currency sign (a returned payment
# negative, in parentheses "(1.234,56)") and a currency column; and its
# planted values. The shell script beside it exports it to PDF with
# LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, date_cell, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

rng = random.Random(1209)
people = ["Αθανασίου Βασίλειος", "Μαυρομμάτη Ελπίδα", "Σιδηρόπουλος Παντελής", "Κυριακίδου Ζωή",
          "Νικολαΐδης Αριστείδης", "Χριστοδούλου Ιφιγένεια", "Παπανικολάου Γεράσιμος", "Δρόσου Αγλαΐα",
          "Καραμανλής Λεωνίδας", "Σταματοπούλου Ευανθία", "Οικονόμου Φίλιππος", "Μπαλτά Ασπασία",
          "Λαζαρίδης Ιορδάνης", "Τσιρίγου Μυρτώ", "Αναγνωστόπουλος Περικλής", "Ζαχαρίου Δανάη",
          "Γαλάνης Κυριάκος", "Πολυχρόνη Αντιγόνη", "Βερβέρης Ηλίας", "Καψάλη Ραλλού"]
reasons = ["Επίδομα θέρμανσης", "Επίδομα θέρμανσης", "Αποζημίωση μετακίνησης", "Επιστροφή εισφοράς"]

layout, master = page(False)
rows = []
rows.append("<table:table-row>" + merged_cell("ΔΗΜΟΣ ΑΜΑΡΟΥΣΙΟΥ — ΚΑΤΑΣΤΑΣΗ ΔΙΚΑΙΟΥΧΩΝ ΠΛΗΡΩΜΗΣ", 7, "cetl") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
credited = datetime.date(2025, 12, 15)
rows.append("<table:table-row>" + merged_cell("Ημ/νία πίστωσης:", 2, "ce0") + date_cell(credited, "ced0") + "</table:table-row>")
truth = [{"kind": "DATE", "text": credited.strftime("%d/%m/%Y"), "how": "date cell after its label cell, above the table"}]
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = ["Α/Α", "Ονοματεπώνυμο\nδικαιούχου", "Α.Φ.Μ.", "IBAN\nδικαιούχου", "Ημ/νία\nέγκρισης", "Ποσό\nπληρωμής", "Νόμ."]
rows.append("<table:table-row>" + "".join(merged_cell(t, 1) for t in head) + "</table:table-row>")
total = 0.0
for i, name in enumerate(people, 1):
    a = afm(rng)
    account = iban(rng).replace(" ", "")
    approved = credited - datetime.timedelta(days=rng.randint(4, 40))
    reason = rng.choice(reasons)
    amount = round(rng.uniform(120, 1450), 2)
    if i in (6, 14):
        amount = -amount
    total += amount
    rows.append("<table:table-row>" + number_cell(i, "cei") + text_cell(name, "ces") + number_cell(a, "cei") +
                text_cell(account, "ces") + date_cell(approved) + number_cell(amount, "cep") +
                text_cell("EUR", "cesc") + "</table:table-row>")
    truth += [{"kind": "NAME", "text": name, "how": "surname first, capital and small letters, under a two-line heading"},
              {"kind": "AFM", "text": a, "how": "number cell under Α.Φ.Μ."},
              {"kind": "IBAN", "text": account, "how": "written whole without blanks"},
              {"kind": "DATE", "text": approved.strftime("%d/%m/%Y"), "how": "date cell"},
              {"kind": "AMOUNT", "text": greek_amount(abs(amount)),
               "how": "negative number cell in parentheses" if amount < 0 else "number cell without a currency sign"}]
rows.append("<table:table-row>" + text_cell("", "ces") + text_cell("ΣΥΝΟΛΟ", "ceh") + text_cell("", "ces") +
            text_cell("", "ces") + text_cell("", "ces") + number_cell(round(total, 2), "cep") +
            text_cell("EUR", "cesc") + "</table:table-row>")
truth.append({"kind": "AMOUNT", "text": greek_amount(round(total, 2)), "how": "total row"})

doc = spreadsheet("Δικαιούχοι", ["0.9cm", "4.6cm", "2.0cm", "5.5cm", "2.0cm", "2.0cm", "1.2cm"],
                  rows, DATA_STYLES, cell_styles("9pt") + layout, master)
open("calc_beneficiaries.fods", "w", encoding="utf-8").write(doc)
with open("calc_beneficiaries.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
