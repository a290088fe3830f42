#!/usr/bin/python3
"""A one-page certificate closing with a round company stamp and a handwritten
signature beside the signer's printed name, written with reportlab in DejaVu
Sans, and its scan: rendered at 200 DPI grey, turned 0.4 degree, given noise
and a half-pixel blur and stored as JPEG quality 85 (tools/scan_page.cpp),
put on A4 by img2pdf. Writes stamp_signature.pdf, stamp_signature_scanned.pdf
and their .truth.json beside this file. Needs python3-reportlab, pdftoppm,
img2pdf and Leptonica's development files."""
import json
import math
import os
import subprocess
import sys
import tempfile

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

VALUES = [
    ("NAME", "Ελένη Βασιλείου"),
    ("AFM", "094014201"),
    ("AMKA", "12038012345"),
    ("PHONE", "2106543210"),
]


def stamp(c, cx, cy):
    """Two rings, the company's name along the outer ring and the town in the
    middle, as a rubber stamp leaves them."""
    c.saveState()
    c.setLineWidth(1.6)
    c.circle(cx, cy, 52)
    c.setLineWidth(0.9)
    c.circle(cx, cy, 36)
    c.setFont("Bold", 8)
    text = "ΚΑΠΠΑ ΛΟΓΙΣΤΙΚΗ Ι.Κ.Ε. * ΑΘΗΝΑ *"
    step = 360.0 / len(text)
    for i, ch in enumerate(text):
        angle = 90 - i * step
        a = math.radians(angle)
        c.saveState()
        c.translate(cx + 44 * math.cos(a), cy + 44 * math.sin(a))
        c.rotate(angle - 90)
        c.drawCentredString(0, -3, ch)
        c.restoreState()
    c.setFont("Bold", 9)
    c.drawCentredString(cx, cy + 2, "ΛΟΓΙΣΤΗΡΙΟ")
    c.setFont("Sans", 7)
    c.drawCentredString(cx, cy - 9, "ΑΦΜ 800123456")
    c.restoreState()


def signature(c, x, y):
    """A signature of loops and a long stroke, drawn as a pen does."""
    c.saveState()
    c.setLineWidth(1.3)
    c.setLineCap(1)
    p = c.beginPath()
    p.moveTo(x, y)
    p.curveTo(x + 10, y + 30, x + 22, y + 28, x + 18, y + 4)
    p.curveTo(x + 14, y - 14, x + 30, y - 10, x + 38, y + 12)
    p.curveTo(x + 44, y + 30, x + 52, y + 22, x + 50, y + 2)
    p.curveTo(x + 48, y - 12, x + 64, y - 6, x + 72, y + 10)
    p.curveTo(x + 80, y + 26, x + 92, y + 16, x + 96, y)
    p.curveTo(x + 104, y - 16, x + 130, y - 4, x + 150, y + 8)
    c.drawPath(p, stroke=1, fill=0)
    q = c.beginPath()
    q.moveTo(x - 6, y - 10)
    q.curveTo(x + 40, y - 22, x + 100, y - 18, x + 160, y - 6)
    c.drawPath(q, stroke=1, fill=0)
    c.restoreState()


def write(path):
    pdfmetrics.registerFont(TTFont("Sans", FONT))
    pdfmetrics.registerFont(TTFont("Bold", BOLD))
    c = canvas.Canvas(path, pagesize=A4)
    c.setTitle("stamp_signature")
    w, h = A4
    c.setFont("Bold", 14)
    c.drawString(60, h - 80, "ΒΕΒΑΙΩΣΗ ΑΠΑΣΧΟΛΗΣΗΣ")
    c.setFont("Sans", 11)
    lines = [
        "Η εταιρεία ΚΑΠΠΑ ΛΟΓΙΣΤΙΚΗ Ι.Κ.Ε. βεβαιώνει ότι η εργαζόμενη",
        "Ονοματεπώνυμο: Ελένη Βασιλείου",
        "Α.Φ.Μ.: 094014201",
        "Α.Μ.Κ.Α.: 12038012345",
        "Τηλέφωνο: 2106543210",
        "απασχολείται στην εταιρεία με σύμβαση αορίστου χρόνου από 1/3/2019.",
        "Η βεβαίωση χορηγείται για κάθε νόμιμη χρήση.",
    ]
    for i, line in enumerate(lines):
        c.drawString(60, h - 130 - 22 * i, line)
    c.drawString(60, h - 330, "Αθήνα, 12/05/2024")
    c.drawString(330, h - 360, "Για την εταιρεία")
    stamp(c, 130, h - 440)
    signature(c, 330, h - 420)
    c.drawString(330, h - 470, "Ο Διαχειριστής")
    c.showPage()
    c.save()


def truth(path, scanned):
    values = [{"type": t, "text": v, "page": 0} for t, v in VALUES]
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"values": values, "scanned": scanned}, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    native = os.path.join(HERE, "stamp_signature.pdf")
    scanned = os.path.join(HERE, "stamp_signature_scanned.pdf")
    write(native)
    truth(os.path.join(HERE, "stamp_signature.truth.json"), False)
    truth(os.path.join(HERE, "stamp_signature_scanned.truth.json"), True)
    with tempfile.TemporaryDirectory() as d:
        tool = os.path.join(d, "scan_page")
        libs = subprocess.run(["pkg-config", "--cflags", "--libs", "lept"], check=True,
                              capture_output=True, text=True).stdout.split()
        subprocess.run(["g++", "-std=c++20", os.path.join(ROOT, "tools", "scan_page.cpp")] + libs +
                       ["-o", tool], check=True)
        subprocess.run(["pdftoppm", "-r", "200", "-gray", native, os.path.join(d, "p")], check=True)
        pages = sorted(os.path.join(d, f) for f in os.listdir(d) if f.endswith(".pgm"))
        jpgs = []
        for pgm in pages:
            jpg = pgm[:-4] + ".jpg"
            subprocess.run([tool, pgm, jpg, "0.4", "4", "1"], check=True)
            jpgs.append(jpg)
        subprocess.run(["img2pdf", "--pagesize", "A4", "-o", scanned] + jpgs, check=True)


if __name__ == "__main__":
    sys.exit(main())
