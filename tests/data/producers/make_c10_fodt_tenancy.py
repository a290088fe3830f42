#!/usr/bin/python3
# Writes c10_fodt_tenancy.fodt, a lease of a flat between two persons typed
# in a word processor in a sans face: the title, the place and day, the two
# parties side by side in a borderless table of two columns (the landlord at
# the left, the tenant at the right), each a bold role and lines of a label,
# a colon and the value (full name, ΑΔΤ, ΑΦΜ, street, postcode and town,
# phone, e-mail), then the terms as numbered justified paragraphs (the flat's
# street, the start and the end of the lease, the monthly rent and the
# deposit in figures, the landlord's IBAN for the rent) and the parties'
# names under their roles at the foot; and its planted values. The script
# beside it exports it to PDF with LibreOffice Writer.
import json
import random

from idlist_values import afm, greek_amount, iban
from n_fodt import document, p, table, table_styles

rng = random.Random(82659)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


landlord = dict(name="Ηλέκτρα Βασιλακοπούλου", adt="ΑΖ 604281", afm=afm(rng), street="Κορίνθου 214",
                postcode="262 23", town="Πάτρα", phone="2610 338 402", mail="ilektra.vasilak@gmail.com")
tenant = dict(name="Στέργιος Καλλιγάς", adt="ΑΙ 817350", afm=afm(rng), street="Αγίου Ανδρέα 7",
              postcode="263 31", town="Πάτρα", phone="6951 276 084", mail="s.kalligas@yahoo.gr")
account = iban(rng)
rent, deposit = 480.0, 960.0


def party(role, q, side):
    plant("NAME", q["name"], f"the parties' table, the {side} column after \"Ονοματεπώνυμο:\"")
    plant("ADT", q["adt"], f"the parties' table, the {side} column after \"ΑΔΤ:\"")
    plant("AFM", q["afm"], f"the parties' table, the {side} column after \"ΑΦΜ:\"")
    plant("ADDRESS", q["street"], f"the parties' table, the {side} column after \"Οδός:\"")
    plant("POSTAL_CODE", q["postcode"], f"the parties' table, the {side} column after \"Τ.Κ.:\", before the town")
    plant("PHONE", q["phone"], f"the parties' table, the {side} column after \"Τηλ.:\"")
    plant("EMAIL", q["mail"], f"the parties' table, the {side} column after \"e-mail:\"")
    return [p("L", ("B", role)), p("L", f"Ονοματεπώνυμο: {q['name']}"), p("L", f"ΑΔΤ: {q['adt']}"),
            p("L", f"ΑΦΜ: {q['afm']}"), p("L", f"Οδός: {q['street']}"),
            p("L", f"Τ.Κ.: {q['postcode']} {q['town']}"), p("L", f"Τηλ.: {q['phone']}"),
            p("L", f"e-mail: {q['mail']}")]


parties = table("TP", ["8.3cm", "8.3cm"], [[party("ΕΚΜΙΣΘΩΤΡΙΑ", landlord, "left"),
                                             party("ΜΙΣΘΩΤΗΣ", tenant, "right")]])
body = [p("H", "ΙΔΙΩΤΙΚΟ ΣΥΜΦΩΝΗΤΙΚΟ ΜΙΣΘΩΣΗΣ ΚΑΤΟΙΚΙΑΣ"),
        p("J", "Στην Πάτρα σήμερα, 28/11/2025, οι παρακάτω συμβαλλόμενοι συμφώνησαν και έκαναν αμοιβαία "
          "αποδεκτά τα εξής:"),
        parties,
        p("L", ""),
        p("J", "1. Η εκμισθώτρια εκμισθώνει στον μισθωτή το διαμέρισμα του δεύτερου ορόφου της πολυκατοικίας "
          "επί της οδού Ρήγα Φεραίου 56 στην Πάτρα, εμβαδού 74 τετραγωνικών μέτρων, για να χρησιμοποιηθεί "
          "αποκλειστικά ως κύρια κατοικία του μισθωτή και της οικογένειάς του."),
        p("J", "2. Η μίσθωση αρχίζει την 01/12/2025 και λήγει την 30/11/2028, οπότε ο μισθωτής οφείλει να "
          "παραδώσει το μίσθιο χωρίς άλλη ειδοποίηση."),
        p("J", f"3. Το μηνιαίο μίσθωμα ορίζεται σε {greek_amount(rent)} € και καταβάλλεται μέσα στο πρώτο "
          f"πενθήμερο κάθε μήνα με κατάθεση στον λογαριασμό της εκμισθώτριας με IBAN {account}."),
        p("J", f"4. Ο μισθωτής κατέβαλε σήμερα ως εγγύηση το ποσό των {greek_amount(deposit)} €, το οποίο θα "
          "του επιστραφεί άτοκα με τη λήξη της μίσθωσης, εφόσον το μίσθιο παραδοθεί στην κατάσταση που το "
          "παρέλαβε."),
        p("J", "5. Οι δαπάνες κοινοχρήστων, ύδρευσης και ηλεκτρικού ρεύματος βαρύνουν τον μισθωτή. Κάθε "
          "τροποποίηση του παρόντος γίνεται μόνο εγγράφως."),
        p("L", ""),
        table("TS", ["8.3cm", "8.3cm"], [[[p("Ctr", "Η ΕΚΜΙΣΘΩΤΡΙΑ"), p("Ctr", ""), p("Ctr", landlord["name"])],
                                           [p("Ctr", "Ο ΜΙΣΘΩΤΗΣ"), p("Ctr", ""), p("Ctr", tenant["name"])]]])]
plant("DATE", "28/11/2025", "the opening sentence after the place and \"σήμερα,\"")
plant("ADDRESS", "Ρήγα Φεραίου 56", "the first term's paragraph after \"επί της οδού\"")
plant("DATE", "01/12/2025", "the second term's paragraph after \"αρχίζει την\"")
plant("DATE", "30/11/2028", "the second term's paragraph after \"λήγει την\"")
plant("AMOUNT", greek_amount(rent) + " €", "the third term's paragraph after \"ορίζεται σε\"")
plant("IBAN", account, "the third term's paragraph after \"IBAN\", grouped by four")
plant("AMOUNT", greek_amount(deposit) + " €", "the fourth term's paragraph after \"το ποσό των\"")
doc = document("DejaVu Sans", "10pt", "\n".join(body), p("F", "Σελίδα 1 από 1"),
               table_styles("TP", ["8.3cm", "8.3cm"]) + table_styles("TS", ["8.3cm", "8.3cm"]))
open("c10_fodt_tenancy.fodt", "w", encoding="utf-8").write(doc)
with open("c10_fodt_tenancy.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
