#!/usr/bin/python3
# Writes k_calc_school_register.fods, a primary school's register of pupils
# kept as a spreadsheet in a serif font of 9 pt: the school's name, address,
# phone and e-mail merged over the width above the table, a heading of two
# rows in which "Στοιχεία κηδεμόνα" spans the guardian's name and phone, one
# row per pupil with the register number, the surname and the given name in
# cells of their own, the father's and the mother's given names, the birth
# date as a date cell, the ΑΜΚΑ (whose first six figures are the birth date)
# as text, the guardian's full name and a mobile or a landline written in
# groups or whole, every cell ruled in black; under it the head teacher's
# line with the date; and its planted values. The script beside it exports
# it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import covered, merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import luhn_digit

rng = random.Random(15101)
PUPILS = [("ΑΝΤΩΝΙΑΔΗΣ", "Κωνσταντίνος", "Ευάγγελος", "Ροδάνθη", "Ευάγγελος Αντωνιάδης", "6944 218 730"),
          ("ΒΛΑΧΟΥ", "Ελπίδα", "Δημήτριος", "Σοφία", "Σοφία Κυριακίδου", "6972041856"),
          ("ΓΚΙΟΥΛΕΚΑΣ", "Παναγιώτης", "Αθανάσιος", "Ευτυχία", "Αθανάσιος Γκιουλέκας", "2310 641 228"),
          ("ΔΕΛΗΓΙΑΝΝΗ", "Χριστίνα", "Νικόλαος", "Αικατερίνη", "Νικόλαος Δεληγιάννης", "6983 507 114"),
          ("ΖΑΦΕΙΡΙΟΥ", "Ραφαήλ", "Σάββας", "Ιφιγένεια", "Ιφιγένεια Τσολάκη", "6946620397"),
          ("ΘΕΟΧΑΡΗ", "Αναστασία", "Κυριάκος", "Δέσποινα", "Κυριάκος Θεοχάρης", "2310 928 475"),
          ("ΚΑΡΑΜΑΝΛΗΣ", "Ορέστης", "Στέργιος", "Ολυμπία", "Στέργιος Καραμανλής", "6937 112 684"),
          ("ΛΑΖΑΡΙΔΟΥ", "Μυρτώ", "Απόστολος", "Βασιλική", "Βασιλική Παπαγεωργίου", "6955398201"),
          ("ΜΟΥΣΤΑΚΑΣ", "Ηλίας", "Χρύσανθος", "Θεοδώρα", "Χρύσανθος Μουστάκας", "6940 775 032"),
          ("ΞΑΝΘΟΠΟΥΛΟΥ", "Φωτεινή", "Λάμπρος", "Ευαγγελία", "Λάμπρος Ξανθόπουλος", "2310 455 906"),
          ("ΠΑΣΧΑΛΙΔΗΣ", "Άγγελος", "Ιορδάνης", "Ελένη", "Ελένη Πασχαλίδου", "6978 240 519"),
          ("ΣΤΑΥΡΙΔΟΥ", "Ναταλία", "Προκόπης", "Ζωή", "Προκόπης Σταυρίδης", "6932857460")]
DATA = """ <number:date-style style:name="KD" number:language="el" number:country="GR">
  <number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/>
  <number:text>/</number:text><number:year number:style="long"/>
 </number:date-style>
"""
FONT = 'fo:font-family="Nimbus Roman"'


def style(name, align="start", bold=False, size="9pt", border="0.5pt solid #000000", data=None, shade=None,
          wrap=False):
    data_attr = f' style:data-style-name="{data}"' if data else ""
    extra = (f' fo:background-color="{shade}"' if shade else "") + (' fo:wrap-option="wrap"' if wrap else "")
    weight = ' fo:font-weight="bold"' if bold else ""
    return (f' <style:style style:name="{name}" style:family="table-cell" style:parent-style-name="Default"{data_attr}>\n'
            f'  <style:table-cell-properties fo:border="{border}" style:vertical-align="middle"{extra}/>\n'
            f'  <style:paragraph-properties fo:text-align="{align}"/>\n'
            f'  <style:text-properties {FONT} fo:font-size="{size}"{weight}/>\n </style:style>\n')


