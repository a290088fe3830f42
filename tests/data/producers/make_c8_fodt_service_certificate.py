#!/usr/bin/python3
# Writes c8_fodt_service_certificate.fodt, a firm's certificate of an
# employee's previous service, typed in a word processor in a serif face: the
# firm's name, seat and ΑΦΜ in a letterhead of three lines, the protocol
# number and the day at the right, the title, and the certificate in
# justified running text: the employee's name with the father's name, the
# identity card, ΑΦΜ and ΑΜΚΑ, the dates the service began and ended, the
# post held and the firm's seat again, then the place and day and the
# signature of the managing director; and its planted values. The script
# beside it exports it to PDF with LibreOffice Writer.
import json
import random

from idlist_values import afm, amka
from n_fodt import document, p

rng = random.Random(27731)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


firm_afm, worker_afm, worker_amka = afm(rng), afm(rng), amka(rng)
plant("COMPANY_NAME", "ΜΕΤΑΛΛΟΚΑΤΑΣΚΕΥΕΣ ΘΡΙΑΣΙΟΥ Ο.Ε.", "letterhead, bold capitals")
plant("ADDRESS", "Λεωφόρος ΝΑΤΟ 104", "letterhead, second line before a comma")
plant("ADDRESS", "Λεωφόρου ΝΑΤΟ 104", "running text after \"επί της\", the street in the genitive")
plant("POSTAL_CODE", "193 00", "letterhead, second line after the street and a comma")
plant("AFM", firm_afm, "letterhead, third line after \"Α.Φ.Μ.\"")
plant("TAX_OFFICE", "Ελευσίνας", "letterhead, third line after \"Δ.Ο.Υ.\"")
plant("PHONE", "210 5541 372", "letterhead, third line after \"τηλ.\"")
plant("DATE", "05/12/2025", "at the right under the letterhead, after \"Ασπρόπυργος,\"")
plant("NAME", "Κωνσταντίνος Μπουραντάς", "running text, bold, after \"ότι ο\"")
plant("NAME", "Δημοσθένη", "running text after \"του\", the father's name in the genitive")
plant("ADT", "ΑΖ 582164", "running text after \"Α.Δ.Τ.\"")
plant("AFM", worker_afm, "running text after \"Α.Φ.Μ.\"")
plant("AMKA", worker_amka, "running text after \"Α.Μ.Κ.Α.\"")
plant("ADDRESS", "Αγίου Γεωργίου 17", "running text after \"κάτοικος Μεγάρων, οδός\"")
plant("DATE", "14/03/2016", "running text after \"από\"")
plant("DATE", "31/10/2025", "running text after \"έως και\"")
plant("NAME", "Ηλίας Τσιριγώτης", "the signature under the role, centred")

body = [p("L", ("B", "ΜΕΤΑΛΛΟΚΑΤΑΣΚΕΥΕΣ ΘΡΙΑΣΙΟΥ Ο.Ε.")),
        p("L", "Λεωφόρος ΝΑΤΟ 104, 193 00 Ασπρόπυργος"),
        p("L", f"Α.Φ.Μ. {firm_afm} · Δ.Ο.Υ. Ελευσίνας · τηλ. 210 5541 372"),
        p("L", ""),
        p("R", "Αρ. πρωτ.: 412/2025"),
        p("R", "Ασπρόπυργος, 05/12/2025"),
        p("L", ""),
        p("H", "ΒΕΒΑΙΩΣΗ ΠΡΟΫΠΗΡΕΣΙΑΣ"),
        p("J", "Η ομόρρυθμη εταιρεία με την επωνυμία «ΜΕΤΑΛΛΟΚΑΤΑΣΚΕΥΕΣ ΘΡΙΑΣΙΟΥ Ο.Ε.», που εδρεύει στον "
               "Ασπρόπυργο Αττικής, επί της Λεωφόρου ΝΑΤΟ 104, νόμιμα εκπροσωπούμενη, βεβαιώνει ότι ο ",
          ("B", "Κωνσταντίνος Μπουραντάς"),
          f" του Δημοσθένη, κάτοχος του Α.Δ.Τ. ΑΖ 582164, με Α.Φ.Μ. {worker_afm} και Α.Μ.Κ.Α. "
          f"{worker_amka}, κάτοικος Μεγάρων, οδός Αγίου Γεωργίου 17, εργάστηκε στην εταιρεία μας με "
          "σύμβαση εξαρτημένης εργασίας αορίστου χρόνου και πλήρους απασχόλησης από 14/03/2016 έως και "
          "31/10/2025, στην ειδικότητα του ηλεκτροσυγκολλητή μετάλλων, με ασφάλιση στον e-ΕΦΚΑ."),
        p("J", "Η σύμβασή του έληξε με καταγγελία από τον ίδιο, χωρίς καμία οφειλή της εταιρείας προς "
               "αυτόν. Κατά το διάστημα της απασχόλησής του επέδειξε επιμέλεια, συνέπεια και άριστη "
               "συνεργασία με τους συναδέλφους του."),
        p("J", "Η παρούσα βεβαίωση χορηγείται ύστερα από αίτηση του ενδιαφερομένου, για κάθε νόμιμη χρήση."),
        p("L", ""),
        p("Ctr", "Για την εταιρεία"),
        p("Ctr", "Ο Διαχειριστής"),
        p("L", ""),
        p("L", ""),
        p("Ctr", "Ηλίας Τσιριγώτης")]
footer = p("F", "Λεωφόρος ΝΑΤΟ 104, Ασπρόπυργος · Σελίδα 1")
doc = document("DejaVu Serif", "10.5pt", "\n".join(body), footer)
open("c8_fodt_service_certificate.fodt", "w", encoding="utf-8").write(doc)
with open("c8_fodt_service_certificate.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
