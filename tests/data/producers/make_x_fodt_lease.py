#!/usr/bin/python3
# Writes x_fodt_lease.fodt, a lease of a shop written in a word processor in
# a condensed sans font with ragged-right paragraphs: numbered articles under
# bold headings, each party's particulars in one paragraph of running text
# with the values after short labels ("ΑΦΜ", "ΑΔΤ", "κιν."), dates written
# with dots, amounts with "€" before the figures, an IBAN written whole, the
# tenant's card number for the guarantee, and a page footer with the
# drafting lawyer's name, address, phone and e-mail; and its planted values.
# The script beside it exports it to PDF with LibreOffice Writer.
import json

from n_fodt import document, p

NB = "\u00a0"
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


body = [p("H", "ΜΙΣΘΩΤΗΡΙΟ ΕΠΑΓΓΕΛΜΑΤΙΚΗΣ ΣΤΕΓΗΣ"),
        p("L", "Στον Βόλο, σήμερα 15.01.2026, μεταξύ των κάτωθι συμβαλλομένων:")]
plant("DATE", "15.01.2026", "running text, dotted date")
body.append(p("L", ("B", "1. "), "Του Σπυρίδωνα Κοντογιάννη του Ευαγγέλου, επιχειρηματία, κατοίκου Βόλου, "
              "επί της οδού Ιάσονος 74, ΤΚ 382 21, ΑΦΜ 067184325, ΔΟΥ Βόλου, ΑΔΤ ΑΒ 771204, κιν. "
              "6944 502 318, email s.kontogiannis@gmail.com, εφεξής «εκμισθωτής», και"))
plant("NAME", "Σπυρίδωνα Κοντογιάννη", "running text after \"Του\", in the genitive")
plant("NAME", "Ευαγγέλου", "father's name after \"του\"")
plant("ADDRESS", "Ιάσονος 74", "running text after \"οδού\"")
plant("POSTAL_CODE", "382 21", "after \"ΤΚ\" without dots")
plant("AFM", "067184325", "after \"ΑΦΜ\" without dots, a leading zero")
plant("ADT", "ΑΒ 771204", "after \"ΑΔΤ\" without dots")
plant("PHONE", "6944 502 318", "after \"κιν.\"")
plant("EMAIL", "s.kontogiannis@gmail.com", "after \"email\"")
body.append(p("L", ("B", "2. "), "Της Ουρανίας Τσιρίγου του Λεωνίδα, γεννημένης την 05.12.1979, εμπόρου, "
              "κατοίκου Νέας Ιωνίας Μαγνησίας, επί της οδού Καρτάλη 19, ΤΚ 384 46, ΑΦΜ 801339277, "
              "ΑΜΚΑ 05127904414, κιν. 6981 077 263, email ourania.tsirigou@outlook.com, εφεξής «μισθώτρια»."))
plant("NAME", "Ουρανίας Τσιρίγου", "running text after \"Της\", in the genitive")
plant("NAME", "Λεωνίδα", "father's name after \"του\"")
plant("BIRTH_DATE", "05.12.1979", "after \"γεννημένης την\", dotted")
plant("ADDRESS", "Καρτάλη 19", "running text after \"οδού\"")
plant("POSTAL_CODE", "384 46", "after \"ΤΚ\" without dots")
plant("AFM", "801339277", "after \"ΑΦΜ\" without dots")
plant("AMKA", "05127904414", "after \"ΑΜΚΑ\" without dots")
plant("PHONE", "6981 077 263", "after \"κιν.\"")
plant("EMAIL", "ourania.tsirigou@outlook.com", "after \"email\"")
body.append(p("L", ("B", "Άρθρο 1 – Μίσθιο")))
body.append(p("L", "Ισόγειο κατάστημα 64 τ.μ. επί της οδού Δημητριάδος 212 στον Βόλο, με πατάρι και "
              "βοηθητικό χώρο."))
plant("ADDRESS", "Δημητριάδος 212", "running text after \"οδού\"")
body.append(p("L", ("B", "Άρθρο 2 – Διάρκεια")))
body.append(p("L", "Τριετής, από 01.02.2026 έως 31.01.2029, χωρίς σιωπηρή παράταση."))
plant("DATE", "01.02.2026", "after \"από\", dotted")
plant("DATE", "31.01.2029", "after \"έως\", dotted")
body.append(p("L", ("B", "Άρθρο 3 – Μίσθωμα και εγγύηση")))
body.append(p("L", f"Μηνιαίο μίσθωμα €{NB}950,00 πλέον χαρτοσήμου, πληρωτέο έως την 5η κάθε μήνα στον "
              "λογαριασμό GR0601720350005035071299458 της Τράπεζας Πειραιώς. Η μισθώτρια καταβάλλει "
              f"εγγύηση €{NB}1.900,00, και για την ασφάλεια των πληρωμών δίνει την κάρτα της "
              "αρ. 4653 2694 8469 0303, λήξης 09/28."))
plant("AMOUNT", "€ 950,00", "running text, € before the figures")
plant("IBAN", "GR0601720350005035071299458", "running text after \"λογαριασμό\", written whole")
plant("AMOUNT", "€ 1.900,00", "running text, € before the figures")
plant("CARD", "4653 2694 8469 0303", "running text after \"αρ.\"")
body.append(p("L", ("B", "Άρθρο 4 – Χρήση")))
body.append(p("L", "Το μίσθιο θα χρησιμοποιηθεί αποκλειστικά ως κατάστημα ειδών δώρων. Υπεκμίσθωση "
              "απαγορεύεται χωρίς έγγραφη συναίνεση του εκμισθωτή."))
body.append(p("L", "Σε πίστωση συντάχθηκε το παρόν σε τρία αντίγραφα και υπογράφεται."))
body.append(p("L", ""))
body.append(p("L", "Ο εκμισθωτής                                                          Η μισθώτρια"))
footer = p("F", "Σύνταξη: Αικατερίνη Μπλέτσα, δικηγόρος · Ερμού 98, 382 21 Βόλος · 24210 33 418 · "
           "bletsa.law@gmail.com")
plant("NAME", "Αικατερίνη Μπλέτσα", "page footer after \"Σύνταξη:\"")
plant("ADDRESS", "Ερμού 98", "page footer")
plant("PHONE", "24210 33 418", "page footer without a label")
plant("EMAIL", "bletsa.law@gmail.com", "page footer")

doc = document("DejaVu Sans Condensed", "10.5pt", "\n".join(body), footer)
open("x_fodt_lease.fodt", "w", encoding="utf-8").write(doc)
with open("x_fodt_lease.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
