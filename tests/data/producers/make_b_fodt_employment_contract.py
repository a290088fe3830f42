#!/usr/bin/python3
# Writes b_fodt_employment_contract.fodt, a contract of employment for an
# indefinite term typed in a word processor in a serif font: the title, the
# place and date in a paragraph, the two parties in justified paragraphs (the
# employing company with its ΑΦΜ, its tax office and seat, represented by its
# manager with an identity card; the employee with father's name, identity
# card, ΑΦΜ, ΑΜΚΑ and home address), numbered terms in justified paragraphs
# (the start date, the gross monthly pay with "€" after a no-break space,
# the salary account's IBAN), and the two signatures side by side in a
# borderless table with the names under them; and its planted values. The
# script beside it exports it to PDF with LibreOffice Writer.
import json
import random

from idlist_values import afm, iban
from n_fodt import document, p, table, table_styles
from n_values import amka_born
from datetime import date

rng = random.Random(11902)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


company_afm, manager_afm, employee_afm = afm(rng), afm(rng), afm(rng)
employee_amka = amka_born(rng, date(1991, 6, 14))
account = iban(rng)
NB = "\u00a0"
body = [p("H", "ΣΥΜΒΑΣΗ ΕΞΑΡΤΗΜΕΝΗΣ ΕΡΓΑΣΙΑΣ ΑΟΡΙΣΤΟΥ ΧΡΟΝΟΥ"),
        p("J", "Στο Ηράκλειο Κρήτης, σήμερα 3 Νοεμβρίου 2025, οι παρακάτω συμβαλλόμενοι:"),
        p("J", ("B", "1. "), "Η εταιρεία με την επωνυμία ", ("B", "ΚΡΗΤΙΚΑ ΕΛΑΙΟΤΡΙΒΕΙΑ Α.Ε."),
          f", με Α.Φ.Μ. {company_afm}, Δ.Ο.Υ. Ηρακλείου, που εδρεύει στην οδό Λεωφόρος Κνωσού 212, "
          f"Τ.Κ. 714 09 Ηράκλειο, νόμιμα εκπροσωπούμενη από τον Διευθύνοντα Σύμβουλο Μιχαήλ "
          f"Σταυρουλάκη του Εμμανουήλ, κάτοχο του Δ.Α.Τ. ΑΗ 482913 και Α.Φ.Μ. {manager_afm}, "
          "καλούμενη στο εξής «Εργοδότρια», και"),
        p("J", ("B", "2. "), "Η ", ("B", "Αικατερίνη Ζερβάκη"), " του Γεωργίου, κάτοικος Αλικαρνασσού, "
          "οδός Μαρίνου Καλλέργη 19, Τ.Κ. 712 02, κάτοχος του δελτίου αστυνομικής ταυτότητας "
          f"ΑΚ 915276, με Α.Φ.Μ. {employee_afm} και Α.Μ.Κ.Α. {employee_amka}, καλούμενη στο εξής "
          "«Εργαζόμενη»,"),
        p("J", "συμφώνησαν και έκαναν αμοιβαία αποδεκτά τα ακόλουθα:"),
        p("J", ("B", "Άρθρο 1. "), "Η Εργαζόμενη προσλαμβάνεται από την 10/11/2025 με σύμβαση "
          "αορίστου χρόνου και πλήρους απασχόλησης ως υπάλληλος λογιστηρίου, με τόπο εργασίας τις "
          "εγκαταστάσεις της Εργοδότριας στο Ηράκλειο."),
        p("J", ("B", "Άρθρο 2. "), f"Οι μηνιαίες ακαθάριστες αποδοχές ορίζονται σε 1.245,00{NB}€, "
          f"πλέον των δώρων εορτών και του επιδόματος αδείας. Η αμοιβή καταβάλλεται το τελευταίο "
          f"εργάσιμο κάθε μήνα στον λογαριασμό μισθοδοσίας με IBAN {account} της Εργαζόμενης."),
        p("J", ("B", "Άρθρο 3. "), "Ο χρόνος δοκιμαστικής υπηρεσίας ορίζεται σε έξι (6) μήνες, έως "
          "την 09/05/2026, κατά τον οποίο η σύμβαση μπορεί να λυθεί χωρίς προειδοποίηση και χωρίς "
          "αποζημίωση."),
        p("J", ("B", "Άρθρο 4. "), "Για κάθε διαφορά αρμόδια είναι τα δικαστήρια της έδρας της Εργοδότριας. Η "
          "σύμβαση συντάχθηκε σε δύο όμοια αντίτυπα και κάθε συμβαλλόμενος έλαβε από ένα."),
        p("L", ""),
        table("TS", ["8.2cm", "8.2cm"],
              [[[p("Ctr", ("B", "Για την Εργοδότρια")), p("Ctr", ""), p("Ctr", ""), p("Ctr", "Μιχαήλ Σταυρουλάκης")],
                [p("Ctr", ("B", "Η Εργαζόμενη")), p("Ctr", ""), p("Ctr", ""), p("Ctr", "Αικατερίνη Ζερβάκη")]]])]
