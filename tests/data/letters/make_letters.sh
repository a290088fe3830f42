#!/bin/sh
# Prints the HTML pages of this folder to PDF with weasyprint, and scans each
# as an office scanner does: 200 DPI grey, turned 0.4 degree, Gaussian
# noise, 0.5 px blur, JPEG quality 85, one A4 page per image. Needs
# weasyprint, pdftoppm, ImageMagick and img2pdf.
set -eu
cd "$(dirname "$0")"
for html in *.html; do
  name="${html%.html}"
  weasyprint "$html" "$name.pdf"
  tmp=$(mktemp -d)
  pdftoppm -r 200 -gray "$name.pdf" "$tmp/page"
  for page in "$tmp"/page-*.pgm; do
    /usr/bin/convert "$page" -rotate 0.4 -attenuate 0.25 +noise Gaussian -blur 0x0.5 -quality 85 \
      "${page%.pgm}.jpg"
  done
  img2pdf --pagesize A4 "$tmp"/page-*.jpg -o "${name}_scanned.pdf"
  rm -rf "$tmp"
  cp "$name.truth.json" "${name}_scanned.truth.json"
done
