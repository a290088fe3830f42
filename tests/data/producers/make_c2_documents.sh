#!/usr/bin/env bash
# Remakes the c2_ documents of this folder by their own programs: a credit
# card's statement with a signed amount column (a trailing minus on credits)
# and a running balance and a payroll list with ΑΦΜ and ΑΜΚΑ columns, from
# their flat spreadsheets by LibreOffice Calc; a solemn declaration with the
# particulars in running text, from its flat text document by LibreOffice
# Writer; a payslip with its values under small labels in a grey band and
# signed amounts right-aligned by reportlab's canvas; a certificate of
# residence with bordered label and value cells and an address under its
# label by weasyprint; then scans each as an office scanner does (200 DPI
# grey, turned 0.4 degree, noise, blur, JPEG quality 85, put on A4). Needs
# the Debian packages libreoffice-calc-nogui, libreoffice-writer-nogui,
# python3-reportlab, weasyprint, poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" c2_calc_card_statement c2_calc_payroll -- c2_fodt_declaration
/usr/bin/python3 c2_rl_payslip.py c2_rl_payslip.pdf
/usr/bin/python3 make_c2_wp_certificate.py
weasyprint c2_wp_certificate.html c2_wp_certificate.pdf
for name in c2_rl_payslip c2_wp_certificate; do
  scan_like_paper "$name" "$work"
done
