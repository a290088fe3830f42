#!/usr/bin/env bash
# Makes the documents of this folder: each HTML printed to PDF by weasyprint,
# then scanned as an office scanner does (200 DPI grey, turned 0.4 degree,
# Gaussian noise, a half-pixel blur, JPEG quality 85, put on A4 by img2pdf).
# The invoice's scan is also stored sideways: the page image turned a
# quarter and put on a landscape page, no /Rotate. Needs weasyprint,
# pdftoppm, ImageMagick's convert and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
scan() {  # scan NAME: NAME.pdf to NAME_scanned.pdf, the page images kept in $work
  pdftoppm -r 200 -gray "$here/$1.pdf" "$work/$1"
  pages=()
  for pgm in "$work/$1"-*.pgm; do
    convert "$pgm" -rotate 0.4 -attenuate 0.25 +noise Gaussian -blur 0x0.5 -quality 85 \
      "${pgm%.pgm}.jpg"
    pages+=("${pgm%.pgm}.jpg")
  done
  img2pdf --pagesize A4 "${pages[@]}" -o "$here/$1_scanned.pdf"
}
for name in restored_certificate restored_invoice; do
  weasyprint "$here/$name.html" "$here/$name.pdf"
  scan "$name"
done
sideways=()
for jpg in "$work"/restored_invoice-*.jpg; do
  convert "$jpg" -rotate 90 -quality 85 "${jpg%.jpg}_sideways.jpg"
  sideways+=("${jpg%.jpg}_sideways.jpg")
done
img2pdf --pagesize A4^T "${sideways[@]}" -o "$here/restored_invoice_sideways_scanned.pdf"
