#!/usr/bin/python3
# Writes c9_wp_power_bill.html, an electricity supplier's bill for
# weasyprint in a sans face: a two-column head with the supplier's name,
# ΑΦΜ, seat and phone at the left and the customer's name, postal address
# with the postcode and town and ΑΦΜ at the right, the supply's address and
# number under it, a bordered consumption table of the meter's readings,
# the kilowatt hours and the charges, the amount due in a large bold framed
# box beside the due day, the RF payment code, and the customer's IBAN for
# the direct debit; and its planted values.
import json
import random

from idlist_values import afm, greek_amount, iban

rng = random.Random(47290)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def rf_code(reference):
    """An RF creditor reference (ISO 11649) with its two check figures."""
    digits = "".join(str(int(ch, 36)) for ch in reference + "RF00")
    return f"RF{98 - int(digits) % 97:02d}{reference}"


supplier_afm, customer_afm, account = afm(rng), afm(rng), iban(rng)
reference = "".join(str(rng.randint(0, 9)) for _ in range(17))
rf = rf_code(reference)
rf_grouped = " ".join(rf[i:i + 4] for i in range(0, len(rf), 4))
plant("COMPANY_NAME", "ΦΩΤΟΔΟΤΙΚΗ ΕΝΕΡΓΕΙΑ Α.Ε.", "the head's left column, bold")
plant("AFM", supplier_afm, "the head's left column after \"ΑΦΜ\"")
plant("ADDRESS", "Λεωφ. Κηφισίας 284", "the head's left column, before a comma")
plant("POSTAL_CODE", "152 32", "the head's left column, after the street and a comma")
plant("PHONE", "213 0185 400", "the head's left column after \"Τηλ.\"")
plant("NAME", "ΠΑΝΤΕΛΕΗΜΩΝ ΒΛΑΧΟΓΙΑΝΝΗΣ", "the head's right column, bold capitals")
plant("ADDRESS", "Κολοκοτρώνη 61", "the head's right column, a line of its own under the name")
plant("POSTAL_CODE", "221 00", "the head's right column, before the town")
plant("AFM", customer_afm, "the head's right column after \"ΑΦΜ:\"")
plant("ADDRESS", "Αρκαδίας 12", "the supply's line after \"Διεύθυνση παροχής:\"")
plant("DATE", "04/11/2025", "the bill's line after \"Ημ. έκδοσης\"")

readings = [("Ημέρα", 41268, 41873), ("Νύχτα", 18530, 18742)]
rows, energy = "", 0.0
for band, before, after in readings:
    kwh = after - before
    price = 0.1487 if band == "Ημέρα" else 0.1012
    charge = round(kwh * price, 2)
    energy = round(energy + charge, 2)
    rows += (f"<tr><td>{band}</td><td class=n>{before}</td><td class=n>{after}</td><td class=n>{kwh}</td>"
             f"<td class=n>{str(price).replace('.', ',')}</td><td class=n>{greek_amount(charge)}</td></tr>")
    plant("AMOUNT", greek_amount(charge), "consumption table, the band's charge, right-aligned")
network = round(rng.uniform(18, 30), 2)
levies = round(rng.uniform(6, 12), 2)
vat = round((energy + network + levies) * 0.06, 2)
due = round(energy + network + levies + vat, 2)
sums = ""
for label, v in (("Χρέωση ενέργειας", energy), ("Χρεώσεις δικτύου", network), ("ΥΚΩ και λοιπές", levies),
                 ("ΦΠΑ 6%", vat)):
    sums += f"<tr><td>{label}</td><td class=n>{greek_amount(v)} €</td></tr>"
    plant("AMOUNT", greek_amount(v) + " €", "the charges under the table, right-aligned with \"€\"")
plant("AMOUNT", greek_amount(due) + " €", "the amount due in a large bold framed box")
plant("DATE", "25/11/2025", "beside the amount's box after \"Λήξη προθεσμίας\"")
plant("IBAN", account, "the direct debit's line after \"IBAN\", grouped by four")
plant("NAME", "Παντελεήμων Βλαχογιάννης", "the direct debit's line, the account holder in mixed case")

