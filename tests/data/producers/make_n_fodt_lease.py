#!/usr/bin/python3
# Writes n_fodt_lease.fodt, a house lease written in a word processor: serif
# justified paragraphs naming both parties with their father's names, the
# date in words, an identity card number, a birth date written with dashes,
# the rent and deposit with no-break spaces before "€", an IBAN in running
# text, a borderless two-column signature table and a page footer with the
# agency's address, phone and e-mail; and its planted values. The script
# beside it exports it to PDF with LibreOffice Writer.
import json

from n_fodt import document, p, table, table_styles

NB = "\u00a0"
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


body = [p("H", "ΙΔΙΩΤΙΚΟ ΣΥΜΦΩΝΗΤΙΚΟ ΜΙΣΘΩΣΗΣ ΚΑΤΟΙΚΙΑΣ")]
body.append(p("J", "Στην Καλλιθέα σήμερα, 3 Μαρτίου 2025, ημέρα Δευτέρα, οι υπογράφοντες:"))
plant("DATE", "3 Μαρτίου 2025", "justified paragraph, the month in words")
body.append(p("J", "Α) Ο ", ("B", "Ευστράτιος Μαργαρίτης"), " του Νικολάου, κάτοικος Καλλιθέας Αττικής, "
              "οδός Δαβάκη 58, Τ.Κ. 176 72, κάτοχος του Α.Δ.Τ. ΑΗ 482913, με Α.Φ.Μ. 453331473 της "
              "Δ.Ο.Υ. Καλλιθέας, ως εκμισθωτής, και"))
plant("NAME", "Ευστράτιος Μαργαρίτης", "justified paragraph, bold")
plant("NAME", "Νικολάου", "father's name after \"του\"")
plant("ADDRESS", "Δαβάκη 58", "after \"οδός\"")
plant("POSTAL_CODE", "176 72", "after \"Τ.Κ.\"")
plant("ADT", "ΑΗ 482913", "after \"Α.Δ.Τ.\"")
plant("AFM", "453331473", "after \"Α.Φ.Μ.\"")
body.append(p("J", "Β) Η ", ("B", "Αγγελική Ρήγα"), " του Δημητρίου και της Σταυρούλας, γεννημένη στις "
              "14-06-1988, κάτοικος Νέας Σμύρνης, οδός Ελευθερίου Βενιζέλου 17, Τ.Κ. 171 21, με Α.Φ.Μ. "
              "893288044, Α.Μ.Κ.Α. 14068807230, τηλ. 697 415 2038 και ηλεκτρονική διεύθυνση "
              "aggeliki.riga@mailbox.gr, ως μισθώτρια,"))
plant("NAME", "Αγγελική Ρήγα", "justified paragraph, bold")
plant("NAME", "Δημητρίου", "father's name after \"του\"")
plant("NAME", "Σταυρούλας", "mother's name after \"της\"")
plant("BIRTH_DATE", "14-06-1988", "after \"γεννημένη στις\", written with dashes")
plant("ADDRESS", "Ελευθερίου Βενιζέλου 17", "after \"οδός\", a street of two words")
plant("POSTAL_CODE", "171 21", "after \"Τ.Κ.\"")
plant("AFM", "893288044", "after \"Α.Φ.Μ.\"")
plant("AMKA", "14068807230", "after \"Α.Μ.Κ.Α.\"")
plant("PHONE", "697 415 2038", "after \"τηλ.\"")
plant("EMAIL", "aggeliki.riga@mailbox.gr", "running text")
body.append(p("J", "συμφώνησαν και έκαναν αποδεκτά τα ακόλουθα:"))
body.append(p("J", ("B", "1. Μίσθιο. "), "Ο εκμισθωτής εκμισθώνει στη μισθώτρια το διαμέρισμα του δευτέρου "
              "ορόφου της οικοδομής επί της οδού Θησέως 231 στην Καλλιθέα, εμβαδού 78 τ.μ."))
plant("ADDRESS", "Θησέως 231", "after \"οδού\"")
body.append(p("J", ("B", "2. Διάρκεια. "), "Η μίσθωση αρχίζει την 01/04/2025 και λήγει την 31/03/2028."))
plant("DATE", "01/04/2025", "running text after \"την\"")
plant("DATE", "31/03/2028", "running text after \"την\"")
body.append(p("J", ("B", "3. Μίσθωμα. "), f"Το μηνιαίο μίσθωμα ορίζεται σε 720,00{NB}€ (επτακόσια είκοσι ευρώ) "
              "και καταβάλλεται έως την πέμπτη ημέρα κάθε μήνα με κατάθεση στον λογαριασμό του "
              "εκμισθωτή IBAN GR24 0262 5511 8487 3331 1387 981 της Eurobank. Ως εγγύηση η μισθώτρια "
              f"κατέβαλε σήμερα το ποσό των 1.440,00{NB}€, που θα της επιστραφεί στη λήξη της μίσθωσης."))
plant("AMOUNT", "720,00 €", "justified paragraph, no-break space before €")
plant("IBAN", "GR24 0262 5511 8487 3331 1387 981", "running text after \"IBAN\"")
plant("AMOUNT", "1.440,00 €", "justified paragraph, no-break space before €")
body.append(p("J", ("B", "4. Λογαριασμοί. "), "Οι λογαριασμοί ρεύματος, νερού και τα κοινόχρηστα βαρύνουν "
              "τη μισθώτρια από την έναρξη της μίσθωσης."))
body.append(p("J", "Σε πίστωση των ανωτέρω συντάχθηκε το παρόν σε δύο αντίτυπα και υπογράφεται."))
sign = table("T1", ["8.3cm", "8.3cm"], [
    [[p("Ctr", ("B", "Ο ΕΚΜΙΣΘΩΤΗΣ"))], [p("Ctr", ("B", "Η ΜΙΣΘΩΤΡΙΑ"))]],
    [[p("Ctr", ""), p("Ctr", ""), p("Ctr", "Ευστράτιος Μαργαρίτης")],
     [p("Ctr", ""), p("Ctr", ""), p("Ctr", "Αγγελική Ρήγα")]]])
plant("NAME", "Ευστράτιος Μαργαρίτης", "signature table, left cell, centred")
plant("NAME", "Αγγελική Ρήγα", "signature table, right cell, centred")
body.append(sign)
footer = p("F", "Μεσιτικό γραφείο ΑΚΡΟΠΟΛΙΣ · Λεωφ. Συγγρού 210, 176 71 Καλλιθέα · τηλ. 210 9350 412 · "
           "info@akropolis-akinita.gr")
plant("ADDRESS", "Λεωφ. Συγγρού 210", "page footer")
plant("POSTAL_CODE", "176 71", "page footer, after the street")
plant("PHONE", "210 9350 412", "page footer after \"τηλ.\"")
plant("EMAIL", "info@akropolis-akinita.gr", "page footer")

doc = document("DejaVu Serif", "10pt", "\n".join(body), footer, table_styles("T1", ["8.3cm", "8.3cm"]))
open("n_fodt_lease.fodt", "w", encoding="utf-8").write(doc)
with open("n_fodt_lease.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
