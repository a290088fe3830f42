#!/usr/bin/python3
# Writes c11_wp_loan_schedule.html, a consumer loan's repayment schedule for
# weasyprint in a serif face: the bank's name and its seat at the top left
# and the schedule's day at the right of a double rule, the borrower's
# particulars in a definition list of two columns (full name, ΑΦΜ, street
# with the postcode and town, mobile, the account the instalments are debited
# from), the loan's terms in a line of label and value pairs (capital, rate,
# term), then the schedule as a table under a bold serif header with the
# instalment's number, its day, the capital, the interest and the instalment
# right-aligned and the capital left after it (a dash once it is paid off), a total row, and the branch
# officer's name; and its planted values.
import datetime
import json
import random

from idlist_values import afm, greek_amount, iban

rng = random.Random(60391)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


borrower_afm, account = afm(rng), iban(rng)
capital, rate, months = 8400.0, 0.0795, 12
monthly = rate / 12
instalment = round(capital * monthly / (1 - (1 + monthly) ** -months), 2)
plant("COMPANY_NAME", "ΤΡΑΠΕΖΑ ΙΟΝΙΟΥ Α.Ε.", "the head at the top left, bold")
plant("DATE", "03/11/2025", "the head at the right after \"Ημερομηνία:\"")
particulars = [("Δανειολήπτης", "Σπυρίδων Καραγκούνης", "NAME"), ("ΑΦΜ", borrower_afm, "AFM"),
               ("Διεύθυνση", "Μαβίλη 27, 491 00 Κέρκυρα", None), ("Κινητό", "6984 330 271", "PHONE"),
               ("Λογαριασμός χρέωσης", account, "IBAN")]
items = ""
for label, value, kind in particulars:
    items += f"<dt>{label}</dt><dd>{value}</dd>"
    if kind:
        plant(kind, value, f"the borrower's list, a value beside \"{label}\"")
plant("ADDRESS", "Μαβίλη 27", "the borrower's list beside \"Διεύθυνση\", before a comma")
plant("POSTAL_CODE", "491 00", "the borrower's list beside \"Διεύθυνση\", after the street and a comma")
plant("AMOUNT", greek_amount(capital) + " €", "the terms' line after \"Κεφάλαιο:\"")

rows, left, day = "", capital, datetime.date(2025, 12, 5)
sums = [0.0, 0.0, 0.0]
for k in range(1, months + 1):
    interest = round(left * monthly, 2)
    pay = instalment if k < months else round(left + interest, 2)
    part = round(pay - interest, 2)
    left = round(left - part, 2)
    sums = [round(s + v, 2) for s, v in zip(sums, (part, interest, pay))]
    rows += (f"<tr><td class=c>{k}</td><td class=c>{day:%d/%m/%Y}</td><td>{greek_amount(part)}</td>"
             f"<td>{greek_amount(interest)}</td><td>{greek_amount(pay)}</td><td>{greek_amount(left) if left else '-'}</td></tr>")
    plant("DATE", day.strftime("%d/%m/%Y"), "the schedule's day column, centred")
    for v, what in ((part, "capital"), (interest, "interest"), (pay, "instalment")):
        plant("AMOUNT", greek_amount(v), f"the schedule's {what} column, right-aligned")
    if left:
        plant("AMOUNT", greek_amount(left), "the schedule's capital-left column, right-aligned")
    day = datetime.date(day.year + day.month // 12, day.month % 12 + 1, 5)
rows += (f"<tr class=t><td></td><td>Σύνολα</td><td>{greek_amount(sums[0])}</td><td>{greek_amount(sums[1])}</td>"
         f"<td>{greek_amount(sums[2])}</td><td></td></tr>")
for v, what in zip(sums, ("capital", "interest", "instalment")):
    plant("AMOUNT", greek_amount(v), f"the total row, the {what} column, bold")
plant("NAME", "Αικατερίνη Βλάχου", "the officer's name at the foot, after \"Ο/Η υπάλληλος:\"")

html = f"""<!DOCTYPE html>
<html lang="el"><head><meta charset="utf-8"><title>Πρόγραμμα αποπληρωμής δανείου</title>
<style>
@page {{ size: A4; margin: 16mm 18mm; }}
body {{ font-family: "DejaVu Serif", serif; font-size: 9.5pt; }}
.top {{ display: flex; justify-content: space-between; border-bottom: 3pt double #000; padding-bottom: 2mm; }}
.top .b {{ font-size: 12.5pt; font-weight: bold; }}
.top .s {{ font-size: 8pt; }}
h1 {{ font-size: 12pt; margin: 5mm 0 3mm; }}
dl {{ margin: 0; }}
dt {{ float: left; clear: left; width: 42mm; color: #444; }}
dd {{ margin: 0 0 0.8mm 42mm; }}
.terms {{ margin: 4mm 0; }}
.terms span {{ margin-right: 8mm; }}
table {{ border-collapse: collapse; width: 100%; }}
th {{ font-weight: bold; font-size: 9.5pt; text-align: right; border-bottom: 1pt solid #000; padding: 1.5mm 2mm; }}
th.c, td.c {{ text-align: center; }}
td {{ text-align: right; padding: 1mm 2mm; border-bottom: 0.3pt solid #999; }}
tr.t td {{ font-weight: bold; border-top: 1pt solid #000; border-bottom: none; }}
.foot {{ margin-top: 10mm; }}
</style></head><body>
<div class="top"><div><div class="b">ΤΡΑΠΕΖΑ ΙΟΝΙΟΥ Α.Ε.</div><div class="s">Κατάστημα Κέρκυρας · Καταναλωτική πίστη</div></div>
<div>Ημερομηνία: 03/11/2025</div></div>
<h1>Πρόγραμμα αποπληρωμής δανείου αρ. 7702-418-33</h1>
<dl>{items}</dl>
<div class="terms"><span>Κεφάλαιο: {greek_amount(capital)} €</span><span>Επιτόκιο: 7,95%</span>
<span>Διάρκεια: 12 μήνες</span></div>
<table><tr><th class=c>Α/Α</th><th class=c>Ημερομηνία</th><th>Κεφάλαιο</th><th>Τόκος</th><th>Δόση</th>
<th>Υπόλοιπο</th></tr>{rows}</table>
<p class="foot">Ο/Η υπάλληλος: Αικατερίνη Βλάχου</p>
</body></html>
"""
open("c11_wp_loan_schedule.html", "w", encoding="utf-8").write(html)
with open("c11_wp_loan_schedule.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
