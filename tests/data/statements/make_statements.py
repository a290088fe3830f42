#!/usr/bin/env python3
"""Writes the word-processor documents of this folder as flat ODF text (.fodt)
with their planted values (.truth.json), as an office clerk lays them out:
label and value at tab stops, a bordered table of movements (date,
description, amount) with headers at the left of their cells, amounts right
aligned, debits with a leading minus, descriptions that wrap in their cell.

  make_statements.py            writes every .fodt and .truth.json here
  make_statements.py --pdf      also exports each to PDF (soffice) and scans it

A scan is made as an office scanner makes one: 200 DPI grey, turned 0.4
degree, Gaussian noise, a light blur, JPEG quality 85, placed on A4.
"""
import json, math, os, random, struct, subprocess, sys, tempfile, zlib
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
 <style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
</office:font-face-decls>
<office:styles>
 <style:default-style style:family="paragraph">
  <style:paragraph-properties fo:margin-top="0cm" fo:margin-bottom="0.1cm"/>
  <style:text-properties style:font-name="Liberation Sans" fo:font-size="10pt" fo:language="el" fo:country="GR"/>
 </style:default-style>
</office:styles>
<office:automatic-styles>
 <style:page-layout style:name="pm1">
  <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-top="2cm"
   fo:margin-bottom="2cm" fo:margin-left="2.2cm" fo:margin-right="2.2cm"/>
 </style:page-layout>
 <style:style style:name="Title" style:family="paragraph">
  <style:paragraph-properties fo:margin-bottom="0.4cm"/>
  <style:text-properties fo:font-size="13pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="Field" style:family="paragraph">
  <style:paragraph-properties>
   <style:tab-stops><style:tab-stop style:position="4cm"/></style:tab-stops>
  </style:paragraph-properties>
 </style:style>
 <style:style style:name="RightTab" style:family="paragraph">
  <style:paragraph-properties fo:margin-top="0.4cm">
   <style:tab-stops><style:tab-stop style:position="16.6cm" style:type="right"/></style:tab-stops>
  </style:paragraph-properties>
 </style:style>
 <style:style style:name="TwoTabs" style:family="paragraph">
  <style:paragraph-properties>
   <style:tab-stops><style:tab-stop style:position="11cm" style:type="right"/>
    <style:tab-stop style:position="16.6cm" style:type="right"/></style:tab-stops>
  </style:paragraph-properties>
 </style:style>
 <style:style style:name="Bold" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="Tbl" style:family="table">
  <style:table-properties style:width="16.6cm" table:align="left"/>
 </style:style>
 <style:style style:name="ColA" style:family="table-column"><style:table-column-properties style:column-width="4.2cm"/></style:style>
 <style:style style:name="ColB" style:family="table-column"><style:table-column-properties style:column-width="7.4cm"/></style:style>
 <style:style style:name="ColC" style:family="table-column"><style:table-column-properties style:column-width="5cm"/></style:style>
 <style:style style:name="Cell" style:family="table-cell">
  <style:table-cell-properties fo:padding="0.08cm" fo:border="0.5pt solid #000000"/>
 </style:style>
 <style:style style:name="Head" style:family="paragraph"><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="Num" style:family="paragraph"><style:paragraph-properties fo:text-align="end"/></style:style>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/></office:master-styles>
