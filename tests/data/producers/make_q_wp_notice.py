#!/usr/bin/python3
# Writes q_wp_notice.html, a gas supplier's notice of an unpaid bill laid out
# in HTML for weasyprint in a serif face: the customer's address block for a
# window envelope with no labels, a right column of small-capital labels
# each with its value on the next line, a red-bordered box with the amount
# owed and the last day to pay ("Πέμπτη 27/11/2025"), a justified letter,
# a table of the unpaid bills in grey rows in turn (issue dates "05-09-25",
# amounts without a currency sign under "Ποσό €"), the supplier's IBANs for
# payment, and a page-margin footer with the supplier's ΑΦΜ, address, phone
# and e-mail; and its planted values. weasyprint prints it to PDF.
import json

truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


bills = [("ΛΓ-0925-44182", "05-09-25", "25-09-25", "71,38"),
         ("ΛΓ-1025-51907", "06-10-25", "27-10-25", "96,05"),
         ("ΛΓ-1125-60233", "05-11-25", "26-11-25", "138,72")]
rows = []
for k, (number, issued, due, amount) in enumerate(bills):
    rows.append(f'<tr class="{"g" if k % 2 == 0 else ""}"><td>{number}</td><td>{issued}</td><td>{due}</td>'
                f'<td class="r">{amount}</td></tr>')
    plant("DATE", issued, "unpaid bills table, \"DD-MM-YY\" under \"Έκδοση\"")
    plant("DATE", due, "unpaid bills table, \"DD-MM-YY\" under \"Λήξη\"")
    plant("AMOUNT", amount, "unpaid bills table under \"Ποσό €\", no currency sign, grey row in turn")

html = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Ειδοποίηση ληξιπρόθεσμης οφειλής</title>
<style>
  @page {{ size: A4; margin: 18mm 18mm 26mm 18mm;
    @bottom-left {{ content: "ΑΕΡΙΟ ΘΕΣΣΑΛΙΑΣ Α.Ε. · ΑΦΜ 800876325 · Ιάσονος 41, 382 21 Βόλος · 24210 91 800 · eispraxeis@aerio-thessalias.gr";
      font-family: "DejaVu Serif"; font-size: 6.8pt; color: #444; border-top: 0.5pt solid #999; padding-top: 2mm; }} }}
  body {{ font-family: "DejaVu Serif", serif; font-size: 9.5pt; color: #000; }}
  h1 {{ font-size: 14pt; color: #7a1010; margin: 0 0 1mm 0; }}
  .sub {{ font-size: 8pt; color: #555; }}
  .top {{ display: flex; margin-top: 10mm; }}
  .addr {{ flex: 1.3; padding-top: 6mm; line-height: 1.45; }}
  .side {{ flex: 1; }}
  .lab {{ font-variant: small-caps; font-size: 7.5pt; color: #666; margin-top: 2mm; }}
  .owed {{ border: 1.6pt solid #b01c1c; padding: 3mm 4mm; margin: 8mm 0 5mm 0; display: flex; }}
  .owed div {{ flex: 1; }}
  .big {{ font-size: 15pt; font-weight: bold; }}
  p {{ text-align: justify; line-height: 1.4; }}
  table {{ border-collapse: collapse; width: 100%; margin-top: 3mm; }}
  th {{ font-size: 8pt; text-align: left; border-bottom: 1pt solid #000; padding: 1.4mm; }}
  td {{ padding: 1.4mm; }}
  tr.g td {{ background: #e8e8e8; }}
  .r {{ text-align: right; }}
</style>
</head>
<body>
<h1>ΑΕΡΙΟ ΘΕΣΣΑΛΙΑΣ</h1>
<div class="sub">Ειδοποίηση ληξιπρόθεσμης οφειλής</div>
<div class="top">
  <div class="addr">
    <b>ΘΕΟΧΑΡΗΣ ΜΠΑΛΑΣΚΑΣ</b><br>
    Κωνσταντά 102<br>
    383 33 Βόλος
  </div>
  <div class="side">
    <div class="lab">Αριθμός παροχής</div><div>2104 77801 3</div>
    <div class="lab">ΑΦΜ πελάτη</div><div>148832590</div>
    <div class="lab">Τηλέφωνο επικοινωνίας</div><div>24210 63 915</div>
    <div class="lab">Ημερομηνία ειδοποίησης</div><div>18.11.2025</div>
  </div>
</div>
<div class="owed">
  <div><div class="lab">Συνολική οφειλή</div><div class="big">306,15 €</div></div>
  <div><div class="lab">Εξόφληση έως</div><div class="big">Πέμπτη 27/11/2025</div></div>
</div>
<p>Αγαπητέ πελάτη, από τον έλεγχο του λογαριασμού σας προκύπτει ότι οι παρακάτω λογαριασμοί παραμένουν
ανεξόφλητοι. Σας παρακαλούμε να εξοφλήσετε το ποσό των 306,15 € έως την παραπάνω ημερομηνία, ώστε να
αποφευχθεί η διακοπή της παροχής. Αν έχετε ήδη πληρώσει, παρακαλούμε αγνοήστε την ειδοποίηση.</p>
<table>
  <tr><th>Λογαριασμός</th><th>Έκδοση</th><th>Λήξη</th><th class="r">Ποσό €</th></tr>
  {"".join(rows)}
</table>
<p>Πληρωμή με κατάθεση σε λογαριασμό της εταιρείας (αιτιολογία: ο αριθμός παροχής):<br>
Eurobank GR13 0260 1470 0003 4020 1266 980<br>
Πειραιώς GR63 0172 3810 0053 8107 9442 316</p>
<p>Με εκτίμηση,<br>Τμήμα εισπράξεων — Ιφιγένεια Καραμπέτσου</p>
</body>
</html>
"""
plant("NAME", "ΘΕΟΧΑΡΗΣ ΜΠΑΛΑΣΚΑΣ", "window-envelope block without labels, bold capitals")
plant("ADDRESS", "Κωνσταντά 102", "window-envelope block under the name")
plant("POSTAL_CODE", "383 33", "window-envelope block before the town")
plant("AFM", "148832590", "side column, on the line under a small-capital label")
plant("PHONE", "24210 63 915", "side column, on the line under a small-capital label")
plant("DATE", "18.11.2025", "side column, on the line under a small-capital label, dotted")
plant("AMOUNT", "306,15 €", "red box, 15 pt bold on the line under its label")
plant("DATE", "27/11/2025", "red box after the weekday, 15 pt bold")
plant("AMOUNT", "306,15 €", "justified letter after \"το ποσό των\"")
plant("IBAN", "GR13 0260 1470 0003 4020 1266 980", "payment line after the bank's name")
plant("IBAN", "GR63 0172 3810 0053 8107 9442 316", "payment line after the bank's name")
plant("NAME", "Ιφιγένεια Καραμπέτσου", "closing line after a dash")
plant("AFM", "800876325", "page-margin footer after \"ΑΦΜ\"")
plant("ADDRESS", "Ιάσονος 41", "page-margin footer")
plant("POSTAL_CODE", "382 21", "page-margin footer, after the street")
plant("PHONE", "24210 91 800", "page-margin footer, no label")
plant("EMAIL", "eispraxeis@aerio-thessalias.gr", "page-margin footer")
open("q_wp_notice.html", "w", encoding="utf-8").write(html)
with open("q_wp_notice.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
