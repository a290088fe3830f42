#!/usr/bin/python3
# Writes c13_fodt_tax_refund_letter.fodt, a letter a pharmacist types in a
# word processor in a sans face to her tax office asking for a tax refund:
# the sender's block at the top left, one line each for the name, the
# street, the postcode with the town, and "ΑΦΜ:", "Δ.Ο.Υ.:", "Τηλ.:" and
# "E-mail:" before their values, the addressee and the place and day right-
# aligned, a bold subject line, then justified paragraphs with the tax
# year's notice by its number and day, the sum to be refunded in figures,
# the IBAN the refund is to be paid into with the bank's name, an earlier
# day of payment and the enclosures, and the signature with the name under
# it; and its planted values. The script beside it exports it to PDF with
# LibreOffice Writer.
import json
import random

from idlist_values import afm, iban
from n_fodt import document, p

NB = "\u00a0"
rng = random.Random(58814)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


sender_afm, account = afm(rng), iban(rng)
body = [p("L", ("B", "Ευφροσύνη Ρουμπάκη")),
        p("L", "Κορίνθου 274"),
        p("L", "262 23 Πάτρα"),
        p("L", f"ΑΦΜ: {sender_afm}"),
        p("L", "Δ.Ο.Υ.: Α΄ Πατρών"),
        p("L", "Τηλ.: 2610 318 746"),
        p("L", "E-mail: efrosyni.roumpaki@gmail.com"),
        p("L", "")]
plant("NAME", "Ευφροσύνη Ρουμπάκη", "the sender's block, bold, its first line")
plant("ADDRESS", "Κορίνθου 274", "the sender's block, a line of its own under the name")
plant("POSTAL_CODE", "262 23", "the sender's block, the line under the street, before the town")
plant("AFM", sender_afm, "the sender's block after \"ΑΦΜ:\"")
plant("TAX_OFFICE", "Α΄ Πατρών", "the sender's block after \"Δ.Ο.Υ.:\"")
plant("PHONE", "2610 318 746", "the sender's block after \"Τηλ.:\"")
plant("EMAIL", "efrosyni.roumpaki@gmail.com", "the sender's block after \"E-mail:\"")
body += [p("R", "Προς τη Δ.Ο.Υ. Α΄ Πατρών"),
         p("R", "Τμήμα Ελέγχου και Επιστροφών"),
         p("R", "Πάτρα, 16/02/2026"),
         p("L", ""),
         p("L", ("B", "Θέμα: Αίτηση επιστροφής φόρου εισοδήματος φορολογικού έτους 2024")),
         p("J", "Με την πράξη διοικητικού προσδιορισμού φόρου αρ. 4417/2025 της 24/07/2025 προέκυψε "
           f"για εμένα ποσό προς επιστροφή 1.186,40{NB}€, το οποίο μέχρι σήμερα δεν μου έχει αποδοθεί, "
           "ενώ ο συμψηφισμός με οφειλές δεν εφαρμόζεται, αφού δεν έχω ληξιπρόθεσμες οφειλές.")]
plant("DATE", "16/02/2026", "right-aligned after the town and a comma")
plant("DATE", "24/07/2025", "running text after \"της\"")
plant("AMOUNT", "1.186,40 €", "running text after \"προς επιστροφή\", no-break space before €")
body.append(p("J", "Παρακαλώ να μου επιστραφεί το ποσό αυτό με κατάθεση στον λογαριασμό μου με IBAN "
              f"{account} της Τράπεζας Πειραιώς, του οποίου είμαι δικαιούχος. Σημειώνω ότι η "
              f"προκαταβολή φόρου των 312,75{NB}€ εξοφλήθηκε ολόκληρη στις 30/09/2025."))
plant("IBAN", account, "running text after \"IBAN\", grouped by four")
plant("AMOUNT", "312,75 €", "running text after \"των\", no-break space before €")
plant("DATE", "30/09/2025", "running text after \"στις\", before the full stop")
body.append(p("J", "Επισυνάπτω αντίγραφο της πράξης, βεβαίωση της τράπεζας για τον λογαριασμό και "
              "φωτοαντίγραφο του δελτίου ταυτότητάς μου."))
body.append(p("L", ""))
body.append(p("R", "Με εκτίμηση"))
body.append(p("R", ""))
body.append(p("R", "Ευφροσύνη Ρουμπάκη"))
plant("NAME", "Ευφροσύνη Ρουμπάκη", "the signature, right-aligned under \"Με εκτίμηση\"")
doc = document("DejaVu Sans", "10pt", "\n".join(body), p("F", "Σελίδα 1 από 1"))
open("c13_fodt_tax_refund_letter.fodt", "w", encoding="utf-8").write(doc)
with open("c13_fodt_tax_refund_letter.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
