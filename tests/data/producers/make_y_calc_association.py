#!/usr/bin/python3
# Writes y_calc_association.fods, a cultural association's register of
# members kept as a landscape spreadsheet in a condensed sans font: no
# vertical rules, a thin rule under each row and every other row shaded
# light grey, the heading row bold under a thick rule; one row per member
# with the member number, the full name (given name first) in one cell, the
# street and number, the postcode and the town in cells of their own, a
# landline or a mobile written without blanks or grouped, the e-mail, the
# birth date as a date cell of a short-year format, and the year's fee paid
# in a plain number format; and its planted values. The script beside it
# exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import greek_amount

rng = random.Random(11429)
MEMBERS = [("Ευστάθιος Καλογεράκης", "Μιαούλη 27", "731 34", "Χανιά", "2821 048 117", "stathis.kalog@gmail.com"),
           ("Αργυρώ Παπαδάκη", "Χατζιδάκη 5", "731 00", "Χανιά", "6947201835", "argyro.pap@yahoo.gr"),
           ("Μηνάς Ψαρουδάκης", "Κυδωνίας 112", "731 35", "Χανιά", "6932 774 019", "m.psaroudakis@otenet.gr"),
           ("Καλλιόπη Τζανακάκη", "Ηρώων Πολυτεχνείου 18", "731 33", "Χανιά", "2821094452", "kpopi.tz@hotmail.com"),
           ("Ζαχαρίας Βαρδάκης", "Αποκορώνου 64", "731 32", "Χανιά", "6978 310 562", "zvardakis@gmail.com"),
           ("Ελευθερία Μαρκογιαννάκη", "Σκαλίδη 9", "731 31", "Χανιά", "6955082417", "eleftheria.mk@gmail.com"),
           ("Στυλιανός Αρχοντάκης", "Πλαστήρα 41", "730 08", "Σούδα", "2821 089 306", "archontakis.s@yahoo.gr"),
           ("Φανή Κουκουράκη", "Καλαμά 3", "731 36", "Χανιά", "6989 446 105", "fani.koukouraki@outlook.com"),
           ("Γεράσιμος Μανωλιουδάκης", "Τσουδερών 77", "731 35", "Χανιά", "6940513728", "ger.manol@gmail.com"),
           ("Ραλλού Σηφάκη", "Δασκαλογιάννη 22", "731 00", "Χανιά", "2821 071 540", "rallou.sifaki@hotmail.gr"),
           ("Ιάκωβος Χαιρετάκης", "Ελ. Βενιζέλου 150", "731 34", "Χανιά", "6971 258 093", "iakovos.ch@gmail.com"),
           ("Μαρίκα Λιονάκη", "Παπαναστασίου 46", "731 33", "Χανιά", "6936092471", "marika.lionaki@yahoo.com")]
DATA = """ <number:date-style style:name="AD" number:language="el" number:country="GR">
  <number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/>
  <number:text>/</number:text><number:year/>
 </number:date-style>
 <number:number-style style:name="AN" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
 </number:number-style>
"""


def cell_style(name, align=None, bold=False, shade=None, data=None, top="none"):
    data_attr = f' style:data-style-name="{data}"' if data else ""
    para = f'<style:paragraph-properties fo:text-align="{align}"/>' if align else ""
    weight = ' fo:font-weight="bold"' if bold else ""
    background = f' fo:background-color="{shade}"' if shade else ""
    return (f' <style:style style:name="{name}" style:family="table-cell" style:parent-style-name="Default"{data_attr}>\n'
            f'  <style:table-cell-properties fo:border-left="none" fo:border-right="none" fo:border-top="{top}" '
            f'fo:border-bottom="0.4pt solid #808080"{background}/>{para}\n'
            '  <style:text-properties style:font-name="DejaVu Sans Condensed" fo:font-size="9pt"'
            f"{weight}/>\n </style:style>\n")


STYLES = ""
for shade, suffix in ((None, ""), ("#efefef", "g")):
    STYLES += (cell_style("mt" + suffix, shade=shade) + cell_style("mc" + suffix, "center", shade=shade)
               + cell_style("md" + suffix, "center", shade=shade, data="AD")
               + cell_style("mn" + suffix, "end", shade=shade, data="AN"))
