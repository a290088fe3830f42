#!/usr/bin/python3
# Writes c6_calc_bank_statement.fods, a bank's statement of a current
# account kept as a spreadsheet in a sans face on a portrait page: the
# bank's name and the title merged over the table, the holder's particulars
# as label and value cells (full name given name first, ΑΦΜ, address with
# the postcode, the account's IBAN), a column heading in a bold serif face
# ("Ποσό (€)" among them), then one row per transaction with its day as a
# date cell, a description naming the person paid or paying (given name and
# surname), the amount signed with a minus for a debit in a plain Greek
# number format and the balance after it; the closing balance, the line
# "Κάρτα: NNNN NNNN NNNN NNNN" of the debit card tied to the account under
# the table and the branch's phone; and its planted values. The script
# beside it exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, date_cell, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban, luhn_digit

# A Greek number format with a leading minus under naught.
SIGNED = """ <number:number-style style:name="NM" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
 </number:number-style>
"""
CELLS = """ <style:style style:name="ceA" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NM">
  <style:table-cell-properties fo:border="0.06pt solid #000000"/>
  <style:text-properties fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="ceF" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.06pt solid #000000" fo:background-color="#eeeeee"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties style:font-name="DejaVu Serif" fo:font-size="9.5pt" fo:font-weight="bold"/>
 </style:style>
"""

rng = random.Random(30417)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


holder_afm = afm(rng)
account = iban(rng)
rows = [row(merged_cell("ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ Α.Ε. · Κατάστημα Χαλκίδας", 5, "cetl")),
        row(merged_cell("ΑΝΤΙΓΡΑΦΟ ΚΙΝΗΣΗΣ ΛΟΓΑΡΙΑΣΜΟΥ ΟΨΕΩΣ · 01/10/2025 – 31/10/2025", 5, "ce0")),
        row(text_cell("", "ce0"))]
holder = [("Δικαιούχος", "Λεωνίδας Μπεκιάρης", "NAME", "holder's block, a value cell after its grey label, given name first"),
          ("Α.Φ.Μ.", holder_afm, "AFM", "holder's block, a text cell after the dotted label"),
          ("Διεύθυνση", "Αρεθούσης 52, 341 31 Χαλκίδα", None, ""),
          ("IBAN", account, "IBAN", "holder's block, grouped by four after \"IBAN\"")]
for label, value, kind, how in holder:
    rows.append(row(text_cell(label, "ceh"), merged_cell(value, 3, "ces")))
    if kind:
        plant(kind, value, how)
plant("ADDRESS", "Αρεθούσης 52", "holder's block, the address cell before a comma")
plant("POSTAL_CODE", "341 31", "holder's block, after the street and a comma")
rows.append(row(text_cell("", "ce0")))
rows.append(row(*[text_cell(t, "ceF") for t in ["Ημ/νία", "Αιτιολογία", "Αρ. συναλλαγής", "Ποσό (€)",
                                                "Υπόλοιπο (€)"]]))

opening = round(rng.uniform(900, 2400), 2)
rows.append(row(text_cell("", "ces"), text_cell("Υπόλοιπο από μεταφορά", "ces"), text_cell("", "ces"),
                text_cell("", "ces"), number_cell(opening, "ceA")))
plant("AMOUNT", greek_amount(opening), "balance column, the opening balance")
moves = [("Μεταφορά προς Ευτυχία Σαββοπούλου", "NAME", "Ευτυχία Σαββοπούλου", -1),
         ("Πληρωμή ΔΕΗ μέσω e-banking", None, None, -1),
         ("Κατάθεση από Παντελής Ζαχαρόπουλος", "NAME", "Παντελής Ζαχαρόπουλος", 1),
         ("Αγορά με κάρτα σούπερ μάρκετ", None, None, -1),
         ("Έμβασμα από Ιφιγένεια Κουτσούκου", "NAME", "Ιφιγένεια Κουτσούκου", 1),
         ("Μίσθωμα Οκτ. προς Ηρακλής Ντάβαρης", "NAME", "Ηρακλής Ντάβαρης", -1),
         ("Ανάληψη ΑΤΜ Χαλκίδα", None, None, -1),
         ("Μισθοδοσία ΕΥΒΟΪΚΕΣ ΜΕΤΑΦΟΡΕΣ Α.Ε.", "COMPANY_NAME", "ΕΥΒΟΪΚΕΣ ΜΕΤΑΦΟΡΕΣ Α.Ε.", 1),
         ("Επιστροφή δανείου σε Σταυρούλα Γκίκα", "NAME", "Σταυρούλα Γκίκα", -1)]
balance = opening
day = datetime.date(2025, 10, 2)
for what, kind, who, sign in moves:
    v = round(rng.uniform(20, 1300) if sign < 0 else rng.uniform(150, 1900), 2)
    balance = round(balance + sign * v, 2)
    ref = str(rng.randint(10000000, 99999999))
    rows.append(row(date_cell(day), text_cell(what, "ces"), text_cell(ref, "cesc"),
                    number_cell(sign * v, "ceA"), number_cell(balance, "ceA")))
    plant("DATE", day.strftime("%d/%m/%Y"), "a date cell in the first column")
    plant("AMOUNT", greek_amount(v), "amount column, a leading minus for a debit")
    plant("AMOUNT", greek_amount(abs(balance)), "balance column after each row")
    if kind:
        plant(kind, who, "description cell after \"προς\", \"από\" or \"σε\", given name first"
              if kind == "NAME" else "description cell after \"Μισθοδοσία\", a firm in capitals")
    day += datetime.timedelta(days=rng.randint(2, 4))
rows.append(row(merged_cell("Τελικό υπόλοιπο", 4, "ceh"), number_cell(balance, "ceA")))
rows.append(row(text_cell("", "ce0")))
body = [4, 5, 8, 9] + [rng.randint(0, 9) for _ in range(11)]
card = "".join(map(str, body + [luhn_digit(body)]))
card = " ".join(card[i:i + 4] for i in range(0, 16, 4))
rows.append(row(merged_cell(f"Κάρτα: {card}", 3, "ce0")))
plant("CARD_NUMBER", card, "line under the table after \"Κάρτα:\", four groups")
rows.append(row(merged_cell("Εξυπηρέτηση: τηλ. 22210 84317 · Χαλκίδα, 03/11/2025", 5, "ce0")))
plant("PHONE", "22210 84317", "line under the table after \"τηλ.\"")
plant("DATE", "03/11/2025", "line under the table after the town and a comma")

layout, master = page(False)
doc = spreadsheet("Κινήσεις", ["2.3cm", "7.4cm", "3.1cm", "2.6cm", "2.8cm"], rows,
                  data_styles=DATA_STYLES + SIGNED, cell_styles=cell_styles("9pt") + CELLS + layout,
                  page_layout=master)
doc = doc.replace("</office:font-face-decls>",
                  ' <style:font-face style:name="DejaVu Serif" svg:font-family="\'DejaVu Serif\'" '
                  'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>\n'
                  "</office:font-face-decls>")
open("c6_calc_bank_statement.fods", "w", encoding="utf-8").write(doc)
with open("c6_calc_bank_statement.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
