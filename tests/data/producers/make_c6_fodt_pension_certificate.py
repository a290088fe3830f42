#!/usr/bin/python3
# Writes c6_fodt_pension_certificate.fodt, a pension fund's certificate of a
# year's pensions typed in a word processor in a sans face: the fund's name
# and department at the left of the head and the protocol number and day
# at the right, the title, a sentence naming the pensioner, then his
# particulars in a bordered table of labels and values (full name surname
# first, father's name, ΑΦΜ, ΑΜΚΑ, the home address and the postcode and
# town in cells of their own), the year's pensions in a bordered table of
# kind, gross amount, deductions, tax withheld and net amount in Greek
# figures ("12.345,67"), right-aligned, with a bold totals row, the purpose
# in a justified paragraph and the head of the department's name under the
# signature, and the fund's address in the page footer; and its planted
# values. The script beside it exports it to PDF with LibreOffice Writer.
import json
import random

from idlist_values import afm, amka, greek_amount
from n_fodt import document, p, table, table_styles

rng = random.Random(95214)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def cell(*parts, style="L"):
    return [p(style, *parts)]


head = [[cell(("B", "ΕΝΙΑΙΟΣ ΦΟΡΕΑΣ ΚΟΙΝΩΝΙΚΗΣ ΑΣΦΑΛΙΣΗΣ")), cell("Αρ. πρωτ.: 22917", style="R")],
        [cell("Διεύθυνση Απονομής Συντάξεων Κρήτης"), cell("Ηράκλειο, 27/01/2026", style="R")]]
plant("DATE", "27/01/2026", "head at the right after the town and a comma")

tax_no, social_no = afm(rng), amka(rng)
person = [("Ονοματεπώνυμο", "ΒΕΝΙΕΡΗΣ ΜΑΝΟΥΣΟΣ", "NAME", "bordered table, bold label at the left, surname first"),
          ("Πατρώνυμο", "ΕΜΜΑΝΟΥΗΛ", "NAME", "bordered table, the father's name"),
          ("Α.Φ.Μ.", tax_no, "AFM", "bordered table, after the dotted label"),
          ("Α.Μ.Κ.Α.", social_no, "AMKA", "bordered table, after the dotted label"),
          ("Διεύθυνση", "Μονής Αγκαράθου 23", "ADDRESS", "bordered table, street and number"),
          ("Τ.Κ. – Πόλη", "713 05 Ηράκλειο", None, "")]
person_rows = [[cell(("B", label)), cell(value)] for label, value, _, _ in person]
for _, value, kind, how in person:
    if kind:
        plant(kind, value, how)
plant("POSTAL_CODE", "713 05", "bordered table, before the town in the cell after \"Τ.Κ. – Πόλη\"")

kinds = ["Κύρια σύνταξη γήρατος", "Επικουρική σύνταξη", "Εφάπαξ διαφορές αναδρομικών", "Επίδομα απόλυτης αναπηρίας"]
money_rows = [[cell(("B", t), style="Ctr") for t in ("Είδος παροχής", "Ακαθάριστο", "Εισφορά υγείας",
                                                      "Φόρος", "Καθαρό")]]
sums = [0.0, 0.0, 0.0, 0.0]
for what in kinds:
    gross = round(rng.uniform(1200, 16500), 2)
    health = round(gross * 0.06, 2)
    tax = round(gross * rng.choice([0.0, 0.09, 0.22]), 2)
    net = round(gross - health - tax, 2)
    figures = [gross, health, tax, net]
    sums = [round(a + b, 2) for a, b in zip(sums, figures)]
    money_rows.append([cell(what)] + [cell(greek_amount(v), style="R") for v in figures])
    for v in figures:
        if v:
            plant("AMOUNT", greek_amount(v), "pensions table, a right-aligned cell")
money_rows.append([cell(("B", "Σύνολο"))] + [cell(("B", greek_amount(v)), style="R") for v in sums])
for v in sums:
    plant("AMOUNT", greek_amount(v), "pensions table, the bold totals row")

body = [table("TH", ["9.6cm", "7.0cm"], head, cell="CN"),
        p("L", ""),
        p("H", "ΒΕΒΑΙΩΣΗ ΣΥΝΤΑΞΕΩΝ ΚΑΙ ΚΡΑΤΗΣΕΩΝ ΕΤΟΥΣ 2025"),
        p("J", "Βεβαιώνεται ότι στον συνταξιούχο ", ("B", "ΒΕΝΙΕΡΗ ΜΑΝΟΥΣΟ"),
          " καταβλήθηκαν κατά το έτος 2025 τα παρακάτω ποσά, σύμφωνα με τα στοιχεία του μητρώου:"),
        table("TP", ["5.0cm", "11.6cm"], person_rows),
        p("L", ""),
        table("TM", ["5.6cm", "2.8cm", "2.8cm", "2.6cm", "2.8cm"], money_rows),
        p("L", ""),
        p("J", "Η βεβαίωση χορηγείται για τη συμπλήρωση της δήλωσης φορολογίας εισοδήματος και για κάθε "
          "νόμιμη χρήση. Τα ποσά είναι σε ευρώ. Η καταβολή έγινε σε λογαριασμό του δικαιούχου την "
          "τελευταία εργάσιμη ημέρα κάθε μήνα."),
        p("L", ""),
        p("Ctr", "Ο Προϊστάμενος του Τμήματος"),
        p("L", ""),
        p("Ctr", ("B", "Ζαχαρίας Μαρκογιαννάκης"))]
plant("NAME", "ΒΕΝΙΕΡΗ ΜΑΝΟΥΣΟ", "running text, bold, the name in the accusative")
plant("NAME", "Ζαχαρίας Μαρκογιαννάκης", "centred and bold under the signature line")
footer = p("F", "e-ΕΦΚΑ · Λεωφ. Ικάρου 61, 713 06 Ηράκλειο · τηλ. 2810 334 615")
plant("ADDRESS", "Λεωφ. Ικάρου 61", "page footer after a middle dot, before a comma")
plant("POSTAL_CODE", "713 06", "page footer after the street and a comma")
plant("PHONE", "2810 334 615", "page footer after \"τηλ.\"")
extra = (table_styles("TH", ["9.6cm", "7.0cm"]) + table_styles("TP", ["5.0cm", "11.6cm"]) +
         table_styles("TM", ["5.6cm", "2.8cm", "2.8cm", "2.6cm", "2.8cm"]) +
         '<style:style style:name="CN" style:family="table-cell">'
         '<style:table-cell-properties fo:padding="0.04cm" fo:border="none"/></style:style>')
doc = document("DejaVu Sans", "9.5pt", "\n".join(body), footer, extra, cell_border="0.5pt solid #000000")
open("c6_fodt_pension_certificate.fodt", "w", encoding="utf-8").write(doc)
with open("c6_fodt_pension_certificate.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
