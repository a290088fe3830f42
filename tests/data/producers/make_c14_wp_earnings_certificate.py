#!/usr/bin/python3
# Writes c14_wp_earnings_certificate.html, an employer's certificate of an
# employee's earnings for weasyprint in a serif face, as a payroll program
# prints it: the employer's name, trade, seat and ΑΦΜ centred at the top, a
# bold title with the year, the employee's particulars in a bordered table of
# two label and value pairs a row (surname and given name in capitals in a
# cell of their own, father's name, ΑΦΜ, ΑΜΚΑ, the street with its number,
# the postcode and the town, the day of hiring), a monthly table of the
# gross earnings, the employee's contributions, the tax withheld and the net
# paid, every amount right-aligned, a bold total row, a sentence on what
# the certificate is for, and the place, the day and the signatory's name
# under the employer's stamp line; and its planted values.
import datetime
import json
import random

from idlist_values import afm, greek_amount
from n_values import amka_born

rng = random.Random(40617)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


employer_afm, employee_afm = afm(rng), afm(rng)
social = amka_born(rng, datetime.date(1986, 12, 4))
plant("COMPANY_NAME", "ΞΥΛΟΥΡΓΙΚΗ ΗΠΕΙΡΟΥ Α.Ε.", "the head centred, bold capitals")
plant("ADDRESS", "Λεωφ. Σταυράκη 61", "the head's third line, before a comma")
plant("POSTAL_CODE", "453 32", "the head's third line after the street and a comma")
plant("AFM", employer_afm, "the head's fourth line after \"ΑΦΜ\"")
plant("TAX_OFFICE", "Ιωαννίνων", "the head's fourth line after \"ΔΟΥ\"")

fields = [("Επώνυμο - Όνομα", "ΓΕΩΡΓΟΥΛΗΣ ΕΥΑΓΓΕΛΟΣ", "NAME"), ("Πατρώνυμο", "ΔΗΜΗΤΡΙΟΣ", "NAME"),
          ("ΑΦΜ", employee_afm, "AFM"), ("ΑΜΚΑ", social, "AMKA"),
          ("Διεύθυνση", "Μετσόβου 23", "ADDRESS"), ("Τ.Κ. / Πόλη", "454 45 Ιωάννινα", None),
          ("Ημ. πρόσληψης", "03/02/2021", "DATE"), ("Ειδικότητα", "Τεχνίτης επιπλοποιίας", None)]
particulars = ""
for i in range(0, len(fields), 2):
    particulars += "<tr>"
    for label, value, kind in fields[i:i + 2]:
        particulars += f"<th>{label}</th><td>{value}</td>"
        if kind:
            plant(kind, value, f"the particulars' table, in the value cell right of \"{label}\"")
    particulars += "</tr>"
plant("POSTAL_CODE", "454 45", "the particulars' table right of \"Τ.Κ. / Πόλη\", before the town")

months = ["Ιανουάριος", "Φεβρουάριος", "Μάρτιος", "Απρίλιος", "Μάιος", "Ιούνιος", "Ιούλιος", "Αύγουστος",
          "Σεπτέμβριος", "Οκτώβριος"]
rows = ""
sums = [0.0, 0.0, 0.0, 0.0]
for m in months:
    gross = 1240.0 + (round(rng.uniform(40, 180), 2) if m in ("Μάρτιος", "Ιούλιος", "Οκτώβριος") else 0.0)
    if m == "Απρίλιος":
        gross = round(gross + 620.0, 2)  # the Easter bonus
    contrib = round(gross * 0.1387, 2)
    tax = round((gross - contrib) * 0.082, 2)
    net = round(gross - contrib - tax, 2)
    rows += f"<tr><td>{m}</td>"
    for k, (v, head) in enumerate(((gross, "Μικτές αποδοχές"), (contrib, "Κρατήσεις ΕΦΚΑ"),
                                   (tax, "Φόρος"), (net, "Καθαρές αποδοχές"))):
        rows += f"<td class=n>{greek_amount(v)}</td>"
        sums[k] = round(sums[k] + v, 2)
        plant("AMOUNT", greek_amount(v), f"the monthly table under \"{head}\", right-aligned")
    rows += "</tr>"
