#!/usr/bin/python3
# Writes statement_calc.fods, a bank statement kept as a spreadsheet (cell
# borders, a heading block of label and value cells, the date as a text
# cell, a wide narrative column, a debit and a credit column of which each
# row fills one, and a running balance in a Greek currency format, seventy
# rows over two pages), and its planted values; the shell script beside it
# exports it to PDF with LibreOffice Calc. Another name and seed on the
# command line ("make_statement_calc.py NAME SEED") write a statement of the
# same layout with other rows.
import datetime
import json
import random
import sys

from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

out = sys.argv[1] if len(sys.argv) > 2 else "statement_calc"
rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 2107)
holder = "ΣΤΑΥΡΟΥΛΑ ΚΟΥΤΣΟΥΜΠΑ"
holder_afm = afm(rng)
holder_iban = iban(rng)
people = ["ΝΙΚΗΤΑΣ ΒΑΡΒΕΡΗΣ", "ΑΙΚΑΤΕΡΙΝΗ ΣΤΑΜΟΥ", "ΓΡΗΓΟΡΙΟΣ ΣΤΕΡΓΙΟΥ",
          "ΦΩΤΕΙΝΗ ΜΑΥΡΙΔΟΥ", "ΑΘΑΝΑΣΙΟΣ ΚΟΝΤΟΣ", "ΒΑΣΙΛΙΚΗ ΤΡΙΑΝΤΗ"]
shops = ["ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ ΜΑΣΟΥΤΗΣ", "ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ ΚΑΥΣΙΜΑ ΒΡ", "ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ ΦΑΡΜΑΚΕΙΟ",
         "ΠΛΗΡΩΜΗ ΛΟΓ. ΕΥΔΑΠ", "ΠΛΗΡΩΜΗ ΛΟΓ. ΚΙΝΗΤΗΣ", "ΑΝΑΛΗΨΗ ΑΠΟ ΑΤΜ", "ΠΡΟΜΗΘΕΙΑ ΕΜΒΑΣΜΑΤΟΣ"]

rows = []
rows.append("<table:table-row>" + text_cell("ΤΡΑΠΕΖΑ ΙΟΝΙΟΥ Α.Ε. — ΑΝΤΙΓΡΑΦΟ ΚΙΝΗΣΗΣ ΛΟΓΑΡΙΑΣΜΟΥ", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
truth = []
for label, value, kind, how in [("Δικαιούχος:", holder, "NAME", "heading value cell after its label cell"),
                                ("ΑΦΜ:", holder_afm, "AFM", "heading value cell, text cell"),
                                ("IBAN:", holder_iban, "IBAN", "heading value cell, groups of 4")]:
    rows.append("<table:table-row>" + text_cell(label, "ce0") + text_cell(value, "ce0") + "</table:table-row>")
    truth.append({"kind": kind, "text": value, "how": how})
rows.append("<table:table-row>" + text_cell("Περίοδος:", "ce0") + text_cell("01/09/2025 - 31/10/2025", "ce0") + "</table:table-row>")
truth += [{"kind": "DATE", "text": "01/09/2025", "how": "period cell, first date"},
          {"kind": "DATE", "text": "31/10/2025", "how": "period cell, after a dash"}]
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = ["Ημερομηνία", "Αιτιολογία", "Χρέωση", "Πίστωση", "Υπόλοιπο"]
rows.append("<table:table-row>" + "".join(text_cell(t, "ceh") for t in head) + "</table:table-row>")

balance = round(rng.uniform(1500, 4000), 2)
rows.append("<table:table-row>" + text_cell("") + text_cell("ΑΡΧΙΚΟ ΥΠΟΛΟΙΠΟ") + text_cell("") +
            text_cell("") + number_cell(balance, "cem") + "</table:table-row>")
truth.append({"kind": "AMOUNT", "text": greek_amount(balance) + " €", "how": "opening balance cell"})
day = datetime.date(2025, 9, 1)
for i in range(62):
    day += datetime.timedelta(days=rng.choice([0, 1, 1, 2]))
    dated = day.strftime("%d/%m/%Y")
    kind = rng.random()
    name = None
    if i % 20 == 4:
        narrative, amount = "ΜΙΣΘΟΔΟΣΙΑ ΕΨΙΛΟΝ ΛΟΓΙΣΤΙΚΗ Ι.Κ.Ε.", round(rng.uniform(1400, 1900), 2)
    elif kind < 0.18:
        name = rng.choice(people)
        narrative, amount = "ΕΜΒΑΣΜΑ ΑΠΟ " + name, round(rng.uniform(40, 600), 2)
    elif kind < 0.36:
        name = rng.choice(people)
        narrative, amount = "ΜΕΤΑΦΟΡΑ ΣΕ " + name, -round(rng.uniform(20, 700), 2)
    else:
        narrative, amount = rng.choice(shops), -round(rng.uniform(3, 180), 2)
    if balance + amount < 50:
        amount = abs(amount)
    balance = round(balance + amount, 2)
    debit, credit = (number_cell(-amount, "cem"), text_cell("")) if amount < 0 else \
        (text_cell(""), number_cell(amount, "cem"))
    rows.append("<table:table-row>" + text_cell(dated) + text_cell(narrative) + debit + credit +
                number_cell(balance, "cem") + "</table:table-row>")
    truth.append({"kind": "DATE", "text": dated, "how": "date cell, text DD/MM/YYYY"})
    if name:
        truth.append({"kind": "NAME", "text": name, "how": "counterparty in the narrative cell, after a prefix"})
    truth.append({"kind": "AMOUNT", "text": greek_amount(abs(amount)) + " €",
                  "how": ("debit" if amount < 0 else "credit") + " number cell, Greek format"})
    truth.append({"kind": "AMOUNT", "text": greek_amount(balance) + " €", "how": "balance cell, Greek format"})

doc = spreadsheet("Κινήσεις", ["2.5cm", "7.4cm", "2.2cm", "2.2cm", "2.5cm"], rows)
open(out + ".fods", "w", encoding="utf-8").write(doc)
with open(out + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
