#!/usr/bin/python3
# Writes x_fodt_certificate.fodt, an employer's certificate of employment
# written in a word processor: the company's letterhead in a sans font, a
# protocol number and date at the right, the employee's particulars as a
# ruled two-column table of labels and values (name, father's name, birth
# date, identity card, ΑΦΜ, ΑΜΚΑ, home address, postcode, phone, e-mail,
# hiring date, gross pay, IBAN), a paragraph of running text under it and a
# signature block; and its planted values. The script beside it exports it
# to PDF with LibreOffice Writer.
import json

from n_fodt import document, p, table, table_styles

NB = "\u00a0"
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


body = [p("L", ("B", "ΛΑΜΔΑ ΛΟΓΙΣΤΙΚΗ Ι.Κ.Ε.")),
        p("L", ("G", "Λεωφ. Αλεξάνδρας 88, 114 73 Αθήνα · τηλ. 210 6441 239")),
        p("R", "Αρ. πρωτ.: 1184/2025"),
        p("R", "Αθήνα, 12/12/2025"),
        p("H", "ΒΕΒΑΙΩΣΗ ΑΠΑΣΧΟΛΗΣΗΣ"),
        p("J", "Βεβαιώνεται ότι ο εργαζόμενος με τα παρακάτω στοιχεία απασχολείται στην εταιρεία μας "
          "με σύμβαση εξαρτημένης εργασίας αορίστου χρόνου και πλήρους απασχόλησης:")]
plant("POSTAL_CODE", "114 73", "letterhead line after the street")
plant("PHONE", "210 6441 239", "letterhead line after \"τηλ.\"")
plant("DATE", "12/12/2025", "right-aligned line after the place")
fields = [("Ονοματεπώνυμο", "Χαράλαμπος Δουλγεράκης", "NAME"),
          ("Πατρώνυμο", "Μανούσος", "NAME"),
          ("Ημερομηνία γέννησης", "22/07/1986", "BIRTH_DATE"),
          ("Αριθμός Δελτίου Ταυτότητας", "ΑΚ 305118", "ADT"),
          ("Α.Φ.Μ.", "142356789", "AFM"),
          ("Α.Μ.Κ.Α.", "22078601394", "AMKA"),
          ("Διεύθυνση κατοικίας", "Αγίου Μελετίου 143", "ADDRESS"),
          ("Ταχυδρομικός κώδικας", "113 61", "POSTAL_CODE"),
          ("Κινητό τηλέφωνο", "6972 118 450", "PHONE"),
          ("Ηλεκτρονικό ταχυδρομείο", "ch.doulgerakis@yahoo.gr", "EMAIL"),
          ("Ημερομηνία πρόσληψης", "01/03/2019", "DATE"),
          ("Ειδικότητα", "Λογιστής Β' τάξης", None),
          ("Μικτές μηνιαίες αποδοχές", f"1.685,40{NB}€", "AMOUNT"),
          ("IBAN μισθοδοσίας", "GR75 0110 1410 0000 1414 8722 069", "IBAN")]
rows = []
for label, value, kind in fields:
    rows.append([[p("L", ("B", label))], [p("L", value)]])
    if kind:
        plant(kind, value.replace(NB, " "), "ruled two-column table, value cell beside its label")
body.append(table("T1", ["6.0cm", "10.6cm"], rows))
body.append(p("J", "Ο ανωτέρω λαμβάνει για τον μήνα Νοέμβριο 2025 καθαρές αποδοχές "
              f"1.248,95{NB}€, που καταβάλλονται στον λογαριασμό του. Η παρούσα χορηγείται μετά από "
              "αίτηση του ενδιαφερομένου για κάθε νόμιμη χρήση."))
plant("AMOUNT", "1.248,95 €", "running text, no-break space before €")
body.append(p("R", "Για την εταιρεία"))
body.append(p("R", "Ο Διαχειριστής"))
body.append(p("R", ""))
body.append(p("R", "Νεκτάριος Βαρβαρέσος"))
plant("NAME", "Νεκτάριος Βαρβαρέσος", "signature block, right-aligned")
footer = p("F", "Πληροφορίες: Ευδοκία Πατσέα · e.patsea@lamda-logistiki.gr")
plant("NAME", "Ευδοκία Πατσέα", "page footer after \"Πληροφορίες:\"")
plant("EMAIL", "e.patsea@lamda-logistiki.gr", "page footer")

doc = document("DejaVu Sans", "10pt", "\n".join(body), footer, table_styles("T1", ["6.0cm", "10.6cm"]),
               cell_border="0.5pt solid #000000")
open("x_fodt_certificate.fodt", "w", encoding="utf-8").write(doc)
with open("x_fodt_certificate.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
