#!/usr/bin/python3
# Writes c4_calc_club_dues.fods, a cultural association's list of its
# members' yearly dues kept as a spreadsheet on a portrait page: the
# association's name merged over the table, its seat and e-mail on the line
# under it, the treasurer's line, then one row per member with the running
# number, the member's given name and surname in one cell (given name first,
# small letters), the ΑΦΜ as a number cell without grouping, the mobile
# written in three groups, the yearly subscription in the currency format,
# the day it was paid as a date cell (empty when unpaid) and what is still
# owed with a trailing minus in the plain Greek number format, and a totals
# row; and its planted values. The script beside it exports it to PDF with
# LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, date_cell, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount

rng = random.Random(77120)
members = ["Ευτέρπη Λαζαρίδου", "Κωνσταντίνος Μπέλλος", "Ζωή Αργυροπούλου", "Πρόδρομος Ξανθάκης",
           "Ισμήνη Τριανταφύλλου", "Αριστοτέλης Κουρτέσης", "Χαρίκλεια Ντόκου", "Νεκτάριος Σπανός",
           "Ολυμπία Γεροντίδου", "Θεμιστοκλής Βαρδάκης", "Αγγελική Πρωτοψάλτη", "Στυλιανός Μαυρογένης",
           "Φανή Κοτσώνη"]
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def mobile():
    digits = "69" + str(rng.choice([3, 4, 7, 8, 9])) + "".join(str(rng.randint(0, 9)) for _ in range(7))
    return f"{digits[:4]} {digits[4:7]} {digits[7:]}"


rows = [row(merged_cell("ΠΟΛΙΤΙΣΤΙΚΟΣ ΣΥΛΛΟΓΟΣ «Ο ΑΡΙΩΝ» — ΣΥΝΔΡΟΜΕΣ ΜΕΛΩΝ 2025", 7, "cetl")),
        row(merged_cell("Έδρα: Παπαναστασίου 63, 221 31 Τρίπολη · syllogos.arion@postbox.gr", 7, "ce0")),
        row(merged_cell("Ταμίας: Βασίλειος Κανελλόπουλος, τηλ. 2710 234 518", 7, "ce0")),
        row(text_cell("", "ce0")),
        row(*[text_cell(t, "ce2h") for t in ["Α/Α", "Ονοματεπώνυμο", "ΑΦΜ", "Κινητό", "Συνδρομή",
                                             "Εξοφλήθηκε", "Οφειλή"]])]
plant("ADDRESS", "Παπαναστασίου 63", "the seat's line under the title, after \"Έδρα:\"")
plant("POSTAL_CODE", "221 31", "the seat's line, after the street and a comma")
plant("EMAIL", "syllogos.arion@postbox.gr", "the seat's line after a middle dot")
plant("NAME", "Βασίλειος Κανελλόπουλος", "the treasurer's line after \"Ταμίας:\"")
plant("PHONE", "2710 234 518", "the treasurer's line after \"τηλ.\"")
totals = [0.0, 0.0]
for k, name in enumerate(members, 1):
    tax, phone = afm(rng), mobile()
    fee = rng.choice([30.0, 30.0, 45.0, 60.0, 120.0])
    paid = rng.random() < 0.7
    owed = 0.0 if paid else fee
    if not paid and rng.random() < 0.5:
        owed = round(fee / 2, 2)
    totals[0] = round(totals[0] + fee, 2)
    totals[1] = round(totals[1] + owed, 2)
    when = datetime.date(2025, rng.randint(1, 11), rng.randint(1, 28))
    rows.append(row(number_cell(k, "cei"), text_cell(name, "ces"), number_cell(int(tax), "cei"),
                    text_cell(phone, "cesc"), number_cell(fee, "cem"),
                    date_cell(when) if paid else text_cell("", "ces"), number_cell(-owed, "cet")))
    plant("NAME", name, "full name in one cell, given name first")
    plant("AFM", tax, "a number cell under \"ΑΦΜ\", no grouping")
    plant("PHONE", phone, "mobile column, three groups")
    plant("AMOUNT", greek_amount(fee) + " €", "subscription column, currency format")
    if paid:
        plant("DATE", when.strftime("%d/%m/%Y"), "day of payment, a date cell")
    if owed:
        plant("AMOUNT", greek_amount(owed), "owed column, a trailing minus, no currency sign")
rows.append(row(merged_cell("ΣΥΝΟΛΟ", 4, "ce2h"), number_cell(totals[0], "cem"), text_cell("", "ces"),
                number_cell(-totals[1], "cet")))
plant("AMOUNT", greek_amount(totals[0]) + " €", "totals row, currency format")
plant("AMOUNT", greek_amount(totals[1]), "totals row, a trailing minus")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Τρίπολη, 15/12/2025", 7, "ce0")))
plant("DATE", "15/12/2025", "place and date under the table")

layout, master = page(False)
doc = spreadsheet("Συνδρομές", ["1.0cm", "5.4cm", "2.4cm", "3.0cm", "2.4cm", "2.4cm", "2.0cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=cell_styles("9.5pt") + layout, page_layout=master)
open("c4_calc_club_dues.fods", "w", encoding="utf-8").write(doc)
with open("c4_calc_club_dues.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
