#!/usr/bin/python3
# Writes c16_wp_hotel_booking.html, a hotel's confirmation of a booking for
# weasyprint as a booking engine prints it: the hotel's logo line, seat,
# telephone and e-mail in a coloured band at the top, the booking's number
# and status in a grey pill at the right, a two-column grid of definition
# lists (dt over dd) with the guest's particulars (full name, passport,
# birth date, address, postcode and town, mobile, e-mail) at the left and
# the stay (arrival, departure, nights, room, guests) at the right, a
# table of the nights' prices with the amounts right-aligned, the deposit
# taken and the balance due, the guarantee card masked to its last four
# figures, and the cancellation terms in small type; and its planted values.
import json

from idlist_values import greek_amount

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


plant("COMPANY_NAME", "ΞΕΝΟΔΟΧΕΙΟ ΑΚΡΟΓΙΑΛΙ Α.Ε.", "the top band, bold white capitals")
plant("ADDRESS", "Παραλία Αγίου Ιωάννη 4", "the top band's second line, before a comma")
plant("POSTAL_CODE", "723 00", "the top band's second line after the street and a comma")
plant("PHONE", "28410 28 116", "the top band's third line after \"Τ:\"")
plant("EMAIL", "reservations@akrogiali-hotel.gr", "the top band's third line after \"E:\"")

guest = [("Επισκέπτης", "Σοφία Λαμπράκη-Ντίνου", "NAME"), ("Αρ. διαβατηρίου", "AT4186025", "PASSPORT"),
         ("Ημ. γέννησης", "23/08/1979", "BIRTH_DATE"), ("Διεύθυνση", "Λασκαράτου 14", "ADDRESS"),
         ("Τ.Κ. / Πόλη", "491 00 Κέρκυρα", None), ("Κινητό", "+30 6977 408 215", "PHONE"),
         ("E-mail", "sofia.lamprakidinou@outlook.com", "EMAIL")]
stay = [("Άφιξη", "Παρασκευή 12/06/2026, από 15:00", None), ("Αναχώρηση", "Δευτέρα 15/06/2026, έως 11:00", None),
        ("Διανυκτερεύσεις", "3", None), ("Δωμάτιο", "Superior δίκλινο με θέα θάλασσα", None),
        ("Άτομα", "2 ενήλικες", None)]


def column(title, rows):
    out = f"<section><h2>{title}</h2><dl>"
    for label, value, kind in rows:
        out += f"<dt>{label}</dt><dd>{value}</dd>"
        if kind:
            plant(kind, value, f"the grid \"{title}\", a dd line under the dt \"{label}\"")
    return out + "</dl></section>"


grid = column("Στοιχεία επισκέπτη", guest) + column("Διαμονή", stay)
plant("POSTAL_CODE", "491 00", "the guest's dd under \"Τ.Κ. / Πόλη\", before the town")
plant("DATE", "12/06/2026", "the stay's dd under \"Άφιξη\" after the weekday")
plant("DATE", "15/06/2026", "the stay's dd under \"Αναχώρηση\" after the weekday")

nights = [("12/06/2026", 168.00), ("13/06/2026", 186.00), ("14/06/2026", 168.00)]
rows = ""
for day, price in nights:
    rows += f"<tr><td>{day}</td><td>Superior δίκλινο, πρωινό</td><td class=n>{greek_amount(price)} €</td></tr>"
    plant("AMOUNT", greek_amount(price) + " €", f"the prices' table, right-aligned in the row of {day}")
stay_sum = round(sum(p for _, p in nights), 2)
tax = 3 * 4.25
total = round(stay_sum + tax, 2)
deposit = round(stay_sum * 0.30, 2)
balance = round(total - deposit, 2)
sums = ""
for label, v in (("Σύνολο διαμονής", stay_sum), ("Τέλος ανθεκτικότητας (3 x 4,25 €)", tax),
                 ("Γενικό σύνολο", total), ("Προκαταβολή 30% (χρεώθηκε 02/03/2026)", deposit),
                 ("Υπόλοιπο κατά την άφιξη", balance)):
    sums += f"<tr><td>{label}</td><td class=n>{greek_amount(v)} €</td></tr>"
    plant("AMOUNT", greek_amount(v) + " €", f"the sums' table, right-aligned beside \"{label}\"")
