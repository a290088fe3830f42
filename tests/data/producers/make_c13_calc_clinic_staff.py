#!/usr/bin/python3
# Writes c13_calc_clinic_staff.fods, a private clinic's list of its staff
# kept as a spreadsheet on a landscape page: the clinic's name and ΑΦΜ, its
# seat and switchboard, each merged over the sheet, a grey heading row, then
# one row per employee with the full name surname first in one cell, the
# specialty, the ΑΜΚΑ as a text cell (its first six figures the birth day),
# the birth date in a date format, the mobile grouped by spaces and the
# e-mail, and the day the list was printed with the name of the person in
# charge under the table; and its planted values. The script beside it
# saves the sheet as .ods and exports that file to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, cell_styles, date_cell, merged_cell, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, luhn_digit

rng = random.Random(44126)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def amka_of(born):
    body = [int(c) for c in born.strftime("%d%m%y")] + [rng.randint(0, 9) for _ in range(4)]
    return "".join(map(str, body)) + str(luhn_digit(body))


clinic_afm = afm(rng)
rows = [row(merged_cell(f"ΚΛΙΝΙΚΗ ΠΑΜΒΩΤΙΣ Α.Ε. · ΑΦΜ {clinic_afm}", 7, "cetl")),
        row(merged_cell("Δωδώνης 58, 452 21 Ιωάννινα · τηλ. 26510 74390", 7, "ce0")),
        row(merged_cell("Κατάσταση προσωπικού · Τμήμα Νοσηλείας", 7, "ce0")),
        row(text_cell("", "ce0"))]
plant("COMPANY_NAME", "ΚΛΙΝΙΚΗ ΠΑΜΒΩΤΙΣ Α.Ε.", "title line, bold, before \"· ΑΦΜ\"")
plant("AFM", clinic_afm, "title line after \"ΑΦΜ\"")
plant("ADDRESS", "Δωδώνης 58", "the line under the title, before a comma")
plant("POSTAL_CODE", "452 21", "the line under the title after the street and a comma, before the town")
plant("PHONE", "26510 74390", "the line under the title after \"τηλ.\"")
rows.append(row(*[text_cell(t, "ce2h") for t in ["Α/Α", "Ονοματεπώνυμο", "Ειδικότητα", "ΑΜΚΑ", "Ημ. γέννησης",
                                                   "Κινητό", "e-mail"]]))
staff = [("Γκουντάρα Παρασκευή", "Νοσηλεύτρια", "6973 418 602", "p.gkountara@pamvotis.gr"),
         ("Ζήκος Αλκιβιάδης", "Καρδιολόγος", "6945 207 931", "a.zikos@pamvotis.gr"),
         ("Πλιάτσικα Ιφιγένεια", "Μαία", "6932 566 184", "i.pliatsika@pamvotis.gr"),
         ("Σαμαρτζής Χαράλαμπος", "Τεχνολόγος", "6987 031 245", "ch.samartzis@pamvotis.gr"),
         ("Νταλαούτη Ευδοκία", "Νοσηλεύτρια", "6948 792 310", "e.ntalaouti@pamvotis.gr"),
         ("Δημουλάς Βασίλειος", "Αναισθησιολόγος", "6976 144 058", "v.dimoulas@pamvotis.gr"),
         ("Μπέκα Σταματία", "Βοηθός νοσηλευτή", "6934 680 527", "s.beka@pamvotis.gr"),
         ("Σκαρλάτος Παύλος", "Χειρουργός", "6955 329 716", "p.skarlatos@pamvotis.gr"),
         ("Χορμόβα Ναταλία", "Φυσικοθεραπεύτρια", "6942 018 873", "n.chormova@pamvotis.gr"),
         ("Τσακνάκη Ολυμπία", "Διαιτολόγος", "6981 457 390", "o.tsaknaki@pamvotis.gr"),
         ("Ευαγγελάτου Δήμητρα", "Γραμματέας", "6939 274 665", "d.evangelatou@pamvotis.gr"),
         ("Γκαρτζονίκας Λάμπρος", "Ακτινολόγος", "6970 635 112", "l.gartzonikas@pamvotis.gr")]
for k, (name, job, mobile, mail) in enumerate(staff, 1):
    born = datetime.date(rng.randint(1961, 1999), rng.randint(1, 12), rng.randint(1, 28))
    social = amka_of(born)
    rows.append(row(number_cell(k, "cei"), text_cell(name, "ces"), text_cell(job, "ces"), text_cell(social, "cesc"),
                    date_cell(born), text_cell(mobile, "cesc"), text_cell(mail, "ces")))
    plant("NAME", name, "a cell of its own under \"Ονοματεπώνυμο\", surname first, mixed case")
    plant("AMKA", social, "a centred text cell under \"ΑΜΚΑ\"")
    plant("BIRTH_DATE", born.strftime("%d/%m/%Y"), "a centred date cell under \"Ημ. γέννησης\"")
    plant("PHONE", mobile, "a centred cell under \"Κινητό\", grouped by spaces")
    plant("EMAIL", mail, "the last column under \"e-mail\"")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Ιωάννινα, 03/02/2026 · Υπεύθυνη προσωπικού: Μελπομένη Τζιράκη", 7, "ce0")))
plant("DATE", "03/02/2026", "a line under the table after the town and a comma")
plant("NAME", "Μελπομένη Τζιράκη", "a line under the table after \"Υπεύθυνη προσωπικού:\"")

layout, master = page(True)
# Without its header and footer written out as hidden, the page style Calc
# keeps in the saved .ods prints the sheet blank.
master = master.replace('style:page-layout-name="pm1"/>', 'style:page-layout-name="pm1">'
                        '<style:header style:display="false"/><style:footer style:display="false"/>'
                        "</style:master-page>")
doc = spreadsheet("Προσωπικό", ["1.0cm", "5.2cm", "3.8cm", "2.8cm", "2.5cm", "2.9cm", "6.2cm"],
                  rows, data_styles=DATA_STYLES, cell_styles=cell_styles("9pt") + layout, page_layout=master)
open("c13_calc_clinic_staff.fods", "w", encoding="utf-8").write(doc)
with open("c13_calc_clinic_staff.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
