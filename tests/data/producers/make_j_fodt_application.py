#!/usr/bin/python3
# Writes j_fodt_application.fodt, a citizen's application to a municipality
# typed in a word processor in a sans font of 10 pt on the common two-column
# form: a section of two columns with a rule between them, the left one
# under the bold title "ΑΙΤΗΣΗ" listing the applicant's particulars as a
# label, a colon and the value (surname, given name, father's name, birth
# date, identity card, ΑΦΜ, street, postcode, town, phones, e-mail), the
# right one under "ΠΡΟΣ:" the addressee and the request in justified
# paragraphs with a property's address, an earlier protocol's date and an
# amount paid, then the place and date and the signature; and its planted
# values. The script beside it exports it to PDF with LibreOffice Writer.
import json

from n_fodt import document, p

NB = "\u00a0"
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


EXTRA = ('<style:style style:name="Two" style:family="section"><style:section-properties>'
         '<style:columns fo:column-count="2" fo:column-gap="1.2cm">'
         '<style:column-sep style:width="0.5pt" style:color="#000000" style:height="100%" style:style="solid"/>'
         '</style:columns></style:section-properties></style:style>'
         '<style:style style:name="Ti" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0.3cm"/>'
         '<style:text-properties fo:font-size="14pt" fo:font-weight="bold"/></style:style>'
         '<style:style style:name="Fld" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0.2cm"/>'
         '</style:style>'
         '<style:style style:name="Brk" style:family="paragraph"><style:paragraph-properties fo:break-before="column"/>'
         '<style:text-properties fo:font-size="14pt" fo:font-weight="bold"/></style:style>')

fields = [("ΕΠΩΝΥΜΟ", "ΧΑΤΖΗΓΕΩΡΓΙΟΥ", "NAME", "value after the label and a colon, capitals"),
          ("ΟΝΟΜΑ", "Πολυξένη", "NAME", "given name alone after its label"),
          ("ΠΑΤΡΩΝΥΜΟ", "Στυλιανός", "NAME", "father's given name after its label"),
          ("ΗΜ. ΓΕΝΝΗΣΗΣ", "06/10/1972", "BIRTH_DATE", "after its label, slashes"),
          ("Α.Δ.Τ.", "ΑΖ 519374", "ADT", "after \"Α.Δ.Τ.:\", a series of two letters"),
          ("Α.Φ.Μ.", "038194620", "AFM", "after \"Α.Φ.Μ.:\", a leading zero"),
          ("ΟΔΟΣ – ΑΡΙΘΜΟΣ", "Πλαστήρα 27", "ADDRESS", "after its label with a dash"),
          ("Τ.Κ.", "851 00", "POSTAL_CODE", "after \"Τ.Κ.:\" on a line of its own"),
          ("ΠΟΛΗ", "Ρόδος", None, None),
          ("ΤΗΛ. ΟΙΚΙΑΣ", "22410 63 582", "PHONE", "after its label, a five-figure area code"),
          ("ΚΙΝΗΤΟ", "6946 392 017", "PHONE", "after \"ΚΙΝΗΤΟ:\""),
          ("E-MAIL", "p.chatzigeorgiou@yahoo.gr", "EMAIL", "after \"E-MAIL:\"")]
section = [p("Ti", "ΑΙΤΗΣΗ")]
for label, value, kind, how in fields:
    section.append(p("Fld", ("B", f"{label}: "), value))
    if kind:
        plant(kind, value, how)
section.append(p("Fld", ("B", "ΘΕΜΑ: "), "Επιστροφή αχρεωστήτως καταβληθέντων τελών"))
section.append(p("Brk", "ΠΡΟΣ:"))
section.append(p("L", "ΔΗΜΟ ΡΟΔΟΥ"))
section.append(p("L", "Διεύθυνση Οικονομικών Υπηρεσιών – Τμήμα Εσόδων"))
section.append(p("L", ""))
section.append(p("J", "Παρακαλώ να μου επιστραφεί το ποσό των 186,40" + NB + "€, το οποίο κατέβαλα εις διπλούν "
                 "στις 14/10/2025 για τέλη καθαριότητας και φωτισμού του ακινήτου μου επί της οδού "
                 "Αμμοχώστου 12 στη Ρόδο."))
section.append(p("J", "Σχετικά με την υπ’ αριθ. 18422 αίτησή μου της 03-11-2025, σας γνωστοποιώ ότι το ποσό "
                 "μπορεί να κατατεθεί στον λογαριασμό μου με IBAN GR45 0260 4810 0002 3010 1487 652, "
                 "δικαιούχος Πολυξένη Χατζηγεωργίου."))
section.append(p("L", ""))
section.append(p("L", "Συνημμένα: αντίγραφα δύο αποδείξεων πληρωμής."))
section.append(p("L", ""))
section.append(p("Ctr", "Ρόδος, 28/11/2025"))
section.append(p("Ctr", "Η αιτούσα"))
section.append(p("L", ""))
section.append(p("Ctr", "Πολυξένη Χατζηγεωργίου"))
plant("AMOUNT", "186,40" + NB + "€", "right column's running text after \"των\"")
plant("DATE", "14/10/2025", "running text after \"στις\"")
plant("ADDRESS", "Αμμοχώστου 12", "running text after \"επί της οδού\"")
plant("DATE", "03-11-2025", "running text after \"της\", dashes")
plant("IBAN", "GR45 0260 4810 0002 3010 1487 652", "running text after \"IBAN\", grouped by four")
plant("NAME", "Πολυξένη Χατζηγεωργίου", "running text after \"δικαιούχος\"")
plant("DATE", "28/11/2025", "place and date over the signature")
body = ['<text:section text:style-name="Two" text:name="Form">' + "".join(section) + "</text:section>"]
footer = p("F", "")

doc = document("Liberation Sans", "10pt", "\n".join(body), footer, EXTRA)
open("j_fodt_application.fodt", "w", encoding="utf-8").write(doc)
with open("j_fodt_application.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
