#!/bin/sh
# Writes v_staff_roll.fodt and its planted values, rebuilds v_staff_roll.pdf
# from it with LibreOffice Writer, and its scan as an office scanner makes
# one: 200 DPI grey, turned 0.4 degree, Gaussian noise, 0.5 px blur, JPEG
# quality 85, one A4 page per image.
set -eu
cd "$(dirname "$0")"
python3 v_staff_roll.py
soffice --headless --convert-to pdf --outdir . v_staff_roll.fodt >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pdftoppm -r 200 -gray v_staff_roll.pdf "$tmp/page"
for page in "$tmp"/page-*.pgm; do
  /usr/bin/convert "$page" -rotate 0.4 -attenuate 0.25 +noise Gaussian -blur 0x0.5 -quality 85 \
    "${page%.pgm}.jpg"
done
img2pdf --pagesize A4 "$tmp"/page-*.jpg -o v_staff_roll_scanned.pdf
cp v_staff_roll.truth.json v_staff_roll_scanned.truth.json
