#!/usr/bin/python3
# Writes t_calc_choir, a choir's list kept as a spreadsheet of small cells,
# and its planted values; the shell script beside it exports it to PDF with
# LibreOffice Calc.
# - the singers in 8 pt cells: the surname and the given name in capitals
#   in cells of their own, the voice, the ΑΦΜ and the yearly fee;
# - under them the board, the full name in small letters, given name first,
#   in one cell beside its role.
# The names hold the letters that scans read as Latin look-alikes or as
# other letters (Ω, Λ, Δ, Π, Γ, Σ).
import json
import random

from calc_formats import DATA_STYLES, cell_styles, page
from fods import number_cell, spreadsheet, text_cell
from idlist_values import afm, greek_amount

SINGERS = [("ΔΗΜΟΠΟΥΛΟΣ", "ΛΕΩΝΙΔΑΣ"), ("ΓΑΛΑΝΟΥ", "ΩΡΑΙΟΖΗΛΗ"), ("ΠΑΠΑΛΕΞΗΣ", "ΔΙΟΝΥΣΗΣ"),
           ("ΛΑΔΑ", "ΔΑΝΑΗ"), ("ΣΤΑΜΑΤΕΛΟΣ", "ΑΓΓΕΛΟΣ"), ("ΒΛΑΣΣΗ", "ΔΩΡΟΘΕΑ"),
           ("ΚΩΣΤΟΠΟΥΛΟΣ", "ΘΕΟΔΩΡΟΣ"), ("ΑΛΕΞΙΟΥ", "ΑΝΘΗ"), ("ΔΕΛΛΑΣ", "ΑΛΚΙΒΙΑΔΗΣ"),
           ("ΜΑΥΡΟΓΙΑΝΝΗ", "ΖΩΓΡΑΦΙΑ")]
VOICES = ["Βαθύφωνος", "Σοπράνο", "Τενόρος", "Άλτο"]
BOARD = [("Πρόεδρος", "Λεωνίδας Αδαμόπουλος"), ("Ταμίας", "Δωροθέα Λαμπαδάκη"),
         ("Γραμματέας", "Ωραιοζήλη Δελαπόρτα")]


def choir():
    rng = random.Random(5317)
    layout, master = page(False)
    rows = ["<table:table-row>" + text_cell("ΜΙΚΤΗ ΧΟΡΩΔΙΑ ΛΑΥΡΙΟΥ — ΜΕΛΗ 2025", "ce0") + "</table:table-row>",
            "<table:table-row>" + text_cell("", "ce0") + "</table:table-row>",
            "<table:table-row>" + "".join(text_cell(t, "ce2h") for t in
                                          ["Α/Α", "Επώνυμο", "Όνομα", "Φωνή", "Α.Φ.Μ.", "Συνδρομή"]) +
            "</table:table-row>"]
    truth = []
    for k, (surname, given) in enumerate(SINGERS, 1):
        tax = afm(rng)
        fee = round(rng.uniform(30, 150), 2)
        rows.append("<table:table-row>" + text_cell(str(k), "cesc") + text_cell(surname, "ces") +
                    text_cell(given, "ces") + text_cell(VOICES[k % 4], "ces") + text_cell(tax, "ces") +
                    number_cell(fee, "cet") + "</table:table-row>")
        truth += [{"kind": "NAME", "text": surname, "how": "surname cell of its own, capitals"},
                  {"kind": "NAME", "text": given, "how": "given-name cell of its own after the surname"},
                  {"kind": "AFM", "text": tax, "how": "text cell under Α.Φ.Μ."},
                  {"kind": "AMOUNT", "text": greek_amount(fee), "how": "number cell without a currency sign"}]
    rows.append("<table:table-row>" + text_cell("", "ce0") + "</table:table-row>")
    rows.append("<table:table-row>" + text_cell("Διοικητικό συμβούλιο", "ce0") + "</table:table-row>")
    for role, name in BOARD:
        rows.append("<table:table-row>" + text_cell("", "cesc") + text_cell(role, "ces") +
                    text_cell(name, "ces") + "</table:table-row>")
        truth.append({"kind": "NAME", "text": name, "how": "full name in small letters beside the role"})
    doc = spreadsheet("Χορωδία", ["1.0cm", "4.0cm", "3.6cm", "2.4cm", "2.4cm", "2.2cm"],
                      rows, DATA_STYLES, cell_styles("8pt") + layout, master)
    return doc, truth


doc, truth = choir()
open("t_calc_choir.fods", "w", encoding="utf-8").write(doc)
with open("t_calc_choir.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
