#!/usr/bin/python3
# Writes s_fodt_moving_letter.fodt, a letter to a utility about a move written
# in a word processor: serif paragraphs in which dates stand with the month
# shortened (with and without a full stop, in capitals, on a right-aligned
# line) and spelled whole after an ordinal day, streets opened by "Λεωφ." and
# "οδός" with their postcodes after a comma or after "Τ.Κ."; and its planted
# values. The script beside it exports it to PDF with LibreOffice Writer.
import json

from n_fodt import document, p

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


body = [p("R", "Ηράκλειο, 17 Φεβ 2026")]
plant("DATE", "17 Φεβ 2026", "right-aligned line, the month shortened without a full stop")
body.append(p("H", "ΑΙΤΗΣΗ ΜΕΤΑΦΟΡΑΣ ΠΑΡΟΧΗΣ"))
body.append(p("J", "Ο υπογράφων ", ("B", "Εμμανουήλ Χατζηδάκης"), ", με παροχή στη Λεωφ. Δημοκρατίας "
              "58, 713 06 Ηράκλειο, ζητώ τη μεταφορά της στη νέα μου κατοικία από την 3η Απριλίου "
              "2026. Η τελευταία ένδειξη του μετρητή καταγράφηκε στις 28 ΜΑΡ. 2026 από τον "
              "τεχνικό σας."))
plant("NAME", "Εμμανουήλ Χατζηδάκης", "justified paragraph, bold")
plant("ADDRESS", "Λεωφ. Δημοκρατίας 58", "justified paragraph, the avenue's short prefix")
plant("POSTAL_CODE", "713 06", "after the street and a comma")
plant("DATE", "3η Απριλίου 2026", "justified paragraph, an ordinal day and the month spelled whole")
plant("DATE", "28 ΜΑΡ. 2026", "justified paragraph, the month in capitals with a full stop")
body.append(p("L", "Νέα διεύθυνση: οδός Καζαντζάκη 9, Τ.Κ. 712 02 Ηράκλειο. Παρακαλώ να "
              "στέλνετε τους λογαριασμούς εκεί μετά τις 15 Αυγ 2026, οπότε λήγει η μίσθωση "
              "της παλαιάς κατοικίας."))
plant("ADDRESS", "Καζαντζάκη 9", "ragged paragraph, after \"οδός\"")
plant("POSTAL_CODE", "712 02", "after \"Τ.Κ.\"")
plant("DATE", "15 Αυγ 2026", "ragged paragraph, the month shortened")
body.append(p("L", "Τηλέφωνο επικοινωνίας: 6945 318 207."))
plant("PHONE", "6945 318 207", "ragged paragraph, in groups")
body.append(p("L", ""))
body.append(p("R", "Ο αιτών"))
body.append(p("R", ""))
body.append(p("R", "Εμμανουήλ Χατζηδάκης"))
plant("NAME", "Εμμανουήλ Χατζηδάκης", "signature line, right-aligned")
footer = p("F", "Γραφείο Πελατών · Λεωφ. Ικάρου 101, 714 09 Ηράκλειο · 9 Νοε 2025")
plant("ADDRESS", "Λεωφ. Ικάρου 101", "page footer")
plant("POSTAL_CODE", "714 09", "page footer, after the street")
plant("DATE", "9 Νοε 2025", "page footer, the month shortened")

doc = document("DejaVu Serif", "10.5pt", "\n".join(body), footer)
open("s_fodt_moving_letter.fodt", "w", encoding="utf-8").write(doc)
with open("s_fodt_moving_letter.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
