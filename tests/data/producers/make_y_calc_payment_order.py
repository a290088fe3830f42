#!/usr/bin/python3
# Writes y_calc_payment_order.fods, a bulk payment order a company sends its
# bank as a spreadsheet: a bold sans font, the ordering company's block with
# its ΑΦΜ and the debited account's IBAN grouped by four in a cell merged
# over the width, a table headed in white on dark blue under a thick rule,
# one row per payee (the full name in capitals, surname first, in one cell;
# the payee's ΑΦΜ;
# the IBAN grouped by four; the amount in a currency format with "€" after
# the figures; the reason of the payment), a totals row, the date of value
# as a date cell and the signatory's line; and its planted values. The
# script beside it exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import covered, merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

rng = random.Random(11417)
PAYEES = [("ΚΟΥΤΣΟΥΡΗΣ ΑΡΙΣΤΕΙΔΗΣ", "Αμοιβή τεχνικού ελέγχου"),
          ("ΣΤΑΥΡΙΔΟΥ ΕΛΕΝΗ", "Ενοίκιο αποθήκης Δεκ."),
          ("ΜΑΥΡΟΜΜΑΤΗΣ ΚΩΝΣΤΑΝΤΙΝΟΣ", "Αμοιβή μεταφράσεων"),
          ("ΠΑΠΑΘΑΝΑΣΙΟΥ ΒΑΣΙΛΙΚΗ", "Επιστροφή εγγύησης"),
          ("ΘΕΟΧΑΡΗΣ ΝΙΚΗΦΟΡΟΣ", "Προμήθεια αναλωσίμων"),
          ("ΛΑΜΠΡΟΠΟΥΛΟΥ ΑΓΓΕΛΙΚΗ", "Αμοιβή λογιστικών υπηρεσιών"),
          ("ΧΡΙΣΤΟΔΟΥΛΟΥ ΑΝΔΡΕΑΣ", "Αποζημίωση εξόδων κίνησης"),
          ("ΔΗΜΑΚΟΠΟΥΛΟΣ ΠΑΝΤΕΛΗΣ", "Αμοιβή συντήρησης Η/Υ")]
DATA = """ <number:currency-style style:name="PC" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  <number:text> </number:text><number:currency-symbol number:language="el" number:country="GR">€</number:currency-symbol>
 </number:currency-style>
 <number:date-style style:name="PD" number:language="el" number:country="GR">
  <number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/>
  <number:text>/</number:text><number:year number:style="long"/>
 </number:date-style>
"""


def cell_style(name, border="0.5pt solid #000000", align=None, bold=False, size="9pt", data=None, extra="",
               colour="#000000"):
    data_attr = f' style:data-style-name="{data}"' if data else ""
    para = f'<style:paragraph-properties fo:text-align="{align}"/>' if align else ""
    weight = ' fo:font-weight="bold"' if bold else ""
    return (f' <style:style style:name="{name}" style:family="table-cell" style:parent-style-name="Default"{data_attr}>\n'
            f'  <style:table-cell-properties fo:border="{border}"{extra}/>{para}\n'
            f'  <style:text-properties style:font-name="DejaVu Sans" fo:font-size="{size}" fo:color="{colour}"{weight}/>\n'
            " </style:style>\n")


THICK = "1.8pt solid #000000"
STYLES = (cell_style("ot", "none", "center", True, "13pt")
          + cell_style("ol", "0.5pt solid #000000", None, True, extra=' fo:background-color="#dbe5f1"')
          + cell_style("ov", "0.5pt solid #000000", None, True)
          + cell_style("od", "0.5pt solid #000000", "start", True, data="PD")
          + cell_style("oh", "0.5pt solid #000000", "center", True, "8.5pt",
                       extra=' fo:background-color="#1f3864" fo:border-top="' + THICK + '" fo:wrap-option="wrap"',
                       colour="#ffffff")
          + cell_style("oc", "0.5pt solid #000000", "center")
          + cell_style("ob", "0.5pt solid #000000")
          + cell_style("om", "0.5pt solid #000000", data="PC")
          + cell_style("otl", "0.5pt solid #000000", "end", True, extra=' fo:border-bottom="' + THICK + '" fo:border-top="' + THICK + '"')
          + cell_style("otm", "0.5pt solid #000000", None, True, data="PC",
                       extra=' fo:border-bottom="' + THICK + '" fo:border-top="' + THICK + '"')
          + cell_style("oe", "none", None, False, "9pt"))
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def money(v, style):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="currency" '
            f'office:currency="EUR" office:value="{v}"><text:p>{greek_amount(v)} €</text:p>'
            "</table:table-cell>")


