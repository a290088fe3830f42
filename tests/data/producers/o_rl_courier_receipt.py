#!/usr/bin/python3
# A courier's receipt of a consignment laid out with reportlab's platypus
# as a courier's counter system prints one: a sans face, the courier's name
# and branch over the voucher's number and date, the sender and the
# recipient side by side in a two-column table with a grid of thin grey
# lines (name, street, postcode and town, mobile, the sender's ΑΦΜ), the
# parcels in a table with a shaded header (pieces, weight, dimensions, the
# charge right-aligned), the charges in a small right-hand table (freight,
# cash-on-delivery fee, a discount signed), the cash on delivery with the
# sender's IBAN for its remittance in a boxed paragraph, and the counter
# clerk's and the customer's signature boxes.
import json
import random
import sys

from reportlab.lib import colors
from reportlab.lib.enums import TA_RIGHT
from reportlab.lib.pagesizes import A4
from reportlab.lib.styles import ParagraphStyle
from reportlab.lib.units import mm
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.platypus import Paragraph, SimpleDocTemplate, Spacer, Table, TableStyle

sys.path.insert(0, ".")
from idlist_values import afm, greek_amount, iban  # noqa: E402

out = sys.argv[1] if len(sys.argv) > 1 else "o_rl_courier_receipt.pdf"
fonts = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", fonts + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", fonts + "DejaVuSans-Bold.ttf"))
rng = random.Random(11771)
truth = []


def plant(kind, text, how):
    truth.append({"kind": kind, "text": text, "how": how})


base = ParagraphStyle("base", fontName="Sans", fontSize=8.5, leading=11)
small = ParagraphStyle("small", parent=base, fontSize=7, leading=9, textColor=colors.HexColor("#555555"))
bold = ParagraphStyle("bold", parent=base, fontName="Sans-Bold")
title = ParagraphStyle("title", parent=base, fontName="Sans-Bold", fontSize=14, leading=17)
right = ParagraphStyle("right", parent=base, alignment=TA_RIGHT)
grey = colors.HexColor("#9a9a9a")

sender_afm = afm(rng)
sender_iban = iban(rng)
story = []
head = Table([[Paragraph("ΤΑΧΥΜΕΤΑΦΟΡΙΚΗ ΑΡΓΩ", title),
               Paragraph("ΑΠΟΔΕΙΞΗ ΠΑΡΑΛΑΒΗΣ ΑΠΟΣΤΟΛΗΣ", bold)],
              [Paragraph("Κατάστημα Λάρισας · Παπαναστασίου 40", small),
               Paragraph("Αρ. αποστολής 7740 2215 93 · 03/12/2025 11:42", right)]],
             colWidths=[95 * mm, 85 * mm])
head.setStyle(TableStyle([("VALIGN", (0, 0), (-1, -1), "BOTTOM"),
                          ("LINEBELOW", (0, 1), (-1, 1), 0.5, grey)]))
plant("DATE", "03/12/2025", "head table at the right, after the voucher's number, before the time")
story += [head, Spacer(1, 6 * mm)]

sender = [("Επωνυμία", "ΘΕΣΣΑΛΙΚΑ ΤΥΡΟΚΟΜΕΙΑ Ο.Ε."), ("Υπεύθυνος", "Γρηγόριος Μπαλτάς"),
          ("Οδός", "Ηρώων Πολυτεχνείου 126"), ("Τ.Κ. - Πόλη", "412 22 Λάρισα"),
          ("Κινητό", "6944 318 207"), ("ΑΦΜ", sender_afm)]
recipient = [("Ονοματεπώνυμο", "Ιφιγένεια Δεληγιάννη"), ("Οδός", "Μεγάλου Αλεξάνδρου 17"),
             ("Τ.Κ. - Πόλη", "652 01 Καβάλα"), ("Κινητό", "6973 540 116"),
             ("E-mail", "ifi.deligianni@otenet.gr"), ("Παράδοση", "Κατ' οίκον")]
kinds = {"Υπεύθυνος": "NAME", "Ονοματεπώνυμο": "NAME", "Οδός": "ADDRESS",
         "Κινητό": "PHONE", "ΑΦΜ": "AFM", "E-mail": "EMAIL"}
rows = [[Paragraph("ΑΠΟΣΤΟΛΕΑΣ", bold), "", Paragraph("ΠΑΡΑΛΗΠΤΗΣ", bold), ""]]
for (sl, sv), (rl, rv) in zip(sender, recipient):
    rows.append([Paragraph(sl, small), Paragraph(sv, base), Paragraph(rl, small), Paragraph(rv, base)])
    for side, label, value in [("sender", sl, sv), ("recipient", rl, rv)]:
        how = f"{side}'s particulars, a grey label cell and its value cell in a grid"
        if label in kinds:
            plant(kinds[label], value, how)
        elif label.startswith("Τ.Κ."):
            plant("POSTAL_CODE", value[:6], how + ", the postcode before the town in one cell")
parties = Table(rows, colWidths=[24 * mm, 66 * mm, 26 * mm, 64 * mm])
parties.setStyle(TableStyle([("GRID", (0, 0), (-1, -1), 0.3, grey),
                             ("SPAN", (0, 0), (1, 0)), ("SPAN", (2, 0), (3, 0)),
                             ("BACKGROUND", (0, 0), (-1, 0), colors.HexColor("#eeeeee")),
                             ("VALIGN", (0, 0), (-1, -1), "MIDDLE")]))
