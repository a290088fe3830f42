#!/usr/bin/python3
# Writes d_calc_efka_contributions.fods, a statement of a self-employed
# person's monthly insurance contributions as an insurance office exports it
# to a spreadsheet: a sans font of 9 pt, the insured's particulars as bold
# label cells before value cells (the full name in one cell, ΑΜΚΑ and ΑΦΜ as
# text, the street, the postcode and the town in cells of one row, a mobile
# number), a table under a heading merged over its columns with one row per
# month (the month a text cell "01/2025"), the contribution due, the sum paid
# and its date in a two-figure year format, and the balance in a signed
# format ("+12,40 €", "-35,00 €"), a bold totals row under a double rule and
# a note with the date of issue; and its planted values. The script beside
# it exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import covered, merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import afm, greek_amount
from n_values import amka_born

rng = random.Random(22017)
DATA = """ <number:date-style style:name="DS" number:language="el" number:country="GR">
  <number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/>
  <number:text>/</number:text><number:year/>
 </number:date-style>
 <number:currency-style style:name="DP0" style:volatile="true" number:language="el" number:country="GR">
  <number:text>+</number:text>
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  <number:text> </number:text><number:currency-symbol number:language="el" number:country="GR">€</number:currency-symbol>
 </number:currency-style>
 <number:currency-style style:name="DP" number:language="el" number:country="GR">
  <number:text>-</number:text>
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  <number:text> </number:text><number:currency-symbol number:language="el" number:country="GR">€</number:currency-symbol>
  <style:map style:condition="value()&gt;=0" style:apply-style-name="DP0"/>
 </number:currency-style>
"""
FONT = 'style:font-name="Nimbus Sans"'
B = "0.5pt solid #444444"


def style(name, cell="", para="", text="", data=""):
    data = f' style:data-style-name="{data}"' if data else ""
    if "font-size" not in text:
        text = 'fo:font-size="9pt" ' + text
    return (f' <style:style style:name="{name}" style:family="table-cell" style:parent-style-name="Default"{data}>\n'
            f"  <style:table-cell-properties {cell}/>\n  <style:paragraph-properties {para}/>\n"
            f"  <style:text-properties {FONT} {text}/>\n </style:style>\n")


STYLES = (style("dl", f'fo:border="{B}" fo:background-color="#f0f0f0"', "", 'fo:font-weight="bold"')
          + style("dv", f'fo:border="{B}"')
          + style("dh", f'fo:border="{B}" fo:background-color="#1f3864" fo:wrap-option="wrap" style:vertical-align="middle"',
                  'fo:text-align="center"', 'fo:font-weight="bold" fo:color="#ffffff"')
          + style("dc", f'fo:border="{B}"', 'fo:text-align="center"')
          + style("dd", f'fo:border="{B}"', 'fo:text-align="center"', "", "DS")
          + style("dm", f'fo:border="{B}"', "", "", "N1P0")
          + style("ds", f'fo:border="{B}"', "", "", "DP")
          + style("dtl", f'fo:border="{B}" fo:border-top="2.5pt double #000000"', 'fo:text-align="end"', 'fo:font-weight="bold"')
          + style("dtm", f'fo:border="{B}" fo:border-top="2.5pt double #000000"', "", 'fo:font-weight="bold"', "N1P0")
          + style("dts", f'fo:border="{B}" fo:border-top="2.5pt double #000000"', "", 'fo:font-weight="bold"', "DP")
          + style("dt", "", 'fo:text-align="center"', 'fo:font-size="13pt" fo:font-weight="bold"')
          + style("dst", "", 'fo:text-align="center"', 'fo:font-size="10pt"')
          + style("de", "", "", 'fo:font-size="8pt" fo:font-style="italic"'))
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def short(d):
    return d.strftime("%d/%m/%y")


def money(v, style="dm"):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="currency" '
            f'office:currency="EUR" office:value="{v:.2f}"><text:p>{greek_amount(v)} €</text:p>'
            "</table:table-cell>")


def signed(v, style="ds"):
    sign = "+" if v >= 0 else "-"
    return (f'<table:table-cell table:style-name="{style}" office:value-type="currency" '
            f'office:currency="EUR" office:value="{v:.2f}"><text:p>{sign}{greek_amount(abs(v))} €</text:p>'
            "</table:table-cell>")


def date_value(d):
    return (f'<table:table-cell table:style-name="dd" office:value-type="date" '
            f'office:date-value="{d.isoformat()}"><text:p>{short(d)}</text:p></table:table-cell>')


