#!/usr/bin/python3
# Writes c15_fodt_attendance_certificate.fodt, a secondary school's
# certificate that a pupil attends it, typed by the school's secretary in a
# word processor in an Arial-like sans of 11 pt and kept as an .odt file: a
# borderless head of two columns (at the left the ministry's and the
# school's names in capitals with the school's street, postcode and town,
# telephone and e-mail after short labels; at the right the place and day
# with dashes and the protocol number), a bold centred title, then the
# pupil's particulars one to a line, a label and its value in capitals with
# a dotted leader between them up to a tab stop (surname, given name, the
# father's and the mother's given names, the birth date with dashes, the
# ΑΜΚΑ, the register number), a justified paragraph naming the class, the
# guardian and his street, and the head teacher's signature block; and its
# planted values. The script beside it saves it as .odt and exports that
# file to PDF with LibreOffice Writer.
import json
import random

from idlist_values import luhn_digit
from n_fodt import document, p, table, table_styles

rng = random.Random(15229)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def amka_of(ddmmyy):
    body = [int(c) for c in ddmmyy] + [rng.randint(0, 9) for _ in range(4)]
    return "".join(map(str, body)) + str(luhn_digit(body))


def dotted(label, value):
    """A label, a dotted leader to the tab stop and the value after it."""
    return (f'<text:p text:style-name="Dl">{label}<text:tab/>'
            f'<text:span text:style-name="B">{value}</text:span></text:p>')


pupil_amka = amka_of("140712")
head_left = [p("S", "ΕΛΛΗΝΙΚΗ ΔΗΜΟΚΡΑΤΙΑ"),
             p("S", "ΥΠΟΥΡΓΕΙΟ ΠΑΙΔΕΙΑΣ, ΘΡΗΣΚΕΥΜΑΤΩΝ ΚΑΙ ΑΘΛΗΤΙΣΜΟΥ"),
             p("S", "ΠΕΡΙΦΕΡΕΙΑΚΗ Δ/ΝΣΗ ΕΚΠ/ΣΗΣ ΔΥΤΙΚΗΣ ΕΛΛΑΔΑΣ"),
             p("S", "Δ/ΝΣΗ Δ/ΘΜΙΑΣ ΕΚΠ/ΣΗΣ ΑΧΑΪΑΣ"),
             p("S", ("B", "4ο ΓΥΜΝΑΣΙΟ ΠΑΤΡΩΝ")),
             p("S", "Ταχ. Δ/νση: Γούναρη 152"),
             p("S", "Τ.Κ.: 262 24 Πάτρα"),
             p("S", "Τηλ.: 2610 336 418"),
             p("S", "E-mail: mail@4gym-patras.ach.sch.gr")]
head_right = [p("S", ""), p("S", ""), p("S", ""),
              p("S", "Πάτρα, 22-01-2026"),
              p("S", "Αρ. Πρωτ.: 58")]
plant("ADDRESS", "Γούναρη 152", "the school's head at the left after \"Ταχ. Δ/νση:\"")
plant("POSTAL_CODE", "262 24", "the school's head after \"Τ.Κ.:\", before the town")
plant("PHONE", "2610 336 418", "the school's head after \"Τηλ.:\"")
plant("EMAIL", "mail@4gym-patras.ach.sch.gr", "the school's head after \"E-mail:\"")
plant("DATE", "22-01-2026", "the head's right column after the town and a comma, dashes")
body = [table("TH", ["10.2cm", "6.4cm"], [[head_left, head_right]]),
        p("L", ""),
        p("H", "ΒΕΒΑΙΩΣΗ ΦΟΙΤΗΣΗΣ"),
        p("L", "Βεβαιώνεται ότι ο μαθητής:")]
fields = [("Επώνυμο", "ΚΟΥΤΣΟΓΙΑΝΝΗΣ", "NAME"),
          ("Όνομα", "ΦΙΛΙΠΠΟΣ", "NAME"),
          ("Όνομα πατέρα", "ΕΥΑΓΓΕΛΟΣ", "NAME"),
          ("Όνομα μητέρας", "ΣΤΑΜΑΤΙΑ", "NAME"),
          ("Ημερομηνία γέννησης", "14-07-2012", "BIRTH_DATE"),
          ("ΑΜΚΑ", pupil_amka, "AMKA"),
          ("Αριθμός μητρώου", "1187", None)]
for label, value, kind in fields:
    body.append(dotted(label, value))
    if kind:
        plant(kind, value, f"after a dotted leader to a tab stop beside the label \"{label}\", bold capitals")
body += [p("L", ""),
         p("J", "φοιτά κανονικά κατά το σχολικό έτος 2025-2026 στη Β΄ τάξη του σχολείου μας. Η βεβαίωση "
           "χορηγείται ύστερα από αίτηση του κηδεμόνα του, Ευάγγελου Κουτσογιάννη, κατοίκου Πάτρας, οδός "
           "Κανακάρη 97, για να χρησιμοποιηθεί για την αίτηση του επιδόματος παιδιού."),
         p("L", ""),
         p("Ctr", "Ο Διευθυντής"),
         p("Ctr", ""),
         p("Ctr", ""),
         p("Ctr", "Αναστάσιος Βερβέρης"),
         p("Ctr", "ΠΕ03 Μαθηματικός")]
plant("NAME", "Ευάγγελου Κουτσογιάννη", "justified paragraph after \"του κηδεμόνα του,\", genitive")
plant("ADDRESS", "Κανακάρη 97", "justified paragraph after \"οδός\", before a comma")
plant("NAME", "Αναστάσιος Βερβέρης", "centred signature under \"Ο Διευθυντής\"")
EXTRA = (table_styles("TH", ["10.2cm", "6.4cm"])
         + '<style:style style:name="S" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0cm"/>'
         '<style:text-properties fo:font-size="9pt"/></style:style>'
         '<style:style style:name="Dl" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0.15cm" '
         'fo:margin-left="1.0cm"><style:tab-stops><style:tab-stop style:position="5.5cm" style:leader-style="dotted" '
         'style:leader-text="."/></style:tab-stops></style:paragraph-properties></style:style>')
doc = document("Nimbus Sans", "11pt", "\n".join(body), p("L", ""), EXTRA)
open("c15_fodt_attendance_certificate.fodt", "w", encoding="utf-8").write(doc)
with open("c15_fodt_attendance_certificate.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
