#!/usr/bin/python3
# Writes two HTML documents for weasyprint and their planted values:
# v_wp_invoice.html, a service invoice whose seller, buyer and delivery
# parties stand in a flex row of three equal cells with thin borders (a small grey
# caption above each, the details as lines without labels), the invoice's
# particulars in a definition list of floated terms, a lines table with "€" after the
# figures and a totals table without rules; v_wp_insurance.html, an insurance certificate
# with the policy holder's details in a two-column table of label cells
# shaded grey, the insured family members in a data table (name, relation,
# date of birth, ΑΜΚΑ), the cover and premium in a right-aligned table and a
# signed closing line with the date in words.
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


plant("AFM", "962736546", "seller's party cell, after \"ΑΦΜ\"")
plant("ADDRESS", "Τσιμισκή 74", "seller's party cell, a line of its own")
plant("POSTAL_CODE", "546 22", "seller's party cell, before the town")
plant("PHONE", "2310 257 840", "seller's party cell after \"Τηλ.\"")
plant("NAME", "Αικατερίνη Ζαφειρίου", "buyer's party cell, bold first line")
plant("AFM", "156031459", "buyer's party cell, after \"ΑΦΜ\"")
plant("ADDRESS", "Εγνατίας 131", "buyer's party cell, a line of its own")
plant("POSTAL_CODE", "546 30", "buyer's party cell, before the town")
plant("EMAIL", "k.zafeiriou@thessmail.gr", "buyer's party cell, last line")
plant("ADDRESS", "Κασσάνδρου 9", "delivery party cell, a line of its own")
plant("POSTAL_CODE", "546 33", "delivery party cell, before the town")
plant("PHONE", "6983 402 117", "delivery party cell after \"Κιν.\"")
plant("DATE", "04/11/2025", "definition list, beside \"Ημερομηνία\"")
plant("DATE", "04/12/2025", "definition list, beside \"Λήξη πληρωμής\"")
lines = [("Συντήρηση λέβητα αερίου", 1, 85.00), ("Ανταλλακτικό βαλβίδας", 2, 23.40),
         ("Μετάβαση τεχνικού", 1, 20.00)]
rows = []
net = 0.0
for what, qty, price in lines:
    value = round(qty * price, 2)
    net += value
    rows.append(f"<tr><td>{what}</td><td class=r>{qty}</td><td class=r>{greek_amount(price)} €</td>"
                f"<td class=r>{greek_amount(value)} €</td></tr>")
    plant("AMOUNT", greek_amount(value) + " €", "lines table, value column, \"€\" after the figures")
net = round(net, 2)
vat = round(net * 0.24, 2)
total = round(net + vat, 2)
for v in (net, vat, total):
    plant("AMOUNT", greek_amount(v) + " €", "totals table without rules, the value cell right-aligned")
plant("IBAN", "GR77 0117 3592 4992 4813 1547 336", "payment line after \"IBAN\"")

