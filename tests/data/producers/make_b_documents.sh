#!/usr/bin/env bash
# Remakes the b_ documents of this folder by their own programs: a current
# account's statement with debit and credit columns and a running balance
# from its flat spreadsheet by LibreOffice Calc; a contract of employment
# with both parties' particulars in justified paragraphs from its flat text
# document by LibreOffice Writer; a payslip with a two-column header box of
# label runs by reportlab's canvas and a notice to the tenants of a block of
# flats with a gridded table of tenants by reportlab's platypus; an online
# shop's invoice with the buyer's block as a definition list by weasyprint;
# then scans each as an office scanner does (200 DPI grey, turned 0.4
# degree, noise, blur, JPEG quality 85, put on A4). Needs the Debian
# packages libreoffice-calc-nogui, libreoffice-writer-nogui,
# python3-reportlab, weasyprint, poppler-utils, imagemagick, img2pdf and
# fonts-urw-base35.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" b_calc_bank_statement -- b_fodt_employment_contract
for name in b_rl_payslip b_rl_tenancy_notice; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
/usr/bin/python3 make_b_wp_invoice.py
weasyprint b_wp_invoice.html b_wp_invoice.pdf
for name in b_rl_payslip b_rl_tenancy_notice b_wp_invoice; do
  scan_like_paper "$name" "$work"
done
