#!/usr/bin/python3
"""A one-page notice written as HTML and printed by weasyprint: a municipal
office's certificate closing with an oval blue stamp drawn in SVG (the
office's name set letter by letter round the oval, its ΑΦΜ and the town in
two straight lines inside it), a flourished signature in dark blue ink
drawn over the signer's line, and the signer's printed name. Its scan:
rendered at 200 DPI grey, turned 0.6 degree, given noise and a half-pixel
blur and stored as JPEG quality 85 (tools/scan_page.cpp), put on A4 by
img2pdf. Writes blue_stamp_notice.pdf, blue_stamp_notice_scanned.pdf and
their .truth.json beside this file. Needs weasyprint, pdftoppm, img2pdf and
Leptonica's development files."""
import json
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))

VALUES = [
    ("NAME", "Γεώργιος Παπαδημητρίου"),
    ("AFM", "123456783"),
    ("ADT", "ΑΚ 482913"),
    ("ADDRESS", "Ερμού 48"),
]
STAMP_NAME = "ΔΗΜΟΣ ΚΑΛΛΙΘΕΑΣ · ΔΙΕΥΘΥΝΣΗ ΔΗΜΟΤΙΚΗΣ ΚΑΤΑΣΤΑΣΗΣ · "
STAMP_AFM = "ΑΦΜ 090025537"


def stamp_svg():
    """An oval stamp, 170 x 110 px of the page (1 px = 0.75 pt), two rings,
    the office's name round the outer one, two lines inside."""
    cx, cy, rx, ry = 95, 62, 88, 56
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="190" height="124" '
        'viewBox="0 0 190 124">',
        f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="none" stroke="#1f3fa6" '
        'stroke-width="2.2"/>',
        f'<ellipse cx="{cx}" cy="{cy}" rx="{rx - 20}" ry="{ry - 19}" fill="none" '
        'stroke="#1f3fa6" stroke-width="1.2"/>',
    ]
    n = len(STAMP_NAME)
    for i, ch in enumerate(STAMP_NAME):
        t = 2 * math.pi * i / n - math.pi / 2
        x = cx + (rx - 10) * math.cos(t)
        y = cy + (ry - 9.5) * math.sin(t)
        # The letter upright to the ring: its foot towards the centre.
        angle = math.degrees(t) + 90
        parts.append(
            f'<text x="0" y="0" transform="translate({x:.2f},{y:.2f}) rotate({angle:.2f})" '
            'font-family="DejaVu Sans" font-weight="bold" font-size="8.5" fill="#1f3fa6" '
            f'text-anchor="middle" dominant-baseline="middle">{ch}</text>')
    parts.append(f'<text x="{cx}" y="{cy - 3}" font-family="DejaVu Sans" font-size="8" '
                 'fill="#1f3fa6" text-anchor="middle">Ο ΠΡΟΪΣΤΑΜΕΝΟΣ</text>')
    parts.append(f'<text x="{cx}" y="{cy + 9}" font-family="DejaVu Sans" font-size="7.5" '
                 f'fill="#1f3fa6" text-anchor="middle">{STAMP_AFM}</text>')
    parts.append("</svg>")
    return "\n".join(parts)


def signature_svg():
    """A flourish: a tall first letter, a run of small loops, a long stroke
    back under them, as a pen writes it fast."""
    d = ("M 6 58 C 14 6, 30 4, 26 40 C 24 60, 12 66, 20 44 "
         "C 30 22, 44 30, 46 46 C 48 56, 56 30, 64 40 C 70 50, 74 30, 82 38 "
         "C 90 46, 96 28, 104 36 C 112 44, 120 24, 132 30 C 150 38, 170 20, 196 18")
    u = "M 10 70 C 60 56, 140 62, 206 48"
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="212" height="80" '
            'viewBox="0 0 212 80">'
            f'<path d="{d}" fill="none" stroke="#14246b" stroke-width="1.8" '
            'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{u}" fill="none" stroke="#14246b" stroke-width="1.4" '
            'stroke-linecap="round"/></svg>')


HTML = """<!DOCTYPE html>
<html lang="el"><head><meta charset="utf-8"><style>
@page {{ size: A4; margin: 22mm 20mm; }}
body {{ font-family: "DejaVu Serif"; font-size: 11pt; line-height: 1.5; }}
h1 {{ font-size: 15pt; text-align: center; letter-spacing: 1px; }}
td {{ padding: 2px 8px 2px 0; }}
.sign {{ margin-top: 18mm; display: flex; justify-content: space-between; }}
.signer {{ width: 80mm; text-align: center; }}
</style></head><body>
<p>ΔΗΜΟΣ ΚΑΛΛΙΘΕΑΣ<br>Διεύθυνση Δημοτικής Κατάστασης</p>
<h1>ΠΙΣΤΟΠΟΙΗΤΙΚΟ ΜΟΝΙΜΗΣ ΚΑΤΟΙΚΙΑΣ</h1>
<p>Πιστοποιείται ότι ο/η κάτωθι είναι δημότης του Δήμου και κατοικεί μόνιμα
στη διεύθυνση που αναγράφεται.</p>
<table>
<tr><td>Ονοματεπώνυμο:</td><td>{NAME}</td></tr>
<tr><td>Α.Φ.Μ.:</td><td>{AFM}</td></tr>
<tr><td>Αρ. Δελτίου Ταυτότητας:</td><td>{ADT}</td></tr>
<tr><td>Διεύθυνση κατοικίας:</td><td>{ADDRESS}, Καλλιθέα</td></tr>
</table>
<p>Το πιστοποιητικό χορηγείται για κάθε νόμιμη χρήση.</p>
<p>Καλλιθέα, 3 Μαρτίου 2025</p>
<div class="sign">
<div class="signer">{STAMP}</div>
<div class="signer">Για τον Δήμαρχο<br>{SIGNATURE}<br>Ο Προϊστάμενος Τμήματος</div>
</div>
</body></html>
"""


def truth(path, scanned):
    values = [{"type": t, "text": v, "page": 0} for t, v in VALUES]
    # The office's own ΑΦΜ, printed inside the stamp, is a value too.
    values.append({"type": "AFM", "text": STAMP_AFM.split()[1], "page": 0, "how": "in the stamp"})
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"values": values, "scanned": scanned}, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    native = os.path.join(HERE, "blue_stamp_notice.pdf")
    scanned = os.path.join(HERE, "blue_stamp_notice_scanned.pdf")
    fields = dict(VALUES)
    with tempfile.TemporaryDirectory() as d:
        html = os.path.join(d, "notice.html")
        with open(html, "w", encoding="utf-8") as f:
            f.write(HTML.format(NAME=fields["NAME"], AFM=fields["AFM"], ADT=fields["ADT"],
                                ADDRESS=fields["ADDRESS"], STAMP=stamp_svg(),
                                SIGNATURE=signature_svg()))
        subprocess.run(["weasyprint", html, native], check=True)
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
            subprocess.run([tool, pgm, jpg, "0.6", "4", "7"], check=True)
            jpgs.append(jpg)
        subprocess.run(["img2pdf", "--pagesize", "A4", "-o", scanned] + jpgs, check=True)
    truth(os.path.join(HERE, "blue_stamp_notice.truth.json"), False)
    truth(os.path.join(HERE, "blue_stamp_notice_scanned.truth.json"), True)


if __name__ == "__main__":
    sys.exit(main())