invoice = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Τιμολόγιο παροχής υπηρεσιών</title>
<style>
  @page {{ size: A4; margin: 16mm 15mm; }}
  body {{ font-family: "DejaVu Sans", sans-serif; font-size: 9pt; color: #222; }}
  h1 {{ font-size: 15pt; margin: 0 0 1mm 0; color: #7a2e12; }}
  .sub {{ color: #666; margin-bottom: 6mm; }}
  .parties {{ display: flex; margin-bottom: 6mm; }}
  .party {{ flex: 1; margin-right: 4mm; border: 0.6pt solid #999; padding: 2mm 3mm; line-height: 1.45; }}
  .cap {{ font-size: 7pt; color: #888; text-transform: uppercase; letter-spacing: 0.4pt; margin-bottom: 1mm; }}
  dl {{ margin: 0 0 6mm 0; }}
  dt {{ color: #555; float: left; clear: left; width: 32mm; }} dd {{ margin: 0 0 0 32mm; }}
  table.lines {{ width: 100%; border-collapse: collapse; }}
  table.lines th {{ border-bottom: 1pt solid #7a2e12; text-align: left; padding: 1.5mm; }}
  table.lines td {{ border-bottom: 0.4pt solid #ddd; padding: 1.5mm; }}
  .r {{ text-align: right; }}
  table.totals {{ margin-left: 110mm; margin-top: 4mm; border-collapse: collapse; }}
  table.totals td {{ padding: 0.6mm 1.5mm; }} table.totals td + td {{ text-align: right; width: 28mm; }}
  .grand {{ font-weight: bold; border-top: 0.8pt solid #222; padding-top: 1mm; }}
  .pay {{ margin-top: 8mm; }}
</style>
</head>
<body>
<h1>ΤΙΜΟΛΟΓΙΟ ΠΑΡΟΧΗΣ ΥΠΗΡΕΣΙΩΝ</h1>
<div class="sub">Σειρά Β · Αριθμός 2081</div>
<div class="parties">
  <div class="party"><div class="cap">Εκδότης</div>
    <b>ΘΕΡΜΟΤΕΧΝΙΚΗ ΒΟΡΡΑ</b><br>ΑΦΜ 962736546<br>Τσιμισκή 74<br>546 22 Θεσσαλονίκη<br>Τηλ. 2310 257 840</div>
  <div class="party"><div class="cap">Πελάτης</div>
    <b>Αικατερίνη Ζαφειρίου</b><br>ΑΦΜ 156031459<br>Εγνατίας 131<br>546 30 Θεσσαλονίκη<br>k.zafeiriou@thessmail.gr</div>
  <div class="party"><div class="cap">Τόπος παράδοσης</div>
    Κασσάνδρου 9<br>546 33 Θεσσαλονίκη<br>Κιν. 6983 402 117</div>
</div>
<dl><dt>Ημερομηνία</dt><dd>04/11/2025</dd><dt>Λήξη πληρωμής</dt><dd>04/12/2025</dd>
<dt>Τρόπος πληρωμής</dt><dd>Κατάθεση</dd></dl>
<table class="lines">
<tr><th>Περιγραφή</th><th class=r>Ποσ.</th><th class=r>Τιμή</th><th class=r>Αξία</th></tr>
{''.join(rows)}
</table>
<table class="totals">
  <tr><td>Καθαρή αξία</td><td>{greek_amount(net)} €</td></tr>
  <tr><td>ΦΠΑ 24%</td><td>{greek_amount(vat)} €</td></tr>
  <tr><td class="grand">Πληρωτέο</td><td class="grand">{greek_amount(total)} €</td></tr>
</table>
<div class="pay">Πληρωμή με κατάθεση στο IBAN GR77 0117 3592 4992 4813 1547 336 με αιτιολογία τον αριθμό του τιμολογίου.</div>
</body>
</html>
"""
write("v_wp_invoice", invoice, truth)

truth = []
plant("NAME", "Παναγιώτης Ρουσσάκης", "holder's table, value cell beside a grey label cell")
plant("AFM", "277613220", "holder's table, value cell")
plant("AMKA", "14019875484", "holder's table, value cell")
plant("BIRTH_DATE", "14/01/1998", "holder's table, value cell")
plant("ADDRESS", "Μαρίνου Αντύπα 27", "holder's table, value cell, before a comma")
plant("POSTAL_CODE", "713 06", "holder's table, after the street and a comma")
plant("PHONE", "6907 233 581", "holder's table, value cell")
plant("EMAIL", "p.roussakis@kritimail.gr", "holder's table, value cell")
members = [("Ελευθερία Ρουσσάκη", "Σύζυγος", "04/07/1998", "04079836419"),
           ("Μιχαήλ Ρουσσάκης", "Τέκνο", "08/02/2025", "08022512340")]
member_rows = []
for who, rel, born, amka in members:
    member_rows.append(f"<tr><td>{who}</td><td>{rel}</td><td>{born}</td><td>{amka}</td></tr>")
    plant("NAME", who, "data table of the insured, name column")
    plant("BIRTH_DATE", born, "data table of the insured, date-of-birth column")
    plant("AMKA", amka, "data table of the insured, ΑΜΚΑ column")
plant("AMOUNT", "50.000,00 €", "cover table, right-aligned")
plant("AMOUNT", "642,80 €", "cover table, right-aligned, bold")
plant("DATE", "3 Νοεμβρίου 2025", "closing line, the month in words")
plant("DATE", "01/11/2025", "the policy's period, beside \"Από\"")
plant("DATE", "31/10/2026", "the policy's period, beside \"Έως\"")
insurance = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Βεβαίωση ασφάλισης</title>
<style>
  @page {{ size: A4; margin: 18mm 18mm; }}
  body {{ font-family: "DejaVu Serif", serif; font-size: 9.5pt; color: #111; }}
  .head {{ border-bottom: 2pt solid #2d5f2e; padding-bottom: 2mm; margin-bottom: 6mm; }}
  .head b {{ font-size: 15pt; color: #2d5f2e; }}
  h2 {{ font-size: 11pt; margin: 5mm 0 2mm 0; }}
  table {{ border-collapse: collapse; width: 100%; }}
  td, th {{ border: 0.5pt solid #aaa; padding: 1.4mm 2mm; }}
  td.l {{ background: #e8e8e8; width: 45mm; }}
  th {{ background: #2d5f2e; color: #fff; text-align: left; font-weight: normal; }}
  table.cover td {{ text-align: right; }}
  table.cover td:first-child {{ text-align: left; }}
  .close {{ margin-top: 12mm; }}
</style>
</head>
<body>
<div class="head"><b>ΑΣΦΑΛΙΣΤΙΚΗ ΟΛΥΜΠΟΣ Α.Α.Ε.</b><br>Βεβαίωση ασφάλισης υγείας · Συμβόλαιο ΥΓ-448102</div>
<p>Περίοδος ασφάλισης: Από 01/11/2025 Έως 31/10/2026</p>
<h2>Στοιχεία λήπτη ασφάλισης</h2>
<table>
<tr><td class="l">Ονοματεπώνυμο</td><td>Παναγιώτης Ρουσσάκης</td></tr>
<tr><td class="l">ΑΦΜ</td><td>277613220</td></tr>
<tr><td class="l">ΑΜΚΑ</td><td>14019875484</td></tr>
<tr><td class="l">Ημερομηνία γέννησης</td><td>14/01/1998</td></tr>
<tr><td class="l">Διεύθυνση</td><td>Μαρίνου Αντύπα 27, 713 06 Ηράκλειο</td></tr>
<tr><td class="l">Κινητό τηλέφωνο</td><td>6907 233 581</td></tr>
<tr><td class="l">Ηλεκτρονικό ταχυδρομείο</td><td>p.roussakis@kritimail.gr</td></tr>
</table>
<h2>Ασφαλισμένα μέλη</h2>
<table>
<tr><th>Ονοματεπώνυμο</th><th>Σχέση</th><th>Ημ. γέννησης</th><th>ΑΜΚΑ</th></tr>
{''.join(member_rows)}
</table>
<h2>Καλύψεις</h2>
<table class="cover">
<tr><td>Ανώτατο όριο νοσοκομειακής κάλυψης</td><td>50.000,00 €</td></tr>
<tr><td><b>Ετήσιο ασφάλιστρο</b></td><td><b>642,80 €</b></td></tr>
</table>
<p class="close">Ηράκλειο, 3 Νοεμβρίου 2025<br>Για την εταιρεία, το τμήμα ασφαλίσεων υγείας</p>
</body>
</html>
"""
write("v_wp_insurance", insurance, truth)
