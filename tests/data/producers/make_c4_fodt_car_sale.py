#!/usr/bin/python3
# Writes c4_fodt_car_sale.fodt, a private agreement for the sale of a used
# car typed in a word processor in a sans face: the heading, the place and
# date in the opening sentence, the seller's and the buyer's particulars in
# justified running text (full name, father's name, home address with the
# postcode, ΑΔΤ, ΑΦΜ and tax office, a phone), the car's particulars in a
# borderless table of bold labels and values, the price in figures and words
# and the seller's IBAN it is paid into in running text, numbered terms, and
# the two signatures side by side with the names under them; and its planted
# values. The script beside it exports it to PDF with LibreOffice Writer.
import json

from n_fodt import document, p, table, table_styles

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def cell(*parts, style="L"):
    return [p(style, *parts)]


seller = "Παναγιώτης Ρηγόπουλος"
buyer = "Ευδοκία Καλογεροπούλου"
opening = ("Στον Πειραιά σήμερα, 19/11/2025, ημέρα Τετάρτη, οι παρακάτω συμβαλλόμενοι:")
party_a = (f"Α. {seller} του Ιωάννη, κάτοικος Πειραιά, οδός Ηρώων Πολυτεχνείου 88, Τ.Κ. 185 36, "
           "κάτοχος του Δ.Α.Τ. ΑΜ 604218, με Α.Φ.Μ. 127394859 της Δ.Ο.Υ. Α΄ Πειραιά, τηλ. 6972 340 861, "
           "εφεξής «ο πωλητής», και")
party_b = (f"Β. {buyer} του Μιχαήλ, κάτοικος Νίκαιας, οδός Πέτρου Ράλλη 412, Τ.Κ. 184 54, "
           "κάτοχος του Δ.Α.Τ. Χ 773015, με Α.Φ.Μ. 064918276 της Δ.Ο.Υ. Νίκαιας, τηλ. 210 4927 306, "
           "εφεξής «η αγοράστρια»,")
plant("DATE", "19/11/2025", "opening sentence after \"σήμερα,\"")
for who, how in ((seller, "seller's paragraph, after \"Α.\""), (buyer, "buyer's paragraph, after \"Β.\"")):
    plant("NAME", who, f"justified running text, the {how}")
plant("NAME", "Ιωάννη", "running text after \"του\", the seller's father's name")
plant("ADDRESS", "Ηρώων Πολυτεχνείου 88", "running text after \"οδός\"")
plant("POSTAL_CODE", "185 36", "running text after \"Τ.Κ.\"")
plant("ADT", "ΑΜ 604218", "running text after \"Δ.Α.Τ.\", two letters")
plant("AFM", "127394859", "running text after \"Α.Φ.Μ.\"")
plant("TAX_OFFICE", "Α΄ Πειραιά", "running text after \"της Δ.Ο.Υ.\"")
plant("PHONE", "6972 340 861", "running text after \"τηλ.\", a mobile")
plant("NAME", "Μιχαήλ", "running text after \"του\", the buyer's father's name")
plant("ADDRESS", "Πέτρου Ράλλη 412", "running text after \"οδός\"")
plant("POSTAL_CODE", "184 54", "running text after \"Τ.Κ.\"")
plant("ADT", "Χ 773015", "running text after \"Δ.Α.Τ.\", one letter")
plant("AFM", "064918276", "running text after \"Α.Φ.Μ.\", opening with a zero")
plant("TAX_OFFICE", "Νίκαιας", "running text after \"της Δ.Ο.Υ.\"")
plant("PHONE", "210 4927 306", "running text after \"τηλ.\", a landline")

car = [("Μάρκα / Μοντέλο", "Toyota Yaris 1.5 Hybrid"), ("Αριθμός κυκλοφορίας", "ΙΚΡ 5817"),
       ("Αριθμός πλαισίου", "VNKKTUD390A184732"), ("Έτος πρώτης άδειας", "2019"),
       ("Χιλιόμετρα", "71.480")]
car_rows = [[cell(("B", label)), cell(value)] for label, value in car]

price = ("Το τίμημα της πώλησης ορίζεται στο ποσό των 11.750,00 € (έντεκα χιλιάδων επτακοσίων πενήντα "
         "ευρώ), από το οποίο ποσό 2.000,00 € καταβλήθηκε σήμερα σε μετρητά και το υπόλοιπο των "
         "9.750,00 € θα καταβληθεί έως 05/12/2025 με κατάθεση στον λογαριασμό του πωλητή "
         "GR18 0260 4410 0008 5920 1163 407 της Eurobank.")
plant("AMOUNT", "11.750,00 €", "running text, the price before its words in parentheses")
plant("AMOUNT", "2.000,00 €", "running text, the part paid in cash")
plant("AMOUNT", "9.750,00 €", "running text, the rest after \"των\"")
plant("DATE", "05/12/2025", "running text after \"έως\"")
plant("IBAN", "GR18 0260 4410 0008 5920 1163 407", "running text after \"λογαριασμό του πωλητή\", grouped by four")

terms = ["1. Ο πωλητής δηλώνει ότι το αυτοκίνητο είναι απαλλαγμένο από κάθε βάρος, κατάσχεση ή "
         "δέσμευση και ότι δεν οφείλονται τέλη κυκλοφορίας για τα προηγούμενα έτη.",
         "2. Η αγοράστρια δηλώνει ότι εξέτασε το αυτοκίνητο, το βρήκε της απολύτου αρεσκείας της και "
         "το παραλαμβάνει σήμερα στην κατάσταση που βρίσκεται.",
         "3. Τα έξοδα μεταβίβασης βαρύνουν την αγοράστρια. Σε περίπτωση καθυστέρησης της εξόφλησης "
         "η κυριότητα παραμένει στον πωλητή."]

signs = [[cell("Ο πωλητής", style="Ctr"), cell("Η αγοράστρια", style="Ctr")],
         [cell("", style="Ctr"), cell("", style="Ctr")],
         [cell(seller, style="Ctr"), cell(buyer, style="Ctr")]]
plant("NAME", seller, "signature table, under \"Ο πωλητής\", centred")
plant("NAME", buyer, "signature table, under \"Η αγοράστρια\", centred")

body = [p("H", "ΙΔΙΩΤΙΚΟ ΣΥΜΦΩΝΗΤΙΚΟ ΠΩΛΗΣΗΣ ΑΥΤΟΚΙΝΗΤΟΥ"),
        p("J", opening), p("J", party_a), p("J", party_b),
        p("J", "συμφώνησαν και έκαναν αποδεκτά τα ακόλουθα: ο πωλητής πωλεί και μεταβιβάζει στην "
          "αγοράστρια το επιβατικό αυτοκίνητο με τα παρακάτω στοιχεία:"),
        table("TC", ["5.4cm", "9.0cm"], car_rows),
        p("J", ""), p("J", price)] + [p("J", t) for t in terms] + [
        p("J", "Σε πίστωση των ανωτέρω συντάχθηκε το παρόν σε δύο όμοια αντίτυπα και υπογράφεται "
          "από τους συμβαλλομένους."),
        p("J", ""),
        table("TS", ["8.3cm", "8.3cm"], signs)]
footer = p("F", "Συμφωνητικό πώλησης οχήματος · σελίδα 1")
extra = table_styles("TC", ["5.4cm", "9.0cm"]) + table_styles("TS", ["8.3cm", "8.3cm"])
doc = document("DejaVu Sans", "10pt", "\n".join(body), footer, extra)
open("c4_fodt_car_sale.fodt", "w", encoding="utf-8").write(doc)
with open("c4_fodt_car_sale.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
