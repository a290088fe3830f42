#!/usr/bin/python3
# Writes c13_fodt_power_of_attorney.fodt, a power of attorney a retired
# teacher types in a word processor in a serif face to let her niece act
# for her at her bank and her tax office: a centred title, then each
# person's particulars in one justified paragraph of running text (the name,
# the father's given name in the genitive, the birth date with slashes or
# with dots, the home street and number after "οδός" or "οδού" and the
# postcode after "Τ.Κ.", the identity card after "ΑΔΤ", the ΑΦΜ with its tax
# office and a mobile), the numbered acts the attorney may do with the
# account's IBAN and a sum in figures, the day it lapses, the place and day
# with the month in words, and both signatures side by side in a borderless
# table; and its planted values. The script beside it exports it to PDF with
# LibreOffice Writer.
import json
import random

from idlist_values import afm, iban
from n_fodt import document, p, table, table_styles

NB = "\u00a0"
rng = random.Random(73052)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


giver_afm, taker_afm, account = afm(rng), afm(rng), iban(rng)
body = [p("H", "ΠΛΗΡΕΞΟΥΣΙΟ ΚΑΙ ΕΞΟΥΣΙΟΔΟΤΗΣΗ"),
        p("J", "Η υπογράφουσα Θεανώ Χατζηπέτρου του Ιορδάνη, συνταξιούχος εκπαιδευτικός, γεννημένη "
          "στη Βέροια στις 07/04/1951, κάτοικος Βέροιας, οδός Μητροπόλεως 46, Τ.Κ. 591 32, με ΑΔΤ "
          f"ΑΒ 318562, ΑΦΜ {giver_afm}, Δ.Ο.Υ. Βέροιας, κιν. 6972 504 183,")]
plant("NAME", "Θεανώ Χατζηπέτρου", "running text after \"Η υπογράφουσα\"")
plant("NAME", "Ιορδάνη", "father's given name after \"του\", genitive")
plant("BIRTH_DATE", "07/04/1951", "after \"γεννημένη ... στις\", slashes")
plant("ADDRESS", "Μητροπόλεως 46", "after \"οδός\", before a comma")
plant("POSTAL_CODE", "591 32", "after \"Τ.Κ.\"")
plant("ADT", "ΑΒ 318562", "after \"ΑΔΤ\" without dots")
plant("AFM", giver_afm, "after \"ΑΦΜ\" without dots")
plant("TAX_OFFICE", "Βέροιας", "running text after \"Δ.Ο.Υ.\"")
plant("PHONE", "6972 504 183", "after \"κιν.\", before a comma at the paragraph's end")
body.append(p("Ctr", ("B", "ΔΙΟΡΙΖΩ ΚΑΙ ΕΞΟΥΣΙΟΔΟΤΩ")))
body.append(p("J", "την ανιψιά μου Ελισάβετ Κυπαρίσση του Ανδρονίκου, ιδιωτική υπάλληλο, γεννημένη στις "
              "22.10.1984, κάτοικο Θεσσαλονίκης, επί της οδού Αγίου Δημητρίου 181, Τ.Κ. 546 36, με ΑΔΤ "
              f"ΑΙ 527804, ΑΦΜ {taker_afm}, τηλ. 2310 962 417, να ενεργεί στο όνομά μου και για "
              "λογαριασμό μου τα εξής:"))
plant("NAME", "Ελισάβετ Κυπαρίσση", "running text after \"την ανιψιά μου\", accusative")
plant("NAME", "Ανδρονίκου", "father's given name after \"του\", genitive")
plant("BIRTH_DATE", "22.10.1984", "after \"γεννημένη στις\", dots")
plant("ADDRESS", "Αγίου Δημητρίου 181", "after \"επί της οδού\", a street of two words")
plant("POSTAL_CODE", "546 36", "after \"Τ.Κ.\"")
plant("ADT", "ΑΙ 527804", "after \"ΑΔΤ\" without dots")
plant("AFM", taker_afm, "after \"ΑΦΜ\" without dots")
plant("PHONE", "2310 962 417", "after \"τηλ.\", a landline")
body.append(p("J", f"1. Να κινεί τον λογαριασμό μου με IBAN {account} στην Εθνική Τράπεζα, να κάνει "
              f"αναλήψεις έως 2.500,00{NB}€ τον μήνα και να παραλαμβάνει βεβαιώσεις και αντίγραφα κίνησης."))
plant("IBAN", account, "after \"IBAN\" in running text, grouped by four")
plant("AMOUNT", "2.500,00 €", "running text after \"έως\", no-break space before €")
body.append(p("J", "2. Να υποβάλλει για λογαριασμό μου τη δήλωση φορολογίας εισοδήματος και να παραλαμβάνει "
              "από τη Δ.Ο.Υ. κάθε πράξη, βεβαίωση ή πιστοποιητικό που με αφορά."))
body.append(p("J", "3. Να εισπράττει το μίσθωμα του καταστήματός μου επί της οδού Βενιζέλου 12 στη Βέροια, "
              f"ύψους 640,00{NB}€ τον μήνα, και να υπογράφει τις σχετικές αποδείξεις."))
plant("ADDRESS", "Βενιζέλου 12", "after \"επί της οδού\", before \"στη\"")
plant("AMOUNT", "640,00 €", "running text after \"ύψους\", no-break space before €")
body.append(p("J", "Το παρόν ισχύει έως τις 31/12/2026, εκτός αν ανακληθεί νωρίτερα εγγράφως."))
plant("DATE", "31/12/2026", "after \"έως τις\", slashes")
body.append(p("R", "Βέροια, 19 Ιανουαρίου 2026"))
plant("DATE", "19 Ιανουαρίου 2026", "place and day, the month in words, right-aligned")
signs = [[[p("Ctr", "Η εξουσιοδοτούσα")], [p("Ctr", "Η εξουσιοδοτούμενη")]],
         [[p("Ctr", "")], [p("Ctr", "")]],
         [[p("Ctr", "Θεανώ Χατζηπέτρου")], [p("Ctr", "Ελισάβετ Κυπαρίσση")]]]
body.append(table("TS", ["8.3cm", "8.3cm"], signs))
footer = p("F", "Το γνήσιο της υπογραφής βεβαιώνεται από το ΚΕΠ")
doc = document("DejaVu Serif", "10.5pt", "\n".join(body), footer, table_styles("TS", ["8.3cm", "8.3cm"]))
open("c13_fodt_power_of_attorney.fodt", "w", encoding="utf-8").write(doc)
with open("c13_fodt_power_of_attorney.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
