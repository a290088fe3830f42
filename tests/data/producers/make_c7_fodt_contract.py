#!/usr/bin/python3
# Writes c7_fodt_contract.fodt, a private agreement for the lease of a
# shop between two persons, typed in a word processor in a serif face: the
# title and the place and day, each party introduced in a justified
# paragraph of running text (name, father's name, ΑΔΤ, ΑΦΜ and tax office,
# home address with the postcode, phone and e-mail), the terms as numbered
# paragraphs with the rent, the deposit and the IBAN it is paid into, and a
# signature table of two columns, one a party, repeating each party's name,
# father's name, ΑΔΤ, ΑΦΜ, tax office, address, phone and e-mail on lines of
# their own; and its planted values. The script beside it exports it to PDF
# with LibreOffice Writer.
import json
import random

from idlist_values import afm, greek_amount, iban
from n_fodt import document, p, table, table_styles

rng = random.Random(83349)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


parties = [dict(role="ΕΚΜΙΣΘΩΤΗΣ", as_role="εκμισθωτής", name="Θεμιστοκλής Ζαχαρόπουλος", father="Αριστοτέλη",
                father_plain="Αριστοτέλης", adt="ΑΜ 603518", afm=afm(rng), office="Καλαμάτας",
                street="Αριστομένους 74", postcode="241 00", town="Καλαμάτα", phone="27210 84 362",
                mail="th.zacharopoulos@gmail.com"),
           dict(role="ΜΙΣΘΩΤΡΙΑ", as_role="μισθώτρια", name="Ευδοκία Κωνσταντακοπούλου", father="Παναγιώτη",
                father_plain="Παναγιώτης", adt="Χ 915207", afm=afm(rng), office="Σπάρτης",
                street="Λυκούργου 16", postcode="231 00", town="Σπάρτη", phone="6936 471 208",
                mail="evdokia.konst@yahoo.gr")]
rent, deposit, account = 650.0, 1300.0, iban(rng)

intro = []
for k, q in enumerate(parties):
    intro.append(p("J", f"{'Αφενός' if k == 0 else 'Αφετέρου'} ", ("B", q["name"]), f" του {q['father']}, "
                   f"κάτοχος του Α.Δ.Τ. {q['adt']}, με Α.Φ.Μ. {q['afm']} της Δ.Ο.Υ. {q['office']}, κάτοικος "
                   f"{q['town']}, οδός {q['street']}, Τ.Κ. {q['postcode']}, τηλ. {q['phone']}, e-mail "
                   f"{q['mail']}, ως {q['as_role']},"))
    plant("NAME", q["name"], "running text, bold, after \"Αφενός\"/\"Αφετέρου\"")
    plant("NAME", q["father"], "running text after \"του\", the father's name in the genitive")
    plant("ADT", q["adt"], "running text after \"Α.Δ.Τ.\"; the signature table after \"ΑΔΤ:\"")
    plant("AFM", q["afm"], "running text after \"Α.Φ.Μ.\"; the signature table after \"ΑΦΜ:\"")
    plant("TAX_OFFICE", q["office"], "running text after \"Δ.Ο.Υ.\"; the signature table after \"ΔΟΥ:\"")
    plant("ADDRESS", q["street"], "running text after \"οδός\"; the signature table before a comma")
    plant("POSTAL_CODE", q["postcode"], "running text after \"Τ.Κ.\"; the signature table before the town")
    plant("PHONE", q["phone"], "running text after \"τηλ.\"; the signature table after \"Τηλ.:\"")
    plant("EMAIL", q["mail"], "running text after \"e-mail\"; the signature table after \"Email:\"")
    plant("NAME", q["father_plain"], "the signature table after \"Πατρώνυμο:\"")

terms = [f"1. Ο εκμισθωτής εκμισθώνει στη μισθώτρια το ισόγειο κατάστημα επί της οδού Φαρών 203 στην "
         f"Καλαμάτα, εμβαδού 48 τ.μ., για χρονικό διάστημα τριών ετών από 01/02/2026.",
         f"2. Το μηνιαίο μίσθωμα ορίζεται σε {greek_amount(rent)} € και καταβάλλεται έως την πέμπτη ημέρα "
         f"κάθε μήνα σε κατάθεση στον λογαριασμό του εκμισθωτή με IBAN {account}.",
         f"3. Η μισθώτρια καταβάλλει σήμερα ως εγγύηση το ποσό των {greek_amount(deposit)} €, το οποίο "
         f"επιστρέφεται άτοκα με τη λήξη της μίσθωσης.",
         "4. Η μισθώτρια βαρύνεται με τους λογαριασμούς ρεύματος, νερού και τα κοινόχρηστα."]
plant("ADDRESS", "Φαρών 203", "first term, after \"επί της οδού\"")
plant("DATE", "01/02/2026", "first term, after \"από\"")
plant("AMOUNT", greek_amount(rent) + " €", "second term, the rent")
plant("IBAN", account, "second term after \"IBAN\", grouped by four")
plant("AMOUNT", greek_amount(deposit) + " €", "third term, the deposit")
plant("DATE", "15/01/2026", "under the title after the place and a comma")


def signature(q):
    lines = [("B", q["role"]), q["name"], f"Πατρώνυμο: {q['father_plain']}", f"ΑΔΤ: {q['adt']}",
             f"ΑΦΜ: {q['afm']}", f"ΔΟΥ: {q['office']}", f"{q['street']}, {q['postcode']} {q['town']}",
             f"Τηλ.: {q['phone']}", f"Email: {q['mail']}", "", "(υπογραφή)"]
    return [p("L", x) for x in lines]


body = [p("H", "ΙΔΙΩΤΙΚΟ ΣΥΜΦΩΝΗΤΙΚΟ ΜΙΣΘΩΣΗΣ ΚΑΤΑΣΤΗΜΑΤΟΣ"),
        p("Ctr", "Καλαμάτα, 15/01/2026"),
        p("L", ""),
        p("J", "Στην Καλαμάτα σήμερα οι παρακάτω συμβαλλόμενοι:")] + intro + [
        p("J", "συμφώνησαν και έκαναν αμοιβαία αποδεκτά τα ακόλουθα:")] + [p("J", t) for t in terms] + [
        p("L", ""),
        p("J", "Το παρόν συντάχθηκε σε δύο όμοια αντίτυπα και κάθε συμβαλλόμενος έλαβε από ένα."),
        p("L", ""),
        table("TS", ["8.3cm", "8.3cm"], [[signature(parties[0]), signature(parties[1])]])]
footer = p("F", "Σελίδα 1 από 1")
extra = table_styles("TS", ["8.3cm", "8.3cm"])
doc = document("DejaVu Serif", "10pt", "\n".join(body), footer, extra)
open("c7_fodt_contract.fodt", "w", encoding="utf-8").write(doc)
with open("c7_fodt_contract.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
