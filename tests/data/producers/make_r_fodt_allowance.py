#!/usr/bin/python3
# Writes r_fodt_allowance.fodt, an application for a housing allowance
# written in a word processor in a serif face: the applicant's details in a
# three-column form of boxes ruled in black (a small label at the top of each
# box, the value on the next line, no colons), the surnames in capitals, a
# table of the household's declared incomes whose amounts stand in boxes of
# their own without a currency sign, each beside its code, and the
# allowance granted in a shaded box beside its label; and its planted
# values. The script beside it exports it to PDF with LibreOffice Writer.
import json
import random

from idlist_values import afm, amka
from n_fodt import document, p, table, table_styles

rng = random.Random(5173)
applicant_afm, applicant_amka, spouse_afm = afm(rng), amka(rng), afm(rng)

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def box(label, value):
    return [p("Lab", label), p("V", value)]


body = [p("H", "ΑΙΤΗΣΗ ΧΟΡΗΓΗΣΗΣ ΕΠΙΔΟΜΑΤΟΣ ΣΤΕΓΑΣΗΣ 2025"),
        p("Bar", "1. ΣΤΟΙΧΕΙΑ ΑΙΤΟΥΝΤΟΣ")]
form = [
    [("Επώνυμο αιτούντος", "ΚΑΛΟΓΕΡΟΠΟΥΛΟΥ", "NAME"), ("Όνομα", "ΠΑΡΑΣΚΕΥΗ", "NAME"),
     ("Πατρώνυμο", "ΣΩΤΗΡΙΟΣ", "NAME")],
    [("ΑΦΜ", applicant_afm, "AFM"), ("ΑΜΚΑ", applicant_amka, "AMKA"),
     ("Ημερομηνία γέννησης", "15-06-1991", "BIRTH_DATE")],
    [("Επώνυμο συζύγου", "ΒΑΡΔΑΚΗΣ", "NAME"), ("Όνομα συζύγου", "ΜΙΧΑΛΗΣ", "NAME"),
     ("ΑΦΜ συζύγου", spouse_afm, "AFM")],
]
how = "three-column form, in a black-ruled box on the line under its small label"
rows = []
for line in form:
    rows.append([box(label, value) for label, value, _ in line])
    for label, value, kind in line:
        plant(kind, value, how)
body.append(table("T1", ["6.2cm", "5.0cm", "5.4cm"], rows, cell="CB"))
body.append(p("L", ""))
body.append(p("Bar", "2. ΔΗΛΩΘΕΝΤΑ ΕΙΣΟΔΗΜΑΤΑ ΝΟΙΚΟΚΥΡΙΟΥ"))
income = [("101", "Μισθωτές υπηρεσίες", "11.482,60", "8.905,30"),
          ("103", "Αγροτική δραστηριότητα", "2.315,00", "640,75"),
          ("107", "Ακίνητη περιουσία", "1.870,40", "")]
rows = [[[p("Lab", "Κωδ.")], [p("Lab", "Είδος εισοδήματος")], [p("LabR", "Αιτών")], [p("LabR", "Σύζυγος")]]]
for code, what, a, b in income:
    rows.append([[p("V", code)], [p("V", what)], [p("VR", a)], [p("VR", b)]])
    plant("AMOUNT", a, "income table, the applicant's boxed amount without a currency sign")
    if b:
        plant("AMOUNT", b, "income table, the spouse's boxed amount without a currency sign")
body.append(table("T2", ["1.4cm", "8.0cm", "3.6cm", "3.6cm"], rows, cell="CB"))
body.append(p("L", ""))
body.append(table("T3", ["11.6cm", "5.0cm"], [[[p("V", "Εγκεκριμένο μηνιαίο επίδομα")], [p("VR", "214,50")]]],
                  cell="CS"))
plant("AMOUNT", "214,50", "shaded box beside its label, bold, no currency sign")
body.append(p("L", "Λάρισα, 17/03/2025"))
plant("DATE", "17/03/2025", "closing line after the town")
footer = p("F", "Δήμος Λαρισαίων · Διεύθυνση Κοινωνικής Πολιτικής")

extra = (table_styles("T1", ["6.2cm", "5.0cm", "5.4cm"]) +
         table_styles("T2", ["1.4cm", "8.0cm", "3.6cm", "3.6cm"]) + table_styles("T3", ["11.6cm", "5.0cm"]) + """
  <style:style style:name="CB" style:family="table-cell">
   <style:table-cell-properties fo:padding="0.08cm" fo:border="0.8pt solid #000000"/>
  </style:style>
  <style:style style:name="CS" style:family="table-cell">
   <style:table-cell-properties fo:padding="0.1cm" fo:border="1pt solid #000000" fo:background-color="#e0e0e0"/>
  </style:style>
  <style:style style:name="V" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0cm"/>
   <style:text-properties fo:font-size="11pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="VR" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0cm" fo:text-align="end"/>
   <style:text-properties fo:font-size="11pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="LabR" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0cm" fo:text-align="end"/>
   <style:text-properties fo:font-size="8pt" fo:color="#666666"/>
  </style:style>
  <style:style style:name="Bar" style:family="paragraph">
   <style:paragraph-properties fo:background-color="#444444" fo:padding="0.08cm" fo:margin-bottom="0.15cm"/>
   <style:text-properties fo:font-size="10pt" fo:font-weight="bold" fo:color="#ffffff"/>
  </style:style>""")
doc = document("DejaVu Serif", "10pt", "\n".join(body), footer, extra)
open("r_fodt_allowance.fodt", "w", encoding="utf-8").write(doc)
with open("r_fodt_allowance.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
