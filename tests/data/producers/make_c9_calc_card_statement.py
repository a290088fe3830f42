#!/usr/bin/python3
# Writes c9_calc_card_statement.fods, a credit card's monthly statement kept
# as a spreadsheet on a portrait page: the issuer's name and the statement's
# period merged over the table, the holder's block at the top left as lines
# of plain cells without labels (the full name, the street, the postcode and
# the town) with the card number written whole once on a line under it, then
# the transactions with the day, the merchant, its town and the amount in the
# currency format, refunds and the payment written with a leading minus, and
# the new balance, the minimum payment and its due date under the table; and
# its planted values. The script beside it exports it to PDF with LibreOffice
# Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, date_cell, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import greek_amount
from n_values import card

rng = random.Random(90317)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


holder_card = card(rng, "5")
rows = [row(merged_cell("ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ · ΚΑΤΑΣΤΑΣΗ ΛΟΓΑΡΙΑΣΜΟΥ ΚΑΡΤΑΣ", 5, "cetl")),
        row(merged_cell("Περίοδος 06/10/2025 – 07/11/2025", 5, "ce0")),
        row(text_cell("", "ce0"))]
plant("DATE", "06/10/2025", "the period under the title, before a dash")
plant("DATE", "07/11/2025", "the period under the title, after a dash")
for line in ["ΣΠΥΡΙΔΟΥΛΑ ΜΑΥΡΟΜΜΑΤΗ", "ΠΛΑΤΕΙΑ ΚΑΝΑΡΗ 9", "841 00 ΣΥΡΟΣ"]:
    rows.append(row(merged_cell(line, 3, "ce0")))
rows.append(row(merged_cell(f"Κάρτα Mastercard {holder_card}", 3, "ce0")))
plant("NAME", "ΣΠΥΡΙΔΟΥΛΑ ΜΑΥΡΟΜΜΑΤΗ", "the holder's block at the top, capitals, a line of its own")
plant("ADDRESS", "ΠΛΑΤΕΙΑ ΚΑΝΑΡΗ 9", "the holder's block, a line of its own under the name")
plant("POSTAL_CODE", "841 00", "the holder's block, before the town on the line under the street")
plant("CARD_NUMBER", holder_card, "the holder's block after \"Κάρτα Mastercard\", grouped by four")
rows.append(row(text_cell("", "ce0")))
rows.append(row(*[text_cell(t, "ce2h") for t in ["Ημερομηνία", "Συναλλαγή", "Πόλη", "Ποσό €", "Κωδ."]]))
merchants = [("ΑΡΤΟΠΟΙΕΙΟ ΒΑΠΟΡΙΑ", "ΕΡΜΟΥΠΟΛΗ", 1), ("ΠΡΑΤΗΡΙΟ ΚΑΥΣΙΜΩΝ ΣΚΑΛΑΣ", "ΕΡΜΟΥΠΟΛΗ", 1),
             ("ΝΑΥΤΙΛΙΑΚΗ ΕΤΑΙΡΕΙΑ ΚΥΚΛΑΔΩΝ", "ΠΕΙΡΑΙΑΣ", 1), ("ΕΠΙΣΤΡΟΦΗ ΧΡΕΩΣΗΣ", "ΠΕΙΡΑΙΑΣ", -1),
             ("ΚΑΤΑΣΤΗΜΑ ΕΝΔΥΣΗΣ ΜΥΡΤΩ", "ΑΘΗΝΑ", 1), ("ΤΑΒΕΡΝΑ ΤΟ ΛΙΜΑΝΑΚΙ", "ΦΟΙΝΙΚΑΣ", 1),
             ("ΗΛΕΚΤΡΟΝΙΚΟ ΚΑΤΑΣΤΗΜΑ", "ΑΘΗΝΑ", 1), ("ΑΚΥΡΩΣΗ ΑΓΟΡΑΣ", "ΑΘΗΝΑ", -1)]
day = datetime.date(2025, 10, 6)
balance = 0.0
for k in range(13):
    day += datetime.timedelta(days=rng.choice([1, 2, 3]))
    what, town, sign = merchants[k % len(merchants)] if k < 8 else rng.choice(merchants[:3] + merchants[4:7])
    amount = round(rng.uniform(8, 60) if sign < 0 else rng.uniform(4, 260), 2)
    balance = round(balance + sign * amount, 2)
    rows.append(row(date_cell(day), text_cell(what, "ces"), text_cell(town, "ces"),
                    number_cell(sign * amount, "cem"), text_cell(f"{rng.randint(100000, 999999)}", "cesc")))
    plant("DATE", day.strftime("%d/%m/%Y"), "transaction date cell")
    plant("AMOUNT", greek_amount(amount) + " €",
          "amount column, currency format" + (", a leading minus on a refund" if sign < 0 else ""))
payment = round(balance * 0.4, 2)
day += datetime.timedelta(days=1)
balance = round(balance - payment, 2)
rows.append(row(date_cell(day), text_cell("ΠΛΗΡΩΜΗ ΜΕΣΩ E-BANKING", "ces"), text_cell("", "ces"),
                number_cell(-payment, "cem"), text_cell("", "cesc")))
plant("DATE", day.strftime("%d/%m/%Y"), "transaction date cell, the payment's row")
plant("AMOUNT", greek_amount(payment) + " €", "amount column, the payment with a leading minus")
rows.append(row(text_cell("", "ce0")))
minimum = round(max(25.0, balance * 0.04), 2)
due = datetime.date(2025, 11, 28)
rows.append(row(merged_cell("Νέο υπόλοιπο", 3, "ceh"), number_cell(balance, "cem")))
rows.append(row(merged_cell("Ελάχιστο ποσό πληρωμής", 3, "ceh"), number_cell(minimum, "cem")))
rows.append(row(merged_cell("Πληρωμή έως", 3, "ceh"), date_cell(due)))
plant("AMOUNT", greek_amount(balance) + " €", "the new balance under the table beside its label")
plant("AMOUNT", greek_amount(minimum) + " €", "the minimum payment under the table beside its label")
plant("DATE", due.strftime("%d/%m/%Y"), "the due date under the table beside \"Πληρωμή έως\"")

layout, master = page(False)
doc = spreadsheet("Κάρτα", ["2.6cm", "6.4cm", "3.2cm", "2.8cm", "2.0cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=cell_styles("9pt") + layout, page_layout=master)
open("c9_calc_card_statement.fods", "w", encoding="utf-8").write(doc)
with open("c9_calc_card_statement.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