def spanned(t, span, style):
    return merged_cell(t, span, style)


payer_afm, payer_iban = afm(rng), iban(rng)
value_day = datetime.date(2025, 12, 22)
rows = [row(merged_cell("ΕΝΤΟΛΗ ΜΑΖΙΚΗΣ ΠΛΗΡΩΜΗΣ ΔΙΚΑΙΟΥΧΩΝ", 6, "ot")),
        row(text_cell("", "oe")),
        row(merged_cell("Εντολέας", 2, "ol"), spanned("ΟΜΕΓΑ ΤΕΧΝΙΚΗ Α.Ε.", 4, "ov")),
        row(merged_cell("Α.Φ.Μ. εντολέα", 2, "ol"), spanned(payer_afm, 4, "ov")),
        row(merged_cell("Λογαριασμός χρέωσης", 2, "ol"), spanned(payer_iban, 4, "ov")),
        row(merged_cell("Ημερομηνία αξίας", 2, "ol"),
            f'<table:table-cell table:style-name="od" office:value-type="date" office:date-value="{value_day.isoformat()}" '
            f'table:number-columns-spanned="4"><text:p>{value_day.strftime("%d/%m/%Y")}</text:p></table:table-cell>'
            + covered(3)),
        row(text_cell("", "oe")),
        row(*[text_cell(t, "oh") for t in ["Α/Α", "Ονοματεπώνυμο δικαιούχου", "Α.Φ.Μ.", "IBAN δικαιούχου",
                                            "Ποσό", "Αιτιολογία"]])]
plant("AFM", payer_afm, "value cell merged beside its label")
plant("IBAN", payer_iban, "value cell merged beside its label, grouped by four")
plant("DATE", value_day.strftime("%d/%m/%Y"), "date cell merged beside its label")
total = 0.0
for k, (name, reason) in enumerate(PAYEES, 1):
    tax, account = afm(rng), iban(rng)
    amount = round(rng.choice([rng.uniform(90, 900), rng.uniform(1000, 6400)]), 2)
    total += amount
    rows.append(row(text_cell(str(k), "oc"), text_cell(name, "ob"), text_cell(tax, "oc"),
                    text_cell(account, "ob"), money(amount, "om"), text_cell(reason, "ob")))
    surname, given = name.split(" ")
    plant("NAME", surname, "surname first, capitals, one cell with the given name")
    plant("NAME", given, "given name after the surname, capitals")
    plant("AFM", tax, "payee's ΑΦΜ column")
    plant("IBAN", account, "payee's IBAN column, grouped by four")
    plant("AMOUNT", f"{greek_amount(amount)} €", "amount column, currency format with € after")
total = round(total, 2)
rows.append(row(merged_cell(f"ΣΥΝΟΛΟ ({len(PAYEES)} εντολές)", 4, "otl"), money(total, "otm"), text_cell("", "otl")))
plant("AMOUNT", f"{greek_amount(total)} €", "bold totals row between thick rules")
rows.append(row(text_cell("", "oe")))
rows.append(row(merged_cell("Για την εταιρεία: Ιουλία Σαραντίδου, οικονομική διευθύντρια · τηλ. 2310 552 817", 6, "oe")))
plant("NAME", "Ιουλία Σαραντίδου", "signatory's line after its label")
plant("PHONE", "2310 552 817", "signatory's line after \"τηλ.\"")

layout, master = page(True)
doc = spreadsheet("Εντολή", ["1.0cm", "6.4cm", "2.4cm", "7.4cm", "3.0cm", "6.3cm"], rows,
                  data_styles=DATA, cell_styles=STYLES + layout, page_layout=master)
open("y_calc_payment_order.fods", "w", encoding="utf-8").write(doc)
with open("y_calc_payment_order.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
