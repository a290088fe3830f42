#!/usr/bin/python3
# Writes y_fodt_instalments_letter.fodt, a letter of a consumer-credit firm
# typed in a word processor in a sans font: a bold letterhead with the
# firm's address, phone and e-mail, the protocol number and date at the
# right, the debtor's name and address block at the left, a subject line in
# bold, paragraphs of running text with the contract's balance, a ruled
# table of instalments (number, due date, capital, interest, instalment, the
# amounts right-aligned and written with "€" after them) with a bold heading
# row shaded grey and a totals row, the account to pay into and the
# officer's signature; and its planted values. The script beside it exports
# it to PDF with LibreOffice Writer.
import datetime
import json

from idlist_values import greek_amount
from n_fodt import document, p, table, table_styles

NB = "\u00a0"
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def euro(v):
    return f"{greek_amount(v)}{NB}€"


body = [p("L", ("B", "ΔΕΛΤΑ ΠΙΣΤΩΤΙΚΗ Α.Ε. – ΚΑΤΑΝΑΛΩΤΙΚΑ ΔΑΝΕΙΑ")),
        p("L", ("G", "Λεωφ. Συγγρού 211, 171 21 Νέα Σμύρνη · τηλ. 210 9370 655 · eispraxeis@deltapistotiki.gr")),
        p("R", "Αρ. πρωτ. ΕΙΣ-4418/2025"),
        p("R", "Νέα Σμύρνη, 19/12/2025"),
        p("L", "Προς:"),
        p("L", ("B", "Κυρία Χριστίνα Αλεξανδροπούλου")),
        p("L", "Πύρρου 36"),
        p("L", "452 21 Ιωάννινα"),
        p("L", ""),
        p("L", ("B", "Θέμα: Ρύθμιση ληξιπρόθεσμης οφειλής της σύμβασης αρ. 71-0055-339")),
        p("J", "Αγαπητή κυρία Αλεξανδροπούλου,"),
        p("J", "σε συνέχεια της αίτησής σας της 02/12/2025, σας ενημερώνουμε ότι εγκρίθηκε η ρύθμιση του "
          f"ληξιπρόθεσμου υπολοίπου των {euro(2384.60)} σε έξι μηνιαίες δόσεις, σύμφωνα με τον πίνακα που "
          "ακολουθεί. Η πρώτη δόση καταβάλλεται μέχρι την ημερομηνία λήξης της και η καθυστέρηση δύο "
          "δόσεων επαναφέρει ολόκληρη την οφειλή σε καθυστέρηση.")]
plant("ADDRESS", "Λεωφ. Συγγρού 211", "grey letterhead line")
plant("POSTAL_CODE", "171 21", "letterhead after the street")
plant("PHONE", "210 9370 655", "letterhead after \"τηλ.\"")
plant("EMAIL", "eispraxeis@deltapistotiki.gr", "letterhead, last")
plant("DATE", "19/12/2025", "right-aligned after the place")
plant("NAME", "Χριστίνα Αλεξανδροπούλου", "bold address block after \"Κυρία\"")
plant("ADDRESS", "Πύρρου 36", "address block, a line of its own")
plant("POSTAL_CODE", "452 21", "address block, before the town")
plant("NAME", "Αλεξανδροπούλου", "salutation after \"κυρία\"")
plant("DATE", "02/12/2025", "running text after \"της\"")
plant("AMOUNT", "2.384,60 €", "running text, no-break space before €")
rate = 0.0115
capital_left = 2384.60
rows = [[[p("Ctr", ("B", t))] for t in ["Δόση", "Ημερομηνία λήξης", "Κεφάλαιο", "Τόκος", "Ποσό δόσης"]]]
due = datetime.date(2026, 1, 15)
totals = [0.0, 0.0, 0.0]
for k in range(1, 7):
    interest = round(capital_left * rate, 2)
    capital = round(2384.60 / 6, 2) if k < 6 else round(capital_left, 2)
    instalment = round(capital + interest, 2)
    capital_left = round(capital_left - capital, 2)
    for i, v in enumerate([capital, interest, instalment]):
        totals[i] += v
    rows.append([[p("Ctr", f"{k}η")], [p("Ctr", due.strftime("%d/%m/%Y"))], [p("R", euro(capital))],
                 [p("R", euro(interest))], [p("R", euro(instalment))]])
    plant("DATE", due.strftime("%d/%m/%Y"), "due-date column of the ruled table")
    plant("AMOUNT", f"{greek_amount(capital)} €", "capital column, right-aligned, € after")
    plant("AMOUNT", f"{greek_amount(interest)} €", "interest column, right-aligned, € after")
    plant("AMOUNT", f"{greek_amount(instalment)} €", "instalment column, right-aligned, € after")
    due = due.replace(month=due.month + 1)
totals = [round(t, 2) for t in totals]
rows.append([[p("L", ("B", "Σύνολο"))], [p("L", "")]] + [[p("R", ("B", euro(t)))] for t in totals])
for t in totals:
    plant("AMOUNT", f"{greek_amount(t)} €", "bold totals row of the ruled table")
widths = ["2.0cm", "3.6cm", "3.4cm", "3.0cm", "3.4cm"]
body.append(table("T1", widths, rows))
body.append(p("J", "Οι δόσεις καταβάλλονται στον λογαριασμό της εταιρείας GR1501401090109002002013871 "
              "της Alpha Bank, με αιτιολογία τον αριθμό της σύμβασης. Για κάθε πληροφορία μπορείτε να "
              "επικοινωνείτε με τον χειριστή της υπόθεσής σας στο 210 9370 688 ή στο k.rigas@deltapistotiki.gr."))
plant("IBAN", "GR1501401090109002002013871", "running text after \"λογαριασμό της εταιρείας\", written whole")
plant("PHONE", "210 9370 688", "running text after \"στο\"")
plant("EMAIL", "k.rigas@deltapistotiki.gr", "running text after \"στο\"")
body.append(p("J", "Με εκτίμηση,"))
body.append(p("L", "Κωνσταντίνος Ρήγας"))
body.append(p("L", ("G", "Τμήμα Εισπράξεων")))
plant("NAME", "Κωνσταντίνος Ρήγας", "signature line of its own")
footer = p("F", "ΔΕΛΤΑ ΠΙΣΤΩΤΙΚΗ Α.Ε. · Γ.Ε.ΜΗ. 121884401000 · Α.Φ.Μ. 800417262 · Δ.Ο.Υ. ΦΑΕ Αθηνών")
plant("AFM", "800417262", "page footer after \"Α.Φ.Μ.\"")

extra = table_styles("T1", widths) + (
    '<style:style style:name="Sh" style:family="table-cell"><style:table-cell-properties fo:padding="0.08cm" '
    'fo:border="0.5pt solid #000000" fo:background-color="#d9d9d9"/></style:style>')
doc = document("DejaVu Sans", "10pt", "\n".join(body), footer, extra, cell_border="0.5pt solid #000000")
# The heading row's cells shaded grey.
head = doc.split("<table:table-row>", 2)[1]
doc = doc.replace("<table:table-row>" + head, "<table:table-row>" + head.replace('table:style-name="C"', 'table:style-name="Sh"'), 1)
open("y_fodt_instalments_letter.fodt", "w", encoding="utf-8").write(doc)
with open("y_fodt_instalments_letter.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
