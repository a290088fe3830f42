#!/usr/bin/python3
# Writes x_calc_payroll.fods, a month's payroll kept as a landscape
# spreadsheet: the employer's block above the table, one row per employee
# with the surname, the given name and the father's name in cells of their
# own, the ΑΦΜ, the ΑΜΚΑ and the IBAN written whole, the days worked, gross
# pay, deductions and net pay as plain Greek numbers, a bold totals row under
# a double rule and a signature line; and its planted values. The script
# beside it exports it to PDF with LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount, iban

rng = random.Random(7304)
STAFF = [("Καραγιάννης", "Στέφανος", "Ιωάννη"), ("Μπούρα", "Χρυσούλα", "Αντωνίου"),
         ("Τζαννετάκης", "Μιχάλης", "Εμμανουήλ"), ("Φωτοπούλου", "Δέσποινα", "Γεωργίου"),
         ("Λιάπης", "Ορέστης", "Κωνσταντίνου"), ("Ζερβού", "Μαρίνα", "Σπυρίδωνος"),
         ("Γκίκας", "Θεόδωρος", "Αθανασίου"), ("Νικολαΐδου", "Σοφία", "Παύλου"),
         ("Χατζής", "Ευάγγελος", "Δημητρίου"), ("Ρούσσου", "Ιφιγένεια", "Νικολάου"),
         ("Αλεξίου", "Πέτρος", "Χαραλάμπους")]
STYLES = """ <style:style style:name="pb" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.5pt solid #7f7f7f"/>
  <style:text-properties fo:font-size="8.5pt"/>
 </style:style>
 <style:style style:name="pc" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.5pt solid #7f7f7f"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties fo:font-size="8.5pt"/>
 </style:style>
 <style:style style:name="pn" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NT0">
  <style:table-cell-properties fo:border="0.5pt solid #7f7f7f"/>
  <style:text-properties fo:font-size="8.5pt"/>
 </style:style>
 <style:style style:name="ph" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.5pt solid #7f7f7f" fo:background-color="#e2efda" fo:wrap-option="wrap"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties fo:font-size="8.5pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="ptl" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border-top="1.5pt double #000000" fo:border-bottom="0.5pt solid #7f7f7f" fo:border-left="0.5pt solid #7f7f7f" fo:border-right="0.5pt solid #7f7f7f"/>
  <style:paragraph-properties fo:text-align="end"/>
  <style:text-properties fo:font-size="8.5pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="ptn" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NT0">
  <style:table-cell-properties fo:border-top="1.5pt double #000000" fo:border-bottom="0.5pt solid #7f7f7f" fo:border-left="0.5pt solid #7f7f7f" fo:border-right="0.5pt solid #7f7f7f"/>
  <style:text-properties fo:font-size="8.5pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="pe" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="pet" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-size="12pt" fo:font-weight="bold"/>
 </style:style>
"""
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


employer_afm = afm(rng)
rows = [row(text_cell("ΜΙΣΘΟΔΟΤΙΚΗ ΚΑΤΑΣΤΑΣΗ ΜΗΝΟΣ ΝΟΕΜΒΡΙΟΥ 2025", "pet")),
        row(text_cell("Εργοδότης: ΚΑΠΠΑ ΤΡΟΦΙΜΑ Α.Β.Ε.Ε.", "pe")),
        row(text_cell(f"Α.Φ.Μ. εργοδότη: {employer_afm} · Α.Μ.Ε. ΕΦΚΑ: 0041827310", "pe")),
        row(text_cell("Έδρα: Βιομηχανική Περιοχή Σίνδου, Οδός 12 αρ. 8, 570 22 Σίνδος · τηλ. 2310 797 505", "pe")),
        row(text_cell("", "pe"))]
plant("AFM", employer_afm, "employer's line after \"Α.Φ.Μ. εργοδότη:\"")
plant("POSTAL_CODE", "570 22", "employer's line after the street")
plant("PHONE", "2310 797 505", "employer's line after \"τηλ.\"")
rows.append(row(*[text_cell(t, "ph") for t in
                  ["Α/Α", "Επώνυμο", "Όνομα", "Πατρώνυμο", "Α.Φ.Μ.", "Α.Μ.Κ.Α.", "IBAN", "Ημέρες",
                   "Μικτές αποδοχές", "Κρατήσεις", "Καθαρές αποδοχές"]]))
totals = [0.0, 0.0, 0.0]
for k, (surname, given, father) in enumerate(STAFF, 1):
    tax, social, account = afm(rng), amka(rng), iban(rng).replace(" ", "")
    gross = round(rng.uniform(830, 2600), 2)
    deductions = round(gross * rng.uniform(0.16, 0.24), 2)
    net = round(gross - deductions, 2)
    days = rng.choice([25, 25, 25, 22, 19])
    for i, v in enumerate([gross, deductions, net]):
        totals[i] += v
    rows.append(row(text_cell(str(k), "pc"), text_cell(surname, "pb"), text_cell(given, "pb"),
                    text_cell(father, "pb"), text_cell(tax, "pc"), text_cell(social, "pc"),
                    text_cell(account, "pb"), text_cell(str(days), "pc"), number_cell(gross, "pn"),
                    number_cell(deductions, "pn"), number_cell(net, "pn")))
    plant("NAME", surname, "surname cell of its own")
    plant("NAME", given, "given-name cell of its own")
    plant("NAME", father, "father's-name cell of its own")
    plant("AFM", tax, "ΑΦΜ column")
    plant("AMKA", social, "ΑΜΚΑ column")
    plant("IBAN", account, "IBAN column, written whole")
    plant("AMOUNT", greek_amount(gross), "gross pay column, no currency sign")
    plant("AMOUNT", greek_amount(deductions), "deductions column, no currency sign")
    plant("AMOUNT", greek_amount(net), "net pay column, no currency sign")
totals = [round(t, 2) for t in totals]
rows.append(row(merged_cell("ΣΥΝΟΛΑ", 8, "ptl"), *[number_cell(t, "ptn") for t in totals]))
for t, col in zip(totals, ["gross", "deductions", "net"]):
    plant("AMOUNT", greek_amount(t), f"totals row under a double rule, {col} column")
rows.append(row(text_cell("", "pe")))
rows.append(row(text_cell("Σίνδος, 28/11/2025", "pe")))
plant("DATE", "28/11/2025", "place and date line under the table")
rows.append(row(text_cell("Ο υπεύθυνος μισθοδοσίας: Απόστολος Γεροντίδης, apostolos.g@kappa-trofima.gr", "pe")))
plant("NAME", "Απόστολος Γεροντίδης", "signature line after its label")
plant("EMAIL", "apostolos.g@kappa-trofima.gr", "signature line after the name")

layout, master = page(True)
doc = spreadsheet("Μισθοδοσία", ["0.8cm", "2.7cm", "2.1cm", "2.4cm", "2.0cm", "2.3cm", "5.3cm", "1.3cm",
                                 "2.2cm", "1.9cm", "2.2cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=STYLES + layout, page_layout=master)
open("x_calc_payroll.fods", "w", encoding="utf-8").write(doc)
with open("x_calc_payroll.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