html = f"""<!DOCTYPE html>
<html lang="el"><head><meta charset="utf-8"><title>Λογαριασμός ρεύματος</title>
<style>
@page {{ size: A4; margin: 16mm 15mm; }}
body {{ font-family: "DejaVu Sans", sans-serif; font-size: 9.5pt; color: #111; }}
.head {{ display: flex; justify-content: space-between; border-bottom: 1.5pt solid #1b4f72; padding-bottom: 4mm; }}
.head div {{ width: 48%; line-height: 1.45; }}
.head .cust {{ border: 0.6pt solid #999; padding: 2mm 3mm; }}
.big {{ font-size: 12pt; font-weight: bold; }}
h1 {{ font-size: 13pt; margin: 5mm 0 2mm; color: #1b4f72; }}
table.c {{ border-collapse: collapse; width: 100%; margin-top: 3mm; }}
table.c th, table.c td {{ border: 0.6pt solid #555; padding: 1.2mm 2mm; }}
table.c th {{ background: #e8eef3; font-size: 8.5pt; }}
.n {{ text-align: right; }}
table.s {{ width: 55%; margin-left: 45%; margin-top: 3mm; border-collapse: collapse; }}
table.s td {{ padding: 0.8mm 2mm; border-bottom: 0.4pt solid #bbb; }}
.pay {{ display: flex; align-items: center; margin-top: 6mm; }}
.box {{ border: 2pt solid #111; padding: 3mm 6mm; font-size: 20pt; font-weight: bold; margin-right: 8mm; }}
.debit {{ margin-top: 6mm; border-top: 0.6pt solid #999; padding-top: 2mm; }}
</style></head><body>
<div class="head">
 <div><span class="big">ΦΩΤΟΔΟΤΙΚΗ ΕΝΕΡΓΕΙΑ Α.Ε.</span><br>ΑΦΜ {supplier_afm} · ΔΟΥ ΦΑΕ Αθηνών<br>
 Λεωφ. Κηφισίας 284, 152 32 Χαλάνδρι<br>Τηλ. 213 0185 400</div>
 <div class="cust"><b>ΠΑΝΤΕΛΕΗΜΩΝ ΒΛΑΧΟΓΙΑΝΝΗΣ</b><br>Κολοκοτρώνη 61<br>221 00 Τρίπολη<br>ΑΦΜ: {customer_afm}</div>
</div>
<h1>ΛΟΓΑΡΙΑΣΜΟΣ ΚΑΤΑΝΑΛΩΣΗΣ ΗΛΕΚΤΡΙΚΗΣ ΕΝΕΡΓΕΙΑΣ</h1>
<p>Διεύθυνση παροχής: Αρκαδίας 12, Τρίπολη · Αρ. παροχής 4 31572 48-09 · Ημ. έκδοσης 04/11/2025<br>
Περίοδος κατανάλωσης: 62 ημέρες (εκκαθαριστικός)</p>
<table class="c"><tr><th>Ζώνη</th><th>Προηγ. ένδειξη</th><th>Νέα ένδειξη</th><th>kWh</th><th>Τιμή €/kWh</th><th>Αξία €</th></tr>
{rows}</table>
<table class="s">{sums}</table>
<div class="pay"><div class="box">{greek_amount(due)} €</div>
<div>Ποσό πληρωμής<br>Λήξη προθεσμίας <b>25/11/2025</b><br>Κωδικός πληρωμής <b>{rf_grouped}</b></div></div>
<div class="debit">Πάγια εντολή χρέωσης λογαριασμού<br>Δικαιούχος Παντελεήμων Βλαχογιάννης · IBAN {account}</div>
</body></html>
"""
open("c9_wp_power_bill.html", "w", encoding="utf-8").write(html)
with open("c9_wp_power_bill.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
