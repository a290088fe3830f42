#!/usr/bin/python3
# A payslip drawn with the reportlab canvas as a one-column statement: the
# employer and the period at the top, then two sections one under the other,
# each under its section word in bold with a thin rule beneath ("ΑΠΟΔΟΧΕΣ",
# "ΠΑΡΑΚΡΑΤΗΣΕΙΣ"), their lines a description (with a count of days or a date
# among its words) and an amount right-aligned without a currency sign, a
# subtotal closing each section; the net pay in a box with "€" after it.
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

out = sys.argv[1] if len(sys.argv) > 1 else "p_b_rl_payslip_sections.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Εκκαθαριστικό σημείωμα αποδοχών")
w, h = A4
truth = []


def run(x, y, text, size=9.5, bold=False, right=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    (c.drawRightString if right else c.drawString)(x, y, text)


run(56, h - 60, "ΟΜΙΚΡΟΝ ΚΑΤΑΣΚΕΥΑΣΤΙΚΗ Α.Τ.Ε.", 12, True)
run(56, h - 76, "Εκκαθαριστικό σημείωμα αποδοχών · Σεπτέμβριος 2025", 9)
run(56, h - 92, "Ειδικότητα: Χειριστής μηχανημάτων έργου · Κατηγορία: Ημερομίσθιος", 9)

sections = [
    ("ΑΠΟΔΟΧΕΣ", [("Ημερομίσθια 25 ημερών", "1.287,50"), ("Προσαύξηση Κυριακών 2 ημερών", "77,25"),
                  ("Επίδομα ανθυγιεινής εργασίας", "96,40"), ("Οδοιπορικά", "45,00")],
     ("Σύνολο αποδοχών", "1.506,15")),
    ("ΠΑΡΑΚΡΑΤΗΣΕΙΣ", [("ΕΦΚΑ μισθωτού", "208,90"), ("ΦΜΥ μηνός", "91,36"),
                       ("Προκαταβολή 15/09", "300,00")],
     ("Σύνολο παρακρατήσεων", "600,26")),
]
y = h - 130
for word, lines, total in sections:
    run(56, y, word, 10, True)
    c.setLineWidth(0.5)
    c.line(56, y - 4, 380, y - 4)
    y -= 18
    for what, v in lines:
        run(70, y, what)
        run(380, y, v, right=True)
        truth.append({"kind": "AMOUNT", "text": v, "how": "section line, right-aligned, no currency sign"})
        y -= 15
    run(70, y - 4, total[0], bold=True)
    run(380, y - 4, total[1], bold=True, right=True)
    truth.append({"kind": "AMOUNT", "text": total[1], "how": "section subtotal, bold, no currency sign"})
    y -= 40
c.setLineWidth(1)
c.rect(56, y - 8, 324, 24)
run(64, y, "Καθαρό πληρωτέο", 10, True)
run(372, y, "905,89 €", 10, True, right=True)
truth.append({"kind": "AMOUNT", "text": "905,89 €", "how": "net pay in a box, the euro sign after the figures"})
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
