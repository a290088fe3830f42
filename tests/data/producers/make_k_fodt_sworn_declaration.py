#!/usr/bin/python3
# Writes k_fodt_sworn_declaration.fodt, a sworn declaration on the printed
# form of its kind filled in a word processor in a serif font: the form's
# particulars as a grid of boxes ruled in black, each small label in a box
# of its own beside the typed value (the given name and the surname in boxes
# apart, the parents' full names, a birth date with slashes, the identity
# card and the phone side by side, the town, the street, the number and the
# postcode in four boxes of one row, the e-mail beside a label wrapped over
# two lines), then the declaration's text in a box of its own with an ΑΦΜ,
# an ΑΜΚΑ, an IBAN, an amount and dates in it, the date and the declarant's
# name under it, and the form's notes in small print; and its planted
# values. The script beside it exports it to PDF with LibreOffice Writer.
import json
import random

from idlist_values import afm, iban, luhn_digit
from n_fodt import document, p

rng = random.Random(15105)
NB = "\u00a0"
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


WIDTHS = ["3.4cm", "3.2cm", "1.3cm", "3.4cm", "1.2cm", "1.3cm", "1.0cm", "1.8cm"]


def label(t, span=1):
    return (t, span, "Lab8")


def value(t, span=1):
    return (t, span, "Val")


def grid(rows):
    cols = "".join(f'<table:table-column table:style-name="TF.{k}"/>' for k in range(len(WIDTHS)))
    body = ""
    for r in rows:
        body += "<table:table-row>"
        for t, span, style in r:
            spanned = f' table:number-columns-spanned="{span}"' if span > 1 else ""
            body += (f'<table:table-cell table:style-name="Box"{spanned} office:value-type="string">'
                     f"{p(style, t)}</table:table-cell>" + "<table:covered-table-cell/>" * (span - 1))
        body += "</table:table-row>"
    return f'<table:table table:name="TF" table:style-name="TF">{cols}{body}</table:table>'


def boxed(paragraphs):
    return ('<table:table table:name="TD" table:style-name="TD"><table:table-column table:style-name="TD.0"/>'
            '<table:table-row><table:table-cell table:style-name="Box" office:value-type="string">'
            + "".join(paragraphs) + "</table:table-cell></table:table-row></table:table>")


EXTRA = ('<style:style style:name="Box" style:family="table-cell"><style:table-cell-properties '
         'fo:padding="0.06cm" fo:border="0.75pt solid #000000" style:vertical-align="middle"/></style:style>'
         '<style:style style:name="Lab8" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0cm"/>'
         '<style:text-properties fo:font-size="8pt"/></style:style>'
         '<style:style style:name="Val" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0cm"/>'
         '<style:text-properties fo:font-size="10.5pt"/></style:style>'
         '<style:style style:name="Note" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0.05cm" '
         'fo:text-align="justify"/><style:text-properties fo:font-size="7pt"/></style:style>'
         '<style:style style:name="Big" style:family="paragraph"><style:paragraph-properties fo:text-align="center" '
         'fo:margin-bottom="0.1cm"/><style:text-properties fo:font-size="16pt" fo:font-weight="bold"/></style:style>'
         '<style:style style:name="TF" style:family="table"><style:table-properties style:width="16.6cm" '
         'table:align="left" fo:margin-bottom="0.3cm"/></style:style>'
         + "".join(f'<style:style style:name="TF.{k}" style:family="table-column"><style:table-column-properties '
                   f'style:column-width="{w}"/></style:style>' for k, w in enumerate(WIDTHS))
         + '<style:style style:name="TD" style:family="table"><style:table-properties style:width="16.6cm" '
         'table:align="left"/></style:style><style:style style:name="TD.0" style:family="table-column">'
         '<style:table-column-properties style:column-width="16.6cm"/></style:style>')

