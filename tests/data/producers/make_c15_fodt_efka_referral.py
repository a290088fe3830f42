#!/usr/bin/python3
# Writes c15_fodt_efka_referral.fodt, a family doctor's referral of an
# insured woman to the health committee of her insurance fund, typed in a
# word processor in a narrow sans of 10 pt and kept as a Word document: the
# doctor's head in grey small type (name, specialty, the practice's street
# with postcode and town, telephone and e-mail), a bold centred title, a
# bordered table of four columns with shaded labels and their values side by
# side (surname and given name, father's name and birth date, ΑΜΚΑ and ΑΦΜ,
# the fund and a mobile), its last row the home address merged over the
# three value columns, justified paragraphs of the reason with the days of
# earlier examinations, and the doctor's signature with her ΑΜΚΑ; and its
# planted values. The script beside it saves it as .docx and exports that
# file to PDF with LibreOffice Writer.
import json
import random

from idlist_values import afm, luhn_digit
from n_fodt import document, p

rng = random.Random(15386)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def amka_of(ddmmyy):
    body = [int(c) for c in ddmmyy] + [rng.randint(0, 9) for _ in range(4)]
    return "".join(map(str, body)) + str(luhn_digit(body))


def cell(text, style="CV", span=1):
    spanned = f' table:number-columns-spanned="{span}"' if span > 1 else ""
    para = p("Lb", ("B", text)) if style == "CL" else p("Lb", text)
    return (f'<table:table-cell table:style-name="{style}" office:value-type="string"{spanned}>{para}'
            "</table:table-cell>" + "<table:covered-table-cell/>" * (span - 1))


patient_amka, doctor_amka, patient_afm = amka_of("231156"), amka_of("090574"), afm(rng)
widths = ["3.0cm", "5.3cm", "3.0cm", "5.3cm"]
pairs = [("Επώνυμο", "Καλογεράκη", "NAME", "Όνομα", "Ευτέρπη", "NAME"),
         ("Πατρώνυμο", "Μιλτιάδης", "NAME", "Ημ. γέννησης", "23/11/1956", "BIRTH_DATE"),
         ("ΑΜΚΑ", patient_amka, "AMKA", "ΑΦΜ", patient_afm, "AFM"),
         ("Φορέας", "e-ΕΦΚΑ (πρώην ΙΚΑ-ΕΤΑΜ)", None, "Κινητό", "6971 462 805", "PHONE")]
rows = []
for l1, v1, k1, l2, v2, k2 in pairs:
    rows.append("<table:table-row>" + cell(l1, "CL") + cell(v1) + cell(l2, "CL") + cell(v2) + "</table:table-row>")
    for label, value, kind in ((l1, v1, k1), (l2, v2, k2)):
        if kind:
            plant(kind, value, f"the bordered table of four columns, the value cell beside the shaded label \"{label}\"")
rows.append("<table:table-row>" + cell("Διεύθυνση", "CL") + cell("Θεμιστοκλέους 19, 185 37 Πειραιάς", span=3)
            + "</table:table-row>")
plant("ADDRESS", "Θεμιστοκλέους 19", "the table's last row, a value merged over three columns, before a comma")
plant("POSTAL_CODE", "185 37", "the table's last row after the street and a comma, before the town")
cols = "".join(f'<table:table-column table:style-name="TR.{k}"/>' for k in range(4))
table = f'<table:table table:name="TR" table:style-name="TR">{cols}{"".join(rows)}</table:table>'

body = [p("Hg", ("B", "Αικατερίνη Στεφανίδου")),
        p("Hg", "Γενική Ιατρός · Προσωπική ιατρός ΕΟΠΥΥ"),
        p("Hg", "Ηρώων Πολυτεχνείου 63, 185 36 Πειραιάς"),
        p("Hg", "Τηλ. 210 4128 576 · k.stefanidou.iatreio@gmail.com"),
        p("L", ""),
        p("H", "ΠΑΡΑΠΕΜΠΤΙΚΟ ΣΗΜΕΙΩΜΑ ΠΡΟΣ ΥΓΕΙΟΝΟΜΙΚΗ ΕΠΙΤΡΟΠΗ"),
        p("L", "Στοιχεία ασφαλισμένης"),
        table,
        p("L", ""),
        p("J", "Η ανωτέρω παρακολουθείται στο ιατρείο μου από το 2019 για οσφυαλγία με αντανάκλαση στο αριστερό "
          "κάτω άκρο. Η μαγνητική τομογραφία της 14/10/2025 έδειξε κήλη του μεσοσπονδύλιου δίσκου, και η "
          "ορθοπαιδική εκτίμηση της 03/12/2025 συνέστησε αποχή από βαριά σωματική εργασία."),
        p("J", "Παραπέμπεται στην υγειονομική επιτροπή για την κρίση της ικανότητάς της προς εργασία και την "
          "αναγνώριση του χρόνου αναρρωτικής άδειας. Επισυνάπτονται αντίγραφα των εξετάσεων."),
        p("L", ""),
        p("R", "Πειραιάς, 16/02/2026"),
        p("R", "Η θεράπουσα ιατρός"),
        p("R", ""),
        p("R", "Αικατερίνη Στεφανίδου"),
        p("R", f"ΑΜΚΑ {doctor_amka}")]
plant("NAME", "Αικατερίνη Στεφανίδου", "the doctor's grey head, bold, its first line")
plant("ADDRESS", "Ηρώων Πολυτεχνείου 63", "the doctor's grey head, a street of two words, before a comma")
plant("POSTAL_CODE", "185 36", "the doctor's grey head after the street, before the town")
plant("PHONE", "210 4128 576", "the doctor's grey head after \"Τηλ.\"")
plant("EMAIL", "k.stefanidou.iatreio@gmail.com", "the doctor's grey head after the telephone and \"·\"")
plant("DATE", "14/10/2025", "justified paragraph after \"τομογραφία της\"")
plant("DATE", "03/12/2025", "justified paragraph after \"εκτίμηση της\"")
plant("DATE", "16/02/2026", "right-aligned after the town and a comma")
plant("NAME", "Αικατερίνη Στεφανίδου", "the signature, right-aligned under \"Η θεράπουσα ιατρός\"")
plant("AMKA", doctor_amka, "right-aligned after \"ΑΜΚΑ\" under the signature")
EXTRA = ('<style:style style:name="TR" style:family="table"><style:table-properties style:width="16.6cm" '
         'table:align="left"/></style:style>'
         + "".join(f'<style:style style:name="TR.{k}" style:family="table-column"><style:table-column-properties '
                   f'style:column-width="{w}"/></style:style>' for k, w in enumerate(widths))
         + '<style:style style:name="CL" style:family="table-cell"><style:table-cell-properties fo:padding="0.07cm" '
         'fo:border="0.5pt solid #000000" fo:background-color="#e6e6e6"/></style:style>'
         '<style:style style:name="CV" style:family="table-cell"><style:table-cell-properties fo:padding="0.07cm" '
         'fo:border="0.5pt solid #000000"/></style:style>'
         '<style:style style:name="Lb" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0cm"/>'
         '</style:style>'
         '<style:style style:name="Hg" style:family="paragraph"><style:paragraph-properties fo:margin-bottom="0cm"/>'
         '<style:text-properties fo:font-size="8.5pt" fo:color="#595959"/></style:style>')
doc = document("Nimbus Sans Narrow", "10pt", "\n".join(body), p("F", "Το σημείωμα ισχύει για τρεις μήνες"), EXTRA)
open("c15_fodt_efka_referral.fodt", "w", encoding="utf-8").write(doc)
with open("c15_fodt_efka_referral.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
