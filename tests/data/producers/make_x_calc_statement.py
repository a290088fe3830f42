#!/usr/bin/python3
# Writes x_calc_statement.fods, a savings-account statement kept as a
# spreadsheet: the bank's name and the holder's block in cells merged over
# the width of the table, a shaded heading row, posting and value dates as
# date cells, one signed amount column and a running balance, both in the
# Greek currency format ("1.234,56 €"), a card number in the holder's block,
# a closing balance row and a footer of the branch's address, phone and
# e-mail; and its planted values. The script beside it exports it to PDF
# with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, date_cell, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban
from n_values import card

rng = random.Random(5150)
STYLES = """ <style:style style:name="xt" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:background-color="#1f3864"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties fo:font-size="14pt" fo:font-weight="bold" fo:color="#ffffff"/>
 </style:style>
 <style:style style:name="xb" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.5pt solid #1f3864"/>
  <style:text-properties fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="xh" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.5pt solid #1f3864" fo:background-color="#d9e2f3"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties fo:font-size="9pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="xc" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.5pt solid #1f3864"/>
  <style:text-properties fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="xd" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="ND">
  <style:table-cell-properties fo:border="0.5pt solid #1f3864"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="xm" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1P0">
  <style:table-cell-properties fo:border="0.5pt solid #1f3864"/>
  <style:text-properties fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="xmb" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1P0">
  <style:table-cell-properties fo:border="0.5pt solid #1f3864" fo:background-color="#d9e2f3"/>
  <style:text-properties fo:font-size="9pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="xf" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-size="8pt" fo:color="#444444"/>
 </style:style>
"""

holder = "Παναγιώτα Σκουλαρίκη"
holder_afm, holder_iban = afm(rng), iban(rng)
holder_card = card(rng, "5")
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row(merged_cell("ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ Α.Ε. — ΚΑΤΑΣΤΑΣΗ ΛΟΓΑΡΙΑΣΜΟΥ ΤΑΜΙΕΥΤΗΡΙΟΥ", 6, "xt")),
        row(text_cell("", "ce0"))]
for label, value, kind, how in [
        ("Δικαιούχος:", holder, "NAME", "value merged over four cells beside its label"),
        ("Α.Φ.Μ.:", holder_afm, "AFM", "value merged over four cells beside its label"),
        ("IBAN:", holder_iban, "IBAN", "value merged over four cells, grouped by four"),
        ("Κάρτα:", holder_card, "CARD", "value merged over four cells, grouped by four")]:
    rows.append(row(merged_cell(label, 2, "xh"), merged_cell(value, 4, "xb")))
    plant(kind, value, how)
rows.append(row(merged_cell("Διεύθυνση:", 2, "xh"), merged_cell("Κολοκοτρώνη 47, 262 21 Πάτρα", 4, "xb")))
plant("ADDRESS", "Κολοκοτρώνη 47", "merged value, street before postcode and town")
plant("POSTAL_CODE", "262 21", "merged value after the street")
rows.append(row(merged_cell("Τηλ. / E-mail:", 2, "xh"),
                merged_cell("6945 218 773 / p.skoularik@otenet.gr", 4, "xb")))
plant("PHONE", "6945 218 773", "merged value before a slash")
plant("EMAIL", "p.skoularik@otenet.gr", "merged value after a slash")
rows.append(row(text_cell("", "ce0")))
rows.append(row(*[text_cell(t, "xh") for t in
                  ["Α/Α", "Ημ. λογιστ.", "Ημ. αξίας", "Περιγραφή κίνησης", "Ποσό", "Υπόλοιπο"]]))
kinds = [("ΚΑΤΑΘΕΣΗ ΜΕ ΜΕΤΡΗΤΑ", 1), ("ΑΝΑΛΗΨΗ ATM ΠΑΤΡΑ", -1), ("ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ", -1),
         ("ΠΙΣΤΩΣΗ ΣΥΝΤΑΞΗΣ", 1), ("ΧΡΕΩΣΗ ΔΕΗ", -1), ("ΜΕΤΑΦΟΡΑ ΠΡΟΣ ΤΡΙΤΟΥΣ", -1),
         ("ΤΟΚΟΙ ΠΕΡΙΟΔΟΥ", 1)]
balance = round(rng.uniform(2000, 6000), 2)
day = datetime.date(2025, 10, 1)
rows.append(row(text_cell("", "xc"), date_cell(day, "xd"), date_cell(day, "xd"),
                text_cell("ΥΠΟΛΟΙΠΟ ΕΝΑΡΞΗΣ", "xc"), text_cell("", "xc"), number_cell(balance, "xm")))
plant("AMOUNT", greek_amount(balance) + " €", "opening balance, currency format")
for k in range(1, 19):
    day += datetime.timedelta(days=rng.choice([1, 1, 2, 3]))
    value_day = day + datetime.timedelta(days=rng.choice([0, 0, 1]))
    narrative, sign = rng.choice(kinds)
    amount = round(rng.uniform(700, 1300) if "ΣΥΝΤΑΞΗΣ" in narrative else rng.uniform(4, 450), 2)
    if sign < 0 and balance - amount < 100:
        sign = 1
    balance = round(balance + sign * amount, 2)
    rows.append(row(text_cell(str(k), "xc"), date_cell(day, "xd"), date_cell(value_day, "xd"),
                    text_cell(narrative, "xc"), number_cell(sign * amount, "xm"), number_cell(balance, "xm")))
    plant("DATE", day.strftime("%d/%m/%Y"), "posting date cell")
    plant("AMOUNT", greek_amount(amount) + " €", "signed amount column, currency format")
    plant("AMOUNT", greek_amount(balance) + " €", "running balance column, currency format")
rows.append(row(merged_cell("ΥΠΟΛΟΙΠΟ ΛΗΞΗΣ ΠΕΡΙΟΔΟΥ", 5, "xh"), number_cell(balance, "xmb")))
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Κατάστημα Πάτρας · Μαιζώνος 96, 262 23 Πάτρα · τηλ. 2610 622 914 · "
                            "patra@aigaiou-bank.gr", 6, "xf")))
plant("ADDRESS", "Μαιζώνος 96", "footer merged over the table")
plant("PHONE", "2610 622 914", "footer after \"τηλ.\"")
plant("EMAIL", "patra@aigaiou-bank.gr", "footer")

layout, master = page(False)
doc = spreadsheet("Κατάσταση", ["1.0cm", "2.3cm", "2.3cm", "6.2cm", "2.9cm", "3.0cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=STYLES + layout, page_layout=master)
open("x_calc_statement.fods", "w", encoding="utf-8").write(doc)
with open("x_calc_statement.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