<office:body><office:text>
"""
TAIL = "</office:text></office:body></office:document>\n"

GIVEN = ["ΙΩΑΝΝΗΣ", "ΕΛΕΝΗ", "ΧΡΗΣΤΟΣ", "ΣΟΦΙΑ", "ΑΘΑΝΑΣΙΟΣ", "ΔΕΣΠΟΙΝΑ", "ΜΙΧΑΗΛ", "ΑΝΝΑ",
         "ΠΕΤΡΟΣ", "ΚΑΤΕΡΙΝΑ", "ΓΕΩΡΓΙΟΣ", "ΒΑΣΙΛΙΚΗ", "ΝΙΚΟΛΑΟΣ", "ΔΗΜΗΤΡΑ", "ΚΩΝΣΤΑΝΤΙΝΟΣ",
         "ΑΙΚΑΤΕΡΙΝΗ", "ΠΑΝΑΓΙΩΤΗΣ", "ΕΥΑΓΓΕΛΙΑ", "ΣΤΑΥΡΟΣ", "ΧΡΥΣΟΥΛΑ"]
SURNAMES = ["ΠΑΠΑΝΙΚΟΛΑΟΥ", "ΒΛΑΧΟΥ", "ΣΠΥΡΟΠΟΥΛΟΣ", "ΑΝΤΩΝΙΑΔΟΥ", "ΚΑΡΑΜΑΝΛΗΣ", "ΜΑΥΡΙΔΟΥ",
            "ΖΑΦΕΙΡΙΟΥ", "ΓΕΩΡΓΑΚΟΠΟΥΛΟΥ", "ΘΕΟΔΩΡΟΥ", "ΛΙΑΚΟΥ", "ΧΑΤΖΗΓΕΩΡΓΙΟΥ", "ΣΑΡΡΗ",
            "ΔΡΟΣΟΣ", "ΚΟΥΤΣΟΥΚΗ", "ΑΛΕΞΙΟΥ", "ΠΑΠΑΔΑΚΗ", "ΤΣΙΑΡΑΣ", "ΜΠΟΥΡΑ", "ΡΗΓΑΣ", "ΦΩΤΙΟΥ"]
TRANSFERS = ["ΜΕΤΑΦΟΡΑ ΠΡΟΣ", "ΕΜΒΑΣΜΑ ΑΠΟ", "ΠΛΗΡΩΜΗ ΣΕ"]
PLAIN = ["ΠΛΗΡΩΜΗ ΛΟΓΑΡΙΑΣΜΟΥ ΥΔΡΕΥΣΗΣ", "ΑΝΑΛΗΨΗ ΑΤΜ ΚΑΤΑΣΤΗΜΑ ΠΑΤΗΣΙΩΝ", "ΑΓΟΡΑ POS ΦΑΡΜΑΚΕΙΟ",
         "ΠΡΟΜΗΘΕΙΑ ΤΗΡΗΣΗΣ ΛΟΓΑΡΙΑΣΜΟΥ", "ΤΟΚΟΙ ΠΕΡΙΟΔΟΥ", "ΠΑΓΙΑ ΕΝΤΟΛΗ ΣΤΑΘΕΡΗΣ ΤΗΛΕΦΩΝΙΑΣ",
         "ΜΙΣΘΟΔΟΣΙΑ ΜΗΝΟΣ", "ΑΓΟΡΑ POS ΠΡΑΤΗΡΙΟ ΚΑΥΣΙΜΩΝ"]


def money(cents):
    whole, frac = divmod(abs(cents), 100)
    groups = []
    while True:
        whole, part = divmod(whole, 1000)
        groups.append(part)
        if whole == 0:
            break
    text = ".".join([str(groups[-1])] + ["%03d" % g for g in reversed(groups[:-1])])
    return "%s,%02d" % (text, frac)


def p(style, content):
    return '<text:p text:style-name="%s">%s</text:p>\n' % (style, content)


def cell(content):
    return '<table:table-cell table:style-name="Cell" office:value-type="string">%s</table:table-cell>\n' % content


def statement(name, rows, debit, seed):
    """A statement of `rows` movements; debit(i) says whether row i is a debit."""
    rnd = random.Random(seed)
    truth = []
    body = [p("Title", "ΚΑΤΑΣΤΑΣΗ ΚΙΝΗΣΕΩΝ ΛΟΓΑΡΙΑΣΜΟΥ")]
    holder = "ΕΥΤΥΧΙΑ ΣΤΑΜΑΤΟΠΟΥΛΟΥ"
    body.append(p("Field", 'Δικαιούχος:<text:tab/><text:span text:style-name="Bold">%s</text:span>' % holder))
    truth.append({"kind": "NAME", "text": holder, "how": "tab after label, bold capitals"})
    iban = "GR16 0110 1250 0000 0001 2300 695"
    body.append(p("Field", "IBAN:<text:tab/>%s" % iban))
    truth.append({"kind": "IBAN", "text": iban, "how": "tab after label"})
    body.append('<table:table table:name="Movements" table:style-name="Tbl">\n'
                '<table:table-column table:style-name="ColA"/><table:table-column table:style-name="ColB"/>'
                '<table:table-column table:style-name="ColC"/>\n')
    # The heading row repeats on every page, as the word processor's table
    # sets it by default.
    body.append("<table:table-header-rows><table:table-row>" + cell(p("Head", "Ημερομηνία")) +
                cell(p("Head", "Περιγραφή")) + cell(p("Head", "Ποσό (€)")) +
                "</table:table-row></table:table-header-rows>\n")
    balance = 250000
    for i in range(rows):
        day = 1 + (i * 28) // max(rows, 1)
        date = "%02d/%02d/2025" % (day, 3 + i * 28 // (28 * max(rows, 1)))
        cents = rnd.randrange(1500, 260000)
        if i % 3 == 1 or rows <= 17 and i % 2 == 0:
            person = "%s %s" % (GIVEN[i % len(GIVEN)], SURNAMES[(i * 7) % len(SURNAMES)])
            description = "%s %s" % (TRANSFERS[i % len(TRANSFERS)], person)
            truth_person = person
        else:
            description = PLAIN[i % len(PLAIN)]
            truth_person = None
        sign = "-" if debit(i) else ""
        balance += -cents if debit(i) else cents
        body.append("<table:table-row>" + cell(p("Standard", date)) + cell(p("Standard", escape(description))) +
                    cell(p("Num", sign + money(cents))) + "</table:table-row>\n")
        truth.append({"kind": "DATE", "text": date, "how": "table cell"})
        if truth_person:
            truth.append({"kind": "NAME", "text": truth_person,
                          "how": "table cell after a transfer word, capitals, may wrap"})
        truth.append({"kind": "AMOUNT", "text": money(cents),
                      "how": "table cell, no currency sign, right-aligned" + (", debit" if sign else "")})
    body.append("</table:table>\n")
    closing = money(abs(balance))
    body.append(p("RightTab", "Νέο υπόλοιπο:<text:tab/>%s\u00a0€" % closing))
    truth.append({"kind": "AMOUNT", "text": closing + " €", "how": "far right tab stop after label, no-break space"})
    return name, body, truth


def payslip():
    truth = []
    body = [p("Title", "ΕΚΚΑΘΑΡΙΣΤΙΚΟ ΑΠΟΔΟΧΩΝ ΜΗΝΟΣ ΙΟΥΝΙΟΥ 2025")]
    body.append(p("Field", "Α.Φ.Μ.:<text:tab/>094014249"))
    truth.append({"kind": "AFM", "text": "094014249", "how": "tab after label"})
    body.append(p("Field", "Δ.Ο.Υ.:<text:tab/>ΚΗΦΙΣΙΑΣ"))
    truth.append({"kind": "TAX_OFFICE", "text": "ΚΗΦΙΣΙΑΣ", "how": "tab after label"})
    body.append(p("Field", "Ονοματεπώνυμο:<text:tab/>ΑΝΔΡΕΑΣ ΚΥΡΙΑΚΟΠΟΥΛΟΣ"))
    truth.append({"kind": "NAME", "text": "ΑΝΔΡΕΑΣ ΚΥΡΙΑΚΟΠΟΥΛΟΣ", "how": "tab after label, capitals"})
    body.append(p("RightTab", "Μικτές αποδοχές:<text:tab/>21.480,00\u00a0€"))
    truth.append({"kind": "AMOUNT", "text": "21.480,00 €", "how": "far right tab stop after label"})
    body.append(p("Field", "Καθαρές αποδοχές:<text:tab/>18.258,68\u00a0€"))
    truth.append({"kind": "AMOUNT", "text": "18.258,68 €", "how": "tab after label, no space"})
    body.append(p("TwoTabs", "Καθαρό πληρωτέο <text:tab/>465,33 <text:tab/>€"))
    truth.append({"kind": "AMOUNT", "text": "465,33 €", "how": "amount at a right tab, € alone at a farther tab"})
    return "payslip_tabs", body, truth


def documents():
    yield statement("statement_17", 17, lambda i: i % 2 == 1, 17)
    yield statement("statement_40", 40, lambda i: False, 40)
    yield statement("statement_40_debits", 40, lambda i: i % 2 == 1, 40)
    yield payslip()


def png(path, w, h, rows):
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def read_pgm(path):
    data = open(path, "rb").read()
    parts, pos = [], 0
    while len(parts) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        parts.append(data[pos:end])
        pos = end
    w, h = int(parts[1]), int(parts[2])
    return w, h, data[pos + 1:pos + 1 + w * h]


def scan(pdf, out):
    """Each page at 200 DPI grey, turned 0.4 degree clockwise on a grown white
    canvas, noise of sigma 0.25 * 255 * 0.1, a 3x3 blur of radius 0.5, then
    JPEG quality 85 and A4."""
    rnd = random.Random(7)
    with tempfile.TemporaryDirectory() as d:
        subprocess.run(["pdftoppm", "-r", "200", "-gray", pdf, os.path.join(d, "p")], check=True)
        pages = sorted(f for f in os.listdir(d) if f.endswith(".pgm"))
        jpgs = []
        for n, f in enumerate(pages):
            w, h, px = read_pgm(os.path.join(d, f))
            a = math.radians(0.4)
            c, s = math.cos(a), math.sin(a)
            W, H = int(w * c + h * s) + 1, int(w * s + h * c) + 1
            cx, cy, CX, CY = w / 2, h / 2, W / 2, H / 2
            turned = []
            for y in range(H):
                row = bytearray(W)
                dy = y - CY
                for x in range(W):
                    dx = x - CX
                    sx, sy = c * dx + s * dy + cx, -s * dx + c * dy + cy
                    ix, iy = int(math.floor(sx)), int(math.floor(sy))
                    if 0 <= ix < w - 1 and 0 <= iy < h - 1:
                        fx, fy = sx - ix, sy - iy
                        k = iy * w + ix
                        v = (px[k] * (1 - fx) + px[k + 1] * fx) * (1 - fy) + \
                            (px[k + w] * (1 - fx) + px[k + w + 1] * fx) * fy
                    else:
                        v = 255
                    row[x] = int(v)
                turned.append(row)
            blurred = []
            wts = (0.0625, 0.125, 0.0625, 0.125, 0.25, 0.125, 0.0625, 0.125, 0.0625)
            for y in range(H):
                row = bytearray(W)
                up, mid, dn = turned[max(0, y - 1)], turned[y], turned[min(H - 1, y + 1)]
                for x in range(W):
                    l, r = max(0, x - 1), min(W - 1, x + 1)
                    v = (up[l] + 2 * up[x] + up[r] + 2 * mid[l] + 4 * mid[x] + 2 * mid[r] +
                         dn[l] + 2 * dn[x] + dn[r]) / 16 + rnd.gauss(0, 6.4)
                    row[x] = 0 if v < 0 else 255 if v > 255 else int(v)
                blurred.append(row)
            page_png = os.path.join(d, "t%03d.png" % n)
            png(page_png, W, H, blurred)
            one = os.path.join(d, "t%03d.pdf" % n)
            subprocess.run(["img2pdf", "--imgsize", "200dpi", "-o", one, page_png], check=True)
            subprocess.run(["pdftoppm", "-r", "200", "-gray", "-jpeg", "-jpegopt", "quality=85", one,
                            os.path.join(d, "j%03d" % n)], check=True)
            jpgs += sorted(os.path.join(d, g) for g in os.listdir(d) if g.startswith("j%03d" % n))
        subprocess.run(["img2pdf", "--pagesize", "A4", "-o", out] + jpgs, check=True)


def main():
    export = "--pdf" in sys.argv
    for name, body, truth in documents():
        fodt = os.path.join(HERE, name + ".fodt")
        with open(fodt, "w", encoding="utf-8") as f:
            f.write(HEAD + "".join(body) + TAIL)
        with open(os.path.join(HERE, name + ".truth.json"), "w", encoding="utf-8") as f:
            json.dump(truth, f, ensure_ascii=False, indent=1)
        if export:
            subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", HERE, fodt], check=True,
                           stdout=subprocess.DEVNULL)
            scanned = os.path.join(HERE, name + "_scanned.pdf")
            scan(os.path.join(HERE, name + ".pdf"), scanned)
            with open(os.path.join(HERE, name + "_scanned.truth.json"), "w", encoding="utf-8") as f:
                json.dump(truth, f, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    main()
