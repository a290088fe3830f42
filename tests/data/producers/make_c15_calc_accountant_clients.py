#!/usr/bin/python3
# Writes c15_calc_accountant_clients.fods, an accountant's list of the
# clients whose books and tax returns she keeps, typed in a spreadsheet in
# an Arial-like sans face of 8.5 pt on a landscape page: the office's name
# in bold, its street, postcode and town, telephone and e-mail on the line
# under it, the day the list was brought up to date, a heading row shaded
# blue-grey, then one row per client with a client code, the full name in
# capitals surname first or a firm's trade name with its legal form, the
# ΑΦΜ as a text cell (a firm's ΑΦΜ may begin with 0), the tax office, a
# landline or a mobile written whole or in groups, the e-mail and a
# wrapping remarks cell; cells ruled in grey; and its planted values. The
# script beside it saves the sheet as .xlsx and exports that workbook to PDF
# with LibreOffice Calc in a Greek locale.
import json
import random

from calc_formats import merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import afm

rng = random.Random(15071)
truth = []
FONT = "Nimbus Sans"


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def style(name, cell="", para="", text=""):
    if "font-size" not in text:
        text = 'fo:font-size="8.5pt" ' + text
    return (f' <style:style style:name="{name}" style:family="table-cell" style:parent-style-name="Default">\n'
            f"  <style:table-cell-properties {cell}/>\n  <style:paragraph-properties {para}/>\n"
            f'  <style:text-properties style:font-name="{FONT}" {text}/>\n </style:style>\n')


B = 'fo:border="0.5pt solid #8c8c8c"'
STYLES = (style("ah", f'{B} fo:background-color="#c5d3e2" fo:wrap-option="wrap" style:vertical-align="middle"',
                'fo:text-align="center"', 'fo:font-weight="bold"')
          + style("av", B)
          + style("ac", B, 'fo:text-align="center"')
          + style("aw", f'{B} fo:wrap-option="wrap"', "", 'fo:font-size="7.5pt"')
          + style("at", "", "", 'fo:font-size="13pt" fo:font-weight="bold"')
          + style("ap", "", "", 'fo:font-size="9pt"'))


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def firm_afm():
    """A legal person's ΑΦΜ: nine figures, often with a leading 0."""
    while True:
        body = [0] + [rng.randint(0, 9) for _ in range(7)]
        check = sum(d << (8 - i) for i, d in enumerate(body)) % 11 % 10
        if body[1] != 0:
            return "".join(map(str, body)) + str(check)


rows = [row(merged_cell("ΛΟΓΙΣΤΙΚΟ ΓΡΑΦΕΙΟ ΑΓΛΑΪΑ ΤΣΙΡΙΓΩΤΗ", 8, "at")),
        row(merged_cell("Αγίας Σοφίας 71, 546 33 Θεσσαλονίκη · τηλ. 2310 284 517 · "
                        "grafeio@tsirigoti-logistiki.gr", 8, "ap")),
        row(merged_cell("Κατάσταση πελατών · ενημέρωση 27/02/2026", 8, "ap")),
        row(text_cell("", "ap"))]
plant("NAME", "ΑΓΛΑΪΑ ΤΣΙΡΙΓΩΤΗ", "the bold title after \"ΛΟΓΙΣΤΙΚΟ ΓΡΑΦΕΙΟ\", in capitals")
plant("ADDRESS", "Αγίας Σοφίας 71", "the line under the title, before a comma")
plant("POSTAL_CODE", "546 33", "the line under the title after the street, before the town")
plant("PHONE", "2310 284 517", "the line under the title after \"τηλ.\"")
plant("EMAIL", "grafeio@tsirigoti-logistiki.gr", "the line under the title, last")
plant("DATE", "27/02/2026", "the third line after \"ενημέρωση\"")
rows.append(row(*[text_cell(t, "ah") for t in ["Α/Α", "Κωδ.", "Ονοματεπώνυμο / Επωνυμία", "ΑΦΜ", "ΔΟΥ",
                                                 "Τηλέφωνο", "e-mail", "Παρατηρήσεις"]]))
