#!/usr/bin/python3
# Writes k_fodt_discharge_note.fodt, a hospital's note of discharge written
# in a word processor in a sans font of 9.5 pt: the hospital's letterhead in
# bold capitals with the clinic's phone, a protocol number and date at the
# right, the patient's particulars in a table ruled in black of four columns
# (a bold label and its value, twice a row: name, register number, father's
# name, birth date, ΑΜΚΑ, identity card, address, postcode, phone, insurer,
# dates of admission and of discharge), justified paragraphs of the history
# and the treatment with dates written with dots, the doctors' names at the
# foot and a page footer with the hospital's address, phone and e-mail; and
# its planted values. The script beside it exports it to PDF with
# LibreOffice Writer.
import json
import random

from idlist_values import luhn_digit
from n_fodt import document, p

rng = random.Random(15104)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def amka_of(ddmmyy):
    body = [int(c) for c in ddmmyy] + [rng.randint(0, 9) for _ in range(4)]
    return "".join(map(str, body)) + str(luhn_digit(body))


def ruled_table(name, widths, rows):
    cols = "".join(f'<table:table-column table:style-name="{name}.{k}"/>' for k in range(len(widths)))
    body = ""
    for r in rows:
        body += "<table:table-row>"
        for k, value in enumerate(r):
            para = p("Cell", ("B", value)) if k % 2 == 0 else p("Cell", value)
            body += f'<table:table-cell table:style-name="Box" office:value-type="string">{para}</table:table-cell>'
        body += "</table:table-row>"
    return f'<table:table table:name="{name}" table:style-name="{name}">{cols}{body}</table:table>'


WIDTHS = ["3.0cm", "5.3cm", "2.9cm", "5.4cm"]
EXTRA = ('<style:style style:name="Box" style:family="table-cell"><style:table-cell-properties '
         'fo:padding="0.07cm" fo:border="0.5pt solid #000000"/></style:style>'
         '<style:style style:name="Cell" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0cm"/>'
         '<style:text-properties fo:font-size="9pt"/></style:style>'
         '<style:style style:name="Head" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0cm"/>'
         '<style:text-properties fo:font-size="11pt" fo:font-weight="bold"/></style:style>'
         '<style:style style:name="Small" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0cm"/>'
         '<style:text-properties fo:font-size="8pt"/></style:style>'
         '<style:style style:name="T1" style:family="table"><style:table-properties style:width="16.6cm" '
         'table:align="left" fo:margin-bottom="0.35cm"/></style:style>'
         + "".join(f'<style:style style:name="T1.{k}" style:family="table-column"><style:table-column-properties '
                   f'style:column-width="{w}"/></style:style>' for k, w in enumerate(WIDTHS)))

patient_amka = amka_of("080352")
body = [p("Head", "ΓΕΝΙΚΟ ΝΟΣΟΚΟΜΕΙΟ ΤΡΙΚΑΛΩΝ"),
        p("Small", "Β΄ ΠΑΘΟΛΟΓΙΚΗ ΚΛΙΝΙΚΗ · Διευθυντής: Αναστάσιος Μπακόλας"),
        p("Small", "Γραμματεία κλινικής: 24310 21458"),
        p("R", "Αρ. πρωτ.: 6142/Π2 · Τρίκαλα, 21.11.2025"),
        p("H", "ΕΝΗΜΕΡΩΤΙΚΟ ΣΗΜΕΙΩΜΑ ΕΞΟΔΟΥ")]
plant("NAME", "Αναστάσιος Μπακόλας", "letterhead after \"Διευθυντής:\", small")
plant("PHONE", "24310 21458", "letterhead after its label, a five-figure area code")
plant("DATE", "21.11.2025", "protocol line after the place, dots")
body.append(ruled_table("T1", WIDTHS, [
    ["Ονοματεπώνυμο", "ΤΣΙΟΥΜΑΣ ΒΗΣΣΑΡΙΩΝ", "Αρ. Μητρώου", "25/008812"],
    ["Πατρώνυμο", "Ευθύμιος", "Ημ. γέννησης", "08/03/1952"],
    ["Α.Μ.Κ.Α.", patient_amka, "Α.Δ.Τ.", "Λ 447109"],
    ["Διεύθυνση", "Ασκληπιού 19, Καλαμπάκα", "Τ.Κ.", "422 00"],
    ["Τηλέφωνο", "24320 77305 / 6977 418 203", "Ασφαλιστικός φορέας", "ΕΟΠΥΥ – ΕΦΚΑ"],
    ["Ημ. εισαγωγής", "14/11/2025", "Ημ. εξόδου", "21/11/2025"]]))
