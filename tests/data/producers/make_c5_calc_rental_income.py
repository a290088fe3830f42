#!/usr/bin/python3
# Writes c5_calc_rental_income.fods, a landlord's yearly statement of the
# rents received from his properties, kept as a spreadsheet in a serif face
# on a portrait page: the title merged over the table, the owner's
# particulars as label and value pairs in two columns of cells (full name
# surname first, ΑΦΜ, tax office, home address with the postcode, e-mail),
# then one row per lease with the property's street address, the lessee's
# name (a person's or a company's), the lessee's ΑΦΜ as a text cell, the
# day the lease began as a date cell, the monthly rent in the currency
# format, the months paid and the year's rent, the rents left unpaid in
# parentheses, and a totals row; the accountant's name and phone under it;
# and its planted values. The script beside it exports it to PDF with
# LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, date_cell, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount

rng = random.Random(51933)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


owner_afm = afm(rng)
owner = [("Εκμισθωτής", "ΧΑΤΖΗΔΑΥΙΔ ΔΙΟΝΥΣΙΟΣ", "NAME", "owner's block, a value cell after its label cell, surname first"),
         ("Α.Φ.Μ.", owner_afm, "AFM", "owner's block, a text cell after the dotted label"),
         ("Δ.Ο.Υ.", "Λάρισας", "TAX_OFFICE", "owner's block, the cell after \"Δ.Ο.Υ.\""),
         ("Διεύθυνση", "Κύπρου 117, 412 22 Λάρισα", None, ""),
         ("E-mail", "d.chatzidavid@mailbox.gr", "EMAIL", "owner's block, the right column's last pair")]
rows = [row(merged_cell("ΚΑΤΑΣΤΑΣΗ ΕΙΣΠΡΑΧΘΕΝΤΩΝ ΜΙΣΘΩΜΑΤΩΝ ΕΤΟΥΣ 2025", 7, "cetl")),
        row(text_cell("", "ce0"))]
# Two pairs a line: a label cell and its value merged over two cells, then
# a label cell and its value merged over three.
pairs = [owner[0], owner[1], owner[2], owner[4], owner[3]]
for k in range(0, len(pairs), 2):
    cells = [text_cell(pairs[k][0], "ceh"), merged_cell(pairs[k][1], 2, "ces")]
    if k + 1 < len(pairs):
        cells += [text_cell(pairs[k + 1][0], "ceh"), merged_cell(pairs[k + 1][1], 3, "ces")]
    else:
        cells += [text_cell("", "ce0")]
    rows.append(row(*cells))
for _, value, kind, how in owner:
    if kind:
        plant(kind, value, how)
plant("ADDRESS", "Κύπρου 117", "owner's block, the address cell before the postcode")
plant("POSTAL_CODE", "412 22", "owner's block, the address cell after the street and a comma")
rows.append(row(text_cell("", "ce0")))
rows.append(row(*[text_cell(t, "ce2h") for t in ["Ακίνητο", "Μισθωτής", "ΑΦΜ μισθωτή", "Έναρξη",
                                                 "Μίσθωμα/μήνα", "Εισπράξεις", "Οφειλή"]]))

leases = [("Ηπείρου 8, Λάρισα", "ΓΡΗΓΟΡΙΑΔΟΥ ΠΗΝΕΛΟΠΗ", "NAME"),
          ("Μανδηλαρά 41, Λάρισα", "ΑΡΤΟΠΟΙΙΑ ΘΕΣΣΑΛΙΑΣ Ο.Ε.", "COMPANY_NAME"),
          ("Ρούσβελτ 22, Λάρισα", "ΣΚΟΥΡΤΗΣ ΕΥΣΤΡΑΤΙΟΣ", "NAME"),
          ("Ολύμπου 135, Τύρναβος", "ΦΩΤΕΙΝΟΥ ΑΛΚΗΣΤΗ", "NAME"),
          ("Βόλου 63, Λάρισα", "ΚΑΡΑΜΗΤΣΟΣ ΣΠΥΡΙΔΩΝ", "NAME"),
          ("Αγιάς 7, Αμπελώνας", "ΘΕΡΜΟΔΟΜΗ Ι.Κ.Ε.", "COMPANY_NAME")]
paid_total, unpaid_total = 0.0, 0.0
for street, lessee, kind in leases:
    tax = afm(rng)
    rent = float(rng.choice([280, 340, 415, 520, 650, 890]))
    months = rng.choice([12, 12, 11, 10, 12, 9])
    paid = round(rent * months, 2)
    unpaid = round(rent * (12 - months), 2)
    paid_total = round(paid_total + paid, 2)
    unpaid_total = round(unpaid_total + unpaid, 2)
    began = datetime.date(rng.randint(2016, 2024), rng.randint(1, 12), 1)
    rows.append(row(text_cell(street, "ces"), text_cell(lessee, "ces"), text_cell(tax, "cesc"),
                    date_cell(began), number_cell(rent, "cem"), number_cell(paid, "cem"),
                    number_cell(-unpaid if unpaid else 0.0, "cep")))
    house = street.split(",")[0]
    plant("ADDRESS", house, "the property column, before a comma and the town")
    plant(kind, lessee, "lessee column, capitals, surname first" if kind == "NAME" else "lessee column, a firm")
    plant("AFM", tax, "a centred text cell under \"ΑΦΜ μισθωτή\"")
    plant("DATE", began.strftime("%d/%m/%Y"), "a date cell, the lease's first day")
    plant("AMOUNT", greek_amount(rent) + " €", "monthly rent, currency format")
    plant("AMOUNT", greek_amount(paid) + " €", "the year's rent received, currency format")
    if unpaid:
        plant("AMOUNT", greek_amount(unpaid), "the unpaid rents in parentheses")
rows.append(row(merged_cell("ΣΥΝΟΛΑ", 5, "ce2h"), number_cell(paid_total, "cem"),
                number_cell(-unpaid_total, "cep")))
plant("AMOUNT", greek_amount(paid_total) + " €", "totals row, currency format")
plant("AMOUNT", greek_amount(unpaid_total), "totals row, in parentheses")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Λάρισα, 20/01/2026 · Λογιστής: Ανδρέας Τσολάκης, τηλ. 2410 537 284", 7, "ce0")))
plant("DATE", "20/01/2026", "line under the table after the place")
plant("NAME", "Ανδρέας Τσολάκης", "line under the table after \"Λογιστής:\"")
plant("PHONE", "2410 537 284", "line under the table after \"τηλ.\"")

layout, master = page(False)
doc = spreadsheet("Μισθώματα", ["3.7cm", "4.6cm", "2.0cm", "1.9cm", "2.0cm", "2.4cm", "2.0cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=cell_styles("8.5pt") + layout, page_layout=master)
doc = doc.replace("DejaVu Sans", "DejaVu Serif")
open("c5_calc_rental_income.fods", "w", encoding="utf-8").write(doc)
with open("c5_calc_rental_income.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
