#!/usr/bin/python3
# Writes c16_wp_transcript.html, a university's transcript of records for
# weasyprint as a student registry's system prints it: the university's
# and the department's names over a thin double rule, the certificate's
# protocol number and day at the right, the student's particulars in a
# table of label cells with a grey fill and value cells (surname, name,
# father's and mother's names, birth date and place, ΑΜΚΑ, the registry
# number, the address with postcode and town, mobile and e-mail), a table
# of the courses passed by semester (code, title, ECTS, the grade with a
# decimal comma, the exam period's month), the mean grade in bold, and
# the registrar's name under the stamp; and its planted values.
import datetime
import json
import random

from n_values import amka_born

rng = random.Random(16512)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


social = amka_born(rng, datetime.date(2002, 3, 9))
plant("DATE", "14/10/2025", "the protocol's line at the right after \"Ημερομηνία:\"")
fields = [("Επώνυμο", "ΤΣΙΡΟΓΙΑΝΝΗ", "NAME"), ("Όνομα", "ΑΡΓΥΡΩ", "NAME"), ("Όνομα πατρός", "ΝΙΚΟΛΑΟΣ", "NAME"),
          ("Όνομα μητρός", "ΕΛΕΝΗ", "NAME"), ("Ημερομηνία γέννησης", "09/03/2002", "BIRTH_DATE"),
          ("Τόπος γέννησης", "Αγρίνιο", None), ("ΑΜΚΑ", social, "AMKA"), ("Αριθμός μητρώου", "1062418", None),
          ("Διεύθυνση", "Ακαδημίας 33, 262 23 Πάτρα", None), ("Κινητό", "6983 551 207", "PHONE"),
          ("E-mail", "up1062418@upatras.gr", "EMAIL")]
particulars = ""
for k in range(0, len(fields), 2):
    particulars += "<tr>"
    for label, value, kind in fields[k:k + 2]:
        particulars += f"<th>{label}</th><td>{value}</td>"
        if kind:
            plant(kind, value, f"the particulars' table, a value cell beside the grey cell \"{label}\"")
    particulars += "</tr>"
plant("ADDRESS", "Ακαδημίας 33", "the value cell beside \"Διεύθυνση\", before a comma")
plant("POSTAL_CODE", "262 23", "the value cell beside \"Διεύθυνση\" after the street and a comma")

courses = [("Α΄", "ΗΥ-101", "Μαθηματική Ανάλυση Ι", 6, "7,5", "Φεβρ. 2021"),
           ("Α΄", "ΗΥ-104", "Εισαγωγή στον Προγραμματισμό", 6, "9,0", "Φεβρ. 2021"),
           ("Β΄", "ΗΥ-112", "Γραμμική Άλγεβρα", 5, "6,5", "Σεπτ. 2021"),
           ("Β΄", "ΗΥ-118", "Δομές Δεδομένων", 6, "8,0", "Ιούν. 2021"),
           ("Γ΄", "ΗΥ-203", "Πιθανότητες και Στατιστική", 5, "7,0", "Φεβρ. 2022"),
           ("Γ΄", "ΗΥ-207", "Ψηφιακά Κυκλώματα", 6, "8,5", "Φεβρ. 2022"),
           ("Δ΄", "ΗΥ-215", "Βάσεις Δεδομένων", 6, "9,5", "Ιούν. 2022"),
           ("Δ΄", "ΗΥ-219", "Λειτουργικά Συστήματα", 6, "6,0", "Σεπτ. 2022")]
rows = "".join(f"<tr><td>{s}</td><td>{code}</td><td>{title}</td><td class=n>{ects}</td><td class=n>{grade}</td>"
               f"<td>{period}</td></tr>" for s, code, title, ects, grade, period in courses)
html = f"""<!DOCTYPE html>
<html lang="el"><head><meta charset="utf-8"><title>Αναλυτική βαθμολογία</title>
<style>
@page {{ size: A4; margin: 16mm 17mm 18mm; }}
body {{ font-family: "DejaVu Serif", serif; font-size: 9pt; color: #111; }}
.head {{ text-align: center; border-bottom: 2.5pt double #333; padding-bottom: 2mm; line-height: 1.4; }}
.head b {{ font-size: 12pt; }}
.prot {{ text-align: right; margin: 3mm 0 0; line-height: 1.4; }}
h1 {{ text-align: center; font-size: 12pt; letter-spacing: 1pt; margin: 5mm 0 4mm; }}
table {{ width: 100%; border-collapse: collapse; }}
table.p th {{ background: #e6e6e6; font-weight: normal; text-align: left; width: 22%; }}
table.p th, table.p td {{ border: 0.5pt solid #777; padding: 1.4mm 2mm; }}
table.c {{ margin-top: 6mm; font-size: 8.5pt; }}
table.c th {{ border-top: 1pt solid #111; border-bottom: 0.6pt solid #111; padding: 1.4mm 1.5mm; text-align: left; }}
table.c td {{ border-bottom: 0.3pt solid #bbb; padding: 1.2mm 1.5mm; }}
.n {{ text-align: right; }}
.mean {{ margin-top: 4mm; font-weight: bold; }}
.sign {{ margin: 14mm 0 0 55%; text-align: center; line-height: 1.5; }}
</style></head><body>
<div class="head"><b>ΠΑΝΕΠΙΣΤΗΜΙΟ ΠΑΤΡΩΝ</b><br>Πολυτεχνική Σχολή · Τμήμα Μηχανικών Η/Υ και Πληροφορικής<br>
Γραμματεία Τμήματος, Πανεπιστημιούπολη Ρίου, 265 04 Ρίο · Τηλ. 2610 996 932</div>
<div class="prot">Αρ. πρωτ.: 7735/Γ<br>Ημερομηνία: 14/10/2025</div>
<h1>ΑΝΑΛΥΤΙΚΗ ΒΑΘΜΟΛΟΓΙΑ</h1>
<table class="p">{particulars}</table>
<table class="c"><tr><th>Εξ.</th><th>Κωδικός</th><th>Μάθημα</th><th class=n>ECTS</th><th class=n>Βαθμός</th><th>Εξεταστική</th></tr>
{rows}</table>
<div class="mean">Μέσος όρος (σταθμισμένος με ECTS): 7,79 · Πιστωτικές μονάδες: 46</div>
<p>Το πιστοποιητικό χορηγείται ύστερα από αίτηση της ενδιαφερόμενης της 09/10/2025 για κάθε νόμιμη χρήση.</p>
<div class="sign">Η Προϊσταμένη της Γραμματείας<br><br><br>Μαρία-Ελένη Σπυροπούλου</div>
</body></html>
"""
plant("POSTAL_CODE", "265 04", "the head's third line after the campus and a comma")
plant("PHONE", "2610 996 932", "the head's third line after \"Τηλ.\"")
plant("DATE", "09/10/2025", "running text after \"αίτηση της ενδιαφερόμενης της\"")
plant("NAME", "Μαρία-Ελένη Σπυροπούλου", "centred under the signatory's title")
open("c16_wp_transcript.html", "w", encoding="utf-8").write(html)
with open("c16_wp_transcript.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
