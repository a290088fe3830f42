# The flat spreadsheet (.fods) the Calc fixtures of this folder are written
# as: its cells and the one document frame they share (DejaVu Sans 10 pt,
# bordered cells, a grey bold heading style, a centred one, a wrapping one, whole numbers
# and a Greek currency format), which LibreOffice Calc exports to PDF.
from xml.sax.saxutils import escape


def text_cell(t, style="ce1"):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="string">'
            f"<text:p>{escape(t)}</text:p></table:table-cell>")


def number_cell(v, style):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="float" '
            f'office:value="{v}"><text:p>{v}</text:p></table:table-cell>')


def spreadsheet(table_name, widths, rows, data_styles="", cell_styles="", page_layout=""):
    columns = "\n".join(
        f' <style:style style:name="co{k}" style:family="table-column">'
        f'<style:table-column-properties style:column-width="{w}"/></style:style>'
        for k, w in enumerate(widths, 1))
    column_refs = "".join(f'<table:table-column table:style-name="co{k}"/>'
                          for k in range(1, len(widths) + 1))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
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
{data_styles} <style:style style:name="Default" style:family="table-cell">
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
 <style:style style:name="cec" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.06pt solid #000000" fo:background-color="#dddddd"/>
  <style:paragraph-properties fo:text-align="center"/>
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
{cell_styles}</office:automatic-styles>
{page_layout}<office:body><office:spreadsheet>
<table:table table:name="{table_name}">
 {column_refs}
{chr(10).join(rows)}
</table:table>
</office:spreadsheet></office:body></office:document>
"""
