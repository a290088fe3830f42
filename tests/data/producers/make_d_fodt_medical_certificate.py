#!/usr/bin/python3
# Writes d_fodt_medical_certificate.fodt, a doctor's certificate typed in a
# word processor in a book serif font of 11 pt: the surgery's letterhead in
# small grey type (the doctor's name, specialty, street with postcode and
# town, phone, e-mail), the patient's particulars as bold labels before a
# tab stop and the value after it (the full name, the father's name, the
# birth date with slashes, ΑΜΚΑ, the home address, a mobile), the
# certificate in a justified paragraph with the days of leave between two
# dates, the fee paid as an amount, the place and date, and the doctor's
# name, register number and ΑΦΜ at the foot; and its planted values. The
# script beside it exports it to PDF with LibreOffice Writer.
import json

from n_fodt import document, p

NB = "\u00a0"
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def field(label, value):
    return p("Tb", ("B", label), "\t" + value)


body = [p("Hl", ("B", "Δρ. Ευάγγελος Παπαδημητρίου")),
        p("Hl", "Παθολόγος – Διδάκτωρ Ιατρικής Σχολής Πανεπιστημίου Αθηνών"),
        p("Hl", "Λεωφ. Αλεξάνδρας 92, 114 73 Αθήνα · Τηλ. 210 6457 319 · e.papadimitriou@iatreio-alex.gr"),
        p("L", ""),
        p("H", "ΙΑΤΡΙΚΗ ΒΕΒΑΙΩΣΗ"),
        field("Ονοματεπώνυμο:", "Ιωάννα Σπυροπούλου"),
        field("Όνομα πατέρα:", "Νικόλαος"),
        field("Ημερομηνία γέννησης:", "03/12/1983"),
        field("Α.Μ.Κ.Α.:", "03128302464"),
        field("Διεύθυνση:", "Καραΐσκου 117, 185 35 Πειραιάς"),
        field("Κινητό τηλέφωνο:", "693 552 8190"),
        p("L", ""),
        p("J", "Βεβαιώνεται ότι η ανωτέρω εξετάστηκε σήμερα στο ιατρείο μου και διαγνώστηκε με οξεία "
          "λοίμωξη του ανώτερου αναπνευστικού. Χρειάζεται κατ' οίκον ανάπαυση τεσσάρων (4) ημερών, "
          "από 14/11/2025 έως και 17/11/2025, οπότε και θα επανεξεταστεί. Η βεβαίωση χορηγείται "
          "στην ενδιαφερόμενη για να τη χρησιμοποιήσει στην εργασία της (ΟΡΙΖΩΝ ΛΟΓΙΣΤΙΚΗ Ε.Π.Ε.)."),
        p("J", f"Αμοιβή επίσκεψης: 50,00{NB}€ (εξοφλήθηκε με κάρτα, απόδειξη αρ. 2231)."),
        p("L", ""),
        p("R", "Αθήνα, 14 Νοεμβρίου 2025"),
        p("R", "Ο θεράπων ιατρός"),
        p("R", ""),
        p("R", ""),
        p("R", "Ευάγγελος Παπαδημητρίου"),
        p("R", ("G", "Α.Μ. Ι.Σ.Α. 48127 · Α.Φ.Μ. 052318845"))]
plant("NAME", "Ευάγγελος Παπαδημητρίου", "bold letterhead after \"Δρ.\"")
plant("ADDRESS", "Λεωφ. Αλεξάνδρας 92", "grey letterhead, avenue abbreviated")
plant("POSTAL_CODE", "114 73", "grey letterhead, after the street")
plant("PHONE", "210 6457 319", "grey letterhead after \"Τηλ.\"")
plant("EMAIL", "e.papadimitriou@iatreio-alex.gr", "grey letterhead, a hyphen in the domain")
plant("NAME", "Ιωάννα Σπυροπούλου", "after a tab stop beside its bold label")
plant("NAME", "Νικόλαος", "father's name after a tab stop")
plant("BIRTH_DATE", "03/12/1983", "after a tab stop beside its bold label")
plant("AMKA", "03128302464", "after a tab stop beside its bold label")
plant("ADDRESS", "Καραΐσκου 117", "after a tab stop, street, postcode and town in one line")
plant("POSTAL_CODE", "185 35", "after the street in the tab stop's value")
plant("PHONE", "693 552 8190", "mobile grouped 3-3-4 after a tab stop")
plant("DATE", "14/11/2025", "justified paragraph after \"από\"")
plant("DATE", "17/11/2025", "justified paragraph after \"έως και\"")
plant("COMPANY_NAME", "ΟΡΙΖΩΝ ΛΟΓΙΣΤΙΚΗ Ε.Π.Ε.", "employer in parentheses in the paragraph")
plant("AMOUNT", "50,00 €", "after \"Αμοιβή επίσκεψης:\", no-break space before €")
plant("DATE", "14 Νοεμβρίου 2025", "place and date, month written out")
plant("AFM", "052318845", "grey foot line after \"Α.Φ.Μ.\"")
EXTRA = ('<style:style style:name="Tb" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0.1cm">'
         '<style:tab-stops><style:tab-stop style:position="4.6cm"/></style:tab-stops>'
         '</style:paragraph-properties></style:style>'
         '<style:style style:name="Hl" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0cm"/>'
         '<style:text-properties fo:font-size="8.5pt" fo:color="#555555"/></style:style>')
doc = document("P052", "11pt", "\n".join(body), p("F", "Σελίδα 1"), EXTRA)
open("d_fodt_medical_certificate.fodt", "w", encoding="utf-8").write(doc)
with open("d_fodt_medical_certificate.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
