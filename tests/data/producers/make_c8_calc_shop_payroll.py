#!/usr/bin/python3
# Writes c8_calc_shop_payroll.fods, a bakery's payroll for a month, kept as
# a spreadsheet on a landscape page in a sans face: the shop's name, ΑΦΜ and
# street merged over the table and the month under them, a heading row of
# bold cells on two lines, then one row per employee with the surname and
# the given name in capitals in two cells, the ΑΦΜ as a number cell without
# grouping, the ΑΜΚΑ as a centred text cell, the IBAN whole without blanks, and the gross, the
# employee's contributions and the net in a Greek number format without a
# currency sign, a totals row of the three amounts, and the accountant's
# name with her e-mail under the table; and its planted values. The script
# beside it exports it to PDF with LibreOffice Calc.
import json
import random

from calc_formats import DATA_STYLES, cell_styles, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, amka, greek_amount, iban

rng = random.Random(41385)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


shop_afm = afm(rng)
heads = ["Α/Α", "Επώνυμο", "Όνομα", "ΑΦΜ", "ΑΜΚΑ", "IBAN", "Ακαθάριστες\nαποδοχές", "Εισφορές\nεργαζομένου",
         "Καθαρές\nαποδοχές"]
rows = [row(merged_cell(f"ΑΡΤΟΠΟΙΕΙΟ Ο ΣΤΑΧΥΣ - ΜΑΝΩΛΑΚΗΣ & ΣΙΑ Ε.Ε. · ΑΦΜ {shop_afm} · Αγίας Σοφίας 72, 546 34 "
                        "Θεσσαλονίκη", 9, "cetl")),
        row(merged_cell("Μισθοδοσία Νοεμβρίου 2025", 9, "ce0")),
        row(text_cell("", "ce0")),
        row(*[merged_cell(t, 1, "ce2h") for t in heads])]
plant("COMPANY_NAME", "ΑΡΤΟΠΟΙΕΙΟ Ο ΣΤΑΧΥΣ - ΜΑΝΩΛΑΚΗΣ & ΣΙΑ Ε.Ε.", "title line, bold, before \"· ΑΦΜ\"")
plant("AFM", shop_afm, "title line after \"ΑΦΜ\"")
plant("ADDRESS", "Αγίας Σοφίας 72", "title line after a middle dot, before a comma")
plant("POSTAL_CODE", "546 34", "title line after the street and a comma")

staff = [("ΧΑΤΖΗΓΕΩΡΓΙΟΥ", "ΑΝΑΣΤΑΣΙΑ"), ("ΜΠΙΤΣΙΚΑΣ", "ΦΙΛΙΠΠΟΣ"), ("ΚΟΥΚΟΥΛΙΑΤΑ", "ΣΟΦΙΑ"),
         ("ΘΕΟΧΑΡΟΠΟΥΛΟΣ", "ΑΧΙΛΛΕΑΣ"), ("ΡΑΠΤΗ", "ΔΕΣΠΟΙΝΑ"), ("ΒΑΡΣΑΜΗΣ", "ΟΡΕΣΤΗΣ"),
         ("ΓΚΟΥΝΤΕΛΙΑ", "ΠΑΡΑΣΚΕΥΗ")]
sums = [0.0, 0.0, 0.0]
for k, (surname, given) in enumerate(staff, 1):
    tax, social, account = afm(rng), amka(rng), iban(rng).replace(" ", "")
    gross = round(rng.uniform(880, 1650), 2)
    contrib = round(gross * 0.1337, 2)
    net = round(gross - contrib, 2)
    for i, v in enumerate((gross, contrib, net)):
        sums[i] = round(sums[i] + v, 2)
    rows.append(row(text_cell(str(k), "cesc"), text_cell(surname, "ces"), text_cell(given, "ces"),
                    number_cell(int(tax), "cei"), text_cell(social, "cesc"), text_cell(account, "ces"),
                    number_cell(gross, "cet"), number_cell(contrib, "cet"), number_cell(net, "cet")))
    plant("NAME", surname, "surname column, capitals, the given name in the next cell")
    plant("NAME", given, "given name column, capitals, after the surname's cell")
    plant("AFM", tax, "a number cell under \"ΑΦΜ\", no grouping")
    plant("AMKA", social, "a centred text cell under \"ΑΜΚΑ\"")
    plant("IBAN", account, "a text cell, written whole without blanks")
    plant("AMOUNT", greek_amount(gross), "gross column, Greek format without a currency sign")
    plant("AMOUNT", greek_amount(contrib), "contributions column, Greek format without a currency sign")
    plant("AMOUNT", greek_amount(net), "net column, Greek format without a currency sign")
rows.append(row(merged_cell("ΣΥΝΟΛΑ", 6, "ce2h"), *[number_cell(v, "cet") for v in sums]))
for v in sums:
    plant("AMOUNT", greek_amount(v), "totals row, Greek format without a currency sign")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Συντάχθηκε από: Ευανθία Κυριακοπούλου, λογίστρια · evanthia.kyr@logistiki-thess.gr",
                            9, "ce0")))
plant("NAME", "Ευανθία Κυριακοπούλου", "line under the table after \"Συντάχθηκε από:\"")
plant("EMAIL", "evanthia.kyr@logistiki-thess.gr", "line under the table after a middle dot")

layout, master = page(True)
doc = spreadsheet("Μισθοδοσία", ["1.0cm", "3.6cm", "2.8cm", "2.3cm", "2.6cm", "6.6cm", "2.6cm", "2.6cm", "2.6cm"],
                  rows, data_styles=DATA_STYLES, cell_styles=cell_styles("9pt") + layout, page_layout=master)
open("c8_calc_shop_payroll.fods", "w", encoding="utf-8").write(doc)
with open("c8_calc_shop_payroll.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