STYLES = (style("kt") + style("kc", "center") + style("kd", "center", data="KD")
          + style("kh", "center", True, "8.5pt", shade="#e6e6e6", wrap=True)
          + style("kti", "center", True, "13pt", "none") + style("ksub", "center", False, "9pt", "none")
          + style("kf", "start", False, "9pt", "none"))
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def amka_of(born):
    body = [int(c) for c in born.strftime("%d%m%y")] + [rng.randint(0, 9) for _ in range(4)]
    return "".join(map(str, body)) + str(luhn_digit(body))


rows = [row(merged_cell("4ο ΔΗΜΟΤΙΚΟ ΣΧΟΛΕΙΟ ΚΑΛΑΜΑΡΙΑΣ — ΜΗΤΡΩΟ ΜΑΘΗΤΩΝ Β΄ ΤΑΞΗΣ 2025-26", 10, "kti")),
        row(merged_cell("Μεταμορφώσεως 14, 551 32 Καλαμαριά · τηλ. 2310 447 215 · mail@4dim-kalam.thess.sch.gr", 10,
                        "ksub")),
        row(text_cell("", "kf")),
        row(merged_cell("Α.Μ.", 1, "kh", 2), merged_cell("Επώνυμο", 1, "kh", 2), merged_cell("Όνομα", 1, "kh", 2),
            merged_cell("Πατρώνυμο", 1, "kh", 2), merged_cell("Μητρώνυμο", 1, "kh", 2),
            merged_cell("Ημ/νία\nγέννησης", 1, "kh", 2), merged_cell("Α.Μ.Κ.Α.", 1, "kh", 2),
            merged_cell("Στοιχεία κηδεμόνα", 2, "kh"), merged_cell("Παρατηρήσεις", 1, "kh", 2)),
        row(covered(7), text_cell("Ονοματεπώνυμο", "kh"), text_cell("Τηλέφωνο", "kh"), covered())]
plant("ADDRESS", "Μεταμορφώσεως 14", "school's line under the title")
plant("POSTAL_CODE", "551 32", "school's line after the street")
plant("PHONE", "2310 447 215", "school's line after \"τηλ.\"")
plant("EMAIL", "mail@4dim-kalam.thess.sch.gr", "school's line, last")
notes = {2: "Μετεγγραφή", 7: "Ένταξη"}
for k, (surname, given, father, mother, guardian, phone) in enumerate(PUPILS):
    born = datetime.date(2018, rng.randint(1, 12), rng.randint(1, 28))
    number = amka_of(born)
    rows.append(row(text_cell(str(2311 + k), "kc"), text_cell(surname, "kt"), text_cell(given, "kt"),
                    text_cell(father, "kt"), text_cell(mother, "kt"),
                    f'<table:table-cell table:style-name="kd" office:value-type="date" '
                    f'office:date-value="{born.isoformat()}"><text:p>{born.strftime("%d/%m/%Y")}</text:p>'
                    "</table:table-cell>",
                    text_cell(number, "kc"), text_cell(guardian, "kt"), text_cell(phone, "kc"),
                    text_cell(notes.get(k, ""), "kt")))
    plant("NAME", surname, "surname column, capitals")
    plant("NAME", given, "given name column")
    plant("NAME", father, "father's given name column")
    plant("NAME", mother, "mother's given name column")
    plant("BIRTH_DATE", born.strftime("%d/%m/%Y"), "date cell, slashes")
    plant("AMKA", number, "ΑΜΚΑ column, text")
    plant("NAME", guardian, "guardian's full name, given name first")
    plant("PHONE", phone, ("grouped" if " " in phone else "written whole") + ", guardian's phone column")
rows.append(row(text_cell("", "kf")))
rows.append(row(merged_cell("Καλαμαριά, 15/09/2025 · Ο Διευθυντής: Γρηγόριος Χατζηαντωνίου", 10, "kf")))
plant("DATE", "15/09/2025", "closing line after the place")
plant("NAME", "Γρηγόριος Χατζηαντωνίου", "closing line after \"Ο Διευθυντής:\"")

layout, master = page(True)
doc = spreadsheet("Μητρώο", ["1.2cm", "3.4cm", "2.8cm", "2.6cm", "2.6cm", "2.2cm", "2.9cm", "4.6cm", "2.6cm",
                             "2.4cm"], rows, data_styles=DATA, cell_styles=STYLES + layout, page_layout=master)
open("k_calc_school_register.fods", "w", encoding="utf-8").write(doc)
with open("k_calc_school_register.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
