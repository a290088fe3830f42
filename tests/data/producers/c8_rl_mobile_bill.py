#!/usr/bin/python3
# A mobile operator's monthly bill drawn with the reportlab canvas as a
# billing system prints one: a sans face, every label and value a text run
# of its own, the operator's name and ΑΦΜ at the head's left and the bill's
# number and period at its right, the customer's block in a window at the
# left (name, then the street, then the postcode and the town as two runs on
# the line under it) with the ΑΦΜ after a grey label, a box at the right
# with the amount due and the due date, the numbers billed each after a grey
# label, a table of charges with right-aligned amounts under thin grey
# rules, the total in a grey band and the payment code at the foot; and its
# planted values.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c8_rl_mobile_bill.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Λογαριασμός κινητής τηλεφωνίας")
w, h = A4
rng = random.Random(60217)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, grey=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    c.setFillGray(0.45 if grey else 0)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillGray(0)


operator_afm, customer_afm = afm(rng), afm(rng)
run(40, h - 46, "ΑΙΓΑΙΟ ΚΙΝΗΤΗ ΤΗΛΕΦΩΝΙΑ Α.Ε.", 12, True)
run(40, h - 59, "ΑΦΜ", 7.5, grey=True)
run(60, h - 59, operator_afm, 7.5)
run(40, h - 70, "Λεωφ. Κηφισίας 320, Χαλάνδρι", 7.5, grey=True)
run(w - 40, h - 46, "ΛΟΓΑΡΙΑΣΜΟΣ", 11, True, right=True)
run(w - 190, h - 60, "Αρ. λογαριασμού", 7.5, grey=True)
run(w - 40, h - 60, "0931 7705 24", 8.5, right=True)
run(w - 190, h - 72, "Περίοδος", 7.5, grey=True)
run(w - 40, h - 72, "01/11 - 30/11/2025", 8.5, right=True)
plant("COMPANY_NAME", "ΑΙΓΑΙΟ ΚΙΝΗΤΗ ΤΗΛΕΦΩΝΙΑ Α.Ε.", "head at the left, bold capitals")
plant("AFM", operator_afm, "head, a run after the grey run \"ΑΦΜ\"")
plant("ADDRESS", "Λεωφ. Κηφισίας 320", "head, a grey run under the ΑΦΜ, before a comma and the town")

c.setStrokeGray(0.6)
c.setLineWidth(0.5)
c.line(40, h - 82, w - 40, h - 82)
y = h - 120
run(60, y, "ΠΑΝΑΓΙΩΤΑ ΚΑΛΟΓΕΡΟΠΟΥΛΟΥ", 10, True)
plant("NAME", "ΠΑΝΑΓΙΩΤΑ ΚΑΛΟΓΕΡΟΠΟΥΛΟΥ", "the customer's block, bold capitals")
run(60, y - 14, "Ναυάρχου Κουντουριώτη 57", 9.5)
plant("ADDRESS", "Ναυάρχου Κουντουριώτη 57", "the customer's block, a run on the line under the name")
run(60, y - 28, "262 23", 9.5)
run(100, y - 28, "ΠΑΤΡΑ", 9.5)
plant("POSTAL_CODE", "262 23", "the customer's block, a run of its own before the town's run")
run(60, y - 48, "ΑΦΜ πελάτη", 7.5, grey=True)
run(112, y - 48, customer_afm, 9)
plant("AFM", customer_afm, "under the customer's block, a run after its grey label run")

c.setFillGray(0.93)
c.rect(w - 215, y - 56, 175, 70, stroke=0, fill=1)
c.setFillGray(0)
run(w - 205, y, "Ποσό πληρωμής", 8, grey=True)
run(w - 205, y - 36, "Ημ. λήξης", 8, grey=True)
run(w - 50, y - 36, "22/12/2025", 10, True, right=True)
plant("DATE", "22/12/2025", "the box at the right, right-aligned after its grey label")

y -= 92
run(40, y, "Συνδέσεις", 8.5, True)
numbers = [("Σύνδεση 1", "6944 318 207", "Απεριόριστο 12GB"), ("Σύνδεση 2", "6951 062 473", "Νεανικό 4GB")]
for label, number, plan in numbers:
    y -= 14
    run(44, y, label, 8, grey=True)
    run(100, y, number, 9)
    run(190, y, plan, 8.5)
    plant("PHONE", number, "a run after its grey label \"Σύνδεση\", four, three and three figures")

y -= 28
run(40, y, "Ανάλυση χρεώσεων", 8, True)
run(w - 40, y, "Ποσό (€)", 8, True, right=True)
c.line(40, y - 4, w - 40, y - 4)
charges = [("Πάγιο Απεριόριστο 12GB (6944 318 207)", 24.90),
           ("Πάγιο Νεανικό 4GB (6951 062 473)", 12.40),
           ("Κλήσεις εκτός πακέτου", round(rng.uniform(2, 9), 2)),
           ("Περιαγωγή εντός ΕΕ", round(rng.uniform(1, 5), 2)),
           ("Έκπτωση οικογενειακού πακέτου", -3.50)]
base = round(sum(v for _, v in charges), 2)
tax = round(base * 0.24, 2)
fee = round(base * 0.12, 2)
charges += [("ΦΠΑ 24%", tax), ("Τέλος συνδρομητών κινητής 12%", fee)]
y -= 18
for label, v in charges:
    run(44, y, label, 9)
    run(w - 40, y, ("-" if v < 0 else "") + greek_amount(abs(v)), 9, right=True)
    plant("AMOUNT", greek_amount(abs(v)), "charges column, right-aligned" + (" after a minus" if v < 0 else ""))
    c.line(40, y - 5, w - 40, y - 5)
    y -= 17
due = round(sum(v for _, v in charges), 2)
c.setFillGray(0.88)
c.rect(40, y - 6, w - 80, 18, stroke=0, fill=1)
c.setFillGray(0)
run(44, y, "ΣΥΝΟΛΟ ΠΛΗΡΩΤΕΟ", 9.5, True)
run(w - 44, y, greek_amount(due) + " €", 9.5, True, right=True)
run(w - 50, h - 120 - 18, greek_amount(due) + " €", 13, True, right=True)
plant("AMOUNT", greek_amount(due) + " €", "the box at the right, large bold; the grey band, bold")

y -= 46
run(40, y, "Κωδικός πληρωμής", 8, grey=True)
run(130, y, "RF47 0931 7705 2411 25", 9.5, True)
run(40, y - 14, "Πληρώστε έως τη λήξη σε τράπεζα, ΕΛΤΑ ή μέσω e-banking με τον κωδικό πληρωμής.", 7.5,
    grey=True)
c.showPage()
c.save()
with open("c8_rl_mobile_bill.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
