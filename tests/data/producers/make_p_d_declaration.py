#!/usr/bin/python3
# Writes p_d_declaration.fodt, a sworn declaration written in a word
# processor: serif justified paragraphs whose lines spread their word spaces,
# a mobile and a landline phone written in groups inside them, birth dates
# after their labels written the ISO way and with the month in words, an ISO
# date in running text, a borderless table of labels with each value on the
# line under its label, and a page footer with the office's address and
# phone; and its planted values. The script beside it exports it to PDF with
# LibreOffice Writer.
import json

from n_fodt import document, p, table, table_styles

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def field(label, value):
    return [p("Lab", label), p("L", value)]


body = [p("H", "ΥΠΕΥΘΥΝΗ ΔΗΛΩΣΗ")]
body.append(p("J", "Ο κάτωθι υπογεγραμμένος ", ("B", "Θεόδωρος Καραμανλής"), ", γεννηθείς 1983-11-07 στη "
              "Λάρισα, κάτοικος Λαρίσης, οδός Παπαναστασίου 118, Τ.Κ. 412 22, με Α.Φ.Μ. 137945621, "
              "σταθερό 2410 553 219, κινητό 694 523 8170 και e-mail "
              "theodoros.karamanlis.larisa@postbox-thessalias.gr, δηλώνω υπεύθυνα ότι:"))
plant("NAME", "Θεόδωρος Καραμανλής", "justified paragraph, bold")
plant("BIRTH_DATE", "1983-11-07", "after \"γεννηθείς\", ISO form")
plant("ADDRESS", "Παπαναστασίου 118", "after \"οδός\"")
plant("POSTAL_CODE", "412 22", "after \"Τ.Κ.\"")
plant("AFM", "137945621", "after \"Α.Φ.Μ.\"")
plant("PHONE", "694 523 8170", "justified paragraph, after \"κινητό τηλέφωνο\", in groups")
plant("PHONE", "2410 553 219", "justified paragraph, after \"σταθερό\", in groups")
plant("EMAIL", "theodoros.karamanlis.larisa@postbox-thessalias.gr", "justified paragraph")
body.append(p("J", "Η σύζυγός μου ", ("B", "Ευαγγελία Ντόκου"), ", ημερομηνία γέννησης 23 Φεβρουαρίου 1979, "
              "με Α.Μ.Κ.Α. 23027902468 και τηλέφωνο 697 118 4025 "
              "(evangelia.ntokou-karamanli@mailbox-larisas.gr), διαμένει μόνιμα μαζί μου από "
              "2019-09-15 στην ίδια κατοικία και δεν έχει λάβει ανάλογη παροχή από άλλο φορέα."))
plant("NAME", "Ευαγγελία Ντόκου", "justified paragraph, bold")
plant("BIRTH_DATE", "23 Φεβρουαρίου 1979", "after \"ημερομηνία γέννησης\", the month in words")
plant("PHONE", "697 118 4025", "justified paragraph, after \"τηλέφωνο\", in groups")
plant("AMKA", "23027902468", "after \"Α.Μ.Κ.Α.\"")
plant("EMAIL", "evangelia.ntokou-karamanli@mailbox-larisas.gr", "justified paragraph, in brackets")
plant("DATE", "2019-09-15", "justified paragraph, ISO form after \"από\"")
body.append(table("T1", ["5.5cm", "5.5cm", "5.5cm"], [
    [field("Ημερομηνία γέννησης τέκνου", "2011-04-30"), field("Ημερομηνία αίτησης", "2025-03-14"),
     field("Τηλέφωνο σχολείου", "2410 627 384")]]))
plant("BIRTH_DATE", "2011-04-30", "on the line under its label, ISO form")
plant("DATE", "2025-03-14", "on the line under its label, ISO form")
plant("PHONE", "2410 627 384", "on the line under its label")
body.append(p("L", ""))
body.append(p("L", "Λάρισα, 14 Μαρτίου 2025"))
plant("DATE", "14 Μαρτίου 2025", "closing line, the month in words")
body.append(p("R", "Ο Δηλών"))
body.append(p("R", ""))
body.append(p("R", "Θεόδωρος Καραμανλής"))
plant("NAME", "Θεόδωρος Καραμανλής", "signature line, right-aligned")
footer = p("F", "Κέντρο Εξυπηρέτησης Πολιτών · Κύπρου 12, 412 23 Λάρισα · τηλ. 2410 580 900")
plant("ADDRESS", "Κύπρου 12", "page footer")
plant("POSTAL_CODE", "412 23", "page footer, after the street")
plant("PHONE", "2410 580 900", "page footer after \"τηλ.\"")

doc = document("DejaVu Serif", "10.5pt", "\n".join(body), footer, table_styles("T1", ["5.5cm", "5.5cm", "5.5cm"]))
open("p_d_declaration.fodt", "w", encoding="utf-8").write(doc)
with open("p_d_declaration.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
