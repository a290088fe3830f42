#!/usr/bin/python3
# Writes r_fodt_relocation.fodt, a notice of a change of address written in a
# word processor: sans-serif paragraphs, justified and ragged, in which the
# line ends fall after the hyphens of two e-mails (one in its local part, one
# in its domain), dates whose month is shortened to three letters (with and
# without a full stop, in capitals too), and roads whose names open with
# their kind and join two towns with a hyphen; and its planted values. The
# script beside it exports it to PDF with LibreOffice Writer.
import json

from n_fodt import document, p

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


body = [p("H", "ΓΝΩΣΤΟΠΟΙΗΣΗ ΑΛΛΑΓΗΣ ΔΙΕΥΘΥΝΣΗΣ")]
body.append(p("R", "Πάτρα, 5 Ιαν 2026"))
plant("DATE", "5 Ιαν 2026", "right-aligned line, the month shortened without a full stop")
body.append(p("J", "Η υπογράφουσα ", ("B", "Σταυρούλα Παπαγεωργίου"), ", κάτοικος μέχρι σήμερα "
              "Εθνική Οδός Αθηνών-Λαμίας 45, 145 64 Κηφισιά, σας γνωστοποιώ ότι από 1 ΣΕΠΤ. 2025 "
              "η κατοικία μου μεταφέρθηκε. Για κάθε ενημέρωση γράψτε μου στο stavroula.papa-"
              "georgiou@kalavrita-net.gr ή τηλεφωνήστε στο 6937 204 518."))
plant("NAME", "Σταυρούλα Παπαγεωργίου", "justified paragraph, bold")
plant("ADDRESS", "Εθνική Οδός Αθηνών-Λαμίας 45", "justified paragraph, the road's kind before Οδός")
plant("POSTAL_CODE", "145 64", "after the street and a comma")
plant("DATE", "1 ΣΕΠΤ. 2025", "justified paragraph, the month in capitals, four letters and a full stop")
plant("EMAIL", "stavroula.papa-georgiou@kalavrita-net.gr", "justified paragraph")
plant("PHONE", "6937 204 518", "justified paragraph, in groups")
body.append(p("L", "Νέα διεύθυνση: Παλαιά Εθνική Οδός Πατρών-Πύργου 112, 263 35 Πάτρα. Η σύμβαση "
              "παροχής ισχύει έως 30 Ιούν. 2026 και ο λογαριασμός αποστέλλεται πλέον στο e-mail "
              "του συζύγου μου, ο οποίος τον εξοφλεί πάντα: dimitris.k@mail.achaia-"
              "online.gr, με κοινοποίηση στο γραφείο μας."))
plant("ADDRESS", "Παλαιά Εθνική Οδός Πατρών-Πύργου 112", "ragged paragraph, after \"Νέα διεύθυνση:\"")
plant("POSTAL_CODE", "263 35", "after the street and a comma")
plant("DATE", "30 Ιούν. 2026", "ragged paragraph, the month shortened with a full stop")
plant("EMAIL", "dimitris.k@mail.achaia-online.gr", "ragged paragraph, the domain cut after its hyphen")
body.append(p("L", ""))
body.append(p("R", "Η δηλούσα"))
body.append(p("R", ""))
body.append(p("R", "Σταυρούλα Παπαγεωργίου"))
plant("NAME", "Σταυρούλα Παπαγεωργίου", "signature line, right-aligned")
footer = p("F", "Υπηρεσία Εξυπηρέτησης · Κορίνθου 214, 262 23 Πάτρα · 12 Δεκ 2025")
plant("ADDRESS", "Κορίνθου 214", "page footer")
plant("POSTAL_CODE", "262 23", "page footer, after the street")
plant("DATE", "12 Δεκ 2025", "page footer, the month shortened")

doc = document("DejaVu Sans", "11pt", "\n".join(body), footer)
open("r_fodt_relocation.fodt", "w", encoding="utf-8").write(doc)
with open("r_fodt_relocation.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
