#!/usr/bin/python3
# An employer's statement of a year's earnings (βεβαίωση αποδοχών) drawn
# with the reportlab canvas as a payroll program prints the form: a grid of
# ruled boxes, each with a small grey label at its top and the value under
# it in 8 pt type as a run of its own, the employer's section (name, ΑΦΜ,
# tax office, seat with the postcode and the town) over the employee's
# (surname, given name, father's name, ΑΦΜ, ΑΜΚΑ, tax office, address), then
# a section of the year's gross earnings, contributions, tax withheld and
# solidarity levy with the net in boxes of their own, and the place, the day
# and the signatory's name; and its planted values.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, amka, greek_amount  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c9_rl_earnings_statement.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Βεβαίωση αποδοχών")
w, h = A4
rng = random.Random(25863)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


LEFT, RIGHT, BOX_H = 36, w - 36, 26


def grid_row(y, boxes):
    """A row of ruled boxes from LEFT to RIGHT: each (share of the width,
    label, value, right-aligned) with the label small and grey at the top and
    the value in 8 pt under it."""
    total = sum(b[0] for b in boxes)
    x = LEFT
    c.setStrokeGray(0.35)
    c.setLineWidth(0.6)
    for share, label, value, right in boxes:
        bw = (RIGHT - LEFT) * share / total
        c.rect(x, y - BOX_H, bw, BOX_H)
        c.setFont("Sans", 5.5)
        c.setFillGray(0.4)
        c.drawString(x + 2.5, y - 7, label)
        c.setFillGray(0)
        c.setFont("Sans", 8)
        if right:
            c.drawRightString(x + bw - 3, y - BOX_H + 6, value)
        else:
            c.drawString(x + 3, y - BOX_H + 6, value)
        x += bw
    return y - BOX_H


def band(y, title):
    c.setFillGray(0.85)
    c.rect(LEFT, y - 13, RIGHT - LEFT, 13, stroke=0, fill=1)
    c.setFillGray(0)
    c.setFont("Sans-Bold", 8)
    c.drawString(LEFT + 3, y - 9.5, title)
    return y - 13


firm_afm, worker_afm, worker_amka = afm(rng), afm(rng), amka(rng)
c.setFont("Sans-Bold", 11)
c.drawCentredString(w / 2, h - 44, "ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ Ή ΣΥΝΤΑΞΕΩΝ")
c.setFont("Sans", 8)
c.drawCentredString(w / 2, h - 56, "που καταβλήθηκαν από 01/01/2025 έως 31/12/2025 (φορολογικό έτος 2025)")

y = band(h - 70, "Α. ΣΤΟΙΧΕΙΑ ΕΡΓΟΔΟΤΗ")
y = grid_row(y, [(5, "Επωνυμία", "ΤΕΧΝΙΚΗ ΘΕΡΜΑΝΣΗΣ ΣΤΑΜΑΤΕΛΟΣ Ο.Ε.", False), (2, "ΑΦΜ", firm_afm, False),
                 (2, "Δ.Ο.Υ.", "Πατρών Α'", False)])
y = grid_row(y, [(4, "Οδός - αριθμός", "Μαιζώνος 205", False), (1.4, "Τ.Κ.", "262 22", False),
                 (2, "Πόλη", "Πάτρα", False), (1.6, "Τηλέφωνο", "2610 437 281", False)])
plant("COMPANY_NAME", "ΤΕΧΝΙΚΗ ΘΕΡΜΑΝΣΗΣ ΣΤΑΜΑΤΕΛΟΣ Ο.Ε.", "the employer's box under the small label \"Επωνυμία\"")
plant("AFM", firm_afm, "the employer's box under the small label \"ΑΦΜ\"")
plant("TAX_OFFICE", "Πατρών Α'", "the employer's box under the small label \"Δ.Ο.Υ.\"")
plant("ADDRESS", "Μαιζώνος 205", "the employer's box under the small label \"Οδός - αριθμός\"")
plant("POSTAL_CODE", "262 22", "a box of its own under the small label \"Τ.Κ.\"")
plant("PHONE", "2610 437 281", "the employer's box under the small label \"Τηλέφωνο\"")

