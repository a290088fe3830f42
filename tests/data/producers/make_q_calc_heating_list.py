#!/usr/bin/python3
# Writes q_calc_heating_list.fods, a municipality's list of heating-allowance
# recipients kept as a landscape spreadsheet in a condensed sans face at
# 7.5 pt: a title and a line with the committee's date in figures, a grey
# heading row, surname and given name in cells of their own, the ΑΦΜ, the
# street and its number under "Οδός", the postcode under "ΤΚ" and the
# municipal unit beside it, a mobile phone, the IBAN written whole without
# groups, the heating fuel, and the allowance in a currency format with "€"
# after it; cells ruled in a light grey, a totals line, and a signer's line
# under the table; and its planted values. The script beside it exports it
# to PDF with LibreOffice Calc.
import json
import random

from calc_formats import page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

rng = random.Random(2604)
FONT = "fo:font-family=\"'DejaVu Sans Condensed'\" fo:font-size=\"7.5pt\""
BORDER = 'fo:border="0.5pt solid #999999"'
STYLES = f""" <style:style style:name="ht" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-family="'DejaVu Sans Condensed'" fo:font-size="11pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="hp" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-family="'DejaVu Sans Condensed'" fo:font-size="8.5pt"/>
 </style:style>
 <style:style style:name="hh" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties {BORDER} fo:background-color="#e8e8e8"/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties {FONT} fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="hc" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties {BORDER}/>
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="hm" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1P0">
  <style:table-cell-properties {BORDER}/>
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="hmt" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1P0">
  <style:table-cell-properties {BORDER} fo:background-color="#e8e8e8"/>
  <style:text-properties {FONT} fo:font-weight="bold"/>
 </style:style>
"""
people = [("Βλαχογιάννη", "Ελευθερία", "Ιάσονος 41", "382 21", "Βόλου"),
          ("Κοντογιώργος", "Απόστολος", "Δημητριάδος 187", "382 21", "Βόλου"),
          ("Ψαρρού", "Μαρκέλλα", "Κασσαβέτη 12", "383 33", "Βόλου"),
          ("Τζουμάκας", "Σπυρίδων", "Ογλ 95", "382 22", "Βόλου"),
          ("Δεληγιάννη", "Χαρίκλεια", "Αναλήψεως 7", "385 00", "Αγριάς"),
          ("Φωτόπουλος", "Ιάκωβος", "Λεωφόρος Ειρήνης 230", "383 34", "Νέας Ιωνίας"),
          ("Μαργαρίτη", "Στυλιανή", "Κουντουριώτου 54", "382 21", "Βόλου"),
          ("Ζερβός", "Θεμιστοκλής", "Πολυμέρη 118", "383 33", "Βόλου"),
          ("Αλεξίου", "Ροδάνθη", "Γαμβέτα 3", "383 34", "Νέας Ιωνίας"),
          ("Καραγιάννης", "Μιλτιάδης", "Ερμού 66", "382 21", "Βόλου")]
fuels = ["Πετρέλαιο", "Φυσικό αέριο", "Καυσόξυλα", "Πετρέλαιο", "Πετρέλαιο"]
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row(text_cell("ΔΗΜΟΣ ΒΟΛΟΥ — ΤΜΗΜΑ ΚΟΙΝΩΝΙΚΩΝ ΠΑΡΟΧΩΝ", "ht")),
        row(text_cell("Κατάσταση δικαιούχων επιδόματος θέρμανσης, πρακτικό επιτροπής 27/2025", "hp")),
        row(text_cell("", "hp"))]
heads = ["Α/Α", "Επώνυμο", "Όνομα", "ΑΦΜ", "Οδός", "ΤΚ", "Δημ. Ενότητα", "Κινητό", "IBAN", "Καύσιμο",
         "Ποσό"]
rows.append(row(*[text_cell(t, "hh") for t in heads]))
total = 0.0
for k, (surname, given, street, postcode, unit) in enumerate(people, 1):
    tax = afm(rng)
    account = iban(rng).replace(" ", "")
    phone = "69" + "".join(str(rng.randint(0, 9)) for _ in range(8))
    amount = rng.choice([210.0, 280.0, 315.0, 350.0, 192.5])
    total += amount
    rows.append(row(text_cell(str(k), "hc"), text_cell(surname, "hc"), text_cell(given, "hc"),
                    text_cell(tax, "hc"), text_cell(street, "hc"), text_cell(postcode, "hc"),
                    text_cell(unit, "hc"), text_cell(phone, "hc"), text_cell(account, "hc"),
                    text_cell(fuels[k % len(fuels)], "hc"), number_cell(amount, "hm")))
    plant("NAME", surname, "surname cell of its own, mixed case")
    plant("NAME", given, "given-name cell of its own after the surname")
    plant("AFM", tax, "column under ΑΦΜ")
    plant("ADDRESS", street, "street and number in a cell of their own under \"Οδός\"")
    plant("POSTAL_CODE", postcode, "postcode cell of its own under \"ΤΚ\"")
    plant("PHONE", phone, "column under \"Κινητό\"")
    plant("IBAN", account, "written whole without groups, in a narrow condensed cell")
    plant("AMOUNT", greek_amount(amount) + " €", "currency cell, \"€\" after the figures")
rows.append(row(*[text_cell("", "hh") for _ in range(9)], text_cell("Σύνολο", "hh"), number_cell(total, "hmt")))
plant("AMOUNT", greek_amount(total) + " €", "totals line, bold, on the heading's grey")
rows.append(row(text_cell("", "hp")))
rows.append(row(text_cell("Ο Προϊστάμενος του Τμήματος: Νεκτάριος Σαμαράς", "hp")))
plant("NAME", "Νεκτάριος Σαμαράς", "signer's line under the table after its title and a colon")

layout, master = page(True)
doc = spreadsheet("Θέρμανση", ["0.8cm", "2.9cm", "2.3cm", "1.8cm", "4.0cm", "1.2cm", "2.3cm", "2.0cm",
                               "4.4cm", "2.0cm", "1.8cm"], rows, "", STYLES + layout, master)
open("q_calc_heating_list.fods", "w", encoding="utf-8").write(doc)
with open("q_calc_heating_list.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
