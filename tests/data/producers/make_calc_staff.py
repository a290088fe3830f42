#!/usr/bin/python3
# Writes calc_staff.fods, a staff list kept as a spreadsheet (cell borders,
# a header row naming each column, a days column before the amount, number
# cells in a Greek currency format), and its planted values; the shell
# script beside it exports it to PDF with LibreOffice Calc.
import json
from xml.sax.saxutils import escape

staff = [
    ("ΠΑΝΑΓΙΩΤΗΣ ΣΠΥΡΟΠΟΥΛΟΣ", "231860918", "21118709969", 25, 1482.35),
    ("ΕΛΕΝΗ ΜΠΑΚΟΠΟΥΛΟΥ", "526018151", "02096301664", 22, 1204.10),
    ("ΔΗΜΟΣΘΕΝΗΣ ΜΠΙΤΣΑΚΟΣ", "535181900", "07089386572", 250, 12345.67),
    ("ΑΝΑΣΤΑΣΙΑ ΧΑΛΚΙΑ", "575432317", "10098157497", 7, 204.10),
    ("ΕΥΣΤΑΘΙΟΣ ΓΚΙΟΚΑΣ", "418625273", "02115489557", 19, 987.00),
]


def greek(v):
    whole, frac = f"{v:.2f}".split(".")
    groups = []
    while len(whole) > 3:
        groups.insert(0, whole[-3:])
        whole = whole[:-3]
    groups.insert(0, whole)
    return ".".join(groups) + "," + frac + " €"


def text_cell(t, style="ce1"):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="string">'
            f"<text:p>{escape(t)}</text:p></table:table-cell>")


def number_cell(v, style):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="float" '
            f'office:value="{v}"><text:p>{v}</text:p></table:table-cell>')


rows = []
rows.append("<table:table-row>" + text_cell("ΖΗΤΑ ΚΑΤΑΣΚΕΥΑΣΤΙΚΗ Α.Ε. — ΚΑΤΑΣΤΑΣΗ ΠΡΟΣΩΠΙΚΟΥ", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("Έδρα:", "ce0") + text_cell("Αγίου Δημητρίου 18, 546 30 Θεσσαλονίκη", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = ["Α/Α", "Ονοματεπώνυμο", "ΑΦΜ", "ΑΜΚΑ", "Ημέρες", "Ακαθάριστα"]
rows.append("<table:table-row>" + "".join(text_cell(t, "ceh") for t in head) + "</table:table-row>")
truth = [{"kind": "ADDRESS", "text": "Αγίου Δημητρίου 18", "how": "cell after its label cell"},
         {"kind": "POSTAL_CODE", "text": "546 30", "how": "same cell, after the street"}]
for i, (name, afm, amka, days, gross) in enumerate(staff, 1):
    rows.append("<table:table-row>" + number_cell(i, "cen") + text_cell(name) + text_cell(afm) +
                text_cell(amka) + number_cell(days, "cen") + number_cell(gross, "cem") +
                "</table:table-row>")
    truth += [{"kind": "NAME", "text": name, "how": "name column"},
              {"kind": "AFM", "text": afm, "how": "text cell under ΑΦΜ"},
              {"kind": "AMKA", "text": amka, "how": "text cell under ΑΜΚΑ"},
              {"kind": "AMOUNT", "text": greek(gross), "how": "number cell after the days column"}]

doc = f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:font-face-decls>
 <style:font-face style:name="DejaVu Sans" svg:font-family="'DejaVu Sans'" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
</office:font-face-decls>
<office:styles>
 <number:number-style style:name="N0"><number:number number:min-integer-digits="1"/></number:number-style>
 <number:currency-style style:name="N1P0" style:volatile="true" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  <number:text> </number:text><number:currency-symbol number:language="el" number:country="GR">€</number:currency-symbol>
 </number:currency-style>
 <style:style style:name="Default" style:family="table-cell">
  <style:text-properties style:font-name="DejaVu Sans" fo:font-size="10pt"/>
 </style:style>
</office:styles>
<office:automatic-styles>
 <style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="1.2cm"/></style:style>
 <style:style style:name="co2" style:family="table-column"><style:table-column-properties style:column-width="5.8cm"/></style:style>
 <style:style style:name="co3" style:family="table-column"><style:table-column-properties style:column-width="2.6cm"/></style:style>
 <style:style style:name="co4" style:family="table-column"><style:table-column-properties style:column-width="2.6cm"/></style:style>
 <style:style style:name="co5" style:family="table-column"><style:table-column-properties style:column-width="1.8cm"/></style:style>
 <style:style style:name="co6" style:family="table-column"><style:table-column-properties style:column-width="2.6cm"/></style:style>
 <style:style style:name="ce0" style:family="table-cell" style:parent-style-name="Default"/>
 <style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.06pt solid #000000"/>
 </style:style>
 <style:style style:name="ceh" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.06pt solid #000000" fo:background-color="#dddddd"/>
  <style:text-properties fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="cen" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N0">
  <style:table-cell-properties fo:border="0.06pt solid #000000"/>
 </style:style>
 <style:style style:name="cem" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1P0">
  <style:table-cell-properties fo:border="0.06pt solid #000000"/>
 </style:style>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Προσωπικό">
 <table:table-column table:style-name="co1"/><table:table-column table:style-name="co2"/>
 <table:table-column table:style-name="co3"/><table:table-column table:style-name="co4"/>
 <table:table-column table:style-name="co5"/><table:table-column table:style-name="co6"/>
{chr(10).join(rows)}
</table:table>
</office:spreadsheet></office:body></office:document>
"""
open("calc_staff.fods", "w", encoding="utf-8").write(doc)
with open("calc_staff.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
