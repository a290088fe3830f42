#!/usr/bin/python3
# Writes c5_wp_power_bill.html, an electricity supplier's bill for
# weasyprint in a condensed sans face: the supplier's name in a dark band
# with white letters, the customer's particulars and the supply's in two
# columns of label and value pairs (the label a small grey caption over its
# value), the billing period and the sum to pay with its due day in a
# bordered box at the right, the readings of the meter in a ruled table, the
# charges in a ruled table whose groups are merged down over their rows and
# whose credits carry a leading minus, the direct debit from the customer's
# IBAN in a grey note, and the supplier's phone and e-mail in the page
# margin; and its planted values.
import json
import random

from idlist_values import afm, greek_amount, iban

rng = random.Random(80652)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


customer_afm = afm(rng)
account = iban(rng)
left = [("Ονοματεπώνυμο", "ΟΡΦΑΝΙΔΗΣ ΠΡΟΚΟΠΙΟΣ", "NAME", "a value under its small grey caption, capitals, surname first"),
        ("Διεύθυνση αλληλογραφίας", "Αγίας Σοφίας 71, 546 22 Θεσσαλονίκη", None, ""),
        ("Α.Φ.Μ.", customer_afm, "AFM", "a value under its small grey caption"),
        ("Κινητό τηλέφωνο", "6907 418 235", "PHONE", "a value under its small grey caption, a mobile"),
        ("E-mail", "p.orfanidis@webpost.gr", "EMAIL", "a value under its small grey caption")]
right = [("Κωδικός πελάτη", "3018 4472 90", None, ""),
         ("Αριθμός παροχής", "2 21 694 837-01 5", None, ""),
         ("Διεύθυνση παροχής", "Ολυμπιάδος 128, 546 33 Θεσσαλονίκη", None, ""),
         ("Τιμολόγιο", "Οικιακό Γ1 · Ισχύς 8 kVA", None, "")]
for _, value, kind, how in left + right:
    if kind:
        plant(kind, value, how)
plant("ADDRESS", "Αγίας Σοφίας 71", "the caption \"Διεύθυνση αλληλογραφίας\" over it, before a comma")
plant("POSTAL_CODE", "546 22", "the mailing address, after the street and a comma")
plant("ADDRESS", "Ολυμπιάδος 128", "the caption \"Διεύθυνση παροχής\" over it, before a comma")
plant("POSTAL_CODE", "546 33", "the supply's address, after the street and a comma")


def pairs(items):
    return "".join(f'<div class="pair"><div class="cap">{label}</div><div class="val">{value}</div></div>'
                   for label, value, _, _ in items)


previous, current = 41873, 42000 + rng.randint(400, 900)
used = current - previous
readings = f"""<tr><td>Ημερήσια</td><td class=n>{previous}</td><td class=n>{current}</td><td class=n>{used}</td></tr>"""
energy = round(used * 0.1389, 2)
network = round(used * 0.0412 + 6.5, 2)
levies = round(used * 0.0176, 2)
discount = -round(energy * 0.15, 2)
municipal = round(rng.uniform(14, 32), 2)
tv = 3.0
vat = round((energy + network + levies + discount) * 0.06, 2)
charges = [("Προμήθεια ενέργειας", [("Χρέωση ενέργειας", energy), ("Έκπτωση συνέπειας 15%", discount)]),
           ("Ρυθμιζόμενες χρεώσεις", [("Χρεώσεις δικτύου", network), ("ΥΚΩ και ΕΤΜΕΑΡ", levies)]),
           ("Φόροι και τέλη", [("ΦΠΑ 6%", vat), ("Δημοτικά τέλη", municipal), ("ΕΡΤ", tv)])]
total = round(sum(v for _, items in charges for _, v in items), 2)
rows = ""
for group, items in charges:
    for k, (what, v) in enumerate(items):
        first = f'<td class="grp" rowspan="{len(items)}">{group}</td>' if k == 0 else ""
        shown = ("-" if v < 0 else "") + greek_amount(abs(v))
        rows += f"<tr>{first}<td>{what}</td><td class=n>{shown}</td></tr>"
        plant("AMOUNT", greek_amount(abs(v)), "charges table, right-aligned" + (", a leading minus" if v < 0 else ""))
