#!/usr/bin/python3
# Writes c9_fodt_car_sale.fodt, a private agreement for the sale of a used
# car between two persons, typed in a word processor in a serif face as
# running text only: the title, the place and day, the seller and the buyer
# each introduced in a justified paragraph (name, father's name, ΑΔΤ, ΑΦΜ
# and tax office, home street and number, postcode and town, a mobile), the
# car's make, plate and chassis number, the price in words and in figures
# paid into the seller's IBAN, the terms, and the parties' names under
# their roles at the foot; and its planted values. The script beside it
# exports it to PDF with LibreOffice Writer.
import json
import random

from idlist_values import afm, greek_amount, iban
from n_fodt import document, p, table, table_styles

rng = random.Random(73021)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


seller = dict(name="Ευάγγελος Χριστοδουλάκης", father="Μιχαήλ", adt="ΑΚ 528063", afm=afm(rng),
              office="Ρεθύμνου", street="Κουντουριώτη 145", postcode="741 32", town="Ρέθυμνο",
              phone="6974 281 635")
buyer = dict(name="Αικατερίνη Βουγιουκλάκη", father="Στυλιανού", adt="ΑΒ 193746", afm=afm(rng),
             office="Ηρακλείου", street="Μάχης Κρήτης 28", postcode="713 05", town="Ηράκλειο",
             phone="6989 047 512")
account = iban(rng)
price = 7850.0


def party(opening, q, role, end):
    plant("NAME", q["name"], f"running text, bold, after \"{opening}\"")
    plant("NAME", q["father"], "running text after \"του\", the father's name in the genitive")
    plant("ADT", q["adt"], "running text after \"αριθμό δελτίου ταυτότητας\"")
    plant("AFM", q["afm"], "running text after \"ΑΦΜ\"")
    plant("TAX_OFFICE", q["office"], "running text after \"ΔΟΥ\"")
    plant("ADDRESS", q["street"], "running text after \"οδό\"")
    plant("POSTAL_CODE", q["postcode"], "running text after \"ΤΚ\" in parentheses")
    plant("PHONE", q["phone"], "running text after \"κινητό\"")
    return p("J", f"{opening} ", ("B", q["name"]), f" του {q['father']}, με αριθμό δελτίου ταυτότητας "
             f"{q['adt']}, ΑΦΜ {q['afm']}, ΔΟΥ {q['office']}, κάτοικος {q['town']}, οδό {q['street']} "
             f"(ΤΚ {q['postcode']}), κινητό {q['phone']}, ως {role}{end}")


body = [p("H", "ΙΔΙΩΤΙΚΟ ΣΥΜΦΩΝΗΤΙΚΟ ΠΩΛΗΣΗΣ ΑΥΤΟΚΙΝΗΤΟΥ"),
        p("J", "Στο Ρέθυμνο σήμερα, την 9η Δεκεμβρίου 2025, ημέρα Τρίτη, οι υπογράφοντες:"),
        party("Ο", seller, "πωλητής", ", και"),
        party("Η", buyer, "αγοράστρια", ","),
        p("J", "συμφώνησαν τα εξής:"),
        p("J", "Ο πωλητής πωλεί και μεταβιβάζει στην αγοράστρια το επιβατικό αυτοκίνητο μάρκας Toyota, "
          "τύπου Yaris, χρώματος γκρι, με αριθμό κυκλοφορίας ΗΡΧ 4817 και αριθμό πλαισίου "
          "VNKKL3D320A518274, πρώτης κυκλοφορίας 2017, το οποίο η αγοράστρια είδε, δοκίμασε και βρήκε "
          "της αρεσκείας της."),
        p("J", f"Το τίμημα συμφωνήθηκε σε επτά χιλιάδες οκτακόσια πενήντα ευρώ ({greek_amount(price)} €), "
          f"το οποίο η αγοράστρια κατέθεσε σήμερα στον λογαριασμό του πωλητή με IBAN {account} και ο "
          "πωλητής δηλώνει ότι το εισέπραξε ολόκληρο."),
        p("J", "Από την υπογραφή του παρόντος την ευθύνη για κάθε παράβαση, τέλος ή ζημιά που προκαλείται από "
          "το αυτοκίνητο φέρει η αγοράστρια, η οποία αναλαμβάνει να ολοκληρώσει τη μεταβίβαση στην "
          "αρμόδια υπηρεσία μεταφορών μέσα σε δέκα ημέρες."),
        p("J", "Το παρόν συντάχθηκε σε δύο αντίτυπα και κάθε συμβαλλόμενος πήρε από ένα."),
        p("L", ""),
        table("TS", ["8.3cm", "8.3cm"], [[[p("Ctr", "Ο ΠΩΛΗΤΗΣ"), p("Ctr", ""), p("Ctr", seller["name"])],
                                           [p("Ctr", "Η ΑΓΟΡΑΣΤΡΙΑ"), p("Ctr", ""), p("Ctr", buyer["name"])]]])]
plant("DATE", "9η Δεκεμβρίου 2025", "the opening line after \"την\", the day as an ordinal and the month written out")
plant("IBAN", account, "the price's paragraph after \"IBAN\", grouped by four")
plant("AMOUNT", greek_amount(price) + " €", "the price in figures in parentheses after the price in words")
doc = document("DejaVu Serif", "10.5pt", "\n".join(body), p("F", "Σελίδα 1 από 1"), table_styles("TS", ["8.3cm", "8.3cm"]))
open("c9_fodt_car_sale.fodt", "w", encoding="utf-8").write(doc)
with open("c9_fodt_car_sale.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
