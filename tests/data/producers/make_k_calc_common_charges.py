#!/usr/bin/python3
# Writes k_calc_common_charges.fods, a building manager's ledger of the
# month's rent and common charges kept as a landscape spreadsheet in a small
# sans font (8 pt): the manager's name, ΑΦΜ and phone and the building's
# account IBAN as bold label cells beside value cells merged over the width,
# then a table ruled only by horizontal lines under a dark heading row with
# white bold letters, one row per flat with the flat's code, the occupant's
# surname and given name in one cell (surname first), the occupant's ΑΦΜ, the
# payment date as a date cell with dashes, the rent and the common charges
# in a currency format with "€" after the figures, the payer's IBAN grouped
# by four (blank for a payment in cash) and the balance owed, negative ones
# with a minus; a bold totals row and the manager's closing line; and its
# planted values. The script beside it exports it to PDF with LibreOffice
# Calc.
import datetime
import json
import random

from calc_formats import covered, merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

rng = random.Random(15102)
FLATS = [("Α1", "Μαυρίδης Θεόδωρος", 380.0), ("Α2", "Κουτσογιάννη Ευδοκία", 0.0),
         ("Β1", "Ρεντζής Αλκιβιάδης", 420.0), ("Β2", "Σπανού Μαργαρίτα", 410.0),
         ("Γ1", "Τσιρίγος Λεωνίδας", 0.0), ("Γ2", "Φραγκιαδάκη Ασπασία", 455.0),
         ("Δ1", "Χριστοδούλου Σωκράτης", 520.0), ("Δ2", "Ψυχογιού Ανθή", 395.0),
         ("Ε1", "Αλεξανδρόπουλος Μάρκος", 610.0)]
DATA = """ <number:date-style style:name="CD" number:language="el" number:country="GR">
  <number:day number:style="long"/><number:text>-</number:text><number:month number:style="long"/>
  <number:text>-</number:text><number:year number:style="long"/>
 </number:date-style>
 <number:currency-style style:name="CM0" style:volatile="true" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  <number:text> </number:text><number:currency-symbol number:language="el" number:country="GR">€</number:currency-symbol>
 </number:currency-style>
 <number:currency-style style:name="CM" number:language="el" number:country="GR">
  <number:text>-</number:text>
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  <number:text> </number:text><number:currency-symbol number:language="el" number:country="GR">€</number:currency-symbol>
  <style:map style:condition="value()&gt;=0" style:apply-style-name="CM0"/>
 </number:currency-style>
"""
FONT = 'fo:font-family="Nimbus Sans"'


def style(name, align="start", bold=False, size="8pt", bottom="0.5pt solid #404040", data=None, shade=None,
          color=None, top="none"):
    data_attr = f' style:data-style-name="{data}"' if data else ""
    extra = f' fo:background-color="{shade}"' if shade else ""
    text = (' fo:font-weight="bold"' if bold else "") + (f' fo:color="{color}"' if color else "")
    return (f' <style:style style:name="{name}" style:family="table-cell" style:parent-style-name="Default"{data_attr}>\n'
            f'  <style:table-cell-properties fo:border-left="none" fo:border-right="none" fo:border-top="{top}" '
            f'fo:border-bottom="{bottom}"{extra}/>\n'
            f'  <style:paragraph-properties fo:text-align="{align}"/>\n'
            f'  <style:text-properties {FONT} fo:font-size="{size}"{text}/>\n </style:style>\n')


STYLES = (style("ct") + style("cc", "center") + style("cd", "center", data="CD") + style("cm", "end", data="CM")
          + style("ch", "center", True, shade="#333333", color="#ffffff")
          + style("cl", "start", True, bottom="none") + style("cv", "start", False, bottom="none")
          + style("ctot", "start", True, bottom="1.5pt double #000000", top="0.5pt solid #000000")
          + style("cmt", "end", True, bottom="1.5pt double #000000", top="0.5pt solid #000000", data="CM")
          + style("cti", "start", True, "12pt", "none") + style("cf", "start", False, "8pt", "none"))
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def money(v, style="cm"):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="currency" office:currency="EUR" '
            f'office:value="{v:.2f}"><text:p>{"-" if v < 0 else ""}{greek_amount(abs(v))} €</text:p>'
            "</table:table-cell>")


def shown(v):
    return ("-" if v < 0 else "") + greek_amount(abs(v)) + " €"


