#!/usr/bin/python3
# Writes c3_calc_business_account.fods, the statement of a small company's
# current account kept as a spreadsheet on a portrait page: the account's
# block as label cells with the values beside them (the company's name, its
# ΑΦΜ, the IBAN grouped by four, the seat's address), the period, a shaded
# heading row, then value date cells, the narrative with the counterparty's
# name in capitals ("ΜΕΤΑΦΟΡΑ ΠΡΟΣ ..."), one signed amount column in a
# plain Greek number format with a leading minus on debits, a running
# balance whose negative part is written in parentheses, and the closing
# balance under the table; and its planted values. The script beside it
# exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, date_cell, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

# A plain Greek number format whose negative part opens with a minus.
SIGNED = """ <number:number-style style:name="NS" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
 </number:number-style>
"""
SIGNED_CELL = """ <style:style style:name="ces2" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NS">
  <style:table-cell-properties fo:border="0.06pt solid #000000"/>
  <style:text-properties fo:font-size="9pt"/>
 </style:style>
"""

rng = random.Random(58230)
company_afm, company_iban = afm(rng), iban(rng)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row(merged_cell("ΤΡΑΠΕΖΑ ΗΠΕΙΡΟΥ — ΚΙΝΗΣΗ ΛΟΓΑΡΙΑΣΜΟΥ ΟΨΕΩΣ ΕΠΙΧΕΙΡΗΣΕΩΝ", 5, "cetl")),
        row(text_cell("", "ce0"))]
for label, value, kind, how in [
        ("Δικαιούχος", "ΘΕΡΜΟΫΔΡΑΥΛΙΚΗ ΠΡΕΒΕΖΑΣ Ι.Κ.Ε.", "COMPANY_NAME", "label cell, the company's name beside it"),
        ("Α.Φ.Μ.", company_afm, "AFM", "label cell with dots, the value beside it"),
        ("IBAN", company_iban, "IBAN", "label cell, the IBAN grouped by four beside it"),
        ("Έδρα", "Ειρήνης 47, 481 00 Πρέβεζα", None, "")]:
    rows.append(row(merged_cell(label, 2, "ceh"), merged_cell(value, 3, "ces")))
    if kind:
        plant(kind, value, how)
plant("ADDRESS", "Ειρήνης 47", "label cell \"Έδρα\", street before the postcode and town in one cell")
plant("POSTAL_CODE", "481 00", "after the street and a comma in the same cell")
rows.append(row(merged_cell("Περίοδος", 2, "ceh"), merged_cell("01/10/2025 - 31/10/2025", 3, "ces")))
plant("DATE", "01/10/2025", "period cell, before a dash")
plant("DATE", "31/10/2025", "period cell, after a dash")
rows.append(row(text_cell("", "ce0")))
rows.append(row(*[text_cell(t, "ce2h") for t in ["Ημ/νία αξίας", "Αιτιολογία", "Αντισυμβαλλόμενος", "Ποσό",
                                                 "Υπόλοιπο"]]))
moves = [("ΜΕΤΑΦΟΡΑ ΠΡΟΣ", "ΓΙΑΝΝΟΥΛΗΣ ΠΕΡΙΚΛΗΣ", -1), ("ΚΑΤΑΘΕΣΗ ΑΠΟ", "ΡΑΠΤΗ ΚΑΛΛΙΟΠΗ", 1),
         ("ΠΛΗΡΩΜΗ ΕΦΚΑ", "", -1), ("ΕΙΣΠΡΑΞΗ ΤΙΜΟΛΟΓΙΟΥ", "ΜΑΥΡΟΕΙΔΗΣ ΣΩΚΡΑΤΗΣ", 1),
         ("ΜΕΤΑΦΟΡΑ ΠΡΟΣ", "ΚΟΝΤΟΓΙΑΝΝΗ ΑΡΓΥΡΩ", -1), ("ΠΡΟΜΗΘΕΙΑ ΕΜΒΑΣΜΑΤΟΣ", "", -1),
         ("ΚΑΤΑΘΕΣΗ ΑΠΟ", "ΤΣΑΚΑΛΟΣ ΕΥΑΓΓΕΛΟΣ", 1), ("ΠΛΗΡΩΜΗ ΦΠΑ", "", -1)]
balance = round(rng.uniform(120, 380), 2)
day = datetime.date(2025, 10, 1)
rows.append(row(date_cell(day), merged_cell("ΥΠΟΛΟΙΠΟ ΕΝΑΡΞΗΣ", 3, "ces"), number_cell(balance, "cep")))
plant("AMOUNT", greek_amount(balance), "opening balance, parentheses on a negative balance")
for k in range(16):
    day += datetime.timedelta(days=rng.choice([1, 1, 2, 3]))
    what, who, sign = rng.choice(moves)
    if what.startswith("ΠΡΟΜΗΘΕΙΑ"):
        amount = round(rng.uniform(1.5, 9.5), 2)
    elif sign > 0:
        amount = round(rng.uniform(150, 2400), 2)
    else:
        amount = round(rng.uniform(60, 1900), 2)
    balance = round(balance + sign * amount, 2)
    rows.append(row(date_cell(day), text_cell(what, "ces"), text_cell(who, "ces"),
                    number_cell(sign * amount, "ces2"), number_cell(balance, "cep")))
    plant("DATE", day.strftime("%d/%m/%Y"), "value date cell")
    if who:
        plant("NAME", who, "counterparty cell, surname first, capitals")
    plant("AMOUNT", greek_amount(amount), "signed amount column, a leading minus on debits")
    plant("AMOUNT", greek_amount(abs(balance)), "running balance, a negative one in parentheses")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Τελικό υπόλοιπο", 2, "ceh"), number_cell(balance, "cem")))
plant("AMOUNT", greek_amount(balance) + " €", "closing balance under the table, currency format")

layout, master = page(False)
doc = spreadsheet("Κίνηση", ["2.4cm", "5.0cm", "5.0cm", "2.8cm", "2.8cm"], rows,
                  data_styles=DATA_STYLES + SIGNED, cell_styles=cell_styles("9pt") + SIGNED_CELL + layout,
                  page_layout=master)
open("c3_calc_business_account.fods", "w", encoding="utf-8").write(doc)
with open("c3_calc_business_account.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
