#!/usr/bin/python3
# A building manager's notice of the rent and common charges of a block of
# flats for the coming year, laid out with reportlab's platypus: a serif
# face, the manager's office and particulars at the top right, the owner's
# name and ΑΦΜ in a paragraph, the notice in justified paragraphs, the
# tenants in a table with a grid of thin lines and a shaded header (flat,
# tenant's name, ΑΦΜ, mobile, monthly rent right-aligned with "€", the date
# the lease began), the owner's account IBAN for the payments in a boxed
# paragraph, and the place and date with the manager's signature.
import json
import random
import sys

from reportlab.lib import colors
from reportlab.lib.enums import TA_JUSTIFY, TA_RIGHT
from reportlab.lib.pagesizes import A4
from reportlab.lib.styles import ParagraphStyle
from reportlab.lib.units import mm
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.platypus import Paragraph, SimpleDocTemplate, Spacer, Table, TableStyle

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "b_rl_tenancy_notice.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Serif", fonts + "DejaVuSerif.ttf"))
pdfmetrics.registerFont(TTFont("Serif-Bold", fonts + "DejaVuSerif-Bold.ttf"))
rng = random.Random(11904)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


base = ParagraphStyle("base", fontName="Serif", fontSize=9, leading=12)
just = ParagraphStyle("just", parent=base, alignment=TA_JUSTIFY)
bold = ParagraphStyle("bold", parent=base, fontName="Serif-Bold")
right = ParagraphStyle("right", parent=base, alignment=TA_RIGHT)
title = ParagraphStyle("title", parent=base, fontName="Serif-Bold", fontSize=12.5, leading=16)
cell = ParagraphStyle("cell", parent=base, fontSize=8.5, leading=10.5)
cell_r = ParagraphStyle("cell_r", parent=cell, alignment=TA_RIGHT)
grey = colors.HexColor("#808080")

owner_afm, owner_iban = afm(rng), iban(rng)
story = [Paragraph("ΓΡΑΦΕΙΟ ΔΙΑΧΕΙΡΙΣΗΣ ΑΚΙΝΗΤΩΝ ΠΕΤΡΙΔΗ", right),
         Paragraph("Αλεξάνδρας 64, 114 73 Αθήνα · τηλ. 210 6428 315", right),
         Paragraph("info@petridis-akinita.gr", right), Spacer(1, 9 * mm),
         Paragraph("ΕΙΔΟΠΟΙΗΣΗ ΠΡΟΣ ΤΟΥΣ ΜΙΣΘΩΤΕΣ", title), Spacer(1, 3 * mm),
         Paragraph("Πολυκατοικία οδού Κεφαλληνίας 28, 112 57 Αθήνα", bold), Spacer(1, 4 * mm),
         Paragraph(f"Εκ μέρους της ιδιοκτήτριας Ελένης Καραμανλή, Α.Φ.Μ. {owner_afm}, σας γνωρίζουμε ότι "
                   "από την 1η Ιανουαρίου 2026 το μηνιαίο μίσθωμα κάθε διαμερίσματος αναπροσαρμόζεται "
                   "κατά 3% σύμφωνα με τους όρους των μισθωτηρίων. Τα νέα ποσά φαίνονται στον πίνακα "
                   "που ακολουθεί και καταβάλλονται έως την πέμπτη ημέρα κάθε μήνα.", just),
         Spacer(1, 5 * mm)]