own_afm = afm(rng)
body_amka = [int(c) for c in "210479"] + [rng.randint(0, 9) for _ in range(4)]
own_amka = "".join(map(str, body_amka)) + str(luhn_digit(body_amka))
own_iban = iban(rng)
body = [p("Big", "ΥΠΕΥΘΥΝΗ ΔΗΛΩΣΗ"),
        p("Ctr", "(άρθρο 8 Ν.1599/1986)"),
        p("Note", "Η ακρίβεια των στοιχείων που υποβάλλονται με αυτή τη δήλωση μπορεί να ελεγχθεί με βάση το "
          "αρχείο άλλων υπηρεσιών (άρθρο 8 παρ. 4 Ν. 1599/1986)."),
        grid([[label("ΠΡΟΣ(1):"), value("ΔΗΜΟ ΛΑΡΙΣΑΙΩΝ – Δ/ΝΣΗ ΚΟΙΝΩΝΙΚΗΣ ΠΡΟΣΤΑΣΙΑΣ", 7)],
              [label("Ο – Η Όνομα:"), value("Ελένη"), label("Επώνυμο:"), value("Μπαλτά", 5)],
              [label("Όνομα και Επώνυμο Πατέρα:"), value("Γεώργιος Μπαλτάς", 7)],
              [label("Όνομα και Επώνυμο Μητέρας:"), value("Αγλαΐα Ζήση", 7)],
              [label("Ημερομηνία γέννησης(2):"), value("21/04/1979", 7)],
              [label("Τόπος Γέννησης:"), value("Τύρναβος", 7)],
              [label("Αριθμός Δελτίου Ταυτότητας:"), value("ΑΙ 583201"), label("Τηλ:"), value("6974 332 580", 5)],
              [label("Τόπος Κατοικίας:"), value("Λάρισα"), label("Οδός:"), value("Παπαναστασίου"), label("Αριθ:"),
               value("73"), label("ΤΚ:"), value("412 22")],
              [label("Αρ. Τηλεομοιοτύπου (Fax):"), value("–"),
               label("Δ/νση Ηλεκτρ. Ταχυδρομείου (Email):", 2), value("e.balta79@gmail.com", 4)]])]
plant("NAME", "Ελένη", "given name alone in its box after \"Όνομα:\"")
plant("NAME", "Μπαλτά", "surname alone in its box after \"Επώνυμο:\"")
plant("NAME", "Γεώργιος Μπαλτάς", "father's full name in its box")
plant("NAME", "Αγλαΐα Ζήση", "mother's full name in its box")
plant("BIRTH_DATE", "21/04/1979", "box after \"Ημερομηνία γέννησης(2):\"")
plant("ADT", "ΑΙ 583201", "box after \"Αριθμός Δελτίου Ταυτότητας:\"")
plant("PHONE", "6974 332 580", "box after \"Τηλ:\"")
plant("ADDRESS", "Παπαναστασίου", "street alone in its box after \"Οδός:\", the number in a box apart")
plant("POSTAL_CODE", "412 22", "box after \"ΤΚ:\", last of its row")
plant("EMAIL", "e.balta79@gmail.com", "box after a label wrapped over two lines")
body.append(boxed([
    p("J", "Με ατομική μου ευθύνη και γνωρίζοντας τις κυρώσεις (3), που προβλέπονται από τις διατάξεις της "
      "παρ. 6 του άρθρου 22 του Ν. 1599/1986, δηλώνω ότι:"),
    p("J", f"α) είμαι άγαμη μητέρα ενός ανήλικου τέκνου, της Ιωάννας Μπαλτά, γεννηθείσας στις 17/10/2013, με "
      f"ΑΜΚΑ μου {own_amka} και ΑΦΜ {own_afm}·"),
    p("J", f"β) το συνολικό οικογενειακό εισόδημα του έτους 2024 ανήλθε σε 11.846,20{NB}€ και δεν έχω άλλα "
      "έσοδα πέραν όσων δηλώθηκαν·"),
    p("J", f"γ) το επίδομα να καταβάλλεται στον λογαριασμό με IBAN {own_iban}, του οποίου είμαι δικαιούχος."),
    p("R", "Ημερομηνία: 12/12/2025"),
    p("R", "Ο – Η Δηλ."),
    p("R", ""),
    p("R", "Ελένη Μπαλτά")]))
plant("NAME", "Ιωάννας Μπαλτά", "declaration's text, the child's name in the genitive")
plant("BIRTH_DATE", "17/10/2013", "declaration's text after \"γεννηθείσας στις\"")
plant("AMKA", own_amka, "declaration's text after \"ΑΜΚΑ μου\"")
plant("AFM", own_afm, "declaration's text after \"ΑΦΜ\"")
plant("AMOUNT", f"11.846,20 €", "declaration's text, no-break space before €")
plant("IBAN", own_iban, "declaration's text after \"IBAN\", grouped by four")
plant("DATE", "12/12/2025", "box's foot after \"Ημερομηνία:\", right-aligned")
plant("NAME", "Ελένη Μπαλτά", "signature line, right-aligned")
for note in ["(1) Αναγράφεται από τον ενδιαφερόμενο πολίτη ή Αρχή ή η Υπηρεσία του δημόσιου τομέα, που "
             "απευθύνεται η αίτηση.",
             "(2) Αναγράφεται ολογράφως.",
             "(3) «Όποιος εν γνώσει του δηλώνει ψευδή γεγονότα ή αρνείται ή αποκρύπτει τα αληθινά με έγγραφη "
             "υπεύθυνη δήλωση του άρθρου 8 τιμωρείται με φυλάκιση τουλάχιστον τριών μηνών.»"]:
    body.append(p("Note", note))
footer = p("F", "")

doc = document("Nimbus Roman", "10pt", "\n".join(body), footer, EXTRA)
open("k_fodt_sworn_declaration.fodt", "w", encoding="utf-8").write(doc)
with open("k_fodt_sworn_declaration.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
