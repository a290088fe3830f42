#!/usr/bin/python3
# Writes j_calc_courier_manifest.fods, a shop's daily list of parcels handed
# to a courier, kept as a landscape spreadsheet in a sans font of 9 pt with
# alternate rows shaded and no vertical rules: the shop's name, sender's
# address and phone in a heading merged over the width, then one row per
# parcel with the voucher's number, the recipient's name (given name first),
# the street and number, the postcode as a number cell of five figures with
# no blank, the town, the recipient's phone, the cash on delivery in a
# currency format (blank when prepaid) and the weight, and a count and sum
# row; and its planted values. The script beside it exports it to PDF with
# LibreOffice Calc.
import json
import random

from calc_formats import merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import greek_amount

rng = random.Random(11603)
PARCELS = [("Αλέξανδρος Γιαννόπουλος", "Αγίου Δημητρίου 142", 54630, "Θεσσαλονίκη", "6977 402 318"),
           ("Σταυρούλα Μαργαρίτη", "Λεωφ. Συγγρού 205", 17121, "Νέα Σμύρνη", "6932 851 046"),
           ("Ιωάννης Κατσαρός", "Παπαναστασίου 88", 26442, "Πάτρα", "2610 437 251"),
           ("Ευθαλία Ζερβού", "Κοραή 17", 71201, "Ηράκλειο", "6948 230 795"),
           ("Περικλής Νταλάκας", "Μητροπόλεως 6", 45221, "Ιωάννινα", "6985 117 430"),
           ("Χρυσούλα Τζαννετάκη", "Ελ. Βενιζέλου 311", 73135, "Χανιά", "6971 664 082"),
           ("Νικηφόρος Ράπτης", "Ανθέων 4", 68100, "Αλεξανδρούπολη", "25510 28 316"),
           ("Μαρίνα Κουκουλάκη", "Τσιμισκή 59", 54623, "Θεσσαλονίκη", "6909 583 127"),
           ("Δημοσθένης Φλώρος", "Αριστοτέλους 23", 41222, "Λάρισα", "6944 076 519")]
DATA = """ <number:currency-style style:name="CE" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  <number:text> </number:text><number:currency-symbol number:language="el" number:country="GR">€</number:currency-symbol>
 </number:currency-style>
 <number:number-style style:name="PC" number:language="el" number:country="GR">
  <number:number number:min-integer-digits="5"/>
 </number:number-style>
 <number:number-style style:name="KG" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1"/>
  <number:text> kg</number:text>
 </number:number-style>
"""
FONT = 'fo:font-family="Liberation Sans"'


def style(name, align="start", bold=False, size="9pt", data=None, shade=None, bottom="0.5pt solid #b0b0b0",
          color=None):
    data_attr = f' style:data-style-name="{data}"' if data else ""
    extra = f' fo:background-color="{shade}"' if shade else ""
    text = (' fo:font-weight="bold"' if bold else "") + (f' fo:color="{color}"' if color else "")
    return (f' <style:style style:name="{name}" style:family="table-cell" style:parent-style-name="Default"{data_attr}>\n'
            f'  <style:table-cell-properties fo:border-left="none" fo:border-right="none" fo:border-top="none" '
            f'fo:border-bottom="{bottom}"{extra}/>\n'
            f'  <style:paragraph-properties fo:text-align="{align}"/>\n'
            f'  <style:text-properties {FONT} fo:font-size="{size}"{text}/>\n </style:style>\n')


STYLES = ""
for suffix, shade in (("", None), ("z", "#efefef")):
    STYLES += (style("mt" + suffix, shade=shade) + style("mc" + suffix, "center", shade=shade)
               + style("mp" + suffix, "center", data="PC", shade=shade)
               + style("mm" + suffix, "end", data="CE", shade=shade)
               + style("mk" + suffix, "end", data="KG", shade=shade))
