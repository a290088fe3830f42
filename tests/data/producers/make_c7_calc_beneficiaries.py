#!/usr/bin/python3
# Writes c7_calc_beneficiaries.fods, a municipality's list of the
# beneficiaries of a heating allowance, kept as a spreadsheet on a landscape
# page in a sans face: the municipality's name and the decision's number and
# day merged over the table, then one row per beneficiary with a running
# number, the full name surname first in mixed case, the ΑΦΜ and the ΑΜΚΑ as
# centred text cells, the IBAN written whole in groups of four and the
# allowance in the currency format, a totals row, and the head of the
# department's name with her phone under the table; and its planted values.
# The script beside it exports it to PDF with LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount, iban

rng = random.Random(70418)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row(merged_cell("ΔΗΜΟΣ ΚΟΜΟΤΗΝΗΣ — ΔΙΕΥΘΥΝΣΗ ΚΟΙΝΩΝΙΚΗΣ ΠΡΟΣΤΑΣΙΑΣ", 6, "cetl")),
        row(merged_cell("Δικαιούχοι επιδόματος θέρμανσης · Απόφαση 318/2025 της 14/11/2025", 6, "ce0")),
        row(text_cell("", "ce0")),
        row(*[text_cell(t, "ce2h") for t in ["Α/Α", "Ονοματεπώνυμο", "ΑΦΜ", "ΑΜΚΑ", "IBAN", "Ποσό"]])]
plant("DATE", "14/11/2025", "line under the title after \"της\"")

people = ["Κουρτίδου Ελπινίκη", "Μουσταφά Χασάν", "Παπαδόγιαννης Κλεάνθης", "Τσολακίδου Ανθή",
          "Χατζηεμμανουήλ Στέφανος", "Ζαφειρίου Ιουλία", "Καραγιαννίδης Πρόδρομος", "Λιάπη Ευτέρπη",
          "Ντουμανάκης Φώτιος", "Σαββίδου Κυριακή", "Αλεξανδρόπουλος Νεκτάριος", "Γιαννακού Μελπομένη",
          "Ιμπραήμ Αϊσέ", "Μπεκιάρης Λάμπρος"]
total = 0.0
for k, name in enumerate(people, 1):
    tax, social, account = afm(rng), amka(rng), iban(rng)
    amount = float(rng.choice([250, 300, 350, 420, 480, 520]))
    total = round(total + amount, 2)
    rows.append(row(text_cell(str(k), "cesc"), text_cell(name, "ces"), text_cell(tax, "cesc"),
                    text_cell(social, "cesc"), text_cell(account, "ces"), number_cell(amount, "cem")))
    plant("NAME", name, "name column, surname first, mixed case")
    plant("AFM", tax, "a centred text cell under \"ΑΦΜ\"")
    plant("AMKA", social, "a centred text cell under \"ΑΜΚΑ\"")
    plant("IBAN", account, "a text cell, grouped by four")
    plant("AMOUNT", greek_amount(amount) + " €", "allowance, currency format")
rows.append(row(merged_cell("ΣΥΝΟΛΟ", 5, "ce2h"), number_cell(total, "cem")))
plant("AMOUNT", greek_amount(total) + " €", "totals row, currency format")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Η Προϊσταμένη: Σταυρούλα Κεχαγιά · τηλ. 25313 52 614", 6, "ce0")))
plant("NAME", "Σταυρούλα Κεχαγιά", "line under the table after \"Η Προϊσταμένη:\"")
plant("PHONE", "25313 52 614", "line under the table after \"τηλ.\", a five-figure area code")

layout, master = page(True)
doc = spreadsheet("Δικαιούχοι", ["1.1cm", "5.8cm", "2.6cm", "2.9cm", "7.6cm", "2.4cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=cell_styles("9pt") + layout, page_layout=master)
open("c7_calc_beneficiaries.fods", "w", encoding="utf-8").write(doc)
with open("c7_calc_beneficiaries.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
