#!/usr/bin/python3
# Writes n_calc_bank.fods, a current-account statement kept as a spreadsheet
# in another bank's layout: no cell borders, one grey rule under the header
# row, the holder's details as label cells without colons beside their
# values, debits and credits in columns of their own without a currency sign
# (the heading says "(€)"), dates written with dots, a totals row, and a
# footer of the branch's phone, e-mail and address; and its planted values.
# The script beside it exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

rng = random.Random(8817)
STYLES = """ <style:style style:name="nb" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-family="'DejaVu Sans Condensed'" fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="nbl" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-family="'DejaVu Sans Condensed'" fo:font-size="9pt" fo:color="#555555"/>
 </style:style>
 <style:style style:name="nbt" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-family="'DejaVu Sans Condensed'" fo:font-size="13pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="nbh" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border-bottom="0.75pt solid #999999"/>
  <style:text-properties fo:font-family="'DejaVu Sans Condensed'" fo:font-size="9pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="nbhr" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border-bottom="0.75pt solid #999999"/>
  <style:paragraph-properties fo:text-align="end"/>
  <style:text-properties fo:font-family="'DejaVu Sans Condensed'" fo:font-size="9pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="nbn" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NT0">
  <style:text-properties fo:font-family="'DejaVu Sans Condensed'" fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="nbs" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NT0">
  <style:table-cell-properties fo:border-top="0.75pt solid #999999"/>
  <style:text-properties fo:font-family="'DejaVu Sans Condensed'" fo:font-size="9pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="nbst" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border-top="0.75pt solid #999999"/>
  <style:text-properties fo:font-family="'DejaVu Sans Condensed'" fo:font-size="9pt" fo:font-weight="bold"/>
 </style:style>
"""

holder = "ΘΕΟΦΑΝΗΣ ΚΟΥΤΣΟΥΜΠΑΣ"
holder_afm = afm(rng)
holder_iban = iban(rng)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row(text_cell("ΤΡΑΠΕΖΑ ΘΕΣΣΑΛΙΑΣ", "nbt")),
        row(text_cell("Αντίγραφο κίνησης λογαριασμού όψεως", "nb")),
        row(text_cell("", "nb"))]
for label, value, kind, how in [("Δικαιούχος", holder, "NAME", "label cell without colon, value beside"),
                                ("ΑΦΜ δικαιούχου", holder_afm, "AFM", "label cell without colon"),
                                ("IBAN", holder_iban, "IBAN", "label cell without colon")]:
    rows.append(row(text_cell(label, "nbl"), text_cell(value, "nb")))
    plant(kind, value, how)
rows.append(row(text_cell("Διεύθυνση", "nbl"), text_cell("Ερμού 112, 412 22 Λάρισα", "nb")))
plant("ADDRESS", "Ερμού 112", "label cell without colon, street before postcode and town")
plant("POSTAL_CODE", "412 22", "after the street and a comma")
rows.append(row(text_cell("Περίοδος", "nbl"), text_cell("01.09.2025 έως 30.09.2025", "nb")))
plant("DATE", "01.09.2025", "period cell, dotted date")
plant("DATE", "30.09.2025", "period cell, dotted date after \"έως\"")
rows.append(row(text_cell("", "nb")))
rows.append(row(text_cell("Ημερομηνία", "nbh"), text_cell("Αιτιολογία", "nbh"),
                text_cell("Χρέωση (€)", "nbhr"), text_cell("Πίστωση (€)", "nbhr"),
                text_cell("Υπόλοιπο (€)", "nbhr")))
kinds = [("ΠΛΗΡΩΜΗ ΛΟΓ. ΕΥΔΑΠ", -1), ("ΑΝΑΛΗΨΗ ΜΕΣΩ ATM", -1), ("ΚΑΤΑΘΕΣΗ ΜΕΤΡΗΤΩΝ", 1),
         ("ΑΓΟΡΑ POS ΚΑΥΣΙΜΑ", -1), ("ΜΙΣΘΟΔΟΣΙΑ ΣΕΠΤΕΜΒΡΙΟΥ", 1), ("ΠΑΓΙΑ ΕΝΤΟΛΗ ΑΣΦΑΛΙΣΤΡΑ", -1),
         ("ΕΜΒΑΣΜΑ ΕΙΣΕΡΧΟΜΕΝΟ", 1), ("ΠΡΟΜΗΘΕΙΑ ΤΗΡΗΣΗΣ", -1)]
balance = round(rng.uniform(1500, 4000), 2)
rows.append(row(text_cell("01.09.2025", "nb"), text_cell("ΥΠΟΛΟΙΠΟ ΜΕΤΑΦΟΡΑΣ", "nb"), text_cell("", "nb"),
                text_cell("", "nb"), number_cell(balance, "nbn")))
plant("AMOUNT", greek_amount(balance), "opening balance cell, no currency sign")
day = datetime.date(2025, 9, 1)
debits = credits = 0.0
for i in range(24):
    day += datetime.timedelta(days=rng.choice([0, 1, 1, 2]))
    narrative, sign = rng.choice(kinds)
    amount = round(rng.uniform(900, 1600) if "ΜΙΣΘΟΔΟΣΙΑ" in narrative else rng.uniform(3, 320), 2)
    if sign < 0 and balance - amount < 50:
        sign = 1
    balance = round(balance + sign * amount, 2)
    when = day.strftime("%d.%m.%Y")
    cells = [text_cell(when, "nb"), text_cell(narrative, "nb")]
    if sign < 0:
        debits += amount
        cells += [number_cell(amount, "nbn"), text_cell("", "nb")]
    else:
        credits += amount
        cells += [text_cell("", "nb"), number_cell(amount, "nbn")]
    cells.append(number_cell(balance, "nbn"))
    rows.append(row(*cells))
    plant("DATE", when, "date cell, dotted")
    plant("AMOUNT", greek_amount(amount), ("debit" if sign < 0 else "credit") + " column, no currency sign")
    plant("AMOUNT", greek_amount(balance), "balance column, no currency sign")
debits, credits = round(debits, 2), round(credits, 2)
rows.append(row(text_cell("", "nbst"), text_cell("Σύνολα περιόδου", "nbst"), number_cell(debits, "nbs"),
                number_cell(credits, "nbs"), number_cell(balance, "nbs")))
plant("AMOUNT", greek_amount(debits), "totals row, debit column")
plant("AMOUNT", greek_amount(credits), "totals row, credit column")
rows.append(row(text_cell("", "nb")))
rows.append(row(text_cell("Κατάστημα Λάρισας · Παπαναστασίου 31, 412 22 Λάρισα · τηλ. 2410 535 870 · "
                          "larisa@trapeza-thessalias.gr", "nbl")))
plant("ADDRESS", "Παπαναστασίου 31", "footer line after the branch, before postcode and town")
plant("PHONE", "2410 535 870", "footer line after \"τηλ.\"")
plant("EMAIL", "larisa@trapeza-thessalias.gr", "footer line")

doc = spreadsheet("Κίνηση", ["3.0cm", "6.3cm", "2.4cm", "2.4cm", "2.6cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=STYLES)
open("n_calc_bank.fods", "w", encoding="utf-8").write(doc)
with open("n_calc_bank.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