STYLES += (style("mh", "center", True, shade="#1f4e79", color="#ffffff", bottom="none")
           + style("mti", "start", True, "13pt", bottom="none") + style("mf", "start", False, "8pt", bottom="none")
           + style("mst", "start", True, bottom="1pt solid #000000")
           + style("msm", "end", True, data="CE", bottom="1pt solid #000000"))
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def cell(value_type, value, shown, style):
    extra = ' office:currency="EUR"' if value_type == "currency" else ""
    return (f'<table:table-cell table:style-name="{style}" office:value-type="{value_type}"{extra} '
            f'office:value="{value}"><text:p>{shown}</text:p></table:table-cell>')


rows = [row(merged_cell("ΛΙΣΤΑ ΠΑΡΑΛΑΒΗΣ ΔΕΜΑΤΩΝ — 09/12/2025", 8, "mti")),
        row(merged_cell("Αποστολέας: ΚΕΡΑΜΙΚΑ ΑΙΓΑΙΟΥ, Εθνικής Αντιστάσεως 27, 172 34 Δάφνη · Τηλ. 210 9731 542 · "
                        "Υπεύθυνη αποστολών: Θεοπίστη Μελά", 8, "mf")),
        row(text_cell("", "mf")),
        row(*[text_cell(t, "mh") for t in ["Αρ. αποστολής", "Παραλήπτης", "Διεύθυνση", "Τ.Κ.", "Πόλη",
                                            "Τηλέφωνο", "Αντικαταβολή", "Βάρος"]])]
plant("DATE", "09/12/2025", "title line after a dash")
plant("COMPANY_NAME", "ΚΕΡΑΜΙΚΑ ΑΙΓΑΙΟΥ", "sender's line after its label")
plant("ADDRESS", "Εθνικής Αντιστάσεως 27", "sender's line after the shop's name")
plant("POSTAL_CODE", "172 34", "sender's line after the street")
plant("PHONE", "210 9731 542", "sender's line after \"Τηλ.\"")
plant("NAME", "Θεοπίστη Μελά", "sender's line after its label")
cod_sum = 0.0
for k, (name, street, postcode, town, phone) in enumerate(PARCELS):
    z = "z" if k % 2 else ""
    cod = 0.0 if k in (2, 6) else round(rng.uniform(18, 240), 2)
    cod_sum += cod
    weight = round(rng.uniform(0.4, 9.5), 2)
    voucher = f"7{rng.randint(100000000, 999999999)}"
    rows.append(row(text_cell(voucher, "mc" + z), text_cell(name, "mt" + z), text_cell(street, "mt" + z),
                    cell("float", postcode, str(postcode), "mp" + z), text_cell(town, "mt" + z),
                    text_cell(phone, "mc" + z),
                    cell("currency", f"{cod:.2f}", f"{greek_amount(cod)} €", "mm" + z) if cod
                    else text_cell("", "mt" + z),
                    cell("float", f"{weight:.2f}", f"{weight:.2f}".replace(".", ",") + " kg", "mk" + z)))
    plant("NAME", name, "recipient column, given name first")
    plant("ADDRESS", street, "street column")
    plant("POSTAL_CODE", str(postcode), "postcode column, a number cell of five figures")
    plant("PHONE", phone, "phone column")
    if cod:
        plant("AMOUNT", f"{greek_amount(cod)} €", "cash on delivery column, \"€\" after the figures")
rows.append(row(text_cell(f"{len(PARCELS)} δέματα", "mst"), *[text_cell("", "mst") for _ in range(5)],
                cell("currency", f"{cod_sum:.2f}", f"{greek_amount(round(cod_sum, 2))} €", "msm"),
                text_cell("", "mst")))
plant("AMOUNT", f"{greek_amount(round(cod_sum, 2))} €", "bold sum row over a black rule")

layout, master = page(True)
doc = spreadsheet("Αποστολές", ["2.6cm", "4.8cm", "4.8cm", "1.6cm", "3.4cm", "2.8cm", "2.6cm", "2.0cm"],
                  rows, data_styles=DATA, cell_styles=STYLES + layout, page_layout=master)
open("j_calc_courier_manifest.fods", "w", encoding="utf-8").write(doc)
with open("j_calc_courier_manifest.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