born = datetime.date(1981, 4, 9)
social = amka_born(rng, born)
tax = afm(rng)
rows = [row(merged_cell("e-ΕΦΚΑ · ΔΙΕΥΘΥΝΣΗ ΕΙΣΦΟΡΩΝ ΜΗ ΜΙΣΘΩΤΩΝ", 7, "dst")),
        row(merged_cell("ΑΝΑΛΥΤΙΚΗ ΚΑΤΑΣΤΑΣΗ ΕΙΣΦΟΡΩΝ ΕΤΟΥΣ 2025", 7, "dt")),
        row(text_cell("", "de")),
        row(merged_cell("Ονοματεπώνυμο", 2, "dl"), merged_cell("ΧΑΡΑΛΑΜΠΙΔΟΥ ΕΛΙΣΑΒΕΤ", 5, "dv")),
        row(merged_cell("Α.Μ.Κ.Α.", 2, "dl"), merged_cell(social, 2, "dv"),
            text_cell("Α.Φ.Μ.", "dl"), merged_cell(tax, 2, "dv")),
        row(merged_cell("Διεύθυνση", 2, "dl"), merged_cell("Αριστοτέλους 37", 2, "dv"),
            text_cell("Τ.Κ. 546 31", "dv"), merged_cell("Θεσσαλονίκη", 2, "dv")),
        row(merged_cell("Κινητό", 2, "dl"), merged_cell("697 341 2086", 2, "dv"),
            text_cell("Κλάδος", "dl"), merged_cell("Ελεύθερος επαγγελματίας", 2, "dv")),
        row(text_cell("", "de"))]
plant("NAME", "ΧΑΡΑΛΑΜΠΙΔΟΥ ΕΛΙΣΑΒΕΤ", "surname first in capitals, merged value cell beside its label")
plant("AMKA", social, "merged value cell beside its label")
plant("AFM", tax, "value cell beside its label on the same row as the ΑΜΚΑ")
plant("ADDRESS", "Αριστοτέλους 37", "value cell beside \"Διεύθυνση\"")
plant("POSTAL_CODE", "546 31", "in the cell of its own label \"Τ.Κ.\" after the street's cell")
plant("PHONE", "697 341 2086", "mobile grouped 3-3-4 beside \"Κινητό\"")
rows.append(row(text_cell("Μήνας", "dh"), text_cell("Κατηγορία", "dh"), text_cell("Οφειλόμενη\nεισφορά", "dh"),
                text_cell("Καταβληθέν\nποσό", "dh"), text_cell("Ημ/νία\nπληρωμής", "dh"),
                text_cell("Διαφορά", "dh"), text_cell("Τρόπος", "dh")))
due_total, paid_total = 0.0, 0.0
for m in range(1, 13):
    due = 250.54 if m < 7 else 262.84
    paid = due if m % 5 else round(due - rng.choice([35.0, 50.0, 12.4]), 2)
    if m == 8:
        paid = round(due + 40.0, 2)
    when = datetime.date(2025, m, 1) + datetime.timedelta(days=rng.randint(27, 40))
    diff = round(paid - due, 2)
    due_total, paid_total = due_total + due, paid_total + paid
    rows.append(row(text_cell(f"{m:02d}/2025", "dc"), text_cell("Κατηγορία 2", "dc"), money(due), money(paid),
                    date_value(when), signed(diff), text_cell(rng.choice(["RF", "Κάρτα", "e-banking"]), "dc")))
    plant("AMOUNT", f"{greek_amount(due)} €", "contribution due, currency cell")
    plant("AMOUNT", f"{greek_amount(paid)} €", "sum paid, currency cell")
    plant("DATE", short(when), "date of payment, two-figure year")
    if diff:
        plant("AMOUNT", f"{'+' if diff > 0 else '-'}{greek_amount(abs(diff))} €", "signed balance cell")
due_total, paid_total = round(due_total, 2), round(paid_total, 2)
rows.append(row(merged_cell("ΣΥΝΟΛΑ ΕΤΟΥΣ", 2, "dtl"), money(due_total, "dtm"), money(paid_total, "dtm"),
                text_cell("", "dtl"), signed(round(paid_total - due_total, 2), "dts"), text_cell("", "dtl")))
plant("AMOUNT", f"{greek_amount(due_total)} €", "bold totals row under a double rule")
plant("AMOUNT", f"{greek_amount(paid_total)} €", "bold totals row under a double rule")
total_diff = round(paid_total - due_total, 2)
plant("AMOUNT", f"{'+' if total_diff > 0 else '-'}{greek_amount(abs(total_diff))} €", "signed total balance")
rows.append(row(text_cell("", "de")))
rows.append(row(merged_cell("Εκδόθηκε στις 08/01/2026 για κάθε νόμιμη χρήση. Θετική διαφορά: πίστωση, "
                            "αρνητική: οφειλή.", 7, "de")))
plant("DATE", "08/01/2026", "note under the table")

layout, master = page(False)
doc = spreadsheet("Εισφορές", ["1.8cm", "2.3cm", "2.6cm", "2.6cm", "2.4cm", "2.5cm", "2.4cm"], rows,
                  data_styles=DATA, cell_styles=STYLES + layout, page_layout=master)
doc = doc.replace('<style:font-face style:name="DejaVu Sans"',
                  '<style:font-face style:name="Nimbus Sans" svg:font-family="\'Nimbus Sans\'" '
                  'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>\n'
                  ' <style:font-face style:name="DejaVu Sans"')
open("d_calc_efka_contributions.fods", "w", encoding="utf-8").write(doc)
with open("d_calc_efka_contributions.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
