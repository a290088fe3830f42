#!/usr/bin/python3
# Writes n_fodt_certificate.fodt, an employer's certificate of earnings
# written in a word processor: sans-serif, the employee's details in a
# borderless table of small grey labels with each value on the line under
# its label, dates written the ISO way and with dots, an amounts table ruled
# in grey with a totals row (figures without a currency sign, the heading
# says "€"), a closing line with the date in words, and a page footer with
# the employer's ΑΦΜ, address, phone and e-mail; and its planted values. The
# script beside it exports it to PDF with LibreOffice Writer.
import json

from n_fodt import document, p, table, table_styles

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def field(label, value):
    return [p("Lab", label), p("L", value)]


body = [p("H", "ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΚΑΙ ΠΑΡΑΚΡΑΤΗΣΕΩΝ ΦΟΡΟΛΟΓΙΚΟΥ ΕΤΟΥΣ 2024")]
body.append(p("J", "Η εταιρεία ", ("B", "ΠΕΛΑΓΟΣ ΝΑΥΤΙΛΙΑΚΗ Ε.Π.Ε."), " βεβαιώνει ότι κατέβαλε στον "
              "παρακάτω εργαζόμενο τις αποδοχές του πίνακα, από τις οποίες παρακράτησε τους φόρους και "
              "τις εισφορές που αναγράφονται."))
plant("COMPANY_NAME", "ΠΕΛΑΓΟΣ ΝΑΥΤΙΛΙΑΚΗ Ε.Π.Ε.", "justified paragraph, bold")
body.append(table("T1", ["5.5cm", "5.5cm", "5.5cm"], [
    [field("Επώνυμο και όνομα", "ΝΙΚΟΛΑΪΔΟΥ ΚΛΕΟΠΑΤΡΑ"), field("Α.Φ.Μ.", "600104171"),
     field("Α.Μ.Κ.Α.", "23027983677")],
    [field("Ημερομηνία γέννησης", "1979-02-23"), field("Ημερομηνία πρόσληψης", "2016-05-02"),
     field("Λογαριασμός μισθοδοσίας", "GR36 0262 2613 6582 5105 3556 558")],
    [field("Διεύθυνση κατοικίας", "Κολοκοτρώνη 64"), field("Ταχ. κώδικας / Πόλη", "185 31 Πειραιάς"),
     field("Κινητό τηλέφωνο", "6944 318 275")]]))
plant("NAME", "ΝΙΚΟΛΑΪΔΟΥ ΚΛΕΟΠΑΤΡΑ", "on the line under its small grey label, surname first, capitals")
plant("AFM", "600104171", "on the line under its label")
plant("AMKA", "23027983677", "on the line under its label")
plant("BIRTH_DATE", "1979-02-23", "on the line under its label, ISO form")
plant("DATE", "2016-05-02", "on the line under its label, ISO form")
plant("IBAN", "GR36 0262 2613 6582 5105 3556 558", "on the line under \"Λογαριασμός μισθοδοσίας\"")
plant("ADDRESS", "Κολοκοτρώνη 64", "on the line under \"Διεύθυνση κατοικίας\"")
plant("POSTAL_CODE", "185 31", "on the line under \"Ταχ. κώδικας / Πόλη\", before the town")
plant("PHONE", "6944 318 275", "on the line under its label")
body.append(p("L", ""))
body.append(p("L", ("B", "Περίοδος απασχόλησης: "), "01.01.2024 – 31.12.2024"))
plant("DATE", "01.01.2024", "after a bold label, dotted")
plant("DATE", "31.12.2024", "after a dash, dotted")
amounts = [("Τακτικές αποδοχές", "19.846,20"), ("Δώρα εορτών και επίδομα αδείας", "4.961,55"),
           ("Υπερωρίες", "1.208,40"), ("Εισφορές ασφαλισμένου e-ΕΦΚΑ", "3.638,89"),
           ("Φόρος μισθωτών υπηρεσιών", "3.114,72")]
rows = [[[p("L", ("B", "Είδος"))], [p("R", ("B", "Ποσό €"))]]]
for what, v in amounts:
    rows.append([[p("L", what)], [p("R", v)]])
    plant("AMOUNT", v, "amounts table ruled in grey, right column, no currency sign")
rows.append([[p("L", ("B", "Καθαρές αποδοχές"))], [p("R", ("B", "19.262,54"))]])
plant("AMOUNT", "19.262,54", "totals row, bold, no currency sign")
body.append(table("T2", ["11cm", "4.5cm"], rows, cell="CG"))
body.append(p("L", ""))
body.append(p("L", "Πειραιάς, 28 Φεβρουαρίου 2025"))
plant("DATE", "28 Φεβρουαρίου 2025", "closing line, the month in words")
body.append(p("R", "Για την εταιρεία"))
body.append(p("R", "Ο Διαχειριστής"))
body.append(p("R", ""))
body.append(p("R", "Σπυρίδων Αλεξανδράκης"))
plant("NAME", "Σπυρίδων Αλεξανδράκης", "signature line, right-aligned")
footer = p("F", "ΠΕΛΑΓΟΣ ΝΑΥΤΙΛΙΑΚΗ Ε.Π.Ε. · ΑΦΜ 942427629 · Ακτή Μιαούλη 47, 185 36 Πειραιάς · "
           "Τηλ. 210 4296 118 · logistirio@pelagos-naftiliaki.gr")
plant("AFM", "942427629", "page footer after \"ΑΦΜ\"")
plant("ADDRESS", "Ακτή Μιαούλη 47", "page footer")
plant("POSTAL_CODE", "185 36", "page footer, after the street")
plant("PHONE", "210 4296 118", "page footer after \"Τηλ.\"")
plant("EMAIL", "logistirio@pelagos-naftiliaki.gr", "page footer")

grey = """  <style:style style:name="CG" style:family="table-cell">
   <style:table-cell-properties fo:padding="0.08cm" fo:border="0.5pt solid #999999"/>
  </style:style>"""
doc = document("DejaVu Sans", "9.5pt", "\n".join(body), footer,
               table_styles("T1", ["5.5cm", "5.5cm", "5.5cm"]) + table_styles("T2", ["11cm", "4.5cm"]) + grey)
open("n_fodt_certificate.fodt", "w", encoding="utf-8").write(doc)
with open("n_fodt_certificate.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
