#!/usr/bin/python3
# Writes c12_wp_service_invoice.html, a heating technician's invoice of
# services for weasyprint: the issuer's name, trade, seat, ΑΦΜ with its tax
# office and telephone at the top left and the invoice's number and day in a
# box at the right, the buyer's block in two columns where each small grey
# label stands on a line of its own and its value on the line under it
# (name, ΑΦΜ, tax office, the street with its number, the postcode and the
# town, the telephone), a bordered table of the services with quantities,
# unit prices and values, the net, the VAT and the total right-aligned, the
# way of payment with the issuer's IBAN, and a footer line; and its planted
# values.
import json
import random

from idlist_values import afm, greek_amount, iban

rng = random.Random(15824)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


issuer_afm, buyer_afm, account = afm(rng), afm(rng), iban(rng)
plant("NAME", "Γρηγόρης Λιβανός", "the issuer's name in bold at the top left")
plant("ADDRESS", "Ελευθερίου Βενιζέλου 214", "the issuer's third line, before a comma")
plant("POSTAL_CODE", "171 23", "the issuer's third line after the street and a comma")
plant("AFM", issuer_afm, "the issuer's fourth line after \"ΑΦΜ\"")
plant("TAX_OFFICE", "Νέας Σμύρνης", "the issuer's fourth line after \"ΔΟΥ\"")
plant("PHONE", "210 9314 572", "the issuer's fourth line after \"Τηλ.\"")
plant("DATE", "17/11/2025", "the invoice's box after \"Ημερομηνία\"")
buyer_left = [("Επωνυμία / Ονοματεπώνυμο", "Ευστράτιος Μαυρογένης", "NAME"), ("ΑΦΜ", buyer_afm, "AFM"),
              ("ΔΟΥ", "Καλλιθέας", "TAX_OFFICE")]
buyer_right = [("Διεύθυνση", "Θησέως 88", "ADDRESS"), ("Τ.Κ. - Πόλη", "176 76 Καλλιθέα", None),
               ("Τηλέφωνο", "6951 437 820", "PHONE")]


def column(pairs):
    out = ""
    for label, value, kind in pairs:
        out += f"<div class=lab>{label}</div><div class=val>{value}</div>"
        if kind:
            plant(kind, value, f"the buyer's block, on the line under its small label \"{label}\"")
    return out


left, right = column(buyer_left), column(buyer_right)
plant("POSTAL_CODE", "176 76", "the buyer's block on the line under \"Τ.Κ. - Πόλη\", before the town")
services = [("Ετήσια συντήρηση λέβητα πετρελαίου", 1, 95.0), ("Καθαρισμός καπναγωγού", 1, 45.0),
            ("Αντικατάσταση ακροφυσίου καυστήρα", 2, 18.5), ("Ρύθμιση καύσης και μέτρηση καυσαερίων", 1, 35.0)]
rows, net = "", 0.0
for what, qty, price in services:
    value = round(qty * price, 2)
    net = round(net + value, 2)
    rows += (f"<tr><td>{what}</td><td class=n>{qty}</td><td class=n>{greek_amount(price)}</td>"
             f"<td class=n>{greek_amount(value)}</td></tr>")
    plant("AMOUNT", greek_amount(price), "the services' table under \"Τιμή μονάδας\", right-aligned")
    if value != price:
        plant("AMOUNT", greek_amount(value), "the services' table under \"Αξία\", right-aligned")
vat = round(net * 0.24, 2)
total = round(net + vat, 2)
sums = ""
for label, v in (("Καθαρή αξία", net), ("ΦΠΑ 24%", vat), ("Σύνολο", total)):
    sums += f"<tr><td>{label}</td><td class=n>{greek_amount(v)} €</td></tr>"
    plant("AMOUNT", greek_amount(v) + " €", f"the totals under the table, right-aligned beside \"{label}\"")
plant("IBAN", account, "the payment line after \"IBAN\", grouped by four")

html = f"""<!DOCTYPE html>
<html lang="el"><head><meta charset="utf-8"><title>Τιμολόγιο παροχής υπηρεσιών</title>
<style>
@page {{ size: A4; margin: 16mm 18mm; }}
body {{ font-family: "DejaVu Sans", sans-serif; font-size: 9pt; color: #000; }}
.head {{ display: flex; justify-content: space-between; align-items: flex-start; }}
.iss {{ line-height: 1.4; }}
.iss b {{ font-size: 12pt; }}
.box {{ border: 0.8pt solid #000; padding: 2mm 4mm; width: 62mm; line-height: 1.5; }}
.box .t {{ font-weight: bold; font-size: 10pt; }}
.buyer {{ display: flex; gap: 12mm; margin: 8mm 0 6mm; border-top: 0.6pt solid #000; padding-top: 3mm; }}
.buyer > div {{ flex: 1; }}
.lab {{ font-size: 7.5pt; color: #666; margin-top: 2mm; }}
.val {{ font-size: 9.5pt; }}
table {{ border-collapse: collapse; }}
table.s {{ width: 100%; }}
table.s th, table.s td {{ border: 0.5pt solid #000; padding: 1.3mm 2.5mm; }}
table.s th {{ background: #eee; font-size: 8.5pt; }}
table.t {{ margin: 4mm 0 0 auto; width: 75mm; }}
table.t td {{ padding: 1mm 2.5mm; }}
table.t tr:last-child td {{ font-weight: bold; border-top: 0.8pt solid #000; }}
.n {{ text-align: right; }}
.pay {{ margin-top: 8mm; }}
.foot {{ position: fixed; bottom: 0; width: 100%; text-align: center; font-size: 7pt; color: #555; }}
</style></head><body>
<div class="head"><div class="iss"><b>Γρηγόρης Λιβανός</b><br>Τεχνικός θέρμανσης - καυστήρων<br>
Ελευθερίου Βενιζέλου 214, 171 23 Νέα Σμύρνη<br>ΑΦΜ {issuer_afm} · ΔΟΥ Νέας Σμύρνης · Τηλ. 210 9314 572</div>
<div class="box"><div class="t">ΤΙΜΟΛΟΓΙΟ ΠΑΡΟΧΗΣ ΥΠΗΡΕΣΙΩΝ</div>Σειρά Α · Αριθμός 0386<br>Ημερομηνία 17/11/2025</div></div>
<div class="buyer"><div>{left}</div><div>{right}</div></div>
<table class="s"><tr><th>Περιγραφή</th><th>Ποσ.</th><th>Τιμή μονάδας</th><th>Αξία</th></tr>{rows}</table>
<table class="t">{sums}</table>
<div class="pay">Τρόπος πληρωμής: κατάθεση σε λογαριασμό, IBAN {account}</div>
<div class="foot">Το παραστατικό διαβιβάστηκε στην ψηφιακή πλατφόρμα της ΑΑΔΕ.</div>
</body></html>
"""
open("c12_wp_service_invoice.html", "w", encoding="utf-8").write(html)
with open("c12_wp_service_invoice.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
