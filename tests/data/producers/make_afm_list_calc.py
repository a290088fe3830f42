#!/usr/bin/python3
# Writes afm_list_calc.fods, a spreadsheet of benefit payments as an office
# keeps it: a list of beneficiaries by tax number alone (row number, ΑΦΜ
# under the dotted heading "Α.Φ.Μ.", amount), a totals row, and a list of
# insured persons by ΑΜΚΑ alone whose heading "ΑΜΚΑ Ασφαλισμένου" wraps on
# two lines in its cell; number cells in a Greek currency format, and its
# planted values. make_producers.sh exports it to PDF with LibreOffice Calc.
import json
import random
from xml.sax.saxutils import escape

from idlist_values import afm, amka, greek_amount

rng = random.Random(108)


def text_cell(t, style="ce1"):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="string">'
            f"<text:p>{escape(t)}</text:p></table:table-cell>")


def number_cell(v, style):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="float" '
            f'office:value="{v}"><text:p>{v}</text:p></table:table-cell>')


def row(cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row([text_cell("ΔΗΜΟΣ ΚΑΛΑΜΑΡΙΑΣ — ΚΑΤΑΣΤΑΣΗ ΠΛΗΡΩΜΗΣ ΔΙΚΑΙΟΥΧΩΝ", "ce0")]),
        row([text_cell("Έκτακτη οικονομική ενίσχυση, Οκτώβριος 2025", "ce0")]),
        row([text_cell("", "ce0")]),
        row([text_cell(t, "ceh") for t in ["Α/Α", "Α.Φ.Μ.", "Ποσό (€)"]])]
truth = []
total = 0
for i in range(1, 13):
    value = afm(rng)
    amount = rng.randint(1500, 90000) / 100
    total += amount
    rows.append(row([number_cell(i, "cen"), text_cell(value), number_cell(amount, "cem")]))
    truth.append({"kind": "AFM", "text": value, "how": "text cell under Α.Φ.Μ., no name column"})
    truth.append({"kind": "AMOUNT", "text": greek_amount(amount) + " €", "how": "number cell after the ΑΦΜ"})
rows.append(row([text_cell("ΣΥΝΟΛΟ", "ceh"), text_cell("", "ce1"), number_cell(round(total, 2), "cem")]))
rows.append(row([text_cell("", "ce0")]))
rows.append(row([text_cell("Ασφαλισμένοι με ημέρες εργασίας:", "ce0")]))
rows.append(row([text_cell(t, "cew") for t in ["Α/Α", "ΑΜΚΑ Ασφαλισμένου", "Ημέρες", "Αποδοχές"]]))
for i in range(1, 7):
    value = amka(rng)
    days = rng.randint(3, 25)
    amount = rng.randint(20000, 180000) / 100
    rows.append(row([number_cell(i, "cen"), text_cell(value), number_cell(days, "cen"),
                     number_cell(amount, "cem")]))
    truth.append({"kind": "AMKA", "text": value, "how": "text cell under a heading on two lines, no name column"})
    truth.append({"kind": "AMOUNT", "text": greek_amount(amount) + " €", "how": "number cell after the days column"})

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
 <style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="1.4cm"/></style:style>
 <style:style style:name="co2" style:family="table-column"><style:table-column-properties style:column-width="3.2cm"/></style:style>
 <style:style style:name="co3" style:family="table-column"><style:table-column-properties style:column-width="2.8cm"/></style:style>
 <style:style style:name="co4" style:family="table-column"><style:table-column-properties style:column-width="2.8cm"/></style:style>
 <style:style style:name="ce0" style:family="table-cell" style:parent-style-name="Default"/>
 <style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.06pt solid #000000"/>
 </style:style>
 <style:style style:name="ceh" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.06pt solid #000000" fo:background-color="#dddddd"/>
  <style:text-properties fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="cew" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.06pt solid #000000" fo:background-color="#dddddd" fo:wrap-option="wrap"/>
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
<table:table table:name="Πληρωμές">
 <table:table-column table:style-name="co1"/><table:table-column table:style-name="co2"/>
 <table:table-column table:style-name="co3"/><table:table-column table:style-name="co4"/>
{chr(10).join(rows)}
</table:table>
</office:spreadsheet></office:body></office:document>
"""
open("afm_list_calc.fods", "w", encoding="utf-8").write(doc)
with open("afm_list_calc.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
