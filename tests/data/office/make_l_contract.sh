#!/bin/sh
# Rebuilds l_contract.pdf from l_contract.fodt with LibreOffice Writer, and its
# scan as an office scanner makes one: 200 DPI grey, turned 0.4 degree,
# Gaussian noise, 0.5 px blur, JPEG quality 85, one A4 page per image.
set -eu
cd "$(dirname "$0")"
soffice --headless --convert-to pdf --outdir . l_contract.fodt >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pdftoppm -r 200 -gray l_contract.pdf "$tmp/page"
for page in "$tmp"/page-*.pgm; do
  /usr/bin/convert "$page" -rotate 0.4 -attenuate 0.25 +noise Gaussian -blur 0x0.5 -quality 85 \
    "${page%.pgm}.jpg"
done
img2pdf --pagesize A4 "$tmp"/page-*.jpg -o l_contract_scanned.pdf
cp l_contract.truth.json l_contract_scanned.truth.json
