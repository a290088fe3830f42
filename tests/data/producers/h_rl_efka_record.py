#!/usr/bin/python3
# An insurance fund's record of an insured person's working periods drawn
# with the reportlab canvas as its web service prints one: the fund's name in
# a serif face over a grey rule, the insured person's particulars in a boxed
# panel of two columns (label over value: surname, name, father's and
# mother's names, birth date, ΑΜΚΑ, ΑΜΑ, ΑΦΜ), then a table of periods in a
# condensed sans face with a shaded header, one row a month per employer
# (the employer's register number, from and to dates, the days, the gross
# earnings and the contributions right-aligned without a currency sign, a
# correcting row signed), the totals in bold under a dark rule, and small
# print under the table with the date of issue and the office's phone.
import json
import random
import sys
from datetime import date, timedelta

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount  # noqa: E402
from n_values import amka_born  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "h_rl_efka_record.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Serif", fonts + "DejaVuSerif.ttf"))
pdfmetrics.registerFont(TTFont("Serif-Bold", fonts + "DejaVuSerif-Bold.ttf"))
pdfmetrics.registerFont(TTFont("Cond", fonts + "DejaVuSansCondensed.ttf"))
pdfmetrics.registerFont(TTFont("Cond-Bold", fonts + "DejaVuSansCondensed-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Βεβαίωση χρόνου ασφάλισης")
w, h = A4
rng = random.Random(11691)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, font="Cond", right=False, grey=0.0):
    c.setFillColorRGB(grey, grey, grey)
    c.setFont(font, size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


run(44, h - 50, "ΗΛΕΚΤΡΟΝΙΚΟΣ ΕΘΝΙΚΟΣ ΦΟΡΕΑΣ ΚΟΙΝΩΝΙΚΗΣ ΑΣΦΑΛΙΣΗΣ", 12, "Serif-Bold")
run(44, h - 64, "Τοπικό υποκατάστημα μισθωτών Χαλανδρίου", 8.5, "Serif", grey=0.3)
run(w - 44, h - 64, "Αρ. πρωτ. 2025/88412", 8, "Serif", right=True, grey=0.3)
c.setStrokeColorRGB(0.6, 0.6, 0.6)
c.setLineWidth(1.2)
c.line(44, h - 72, w - 44, h - 72)
run(w / 2 - 150, h - 96, "ΑΤΟΜΙΚΟΣ ΛΟΓΑΡΙΑΣΜΟΣ ΑΣΦΑΛΙΣΗΣ", 11, "Serif-Bold")

born = date(1979, 6, 14)
insured_amka = amka_born(rng, born)
insured_afm = afm(rng)
panel = [[("Επώνυμο", "ΚΑΡΑΓΕΩΡΓΟΥ", "NAME"), ("Όνομα", "ΜΑΡΙΑΝΘΗ", "NAME")],
         [("Όνομα πατρός", "ΣΠΥΡΙΔΩΝ", "NAME"), ("Όνομα μητρός", "ΕΥΤΥΧΙΑ", "NAME")],
         [("Ημερομηνία γέννησης", "14/06/1979", "BIRTH_DATE"), ("Α.Μ.Κ.Α.", insured_amka, "AMKA")],
         [("Α.Μ.Α. ΙΚΑ", "4418207", None), ("Α.Φ.Μ.", insured_afm, "AFM")]]
top = h - 112
c.setStrokeColorRGB(0.45, 0.45, 0.45)
c.setLineWidth(0.5)
c.rect(44, top - len(panel) * 26 - 4, w - 88, len(panel) * 26 + 4, stroke=1, fill=0)
y = top - 10
for row in panel:
    for col, (label, value, kind) in enumerate(row):
        x = 52 + col * (w - 88) / 2
        run(x, y, label, 6.5, grey=0.45)
        run(x, y - 11, value, 9.5, "Cond-Bold" if kind == "NAME" else "Cond")
        if kind:
            plant(kind, value, "boxed particulars panel, a small grey label over the value")
    y -= 26

# One row a month; two employers, a month of few days, a correcting row.
employers = ["0093412108", "0120877331"]
rows = []
start = date(2024, 1, 1)
for i in range(9):
    first = date(2024, 1 + i, 1)
    last = (date(2024, 2 + i, 1) if i < 11 else date(2025, 1, 1)) - timedelta(days=1)
    days = 25 if i != 4 else 11
    if i == 4:
        last = first + timedelta(days=13)
    gross = round(rng.uniform(980, 1890) * days / 25, 2)
    rows.append((employers[0 if i < 6 else 1], first, last, days, gross, round(gross * 0.3686, 2)))
corr = (employers[0], date(2024, 3, 1), date(2024, 3, 31), -2, -84.20, round(-84.20 * 0.3686, 2))
rows.insert(3, corr)

y -= 18
cols = [(48, "Α.Μ.Ε. εργοδότη", False), (142, "Από", False), (208, "Έως", False),
        (300, "Ημέρες", True), (400, "Αποδοχές", True), (500, "Εισφορές", True),
        (w - 48, "Τύπος", True)]
c.setFillColorRGB(0.85, 0.85, 0.85)
c.rect(44, y - 4, w - 88, 15, stroke=0, fill=1)
for x, head, right in cols:
    run(x, y, head, 7.5, "Cond-Bold", right)
y -= 17
c.setStrokeColorRGB(0.78, 0.78, 0.78)
c.setLineWidth(0.3)
sum_days = 0
sum_gross = 0.0
sum_contrib = 0.0
for emp, first, last, days, gross, contrib in rows:
    signed = gross < 0
    run(48, y, emp, 8)
    run(142, y, first.strftime("%d/%m/%Y"), 8)
    run(208, y, last.strftime("%d/%m/%Y"), 8)
    run(300, y, str(days), 8, right=True)
    g = ("-" + greek_amount(-gross)) if signed else greek_amount(gross)
    k = ("-" + greek_amount(-contrib)) if signed else greek_amount(contrib)
    run(400, y, g, 8, right=True)
    run(500, y, k, 8, right=True)
    run(w - 48, y, "ΔΙΟΡΘ." if signed else "01", 7, right=True, grey=0.35)
    how = "periods table, a condensed 8 pt row"
    plant("DATE", first.strftime("%d/%m/%Y"), how + ", the period's first day")
    plant("DATE", last.strftime("%d/%m/%Y"), how + ", the period's last day")
    plant("AMOUNT", g, how + ", right-aligned, no currency sign" + (", signed correction" if signed else ""))
    plant("AMOUNT", k, how + ", contributions right-aligned" + (", signed correction" if signed else ""))
    c.line(44, y - 4, w - 44, y - 4)
    sum_days += days
    sum_gross += gross
    sum_contrib += contrib
    y -= 14
c.setStrokeColorRGB(0.2, 0.2, 0.2)
c.setLineWidth(0.9)
c.line(44, y + 10, w - 44, y + 10)
y -= 2
run(48, y, "ΣΥΝΟΛΑ ΠΕΡΙΟΔΟΥ", 8, "Cond-Bold")
run(300, y, str(sum_days), 8, "Cond-Bold", right=True)
run(400, y, greek_amount(round(sum_gross, 2)), 8, "Cond-Bold", right=True)
run(500, y, greek_amount(round(sum_contrib, 2)), 8, "Cond-Bold", right=True)
plant("AMOUNT", greek_amount(round(sum_gross, 2)), "periods table, bold total under a dark rule")
plant("AMOUNT", greek_amount(round(sum_contrib, 2)), "periods table, bold total under a dark rule")

y -= 34
run(44, y, "Η βεβαίωση εκδόθηκε ηλεκτρονικά στις 09/12/2025 και ισχύει χωρίς υπογραφή.", 6.5, grey=0.3)
run(44, y - 9, "Για διορθώσεις απευθυνθείτε στο τηλ. 210 6899 410 ή στο misthotoi.xalandri@efka.gov.gr", 6.5,
    grey=0.3)
plant("DATE", "09/12/2025", "small grey print under the table, inside a sentence")
plant("PHONE", "210 6899 410", "small grey print after \"τηλ.\"")
plant("EMAIL", "misthotoi.xalandri@efka.gov.gr", "small grey print at the line's end")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
