#!/usr/bin/python3
# Writes surname_list_wp.html, a list of scholarship beneficiaries as a web
# application prints it (weasyprint turns it into PDF): surname and given
# name under their own headings "Επώνυμο" and "Όνομα", the tax number under
# a heading on two lines ("Α.Φ.Μ." over "Δικαιούχου"), an amount; then a
# four-row list of tax and social-security numbers with no name column. And
# its planted values.
import json
import random

from idlist_values import afm, amka, greek_amount

rng = random.Random(1083)
people = [("Καραγιαννοπούλου", "Σταματία"), ("Ντελιδάκης", "Ανδρέας"), ("Ψαρρού", "Θεοδώρα"),
          ("Γεωργακόπουλος", "Ιωάννης"), ("Μαυρογένη", "Ευφροσύνη"), ("Τζαννετάκος", "Σπυρίδων"),
          ("Βλαχοπούλου", "Ζωή"), ("Χατζηευστρατίου", "Νικόλαος")]
truth = []
body = []
for i, (surname, given) in enumerate(people, 1):
    value = afm(rng)
    amount = greek_amount(rng.randint(30000, 150000) / 100) + " €"
    body.append(f'  <tr><td class="num">{i}</td><td>{surname}</td><td>{given}</td><td>{value}</td>'
                f'<td class="num">{amount}</td></tr>')
    truth += [{"kind": "NAME", "text": surname, "how": "cell under Επώνυμο"},
              {"kind": "NAME", "text": given, "how": "cell under Όνομα"},
              {"kind": "AFM", "text": value, "how": "cell under a heading on two lines"},
              {"kind": "AMOUNT", "text": amount, "how": "cell under Ποσό"}]
small = []
for i in range(4):
    a, m = afm(rng), amka(rng)
    small.append(f'  <tr><td>{a}</td><td>{m}</td><td class="num">{rng.randint(2, 25)}</td></tr>')
    truth += [{"kind": "AFM", "text": a, "how": "cell under ΑΦΜ of a four-row list, no name column"},
              {"kind": "AMKA", "text": m, "how": "cell under ΑΜΚΑ of a four-row list"}]
nl = "\n"
html = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Κατάσταση δικαιούχων υποτροφίας</title>
<style>
  @page {{ size: A4; margin: 18mm 16mm; }}
  body {{ font-family: "DejaVu Sans", sans-serif; font-size: 9.5pt; color: #111; }}
  h1 {{ font-size: 13pt; margin: 0 0 4mm 0; }}
  table {{ border-collapse: collapse; margin-bottom: 7mm; }}
  td, th {{ border: 0.6pt solid #777; padding: 1.4mm 2.4mm; text-align: left; }}
  th {{ background: #eee; }}
  td.num, th.num {{ text-align: right; }}
</style>
</head>
<body>
<h1>ΚΑΤΑΣΤΑΣΗ ΔΙΚΑΙΟΥΧΩΝ ΥΠΟΤΡΟΦΙΑΣ 2025</h1>
<p>Οι δικαιούχοι της υποτροφίας του ακαδημαϊκού έτους, όπως εγκρίθηκαν.</p>
<table>
  <tr><th>Α/Α</th><th>Επώνυμο</th><th>Όνομα</th><th>Α.Φ.Μ.<br>Δικαιούχου</th><th class="num">Ποσό</th></tr>
{nl.join(body)}
</table>
<p>Συνδικαιούχοι:</p>
<table>
  <tr><th>ΑΦΜ</th><th>ΑΜΚΑ</th><th class="num">Μήνες</th></tr>
{nl.join(small)}
</table>
<p>Θεσσαλονίκη, 20/11/2025</p>
</body>
</html>
"""
open("surname_list_wp.html", "w", encoding="utf-8").write(html)
with open("surname_list_wp.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
