#!/usr/bin/python3
# Writes c11_fodt_savings_book.fodt, a page of a savings book as a branch
# prints it in a word processor in a sans face: the bank's name and the
# branch right-aligned, the book's title centred, the holder's particulars
# in a borderless table of two cells a row, each a small grey label over
# its bold value (full name, father's name, ΑΔΤ, ΑΦΜ, street, postcode and
# town, phone, e-mail), the book's number and IBAN in a sentence, then
# a bordered table of the movements with the day, the kind, the withdrawal
# or the deposit and the balance right-aligned in their cells, and the day
# the page was printed with the teller's name at the foot; and its planted
# values. The script beside it exports it to PDF with LibreOffice Writer.
import json
import random

from idlist_values import afm, greek_amount, iban
from n_fodt import document, p, table, table_styles

rng = random.Random(27715)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


holder_afm, account = afm(rng), iban(rng)
holder = [("Δικαιούχος", "Θεοδώρα Λαμπροπούλου", "NAME"), ("Πατρώνυμο", "Ευστάθιος", "NAME"),
          ("ΑΔΤ", "ΑΝ 472903", "ADT"), ("ΑΦΜ", holder_afm, "AFM"),
          ("Οδός", "Κανάρη 19", "ADDRESS"), ("Τ.Κ. Πόλη", "381 33 Βόλος", None),
          ("Τηλέφωνο", "24210 37816", "PHONE"), ("E-mail", "dora.lamprop@hotmail.com", "EMAIL")]
cells = []
for label, value, kind in holder:
    cells.append([p("Lab", label), p("L", ("B", value))])
    if kind:
        plant(kind, value, f"the holder's borderless table, a bold value cell under its small grey label \"{label}\"")
plant("POSTAL_CODE", "381 33", "the holder's borderless table under \"Τ.Κ. Πόλη\", before the town")
holder_rows = [cells[k:k + 2] for k in range(0, len(cells), 2)]

moves = [("04/08/2025", "Κατάθεση μετρητών", 1), ("19/08/2025", "Ανάληψη", -1),
         ("02/09/2025", "Μεταφορά από λογαριασμό", 1), ("30/09/2025", "Πίστωση τόκων", 1),
         ("14/10/2025", "Ανάληψη", -1), ("06/11/2025", "Κατάθεση μετρητών", 1)]
balance = round(rng.uniform(3000, 9000), 2)
head = [[p("Ctr", ("B", t))] for t in ("Ημερομηνία", "Αιτιολογία", "Ανάληψη", "Κατάθεση", "Υπόλοιπο")]
rows = [head, [[p("Ctr", "01/08/2025")], [p("L", "Από μεταφορά")], [p("R", "")], [p("R", "")],
               [p("R", greek_amount(balance))]]]
plant("DATE", "01/08/2025", "the movements' bordered table, the day's cell, centred")
plant("AMOUNT", greek_amount(balance), "the movements' bordered table, the balance's cell, right-aligned")
for day, what, sign in moves:
    v = round(rng.uniform(3, 14) if what == "Πίστωση τόκων" else rng.uniform(150, 1600), 2)
    balance = round(balance + sign * v, 2)
    money = [[p("R", "")], [p("R", greek_amount(v))]] if sign > 0 else [[p("R", greek_amount(v))], [p("R", "")]]
    rows.append([[p("Ctr", day)], [p("L", what)], *money, [p("R", greek_amount(balance))]])
    plant("DATE", day, "the movements' bordered table, the day's cell, centred")
    plant("AMOUNT", greek_amount(v), "the movements' bordered table, the withdrawal or deposit cell, right-aligned")
    plant("AMOUNT", greek_amount(balance), "the movements' bordered table, the balance's cell, right-aligned")

widths4 = ["8.3cm", "8.3cm"]
widths5 = ["2.9cm", "5.0cm", "2.9cm", "2.9cm", "2.9cm"]
body = [p("R", ("B", "ΤΡΑΠΕΖΑ ΘΕΣΣΑΛΙΑΣ Α.Ε.")), p("R", ("G", "Κατάστημα Βόλου, Ιάσονος 44")),
        p("H", "ΒΙΒΛΙΑΡΙΟ ΤΑΜΙΕΥΤΗΡΙΟΥ"),
        table("TH", widths4, holder_rows),
        p("L", ""),
        p("J", f"Αριθμός βιβλιαρίου 0093-551872, IBAN {account}, ταμιευτήριο σε ευρώ με επιτόκιο 0,10% "
          "ετησίως."),
        table("TM", widths5, rows, cell="CB"),
        p("L", ""),
        p("L", "Εκτύπωση σελίδας: 07/11/2025"),
        p("R", "Ο ταμίας"),
        p("R", "Γεράσιμος Ζαφειρίου")]
plant("COMPANY_NAME", "ΤΡΑΠΕΖΑ ΘΕΣΣΑΛΙΑΣ Α.Ε.", "the head right-aligned, bold")
plant("ADDRESS", "Ιάσονος 44", "the branch's grey line right-aligned, after the town and a comma")
plant("IBAN", account, "the sentence under the holder's table after \"IBAN\", before a comma")
plant("DATE", "07/11/2025", "a line under the movements after \"Εκτύπωση σελίδας:\"")
plant("NAME", "Γεράσιμος Ζαφειρίου", "the teller's name right-aligned under \"Ο ταμίας\"")
bordered = ('<style:style style:name="CB" style:family="table-cell"><style:table-cell-properties '
            'fo:padding="0.06cm" fo:border="0.5pt solid #000000"/></style:style>')
doc = document("DejaVu Sans", "9.5pt", "\n".join(body), p("F", "Σελίδα 3 του βιβλιαρίου"),
               table_styles("TH", widths4) + table_styles("TM", widths5) + bordered)
open("c11_fodt_savings_book.fodt", "w", encoding="utf-8").write(doc)
with open("c11_fodt_savings_book.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
