#!/bin/sh
# Rebuilds the earnings statement, the electricity, phone, water and heating bills
# from their HTML by weasyprint, and their scans as an office scanner makes
# them: 200 DPI grey, turned 0.4 degree, Gaussian noise, 0.5 px blur, JPEG
# quality 85, on A4.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for name in wp_tax_statement wp_power_bill wp_phone_bill wp_water_bill wp_heating_bill; do
  weasyprint "$name.html" "$name.pdf"
  pdftoppm -r 200 -gray "$name.pdf" "$tmp/$name"
  for page in "$tmp/$name"-*.pgm; do
    /usr/bin/convert "$page" -rotate 0.4 -attenuate 0.25 +noise Gaussian -blur 0x0.5 -quality 85 \
      "${page%.pgm}.jpg"
  done
  img2pdf --pagesize A4 "$tmp/$name"-*.jpg -o "${name}_scanned.pdf"
  cp "$name.truth.json" "${name}_scanned.truth.json"
done
