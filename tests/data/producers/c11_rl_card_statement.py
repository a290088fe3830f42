#!/usr/bin/python3
# A credit card's monthly statement drawn with the reportlab canvas as a
# card issuer's statement program prints it: the issuer's name and ΑΦΜ at the
# top left, the statement's day and the period in a column of label and value
# runs at the top right, the holder's block at the left (full name in bold,
# ΑΦΜ, street, postcode and town), the card's number right of its label
# "Κάρτα:" on the block's right half with the limit under it, a summary of
# the balances in a row of four cells with their labels above, the period's
# movements with the day of the purchase, the day of posting, the merchant
# and the amount signed with a minus or a plus right-aligned at the margin
# and a thin grey rule under each row, the new balance and the minimum
# payment with the day they are due, and a footer with the issuer's phone;
# and its planted values.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount  # noqa: E402
from n_values import card  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c11_rl_card_statement.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Μηνιαία κατάσταση κάρτας")
w, h = A4
rng = random.Random(11437)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, t, size=8.5, bold=False, grey=False, right=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    c.setFillGray(0.4 if grey else 0)
    (c.drawRightString if right else c.drawString)(x, y, t)
    c.setFillGray(0)


def rule(y, x0=36, x1=None, grey=0.7):
    c.setStrokeGray(grey)
    c.setLineWidth(0.4)
    c.line(x0, y, w - 36 if x1 is None else x1, y)


def signed(v):
    return ("+" if v > 0 else "-") + greek_amount(abs(v)) + " €"


LEFT, RIGHT = 36, w - 36
issuer_afm, holder_afm = afm(rng), afm(rng)
number = card(rng, "4")

run(LEFT, h - 46, "ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ Α.Ε.", 12, True)
run(LEFT, h - 58, f"Κάρτες · ΑΦΜ {issuer_afm} · ΔΟΥ ΦΑΕ Αθηνών", 7.5, grey=True)
plant("COMPANY_NAME", "ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ Α.Ε.", "the head at the top left, bold")
plant("AFM", issuer_afm, "the issuer's line under its name after \"ΑΦΜ\", grey")
for k, (label, value) in enumerate((("Ημερομηνία κατάστασης", "21/10/2025"),
                                    ("Περίοδος", "22/09/2025 - 21/10/2025"),
                                    ("Σελίδα", "1 / 1"))):
    run(RIGHT - 210, h - 46 - 12 * k, label, 8, grey=True)
    run(RIGHT, h - 46 - 12 * k, value, 8.5, right=True)
plant("DATE", "21/10/2025", "the head at the right, right-aligned after \"Ημερομηνία κατάστασης\"")
plant("DATE", "22/09/2025", "the head at the right, the period's first day before a dash")
plant("DATE", "21/10/2025", "the head at the right, the period's last day after a dash")
rule(h - 82, grey=0.5)

y = h - 102
run(LEFT, y, "ΠΑΝΑΓΙΩΤΗΣ ΣΚΟΥΡΤΗΣ", 10, True)
run(LEFT, y - 14, f"ΑΦΜ: {holder_afm}", 8.5)
run(LEFT, y - 27, "Αγίας Σοφίας 58", 8.5)
run(LEFT, y - 40, "546 22 Θεσσαλονίκη", 8.5)
plant("NAME", "ΠΑΝΑΓΙΩΤΗΣ ΣΚΟΥΡΤΗΣ", "the holder's block, bold capitals, given name first")
plant("AFM", holder_afm, "the holder's block after \"ΑΦΜ:\"")
plant("ADDRESS", "Αγίας Σοφίας 58", "the holder's block, a line of its own under the ΑΦΜ")
plant("POSTAL_CODE", "546 22", "the holder's block, the line under the street, before the town")
run(w / 2 + 20, y, "Κάρτα:", 8.5, grey=True)
run(w / 2 + 60, y, number, 9.5, True)
run(w / 2 + 20, y - 14, "Visa Gold · Όριο πίστωσης 4.500,00 €", 8, grey=True)
plant("CARD_NUMBER", number, "the holder's block's right half, a bold run after \"Κάρτα:\"")
plant("AMOUNT", "4.500,00 €", "the grey line under the card's number after \"Όριο πίστωσης\"")

