#!/usr/bin/python3
# Writes c15_fodt_lease_termination.fodt, a tenant's letter to his landlady
# ending the lease of the flat he rents, typed in a word processor in a
# Times-like serif of 12 pt and kept as a Word document: the sender's block
# at the top left (his name in bold, street and number, postcode and town,
# mobile, e-mail), the place and day with the month in words at the right,
# the addressee's block after "Προς:", a bold subject line, a salutation
# naming her by her surname alone, justified paragraphs with the lease's
# day in figures, the flat's street, the day the lease ends, the last rent
# and the deposit with a no-break space before "€", his IBAN grouped by four
# and a landline and his ΑΦΜ under his signature; and its planted values.
# The script beside it saves it as .docx and exports that file to PDF with
# LibreOffice Writer.
import json
import random

from idlist_values import afm, iban
from n_fodt import document, p

NB = "\u00a0"
rng = random.Random(15144)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


tenant_afm, account = afm(rng), iban(rng)
body = [p("L0", ("B", "Ευστάθιος Μαργαρίτης")),
        p("L0", "Πατησίων 214"),
        p("L0", "112 56 Αθήνα"),
        p("L0", "Κιν.: 6947 281 530"),
        p("L0", "E-mail: stathis.margaritis@gmail.com"),
        p("R", "Αθήνα, 4 Φεβρουαρίου 2026"),
        p("L0", "Προς:"),
        p("L0", "Κυρία Δέσποινα Ρηγοπούλου"),
        p("L0", "Λεωφ. Αλεξάνδρας 88"),
        p("L0", "114 73 Αθήνα"),
        p("L", ""),
        p("L", ("B", "Θέμα: Καταγγελία μίσθωσης και παράδοση του μισθίου")),
        p("L", ""),
        p("L", "Αξιότιμη κυρία Ρηγοπούλου,"),
        p("J", "Με την παρούσα σας γνωστοποιώ ότι καταγγέλλω τη μίσθωση της κατοικίας του τρίτου ορόφου "
          "της πολυκατοικίας επί της οδού Πατησίων 214, την οποία μισθώνω από εσάς με το από 12/09/2022 "
          "ιδιωτικό συμφωνητικό. Σύμφωνα με τον όρο 9 του συμφωνητικού, η παρούσα σας κοινοποιείται "
          "τρεις μήνες πριν από την αποχώρησή μου."),
        p("J", f"Η μίσθωση λήγει στις 30/04/2026. Το μίσθωμα του Απριλίου, ύψους 520,00{NB}€, θα καταβληθεί "
          "κανονικά στην αρχή του μήνα. Την ίδια ημέρα θα σας παραδώσω τα κλειδιά και το μίσθιο ελεύθερο, "
          "στην κατάσταση που το παρέλαβα, μαζί με τους εξοφλημένους λογαριασμούς ρεύματος και νερού."),
        p("J", f"Σας παρακαλώ να μου επιστρέψετε την εγγύηση των 1.040,00{NB}€ που σας κατέβαλα κατά την "
          f"υπογραφή, με κατάθεση στον λογαριασμό μου με IBAN {account} στην Τράπεζα Πειραιώς, μέσα σε "
          "δέκα ημέρες από την παράδοση."),
        p("J", "Για να συμφωνήσουμε την ημέρα και την ώρα της παράδοσης μπορείτε να με καλέσετε στο κινητό "
          "μου ή στο σταθερό 210 8657 314 τις απογευματινές ώρες."),
        p("L", ""),
        p("L", "Με εκτίμηση,"),
        p("L", ""),
        p("L0", "Ο μισθωτής"),
        p("L", ""),
        p("L0", "Ευστάθιος Μαργαρίτης"),
        p("L0", f"ΑΦΜ {tenant_afm}")]
plant("NAME", "Ευστάθιος Μαργαρίτης", "the sender's block at the top left, bold, its first line")
plant("ADDRESS", "Πατησίων 214", "the sender's block, a line of its own")
plant("POSTAL_CODE", "112 56", "the sender's block, a line of its own before the town")
plant("PHONE", "6947 281 530", "the sender's block after \"Κιν.:\"")
plant("EMAIL", "stathis.margaritis@gmail.com", "the sender's block after \"E-mail:\"")
plant("DATE", "4 Φεβρουαρίου 2026", "right-aligned after the town and a comma, the month in words")
plant("NAME", "Δέσποινα Ρηγοπούλου", "the addressee's block after \"Κυρία\"")
plant("ADDRESS", "Λεωφ. Αλεξάνδρας 88", "the addressee's block, the avenue abbreviated")
plant("POSTAL_CODE", "114 73", "the addressee's block, a line of its own before the town")
plant("NAME", "Ρηγοπούλου", "the salutation after \"Αξιότιμη κυρία\", the surname alone")
plant("ADDRESS", "Πατησίων 214", "running text after \"επί της οδού\"")
plant("DATE", "12/09/2022", "running text after \"από\", before \"ιδιωτικό συμφωνητικό\"")
plant("DATE", "30/04/2026", "running text after \"λήγει στις\"")
plant("AMOUNT", "520,00 €", "running text after \"ύψους\", no-break space before €")
plant("AMOUNT", "1.040,00 €", "running text after \"την εγγύηση των\", no-break space before €")
plant("IBAN", account, "running text after \"IBAN\", grouped by four")
plant("PHONE", "210 8657 314", "running text after \"στο σταθερό\"")
plant("NAME", "Ευστάθιος Μαργαρίτης", "the signature under \"Ο μισθωτής\"")
plant("AFM", tenant_afm, "under the signature after \"ΑΦΜ\"")
EXTRA = ('<style:style style:name="L0" style:family="paragraph">'
         '<style:paragraph-properties fo:margin-bottom="0cm"/></style:style>')
doc = document("Nimbus Roman", "12pt", "\n".join(body), p("L", ""), EXTRA)
open("c15_fodt_lease_termination.fodt", "w", encoding="utf-8").write(doc)
with open("c15_fodt_lease_termination.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
