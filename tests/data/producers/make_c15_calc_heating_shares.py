#!/usr/bin/python3
# Writes c15_calc_heating_shares.fods, a block of flats' sharing of a
# heating-oil delivery among its flats, kept by the administrator as a
# spreadsheet in a geometric sans face of 9 pt on a portrait page: the
# building's street, postcode and town in bold, the delivery's day, litres
# and price and its total on the lines under it, a heading of two rows
# (a merged top heading "Χιλιοστά" over the fixed and the heating
# thousandths, the single headings merged down over both rows), then one
# row per flat with its code and floor, the owner's full name given name
# first in one cell, the occupant's surname and given name in another (or
# "ιδιοκατοίκηση"), the two thousandths, the hours of the flat's meter, the
# fixed part and the consumption part and their sum in the currency format;
# a bold totals row, then under the table the day by which to pay, the
# building's account IBAN, and the administrator's name and mobile; and its
# planted values. The script beside it saves the sheet as .ods and exports
# that file to PDF with LibreOffice Calc in a Greek locale.
import json
import random

from calc_formats import covered, merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import greek_amount, iban

rng = random.Random(15302)
truth = []
FONT = "URW Gothic"


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def style(name, cell="", para="", text="", data=""):
    data = f' style:data-style-name="{data}"' if data else ""
    if "font-size" not in text:
        text = 'fo:font-size="9pt" ' + text
    return (f' <style:style style:name="{name}" style:family="table-cell" style:parent-style-name="Default"{data}>\n'
            f"  <style:table-cell-properties {cell}/>\n  <style:paragraph-properties {para}/>\n"
            f'  <style:text-properties style:font-name="{FONT}" {text}/>\n </style:style>\n')


B = 'fo:border="0.5pt solid #000000"'
STYLES = (style("hh", f'{B} fo:background-color="#fde9d9" fo:wrap-option="wrap" style:vertical-align="middle"',
                'fo:text-align="center"', 'fo:font-weight="bold"')
          + style("hv", B)
          + style("hc", B, 'fo:text-align="center"')
          + style("hn", B, 'fo:text-align="end"', "", "N0")
          + style("hm", B, "", "", "N1P0")
          + style("htl", f'{B} fo:background-color="#f2f2f2"', 'fo:text-align="end"', 'fo:font-weight="bold"')
          + style("htm", f'{B} fo:background-color="#f2f2f2"', "", 'fo:font-weight="bold"', "N1P0")
          + style("htn", f'{B} fo:background-color="#f2f2f2"', 'fo:text-align="end"', 'fo:font-weight="bold"',
                  "N0")
          + style("ht", "", "", 'fo:font-size="12pt" fo:font-weight="bold"')
          + style("hp", "", "", ""))


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def money(v, style="hm"):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="currency" office:currency="EUR" '
            f'office:value="{v:.2f}"><text:p>{greek_amount(v)} €</text:p></table:table-cell>')


def whole(v, style="hn"):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="float" '
            f'office:value="{v}"><text:p>{v}</text:p></table:table-cell>')


litres, price = 3200, 1.236
total = round(litres * price, 2)
fixed_total = round(total * 0.30, 2)
use_total = round(total - fixed_total, 2)
rows = [row(merged_cell("ΠΟΛΥΚΑΤΟΙΚΙΑ ΟΔΟΥ ΚΑΝΑΡΗ 34, 262 22 ΠΑΤΡΑ", 10, "ht")),
        row(merged_cell("Κατανομή πετρελαίου θέρμανσης · παραλαβή 18/11/2025 · 3.200 λίτρα × 1,236 €/λ", 10,
                        "hp")),
        row(merged_cell(f"Σύνολο τιμολογίου {greek_amount(total)} € · πάγιο 30% {greek_amount(fixed_total)} € · "
                        f"κατανάλωση 70% {greek_amount(use_total)} €", 10, "hp")),
        row(text_cell("", "hp"))]
plant("ADDRESS", "ΚΑΝΑΡΗ 34", "the bold title after \"ΟΔΟΥ\", in capitals, before a comma")
plant("POSTAL_CODE", "262 22", "the bold title after the street, before the town")
plant("DATE", "18/11/2025", "the line under the title after \"παραλαβή\"")
plant("AMOUNT", greek_amount(total) + " €", "the second line under the title after \"Σύνολο τιμολογίου\"")
plant("AMOUNT", greek_amount(fixed_total) + " €", "the second line under the title after \"πάγιο 30%\"")
plant("AMOUNT", greek_amount(use_total) + " €", "the second line under the title after \"κατανάλωση 70%\"")
heads = ["Διαμ.", "Όροφος", "Ιδιοκτήτης", "Ένοικος"]
rows.append(row(*[merged_cell(t, 1, "hh", 2) for t in heads], merged_cell("Χιλιοστά", 2, "hh"),
                merged_cell("Ώρες\nμετρητή", 1, "hh", 2), merged_cell("Πάγιο", 1, "hh", 2),
                merged_cell("Κατανάλωση", 1, "hh", 2), merged_cell("Σύνολο", 1, "hh", 2)))