plant("AMOUNT", greek_amount(total) + " €", "the box at the right, large and bold, and the charges' total row")
plant("DATE", "15/01/2026", "the box at the right after \"Εξόφληση έως\"")
plant("DATE", "04/11/2025", "the box at the right, the period's first day")
plant("DATE", "03/12/2025", "the box at the right, the period's last day after a dash")
plant("DATE", "10/12/2025", "the box at the right, the day of issue")
plant("IBAN", account, "grey note of the direct debit, after \"IBAN\", grouped by four")
plant("PHONE", "2310 554 100", "page margin footer after \"Εξυπηρέτηση πελατών\"")
plant("EMAIL", "pelates@voreia-energeia.gr", "page margin footer after a middle dot")

html = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Λογαριασμός ρεύματος</title>
<style>
  @page {{ size: A4; margin: 16mm 15mm 24mm;
    @bottom-center {{ content: "Εξυπηρέτηση πελατών 2310 554 100 · pelates@voreia-energeia.gr · Σελίδα " counter(page);
      font-family: "DejaVu Sans Condensed", sans-serif; font-size: 7.5pt; color: #444; }} }}
  body {{ font-family: "DejaVu Sans Condensed", sans-serif; font-size: 9.5pt; color: #111; }}
  .band {{ background: #1f3a4d; color: #fff; padding: 4mm 5mm; display: flex; justify-content: space-between; align-items: baseline; }}
  .band .n {{ font-size: 15pt; font-weight: bold; letter-spacing: 0.6pt; }}
  .band .t {{ font-size: 10pt; }}
  .top {{ display: flex; margin-top: 6mm; gap: 6mm; }}
  .cols {{ flex: 1; display: flex; gap: 5mm; }}
  .col {{ flex: none; width: 58mm; }}
  .pair {{ margin-bottom: 2.6mm; }}
  .cap {{ font-size: 7pt; color: #666; text-transform: uppercase; }}
  .val {{ font-size: 9.5pt; }}
  .box {{ width: 52mm; border: 1pt solid #1f3a4d; padding: 3mm; }}
  .box .cap {{ margin-top: 2mm; }}
  .box .big {{ font-size: 17pt; font-weight: bold; text-align: right; }}
  h2 {{ font-size: 10.5pt; margin: 6mm 0 2mm; color: #1f3a4d; }}
  table {{ width: 100%; border-collapse: collapse; font-size: 9pt; }}
  th, td {{ border-bottom: 0.5pt solid #999; padding: 1.2mm 2mm; text-align: left; }}
  th {{ background: #e8edf0; font-weight: bold; }}
  td.grp {{ border-right: 0.5pt solid #999; vertical-align: middle; font-weight: bold; width: 42mm; }}
  .n {{ text-align: right; }}
  tr.total td {{ border-top: 1pt solid #111; font-weight: bold; }}
  .note {{ margin-top: 6mm; background: #eeeeee; padding: 3mm 4mm; font-size: 9pt; }}
</style>
</head>
<body>
<div class="band"><span class="n">ΒΟΡΕΙΑ ΕΝΕΡΓΕΙΑ</span><span class="t">Λογαριασμός κατανάλωσης ρεύματος</span></div>
<div class="top">
 <div class="cols"><div class="col">{pairs(left)}</div><div class="col">{pairs(right)}</div></div>
 <div class="box">
  <div class="cap">Περίοδος κατανάλωσης</div><div class="val">04/11/2025 – 03/12/2025</div>
  <div class="cap">Ημερομηνία έκδοσης</div><div class="val">10/12/2025</div>
  <div class="cap">Ποσό πληρωμής</div><div class="big">{greek_amount(total)} €</div>
  <div class="cap">Εξόφληση έως</div><div class="val"><b>15/01/2026</b></div>
 </div>
</div>
<h2>Μετρήσεις</h2>
<table>
<tr><th>Ζώνη</th><th class=n>Προηγούμενη ένδειξη</th><th class=n>Τρέχουσα ένδειξη</th><th class=n>Κατανάλωση kWh</th></tr>
{readings}
</table>
<h2>Ανάλυση χρεώσεων</h2>
<table>
<tr><th>Κατηγορία</th><th>Χρέωση</th><th class=n>Ποσό (€)</th></tr>
{rows}
<tr class="total"><td colspan="2">Σύνολο λογαριασμού</td><td class=n>{greek_amount(total)} €</td></tr>
</table>
<div class="note">Ο λογαριασμός εξοφλείται με πάγια εντολή από τον λογαριασμό IBAN {account}
της Τράπεζας Πειραιώς στο όνομα του δικαιούχου. Η χρέωση θα γίνει την ημέρα λήξης.</div>
</body>
</html>
"""
with open("c5_wp_power_bill.html", "w", encoding="utf-8") as f:
    f.write(html)
with open("c5_wp_power_bill.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
