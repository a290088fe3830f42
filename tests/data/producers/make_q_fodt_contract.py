#!/usr/bin/python3
# Writes q_fodt_contract.fodt, a fixed-term employment contract written in
# a word processor in a serif face: a centred title, the place and date in
# the opening sentence ("Σήμερα, Δευτέρα 3 Νοεμβρίου 2025"), the parties
# introduced in justified paragraphs with their identifiers inline (ΑΦΜ,
# ΑΜΚΑ, identity card, address with postcode, phone, e-mail), numbered terms
# with the pay written in figures and in words, dates with dots and with
# slashes, the two signatures side by side in a borderless table under the
# words "ΟΙ ΣΥΜΒΑΛΛΟΜΕΝΟΙ", and a page footer with the employer's ΑΦΜ and
# IBAN; and its planted values. The script beside it exports it to PDF with
# LibreOffice Writer.
import json

from n_fodt import document, p, table, table_styles

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


body = [p("H", "ΣΥΜΒΑΣΗ ΕΞΑΡΤΗΜΕΝΗΣ ΕΡΓΑΣΙΑΣ ΟΡΙΣΜΕΝΟΥ ΧΡΟΝΟΥ")]
body.append(p("J", "Σήμερα, Δευτέρα 3 Νοεμβρίου 2025, στην Καλαμάτα, οι παρακάτω συμβαλλόμενοι:"))
plant("DATE", "3 Νοεμβρίου 2025", "opening sentence after the weekday, the month in words")
body.append(p("J", "1. Η εταιρεία με την επωνυμία ", ("B", "ΜΕΣΣΗΝΙΑΚΑ ΕΛΑΙΟΤΡΙΒΕΙΑ Α.Ε."),
              ", με ΑΦΜ 800412870, που εδρεύει στην Καλαμάτα, οδός Αριστομένους 88, ΤΚ 241 00, "
              "και εκπροσωπείται νόμιμα από τον Διονύσιο Φραγκόπουλο, καλούμενη στο εξής «εργοδότρια», και"))
plant("COMPANY_NAME", "ΜΕΣΣΗΝΙΑΚΑ ΕΛΑΙΟΤΡΙΒΕΙΑ Α.Ε.", "justified paragraph, bold, after \"επωνυμία\"")
plant("AFM", "800412870", "justified paragraph after \"με ΑΦΜ\"")
plant("ADDRESS", "Αριστομένους 88", "justified paragraph after \"οδός\"")
plant("POSTAL_CODE", "241 00", "justified paragraph after \"ΤΚ\" without dots")
plant("NAME", "Διονύσιο Φραγκόπουλο", "justified paragraph, a name in the accusative after \"από τον\"")
body.append(p("J", "2. Η ", ("B", "Αικατερίνη Βασιλακοπούλου"), " του Σωτηρίου, γεννημένη στις 17/04/1991, "
              "κάτοχος του δελτίου ταυτότητας ΑΚ 482913, με ΑΦΜ 139522017 και ΑΜΚΑ 17049104262, κάτοικος "
              "Καλαμάτας, οδός Φαρών 231, ΤΚ 241 32, τηλ. 6987 330 145, e-mail katerina.vasil@inbox.gr, "
              "καλούμενη στο εξής «εργαζόμενη», συμφώνησαν τα εξής:"))
plant("NAME", "Αικατερίνη Βασιλακοπούλου", "justified paragraph, bold, after the article")
plant("BIRTH_DATE", "17/04/1991", "justified paragraph after \"γεννημένη στις\"")
plant("ADT", "ΑΚ 482913", "justified paragraph after \"δελτίου ταυτότητας\"")
plant("AFM", "139522017", "justified paragraph after \"με ΑΦΜ\"")
plant("AMKA", "17049104262", "justified paragraph after \"ΑΜΚΑ\"")
plant("ADDRESS", "Φαρών 231", "justified paragraph after \"οδός\"")
plant("POSTAL_CODE", "241 32", "justified paragraph after \"ΤΚ\"")
plant("PHONE", "6987 330 145", "justified paragraph after \"τηλ.\"")
plant("EMAIL", "katerina.vasil@inbox.gr", "justified paragraph after \"e-mail\"")
terms = [
    "Άρθρο 1. Η εργαζόμενη προσλαμβάνεται ως υπάλληλος λογιστηρίου για το χρονικό διάστημα από "
    "10.11.2025 έως 09.05.2026.",
    "Άρθρο 2. Οι μηνιαίες μικτές αποδοχές ορίζονται σε 1.285,00 ευρώ (χίλια διακόσια ογδόντα πέντε ευρώ) "
    "και καταβάλλονται στον λογαριασμό της εργαζόμενης με IBAN GR76 0110 2730 0000 2734 8001 962 έως την "
    "τελευταία εργάσιμη ημέρα κάθε μήνα.",
    "Άρθρο 3. Η εργαζόμενη δικαιούται επιπλέον επίδομα μεταφοράς 60,00 € τον μήνα.",
    "Άρθρο 4. Η σύμβαση λύεται αυτοδικαίως με τη λήξη του χρόνου της, χωρίς καταγγελία.",
]
for t in terms:
    body.append(p("J", t))
plant("DATE", "10.11.2025", "numbered term after \"από\", dotted")
plant("DATE", "09.05.2026", "numbered term after \"έως\", dotted")
plant("AMOUNT", "1.285,00 ευρώ", "numbered term, \"ευρώ\" after the figures")
plant("IBAN", "GR76 0110 2730 0000 2734 8001 962", "numbered term after \"με IBAN\", in groups")
plant("AMOUNT", "60,00 €", "numbered term before \"τον μήνα\"")
body.append(p("L", ""))
body.append(p("Ctr", ("B", "ΟΙ ΣΥΜΒΑΛΛΟΜΕΝΟΙ")))
body.append(table("T1", ["8cm", "8cm"], [
    [[p("Ctr", "Για την εργοδότρια")], [p("Ctr", "Η εργαζόμενη")]],
    [[p("Ctr", "")], [p("Ctr", "")]],
    [[p("Ctr", "Διονύσιος Φραγκόπουλος")], [p("Ctr", "Αικατερίνη Βασιλακοπούλου")]]]))
plant("NAME", "Διονύσιος Φραγκόπουλος", "centred signature cell")
plant("NAME", "Αικατερίνη Βασιλακοπούλου", "centred signature cell")
footer = p("F", "ΜΕΣΣΗΝΙΑΚΑ ΕΛΑΙΟΤΡΙΒΕΙΑ Α.Ε. · ΑΦΜ 800412870 · IBAN GR08 0172 8200 0058 2001 2233 415 · "
           "Τηλ. 27210 93 552")
plant("AFM", "800412870", "page footer after \"ΑΦΜ\"")
plant("IBAN", "GR08 0172 8200 0058 2001 2233 415", "page footer after \"IBAN\"")
plant("PHONE", "27210 93 552", "page footer after \"Τηλ.\"")

doc = document("DejaVu Serif", "10pt", "\n".join(body), footer, table_styles("T1", ["8cm", "8cm"]))
open("q_fodt_contract.fodt", "w", encoding="utf-8").write(doc)
with open("q_fodt_contract.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
