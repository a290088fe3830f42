#!/usr/bin/python3
# Writes two HTML documents for weasyprint and their planted values:
# h_wp_family_certificate.html, a municipality's certificate of family
# status from its civil register in a book serif face: the municipality's
# heading centred, the head of the family's particulars as a definition
# list (name, father's and mother's names, birth date and place, the
# register's entry), the address in running text, then the family's members
# in a table with grey rules only between rows (surname, name, father's
# name, birth date, relation), the date of issue and the signing clerk in a
# right-hand block; h_wp_child_benefit.html, a benefits agency's decision on
# a child benefit in a geometric sans face: a customer box with a thin
# border at the top right (name, street, postcode and town), the applicant's
# ΑΦΜ, ΑΜΚΑ and IBAN in a two-column table, the children in a shaded-header
# table, the instalments with their dates and amounts right-aligned with
# "€" after them (a withheld sum signed), and the agency's particulars in
# small print in the page's bottom margin.
import json
import random
import sys
from datetime import date

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402
from n_values import amka_born  # noqa: E402


def write(name, html, truth):
    with open(name + ".html", "w", encoding="utf-8") as f:
        f.write(html)
    with open(name + ".truth.json", "w", encoding="utf-8") as f:
        json.dump(truth, f, ensure_ascii=False, indent=1)


truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


plant("NAME", "Θεοδωρόπουλος Παναγιώτης", "definition list, value after the label \"Επώνυμο - Όνομα\"")
plant("NAME", "Γεώργιος", "definition list, the father's name after its label")
plant("NAME", "Ελένη", "definition list, the mother's name after its label")
plant("BIRTH_DATE", "03/11/1974", "definition list, the birth date before the birth place")
plant("ADDRESS", "Ηρώων Πολυτεχνείου 41", "running text, after \"κάτοικος\"")
plant("POSTAL_CODE", "262 23", "running text, after the street and a comma")
members = [("ΘΕΟΔΩΡΟΠΟΥΛΟΣ", "ΠΑΝΑΓΙΩΤΗΣ", "ΓΕΩΡΓΙΟΣ", "03/11/1974", "Αρχηγός"),
           ("ΚΟΥΤΣΟΥΡΗ", "ΒΑΣΙΛΙΚΗ", "ΔΗΜΗΤΡΙΟΣ", "19/02/1978", "Σύζυγος"),
           ("ΘΕΟΔΩΡΟΠΟΥΛΟΣ", "ΓΕΩΡΓΙΟΣ", "ΠΑΝΑΓΙΩΤΗΣ", "27/08/2006", "Τέκνο"),
           ("ΘΕΟΔΩΡΟΠΟΥΛΟΥ", "ΑΙΚΑΤΕΡΙΝΗ", "ΠΑΝΑΓΙΩΤΗΣ", "05/04/2011", "Τέκνο")]
member_rows = []
for surname, name, father, born, relation in members:
    member_rows.append(f"<tr><td>{surname}</td><td>{name}</td><td>{father}</td><td>{born}</td>"
                       f"<td class=rel>{relation}</td></tr>")
    how = "members table, capitals, grey rules only between rows"
    plant("NAME", surname, how + ", the surname cell")
    plant("NAME", name, how + ", the name cell")
    plant("NAME", father, how + ", the father's name cell")
    plant("BIRTH_DATE", born, how + ", the birth date cell")
plant("DATE", "15/12/2025", "right-hand closing block, after \"Πάτρα,\"")
plant("NAME", "Σοφία Λαμπροπούλου", "right-hand closing block, the signing clerk under her title")

family = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Πιστοποιητικό οικογενειακής κατάστασης</title>
<style>
  @page {{ size: A4; margin: 20mm 22mm; }}
  body {{ font-family: "P052", serif; font-size: 10.5pt; color: #111; line-height: 1.35; }}
  .head {{ text-align: center; margin-bottom: 6mm; }}
  .head .state {{ font-size: 9pt; letter-spacing: 1pt; }}
  .head .town {{ font-size: 13pt; font-weight: bold; }}
  .head .office {{ font-size: 9pt; color: #444; }}
  h1 {{ text-align: center; font-size: 14pt; letter-spacing: 1.5pt; margin: 4mm 0 5mm 0;
        border-top: 0.6pt solid #999; border-bottom: 0.6pt solid #999; padding: 1.5mm 0; }}
  dl {{ margin: 0 0 4mm 0; }}
  dt {{ float: left; clear: left; width: 48mm; color: #555; font-size: 9.5pt; }}
  dd {{ margin: 0 0 0 48mm; }}
  table {{ width: 100%; border-collapse: collapse; margin: 3mm 0 8mm 0; font-size: 9.5pt; }}
  th {{ text-align: left; font-size: 8.5pt; color: #333; border-bottom: 1pt solid #444; padding: 1mm 1.5mm; }}
  td {{ padding: 1.4mm 1.5mm; border-bottom: 0.4pt solid #bbb; }}
  td.rel {{ font-style: italic; }}
  .sign {{ margin-left: 95mm; text-align: center; }}
  .small {{ font-size: 7.5pt; color: #666; margin-top: 18mm; }}
</style>
</head>
<body>
<div class="head"><div class="state">ΕΛΛΗΝΙΚΗ ΔΗΜΟΚΡΑΤΙΑ</div><div class="town">ΔΗΜΟΣ ΠΑΤΡΕΩΝ</div>
<div class="office">Διεύθυνση Δημοτικής Κατάστασης · Τμήμα Δημοτολογίου</div></div>
<h1>ΠΙΣΤΟΠΟΙΗΤΙΚΟ ΟΙΚΟΓΕΝΕΙΑΚΗΣ ΚΑΤΑΣΤΑΣΗΣ</h1>
<p>Πιστοποιείται ότι στα δημοτολόγια του Δήμου είναι εγγεγραμμένη η οικογένεια του:</p>
<dl>
<dt>Επώνυμο - Όνομα</dt><dd>Θεοδωρόπουλος Παναγιώτης</dd>
<dt>Όνομα πατέρα</dt><dd>Γεώργιος</dd>
<dt>Όνομα μητέρας</dt><dd>Ελένη</dd>
<dt>Ημερομηνία - τόπος γέννησης</dt><dd>03/11/1974, Πάτρα Αχαΐας</dd>
<dt>Αριθμός οικογενειακής μερίδας</dt><dd>4128 / Δημοτική Κοινότητα Πατρέων</dd>
</dl>
<p>κάτοικος Ηρώων Πολυτεχνείου 41, 262 23 Πάτρα, με τα εξής μέλη:</p>
<table>
<tr><th>Επώνυμο</th><th>Όνομα</th><th>Όνομα πατέρα</th><th>Ημ. γέννησης</th><th>Σχέση</th></tr>
{''.join(member_rows)}
</table>
<p>Το πιστοποιητικό χορηγείται για κάθε νόμιμη χρήση.</p>
<div class="sign">Πάτρα, 15/12/2025<br>Με εντολή Δημάρχου<br>Η Προϊσταμένη του Τμήματος<br><br>
Σοφία Λαμπροπούλου</div>
<div class="small">Το έγγραφο εκδόθηκε ηλεκτρονικά. Η γνησιότητά του ελέγχεται με τον κωδικό επαλήθευσης
7F3A-22C1-9B04.</div>
</body>
</html>
"""
write("h_wp_family_certificate", family, truth)

truth = []
rng = random.Random(11693)
applicant_afm = afm(rng)
applicant_amka = amka_born(rng, date(1986, 9, 8))
applicant_iban = iban(rng)
plant("NAME", "ΣΤΑΥΡΟΥΛΑ ΜΗΤΡΟΠΟΥΛΟΥ", "customer box at the top right, the first line in capitals")
plant("ADDRESS", "Παπαναστασίου 212", "customer box, the street line")
plant("POSTAL_CODE", "544 53", "customer box, the postcode before the town")
plant("AFM", applicant_afm, "applicant table, value cell after \"Α.Φ.Μ. αιτούντος\"")
plant("AMKA", applicant_amka, "applicant table, value cell after \"Α.Μ.Κ.Α.\"")
plant("IBAN", applicant_iban, "applicant table, value cell after \"IBAN πίστωσης\"")
plant("PHONE", "6973 402 118", "applicant table, value cell after \"Κινητό\"")
plant("DATE", "04/12/2025", "header line, the decision's date after \"Θεσσαλονίκη,\"")
children = [("Μητρόπουλος Ιωάννης", date(2014, 5, 22)), ("Μητροπούλου Δέσποινα", date(2017, 1, 9)),
            ("Μητρόπουλος Αλέξανδρος", date(2021, 10, 30))]
child_rows = []
for name, born in children:
    born_text = born.strftime("%d/%m/%Y")
    child_amka = amka_born(rng, born)
    child_rows.append(f"<tr><td>{name}</td><td>{born_text}</td><td>{child_amka}</td></tr>")
    plant("NAME", name, "children table, the name cell")
    plant("BIRTH_DATE", born_text, "children table, the birth date cell")
    plant("AMKA", child_amka, "children table, the ΑΜΚΑ cell")
instalments = [("Α' δίμηνο", "29/01/2025", 210.00), ("Β' δίμηνο", "31/03/2025", 210.00),
               ("Γ' δίμηνο", "30/05/2025", 210.00), ("Δ' δίμηνο", "31/07/2025", 210.00),
               ("Συμψηφισμός αχρεωστήτως καταβληθέντων", "31/07/2025", -63.40),
               ("Ε' δίμηνο", "30/09/2025", 210.00), ("ΣΤ' δίμηνο", "28/11/2025", 210.00)]
inst_rows = []
seen = set()
for what, when, value in instalments:
    text = ("-" + greek_amount(-value) if value < 0 else greek_amount(value)) + " €"
    inst_rows.append(f"<tr{' class=neg' if value < 0 else ''}><td>{what}</td><td>{when}</td>"
                     f"<td class=r>{text}</td></tr>")
    if when not in seen:
        plant("DATE", when, "instalments table, the payment date cell")
        seen.add(when)
    if value < 0 or what.startswith("Α'"):
        plant("AMOUNT", text, "instalments table, right-aligned, \"€\" after" + (", signed" if value < 0 else ""))
total = round(sum(v for _, _, v in instalments), 2)
plant("AMOUNT", greek_amount(total) + " €", "instalments table, bold total row under a rule")
plant("EMAIL", "epidomata@opeka.gr", "agency's particulars in the bottom page margin, 7 pt grey")

benefit = f"""<!DOCTYPE html>
<html lang="el">
<head>
<meta charset="utf-8">
<title>Απόφαση χορήγησης επιδόματος παιδιού</title>
<style>
  @page {{ size: A4; margin: 16mm 18mm 26mm 18mm;
    @bottom-center {{ content: "Οργανισμός Προνοιακών Επιδομάτων · Αγ. Κωνσταντίνου 8, Αθήνα · epidomata@opeka.gr";
      font-family: "URW Gothic", sans-serif; font-size: 7pt; color: #888; }} }}
  body {{ font-family: "URW Gothic", sans-serif; font-size: 9.5pt; color: #222; }}
  .top {{ display: flex; justify-content: space-between; }}
  .agency {{ font-size: 11pt; font-weight: bold; color: #1d4f7a; }}
  .agency small {{ display: block; font-size: 8pt; font-weight: normal; color: #555; }}
  .cust {{ border: 0.5pt solid #888; padding: 3mm 4mm; width: 66mm; font-size: 10pt; margin-top: 6mm;
           line-height: 1.4; }}
  .cust .cap {{ font-size: 7pt; color: #777; text-transform: uppercase; }}
  .date {{ text-align: right; font-size: 9pt; margin: 5mm 0 2mm 0; }}
  h1 {{ font-size: 12.5pt; margin: 3mm 0; }}
  table {{ border-collapse: collapse; }}
  table.kv td {{ padding: 0.8mm 3mm 0.8mm 0; }}
  table.kv td:first-child {{ color: #666; width: 42mm; }}
  table.list {{ width: 100%; margin: 3mm 0 5mm 0; }}
  table.list th {{ background: #dfe7ef; text-align: left; font-size: 8.5pt; padding: 1.3mm 2mm; }}
  table.list td {{ padding: 1.2mm 2mm; border-bottom: 0.3pt solid #c7c7c7; }}
  .r, table.list th.r {{ text-align: right; }}
  tr.neg td {{ color: #8a1f1f; }}
  tr.sum td {{ font-weight: bold; border-top: 1pt solid #333; border-bottom: none; }}
  .note {{ font-size: 7.5pt; color: #555; }}
</style>
</head>
<body>
<div class="top"><div class="agency">ΟΠΕΚΑ<small>Περιφερειακή Διεύθυνση Κεντρικής Μακεδονίας</small></div>
<div class="cust"><div class="cap">Προς</div>ΣΤΑΥΡΟΥΛΑ ΜΗΤΡΟΠΟΥΛΟΥ<br>Παπαναστασίου 212<br>544 53 ΘΕΣΣΑΛΟΝΙΚΗ</div></div>
<div class="date">Θεσσαλονίκη, 04/12/2025 · Αρ. αίτησης ΕΠ-2025-0418872</div>
<h1>Απόφαση χορήγησης επιδόματος παιδιού έτους 2025</h1>
<table class="kv">
<tr><td>Α.Φ.Μ. αιτούντος</td><td>{applicant_afm}</td></tr>
<tr><td>Α.Μ.Κ.Α.</td><td>{applicant_amka}</td></tr>
<tr><td>IBAN πίστωσης</td><td>{applicant_iban}</td></tr>
<tr><td>Κινητό</td><td>6973 402 118</td></tr>
</table>
<p>Εξαρτώμενα τέκνα που λαμβάνονται υπόψη:</p>
<table class="list">
<tr><th>Ονοματεπώνυμο</th><th>Ημ. γέννησης</th><th>Α.Μ.Κ.Α.</th></tr>
{''.join(child_rows)}
</table>
<p>Καταβολές:</p>
<table class="list">
<tr><th>Περίοδος</th><th>Ημ. πληρωμής</th><th class=r>Ποσό</th></tr>
{''.join(inst_rows)}
<tr class=sum><td>Σύνολο έτους</td><td></td><td class=r>{greek_amount(total)} €</td></tr>
</table>
<p class="note">Κατά της απόφασης χωρεί ένσταση εντός τριάντα ημερών από την κοινοποίησή της.</p>
</body>
</html>
"""
write("h_wp_child_benefit", benefit, truth)
