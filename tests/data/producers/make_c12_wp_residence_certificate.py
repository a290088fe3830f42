#!/usr/bin/python3
# Writes c12_wp_residence_certificate.html, a municipality's certificate of
# residence and family status for weasyprint: the state's and the
# municipality's names with the department at the top left and the place,
# the day and the protocol's number at the right, the citizen's particulars
# in a bordered table of a grey label cell and a value cell on each row with
# no colon after the label (surname, given name, father's and mother's
# names, birth date and place, ΑΔΤ, ΑΦΜ, ΑΜΚΑ, the address with the street,
# postcode and town in one cell, the telephone), a table of the household's
# members with their relation and birth date, the purpose, and the clerk's
# name under the stamp; and its planted values.
import datetime
import json
import random

from idlist_values import afm
from n_values import amka_born

rng = random.Random(43190)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


born = datetime.date(1983, 7, 9)
citizen_afm, citizen_amka = afm(rng), amka_born(rng, born)
plant("DATE", "03/02/2026", "the protocol's line at the right after \"Θεσσαλονίκη,\"")
particulars = [("Επώνυμο", "ΒΟΥΛΓΑΡΙΔΟΥ", "NAME"), ("Όνομα", "ΣΟΦΙΑ", "NAME"), ("Όνομα πατέρα", "ΕΥΡΙΠΙΔΗΣ", "NAME"),
               ("Όνομα μητέρας", "ΘΕΟΔΩΡΑ", "NAME"), ("Ημερομηνία γέννησης", born.strftime("%d/%m/%Y"), "BIRTH_DATE"),
               ("Τόπος γέννησης", "Κιλκίς", None), ("Αριθμός ταυτότητας", "ΑΗ 518307", "ADT"),
               ("ΑΦΜ", citizen_afm, "AFM"), ("ΑΜΚΑ", citizen_amka, "AMKA"),
               ("Διεύθυνση κατοικίας", "Αγίας Σοφίας 71, 546 22 Θεσσαλονίκη", None),
               ("Τηλέφωνο", "2310 265 148", "PHONE")]
cells = ""
for label, value, kind in particulars:
    cells += f"<tr><td class=l>{label}</td><td>{value}</td></tr>"
    if kind:
        plant(kind, value, f"a value cell beside the grey label cell \"{label}\", no colon")
plant("ADDRESS", "Αγίας Σοφίας 71", "the value cell beside \"Διεύθυνση κατοικίας\", no colon, before a comma")
plant("POSTAL_CODE", "546 22", "the value cell beside \"Διεύθυνση κατοικίας\" after the street and a comma")
members = [("ΒΟΥΛΓΑΡΙΔΟΥ ΣΟΦΙΑ", "Υπόχρεη", "09/07/1983"), ("ΚΑΡΑΓΙΑΝΝΗΣ ΝΕΣΤΟΡΑΣ", "Σύζυγος", "21/11/1979"),
           ("ΚΑΡΑΓΙΑΝΝΗ ΑΛΚΗΣΤΗ", "Τέκνο", "14/03/2012"), ("ΚΑΡΑΓΙΑΝΝΗΣ ΦΙΛΙΠΠΟΣ", "Τέκνο", "02/10/2016")]
member_rows = ""
for name, relation, day in members:
    member_rows += f"<tr><td>{name}</td><td>{relation}</td><td class=c>{day}</td></tr>"
    plant("NAME", name, "the household's table, a name cell surname first in capitals")
    if relation != "Υπόχρεη":
        plant("BIRTH_DATE", day, "the household's table, a centred cell under \"Ημερομηνία γέννησης\"")
plant("NAME", "Αικατερίνη Μπέη", "the clerk's name under the stamp, centred")

html = f"""<!DOCTYPE html>
<html lang="el"><head><meta charset="utf-8"><title>Πιστοποιητικό μόνιμης κατοικίας</title>
<style>
@page {{ size: A4; margin: 20mm 22mm; }}
body {{ font-family: "DejaVu Sans", sans-serif; font-size: 9.5pt; color: #000; }}
.top {{ display: flex; justify-content: space-between; }}
.org {{ font-size: 9pt; line-height: 1.35; }}
.org b {{ font-size: 10.5pt; }}
.prot {{ font-size: 9pt; text-align: right; }}
h1 {{ font-size: 12.5pt; text-align: center; margin: 9mm 0 5mm; letter-spacing: 0.4pt; }}
table {{ border-collapse: collapse; width: 100%; }}
table.p td {{ border: 0.5pt solid #555; padding: 1.4mm 2.5mm; }}
table.p td.l {{ width: 55mm; background: #e8e8e8; }}
table.m {{ margin-top: 4mm; }}
table.m th, table.m td {{ border: 0.5pt solid #555; padding: 1.2mm 2.5mm; text-align: left; }}
table.m th {{ background: #e8e8e8; font-size: 8.5pt; }}
.c {{ text-align: center; }}
p {{ margin: 4mm 0; text-align: justify; }}
.sign {{ margin-top: 16mm; margin-left: 58%; text-align: center; }}
</style></head><body>
<div class="top"><div class="org"><b>ΕΛΛΗΝΙΚΗ ΔΗΜΟΚΡΑΤΙΑ</b><br>ΔΗΜΟΣ ΘΕΣΣΑΛΟΝΙΚΗΣ<br>Διεύθυνση Δημοτικής Κατάστασης
<br>Τμήμα Δημοτολογίου</div>
<div class="prot">Θεσσαλονίκη, 03/02/2026<br>Αρ. πρωτ. 14872</div></div>
<h1>ΠΙΣΤΟΠΟΙΗΤΙΚΟ ΜΟΝΙΜΗΣ ΚΑΤΟΙΚΙΑΣ ΚΑΙ ΟΙΚΟΓΕΝΕΙΑΚΗΣ ΚΑΤΑΣΤΑΣΗΣ</h1>
<p>Πιστοποιείται ότι, σύμφωνα με τα στοιχεία του δημοτολογίου, ο/η κάτωθι δημότης κατοικεί μόνιμα στην
περιφέρεια του Δήμου:</p>
<table class="p">{cells}</table>
<p>Η οικογένεια της ανωτέρω αποτελείται από τα εξής μέλη:</p>
<table class="m"><tr><th>Ονοματεπώνυμο</th><th>Σχέση</th><th class=c>Ημερομηνία γέννησης</th></tr>{member_rows}</table>
<p>Το πιστοποιητικό χορηγείται για κάθε νόμιμη χρήση.</p>
<div class="sign">Με εντολή Δημάρχου<br>Η υπάλληλος<br><br><br>Αικατερίνη Μπέη</div>
</body></html>
"""
open("c12_wp_residence_certificate.html", "w", encoding="utf-8").write(html)
with open("c12_wp_residence_certificate.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
