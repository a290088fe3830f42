#!/usr/bin/python3
# Writes the r_calc_ member lists, kept as spreadsheets of small cells, and
# their planted values; the shell script beside it exports them to PDF with
# LibreOffice Calc.
# - r_calc_members: an association's members in 8 pt cells, the given name
#   in capitals before the surname in cells of their own, the member's code
#   ("ΜΛ-0412"), the ΑΦΜ, the fee without a currency sign and "EUR".
# - r_calc_tenants: the tenants of a block of flats in 9 pt cells, the
#   surname and the given name in small letters in one cell, the flat, the
#   e-mail in Latin letters, the ΑΦΜ and the charge, with an English note
#   and a meter code under the table.
# Both hold names with letters that scans read as Latin look-alikes (Λ, Π,
# Σ, Δ, ό).
import json
import random
import sys

from calc_formats import DATA_STYLES, cell_styles, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount

MEMBERS = [("ΕΛΠΙΔΑ", "ΛΑΜΠΡΟΠΟΥΛΟΥ"), ("ΠΑΝΤΕΛΗΣ", "ΣΑΛΤΑΣ"), ("ΣΤΑΥΡΟΥΛΑ", "ΔΕΛΗ"),
           ("ΑΛΕΞΑΝΔΡΟΣ", "ΠΑΠΑΣΠΥΡΟΥ"), ("ΛΑΜΠΡΙΝΗ", "ΚΑΛΑΜΑΡΑ"), ("ΑΘΗΝΑ", "ΜΠΑΛΑΣΚΑ"),
           ("ΦΙΛΙΠΠΟΣ", "ΠΑΠΑΔΑΚΗΣ"), ("ΕΛΕΝΗ", "ΣΠΗΛΙΟΠΟΥΛΟΥ"), ("ΔΗΜΗΤΡΗΣ", "ΚΑΛΛΙΑΣ"),
           ("ΠΟΛΥΞΕΝΗ", "ΜΑΝΤΑ"), ("ΛΕΩΝΙΔΑΣ", "ΣΙΑΜΠΑΝΗΣ")]
TENANTS = [("Λαμπράκη", "Σταματία"), ("Πολυζώης", "Άλκης"), ("Σπανός", "Δημοσθένης"),
           ("Παλαιολόγου", "Αλεξάνδρα"), ("Δελόγλου", "Νίκος"), ("Μπαλάσκας", "Σπύρος"),
           ("Αποστόλου", "Λαμπρινή"), ("Σολωμού", "Παρασκευή"), ("Πλατανιάς", "Λάζαρος"),
           ("Ζαπάντη", "Ελισάβετ"), ("Δρόσος", "Παύλος"), ("Σαλπάκη", "Ολυμπία")]


def mail(surname, given):
    letters = {"α": "a", "ά": "a", "β": "v", "γ": "g", "δ": "d", "ε": "e", "έ": "e", "ζ": "z", "η": "i",
               "ή": "i", "θ": "th", "ι": "i", "ί": "i", "κ": "k", "λ": "l", "μ": "m", "ν": "n", "ξ": "x",
               "ο": "o", "ό": "o", "π": "p", "ρ": "r", "σ": "s", "ς": "s", "τ": "t", "υ": "y", "ύ": "y",
               "φ": "f", "χ": "ch", "ψ": "ps", "ω": "o", "ώ": "o"}
    latin = lambda w: "".join(letters.get(c, "") for c in w.lower())
    return f"{latin(given)[0]}.{latin(surname)}@mailbox.gr"


