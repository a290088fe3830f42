#!/usr/bin/python3
# Writes c4_wp_study_certificate.html, a university department's
# certificate of studies for weasyprint in a serif face: the university's
# name and the department centred over a double rule, the protocol number
# and the date at the right, the student's particulars as a two-column grid
# of labels with a colon and values over a dotted bottom border (surname,
# given name, father's and mother's names, birth date and place, the
# student's register number, ΑΜΚΑ, the home address, a mobile, the
# university e-mail), the certificate's text in a justified paragraph with
# the year of entry and the grade so far, the fees paid in a small ruled
# table with the amounts right-aligned, and the secretary's name at the
# right under the signature line; and its planted values.
import json

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


grid = [("Επώνυμο", "ΣΠΥΡΟΠΟΥΛΟΥ", "NAME", "bold capitals after its label and a colon, a dotted rule under it"),
        ("Όνομα", "ΑΝΑΣΤΑΣΙΑ", "NAME", "bold capitals, the grid's second column"),
        ("Όνομα πατέρα", "ΧΡΗΣΤΟΣ", "NAME", "bold capitals, the father's name"),
        ("Όνομα μητέρας", "ΒΑΣΙΛΙΚΗ", "NAME", "bold capitals, the mother's name"),
        ("Ημερομηνία γέννησης", "23/06/2003", "BIRTH_DATE", "the grid, after its label and a colon"),
        ("Τόπος γέννησης", "Ιωάννινα", None, ""),
        ("Αριθμός μητρώου", "1092021118", None, ""),
        ("Α.Μ.Κ.Α.", "23060301860", "AMKA", "the grid, after its dotted label"),
        ("Διεύθυνση", "Δωδώνης 54, 452 21 Ιωάννινα", None, ""),
        ("Κινητό", "6948 217 053", "PHONE", "the grid, a mobile in three groups"),
        ("E-mail", "a.spyropoulou@stud.uoi-example.gr", "EMAIL", "the grid's last line, the university e-mail across its width")]
cells = "".join(f'<div class="f{" w" if label == "E-mail" else ""}"><span class="lab">{label}:</span> <span class="val">{value}</span></div>'
                for label, value, _, _ in grid)
for label, value, kind, how in grid:
    if kind:
        plant(kind, value, how)
plant("ADDRESS", "Δωδώνης 54", "the grid's address cell, before the postcode")
plant("POSTAL_CODE", "452 21", "the grid's address cell, after the street and a comma")

fees = [("Σίτιση ακαδημαϊκού έτους 2024-2025", "12/10/2024", "0,00 €"),
        ("Παράβολο έκδοσης πάσου", "03/11/2024", "5,00 €"),
        ("Συμμετοχή σε εκπαιδευτική εκδρομή", "18/03/2025", "145,50 €"),
        ("Δίδακτρα θερινού εργαστηρίου", "02/07/2025", "320,00 €")]
rows = "".join(f"<tr><td>{what}</td><td>{when}</td><td class=n>{amount}</td></tr>" for what, when, amount in fees)
for _, when, amount in fees:
    plant("DATE", when, "ruled table of fees, the day paid")
    if amount != "0,00 €":
        plant("AMOUNT", amount, "ruled table of fees, right-aligned with \"€\"")

html = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Πιστοποιητικό σπουδών</title>
<style>
  @page {{ size: A4; margin: 20mm 20mm 22mm;
    @bottom-right {{ content: "Σελίδα " counter(page); font-family: "DejaVu Serif", serif; font-size: 7.5pt; color: #555; }} }}
  body {{ font-family: "DejaVu Serif", serif; font-size: 10pt; color: #000; }}
  .head {{ text-align: center; border-bottom: 3px double #000; padding-bottom: 3mm; }}
  .head .u {{ font-size: 14pt; font-weight: bold; letter-spacing: 0.5pt; }}
  .head .d {{ font-size: 10pt; }}
  .prot {{ text-align: right; margin: 4mm 0 6mm; font-size: 9pt; }}
  h1 {{ text-align: center; font-size: 13pt; margin: 4mm 0 6mm; }}
  .grid {{ display: flex; flex-wrap: wrap; justify-content: space-between; }}
  .f {{ width: 47%; margin-bottom: 2.5mm; border-bottom: 0.6pt dotted #444; padding-bottom: 0.6mm; }}
  .f.w {{ width: 100%; }}
  .lab {{ font-size: 8.5pt; color: #333; }}
  .val {{ font-weight: bold; }}
  p {{ text-align: justify; line-height: 1.5; margin: 6mm 0; }}
  table {{ width: 100%; border-collapse: collapse; font-size: 9pt; }}
  th, td {{ border: 0.5pt solid #666; padding: 1.2mm 2mm; text-align: left; }}
  th {{ background: #eee; }}
  .n {{ text-align: right; }}
  .sign {{ margin-top: 14mm; margin-left: 55%; text-align: center; line-height: 1.6; }}
</style>
</head>
<body>
<div class="head"><div class="u">ΠΑΝΕΠΙΣΤΗΜΙΟ ΗΠΕΙΡΟΥ</div><div class="d">Σχολή Θετικών Επιστημών · Τμήμα Χημείας</div></div>
<div class="prot">Αρ. πρωτ.: 8816 · Ιωάννινα, 27/11/2025</div>
<h1>ΠΙΣΤΟΠΟΙΗΤΙΚΟ ΣΠΟΥΔΩΝ</h1>
<div class="grid">{cells}</div>
<p>Πιστοποιείται ότι η παραπάνω φοιτήτρια εγγράφηκε στο Τμήμα Χημείας το ακαδημαϊκό έτος 2021-2022
και είναι ενεργή φοιτήτρια στο 9ο εξάμηνο σπουδών. Έχει εξεταστεί επιτυχώς σε 38 μαθήματα με μέσο όρο
βαθμολογίας 7,42 και έχει καταβάλει τα παρακάτω ποσά. Το παρόν χορηγείται για κάθε νόμιμη χρήση.</p>
<table>
<tr><th>Αιτία</th><th>Ημερομηνία</th><th class=n>Ποσό</th></tr>
{rows}
</table>
<div class="sign">Η Γραμματέας του Τμήματος<br><br><br>Σταματία Κολοκοτρώνη</div>
</body>
</html>
"""
plant("DATE", "27/11/2025", "protocol line at the right after the place and a comma")
plant("NAME", "Σταματία Κολοκοτρώνη", "signature block at the right, under the blank lines")
with open("c4_wp_study_certificate.html", "w", encoding="utf-8") as f:
    f.write(html)
with open("c4_wp_study_certificate.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
