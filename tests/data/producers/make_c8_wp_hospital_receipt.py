#!/usr/bin/python3
# Writes c8_wp_hospital_receipt.html, a private clinic's receipt for a
# patient's medical expenses, for weasyprint in a serif face: the clinic's
# name, ΑΦΜ and street in a bordered head with the receipt's number and day
# at the right, the patient's particulars as lines of a bold label, a colon
# and the value (full name, father's name, ΑΜΚΑ, the home address with the
# postcode and the town), a ruled table of services with the amounts
# right-aligned, the totals in a column of their own, a line on the card it
# was paid by with only the card's last four figures, and the clinic's IBAN
# in the foot; and its planted values.
import json
import random

from idlist_values import afm, amka, greek_amount, iban

rng = random.Random(94470)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


clinic_afm, patient_amka, account = afm(rng), amka(rng), iban(rng)
plant("COMPANY_NAME", "ΔΙΑΓΝΩΣΤΙΚΟ ΘΕΡΑΠΕΥΤΙΚΟ ΚΕΝΤΡΟ ΑΧΑΪΑΣ Α.Ε.", "the head, bold capitals")
plant("AFM", clinic_afm, "the head after \"ΑΦΜ:\"")
plant("ADDRESS", "Γούναρη 211", "the head after a middle dot, before a comma and the postcode")
plant("POSTAL_CODE", "262 21", "the head after the street and a comma")
plant("DATE", "17/11/2025", "the head at the right after \"Ημερομηνία:\"")
grid = [("Ασθενής", "Θεοπίστη Αναγνωστοπούλου", "NAME", "grid value after its label and a colon"),
        ("Πατρώνυμο", "Ευάγγελος", "NAME", "grid value after its label and a colon, the father's name"),
        ("ΑΜΚΑ", patient_amka, "AMKA", "grid value after its label and a colon"),
        ("Διεύθυνση", "Ανδρέα Παπανδρέου 29, 264 42 Πάτρα", None, "")]
for _, value, kind, how in grid:
    if kind:
        plant(kind, value, how)
plant("ADDRESS", "Ανδρέα Παπανδρέου 29", "grid value after \"Διεύθυνση:\", before a comma")
plant("POSTAL_CODE", "264 42", "grid value after the street and a comma, before the town")
services = [("Ιατρική επίσκεψη καρδιολόγου", 1, 60.0), ("Υπερηχογράφημα καρδιάς (triplex)", 1, 95.0),
            ("Ηλεκτροκαρδιογράφημα", 1, 25.0), ("Γενική αίματος", 1, round(rng.uniform(8, 15), 2)),
            ("Λιπιδαιμικό προφίλ", 1, round(rng.uniform(18, 30), 2)), ("Holter ρυθμού 24ώρου", 1, 110.0)]
rows = ""
total = 0.0
for k, (what, qty, price) in enumerate(services, 1):
    rows += f"<tr><td>{k}</td><td>{what}</td><td class=c>{qty}</td><td class=n>{greek_amount(price)}</td></tr>"
    total = round(total + price, 2)
    plant("AMOUNT", greek_amount(price), "services table, right-aligned amount column")
insured = round(total * 0.4, 2)
due = round(total - insured, 2)
plant("AMOUNT", greek_amount(total) + " €", "totals after \"Σύνολο υπηρεσιών\"")
plant("AMOUNT", greek_amount(insured) + " €", "totals after \"Συμμετοχή ασφαλιστικού φορέα\"")
plant("AMOUNT", greek_amount(due) + " €", "totals after \"Πληρωτέο από τον ασφαλισμένο\", bold")
plant("IBAN", account, "the foot after \"IBAN:\", grouped by four")
plant("PHONE", "2610 468 900", "the foot after \"Τηλ.\"")
plant("EMAIL", "logistirio@dtk-achaias.gr", "the foot after a middle dot")

html = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Απόδειξη παροχής υπηρεσιών υγείας</title>
<style>
  @page {{ size: A4; margin: 16mm 18mm; }}
  body {{ font-family: "DejaVu Serif", serif; font-size: 9.5pt; }}
  .head {{ display: flex; justify-content: space-between; border: 0.8pt solid #000; padding: 3mm 4mm; }}
  .head .f {{ font-weight: bold; font-size: 11pt; margin-bottom: 1mm; }}
  .head .r {{ text-align: right; }}
  h1 {{ text-align: center; font-size: 12.5pt; margin: 7mm 0 4mm; letter-spacing: 0.3pt; }}
  .grid {{ margin-bottom: 6mm; line-height: 1.45; }}
  .grid b {{ font-weight: bold; }}
  table {{ width: 100%; border-collapse: collapse; }}
  th {{ border-bottom: 1pt solid #000; text-align: left; padding: 1.2mm 2mm; font-size: 9pt; }}
  td {{ border-bottom: 0.4pt solid #999; padding: 1.2mm 2mm; }}
  td.n, th.n {{ text-align: right; }}
  td.c, th.c {{ text-align: center; }}
  .tot {{ margin: 5mm 0 0 50%; }}
  .tot div {{ display: flex; justify-content: space-between; padding: 0.8mm 0; }}
  .tot .due {{ font-weight: bold; border-top: 0.8pt solid #000; }}
  .card {{ margin-top: 6mm; }}
  .foot {{ margin-top: 14mm; border-top: 0.5pt solid #666; padding-top: 2mm; font-size: 8pt; color: #222; }}
</style>
</head>
<body>
<div class="head">
 <div><div class="f">ΔΙΑΓΝΩΣΤΙΚΟ ΘΕΡΑΠΕΥΤΙΚΟ ΚΕΝΤΡΟ ΑΧΑΪΑΣ Α.Ε.</div>
 <div>ΑΦΜ: {clinic_afm} · Γούναρη 211, 262 21 Πάτρα</div></div>
 <div class="r"><div>Απόδειξη αρ. Β-20417</div><div>Ημερομηνία: 17/11/2025</div></div>
</div>
<h1>ΑΠΟΔΕΙΞΗ ΠΑΡΟΧΗΣ ΥΠΗΡΕΣΙΩΝ ΥΓΕΙΑΣ</h1>
<div class="grid">
{"".join(f"<div><b>{label}:</b> {value}</div>" for label, value, _, _ in grid)}
</div>
<table>
<tr><th>Α/Α</th><th>Υπηρεσία</th><th class=c>Ποσ.</th><th class=n>Ποσό (€)</th></tr>
{rows}
</table>
<div class="tot">
 <div><span>Σύνολο υπηρεσιών</span><span>{greek_amount(total)} €</span></div>
 <div><span>Συμμετοχή ασφαλιστικού φορέα</span><span>{greek_amount(insured)} €</span></div>
 <div class="due"><span>Πληρωτέο από τον ασφαλισμένο</span><span>{greek_amount(due)} €</span></div>
</div>
<div class="card">Εξοφλήθηκε με χρεωστική κάρτα VISA που λήγει σε •••• 7316, αρ. έγκρισης 508842.</div>
<div class="foot">Τηλ. 2610 468 900 · logistirio@dtk-achaias.gr<br>
Καταθέσεις στον λογαριασμό της εταιρείας, IBAN: {account}</div>
</body>
</html>
"""
with open("c8_wp_hospital_receipt.html", "w", encoding="utf-8") as f:
    f.write(html)
with open("c8_wp_hospital_receipt.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
