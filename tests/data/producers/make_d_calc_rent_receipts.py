#!/usr/bin/python3
# Writes d_calc_rent_receipts.fods, a landlord's list of the rent receipts
# of a year kept in a spreadsheet: a landscape page in a serif font of 9 pt,
# the landlord's particulars in the title rows, a bold heading row, one row
# per receipt with the tenant's name (surname first) and ΑΦΜ in cells
# merged down over the rows of the same tenant, the let property's street
# and postcode, the month written out, the day of payment in a date format
# without leading zeros ("5/3/2025"), and the rent, the stamp duty and the
# net sum in a currency format with "€" before the figures; a subtotal row
# per tenant and a grand total; and its planted values. The script beside it
# exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import covered, merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import afm, greek_amount

rng = random.Random(22029)
DATA = """ <number:date-style style:name="DN" number:language="el" number:country="GR">
  <number:day/><number:text>/</number:text><number:month/><number:text>/</number:text><number:year number:style="long"/>
 </number:date-style>
 <number:currency-style style:name="DE" number:language="el" number:country="GR">
  <number:currency-symbol number:language="el" number:country="GR">€</number:currency-symbol><number:text> </number:text>
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
 </number:currency-style>
"""


def style(name, cell="", para="", text="", data=""):
    data = f' style:data-style-name="{data}"' if data else ""
    if "font-size" not in text:
        text = 'fo:font-size="9pt" ' + text
    return (f' <style:style style:name="{name}" style:family="table-cell" style:parent-style-name="Default"{data}>\n'
            f"  <style:table-cell-properties {cell}/>\n  <style:paragraph-properties {para}/>\n"
            f'  <style:text-properties style:font-name="C059" {text}/>\n </style:style>\n')


B = 'fo:border="0.6pt solid #000000"'
STYLES = (style("rh", f'{B} fo:background-color="#c6d9f0" fo:wrap-option="wrap" style:vertical-align="middle"',
                'fo:text-align="center"', 'fo:font-weight="bold"')
          + style("rv", f'{B} style:vertical-align="middle"')
          + style("rc", f'{B} style:vertical-align="middle"', 'fo:text-align="center"')
          + style("rd", B, 'fo:text-align="center"', "", "DN")
          + style("rm", B, "", "", "DE")
          + style("rsl", f'{B} fo:background-color="#eeeeee"', 'fo:text-align="end"', 'fo:font-style="italic"')
          + style("rsm", f'{B} fo:background-color="#eeeeee"', "", 'fo:font-style="italic"', "DE")
          + style("rtl", f'{B} fo:background-color="#c6d9f0"', 'fo:text-align="end"', 'fo:font-weight="bold"')
          + style("rtm", f'{B} fo:background-color="#c6d9f0"', "", 'fo:font-weight="bold"', "DE")
          + style("rt", "", "", 'fo:font-size="12pt" fo:font-weight="bold"')
          + style("rp", "", "", ""))
MONTHS = ["Ιανουάριος", "Φεβρουάριος", "Μάρτιος", "Απρίλιος", "Μάιος", "Ιούνιος", "Ιούλιος", "Αύγουστος",
          "Σεπτέμβριος", "Οκτώβριος", "Νοέμβριος", "Δεκέμβριος"]
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def euro(v):
    return f"€ {greek_amount(v)}"


def money(v, style="rm"):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="currency" '
            f'office:currency="EUR" office:value="{v:.2f}"><text:p>{euro(v)}</text:p></table:table-cell>')


def date_value(d):
    return (f'<table:table-cell table:style-name="rd" office:value-type="date" '
            f'office:date-value="{d.isoformat()}"><text:p>{d.day}/{d.month}/{d.year}</text:p></table:table-cell>')


def down(t, rows, style):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="string" '
            f'table:number-rows-spanned="{rows}"><text:p>{t}</text:p></table:table-cell>')


landlord_afm = afm(rng)
rows = [row(merged_cell("ΚΑΤΑΣΤΑΣΗ ΑΠΟΔΕΙΞΕΩΝ ΕΙΣΠΡΑΞΗΣ ΜΙΣΘΩΜΑΤΩΝ – ΕΤΟΣ 2025", 10, "rt")),
        row(merged_cell(f"Εκμισθωτής: Κωνσταντίνος Βλαχογιάννης · Α.Φ.Μ. {landlord_afm} · "
                        "Δ.Ο.Υ. Πατρών · Κορίνθου 266, 262 23 Πάτρα", 10, "rp")),
        row(text_cell("", "rp"))]