story += [parties, Spacer(1, 6 * mm)]

parcels = [("1", "Κιβώτιο τυροκομικών (ψυγείο)", "8,4", "40 x 30 x 30", 12.40),
           ("2", "Κιβώτιο τυροκομικών", "5,1", "30 x 30 x 20", 7.90)]
rows = [["Α/Α", "Περιγραφή", "Βάρος (kg)", "Διαστάσεις (cm)", "Χρέωση"]]
for no, what, weight, size, charge in parcels:
    rows.append([no, what, weight, size, greek_amount(charge)])
    plant("AMOUNT", greek_amount(charge), "parcels table, the charge right-aligned in its cell, "
          "after the dimensions")
table = Table(rows, colWidths=[12 * mm, 72 * mm, 26 * mm, 36 * mm, 34 * mm])
table.setStyle(TableStyle([("FONT", (0, 0), (-1, -1), "Sans", 8.5),
                           ("FONT", (0, 0), (-1, 0), "Sans-Bold", 8),
                           ("BACKGROUND", (0, 0), (-1, 0), colors.HexColor("#dddddd")),
                           ("LINEBELOW", (0, 0), (-1, -1), 0.3, grey),
                           ("ALIGN", (2, 0), (-1, -1), "RIGHT")]))
story += [table, Spacer(1, 5 * mm)]

freight = round(sum(p[-1] for p in parcels), 2)
fee = 2.50
discount = -3.06
vat = round((freight + fee + discount) * 0.24, 2)
total = round(freight + fee + discount + vat, 2)
rows = []
for label, value in [("Μεταφορικά", greek_amount(freight)), ("Τέλος αντικαταβολής", greek_amount(fee)),
                     ("Έκπτωση συμβολαίου 15%", "-" + greek_amount(-discount)),
                     ("ΦΠΑ 24%", greek_amount(vat)), ("Σύνολο χρέωσης", greek_amount(total) + " €")]:
    rows.append([label, value])
    plant("AMOUNT", value, "charges table at the right, the value right-aligned beside its label"
          + (", signed" if value.startswith("-") else ""))
charges = Table(rows, colWidths=[48 * mm, 28 * mm], hAlign="RIGHT")
charges.setStyle(TableStyle([("FONT", (0, 0), (-1, -1), "Sans", 8.5),
                             ("FONT", (0, -1), (-1, -1), "Sans-Bold", 9),
                             ("ALIGN", (1, 0), (1, -1), "RIGHT"),
                             ("LINEABOVE", (0, -1), (-1, -1), 0.6, colors.black)]))
story += [charges, Spacer(1, 6 * mm)]

cod = 148.50
box = Table([[Paragraph(f"<b>Αντικαταβολή: {greek_amount(cod)} €</b> — το ποσό εισπράττεται από τον "
                        f"παραλήπτη και αποδίδεται στον αποστολέα με κατάθεση στον λογαριασμό "
                        f"{sender_iban} εντός τριών εργάσιμων ημερών.", base)]],
            colWidths=[180 * mm])
box.setStyle(TableStyle([("BOX", (0, 0), (-1, -1), 0.6, grey), ("LEFTPADDING", (0, 0), (-1, -1), 6),
                         ("TOPPADDING", (0, 0), (-1, -1), 5), ("BOTTOMPADDING", (0, 0), (-1, -1), 6)]))
plant("AMOUNT", greek_amount(cod) + " €", "boxed paragraph, bold, after \"Αντικαταβολή:\"")
plant("IBAN", sender_iban, "boxed paragraph, inside the sentence, possibly wrapped")
story += [box, Spacer(1, 10 * mm)]

signs = Table([[Paragraph("Ο υπάλληλος παραλαβής", small), Paragraph("Ο αποστολέας", small)],
               [Paragraph("Αθανάσιος Ζιώγας", base), ""]],
              colWidths=[90 * mm, 90 * mm], rowHeights=[None, 18 * mm])
signs.setStyle(TableStyle([("BOX", (0, 0), (0, -1), 0.3, grey), ("BOX", (1, 0), (1, -1), 0.3, grey),
                           ("VALIGN", (0, 1), (-1, 1), "BOTTOM")]))
plant("NAME", "Αθανάσιος Ζιώγας", "signature box, the clerk's name at its foot")
story += [signs, Spacer(1, 6 * mm),
          Paragraph("Εξυπηρέτηση πελατών 2410 623 900 · www.argo-courier.gr · Οι όροι μεταφοράς "
                    "ισχύουν όπως αναγράφονται στην ιστοσελίδα.", small)]
plant("PHONE", "2410 623 900", "small grey closing line, after \"Εξυπηρέτηση πελατών\"")

doc = SimpleDocTemplate(out, pagesize=A4, leftMargin=15 * mm, rightMargin=15 * mm, topMargin=15 * mm,
                        bottomMargin=15 * mm, title="Απόδειξη παραλαβής αποστολής", invariant=1)
doc.build(story)
with open(out.rsplit(".", 1)[0] + ".truth.json", "w", encoding="utf-8") as f:
    json.dump(truth, f, ensure_ascii=False, indent=1)
