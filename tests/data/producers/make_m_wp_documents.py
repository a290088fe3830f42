#!/usr/bin/python3
# Writes two HTML documents for weasyprint and their planted values:
# m_wp_eshop.html, an online shop's retail receipt in a grotesque sans face:
# a header row of the shop's logo text and the order's number and date, the
# customer's and the delivery's blocks side by side as label and value
# rows of a borderless table (name, street, postcode and town, phone,
# e-mail, the customer's ΑΦΜ for the invoice), an order table with a
# shaded header and amounts right-aligned with "€" after them, a discount
# row signed, the totals right-aligned under a rule, the payment line with
# the card's last four digits only, and the shop's particulars in the
# page's bottom margin; m_wp_policy.html, a motor insurance policy in a
# serif face whose particulars stand in a grid of three columns (cells a
# third wide floated in rows, a small grey caption over each value, a thin
# border round every cell), the insured vehicle's grid, a coverages table
# with the premiums right-aligned and shaded sum rows, and the direct debit
# paragraph with the IBAN.
import json
import sys

sys.path.insert(0, ".")
from idlist_values import greek_amount  # noqa: E402


def write(name, html, truth):
    with open(name + ".html", "w", encoding="utf-8") as f:
        f.write(html)
    with open(name + ".truth.json", "w", encoding="utf-8") as f:
        json.dump(truth, f, ensure_ascii=False, indent=1)


truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


plant("DATE", "21/11/2025", "header row at the right, after \"Ημερομηνία παραγγελίας:\"")
plant("NAME", "Ιφιγένεια Μαυρίδου", "customer block, a label cell and its value cell")
plant("ADDRESS", "Καραμανλή 58", "customer block, the street in a value cell of its own")
plant("POSTAL_CODE", "542 48", "customer block, the postcode and town in the value cell under the street")
plant("PHONE", "6944 815 302", "customer block, value cell after \"Κινητό\"")
plant("EMAIL", "ifigeneia.mavridou@otenet.gr", "customer block, value cell after \"E-mail\"")
plant("AFM", "128460355", "customer block, value cell after \"ΑΦΜ\"")
plant("ADDRESS", "Αριστοτέλους 14", "delivery block, the street after \"Οδός\"")
plant("POSTAL_CODE", "546 23", "delivery block, value cell after \"Τ.Κ.\"")
plant("PHONE", "2310 221 647", "delivery block, value cell after \"Τηλ. παραλαβής\"")
lines = [("Ηλεκτρική σκούπα χωρίς σακούλα", 1, 189.90), ("Φίλτρο HEPA ανταλλακτικό", 2, 14.50),
         ("Θήκη αποθήκευσης", 1, 22.00)]
rows = []
subtotal = 0.0
for what, qty, price in lines:
    total = round(qty * price, 2)
    subtotal += total
    rows.append(f"<tr><td>{what}</td><td class=r>{qty}</td><td class=r>{greek_amount(price)} €</td>"
                f"<td class=r>{greek_amount(total)} €</td></tr>")
    plant("AMOUNT", greek_amount(price) + " €", "order table, unit price right-aligned, \"€\" after")
    plant("AMOUNT", greek_amount(total) + " €", "order table, line total right-aligned, \"€\" after")
subtotal = round(subtotal, 2)
discount = 24.09
shipping = 3.90
grand = round(subtotal - discount + shipping, 2)
vat = round(grand - grand / 1.24, 2)
totals = [("Μερικό σύνολο", greek_amount(subtotal) + " €", ""),
          ("Κουπόνι BLACKFRIDAY", "-" + greek_amount(discount) + " €", ""),
          ("Μεταφορικά", greek_amount(shipping) + " €", ""),
          ("Σύνολο πληρωμής", greek_amount(grand) + " €", " class=grand"),
          ("Περιλαμβάνεται ΦΠΑ 24%", greek_amount(vat) + " €", " class=small")]
