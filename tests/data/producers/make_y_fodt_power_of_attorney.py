#!/usr/bin/python3
# Writes y_fodt_power_of_attorney.fodt, a private power of attorney typed in
# a word processor in a serif font with justified paragraphs: the principal's
# and the attorney's particulars in running text (names in the nominative
# and the genitive, the parents' given names, a birth date with dashes and
# one with the month written out, the identity card's number after "Α.Δ.Τ."
# with its issuing authority and date, ΑΦΜ and the tax office, the home
# address and postcode), the property and the price as an amount in words
# and figures, the bank account the price is paid into, and the attestation
# of the signature at the foot; and its planted values. The script beside it
# exports it to PDF with LibreOffice Writer.
import json

from n_fodt import document, p

NB = "\u00a0"
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


body = [p("H", "ΕΞΟΥΣΙΟΔΟΤΗΣΗ – ΙΔΙΩΤΙΚΟ ΠΛΗΡΕΞΟΥΣΙΟ"),
        p("J", "Ο κάτωθι υπογεγραμμένος Αθανάσιος Μπακάλης του Χρήστου και της Ευανθίας, "
          "γεννηθείς στην Καβάλα την 14-03-1968, κάτοικος Καβάλας, οδός Ομονοίας αρ. 112, Τ.Κ. 654 03, "
          "κάτοχος του Α.Δ.Τ. ΑΗ 128456 που εκδόθηκε στις 02-06-2009 από το Τ.Α. Καβάλας, με Α.Φ.Μ. "
          "048215337, Δ.Ο.Υ. Καβάλας, τηλ. 2510 224 918,")]
plant("NAME", "Αθανάσιος Μπακάλης", "running text after \"υπογεγραμμένος\"")
plant("NAME", "Χρήστου", "father's given name after \"του\", genitive")
plant("NAME", "Ευανθίας", "mother's given name after \"της\", genitive")
plant("BIRTH_DATE", "14-03-1968", "after \"γεννηθείς ... την\", dashes")
plant("ADDRESS", "Ομονοίας αρ. 112", "after \"οδός\", number after \"αρ.\"")
plant("POSTAL_CODE", "654 03", "after \"Τ.Κ.\"")
plant("ADT", "ΑΗ 128456", "after \"Α.Δ.Τ.\"")
plant("DATE", "02-06-2009", "issue date of the card, dashes")
plant("AFM", "048215337", "after \"Α.Φ.Μ.\", a leading zero")
plant("PHONE", "2510 224 918", "after \"τηλ.\"")
body.append(p("Ctr", ("B", "ΕΞΟΥΣΙΟΔΟΤΩ")))
body.append(p("J", "την Παρασκευή Γιαννακοπούλου του Ηλία, γεννηθείσα την 3η Νοεμβρίου 1975, δικηγόρο, "
              "κάτοικο Θεσσαλονίκης, οδός Τσιμισκή 58, Τ.Κ. 546 23, κάτοχο του Α.Δ.Τ. ΑΚ 904371, με "
              "Α.Φ.Μ. 106639288, e-mail p.giannakopoulou@dsth.gr, όπως ενεργώντας για λογαριασμό μου "
              "και στο όνομά μου:"))
plant("NAME", "Παρασκευή Γιαννακοπούλου", "running text after \"την\", accusative")
plant("NAME", "Ηλία", "father's given name after \"του\", genitive")
plant("BIRTH_DATE", "3η Νοεμβρίου 1975", "month written out after \"γεννηθείσα την\"")
plant("ADDRESS", "Τσιμισκή 58", "after \"οδός\"")
plant("POSTAL_CODE", "546 23", "after \"Τ.Κ.\"")
plant("ADT", "ΑΚ 904371", "after \"Α.Δ.Τ.\"")
plant("AFM", "106639288", "after \"Α.Φ.Μ.\"")
plant("EMAIL", "p.giannakopoulou@dsth.gr", "after \"e-mail\"")
body.append(p("J", "α) Υπογράψει το οριστικό συμβόλαιο πώλησης του διαμερίσματος του δευτέρου ορόφου της "
              "πολυκατοικίας επί της οδού Εγνατίας 141 στη Θεσσαλονίκη, επιφάνειας 86 τ.μ., προς τον "
              "Ορέστη Καλαμπόκα του Γεωργίου, έναντι τιμήματος εκατόν σαράντα πέντε χιλιάδων ευρώ "
              f"(145.000,00{NB}€)."))
plant("ADDRESS", "Εγνατίας 141", "after \"επί της οδού\"")
plant("NAME", "Ορέστη Καλαμπόκα", "buyer's name in the accusative after \"τον\"")
plant("NAME", "Γεωργίου", "buyer's father's name after \"του\"")
plant("AMOUNT", "145.000,00 €", "in parentheses after the amount in words")
body.append(p("J", "β) Εισπράξει το τίμημα με κατάθεση στον λογαριασμό μου με IBAN GR44 0110 2250 0000 "
              "2253 9107 712 και υπογράψει κάθε σχετική απόδειξη, καθώς και την εξόφληση της προκαταβολής "
              f"των 15.000,00{NB}€ που καταβλήθηκε στις 28-11-2025."))
plant("IBAN", "GR44 0110 2250 0000 2253 9107 712", "after \"IBAN\", grouped by four, running over a line end")
plant("AMOUNT", "15.000,00 €", "running text, no-break space before €")
plant("DATE", "28-11-2025", "after \"στις\", dashes")
body.append(p("J", "γ) Εμφανιστεί ενώπιον κάθε αρμόδιας αρχής, υπηρεσίας κτηματολογίου και Δ.Ο.Υ., "
              "υποβάλει και παραλάβει κάθε δικαιολογητικό, και γενικά πράξει ό,τι απαιτείται για την "
              "πλήρη εκτέλεση της παρούσας εντολής."))
body.append(p("J", "Η παρούσα ισχύει μέχρι την 30-06-2026 και ανακαλείται μόνο εγγράφως."))
plant("DATE", "30-06-2026", "after \"μέχρι την\", dashes")
body.append(p("R", "Καβάλα, 9 Δεκεμβρίου 2025"))
plant("DATE", "9 Δεκεμβρίου 2025", "place and date, month written out, right-aligned")
body.append(p("R", "Ο εξουσιοδοτών"))
body.append(p("R", ""))
body.append(p("R", "Αθανάσιος Μπακάλης"))
body.append(p("L", ("B", "Θεώρηση γνησίου υπογραφής")))
body.append(p("L", ("G", "ΚΕΠ Δήμου Καβάλας, αρ. βεβ. 7731/09-12-2025 · υπάλληλος: Δέσποινα Καρυοφύλλη")))
plant("DATE", "09-12-2025", "attestation line, glued to the number after a slash")
plant("NAME", "Δέσποινα Καρυοφύλλη", "grey attestation line after \"υπάλληλος:\"")
footer = p("F", "Σελίδα 1 από 1")

doc = document("DejaVu Serif", "10.5pt", "\n".join(body), footer)
open("y_fodt_power_of_attorney.fodt", "w", encoding="utf-8").write(doc)
with open("y_fodt_power_of_attorney.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
