#!/usr/bin/python3
# Writes r_fodt_heating.fodt, an application for a heating allowance written
# in a word processor in a sans-serif face: the beneficiary's details in a
# two-column form of boxes ruled in dark grey (a small label at the top of
# each box, the value on the next line), a table of the household's yearly
# incomes by source, each amount in a box of its own without a currency
# sign, the beneficiary's column filled on every row and the spouse's on two
# of four, and the yearly allowance granted in a shaded box after two words
# that qualify it; and its planted values. The script beside it exports it
# to PDF with LibreOffice Writer.
import json
import random

from idlist_values import afm, amka
from n_fodt import document, p, table, table_styles

rng = random.Random(6203)
own_afm, own_amka = afm(rng), amka(rng)

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def box(label, value):
    return [p("Lab", label), p("V", value)]


body = [p("H", "ΑΙΤΗΣΗ ΕΠΙΔΟΜΑΤΟΣ ΘΕΡΜΑΝΣΗΣ 2025-2026"),
        p("Bar", "Α. ΣΤΟΙΧΕΙΑ ΔΙΚΑΙΟΥΧΟΥ")]
form = [
    [("Επώνυμο", "ΧΑΤΖΗΓΕΩΡΓΙΟΥ", "NAME"), ("Όνομα", "ΑΝΑΣΤΑΣΙΑ", "NAME")],
    [("ΑΦΜ", own_afm, "AFM"), ("ΑΜΚΑ", own_amka, "AMKA")],
]
how = "two-column form, in a grey-ruled box on the line under its small label"
rows = []
for line in form:
    rows.append([box(label, value) for label, value, _ in line])
    for label, value, kind in line:
        plant(kind, value, how)
body.append(table("T1", ["8.3cm", "8.3cm"], rows, cell="CB"))
body.append(p("L", ""))
body.append(p("Bar", "Β. ΕΤΗΣΙΑ ΕΙΣΟΔΗΜΑΤΑ 2024"))
income = [("201", "Συντάξεις", "9.642,18", "7.310,44"),
          ("204", "Μισθωτή εργασία", "3.108,00", ""),
          ("209", "Ενοίκια", "1.265,50", "482,90"),
          ("215", "Τόκοι καταθέσεων", "38,12", "")]
rows = [[[p("Lab", "Κωδ.")], [p("Lab", "Πηγή εισοδήματος")], [p("LabR", "Δικαιούχος")], [p("LabR", "Σύζυγος")]]]
for code, what, a, b in income:
    rows.append([[p("V", code)], [p("V", what)], [p("VR", a)], [p("VR", b)]])
    plant("AMOUNT", a, "income table, the beneficiary's boxed amount without a currency sign")
    if b:
        plant("AMOUNT", b, "income table, the spouse's boxed amount without a currency sign, two of four rows")
body.append(table("T2", ["1.3cm", "7.3cm", "4.0cm", "4.0cm"], rows, cell="CB"))
body.append(p("L", ""))
body.append(table("T3", ["10.6cm", "6.0cm"], [[[p("V", "Συνολικό ετήσιο επίδομα")], [p("VR", "350,00")]]],
                  cell="CS"))
plant("AMOUNT", "350,00", "shaded box after two words that qualify its label, no currency sign")
body.append(p("L", "Κοζάνη, 04/11/2025"))
plant("DATE", "04/11/2025", "closing line after the town")
footer = p("F", "Δήμος Κοζάνης · Τμήμα Κοινωνικής Προστασίας")

extra = (table_styles("T1", ["8.3cm", "8.3cm"]) +
         table_styles("T2", ["1.3cm", "7.3cm", "4.0cm", "4.0cm"]) + table_styles("T3", ["10.6cm", "6.0cm"]) + """
  <style:style style:name="CB" style:family="table-cell">
   <style:table-cell-properties fo:padding="0.1cm" fo:border="0.6pt solid #333333"/>
  </style:style>
  <style:style style:name="CS" style:family="table-cell">
   <style:table-cell-properties fo:padding="0.12cm" fo:border="0.8pt solid #333333" fo:background-color="#e6e6e6"/>
  </style:style>
  <style:style style:name="V" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0cm"/>
   <style:text-properties fo:font-size="10.5pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="VR" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0cm" fo:text-align="end"/>
   <style:text-properties fo:font-size="10.5pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="LabR" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0cm" fo:text-align="end"/>
   <style:text-properties fo:font-size="7.5pt" fo:color="#555555"/>
  </style:style>
  <style:style style:name="Bar" style:family="paragraph">
   <style:paragraph-properties fo:background-color="#2f4f6f" fo:padding="0.08cm" fo:margin-bottom="0.15cm"/>
   <style:text-properties fo:font-size="10pt" fo:font-weight="bold" fo:color="#ffffff"/>
  </style:style>""")
doc = document("DejaVu Sans", "10pt", "\n".join(body), footer, extra)
open("r_fodt_heating.fodt", "w", encoding="utf-8").write(doc)
with open("r_fodt_heating.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
