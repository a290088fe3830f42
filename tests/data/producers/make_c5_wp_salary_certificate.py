#!/usr/bin/python3
# Writes c5_wp_salary_certificate.html, an employer's certificate of the
# salary paid to an employee in one year, for weasyprint in a serif face:
# the employer's name, ΑΦΜ, tax office, address and phone at the left of
# the head and the certificate's number and day at the right, the
# employee's particulars in a grid of bordered boxes with a small caption at
# the top of each and its value under it (surname, given name, father's
# name, ΑΦΜ, ΑΜΚΑ, ΑΔΤ, the home address with the postcode, the IBAN the
# salary is paid into), the year's earnings in a bordered table whose
# heading is merged over two rows and over the columns of the deductions,
# with the deductions after a leading minus and the net pay, a totals row,
# and the signature block of the firm's legal representative; and its
# planted values.
import json
import random

from idlist_values import afm, amka, greek_amount, iban

rng = random.Random(43391)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


firm_afm, worker_afm, worker_amka, account = afm(rng), afm(rng), amka(rng), iban(rng)
plant("COMPANY_NAME", "ΞΕΝΟΔΟΧΕΙΑΚΕΣ ΕΠΙΧΕΙΡΗΣΕΙΣ ΑΙΓΑΙΟΥ Α.Ε.", "head at the left, bold capitals")
plant("AFM", firm_afm, "head at the left after \"Α.Φ.Μ.:\"")
plant("TAX_OFFICE", "ΦΑΕ Πειραιά", "head at the left after \"Δ.Ο.Υ.:\"")
plant("ADDRESS", "Ακτή Μιαούλη 47", "head at the left, before a comma")
plant("POSTAL_CODE", "185 38", "head at the left, after the street and a comma")
plant("PHONE", "210 4186 220", "head at the left after \"Τηλ.:\"")
plant("DATE", "16/01/2026", "head at the right after \"Ημερομηνία:\"")

boxes = [("Επώνυμο", "ΣΤΑΜΟΥΛΗΣ", 2, "NAME", "a bordered box, the value under its small caption"),
         ("Όνομα", "ΝΙΚΗΦΟΡΟΣ", 1, "NAME", "a bordered box, the given name under its caption"),
         ("Πατρώνυμο", "ΕΥΑΓΓΕΛΟΣ", 1, "NAME", "a bordered box, the father's name under its caption"),
         ("Α.Φ.Μ.", worker_afm, 1, "AFM", "a bordered box under its caption"),
         ("Α.Μ.Κ.Α.", worker_amka, 1, "AMKA", "a bordered box under its caption"),
         ("Αριθμός Δελτίου Ταυτότητας", "ΑΒ 916374", 1, "ADT", "a bordered box under its caption"),
         ("Ημερομηνία πρόσληψης", "01/04/2019", 1, "DATE", "a bordered box under its caption"),
         ("Διεύθυνση κατοικίας", "Καραϊσκάκη 33, 184 50 Νίκαια", 2, None, ""),
         ("Λογαριασμός μισθοδοσίας (IBAN)", account, 2, "IBAN", "a wide bordered box, grouped by four")]
# Four columns a line; a box of span 2 takes two of them.
grid, used = "<tr>", 0
for cap, val, span, _, _ in boxes:
    if used + span > 4:
        grid, used = grid + "</tr><tr>", 0
    grid += f'<td class="b" colspan="{span}"><div class="c">{cap}</div><div class="v">{val}</div></td>'
    used += span
grid += "</tr>"
for _, val, _, kind, how in boxes:
    if kind:
        plant(kind, val, how)
plant("ADDRESS", "Καραϊσκάκη 33", "a wide bordered box, before a comma")
plant("POSTAL_CODE", "184 50", "a wide bordered box, after the street and a comma")

months = ["Ιανουάριος", "Φεβρουάριος", "Μάρτιος", "Απρίλιος", "Μάιος", "Ιούνιος", "Ιούλιος",
          "Αύγουστος", "Σεπτέμβριος", "Οκτώβριος", "Νοέμβριος", "Δεκέμβριος"]
