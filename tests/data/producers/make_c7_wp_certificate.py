#!/usr/bin/python3
# Writes c7_wp_certificate.html, an employer's certificate of service, for
# weasyprint in a sans face: the firm's name at the left of the head and
# the protocol number and day at the right, the title, the employee's
# particulars in a bordered table of two columns, a label cell and its
# value cell with no colon between them (full name, father's name, ΑΦΜ,
# ΑΜΚΑ, ΑΔΤ, the home address with the postcode and town in one cell,
# phone, e-mail), a paragraph on the employment, the firm's seat as a small
# label with the address on the line under it, and the signature of the
# head of personnel; and its planted values.
import json
import random

from idlist_values import afm, amka

rng = random.Random(20857)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


worker_afm, worker_amka, firm_afm = afm(rng), amka(rng), afm(rng)
plant("COMPANY_NAME", "ΝΑΥΤΙΛΙΑΚΗ ΠΡΑΚΤΟΡΕΥΣΗ ΣΑΡΩΝΙΚΟΥ Ε.Π.Ε.", "head at the left, bold capitals")
plant("AFM", firm_afm, "head at the left after \"ΑΦΜ\"")
plant("TAX_OFFICE", "Α' Πειραιά", "head at the left after \"ΔΟΥ\" and a middle dot")
plant("DATE", "08/12/2025", "head at the right after \"Ημερομηνία\"")
cells = [("Ονοματεπώνυμο", "Ευστάθιος Μαργαρίτης", "NAME", "value cell after its label cell, no colon"),
         ("Πατρώνυμο", "Σπυρίδων", "NAME", "value cell after its label cell, the father's name"),
         ("ΑΦΜ", worker_afm, "AFM", "value cell after its label cell"),
         ("ΑΜΚΑ", worker_amka, "AMKA", "value cell after its label cell"),
         ("Αριθμός ταυτότητας", "ΑΗ 472095", "ADT", "value cell after its label cell"),
         ("Διεύθυνση", "Γρηγορίου Λαμπράκη 141, 185 34 Πειραιάς", None, ""),
         ("Τηλέφωνο", "6947 215 386", "PHONE", "value cell after its label cell, a mobile"),
         ("Email", "e.margaritis@seanet.gr", "EMAIL", "value cell after its label cell")]
table = "".join(f"<tr><td class=l>{label}</td><td>{value}</td></tr>" for label, value, _, _ in cells)
for _, value, kind, how in cells:
    if kind:
        plant(kind, value, how)
plant("ADDRESS", "Γρηγορίου Λαμπράκη 141", "value cell after \"Διεύθυνση\", before a comma")
plant("POSTAL_CODE", "185 34", "value cell after \"Διεύθυνση\", after the street and a comma")
plant("DATE", "01/06/2017", "the paragraph after \"από\"")
plant("ADDRESS", "Ακτή Μιαούλη 85", "on the line under the small label \"Έδρα εταιρείας\"")
plant("POSTAL_CODE", "185 38", "on the line under the small label, after the street and a comma")
plant("NAME", "Κωνσταντίνα Βλαχογιάννη", "signature at the right, under the role")

html = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Βεβαίωση προϋπηρεσίας</title>
<style>
  @page {{ size: A4; margin: 18mm 20mm; }}
  body {{ font-family: "DejaVu Sans", sans-serif; font-size: 9.5pt; }}
  .head {{ display: flex; justify-content: space-between; border-bottom: 1pt solid #000; padding-bottom: 3mm; }}
  .head .f {{ font-weight: bold; font-size: 11pt; }}
  .head .r {{ text-align: right; }}
  h1 {{ text-align: center; font-size: 13pt; margin: 8mm 0 5mm; }}
  table {{ width: 100%; border-collapse: collapse; }}
  td {{ border: 0.6pt solid #000; padding: 1.4mm 2.5mm; }}
  td.l {{ width: 36%; font-weight: bold; background: #f0f0f0; }}
  p {{ text-align: justify; line-height: 1.5; margin: 6mm 0; }}
  .cap {{ font-size: 7.5pt; color: #444; margin-top: 6mm; }}
  .sign {{ margin: 12mm 0 0 55%; text-align: center; line-height: 1.5; }}
</style>
</head>
<body>
<div class="head">
 <div><div class="f">ΝΑΥΤΙΛΙΑΚΗ ΠΡΑΚΤΟΡΕΥΣΗ ΣΑΡΩΝΙΚΟΥ Ε.Π.Ε.</div><div>ΑΦΜ {firm_afm} · ΔΟΥ Α' Πειραιά</div></div>
 <div class="r"><div>Αρ. πρωτ. 1193</div><div>Ημερομηνία 08/12/2025</div></div>
</div>
<h1>ΒΕΒΑΙΩΣΗ ΠΡΟΫΠΗΡΕΣΙΑΣ</h1>
<table>{table}</table>
<p>Βεβαιώνεται ότι ο ανωτέρω εργάζεται στην εταιρεία μας από 01/06/2017 μέχρι σήμερα με σύμβαση
εργασίας αορίστου χρόνου, πλήρους απασχόλησης, στη θέση του υπαλλήλου εκτελωνισμού. Η παρούσα
χορηγείται ύστερα από αίτησή του για κάθε νόμιμη χρήση.</p>
<div class="cap">Έδρα εταιρείας</div>
<div>Ακτή Μιαούλη 85, 185 38 Πειραιάς</div>
<div class="sign">Για την εταιρεία<br>Η Διευθύντρια Προσωπικού<br><br><br>Κωνσταντίνα Βλαχογιάννη</div>
</body>
</html>
"""
with open("c7_wp_certificate.html", "w", encoding="utf-8") as f:
    f.write(html)
with open("c7_wp_certificate.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
