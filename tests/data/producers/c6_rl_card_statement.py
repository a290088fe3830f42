#!/usr/bin/python3
# A credit card's monthly statement drawn with the reportlab canvas as a
# card issuer's system prints one: a sans face, every label and every value
# a run of its own at its own place, the issuer's name and address at the
# left of the head, the statement's day and number at the right, the
# holder's particulars as grey labels with values after them (name in
# capitals, address, postcode and town, a mobile, an e-mail), the card
# number in a thin box of its own under its label, a summary of the
# previous balance, payments, purchases and the new balance, the minimum
# and the day it is due, then the movements as day, description and a
# right-aligned amount signed on both sides ("-43,26 €", "+416,13 €") with
# thin grey rules between the rows; and its planted values.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import greek_amount, luhn_digit  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c6_rl_card_statement.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Κατάσταση λογαριασμού κάρτας")
w, h = A4
rng = random.Random(71529)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=8.5, bold=False, right=False, grey=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    c.setFillGray(0.45 if grey else 0)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillGray(0)


def signed(v):
    return ("+" if v > 0 else "-") + greek_amount(abs(v)) + " €"


def rule(y, x0=40, x1=None):
    c.setStrokeGray(0.7)
    c.setLineWidth(0.4)
    c.line(x0, y, x1 if x1 is not None else w - 40, y)


run(40, h - 48, "ΚΥΚΛΑΔΙΚΗ ΠΙΣΤΩΤΙΚΗ Α.Ε.", 12, True)
run(40, h - 61, "Υπηρεσία Καρτών", 8, grey=True)
run(40, h - 72, "Πανεπιστημίου 38, 106 79 Αθήνα", 8, grey=True)
run(w - 40, h - 48, "ΚΑΤΑΣΤΑΣΗ ΛΟΓΑΡΙΑΣΜΟΥ", 11, True, right=True)
run(w - 185, h - 63, "Ημ. έκδοσης", 8, grey=True)
run(w - 40, h - 63, "06/11/2025", 8.5, right=True)
run(w - 185, h - 75, "Αρ. κατάστασης", 8, grey=True)
run(w - 40, h - 75, "2025/11-0418", 8.5, right=True)
plant("DATE", "06/11/2025", "head at the right, right-aligned after its grey label")
rule(h - 86)

holder = [("Κάτοχος", "ΔΡΑΚΟΠΟΥΛΟΥ ΑΡΓΥΡΩ", "NAME", "a value run after its grey label, capitals, surname first"),
          ("Διεύθυνση", "Σωκράτους 141", "ADDRESS", "a value run after its grey label"),
          ("Τ.Κ. / Πόλη", "176 72 Καλλιθέα", None, ""),
          ("Κινητό", "6945 208 713", "PHONE", "a value run after its grey label, a mobile"),
          ("E-mail", "argyro.drakop@netmail.gr", "EMAIL", "a value run after its grey label")]
y = h - 104
for label, value, kind, how in holder:
    run(40, y, label, 8, grey=True)
    run(115, y, value, 9, label == "Κάτοχος")
    if kind:
        plant(kind, value, how)
    y -= 14
plant("POSTAL_CODE", "176 72", "a value run after \"Τ.Κ. / Πόλη\", before the town")

body = [5, 1, 7, 3] + [rng.randint(0, 9) for _ in range(11)]
card = "".join(map(str, body + [luhn_digit(body)]))
card = " ".join(card[i:i + 4] for i in range(0, 16, 4))
run(340, h - 104, "Αριθμός κάρτας", 8, grey=True)
c.setStrokeGray(0.55)
c.setLineWidth(0.5)
c.rect(340, h - 134, 180, 22, stroke=1, fill=0)
run(350, h - 127, card, 11, True)
run(340, h - 148, "Mastercard Classic · Όριο 3.000,00 €", 8, grey=True)
plant("CARD_NUMBER", card, "in a thin box of its own under its grey label, four groups")

