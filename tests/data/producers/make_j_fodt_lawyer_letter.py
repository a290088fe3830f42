#!/usr/bin/python3
# Writes j_fodt_lawyer_letter.fodt, a lawyer's out-of-court demand for
# payment written in a word processor in a serif font of 10.5 pt: a
# letterhead of two borderless columns (the lawyer's name in bold capitals,
# bar, office address with postcode, phones, e-mail and ΑΦΜ at the left; the
# place and date and the debtor's name and address under "Προς:" at the
# right) over a rule, a bold centred title, justified paragraphs that name
# the creditor and the debtor with their particulars, the debt in figures
# (no-break space before "€") and its invoices' dates, the creditor's bank
# account by its IBAN on a line of its own in bold, and the signature; and
# its planted values. The script beside it exports it to PDF with
# LibreOffice Writer.
import json

from n_fodt import document, p, table, table_styles

NB = "\u00a0"
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


WIDTHS = ["8.3cm", "8.3cm"]
EXTRA = (table_styles("Head", WIDTHS)
         + '<style:style style:name="Sm" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0cm"/>'
           '<style:text-properties fo:font-size="9pt"/></style:style>'
           '<style:style style:name="SmR" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0cm" '
           'fo:text-align="end"/><style:text-properties fo:font-size="9.5pt"/></style:style>'
           '<style:style style:name="Big" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0cm"/>'
           '<style:text-properties fo:font-size="12pt" fo:font-weight="bold" fo:letter-spacing="0.04cm"/></style:style>'
           '<style:style style:name="Rule" style:family="paragraph"><style:paragraph-properties '
           'fo:border-bottom="1pt solid #000000" fo:margin-bottom="0.4cm"/></style:style>'
           '<style:style style:name="Acc" style:family="paragraph"><style:paragraph-properties fo:text-align="center" '
           'fo:margin-top="0.15cm" fo:margin-bottom="0.25cm"/><style:text-properties fo:font-weight="bold"/></style:style>')

left = [p("Big", "ΧΑΡΑΛΑΜΠΟΣ Ι. ΒΟΥΡΔΟΥΜΠΑΣ"),
        p("Sm", "Δικηγόρος παρ’ Αρείω Πάγω · Α.Μ. ΔΣΑ 21874"),
        p("Sm", "Ακαδημίας 39, 106 72 Αθήνα"),
        p("Sm", "Τηλ. 210 3619 447 · Κιν. 6932 508 114"),
        p("Sm", "x.vourdoumpas@dsa-mail.gr · ΑΦΜ 061583294")]
right = [p("SmR", "Αθήνα, 11 Δεκεμβρίου 2025"),
         p("SmR", ""),
         p("SmR", ("B", "Προς:")),
         p("SmR", "κ. Ευάγγελο Λαμπρόπουλο"),
         p("SmR", "Θησέως 118, 176 71 Καλλιθέα")]