rows.append(row(covered(4), text_cell("γεν.", "hh"), text_cell("θέρμ.", "hh"), covered(4)))
# (flat, floor, owner given name first, occupant surname first or None, fixed ‰, heating ‰, hours)
flats = [("Α1", "Α'", "Σπυρίδων Λαμπρόπουλος", None, 92, 98, 412),
         ("Α2", "Α'", "Ευανθία Κουκουλάκη", "Μελετίου Άγγελος", 78, 81, 265),
         ("Β1", "Β'", "Ηλίας Σταυρόπουλος", None, 92, 96, 508),
         ("Β2", "Β'", "Καλλιόπη Αναγνωστοπούλου", "Ρεντζή Νεφέλη", 78, 80, 187),
         ("Γ1", "Γ'", "Νικηφόρος Πανουτσάκος", None, 92, 94, 366),
         ("Γ2", "Γ'", "Αγγελική Μπουρδάκου", "Τσιμπούκης Ορέστης", 78, 79, 0),
         ("Δ1", "Δ'", "Θεόδωρος Καλαμαράς", None, 92, 92, 441),
         ("Δ2", "Δ'", "Ζωή Γεωργακοπούλου", None, 78, 77, 298),
         ("Ε1", "Ε'", "Παναγιώτης Ντόκος", "Ζαχαροπούλου Ραλλού", 100, 98, 355),
         ("Ε2", "Ε'", "Μαρίνα Σιαμπάνη", None, 220, 205, 520)]
hours_total = sum(f[6] for f in flats)
fixed_parts = [round(fixed_total * f[5] / 1000, 2) for f in flats]
fixed_parts[-1] = round(fixed_total - sum(fixed_parts[:-1]), 2)
use_parts = [round(use_total * f[6] / hours_total, 2) for f in flats]
use_parts[-1] = round(use_total - sum(use_parts[:-1]), 2)
for (flat, floor, owner, occupant, fixed_k, heat_k, hours), fx, us in zip(flats, fixed_parts, use_parts):
    share = round(fx + us, 2)
    rows.append(row(text_cell(flat, "hc"), text_cell(floor, "hc"), text_cell(owner, "hv"),
                    text_cell(occupant or "ιδιοκατοίκηση", "hv"), whole(fixed_k), whole(heat_k), whole(hours),
                    money(fx), money(us), money(share)))
    plant("NAME", owner, "the owner column, given name first")
    if occupant:
        plant("NAME", occupant, "the occupant column, surname first")
    plant("AMOUNT", greek_amount(fx) + " €", "under \"Πάγιο\", the currency format")
    if us:
        plant("AMOUNT", greek_amount(us) + " €", "under \"Κατανάλωση\", the currency format")
    plant("AMOUNT", greek_amount(share) + " €", "under \"Σύνολο\", the last column")
rows.append(row(merged_cell("Σύνολα", 4, "htl"), whole(1000, "htn"), whole(1000, "htn"), whole(hours_total, "htn"),
                money(fixed_total, "htm"), money(use_total, "htm"), money(total, "htm")))
account = iban(rng)
rows += [row(text_cell("", "hp")),
         row(merged_cell("Παρακαλούνται οι ένοικοι να καταβάλουν το μερίδιό τους έως 10/12/2025", 10, "hp")),
         row(merged_cell(f"Κατάθεση στον λογαριασμό της πολυκατοικίας: {account} (Alpha Bank)", 10, "hp")),
         row(merged_cell("Ο διαχειριστής: Θεόδωρος Καλαμαράς · κιν. 6948 305 712", 10, "hp"))]
plant("DATE", "10/12/2025", "the line under the table after \"έως\"")
plant("IBAN", account, "the line under the table after \"πολυκατοικίας:\", grouped by four")
plant("NAME", "Θεόδωρος Καλαμαράς", "the last line after \"Ο διαχειριστής:\"")
plant("PHONE", "6948 305 712", "the last line after \"κιν.\"")

layout, master = page(False)
# Without its header and footer written out as hidden, the page style Calc
# keeps in the saved .ods prints the sheet blank.
master = master.replace('style:page-layout-name="pm1"/>', 'style:page-layout-name="pm1">'
                        '<style:header style:display="false"/><style:footer style:display="false"/>'
                        "</style:master-page>")
doc = spreadsheet("Πετρέλαιο", ["1.0cm", "1.2cm", "4.4cm", "3.3cm", "1.0cm", "1.0cm", "1.3cm", "1.6cm", "1.8cm",
                                "1.8cm"], rows, cell_styles=STYLES + layout, page_layout=master)
doc = doc.replace('<style:font-face style:name="DejaVu Sans"',
                  f'<style:font-face style:name="{FONT}" svg:font-family="\'{FONT}\'" '
                  'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>\n'
                  ' <style:font-face style:name="DejaVu Sans"')
open("c15_calc_heating_shares.fods", "w", encoding="utf-8").write(doc)
with open("c15_calc_heating_shares.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