moves = [("02/10/2025", "ΣΟΥΠΕΡ ΜΑΡΚΕΤ ΓΑΛΑΞΙΑΣ ΚΑΛΛΙΘΕΑ", -1),
         ("04/10/2025", "ΠΡΑΤΗΡΙΟ ΚΑΥΣΙΜΩΝ ΣΥΓΓΡΟΥ", -1),
         ("09/10/2025", "ΠΛΗΡΩΜΗ - ΕΥΧΑΡΙΣΤΟΥΜΕ", 1),
         ("11/10/2025", "ΦΑΡΜΑΚΕΙΟ ΝΕΑΣ ΣΜΥΡΝΗΣ", -1),
         ("17/10/2025", "ΗΛΕΚΤΡΟΝΙΚΟ ΚΑΤΑΣΤΗΜΑ ΒΙΒΛΙΩΝ", -1),
         ("20/10/2025", "ΕΠΙΣΤΡΟΦΗ ΑΓΟΡΑΣ ΕΝΔΥΜΑΤΩΝ", 1),
         ("25/10/2025", "ΕΣΤΙΑΤΟΡΙΟ ΤΟ ΛΙΜΑΝΑΚΙ", -1),
         ("29/10/2025", "ΤΟΚΟΙ ΠΕΡΙΟΔΟΥ", -1)]
values = []
for _, _, sign in moves:
    values.append(sign * round(rng.uniform(9, 180) if sign < 0 else rng.uniform(60, 520), 2))
previous = round(rng.uniform(300, 900), 2)
paid = round(sum(v for v in values if v > 0), 2)
spent = round(-sum(v for v in values if v < 0), 2)
new = round(previous - paid + spent, 2)
minimum = round(max(30.0, new * 0.04), 2)

y = h - 180
run(40, y, "ΣΥΝΟΨΗ", 9, True)
y -= 16
summary = [("Προηγούμενο υπόλοιπο", greek_amount(previous) + " €"),
           ("Πληρωμές και πιστώσεις", signed(paid)),
           ("Αγορές και χρεώσεις", signed(-spent)),
           ("Νέο υπόλοιπο", greek_amount(new) + " €"),
           ("Ελάχιστη καταβολή", greek_amount(minimum) + " €"),
           ("Ημερομηνία λήξης πληρωμής", "28/11/2025")]
for label, value in summary:
    run(40, y, label, 8.5, label == "Νέο υπόλοιπο")
    run(300, y, value, 8.5, label == "Νέο υπόλοιπο", right=True)
    rule(y - 4, 40, 300)
    y -= 15
for v in (previous, paid, spent, new, minimum):
    plant("AMOUNT", greek_amount(v) + " €", "summary, right-aligned after its label")
plant("DATE", "28/11/2025", "summary's last line, right-aligned")

y -= 14
run(40, y, "ΚΙΝΗΣΕΙΣ ΠΕΡΙΟΔΟΥ", 9, True)
y -= 16
run(40, y, "Ημ/νία", 8, True, grey=True)
run(110, y, "Περιγραφή", 8, True, grey=True)
run(w - 40, y, "Ποσό", 8, True, grey=True, right=True)
rule(y - 5)
for (day, what, _), v in zip(moves, values):
    y -= 17
    run(40, y, day, 8.5)
    run(110, y, what, 8.5)
    run(w - 40, y, signed(v), 8.5, right=True)
    rule(y - 5)
    plant("DATE", day, "movements, the first column")
    plant("AMOUNT", greek_amount(abs(v)) + " €", "movements, right-aligned, signed with a plus or a minus")

run(40, 70, "Για πληροφορίες: 210 3378 520 · Οι χρεώσεις σε ξένο νόμισμα μετατρέπονται την ημέρα εκκαθάρισης.",
    7, grey=True)
plant("PHONE", "210 3378 520", "footer line after \"Για πληροφορίες:\"")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
