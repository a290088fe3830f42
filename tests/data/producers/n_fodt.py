# The flat text document (.fodt) the n_ Writer fixtures of this folder are
# written as: A4, a body font, justified and plain paragraph styles, a bold
# and a grey span, a borderless two-column table style and a page footer,
# which LibreOffice Writer exports to PDF.
from xml.sax.saxutils import escape


def p(style, *parts):
    """A paragraph of text parts; a part given as (span style, text) is a span."""
    body = "".join(escape(x) if isinstance(x, str) else
                   f'<text:span text:style-name="{x[0]}">{escape(x[1])}</text:span>' for x in parts)
    return f'<text:p text:style-name="{style}">{body}</text:p>'


def table(name, widths, rows, cell="C"):
    """A table of paragraphs: each row a list of cells, each cell a list of p()."""
    cols = "".join(f'<table:table-column table:style-name="{name}.{k}"/>' for k in range(len(widths)))
    body = "".join("<table:table-row>" + "".join(
        f'<table:table-cell table:style-name="{cell}" office:value-type="string">{"".join(c)}</table:table-cell>'
        for c in r) + "</table:table-row>" for r in rows)
    return f'<table:table table:name="{name}" table:style-name="{name}">{cols}{body}</table:table>'


def table_styles(name, widths):
    total = sum(float(w[:-2]) for w in widths)
    out = (f'<style:style style:name="{name}" style:family="table"><style:table-properties '
           f'style:width="{total:.2f}cm" table:align="left"/></style:style>')
    for k, w in enumerate(widths):
        out += (f'<style:style style:name="{name}.{k}" style:family="table-column">'
                f'<style:table-column-properties style:column-width="{w}"/></style:style>')
    return out


def document(font, size, body, footer, extra_styles="", cell_border="none"):
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="{font}" svg:font-family="'{font}'"/>
 </office:font-face-decls>
 <office:styles>
  <style:default-style style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0.12cm"/>
   <style:text-properties style:font-name="{font}" fo:font-size="{size}" fo:language="el" fo:country="GR"/>
  </style:default-style>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="pm1">
   <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-top="1.8cm" fo:margin-bottom="1.4cm" fo:margin-left="2.2cm" fo:margin-right="2.2cm"/>
   <style:footer-style><style:header-footer-properties fo:min-height="0.6cm" fo:margin-top="0.4cm"/></style:footer-style>
  </style:page-layout>
  <style:style style:name="H" style:family="paragraph">
   <style:paragraph-properties fo:text-align="center" fo:margin-bottom="0.4cm"/>
   <style:text-properties fo:font-size="13pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="J" style:family="paragraph">
   <style:paragraph-properties fo:text-align="justify" fo:margin-bottom="0.22cm" fo:line-height="125%"/>
  </style:style>
  <style:style style:name="L" style:family="paragraph"/>
  <style:style style:name="R" style:family="paragraph">
   <style:paragraph-properties fo:text-align="end"/>
  </style:style>
  <style:style style:name="Ctr" style:family="paragraph">
   <style:paragraph-properties fo:text-align="center"/>
  </style:style>
  <style:style style:name="Lab" style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0cm"/>
   <style:text-properties fo:font-size="8pt" fo:color="#666666"/>
  </style:style>
  <style:style style:name="F" style:family="paragraph">
   <style:paragraph-properties fo:text-align="center" fo:border-top="0.5pt solid #888888" fo:padding-top="0.1cm"/>
   <style:text-properties fo:font-size="7.5pt" fo:color="#333333"/>
  </style:style>
  <style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="G" style:family="text"><style:text-properties fo:color="#555555"/></style:style>
  <style:style style:name="C" style:family="table-cell">
   <style:table-cell-properties fo:padding="0.08cm" fo:border="{cell_border}"/>
  </style:style>
{extra_styles}
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="pm1">
   <style:footer>{footer}</style:footer>
  </style:master-page>
 </office:master-styles>
 <office:body>
  <office:text>
{body}
  </office:text>
 </office:body>
</office:document>
"""