plant("NAME", "Κωνσταντίνος Βλαχογιάννης", "title line after \"Εκμισθωτής:\"")
plant("AFM", landlord_afm, "title line after \"Α.Φ.Μ.\"")
plant("ADDRESS", "Κορίνθου 266", "title line, street before the postcode")
plant("POSTAL_CODE", "262 23", "title line, between the street and the town")
rows.append(row(*[text_cell(h, "rh") for h in ["Α/Α", "Μισθωτής", "Α.Φ.Μ.\nμισθωτή", "Ακίνητο", "Τ.Κ.",
                                               "Μήνας", "Ημ/νία\nείσπραξης", "Μίσθωμα", "Χαρτόσημο\n3,6%",
                                               "Καθαρό"]]))
tenants = [("ΠΑΠΑΘΑΝΑΣΙΟΥ ΔΗΜΗΤΡΑ", "Ερμού 41, 2ος όρ.", "Ερμού 41", "262 21"),
           ("ΣΤΑΘΟΠΟΥΛΟΣ ΑΝΔΡΕΑΣ", "Μαιζώνος 118", "Μαιζώνος 118", "262 22"),
           ("ΚΟΥΤΣΟΥΜΠΑ ΧΡΙΣΤΙΝΑ", "Ακρωτηρίου 9, ισόγειο", "Ακρωτηρίου 9", "264 42")]
k, grand = 0, [0.0, 0.0, 0.0]
for name, place, street, post in tenants:
    months = rng.sample(range(12), 3)
    months.sort()
    tax = afm(rng)
    rent = float(rng.choice([380, 420, 450, 520, 610]))
    plant("NAME", name, "surname first in capitals, cell merged down over the tenant's receipts")
    plant("AFM", tax, "cell merged down over the tenant's receipts")
    plant("ADDRESS", street, "street and floor in a cell merged down")
    plant("POSTAL_CODE", post, "a cell of its own merged down")
    sub = [0.0, 0.0, 0.0]
    for j, m in enumerate(months):
        k += 1
        paid = datetime.date(2025, m + 1, rng.randint(1, 9))
        stamp = round(rent * 0.036, 2)
        net = round(rent - stamp, 2)
        lead = ([down(name, 3, "rv"), down(tax, 3, "rc"), down(place, 3, "rv"), down(post, 3, "rc")]
                if j == 0 else [covered(4)])
        rows.append(row(text_cell(str(k), "rc"), *lead, text_cell(MONTHS[m], "rc"), date_value(paid),
                        money(rent), money(stamp), money(net)))
        plant("DATE", f"{paid.day}/{paid.month}/{paid.year}", "day of payment without leading zeros")
        plant("AMOUNT", euro(rent), "rent, currency format with € before")
        plant("AMOUNT", euro(net), "net sum, currency format with € before")
        sub = [sub[0] + rent, sub[1] + stamp, sub[2] + net]
    sub = [round(x, 2) for x in sub]
    grand = [g + s for g, s in zip(grand, sub)]
    rows.append(row(merged_cell("Σύνολο μισθωτή", 7, "rsl"), money(sub[0], "rsm"), money(sub[1], "rsm"),
                    money(sub[2], "rsm")))
    plant("AMOUNT", euro(sub[0]), "italic subtotal row")
    plant("AMOUNT", euro(sub[2]), "italic subtotal row")
grand = [round(x, 2) for x in grand]
rows.append(row(merged_cell("ΓΕΝΙΚΟ ΣΥΝΟΛΟ", 7, "rtl"), money(grand[0], "rtm"), money(grand[1], "rtm"),
                money(grand[2], "rtm")))
plant("AMOUNT", euro(grand[0]), "bold grand total")
plant("AMOUNT", euro(grand[2]), "bold grand total")
rows.append(row(text_cell("", "rp")))
rows.append(row(merged_cell("Πάτρα, 15/01/2026 – Ο εκμισθωτής", 10, "rp")))
plant("DATE", "15/01/2026", "place and date under the table")

layout, master = page(True)
doc = spreadsheet("Αποδείξεις", ["1.0cm", "4.6cm", "2.3cm", "4.4cm", "1.6cm", "2.4cm", "2.2cm", "2.3cm",
                                 "2.3cm", "2.3cm"], rows,
                  data_styles=DATA, cell_styles=STYLES + layout, page_layout=master)
doc = doc.replace('<style:font-face style:name="DejaVu Sans"',
                  '<style:font-face style:name="C059" svg:font-family="\'C059\'" '
                  'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>\n'
                  ' <style:font-face style:name="DejaVu Sans"')
open("d_calc_rent_receipts.fods", "w", encoding="utf-8").write(doc)
with open("d_calc_rent_receipts.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