moves = [("23/09/2025", "24/09/2025", "ΥΠΕΡΑΓΟΡΑ ΚΡΗΤΙΚΟΣ ΚΑΛΑΜΑΡΙΑ", -1),
         ("27/09/2025", "29/09/2025", "ΚΑΥΣΙΜΑ ΕΚΟ ΠΥΛΑΙΑΣ", -1),
         ("01/10/2025", "01/10/2025", "ΚΑΤΑΘΕΣΗ ΣΤΗΝ ΚΑΡΤΑ", 1),
         ("05/10/2025", "06/10/2025", "ΚΑΤΑΣΤΗΜΑ ΗΛΕΚΤΡΙΚΩΝ ΕΙΔΩΝ", -1),
         ("09/10/2025", "10/10/2025", "ΑΕΡΟΠΟΡΙΚΑ ΕΙΣΙΤΗΡΙΑ ONLINE", -1),
         ("12/10/2025", "13/10/2025", "ΑΚΥΡΩΣΗ ΚΡΑΤΗΣΗΣ ΞΕΝΟΔΟΧΕΙΟΥ", 1),
         ("16/10/2025", "17/10/2025", "ΚΑΦΕ ΑΡΙΣΤΟΤΕΛΟΥΣ", -1),
         ("20/10/2025", "21/10/2025", "ΣΥΝΔΡΟΜΗ ΚΙΝΗΤΗΣ ΤΗΛΕΦΩΝΙΑΣ", -1)]
values = [sign * round(rng.uniform(6, 240) if sign < 0 else rng.uniform(80, 480), 2) for _, _, _, sign in moves]
previous = round(rng.uniform(250, 1200), 2)
credits = round(sum(v for v in values if v > 0), 2)
debits = round(-sum(v for v in values if v < 0), 2)
balance = round(previous - credits + debits, 2)
minimum = round(max(25.0, balance * 0.03), 2)

y -= 72
cells = [("Προηγούμενο υπόλοιπο", greek_amount(previous) + " €"), ("Πιστώσεις", signed(credits)),
         ("Χρεώσεις", signed(-debits)), ("Νέο υπόλοιπο", greek_amount(balance) + " €")]
cw = (RIGHT - LEFT) / 4
c.setStrokeGray(0.6)
c.setLineWidth(0.5)
for k, (label, value) in enumerate(cells):
    x = LEFT + k * cw
    c.rect(x, y - 30, cw, 38, stroke=1, fill=0)
    run(x + 6, y - 4, label, 7.5, grey=True)
    run(x + cw - 6, y - 22, value, 10, True, right=True)
for v in (previous, credits, debits, balance):
    plant("AMOUNT", greek_amount(v) + " €", "the summary's row of boxes, bold, right-aligned under a grey label")

y -= 62
run(LEFT, y, "Ημ. συναλλαγής", 7.5, True, grey=True)
run(LEFT + 80, y, "Ημ. καταχώρισης", 7.5, True, grey=True)
run(LEFT + 165, y, "Περιγραφή", 7.5, True, grey=True)
run(RIGHT, y, "Ποσό", 7.5, True, grey=True, right=True)
rule(y - 5, grey=0.5)
for (day, posted, what, _), v in zip(moves, values):
    y -= 16
    run(LEFT, y, day, 8.5)
    run(LEFT + 80, y, posted, 8.5)
    run(LEFT + 165, y, what, 8.5)
    run(RIGHT, y, signed(v), 8.5, right=True)
    rule(y - 5)
    plant("DATE", day, "the movements, the purchase's day in the first column")
    plant("DATE", posted, "the movements, the posting's day in the second column")
    plant("AMOUNT", greek_amount(abs(v)) + " €", "the movements, right-aligned at the margin, signed")

y -= 34
run(LEFT, y, "Ελάχιστο ποσό πληρωμής", 9)
run(LEFT + 250, y, greek_amount(minimum) + " €", 9, True, right=True)
run(LEFT, y - 14, "Πληρωμή έως", 9)
run(LEFT + 250, y - 14, "14/11/2025", 9, True, right=True)
plant("AMOUNT", greek_amount(minimum) + " €", "under the movements, bold, right-aligned after its label")
plant("DATE", "14/11/2025", "under the movements, bold, right-aligned after \"Πληρωμή έως\"")

rule(64, grey=0.5)
run(LEFT, 52, "Εξυπηρέτηση κατόχων καρτών: 2310 548 900, όλο το 24ωρο.", 7, grey=True)
plant("PHONE", "2310 548 900", "the footer line after \"καρτών:\", grey")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
