#!/usr/bin/python3
# Writes c11_calc_current_account.fods, a current account's statement as a
# bank's web banking exports it to a spreadsheet on a landscape page: the
# bank's name merged over the sheet, the account's particulars in label and
# value cells over two pairs of columns (the holder, the IBAN, the product,
# the currency, the period's first and last day), then one row per movement
# with the posting day and the value day in a date format, the description,
# the debit or the credit in a Greek number format without a currency sign
# (the other cell empty) and the running balance, the period's totals and
# the closing balance, and the day of the export under the table; and its
# planted values. The script beside it exports it to PDF with LibreOffice
# Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, date_cell, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import greek_amount, iban

rng = random.Random(52904)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


account = iban(rng)
first, last = datetime.date(2025, 11, 1), datetime.date(2025, 11, 30)
rows = [row(merged_cell("ΣΥΝΕΤΑΙΡΙΣΤΙΚΗ ΤΡΑΠΕΖΑ ΗΠΕΙΡΟΥ · ΚΙΝΗΣΗ ΛΟΓΑΡΙΑΣΜΟΥ", 6, "cetl")),
        row(text_cell("", "ce0")),
        row(text_cell("Δικαιούχος", "ceh"), merged_cell("ΕΛΕΝΗ ΜΠΑΚΑΛΗ", 2, "ces"),
            text_cell("Προϊόν", "ceh"), merged_cell("Λογαριασμός όψεως", 2, "ces")),
        row(text_cell("IBAN", "ceh"), merged_cell(account, 2, "ces"),
            text_cell("Νόμισμα", "ceh"), merged_cell("EUR", 2, "ces")),
        row(text_cell("Από", "ceh"), date_cell(first, "ced"), text_cell("", "ces"),
            text_cell("Έως", "ceh"), date_cell(last, "ced"), text_cell("", "ces")),
        row(text_cell("", "ce0"))]
plant("NAME", "ΕΛΕΝΗ ΜΠΑΚΑΛΗ", "a value cell beside the grey label \"Δικαιούχος\", capitals")
plant("IBAN", account, "a value cell beside the grey label \"IBAN\", grouped by four")
plant("DATE", first.strftime("%d/%m/%Y"), "a date cell beside the grey label \"Από\"")
plant("DATE", last.strftime("%d/%m/%Y"), "a date cell beside the grey label \"Έως\"")
rows.append(row(*[text_cell(t, "ce2h") for t in
                  ["Ημ/νία", "Valeur", "Περιγραφή", "Χρέωση", "Πίστωση", "Υπόλοιπο"]]))
opening = round(rng.uniform(900, 2600), 2)
rows.append(row(text_cell("", "ces"), text_cell("", "ces"), text_cell("Υπόλοιπο έναρξης", "ces"),
                text_cell("", "ces"), text_cell("", "ces"), number_cell(opening, "cet")))
plant("AMOUNT", greek_amount(opening), "the balance column, the opening row, no currency sign")
moves = [(3, "ΑΝΑΛΗΨΗ ΑΤΜ ΙΩΑΝΝΙΝΑ", -1), (5, "ΠΛΗΡΩΜΗ ΛΟΓ. ΡΕΥΜΑΤΟΣ", -1),
         (7, "ΜΙΣΘΟΔΟΣΙΑ ΝΟΕΜΒΡΙΟΥ", 1), (11, "ΠΑΓΙΑ ΕΝΤΟΛΗ ΑΣΦΑΛΙΣΤΡΩΝ", -1),
         (14, "ΕΙΣΕΡΧΟΜΕΝΟ ΕΜΒΑΣΜΑ", 1), (18, "ΑΓΟΡΑ POS ΦΑΡΜΑΚΕΙΟ", -1),
         (22, "ΔΟΣΗ ΔΑΝΕΙΟΥ", -1), (27, "ΠΡΟΜΗΘΕΙΑ ΤΗΡΗΣΗΣ", -1)]
balance, debits, credits = opening, 0.0, 0.0
for day, what, sign in moves:
    posted = datetime.date(2025, 11, day)
    valued = posted + datetime.timedelta(days=1 if sign > 0 else 0)
    v = round(rng.uniform(640, 1900) if sign > 0 else rng.uniform(4, 320), 2)
    balance = round(balance + sign * v, 2)
    if sign > 0:
        credits = round(credits + v, 2)
        money = [text_cell("", "ces"), number_cell(v, "cet")]
    else:
        debits = round(debits + v, 2)
        money = [number_cell(v, "cet"), text_cell("", "ces")]
    rows.append(row(date_cell(posted), date_cell(valued), text_cell(what, "ces"), *money,
                    number_cell(balance, "cet")))
    plant("DATE", posted.strftime("%d/%m/%Y"), "the posting day's column, a date cell")
    plant("DATE", valued.strftime("%d/%m/%Y"), "the value day's column, a date cell")
    plant("AMOUNT", greek_amount(v), "the debit or the credit column, no currency sign")
    plant("AMOUNT", greek_amount(balance), "the balance column, no currency sign")
rows.append(row(text_cell("", "ceh"), text_cell("", "ceh"), text_cell("Σύνολα περιόδου", "ceh"),
                number_cell(debits, "cet"), number_cell(credits, "cet"), number_cell(balance, "cet")))
plant("AMOUNT", greek_amount(debits), "the totals row, the debit column")
plant("AMOUNT", greek_amount(credits), "the totals row, the credit column")
plant("AMOUNT", greek_amount(balance), "the totals row, the closing balance")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Εξαγωγή: 01/12/2025 09:14 · Τα ποσά σε ευρώ.", 6, "ce0")))
plant("DATE", "01/12/2025", "a line under the table after \"Εξαγωγή:\", before the hour")

layout, master = page(True)
doc = spreadsheet("Κινήσεις", ["2.6cm", "2.6cm", "8.4cm", "3.2cm", "3.2cm", "3.4cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=cell_styles("9.5pt") + layout, page_layout=master)
open("c11_calc_current_account.fods", "w", encoding="utf-8").write(doc)
with open("c11_calc_current_account.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
