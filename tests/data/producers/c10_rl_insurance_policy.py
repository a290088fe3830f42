#!/usr/bin/python3
# A home insurance policy's schedule drawn with the reportlab canvas as an
# insurer's policy system prints it: the insurer's name, seat and ΑΦΜ at the
# top left and the policy's number and period in a grey box at the right,
# the policy holder's block as labels in a narrow column with each value a
# run of its own at a fixed offset (full name, ΑΦΜ, ΑΔΤ, birth date, street,
# postcode and town, mobile, e-mail), the insured home's address, a table of
# covers with the sum insured and the premium right-aligned under their
# headings and thin rules between the rows, the net premium, the charges
# and the total due right-aligned under the table, the instalments' days,
# and the place, the day and the agent's name; and its planted values.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c10_rl_insurance_policy.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Ασφαλιστήριο κατοικίας")
w, h = A4
rng = random.Random(64937)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


LEFT, RIGHT = 42, w - 42
insurer_afm, holder_afm = afm(rng), afm(rng)

c.setFont("Sans-Bold", 12)
c.drawString(LEFT, h - 50, "ΑΣΦΑΛΕΙΕΣ ΑΡΓΩ Α.Α.Ε.")
c.setFont("Sans", 8)
c.drawString(LEFT, h - 63, "Λεωφ. Συγγρού 302, 176 73 Καλλιθέα")
c.drawString(LEFT, h - 74, f"ΑΦΜ {insurer_afm} · ΔΟΥ ΦΑΕ Πειραιά")
plant("COMPANY_NAME", "ΑΣΦΑΛΕΙΕΣ ΑΡΓΩ Α.Α.Ε.", "the head at the top left, bold")
plant("ADDRESS", "Λεωφ. Συγγρού 302", "the head's second line, before a comma")
plant("POSTAL_CODE", "176 73", "the head's second line after the street and a comma")
plant("AFM", insurer_afm, "the head's third line after \"ΑΦΜ\"")

bx = RIGHT - 190
c.setFillGray(0.9)
c.rect(bx, h - 92, 190, 52, stroke=0, fill=1)
c.setFillGray(0)
c.setFont("Sans-Bold", 9)
c.drawString(bx + 8, h - 54, "ΑΣΦΑΛΙΣΤΗΡΙΟ ΚΑΤΟΙΚΙΑΣ")
c.setFont("Sans", 8)
c.drawString(bx + 8, h - 67, "Αρ. συμβολαίου")
c.drawRightString(RIGHT - 8, h - 67, "ΚΑΤ-2026-0418375")
c.drawString(bx + 8, h - 78, "Έναρξη")
c.drawRightString(RIGHT - 8, h - 78, "15/01/2026")
c.drawString(bx + 8, h - 89, "Λήξη")
c.drawRightString(RIGHT - 8, h - 89, "15/01/2027")
plant("DATE", "15/01/2026", "the policy's grey box, right-aligned after \"Έναρξη\"")
plant("DATE", "15/01/2027", "the policy's grey box, right-aligned after \"Λήξη\"")


def section(y, title):
    c.setFont("Sans-Bold", 9)
    c.drawString(LEFT, y, title)
    c.setStrokeGray(0.3)
    c.setLineWidth(0.8)
    c.line(LEFT, y - 4, RIGHT, y - 4)
    return y - 18


y = section(h - 120, "ΣΤΟΙΧΕΙΑ ΛΗΠΤΗ ΤΗΣ ΑΣΦΑΛΙΣΗΣ")
holder = [("Ονοματεπώνυμο", "ΧΑΡΑΛΑΜΠΟΣ ΤΣΟΥΚΑΛΑΣ", "NAME"), ("ΑΦΜ", holder_afm, "AFM"),
          ("ΑΔΤ", "ΑΜ 239417", "ADT"), ("Ημ. γέννησης", "02/09/1968", "BIRTH_DATE"),
          ("Διεύθυνση", "Παλαιολόγου 41", "ADDRESS"), ("Τ.Κ. / Πόλη", "851 00 Ρόδος", None),
          ("Κινητό", "6972 815 043", "PHONE"), ("e-mail", "xtsoukalas@otenet.gr", "EMAIL")]
