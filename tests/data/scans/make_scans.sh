#!/usr/bin/env bash
# Makes the printed and scanned test pages of this folder from their HTML:
# printed to PDF by Qt's rich-text engine (tools/print_html.cpp), each page
# rendered at 200 DPI grey, turned 0.4 degree, given noise and a half-pixel
# blur and stored as JPEG quality 85 (tools/scan_page.cpp), then put on A4
# pages by img2pdf; each page is also fed askew, turned 2.5 degrees
# ("NAME_askew_scanned.pdf", the same planted values). Run from anywhere; needs pdftoppm, img2pdf, Qt 6 and
# Leptonica's development files.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -fPIC "$root/tools/print_html.cpp" $(pkg-config --cflags --libs Qt6Gui) \
  -o "$work/print_html"
g++ -std=c++20 "$root/tools/scan_page.cpp" $(pkg-config --cflags --libs lept) -o "$work/scan_page"
for html in "$here"/*.html; do
  name="$(basename "$html" .html)"
  QT_QPA_PLATFORM=offscreen "$work/print_html" "$html" "$here/$name.pdf"
  pdftoppm -r 200 -gray "$here/$name.pdf" "$work/$name"
  pages=()
  for pgm in "$work/$name"-*.pgm; do
    "$work/scan_page" "$pgm" "${pgm%.pgm}.jpg" 0.4 4 1
    pages+=("${pgm%.pgm}.jpg")
  done
  img2pdf --pagesize A4 "${pages[@]}" -o "$here/${name}_scanned.pdf"
  askew=()
  for pgm in "$work/$name"-*.pgm; do
    "$work/scan_page" "$pgm" "${pgm%.pgm}_askew.jpg" 2.5 4 1
    askew+=("${pgm%.pgm}_askew.jpg")
  done
  img2pdf --pagesize A4 "${askew[@]}" -o "$here/${name}_askew_scanned.pdf"
  cp "$here/${name}_scanned.truth.json" "$here/${name}_askew_scanned.truth.json"
done
# The card statement is drawn by reportlab (card_statement.py) and scanned as
# the office scanner does: 200 DPI grey, turned 0.4 degree, noise, blur, JPEG.
/usr/bin/python3 "$here/card_statement.py"
pdftoppm -r 200 -gray "$here/card_statement.pdf" "$work/card_statement"
convert "$work/card_statement-1.pgm" -rotate 0.4 -attenuate 0.25 +noise Gaussian -blur 0x0.5 \
  -quality 85 "$work/card_statement-1.jpg"
img2pdf --pagesize A4 "$work/card_statement-1.jpg" -o "$here/card_statement_scanned.pdf"
cp "$here/card_statement.truth.json" "$here/card_statement_scanned.truth.json"
# The transfer statement is printed from HTML by weasyprint
# (transfer_statement.py) and scanned the same way, with the noise drawn
# from seed 1: its bold capitals come out partly in Latin look-alikes.
/usr/bin/python3 "$here/transfer_statement.py"
pdftoppm -r 200 -gray "$here/transfer_statement.pdf" "$work/transfer_statement"
convert "$work/transfer_statement-1.pgm" -seed 1 -rotate 0.4 -attenuate 0.25 +noise Gaussian \
  -blur 0x0.5 -quality 85 "$work/transfer_statement-1.jpg"
img2pdf --pagesize A4 "$work/transfer_statement-1.jpg" -o "$here/transfer_statement_scanned.pdf"
cp "$here/transfer_statement.truth.json" "$here/transfer_statement_scanned.truth.json"
