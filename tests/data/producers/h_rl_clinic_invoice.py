#!/usr/bin/python3
# A private clinic's invoice for a patient's stay drawn with the reportlab
# canvas as its billing system prints one: a condensed serif face, the
# clinic's name and particulars at the left and the invoice's number and
# date at the right over a double grey rule, the patient's particulars as
# label and value pairs on three lines (name, ΑΜΚΑ, birth date, insurer,
# street and postcode), the services in a table with thin grey rules (date,
# code, description, quantity, unit price and value right-aligned), the
# insurer's share and the advance paid taken off as signed rows, the sum due
# in bold in a grey band, and the payment's IBAN and the clinic's phone and
# e-mail in 6.5 pt grey at the foot.
import json
import random
import sys
from datetime import date

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402
from n_values import amka_born  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "h_rl_clinic_invoice.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("SerifC", fonts + "DejaVuSerifCondensed.ttf"))
pdfmetrics.registerFont(TTFont("SerifC-Bold", fonts + "DejaVuSerifCondensed-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Τιμολόγιο παροχής υπηρεσιών νοσηλείας")
w, h = A4
rng = random.Random(11694)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=8.5, bold=False, right=False, grey=0.0):
    c.setFillColorRGB(grey, grey, grey)
    c.setFont("SerifC-Bold" if bold else "SerifC", size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


def money(v):
    return ("-" + greek_amount(-v)) if v < 0 else greek_amount(v)


clinic_afm = afm(rng)
clinic_iban = iban(rng)
run(42, h - 46, "ΚΛΙΝΙΚΗ ΑΓΙΑ ΕΙΡΗΝΗ Α.Ε.", 13, True)
run(42, h - 58, f"Λεωφ. Βουλιαγμένης 311, Άγιος Δημήτριος · ΑΦΜ {clinic_afm} · ΔΟΥ ΦΑΕ Αθηνών", 7.5,
    grey=0.35)
plant("AFM", clinic_afm, "clinic's particulars under its name, 7.5 pt grey, after \"ΑΦΜ\"")
run(w - 42, h - 46, "ΤΙΜΟΛΟΓΙΟ ΠΑΡΟΧΗΣ ΥΠΗΡΕΣΙΩΝ", 10, True, right=True)
run(w - 42, h - 58, "Σειρά Ν · Αρ. 20418 · 11/12/2025", 8, right=True)
plant("DATE", "11/12/2025", "invoice's header at the right, after its number")
c.setStrokeColorRGB(0.6, 0.6, 0.6)
c.setLineWidth(0.5)
c.line(42, h - 65, w - 42, h - 65)
c.line(42, h - 67.5, w - 42, h - 67.5)

patient_amka = amka_born(rng, date(1952, 2, 27))
pairs = [[("Ασθενής:", "Αριστείδης Κουκουλάκης", "NAME"), ("ΑΜΚΑ:", patient_amka, "AMKA")],
         [("Ημ. γέννησης:", "27/02/1952", "BIRTH_DATE"), ("Φορέας:", "ΕΟΠΥΥ - ΕΦΚΑ μισθωτών", None)],
         [("Διεύθυνση:", "Αγίας Φωτεινής 19", "ADDRESS"), ("Τ.Κ.:", "171 21", "POSTAL_CODE")]]
y = h - 90
for row in pairs:
    for col, (label, value, kind) in enumerate(row):
        x = 42 + col * 270
        run(x, y, label, 8, grey=0.4)
        run(x + 62, y, value, 9, kind == "NAME")
        if kind:
            plant(kind, value, "patient's particulars, a grey label and its value on one line, two "
                  "pairs a line")
    y -= 14
plant("DATE", "02/12/2025", "stay line in running text, the admission date")
plant("DATE", "06/12/2025", "stay line in running text, the discharge date")
run(42, y - 4, "Νοσηλεία από 02/12/2025 έως 06/12/2025 · Θάλαμος 2κλινος · Κλινική Παθολογική Β'", 8.5)

y -= 30
cols = [(46, "Ημ/νία", False), (100, "Κωδικός", False), (156, "Περιγραφή", False),
        (402, "Ποσ.", True), (470, "Τιμή", True), (w - 46, "Αξία", True)]
c.setFillColorRGB(0.88, 0.88, 0.88)
c.rect(42, y - 4, w - 84, 14, stroke=0, fill=1)
for x, head, right in cols:
    run(x, y, head, 8, True, right)
services = [("02/12/2025", "ΝΟΣ-01", "Ημερήσιο νοσήλιο θαλάμου", 4, 86.00),
            ("02/12/2025", "ΕΡΓ-114", "Αιματολογικές και βιοχημικές εξετάσεις", 1, 148.60),
            ("03/12/2025", "ΑΠΕ-22", "Αξονική τομογραφία θώρακος", 1, 215.00),
            ("04/12/2025", "ΦΑΡ-09", "Φάρμακα και υλικά νοσηλείας", 1, 392.47),
            ("05/12/2025", "ΙΑΤ-03", "Αμοιβή θεράποντος ιατρού", 1, 350.00)]
y -= 16
c.setStrokeColorRGB(0.8, 0.8, 0.8)
c.setLineWidth(0.3)
total = 0.0
for when, code, what, qty, price in services:
    value = round(qty * price, 2)
    total += value
    run(46, y, when, 8)
    run(100, y, code, 7.5, grey=0.3)
    run(156, y, what, 8)
    run(402, y, str(qty), 8, right=True)
    run(470, y, greek_amount(price), 8, right=True)
    run(w - 46, y, greek_amount(value), 8, right=True)
    if when not in [t["text"] for t in truth]:
        plant("DATE", when, "services table, the service's date in the first column")
    plant("AMOUNT", greek_amount(value), "services table, value right-aligned, no currency sign")
    if qty != 1:
        plant("AMOUNT", greek_amount(price), "services table, unit price right-aligned")
    c.line(42, y - 4, w - 42, y - 4)
    y -= 13
total = round(total, 2)
insurer = round(-total * 0.7, 2)
advance = -300.00
due = round(total + insurer + advance, 2)
y -= 8
for label, value, bold in [("Σύνολο αξίας", total, False), ("Συμμετοχή φορέα 70%", insurer, False),
                           ("Προκαταβολή 02/12/2025", advance, False)]:
    run(330, y, label, 8.5, bold)
    run(w - 46, y, money(value), 8.5, bold, right=True)
    plant("AMOUNT", money(value), "totals at the right, label and value" + (", signed" if value < 0 else ""))
    y -= 13
c.setFillColorRGB(0.85, 0.85, 0.85)
c.rect(324, y - 6, w - 42 - 324, 18, stroke=0, fill=1)
run(330, y, "ΠΛΗΡΩΤΕΟ ΑΠΟ ΑΣΘΕΝΗ", 9, True)
run(w - 46, y, greek_amount(due) + " €", 10, True, right=True)
plant("AMOUNT", greek_amount(due) + " €", "sum due in a grey band, bold, \"€\" after")

y -= 50
run(42, y, f"Εξόφληση με κατάθεση στον λογαριασμό {clinic_iban} (Τράπεζα Πειραιώς) "
    "με αιτιολογία τον αριθμό του τιμολογίου.", 6.5, grey=0.35)
plant("IBAN", clinic_iban, "6.5 pt grey foot, inside a sentence before the bank's name")
run(42, y - 9, "Λογιστήριο ασθενών: 210 9493 150 · logistirio@agiaeirini-clinic.gr", 6.5, grey=0.35)
plant("PHONE", "210 9493 150", "6.5 pt grey foot, after the office's name and a colon")
plant("EMAIL", "logistirio@agiaeirini-clinic.gr", "6.5 pt grey foot, at the line's end")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