c.setFont("Sans", 8.5)
for label, value, kind in holder:
    c.setFillGray(0.35)
    c.drawString(LEFT, y, label)
    c.setFillGray(0)
    c.drawString(LEFT + 110, y, value)
    if kind:
        plant(kind, value, f"the holder's block, a run of its own at a fixed offset right of \"{label}\"")
    y -= 13
plant("POSTAL_CODE", "851 00", "the holder's block right of \"Τ.Κ. / Πόλη\", before the town")

y = section(y - 12, "ΑΣΦΑΛΙΖΟΜΕΝΟΣ ΚΙΝΔΥΝΟΣ")
c.setFont("Sans", 8.5)
c.drawString(LEFT, y, "Κατοικία 96 τ.μ., 1ος όροφος, έτος κατασκευής 1994, οδός Ιπποκράτους 12, Ρόδος")
plant("ADDRESS", "Ιπποκράτους 12", "the insured home's line after \"οδός\", before a comma")
y -= 26

cols = [LEFT + 4, RIGHT - 150, RIGHT - 4]
c.setFont("Sans-Bold", 8)
c.drawString(cols[0], y, "Κάλυψη")
c.drawRightString(cols[1], y, "Ασφαλισμένο κεφάλαιο (€)")
c.drawRightString(cols[2], y, "Ασφάλιστρο (€)")
c.setLineWidth(0.8)
c.line(LEFT, y - 5, RIGHT, y - 5)
y -= 18
covers = [("Πυρκαγιά, κεραυνός, έκρηξη", 118000), ("Σεισμός", 118000), ("Θραύση κρυστάλλων", 2500),
          ("Ζημιές από νερό", 15000), ("Κλοπή περιεχομένου", 12000), ("Αστική ευθύνη έναντι τρίτων", 50000)]
net = 0.0
c.setFont("Sans", 8.5)
for name, capital in covers:
    premium = round(capital * rng.uniform(0.0006, 0.0021), 2)
    net = round(net + premium, 2)
    c.drawString(cols[0], y, name)
    c.drawRightString(cols[1], y, greek_amount(capital))
    c.drawRightString(cols[2], y, greek_amount(premium))
    c.setStrokeGray(0.75)
    c.setLineWidth(0.4)
    c.line(LEFT, y - 5, RIGHT, y - 5)
    plant("AMOUNT", greek_amount(capital), "the covers' table, the sum insured right-aligned")
    plant("AMOUNT", greek_amount(premium), "the covers' table, the premium right-aligned at the margin")
    y -= 16
charges = round(net * 0.15, 2)
stamp = round(net * 0.024, 2)
total = round(net + charges + stamp, 2)
y -= 6
for label, v, bold in (("Καθαρό ασφάλιστρο", net, False), ("Δικαιώματα - έξοδα", charges, False),
                       ("Φόροι και τέλη", stamp, False), ("Συνολικό πληρωτέο", total, True)):
    c.setFont("Sans-Bold" if bold else "Sans", 9 if bold else 8.5)
    c.drawRightString(cols[1], y, label)
    c.drawRightString(cols[2], y, greek_amount(v) + " €")
    plant("AMOUNT", greek_amount(v) + " €", f"under the table right-aligned, beside \"{label}\" right-aligned")
    y -= 14

y -= 10
c.setFont("Sans", 8.5)
half = round(total / 2, 2)
c.drawString(LEFT, y, f"Τρόπος πληρωμής: δύο δόσεις των {greek_amount(half)} €, έως 15/01/2026 και έως 15/07/2026.")
plant("AMOUNT", greek_amount(half) + " €", "the payment line after \"δύο δόσεις των\"")
plant("DATE", "15/07/2026", "the payment line after the second \"έως\"")
y -= 40
c.drawString(LEFT, y, "Ρόδος, 08/01/2026")
plant("DATE", "08/01/2026", "the place and day under the payment line")
c.drawRightString(RIGHT, y, "Ο ασφαλιστικός σύμβουλος")
c.drawRightString(RIGHT, y - 40, "Μενέλαος Χατζηδάκης")
plant("NAME", "Μενέλαος Χατζηδάκης", "the agent's name under \"Ο ασφαλιστικός σύμβουλος\", right-aligned")
c.setFont("Sans", 6.5)
c.setFillGray(0.4)
c.drawCentredString(w / 2, 30, "Το παρόν αποτελεί αναπόσπαστο μέρος του ασφαλιστηρίου και των γενικών όρων του.")
c.showPage()
c.save()
with open("c10_rl_insurance_policy.truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
