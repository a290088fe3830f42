#!/usr/bin/python3
# Writes p_c_sale.fodt, a contract of sale of a car written in a word
# processor: justified serif paragraphs that name each party after its
# article with the father's name after it, a party named again after its role
# word ("η αγοράστρια ..."), a witness after a role label and its colon, the
# price with a no-break space before "€", and a borderless signature table
# whose upper cells hold the parties' roles in capitals and whose lower cells
# hold their names; and its planted values. The script beside it exports it
# to PDF with LibreOffice Writer.
import json
import random

from idlist_values import afm
from n_fodt import document, p, table, table_styles

NB = "\u00a0"
rng = random.Random(6113)
seller_afm, buyer_afm = afm(rng), afm(rng)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


body = [p("H", "ΣΥΜΦΩΝΗΤΙΚΟ ΠΩΛΗΣΗΣ ΜΕΤΑΧΕΙΡΙΣΜΕΝΟΥ ΟΧΗΜΑΤΟΣ")]
body.append(p("J", "Στη Λάρισα σήμερα, 12 Ιουνίου 2025, οι κάτωθι συμβαλλόμενοι:"))
plant("DATE", "12 Ιουνίου 2025", "justified paragraph, the month in words")
body.append(p("J", "1) Ο ", ("B", "Χαράλαμπος Σταμάτης"), " του Ιωάννη, κάτοικος Λάρισας, οδός Παπαναστασίου "
              f"84, Τ.Κ. 412 22, με Α.Φ.Μ. {seller_afm}, ως πωλητής, και"))
plant("NAME", "Χαράλαμπος Σταμάτης", "after the article, bold, the surname a given name's form")
plant("NAME", "Ιωάννη", "father's name after \"του\"")
plant("ADDRESS", "Παπαναστασίου 84", "after \"οδός\"")
plant("POSTAL_CODE", "412 22", "after \"Τ.Κ.\"")
plant("AFM", seller_afm, "after \"Α.Φ.Μ.\"")
body.append(p("J", "2) Η ", ("B", "Ευαγγελία Μανώλη"), " του Παναγιώτη, κάτοικος Τυρνάβου, οδός Αμπελακίων "
              f"9, Τ.Κ. 401 00, με Α.Φ.Μ. {buyer_afm}, ως αγοράστρια,"))
plant("NAME", "Ευαγγελία Μανώλη", "after the article, bold, the surname a given name's form")
plant("NAME", "Παναγιώτη", "father's name after \"του\"")
plant("ADDRESS", "Αμπελακίων 9", "after \"οδός\"")
plant("POSTAL_CODE", "401 00", "after \"Τ.Κ.\"")
plant("AFM", buyer_afm, "after \"Α.Φ.Μ.\"")
body.append(p("J", "συμφώνησαν τα εξής:"))
body.append(p("J", ("B", "1. Αντικείμενο. "), "Ο πωλητής πωλεί στην αγοράστρια το επιβατικό όχημα με αριθμό "
              "κυκλοφορίας ΡΙΧ 4821, όπως αυτό βρίσκεται σήμερα."))
body.append(p("J", ("B", "2. Τίμημα. "), f"Το τίμημα ορίζεται σε 6.300,00{NB}€, το οποίο η αγοράστρια Ευαγγελία "
              "Μανώλη κατέβαλε σήμερα με τραπεζική μεταφορά."))
plant("AMOUNT", "6.300,00 €", "justified paragraph, no-break space before €")
plant("NAME", "Ευαγγελία Μανώλη", "after the role word, the name wrapped over a line break or not")
body.append(p("J", "Μάρτυρας: Σπυρίδων Κουκουλάκης, κάτοικος Λάρισας."))
plant("NAME", "Σπυρίδων Κουκουλάκης", "after a role label and its colon")
body.append(p("J", "Συντάκτρια: Εύα Σιδέρη, δικηγόρος Λάρισας."))
plant("NAME", "Εύα Σιδέρη", "after a role label and its colon, a short given name")
sign = table("T1", ["8.3cm", "8.3cm"], [
    [[p("Ctr", ("B", "Ο ΠΩΛΗΤΗΣ"))], [p("Ctr", ("B", "Η ΑΓΟΡΑΣΤΡΙΑ"))]],
    [[p("Ctr", ""), p("Ctr", ""), p("Ctr", "Χαράλαμπος Σταμάτης")],
     [p("Ctr", ""), p("Ctr", ""), p("Ctr", "Ευαγγελία Μανώλη")]]])
plant("NAME", "Χαράλαμπος Σταμάτης", "signature table, left cell, centred")
plant("NAME", "Ευαγγελία Μανώλη", "signature table, right cell, centred")
body.append(sign)
footer = p("F", "Γραφείο μεταβιβάσεων ΘΕΣΣΑΛΙΑ · τηλ. 2410 531 207")
plant("PHONE", "2410 531 207", "page footer after \"τηλ.\"")

doc = document("DejaVu Serif", "10pt", "\n".join(body), footer, table_styles("T1", ["8.3cm", "8.3cm"]))
open("p_c_sale.fodt", "w", encoding="utf-8").write(doc)
with open("p_c_sale.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
