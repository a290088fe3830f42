#!/usr/bin/python3
# Writes c5_fodt_family_status.fodt, a municipality's certificate of family
# status typed in a word processor in a serif face: the state's and the
# municipality's name at the left of the head, the protocol number and the
# day at the right, the title, the head of the family's particulars in a
# bordered table of bold labels and values (surname, given name, father's
# and mother's names, birth date and place, ΑΔΤ, ΑΦΜ, the home address and
# the postcode in cells of their own), a sentence naming him with his
# parents, the members of the family in a bordered table of full name,
# relation, birth date and ΑΔΤ, the purpose in a justified paragraph, and
# the registrar's name centred under the signature, and the municipality's
# address and phone in the page footer; and its planted values.
# The script beside it exports it to PDF with LibreOffice Writer.
import json

from n_fodt import document, p, table, table_styles

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def cell(*parts, style="L"):
    return [p(style, *parts)]


head = [[cell(("B", "ΕΛΛΗΝΙΚΗ ΔΗΜΟΚΡΑΤΙΑ")), cell("Αρ. πρωτ.: 4417/2025", style="R")],
        [cell("ΝΟΜΟΣ ΑΧΑΪΑΣ"), cell("Πάτρα, 09/12/2025", style="R")],
        [cell(("B", "ΔΗΜΟΣ ΠΑΤΡΕΩΝ")), cell("", style="R")],
        [cell("Ληξιαρχείο και Δημοτολόγιο"), cell("", style="R")]]
plant("DATE", "09/12/2025", "head at the right after the place and a comma")

person = [("Επώνυμο", "ΚΑΡΥΔΗΣ", "NAME", "bordered table, bold label at the left, the value at the right"),
          ("Όνομα", "ΣΤΕΡΓΙΟΣ", "NAME", "bordered table, the given name"),
          ("Όνομα πατέρα", "ΑΝΑΣΤΑΣΙΟΣ", "NAME", "bordered table, the father's name"),
          ("Όνομα μητέρας", "ΠΑΡΑΣΚΕΥΗ", "NAME", "bordered table, the mother's name"),
          ("Ημερομηνία γέννησης", "14/03/1979", "BIRTH_DATE", "bordered table, after its label"),
          ("Τόπος γέννησης", "Αίγιο Αχαΐας", None, ""),
          ("Αριθμός Δελτίου Ταυτότητας", "ΑΚ 527903", "ADT", "bordered table, two letters and six figures"),
          ("Α.Φ.Μ.", "143802651", "AFM", "bordered table, after the dotted label"),
          ("Διεύθυνση κατοικίας", "Ερμού 96", "ADDRESS", "bordered table, street and number"),
          ("Ταχυδρομικός κώδικας", "262 21", "POSTAL_CODE", "bordered table, a cell of its own"),
          ("Δημοτολόγιο / Αρ. μερίδας", "Πατρέων / 11824", None, "")]
person_rows = [[cell(("B", label)), cell(value)] for label, value, _, _ in person]
for _, value, kind, how in person:
    if kind:
        plant(kind, value, how)

sentence = ("Πιστοποιείται ότι ο ΚΑΡΥΔΗΣ ΣΤΕΡΓΙΟΣ του Αναστασίου και της Παρασκευής, κάτοικος Πατρών, "
            "οδός Ερμού 96, είναι εγγεγραμμένος στο δημοτολόγιο του Δήμου Πατρέων και η οικογένειά του "
            "αποτελείται από τα παρακάτω μέλη:")
plant("NAME", "Αναστασίου", "running text after \"του\", the father's name in the genitive")
plant("NAME", "Παρασκευής", "running text after \"της\", the mother's name in the genitive")

members = [("ΚΑΡΥΔΗΣ ΣΤΕΡΓΙΟΣ", "Αιτών", "14/03/1979", "ΑΚ 527903"),
           ("ΜΠΑΛΑΦΑ ΘΕΟΔΩΡΑ", "Σύζυγος", "02/10/1982", "Φ 361748"),
           ("ΚΑΡΥΔΗΣ ΑΝΔΡΕΑΣ", "Τέκνο", "27/05/2011", "ΑΗ 804216"),
           ("ΚΑΡΥΔΗ ΧΡΙΣΤΙΝΑ", "Τέκνο", "19/01/2016", "—")]
member_rows = [[cell(("B", t)) for t in ("Ονοματεπώνυμο", "Σχέση", "Ημ. γέννησης", "Α.Δ.Τ.")]]
for name, relation, born, adt in members:
    member_rows.append([cell(name), cell(relation), cell(born, style="Ctr"), cell(adt, style="Ctr")])
    plant("NAME", name, "members' table, surname first in capitals")
    plant("BIRTH_DATE", born, "members' table, a centred cell")
    if adt != "—":
        plant("ADT", adt, "members' table, a centred cell")

body = [table("TH", ["9.0cm", "7.6cm"], head, cell="CN"),
        p("L", ""),
        p("H", "ΠΙΣΤΟΠΟΙΗΤΙΚΟ ΟΙΚΟΓΕΝΕΙΑΚΗΣ ΚΑΤΑΣΤΑΣΗΣ"),
        table("TP", ["6.6cm", "10.0cm"], person_rows),
        p("L", ""),
        p("J", sentence),
        table("TM", ["6.4cm", "3.2cm", "3.5cm", "3.5cm"], member_rows),
        p("L", ""),
        p("J", "Το παρόν πιστοποιητικό χορηγείται ύστερα από αίτηση του ενδιαφερομένου για την "
          "υποβολή του στην αρμόδια υπηρεσία για την καταβολή του επιδόματος στέγασης και δεν ισχύει "
          "για άλλη χρήση. Η αίτηση υποβλήθηκε ηλεκτρονικά στις 05/12/2025."),
        p("L", ""),
        p("Ctr", "Με εντολή Δημάρχου"),
        p("Ctr", "Ο Ληξίαρχος"),
        p("L", ""),
        p("Ctr", ("B", "Ευάγγελος Σκουλούδης"))]
plant("DATE", "05/12/2025", "justified paragraph after \"στις\"")
plant("NAME", "Ευάγγελος Σκουλούδης", "centred and bold under the signature lines")
footer = p("F", "Δήμος Πατρέων · Μαιζώνος 108, 262 21 Πάτρα · τηλ. 2613 610 482")
plant("ADDRESS", "Μαιζώνος 108", "page footer after a middle dot")
plant("PHONE", "2613 610 482", "page footer after \"τηλ.\"")
extra = (table_styles("TH", ["9.0cm", "7.6cm"]) + table_styles("TP", ["6.6cm", "10.0cm"]) +
         table_styles("TM", ["6.4cm", "3.2cm", "3.5cm", "3.5cm"]) +
         # The head stands without borders over the bordered tables.
         '<style:style style:name="CN" style:family="table-cell">'
         '<style:table-cell-properties fo:padding="0.04cm" fo:border="none"/></style:style>')
doc = document("DejaVu Serif", "10pt", "\n".join(body), footer, extra, cell_border="0.5pt solid #000000")
open("c5_fodt_family_status.fodt", "w", encoding="utf-8").write(doc)
with open("c5_fodt_family_status.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
