#!/usr/bin/python3
# Writes q_calc_payroll.fods, a monthly payroll kept as a portrait
# spreadsheet in a condensed serif face: the employer's name, ΑΦΜ and
# address in three lines over the table, a dark heading row with white
# bold words, the full name in one cell (given name first, mixed case),
# ΑΦΜ and ΑΜΚΑ in number-like text cells, days worked, gross pay,
# contributions and net pay in a Greek number format without a currency
# sign, the rows shaded in turn in light grey with no cell rules but a thin
# rule under each row, a bold totals row, and the preparer's name and date
# ("28-11-2025") under it; and its planted values. The script beside it
# exports it to PDF with LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount

rng = random.Random(9105)
FONT = "fo:font-family=\"'DejaVu Serif Condensed'\" fo:font-size=\"9pt\""
RULE = 'fo:border-bottom="0.5pt solid #bbbbbb"'
STYLES = f""" <style:style style:name="qt" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-family="'DejaVu Serif Condensed'" fo:font-size="13pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="qp" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="qh" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:background-color="#404040" fo:wrap-option="wrap"/>
  <style:text-properties {FONT} fo:font-weight="bold" fo:color="#ffffff"/>
 </style:style>
 <style:style style:name="qa" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties {RULE}/>
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="qb" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties {RULE} fo:background-color="#ececec"/>
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="qna" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NT0">
  <style:table-cell-properties {RULE}/>
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="qnb" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NT0">
  <style:table-cell-properties {RULE} fo:background-color="#ececec"/>
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="qtot" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NT0">
  <style:table-cell-properties fo:border-top="1pt solid #000000"/>
  <style:text-properties {FONT} fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="qtl" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border-top="1pt solid #000000"/>
  <style:text-properties {FONT} fo:font-weight="bold"/>
 </style:style>
"""
people = ["Γρηγόρης Αθανασόπουλος", "Νεφέλη Καρυστινού", "Παντελής Μαυρίδης", "Ευδοκία Σταυροπούλου",
          "Κωνσταντίνος Ρέντζος", "Φωτεινή Λαζαρίδου", "Αριστοτέλης Βλάχος", "Ιουλία Δημάκη",
          "Θρασύβουλος Παπαθανασίου", "Μελίνα Χριστάκη", "Λάμπρος Κεφαλάς", "Δέσποινα Αργυροπούλου",
          "Ορέστης Νικολακόπουλος", "Σταυρούλα Μπάκα", "Ηλίας Κουκουλάκης", "Χαρίκλεια Τσιάρα"]
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row(text_cell("ΑΡΓΟΛΙΚΗ ΞΥΛΕΙΑ Ο.Ε.", "qt")),
        row(text_cell("ΑΦΜ 802366185 · ΔΟΥ Ναυπλίου", "qp")),
        row(text_cell("Επαρχιακή Οδός Άργους-Ναυπλίου 21, 212 00 Άργος", "qp")),
        row(text_cell("", "qp")),
        row(text_cell("Μισθοδοσία Νοεμβρίου 2025", "qt")),
        row(text_cell("", "qp"))]
plant("AFM", "802366185", "line over the table after \"ΑΦΜ\"")
plant("ADDRESS", "Επαρχιακή Οδός Άργους-Ναυπλίου 21", "line over the table, a long street with a hyphen")
plant("POSTAL_CODE", "212 00", "line over the table, after the street and a comma")
rows.append(row(*[text_cell(t, "qh") for t in ["Α/Α", "Ονοματεπώνυμο", "ΑΦΜ", "ΑΜΚΑ", "Ημέρες",
                                                "Μικτές αποδοχές", "Εισφορές", "Καθαρές αποδοχές"]]))
sums = [0.0, 0.0, 0.0]
for k, name in enumerate(people, 1):
    shade = "b" if k % 2 == 0 else "a"
    tax, social = afm(rng), amka(rng)
    days = rng.choice([25, 25, 25, 22, 18])
    gross = round(rng.uniform(820, 2600), 2)
    held = round(gross * 0.1387, 2)
    net = round(gross - held, 2)
    for i, v in enumerate([gross, held, net]):
        sums[i] = round(sums[i] + v, 2)
    rows.append(row(text_cell(str(k), "q" + shade), text_cell(name, "q" + shade), text_cell(tax, "q" + shade),
                    text_cell(social, "q" + shade), number_cell(days, "q" + shade),
                    number_cell(gross, "qn" + shade), number_cell(held, "qn" + shade),
                    number_cell(net, "qn" + shade)))
    plant("NAME", name, "name cell, given name first, mixed case, on a shaded or plain row")
    plant("AFM", tax, "text cell under ΑΦΜ")
    plant("AMKA", social, "text cell under ΑΜΚΑ")
    for v, col in [(gross, "Μικτές αποδοχές"), (held, "Εισφορές"), (net, "Καθαρές αποδοχές")]:
        plant("AMOUNT", greek_amount(v), f"number cell under \"{col}\", no currency sign")
rows.append(row(text_cell("", "qtl"), text_cell("Σύνολα", "qtl"), text_cell("", "qtl"), text_cell("", "qtl"),
                text_cell("", "qtl"), *[number_cell(v, "qtot") for v in sums]))
for v in sums:
    plant("AMOUNT", greek_amount(v), "bold totals row under a rule, no currency sign")
rows.append(row(text_cell("", "qp")))
rows.append(row(text_cell("", "qp"), text_cell("Άργος 28-11-2025", "qp")))
plant("DATE", "28-11-2025", "under the table after the town, dashes")
rows.append(row(text_cell("", "qp"), text_cell("Συντάχθηκε από Ανδρομάχη Πετροπούλου", "qp")))
plant("NAME", "Ανδρομάχη Πετροπούλου", "under the table after \"Συντάχθηκε από\"")

layout, master = page(False)
doc = spreadsheet("Μισθοδοσία", ["0.8cm", "5.0cm", "2.1cm", "2.4cm", "1.3cm", "2.4cm", "2.0cm", "2.4cm"], rows,
                  DATA_STYLES, STYLES + layout, master)
open("q_calc_payroll.fods", "w", encoding="utf-8").write(doc)
with open("q_calc_payroll.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
