#!/usr/bin/env bash
# Remakes the documents of this folder as their programs make them: the
# staff list from its flat spreadsheet by LibreOffice Calc, the payslip by
# reportlab's canvas, the certificates from their HTML by weasyprint; then
# each one scanned as an office scanner scans it ("NAME_scanned.pdf": every
# page rendered at 200 DPI grey, turned 0.4 degree, given noise and a
# half-pixel blur, stored as JPEG quality 85 and put on A4 pages), with the
# planted values of its source. Needs the Debian packages
# libreoffice-calc-nogui, python3-reportlab, weasyprint, poppler-utils,
# imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
/usr/bin/python3 make_calc_staff.py
soffice --headless --convert-to pdf --outdir "$here" calc_staff.fods >/dev/null
/usr/bin/python3 rl_payslip.py rl_payslip.pdf
weasyprint wp_certificate.html wp_certificate.pdf
weasyprint wp_earnings.html wp_earnings.pdf
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for name in calc_staff rl_payslip wp_certificate wp_earnings; do
  pdftoppm -r 200 -gray "$name.pdf" "$work/$name"
  pages=()
  for pgm in "$work/$name"-*.pgm; do
    convert "$pgm" -rotate 0.4 -attenuate 0.25 +noise Gaussian -blur 0x0.5 -quality 85 \
      "${pgm%.pgm}.jpg"
    pages+=("${pgm%.pgm}.jpg")
  done
  img2pdf --pagesize A4 "${pages[@]}" -o "${name}_scanned.pdf"
  cp "$name.truth.json" "${name}_scanned.truth.json"
done
