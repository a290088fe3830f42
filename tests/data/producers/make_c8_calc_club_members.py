#!/usr/bin/python3
# Writes c8_calc_club_members.fods, a volleyball club's register of its
# members for the season, kept as a spreadsheet on a landscape page in a sans
# face: the club's name and the season merged over the table, then one row
# per member with a running number, the full name given name first, the ΑΜΚΑ
# as a text cell, the mobile phone in three groups, the e-mail, the home
# address in a narrow cell that wraps, the street on the first line and the
# postcode and town on the second, and the yearly dues in the currency
# format, a totals row, and the treasurer's name and phone under the table;
# and its planted values. The script beside it exports it to PDF with
# LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import amka, greek_amount

rng = random.Random(51963)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


WRAP = """ <style:style style:name="cew2" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.06pt solid #000000" fo:wrap-option="wrap" style:vertical-align="middle"/>
  <style:text-properties fo:font-size="9pt"/>
 </style:style>
"""

rows = [row(merged_cell("ΓΥΜΝΑΣΤΙΚΟΣ ΣΥΛΛΟΓΟΣ ΒΟΛΕΪ «ΚΥΔΩΝ» ΧΑΝΙΩΝ", 7, "cetl")),
        row(merged_cell("Μητρώο μελών · αγωνιστική περίοδος 2025-2026 · ενημέρωση 03/10/2025", 7, "ce0")),
        row(text_cell("", "ce0")),
        row(*[text_cell(t, "ce2h") for t in ["Α/Α", "Ονοματεπώνυμο", "ΑΜΚΑ", "Κινητό", "Email",
                                              "Διεύθυνση", "Συνδρομή"]])]
plant("DATE", "03/10/2025", "line under the title after \"ενημέρωση\"")

members = [("Μαρίνα Σταυρουλάκη", "mstavroulaki@otenet.gr", "Κυδωνίας 147", "731 35"),
           ("Ιάκωβος Τζανετάκης", "iakovos.tz@gmail.com", "Ηρώων Πολυτεχνείου 62", "731 33"),
           ("Ραφαέλα Μαυρογένη", "rafaela.mavr@hotmail.com", "Αποκορώνου 218", "731 32"),
           ("Στυλιανός Κοκολάκης", "s.kokolakis@yahoo.gr", "Τζανακάκη 27", "731 34"),
           ("Αντωνία Βιδάκη", "antonia.vidaki@gmail.com", "Μάρκου Μπότσαρη 9", "731 36"),
           ("Εμμανουήλ Χαλκιαδάκης", "manolis.chalk@cretanet.gr", "Σφακίων 54", "731 31"),
           ("Γαρυφαλλιά Ντουντουνάκη", "g.ntountounaki@gmail.com", "Ελευθερίου Βενιζέλου 133", "731 33"),
           ("Ζαχαρίας Ψαρουδάκης", "zpsaroudakis@outlook.com", "Καλαμικιώτη 6", "731 32"),
           ("Ολυμπία Φραγκιαδάκη", "olympia.fr@otenet.gr", "Νικηφόρου Φωκά 41", "731 35"),
           ("Μιλτιάδης Αρχοντάκης", "m.archontakis@gmail.com", "Χατζημιχάλη Γιάνναρη 88", "731 34"),
           ("Χρυσάνθη Λουλακάκη", "chrysanthi.loul@yahoo.gr", "Πλαστήρα 12", "731 36")]
total = 0.0
for k, (name, mail, street, postcode) in enumerate(members, 1):
    social = amka(rng)
    phone = f"69{rng.randint(3, 9)} {rng.randint(100, 999)} {rng.randint(1000, 9999)}"
    dues = float(rng.choice([60, 80, 120, 150]))
    total = round(total + dues, 2)
    rows.append(row(text_cell(str(k), "cesc"), text_cell(name, "ces"), text_cell(social, "cesc"),
                    text_cell(phone, "cesc"), text_cell(mail, "ces"),
                    text_cell(f"{street}, {postcode} Χανιά", "cew2"), number_cell(dues, "cem")))
    plant("NAME", name, "name column, given name first, mixed case")
    plant("AMKA", social, "a centred text cell under \"ΑΜΚΑ\"")
    plant("PHONE", phone, "mobile column, three groups of three, three and four")
    plant("EMAIL", mail, "e-mail column")
    plant("ADDRESS", street, "a wrapping cell, the street on its first line before a comma")
    plant("POSTAL_CODE", postcode, "a wrapping cell after the street and a comma, before the town")
    plant("AMOUNT", greek_amount(dues) + " €", "dues column, currency format")
rows.append(row(merged_cell("Σύνολο συνδρομών", 6, "ce2h"), number_cell(total, "cem")))
plant("AMOUNT", greek_amount(total) + " €", "totals row, currency format")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Ο Ταμίας: Νικόλαος Περακάκης, κιν. 6978 503 214", 7, "ce0")))
plant("NAME", "Νικόλαος Περακάκης", "line under the table after \"Ο Ταμίας:\"")
plant("PHONE", "6978 503 214", "line under the table after \"κιν.\", four, three and three figures")

layout, master = page(True)
doc = spreadsheet("Μέλη", ["1.0cm", "5.4cm", "2.8cm", "3.0cm", "5.6cm", "4.6cm", "2.4cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=cell_styles("9pt") + WRAP + layout, page_layout=master)
open("c8_calc_club_members.fods", "w", encoding="utf-8").write(doc)
with open("c8_calc_club_members.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
