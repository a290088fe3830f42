#!/usr/bin/python3
# Writes c14_wp_eshop_invoice.html, an online shop's receipt of an order for
# weasyprint: the shop's name, seat, ΑΦΜ and tax office at the top left and
# the order's number and day in a grey box at the right, two bordered panels side
# by side with a bold heading each ("Στοιχεία χρέωσης", "Διεύθυνση
# αποστολής") and the buyer's values on lines of their own under it (full
# name, street and number, postcode and town, mobile, e-mail), the way of
# payment with the card's brand and its last four figures only, a table of
# the goods with the code, the description, the quantity, the unit price and
# the value right-aligned, the net, the VAT, the shipping and the total in a
# small table under it, and a footer with the shop's telephone and e-mail; and its
# planted values.
import json
import random

from idlist_values import afm, greek_amount

rng = random.Random(27093)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


shop_afm = afm(rng)
plant("COMPANY_NAME", "ΨΗΦΙΑΚΟΣ ΚΟΣΜΟΣ Ι.Κ.Ε.", "the head at the top left, bold")
plant("ADDRESS", "Εγνατίας 118", "the head's second line, before a comma")
plant("POSTAL_CODE", "546 31", "the head's second line after the street and a comma")
plant("AFM", shop_afm, "the head's third line after \"ΑΦΜ:\"")
plant("TAX_OFFICE", "Δ΄ Θεσσαλονίκης", "the head's third line after \"ΔΟΥ:\"")
plant("DATE", "12/11/2025", "the order's box at the right after \"Ημερομηνία\"")

billing = [("Δανάη Χατζηνικολάου", "NAME"), ("Ηρώων Πολυτεχνείου 36", "ADDRESS"), ("185 36 Πειραιάς", None),
           ("6932 570 418", "PHONE"), ("danai.chatzinikolaou@gmail.com", "EMAIL")]
shipping = [("Δανάη Χατζηνικολάου", "NAME"), ("Καραϊσκάκη 9", "ADDRESS"), ("184 50 Νίκαια", None),
            ("6932 570 418", "PHONE")]


def panel(title, lines, postcode):
    out = f"<div class=panel><div class=h>{title}</div>"
    for value, kind in lines:
        out += f"<div>{value}</div>"
        if kind:
            plant(kind, value, f"the panel \"{title}\", a line of its own under the heading")
    plant("POSTAL_CODE", postcode, f"the panel \"{title}\", the line before the town")
    return out + "</div>"


panels = panel("Στοιχεία χρέωσης", billing, "185 36") + panel("Διεύθυνση αποστολής", shipping, "184 50")
goods = [("ΗΧ-20417", "Ασύρματα ακουστικά με ακύρωση θορύβου", 1, 89.90),
         ("ΚΑ-00931", "Καλώδιο USB-C σε USB-C 2 m", 2, 9.90),
         ("ΘΚ-11852", "Θήκη σιλικόνης για κινητό", 1, 14.50),
         ("ΦΤ-40266", "Φορτιστής τοίχου 30W", 1, 24.90)]
rows, gross = "", 0.0
for code, what, qty, price in goods:
    value = round(qty * price, 2)
    gross = round(gross + value, 2)
    rows += (f"<tr><td>{code}</td><td>{what}</td><td class=n>{qty}</td><td class=n>{greek_amount(price)} €</td>"
             f"<td class=n>{greek_amount(value)} €</td></tr>")
    plant("AMOUNT", greek_amount(price) + " €", "the goods' table under \"Τιμή\", right-aligned")
    if value != price:
        plant("AMOUNT", greek_amount(value) + " €", "the goods' table under \"Αξία\", right-aligned")
net = round(gross / 1.24, 2)
vat = round(gross - net, 2)
ship = 3.50
total = round(gross + ship, 2)
sums = ""
for label, v in (("Καθαρή αξία", net), ("ΦΠΑ 24%", vat), ("Μεταφορικά", ship), ("Σύνολο", total)):
    sums += f"<tr><td>{label}</td><td class=n>{greek_amount(v)} €</td></tr>"
    plant("AMOUNT", greek_amount(v) + " €", f"the sums under the table, right-aligned beside \"{label}\"")
