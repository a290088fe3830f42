#!/usr/bin/python3
# Writes k_calc_property_list.fods, an accountant's list of two clients'
# properties for the yearly property tax, kept as a portrait spreadsheet in
# a serif font (C059, 8.5 pt): each client opens with a bold shaded row
# merged over the width that holds the name, ΑΦΜ and tax office, then one
# row per property with its kind, the street and number, the postcode, the
# municipality, the area and the share in plain numbers, and the main and
# the supplementary tax in a number format without a currency sign (the
# heading, wrapped on two lines, says "€"); a subtotal row per client under a
# rule, a thick rule round the table, and the office's line at the foot with
# its phone and e-mail; and its planted values. The script beside it exports
# it to PDF with LibreOffice Calc.
import json
import random

from calc_formats import covered, merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import afm, greek_amount

rng = random.Random(15103)
CLIENTS = [("ΣΤΑΜΑΤΟΠΟΥΛΟΣ ΑΡΙΣΤΕΙΔΗΣ", "Δ.Ο.Υ. Πατρών",
            [("Διαμέρισμα", "Κορίνθου 212", "262 23", "Πατρέων", 92, 100),
             ("Αποθήκη", "Κορίνθου 212", "262 23", "Πατρέων", 8, 100),
             ("Κατάστημα", "Μαιζώνος 61", "262 21", "Πατρέων", 47, 50),
             ("Αγροτεμάχιο", "Θέση Μπάλα, Σαραβάλι", "265 00", "Πατρέων", 3400, 100)]),
           ("ΛΟΥΚΟΠΟΥΛΟΥ ΠΗΝΕΛΟΠΗ", "Δ.Ο.Υ. Αιγίου",
            [("Μονοκατοικία", "Ανδρέα Λόντου 9", "251 00", "Αιγιαλείας", 134, 100),
             ("Διαμέρισμα", "Ερμού 38", "105 63", "Αθηναίων", 61, 50)])]
DATA = """ <number:number-style style:name="PN" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
 </number:number-style>
 <number:number-style style:name="PI" number:language="el" number:country="GR">
  <number:number number:decimal-places="0" number:min-integer-digits="1" number:grouping="true"/>
 </number:number-style>
"""
FONT = 'fo:font-family="C059"'


def style(name, align="start", bold=False, size="8.5pt", border="0.5pt solid #000000", data=None, shade=None,
          wrap=False, extra_borders=""):
    data_attr = f' style:data-style-name="{data}"' if data else ""
    extra = (f' fo:background-color="{shade}"' if shade else "") + (' fo:wrap-option="wrap"' if wrap else "")
    weight = ' fo:font-weight="bold"' if bold else ""
    borders = f'fo:border="{border}"' if not extra_borders else extra_borders
    return (f' <style:style style:name="{name}" style:family="table-cell" style:parent-style-name="Default"{data_attr}>\n'
            f'  <style:table-cell-properties {borders} style:vertical-align="middle"{extra}/>\n'
            f'  <style:paragraph-properties fo:text-align="{align}"/>\n'
            f'  <style:text-properties {FONT} fo:font-size="{size}"{weight}/>\n </style:style>\n')


THICK = "1.5pt solid #000000"
THIN = "0.5pt solid #000000"
STYLES = (style("pt") + style("pc", "center") + style("pn", "end", data="PN") + style("pi", "end", data="PI")
          + style("ph", "center", True, "8pt", shade="#dcdcdc", wrap=True,
                  extra_borders=f'fo:border-top="{THICK}" fo:border-bottom="{THIN}" fo:border-left="{THIN}" '
                                f'fo:border-right="{THIN}"')
          + style("po", "start", True, "9pt", shade="#efefef")
          + style("ps", "end", True, extra_borders=f'fo:border-top="{THICK}" fo:border-bottom="{THIN}" '
                                                  f'fo:border-left="none" fo:border-right="none"')
          + style("psn", "end", True, data="PN",
                  extra_borders=f'fo:border-top="{THICK}" fo:border-bottom="{THIN}" fo:border-left="{THIN}" '
                                f'fo:border-right="{THIN}"')
          + style("pti", "center", True, "12pt", "none") + style("pf", "start", False, "8pt", "none"))
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def number(v, style="pn"):
    shown = greek_amount(v) if style != "pi" else f"{v:,}".replace(",", ".")
    return (f'<table:table-cell table:style-name="{style}" office:value-type="float" office:value="{v}">'
            f"<text:p>{shown}</text:p></table:table-cell>")


