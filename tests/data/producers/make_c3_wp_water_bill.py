#!/usr/bin/python3
# Writes c3_wp_water_bill.html, a municipal water company's bill for
# weasyprint in a sans face: the company's name and ΑΦΜ in a coloured band
# at the top, the customer's block in a box at the left (name, the supply's
# address, postcode and town, ΑΦΜ) and the bill's particulars at the right
# as two columns of small labels over their values (the supply number, the
# period's first and last day, the issue date), the meter readings and the
# charges in a striped table whose amounts are right-aligned with "€", the
# total in a large bold box with its due date, the payment paragraph with
# the company's IBAN in running text, and the customer service's phone and
# e-mail in the page-margin footer; and its planted values.
import json

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


charges = [("Πάγιο τρίμηνο", "", "9,60 €"), ("Κατανάλωση κλίμακα Α (0-15 m³)", "15", "8,25 €"),
           ("Κατανάλωση κλίμακα Β (16-30 m³)", "11", "10,67 €"), ("Τέλος αποχέτευσης", "26", "7,02 €"),
           ("Ειδικό τέλος ΕΥΔΑΠ", "", "0,79 €"), ("ΦΠΑ 13%", "", "4,71 €"), ("Πίστωση προηγούμενου", "", "-3,15 €")]
rows = "".join(f"<tr><td>{what}</td><td class=n>{qty}</td><td class=n>{amount}</td></tr>"
               for what, qty, amount in charges)
for _, _, amount in charges:
    plant("AMOUNT", amount.lstrip("-"), "striped table, the amount right-aligned with \"€\"")

html = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Λογαριασμός νερού</title>
<style>
  @page {{ size: A4; margin: 16mm 16mm 24mm;
    @bottom-center {{ content: "Εξυπηρέτηση πελατών: 2410 537 900 · pelates@deyal-example.gr";
                      font-family: "DejaVu Sans", sans-serif; font-size: 7.5pt; color: #444; }} }}
  body {{ font-family: "DejaVu Sans", sans-serif; font-size: 9pt; color: #111; }}
  .band {{ background: #1f4e79; color: #fff; padding: 4mm 5mm; display: flex; justify-content: space-between; }}
  .band b {{ font-size: 12pt; }}
  .top {{ display: flex; margin: 6mm 0; }}
  .cust {{ flex: 1; margin-right: 8mm; border: 0.8pt solid #1f4e79; padding: 3mm 4mm; line-height: 1.5; }}
  .grid {{ flex: 1; display: flex; flex-wrap: wrap; }}
  .grid > div {{ width: 48%; margin-bottom: 3mm; }}
  .lab {{ font-size: 7pt; color: #555; text-transform: uppercase; }}
  .val {{ font-weight: bold; }}
  table {{ width: 100%; border-collapse: collapse; margin: 4mm 0; }}
  th {{ background: #1f4e79; color: #fff; text-align: left; padding: 1.5mm 2mm; font-size: 8.5pt; }}
  td {{ padding: 1.5mm 2mm; }}
  tr:nth-child(even) td {{ background: #e8eef5; }}
  .n {{ text-align: right; }}
  .total {{ display: flex; justify-content: flex-end; }}
  .total div {{ border: 1.5pt solid #1f4e79; padding: 3mm 6mm; font-size: 13pt; font-weight: bold; }}
  p {{ line-height: 1.45; text-align: justify; }}
</style>
</head>
<body>
<div class="band"><div><b>ΔΕΥΑ ΛΑΡΙΣΑΣ</b><br>ΑΦΜ 090153025 · ΔΟΥ Λάρισας</div><div>ΛΟΓΑΡΙΑΣΜΟΣ ΥΔΡΕΥΣΗΣ</div></div>
<div class="top">
 <div class="cust"><b>ΧΑΤΖΗΓΕΩΡΓΙΟΥ ΠΑΝΑΓΙΩΤΗΣ</b><br>Βόλου 112<br>413 35 Λάρισα<br>ΑΦΜ πελάτη: 052716835</div>
 <div class="grid">
  <div><div class="lab">Αριθμός παροχής</div><div class="val">31-0284571</div></div>
  <div><div class="lab">Ημ. έκδοσης</div><div class="val">09/12/2025</div></div>
  <div><div class="lab">Περίοδος από</div><div class="val">02/09/2025</div></div>
  <div><div class="lab">Περίοδος έως</div><div class="val">01/12/2025</div></div>
 </div>
</div>
<table>
<tr><th>Χρέωση</th><th class=n>m³</th><th class=n>Ποσό</th></tr>
{rows}
</table>
<div class="total"><div>Πληρωτέο έως 05/01/2026: 37,89 €</div></div>
<p>Μπορείτε να πληρώσετε με μεταφορά στον λογαριασμό GR93 0172 2680 0052 6801 7754 319 αναγράφοντας
τον αριθμό παροχής, ή στα ταμεία της επιχείρησης. Για αλλαγή στοιχείων καλέστε στο 2410 537 900.</p>
</body>
</html>
"""
plant("AFM", "090153025", "coloured band at the top after \"ΑΦΜ\", white on blue")
plant("NAME", "ΧΑΤΖΗΓΕΩΡΓΙΟΥ ΠΑΝΑΓΙΩΤΗΣ", "customer box, bold capitals, surname first")
plant("ADDRESS", "Βόλου 112", "customer box, the line under the name")
plant("POSTAL_CODE", "413 35", "customer box, the next line before the town")
plant("AFM", "052716835", "customer box after \"ΑΦΜ πελάτη:\", opening with a zero")
plant("DATE", "09/12/2025", "two columns of small labels, the value on the line under its label")
plant("DATE", "02/09/2025", "two columns of small labels, the value on the line under its label")
plant("DATE", "01/12/2025", "two columns of small labels, the value on the line under its label")
plant("DATE", "05/01/2026", "bold total box after \"Πληρωτέο έως\"")
plant("AMOUNT", "37,89 €", "bold total box after the due date and a colon")
plant("IBAN", "GR93 0172 2680 0052 6801 7754 319", "running text after \"λογαριασμό\", grouped by four")
plant("PHONE", "2410 537 900", "page-margin footer after its label and a colon")
plant("EMAIL", "pelates@deyal-example.gr", "page-margin footer after a middle dot")
with open("c3_wp_water_bill.html", "w", encoding="utf-8") as f:
    f.write(html)
with open("c3_wp_water_bill.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
