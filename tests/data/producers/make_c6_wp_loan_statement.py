#!/usr/bin/python3
# Writes c6_wp_loan_statement.html, a bank's yearly statement of a consumer
# loan for weasyprint in a serif face: the bank's name over a thick rule,
# the borrower's particulars in a bordered table of label and value cells
# (full name surname first, ΑΦΜ, address with the postcode, a landline),
# the loan's terms as small captions over their values in a row of boxes,
# the direct debit of the instalments from the borrower's IBAN in a sentence
# under a heading, the year's instalments in a ruled table (number, due day,
# capital, interest, instalment, the capital still owed) with a totals row,
# and the branch's address and e-mail in the page margin; and its planted
# values.
import datetime
import json
import random

from idlist_values import afm, greek_amount, iban

rng = random.Random(46083)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


borrower_afm = afm(rng)
account = iban(rng)
borrower = [("Δανειολήπτης", "ΣΤΑΜΟΥΛΗΣ ΧΑΡΑΛΑΜΠΟΣ", "NAME", "bordered table, the value cell after its label, surname first"),
            ("Α.Φ.Μ.", borrower_afm, "AFM", "bordered table, after the dotted label"),
            ("Διεύθυνση", "Παπαναστασίου 87, 452 21 Ιωάννινα", None, ""),
            ("Τηλέφωνο", "26510 73904", "PHONE", "bordered table, a landline with a five-figure area code")]
for _, value, kind, how in borrower:
    if kind:
        plant(kind, value, how)
plant("ADDRESS", "Παπαναστασίου 87", "bordered table, the address before a comma")
plant("POSTAL_CODE", "452 21", "bordered table, after the street and a comma")
cells = "".join(f"<tr><th>{label}</th><td>{value}</td></tr>" for label, value, _, _ in borrower)

capital = float(rng.choice([8000, 9500, 12000, 15000]))
rate = 0.0785
months = 60
monthly = round(capital * (rate / 12) / (1 - (1 + rate / 12) ** -months), 2)
terms = [("Αριθμός δανείου", "26-4471903"), ("Αρχικό κεφάλαιο", greek_amount(capital) + " €"),
         ("Επιτόκιο", "7,85%"), ("Διάρκεια", "60 μήνες"), ("Μηνιαία δόση", greek_amount(monthly) + " €")]
plant("AMOUNT", greek_amount(capital) + " €", "a value under its small caption in a box")
plant("AMOUNT", greek_amount(monthly) + " €", "a value under its small caption in a box")
boxes = "".join(f'<div class="box"><div class="cap">{label}</div><div class="val">{value}</div></div>'
                for label, value in terms)
plant("IBAN", account, "sentence under the heading of the direct debit, after \"IBAN\", grouped by four")

owed = round(capital * 0.71, 2)
rows = ""
sums = [0.0, 0.0, 0.0]
for k in range(12):
    due = datetime.date(2025, k + 1, 5)
    interest = round(owed * rate / 12, 2)
    part = round(monthly - interest, 2)
    owed = round(owed - part, 2)
    sums = [round(sums[0] + part, 2), round(sums[1] + interest, 2), round(sums[2] + monthly, 2)]
    rows += (f"<tr><td class=c>{k + 19}</td><td class=c>{due.strftime('%d/%m/%Y')}</td>"
             f"<td class=n>{greek_amount(part)}</td><td class=n>{greek_amount(interest)}</td>"
             f"<td class=n>{greek_amount(monthly)}</td><td class=n>{greek_amount(owed)}</td></tr>")
    plant("DATE", due.strftime("%d/%m/%Y"), "instalments table, a centred cell")
    plant("AMOUNT", greek_amount(part), "instalments table, capital column, right-aligned")
    plant("AMOUNT", greek_amount(interest), "instalments table, interest column, right-aligned")
    plant("AMOUNT", greek_amount(owed), "instalments table, the capital still owed")
for v in sums:
    plant("AMOUNT", greek_amount(v) + " €", "totals row of the instalments table, bold")
