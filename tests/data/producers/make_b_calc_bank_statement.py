#!/usr/bin/python3
# Writes b_calc_bank_statement.fods, a current account's statement kept as a
# spreadsheet in a serif font of 9 pt: the bank's name and the holder's block
# (name, street, postcode and town, ΑΦΜ, IBAN) as label cells and value cells
# above the table, a heading row, one row per movement with the posting date
# as a date cell, the description, the debit and the credit in two columns of
# the Greek number format without a currency sign (one of the two left
# empty), and the running balance after each movement; the opening and
# closing balances in rows of their own and the branch's phone and e-mail at
# the foot; and its planted values. The script beside it exports it to PDF
# with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, date_cell, merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

rng = random.Random(11901)


def style(name, cell="", para="", text="", data=""):
    data = f' style:data-style-name="{data}"' if data else ""
    if "font-size" not in text:
        text = 'fo:font-size="9pt" ' + text
    return (f' <style:style style:name="{name}" style:family="table-cell" style:parent-style-name="Default"{data}>\n'
            f"  <style:table-cell-properties {cell}/>\n  <style:paragraph-properties {para}/>\n"
            f'  <style:text-properties style:font-name="URW Bookman" {text}/>\n'
            " </style:style>\n")


B = 'fo:border-bottom="0.5pt solid #7f7f7f" fo:border-top="0.5pt solid #7f7f7f"'
STYLES = (style("bt", "", "", 'fo:font-size="11pt" fo:font-weight="bold"')
          + style("bl", "", "", 'fo:font-weight="bold"')
          + style("bv")
          + style("bh", f'{B} fo:background-color="#e7e6e6"', 'fo:text-align="center"', 'fo:font-weight="bold"')
          + style("bd", B, 'fo:text-align="center"', "", "ND")
          + style("bx", B)
          + style("bn", B, 'fo:text-align="end"', "", "NT0")
          + style("bs", f'{B} fo:background-color="#f2f2f2"', 'fo:text-align="end"', 'fo:font-weight="bold"')
          + style("bsn", f'{B} fo:background-color="#f2f2f2"', 'fo:text-align="end"', 'fo:font-weight="bold"', "NT0")
          + style("bf", "", "", 'fo:font-size="8pt" fo:color="#404040"'))
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def amount(v, style="bn"):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="float" '
            f'office:value="{v:.2f}"><text:p>{greek_amount(v)}</text:p></table:table-cell>')


def empty(style="bx"):
    return f'<table:table-cell table:style-name="{style}"/>'


holder = "Ευάγγελος Τριανταφυλλίδης"
holder_afm, holder_iban = afm(rng), iban(rng)
rows = [row(merged_cell("ΤΡΑΠΕΖΑ ΑΝΑΤΟΛΙΚΗΣ ΜΑΚΕΔΟΝΙΑΣ – ΑΝΤΙΓΡΑΦΟ ΚΙΝΗΣΗΣ ΛΟΓΑΡΙΑΣΜΟΥ", 5, "bt")),
        row(text_cell("", "bv")),
        row(text_cell("Δικαιούχος", "bl"), merged_cell(holder, 2, "bv")),
        row(text_cell("Διεύθυνση", "bl"), merged_cell("Βενιζέλου 47", 2, "bv")),
        row(text_cell("Τ.Κ. Πόλη", "bl"), merged_cell("654 03 Καβάλα", 2, "bv")),
        row(text_cell("Α.Φ.Μ.", "bl"), merged_cell(holder_afm, 2, "bv")),
        row(text_cell("IBAN", "bl"), merged_cell(holder_iban, 2, "bv")),
        row(text_cell("Περίοδος", "bl"), merged_cell("01/10/2025 – 31/10/2025", 2, "bv")),
        row(text_cell("", "bv"))]
