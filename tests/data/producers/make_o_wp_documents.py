#!/usr/bin/python3
# Writes three HTML documents for weasyprint and their planted values:
# o_wp_power_bill.html, an electricity supplier's bill in a narrow sans face:
# four ruled boxes wrapped two by two in a flex row at the top (the customer's name and supply
# address, the account's particulars with the customer's ΑΦΜ, the period,
# the sum due in a shaded box), the charges in a bordered table with a
# credit signed, the readings in a second bordered table, and the payment
# code, the supplier's ΑΦΜ and phone in the page's bottom margin;
# o_wp_pension_notice.html, a pension fund's notice of a monthly payment in
# a book face: the pensioner's particulars as flex rows of a caption over
# its value (ΑΜΚΑ, ΑΦΜ, birth date, IBAN), the payment's items in a bordered
# table of two amount columns with the deductions signed, the payments of
# the last months as a flex strip of boxes (month over amount), and the
# fund's particulars in the page's bottom margin;
# o_wp_insurance_summary.html, an insurer's summary of a home policy in a
# roman face: the policyholder in a bordered two-column table (name, ΑΦΜ,
# ΑΔΤ, birth date, street, postcode, phone, e-mail), the covers as wrapped
# flex cells of label and sum, the instalments of the premium in a bordered table
# (date, amount with "€"), the direct debit's IBAN, and the agent's name
# and phone in the page's top-right margin.
import json
import random
import sys
from datetime import date

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402
from n_values import amka_born  # noqa: E402


def write(name, html, truth):
    with open(name + ".html", "w", encoding="utf-8") as f:
        f.write(html)
    with open(name + ".truth.json", "w", encoding="utf-8") as f:
        json.dump(truth, f, ensure_ascii=False, indent=1)


truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


rng = random.Random(11772)
customer_afm = afm(rng)
supplier_afm = afm(rng)
plant("NAME", "Χαράλαμπος Βλαχογιάννης", "ruled box at the top left, the first line in bold")
plant("ADDRESS", "Αναπαύσεως 23", "ruled box at the top left, the supply address under the name")
plant("POSTAL_CODE", "731 32", "ruled box at the top left, the postcode before the town")
plant("AFM", customer_afm, "ruled box of the account's particulars, a caption cell and a value cell")
plant("DATE", "08/10/2025", "ruled box of the account's particulars, the period's first day")
plant("DATE", "07/12/2025", "ruled box of the account's particulars, the period's last day")
charges = [("Χρέωση ενέργειας (612 kWh x 0,1380)", 84.46), ("Πάγια χρέωση προμήθειας", 5.00),
           ("Χρεώσεις δικτύου ΑΔΜΗΕ / ΔΕΔΔΗΕ", 21.73), ("ΥΚΩ και λοιπές χρεώσεις", 9.18),
           ("Έκπτωση συνέπειας", -5.87), ("ΕΦΚ και ειδικό τέλος", 1.54), ("ΦΠΑ 6%", 6.95)]
charge_rows = []
for what, value in charges:
    shown = ("-" if value < 0 else "") + greek_amount(abs(value)) + " €"
    charge_rows.append(f"<tr><td>{what}</td><td class=num>{shown}</td></tr>")
    plant("AMOUNT", shown, "bordered charges table, right-aligned with \"€\""
          + (", signed" if value < 0 else ""))
due = round(sum(v for _, v in charges), 2)
plant("AMOUNT", greek_amount(due) + " €", "shaded ruled box at the top right, large bold sum due")
plant("DATE", "29/12/2025", "shaded ruled box, the due date under the sum")
plant("AMOUNT", greek_amount(due) + " €", "the charges table's total row, bold")
plant("AFM", supplier_afm, "page's bottom margin, the supplier's particulars after \"ΑΦΜ\"")

power = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Λογαριασμός ηλεκτρικής ενέργειας</title>
<style>
  @page {{ size: A4; margin: 16mm 15mm 24mm 15mm;
    @bottom-left {{ content: "Ηλεκτρική Χανίων Α.Ε. · ΑΦΜ {supplier_afm} · ΔΟΥ Χανίων · Εξυπηρέτηση 18150";
                    font-family: "Nimbus Sans Narrow"; font-size: 7.5pt; color: #555; }}
    @bottom-right {{ content: "Κωδικός πληρωμής RF18 5512 0034 9921 7740"; font-family: "Nimbus Sans Narrow";
                     font-size: 7.5pt; color: #555; }} }}
  body {{ font-family: "Nimbus Sans Narrow", sans-serif; font-size: 10pt; color: #1a1a1a; }}
  h1 {{ font-size: 16pt; margin: 0 0 1mm 0; }}
  .sub {{ color: #666; font-size: 9pt; margin-bottom: 5mm; }}
  .grid {{ display: flex; flex-wrap: wrap; justify-content: space-between; margin-bottom: 2mm; }}
  .box {{ width: 80mm; border: 0.6pt solid #8a8a8a; padding: 3mm; margin-bottom: 4mm; }}
  .box.due {{ background: #e9e9e9; text-align: right; }}
  .cap {{ font-size: 8pt; color: #666; }}
  .big {{ font-size: 20pt; font-weight: bold; }}
  .kv {{ display: flex; flex-wrap: wrap; }}
  .kv div {{ margin-bottom: 1mm; }}
  .kv .cap {{ width: 32mm; }}
  .kv .v {{ width: 42mm; }}
  table {{ width: 100%; border-collapse: collapse; margin-bottom: 5mm; }}
  th, td {{ border: 0.5pt solid #9a9a9a; padding: 1.2mm 2mm; }}
  th {{ background: #f0f0f0; text-align: left; font-size: 9pt; }}
  td.num, th.num {{ text-align: right; }}
  tr.total td {{ font-weight: bold; }}
</style>
</head>
<body>
<h1>ΛΟΓΑΡΙΑΣΜΟΣ ΡΕΥΜΑΤΟΣ</h1>
<div class="sub">Οικιακό τιμολόγιο Γ1 · Εκκαθαριστικός λογαριασμός · Αρ. 2025-118840</div>
<div class="grid">
 <div class="box"><div class="cap">Πελάτης / διεύθυνση παροχής</div>
  <b>Χαράλαμπος Βλαχογιάννης</b><br>Αναπαύσεως 23<br>731 32 Χανιά</div>
 <div class="box due"><div class="cap">Ποσό πληρωμής</div>
  <div class="big">{greek_amount(due)} €</div><div>Εξόφληση έως 29/12/2025</div></div>
 <div class="box"><div class="kv">
  <div class="cap">Αρ. παροχής</div><div class="v">4 11203 448 01 7</div>
  <div class="cap">ΑΦΜ πελάτη</div><div class="v">{customer_afm}</div>
  <div class="cap">Περίοδος</div><div class="v">08/10/2025 - 07/12/2025</div></div></div>
 <div class="box"><div class="cap">Σημείωση</div>Η επόμενη καταμέτρηση γίνεται από τον Διαχειριστή
  του Δικτύου τον Φεβρουάριο.</div>
</div>
<table>
<tr><th>Ανάλυση χρεώσεων</th><th class=num>Ποσό</th></tr>
{''.join(charge_rows)}
<tr class="total"><td>Σύνολο λογαριασμού</td><td class=num>{greek_amount(due)} €</td></tr>
</table>
<table>
<tr><th>Μετρητής</th><th class=num>Προηγούμενη</th><th class=num>Τρέχουσα</th><th class=num>kWh</th></tr>
<tr><td>Ενιαίο 11 445 027</td><td class=num>18 204</td><td class=num>18 816</td><td class=num>612</td></tr>
</table>
</body>
</html>
"""
write("o_wp_power_bill", power, truth)

truth = []
rng = random.Random(11773)
born = date(1951, 6, 14)
p_amka = amka_born(rng, born)
p_afm = afm(rng)
p_iban = iban(rng)
fund_afm = afm(rng)
plant("NAME", "ΠΑΡΑΣΚΕΥΑΣ ΤΖΕΛΕΠΗΣ", "flex row, the value under its small caption, capitals")
plant("AMKA", p_amka, "flex row, the value under its small caption \"ΑΜΚΑ\"")
plant("AFM", p_afm, "flex row, the value under its small caption \"ΑΦΜ\"")
plant("BIRTH_DATE", "14/06/1951", "flex row, the value under its small caption")
plant("IBAN", p_iban, "flex row, the value under its small caption, wide")
plant("ADDRESS", "Αγίου Νικολάου 71", "running sentence, the address of correspondence")
plant("POSTAL_CODE", "262 21", "running sentence, the postcode after the street and a comma")
items = [("Κύρια σύνταξη", 1086.42, None), ("Προσωπική διαφορά", 54.30, None),
         ("Εισφορά υγειονομικής περίθαλψης 6%", None, -68.44), ("Φόρος εισοδήματος", None, -41.07),
         ("Εισφορά αλληλεγγύης συνταξιούχων", None, -22.15)]
item_rows = []
for what, gross, ded in items:
    g = greek_amount(gross) if gross else ""
    d = ("-" + greek_amount(-ded)) if ded else ""
    item_rows.append(f"<tr><td>{what}</td><td class=num>{g}</td><td class=num>{d}</td></tr>")
    plant("AMOUNT", g or d, "bordered items table, " + ("the earnings column" if g else
                                                         "the deductions column, signed"))
gross_total = round(sum(g for _, g, _ in items if g), 2)
ded_total = round(sum(d for _, _, d in items if d), 2)
net = round(gross_total + ded_total, 2)
plant("AMOUNT", greek_amount(gross_total), "bordered items table, the totals row, earnings")
plant("AMOUNT", "-" + greek_amount(-ded_total), "bordered items table, the totals row, signed")
plant("AMOUNT", greek_amount(net) + " €", "net amount in bold under the table, after its label")
plant("DATE", "26/11/2025", "line of the payment's date, after \"Ημερομηνία πίστωσης:\"")
history = [("Αύγουστος 2025", 1008.21), ("Σεπτέμβριος 2025", 1008.21), ("Οκτώβριος 2025", 1009.06)]
strip = []
for month, value in history:
    strip.append(f"<div class=month><div class=cap>{month}</div><div>{greek_amount(value)} €</div></div>")
plant("AMOUNT", greek_amount(1008.21) + " €", "flex strip of boxes, the month's caption over the amount")
plant("AMOUNT", greek_amount(1008.21) + " €", "flex strip of boxes, the second box")
plant("AMOUNT", greek_amount(1009.06) + " €", "flex strip of boxes, the last box")
plant("AFM", fund_afm, "page's bottom margin, the fund's particulars after \"ΑΦΜ\"")

pension = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Ενημερωτικό σημείωμα πληρωμής σύνταξης</title>
<style>
  @page {{ size: A4; margin: 18mm 18mm 26mm 18mm;
    @bottom-center {{ content: "Ταμείο Συντάξεων Μηχανικών · ΑΦΜ {fund_afm} · Σελίδα " counter(page);
                      font-family: "URW Bookman"; font-size: 7.5pt; color: #444; }} }}
  body {{ font-family: "URW Bookman", serif; font-size: 9.5pt; color: #111; }}
  .top {{ display: flex; justify-content: space-between; align-items: flex-end;
          border-bottom: 1pt solid #333; padding-bottom: 2mm; margin-bottom: 5mm; }}
  .top .fund {{ font-size: 13pt; font-weight: bold; }}
  .top .doc {{ font-size: 9pt; text-align: right; }}
  .row {{ display: flex; margin-bottom: 3mm; }}
  .field {{ flex: 1; border-bottom: 0.4pt solid #aaa; padding-bottom: 1mm; margin-right: 6mm; }}
  .field.wide {{ flex: 2.2; }}
  .cap {{ font-size: 7pt; color: #666; text-transform: uppercase; letter-spacing: 0.4pt; }}
  table {{ width: 100%; border-collapse: collapse; margin: 5mm 0 3mm 0; }}
  th, td {{ border: 0.5pt solid #777; padding: 1.3mm 2mm; }}
  th {{ font-size: 8.5pt; text-align: left; }}
  .num {{ text-align: right; }}
  tr.sum td {{ font-weight: bold; background: #eee; }}
  .net {{ font-size: 12pt; font-weight: bold; text-align: right; margin-bottom: 6mm; }}
  .strip {{ display: flex; }}
  .month {{ flex: 1; border: 0.5pt solid #999; padding: 2mm; margin-right: 4mm; text-align: center; }}
</style>
</head>
<body>
<div class="top"><div class="fund">ΤΑΜΕΙΟ ΣΥΝΤΑΞΕΩΝ ΜΗΧΑΝΙΚΩΝ</div>
<div class="doc">Ενημερωτικό σημείωμα σύνταξης<br>Μήνας πληρωμής: Δεκέμβριος 2025</div></div>
<div class="row"><div class="field wide"><div class="cap">Ονοματεπώνυμο</div>ΠΑΡΑΣΚΕΥΑΣ ΤΖΕΛΕΠΗΣ</div>
<div class="field"><div class="cap">Ημ. γέννησης</div>14/06/1951</div></div>
<div class="row"><div class="field"><div class="cap">ΑΜΚΑ</div>{p_amka}</div>
<div class="field"><div class="cap">ΑΦΜ</div>{p_afm}</div>
<div class="field"><div class="cap">Αρ. μητρώου</div>88 1047</div></div>
<div class="row"><div class="field wide"><div class="cap">Λογαριασμός πίστωσης (IBAN)</div>{p_iban}</div>
<div class="field"><div class="cap">Κατηγορία</div>Γήρατος</div></div>
<p>Διεύθυνση αλληλογραφίας: Αγίου Νικολάου 71, 262 21 Πάτρα.</p>
<table>
<tr><th>Στοιχείο</th><th class=num>Αποδοχές</th><th class=num>Κρατήσεις</th></tr>
{''.join(item_rows)}
<tr class="sum"><td>Σύνολα</td><td class=num>{greek_amount(gross_total)}</td>
<td class=num>-{greek_amount(-ded_total)}</td></tr>
</table>
<div class="net">Καθαρό πληρωτέο: {greek_amount(net)} €</div>
<p>Ημερομηνία πίστωσης: 26/11/2025</p>
<p class="cap">Πληρωμές προηγούμενων μηνών</p>
<div class="strip">{''.join(strip)}</div>
</body>
</html>
"""
write("o_wp_pension_notice", pension, truth)

truth = []
rng = random.Random(11774)
h_afm = afm(rng)
h_iban = iban(rng)
holder = [("Ονοματεπώνυμο", "Δέσποινα Αλεξανδροπούλου", "NAME"), ("ΑΦΜ", h_afm, "AFM"),
          ("Αρ. ταυτότητας", "ΑΚ 618204", "ADT"), ("Ημ. γέννησης", "22/09/1979", "BIRTH_DATE"),
          ("Διεύθυνση", "Τσιμισκή 134", "ADDRESS"), ("Τ.Κ.", "546 21", "POSTAL_CODE"),
          ("Τηλέφωνο", "6951 227 408", "PHONE"), ("E-mail", "d.alexandropoulou@gmail.com", "EMAIL")]
holder_rows = []
for label, value, kind in holder:
    holder_rows.append(f"<tr><th>{label}</th><td>{value}</td></tr>")
    plant(kind, value, "bordered policyholder table, a label cell and its value cell, no colon")
covers = [("Πυρκαγιά - κεραυνός", 180000.00), ("Σεισμός", 150000.00), ("Θραύση κρυστάλλων", 2500.00),
          ("Αστική ευθύνη", 50000.00)]
cover_cells = []
for what, value in covers:
    cover_cells.append(f"<div class=c>{what}</div><div class='c num'>{greek_amount(value)} €</div>")
    plant("AMOUNT", greek_amount(value) + " €", "wrapped flex cells of the covers, the sum right-aligned beside its label")
instalments = [("15/01/2026", 96.40), ("15/04/2026", 96.40), ("15/07/2026", 96.40), ("15/10/2026", 96.38)]
inst_rows = []
for i, (when, value) in enumerate(instalments, 1):
    inst_rows.append(f"<tr><td>{i}η δόση</td><td>{when}</td><td class=num>{greek_amount(value)} €</td></tr>")
    plant("DATE", when, "bordered instalments table, the due date cell")
    plant("AMOUNT", greek_amount(value) + " €", "bordered instalments table, the amount cell with \"€\"")
premium = round(sum(v for _, v in instalments), 2)
plant("AMOUNT", greek_amount(premium) + " €", "line of the yearly premium, bold, after its label")
plant("DATE", "01/01/2026", "the policy's period, first day")
plant("DATE", "31/12/2026", "the policy's period, last day")
plant("IBAN", h_iban, "direct debit paragraph, after \"από τον λογαριασμό\"")
plant("NAME", "Νικηφόρος Σαββίδης", "page's top-right margin, the agent's name")
plant("PHONE", "2310 241 587", "page's top-right margin, the agent's phone after \"τηλ.\"")

insurance = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Σύνοψη ασφαλιστηρίου κατοικίας</title>
<style>
  @page {{ size: A4; margin: 24mm 18mm 18mm 18mm;
    @top-right {{ content: "Συνεργάτης: Νικηφόρος Σαββίδης, τηλ. 2310 241 587";
                  font-family: "Nimbus Roman"; font-size: 8pt; color: #555; }}
    @top-left {{ content: "ΑΣΦΑΛΕΙΑΙ ΘΕΡΜΑΪΚΟΣ Α.Ε."; font-family: "Nimbus Roman"; font-weight: bold;
                 font-size: 10pt; }} }}
  body {{ font-family: "Nimbus Roman", serif; font-size: 10.5pt; color: #111; }}
  h1 {{ font-size: 14pt; margin: 0 0 1mm 0; }}
  .policy {{ color: #555; margin-bottom: 5mm; }}
  table {{ border-collapse: collapse; margin-bottom: 5mm; }}
  table.holder {{ width: 60%; }}
  th, td {{ border: 0.5pt solid #888; padding: 1.2mm 2.5mm; text-align: left; }}
  table.holder th {{ width: 38%; font-weight: normal; color: #444; background: #f3f3f3; }}
  table.inst {{ width: 70%; }}
  .num {{ text-align: right; }}
  .covers {{ display: flex; flex-wrap: wrap; width: 118mm; border-top: 0.5pt solid #888;
             margin-bottom: 5mm; }}
  .covers .c {{ width: 70mm; border-bottom: 0.5pt solid #888; padding: 1.2mm 2mm; }}
  .covers .c.num {{ width: 40mm; }}
  h2 {{ font-size: 11pt; margin: 4mm 0 2mm 0; }}
</style>
</head>
<body>
<h1>Σύνοψη ασφαλιστηρίου κατοικίας</h1>
<div class="policy">Ασφαλιστήριο 31-208847 · Διάρκεια 01/01/2026 έως 31/12/2026</div>
<h2>Λήπτης της ασφάλισης</h2>
<table class="holder">{''.join(holder_rows)}</table>
<h2>Καλύψεις και ασφαλισμένα κεφάλαια</h2>
<div class="covers">{''.join(cover_cells)}</div>
<h2>Πρόγραμμα πληρωμής ασφαλίστρου</h2>
<table class="inst"><tr><th>Δόση</th><th>Λήξη</th><th class=num>Ποσό</th></tr>{''.join(inst_rows)}</table>
<p><b>Ετήσιο ασφάλιστρο: {greek_amount(premium)} €</b></p>
<p>Οι δόσεις χρεώνονται αυτόματα από τον λογαριασμό {h_iban} την ημέρα λήξης τους.</p>
</body>
</html>
"""
write("o_wp_insurance_summary", insurance, truth)
