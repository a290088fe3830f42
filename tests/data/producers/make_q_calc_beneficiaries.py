#!/usr/bin/python3
# Writes q_calc_beneficiaries.fods, a list of a municipality's benefit
# beneficiaries kept as a landscape spreadsheet in a condensed sans face at
# 8 pt: a title and a decision line with its date in words, a pale blue
# heading row, surname and given name in cells of their own, the birth date
# as a date cell written "5.3.1978" (no leading zeros), the ΑΜΚΑ, the street,
# postcode and town in three cells, a landline or mobile phone, the IBAN
# written whole without groups, and the benefit in a currency format with
# "€" after it; cells ruled in a mid grey, a totals line, and a contact line
# with a phone and an e-mail under the table; and its planted values. The
# script beside it exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import greek_amount, iban
from n_values import amka_born

rng = random.Random(5517)
FONT = "fo:font-family=\"'DejaVu Sans Condensed'\" fo:font-size=\"8pt\""
BORDER = 'fo:border="0.5pt solid #888888"'
DATA = """ <number:date-style style:name="QD" number:language="el" number:country="GR">
  <number:day/><number:text>.</number:text><number:month/><number:text>.</number:text><number:year number:style="long"/>
 </number:date-style>
"""
STYLES = f""" <style:style style:name="bt" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-family="'DejaVu Sans Condensed'" fo:font-size="12pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="bp" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-family="'DejaVu Sans Condensed'" fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="bh" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties {BORDER} fo:background-color="#dbe7f3" fo:wrap-option="wrap"/>
  <style:text-properties {FONT} fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="bc" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties {BORDER}/>
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="bd" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="QD">
  <style:table-cell-properties {BORDER}/>
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="bm" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1P0">
  <style:table-cell-properties {BORDER}/>
  <style:text-properties {FONT}/>
 </style:style>
 <style:style style:name="bmt" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1P0">
  <style:table-cell-properties {BORDER} fo:background-color="#dbe7f3"/>
  <style:text-properties {FONT} fo:font-weight="bold"/>
 </style:style>
"""
people = [("Μπουλούκος", "Στέφανος", "Αγίας Σοφίας 112", "Λάρισα", "413 34"),
          ("Καλλιγά", "Ασημίνα", "Παπαναστασίου 9", "Λάρισα", "412 22"),
          ("Ντάφλος", "Βασίλειος", "Ηρώων Πολυτεχνείου 48", "Τύρναβος", "401 00"),
          ("Ζυγούρη", "Αλεξάνδρα", "Κύπρου 3", "Λάρισα", "412 23"),
          ("Τσιγάρας", "Νικηφόρος", "Μανδηλαρά 77", "Αγιά", "400 03"),
          ("Πλιάκου", "Ευαγγελία", "28ης Οκτωβρίου 15", "Λάρισα", "413 35"),
          ("Γαλάνης", "Τιμόθεος", "Βόλου 204", "Λάρισα", "414 47"),
          ("Ρίζου", "Καλλιρρόη", "Ασκληπιού 61", "Φάρσαλα", "403 00"),
          ("Χατζηγεωργίου", "Άγγελος", "Σιδηροδρομικού Σταθμού 5", "Λάρισα", "412 21"),
          ("Μαντζούκα", "Ζωή", "Ιπποκράτους 30", "Ελασσόνα", "402 00"),
          ("Σαλονικιός", "Παύλος", "Κενταύρων 8", "Λάρισα", "413 36"),
          ("Οικονομίδου", "Αθηνά", "Φιλελλήνων 19", "Λάρισα", "412 24")]
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def date_cell(d):
    return (f'<table:table-cell table:style-name="bd" office:value-type="date" '
            f'office:date-value="{d.isoformat()}"><text:p>{d.day}.{d.month}.{d.year}</text:p></table:table-cell>')


