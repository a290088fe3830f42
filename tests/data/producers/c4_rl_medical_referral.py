#!/usr/bin/python3
# A doctor's referral for examinations drawn with the reportlab canvas as a
# clinic's prescribing program prints one: a sans face, the clinic's name,
# address, phone and e-mail at the left of the head and the referral's
# number and date in a bordered box at the right, the patient's particulars
# as a form of boxes with thin black borders, each box a small grey caption
# at its top left and the value under it (surname, given name, father's
# name, birth date, ΑΜΚΑ, insurer, address, phone), the diagnosis and the
# examinations asked for as a numbered list, the amount the patient pays
# right-aligned in a box, and the doctor's name, speciality and ΑΦΜ at the
# foot over the stamp's place; and its planted values.
import json
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

out = sys.argv[1] if len(sys.argv) > 1 else "c4_rl_medical_referral.pdf"
pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
c = canvas.Canvas(out, pagesize=A4, invariant=1)
c.setTitle("Παραπεμπτικό εξετάσεων")
w, h = A4
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


def run(x, y, text, size=9, bold=False, right=False, grey=False):
    c.setFont("Sans-Bold" if bold else "Sans", size)
    c.setFillGray(0.4 if grey else 0)
    (c.drawRightString if right else c.drawString)(x, y, text)
    c.setFillGray(0)


def field(x, y, width, caption, value, bold=False):
    """A bordered box 28 points high with its caption at the top left and
    its value under it."""
    c.setStrokeGray(0)
    c.setLineWidth(0.5)
    c.rect(x, y - 28, width, 28, stroke=1, fill=0)
    run(x + 4, y - 9, caption, 6.5, grey=True)
    run(x + 4, y - 22, value, 9.5, bold)


run(42, h - 48, "ΙΑΤΡΙΚΟ ΚΕΝΤΡΟ ΑΓΙΑΣ ΠΑΡΑΣΚΕΥΗΣ", 12, True)
run(42, h - 62, "Λεωφ. Μεσογείων 402, 153 42 Αγία Παρασκευή", 8.5)
run(42, h - 74, "Τηλ. 210 6019 442 · ραντεβού: info@iatriko-agparaskevis.gr", 8.5)
plant("ADDRESS", "Λεωφ. Μεσογείων 402", "the clinic's head under its name")
plant("POSTAL_CODE", "153 42", "the clinic's head after the street and a comma")
plant("PHONE", "210 6019 442", "the clinic's head after \"Τηλ.\"")
plant("EMAIL", "info@iatriko-agparaskevis.gr", "the clinic's head after \"ραντεβού:\"")
c.setLineWidth(0.8)
c.rect(w - 210, h - 80, 168, 42, stroke=1, fill=0)
run(w - 202, h - 52, "ΠΑΡΑΠΕΜΠΤΙΚΟ", 10, True)
run(w - 202, h - 66, "Αρ. 2025/11/3387", 8.5)
run(w - 50, h - 66, "21/11/2025", 8.5, right=True)
plant("DATE", "21/11/2025", "bordered box at the right, right-aligned after the referral's number")

y = h - 104
run(42, y, "ΣΤΟΙΧΕΙΑ ΑΣΘΕΝΟΥΣ", 9, True)
y -= 6
left, full = 42, w - 84
fields = [[(full * 0.40, "ΕΠΩΝΥΜΟ", "ΚΑΤΣΑΡΟΥ", "NAME"), (full * 0.32, "ΟΝΟΜΑ", "ΠΗΝΕΛΟΠΗ", "NAME"),
           (full * 0.28, "ΠΑΤΡΩΝΥΜΟ", "ΔΙΟΝΥΣΙΟΣ", "NAME")],
          [(full * 0.25, "ΗΜ. ΓΕΝΝΗΣΗΣ", "14/02/1958", "BIRTH_DATE"), (full * 0.35, "Α.Μ.Κ.Α.", "14025801466", "AMKA"),
           (full * 0.40, "ΦΟΡΕΑΣ ΑΣΦΑΛΙΣΗΣ", "ΕΦΚΑ (ΙΚΑ-ΕΤΑΜ)", None)],
          [(full * 0.60, "ΔΙΕΥΘΥΝΣΗ ΚΑΤΟΙΚΙΑΣ", "Αιγαίου Πελάγους 19, 153 41 Αγία Παρασκευή", None),
           (full * 0.40, "ΤΗΛΕΦΩΝΟ", "6993 508 164", "PHONE")]]
for line in fields:
    x = left
    for width, caption, value, kind in line:
        field(x, y, width, caption, value, kind == "NAME")
        if kind:
            plant(kind, value, "a bordered box, the value under its small grey caption")
        x += width
    y -= 28
plant("ADDRESS", "Αιγαίου Πελάγους 19", "a bordered box under its caption, before the postcode")
plant("POSTAL_CODE", "153 41", "a bordered box, after the street and a comma")

y -= 26
run(42, y, "Διάγνωση:", 9, True)
run(110, y, "Υπέρταση αρτηριακή, έλεγχος ρουτίνας (ICD-10: I10)", 9)
y -= 22
run(42, y, "Εξετάσεις που ζητούνται:", 9, True)
for k, what in enumerate(["Γενική αίματος", "Σάκχαρο, ουρία, κρεατινίνη", "Χοληστερίνη ολική, HDL, LDL",
                          "Ηλεκτροκαρδιογράφημα", "Υπερηχογράφημα καρδιάς"], 1):
    y -= 15
    run(60, y, f"{k}. {what}", 9)
y -= 34
c.setLineWidth(0.8)
c.rect(w - 250, y - 10, 208, 26, stroke=1, fill=0)
run(w - 242, y, "Συμμετοχή ασθενούς 15%:", 9, True)
run(w - 50, y, "12,60 €", 9.5, True, right=True)
plant("AMOUNT", "12,60 €", "boxed line right-aligned after its bold label")

y -= 70
run(w - 220, y, "Ο θεράπων ιατρός", 9)
run(w - 220, y - 40, "Δρ. Αλέξιος Γιαννακόπουλος", 9.5, True)
run(w - 220, y - 53, "Παθολόγος · ΑΦΜ 103529672", 8.5)
plant("NAME", "Αλέξιος Γιαννακόπουλος", "signature block after \"Δρ.\", bold")
plant("AFM", "103529672", "signature block after the speciality and \"ΑΦΜ\"")
c.setStrokeGray(0.6)
c.setDash(2, 2)
c.line(w - 220, y - 12, w - 60, y - 12)
c.setDash()
run(42, 56, "Το παραπεμπτικό ισχύει για 30 ημέρες από την έκδοσή του.", 7, grey=True)
c.showPage()
c.save()
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
