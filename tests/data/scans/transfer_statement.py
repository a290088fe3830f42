#!/usr/bin/python3
"""A statement of account printed from HTML by weasyprint: a ruled table of
transfers whose description names the other party in capitals, set in a
bold serif face, and the card number under the table. Writes
transfer_statement.pdf and transfer_statement.truth.json beside this
script; make_scans.sh scans it."""
import json, os
from weasyprint import HTML

here = os.path.dirname(os.path.abspath(__file__))
rows = [("03/03/2025", "ΜΕΤΑΦΟΡΑ ΠΡΟΣ", "ΔΕΣΠΟΙΝΑ ΛΑΜΠΡΟΠΟΥΛΟΥ", "1.240,00 €"),
        ("07/03/2025", "ΕΜΒΑΣΜΑ ΑΠΟ", "ΑΛΕΞΑΝΔΡΟΣ ΠΑΠΑΔΑΚΗΣ", "815,50 €"),
        ("11/03/2025", "ΠΛΗΡΩΜΗ ΣΕ", "ΑΙΚΑΤΕΡΙΝΗ ΓΙΑΝΝΟΠΟΥΛΟΥ", "96,20 €"),
        ("14/03/2025", "ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ", "ΣΟΥΠΕΡ ΜΑΡΚΕΤ", "54,18 €"),
        ("19/03/2025", "ΕΜΒΑΣΜΑ ΑΠΟ", "ΣΠΥΡΙΔΩΝ ΛΑΓΟΥ", "2.030,00 €"),
        ("24/03/2025", "ΜΕΤΑΦΟΡΑ ΠΡΟΣ", "ΠΑΝΑΓΙΩΤΗΣ ΣΠΑΝΟΣ", "310,75 €"),
        ("28/03/2025", "ΚΑΤΑΘΕΣΗ ΑΠΟ", "ΑΠΟΣΤΟΛΟΣ ΛΙΑΠΗΣ", "475,00 €")]
truth = [{"kind": "NAME", "text": "ΠΑΡΑΣΚΕΥΗ ΛΑΜΠΡΑΚΗ"},
         {"kind": "IBAN", "text": "GR96 0171 1230 0061 2300 4451 870"}]
body = []
for d, what, who, amount in rows:
    body.append(f"<tr><td>{d}</td><td>{what} {who}</td><td class='n'>{amount}</td></tr>")
    truth.append({"kind": "DATE", "text": d})
    truth.append({"kind": "AMOUNT", "text": amount})
    if what != "ΑΓΟΡΑ ΜΕ ΚΑΡΤΑ":
        truth.append({"kind": "NAME", "text": who})
truth.append({"kind": "CARD_NUMBER", "text": "4532 0151 1283 0366", "how": "under the table"})
html = f"""<html><head><meta charset="utf-8"><style>
@page {{ size: A4; margin: 2cm; }}
body {{ font-family: 'DejaVu Serif'; font-size: 10.5pt; }}
table {{ border-collapse: collapse; width: 100%; margin-top: 14pt; }}
td, th {{ border: 0.6pt solid #999; padding: 4pt 6pt; text-align: left; }}
td {{ font-weight: bold; }}
.n {{ text-align: right; white-space: nowrap; }}
</style></head><body>
<h3>ΤΡΑΠΕΖΑ ΚΡΗΤΗΣ — Αντίγραφο κίνησης λογαριασμού</h3>
<p>Δικαιούχος: ΠΑΡΑΣΚΕΥΗ ΛΑΜΠΡΑΚΗ<br>IBAN: GR96 0171 1230 0061 2300 4451 870</p>
<table><tr><th>Ημερομηνία</th><th>Αιτιολογία</th><th class="n">Ποσό</th></tr>
{''.join(body)}</table>
<p>Κάρτα: 4532 0151 1283 0366</p>
</body></html>"""
HTML(string=html).write_pdf(os.path.join(here, "transfer_statement.pdf"))
with open(os.path.join(here, "transfer_statement.truth.json"), "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
