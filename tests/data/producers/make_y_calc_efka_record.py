#!/usr/bin/python3
# Writes y_calc_efka_record.fods, a record of insurance time as a social
# insurance office prints it from a spreadsheet: a serif font, the insured's
# particulars as label cells beside value cells merged over the width (the
# birth date a date cell, ΑΜΚΑ and ΑΦΜ as text), a table whose heading is
# merged over two rows with "Περίοδος" spanning its "Από" and "Έως" columns,
# one row per employment with the employer's register number, the dates of
# the period in a dotted date format, the days and the earnings and
# contributions in a currency format with "€" after the figures, a bold
# totals row and the issuing line; and its planted values. The script beside
# it exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import covered, merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import afm, greek_amount, luhn_digit

rng = random.Random(11403)
DATA = """ <number:date-style style:name="YD" number:language="el" number:country="GR">
  <number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/>
  <number:text>.</number:text><number:year number:style="long"/>
 </number:date-style>
 <number:currency-style style:name="YC" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  <number:text> </number:text><number:currency-symbol number:language="el" number:country="GR">€</number:currency-symbol>
 </number:currency-style>
"""
FONT = 'style:font-name="DejaVu Serif"'
STYLES = f""" <style:style style:name="yl" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.5pt solid #000000" fo:background-color="#eeeeee"/>
  <style:text-properties {FONT} fo:font-size="9pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="yv" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.5pt solid #000000"/>
  <style:text-properties {FONT} fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="yvd" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="YD">
  <style:table-cell-properties fo:border="0.5pt solid #000000"/>
  <style:paragraph-properties fo:text-align="start"/>
  <style:text-properties {FONT} fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="yh" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.5pt solid #000000" fo:background-color="#d9d9d9" fo:wrap-option="wrap" style:vertical-align="middle"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties {FONT} fo:font-size="8.5pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="yc" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.5pt solid #000000"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties {FONT} fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="yd" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="YD">
  <style:table-cell-properties fo:border="0.5pt solid #000000"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties {FONT} fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="ym" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="YC">
  <style:table-cell-properties fo:border="0.5pt solid #000000"/>
  <style:text-properties {FONT} fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="ytl" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.5pt solid #000000" fo:border-top="1.2pt solid #000000"/>
  <style:paragraph-properties fo:text-align="end"/>
  <style:text-properties {FONT} fo:font-size="9pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="ytc" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.5pt solid #000000" fo:border-top="1.2pt solid #000000"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties {FONT} fo:font-size="9pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="ytm" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="YC">
  <style:table-cell-properties fo:border="0.5pt solid #000000" fo:border-top="1.2pt solid #000000"/>
  <style:text-properties {FONT} fo:font-size="9pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="yt" style:family="table-cell" style:parent-style-name="Default">
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties {FONT} fo:font-size="12pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="ye" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties {FONT} fo:font-size="9pt"/>
 </style:style>
"""
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def dotted(d):
    return d.strftime("%d.%m.%Y")


def date_value(d, style):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="date" '
            f'office:date-value="{d.isoformat()}"><text:p>{dotted(d)}</text:p></table:table-cell>')


def money(v, style="ym"):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="currency" '
            f'office:currency="EUR" office:value="{v}"><text:p>{greek_amount(v)} €</text:p>'
            "</table:table-cell>")


def value_row(label, cell, span=6):
    return row(merged_cell(label, 2, "yl"), cell + covered(span - 1) if span > 1 else cell)


born = datetime.date(1977, 9, 23)
body = [int(c) for c in born.strftime("%d%m%y")] + [3, 1, 7, 4]
social = "".join(map(str, body)) + str(luhn_digit(body))
tax = afm(rng)
rows = [row(merged_cell("ΗΛΕΚΤΡΟΝΙΚΟΣ ΕΘΝΙΚΟΣ ΦΟΡΕΑΣ ΚΟΙΝΩΝΙΚΗΣ ΑΣΦΑΛΙΣΗΣ", 8, "yt")),
        row(merged_cell("ΒΕΒΑΙΩΣΗ ΑΣΦΑΛΙΣΤΙΚΟΥ ΧΡΟΝΟΥ ΑΠΟ ΕΡΓΑΣΙΑ", 8, "yt")),
        row(text_cell("", "ye")),
        value_row("Επώνυμο", '<table:table-cell table:style-name="yv" office:value-type="string" '
                  'table:number-columns-spanned="6"><text:p>ΔΡΑΚΟΠΟΥΛΟΥ</text:p></table:table-cell>'),
        value_row("Όνομα", '<table:table-cell table:style-name="yv" office:value-type="string" '
                  'table:number-columns-spanned="6"><text:p>ΑΝΑΣΤΑΣΙΑ</text:p></table:table-cell>'),
        value_row("Όνομα πατέρα", '<table:table-cell table:style-name="yv" office:value-type="string" '
                  'table:number-columns-spanned="6"><text:p>ΘΡΑΣΥΒΟΥΛΟΣ</text:p></table:table-cell>'),
        value_row("Ημ. γέννησης",
                  f'<table:table-cell table:style-name="yvd" office:value-type="date" '
                  f'office:date-value="{born.isoformat()}" table:number-columns-spanned="6">'
                  f"<text:p>{dotted(born)}</text:p></table:table-cell>"),
        value_row("Α.Μ.Κ.Α.", '<table:table-cell table:style-name="yv" office:value-type="string" '
                  f'table:number-columns-spanned="6"><text:p>{social}</text:p></table:table-cell>'),
        value_row("Α.Φ.Μ.", '<table:table-cell table:style-name="yv" office:value-type="string" '
                  f'table:number-columns-spanned="6"><text:p>{tax}</text:p></table:table-cell>'),
        row(text_cell("", "ye"))]
