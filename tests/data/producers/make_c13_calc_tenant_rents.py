#!/usr/bin/python3
# Writes c13_calc_tenant_rents.fods, a landlord's list of the tenants of his
# flats and shops and the monthly rent each pays, kept as a workbook on a
# portrait page: the landlord's full name with his ΑΦΜ, then his home
# address and mobile on the line under it, a plain line naming the year,
# a grey heading row, then one row per tenant with the surname and the
# given name in cells of their own, the tenant's ΑΦΜ as a text cell, the
# street with its number, the postcode and the town in cells of their own
# and the rent in a Greek currency format, a total row, and the day the list
# was drawn up under the table; and its planted values. The script beside it
# saves the sheet as .xlsx and exports that workbook to PDF with LibreOffice
# Calc in a Greek locale.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount

rng = random.Random(61308)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


owner_afm = afm(rng)
rows = [row(merged_cell(f"Ιδιοκτήτης: Εμμανουήλ Σκουλάς · ΑΦΜ {owner_afm}", 8, "cetl")),
        row(merged_cell("Ακρωτηρίου 27, 731 32 Χανιά · κιν. 6944 815 207", 8, "ce0")),
        row(merged_cell("Μισθωτήρια ακινήτων · Μισθώματα έτους 2026", 8, "ce0")),
        row(text_cell("", "ce0"))]
plant("NAME", "Εμμανουήλ Σκουλάς", "title line after \"Ιδιοκτήτης:\", bold, before \"· ΑΦΜ\"")
plant("AFM", owner_afm, "title line after \"ΑΦΜ\"")
plant("ADDRESS", "Ακρωτηρίου 27", "the line under the title, before a comma")
plant("POSTAL_CODE", "731 32", "the line under the title after the street and a comma, before the town")
plant("PHONE", "6944 815 207", "the line under the title after \"κιν.\"")
rows.append(row(*[text_cell(t, "ce2h") for t in ["Α/Α", "Επώνυμο", "Όνομα", "ΑΦΜ", "Διεύθυνση", "Τ.Κ.",
                                                   "Πόλη", "Μίσθωμα"]]))
tenants = [("Καραβασίλης", "Μηνάς", "Χατζημιχάλη Γιαννάρη 14", "731 35", "Χανιά"),
           ("Λυμπεράκη", "Ζαμπία", "Αποκορώνου 86", "731 36", "Χανιά"),
           ("Ψαρρός", "Γαβριήλ", "Σελινούντος 5", "731 00", "Σούδα"),
           ("Κεφαλογιάννη", "Αικατερίνη", "Τζανακάκη 41", "731 34", "Χανιά"),
           ("Τσαπράζης", "Ιάκωβος", "Παπαναστασίου 112", "731 33", "Χανιά"),
           ("Δαμιανάκη", "Πολυξένη", "Κυδωνίας 9", "731 35", "Χανιά"),
           ("Μπουραζάνης", "Τιμόθεος", "Ελ. Βενιζέλου 63", "731 00", "Σούδα"),
           ("Σκορδίλη", "Αντιγόνη", "Νεάρχου 22", "731 31", "Χανιά"),
           ("Γρυντάκης", "Ευτύχιος", "Πλατανιά 3", "730 14", "Πλατανιάς"),
           ("Στεφανουδάκη", "Ειρήνη", "Μάρκου Μπότσαρη 78", "731 36", "Χανιά"),
           ("Κουτσουράκης", "Αριστείδης", "Ηρώων Πολυτεχνείου 19", "731 33", "Χανιά")]
total = 0.0
for k, (surname, given, street, code, town) in enumerate(tenants, 1):
    tax = afm(rng)
    rent = float(rng.choice([280, 320, 350, 375, 410, 450, 520, 640, 785])) + rng.choice([0, 0, 0.5])
    total = round(total + rent, 2)
    rows.append(row(number_cell(k, "cei"), text_cell(surname, "ces"), text_cell(given, "ces"),
                    text_cell(tax, "cesc"), text_cell(street, "ces"), text_cell(code, "cesc"),
                    text_cell(town, "ces"), number_cell(rent, "cem")))
    plant("NAME", surname, "the surname column, mixed case")
    plant("NAME", given, "the given-name column beside the surname, mixed case")
    plant("AFM", tax, "a centred text cell under \"ΑΦΜ\"")
    plant("ADDRESS", street, "a cell of its own under \"Διεύθυνση\", the street and its number")
    plant("POSTAL_CODE", code, "a centred cell of its own under \"Τ.Κ.\", between the street and the town")
    plant("AMOUNT", greek_amount(rent) + " €", "the last column under \"Μίσθωμα\", after the town")
rows.append(row(merged_cell("Σύνολο μηνιαίων μισθωμάτων", 7, "ce2h"), number_cell(total, "cem")))
plant("AMOUNT", greek_amount(total) + " €", "the total row under \"Μίσθωμα\"")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Χανιά, 12/01/2026", 8, "ce0")))
plant("DATE", "12/01/2026", "a line under the table after the town and a comma")

layout, master = page(False)
doc = spreadsheet("Μισθωτές", ["0.9cm", "2.9cm", "2.2cm", "2.1cm", "4.4cm", "1.4cm", "2.1cm", "2.3cm"],
                  rows, data_styles=DATA_STYLES, cell_styles=cell_styles("9pt") + layout, page_layout=master)
open("c13_calc_tenant_rents.fods", "w", encoding="utf-8").write(doc)
with open("c13_calc_tenant_rents.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
