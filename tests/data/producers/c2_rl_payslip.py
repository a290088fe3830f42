#!/usr/bin/python3
# A monthly payslip drawn with the reportlab canvas as a payroll system
# prints one: a sans face, the employer's name and ΑΦΜ at the left of the
# head and the period at the right, the employee's particulars as label runs
# in a grey band with each value on the line under its label (name, ΑΦΜ,
# ΑΜΚΑ, IBAN, hiring date), the earnings and deductions as one table of
# code, description, units and a signed amount right-aligned with "€"
# ("-182,40 €"), thin grey rules between the rows, the net pay in a box at
# the right and the employer's address and phone in the foot.
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import greek_amount  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c2_rl_payslip.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Εκκαθαριστικό αποδοχών")
w, h = A4
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, grey=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    c.setFillGray(0.4 if grey else 0)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillGray(0)


def signed(v):
    return ("-" if v < 0 else "") + greek_amount(abs(v)) + " €"


run(40, h - 48, "ΑΦΟΙ ΜΑΝΩΛΑΚΗ Ο.Ε. — ΤΥΠΟΓΡΑΦΕΙΑ", 12, True)
run(40, h - 62, "ΑΦΜ εργοδότη: 222651324 · ΔΟΥ Χανίων", 8.5)
plant("AFM", "222651324", "head after its label and a colon, before a middle dot")
plant("TAX_OFFICE", "Χανίων", "head after \"ΔΟΥ\"")
run(w - 40, h - 48, "ΕΚΚΑΘΑΡΙΣΤΙΚΟ ΑΠΟΔΟΧΩΝ", 11, True, right=True)
run(w - 40, h - 62, "Περίοδος: Οκτώβριος 2025", 8.5, right=True)

band = h - 128
c.setFillGray(0.93)
c.rect(40, band, w - 80, 50, stroke=0, fill=1)
c.setFillGray(0)
fields = [(48, "Ονοματεπώνυμο", "Γεράσιμος Λαμπράκης", "NAME"),
          (190, "ΑΦΜ", "526189959", "AFM"),
          (262, "ΑΜΚΑ", "09118460477", "AMKA"),
          (348, "IBAN", "GR93 0262 7221 7422 3650 7449 206", "IBAN")]
for x, label, value, kind in fields:
    run(x, band + 36, label, 7.5, grey=True)
    run(x, band + 22, value, 8.5, kind == "NAME")
    plant(kind, value, "grey band, the value on the line under its small label")
run(48, band + 7, "Ημ. πρόσληψης", 7.5, grey=True)
run(112, band + 7, "01/03/2019", 8.5)
plant("DATE", "01/03/2019", "grey band, after its small label on the same line")
run(190, band + 7, "Ειδικότητα", 7.5, grey=True)
run(240, band + 7, "Χειριστής μηχανών offset", 8.5)

y = band - 26
run(48, y, "Κωδ.", 8, True)
run(90, y, "Περιγραφή", 8, True)
run(390, y, "Μονάδες", 8, True, right=True)
run(w - 48, y, "Ποσό", 8, True, right=True)
c.setStrokeGray(0.6)
c.setLineWidth(0.4)
items = [("101", "Βασικός μισθός", "25", 1312.00), ("105", "Επίδομα βάρδιας", "8", 96.80),
         ("118", "Υπερωρίες", "6", 58.44), ("301", "Εισφορά ΕΦΚΑ εργαζομένου", "", -192.03),
         ("305", "Παρακράτηση φόρου", "", -104.70), ("309", "Ειδική εισφορά", "", -11.36),
         ("410", "Προκαταβολή 15/10/2025", "", -200.00)]
net = 0.0
for code, what, units, value in items:
    c.line(40, y - 6, w - 40, y - 6)
    y -= 19
    run(48, y, code, 8.5)
    run(90, y, what, 8.5)
    if units:
        run(390, y, units, 8.5, right=True)
    run(w - 48, y, signed(value), 8.5, right=True)
    net += value
    plant("AMOUNT", signed(value).lstrip("-"), "signed amount column, right-aligned, a units column before it")
plant("DATE", "15/10/2025", "inside a row's description")
c.line(40, y - 6, w - 40, y - 6)
net = round(net, 2)
y -= 40
c.setStrokeGray(0)
c.rect(w - 220, y - 8, 180, 26, stroke=1, fill=0)
run(w - 212, y, "Πληρωτέο:", 10, True)
run(w - 48, y, signed(net), 10, True, right=True)
plant("AMOUNT", signed(net), "net pay in a box after its bold label")
run(40, 60, "Εργοδότης: Χατζημιχάλη Νταλιάνη 27, 731 32 Χανιά · τηλ. 28210 45 318", 7.5, grey=True)
plant("ADDRESS", "Χατζημιχάλη Νταλιάνη 27", "grey foot after \"Εργοδότης:\"")
plant("POSTAL_CODE", "731 32", "grey foot after the street and a comma")
plant("PHONE", "28210 45 318", "grey foot after \"τηλ.\"")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
