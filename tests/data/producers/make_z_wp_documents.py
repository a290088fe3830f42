#!/usr/bin/python3
# Writes two HTML documents for weasyprint and their planted values:
# z_wp_telecom.html, a mobile telephony bill whose head is a flex row of
# the provider's block and a shaded box of the subscriber's details (small
# captions over each value), a flex row of three figures (amount due, due
# date, account number) and a charges table with a border round every cell,
# the amounts right-aligned with "€" after them; z_wp_tax_notice.html, a
# tax assessment notice whose taxpayer's particulars and the assessment's
# lines stand in two-column tables (a label cell and a value cell, borders
# between the rows only), the amounts in the value cells right-aligned
# without a currency sign, and a closing paragraph with the instalments'
# dates.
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


plant("NAME", "Σοφία Κατσαρού", "subscriber's box, under its small caption")
plant("ADDRESS", "Αγίου Δημητρίου 27", "subscriber's box, a line of its own")
plant("POSTAL_CODE", "412 22", "subscriber's box, before the town")
plant("AFM", "199791184", "subscriber's box, under its small caption \"ΑΦΜ\"")
plant("PHONE", "6971 284 506", "subscriber's box, the line number under its caption")
plant("AMOUNT", "58,92 €", "big figure of the flex row under \"Ποσό πληρωμής\"")
plant("DATE", "15/12/2025", "flex row under \"Εξόφληση έως\"")
charges = [("Πάγιο προγράμματος Unlimited 20GB", 31.45), ("Κλήσεις εκτός προγράμματος", 4.18),
           ("Περιαγωγή εντός ΕΕ", 2.30), ("Έκπτωση συνέπειας", -3.00)]
rows = []
net = 0.0
for what, value in charges:
    net += value
    text = greek_amount(value) + " €" if value >= 0 else "-" + greek_amount(-value) + " €"
    rows.append(f"<tr><td>{what}</td><td class=r>{text}</td></tr>")
    plant("AMOUNT", text, "bordered charges table, value cell right-aligned, \"€\" after the figures")
net = round(net, 2)
vat = round(58.92 - net - 2.50, 2)
for what, v in (("Σύνολο χρεώσεων", net), ("ΦΠΑ 24%", vat), ("Τέλος κινητής τηλεφωνίας", 2.50)):
    rows.append(f"<tr><td>{what}</td><td class=r>{greek_amount(v)} €</td></tr>")
    plant("AMOUNT", greek_amount(v) + " €", "bordered charges table, value cell right-aligned, \"€\" after the figures")
rows.append(f"<tr class=total><td>Σύνολο λογαριασμού</td><td class=r>58,92 €</td></tr>")
plant("AMOUNT", "58,92 €", "bordered charges table, totals row in bold")
plant("IBAN", "GR23 0116 4387 0284 5493 4321 272", "payment paragraph after \"IBAN:\"")
plant("EMAIL", "s.katsarou@thessnet.gr", "subscriber's box, last line")

