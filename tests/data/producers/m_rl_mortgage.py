#!/usr/bin/python3
# A mortgage statement drawn with the reportlab canvas as a bank's loan
# system prints one: a serif face, a dark band with the bank's name in
# white, the borrowers' block at the left (the co-borrower on a line of his
# own with his ΑΦΜ after a colon) and the loan's reference at the right,
# the loan's particulars as "label: value" with the values right-aligned at
# one stop, a movements table under a shaded header row whose debits and
# credits are signed and right-aligned with "€" after them ("-1.018,42 €",
# "+1.018,42 €") and whose balance column has no sign, thin grey rules
# between its rows, and a footer of the bank's phone, e-mail and the
# complaints address.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "m_rl_mortgage.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Serif", fonts + "DejaVuSerif.ttf"))
pdfmetrics.registerFont(TTFont("Serif-Bold", fonts + "DejaVuSerif-Bold.ttf"))
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Ενημερωτικό στεγαστικού δανείου")
w, h = A4
rng = random.Random(11581)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, face="Serif", grey=0.0):
    c.setFillColorRGB(grey, grey, grey)
    c.setFont(face + ("-Bold" if bold else ""), size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


def signed(v):
    return ("+" if v > 0 else "-") + greek_amount(abs(v)) + " €"


c.setFillColorRGB(0.18, 0.22, 0.32)
c.rect(0, h - 70, w, 70, stroke=0, fill=1)
run(40, h - 40, "ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ Α.Ε.", 16, True, grey=1.0)
run(40, h - 56, "Ενημερωτικό στεγαστικού δανείου · Εξάμηνο Ιουλίου - Δεκεμβρίου 2025", 8.5, grey=1.0)

borrower = "ΧΡΥΣΟΥΛΑ ΒΑΣΙΛΟΠΟΥΛΟΥ"
co_borrower = "ΑΝΔΡΕΑΣ ΒΑΣΙΛΟΠΟΥΛΟΣ"
co_afm = afm(rng)
y = h - 105
run(40, y, borrower, 10.5, True)
run(40, y - 14, "Λεωφ. Αλεξάνδρας 214", 10)
run(40, y - 28, "114 73 ΑΘΗΝΑ", 10)
run(40, y - 46, f"Συνοφειλέτης: {co_borrower} · ΑΦΜ: {co_afm}", 8.5)
plant("NAME", borrower, "borrowers' block, bold capitals on the first line")
plant("ADDRESS", "Λεωφ. Αλεξάνδρας 214", "borrowers' block, the street with an abbreviated prefix")
plant("POSTAL_CODE", "114 73", "borrowers' block, before the town in capitals")
plant("NAME", co_borrower, "after \"Συνοφειλέτης:\", before a middle dot")
plant("AFM", co_afm, "after \"ΑΦΜ:\" at the end of the co-borrower's line")

run(w - 40, y, "Αρ. δανείου 7710-448215-03", 8.5, right=True, face="Sans", grey=0.35)
run(w - 40, y - 14, "Ημερομηνία έκδοσης 02/01/2026", 8.5, right=True, face="Sans", grey=0.35)
plant("DATE", "02/01/2026", "right of the borrowers' block, grey, after its label without a colon")

# The movements of the half year, worked out first: the outstanding
# capital of the particulars is the balance after the last of them.
movements = []
balance = 121318.40
for month in range(7, 13):
    interest = round(balance * 0.04125 / 12, 2)
    rows = [(f"28/{month:02d}/2025", "Τόκοι περιόδου", -interest),
            (f"28/{month:02d}/2025", "Καταβολή δόσης", 1018.42)]
    if month == 10:
        rows.insert(0, (f"14/{month:02d}/2025", "Έξοδα φακέλου", -42.50))
    for d, what, value in rows:
        balance = round(balance - value, 2)
        movements.append((d, what, value, balance))

debit_iban = iban(rng)
facts = [("Λογαριασμός χρέωσης δόσεων", debit_iban, "IBAN"),
         ("Αρχικό κεφάλαιο", "145.000,00 €", "AMOUNT"),
         ("Ημερομηνία εκταμίευσης", "28/03/2019", "DATE"),
         ("Διάρκεια", "300 μήνες", None),
         ("Επιτόκιο (κυμαινόμενο)", "4,125%", None),
         ("Ανεξόφλητο κεφάλαιο", greek_amount(balance) + " €", "AMOUNT")]
y -= 80
run(40, y + 16, "Στοιχεία δανείου", 10, True)
c.setStrokeColorRGB(0.7, 0.7, 0.7)
c.setLineWidth(0.4)
for label, value, kind in facts:
    run(40, y, label + ":", 9)
    run(400, y, value, 9, right=True)
    if kind:
        plant(kind, value, "particulars, \"label:\" at the left and the value right-aligned at one stop")
    y -= 14

y -= 24
cols_x = [44, 112, w - 150, w - 44]
c.setFillColorRGB(0.82, 0.84, 0.88)
c.rect(36, y - 5, w - 72, 17, stroke=0, fill=1)
run(cols_x[0], y, "Ημ/νία", 8.5, True)
run(cols_x[1], y, "Αιτιολογία", 8.5, True)
run(cols_x[2], y, "Ποσό", 8.5, True, right=True)
run(cols_x[3], y, "Υπόλοιπο", 8.5, True, right=True)
y -= 19
for d, what, value, balance in movements:
    run(cols_x[0], y, d, 8.5)
    run(cols_x[1], y, what, 8.5)
    run(cols_x[2], y, signed(value), 8.5, right=True)
    run(cols_x[3], y, greek_amount(balance), 8.5, right=True)
    plant("DATE", d, "movements table, first column")
    plant("AMOUNT", signed(value), "movements table under \"Ποσό\", signed, right-aligned, \"€\" after")
    plant("AMOUNT", greek_amount(balance), "movements table, balance column without a sign or \"€\"")
    c.line(36, y - 5, w - 36, y - 5)
    y -= 16

c.setLineWidth(0.4)
c.line(36, 70, w - 36, 70)
run(36, 58, "Εξυπηρέτηση δανείων 210 377 4100 · daneia@trapeza-aigaiou.gr", 7.5, face="Sans")
run(36, 47, "Παράπονα: Πανεπιστημίου 39, 105 64 Αθήνα", 7.5, face="Sans")
plant("PHONE", "210 377 4100", "footer after \"Εξυπηρέτηση δανείων\", no colon")
plant("EMAIL", "daneia@trapeza-aigaiou.gr", "footer after a middle dot")
plant("ADDRESS", "Πανεπιστημίου 39", "footer after \"Παράπονα:\"")
plant("POSTAL_CODE", "105 64", "footer after the street and a comma")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
