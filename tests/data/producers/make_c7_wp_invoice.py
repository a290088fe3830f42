#!/usr/bin/python3
# Writes c7_wp_invoice.html, a wholesaler's sales invoice, for weasyprint in
# a sans face: the document's kind, number and day in the head, the seller's
# and the buyer's particulars in two blocks side by side, each a column of
# label and value pairs (name, ΑΦΜ, tax office, address with the postcode,
# phone, e-mail), the goods in a bordered table of code, description,
# quantity, unit price, VAT rate and value, the net value, the VAT and the
# total, and the IBAN to pay into under the table; and its planted values.
import json
import random

from idlist_values import afm, greek_amount, iban

rng = random.Random(56102)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


seller_afm, buyer_afm, account = afm(rng), afm(rng), iban(rng)
seller = [("Επωνυμία", "ΑΦΟΙ ΚΑΛΟΓΕΡΑΚΗ Ο.Ε.", "COMPANY_NAME"), ("ΑΦΜ", seller_afm, "AFM"),
          ("ΔΟΥ", "Ηρακλείου", "TAX_OFFICE"), ("Διεύθυνση", "Λεωφ. Ικάρου 57, 713 07 Ηράκλειο", None),
          ("Τηλέφωνο", "2810 342 917", "PHONE"), ("Email", "orders@kalogeraki-bros.gr", "EMAIL")]
buyer = [("Επωνυμία", "ΜΠΟΥΡΝΑΖΑΚΗΣ ΙΩΑΝΝΗΣ", "NAME"), ("ΑΦΜ", buyer_afm, "AFM"),
         ("ΔΟΥ", "Χανίων", "TAX_OFFICE"), ("Διεύθυνση", "Αποκορώνου 23, 731 34 Χανιά", None),
         ("Τηλέφωνο", "6972 840 153", "PHONE"), ("Email", "gbournazakis@otenet.gr", "EMAIL")]


def block(title, pairs, side):
    for _, value, kind in pairs:
        if kind:
            plant(kind, value, f"the {side} block, a value after its label")
    body = "".join(f"<tr><td class=l>{label}</td><td>{value}</td></tr>" for label, value, _ in pairs)
    return f'<div class="p"><div class="t">{title}</div><table class="kv">{body}</table></div>'


parties = block("ΠΩΛΗΤΗΣ", seller, "seller's") + block("ΑΓΟΡΑΣΤΗΣ", buyer, "buyer's")
plant("ADDRESS", "Λεωφ. Ικάρου 57", "the seller's block, before a comma")
plant("POSTAL_CODE", "713 07", "the seller's block, after the street and a comma")
plant("ADDRESS", "Αποκορώνου 23", "the buyer's block, before a comma")
plant("POSTAL_CODE", "731 34", "the buyer's block, after the street and a comma")
plant("DATE", "19/12/2025", "head after \"Ημερομηνία\"")

goods = [("ΕΛ-104", "Ελαιόλαδο έξτρα παρθένο 5 lt", 12, 41.80), ("ΜΕΛ-22", "Μέλι θυμαρίσιο 1 kg", 20, 14.60),
         ("ΡΑΚ-07", "Τσικουδιά 700 ml", 18, 9.95), ("ΠΑΞ-31", "Παξιμάδι κριθαρένιο 500 g", 40, 3.20)]
rows, net = "", 0.0
for code, desc, qty, price in goods:
    value = round(qty * price, 2)
    net = round(net + value, 2)
    rows += (f"<tr><td>{code}</td><td>{desc}</td><td class=n>{qty}</td><td class=n>{greek_amount(price)}</td>"
             f"<td class=n>13%</td><td class=n>{greek_amount(value)}</td></tr>")
    plant("AMOUNT", greek_amount(price), "goods table, the unit price, right-aligned")
    plant("AMOUNT", greek_amount(value), "goods table, the line's value, right-aligned")
vat = round(net * 0.13, 2)
total = round(net + vat, 2)
for label, v in (("Καθαρή αξία", net), ("ΦΠΑ 13%", vat), ("Σύνολο", total)):
    plant("AMOUNT", greek_amount(v) + " €", "the sums under the table, right-aligned with \"€\"")
sums = "".join(f"<tr><td>{label}</td><td class=n>{greek_amount(v)} €</td></tr>"
               for label, v in (("Καθαρή αξία", net), ("ΦΠΑ 13%", vat), ("Σύνολο", total)))
plant("IBAN", account, "under the table after \"IBAN\", grouped by four")

html = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Τιμολόγιο πώλησης</title>
<style>
  @page {{ size: A4; margin: 15mm 16mm; }}
  body {{ font-family: "DejaVu Sans", sans-serif; font-size: 9pt; }}
  .head {{ display: flex; justify-content: space-between; align-items: flex-end; margin-bottom: 6mm; }}
  .head h1 {{ font-size: 15pt; margin: 0; }}
  .head .r {{ text-align: right; }}
  .parties {{ display: flex; gap: 8mm; }}
  .p {{ flex: 1; border: 0.7pt solid #555; padding: 2mm 3mm; }}
  .t {{ font-weight: bold; font-size: 8pt; color: #333; border-bottom: 0.5pt solid #999; margin-bottom: 1.5mm; }}
  table.kv td {{ border: none; padding: 0.6mm 1mm; vertical-align: top; }}
  table.kv td.l {{ color: #444; width: 24mm; }}
  table.g {{ width: 100%; border-collapse: collapse; margin-top: 7mm; }}
  table.g th, table.g td {{ border: 0.6pt solid #000; padding: 1mm 2mm; }}
  table.g th {{ background: #e8e8e8; }}
  .n {{ text-align: right; }}
  table.s {{ margin: 4mm 0 0 auto; border-collapse: collapse; }}
  table.s td {{ padding: 0.8mm 2mm; border-bottom: 0.5pt solid #999; }}
  .pay {{ margin-top: 8mm; font-size: 8.5pt; }}
</style>
</head>
<body>
<div class="head">
 <h1>ΤΙΜΟΛΟΓΙΟ ΠΩΛΗΣΗΣ</h1>
 <div class="r"><div>Σειρά Α · Αριθμός 2518</div><div>Ημερομηνία 19/12/2025</div></div>
</div>
<div class="parties">{parties}</div>
<table class="g">
<tr><th>Κωδικός</th><th>Περιγραφή</th><th class=n>Ποσότητα</th><th class=n>Τιμή μονάδας</th><th class=n>ΦΠΑ</th><th class=n>Αξία</th></tr>
{rows}
</table>
<table class="s">{sums}</table>
<div class="pay">Τρόπος πληρωμής: κατάθεση σε τράπεζα · IBAN {account}</div>
</body>
</html>
"""
with open("c7_wp_invoice.html", "w", encoding="utf-8") as f:
    f.write(html)
with open("c7_wp_invoice.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
