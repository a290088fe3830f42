#!/usr/bin/python3
# Writes calc_cells.fods, a card ledger kept as a spreadsheet (cell borders,
# number cells right-aligned against the text cell after them, so that the
# two stand only the cells' padding apart with the border between), and its
# planted values; the shell script beside it exports it to PDF with
# LibreOffice Calc. Beside each date and amount stand a branch code and a
# terminal number, a days count and a month, that a reading across the
# border would join into a phone number or a date.
import json
from xml.sax.saxutils import escape

rows_in = [
    ("02/04/2025", 210, "4412345", 12, "Μαΐου 2025", 45.00),
    ("17/04/2025", 231, "0556781", 7, "Ιουνίου 2025", 120.40),
    ("28/04/2025", 261, "0993318", 21, "Ιουλίου 2025", 1204.10),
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
rows.append("<table:table-row>" + text_cell("ΚΙΝΗΣΕΙΣ ΚΑΡΤΑΣ — ΑΠΡΙΛΙΟΣ 2025", "ce0") + "</table:table-row>")
rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
head = ["Α/Α", "Ημερομηνία", "Κατ.", "Τερματικό", "Ημ.", "Περίοδος", "Ποσό"]
rows.append("<table:table-row>" + "".join(text_cell(t, "ceh") for t in head) + "</table:table-row>")
truth = []
for i, (date, branch, terminal, days, period, amount) in enumerate(rows_in, 1):
    rows.append("<table:table-row>" + number_cell(i, "cen") + text_cell(date) +
                number_cell(branch, "cen") + text_cell(terminal) + number_cell(days, "cen") +
                text_cell(period) + number_cell(amount, "cem") + "</table:table-row>")
    truth += [{"kind": "DATE", "text": date, "how": "text cell after the row number"},
              {"kind": "AMOUNT", "text": greek(amount), "how": "number cell after the month cell"}]

widths = ["1.0cm", "2.5cm", "1.3cm", "2.0cm", "1.1cm", "2.8cm", "2.6cm"]
columns = "\n".join(
    f' <style:style style:name="co{k}" style:family="table-column">'
    f'<style:table-column-properties style:column-width="{w}"/></style:style>'
    for k, w in enumerate(widths, 1))
column_refs = "".join(f'<table:table-column table:style-name="co{k}"/>' for k in range(1, len(widths) + 1))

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
{columns}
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
<table:table table:name="Κινήσεις">
 {column_refs}
{chr(10).join(rows)}
</table:table>
</office:spreadsheet></office:body></office:document>
"""
open("calc_cells.fods", "w", encoding="utf-8").write(doc)
with open("calc_cells.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
