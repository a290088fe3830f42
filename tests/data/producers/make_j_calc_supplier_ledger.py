#!/usr/bin/python3
# Writes j_calc_supplier_ledger.fods, a small bakery's ledger of its
# suppliers' invoices kept as a landscape spreadsheet in a condensed sans
# font of 7.5 pt: the business's name, owner, ΑΦΜ and tax office in bold
# label cells and value cells above the table, then a table with a thin grey
# grid under a bold heading row with a light shade, one row per invoice with
# the supplier's company name, its ΑΦΜ and tax office, the account IBAN
# written without blanks, the invoice's number and date (a date cell with
# dots), the net value, the VAT and the total in a Greek number format
# without a currency sign, and a bold totals row; and its planted values. The
# script beside it exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

rng = random.Random(11602)
SUPPLIERS = [("ΑΛΕΥΡΟΜΥΛΟΙ ΘΕΣΣΑΛΙΑΣ Α.Ε.", "Βόλου"), ("ΓΑΛΑΚΤΟΚΟΜΙΚΗ ΠΗΛΙΟΥ Ο.Ε.", "Βόλου"),
             ("Κ. ΜΠΑΛΤΑΣ & ΣΙΑ Ε.Ε.", "Λάρισας Α΄"), ("ΖΑΧΑΡΗ ΕΛΛΑΣ Μ.Ι.Κ.Ε.", "Φ.Α.Ε. Θεσσαλονίκης"),
             ("ΣΥΣΚΕΥΑΣΙΕΣ ΚΑΡΑΠΑΝΟΣ Α.Ε.", "Κατερίνης"), ("ΕΝΕΡΓΕΙΑΚΗ ΑΛΜΥΡΟΥ Ι.Κ.Ε.", "Βόλου"),
             ("ΑΦΟΙ ΠΑΠΑΘΑΝΑΣΙΟΥ Ο.Ε.", "Λάρισας Β΄"), ("ΕΛΑΙΟΥΡΓΙΑ ΜΑΓΝΗΣΙΑΣ Α.Ε.", "Βόλου")]
DATA = """ <number:date-style style:name="DD" number:language="el" number:country="GR">
  <number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/>
  <number:text>.</number:text><number:year number:style="long"/>
 </number:date-style>
 <number:number-style style:name="NG" number:language="el" number:country="GR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
 </number:number-style>
"""
FONT = 'fo:font-family="DejaVu Sans Condensed"'


def style(name, align="start", bold=False, size="7.5pt", border="0.5pt solid #999999", data=None, shade=None):
    data_attr = f' style:data-style-name="{data}"' if data else ""
    extra = f' fo:background-color="{shade}"' if shade else ""
    weight = ' fo:font-weight="bold"' if bold else ""
    return (f' <style:style style:name="{name}" style:family="table-cell" style:parent-style-name="Default"{data_attr}>\n'
            f'  <style:table-cell-properties fo:border="{border}"{extra}/>\n'
            f'  <style:paragraph-properties fo:text-align="{align}"/>\n'
            f'  <style:text-properties {FONT} fo:font-size="{size}"{weight}/>\n </style:style>\n')


STYLES = (style("st") + style("sc", "center") + style("sd", "center", data="DD") + style("sn", "end", data="NG")
          + style("sh", "center", True, shade="#eeeeee") + style("snt", "end", True, data="NG")
          + style("stt", "start", True) + style("sl", "start", True, "8pt", "none")
          + style("sv", "start", False, "8pt", "none") + style("sti", "start", True, "11pt", "none"))
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def number(v, style="sn"):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="float" office:value="{v:.2f}">'
            f"<text:p>{greek_amount(v)}</text:p></table:table-cell>")


