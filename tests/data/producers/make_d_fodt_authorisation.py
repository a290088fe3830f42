#!/usr/bin/python3
# Writes d_fodt_authorisation.fodt, an authorisation to collect papers from
# an office typed in a word processor in a sans font: the two persons'
# particulars side by side in a borderless table of two columns under bold
# headings, one "label: value" line each (the surname, the given name, the
# father's name, the identity card's number with its series, ΑΦΜ, the
# street, the postcode and the town on one line, a landline and a mobile
# phone), then the authorisation in a justified paragraph with the
# insurance number and a date, the place and date, and the two signatures
# with the names under them; and its planted values. The script beside it
# exports it to PDF with LibreOffice Writer.
import json

from n_fodt import document, p, table, table_styles

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def line(label, value):
    return p("Ln", ("B", f"{label}: "), value)


principal = [("Επώνυμο", "ΜΑΥΡΟΜΜΑΤΗ"), ("Όνομα", "ΓΑΡΥΦΑΛΛΙΑ"), ("Πατρώνυμο", "ΣΠΥΡΙΔΩΝ"),
             ("Α.Δ.Τ.", "ΑΝ 663109"), ("Α.Φ.Μ.", "127594300"), ("Διεύθυνση", "Παπαναστασίου 71"),
             ("Τ.Κ. / Πόλη", "412 22 Λάρισα"), ("Τηλέφωνο", "2410 531 462"), ("Κινητό", "6987 204 117")]
attorney = [("Επώνυμο", "ΜΑΥΡΟΜΜΑΤΗΣ"), ("Όνομα", "ΑΠΟΣΤΟΛΟΣ"), ("Πατρώνυμο", "ΣΠΥΡΙΔΩΝ"),
            ("Α.Δ.Τ.", "Φ 228814"), ("Α.Φ.Μ.", "086913347"), ("Διεύθυνση", "Ηρώων Πολυτεχνείου 8"),
            ("Τ.Κ. / Πόλη", "413 35 Λάρισα"), ("Τηλέφωνο", "2410 660 905"), ("Κινητό", "6945 771 380")]
KINDS = {"Επώνυμο": "NAME", "Όνομα": "NAME", "Πατρώνυμο": "NAME", "Α.Δ.Τ.": "ADT", "Α.Φ.Μ.": "AFM",
         "Διεύθυνση": "ADDRESS", "Τηλέφωνο": "PHONE", "Κινητό": "PHONE"}
for who, rows in (("the principal's column", principal), ("the attorney's column", attorney)):
    for label, value in rows:
        if label == "Τ.Κ. / Πόλη":
            plant("POSTAL_CODE", value[:6], f"{who}, before the town after \"{label}:\"")
        elif not (label == "Πατρώνυμο" and who.startswith("the attorney")):
            plant(KINDS[label], value, f"{who}, after the bold label \"{label}:\"")
columns = [[p("Hd", ("B", "Ο/Η ΕΞΟΥΣΙΟΔΟΤΩΝ/ΟΥΣΑ"))] + [line(l, v) for l, v in principal],
           [p("Hd", ("B", "Ο/Η ΕΞΟΥΣΙΟΔΟΤΟΥΜΕΝΟΣ/Η"))] + [line(l, v) for l, v in attorney]]
body = [p("H", "ΕΞΟΥΣΙΟΔΟΤΗΣΗ"),
        p("Ctr", "(για την παραλαβή εγγράφων από υπηρεσία)"),
        p("L", ""),
        table("TP", ["8.2cm", "8.2cm"], [columns]),
        p("L", ""),
        p("J", "Με την παρούσα εξουσιοδοτώ τον ανωτέρω να προσέλθει στο Κατάστημα e-ΕΦΚΑ Λάρισας "
          "και να παραλάβει για λογαριασμό μου τη βεβαίωση συντάξιμου χρόνου και κάθε σχετικό έγγραφο "
          "που αφορά τον Α.Μ.Κ.Α. μου 21045602865, καθώς και την απόφαση σύνταξης με αρ. πρωτ. "
          "88412/03-11-2025. Η εξουσιοδότηση ισχύει έως τις 31/03/2026."),
        p("L", ""),
        p("R", "Λάρισα, 12 Δεκεμβρίου 2025"),
        p("L", ""),
        table("TS", ["8.2cm", "8.2cm"],
              [[[p("Ctr", "Ο/Η εξουσιοδοτών/ούσα"), p("Ctr", ""), p("Ctr", ""), p("Ctr", "Γαρυφαλλιά Μαυρομμάτη")],
                [p("Ctr", "Ο/Η εξουσιοδοτούμενος/η"), p("Ctr", ""), p("Ctr", ""),
                 p("Ctr", "Απόστολος Μαυρομμάτης")]]]),
        p("L", ""),
        p("Lab", "Το γνήσιο της υπογραφής θεωρείται από το ΚΕΠ ή ηλεκτρονικά μέσω gov.gr.")]
plant("AMKA", "21045602865", "justified paragraph after \"Α.Μ.Κ.Α. μου\"")
plant("DATE", "03-11-2025", "glued to a record number after a slash")
plant("DATE", "31/03/2026", "justified paragraph after \"έως τις\"")
plant("DATE", "12 Δεκεμβρίου 2025", "place and date, month written out, right-aligned")
plant("NAME", "Γαρυφαλλιά Μαυρομμάτη", "under the signature, centred in a borderless cell")
plant("NAME", "Απόστολος Μαυρομμάτης", "under the signature, centred in a borderless cell")
EXTRA = (table_styles("TP", ["8.2cm", "8.2cm"]) + table_styles("TS", ["8.2cm", "8.2cm"])
         + '<style:style style:name="Ln" style:family="paragraph"><style:paragraph-properties '
         'fo:margin-bottom="0.08cm"/></style:style>'
         '<style:style style:name="Hd" style:family="paragraph"><style:paragraph-properties '
         'fo:margin-bottom="0.2cm" fo:border-bottom="0.5pt solid #000000"/></style:style>')
doc = document("Nimbus Sans", "10pt", "\n".join(body), p("F", "ΚΕΠ · έντυπο Ε-12"), EXTRA)
open("d_fodt_authorisation.fodt", "w", encoding="utf-8").write(doc)
with open("d_fodt_authorisation.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
