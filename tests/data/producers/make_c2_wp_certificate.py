#!/usr/bin/python3
# Writes c2_wp_certificate.html, a municipality's certificate of permanent
# residence for weasyprint in a book face: the authority's heading centred,
# the holder's particulars in a table of label cells and value cells with a
# border round every cell and no colons (name, father's name, birth date,
# ΑΜΚΑ, ΑΦΜ), the address as a value cell of two lines (the street, then
# the postcode and town) and, in a second block, the address of
# correspondence written on the line under its label, the purpose in
# running text and the signing officer with the date under it; and its
# planted values.
import json

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


cells = [("Επώνυμο", "ΚΑΡΑΜΠΕΤΣΟΥ", "NAME"), ("Όνομα", "ΧΡΥΣΟΥΛΑ", "NAME"),
         ("Όνομα πατρός", "ΣΠΥΡΙΔΩΝ", "NAME"), ("Ημερομηνία γέννησης", "14/02/1990", "BIRTH_DATE"),
         ("ΑΜΚΑ", "14029058691", "AMKA"), ("ΑΦΜ", "827192449", "AFM")]
rows = []
for label, value, kind in cells:
    rows.append(f"<tr><td class=l>{label}</td><td>{value}</td></tr>")
    plant(kind, value, "bordered table, value cell after a label cell without colon")
rows.append("<tr><td class=l>Διεύθυνση κατοικίας</td><td>Παύλου Μελά 19<br>452 21 Ιωάννινα</td></tr>")
plant("ADDRESS", "Παύλου Μελά 19", "bordered table, the value cell's first line")
plant("POSTAL_CODE", "452 21", "bordered table, the value cell's second line before the town")

html = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Βεβαίωση μόνιμης κατοικίας</title>
<style>
  @page {{ size: A4; margin: 20mm; }}
  body {{ font-family: "DejaVu Serif", serif; font-size: 10pt; color: #111; }}
  .auth {{ text-align: center; line-height: 1.4; margin-bottom: 8mm; }}
  .auth b {{ font-size: 12pt; }}
  h1 {{ text-align: center; font-size: 14pt; letter-spacing: 1pt; margin: 0 0 6mm; }}
  table {{ width: 100%; border-collapse: collapse; margin-bottom: 6mm; }}
  td {{ border: 0.7pt solid #444; padding: 2mm 3mm; vertical-align: top; }}
  td.l {{ width: 55mm; background: #f0f0f0; font-weight: bold; }}
  .blk {{ margin: 5mm 0; }}
  .cap {{ font-weight: bold; }}
  p {{ text-align: justify; line-height: 1.5; }}
  .sign {{ margin-top: 14mm; margin-left: 95mm; text-align: center; line-height: 1.5; }}
</style>
</head>
<body>
<div class="auth"><b>ΕΛΛΗΝΙΚΗ ΔΗΜΟΚΡΑΤΙΑ</b><br>ΔΗΜΟΣ ΙΩΑΝΝΙΤΩΝ<br>Διεύθυνση Δημοτικής Κατάστασης<br>
Αρ. πρωτ. 18342 / 03-12-2025</div>
<h1>ΒΕΒΑΙΩΣΗ ΜΟΝΙΜΗΣ ΚΑΤΟΙΚΙΑΣ</h1>
<p>Βεβαιώνεται ότι, σύμφωνα με τα στοιχεία του δημοτολογίου και τους λογαριασμούς κοινής ωφέλειας που
προσκομίστηκαν, ο/η κάτωθι είναι μόνιμος/η κάτοικος του Δήμου Ιωαννιτών:</p>
<table>
{''.join(rows)}
</table>
<div class="blk"><div class="cap">Διεύθυνση αλληλογραφίας</div>
<div>Δωδώνης 88, 453 32 Ιωάννινα</div></div>
<div class="blk"><div class="cap">Τηλέφωνο επικοινωνίας</div>
<div>6948 502 117</div></div>
<p>Η βεβαίωση χορηγείται για την υποβολή αίτησης στεγαστικού επιδόματος και ισχύει έως
τις 31/03/2026.</p>
<div class="sign">Ιωάννινα, 03/12/2025<br>Ο Προϊστάμενος<br><br>Ευάγγελος Τσιρώνης</div>
</body>
</html>
"""
plant("DATE", "03-12-2025", "authority's block after the protocol number and a slash")
plant("ADDRESS", "Δωδώνης 88", "on the line under its bold label")
plant("POSTAL_CODE", "453 32", "on the line under its label, after the street and a comma")
plant("PHONE", "6948 502 117", "on the line under its bold label")
plant("DATE", "31/03/2026", "running text after \"έως τις\"")
plant("DATE", "03/12/2025", "signing block after the place")
plant("NAME", "Ευάγγελος Τσιρώνης", "signing block under the officer's title")
with open("c2_wp_certificate.html", "w", encoding="utf-8") as f:
    f.write(html)
with open("c2_wp_certificate.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