plant("DATE", "02/03/2026", "the sums' table inside a bracket after \"χρεώθηκε\"")

html = f"""<!DOCTYPE html>
<html lang="el"><head><meta charset="utf-8"><title>Επιβεβαίωση κράτησης</title>
<style>
@page {{ size: A4; margin: 0 0 18mm; }}
body {{ font-family: "DejaVu Sans", sans-serif; font-size: 9pt; color: #1d2b36; margin: 0; }}
.band {{ background: #0f5e73; color: #fff; padding: 7mm 16mm 5mm; line-height: 1.5; }}
.band b {{ font-size: 14pt; letter-spacing: 0.5pt; }}
.main {{ padding: 0 16mm; }}
.status {{ float: right; margin-top: 6mm; background: #e8eef1; border-radius: 4mm; padding: 2mm 5mm; }}
h1 {{ font-size: 13pt; margin: 7mm 0 5mm; }}
.grid {{ display: flex; gap: 8mm; clear: both; }}
section {{ flex: 1; }}
h2 {{ font-size: 10pt; color: #0f5e73; border-bottom: 0.8pt solid #0f5e73; padding-bottom: 1mm; }}
dl {{ margin: 0; }}
dt {{ font-size: 7.5pt; color: #6b7a85; margin-top: 1.6mm; }}
dd {{ margin: 0; font-size: 9.5pt; }}
table {{ width: 100%; border-collapse: collapse; margin-top: 6mm; }}
th {{ text-align: left; background: #e8eef1; padding: 1.6mm 2mm; font-size: 8pt; }}
td {{ padding: 1.4mm 2mm; border-bottom: 0.4pt solid #d5dde2; }}
.n {{ text-align: right; }}
table.sums {{ width: 95mm; margin-left: auto; }}
table.sums td {{ border: none; }}
table.sums tr:nth-child(3) td {{ font-weight: bold; border-top: 0.8pt solid #1d2b36; }}
.card {{ margin-top: 5mm; padding: 2.5mm 4mm; border-left: 2pt solid #0f5e73; background: #f5f8f9; }}
.terms {{ margin-top: 6mm; font-size: 7.5pt; color: #55636d; line-height: 1.45; }}
</style></head><body>
<div class="band"><b>ΞΕΝΟΔΟΧΕΙΟ ΑΚΡΟΓΙΑΛΙ Α.Ε.</b><br>Παραλία Αγίου Ιωάννη 4, 723 00 Άγιος Νικόλαος Κρήτης<br>
Τ: 28410 28 116 · E: reservations@akrogiali-hotel.gr</div>
<div class="main">
<div class="status">Κράτηση <b>AKR-26-04471</b> · Επιβεβαιωμένη</div>
<h1>Επιβεβαίωση κράτησης</h1>
<div class="grid">{grid}</div>
<table><tr><th>Νύχτα</th><th>Περιγραφή</th><th class=n>Τιμή</th></tr>{rows}</table>
<table class="sums">{sums}</table>
<div class="card">Κάρτα εγγύησης: VISA **** **** **** 6032, κάτοχος ΣΟΦΙΑ ΛΑΜΠΡΑΚΗ. Το υπόλοιπο
εξοφλείται στη ρεσεψιόν.</div>
<div class="terms">Δωρεάν ακύρωση έως 7 ημέρες πριν από την άφιξη. Σε ακύρωση μετά την προθεσμία ή σε μη
εμφάνιση η προκαταβολή δεν επιστρέφεται. Για αλλαγές απαντήστε σε αυτό το μήνυμα ή καλέστε στο 28410 28 116.</div>
</div>
</body></html>
"""
plant("NAME", "ΣΟΦΙΑ ΛΑΜΠΡΑΚΗ", "the card's note in capitals after \"κάτοχος\"")
open("c16_wp_hotel_booking.html", "w", encoding="utf-8").write(html)
with open("c16_wp_hotel_booking.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
