#!/usr/bin/python3
# Writes d_calc_supplier_payments.fods, a firm's list of payments to its
# suppliers kept in a spreadsheet: a landscape page in a narrow sans font of
# 8.5 pt, a heading of two rows whose "Τιμολόγιο" and "Ποσά" cells are merged
# over their columns, rows grouped by the paying bank under a shaded bank
# row merged over the width, each supplier's trade name, ΑΦΜ, IBAN written
# whole without spaces, the contact's phone, the invoice's number and date,
# and the gross sum, the tax held back in parentheses ("(24,00)") and the
# net sum in a number format without a currency sign; a bold subtotal per
# bank and a total; and its planted values. The script beside it exports it
# to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import DATA_STYLES, covered, merged_cell, page
from fods import spreadsheet, text_cell
from idlist_values import afm, greek_amount, iban

rng = random.Random(22041)


def style(name, cell="", para="", text="", data=""):
    data = f' style:data-style-name="{data}"' if data else ""
    if "font-size" not in text:
        text = 'fo:font-size="8.5pt" ' + text
    return (f' <style:style style:name="{name}" style:family="table-cell" style:parent-style-name="Default"{data}>\n'
            f"  <style:table-cell-properties {cell}/>\n  <style:paragraph-properties {para}/>\n"
            f'  <style:text-properties style:font-name="Nimbus Sans Narrow" {text}/>\n </style:style>\n')


B = 'fo:border="0.4pt solid #7f7f7f"'
STYLES = (style("sh", f'{B} fo:background-color="#d8e4bc" fo:wrap-option="wrap" style:vertical-align="middle"',
                'fo:text-align="center"', 'fo:font-weight="bold"')
          + style("sb", f'{B} fo:background-color="#ebf1de"', "", 'fo:font-weight="bold" fo:font-style="italic"')
          + style("sv", B)
          + style("sc", B, 'fo:text-align="center"')
          + style("sd", B, 'fo:text-align="center"', "", "ND")
          + style("sn", B, "", "", "NP")
          + style("stl", f'{B} fo:border-top="1pt solid #000000"', 'fo:text-align="end"', 'fo:font-weight="bold"')
          + style("stn", f'{B} fo:border-top="1pt solid #000000"', "", 'fo:font-weight="bold"', "NP")
          + style("st", "", "", 'fo:font-size="12pt" fo:font-weight="bold"')
          + style("sp", "", "", 'fo:font-size="9pt"'))
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def number(v, style="sn"):
    shown = f"({greek_amount(-v)})" if v < 0 else greek_amount(v)
    return (f'<table:table-cell table:style-name="{style}" office:value-type="float" '
            f'office:value="{v:.2f}"><text:p>{shown}</text:p></table:table-cell>')


def date_value(d):
    return (f'<table:table-cell table:style-name="sd" office:value-type="date" '
            f'office:date-value="{d.isoformat()}"><text:p>{d.strftime("%d/%m/%Y")}</text:p></table:table-cell>')


WIDTH = 11
rows = [row(merged_cell("ΚΑΤΑΣΤΑΣΗ ΠΛΗΡΩΜΩΝ ΠΡΟΜΗΘΕΥΤΩΝ – ΕΝΤΟΛΗ 47/2025", WIDTH, "st")),
        row(merged_cell("ΑΛΦΑ ΤΡΟΦΙΜΑ Α.Ε. · Ημερομηνία εκτέλεσης 19/12/2025 · Συντάκτης: Ευτυχία Ραφαηλίδου",
                        WIDTH, "sp")),
        row(text_cell("", "sp"))]
plant("DATE", "19/12/2025", "title line after \"Ημερομηνία εκτέλεσης\"")
plant("COMPANY_NAME", "ΑΛΦΑ ΤΡΟΦΙΜΑ Α.Ε.", "the paying firm opening the title line")
plant("NAME", "Ευτυχία Ραφαηλίδου", "title line after \"Συντάκτης:\"")
rows.append(row(merged_cell("Κωδ.", 1, "sh", 2), merged_cell("Επωνυμία προμηθευτή", 1, "sh", 2),
                merged_cell("Α.Φ.Μ.", 1, "sh", 2), merged_cell("IBAN δικαιούχου", 1, "sh", 2),
                merged_cell("Τηλέφωνο", 1, "sh", 2), merged_cell("Τιμολόγιο", 2, "sh"),
                merged_cell("Ποσά", 3, "sh"), merged_cell("Αιτιολογία", 1, "sh", 2)))