STYLES += (cell_style("mh", "center", True, "#ffffff", top="1.5pt solid #000000")
           + ' <style:style style:name="mti" style:family="table-cell" style:parent-style-name="Default">\n'
           '  <style:text-properties style:font-name="DejaVu Sans Condensed" fo:font-size="13pt" fo:font-weight="bold"/>\n'
           ' </style:style>\n'
           ' <style:style style:name="mf" style:family="table-cell" style:parent-style-name="Default">\n'
           '  <style:text-properties style:font-name="DejaVu Sans Condensed" fo:font-size="8.5pt"/>\n'
           ' </style:style>\n')
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row(merged_cell("ΠΟΛΙΤΙΣΤΙΚΟΣ ΣΥΛΛΟΓΟΣ «Ο ΨΗΛΟΡΕΙΤΗΣ» — ΜΗΤΡΩΟ ΜΕΛΩΝ 2025", 9, "mti")),
        row(merged_cell("Έδρα: Καραϊσκάκη 31, 731 35 Χανιά · τηλ. 2821 056 390 · info@psiloreitis-chania.gr", 9, "mf")),
        row(text_cell("", "mf")),
        row(*[text_cell(t, "mh") for t in ["Α.Μ.", "Ονοματεπώνυμο", "Διεύθυνση", "Τ.Κ.", "Πόλη", "Τηλέφωνο",
                                            "E-mail", "Ημ. γέννησης", "Συνδρομή"]])]
plant("ADDRESS", "Καραϊσκάκη 31", "seat's line under the title")
plant("POSTAL_CODE", "731 35", "seat's line after the street")
plant("PHONE", "2821 056 390", "seat's line after \"τηλ.\"")
plant("EMAIL", "info@psiloreitis-chania.gr", "seat's line, last")
for k, (name, street, postcode, town, phone, mail) in enumerate(MEMBERS):
    s = "g" if k % 2 else ""
    born = datetime.date(rng.randint(1948, 2001), rng.randint(1, 12), rng.randint(1, 28))
    fee = rng.choice([20.0, 20.0, 30.0, 45.5])
    rows.append(row(text_cell(str(137 + 4 * k), "mc" + s), text_cell(name, "mt" + s), text_cell(street, "mt" + s),
                    text_cell(postcode, "mc" + s), text_cell(town, "mt" + s), text_cell(phone, "mc" + s),
                    text_cell(mail, "mt" + s),
                    f'<table:table-cell table:style-name="md{s}" office:value-type="date" '
                    f'office:date-value="{born.isoformat()}"><text:p>{born.strftime("%d/%m/%y")}</text:p></table:table-cell>',
                    f'<table:table-cell table:style-name="mn{s}" office:value-type="float" office:value="{fee}">'
                    f"<text:p>{greek_amount(fee)}</text:p></table:table-cell>"))
    shaded = ", shaded row" if s else ""
    plant("NAME", name, "given name first, one cell" + shaded)
    plant("ADDRESS", street, "street column" + shaded)
    plant("POSTAL_CODE", postcode, "postcode column" + shaded)
    plant("PHONE", phone, ("written without blanks" if " " not in phone else "grouped") + ", phone column" + shaded)
    plant("EMAIL", mail, "e-mail column" + shaded)
    plant("BIRTH_DATE", born.strftime("%d/%m/%y"), "date cell of a short-year format" + shaded)
    plant("AMOUNT", greek_amount(fee), "fee column, no currency sign" + shaded)
rows.append(row(text_cell("", "mf")))
rows.append(row(merged_cell("Χανιά, 10/12/2025 · Η γραμματέας: Σταματία Αεράκη", 9, "mf")))
plant("DATE", "10/12/2025", "closing line after the place")
plant("NAME", "Σταματία Αεράκη", "closing line after \"Η γραμματέας:\"")

layout, master = page(True)
doc = spreadsheet("Μέλη", ["1.1cm", "4.6cm", "4.2cm", "1.5cm", "1.8cm", "2.6cm", "5.4cm", "2.6cm", "2.0cm"], rows,
                  data_styles=DATA, cell_styles=STYLES + layout, page_layout=master)
open("y_calc_association.fods", "w", encoding="utf-8").write(doc)
with open("y_calc_association.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