decided = datetime.date(2025, 10, 14)
rows = [row(text_cell("ΔΗΜΟΣ ΛΑΡΙΣΑΙΩΝ — ΔΙΕΥΘΥΝΣΗ ΚΟΙΝΩΝΙΚΗΣ ΠΡΟΣΤΑΣΙΑΣ", "bt")),
        row(text_cell("Πίνακας δικαιούχων έκτακτης οικονομικής ενίσχυσης, απόφαση 318 της 14ης Οκτωβρίου 2025",
                      "bp")),
        row(text_cell("", "bp"))]
plant("DATE", "14ης Οκτωβρίου 2025", "decision line over the table, an ordinal day and the month in words")
heads = ["Α/Α", "Επώνυμο", "Όνομα", "Ημ. γέννησης", "ΑΜΚΑ", "Διεύθυνση", "Τ.Κ.", "Πόλη", "Τηλέφωνο", "IBAN",
         "Ποσό"]
rows.append(row(*[text_cell(t, "bh") for t in heads]))
total = 0.0
for k, (surname, given, street, town, postcode) in enumerate(people, 1):
    born = datetime.date(rng.randint(1948, 1999), rng.randint(1, 12), rng.randint(1, 28))
    social = amka_born(rng, born)
    account = iban(rng).replace(" ", "")
    if k % 3 == 0:
        phone = "2410 " + "".join(str(rng.randint(0, 9)) for _ in range(6))
    else:
        phone = "69" + "".join(str(rng.randint(0, 9)) for _ in range(8))
    amount = rng.choice([250.0, 300.0, 350.0, 420.5, 180.0])
    total += amount
    rows.append(row(text_cell(str(k), "bc"), text_cell(surname, "bc"), text_cell(given, "bc"), date_cell(born),
                    text_cell(social, "bc"), text_cell(street, "bc"), text_cell(postcode, "bc"),
                    text_cell(town, "bc"), text_cell(phone, "bc"), text_cell(account, "bc"),
                    number_cell(amount, "bm")))
    plant("NAME", surname, "surname cell of its own, mixed case")
    plant("NAME", given, "given-name cell of its own after the surname")
    plant("BIRTH_DATE", f"{born.day}.{born.month}.{born.year}", "date cell without leading zeros, dotted")
    plant("AMKA", social, "column under ΑΜΚΑ, opens with the birth date")
    plant("ADDRESS", street, "street cell of its own under \"Διεύθυνση\"")
    plant("POSTAL_CODE", postcode, "postcode cell of its own under \"Τ.Κ.\"")
    plant("PHONE", phone, "column under \"Τηλέφωνο\"" + (", a landline in two groups" if k % 3 == 0 else ""))
    plant("IBAN", account, "written whole without groups, in a narrow condensed cell")
    plant("AMOUNT", greek_amount(amount) + " €", "currency cell, \"€\" after the figures")
rows.append(row(*[text_cell("", "bh") for _ in range(9)], text_cell("Σύνολο", "bh"), number_cell(total, "bmt")))
plant("AMOUNT", greek_amount(total) + " €", "totals line, bold, on the heading's blue")
rows.append(row(text_cell("", "bp")))
rows.append(row(text_cell("Πληροφορίες: Ευτέρπη Σκόνδρα, 2413 500 271, koinoniki@larissa-dimos.gr", "bp")))
plant("NAME", "Ευτέρπη Σκόνδρα", "contact line under the table after \"Πληροφορίες:\"")
plant("PHONE", "2413 500 271", "contact line after the name and a comma")
plant("EMAIL", "koinoniki@larissa-dimos.gr", "contact line")

layout, master = page(True)
doc = spreadsheet("Δικαιούχοι", ["0.8cm", "2.7cm", "2.1cm", "1.9cm", "2.2cm", "4.1cm", "1.2cm", "1.9cm", "2.2cm",
                                 "4.6cm", "1.9cm"], rows, DATA, STYLES + layout, master)
open("q_calc_beneficiaries.fods", "w", encoding="utf-8").write(doc)
with open("q_calc_beneficiaries.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