plant("NAME", holder, "a value cell merged over two columns after the label cell \"Δικαιούχος\"")
plant("ADDRESS", "Βενιζέλου 47", "a value cell after the label cell \"Διεύθυνση\"")
plant("POSTAL_CODE", "654 03", "a value cell after \"Τ.Κ. Πόλη\", before the town")
plant("AFM", holder_afm, "a value cell after the label cell \"Α.Φ.Μ.\"")
plant("IBAN", holder_iban, "a value cell after the label cell \"IBAN\", in groups of four")
rows.append(row(*[text_cell(h, "bh") for h in ["Ημ/νία", "Αιτιολογία", "Χρέωση", "Πίστωση", "Υπόλοιπο"]]))
opening = 1842.37
rows.append(row(empty(), text_cell("Υπόλοιπο έναρξης", "bs"), empty(), empty(), amount(opening, "bsn")))
plant("AMOUNT", greek_amount(opening), "the opening balance, bold, in the balance column")
movements = [(1, "ΜΙΣΘΟΔΟΣΙΑ ΟΚΤΩΒΡΙΟΥ ΕΡΓΟΔΟΤΗ", 1386.50),
             (3, "ΠΛΗΡΩΜΗ ΔΕΗ ΜΕ ΠΑΓΙΑ ΕΝΤΟΛΗ", -74.18),
             (6, "ΑΝΑΛΗΨΗ ΑΤΜ 0417 ΚΑΒΑΛΑ", -200.00),
             (9, "ΜΕΤΑΦΟΡΑ ΣΕ ΛΟΓΑΡΙΑΣΜΟ ΤΡΙΤΟΥ", -350.00),
             (14, "ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ ΣΚΛΑΒΕΝΙΤΗΣ", -63.47),
             (17, "ΕΠΙΣΤΡΟΦΗ ΦΟΡΟΥ ΑΑΔΕ", 412.09),
             (22, "ΔΟΣΗ ΣΤΕΓΑΣΤΙΚΟΥ ΔΑΝΕΙΟΥ", -528.91),
             (27, "ΠΛΗΡΩΜΗ ΚΟΙΝΟΧΡΗΣΤΩΝ", -96.30),
             (31, "ΤΟΚΟΙ ΠΙΣΤΩΤΙΚΟΙ", 0.84)]
balance = opening
for day, what, v in movements:
    balance = round(balance + v, 2)
    d = datetime.date(2025, 10, day)
    debit, credit = (amount(-v), empty()) if v < 0 else (empty(), amount(v))
    rows.append(row(date_cell(d, "bd"), text_cell(what, "bx"), debit, credit, amount(balance)))
    plant("DATE", d.strftime("%d/%m/%Y"), "the posting date in the first column")
    plant("AMOUNT", greek_amount(abs(v)), ("the debit column" if v < 0 else "the credit column")
          + ", no currency sign, the other of the two cells empty")
    plant("AMOUNT", greek_amount(balance), "the running balance in the last column")
rows.append(row(empty(), text_cell("Υπόλοιπο λήξης", "bs"), empty(), empty(), amount(balance, "bsn")))
plant("AMOUNT", greek_amount(balance), "the closing balance, bold, in the balance column")
rows += [row(text_cell("", "bv")),
         row(merged_cell("Κατάστημα Καβάλας · τηλ. 2510 223 418 · kavala@trapeza-amak.gr", 5, "bf"))]
plant("PHONE", "2510 223 418", "the foot line after \"τηλ.\"")
plant("EMAIL", "kavala@trapeza-amak.gr", "the foot line, at its end")
layout, master = page(False)
doc = spreadsheet("Κινήσεις", ["2.3cm", "7.4cm", "2.6cm", "2.6cm", "2.8cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=STYLES + layout, page_layout=master)
doc = doc.replace('<style:font-face style:name="DejaVu Sans"',
                  '<style:font-face style:name="URW Bookman" svg:font-family="\'URW Bookman\'" '
                  'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>\n'
                  ' <style:font-face style:name="DejaVu Sans"')
open("b_calc_bank_statement.fods", "w", encoding="utf-8").write(doc)
with open("b_calc_bank_statement.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
