#!/usr/bin/python3
# Writes j_calc_patient_list.fods, a family doctor's list of registered
# patients kept as a portrait spreadsheet in a serif font of 9 pt: the
# practice's letterhead (the doctor's name, address and postcode, phone and
# ΑΦΜ) in merged cells over the width, then a table ruled on every side
# under a heading row with its two-line headings, one row per patient with a
# running number as a number cell, the surname in capitals and the given
# name in one cell, the birth date as a date cell with slashes, the ΑΜΚΑ
# (which opens with the birth date), a mobile or landline phone, the last
# visit as a date cell with dots, and a remark; and its planted values. The
# script beside it exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import luhn_digit

rng = random.Random(11601)
PATIENTS = [("ΚΩΝΣΤΑΝΤΙΝΙΔΗΣ Παύλος", datetime.date(1951, 4, 17), "6974 215 880", "υπέρταση"),
            ("ΜΠΟΥΡΝΑΖΟΥ Αγλαΐα", datetime.date(1963, 11, 2), "2410 538 217", ""),
            ("ΣΤΕΦΑΝΙΔΗΣ Ορέστης", datetime.date(1978, 7, 29), "6936 402 115", "ΣΔ τύπου 2"),
            ("ΚΑΛΑΦΑΤΗ Ευγενία", datetime.date(1945, 1, 8), "2410 625 093", "κατ' οίκον"),
            ("ΔΕΛΗΓΙΑΝΝΗΣ Φώτιος", datetime.date(1989, 9, 14), "6948 771 206", ""),
            ("ΤΣΑΚΙΡΙΔΟΥ Ελπίδα", datetime.date(1957, 3, 21), "6983 150 472", "αντιπηκτικά"),
            ("ΒΑΣΙΛΟΠΟΥΛΟΣ Ηρακλής", datetime.date(1970, 12, 5), "2410 293 648", ""),
            ("ΝΙΚΟΛΑΪΔΟΥ Χαρίκλεια", datetime.date(1938, 6, 30), "6907 348 951", "άνοια, συνοδός"),
            ("ΘΕΟΔΩΡΙΔΗΣ Μιλτιάδης", datetime.date(1966, 2, 11), "6955 084 329", ""),
            ("ΖΑΦΕΙΡΟΠΟΥΛΟΥ Νεφέλη", datetime.date(1994, 8, 23), "6971 906 537", "κύηση")]
DATA = """ <number:date-style style:name="DS" number:language="el" number:country="GR">
  <number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/>
  <number:text>/</number:text><number:year number:style="long"/>
 </number:date-style>
 <number:date-style style:name="DD" number:language="el" number:country="GR">
  <number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/>
  <number:text>.</number:text><number:year number:style="long"/>
 </number:date-style>
"""
FONT = 'fo:font-family="DejaVu Serif"'


def style(name, align="start", bold=False, size="9pt", border="0.5pt solid #000000", data=None, shade=None,
          wrap=False):
    data_attr = f' style:data-style-name="{data}"' if data else ""
    extra = (f' fo:background-color="{shade}"' if shade else "") + (' fo:wrap-option="wrap"' if wrap else "")
    weight = ' fo:font-weight="bold"' if bold else ""
    return (f' <style:style style:name="{name}" style:family="table-cell" style:parent-style-name="Default"{data_attr}>\n'
            f'  <style:table-cell-properties fo:border="{border}" style:vertical-align="middle"{extra}/>\n'
            f'  <style:paragraph-properties fo:text-align="{align}"/>\n'
            f'  <style:text-properties {FONT} fo:font-size="{size}"{weight}/>\n </style:style>\n')


STYLES = (style("pt") + style("pc", "center") + style("pn", "end", data="N0") + style("pd", "center", data="DS")
          + style("pv", "center", data="DD") + style("ph", "center", True, shade="#d9d9d9", wrap=True)
          + style("pl", "start", True, "12pt", "none") + style("pf", "start", False, "8pt", "none"))
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def date_cell(d, style, shown):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="date" '
            f'office:date-value="{d.isoformat()}"><text:p>{shown}</text:p></table:table-cell>')


def amka_of(born):
    body = [int(c) for c in born.strftime("%d%m%y")] + [rng.randint(0, 9) for _ in range(4)]
    return "".join(map(str, body)) + str(luhn_digit(body))


rows = [row(merged_cell("ΙΑΤΡΕΙΟ ΓΕΝΙΚΗΣ ΙΑΤΡΙΚΗΣ — Δρ Σταμάτιος Παπακώστας", 7, "pl")),
        row(merged_cell("Ιουλίας Κόμνηνα 41, 412 22 Λάρισα · Τηλ. 2410 257 314 · ΑΦΜ 052718447", 7, "pf")),
        row(merged_cell("Κατάλογος εγγεγραμμένων ασθενών — ενημέρωση 15/12/2025", 7, "pf")),
        row(text_cell("", "pf")),
        row(*[text_cell(t, "ph") for t in ["Α/Α", "Ονοματεπώνυμο", "Ημερομηνία\nγέννησης", "Α.Μ.Κ.Α.",
                                            "Τηλέφωνο", "Τελευταία\nεπίσκεψη", "Παρατηρήσεις"]])]
plant("NAME", "Σταμάτιος Παπακώστας", "letterhead after \"Δρ\", 12 pt bold")
plant("ADDRESS", "Ιουλίας Κόμνηνα 41", "letterhead line, a street of two words")
plant("POSTAL_CODE", "412 22", "letterhead line after the street")
plant("PHONE", "2410 257 314", "letterhead line after \"Τηλ.\"")
plant("AFM", "052718447", "letterhead line after \"ΑΦΜ\", a leading zero")
plant("DATE", "15/12/2025", "list's date after a dash")
for k, (name, born, phone, remark) in enumerate(PATIENTS, 1):
    number = amka_of(born)
    visit = datetime.date(2025, rng.randint(6, 12), rng.randint(1, 28))
    rows.append(row(f'<table:table-cell table:style-name="pn" office:value-type="float" office:value="{k}">'
                    f"<text:p>{k}</text:p></table:table-cell>",
                    text_cell(name, "pt"), date_cell(born, "pd", born.strftime("%d/%m/%Y")),
                    text_cell(number, "pc"), text_cell(phone, "pc"),
                    date_cell(visit, "pv", visit.strftime("%d.%m.%Y")), text_cell(remark, "pt")))
    plant("NAME", name, "name column, surname in capitals first")
    plant("BIRTH_DATE", born.strftime("%d/%m/%Y"), "birth date column, slashes")
    plant("AMKA", number, "ΑΜΚΑ column")
    plant("PHONE", phone, "phone column")
    plant("DATE", visit.strftime("%d.%m.%Y"), "last visit column, dots")
rows.append(row(text_cell("", "pf")))
rows.append(row(merged_cell("Υπεύθυνη γραμματείας: Ροδάνθη Καλογήρου, τηλ. 6944 318 027", 7, "pf")))
plant("NAME", "Ροδάνθη Καλογήρου", "closing line after its label")
plant("PHONE", "6944 318 027", "closing line after \"τηλ.\"")

layout, master = page(False)
doc = spreadsheet("Ασθενείς", ["1.0cm", "4.9cm", "2.4cm", "2.7cm", "2.5cm", "2.2cm", "2.7cm"],
                  rows, data_styles=DATA, cell_styles=STYLES + layout, page_layout=master)
open("j_calc_patient_list.fods", "w", encoding="utf-8").write(doc)
with open("j_calc_patient_list.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
