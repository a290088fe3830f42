#!/usr/bin/python3
# Writes a monthly payroll kept as a portrait spreadsheet, in one of two
# looks, and its planted values:
#   r_calc_payroll: every cell ruled, a dark blue heading row with white bold
#     words set at the bottom left of their cells, wrapped over two lines
#     ("Ημέρες" / "εργασίας", "Μικτές" / "αποδοχές", "Κρατήσεις" /
#     "εργαζομένου", "Φόρος" / "μισθωτών", "Πληρωτέο" / "ποσό"), surname and
#     given name in cells of their own, ΑΜΚΑ, and the amounts without a
#     currency sign, rows shaded in turn in light blue, a totals row;
#   r_calc_payroll_plain: no cell rules, a mid-grey heading row with white
#     bold words centred in their cells, some wrapped ("Εισφορές" /
#     "εργαζομένου", "Καθαρές" / "αποδοχές") beside headings of one line
#     ("Μικτά"), the full name, surname first, in one cell, ΑΦΜ, amounts
#     without a currency sign in a sans face of 8 pt, rows shaded in turn in
#     grey, a bold totals row under a rule, and the preparer under it.
# The argument names the look. The script beside it exports the .fods to PDF
# with LibreOffice Calc.
import json
import random
import sys

from calc_formats import DATA_STYLES, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount

name = sys.argv[1] if len(sys.argv) > 1 else "r_calc_payroll"
ruled = name == "r_calc_payroll"
rng = random.Random(7311 if ruled else 7312)
size = "9pt" if ruled else "8pt"
face = "DejaVu Sans" if ruled else "DejaVu Sans Condensed"
FONT = f"fo:font-family=\"'{face}'\" fo:font-size=\"{size}\""
RULE = 'fo:border="0.5pt solid #000000"' if ruled else ""
HEAD_FILL = "#1f3864" if ruled else "#6d6d6d"
SHADE = "#dde7f5" if ruled else "#e6e6e6"
HEAD_ALIGN = "" if ruled else '<style:paragraph-properties fo:text-align="center"/>'
HEAD_VALIGN = 'style:vertical-align="bottom"' if ruled else 'style:vertical-align="middle"'
STYLES = f""" <style:style style:name="rt" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-family="'{face}'" fo:font-size="12pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="rp" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="rh" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties {RULE} fo:background-color="{HEAD_FILL}" fo:wrap-option="wrap" {HEAD_VALIGN}/>
  {HEAD_ALIGN}
  <style:text-properties {FONT} fo:font-weight="bold" fo:color="#ffffff"/>
 </style:style>
 <style:style style:name="ra" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties {RULE}/>
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="rb" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties {RULE} fo:background-color="{SHADE}"/>
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="rna" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NT0">
  <style:table-cell-properties {RULE}/>
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="rnb" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NT0">
  <style:table-cell-properties {RULE} fo:background-color="{SHADE}"/>
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="rtot" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NT0">
  <style:table-cell-properties {RULE or 'fo:border-top="1pt solid #000000"'}/>
  <style:text-properties {FONT} fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="rtl" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties {RULE or 'fo:border-top="1pt solid #000000"'}/>
  <style:text-properties {FONT} fo:font-weight="bold"/>
 </style:style>
"""
people = [("Αλεξόπουλος", "Ευστάθιος"), ("Βασιλάκη", "Κυριακή"), ("Γεωργαντάς", "Μιλτιάδης"),
          ("Δελαπόρτα", "Αικατερίνη"), ("Ζαχαρόπουλος", "Σπυρίδων"), ("Θεοδωρίδου", "Παρασκευή"),
          ("Καλαμαράς", "Χαράλαμπος"), ("Λιάκου", "Ζωή"), ("Μαργαρίτης", "Νικηφόρος"),
          ("Ξενάκη", "Ευαγγελία"), ("Παπαδημάς", "Στυλιανός"), ("Ροδίτη", "Αναστασία")]
if not ruled:
    people = people[1:11]
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


