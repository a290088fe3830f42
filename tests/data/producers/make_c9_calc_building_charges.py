#!/usr/bin/python3
# Writes c9_calc_building_charges.fods, a block of flats' list of the
# month's common charges, kept as a spreadsheet on a landscape page: the
# building's street and the month merged over the table, headings in two
# rows (a merged top heading "Ιδιοκτήτης" over the owner's name and phone
# columns and another over the charge's parts, the single headings merged
# down over both rows), then one row per flat with its floor and letter,
# the owner's full name surname first, a mobile or a landline, the ΑΦΜ as a
# centred text cell, the flat's thousandths, the heating and the general
# charges and their sum in the currency format, a totals row, and the
# administrator's name, phone and e-mail under the table; and its planted
# values. The script beside it exports it to PDF with LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, covered, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount

rng = random.Random(35508)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row(merged_cell("ΠΟΛΥΚΑΤΟΙΚΙΑ ΟΔΟΥ ΜΗΤΡΟΠΟΛΕΩΣ 88 — ΚΟΙΝΟΧΡΗΣΤΑ ΔΕΚΕΜΒΡΙΟΥ 2025", 8, "cetl")),
        row(text_cell("", "ce0")),
        row(merged_cell("Διαμ.", 1, "ce2h", 2), merged_cell("Ιδιοκτήτης", 2, "ce2h"),
            merged_cell("ΑΦΜ", 1, "ce2h", 2), merged_cell("Χιλιοστά", 1, "ce2h", 2),
            merged_cell("Χρέωση μήνα", 3, "ce2h")),
        row(covered(), text_cell("Ονοματεπώνυμο", "ce2h"), text_cell("Τηλέφωνο", "ce2h"), covered(2),
            text_cell("Θέρμανση", "ce2h"), text_cell("Γενικά", "ce2h"), text_cell("Σύνολο", "ce2h"))]
plant("ADDRESS", "ΜΗΤΡΟΠΟΛΕΩΣ 88", "the title, the building's street after \"ΟΔΟΥ\", capitals")
flats = [("Ισόγειο Α", "Ρουσσάκης Αντώνιος", "6947 302 518"), ("1ος Α", "Φραγκιαδάκη Ζωή", "2310 264 917"),
         ("1ος Β", "Δεληγιάννης Παρασκευάς", "6983 517 204"), ("2ος Α", "Μητσοπούλου Χρυσάνθη", "6970 845 136"),
         ("2ος Β", "Κωνσταντινίδης Ορέστης", "2310 289 403"), ("3ος Α", "Αλεξίου Βασιλική", "6951 730 682"),
         ("3ος Β", "Τερζόγλου Ηλίας", "6936 128 574"), ("4ος", "Μπαλτατζή Ουρανία", "6987 406 251")]
shares = [92, 118, 104, 121, 106, 124, 109, 226]
heating_total, general_total = 1480.00, 312.50
sums = [0.0, 0.0, 0.0]
for (flat, owner, phone), share in zip(flats, shares):
    tax = afm(rng)
    heating = round(heating_total * share / 1000, 2)
    general = round(general_total * share / 1000, 2)
    total = round(heating + general, 2)
    sums = [round(a + b, 2) for a, b in zip(sums, (heating, general, total))]
    rows.append(row(text_cell(flat, "cesc"), text_cell(owner, "ces"), text_cell(phone, "cesc"),
                    text_cell(tax, "cesc"), number_cell(share, "cei"), number_cell(heating, "cem"),
                    number_cell(general, "cem"), number_cell(total, "cem")))
    plant("NAME", owner, "the owner's name column, surname first, mixed case")
    plant("PHONE", phone, "the owner's phone column, a centred text cell")
    plant("AFM", tax, "a centred text cell under \"ΑΦΜ\"")
    plant("AMOUNT", greek_amount(heating) + " €", "the heating column, currency format")
    plant("AMOUNT", greek_amount(general) + " €", "the general charges column, currency format")
    plant("AMOUNT", greek_amount(total) + " €", "the flat's sum, currency format")
rows.append(row(merged_cell("ΣΥΝΟΛΑ", 5, "ce2h"), *[number_cell(v, "cem") for v in sums]))
for v in sums:
    plant("AMOUNT", greek_amount(v) + " €", "the totals row, currency format")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Διαχειριστής: Νικηφόρος Γαλανόπουλος · 6944 158 327 · "
                            "n.galanopoulos@gmail.com · πληρωμή έως 10/01/2026", 8, "ce0")))
plant("NAME", "Νικηφόρος Γαλανόπουλος", "the line under the table after \"Διαχειριστής:\"")
plant("PHONE", "6944 158 327", "the line under the table, between two middle dots")
plant("EMAIL", "n.galanopoulos@gmail.com", "the line under the table, between two middle dots")
plant("DATE", "10/01/2026", "the line under the table after \"πληρωμή έως\"")

layout, master = page(True)
doc = spreadsheet("Κοινόχρηστα", ["2.2cm", "6.0cm", "3.2cm", "2.8cm", "2.2cm", "3.0cm", "3.0cm", "3.0cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=cell_styles("9.5pt") + layout, page_layout=master)
open("c9_calc_building_charges.fods", "w", encoding="utf-8").write(doc)
with open("c9_calc_building_charges.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
