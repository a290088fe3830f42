#!/usr/bin/python3
# A credit-card statement drawn with the reportlab canvas as a card issuer's
# billing system prints one: a condensed sans face, the issuer's name at the
# left over a thin grey rule, the holder's name, street and postcode with
# town for a window envelope, a summary at the right of label runs and
# right-aligned values (the card's number after "Κάρτα:", the statement's
# date, the balances signed), the movements in a table with thin grey rules
# between the rows (two date columns, a description, an instalment column
# "3/12" and the amount right-aligned and signed, "+" for a charge and "-"
# for a payment or a refund, no currency sign), the totals of charges and
# credits under it, and a payment slip at the foot behind a dashed rule
# with the payment code, the sum due with "€" and the due date.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import greek_amount  # noqa: E402
from n_values import card  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "o_rl_card_statement.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Cond", fonts + "DejaVuSansCondensed.ttf"))
pdfmetrics.registerFont(TTFont("Cond-Bold", fonts + "DejaVuSansCondensed-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Μηνιαία κατάσταση λογαριασμού πιστωτικής κάρτας")
w, h = A4
rng = random.Random(11770)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=8.5, bold=False, right=False, grey=0.0):
    c.setFillColorRGB(grey, grey, grey)
    c.setFont("Cond-Bold" if bold else "Cond", size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


def signed(v):
    return ("-" if v < 0 else "+") + greek_amount(abs(v))


def rule(y, x0=40, x1=None, grey=0.7, width=0.4):
    c.setStrokeColorRGB(grey, grey, grey)
    c.setLineWidth(width)
    c.line(x0, y, x1 if x1 is not None else w - 40, y)


run(40, h - 48, "ΑΙΓΑΙΟΝ ΚΑΡΤΕΣ", 15, True)
run(40, h - 60, "Μηνιαία κατάσταση λογαριασμού · Visa Classic", 8, grey=0.4)
rule(h - 67)

holder = "ΕΥΣΤΑΘΙΟΣ ΚΑΡΑΝΙΚΟΛΑΣ"
run(40, h - 110, holder, 9.5, True)
plant("NAME", holder, "envelope window, capitals, the holder's name over the address")
run(40, h - 123, "Κωνσταντινουπόλεως 88", 9.5)
plant("ADDRESS", "Κωνσταντινουπόλεως 88", "envelope window, the street line under the name")
run(40, h - 136, "563 34 ΕΛΕΥΘΕΡΙΟ ΚΟΡΔΕΛΙΟ", 9.5)
plant("POSTAL_CODE", "563 34", "envelope window, the postcode before the town in capitals")

number = card(rng, "4")
statement_day = "21/11/2025"
due_day = "15/12/2025"
summary = [("Κάρτα:", number, "CARD_NUMBER"),
           ("Ημ. έκδοσης:", statement_day, "DATE"),
           ("Προηγούμενο υπόλοιπο", signed(612.40), "AMOUNT"),
           ("Πληρωμές / πιστώσεις", signed(-612.40), "AMOUNT"),
           ("Νέες χρεώσεις", None, "AMOUNT"),
           ("Νέο υπόλοιπο", None, "AMOUNT"),
           ("Ελάχιστη καταβολή", None, "AMOUNT"),
           ("Πληρωμή έως:", due_day, "DATE")]

movements = [("24/10/2025", "27/10/2025", "ΠΛΗΡΩΜΗ ΜΕΣΩ E-BANKING", "", -612.40),
             ("25/10/2025", "27/10/2025", "ΣΟΥΠΕΡ ΜΑΡΚΕΤ ΓΑΛΑΞΙΑΣ ΘΕΣΣΑΛΟΝΙΚΗ", "", 87.35),
             ("29/10/2025", "30/10/2025", "ΚΑΥΣΙΜΑ ΑΒΙΝ ΛΑΓΚΑΔΑ", "", 54.10),
             ("02/11/2025", "03/11/2025", "ΗΛΕΚΤΡΙΚΕΣ ΣΥΣΚΕΥΕΣ ΠΛΑΙΣΙΟ", "3/12", 41.58),
             ("04/11/2025", "05/11/2025", "ΕΠΙΣΤΡΟΦΗ ΑΓΟΡΑΣ ZARA HOME", "", -29.90),
             ("08/11/2025", "10/11/2025", "ΦΑΡΜΑΚΕΙΟ ΝΙΚΟΛΑΟΥ ΚΟΡΔΕΛΙΟ", "", 23.64),
             ("12/11/2025", "13/11/2025", "AEGEAN AIRLINES ATHINA", "", 186.00),
             ("15/11/2025", "17/11/2025", "ΕΣΤΙΑΤΟΡΙΟ ΤΟ ΚΑΡΑΒΑΚΙ", "", 62.80),
             ("18/11/2025", "19/11/2025", "ΤΟΚΟΙ ΠΕΡΙΟΔΟΥ", "", 4.17)]
charges = round(sum(v for *_, v in movements if v > 0), 2)
credits = round(sum(v for *_, v in movements if v < 0), 2)
balance = round(612.40 + charges + credits, 2)
minimum = round(max(30.0, balance * 0.03), 2)
summary[2 + 2] = ("Νέες χρεώσεις", signed(charges), "AMOUNT")
summary[2 + 3] = ("Νέο υπόλοιπο", signed(balance), "AMOUNT")
summary[2 + 4] = ("Ελάχιστη καταβολή", greek_amount(minimum) + " €", "AMOUNT")
c.setFillColorRGB(0.95, 0.95, 0.95)
c.rect(330, h - 196, w - 40 - 330, 118, stroke=0, fill=1)
y = h - 92
for label, value, kind in summary:
    run(338, y, label, 8.5, grey=0.3)
    run(w - 48, y, value, 8.5, label.startswith("Νέο"), right=True)
    how = "summary at the right, a grey label run and its value right-aligned"
    if kind == "CARD_NUMBER":
        how += ", after \"Κάρτα:\""
    elif value.startswith(("+", "-")):
        how += ", signed"
    plant(kind, value, how)
    y -= 13.5

y = h - 226
run(40, y, "ΚΙΝΗΣΕΙΣ ΠΕΡΙΟΔΟΥ", 9.5, True)
y -= 16
heads = [(40, "Συναλλαγή", False), (96, "Καταχώρηση", False), (156, "Περιγραφή", False),
         (440, "Δόση", True), (w - 40, "Ποσό", True)]
for x, head, right in heads:
    run(x, y, head, 8, True, right, grey=0.25)
rule(y - 4, grey=0.35, width=0.7)
y -= 16
for made, booked, what, instalment, value in movements:
    run(40, y, made, 8.5)
    run(96, y, booked, 8.5, grey=0.35)
    run(156, y, what, 8.5)
    if instalment:
        run(440, y, instalment, 8.5, right=True)
    run(w - 40, y, signed(value), 8.5, right=True)
    plant("DATE", made, "movements table, the transaction's date in the first column")
    plant("DATE", booked, "movements table, the booking date in grey in the second column")
    plant("AMOUNT", signed(value), "movements table, right-aligned and signed, no currency sign"
          + (", after an instalment column" if instalment else ""))
    rule(y - 4.5, grey=0.8, width=0.3)
    y -= 15
y -= 4
for label, value in [("Σύνολο χρεώσεων", charges), ("Σύνολο πιστώσεων", credits)]:
    run(380, y, label, 8.5, True)
    run(w - 40, y, signed(value), 8.5, True, right=True)
    plant("AMOUNT", signed(value), "totals under the table, bold, signed")
    y -= 13

y -= 12
run(40, y, "Για απορίες: 2310 555 740 (καθημερινά 08:00-22:00) · cards@aigaion-kartes.gr", 7.5,
    grey=0.35)
plant("PHONE", "2310 555 740", "a grey note under the totals, after a colon")
plant("EMAIL", "cards@aigaion-kartes.gr", "a grey note under the totals, at the line's end")

c.setDash(3, 2)
rule(150, grey=0.5, width=0.5)
c.setDash()
run(40, 132, "ΑΠΟΚΟΜΜΑ ΠΛΗΡΩΜΗΣ", 9, True)
slip = [("Δικαιούχος κάρτας", holder), ("Κωδικός πληρωμής", "RF47 0093 1877 2204 6515"),
        ("Ποσό πληρωμής", greek_amount(balance) + " €"), ("Ημερομηνία λήξης", due_day)]
y = 116
for label, value in slip:
    run(40, y, label, 8, grey=0.35)
    run(150, y, value, 9, True)
    y -= 13
plant("NAME", holder, "payment slip, in bold after the label run \"Δικαιούχος κάρτας\"")
plant("AMOUNT", greek_amount(balance) + " €", "payment slip, bold, \"€\" after, after its label run")
plant("DATE", due_day, "payment slip, bold, after its label run")
run(w - 40, 40, "Σελίδα 1 από 1", 7, right=True, grey=0.5)
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