y = band(y - 8, "Β. ΣΤΟΙΧΕΙΑ ΔΙΚΑΙΟΥΧΟΥ")
y = grid_row(y, [(3, "Επώνυμο", "ΤΣΙΡΙΓΩΤΗΣ", False), (2.5, "Όνομα", "ΠΕΡΙΚΛΗΣ", False),
                 (2.5, "Όνομα πατέρα", "ΔΙΟΝΥΣΙΟΣ", False)])
y = grid_row(y, [(2, "ΑΦΜ", worker_afm, False), (2.4, "ΑΜΚΑ", worker_amka, False),
                 (2.6, "Δ.Ο.Υ.", "Αιγίου", False), (2, "Ημ. γέννησης", "17/08/1979", False)])
y = grid_row(y, [(4, "Διεύθυνση κατοικίας", "Ανδρέα Λόντου 33", False), (1.4, "Τ.Κ.", "251 00", False),
                 (3.6, "Πόλη", "Αίγιο", False)])
plant("NAME", "ΤΣΙΡΙΓΩΤΗΣ", "the employee's box under the small label \"Επώνυμο\"")
plant("NAME", "ΠΕΡΙΚΛΗΣ", "the employee's box under the small label \"Όνομα\"")
plant("NAME", "ΔΙΟΝΥΣΙΟΣ", "the employee's box under the small label \"Όνομα πατέρα\"")
plant("AFM", worker_afm, "the employee's box under the small label \"ΑΦΜ\"")
plant("AMKA", worker_amka, "the employee's box under the small label \"ΑΜΚΑ\"")
plant("TAX_OFFICE", "Αιγίου", "the employee's box under the small label \"Δ.Ο.Υ.\"")
plant("BIRTH_DATE", "17/08/1979", "the employee's box under the small label \"Ημ. γέννησης\"")
plant("ADDRESS", "Ανδρέα Λόντου 33", "the employee's box under the small label \"Διεύθυνση κατοικίας\"")
plant("POSTAL_CODE", "251 00", "a box of its own under the small label \"Τ.Κ.\"")

gross = round(rng.uniform(17000, 24000), 2)
contributions = round(gross * 0.1387, 2)
taxable = round(gross - contributions, 2)
tax = round(rng.uniform(1500, 2600), 2)
net = round(taxable - tax, 2)
y = band(y - 8, "Γ. ΑΠΟΔΟΧΕΣ ΚΑΙ ΚΡΑΤΗΣΕΙΣ (σε ευρώ)")
y = grid_row(y, [(1, "Ακαθάριστες αποδοχές", greek_amount(gross), True),
                 (1, "Κρατήσεις ασφαλιστικών ταμείων", greek_amount(contributions), True),
                 (1, "Καθαρό φορολογητέο ποσό", greek_amount(taxable), True)])
y = grid_row(y, [(1, "Φόρος που παρακρατήθηκε", greek_amount(tax), True),
                 (1, "Ειδική εισφορά αλληλεγγύης", "0,00", True),
                 (1, "Καθαρό ποσό που καταβλήθηκε", greek_amount(net), True)])
for label, v in (("Ακαθάριστες αποδοχές", gross), ("Κρατήσεις ασφαλιστικών ταμείων", contributions),
                 ("Καθαρό φορολογητέο ποσό", taxable), ("Φόρος που παρακρατήθηκε", tax),
                 ("Καθαρό ποσό που καταβλήθηκε", net)):
    plant("AMOUNT", greek_amount(v), f"a right-aligned box under the small label \"{label}\"")

c.setFont("Sans", 8)
c.drawString(LEFT, y - 30, "Πάτρα, 20/02/2026")
c.drawRightString(RIGHT, y - 30, "Για τον εργοδότη")
c.drawRightString(RIGHT, y - 70, "Γεράσιμος Σταματέλος")
plant("DATE", "20/02/2026", "under the grid after the place and a comma")
plant("NAME", "Γεράσιμος Σταματέλος", "the signatory's name under \"Για τον εργοδότη\"")
c.showPage()
c.save()
with open("c9_rl_earnings_statement.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
