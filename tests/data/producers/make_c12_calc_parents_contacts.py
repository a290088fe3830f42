#!/usr/bin/python3
# Writes c12_calc_parents_contacts.fods, a primary school's contact list of
# its pupils' parents kept as a spreadsheet on a landscape page: the school's
# name and the school year merged over the sheet, a grey heading row, then
# one row per family with the class, the parent's full name given name first
# in one cell, the street with its number, the postcode and the town in
# cells of their own, the telephone and the e-mail; and its planted values.
# The script beside it exports it to PDF with LibreOffice Calc.
import json

from calc_formats import DATA_STYLES, cell_styles, merged_cell, page
from fods import spreadsheet, text_cell

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row(merged_cell("14ο ΔΗΜΟΤΙΚΟ ΣΧΟΛΕΙΟ ΚΑΛΑΜΑΡΙΑΣ", 7, "cetl")),
        row(merged_cell("Κατάλογος επικοινωνίας γονέων και κηδεμόνων · Σχολικό έτος 2025-2026", 7, "ce0")),
        row(text_cell("", "ce0")),
        row(*[text_cell(t, "ce2h") for t in ["Τμήμα", "Ονοματεπώνυμο", "Διεύθυνση", "Τ.Κ.", "Πόλη", "Τηλέφωνο",
                                              "e-mail"]])]
families = [("Α1", "Χαρίκλεια Μουρατίδου", "Κομνηνών 17", "551 31", "Καλαμαριά", "6947 218 530",
             "x.mouratidou@gmail.com"),
            ("Α1", "Προκόπης Αναστασιάδης", "Ηφαίστου 4", "551 33", "Καλαμαριά", "2310 447 812",
             "prokopis.anast@yahoo.gr"),
            ("Α2", "Ευτέρπη Σαββίδου", "Μεταμορφώσεως 63", "551 32", "Καλαμαριά", "6932 604 157",
             "evterpi.savvidou@hotmail.com"),
            ("Β1", "Λεωνίδας Παρασκευόπουλος", "Αργοναυτών 28", "551 34", "Καλαμαριά", "6984 335 902",
             "leon.paraskevop@gmail.com"),
            ("Β1", "Θεοπίστη Κυριακίδου", "Σοφούλη 92", "546 55", "Θεσσαλονίκη", "2310 829 064",
             "theopisti.k@otenet.gr"),
            ("Β2", "Αχιλλέας Τσολάκης", "Πόντου 11", "551 31", "Καλαμαριά", "6973 152 486",
             "a.tsolakis@gmail.com"),
            ("Γ1", "Ροδόπη Ιωαννίδου", "Κρήτης 45", "551 35", "Καλαμαριά", "6945 770 213",
             "rodopi.ioannidou@yahoo.gr"),
            ("Γ1", "Μιλτιάδης Βαφειάδης", "Εθνικής Αντιστάσεως 130", "551 34", "Καλαμαριά", "2310 451 377",
             "m.vafeiadis@outlook.com"),
            ("Γ2", "Ξανθή Καρατζά", "Ναυάρχου Βότση 8", "552 36", "Πανόραμα", "6936 481 920",
             "xanthi.karatza@gmail.com"),
            ("Δ1", "Στυλιανός Πασχαλίδης", "Πλαστήρα 51", "551 32", "Καλαμαριά", "6977 093 645",
             "stelios.pasch@hotmail.com"),
            ("Δ1", "Καλλιόπη Ζερβουδάκη", "Θεαγένους Χαρίση 19", "555 35", "Πυλαία", "6948 526 371",
             "kzervoudaki@gmail.com"),
            ("Ε1", "Παντελής Γεωργιάδης", "Μακεδονίας 207", "551 31", "Καλαμαριά", "2310 418 296",
             "p.georgiadis@otenet.gr"),
            ("Ε2", "Βαΐα Σιδηροπούλου", "Καραολή και Δημητρίου 33", "551 33", "Καλαμαριά", "6955 208 714",
             "vaia.sidiropoulou@yahoo.gr")]
for cls, name, street, code, town, phone, mail in families:
    rows.append(row(text_cell(cls, "cesc"), text_cell(name, "ces"), text_cell(street, "ces"),
                    text_cell(code, "cesc"), text_cell(town, "ces"), text_cell(phone, "cesc"), text_cell(mail, "ces")))
    plant("NAME", name, "a cell of its own under \"Ονοματεπώνυμο\", given name first, mixed case")
    plant("ADDRESS", street, "a cell of its own under \"Διεύθυνση\", the street and its number")
    plant("POSTAL_CODE", code, "a centred cell of its own under \"Τ.Κ.\", between the street and the town")
    plant("PHONE", phone, "a centred cell under \"Τηλέφωνο\", grouped by spaces")
    plant("EMAIL", mail, "the last column under \"e-mail\"")
rows.append(row(text_cell("", "ce0")))
rows.append(row(merged_cell("Καλαμαριά, 22/09/2025 · Η Διευθύντρια: Ουρανία Παπαδάκη", 7, "ce0")))
plant("DATE", "22/09/2025", "a line under the table after the town and a comma")
plant("NAME", "Ουρανία Παπαδάκη", "a line under the table after \"Η Διευθύντρια:\"")

layout, master = page(True)
doc = spreadsheet("Γονείς", ["1.2cm", "5.0cm", "5.0cm", "1.5cm", "2.6cm", "2.8cm", "5.6cm"],
                  rows, data_styles=DATA_STYLES, cell_styles=cell_styles("9pt") + layout, page_layout=master)
open("c12_calc_parents_contacts.fods", "w", encoding="utf-8").write(doc)
with open("c12_calc_parents_contacts.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