total_rows = []
for label, value, cls in totals:
    total_rows.append(f"<tr{cls}><td>{label}</td><td>{value}</td></tr>")
    plant("AMOUNT", value, "totals table, right-aligned" + (", signed" if value.startswith("-") else ""))
plant("AFM", "801245574", "shop's particulars in the bottom page margin, after \"ΑΦΜ\"")
plant("PHONE", "2310 488 910", "shop's particulars in the bottom page margin")
plant("EMAIL", "pelates@oikiaki-texni.gr", "shop's particulars in the bottom page margin")

eshop = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Απόδειξη λιανικής πώλησης</title>
<style>
  @page {{ size: A4; margin: 15mm 16mm 24mm 16mm;
    @bottom-left {{ content: "ΟΙΚΙΑΚΗ ΤΕΧΝΗ Μ.Ι.Κ.Ε. · ΑΦΜ 801245574 · ΔΟΥ Ζ' Θεσσαλονίκης · Τηλ. 2310 488 910 · pelates@oikiaki-texni.gr";
      font-family: "Nimbus Sans", sans-serif; font-size: 7pt; color: #777; }} }}
  body {{ font-family: "Nimbus Sans", sans-serif; font-size: 9.5pt; color: #1a1a1a; }}
  .top {{ display: flex; justify-content: space-between; align-items: flex-end;
          border-bottom: 1.5pt solid #e0621b; padding-bottom: 2mm; margin-bottom: 5mm; }}
  .logo {{ font-size: 18pt; font-weight: bold; color: #e0621b; }}
  .order {{ text-align: right; font-size: 8.5pt; }}
  h1 {{ font-size: 12pt; margin: 0 0 4mm 0; }}
  .blocks {{ display: flex; margin-bottom: 6mm; }}
  .block + .block {{ margin-left: 8mm; }}
  .block {{ flex: 1; }}
  .block h2 {{ font-size: 8pt; text-transform: uppercase; color: #e0621b; margin: 0 0 1.5mm 0;
               letter-spacing: 0.5pt; }}
  .block table td {{ padding: 0.5mm 0; vertical-align: top; }}
  .block table td:first-child {{ color: #666; width: 26mm; }}
  table.items {{ width: 100%; border-collapse: collapse; }}
  table.items th {{ background: #f1e3d9; text-align: left; padding: 1.6mm 2mm; font-size: 8.5pt; }}
  table.items td {{ padding: 1.6mm 2mm; border-bottom: 0.4pt solid #ccc; }}
  .r {{ text-align: right; }}
  table.items th.r {{ text-align: right; }}
  table.totals {{ margin-left: auto; margin-top: 4mm; border-collapse: collapse; }}
  table.totals td {{ padding: 0.8mm 2mm; }}
  table.totals td + td {{ text-align: right; width: 30mm; }}
  tr.grand td {{ font-weight: bold; font-size: 11pt; border-top: 0.8pt solid #333; }}
  tr.small td {{ font-size: 8pt; color: #555; }}
  .pay {{ margin-top: 7mm; font-size: 9pt; }}
</style>
</head>
<body>
<div class="top"><div class="logo">oikiaki-texni.gr</div>
<div class="order">Αρ. παραγγελίας: ΟΤ-2025-118406<br>Ημερομηνία παραγγελίας: 21/11/2025</div></div>
<h1>Απόδειξη λιανικής πώλησης</h1>
<div class="blocks">
<div class="block"><h2>Στοιχεία πελάτη</h2><table>
<tr><td>Ονοματεπώνυμο</td><td>Ιφιγένεια Μαυρίδου</td></tr>
<tr><td>Διεύθυνση</td><td>Καραμανλή 58</td></tr>
<tr><td></td><td>542 48 Θεσσαλονίκη</td></tr>
<tr><td>Κινητό</td><td>6944 815 302</td></tr>
<tr><td>E-mail</td><td>ifigeneia.mavridou@otenet.gr</td></tr>
<tr><td>ΑΦΜ</td><td>128460355</td></tr>
</table></div>
<div class="block"><h2>Παράδοση</h2><table>
<tr><td>Παραλαβή από</td><td>Σημείο παραλαβής «Κέντρο»</td></tr>
<tr><td>Οδός</td><td>Αριστοτέλους 14</td></tr>
<tr><td>Τ.Κ.</td><td>546 23</td></tr>
<tr><td>Τηλ. παραλαβής</td><td>2310 221 647</td></tr>
</table></div>
</div>
<table class="items">
<tr><th>Προϊόν</th><th class=r>Τεμ.</th><th class=r>Τιμή μονάδας</th><th class=r>Σύνολο</th></tr>
{''.join(rows)}
</table>
<table class="totals">
{''.join(total_rows)}
</table>
<div class="pay">Τρόπος πληρωμής: κάρτα Visa •••• •••• •••• 4821 · έγκριση 604417<br>
Η απόδειξη εκδόθηκε ηλεκτρονικά και στάλθηκε στο e-mail του πελάτη.</div>
</body>
</html>
"""
write("m_wp_eshop", eshop, truth)

truth = []
plant("NAME", "Νικόλαος Χατζηγεωργίου", "particulars grid, caption over the value in a bordered cell")
plant("AFM", "147581238", "particulars grid, caption \"Α.Φ.Μ.\" over the value")
plant("BIRTH_DATE", "09/05/1979", "particulars grid, caption \"Ημερομηνία γέννησης\" over the value")
plant("ADDRESS", "Ερμού 102", "particulars grid, the street and postcode in one cell")
plant("POSTAL_CODE", "262 21", "particulars grid, after the street and a comma, before the town")
plant("PHONE", "6936 074 118", "particulars grid, caption \"Κινητό\" over the value")
plant("EMAIL", "n.chatzigeorgiou@gmail.com", "particulars grid, caption over the value")
plant("ADT", "ΑΗ 482190", "particulars grid, caption \"Α.Δ.Τ.\" over the value")
plant("DATE", "01/12/2025", "period grid, caption \"Έναρξη\" over the value")
plant("DATE", "01/06/2026", "period grid, caption \"Λήξη\" over the value")
covers = [("Αστική ευθύνη προς τρίτους", 118.40), ("Νομική προστασία", 9.60),
          ("Οδική βοήθεια", 24.00), ("Θραύση κρυστάλλων", 31.20), ("Κάλυψη πυρός", 16.85)]
cover_rows = []
net = 0.0
for what, premium in covers:
    net += premium
    cover_rows.append(f"<tr><td>{what}</td><td class=r>{greek_amount(premium)}</td></tr>")
    plant("AMOUNT", greek_amount(premium), "coverages table, premium right-aligned without \"€\"")
net = round(net, 2)
tax = round(net * 0.15, 2)
fee = 2.80
gross = round(net + tax + fee, 2)
for what, value in (("Καθαρό ασφάλιστρο", net), ("Φόρος ασφαλίστρων 15%", tax), ("Τέλος Επικουρικού Κεφαλαίου", fee)):
    cover_rows.append(f"<tr class=sum><td>{what}</td><td class=r>{greek_amount(value)}</td></tr>")
    plant("AMOUNT", greek_amount(value), "coverages table, a shaded sum row, right-aligned")
cover_rows.append(f"<tr class=total><td>Συνολικό ασφάλιστρο εξαμήνου (€)</td><td class=r>{greek_amount(gross)}</td></tr>")
plant("AMOUNT", greek_amount(gross), "coverages table, bold totals row, the currency in the label")
plant("IBAN", "GR03 0172 2150 0052 1504 8917 233", "direct debit paragraph after \"IBAN\"")
plant("PHONE", "2610 362 500", "closing paragraph, the insurer's claims line")

policy = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Ασφαλιστήριο οχήματος</title>
<style>
  @page {{ size: A4; margin: 17mm 17mm; }}
  body {{ font-family: "C059", serif; font-size: 9.5pt; color: #111; }}
  .head {{ display: flex; justify-content: space-between; align-items: flex-end;
           border-bottom: 0.8pt solid #555; padding-bottom: 2mm; margin-bottom: 5mm; }}
  .head .name {{ font-size: 15pt; font-weight: bold; letter-spacing: 0.6pt; }}
  .head .no {{ text-align: right; font-size: 9pt; }}
  h2 {{ font-size: 10pt; margin: 5mm 0 2mm 0; font-variant: small-caps; }}
  .grid {{ overflow: hidden; border-top: 0.5pt solid #999; border-left: 0.5pt solid #999; }}
  .grid div {{ float: left; box-sizing: border-box; width: 33.333%; border-right: 0.5pt solid #999;
               border-bottom: 0.5pt solid #999; padding: 1.2mm 2mm; }}
  .grid .wide {{ width: 66.666%; }}
  .cap {{ display: block; font-size: 7pt; color: #777; margin-bottom: 0.6mm; }}
  table {{ width: 100%; border-collapse: collapse; margin-top: 2mm; }}
  th {{ background: #dcdcdc; text-align: left; padding: 1.4mm 2mm; font-weight: normal; }}
  th.r, td.r {{ text-align: right; }}
  td {{ padding: 1.2mm 2mm; border-bottom: 0.4pt solid #bbb; }}
  tr.sum td {{ background: #f2f2f2; }}
  tr.total td {{ font-weight: bold; border-top: 0.8pt solid #111; }}
  p {{ text-align: justify; line-height: 1.4; }}
</style>
</head>
<body>
<div class="head"><div class="name">ΑΧΑΪΚΗ ΑΣΦΑΛΙΣΤΙΚΗ Α.Ε.</div>
<div class="no">Ασφαλιστήριο αρ. ΑΥ 3318207<br>Κλάδος: Αυτοκινήτων</div></div>
<h2>Λήπτης της ασφάλισης</h2>
<div class="grid">
<div class="wide"><span class="cap">Ονοματεπώνυμο</span>Νικόλαος Χατζηγεωργίου</div>
<div><span class="cap">Α.Φ.Μ.</span>147581238</div>
<div><span class="cap">Ημερομηνία γέννησης</span>09/05/1979</div>
<div><span class="cap">Α.Δ.Τ.</span>ΑΗ 482190</div>
<div><span class="cap">Κινητό</span>6936 074 118</div>
<div class="wide"><span class="cap">Διεύθυνση κατοικίας</span>Ερμού 102, 262 21 Πάτρα</div>
<div><span class="cap">E-mail</span>n.chatzigeorgiou@gmail.com</div>
</div>
<h2>Όχημα και διάρκεια</h2>
<div class="grid">
<div><span class="cap">Αριθμός κυκλοφορίας</span>ΑΧΒ 4417</div>
<div><span class="cap">Μάρκα / Μοντέλο</span>Toyota Yaris 1.5 Hybrid</div>
<div><span class="cap">Αξία οχήματος</span>Δεν ασφαλίζεται</div>
<div><span class="cap">Έναρξη</span>01/12/2025</div>
<div><span class="cap">Λήξη</span>01/06/2026</div>
<div><span class="cap">Διάρκεια</span>6 μήνες</div>
</div>
<h2>Καλύψεις και ασφάλιστρα</h2>
<table>
<tr><th>Κάλυψη</th><th class=r>Ασφάλιστρο (€)</th></tr>
{''.join(cover_rows)}
</table>
<p>Το ασφάλιστρο θα χρεωθεί με πάγια εντολή στον λογαριασμό IBAN GR03 0172 2150 0052 1504 8917 233
του λήπτη. Για αναγγελία ζημιάς καλέστε στο 2610 362 500 ή απευθυνθείτε στο δίκτυο των συνεργατών μας.</p>
</body>
</html>
"""
write("m_wp_policy", policy, truth)
