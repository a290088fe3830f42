#!/usr/bin/python3
# Writes c6_calc_savings_account.fods, a cooperative bank's statement of a
# savings account kept as a spreadsheet in a serif face on a landscape
# page: the bank's name merged over the table, the holders' particulars in
# two columns of label and value cells (two joint holders, full names
# surname first, their ΑΦΜ, the address with the postcode, the account's
# IBAN and a mobile), then one row per movement with the day and the value
# day as date cells, a description, the debit and the credit in columns of
# their own in the currency format (the other left empty) and the balance
# after it; a totals row of the debits and the credits and the interest of
# the period under it; and its planted values. The script beside it exports
# it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, date_cell, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

rng = random.Random(58816)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


first_afm, second_afm = afm(rng), afm(rng)
account = iban(rng)
rows = [row(merged_cell("ΣΥΝΕΤΑΙΡΙΣΤΙΚΗ ΤΡΑΠΕΖΑ ΚΑΡΔΙΤΣΑΣ · Λογαριασμός ταμιευτηρίου", 7, "cetl")),
        row(merged_cell("Περίοδος 01/07/2025 – 30/09/2025", 7, "ce0")),
        row(text_cell("", "ce0"))]
pairs = [("Α΄ δικαιούχος", "ΤΣΙΟΥΜΑΣ ΑΡΙΣΤΕΙΔΗΣ", "Α.Φ.Μ.", first_afm),
         ("Β΄ δικαιούχος", "ΤΣΙΟΥΜΑ ΒΑΣΙΛΙΚΗ", "Α.Φ.Μ.", second_afm),
         ("Διεύθυνση", "Ταβρόπου 74, 431 32 Καρδίτσα", "Κινητό", "6972 615 038"),
         ("IBAN", account, "", "")]
for left, lvalue, right, rvalue in pairs:
    cells = [text_cell(left, "ceh"), merged_cell(lvalue, 3, "ces")]
    if right:
        cells += [text_cell(right, "ceh"), merged_cell(rvalue, 2, "ces")]
    rows.append(row(*cells))
plant("NAME", "ΤΣΙΟΥΜΑΣ ΑΡΙΣΤΕΙΔΗΣ", "holders' block, a value cell after its label, surname first")
plant("AFM", first_afm, "holders' block, the right column after \"Α.Φ.Μ.\"")
plant("NAME", "ΤΣΙΟΥΜΑ ΒΑΣΙΛΙΚΗ", "holders' block, the second holder's line")
plant("AFM", second_afm, "holders' block, the right column of the second holder's line")
plant("ADDRESS", "Ταβρόπου 74", "holders' block, the address cell before a comma")
plant("POSTAL_CODE", "431 32", "holders' block, after the street and a comma")
plant("PHONE", "6972 615 038", "holders' block, the right column after \"Κινητό\"")
plant("IBAN", account, "holders' block, grouped by four after \"IBAN\"")
rows.append(row(text_cell("", "ce0")))
rows.append(row(text_cell("Ημερομηνία", "ce2h"), text_cell("Ημ/νία αξίας", "ce2h"),
                merged_cell("Περιγραφή", 2, "ce2h"),
                *[text_cell(t, "ce2h") for t in ["Χρέωση", "Πίστωση", "Υπόλοιπο"]]))

balance = round(rng.uniform(4000, 9000), 2)
rows.append(row(text_cell("", "ces"), text_cell("", "ces"), merged_cell("Υπόλοιπο έναρξης", 2, "ces"),
                text_cell("", "ces"), text_cell("", "ces"), number_cell(balance, "cem")))
plant("AMOUNT", greek_amount(balance) + " €", "balance column, the opening balance")
moves = [("Κατάθεση μετρητών", 1), ("Πάγια εντολή ασφαλίστρου", -1), ("Μεταφορά από λογ. όψεως", 1),
         ("Ανάληψη από ταμείο", -1), ("Εισφορά συνεταιριστικής μερίδας", -1), ("Κατάθεση επιταγής", 1),
         ("Πληρωμή ΕΝΦΙΑ δόση 3/12", -1), ("Πίστωση επιδότησης ΟΠΕΚΕΠΕ", 1), ("Ανάληψη ΑΤΜ", -1)]
debits, credits = 0.0, 0.0
day = datetime.date(2025, 7, 3)
for what, sign in moves:
    v = round(rng.uniform(40, 900) if sign < 0 else rng.uniform(200, 2600), 2)
    balance = round(balance + sign * v, 2)
    if sign < 0:
        debits = round(debits + v, 2)
        money = [number_cell(v, "cem"), text_cell("", "ces")]
    else:
        credits = round(credits + v, 2)
        money = [text_cell("", "ces"), number_cell(v, "cem")]
    value_day = day + datetime.timedelta(days=rng.choice([0, 0, 1]))
    rows.append(row(date_cell(day), date_cell(value_day), merged_cell(what, 2, "ces"), *money,
                    number_cell(balance, "cem")))
    plant("DATE", day.strftime("%d/%m/%Y"), "a date cell in the first column")
    if value_day != day:
        plant("DATE", value_day.strftime("%d/%m/%Y"), "a date cell in the value day's column")
    plant("AMOUNT", greek_amount(v) + " €", "the debit or the credit column, currency format")
    plant("AMOUNT", greek_amount(balance) + " €", "balance column, currency format")
    day += datetime.timedelta(days=rng.randint(6, 11))
interest = round(balance * 0.0015 / 4, 2)
rows.append(row(merged_cell("Σύνολα περιόδου", 4, "ce2h"), number_cell(debits, "cem"),
                number_cell(credits, "cem"), text_cell("", "ces")))
plant("AMOUNT", greek_amount(debits) + " €", "totals row, the debits")
plant("AMOUNT", greek_amount(credits) + " €", "totals row, the credits")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell(f"Πιστωτικοί τόκοι περιόδου: {greek_amount(interest)} € · "
                            "Καρδίτσα, 02/10/2025", 7, "ce0")))
plant("AMOUNT", greek_amount(interest) + " €", "line under the table after \"περιόδου:\"")
plant("DATE", "02/10/2025", "line under the table after the town and a comma")

layout, master = page(True)
doc = spreadsheet("Ταμιευτήριο", ["3.0cm", "2.6cm", "5.0cm", "3.6cm", "3.0cm", "3.0cm", "3.2cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=cell_styles("9.5pt") + layout, page_layout=master)
doc = doc.replace("DejaVu Sans", "DejaVu Serif")
open("c6_calc_savings_account.fods", "w", encoding="utf-8").write(doc)
with open("c6_calc_savings_account.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