# (name, person?, tax office, phone, e-mail, remarks)
clients = [("ΚΑΛΛΙΓΑΣ ΘΕΟΦΙΛΟΣ", True, "Α' Θεσσαλονίκης", "6944 172 508", "t.kalligas@gmail.com",
            "Ε1 2025 εκκρεμεί"),
           ("ΠΑΠΑΖΩΤΟΥ ΜΑΡΓΑΡΙΤΑ", True, "Καλαμαριάς", "2310 447 136", "mpapazotou@yahoo.gr",
            "συνταξιούχος, Ε9"),
           ("ΘΕΡΜΟΗΛΕΚΤΡΙΚΗ ΚΕΝΤΡΙΚΗΣ Ο.Ε.", False, "Ζ' Θεσσαλονίκης", "2310 752 904",
            "info@thermoilektriki.gr", "ΦΠΑ τριμήνου, ΑΠΔ"),
           ("ΧΑΤΖΗΔΗΜΗΤΡΙΟΥ ΣΤΑΥΡΟΣ", True, "Ιωνίας Θεσσαλονίκης", "6973518240", "stavros.chd@outlook.com",
            "ενοίκια, Ε2"),
           ("ΜΠΑΛΤΑΤΖΗ ΕΥΘΥΜΙΑ", True, "Δ' Θεσσαλονίκης", "6987 035 621", "e.baltatzi@hotmail.com", ""),
           ("ΑΡΤΟΠΟΙΙΑ ΓΕΥΣΕΙΣ ΤΟΥ ΦΟΥΡΝΟΥ Ι.Κ.Ε.", False, "Ε' Θεσσαλονίκης", "2310 833 270",
            "geuseis.fournou@gmail.com", "μισθοδοσία 4 ατόμων"),
           ("ΡΟΥΣΣΟΣ ΠΑΝΤΕΛΕΗΜΩΝ", True, "Αμπελοκήπων", "6932 884 017", "prousos@otenet.gr",
            "αγρότης ειδικού καθεστώτος"),
           ("ΓΚΙΟΥΛΕΚΑ ΑΝΑΣΤΑΣΙΑ", True, "Τούμπας", "2310 916 385", "a.gkiouleka@gmail.com", ""),
           ("ΦΩΤΙΑΔΗΣ ΚΑΙ ΣΙΑ Ε.Ε.", False, "Λαγκαδά", "23940 22 617", "fotiadis.ee@gmail.com",
            "βιβλία Β' κατηγορίας"),
           ("ΣΤΑΜΠΟΛΙΔΟΥ ΕΛΕΥΘΕΡΙΑ", True, "Νεάπολης Θεσσαλονίκης", "6955 260 743", "eleftheria.st@yahoo.com",
            "ΕΝΦΙΑ, δόσεις"),
           ("ΤΖΙΜΟΥΡΤΑΣ ΙΩΑΝΝΗΣ", True, "Κιλκίς", "6976 410 352", "jtzimourtas@gmail.com", "")]
for k, (name, person, office, phone, mail, remark) in enumerate(clients, 1):
    tax = afm(rng) if person else firm_afm()
    code = f"{'Φ' if person else 'Ν'}-{100 + 7 * k:03d}"
    rows.append(row(text_cell(str(k), "ac"), text_cell(code, "ac"), text_cell(name, "av"), text_cell(tax, "ac"),
                    text_cell(office, "av"), text_cell(phone, "av"), text_cell(mail, "av"),
                    text_cell(remark, "aw")))
    if person:
        plant("NAME", name, "the name column, capitals, surname first")
    else:
        plant("COMPANY_NAME", name, "the name column, a firm's trade name in capitals with its legal form")
    plant("AFM", tax, "a centred text cell under \"ΑΦΜ\"" + ("" if person else ", a firm's, its first figure 0"))
    plant("TAX_OFFICE", office, "a cell of its own under \"ΔΟΥ\"")
    plant("PHONE", phone, "a cell of its own under \"Τηλέφωνο\"" + (", whole" if " " not in phone else ""))
    plant("EMAIL", mail, "a cell of its own under \"e-mail\"")

layout, master = page(True)
doc = spreadsheet("Πελάτες", ["0.9cm", "1.4cm", "6.2cm", "2.1cm", "3.6cm", "2.5cm", "5.0cm", "3.4cm"],
                  rows, cell_styles=STYLES + layout, page_layout=master)
doc = doc.replace('<style:font-face style:name="DejaVu Sans"',
                  f'<style:font-face style:name="{FONT}" svg:font-family="\'{FONT}\'" '
                  'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>\n'
                  ' <style:font-face style:name="DejaVu Sans"')
open("c15_calc_accountant_clients.fods", "w", encoding="utf-8").write(doc)
with open("c15_calc_accountant_clients.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