plant("DATE", "14/01/2026", "under the title after \"Ιωάννινα,\"")
plant("EMAIL", "ioannina.branch@ipirotiki-bank.gr", "page margin footer after a middle dot")

html = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Ετήσια ενημέρωση δανείου</title>
<style>
  @page {{ size: A4; margin: 18mm 17mm 22mm;
    @bottom-left {{ content: "Κατάστημα Ιωαννίνων · Δωδώνης 12 · ioannina.branch@ipirotiki-bank.gr";
      font-family: "DejaVu Serif", serif; font-size: 7pt; color: #555; }}
    @bottom-right {{ content: "σελ. " counter(page) " / " counter(pages);
      font-family: "DejaVu Serif", serif; font-size: 7pt; color: #555; }} }}
  body {{ font-family: "DejaVu Serif", serif; font-size: 9.5pt; color: #000; }}
  .bank {{ font-size: 16pt; font-weight: bold; border-bottom: 2.5pt solid #5a2a2a; padding-bottom: 2mm; }}
  h1 {{ font-size: 12pt; margin: 5mm 0 1mm; }}
  .sub {{ font-size: 9pt; color: #333; margin-bottom: 4mm; }}
  table.who {{ border-collapse: collapse; width: 120mm; }}
  table.who th, table.who td {{ border: 0.6pt solid #444; padding: 1.4mm 2.4mm; text-align: left; }}
  table.who th {{ width: 36mm; background: #f1ecec; font-weight: normal; }}
  .terms {{ display: flex; margin: 5mm 0; }}
  .box {{ flex: 1; border: 0.6pt solid #888; padding: 2mm; margin-right: 3mm; }}
  .cap {{ font-size: 7pt; color: #555; }}
  .val {{ font-size: 10pt; font-weight: bold; margin-top: 1mm; }}
  h2 {{ font-size: 10.5pt; margin: 5mm 0 2mm; }}
  table.inst {{ border-collapse: collapse; width: 100%; font-size: 9pt; }}
  table.inst th {{ border-top: 1pt solid #000; border-bottom: 1pt solid #000; padding: 1.2mm 2mm; }}
  table.inst td {{ border-bottom: 0.4pt solid #aaa; padding: 1.1mm 2mm; }}
  table.inst tr.sum td {{ border-top: 1pt solid #000; font-weight: bold; }}
  .n {{ text-align: right; }}
  .c {{ text-align: center; }}
</style>
</head>
<body>
<div class="bank">ΗΠΕΙΡΩΤΙΚΗ ΤΡΑΠΕΖΑ</div>
<h1>Ετήσια ενημέρωση καταναλωτικού δανείου · Έτος 2025</h1>
<div class="sub">Ιωάννινα, 14/01/2026</div>
<table class="who">{cells}</table>
<div class="terms">{boxes}</div>
<h2>Πάγια εντολή χρέωσης</h2>
<p>Οι δόσεις του δανείου εισπράττονται την 5η ημέρα κάθε μήνα με χρέωση του λογαριασμού
IBAN {account} που τηρείται στην Τράπεζά μας. Σε περίπτωση ανεπαρκούς υπολοίπου η δόση
επιβαρύνεται με τόκους υπερημερίας.</p>
<h2>Δόσεις έτους 2025</h2>
<table class="inst">
<tr><th>Α/Α δόσης</th><th>Ημ. λήξης</th><th class=n>Κεφάλαιο</th><th class=n>Τόκος</th><th class=n>Δόση</th><th class=n>Υπόλοιπο κεφαλαίου</th></tr>
{rows}
<tr class="sum"><td colspan="2">Σύνολα έτους</td><td class=n>{greek_amount(sums[0])} €</td><td class=n>{greek_amount(sums[1])} €</td><td class=n>{greek_amount(sums[2])} €</td><td></td></tr>
</table>
</body>
</html>
"""
with open("c6_wp_loan_statement.html", "w", encoding="utf-8") as f:
    f.write(html)
with open("c6_wp_loan_statement.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
