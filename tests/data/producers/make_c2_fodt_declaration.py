#!/usr/bin/python3
# Writes c2_fodt_declaration.fodt, a solemn declaration typed in a word
# processor in a sans face with justified paragraphs: the declarant's
# particulars in running text (the name, the parents' given names, the
# birth date with the month written out, the identity card's number after
# "ΑΔΤ", the ΑΦΜ and the ΑΜΚΑ after their abbreviations, the home address
# with its postcode and the mobile phone), then what is declared: a rent
# paid each month by transfer from an IBAN into the landlord's account, the
# landlord named with his ΑΦΜ, the monthly amount and the deposit with "€"
# after a no-break space, and the place and date at the foot; and its
# planted values. The script beside it exports it to PDF with LibreOffice
# Writer.
import json

from n_fodt import document, p

NB = "\u00a0"
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


body = [p("H", "ΥΠΕΥΘΥΝΗ ΔΗΛΩΣΗ"),
        p("Ctr", ("G", "(άρθρο 8 Ν. 1599/1986)")),
        p("J", "Ο/Η υπογράφων/ουσα Ιφιγένεια Κολοβού του Αριστείδη και της Ζωής, γεννημένη "
          "στις 23 Μαΐου 1971 στη Λάρισα, με ΑΔΤ ΑΜ 552018, ΑΦΜ 268668999 και ΑΜΚΑ 23057105456, "
          "κάτοικος Λάρισας, επί της οδού Κύπρου 63, ΤΚ 412 23, κινητό 6977 310 845, δηλώνω "
          "υπεύθυνα και εν γνώσει των συνεπειών του νόμου τα εξής:")]
plant("NAME", "Ιφιγένεια Κολοβού", "running text after \"υπογράφων/ουσα\"")
plant("NAME", "Αριστείδη", "father's given name after \"του\", genitive")
plant("NAME", "Ζωής", "mother's given name after \"της\", genitive")
plant("BIRTH_DATE", "23 Μαΐου 1971", "after \"γεννημένη στις\", the month written out")
plant("ADT", "ΑΜ 552018", "after \"ΑΔΤ\" without dots")
plant("AFM", "268668999", "after \"ΑΦΜ\" in running text")
plant("AMKA", "23057105456", "after \"ΑΜΚΑ\" in running text")
plant("ADDRESS", "Κύπρου 63", "after \"επί της οδού\"")
plant("POSTAL_CODE", "412 23", "after \"ΤΚ\" without dots")
plant("PHONE", "6977 310 845", "after \"κινητό\"")
body.append(p("J", "Από την 1η Σεπτεμβρίου 2024 μισθώνω την κατοικία αυτή από τον Λεωνίδα Σαρρή του "
              "Παύλου, ΑΦΜ 954848022, με μηνιαίο μίσθωμα 480,00" + NB + "€, το οποίο καταβάλλω κάθε μήνα "
              "με μεταφορά από τον λογαριασμό μου με IBAN GR52 0261 5417 0430 6817 3383 523 στον "
              "λογαριασμό του εκμισθωτή. Κατά την υπογραφή της μίσθωσης κατέβαλα εγγύηση 960,00" + NB + "€."))
plant("DATE", "1η Σεπτεμβρίου 2024", "running text, an ordinal day and the month written out")
plant("NAME", "Λεωνίδα Σαρρή", "landlord in the accusative after \"τον\"")
plant("NAME", "Παύλου", "landlord's father's name after \"του\"")
plant("AFM", "954848022", "after \"ΑΦΜ\" between commas")
plant("AMOUNT", "480,00 €", "running text after \"μίσθωμα\", a no-break space before €")
plant("IBAN", "GR52 0261 5417 0430 6817 3383 523", "after \"IBAN\", grouped by four")
plant("AMOUNT", "960,00 €", "running text at the sentence's end, a no-break space before €")
body.append(p("J", "Η δήλωση αυτή υποβάλλεται για την απόδειξη της μόνιμης κατοικίας μου στην υπηρεσία "
              "που τη ζητά και για κάθε νόμιμη χρήση."))
body.append(p("R", "Λάρισα, 11/12/2025"))
plant("DATE", "11/12/2025", "place and date, right-aligned")
body.append(p("R", "Η δηλούσα"))
body.append(p("R", ""))
body.append(p("R", "Ιφιγένεια Κολοβού"))
plant("NAME", "Ιφιγένεια Κολοβού", "signature line, right-aligned")
footer = p("F", "Υπεύθυνη δήλωση · σελίδα 1 από 1")

doc = document("DejaVu Sans", "10pt", "\n".join(body), footer)
open("c2_fodt_declaration.fodt", "w", encoding="utf-8").write(doc)
with open("c2_fodt_declaration.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