rows = ""
totals = [0.0, 0.0, 0.0, 0.0]
for month in months:
    gross = round(1480 + rng.choice([0, 0, 0, 96.5, 212.4]), 2)
    efka = round(gross * 0.1387, 2)
    tax = round(gross * rng.uniform(0.055, 0.09), 2)
    net = round(gross - efka - tax, 2)
    for i, v in enumerate((gross, efka, tax, net)):
        totals[i] = round(totals[i] + v, 2)
    rows += (f"<tr><td>{month}</td><td class=n>{greek_amount(gross)}</td><td class=n>-{greek_amount(efka)}</td>"
             f"<td class=n>-{greek_amount(tax)}</td><td class=n>{greek_amount(net)}</td></tr>")
    plant("AMOUNT", greek_amount(gross), "earnings table, the gross pay, right-aligned")
    plant("AMOUNT", greek_amount(efka), "earnings table, the insurance deduction after a leading minus")
    plant("AMOUNT", greek_amount(tax), "earnings table, the tax deduction after a leading minus")
    plant("AMOUNT", greek_amount(net), "earnings table, the net pay")
total_row = (f'<tr class="t"><td>Σύνολο έτους</td><td class=n>{greek_amount(totals[0])} €</td>'
             f'<td class=n>-{greek_amount(totals[1])} €</td><td class=n>-{greek_amount(totals[2])} €</td>'
             f'<td class=n>{greek_amount(totals[3])} €</td></tr>')
for v in totals:
    plant("AMOUNT", greek_amount(v) + " €", "totals row, bold, with \"€\"")
plant("NAME", "Μαρίνα Ζαχαράκη", "signature block at the right, under its role")

html = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Βεβαίωση αποδοχών</title>
<style>
  @page {{ size: A4; margin: 15mm 17mm 18mm; }}
  body {{ font-family: "DejaVu Serif", serif; font-size: 9.5pt; }}
  .head {{ display: flex; justify-content: space-between; border-bottom: 1.2pt solid #000; padding-bottom: 3mm; }}
  .head .f {{ font-weight: bold; font-size: 11pt; }}
  .head .r {{ text-align: right; }}
  h1 {{ text-align: center; font-size: 13pt; margin: 6mm 0 1mm; letter-spacing: 0.8pt; }}
  .sub {{ text-align: center; font-size: 9pt; margin-bottom: 5mm; }}
  table.grid {{ table-layout: fixed; margin-top: 0; }}
  table.grid td.b {{ border: 0.7pt solid #000; padding: 1mm 2mm 1.6mm; vertical-align: top; }}
  .c {{ font-size: 6.8pt; color: #333; }}
  .v {{ font-size: 10pt; font-weight: bold; margin-top: 0.8mm; }}
  table {{ width: 100%; border-collapse: collapse; margin-top: 6mm; font-size: 9pt; }}
  th, td {{ border: 0.6pt solid #000; padding: 0.9mm 2mm; }}
  th {{ background: #ececec; }}
  .n {{ text-align: right; }}
  tr.t td {{ font-weight: bold; background: #f4f4f4; }}
  .sign {{ margin: 10mm 0 0 58%; text-align: center; line-height: 1.5; }}
</style>
</head>
<body>
<div class="head">
 <div><div class="f">ΞΕΝΟΔΟΧΕΙΑΚΕΣ ΕΠΙΧΕΙΡΗΣΕΙΣ ΑΙΓΑΙΟΥ Α.Ε.</div>
  <div>Α.Φ.Μ.: {firm_afm} · Δ.Ο.Υ.: ΦΑΕ Πειραιά</div>
  <div>Ακτή Μιαούλη 47, 185 38 Πειραιάς · Τηλ.: 210 4186 220</div></div>
 <div class="r"><div>Αρ. βεβαίωσης: 2025/0147</div><div>Ημερομηνία: 16/01/2026</div></div>
</div>
<h1>ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΕΤΟΥΣ 2025</h1>
<div class="sub">για κάθε νόμιμη χρήση</div>
<table class="grid">{grid}</table>
<table>
<tr><th rowspan="2">Μήνας</th><th rowspan="2" class=n>Μικτές αποδοχές</th><th colspan="2">Κρατήσεις</th><th rowspan="2" class=n>Καθαρές αποδοχές</th></tr>
<tr><th class=n>e-ΕΦΚΑ εργαζομένου</th><th class=n>Φόρος μισθωτών</th></tr>
{rows}
{total_row}
</table>
<div class="sign">Για την εταιρεία<br>Η Νόμιμη Εκπρόσωπος<br><br><br>Μαρίνα Ζαχαράκη</div>
</body>
</html>
"""
with open("c5_wp_salary_certificate.html", "w", encoding="utf-8") as f:
    f.write(html)
with open("c5_wp_salary_certificate.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