manager_afm = afm(rng)
building_iban = iban(rng)
rows = [row(merged_cell("ΠΟΛΥΚΑΤΟΙΚΙΑ ΑΓΙΑΣ ΣΟΦΙΑΣ 87, 546 22 ΘΕΣΣΑΛΟΝΙΚΗ — ΕΙΣΠΡΑΞΕΙΣ ΝΟΕΜΒΡΙΟΥ 2025", 9, "cti")),
        row(text_cell("", "cf")),
        row(text_cell("Διαχειριστής:", "cl"), merged_cell("Ευστράτιος Καραγκιόζης", 3, "cv"),
            text_cell("ΑΦΜ:", "cl"), merged_cell(manager_afm, 4, "cv")),
        row(text_cell("Τηλέφωνο:", "cl"), merged_cell("6945 081 372", 3, "cv"), text_cell("IBAN:", "cl"),
            merged_cell(building_iban, 4, "cv")),
        row(text_cell("", "cf")),
        row(*[text_cell(t, "ch") for t in ["Διαμ.", "Ένοικος", "ΑΦΜ", "Ημ/νία", "Μίσθωμα", "Κοινόχρηστα",
                                            "IBAN πληρωτή", "Υπόλοιπο", "Σχόλιο"]])]
plant("ADDRESS", "ΑΓΙΑΣ ΣΟΦΙΑΣ 87", "title line, capitals")
plant("POSTAL_CODE", "546 22", "title line after the street")
plant("NAME", "Ευστράτιος Καραγκιόζης", "value cell after the bold label \"Διαχειριστής:\"")
plant("AFM", manager_afm, "value cell after the bold label \"ΑΦΜ:\"")
plant("PHONE", "6945 081 372", "value cell after \"Τηλέφωνο:\"")
plant("IBAN", building_iban, "value cell after \"IBAN:\", grouped by four")
total_rent = total_common = total_balance = 0.0
for k, (flat, name, rent) in enumerate(FLATS):
    number = afm(rng)
    paid = datetime.date(2025, 11, rng.randint(1, 12))
    common = round(rng.uniform(38, 96), 2)
    balance = rng.choice([0.0, 0.0, round(-rng.uniform(15, 80), 2), round(rng.uniform(5, 40), 2)])
    cash = k in (1, 5)
    payer = "" if cash else iban(rng)
    total_rent += rent
    total_common += common
    total_balance += balance
    rows.append(row(text_cell(flat, "cc"), text_cell(name, "ct"), text_cell(number, "cc"),
                    f'<table:table-cell table:style-name="cd" office:value-type="date" '
                    f'office:date-value="{paid.isoformat()}"><text:p>{paid.strftime("%d-%m-%Y")}</text:p>'
                    "</table:table-cell>",
                    money(rent), money(common), text_cell(payer, "cc"), money(balance),
                    text_cell("μετρητά" if cash else "", "ct")))
    plant("NAME", name, "occupant column, surname first")
    plant("AFM", number, "ΑΦΜ column")
    plant("DATE", paid.strftime("%d-%m-%Y"), "date cell, dashes")
    if rent:
        plant("AMOUNT", shown(rent), "rent column, \"€\" after the figures")
    plant("AMOUNT", shown(common), "common charges column")
    if balance:
        plant("AMOUNT", shown(balance), "balance column" + (", a minus before" if balance < 0 else ""))
    if payer:
        plant("IBAN", payer, "payer's IBAN column, grouped by four")
rows.append(row(text_cell("", "ctot"), text_cell("Σύνολα", "ctot"), text_cell("", "ctot"), text_cell("", "ctot"),
                money(total_rent, "cmt"), money(total_common, "cmt"), text_cell("", "ctot"),
                money(round(total_balance, 2), "cmt"), text_cell("", "ctot")))
plant("AMOUNT", shown(total_rent), "bold totals row, double rule under it")
plant("AMOUNT", shown(total_common), "bold totals row")
plant("AMOUNT", shown(round(total_balance, 2)), "bold totals row")
rows.append(row(text_cell("", "cf")))
rows.append(row(merged_cell("Θεσσαλονίκη, 30-11-2025 · e-mail διαχείρισης: e.karagkiozis@gmail.com", 9, "cf")))
plant("DATE", "30-11-2025", "closing line after the place")
plant("EMAIL", "e.karagkiozis@gmail.com", "closing line after its label")

layout, master = page(True)
doc = spreadsheet("Νοέμβριος", ["2.2cm", "4.6cm", "2.1cm", "2.1cm", "2.2cm", "2.3cm", "6.0cm", "2.2cm", "2.2cm"],
                  rows, data_styles=DATA, cell_styles=STYLES + layout, page_layout=master)
open("k_calc_common_charges.fods", "w", encoding="utf-8").write(doc)
with open("k_calc_common_charges.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