plant("DATE", "3 Νοεμβρίου 2025", "the opening paragraph after \"σήμερα\", the month written out")
plant("COMPANY_NAME", "ΚΡΗΤΙΚΑ ΕΛΑΙΟΤΡΙΒΕΙΑ Α.Ε.", "bold in a justified paragraph after \"επωνυμία\"")
plant("AFM", company_afm, "a justified paragraph after \"με Α.Φ.Μ.\"")
plant("TAX_OFFICE", "Ηρακλείου", "a justified paragraph after \"Δ.Ο.Υ.\"")
plant("ADDRESS", "Λεωφόρος Κνωσού 212", "a justified paragraph after \"στην οδό\"")
plant("POSTAL_CODE", "714 09", "a justified paragraph after \"Τ.Κ.\", before the town")
plant("NAME", "Μιχαήλ Σταυρουλάκη", "a justified paragraph, the manager's name in the genitive after his title")
plant("ADT", "ΑΗ 482913", "a justified paragraph after \"Δ.Α.Τ.\"")
plant("AFM", manager_afm, "a justified paragraph after \"και Α.Φ.Μ.\"")
plant("NAME", "Αικατερίνη Ζερβάκη", "bold in a justified paragraph, the employee's name")
plant("ADDRESS", "Μαρίνου Καλλέργη 19", "a justified paragraph after \"οδός\"")
plant("POSTAL_CODE", "712 02", "a justified paragraph after \"Τ.Κ.\", before a comma")
plant("ADT", "ΑΚ 915276", "a justified paragraph after \"δελτίου αστυνομικής ταυτότητας\"")
plant("AFM", employee_afm, "a justified paragraph after \"με Α.Φ.Μ.\"")
plant("AMKA", employee_amka, "a justified paragraph after \"Α.Μ.Κ.Α.\"")
plant("DATE", "10/11/2025", "a justified paragraph after \"από την\"")
plant("AMOUNT", f"1.245,00{NB}€", "a justified paragraph, \"€\" after a no-break space")
plant("IBAN", account, "a justified paragraph after \"IBAN\", in groups of four")
plant("DATE", "09/05/2026", "a justified paragraph after \"έως την\"")
plant("NAME", "Μιχαήλ Σταυρουλάκης", "under the signature, centred in a borderless cell")
plant("NAME", "Αικατερίνη Ζερβάκη", "under the signature, centred in a borderless cell")
doc = document("P052", "11pt", "\n".join(body), p("F", "Σύμβαση εργασίας · σελίδα 1 από 1"),
               table_styles("TS", ["8.2cm", "8.2cm"]))
open("b_fodt_employment_contract.fodt", "w", encoding="utf-8").write(doc)
with open("b_fodt_employment_contract.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
