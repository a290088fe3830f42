#!/bin/sh
# Rebuilds m_instalments.pdf from m_instalments.fodt with LibreOffice Writer, and its
# scan as an office scanner makes one: 200 DPI grey, turned 0.4 degree,
# Gaussian noise, 0.5 px blur, JPEG quality 85, one A4 page per image.
set -eu
cd "$(dirname "$0")"
soffice --headless --convert-to pdf --outdir . m_instalments.fodt >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pdftoppm -r 200 -gray m_instalments.pdf "$tmp/page"
for page in "$tmp"/page-*.pgm; do
  /usr/bin/convert "$page" -rotate 0.4 -attenuate 0.25 +noise Gaussian -blur 0x0.5 -quality 85 \
    "${page%.pgm}.jpg"
done
img2pdf --pagesize A4 "$tmp"/page-*.jpg -o m_instalments_scanned.pdf
cp m_instalments.truth.json m_instalments_scanned.truth.json