total_row = "<tr class=tot><td>Σύνολο</td>" + "".join(f"<td class=n>{greek_amount(v)}</td>" for v in sums) + "</tr>"
for v in sums:
    plant("AMOUNT", greek_amount(v), "the monthly table's bold total row, right-aligned")
plant("DATE", "14/11/2025", "the place and the day under the sentence, after a comma")
plant("NAME", "Ευτυχία Λαμπρινού", "under the stamp line, centred under \"Για την εταιρεία\"")

html = f"""<!DOCTYPE html>
<html lang="el"><head><meta charset="utf-8"><title>Βεβαίωση αποδοχών</title>
<style>
@page {{ size: A4; margin: 18mm 17mm; }}
body {{ font-family: "DejaVu Serif", serif; font-size: 9.5pt; }}
.head {{ text-align: center; line-height: 1.4; }}
.head b {{ font-size: 12.5pt; letter-spacing: 0.3pt; }}
h1 {{ text-align: center; font-size: 12pt; margin: 8mm 0 5mm; text-decoration: underline; }}
table {{ border-collapse: collapse; width: 100%; }}
table.p th, table.p td {{ border: 0.6pt solid #444; padding: 1.6mm 2.2mm; text-align: left; }}
table.p th {{ font-weight: normal; font-size: 8pt; background: #f0f0f0; width: 27mm; }}
table.m {{ margin-top: 6mm; }}
table.m th {{ border-top: 1pt solid #000; border-bottom: 1pt solid #000; padding: 1.4mm 2mm; font-size: 8.5pt; }}
table.m td {{ padding: 1.1mm 2mm; border-bottom: 0.3pt dotted #888; }}
table.m tr.tot td {{ font-weight: bold; border-top: 1pt solid #000; border-bottom: 1pt solid #000; }}
.n {{ text-align: right; }}
p {{ text-align: justify; margin-top: 6mm; line-height: 1.45; }}
.sign {{ margin: 10mm 0 0 auto; width: 70mm; text-align: center; line-height: 1.5; }}
</style></head><body>
<div class="head"><b>ΞΥΛΟΥΡΓΙΚΗ ΗΠΕΙΡΟΥ Α.Ε.</b><br>Κατασκευή επίπλων και κουφωμάτων<br>
Λεωφ. Σταυράκη 61, 453 32 Ιωάννινα<br>ΑΦΜ {employer_afm} · ΔΟΥ Ιωαννίνων</div>
<h1>ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΕΤΟΥΣ 2025 (ΙΑΝΟΥΑΡΙΟΣ - ΟΚΤΩΒΡΙΟΣ)</h1>
<table class="p">{particulars}</table>
<table class="m"><tr><th style="text-align:left">Μήνας</th><th class=n>Μικτές αποδοχές</th>
<th class=n>Κρατήσεις ΕΦΚΑ</th><th class=n>Φόρος</th><th class=n>Καθαρές αποδοχές</th></tr>
{rows}{total_row}</table>
<p>Η παρούσα βεβαίωση χορηγείται στον εργαζόμενο ύστερα από αίτησή του, για να τη χρησιμοποιήσει
για κάθε νόμιμη χρήση. Τα ποσά είναι σε ευρώ και περιλαμβάνουν το δώρο Πάσχα.</p>
<div class="sign">Ιωάννινα, 14/11/2025<br>Για την εταιρεία<br><br><br>Ευτυχία Λαμπρινού<br>
<span style="font-size:8pt">Υπεύθυνη μισθοδοσίας</span></div>
</body></html>
"""
open("c14_wp_earnings_certificate.html", "w", encoding="utf-8").write(html)
with open("c14_wp_earnings_certificate.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
