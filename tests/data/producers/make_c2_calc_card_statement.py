#!/usr/bin/python3
# Writes c2_calc_card_statement.fods, a credit card's monthly statement kept
# as a spreadsheet: the card holder's block as label cells with the values
# beside them (the card number grouped by four, the ΑΦΜ, the postal
# address in one cell), a shaded heading row, transaction and posting dates
# as date cells, the merchant, one signed amount column in a plain Greek
# number format whose negative part ends in a minus ("1.234,56-"), a
# running balance in the currency format, and a summary of the minimum
# payment and its due date under the table; and its planted values. The
# script beside it exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, date_cell, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban
from n_values import card

rng = random.Random(20612)
holder = "Ευστάθιος Παπαθανασίου"
holder_afm, holder_iban, holder_card = afm(rng), iban(rng), card(rng, "4")
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row(merged_cell("ΚΡΗΤΙΚΗ ΤΡΑΠΕΖΑ — ΑΝΑΛΥΤΙΚΗ ΚΑΤΑΣΤΑΣΗ ΠΙΣΤΩΤΙΚΗΣ ΚΑΡΤΑΣ", 6, "cetl")),
        row(text_cell("", "ce0"))]
for label, value, kind, how in [
        ("Κάτοχος", holder, "NAME", "label cell, the value merged over four cells beside it"),
        ("Αριθμός κάρτας", holder_card, "CARD_NUMBER", "label cell, the value grouped by four beside it"),
        ("ΑΦΜ", holder_afm, "AFM", "label cell without a colon, the value beside it"),
        ("Λογαριασμός χρέωσης", holder_iban, "IBAN", "label cell, the IBAN grouped by four beside it")]:
    rows.append(row(merged_cell(label, 2, "ceh"), merged_cell(value, 4, "ces")))
    plant(kind, value, how)
rows.append(row(merged_cell("Διεύθυνση", 2, "ceh"), merged_cell("Ιδομενέως 31, 712 02 Ηράκλειο", 4, "ces")))
plant("ADDRESS", "Ιδομενέως 31", "label cell, street before the postcode and town in one cell")
plant("POSTAL_CODE", "712 02", "after the street and a comma in the same cell")
rows.append(row(text_cell("", "ce0")))
rows.append(row(*[text_cell(t, "ce2h") for t in
                  ["Ημ. συναλλ.", "Ημ. καταχ.", "Περιγραφή", "Τόπος", "Ποσό", "Υπόλοιπο"]]))
merchants = [("ΣΟΥΠΕΡ ΜΑΡΚΕΤ ΧΑΛΚΙΑΔΑΚΗΣ", "ΗΡΑΚΛΕΙΟ", -1), ("ΚΑΥΣΙΜΑ ΕΚΟ", "ΓΟΥΡΝΕΣ", -1),
             ("ΠΛΗΡΩΜΗ - ΕΥΧΑΡΙΣΤΟΥΜΕ", "", 1), ("ΦΑΡΜΑΚΕΙΟ", "ΗΡΑΚΛΕΙΟ", -1),
             ("ΕΠΙΣΤΡΟΦΗ ΑΓΟΡΑΣ", "ΗΡΑΚΛΕΙΟ", 1), ("ΑΕΡΟΠΟΡΙΚΑ ΕΙΣΙΤΗΡΙΑ", "ΑΘΗΝΑ", -1),
             ("ΒΙΒΛΙΟΠΩΛΕΙΟ ΠΛΑΝΗΤΗΣ", "ΗΡΑΚΛΕΙΟ", -1), ("ΗΛΕΚΤΡΙΚΑ ΕΙΔΗ", "ΡΕΘΥΜΝΟ", -1),
             ("ΕΣΤΙΑΤΟΡΙΟ", "ΧΑΝΙΑ", -1)]
balance = round(rng.uniform(300, 900), 2)
day = datetime.date(2025, 11, 3)
rows.append(row(date_cell(day), text_cell("", "ces"), merged_cell("ΠΡΟΗΓΟΥΜΕΝΟ ΥΠΟΛΟΙΠΟ", 3, "ces"),
                number_cell(balance, "cem")))
plant("AMOUNT", greek_amount(balance) + " €", "opening balance, currency format")
for k in range(14):
    day += datetime.timedelta(days=rng.choice([1, 2, 2, 3]))
    posted = day + datetime.timedelta(days=rng.choice([1, 1, 2]))
    what, town, sign = rng.choice(merchants)
    amount = round(rng.uniform(250, 600) if sign > 0 and "ΠΛΗΡΩΜΗ" in what else (rng.uniform(20, 90) if sign > 0 else rng.uniform(6, 380)), 2)
    # On a card's statement a purchase raises the balance owed; a payment lowers it.
    balance = round(balance - sign * amount, 2)
    rows.append(row(date_cell(day), date_cell(posted), text_cell(what, "ces"), text_cell(town, "ces"),
                    number_cell(-sign * amount if sign > 0 else amount, "cet"), number_cell(balance, "cem")))
    plant("DATE", day.strftime("%d/%m/%Y"), "transaction date cell")
    plant("AMOUNT", greek_amount(amount), "signed amount column, a trailing minus on credits")
    plant("AMOUNT", greek_amount(balance) + " €", "running balance column, currency format")
rows.append(row(text_cell("", "ce0")))
minimum = round(max(30.0, balance * 0.03), 2)
due = day + datetime.timedelta(days=20)
rows.append(row(merged_cell("Νέο υπόλοιπο", 2, "ceh"), number_cell(balance, "cem")))
rows.append(row(merged_cell("Ελάχιστη καταβολή", 2, "ceh"), number_cell(minimum, "cem")))
rows.append(row(merged_cell("Ημερομηνία λήξης", 2, "ceh"), date_cell(due)))
plant("AMOUNT", greek_amount(balance) + " €", "summary under the table, label cell beside it")
plant("AMOUNT", greek_amount(minimum) + " €", "summary under the table, label cell beside it")
plant("DATE", due.strftime("%d/%m/%Y"), "summary under the table, date cell")

layout, master = page(False)
doc = spreadsheet("Κάρτα", ["2.4cm", "2.4cm", "5.4cm", "2.6cm", "2.6cm", "2.8cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=cell_styles("9pt") + layout, page_layout=master)
open("c2_calc_card_statement.fods", "w", encoding="utf-8").write(doc)
with open("c2_calc_card_statement.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