plant("NAME", "ΧΑΡΑΛΑΜΠΟΣ Ι. ΒΟΥΡΔΟΥΜΠΑΣ", "letterhead, bold spaced capitals, a father's initial")
plant("ADDRESS", "Ακαδημίας 39", "letterhead's left column")
plant("POSTAL_CODE", "106 72", "letterhead after the street")
plant("PHONE", "210 3619 447", "letterhead after \"Τηλ.\"")
plant("PHONE", "6932 508 114", "letterhead after \"Κιν.\" on the same line")
plant("EMAIL", "x.vourdoumpas@dsa-mail.gr", "letterhead line, before the ΑΦΜ")
plant("AFM", "061583294", "letterhead line after \"ΑΦΜ\", a leading zero")
plant("DATE", "11 Δεκεμβρίου 2025", "right column after the place, the month written out")
plant("NAME", "Ευάγγελο Λαμπρόπουλο", "right column after \"κ.\", accusative")
plant("ADDRESS", "Θησέως 118", "right column under the name")
plant("POSTAL_CODE", "176 71", "right column after the street")
body = [table("Head", WIDTHS, [[left, right]]), p("Rule", ""),
        p("H", "ΕΞΩΔΙΚΗ ΟΧΛΗΣΗ ΚΑΙ ΠΡΟΣΚΛΗΣΗ ΓΙΑ ΕΞΟΦΛΗΣΗ"),
        p("J", "Ως πληρεξούσιος δικηγόρος της ", ("B", "Κυριακής Σαρρή"), " του Νικολάου, κατοίκου Ηλιούπολης, "
          "οδός Μαρίνου Αντύπα 64, Τ.Κ. 163 45, με Α.Φ.Μ. 117402950 (εφεξής «η εντολέας μου»), σας "
          "γνωστοποιώ τα ακόλουθα:"),
        p("J", "Δυνάμει των τιμολογίων παροχής υπηρεσιών της 18.04.2025 και της 27.06.2025 η εντολέας μου "
          f"σας παρέσχε υπηρεσίες λογιστικής υποστήριξης συνολικής αξίας 4.960,00{NB}€, από την οποία "
          f"έχετε καταβάλει μόνο 1.200,00{NB}€ την 02/07/2025. Παρά τις επανειλημμένες τηλεφωνικές "
          f"οχλήσεις της στο 6947 221 805, οφείλετε μέχρι σήμερα το υπόλοιπο των 3.760,00{NB}€."),
        p("J", "Κατόπιν τούτων σας καλώ όπως εντός δέκα (10) ημερών από την επίδοση της παρούσας καταβάλετε "
          "το ανωτέρω ποσό με κατάθεση στον λογαριασμό της εντολέως μου:"),
        p("Acc", "IBAN: GR40 0172 0210 0050 2104 6317 258 (Τράπεζα Πειραιώς)"),
        p("J", "άλλως θα προβώ σε κάθε νόμιμη ενέργεια για την είσπραξη της οφειλής, με τους νόμιμους τόκους "
          "υπερημερίας από την 27.07.2025 και τα δικαστικά έξοδα. Αντίγραφο της παρούσας κοινοποιείται και "
          "στην ηλεκτρονική σας διεύθυνση e.lampropoulos@otenet.gr."),
        p("L", ""),
        p("R", "Ο πληρεξούσιος δικηγόρος"),
        p("R", ""),
        p("R", "Χαράλαμπος Βουρδουμπάς")]
plant("NAME", "Κυριακής Σαρρή", "running text in bold after \"της\", genitive")
plant("NAME", "Νικολάου", "father's given name after \"του\", genitive")
plant("ADDRESS", "Μαρίνου Αντύπα 64", "running text after \"οδός\"")
plant("POSTAL_CODE", "163 45", "running text after \"Τ.Κ.\"")
plant("AFM", "117402950", "running text after \"Α.Φ.Μ.\"")
plant("DATE", "18.04.2025", "running text after \"της\", dots")
plant("DATE", "27.06.2025", "running text after \"της\", dots")
plant("AMOUNT", f"4.960,00{NB}€", "running text, a no-break space before \"€\"")
plant("AMOUNT", f"1.200,00{NB}€", "running text after \"μόνο\"")
plant("DATE", "02/07/2025", "running text after \"την\", slashes")
plant("PHONE", "6947 221 805", "running text after \"στο\"")
plant("AMOUNT", f"3.760,00{NB}€", "running text after \"των\"")
plant("IBAN", "GR40 0172 0210 0050 2104 6317 258", "bold centred line after \"IBAN:\", the bank after it")
plant("DATE", "27.07.2025", "running text after \"την\"")
plant("EMAIL", "e.lampropoulos@otenet.gr", "running text, a full stop after it")
plant("NAME", "Χαράλαμπος Βουρδουμπάς", "signature line at the right")
footer = p("F", "Ακαδημίας 39, 106 72 Αθήνα · τηλ. 210 3619 447")

doc = document("Nimbus Roman", "10.5pt", "\n".join(body), footer, EXTRA)
open("j_fodt_lawyer_letter.fodt", "w", encoding="utf-8").write(doc)
with open("j_fodt_lawyer_letter.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