owner_afm = afm(rng)
rows = [row(merged_cell("ΚΑΘΟΛΙΚΟ ΠΡΟΜΗΘΕΥΤΩΝ — Β΄ ΕΞΑΜΗΝΟ 2025", 10, "sti")),
        row(text_cell("Επιχείρηση:", "sl"), merged_cell("ΑΡΤΟΠΟΙΕΙΟ «ΤΟ ΣΤΑΧΥ» — Γαρυφαλλιά Ντούρου", 4, "sv"),
            text_cell("Α.Φ.Μ.:", "sl"), merged_cell(owner_afm, 2, "sv"), text_cell("Δ.Ο.Υ.:", "sl"),
            text_cell("Βόλου", "sv")),
        row(text_cell("Έδρα:", "sl"), merged_cell("Ιάσονος 73, 382 21 Βόλος", 4, "sv"),
            text_cell("Τηλ.:", "sl"), merged_cell("24210 33 918", 2, "sv")),
        row(text_cell("", "sv")),
        row(*[text_cell(t, "sh") for t in ["Προμηθευτής", "Α.Φ.Μ.", "Δ.Ο.Υ.", "IBAN", "Αρ. παραστ.",
                                            "Ημερομηνία", "Καθαρή αξία", "Φ.Π.Α.", "Σύνολο", "Πληρωμή"]])]
plant("COMPANY_NAME", "ΤΟ ΣΤΑΧΥ", "business's name in guillemets")
plant("NAME", "Γαρυφαλλιά Ντούρου", "value cell after the business's name and a dash")
plant("AFM", owner_afm, "value cell after the bold label \"Α.Φ.Μ.:\"")
plant("TAX_OFFICE", "Βόλου", "value cell after \"Δ.Ο.Υ.:\"")
plant("ADDRESS", "Ιάσονος 73", "value cell after \"Έδρα:\"")
plant("POSTAL_CODE", "382 21", "value cell after the street")
plant("PHONE", "24210 33 918", "value cell after \"Τηλ.:\", a five-figure area code")
net_sum = vat_sum = all_sum = 0.0
for k, (company, office) in enumerate(SUPPLIERS):
    number_afm = afm(rng)
    account = iban(rng).replace(" ", "")
    issued = datetime.date(2025, 7 + k // 2, rng.randint(1, 28))
    net = round(rng.uniform(140, 2900), 2)
    vat = round(net * (0.13 if k % 3 else 0.24), 2)
    total = round(net + vat, 2)
    net_sum += net
    vat_sum += vat
    all_sum += total
    paid = "μετρητά" if k == 5 else "έμβασμα"
    rows.append(row(text_cell(company, "st"), text_cell(number_afm, "sc"), text_cell(office, "st"),
                    text_cell("" if k == 5 else account, "sc"), text_cell(f"ΤΔΑ {rng.randint(1200, 9800)}", "sc"),
                    f'<table:table-cell table:style-name="sd" office:value-type="date" '
                    f'office:date-value="{issued.isoformat()}"><text:p>{issued.strftime("%d.%m.%Y")}</text:p>'
                    "</table:table-cell>",
                    number(net), number(vat), number(total), text_cell(paid, "st")))
    plant("COMPANY_NAME", company, "supplier column, capitals with the company form")
    plant("AFM", number_afm, "supplier's ΑΦΜ column")
    plant("TAX_OFFICE", office, "tax office column")
    if k != 5:
        plant("IBAN", account, "IBAN column, no blanks")
    plant("DATE", issued.strftime("%d.%m.%Y"), "invoice date column, dots")
    plant("AMOUNT", greek_amount(net), "net value column, no currency sign")
    plant("AMOUNT", greek_amount(vat), "VAT column")
    plant("AMOUNT", greek_amount(total), "total column")
rows.append(row(text_cell("Σύνολα εξαμήνου", "stt"), *[text_cell("", "stt") for _ in range(5)],
                number(round(net_sum, 2), "snt"), number(round(vat_sum, 2), "snt"),
                number(round(all_sum, 2), "snt"), text_cell("", "stt")))
plant("AMOUNT", greek_amount(round(net_sum, 2)), "bold totals row")
plant("AMOUNT", greek_amount(round(vat_sum, 2)), "bold totals row")
plant("AMOUNT", greek_amount(round(all_sum, 2)), "bold totals row")

layout, master = page(True)
doc = spreadsheet("Προμηθευτές", ["5.0cm", "1.9cm", "2.6cm", "4.6cm", "1.9cm", "1.9cm", "2.2cm", "1.9cm",
                                  "2.2cm", "1.6cm"],
                  rows, data_styles=DATA, cell_styles=STYLES + layout, page_layout=master)
open("j_calc_supplier_ledger.fods", "w", encoding="utf-8").write(doc)
with open("j_calc_supplier_ledger.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
