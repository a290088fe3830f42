#!/usr/bin/python3
# Writes calc_rent_ledger.fods, a tenant's rent and utilities ledger kept as
# a spreadsheet: three label and value cells over the table (the tenant's
# name, social security number and IBAN, in the table's first two columns),
# one blank row, then a ruled table of a date, a narrative naming the payer
# or payee, a debit and a credit column (one of them blank on each row) and
# the balance, long enough to run onto a second page that opens without the
# header row; and its planted values. The shell script beside it exports it
# to PDF with LibreOffice Calc.
import datetime
import json
import random

from fods import number_cell, spreadsheet, text_cell
from idlist_values import amka, greek_amount, iban

rng = random.Random(8114)
tenant = "ΔΗΜΗΤΡΑ ΚΟΝΤΟΓΙΑΝΝΗ"
tenant_amka = amka(rng)
tenant_iban = iban(rng)
people = [("ΣΤΑΥΡΟΣ", "ΛΙΑΚΟΣ"), ("ΒΑΣΙΛΙΚΗ", "ΡΗΓΑ"), ("ΘΕΟΔΩΡΟΣ", "ΜΠΑΚΑΣ"),
          ("ΦΩΤΕΙΝΗ", "ΣΤΑΜΟΥ"), ("ΠΑΝΑΓΙΩΤΗΣ", "ΚΟΥΡΤΗΣ")]
fixed = ["ΛΟΓΑΡΙΑΣΜΟΣ ΥΔΡΕΥΣΗΣ", "ΚΟΙΝΟΧΡΗΣΤΑ ΠΟΛΥΚΑΤΟΙΚΙΑΣ", "ΠΡΟΜΗΘΕΙΑ ΤΡΑΠΕΖΑΣ",
         "ΠΛΗΡΩΜΗ ΡΕΥΜΑΤΟΣ", "ΤΕΛΗ ΚΥΚΛΟΦΟΡΙΑΣ"]

rows = []
rows.append("<table:table-row>" + text_cell("ΜΙΣΘΩΤΗΡΙΟ — ΚΑΡΤΕΛΑ ΠΛΗΡΩΜΩΝ ΕΝΟΙΚΙΟΥ", "ce0") +
            "</table:table-row>")
truth = []
for label, value, kind, how in [("Μισθωτής", tenant, "NAME", "heading value cell"),
                                ("Α.Μ.Κ.Α.", tenant_amka, "AMKA", "heading value cell, text cell"),
                                ("IBAN", tenant_iban, "IBAN", "heading value cell")]:
    rows.append("<table:table-row>" + text_cell(label, "ceh") + text_cell(value) + "</table:table-row>")
    truth.append({"kind": kind, "text": value, "how": how})
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = ["Ημερομηνία", "Αιτιολογία", "Χρέωση", "Πίστωση", "Υπόλοιπο"]
rows.append("<table:table-row>" + "".join(text_cell(t, "cew") for t in head) + "</table:table-row>")
balance = round(rng.uniform(300, 1200), 2)
day = datetime.date(2025, 1, 7)
for i in range(64):
    day += datetime.timedelta(days=rng.choice([1, 2, 3, 4]))
    booked = day.strftime("%d/%m/%Y")
    name = None
    if i % 4 == 2:
        given, surname = rng.choice(people)
        name = f"{surname} {given}" if rng.random() < 0.5 else f"{given} {surname}"
        if rng.random() < 0.5:
            narrative, amount = "ΚΑΤΑΘΕΣΗ " + name, round(rng.uniform(150, 800), 2)
        else:
            narrative, amount = "ΕΝΟΙΚΙΟ ΠΡΟΣ " + name, -round(rng.uniform(250, 650), 2)
    else:
        narrative, amount = rng.choice(fixed), -round(rng.uniform(3, 160), 2)
    if balance + amount < 40:
        amount = abs(amount)
    balance = round(balance + amount, 2)
    debit = number_cell(-amount, "cem") if amount < 0 else text_cell("")
    credit = number_cell(amount, "cem") if amount > 0 else text_cell("")
    rows.append("<table:table-row>" + text_cell(booked) + text_cell(narrative) + debit + credit +
                number_cell(balance, "cem") + "</table:table-row>")
    truth.append({"kind": "DATE", "text": booked, "how": "date cell, text DD/MM/YYYY"})
    if name:
        truth.append({"kind": "NAME", "text": name, "how": "other party in the narrative cell"})
    truth.append({"kind": "AMOUNT", "text": greek_amount(abs(amount)) + " €",
                  "how": ("debit" if amount < 0 else "credit") + " cell, Greek format"})
    truth.append({"kind": "AMOUNT", "text": greek_amount(balance) + " €", "how": "balance cell, Greek format"})

doc = spreadsheet("Ενοίκιο", ["2.4cm", "6.6cm", "2.4cm", "2.4cm", "2.6cm"], rows)
open("calc_rent_ledger.fods", "w", encoding="utf-8").write(doc)
with open("calc_rent_ledger.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
