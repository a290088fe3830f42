#!/usr/bin/python3
# Writes n_calc_staff.fods, a staff register kept as a spreadsheet: serif
# 9 pt cells ruled in light grey, a numbered column, the surname before the
# given name in one cell, the birth date, the ΑΜΚΑ that opens with it, the
# ΑΦΜ, a mobile phone written in one block or in groups, a work e-mail, and
# the register's date in words under the table; and its planted values. The
# script beside it exports it to PDF with LibreOffice Calc.
import datetime
import json
import random

from calc_formats import page
from fods import spreadsheet, text_cell
from idlist_values import afm
from n_values import amka_born, long_date

rng = random.Random(4021)
STYLES = """ <style:style style:name="sg" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.5pt solid #aaaaaa"/>
  <style:text-properties fo:font-family="'DejaVu Serif'" fo:font-size="8.5pt"/>
 </style:style>
 <style:style style:name="sgh" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:border="0.5pt solid #aaaaaa" fo:background-color="#f0f0f0" fo:wrap-option="wrap"/>
  <style:text-properties fo:font-family="'DejaVu Serif'" fo:font-size="8.5pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="sgt" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-family="'DejaVu Serif'" fo:font-size="12pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="sgp" style:family="table-cell" style:parent-style-name="Default">
  <style:text-properties fo:font-family="'DejaVu Serif'" fo:font-size="9pt"/>
 </style:style>
"""
people = [("ΠΑΠΑΔΗΜΑ", "ΣΟΦΙΑ", "s.papadima"), ("ΚΥΡΙΑΚΙΔΗΣ", "ΑΡΙΣΤΕΙΔΗΣ", "a.kyriakidis"),
          ("ΛΑΜΠΡΟΥ", "ΕΥΤΥΧΙΑ", "e.lamprou"), ("ΜΑΥΡΟΜΑΤΗΣ", "ΓΕΡΑΣΙΜΟΣ", "g.mavromatis"),
          ("ΤΣΟΛΑΚΗ", "ΠΑΝΑΓΙΩΤΑ", "p.tsolaki"), ("ΔΕΛΗΓΙΑΝΝΗΣ", "ΟΡΕΣΤΗΣ", "o.deligiannis"),
          ("ΣΑΚΕΛΛΑΡΙΟΥ", "ΜΑΡΙΛΕΝΑ", "m.sakellariou"), ("ΚΟΝΤΟΓΙΑΝΝΗΣ", "ΗΛΙΑΣ", "i.kontogiannis"),
          ("ΒΕΡΓΟΠΟΥΛΟΥ", "ΧΡΥΣΟΥΛΑ", "ch.vergopoulou"), ("ΑΝΤΩΝΙΑΔΗΣ", "ΣΤΑΥΡΟΣ", "s.antoniadis"),
          ("ΡΟΥΣΣΟΥ", "ΑΙΚΑΤΕΡΙΝΗ", "a.roussou"), ("ΦΩΤΟΠΟΥΛΟΣ", "ΜΙΛΤΙΑΔΗΣ", "m.fotopoulos"),
          ("ΚΑΛΑΜΑΡΑ", "ΔΕΣΠΟΙΝΑ", "d.kalamara"), ("ΜΗΤΣΟΤΑΚΗΣ", "ΦΩΤΙΟΣ", "f.mitsotakis")]
roles = ["Λογίστρια", "Αποθηκάριος", "Πωλήτρια", "Οδηγός", "Ταμίας", "Τεχνικός"]
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def row(*cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


rows = [row(text_cell("ΜΗΤΡΩΟ ΠΡΟΣΩΠΙΚΟΥ — ΚΑΤΑΣΤΗΜΑ ΒΟΛΟΥ", "sgt")), row(text_cell("", "sgp"))]
rows.append(row(*[text_cell(t, "sgh") for t in ["Α/Α", "Επώνυμο Όνομα", "Ειδικότητα", "Ημ/νία γέννησης",
                                                 "ΑΜΚΑ", "ΑΦΜ", "Κινητό", "Email"]]))
for k, (surname, given, mail) in enumerate(people, 1):
    born = datetime.date(rng.randint(1962, 2001), rng.randint(1, 12), rng.randint(1, 28))
    amka = amka_born(rng, born)
    tax = afm(rng)
    digits = "69" + "".join(str(rng.randint(0, 9)) for _ in range(8))
    phone = digits if k % 2 else f"{digits[:3]} {digits[3:6]} {digits[6:]}"
    email = f"{mail}@magnesia-trade.gr"
    name = f"{surname} {given}"
    rows.append(row(text_cell(str(k), "sg"), text_cell(name, "sg"), text_cell(rng.choice(roles), "sg"),
                    text_cell(born.strftime("%d/%m/%Y"), "sg"), text_cell(amka, "sg"), text_cell(tax, "sg"),
                    text_cell(phone, "sg"), text_cell(email, "sg")))
    plant("NAME", name, "surname before given name in one cell, capitals")
    plant("BIRTH_DATE", born.strftime("%d/%m/%Y"), "column under \"Ημ/νία γέννησης\"")
    plant("AMKA", amka, "column under ΑΜΚΑ, opens with the birth date")
    plant("AFM", tax, "column under ΑΦΜ")
    plant("PHONE", phone, "column under \"Κινητό\"" + ("" if k % 2 else ", in groups"))
    plant("EMAIL", email, "column under Email")
rows.append(row(text_cell("", "sgp")))
when = datetime.date(2025, 10, 3)
rows.append(row(text_cell(f"Βόλος, {long_date(when)}", "sgp")))
plant("DATE", long_date(when), "under the table, the month in words")
rows.append(row(text_cell("Υπεύθυνη προσωπικού: Ζωή Καραθανάση, τηλ. 24210 28 417", "sgp")))
plant("NAME", "Ζωή Καραθανάση", "after a label and a colon under the table")
plant("PHONE", "24210 28 417", "after \"τηλ.\"")

layout, master = page(True)
doc = spreadsheet("Μητρώο", ["0.9cm", "5.4cm", "2.5cm", "2.2cm", "2.6cm", "2.2cm", "2.7cm", "5.6cm"], rows,
                  cell_styles=STYLES + layout, page_layout=master)
open("n_calc_staff.fods", "w", encoding="utf-8").write(doc)
with open("n_calc_staff.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
