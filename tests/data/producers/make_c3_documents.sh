#!/usr/bin/env bash
# Remakes the c3_ documents of this folder by their own programs: a list of
# a block's tenants with ΑΦΜ, an IBAN written whole and the rents, and a
# company's current account with a leading minus on debits and a running
# balance in parentheses when negative, from their flat spreadsheets by
# LibreOffice Calc; a request for leave with the particulars in a bordered
# table and the days in a second one, from its flat text document by
# LibreOffice Writer; a loan's yearly statement with signed amounts
# right-aligned under thin grey rules and a shop's card receipt in a
# monospaced column, by reportlab's canvas; a water bill with a coloured
# band, small labels over their values and the IBAN in running text, by
# weasyprint; then scans each as an office scanner does (200 DPI grey,
# turned 0.4 degree, noise, blur, JPEG quality 85, put on A4). Needs the
# Debian packages libreoffice-calc-nogui, libreoffice-writer-nogui,
# python3-reportlab, weasyprint, poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" c3_calc_tenants c3_calc_business_account -- c3_fodt_leave_request
for name in c3_rl_loan_statement c3_rl_card_receipt; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
/usr/bin/python3 make_c3_wp_water_bill.py
weasyprint c3_wp_water_bill.html c3_wp_water_bill.pdf 2>/dev/null
for name in c3_rl_loan_statement c3_rl_card_receipt c3_wp_water_bill; do
  scan_like_paper "$name" "$work"
done
