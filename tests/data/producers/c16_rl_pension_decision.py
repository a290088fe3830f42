#!/usr/bin/python3
# A pension decision of the e-EFKA drawn with the reportlab canvas as the
# fund's system prints it: the fund's name and directorate in a centred
# head, the decision's number and day at the right, the pensioner's
# particulars in two columns of label and value (a label ending in a colon,
# its value a run of its own at a fixed offset: surname, name, father's
# name, birth date, ΑΜΚΑ, ΑΦΜ, identity card, address, postcode and town,
# telephone), a paragraph in running text repeating the pensioner's name
# and the day the pension starts, a table of the pension's parts with the
# amounts right-aligned and the deductions signed with a minus, the IBAN
# the pension is paid into, and the head of the directorate's name under
# the signature line; and its planted values.
import json
import random
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban, luhn_digit  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "c16_rl_pension_decision.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Serif", fonts + "DejaVuSerif.ttf"))
pdfmetrics.registerFont(TTFont("Serif-Bold", fonts + "DejaVuSerif-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Απόφαση συνταξιοδότησης")
w, h = A4
rng = random.Random(70318)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


LEFT, RIGHT = 56, w - 56
account = iban(rng)
pensioner_afm = afm(rng)
# The ΑΜΚΑ begins with the birth day (11/06/1957), as the fund assigns it.
body = [int(ch) for ch in "110657"] + [rng.randint(0, 9) for _ in range(4)]
pensioner_amka = "".join(map(str, body)) + str(luhn_digit(body))

c.setFont("Serif-Bold", 12)
c.drawCentredString(w / 2, h - 52, "ΗΛΕΚΤΡΟΝΙΚΟΣ ΕΘΝΙΚΟΣ ΦΟΡΕΑΣ ΚΟΙΝΩΝΙΚΗΣ ΑΣΦΑΛΙΣΗΣ (e-ΕΦΚΑ)")
c.setFont("Serif", 9.5)
c.drawCentredString(w / 2, h - 66, "Διεύθυνση Συντάξεων Μισθωτών · Τμήμα Απονομής Β΄")
c.drawCentredString(w / 2, h - 78, "Αγίου Κωνσταντίνου 8, 102 41 Αθήνα")
plant("ADDRESS", "Αγίου Κωνσταντίνου 8", "the centred head's third line, before a comma")
plant("POSTAL_CODE", "102 41", "the centred head's third line after the street")
c.setFont("Serif", 10)
c.drawRightString(RIGHT, h - 104, "Αρ. Απόφασης: 48217/Σ/2025")
c.drawRightString(RIGHT, h - 117, "Αθήνα, 17/10/2025")
plant("DATE", "17/10/2025", "the decision's day at the right after \"Αθήνα,\"")

c.setFont("Serif-Bold", 12)
c.drawCentredString(w / 2, h - 146, "ΑΠΟΦΑΣΗ ΑΠΟΝΟΜΗΣ ΣΥΝΤΑΞΗΣ ΓΗΡΑΤΟΣ")
c.setFont("Serif-Bold", 10)
c.drawString(LEFT, h - 172, "Στοιχεία συνταξιούχου")
left = [("Επώνυμο:", "ΜΠΑΛΤΑΤΖΗΣ", "NAME"), ("Όνομα:", "ΧΑΡΑΛΑΜΠΟΣ", "NAME"), ("Πατρώνυμο:", "ΣΤΑΥΡΟΣ", "NAME"),
        ("Ημ. γέννησης:", "11/06/1957", "BIRTH_DATE"), ("ΑΜΚΑ:", pensioner_amka, "AMKA")]
right = [("ΑΦΜ:", pensioner_afm, "AFM"), ("ΑΔΤ:", "ΑΙ 327105", "ADT"), ("Διεύθυνση:", "Μεγάλου Αλεξάνδρου 92", "ADDRESS"),
         ("Τ.Κ. / Πόλη:", "624 30 Σέρρες", None), ("Τηλέφωνο:", "6974 118 362", "PHONE")]
for col, rows in ((LEFT, left), (LEFT + 250, right)):
    y = h - 190
    for label, value, kind in rows:
        c.setFont("Serif", 10)
        c.drawString(col, y, label)
        c.setFont("Serif-Bold", 10)
        c.drawString(col + 78, y, value)
        if kind:
            plant(kind, value, f"a bold run at a fixed offset right of \"{label}\"")
        y -= 15
plant("POSTAL_CODE", "624 30", "a bold run right of \"Τ.Κ. / Πόλη:\", before the town")

text = c.beginText(LEFT, h - 286)
text.setFont("Serif", 10.5)
text.setLeading(14)
for line in ("Αφού λάβαμε υπόψη την αίτηση της 02/04/2025 του ασφαλισμένου Χαραλάμπου Μπαλτατζή",
             "και τα στοιχεία ασφάλισης 11.482 ημερών, απονέμουμε σύνταξη γήρατος από 01/07/2025,",
             "όπως ακολουθεί:"):
    text.textLine(line)
c.drawText(text)
plant("DATE", "02/04/2025", "the paragraph's first line after \"την αίτηση της\"")
plant("NAME", "Χαραλάμπου Μπαλτατζή", "the paragraph in running text after \"του ασφαλισμένου\", the genitive")
plant("DATE", "01/07/2025", "the paragraph's second line after \"γήρατος από\"")

parts = [("Εθνική σύνταξη", 413.84), ("Ανταποδοτική σύνταξη", 706.27), ("Προσαύξηση λόγω τέκνων", 35.00),
         ("Κράτηση υγειονομικής περίθαλψης 6%", -69.37), ("Παρακράτηση φόρου", -58.12)]
y = h - 344
c.setFont("Serif-Bold", 10)
c.drawString(LEFT + 20, y, "Σκέλος")
c.drawRightString(RIGHT - 20, y, "Μηνιαίο ποσό (€)")
c.setLineWidth(0.6)
c.line(LEFT + 20, y - 4, RIGHT - 20, y - 4)
c.setFont("Serif", 10)
net = 0.0
for what, v in parts:
    y -= 15
    c.drawString(LEFT + 20, y, what)
    shown = ("-" if v < 0 else "") + greek_amount(abs(v))
    c.drawRightString(RIGHT - 20, y, shown)
    plant("AMOUNT", shown, f"the parts' table, right-aligned after \"{what}\"")
    net = round(net + v, 2)
c.line(LEFT + 20, y - 5, RIGHT - 20, y - 5)
y -= 18
c.setFont("Serif-Bold", 10)
c.drawString(LEFT + 20, y, "Καθαρό πληρωτέο")
c.drawRightString(RIGHT - 20, y, greek_amount(net))
plant("AMOUNT", greek_amount(net), "the parts' table's net in bold, right-aligned")

y -= 34
c.setFont("Serif", 10.5)
c.drawString(LEFT, y, "Η σύνταξη καταβάλλεται την προτελευταία εργάσιμη ημέρα κάθε μήνα στον λογαριασμό")
c.drawString(LEFT, y - 14, f"με IBAN {account} της Τράπεζας Πειραιώς.")
plant("IBAN", account, "a sentence's second line after \"με IBAN\"")
c.drawString(LEFT, y - 36, "Αναδρομικά ποσά 3.352,24 € θα καταβληθούν εφάπαξ έως 28/11/2025.")
plant("AMOUNT", "3.352,24 €", "running text after \"Αναδρομικά ποσά\"")
plant("DATE", "28/11/2025", "running text after \"εφάπαξ έως\"")

y -= 96
c.drawCentredString(RIGHT - 110, y, "Ο Προϊστάμενος της Διεύθυνσης")
c.setLineWidth(0.4)
c.line(RIGHT - 190, y - 36, RIGHT - 30, y - 36)
c.drawCentredString(RIGHT - 110, y - 50, "Ευάγγελος Κουτσοδήμος")
plant("NAME", "Ευάγγελος Κουτσοδήμος", "centred under the signature line")
c.setFont("Serif", 8)
c.drawString(LEFT, 52, "Πληροφορίες: 1555 · Ενστάσεις εντός 60 ημερών στη Διοικητική Επιτροπή Προσφυγών.")
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