def members():
    rng = random.Random(6421)
    layout, master = page(False)
    rows = ["<table:table-row>" + text_cell("ΣΥΛΛΟΓΟΣ ΦΙΛΩΝ ΤΟΥ ΒΙΒΛΙΟΥ — ΣΥΝΔΡΟΜΕΣ 2025", "ce0") + "</table:table-row>",
            "<table:table-row>" + text_cell("", "ce0") + "</table:table-row>",
            "<table:table-row>" + "".join(text_cell(t, "ce2h") for t in
                                          ["Α/Α", "Όνομα", "Επώνυμο", "Κωδ. μέλους", "Α.Φ.Μ.", "Συνδρομή",
                                           "Νόμισμα"]) + "</table:table-row>"]
    truth = []
    for k, (given, surname) in enumerate(MEMBERS, 1):
        tax = afm(rng)
        fee = round(rng.uniform(20, 180), 2)
        code = f"ΜΛ-{rng.randint(100, 999):04d}"
        rows.append("<table:table-row>" + text_cell(str(k), "cesc") + text_cell(given, "ces") +
                    text_cell(surname, "ces") + text_cell(code, "cesc") + text_cell(tax, "ces") +
                    number_cell(fee, "cet") + text_cell("EUR", "cesc") + "</table:table-row>")
        truth += [{"kind": "NAME", "text": given, "how": "given-name cell of its own, capitals, before the surname"},
                  {"kind": "NAME", "text": surname, "how": "surname cell of its own after the given name"},
                  {"kind": "AFM", "text": tax, "how": "text cell under Α.Φ.Μ."},
                  {"kind": "AMOUNT", "text": greek_amount(fee), "how": "number cell before the currency column"}]
    doc = spreadsheet("Μέλη", ["1.0cm", "3.2cm", "4.2cm", "2.4cm", "2.4cm", "2.2cm", "1.8cm"],
                      rows, DATA_STYLES, cell_styles("8pt") + layout, master)
    return doc, truth


def tenants():
    rng = random.Random(7733)
    layout, master = page(False)
    rows = ["<table:table-row>" + text_cell("Πολυκατοικία Κύπρου 14 — Κοινόχρηστα Νοεμβρίου 2025", "ce0") +
            "</table:table-row>",
            "<table:table-row>" + text_cell("", "ce0") + "</table:table-row>",
            "<table:table-row>" + "".join(text_cell(t, "ce2h") for t in
                                          ["Διαμ.", "Ονοματεπώνυμο", "E-mail", "Α.Φ.Μ.", "Χρέωση"]) +
            "</table:table-row>"]
    truth = []
    for k, (surname, given) in enumerate(TENANTS):
        tax = afm(rng)
        charge = round(rng.uniform(35, 240), 2)
        flat = f"{'ΑΒΓΔ'[k // 3]}{k % 3 + 1}"
        rows.append("<table:table-row>" + text_cell(flat, "cesc") + text_cell(f"{surname} {given}", "ces") +
                    text_cell(mail(surname, given), "ces") + text_cell(tax, "ces") + number_cell(charge, "cet") +
                    "</table:table-row>")
        truth += [{"kind": "NAME", "text": f"{surname} {given}", "how": "surname and given name in one cell, small letters"},
                  {"kind": "EMAIL", "text": mail(surname, given), "how": "e-mail cell in Latin letters"},
                  {"kind": "AFM", "text": tax, "how": "text cell under Α.Φ.Μ."},
                  {"kind": "AMOUNT", "text": greek_amount(charge), "how": "number cell without a currency sign"}]
    rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
    rows.append("<table:table-row>" + text_cell("Meter KW-2291 read on site. Payment by IBAN only.", "ce0") +
                "</table:table-row>")
    doc = spreadsheet("Κοινόχρηστα", ["1.2cm", "5.4cm", "5.2cm", "2.4cm", "2.2cm"],
                      rows, DATA_STYLES, cell_styles("9pt") + layout, master)
    return doc, truth


for name, make in (("r_calc_members", members), ("r_calc_tenants", tenants)):
    if len(sys.argv) > 1 and name not in sys.argv[1:]:
        continue
    doc, truth = make()
    open(f"{name}.fods", "w", encoding="utf-8").write(doc)
    with open(f"{name}.truth.json", "w", encoding="utf-8") as f:
        json.dump(truth, f, ensure_ascii=False, indent=1)
