#!/usr/bin/python3
# Writes c3_fodt_leave_request.fodt, an employee's request for annual leave
# typed in a word processor in a book face: the addressee and the protocol
# line at the right, the applicant's particulars in a bordered table of a
# label column and a value column (full name, father's name, birth date,
# ΑΦΜ, ΑΜΚΑ, the home address with postcode and town in one cell, a landline
# and a mobile in one cell, an e-mail), the request in running text, the
# days asked for in a bordered table with a heading row (from, to, working
# days, kind of leave), the colleague who stands in named in running text,
# and the place, date and signature at the foot; and its planted values.
# The script beside it exports it to PDF with LibreOffice Writer.
import json

from n_fodt import document, p, table, table_styles

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def cell(*parts):
    return [p("L", *parts)]


particulars = [("Ονοματεπώνυμο", "Αικατερίνη Μπαλτά", "NAME"),
               ("Πατρώνυμο", "Θρασύβουλος", "NAME"),
               ("Ημερομηνία γέννησης", "07/08/1986", "BIRTH_DATE"),
               ("Α.Φ.Μ.", "143872954", "AFM"),
               ("Α.Μ.Κ.Α.", "07088603217", "AMKA"),
               ("Διεύθυνση κατοικίας", "Μεσογείων 219, 115 25 Αθήνα", None),
               ("Τηλέφωνα", "210 6478 213 / 6945 118 602", None),
               ("E-mail", "k.balta86@mailbox.gr", "EMAIL")]
rows = []
for label, value, kind in particulars:
    rows.append([cell(("B", label)), cell(value)])
    if kind:
        plant(kind, value, "bordered table, the value cell beside its bold label cell")
plant("ADDRESS", "Μεσογείων 219", "bordered table, the address cell before the postcode")
plant("POSTAL_CODE", "115 25", "bordered table, after the street and a comma, before the town")
plant("PHONE", "210 6478 213", "bordered table, the landline before a slash")
plant("PHONE", "6945 118 602", "bordered table, the mobile after a slash")

periods = [("22/12/2025", "02/01/2026", "7", "Κανονική άδεια"),
           ("16/02/2026", "20/02/2026", "5", "Κανονική άδεια"),
           ("13/04/2026", "14/04/2026", "2", "Άδεια αιμοδοσίας")]
leave = [[cell(("B", t)) for t in ["Από", "Έως", "Εργάσιμες ημέρες", "Είδος άδειας"]]]
for start, end, days, what in periods:
    leave.append([cell(start), cell(end), cell(days), cell(what)])
    plant("DATE", start, "leave table, the first day under \"Από\"")
    plant("DATE", end, "leave table, the last day under \"Έως\"")

body = [p("R", "Προς: Διεύθυνση Ανθρώπινου Δυναμικού"),
        p("R", "Γενικό Νοσοκομείο «Ο Ευαγγελισμός»"),
        p("R", ("G", "Αρ. πρωτ. 4471/28-11-2025")),
        p("H", "ΑΙΤΗΣΗ ΧΟΡΗΓΗΣΗΣ ΑΔΕΙΑΣ"),
        table("TP", ["5.2cm", "11.4cm"], rows),
        p("J", ""),
        p("J", "Παρακαλώ να μου χορηγήσετε άδεια για τις παρακάτω περιόδους, σύμφωνα με τις διατάξεις "
          "του ισχύοντος κανονισμού του προσωπικού. Κατά την απουσία μου τα καθήκοντά μου στο "
          "Τμήμα Ακτινολογίας θα αναλάβει η συνάδελφος Ελπίδα Χαραλαμπίδου, την οποία έχω ενημερώσει."),
        table("TL", ["3.4cm", "3.4cm", "3.8cm", "6.0cm"], leave),
        p("J", ""),
        p("J", "Υπόλοιπο κανονικής άδειας έτους 2025 μετά την παρούσα: 4 εργάσιμες ημέρες."),
        p("R", "Αθήνα, 28/11/2025"),
        p("R", "Η αιτούσα"),
        p("R", ""),
        p("R", "Αικατερίνη Μπαλτά")]
plant("DATE", "28-11-2025", "protocol line at the right, after the number and a slash, grey")
plant("NAME", "Ελπίδα Χαραλαμπίδου", "running text after \"η συνάδελφος\"")
plant("DATE", "28/11/2025", "place and date, right-aligned")
plant("NAME", "Αικατερίνη Μπαλτά", "signature line, right-aligned")
footer = p("F", "Αίτηση άδειας · σελίδα 1 από 1")

extra = table_styles("TP", ["5.2cm", "11.4cm"]) + table_styles("TL", ["3.4cm", "3.4cm", "3.8cm", "6.0cm"])
doc = document("DejaVu Serif", "10.5pt", "\n".join(body), footer, extra, cell_border="0.5pt solid #000000")
open("c3_fodt_leave_request.fodt", "w", encoding="utf-8").write(doc)
with open("c3_fodt_leave_request.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