rows = [row(merged_cell("ΚΑΤΑΣΤΑΣΗ ΑΚΙΝΗΤΩΝ ΠΕΛΑΤΩΝ — Ε.Ν.Φ.Ι.Α. 2025", 8, "pti")),
        row(text_cell("", "pf")),
        row(*[text_cell(t, "ph") for t in ["Είδος", "Διεύθυνση ακινήτου", "Τ.Κ.", "Δήμος", "Επιφ.\n(τ.μ.)",
                                            "Ποσοστό\n(%)", "Κύριος\nφόρος (€)", "Συμπληρ.\nφόρος (€)"]])]
rows[-1] = rows[-1].replace("<text:p>", "<text:p>").replace("\n", "</text:p><text:p>")
for owner, office, estates in CLIENTS:
    number_afm = afm(rng)
    rows.append(row(merged_cell(f"{owner}   ΑΦΜ {number_afm}   {office}", 8, "po")))
    plant("NAME", owner, "bold shaded owner row, capitals, surname first")
    plant("AFM", number_afm, "owner row after \"ΑΦΜ\"")
    plant("TAX_OFFICE", office, "owner row, last")
    main_total = extra_total = 0.0
    for kind, street, postcode, town, area, share in estates:
        main = round(area * rng.uniform(1.6, 4.2) * share / 100, 2) if area < 1000 else round(rng.uniform(20, 60), 2)
        extra = round(main * 0.18, 2) if main > 150 else 0.0
        main_total += main
        extra_total += extra
        rows.append(row(text_cell(kind, "pt"), text_cell(street, "pt"), text_cell(postcode, "pc"),
                        text_cell(town, "pt"), number(area, "pi"), number(share, "pi"), number(main),
                        number(extra)))
        if street not in [t["text"] for t in truth]:
            plant("ADDRESS", street, "street column")
        if postcode not in [t["text"] for t in truth]:
            plant("POSTAL_CODE", postcode, "postcode column")
        plant("AMOUNT", greek_amount(main), "main tax column, no currency sign")
        if extra:
            plant("AMOUNT", greek_amount(extra), "supplementary tax column")
    rows.append(row(merged_cell("Σύνολο", 6, "ps"), number(round(main_total, 2), "psn"),
                    number(round(extra_total, 2), "psn")))
    plant("AMOUNT", greek_amount(round(main_total, 2)), "bold subtotal row under a thick rule")
    if extra_total:
        plant("AMOUNT", greek_amount(round(extra_total, 2)), "bold subtotal row")
rows.append(row(text_cell("", "pf")))
rows.append(row(merged_cell("Λογιστικό γραφείο Ν. Ζαχαρόπουλου · Γούναρη 104, 262 21 Πάτρα · τηλ. 2610 273 118 · "
                            "info@zacharopoulos-log.gr", 8, "pf")))
plant("NAME", "Ν. Ζαχαρόπουλου", "office's line, an initial before the surname in the genitive")
plant("ADDRESS", "Γούναρη 104", "office's line")
plant("POSTAL_CODE", "262 21", "office's line after the street") if "262 21" not in [t["text"] for t in truth] else None
plant("PHONE", "2610 273 118", "office's line after \"τηλ.\"")
plant("EMAIL", "info@zacharopoulos-log.gr", "office's line, last")

layout, master = page(False)
doc = spreadsheet("ΕΝΦΙΑ", ["2.3cm", "4.4cm", "1.4cm", "2.2cm", "1.5cm", "1.7cm", "2.0cm", "2.0cm"], rows,
                  data_styles=DATA, cell_styles=STYLES + layout, page_layout=master)
open("k_calc_property_list.fods", "w", encoding="utf-8").write(doc)
with open("k_calc_property_list.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
