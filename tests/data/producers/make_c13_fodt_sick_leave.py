#!/usr/bin/python3
# Writes c13_fodt_sick_leave.fodt, a certificate of sick leave a doctor of
# internal medicine types in a word processor and keeps as a Word document:
# the practice's head with the doctor's name, specialty, street, postcode and
# town and telephone, a centred bold title, then a bordered table of two
# columns, a bold label on the left and its value on the right (the
# patient's full name, the father's given name, the ΑΜΚΑ, the birth date,
# the home address, the mobile, the employer, the day of the examination,
# the first and last day of the leave and the number of days), a justified
# paragraph with the diagnosis kept general, the place and day and the
# doctor's signature block with her ΑΜΚΑ; and its planted values. The script
# beside it saves it as .docx and exports that file to PDF with LibreOffice
# Writer.
import json
import random

from idlist_values import luhn_digit
from n_fodt import document, p, table, table_styles

rng = random.Random(30967)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def amka_of(ddmmyy):
    body = [int(c) for c in ddmmyy] + [rng.randint(0, 9) for _ in range(4)]
    return "".join(map(str, body)) + str(luhn_digit(body))


patient_amka, doctor_amka = amka_of("190578"), amka_of("020369")
body = [p("L", ("B", "Στυλιανή Κλαδογένη")),
        p("L", "Ιατρός Παθολόγος"),
        p("L", "Λεωφ. Κνωσού 88, 714 09 Ηράκλειο"),
        p("L", "Τηλ. 2810 257 693"),
        p("L", ""),
        p("H", "ΒΕΒΑΙΩΣΗ ΑΝΑΡΡΩΤΙΚΗΣ ΑΔΕΙΑΣ")]
plant("NAME", "Στυλιανή Κλαδογένη", "the practice's head, bold, its first line")
plant("ADDRESS", "Λεωφ. Κνωσού 88", "the practice's head, before a comma")
plant("POSTAL_CODE", "714 09", "the practice's head after the street and a comma, before the town")
plant("PHONE", "2810 257 693", "the practice's head after \"Τηλ.\"")
fields = [("Ονοματεπώνυμο", "Ανδρόνικος Ζουμπουλάκης", "NAME"),
          ("Πατρώνυμο", "Πανάρετος", "NAME"),
          ("ΑΜΚΑ", patient_amka, "AMKA"),
          ("Ημερομηνία γέννησης", "19/05/1978", "BIRTH_DATE"),
          ("Διεύθυνση κατοικίας", "Μιχαήλ Αρχαγγέλου 31, 713 07 Ηράκλειο", None),
          ("Κινητό τηλέφωνο", "6946 083 251", "PHONE"),
          ("Εργοδότης", "ΚΡΗΤΙΚΕΣ ΟΔΙΚΕΣ ΜΕΤΑΦΟΡΕΣ Ο.Ε.", "COMPANY_NAME"),
          ("Ημερομηνία εξέτασης", "09/03/2026", "DATE"),
          ("Άδεια από", "09/03/2026", "DATE"),
          ("Άδεια έως", "15/03/2026", "DATE"),
          ("Ημέρες άδειας", "7 (επτά)", None)]
rows = []
for label, value, kind in fields:
    rows.append([[p("L", ("B", label))], [p("L", value)]])
    if kind:
        plant(kind, value, f"the bordered table of two columns, the value cell beside the bold label \"{label}\"")
plant("ADDRESS", "Μιχαήλ Αρχαγγέλου 31", "the bordered table beside \"Διεύθυνση κατοικίας\", before a comma")
plant("POSTAL_CODE", "713 07", "the bordered table beside \"Διεύθυνση κατοικίας\", after the street, before the town")
body.append(table("TL", ["5.2cm", "11.4cm"], rows, cell="CL"))
body += [p("L", ""),
         p("J", "Βεβαιώνεται ότι ο παραπάνω εξετάστηκε σήμερα στο ιατρείο μου και ότι, λόγω οξείας λοίμωξης "
           "του αναπνευστικού, χρειάζεται ανάπαυση στο σπίτι και αποχή από την εργασία του για το "
           "διάστημα που αναγράφεται. Η βεβαίωση δίνεται για να χρησιμοποιηθεί στον εργοδότη του."),
         p("L", ""),
         p("R", "Ηράκλειο, 09/03/2026"),
         p("R", "Η θεράπουσα ιατρός"),
         p("R", ""),
         p("R", "Στυλιανή Κλαδογένη"),
         p("R", f"ΑΜΚΑ ιατρού {doctor_amka}")]
plant("DATE", "09/03/2026", "right-aligned after the town and a comma")
plant("NAME", "Στυλιανή Κλαδογένη", "the signature, right-aligned under \"Η θεράπουσα ιατρός\"")
plant("AMKA", doctor_amka, "right-aligned after \"ΑΜΚΑ ιατρού\"")
cell = ('<style:style style:name="CL" style:family="table-cell"><style:table-cell-properties '
        'fo:padding="0.08cm" fo:border="0.5pt solid #000000"/></style:style>')
doc = document("DejaVu Serif", "10.5pt", "\n".join(body), p("F", "Η βεβαίωση ισχύει χωρίς σφραγίδα"),
               table_styles("TL", ["5.2cm", "11.4cm"]) + cell)
open("c13_fodt_sick_leave.fodt", "w", encoding="utf-8").write(doc)
with open("c13_fodt_sick_leave.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
