#!/usr/bin/python3
# Writes ledger_calc.fods, a current account's movements kept as a
# spreadsheet in another layout than the bank statement beside it: the
# narrative first, then the value date, one signed amount column (debits
# with a minus sign) and the running balance, the cells ruled by mid-grey
# borders of half a point, a heading block above the table and fifty rows
# over two pages; and its planted values. The shell script beside it
# exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

rng = random.Random(3311)
holder = "ΠΑΝΑΓΙΩΤΗΣ ΛΙΑΚΟΠΟΥΛΟΣ"
holder_afm = afm(rng)
holder_iban = iban(rng)
people = ["ΕΥΑΓΓΕΛΙΑ ΜΠΟΥΡΑ", "ΧΑΡΑΛΑΜΠΟΣ ΖΑΦΕΙΡΙΟΥ", "ΔΕΣΠΟΙΝΑ ΚΑΡΑΓΙΑΝΝΗ",
          "ΣΠΥΡΙΔΩΝ ΘΕΟΧΑΡΗΣ", "ΙΩΑΝΝΑ ΠΕΤΡΙΔΟΥ"]
shops = ["ΠΛΗΡΩΜΗ ΚΑΡΤΑΣ ΣΟΥΠΕΡ ΜΑΡΚΕΤ", "ΠΛΗΡΩΜΗ ΛΟΓ. ΔΕΗ", "ΑΝΑΛΗΨΗ ΜΕΤΡΗΤΩΝ ΑΤΜ",
         "ΠΑΓΙΑ ΕΝΤΟΛΗ ΑΣΦΑΛΙΣΤΡΑ", "ΑΓΟΡΑ POS ΠΡΑΤΗΡΙΟ ΚΑΥΣΙΜΩΝ", "ΕΞΟΔΑ ΤΗΡΗΣΗΣ ΛΟΓΑΡΙΑΣΜΟΥ"]

rows = []
rows.append("<table:table-row>" + text_cell("ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ — ΚΙΝΗΣΕΙΣ ΤΡΕΧΟΥΜΕΝΟΥ ΛΟΓΑΡΙΑΣΜΟΥ", "ce0") +
            "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
truth = []
for label, value, kind, how in [("Πελάτης:", holder, "NAME", "heading value cell after its label cell"),
                                ("Α.Φ.Μ.:", holder_afm, "AFM", "heading value cell, text cell"),
                                ("Λογαριασμός IBAN:", holder_iban, "IBAN", "heading value cell, groups of 4")]:
    rows.append("<table:table-row>" + text_cell(label, "ce0") + text_cell(value, "ce0") + "</table:table-row>")
    truth.append({"kind": kind, "text": value, "how": how})
rows.append("<table:table-row>" + text_cell("Έως:", "ce0") + text_cell("30/11/2025", "ce0") +
            "</table:table-row>")
truth.append({"kind": "DATE", "text": "30/11/2025", "how": "heading value cell, the period's end"})
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = ["Περιγραφή κίνησης", "Ημ/νία αξίας", "Ποσό", "Υπόλοιπο"]
rows.append("<table:table-row>" + "".join(text_cell(t, "ceh") for t in head) + "</table:table-row>")

balance = round(rng.uniform(800, 2500), 2)
rows.append("<table:table-row>" + text_cell("ΥΠΟΛΟΙΠΟ ΜΕΤΑΦΟΡΑΣ") + text_cell("") + text_cell("") +
            number_cell(balance, "cem") + "</table:table-row>")
truth.append({"kind": "AMOUNT", "text": greek_amount(balance) + " €", "how": "balance carried over"})
day = datetime.date(2025, 10, 1)
for i in range(50):
    day += datetime.timedelta(days=rng.choice([0, 1, 1, 2]))
    dated = day.strftime("%d/%m/%Y")
    kind = rng.random()
    name = None
    if i % 17 == 6:
        narrative, amount = "ΜΙΣΘΟΣ ΚΑΠΑ ΝΑΥΤΙΛΙΑΚΗ Α.Ε.", round(rng.uniform(1200, 2100), 2)
    elif kind < 0.2:
        name = rng.choice(people)
        narrative, amount = "IRIS ΑΠΟ " + name, round(rng.uniform(30, 900), 2)
    elif kind < 0.38:
        name = rng.choice(people)
        narrative, amount = "ΕΜΒΑΣΜΑ ΣΕ " + name, -round(rng.uniform(15, 650), 2)
    else:
        narrative, amount = rng.choice(shops), -round(rng.uniform(2, 220), 2)
    if balance + amount < 40:
        amount, name = round(rng.uniform(600, 1100), 2), None
        narrative = "ΚΑΤΑΘΕΣΗ ΜΕΤΡΗΤΩΝ"
    balance = round(balance + amount, 2)
    rows.append("<table:table-row>" + text_cell(narrative) + text_cell(dated) + number_cell(amount, "cem") +
                number_cell(balance, "cem") + "</table:table-row>")
    if name:
        truth.append({"kind": "NAME", "text": name, "how": "counterparty at the narrative cell's end"})
    truth.append({"kind": "DATE", "text": dated, "how": "value date cell, text DD/MM/YYYY"})
    truth.append({"kind": "AMOUNT", "text": greek_amount(abs(amount)) + " €",
                  "how": "signed amount cell, Greek format" + (", after a minus sign" if amount < 0 else "")})
    truth.append({"kind": "AMOUNT", "text": greek_amount(balance) + " €", "how": "balance cell, Greek format"})

doc = spreadsheet("Λογαριασμός", ["8.6cm", "2.6cm", "2.6cm", "2.8cm"], rows)
# Borders of half a point in mid grey instead of the shared frame's hairlines.
doc = doc.replace('fo:border="0.06pt solid #000000"', 'fo:border="0.5pt solid #808080"')
open("ledger_calc.fods", "w", encoding="utf-8").write(doc)
with open("ledger_calc.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
