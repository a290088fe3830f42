#!/usr/bin/python3
# Writes c10_wp_fee_receipt.html, a university's receipt for a postgraduate
# programme's tuition fee for weasyprint in a serif face: the university's
# emblem line and its ΑΦΜ and seat centred at the top, the receipt's number
# and day at the right, the student's particulars in a two-column table of
# label and value cells without borders (full name, father's name, register
# number, ΑΦΜ, ΑΜΚΑ, street with the postcode and town, e-mail, mobile), a
# bordered table of the instalments paid with their days and amounts
# right-aligned, the total in words and figures, the payer's IBAN the fee
# came from, and the secretary's name under the stamp; and its planted
# values.
import datetime
import json
import random

from idlist_values import afm, greek_amount, iban
from n_values import amka_born

rng = random.Random(71826)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


uni_afm, student_afm, account = afm(rng), afm(rng), iban(rng)
student_amka = amka_born(rng, datetime.date(1999, 5, 23))
plant("AFM", uni_afm, "the centred head after \"ΑΦΜ\"")
plant("ADDRESS", "Ηρώων Πολυτεχνείου 9", "the centred head's third line, before a comma")
plant("DATE", "12/12/2025", "the receipt's line at the right after \"Ημερομηνία\"")
particulars = [("Ονοματεπώνυμο", "Δανάη Κουτσογιάννη", "NAME"), ("Πατρώνυμο", "Νικηφόρος", "NAME"),
               ("Αριθμός μητρώου", "ΜΠΣ-2024-0371", None), ("ΑΦΜ", student_afm, "AFM"),
               ("ΑΜΚΑ", student_amka, "AMKA"), ("Διεύθυνση", "Λεωφ. Αλεξάνδρας 149, 114 75 Αθήνα", None),
               ("e-mail", "danai.koutsog@windowslive.com", "EMAIL"), ("Κινητό", "6946 102 583", "PHONE")]
table_rows = ""
for label, value, kind in particulars:
    table_rows += f"<tr><td class=l>{label}</td><td>{value}</td></tr>"
    if kind:
        plant(kind, value, f"the student's table, a value cell beside \"{label}\"")
plant("ADDRESS", "Λεωφ. Αλεξάνδρας 149", "the student's table beside \"Διεύθυνση\", before a comma")
plant("POSTAL_CODE", "114 75", "the student's table beside \"Διεύθυνση\", after the street and a comma")
paid = [("1η δόση", "15/10/2024", 1250.0), ("2η δόση", "14/02/2025", 1250.0), ("3η δόση", "10/10/2025", 875.0),
        ("Υπόλοιπο", "12/12/2025", 625.0)]
rows, total = "", 0.0
for what, day, v in paid:
    total += v
    rows += f"<tr><td>{what}</td><td class=c>{day}</td><td class=n>{greek_amount(v)}</td></tr>"
    if day != "12/12/2025":
        plant("DATE", day, "the instalments' table, a centred day cell")
plant("AMOUNT", greek_amount(1250.0), "the instalments' table, right-aligned (twice)")
plant("AMOUNT", greek_amount(875.0), "the instalments' table, right-aligned")
plant("AMOUNT", greek_amount(625.0), "the instalments' table, right-aligned")
plant("AMOUNT", greek_amount(total) + " €", "the total's line in bold after the total in words")
plant("NAME", "Νικηφόρος Κουτσογιάννης", "the payer's line, the father named as the account's holder")
plant("IBAN", account, "the payer's line after \"IBAN\", grouped by four")
plant("NAME", "Ευδοκία Σπανού", "the secretary's name under the stamp, centred")

html = f"""<!DOCTYPE html>
<html lang="el"><head><meta charset="utf-8"><title>Απόδειξη είσπραξης διδάκτρων</title>
<style>
@page {{ size: A4; margin: 18mm 20mm; }}
body {{ font-family: "DejaVu Serif", serif; font-size: 10pt; color: #000; }}
.head {{ text-align: center; border-bottom: 1pt solid #000; padding-bottom: 3mm; }}
.head .u {{ font-size: 13pt; font-weight: bold; letter-spacing: 0.5pt; }}
.head .s {{ font-size: 8.5pt; }}
.no {{ text-align: right; margin-top: 4mm; font-size: 9pt; }}
h1 {{ font-size: 12pt; text-align: center; margin: 5mm 0 4mm; }}
table.p td {{ padding: 0.7mm 2mm; vertical-align: top; }}
table.p td.l {{ width: 45mm; color: #333; }}
table.i {{ border-collapse: collapse; width: 70%; margin: 5mm auto 3mm; }}
table.i th, table.i td {{ border: 0.5pt solid #000; padding: 1.2mm 3mm; }}
table.i th {{ font-size: 9pt; }}
.c {{ text-align: center; }}
.n {{ text-align: right; }}
.sign {{ margin-top: 14mm; margin-left: 60%; text-align: center; }}
</style></head><body>
<div class="head"><div class="u">ΕΘΝΙΚΟ ΜΕΤΣΟΒΙΟ ΠΟΛΥΤΕΧΝΕΙΟ</div>
<div class="s">Σχολή Χημικών Μηχανικών · Πρόγραμμα Μεταπτυχιακών Σπουδών «Περιβαλλοντική Μηχανική»</div>
<div class="s">Ηρώων Πολυτεχνείου 9, Πολυτεχνειούπολη Ζωγράφου · ΑΦΜ {uni_afm} · ΔΟΥ Ψυχικού</div></div>
<div class="no">Απόδειξη αρ. 2025/0847 · Ημερομηνία 12/12/2025</div>
<h1>ΑΠΟΔΕΙΞΗ ΕΙΣΠΡΑΞΗΣ ΔΙΔΑΚΤΡΩΝ</h1>
<table class="p">{table_rows}</table>
<table class="i"><tr><th>Καταβολή</th><th>Ημερομηνία</th><th>Ποσό (€)</th></tr>{rows}</table>
<p>Εισπράχθηκε το συνολικό ποσό των τεσσάρων χιλιάδων ευρώ, <b>{greek_amount(total)} €</b>, που αντιστοιχεί στα
δίδακτρα του προγράμματος για τα ακαδημαϊκά έτη 2024-2025 και 2025-2026.</p>
<p>Καταθέτης: Νικηφόρος Κουτσογιάννης, από τον λογαριασμό IBAN {account}.</p>
<div class="sign">Για τη Γραμματεία<br><br><br>Ευδοκία Σπανού</div>
</body></html>
"""
open("c10_wp_fee_receipt.html", "w", encoding="utf-8").write(html)
with open("c10_wp_fee_receipt.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
