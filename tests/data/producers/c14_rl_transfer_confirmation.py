#!/usr/bin/python3
# A bank's confirmation of a transfer ordered through web banking drawn with
# the reportlab canvas as the bank's e-banking prints it: the bank's name in
# bold on a dark band across the top with the white title beside it, the
# confirmation's reference and the day and time it was printed, a green
# "Η εντολή εκτελέστηκε" line, then the order's particulars as labels in
# grey at the left ending in a colon and each value a run of its own at a
# fixed offset (the debited IBAN written without blanks, the orderer in
# capitals surname first, the credited IBAN grouped by four, the beneficiary
# in capitals, the beneficiary's bank code, the amount in bold with "EUR"
# after it, the charges, the total debited, the order's and the value's
# days, the reason), a thin frame around them, and a closing note with the
# bank's telephone; and its planted values.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import greek_amount, iban  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c14_rl_transfer_confirmation.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Επιβεβαίωση μεταφοράς")
w, h = A4
rng = random.Random(84150)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


LEFT, RIGHT = 52, w - 52
debited, credited = iban(rng), iban(rng)
amount = 1860.0
charges = 0.6
total = round(amount + charges, 2)

c.setFillColorRGB(0.1, 0.2, 0.35)
c.rect(0, h - 70, w, 70, stroke=0, fill=1)
c.setFillColorRGB(1, 1, 1)
c.setFont("Sans-Bold", 13)
c.drawString(LEFT, h - 42, "ΤΡΑΠΕΖΑ ΗΠΕΙΡΟΥ Α.Ε.")
c.setFont("Sans", 10)
c.drawRightString(RIGHT, h - 42, "Επιβεβαίωση μεταφοράς χρημάτων")
c.setFillColorRGB(0, 0, 0)
plant("COMPANY_NAME", "ΤΡΑΠΕΖΑ ΗΠΕΙΡΟΥ Α.Ε.", "the head in white bold on a dark band")

c.setFont("Sans", 8.5)
c.drawString(LEFT, h - 98, "Αριθμός αναφοράς: TRF20251107-0048213")
c.drawRightString(RIGHT, h - 98, "Εκτύπωση: 07/11/2025 10:42")
plant("DATE", "07/11/2025", "right-aligned after \"Εκτύπωση:\", before the time")
c.setFillColorRGB(0.1, 0.5, 0.2)
c.setFont("Sans-Bold", 10)
c.drawString(LEFT, h - 124, "Η εντολή εκτελέστηκε")
c.setFillColorRGB(0, 0, 0)

rows = [("Λογαριασμός χρέωσης", debited.replace(" ", ""), "IBAN", False),
        ("Εντολέας", "ΒΑΣΙΛΟΠΟΥΛΟΣ ΣΤΥΛΙΑΝΟΣ", "NAME", False),
        ("Λογαριασμός πίστωσης", credited, "IBAN", False),
        ("Δικαιούχος", "ΣΠΥΡΑΚΗ ΕΥΘΑΛΙΑ", "NAME", False),
        ("Τράπεζα δικαιούχου", "ETHNGRAA", None, False),
        ("Ποσό", greek_amount(amount) + " EUR", "AMOUNT", True),
        ("Έξοδα", greek_amount(charges) + " EUR", "AMOUNT", False),
        ("Σύνολο χρέωσης", greek_amount(total) + " EUR", "AMOUNT", False),
        ("Ημερομηνία εντολής", "06/11/2025", "DATE", False),
        ("Ημερομηνία αξίας", "07/11/2025", "DATE", False),
        ("Αιτιολογία", "Ενοίκιο Νοεμβρίου 2025 οδός Δωδώνης 18", None, False)]
top = h - 146
y = top - 22
VALUE_X = LEFT + 150
for label, value, kind, bold in rows:
    c.setFont("Sans", 9)
    c.setFillGray(0.35)
    c.drawString(LEFT + 12, y, label + ":")
    c.setFillGray(0)
    c.setFont("Sans-Bold" if bold else "Sans", 9.5)
    c.drawString(VALUE_X, y, value)
    if kind:
        how = "without blanks" if value == debited.replace(" ", "") else "grouped by four" if kind == "IBAN" else ""
        plant(kind, value, f"a run of its own at a fixed offset right of \"{label}:\"" + (f", {how}" if how else ""))
    y -= 21
plant("ADDRESS", "Δωδώνης 18", "the reason's run at its end after \"οδός\"")
c.setStrokeGray(0.6)
c.setLineWidth(0.6)
c.rect(LEFT, y + 8, RIGHT - LEFT, top - y - 8)

y -= 30
c.setFont("Sans", 8)
c.drawString(LEFT, y, "Η παρούσα επιβεβαίωση εκδίδεται ηλεκτρονικά και δεν απαιτεί υπογραφή. Για πληροφορίες")
c.drawString(LEFT, y - 11, "καλέστε στο 26510 48 900, Δευτέρα έως Παρασκευή 08:00 - 20:00.")
plant("PHONE", "26510 48 900", "the closing note's second line after \"καλέστε στο\", before a comma")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
