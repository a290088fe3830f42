#!/usr/bin/python3
# Writes q_fodt_taxform.fodt, a tax return's summary sheet written in a word
# processor in a condensed sans face: sections under dark bars, the
# taxpayer's and the spouse's details in a two-column form of boxes ruled in
# black (a small label at the top of each box, the value on the next line,
# no colons), the birth dates with dashes, a table of income codes whose
# amounts stand in boxes of their own without a currency sign, a spouse's
# column beside the taxpayer's, the tax due in a shaded box, and a page
# footer with the accountant's name, phone and e-mail; and its planted
# values. The script beside it exports it to PDF with LibreOffice Writer.
import json

from n_fodt import document, p, table, table_styles

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def box(label, value):
    return [p("Lab", label), p("V", value)]


body = [p("H", "ΔΗΛΩΣΗ ΦΟΡΟΛΟΓΙΑΣ ΕΙΣΟΔΗΜΑΤΟΣ ΦΥΣΙΚΩΝ ΠΡΟΣΩΠΩΝ — ΦΟΡΟΛΟΓΙΚΟ ΕΤΟΣ 2024"),
        p("Bar", "Α. ΣΤΟΙΧΕΙΑ ΥΠΟΧΡΕΟΥ ΚΑΙ ΣΥΖΥΓΟΥ")]
form = [
    [("Επώνυμο υπόχρεου", "ΔΡΑΚΟΠΟΥΛΟΣ", "NAME"), ("Επώνυμο συζύγου", "ΜΑΝΤΑ", "NAME")],
    [("Όνομα", "ΧΡΥΣΟΒΑΛΑΝΤΗΣ", "NAME"), ("Όνομα", "ΕΙΡΗΝΗ", "NAME")],
    [("ΑΦΜ", "107396585", "AFM"), ("ΑΦΜ", "152930740", "AFM")],
    [("ΑΜΚΑ", "02108204575", "AMKA"), ("ΑΜΚΑ", "21058411261", "AMKA")],
    [("Ημερομηνία γέννησης", "02-10-1982", "BIRTH_DATE"), ("Ημερομηνία γέννησης", "21-05-1984", "BIRTH_DATE")],
    [("Αριθμός ταυτότητας", "ΑΒ 204518", "ADT"), ("Αριθμός ταυτότητας", "Χ 771204", "ADT")],
]
rows = []
for line in form:
    rows.append([box(label, value) for label, value, _ in line])
    for label, value, kind in line:
        plant(kind, value, "two-column form, in a black-ruled box on the line under its small label")
body.append(table("T1", ["8.3cm", "8.3cm"], rows, cell="CB"))
body.append(p("L", ""))
body.append(table("T2", ["11cm", "5.6cm"], [
    [box("Διεύθυνση κατοικίας", "Αγίου Νικολάου 36"), box("Ταχυδρομικός κώδικας", "151 24")],
    [box("Δήμος", "Αμαρουσίου"), box("Κινητό τηλέφωνο", "6946 027 390")],
    [box("Ηλεκτρονική διεύθυνση", "ch.drakopoulos@mail.gr"), box("Λογαριασμός επιστροφής φόρου (IBAN)",
                                                                     "GR71 0140 1230 1230 0233 0120 488")]],
    cell="CB"))
plant("ADDRESS", "Αγίου Νικολάου 36", "boxed, on the line under \"Διεύθυνση κατοικίας\"")
plant("POSTAL_CODE", "151 24", "boxed, on the line under \"Ταχυδρομικός κώδικας\", alone")
plant("PHONE", "6946 027 390", "boxed, on the line under its label")
plant("EMAIL", "ch.drakopoulos@mail.gr", "boxed, on the line under its label")
plant("IBAN", "GR71 0140 1230 1230 0233 0120 488", "boxed in a narrow cell, under a long label, may wrap")
body.append(p("L", ""))
body.append(p("Bar", "Β. ΕΙΣΟΔΗΜΑ ΑΠΟ ΜΙΣΘΩΤΗ ΕΡΓΑΣΙΑ ΚΑΙ ΣΥΝΤΑΞΕΙΣ"))
income = [("301", "302", "Ακαθάριστες αποδοχές", "24.618,40", "13.905,12"),
          ("313", "314", "Παρακρατηθείς φόρος", "3.702,55", "1.128,90"),
          ("317", "318", "Εισφορές ασφάλισης", "3.414,57", "1.928,64")]
rows = [[[p("Lab", "Κωδ.")], [p("Lab", "Περιγραφή")], [p("LabR", "Υπόχρεος")], [p("Lab", "Κωδ.")],
         [p("LabR", "Σύζυγος")]]]
for c1, c2, what, a, b in income:
    rows.append([[p("V", c1)], [p("V", what)], [p("VR", a)], [p("V", c2)], [p("VR", b)]])
    plant("AMOUNT", a, "income table, taxpayer's boxed amount without a currency sign beside its code")
    plant("AMOUNT", b, "income table, spouse's boxed amount without a currency sign beside its code")
body.append(table("T3", ["1.3cm", "7.3cm", "3.2cm", "1.3cm", "3.5cm"], rows, cell="CB"))
body.append(p("L", ""))
body.append(table("T4", ["10cm", "6.6cm"], [[[p("V", "Ποσό φόρου για καταβολή")], [p("VR", "2.147,00")]]],
                  cell="CS"))
plant("AMOUNT", "2.147,00", "shaded box beside its label, bold, no currency sign")
body.append(p("L", "Αθήνα, 30/06/2025"))
plant("DATE", "30/06/2025", "closing line after the town")
footer = p("F", "Συντάχθηκε από τη λογίστρια Κλεοπάτρα Σιδέρη · 210 6128 447 · info@sideri-logistiki.gr")
plant("NAME", "Κλεοπάτρα Σιδέρη", "page footer after \"λογίστρια\"")
plant("PHONE", "210 6128 447", "page footer, no label")
plant("EMAIL", "info@sideri-logistiki.gr", "page footer")

extra = (table_styles("T1", ["8.3cm", "8.3cm"]) + table_styles("T2", ["11cm", "5.6cm"]) +
         table_styles("T3", ["1.3cm", "7.3cm", "3.2cm", "1.3cm", "3.5cm"]) + table_styles("T4", ["10cm", "6.6cm"]) + """
  <style:style style:name="CB" style:family="table-cell">
   <style:table-cell-properties fo:padding="0.07cm" fo:border="0.6pt solid #000000"/>
  </style:style>
  <style:style style:name="CS" style:family="table-cell">
   <style:table-cell-properties fo:padding="0.1cm" fo:border="1pt solid #000000" fo:background-color="#d9d9d9"/>
  </style:style>
  <style:style style:name="V" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0cm"/>
   <style:text-properties fo:font-size="10pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="VR" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0cm" fo:text-align="end"/>
   <style:text-properties fo:font-size="10pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="LabR" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0cm" fo:text-align="end"/>
   <style:text-properties fo:font-size="8pt" fo:color="#666666"/>
  </style:style>
  <style:style style:name="Bar" style:family="paragraph">
   <style:paragraph-properties fo:background-color="#333333" fo:padding="0.08cm" fo:margin-bottom="0.15cm"/>
   <style:text-properties fo:font-size="9pt" fo:font-weight="bold" fo:color="#ffffff"/>
  </style:style>""")
doc = document("DejaVu Sans Condensed", "9pt", "\n".join(body), footer, extra)
open("q_fodt_taxform.fodt", "w", encoding="utf-8").write(doc)
with open("q_fodt_taxform.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