telecom = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Λογαριασμός κινητής τηλεφωνίας</title>
<style>
  @page {{ size: A4; margin: 15mm; }}
  body {{ font-family: "DejaVu Sans", sans-serif; font-size: 9pt; color: #1d1d1d; }}
  .head {{ display: flex; justify-content: space-between; margin-bottom: 6mm; }}
  .brand {{ font-size: 17pt; font-weight: bold; color: #c0392b; }}
  .sub {{ background: #eeeeee; padding: 3mm 4mm; width: 78mm; line-height: 1.35; }}
  .cap {{ font-size: 6.5pt; color: #777; text-transform: uppercase; margin-top: 1.2mm; }}
  .figs {{ display: flex; gap: 5mm; margin-bottom: 6mm; }}
  .fig {{ flex: 1; border: 0.8pt solid #c0392b; padding: 2mm 3mm; }}
  .fig .v {{ font-size: 13pt; font-weight: bold; }}
  table {{ width: 100%; border-collapse: collapse; }}
  td, th {{ border: 0.6pt solid #888; padding: 1.6mm 2mm; }}
  th {{ background: #f4d6d2; text-align: left; }}
  .r {{ text-align: right; width: 34mm; }}
  tr.total td {{ font-weight: bold; }}
  .pay {{ margin-top: 7mm; line-height: 1.5; }}
</style>
</head>
<body>
<div class="head">
  <div><div class="brand">ΑΙΘΗΡ ΚΙΝΗΤΗ</div>Λογαριασμός κινητής τηλεφωνίας<br>Περίοδος 01/11/2025 - 30/11/2025</div>
  <div class="sub">
    <div class="cap">Συνδρομητής</div><b>Σοφία Κατσαρού</b>
    <div class="cap">Διεύθυνση</div>Αγίου Δημητρίου 27<br>412 22 Λάρισα
    <div class="cap">ΑΦΜ</div>199791184
    <div class="cap">Αριθμός σύνδεσης</div>6971 284 506
    <div class="cap">E-mail</div>s.katsarou@thessnet.gr
  </div>
</div>
<div class="figs">
  <div class="fig"><div class="cap">Ποσό πληρωμής</div><div class="v">58,92 €</div></div>
  <div class="fig"><div class="cap">Εξόφληση έως</div><div class="v">15/12/2025</div></div>
  <div class="fig"><div class="cap">Κωδικός πληρωμής</div><div class="v">RF40 2025 1130</div></div>
</div>
<table>
<tr><th>Χρέωση</th><th class=r>Ποσό</th></tr>
{''.join(rows)}
</table>
<div class="pay">Εξόφληση σε κάθε κατάστημα ή με μεταφορά στον λογαριασμό IBAN: GR23 0116 4387 0284 5493 4321 272,
με αιτιολογία τον κωδικό πληρωμής.</div>
</body>
</html>
"""
write("z_wp_telecom", telecom, truth)

truth = []
people = [("Ονοματεπώνυμο", "Δημήτριος Σταματόπουλος", "NAME"), ("Πατρώνυμο", "Ανδρέας", "NAME"),
          ("ΑΦΜ", "474167842", "AFM"), ("ΑΜΚΑ", "11054230120", "AMKA"),
          ("Διεύθυνση κατοικίας", "Κανάρη 16, 262 22 Πάτρα", "ADDRESS"),
          ("Ημερομηνία έκδοσης", "28/07/2025", "DATE")]
person_rows = []
for label, value, kind in people:
    person_rows.append(f"<tr><td class=l>{label}</td><td>{value}</td></tr>")
    if kind == "ADDRESS":
        plant("ADDRESS", "Κανάρη 16", "particulars table, value cell after a label cell without colon")
        plant("POSTAL_CODE", "262 22", "particulars table, after the street and a comma")
    else:
        plant(kind, value, "particulars table, value cell after a label cell without colon")
lines = [("Εισόδημα από μισθωτές υπηρεσίες", 21480.00), ("Εισόδημα από ακίνητα", 3600.00),
         ("Φόρος εισοδήματος", 3864.20), ("Μείωση φόρου", 777.00), ("Παρακρατηθείς φόρος", 2510.36),
         ("Φόρος ακινήτων", 470.40), ("Τέλος επιτηδεύματος", 0.00)]
line_rows = []
for label, value in lines:
    line_rows.append(f"<tr><td class=l>{label}</td><td class=r>{greek_amount(value)}</td></tr>")
    if value > 0:
        plant("AMOUNT", greek_amount(value), "assessment table, value cell right-aligned, no currency sign")
due = round(3864.20 - 777.00 - 2510.36 + 470.40, 2)
line_rows.append(f"<tr class=total><td class=l>Ποσό για καταβολή</td><td class=r>{greek_amount(due)}</td></tr>")
plant("AMOUNT", greek_amount(due), "assessment table, last row in bold")
third = round(due / 3, 2)
plant("AMOUNT", greek_amount(third) + " €", "closing paragraph, each instalment's amount")
for d in ("31/07/2025", "30/09/2025", "28/11/2025"):
    plant("DATE", d, "closing paragraph, an instalment's date")

tax = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Πράξη διοικητικού προσδιορισμού φόρου</title>
<style>
  @page {{ size: A4; margin: 18mm 16mm; }}
  body {{ font-family: "DejaVu Serif", serif; font-size: 9.5pt; color: #111; }}
  h1 {{ font-size: 13pt; text-align: center; margin: 0 0 1mm 0; }}
  .sub {{ text-align: center; font-size: 9pt; margin-bottom: 6mm; }}
  h2 {{ font-size: 10pt; margin: 5mm 0 1.5mm 0; background: #dde4ee; padding: 1mm 2mm; }}
  table {{ width: 100%; border-collapse: collapse; }}
  td {{ padding: 1.3mm 2mm; border-bottom: 0.5pt solid #9aa; }}
  td.l {{ width: 60%; color: #333; }}
  td.r {{ text-align: right; }}
  tr.total td {{ font-weight: bold; border-top: 1pt solid #111; }}
  p {{ margin-top: 6mm; line-height: 1.5; text-align: justify; }}
</style>
</head>
<body>
<h1>ΠΡΑΞΗ ΔΙΟΙΚΗΤΙΚΟΥ ΠΡΟΣΔΙΟΡΙΣΜΟΥ ΦΟΡΟΥ ΕΙΣΟΔΗΜΑΤΟΣ</h1>
<div class="sub">Φορολογικό έτος 2024 · Εκκαθαριστικό σημείωμα</div>
<h2>Στοιχεία φορολογούμενου</h2>
<table>{''.join(person_rows)}</table>
<h2>Εκκαθάριση</h2>
<table>{''.join(line_rows)}</table>
<p>Το ποσό για καταβολή εξοφλείται σε τρεις ισόποσες δόσεις των {greek_amount(third)} € έως τις
31/07/2025, 30/09/2025 και 28/11/2025. Για την εξόφληση με κάρτα ή μέσω τραπεζών χρησιμοποιείτε
την ταυτότητα οφειλής που αναγράφεται στην πρώτη σελίδα.</p>
</body>
</html>
"""
write("z_wp_tax_notice", tax, truth)
