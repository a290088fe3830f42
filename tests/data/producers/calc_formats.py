# Cell and page styles that the wider Calc fixtures of this folder add to the
# frame of fods.py: Greek number formats without a currency sign whose
# negative part is written with a trailing minus ("1.234,56-") or in
# parentheses ("(1.234,56)"), a date format, headings merged over their
# columns and written on two lines, and an A4 page with narrow margins.

DATA_STYLES = """ <number:number-style style:name="NT0" style:volatile="true" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
 </number:number-style>
 <number:number-style style:name="NT" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  <number:text>-</number:text>
  <style:map style:condition="value()&gt;=0" style:apply-style-name="NT0"/>
 </number:number-style>
 <number:number-style style:name="NP0" style:volatile="true" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  <number:text> </number:text>
 </number:number-style>
 <number:number-style style:name="NP" number:language="el" number:country="GR">
  <number:text>(</number:text>
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  <number:text>)</number:text>
  <style:map style:condition="value()&gt;=0" style:apply-style-name="NP0"/>
 </number:number-style>
 <number:date-style style:name="ND" number:language="el" number:country="GR">
  <number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/>
  <number:text>/</number:text><number:year number:style="long"/>
 </number:date-style>
"""


def cell_styles(font_size="10pt"):
    return f""" <style:style style:name="cet" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NT">
  <style:table-cell-properties fo:border="0.06pt solid #000000"/>
  <style:text-properties fo:font-size="{font_size}"/>
 </style:style>
 <style:style style:name="cep" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NP">
  <style:table-cell-properties fo:border="0.06pt solid #000000"/>
  <style:text-properties fo:font-size="{font_size}"/>
 </style:style>
 <style:style style:name="ced" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="ND">
  <style:table-cell-properties fo:border="0.06pt solid #000000"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties fo:font-size="{font_size}"/>
 </style:style>
 <style:style style:name="ces" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.06pt solid #000000"/>
  <style:text-properties fo:font-size="{font_size}"/>
 </style:style>
 <style:style style:name="cesc" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.06pt solid #000000"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties fo:font-size="{font_size}"/>
 </style:style>
 <style:style style:name="ce2h" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.06pt solid #000000" fo:background-color="#e4e4e4" fo:wrap-option="wrap" style:vertical-align="middle"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties fo:font-size="{font_size}" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="cei" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N0">
  <style:table-cell-properties fo:border="0.06pt solid #000000"/>
  <style:text-properties fo:font-size="{font_size}"/>
 </style:style>
 <style:style style:name="ced0" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="ND">
  <style:text-properties fo:font-size="{font_size}"/>
 </style:style>
 <style:style style:name="cetl" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-size="12pt" fo:font-weight="bold"/>
 </style:style>
"""


def page(landscape):
    """An A4 page, landscape or portrait, with narrow margins."""
    size = ('fo:page-width="29.7cm" fo:page-height="21cm" style:print-orientation="landscape"' if landscape else
            'fo:page-width="21cm" fo:page-height="29.7cm" style:print-orientation="portrait"')
    layout = f""" <style:page-layout style:name="pm1">
  <style:page-layout-properties {size}
   fo:margin-top="1.5cm" fo:margin-bottom="1.5cm" fo:margin-left="1.2cm" fo:margin-right="1.2cm"/>
 </style:page-layout>
"""
    master = """<office:master-styles>
 <style:master-page style:name="Default" style:page-layout-name="pm1"/>
</office:master-styles>
"""
    return layout, master


def merged_cell(t, span, style="ce2h", rows=1):
    """A heading cell merged over `span` columns (and `rows` rows), with the
    covered cells Calc writes after it; a newline in `t` starts a second
    line of the heading."""
    from xml.sax.saxutils import escape
    paras = "".join(f"<text:p>{escape(line)}</text:p>" for line in t.split("\n"))
    cell = (f'<table:table-cell table:style-name="{style}" office:value-type="string" '
            f'table:number-columns-spanned="{span}" table:number-rows-spanned="{rows}">{paras}'
            f"</table:table-cell>")
    return cell + "<table:covered-table-cell/>" * (span - 1)


def covered(n=1):
    return "<table:covered-table-cell/>" * n


def date_cell(d, style="ced"):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="date" '
            f'office:date-value="{d.isoformat()}"><text:p>{d.strftime("%d/%m/%Y")}</text:p>'
            f"</table:table-cell>")