rows.append(row(covered(5), text_cell("Αριθμός", "sh"), text_cell("Ημ/νία", "sh"), text_cell("Μικτό", "sh"),
                text_cell("Φόρος", "sh"), text_cell("Καθαρό", "sh"), covered(1)))
groups = [("ΕΘΝΙΚΗ ΤΡΑΠΕΖΑ", [("ΓΕΩΡΓΙΟΥ & ΣΙΑ Ο.Ε.", "210 5712 480"),
                              ("ΘΕΡΜΟΚΗΠΙΑ ΜΑΡΑΘΩΝΑ Ι.Κ.Ε.", "22940 66 118"),
                              ("ΝΙΚΟΛΑΟΥ ΙΩΑΝΝΗΣ", "6973 228 501")]),
          ("ΤΡΑΠΕΖΑ ΠΕΙΡΑΙΩΣ", [("ΔΕΛΤΑ ΣΥΣΚΕΥΑΣΙΕΣ Α.Β.Ε.Ε.", "2310 795 604"),
                                ("ΜΑΝΩΛΑΚΗΣ ΕΜΜΑΝΟΥΗΛ", "6945 180 337")])]
code, total = 3100, [0.0, 0.0, 0.0]
for bank, suppliers in groups:
    rows.append(row(merged_cell(f"Τράπεζα πληρωμής: {bank}", WIDTH, "sb")))
    sub = [0.0, 0.0, 0.0]
    for name, phone in suppliers:
        code += rng.randint(3, 40)
        tax, account = afm(rng), iban(rng).replace(" ", "")
        invoice = f"ΤΔΑ {rng.randint(100, 9999)}"
        when = datetime.date(2025, rng.randint(9, 11), rng.randint(1, 28))
        gross = round(rng.uniform(180, 6400), 2)
        held = -round(gross * (0.2 if "Ο.Ε." not in name and "Ι.Κ.Ε." not in name and "Α.Β.Ε.Ε." not in name
                               else 0.04), 2)
        net = round(gross + held, 2)
        rows.append(row(text_cell(str(code), "sc"), text_cell(name, "sv"), text_cell(tax, "sc"),
                        text_cell(account, "sv"), text_cell(phone, "sc"), text_cell(invoice, "sc"),
                        date_value(when), number(gross), number(held), number(net),
                        text_cell("Εξόφληση", "sv")))
        person = "&" not in name and "." not in name
        plant("NAME" if person else "COMPANY_NAME", name, "trade name in capitals in its column")
        plant("AFM", tax, "text cell of its column")
        plant("IBAN", account, "written whole without spaces in a narrow font")
        plant("PHONE", phone, "text cell of its column")
        plant("DATE", when.strftime("%d/%m/%Y"), "invoice date cell")
        plant("AMOUNT", greek_amount(gross), "gross sum, no currency sign")
        plant("AMOUNT", f"({greek_amount(-held)})", "tax held back in parentheses")
        plant("AMOUNT", greek_amount(net), "net sum, no currency sign")
        sub = [sub[0] + gross, sub[1] + held, sub[2] + net]
    sub = [round(x, 2) for x in sub]
    total = [t + s for t, s in zip(total, sub)]
    rows.append(row(merged_cell(f"Σύνολο {bank}", 7, "stl"), number(sub[0], "stn"), number(sub[1], "stn"),
                    number(sub[2], "stn"), text_cell("", "stl")))
    plant("AMOUNT", greek_amount(sub[2]), "bold subtotal of the bank, net column")
total = [round(x, 2) for x in total]
rows.append(row(merged_cell("ΣΥΝΟΛΟ ΕΝΤΟΛΗΣ", 7, "stl"), number(total[0], "stn"), number(total[1], "stn"),
                number(total[2], "stn"), text_cell("", "stl")))
plant("AMOUNT", greek_amount(total[0]), "bold total, gross column")
plant("AMOUNT", greek_amount(total[2]), "bold total, net column")

layout, master = page(True)
doc = spreadsheet("Πληρωμές", ["1.1cm", "5.0cm", "2.0cm", "4.6cm", "2.3cm", "1.8cm", "1.9cm", "2.0cm",
                               "1.9cm", "2.0cm", "2.0cm"], rows,
                  data_styles=DATA_STYLES, cell_styles=STYLES + layout, page_layout=master)
doc = doc.replace('<style:font-face style:name="DejaVu Sans"',
                  '<style:font-face style:name="Nimbus Sans Narrow" svg:font-family="\'Nimbus Sans Narrow\'" '
                  'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>\n'
                  ' <style:font-face style:name="DejaVu Sans"')
open("d_calc_supplier_payments.fods", "w", encoding="utf-8").write(doc)
with open("d_calc_supplier_payments.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