plant("NAME", "ΔΡΑΚΟΠΟΥΛΟΥ", "surname in capitals, value cell merged beside its label")
plant("NAME", "ΑΝΑΣΤΑΣΙΑ", "given name in capitals, value cell merged beside its label")
plant("NAME", "ΘΡΑΣΥΒΟΥΛΟΣ", "father's name in capitals, value cell merged beside its label")
plant("BIRTH_DATE", dotted(born), "date cell of a dotted format beside its label")
plant("AMKA", social, "value cell merged beside its label")
plant("AFM", tax, "value cell merged beside its label")
rows.append(row(merged_cell("Α/Α", 1, "yh", 2), merged_cell("Α.Μ.Ε.\nεργοδότη", 1, "yh", 2),
                merged_cell("Περίοδος", 2, "yh"), merged_cell("Ημέρες\nασφάλισης", 1, "yh", 2),
                merged_cell("Κλάδος /\nΠακέτο", 1, "yh", 2), merged_cell("Αποδοχές", 1, "yh", 2),
                merged_cell("Εισφορές", 1, "yh", 2)))
rows.append(row(covered(2), text_cell("Από", "yh"), text_cell("Έως", "yh"), covered(4)))
start = datetime.date(2021, 1, 1)
total_days, total_pay, total_dues = 0, 0.0, 0.0
for k in range(1, 13):
    register = str(rng.randint(10**9, 10**10 - 1))
    end = (start.replace(day=28) + datetime.timedelta(days=4)).replace(day=1) - datetime.timedelta(days=1)
    if k % 4 == 0:
        end = start + datetime.timedelta(days=rng.randint(8, 18))
    days = 25 if k % 4 else round(((end - start).days + 1) * 25 / 30)
    pay = round(rng.uniform(640, 1900), 2)
    dues = round(pay * 0.3686, 2)
    total_days, total_pay, total_dues = total_days + days, total_pay + pay, total_dues + dues
    rows.append(row(text_cell(str(k), "yc"), text_cell(register, "yc"), date_value(start, "yd"),
                    date_value(end, "yd"), text_cell(str(days), "yc"), text_cell(rng.choice(["0101", "0102"]), "yc"),
                    money(pay), money(dues)))
    plant("DATE", dotted(start), "period start, date cell of a dotted format")
    plant("DATE", dotted(end), "period end, date cell of a dotted format")
    plant("AMOUNT", f"{greek_amount(pay)} €", "earnings column, currency format with € after")
    plant("AMOUNT", f"{greek_amount(dues)} €", "contributions column, currency format with € after")
    start = end + datetime.timedelta(days=1) if k % 4 else (end.replace(day=28) + datetime.timedelta(days=4)).replace(day=1)
total_pay, total_dues = round(total_pay, 2), round(total_dues, 2)
rows.append(row(merged_cell("ΣΥΝΟΛΟ", 4, "ytl"), text_cell(str(total_days), "ytc"), text_cell("", "ytc"),
                money(total_pay, "ytm"), money(total_dues, "ytm")))
plant("AMOUNT", f"{greek_amount(total_pay)} €", "bold totals row, earnings column")
plant("AMOUNT", f"{greek_amount(total_dues)} €", "bold totals row, contributions column")
rows.append(row(text_cell("", "ye")))
rows.append(row(merged_cell("Η βεβαίωση εκδόθηκε ηλεκτρονικά στις 17.12.2025 και ισχύει χωρίς υπογραφή.", 8, "ye")))
plant("DATE", "17.12.2025", "issuing line under the table, dotted")

layout, master = page(False)
doc = spreadsheet("Βεβαίωση", ["1.0cm", "2.6cm", "2.3cm", "2.3cm", "1.9cm", "1.9cm", "2.8cm", "2.8cm"], rows,
                  data_styles=DATA, cell_styles=STYLES + layout, page_layout=master)
open("y_calc_efka_record.fods", "w", encoding="utf-8").write(doc)
with open("y_calc_efka_record.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
