#!/usr/bin/env bash
# Remakes the c9_ documents of this folder by their own programs: a credit
# card's statement with the holder's block at the top as lines without
# labels and the card number whole once, refunds with a leading minus, and a
# block of flats' common charges with headings in two rows, the owners'
# names, phones and ΑΦΜ, from their flat spreadsheets by LibreOffice Calc; a
# citizen's application to a municipality with labels and values on a tab
# stop, and a private agreement for a car's sale in running text, from their
# flat text documents by LibreOffice Writer; an employer's statement of the
# year's earnings in a grid of ruled boxes with small labels above 8 pt
# values, by reportlab's canvas; an electricity bill with the supplier and
# the customer in two columns of the head, the amount due in a large framed
# box and the customer's IBAN for the direct debit, by weasyprint; then
# scans each as an office scanner does (200 DPI grey, turned 0.4 degree,
# noise, blur, JPEG quality 85, put on A4). Needs the Debian packages
# libreoffice-calc-nogui, libreoffice-writer-nogui, python3-reportlab,
# weasyprint, poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" c9_calc_card_statement c9_calc_building_charges -- c9_fodt_application c9_fodt_car_sale
for name in c9_rl_earnings_statement; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
for name in c9_wp_power_bill; do
  /usr/bin/python3 "make_$name.py"
  weasyprint "$name.html" "$name.pdf" 2>/dev/null
done
for name in c9_rl_earnings_statement c9_wp_power_bill; do
  scan_like_paper "$name" "$work"
done