plant("PHONE", "2310 552 940", "the footer after \"Τηλ.\"")
plant("EMAIL", "orders@psifiakos-kosmos.gr", "the footer after \"e-mail\"")

html = f"""<!DOCTYPE html>
<html lang="el"><head><meta charset="utf-8"><title>Απόδειξη παραγγελίας</title>
<style>
@page {{ size: A4; margin: 15mm 16mm 22mm; }}
body {{ font-family: "DejaVu Sans", sans-serif; font-size: 9pt; color: #222; }}
table.top {{ width: 100%; }}
table.top > tbody > tr > td {{ border: none; padding: 0; vertical-align: top; }}
.shop b {{ font-size: 13pt; color: #0b4f8a; }}
.shop {{ line-height: 1.45; }}
table.order {{ width: 62mm; margin-left: auto; background: #f1f4f8; font-size: 8.5pt; }}
table.order td {{ border: none; padding: 1mm 3mm; }}
table.order .k {{ color: #555; }}
h1 {{ font-size: 12pt; margin: 7mm 0 4mm; }}
.panels {{ display: flex; gap: 6mm; }}
.panel {{ flex: 1; border: 0.6pt solid #999; border-radius: 2mm; padding: 2.5mm 4mm; line-height: 1.5; }}
.panel .h {{ font-weight: bold; border-bottom: 0.5pt solid #ccc; margin-bottom: 1mm; }}
.pay {{ margin: 5mm 0; }}
table {{ width: 100%; border-collapse: collapse; }}
th {{ text-align: left; border-bottom: 1pt solid #0b4f8a; padding: 1.5mm 2mm; font-size: 8.5pt; }}
td {{ border-bottom: 0.4pt solid #ddd; padding: 1.5mm 2mm; }}
.n {{ text-align: right; }}
table.sums {{ margin: 4mm 0 0 auto; width: 70mm; }}
table.sums td {{ border: none; padding: 1mm 2mm; }}
table.sums tr:last-child td {{ font-weight: bold; border-top: 0.8pt solid #222; }}
.foot {{ position: fixed; bottom: -12mm; width: 100%; text-align: center; font-size: 7.5pt; color: #666; }}
</style></head><body>
<table class="top"><tr><td class="shop"><b>ΨΗΦΙΑΚΟΣ ΚΟΣΜΟΣ Ι.Κ.Ε.</b><br>Εγνατίας 118, 546 31 Θεσσαλονίκη<br>
ΑΦΜ: {shop_afm} · ΔΟΥ: Δ΄ Θεσσαλονίκης</td>
<td><table class="order"><tr><td class="k">Παραγγελία</td><td>#EK-2025-118374</td></tr>
<tr><td class="k">Ημερομηνία</td><td>12/11/2025</td></tr><tr><td class="k">Παραστατικό</td><td>ΑΠΥ 00 4417</td></tr></table></td></tr></table>
<h1>Απόδειξη λιανικής πώλησης</h1>
<div class="panels">{panels}</div>
<div class="pay">Τρόπος πληρωμής: κάρτα Mastercard που λήγει σε •••• 5307 (εγκρίθηκε)</div>
<table><tr><th>Κωδικός</th><th>Περιγραφή</th><th class=n>Ποσ.</th><th class=n>Τιμή</th><th class=n>Αξία</th></tr>
{rows}</table>
<table class="sums">{sums}</table>
<div class="foot">Εξυπηρέτηση: Τηλ. 2310 552 940 · e-mail orders@psifiakos-kosmos.gr</div>
</body></html>
"""
open("c14_wp_eshop_invoice.html", "w", encoding="utf-8").write(html)
with open("c14_wp_eshop_invoice.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
