#!/usr/bin/python3
# Writes c9_fodt_application.fodt, a citizen's application to a
# municipality typed in a word processor in a sans face: the addressee at
# the right, the title, the applicant's particulars as labels with a colon, a
# tab stop and the value after it on lines of their own (surname, given name,
# father's name, ΑΔΤ, ΑΦΜ, tax office, street, postcode, town, phone,
# e-mail), the request in a justified paragraph naming a plot's street, and
# the place, the day and a signature line with the applicant's name under
# it; and its planted values. The script beside it exports it to PDF with
# LibreOffice Writer.
import json
import random
from xml.sax.saxutils import escape

from idlist_values import afm

from n_fodt import document, p

rng = random.Random(61174)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def field(label, value):
    return f'<text:p text:style-name="Tb">{escape(label)}<text:tab/>{escape(value)}</text:p>'


tax = afm(rng)
particulars = [("Επώνυμο:", "ΚΑΡΑΘΑΝΑΣΗ", "NAME"), ("Όνομα:", "ΑΛΚΗΣΤΙΣ", "NAME"),
               ("Πατρώνυμο:", "ΕΥΡΙΠΙΔΗΣ", "NAME"), ("ΑΔΤ:", "ΑΗ 471925", "ADT"), ("ΑΦΜ:", tax, "AFM"),
               ("Δ.Ο.Υ.:", "Λάρισας", "TAX_OFFICE"), ("Διεύθυνση:", "Παπαναστασίου 138", "ADDRESS"),
               ("Τ.Κ.:", "412 22", "POSTAL_CODE"), ("Πόλη:", "Λάρισα", None),
               ("Τηλέφωνο:", "6948 215 730", "PHONE"), ("e-mail:", "alk.karathanasi@hotmail.com", "EMAIL")]
body = [p("R", "ΠΡΟΣ: Δήμο Λαρισαίων"),
        p("R", "Διεύθυνση Πολεοδομίας"),
        p("L", ""),
        p("H", "ΑΙΤΗΣΗ"),
        p("L", ("B", "Στοιχεία αιτούσας"))]
for label, value, kind in particulars:
    body.append(field(label, value))
    if kind:
        plant(kind, value, f"after \"{label}\" and a tab stop, a line of its own")
body += [p("L", ""),
         p("J", "Παρακαλώ να μου χορηγήσετε βεβαίωση για τη ρυμοτομική γραμμή του οικοπέδου μου επί της "
           "οδού Ηπείρου 47 στη Λάρισα, το οποίο περιήλθε σε εμένα με το συμβόλαιο 5.318/2019, "
           "προκειμένου να υποβάλω αίτηση για άδεια δόμησης. Συνημμένα υποβάλλω τοπογραφικό διάγραμμα "
           "και αντίγραφο του συμβολαίου."),
         p("L", ""),
         p("R", "Λάρισα, 12/11/2025"),
         p("R", "Η αιτούσα"),
         p("R", ""),
         p("R", "………………………………"),
         p("R", "Άλκηστις Καραθανάση")]
plant("ADDRESS", "Ηπείρου 47", "the request's paragraph after \"επί της οδού\"")
plant("DATE", "12/11/2025", "the place and day over the signature line")
plant("NAME", "Άλκηστις Καραθανάση", "under the signature line, mixed case")
EXTRA = ('<style:style style:name="Tb" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0.14cm">'
         '<style:tab-stops><style:tab-stop style:position="3.8cm"/></style:tab-stops>'
         '</style:paragraph-properties></style:style>')
doc = document("DejaVu Sans", "10.5pt", "\n".join(body), p("F", "Δήμος Λαρισαίων · Πρωτόκολλο"), EXTRA)
open("c9_fodt_application.fodt", "w", encoding="utf-8").write(doc)
with open("c9_fodt_application.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
