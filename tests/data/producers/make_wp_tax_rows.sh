#!/usr/bin/env bash
# Remakes the receipt whose tax offices stand beside labels without a colon
# (a flex row and a two-column table printed from HTML by weasyprint), and
# its scan as an office scanner makes one (200 DPI grey, turned 0.4 degree,
# noise, blur, JPEG quality 85, put on A4). Needs the Debian packages
# weasyprint, poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
weasyprint wp_tax_rows.html wp_tax_rows.pdf
pdftoppm -r 200 -gray wp_tax_rows.pdf "$work/page"
pages=()
for pgm in "$work"/page-*.pgm; do
  convert "$pgm" -rotate 0.4 -attenuate 0.25 +noise Gaussian -blur 0x0.5 -quality 85 "${pgm%.pgm}.jpg"
  pages+=("${pgm%.pgm}.jpg")
done
img2pdf --pagesize A4 "${pages[@]}" -o wp_tax_rows_scanned.pdf
cp wp_tax_rows.truth.json wp_tax_rows_scanned.truth.json
