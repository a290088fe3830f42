#!/usr/bin/python3
# Writes c4_calc_invoice_register.fods, a small firm's register of the
# purchase invoices of one quarter kept as a spreadsheet on a landscape
# page: the firm's name, ΑΦΜ and tax office in label cells over the table,
# the quarter's first and last day, then one row per document with the issue
# date as a date cell, the kind and number of the document, the supplier's
# name (a company's or a sole trader's), the supplier's ΑΦΜ as a text cell,
# the net value, the VAT and the total in a plain Greek number format whose
# credit notes carry a leading minus, and a totals row in the currency
# format; and its planted values. The script beside it exports it to PDF
# with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, date_cell, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount

# A plain Greek number format whose negative part opens with a minus, right
# in its bordered cell.
SIGNED = """ <number:number-style style:name="NL" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
 </number:number-style>
"""
SIGNED_CELL = """ <style:style style:name="cel" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NL">
  <style:table-cell-properties fo:border="0.06pt solid #000000"/>
  <style:text-properties fo:font-size="9pt"/>
 </style:style>
"""

rng = random.Random(30517)
suppliers = [("ΧΑΡΤΙΚΑ ΑΙΓΙΝΑΣ Ο.Ε.", "COMPANY_NAME"), ("ΔΗΜΗΤΡΑΚΟΠΟΥΛΟΣ ΛΕΩΝΙΔΑΣ", "NAME"),
             ("ΤΕΧΝΟΔΟΜΙΚΗ ΚΥΚΛΑΔΩΝ Α.Ε.", "COMPANY_NAME"), ("ΣΑΡΡΗ ΜΑΡΓΑΡΙΤΑ", "NAME"),
             ("ΨΗΦΙΑΚΕΣ ΛΥΣΕΙΣ ΠΕΙΡΑΙΑ Ι.Κ.Ε.", "COMPANY_NAME"), ("ΚΟΥΤΣΟΥΜΠΟΣ ΑΝΤΩΝΙΟΣ", "NAME")]
supplier_afm = {name: afm(rng) for name, _ in suppliers}
firm_afm = afm(rng)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row(merged_cell("ΒΙΒΛΙΟ ΕΙΣΕΡΧΟΜΕΝΩΝ ΤΙΜΟΛΟΓΙΩΝ — Δ΄ ΤΡΙΜΗΝΟ 2025", 8, "cetl")),
        row(text_cell("", "ce0"))]
for label, value, kind in [("Επωνυμία", "ΑΡΓΥΡΟΧΡΥΣΟΧΟΪΑ ΝΑΞΟΥ Ο.Ε.", "COMPANY_NAME"),
                           ("ΑΦΜ", firm_afm, "AFM"), ("ΔΟΥ", "ΝΑΞΟΥ", "TAX_OFFICE"),
                           ("Περίοδος", "01/10/2025 έως 31/12/2025", None)]:
    rows.append(row(text_cell(label, "ceh"), merged_cell(value, 3, "ces")))
    if kind:
        plant(kind, value, "label cell, the value in the merged cell beside it")
plant("DATE", "01/10/2025", "period cell, before \"έως\"")
plant("DATE", "31/12/2025", "period cell, after \"έως\"")
rows.append(row(text_cell("", "ce0")))
rows.append(row(*[text_cell(t, "ce2h") for t in ["Ημ/νία", "Παραστατικό", "Αριθμός", "Προμηθευτής",
                                                 "ΑΦΜ προμηθευτή", "Καθαρή αξία", "ΦΠΑ", "Σύνολο"]]))
totals = [0.0, 0.0, 0.0]
day = datetime.date(2025, 10, 2)
for k in range(17):
    day += datetime.timedelta(days=rng.randint(1, 7))
    name, kind = rng.choice(suppliers)
    credit = rng.random() < 0.2
    net = round(rng.uniform(35, 2800), 2) * (-1 if credit else 1)
    vat = round(net * rng.choice([0.24, 0.24, 0.13]), 2)
    total = round(net + vat, 2)
    for i, v in enumerate((net, vat, total)):
        totals[i] = round(totals[i] + v, 2)
    number = f"{'ΠΙΣ' if credit else 'ΤΔΑ'}-{rng.randint(100, 9999)}"
    rows.append(row(date_cell(day), text_cell("Πιστωτικό" if credit else "Τιμολόγιο", "ces"),
                    text_cell(number, "cesc"), text_cell(name, "ces"), text_cell(supplier_afm[name], "cesc"),
                    number_cell(net, "cel"), number_cell(vat, "cel"), number_cell(total, "cel")))
    plant("DATE", day.strftime("%d/%m/%Y"), "issue date, a date cell")
    plant(kind, name, "supplier column, capitals")
    plant("AFM", supplier_afm[name], "supplier's ΑΦΜ, a text cell")
    for v, col in ((net, "net value"), (vat, "VAT"), (total, "total")):
        plant("AMOUNT", greek_amount(abs(v)), f"{col} column, a leading minus on a credit note")
rows.append(row(merged_cell("ΣΥΝΟΛΑ ΤΡΙΜΗΝΟΥ", 5, "ce2h"), number_cell(totals[0], "cem"),
                number_cell(totals[1], "cem"), number_cell(totals[2], "cem")))
for v in totals:
    plant("AMOUNT", greek_amount(v) + " €", "totals row, currency format")

layout, master = page(True)
doc = spreadsheet("Τιμολόγια", ["2.4cm", "2.9cm", "2.2cm", "6.6cm", "3.0cm", "2.8cm", "2.6cm", "2.8cm"], rows,
                  data_styles=DATA_STYLES + SIGNED, cell_styles=cell_styles("9pt") + SIGNED_CELL + layout,
                  page_layout=master)
open("c4_calc_invoice_register.fods", "w", encoding="utf-8").write(doc)
with open("c4_calc_invoice_register.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
