#!/usr/bin/python3
# Writes q_wp_invoice.html, a retail invoice laid out in HTML for weasyprint:
# a teal header band with the seller's name in white, the seller's and the
# buyer's details in two bordered boxes side by side under coloured
# captions (labels in a column of their own without colons), the invoice's
# number and date in a row of small boxes (the date written "12 Νοε 2025"),
# a line table with grey rows in turn and amounts with "€", a totals box
# with VAT at 24%, the payment by card with its number written whole, the
# seller's two bank accounts, and a page-margin footer with the seller's
# ΑΦΜ, phone and e-mail; and its planted values. weasyprint prints it to PDF.
import json
import random
import sys

sys.path.insert(0, ".")
from idlist_values import greek_amount  # noqa: E402

rng = random.Random(8830)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


items = [("Ψυγειοκαταψύκτης 350 lt", 1, 689.00), ("Τοποθέτηση και μεταφορά", 1, 45.00),
         ("Πλυντήριο πιάτων 60 cm", 1, 459.90), ("Καλώδιο τροφοδοσίας 3 m", 2, 12.50),
         ("Επέκταση εγγύησης 3 ετών", 2, 59.00)]
lines = []
net = 0.0
for k, (what, qty, price) in enumerate(items):
    value = round(qty * price, 2)
    net += value
    lines.append(f'<tr class="{"g" if k % 2 else ""}"><td>{what}</td><td class="r">{qty}</td>'
                 f'<td class="r">{greek_amount(price)} €</td><td class="r">{greek_amount(value)} €</td></tr>')
    plant("AMOUNT", greek_amount(value) + " €", "line table, value column, \"€\" after the figures, grey row in turn")
net = round(net, 2)
vat = round(net * 0.24, 2)
total = round(net + vat, 2)
for v in (net, vat, total):
    plant("AMOUNT", greek_amount(v) + " €", "totals box, \"€\" after the figures")

html = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Τιμολόγιο πώλησης</title>
<style>
  @page {{ size: A4; margin: 0 0 24mm 0;
    @bottom-center {{ content: "ΗΛΕΚΤΡΟΚΟΣΜΟΣ ΚΡΗΤΗΣ Ο.Ε. · ΑΦΜ 094368212 · 28310 27 144 · pwliseis@ilektrokosmos-kritis.gr";
      font-family: "DejaVu Sans"; font-size: 7pt; color: #555; }} }}
  body {{ font-family: "DejaVu Sans", sans-serif; font-size: 9pt; color: #111; margin: 0; }}
  .band {{ background: #0f6d6a; color: #fff; padding: 8mm 14mm 6mm 14mm; }}
  .band h1 {{ margin: 0; font-size: 18pt; }}
  .band div {{ font-size: 8.5pt; }}
  .main {{ padding: 6mm 14mm 0 14mm; }}
  .boxes {{ display: flex;  }}
  .box {{ flex: 1; margin-right: 5mm; border: 0.8pt solid #0f6d6a; }}
  .cap {{ background: #d6ecea; color: #0f6d6a; font-weight: bold; font-size: 8pt; padding: 1.2mm 2mm; }}
  .box table td {{ padding: 0.8mm 2mm; border: none; }}
  .box td.l {{ color: #555; font-size: 7.5pt; width: 26mm; }}
  .meta {{ display: flex;  margin: 5mm 0; }}
  .meta div {{ margin-right: 3mm; border: 0.6pt solid #999; padding: 1.5mm 3mm; font-size: 9pt; }}
  .meta span {{ display: block; font-size: 6.5pt; color: #666; }}
  table {{ border-collapse: collapse; width: 100%; }}
  .items th {{ background: #0f6d6a; color: #fff; font-size: 8pt; text-align: left; padding: 1.5mm; }}
  .items td {{ padding: 1.5mm; }}
  .items tr.g td {{ background: #eeeeee; }}
  .r {{ text-align: right; }}
  .totals {{ width: 70mm; margin: 4mm 0 0 auto; border: 0.8pt solid #0f6d6a; }}
  .totals td {{ padding: 1.2mm 2mm; }}
  .totals tr.t td {{ font-weight: bold; font-size: 11pt; background: #d6ecea; }}
  .pay {{ margin-top: 7mm; font-size: 8.5pt; line-height: 1.5; }}
</style>
</head>
<body>
<div class="band"><h1>ΗΛΕΚΤΡΟΚΟΣΜΟΣ ΚΡΗΤΗΣ</h1><div>Ηλεκτρικές συσκευές · Λεωφ. Κουντουριώτη 62, 741 31 Ρέθυμνο</div></div>
<div class="main">
<div class="boxes">
  <div class="box"><div class="cap">ΣΤΟΙΧΕΙΑ ΕΚΔΟΤΗ</div><table>
    <tr><td class="l">Επωνυμία</td><td>ΗΛΕΚΤΡΟΚΟΣΜΟΣ ΚΡΗΤΗΣ Ο.Ε.</td></tr>
    <tr><td class="l">ΑΦΜ</td><td>094368212</td></tr>
    <tr><td class="l">ΔΟΥ</td><td>Ρεθύμνου</td></tr>
    <tr><td class="l">Τηλέφωνο</td><td>28310 27 144</td></tr>
  </table></div>
  <div class="box"><div class="cap">ΣΤΟΙΧΕΙΑ ΠΕΛΑΤΗ</div><table>
    <tr><td class="l">Ονοματεπώνυμο</td><td>Εμμανουέλα Σκουλά</td></tr>
    <tr><td class="l">ΑΦΜ</td><td>072451230</td></tr>
    <tr><td class="l">Διεύθυνση</td><td>Γερακάρη 14, 741 00 Ρέθυμνο</td></tr>
    <tr><td class="l">Κινητό</td><td>6972 118 640</td></tr>
    <tr><td class="l">Email</td><td>e.skoula@cretamail.gr</td></tr>
  </table></div>
</div>
<div class="meta">
  <div><span>Είδος</span>Τιμολόγιο πώλησης</div>
  <div><span>Αριθμός</span>ΤΠ 2025/1187</div>
  <div><span>Ημερομηνία</span>12 Νοε 2025</div>
  <div><span>Παράδοση</span>14/11/2025</div>
</div>
<table class="items">
  <tr><th>Περιγραφή</th><th class="r">Ποσ.</th><th class="r">Τιμή</th><th class="r">Αξία</th></tr>
  {"".join(lines)}
</table>
<table class="totals">
  <tr><td>Καθαρή αξία</td><td class="r">{greek_amount(net)} €</td></tr>
  <tr><td>ΦΠΑ 24%</td><td class="r">{greek_amount(vat)} €</td></tr>
  <tr class="t"><td>Πληρωτέο</td><td class="r">{greek_amount(total)} €</td></tr>
</table>
<div class="pay">
  Εξόφληση με κάρτα 4916 3380 2471 5525, έγκριση 604219.<br>
  Λογαριασμοί εταιρείας: Πειραιώς GR89 0172 4630 0054 6305 2718 915 · Εθνική GR88 0110 4630 0000 4634 7102 255
</div>
</div>
</body>
</html>
"""
plant("AFM", "094368212", "seller's box, label cell without colon")
plant("PHONE", "28310 27 144", "seller's box, label cell without colon")
plant("NAME", "Εμμανουέλα Σκουλά", "buyer's box after \"Ονοματεπώνυμο\"")
plant("AFM", "072451230", "buyer's box, label cell without colon")
plant("ADDRESS", "Γερακάρη 14", "buyer's box, street before the postcode")
plant("POSTAL_CODE", "741 00", "buyer's box, after the street and a comma")
plant("PHONE", "6972 118 640", "buyer's box after \"Κινητό\"")
plant("EMAIL", "e.skoula@cretamail.gr", "buyer's box after \"Email\"")
plant("DATE", "12 Νοε 2025", "small box under \"Ημερομηνία\", the month shortened")
plant("DATE", "14/11/2025", "small box under \"Παράδοση\"")
plant("CARD_NUMBER", "4916 3380 2471 5525", "payment line after \"κάρτα\"")
plant("IBAN", "GR89 0172 4630 0054 6305 2718 915", "payment line after the bank's name")
plant("IBAN", "GR88 0110 4630 0000 4634 7102 255", "payment line after the bank's name")
plant("ADDRESS", "Λεωφ. Κουντουριώτη 62", "white text on the header band")
plant("POSTAL_CODE", "741 31", "white text on the header band")
plant("AFM", "094368212", "page-margin footer after \"ΑΦΜ\"")
plant("PHONE", "28310 27 144", "page-margin footer, no label")
plant("EMAIL", "pwliseis@ilektrokosmos-kritis.gr", "page-margin footer")
open("q_wp_invoice.html", "w", encoding="utf-8").write(html)
with open("q_wp_invoice.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
