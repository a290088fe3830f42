#!/usr/bin/python3
# Writes c3_calc_tenants.fods, a property manager's list of the tenants of
# one block of flats kept as a spreadsheet on a landscape page: the owner's
# line merged over the table (the owner's name, ΑΦΜ and the building's
# address), then one row per flat with the floor and flat as a short code,
# the tenant's full name in one cell (surname first), the ΑΦΜ, the IBAN the
# rent is paid from written whole without blanks, the monthly rent in the
# currency format, the common charges in a plain Greek number format and
# the lease's end as a date cell, and a totals row; and its planted values.
# The script beside it exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, date_cell, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

rng = random.Random(41953)
tenants = ["ΠΕΤΡΟΠΟΥΛΟΥ ΔΕΣΠΟΙΝΑ", "ΚΑΛΟΓΕΡΑΚΗΣ ΜΗΝΑΣ", "ΣΑΡΑΝΤΙΔΗΣ ΦΩΤΙΟΣ", "ΓΚΙΚΑ ΑΛΕΞΑΝΔΡΑ",
           "ΜΠΟΥΡΑΝΤΑΣ ΗΛΙΑΣ", "ΔΕΛΗΓΙΑΝΝΗ ΒΑΣΙΛΙΚΗ", "ΑΝΤΩΝΙΑΔΗΣ ΛΑΜΠΡΟΣ", "ΤΣΟΛΑΚΗ ΜΑΡΙΝΑ",
           "ΚΥΡΙΑΚΟΠΟΥΛΟΣ ΑΘΑΝΑΣΙΟΣ", "ΒΟΥΛΓΑΡΗ ΕΥΘΥΜΙΑ", "ΣΤΕΦΑΝΑΚΗΣ ΓΡΗΓΟΡΙΟΣ"]
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


owner_afm = afm(rng)
rows = [row(merged_cell("ΚΑΤΑΣΤΑΣΗ ΜΙΣΘΩΤΩΝ ΠΟΛΥΚΑΤΟΙΚΙΑΣ — ΔΕΚΕΜΒΡΙΟΣ 2025", 8, "cetl")),
        row(merged_cell(f"Ιδιοκτήτης: Νικηφόρος Ζαχαρόπουλος, ΑΦΜ {owner_afm}, "
                        "ακίνητο Αγίου Δημητρίου 152, 546 35 Θεσσαλονίκη", 8, "ces")),
        row(text_cell("", "ce0")),
        row(*[text_cell(t, "ce2h") for t in ["Διαμ.", "Μισθωτής", "ΑΦΜ", "IBAN πληρωμής", "Μίσθωμα",
                                             "Κοινόχρ.", "Λήξη μίσθωσης", "Σύνολο"]])]
plant("NAME", "Νικηφόρος Ζαχαρόπουλος", "owner's line merged over the table, after \"Ιδιοκτήτης:\"")
plant("AFM", owner_afm, "owner's line after \"ΑΦΜ\", between commas")
plant("ADDRESS", "Αγίου Δημητρίου 152", "owner's line after \"ακίνητο\"")
plant("POSTAL_CODE", "546 35", "owner's line after the street and a comma")
totals = [0.0, 0.0, 0.0]
for k, name in enumerate(tenants):
    flat = f"{chr(0x0391 + k // 3)}{k % 3 + 1}"
    tax, account = afm(rng), iban(rng).replace(" ", "")
    rent = round(rng.choice([280, 320, 350, 410, 450, 520, 610]) + rng.choice([0, 0, 12.5, 35.0]), 2)
    charges = round(rng.uniform(18, 95), 2)
    ends = datetime.date(2026 + rng.randint(0, 2), rng.randint(1, 12), rng.randint(1, 28))
    total = round(rent + charges, 2)
    for i, v in enumerate((rent, charges, total)):
        totals[i] = round(totals[i] + v, 2)
    rows.append(row(text_cell(flat, "cesc"), text_cell(name, "ces"), text_cell(tax, "cesc"),
                    text_cell(account, "ces"), number_cell(rent, "cem"), number_cell(charges, "cet"),
                    date_cell(ends), number_cell(total, "cem")))
    plant("NAME", name, "full name in one cell under \"Μισθωτής\", surname first, capitals")
    plant("AFM", tax, "column under \"ΑΦΜ\", a text cell")
    plant("IBAN", account, "column under \"IBAN πληρωμής\", written whole without blanks")
    plant("AMOUNT", greek_amount(rent) + " €", "rent column, currency format")
    plant("AMOUNT", greek_amount(charges), "common charges column, no currency sign")
    plant("DATE", ends.strftime("%d/%m/%Y"), "lease end, a date cell")
    plant("AMOUNT", greek_amount(total) + " €", "row total, currency format")
rows.append(row(merged_cell("ΣΥΝΟΛΑ", 4, "ce2h"), number_cell(totals[0], "cem"), number_cell(totals[1], "cet"),
                text_cell("", "ces"), number_cell(totals[2], "cem")))
plant("AMOUNT", greek_amount(totals[0]) + " €", "totals row, currency format")
plant("AMOUNT", greek_amount(totals[1]), "totals row, no currency sign")
plant("AMOUNT", greek_amount(totals[2]) + " €", "totals row, currency format")

layout, master = page(True)
doc = spreadsheet("Μισθωτές", ["1.2cm", "5.6cm", "2.4cm", "6.4cm", "2.6cm", "2.2cm", "2.8cm", "2.8cm"],
                  rows, data_styles=DATA_STYLES, cell_styles=cell_styles("9pt") + layout, page_layout=master)
open("c3_calc_tenants.fods", "w", encoding="utf-8").write(doc)
with open("c3_calc_tenants.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