firm = "ΘΕΣΣΑΛΙΚΕΣ ΚΑΤΑΣΚΕΥΕΣ Α.Ε." if ruled else "ΚΥΚΛΑΔΙΚΗ ΝΑΥΤΙΛΙΑΚΗ Ε.Π.Ε."
rows = [row(text_cell(firm, "rt")),
        row(text_cell("Κατάσταση μισθοδοσίας Οκτωβρίου 2025" if ruled else "Μισθοδοσία Σεπτεμβρίου 2025", "rp")),
        row(text_cell("", "rp"))]
if ruled:
    headings = ["Α/Α", "Επώνυμο", "Όνομα", "ΑΜΚΑ", "Ημέρες εργασίας", "Μικτές αποδοχές",
                "Κρατήσεις εργαζομένου", "Φόρος μισθωτών", "Πληρωτέο ποσό"]
    widths = ["0.8cm", "2.6cm", "2.1cm", "2.3cm", "1.9cm", "2.0cm", "2.6cm", "2.1cm", "2.0cm"]
else:
    headings = ["Α/Α", "Ονοματεπώνυμο", "Α.Φ.Μ.", "Μικτά", "Εισφορές εργαζομένου", "Καθαρές αποδοχές"]
    widths = ["0.8cm", "5.2cm", "2.4cm", "2.6cm", "2.2cm", "2.2cm"]
rows.append(row(*[text_cell(t, "rh") for t in headings]))
amount_columns = headings[5:] if ruled else headings[3:]
sums = [0.0] * len(amount_columns)
for k, (surname, given) in enumerate(people, 1):
    shade = "b" if k % 2 == 0 else "a"
    gross = round(rng.uniform(780, 2900), 2)
    held = round(gross * 0.1387, 2)
    if ruled:
        tax = round((gross - held) * rng.choice([0.04, 0.06, 0.09]), 2)
        values = [gross, held, tax, round(gross - held - tax, 2)]
        social = amka(rng)
        cells = [text_cell(str(k), "r" + shade), text_cell(surname, "r" + shade), text_cell(given, "r" + shade),
                 text_cell(social, "r" + shade), number_cell(rng.choice([22, 25, 26, 19]), "r" + shade)]
        plant("NAME", surname, "surname cell under Επώνυμο, ruled cells, shaded or plain row")
        plant("NAME", given, "given name cell under Όνομα")
        plant("AMKA", social, "text cell under ΑΜΚΑ")
    else:
        values = [gross, held, round(gross - held, 2)]
        tax_id = afm(rng)
        cells = [text_cell(str(k), "r" + shade), text_cell(f"{surname} {given}", "r" + shade),
                 text_cell(tax_id, "r" + shade)]
        plant("NAME", f"{surname} {given}", "full name cell, surname first, no cell rules")
        plant("AFM", tax_id, "text cell under Α.Φ.Μ.")
    for i, v in enumerate(values):
        sums[i] = round(sums[i] + v, 2)
    cells += [number_cell(v, "rn" + shade) for v in values]
    rows.append(row(*cells))
    for v, col in zip(values, amount_columns):
        plant("AMOUNT", greek_amount(v), f"number cell under \"{col}\", no currency sign")
blank_before_sums = len(headings) - len(amount_columns)
rows.append(row(text_cell("", "rtl"), text_cell("Σύνολα", "rtl"),
                *[text_cell("", "rtl") for _ in range(blank_before_sums - 2)],
                *[number_cell(v, "rtot") for v in sums]))
for v in sums:
    plant("AMOUNT", greek_amount(v), "totals row under the table, no currency sign")
if not ruled:
    rows.append(row(text_cell("", "rp")))
    rows.append(row(text_cell("", "rp"), text_cell("Ερμούπολη, 30/09/2025", "rp")))
    plant("DATE", "30/09/2025", "under the table after the town")
    rows.append(row(text_cell("", "rp"), text_cell("Ο υπεύθυνος μισθοδοσίας Ιάσονας Μαυρογένης", "rp")))
    plant("NAME", "Ιάσονας Μαυρογένης", "under the table after the preparer's title")

layout, master = page(False)
doc = spreadsheet("Μισθοδοσία", widths, rows, DATA_STYLES, STYLES + layout, master)
open(f"{name}.fods", "w", encoding="utf-8").write(doc)
with open(f"{name}.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
