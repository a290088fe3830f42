#!/usr/bin/python3
# Writes c5_calc_pay_adjustments.fods, a factory's sheet of the pay
# adjustments of one month per employee, kept as a spreadsheet in a
# condensed sans face on a landscape page: the employer's name, ΑΦΜ and
# seat merged over the table, a heading over two rows whose "Διαφορές" cell
# is merged over the two adjustment columns, then the employees grouped by
# department, the department's name merged down over its rows, with the
# surname and the given name in cells of their own, the ΑΜΚΑ as a centred
# text cell, the month's gross pay in the currency format, the adjustments of
# overtime and of deductions signed with a plus or a minus, and the net
# difference signed the same way; a totals row merged over the first
# columns and the payroll clerk's name with the day under it; and its
# planted values. The script beside it exports it to PDF with LibreOffice
# Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, covered, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount

# A plain Greek number format signed on both sides: "+1.234,56" over
# naught, "-1.234,56" under it, a bare "0,00" at naught.
SIGNED = """ <number:number-style style:name="NSP" style:volatile="true" number:language="el" number:country="GR">
  <number:text>+</number:text>
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
 </number:number-style>
 <number:number-style style:name="NSZ" style:volatile="true" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
 </number:number-style>
 <number:number-style style:name="NS" number:language="el" number:country="GR">
  <number:text>-</number:text>
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  <style:map style:condition="value()&gt;0" style:apply-style-name="NSP"/>
  <style:map style:condition="value()=0" style:apply-style-name="NSZ"/>
 </number:number-style>
"""
SIGNED_CELLS = """ <style:style style:name="ceS" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NS">
  <style:table-cell-properties fo:border="0.06pt solid #000000"/>
  <style:text-properties fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="ceD" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.06pt solid #000000" style:vertical-align="middle"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties fo:font-size="9pt" fo:font-weight="bold"/>
 </style:style>
"""

rng = random.Random(64208)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


firm_afm = afm(rng)
rows = [row(merged_cell("ΒΙΟΜΗΧΑΝΙΑ ΣΥΣΚΕΥΑΣΙΑΣ ΑΞΙΟΥ Α.Ε. — ΔΙΑΦΟΡΕΣ ΑΠΟΔΟΧΩΝ ΝΟΕΜΒΡΙΟΥ 2025", 8, "cetl")),
        row(merged_cell(f"ΑΦΜ εργοδότη: {firm_afm} · ΒΙ.ΠΕ. Σίνδου, Οδός 12 Ο.Τ. 31, 570 22 Σίνδος", 8, "ce0")),
        row(text_cell("", "ce0"))]
plant("COMPANY_NAME", "ΒΙΟΜΗΧΑΝΙΑ ΣΥΣΚΕΥΑΣΙΑΣ ΑΞΙΟΥ Α.Ε.", "the title, before a dash")
plant("AFM", firm_afm, "the line under the title after \"ΑΦΜ εργοδότη:\"")
plant("POSTAL_CODE", "570 22", "the line under the title, before the town")
heads = ["Τμήμα", "Επώνυμο", "Όνομα", "Α.Μ.Κ.Α.", "Μικτές αποδοχές"]
rows.append(row(*[merged_cell(t, 1, "ce2h", rows=2) for t in heads],
                merged_cell("Διαφορές", 2, "ce2h"), merged_cell("Καθαρή διαφορά", 1, "ce2h", rows=2)))
rows.append(row(covered(5), text_cell("Υπερωρίες", "ce2h"), text_cell("Κρατήσεις", "ce2h"), covered(1)))

departments = [("Παραγωγή", [("ΠΑΠΑΪΩΑΝΝΟΥ", "ΘΕΟΦΑΝΗΣ"), ("ΚΑΛΦΑΚΗ", "ΔΕΣΠΟΙΝΑ"), ("ΤΣΙΡΙΓΩΤΗΣ", "ΜΑΡΚΟΣ"),
                               ("ΜΑΝΤΖΑΡΗ", "ΕΙΡΗΝΗ")]),
               ("Αποθήκη", [("ΣΦΑΚΙΑΝΑΚΗΣ", "ΚΥΡΙΑΚΟΣ"), ("ΠΕΤΡΟΧΕΙΛΟΥ", "ΣΟΦΙΑ"), ("ΓΚΟΥΝΤΑΣ", "ΗΛΙΑΣ")]),
               ("Λογιστήριο", [("ΑΝΤΩΝΑΚΟΥ", "ΒΙΚΤΩΡΙΑ"), ("ΦΡΑΓΚΙΑΔΑΚΗΣ", "ΠΕΡΙΚΛΗΣ")])]
totals = [0.0, 0.0, 0.0, 0.0]
for dept, staff in departments:
    for k, (surname, given) in enumerate(staff):
        number = amka(rng)
        gross = round(rng.uniform(980, 2350), 2)
        overtime = round(rng.uniform(20, 240), 2) if rng.random() < 0.7 else 0.0
        deductions = -round(rng.uniform(15, 180), 2) if rng.random() < 0.6 else 0.0
        net = round(overtime + deductions, 2)
        for i, v in enumerate((gross, overtime, deductions, net)):
            totals[i] = round(totals[i] + v, 2)
        first = merged_cell(dept, 1, "ceD", rows=len(staff)) if k == 0 else covered(1)
        rows.append(row(first, text_cell(surname, "ces"), text_cell(given, "ces"), text_cell(number, "cesc"),
                        number_cell(gross, "cem"), number_cell(overtime, "ceS"), number_cell(deductions, "ceS"),
                        number_cell(net, "ceS")))
        plant("NAME", surname, "surname cell of its own, capitals")
        plant("NAME", given, "given name cell of its own, capitals")
        plant("AMKA", number, "a centred text cell under \"Α.Μ.Κ.Α.\"")
        plant("AMOUNT", greek_amount(gross) + " €", "gross pay, currency format")
        for v, how in ((overtime, "overtime, a leading plus"), (deductions, "deductions, a leading minus"),
                       (net, "net difference, signed")):
            if v:
                plant("AMOUNT", greek_amount(abs(v)), how)
rows.append(row(merged_cell("ΣΥΝΟΛΑ", 4, "ce2h"), number_cell(totals[0], "cem"), number_cell(totals[1], "ceS"),
                number_cell(totals[2], "ceS"), number_cell(totals[3], "ceS")))
plant("AMOUNT", greek_amount(totals[0]) + " €", "totals row, currency format")
for v in totals[1:]:
    plant("AMOUNT", greek_amount(abs(v)), "totals row, signed")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Σίνδος, 28/11/2025 — Υπεύθυνη μισθοδοσίας: Αγλαΐα Αλεβιζάκη", 8, "ce0")))
plant("DATE", "28/11/2025", "line under the table after the place")
plant("NAME", "Αγλαΐα Αλεβιζάκη", "line under the table after its label and a colon")

layout, master = page(True)
doc = spreadsheet("Διαφορές", ["3.0cm", "4.2cm", "3.4cm", "3.0cm", "3.2cm", "2.7cm", "2.7cm", "3.0cm"], rows,
                  data_styles=DATA_STYLES + SIGNED, cell_styles=cell_styles("9pt") + SIGNED_CELLS + layout,
                  page_layout=master)
doc = doc.replace("'DejaVu Sans'", "'DejaVu Sans Condensed'")
open("c5_calc_pay_adjustments.fods", "w", encoding="utf-8").write(doc)
with open("c5_calc_pay_adjustments.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