plant("NAME", "ΤΣΙΟΥΜΑΣ ΒΗΣΣΑΡΙΩΝ", "ruled box after the bold label, capitals, surname first")
plant("NAME", "Ευθύμιος", "father's given name alone in its box")
plant("BIRTH_DATE", "08/03/1952", "ruled box after \"Ημ. γέννησης\"")
plant("AMKA", patient_amka, "ruled box after \"Α.Μ.Κ.Α.\"")
plant("ADT", "Λ 447109", "ruled box after \"Α.Δ.Τ.\", one letter of the old series")
plant("ADDRESS", "Ασκληπιού 19", "ruled box, the town after a comma")
plant("POSTAL_CODE", "422 00", "ruled box after \"Τ.Κ.\"")
plant("PHONE", "24320 77305", "ruled box, a landline before a slash")
plant("PHONE", "6977 418 203", "ruled box, a mobile after a slash")
plant("DATE", "14/11/2025", "admission date in its box")
plant("DATE", "21/11/2025", "discharge date in its box")
body.append(p("J", ("B", "Διάγνωση: "), "Πνευμονία κοινότητας δεξιού κάτω λοβού. Σακχαρώδης διαβήτης τύπου 2."))
body.append(p("J", ("B", "Ιστορικό: "), "Ο ασθενής προσήλθε στο ΤΕΠ στις 14.11.2025 με πυρετό έως 38,9 °C, βήχα "
              "και δύσπνοια από τριημέρου. Συνοδευόταν από την κόρη του, Αικατερίνη Τσιουμά (τηλ. 6945 120 876), "
              "η οποία ορίστηκε πρόσωπο επικοινωνίας. Από το ατομικό αναμνηστικό αναφέρεται αορτοστεφανιαία "
              "παράκαμψη στις 03.05.2017."))
plant("DATE", "14.11.2025", "running text after \"στις\", dots")
plant("NAME", "Αικατερίνη Τσιουμά", "running text after \"την κόρη του,\"")
plant("PHONE", "6945 120 876", "running text in parentheses after \"τηλ.\"")
plant("DATE", "03.05.2017", "running text after \"στις\", dots")
body.append(p("J", ("B", "Θεραπεία – οδηγίες: "), "Αντιβιοτική αγωγή για επτά ημέρες ακόμη, έλεγχος γενικής αίματος "
              "και ακτινογραφία θώρακος σε δέκα ημέρες. Επανεξέταση στα εξωτερικά ιατρεία της κλινικής την "
              "02.12.2025, ώρα 10:30."))
plant("DATE", "02.12.2025", "running text after \"την\", a time after it")
body.append(p("L", ""))
body.append(p("R", "Ο θεράπων ιατρός"))
body.append(p("R", "Κλεάνθης Ντόκος, Επιμελητής Α΄"))
plant("NAME", "Κλεάνθης Ντόκος", "signature block, the rank after a comma")
footer = p("F", "Γ.Ν. Τρικάλων · Καρδίτσης 56, 421 31 Τρίκαλα · τηλ. 24313 50100 · pathologiki2@hospital-trikala.gr")
plant("ADDRESS", "Καρδίτσης 56", "page footer")
plant("POSTAL_CODE", "421 31", "page footer after the street")
plant("PHONE", "24313 50100", "page footer after \"τηλ.\"")
plant("EMAIL", "pathologiki2@hospital-trikala.gr", "page footer, last")

doc = document("Nimbus Sans", "9.5pt", "\n".join(body), footer, EXTRA)
open("k_fodt_discharge_note.fodt", "w", encoding="utf-8").write(doc)
with open("k_fodt_discharge_note.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
