#!/usr/bin/python3
# A payment order drawn as banking systems draw it with the reportlab canvas:
# every heading and value its own text run at its own position, amounts
# right-aligned. Two lists: transfers by IBAN alone (row number, IBAN in
# groups of four, amount), and payees by surname and given name under the
# headings "Επώνυμο" and "Όνομα" with their IBAN and amount.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

from idlist_values import greek_amount, iban

out = sys.argv[1] if len(sys.argv) > 1 else "iban_list_rl.pdf"
rng = random.Random(1082)
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Εντολή ομαδικής πληρωμής")
w, h = A4
truth = []


def run(x, y, text, size=9, bold=False, right=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    (c.drawRightString if right else c.drawString)(x, y, text)


run(40, h - 50, "ΘΗΤΑ ΔΙΑΝΟΜΕΣ Α.Ε.", 12, True)
run(40, h - 66, "Εντολή ομαδικής πληρωμής — αρ. 2025/118", 10)
c.setStrokeGray(0.6)
c.setLineWidth(0.5)

y = h - 110
run(40, y, "Α/Α", 9, True)
run(80, y, "IBAN", 9, True)
run(400, y, "Ποσό (€)", 9, True, right=True)
c.line(40, y - 4, 405, y - 4)
y -= 18
for i in range(1, 11):
    value = iban(rng)
    amount = greek_amount(rng.randint(5000, 500000) / 100)
    run(58, y, str(i), right=True)
    run(80, y, value)
    run(400, y, amount, right=True)
    truth.append({"kind": "IBAN", "text": value, "how": "run under the IBAN heading, no name column"})
    truth.append({"kind": "AMOUNT", "text": amount, "how": "drawRightString under Ποσό (€)"})
    y -= 15
c.line(40, y + 9, 405, y + 9)

y -= 30
run(40, y, "Δικαιούχοι αμοιβών:", 10, True)
y -= 22
run(40, y, "Επώνυμο", 9, True)
run(150, y, "Όνομα", 9, True)
run(240, y, "IBAN", 9, True)
run(540, y, "Ποσό", 9, True, right=True)
c.line(40, y - 4, 545, y - 4)
y -= 18
payees = [("Τσιρογιαννίδης", "Χαράλαμπος"), ("Κουκουλάκη", "Ευανθία"), ("Ζαχαριουδάκης", "Στυλιανός"),
          ("Μπαλτατζή", "Παρασκευή"), ("Φραγκιαδουλάκης", "Εμμανουήλ"), ("Λαγογιάννη", "Αικατερίνη")]
for surname, given in payees:
    value = iban(rng)
    amount = greek_amount(rng.randint(5000, 300000) / 100)
    run(40, y, surname)
    run(150, y, given)
    run(240, y, value)
    run(540, y, amount, right=True)
    truth.append({"kind": "NAME", "text": surname, "how": "run under Επώνυμο"})
    truth.append({"kind": "NAME", "text": given, "how": "run under Όνομα"})
    truth.append({"kind": "IBAN", "text": value, "how": "run under IBAN beside the names"})
    truth.append({"kind": "AMOUNT", "text": amount, "how": "drawRightString under Ποσό"})
    y -= 15
c.line(40, y + 9, 545, y + 9)
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
