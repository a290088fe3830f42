#!/usr/bin/python3
# A bank transfer confirmation drawn with the reportlab canvas as an
# e-banking system prints one: a sans face, the bank's name over a thick
# coloured rule, the transaction's reference and timestamp, then two boxed
# panels with grey borders, the ordering party and the beneficiary, each
# row a small label at the left and its value right-aligned at the panel's
# edge (name, IBAN, ΑΦΜ, the beneficiary's bank), a block of the transfer's
# figures whose charges are signed, the amount in large bold, the reason
# for the transfer as free text (an address and a month in it), and a grey
# footer of the bank's phone.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "m_rl_transfer.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Επιβεβαίωση μεταφοράς")
w, h = A4
rng = random.Random(11583)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, grey=0.0):
    c.setFillColorRGB(grey, grey, grey)
    c.setFont("Sans-Bold" if bold else "Sans", size)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillColorRGB(0, 0, 0)


run(40, h - 50, "ΠΕΙΡΑΪΚΗ ΣΥΝΕΤΑΙΡΙΣΤΙΚΗ ΤΡΑΠΕΖΑ", 13, True)
c.setStrokeColorRGB(0.05, 0.35, 0.55)
c.setLineWidth(2.5)
c.line(40, h - 60, w - 40, h - 60)
run(40, h - 84, "Επιβεβαίωση μεταφοράς σε λογαριασμό άλλης τράπεζας", 11, True)
run(40, h - 100, "Αριθμός συναλλαγής: 2025120300481736", 8.5, grey=0.3)
run(w - 40, h - 100, "03/12/2025 14:22:08", 8.5, right=True, grey=0.3)
plant("DATE", "03/12/2025", "timestamp at the right of the reference line, before the time")

sender_iban = iban(rng)
payee_iban = iban(rng)
sender_afm = afm(rng)
payee_afm = afm(rng)
panels = [("ΕΝΤΟΛΕΑΣ", [("Ονοματεπώνυμο", "ΔΗΜΗΤΡΙΟΣ ΚΑΡΑΓΙΑΝΝΗΣ", "NAME"),
                         ("Λογαριασμός χρέωσης", sender_iban, "IBAN"),
                         ("ΑΦΜ", sender_afm, "AFM")]),
          ("ΔΙΚΑΙΟΥΧΟΣ", [("Ονοματεπώνυμο", "ΕΛΕΝΗ ΣΤΑΜΑΤΟΠΟΥΛΟΥ", "NAME"),
                           ("IBAN δικαιούχου", payee_iban, "IBAN"),
                           ("ΑΦΜ δικαιούχου", payee_afm, "AFM"),
                           ("Τράπεζα δικαιούχου", "ΕΘΝΙΚΗ ΤΡΑΠΕΖΑ ΤΗΣ ΕΛΛΑΔΟΣ", None)])]
y = h - 130
c.setStrokeColorRGB(0.7, 0.7, 0.7)
c.setLineWidth(0.6)
for title, rows in panels:
    height = 22 + 16 * len(rows)
    c.rect(40, y - height, w - 80, height + 6, stroke=1, fill=0)
    run(50, y - 10, title, 8, True, grey=0.25)
    yy = y - 28
    for label, value, kind in rows:
        run(50, yy, label, 7.5, grey=0.45)
        run(w - 50, yy, value, 9.5, kind == "NAME", right=True)
        if kind:
            plant(kind, value, f"{title.lower()} panel, small grey label at the left, the value "
                  "right-aligned at the panel's edge")
        yy -= 16
    y -= height + 20

figures = [("Ποσό μεταφοράς", "2.350,00 €", True),
           ("Έξοδα τράπεζας", "-1,50 €", False),
           ("Έξοδα τράπεζας δικαιούχου", "0,00 €", False),
           ("Συνολική χρέωση λογαριασμού", "-2.351,50 €", True)]
for label, value, bold in figures:
    run(50, y, label, 9, bold)
    run(w - 50, y, value, 12 if label.startswith("Ποσό") else 9.5, bold, right=True)
    if value != "0,00 €":
        plant("AMOUNT", value, "figures block, label at the left, the amount right-aligned" +
              (", signed" if value.startswith("-") else ", large and bold"))
    c.setStrokeColorRGB(0.85, 0.85, 0.85)
    c.setLineWidth(0.4)
    c.line(40, y - 6, w - 40, y - 6)
    y -= 20

y -= 16
run(50, y, "Αιτιολογία", 7.5, grey=0.45)
run(50, y - 14, "Μίσθωμα Δεκεμβρίου 2025 για την κατοικία οδού Κολοκοτρώνη 41, 185 31 Πειραιάς", 9)
plant("ADDRESS", "Κολοκοτρώνη 41", "free-text reason, after \"οδού\"")
plant("POSTAL_CODE", "185 31", "free-text reason, after the street and a comma")
run(50, y - 28, "Ημερομηνία αξίας: 04/12/2025", 9)
plant("DATE", "04/12/2025", "after \"Ημερομηνία αξίας:\"")

c.setFillColorRGB(0.93, 0.93, 0.93)
c.rect(0, 0, w, 56, stroke=0, fill=1)
run(40, 34, "Για κάθε απορία καλέστε στο 210 414 2900 (όλο το εικοσιτετράωρο).", 8, grey=0.3)
run(40, 22, "Η επιβεβαίωση αυτή εκδόθηκε ηλεκτρονικά και δεν χρειάζεται υπογραφή.", 7, grey=0.3)
plant("PHONE", "210 414 2900", "grey footer after \"καλέστε στο\"")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
