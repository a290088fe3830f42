#!/usr/bin/python3
# Writes calc_transfers.fods, a card and transfer ledger kept as a
# spreadsheet (cell borders, a booking and a value date column, a narrow
# narrative column whose rows name the other party, given name first or
# surname first, many of them given names that a scan reads in Latin
# look-alikes, and a signed amount in a Greek currency format), and its
# planted values; the shell script beside it exports it to PDF with
# LibreOffice Calc.
import datetime
import json
import random

from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

rng = random.Random(3305)
holder = "ΕΙΡΗΝΗ ΜΑΝΩΛΑΚΗ"
holder_afm = afm(rng)
holder_iban = iban(rng)
people = [("ΑΝΝΑ", "ΚΑΡΑΓΙΑΝΝΗ"), ("ΜΑΡΙΑ", "ΤΖΑΝΕΤΟΥ"), ("ΚΑΤΕΡΙΝΑ", "ΠΕΤΡΟΥ"),
          ("ΜΑΡΙΝΑ", "ΧΑΤΖΗ"), ("ΕΛΕΝΗ", "ΒΛΑΧΟΥ"), ("ΑΓΓΕΛΙΚΗ", "ΣΑΡΡΗ"),
          ("ΝΙΚΟΛΑΟΣ", "ΖΑΦΕΙΡΙΟΥ")]
fixed = ["ΑΓΟΡΑ ΚΑΡΤΑΣ ΣΟΥΠΕΡ ΜΑΡΚΕΤ", "ΠΑΓΙΑ ΕΝΤΟΛΗ ΔΕΗ", "ΑΝΑΛΗΨΗ ΑΤΜ ΠΕΙΡΑΙΑ",
         "ΣΥΝΔΡΟΜΗ ΚΙΝΗΤΗΣ", "ΤΟΚΟΙ ΠΕΡΙΟΔΟΥ"]

rows = []
rows.append("<table:table-row>" + text_cell("ΚΑΡΤΕΛΑ ΚΙΝΗΣΕΩΝ — ΛΟΓΑΡΙΑΣΜΟΣ ΤΑΜΙΕΥΤΗΡΙΟΥ", "ce0") +
            "</table:table-row>")
truth = []
for label, value, kind, how in [("Πελάτης", holder, "NAME", "heading value cell"),
                                ("Α.Φ.Μ.", holder_afm, "AFM", "heading value cell, text cell"),
                                ("IBAN", holder_iban, "IBAN", "heading value cell")]:
    rows.append("<table:table-row>" + text_cell(label, "ceh") + text_cell(value) + "</table:table-row>")
    truth.append({"kind": kind, "text": value, "how": how})
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = ["Ημ. κίνησης", "Ημ. αξίας", "Περιγραφή", "Ποσό", "Υπόλοιπο"]
rows.append("<table:table-row>" + "".join(text_cell(t, "cew") for t in head) + "</table:table-row>")
balance = round(rng.uniform(800, 2500), 2)
day = datetime.date(2025, 3, 3)
for i in range(58):
    day += datetime.timedelta(days=rng.choice([0, 1, 2, 3]))
    value_day = day + datetime.timedelta(days=rng.choice([0, 0, 1]))
    booked, valued = day.strftime("%d/%m/%Y"), value_day.strftime("%d/%m/%Y")
    name = None
    if i % 3 == 1:
        given, surname = rng.choice(people)
        name = f"{given} {surname}" if rng.random() < 0.6 else f"{surname} {given}"
        pick = rng.random()
        if pick < 0.4:
            narrative, amount = "ΕΜΒΑΣΜΑ ΑΠΟ " + name, round(rng.uniform(30, 900), 2)
        elif pick < 0.6:
            narrative, amount = "ΕΝΟΙΚΙΟ " + name, -round(rng.uniform(200, 600), 2)
        else:
            narrative, amount = "ΜΕΤΑΦΟΡΑ ΣΕ " + name, -round(rng.uniform(15, 450), 2)
    else:
        narrative, amount = rng.choice(fixed), -round(rng.uniform(2, 140), 2)
    if balance + amount < 30:
        amount = abs(amount)
    balance = round(balance + amount, 2)
    rows.append("<table:table-row>" + text_cell(booked) + text_cell(valued) + text_cell(narrative) +
                number_cell(amount, "cem") + number_cell(balance, "cem") + "</table:table-row>")
    truth.append({"kind": "DATE", "text": booked, "how": "booking date cell, text DD/MM/YYYY"})
    if valued != booked:
        truth.append({"kind": "DATE", "text": valued, "how": "value date cell, text DD/MM/YYYY"})
    if name:
        truth.append({"kind": "NAME", "text": name, "how": "other party in the narrative cell"})
    sign = "-" if amount < 0 else ""
    truth.append({"kind": "AMOUNT", "text": greek_amount(abs(amount)) + " €",
                  "how": "signed amount cell, Greek format" + (" (" + sign + ")" if sign else "")})
    truth.append({"kind": "AMOUNT", "text": greek_amount(balance) + " €", "how": "balance cell, Greek format"})

doc = spreadsheet("Καρτέλα", ["2.2cm", "2.2cm", "7.8cm", "2.0cm", "2.3cm"], rows)
open("calc_transfers.fods", "w", encoding="utf-8").write(doc)
with open("calc_transfers.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