plant("ADDRESS", "Αλεξάνδρας 64", "the office's lines at the top right, the street before the postcode")
plant("POSTAL_CODE", "114 73", "the office's lines at the top right, before the town")
plant("PHONE", "210 6428 315", "the office's lines at the top right, after \"τηλ.\"")
plant("EMAIL", "info@petridis-akinita.gr", "a line of its own at the top right")
plant("ADDRESS", "Κεφαλληνίας 28", "a bold line after \"οδού\"")
plant("POSTAL_CODE", "112 57", "a bold line after the street and a comma")
plant("NAME", "Ελένης Καραμανλή", "a justified paragraph, the owner's name in the genitive")
plant("AFM", owner_afm, "a justified paragraph after \"Α.Φ.Μ.\"")
tenants = [("Α1", "Σωτήριος Βασιλάκος", "6932 418 207", 410.00, "01/03/2021"),
           ("Α2", "Μαρία-Ελένη Θεοχάρη", "6977 305 662", 455.00, "15/09/2022"),
           ("Β1", "Δημοσθένης Παπαϊωάννου", "6948 120 934", 480.00, "01/06/2019"),
           ("Β2", "Χρυσούλα Αναγνωστοπούλου", "6985 771 048", 430.00, "01/02/2024"),
           ("Γ1", "Ιωάννης Κυριακόπουλος", "6944 262 519", 520.00, "10/11/2020")]
rows = [[Paragraph(h, ParagraphStyle("h", parent=cell, fontName="Serif-Bold")) for h in
         ["Διαμ.", "Μισθωτής", "Α.Φ.Μ.", "Κινητό", "Νέο μίσθωμα", "Έναρξη μίσθωσης"]]]
for flat, name, mobile, rent, since in tenants:
    tax = afm(rng)
    shown = greek_amount(round(rent * 1.03, 2)) + " €"
    rows.append([Paragraph(flat, cell), Paragraph(name, cell), Paragraph(tax, cell), Paragraph(mobile, cell),
                 Paragraph(shown, cell_r), Paragraph(since, cell)])
    how = "the tenants' table, a gridded cell"
    plant("NAME", name, how + " of the tenant's column")
    plant("AFM", tax, how + " of the ΑΦΜ column")
    plant("PHONE", mobile, how + " of the mobile column")
    plant("AMOUNT", shown, how + ", right-aligned with \"€\"")
    plant("DATE", since, how + " of the lease's first day")
table = Table(rows, colWidths=[15 * mm, 48 * mm, 24 * mm, 26 * mm, 27 * mm, 30 * mm], repeatRows=1)
table.setStyle(TableStyle([("GRID", (0, 0), (-1, -1), 0.4, grey),
                           ("BACKGROUND", (0, 0), (-1, 0), colors.HexColor("#e3e3e3")),
                           ("VALIGN", (0, 0), (-1, -1), "MIDDLE")]))
story += [table, Spacer(1, 6 * mm)]
box = Table([[Paragraph(f"Λογαριασμός κατάθεσης: <b>{owner_iban}</b> (δικαιούχος Ελένη Καραμανλή). "
                        "Στην αιτιολογία γράψτε τον αριθμό του διαμερίσματος.", base)]],
            colWidths=[170 * mm])
box.setStyle(TableStyle([("BOX", (0, 0), (-1, -1), 0.8, colors.black),
                         ("LEFTPADDING", (0, 0), (-1, -1), 6), ("TOPPADDING", (0, 0), (-1, -1), 5),
                         ("BOTTOMPADDING", (0, 0), (-1, -1), 6)]))
plant("IBAN", owner_iban, "a boxed paragraph, bold, after \"Λογαριασμός κατάθεσης:\"")
plant("NAME", "Ελένη Καραμανλή", "a boxed paragraph in parentheses after \"δικαιούχος\"")
story += [box, Spacer(1, 10 * mm), Paragraph("Αθήνα, 28/11/2025", right), Spacer(1, 14 * mm),
          Paragraph("Για το γραφείο διαχείρισης", right), Paragraph("Θεόδωρος Πετρίδης", right)]
plant("DATE", "28/11/2025", "place and date at the right")
plant("NAME", "Θεόδωρος Πετρίδης", "under the signature at the right")
SimpleDocTemplate(out, pagesize=A4, leftMargin=20 * mm, rightMargin=20 * mm, topMargin=18 * mm,
                  bottomMargin=18 * mm, title="Ειδοποίηση προς τους μισθωτές", invariant=1).build(story)
with open(out.replace(".pdf", ".truth.json"), "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
