#!/usr/bin/python3
# Writes b_wp_invoice.html, an online shop's invoice for weasyprint in a
# book face: the shop's name and the invoice's number and date in a grid of
# two flex columns, the buyer's block as a definition list (each caption
# and its value a flex row of its own: name, company, ΑΦΜ and tax office,
# street, postcode and town, phone, e-mail) beside the shipping block, the
# items in a table of ruled rows with the quantity, the unit price and the
# line's sum right-aligned with "€" before the figures, the totals as a
# definition list at the right, the payment by bank transfer with the
# shop's IBAN, and the shop's phone and e-mail in the page's bottom margin;
# and its planted values.
import json
import random
import sys

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402

rng = random.Random(11905)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def euro(v):
    return "€ " + greek_amount(v)


shop_afm, buyer_afm, shop_iban = afm(rng), afm(rng), iban(rng)
buyer = [("Ονοματεπώνυμο", "Σπυρίδων Γιαννακόπουλος", "NAME"),
         ("Επωνυμία", "ΓΙΑΝΝΑΚΟΠΟΥΛΟΣ ΣΠ. ΦΩΤΟΓΡΑΦΙΚΑ", "COMPANY_NAME"),
         ("ΑΦΜ / ΔΟΥ", f"{buyer_afm} / Πατρών", "AFM"),
         ("Οδός", "Αγίου Νικολάου 53", "ADDRESS"),
         ("ΤΚ Πόλη", "262 21 Πάτρα", "POSTAL_CODE"),
         ("Τηλέφωνο", "2610 274 391", "PHONE"),
         ("E-mail", "s.giannakopoulos@gmail.com", "EMAIL")]
ship = [("Παραλήπτης", "Βασιλική Γιαννακοπούλου", "NAME"),
        ("Οδός", "Ρήγα Φεραίου 140", "ADDRESS"),
        ("ΤΚ Πόλη", "262 22 Πάτρα", "POSTAL_CODE"),
        ("Κινητό", "6971 448 205", "PHONE"),
        ("Μεταφορική", "ACS Courier", None)]


def dl(rows, who):
    out = []
    for label, value, kind in rows:
        out.append(f"<div><dt>{label}</dt><dd>{value}</dd></div>")
        how = f"{who}, a caption and its value in a definition list, a flex row of caption and value"
        if kind == "AFM":
            plant("AFM", value.split(" / ")[0], how + ", before a slash and the tax office")
            plant("TAX_OFFICE", value.split(" / ")[1], how + ", after the ΑΦΜ and a slash")
        elif kind == "POSTAL_CODE":
            plant(kind, value[:6], how + ", before the town")
        elif kind == "COMPANY_NAME":
            plant(kind, value, how + ", wrapped onto a second line")
        elif kind:
            plant(kind, value, how)
    return "<dl>" + "".join(out) + "</dl>"


items = [("Φακός Sigma 17-50mm f/2.8 EX DC", 1, 389.00), ("Κάρτα μνήμης SDXC 128GB", 2, 24.90),
         ("Τρίποδο αλουμινίου 160 cm", 1, 57.40), ("Τσάντα φωτογραφικής μηχανής", 1, 36.50)]
item_rows = []
net = 0.0
for what, qty, price in items:
    line = round(qty * price, 2)
    net += line
    item_rows.append(f"<tr><td>{what}</td><td class=r>{qty}</td><td class=r>{euro(price)}</td>"
                     f"<td class=r>{euro(line)}</td></tr>")
    plant("AMOUNT", euro(line), "the items table, the line's sum right-aligned, \"€\" before the figures")
net = round(net, 2)
vat = round(net * 0.24, 2)
total = round(net + vat, 2)
for label, v in [("Καθαρή αξία", net), ("ΦΠΑ 24%", vat), ("Σύνολο", total)]:
    plant("AMOUNT", euro(v), "the totals' definition list at the right, after \"" + label + "\"")
html = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Τιμολόγιο πώλησης</title>
<style>
  @page {{ size: A4; margin: 16mm 18mm 22mm 18mm;
    @bottom-center {{ content: "ΦΩΤΟΚΟΣΜΟΣ Ι.Κ.Ε. · ΑΦΜ {shop_afm} · Εξυπηρέτηση 2610 430 118 · orders@fotokosmos.gr";
      font-family: "URW Bookman", serif; font-size: 7pt; color: #666; }} }}
  body {{ font-family: "URW Bookman", serif; font-size: 9pt; color: #222; }}
  header {{ display: flex; justify-content: space-between; border-bottom: 1pt solid #333;
            padding-bottom: 2mm; margin-bottom: 5mm; }}
  .shop {{ font-size: 16pt; font-weight: bold; }}
  .doc {{ text-align: right; font-size: 8.5pt; }}
  .parties {{ display: flex; margin-bottom: 6mm; }}
  .parties section {{ flex: 1; }}
  .parties section + section {{ margin-left: 10mm; }}
  h2 {{ font-size: 8.5pt; margin: 0 0 1.5mm 0; border-bottom: 0.4pt solid #999; }}
  dl {{ margin: 0; }}
  dl div {{ display: flex; margin-bottom: 0.8mm; }}
  dt {{ color: #555; flex: 0 0 28mm; }}
  dd {{ margin: 0; flex: 1; }}
  table {{ width: 100%; border-collapse: collapse; }}
  th {{ text-align: left; border-bottom: 0.8pt solid #333; padding: 1.4mm 1.5mm; font-size: 8.5pt; }}
  td {{ border-bottom: 0.3pt solid #bbb; padding: 1.4mm 1.5mm; }}
  .r {{ text-align: right; }}
  .totals {{ width: 70mm; margin: 4mm 0 0 auto; }}
  .totals dt {{ flex: 0 0 35mm; }}
  .totals dd {{ text-align: right; }}
  .pay {{ margin-top: 8mm; font-size: 8.5pt; }}
</style>
</head>
<body>
<header><div class="shop">ΦΩΤΟΚΟΣΜΟΣ</div>
<div class="doc">Τιμολόγιο πώλησης Α-2291<br>Ημερομηνία έκδοσης: 19/11/2025</div></header>
<div class="parties">
<section><h2>Στοιχεία αγοραστή</h2>{dl(buyer, "the buyer's block")}</section>
<section><h2>Αποστολή</h2>{dl(ship, "the shipping block")}</section>
</div>
<table>
<tr><th>Είδος</th><th class=r>Ποσ.</th><th class=r>Τιμή μον.</th><th class=r>Αξία</th></tr>
{"".join(item_rows)}
</table>
<div class="totals"><dl><div><dt>Καθαρή αξία</dt><dd>{euro(net)}</dd></div><div><dt>ΦΠΑ 24%</dt><dd>{euro(vat)}</dd></div>
<div><dt><b>Σύνολο</b></dt><dd><b>{euro(total)}</b></dd></div></dl></div>
<p class="pay">Τρόπος πληρωμής: τραπεζική κατάθεση στον λογαριασμό {shop_iban} έως 26/11/2025.</p>
</body>
</html>
"""
plant("DATE", "19/11/2025", "the header's right column after \"Ημερομηνία έκδοσης:\"")
plant("IBAN", shop_iban, "the payment line after \"λογαριασμό\", in groups of four")
plant("DATE", "26/11/2025", "the payment line after \"έως\"")
plant("AFM", shop_afm, "the page's bottom margin after \"ΑΦΜ\"")
plant("PHONE", "2610 430 118", "the page's bottom margin after \"Εξυπηρέτηση\"")
plant("EMAIL", "orders@fotokosmos.gr", "the page's bottom margin, at its end")
with open("b_wp_invoice.html", "w", encoding="utf-8") as f:
    f.write(html)
with open("b_wp_invoice.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
