#!/usr/bin/env bash
# Remakes the c10_ documents of this folder by their own programs: a pension
# fund's yearly statement with the pensioner's particulars in pairs of label
# and value cells and a row per month of amounts in the currency format, and
# a payroll program's export of a month's pay with a heading of two rows
# (group headings merged over their columns), from their flat spreadsheets
# by LibreOffice Calc; a lease of a flat with the two parties side by side
# in a table of two columns of labelled lines, from its flat text document
# by LibreOffice Writer; a home insurance policy's schedule with the holder's
# block of labels and values at a fixed offset and a table of covers with
# right-aligned amounts, by reportlab's canvas; a university's receipt of a
# tuition fee with the student's particulars in a table without borders and
# the instalments in a bordered one, by weasyprint; then scans each as an
# office scanner does (200 DPI grey, turned 0.4 degree, noise, blur, JPEG
# quality 85, put on A4). Needs the Debian packages libreoffice-calc-nogui,
# libreoffice-writer-nogui, python3-reportlab, weasyprint, poppler-utils,
# imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" c10_calc_pension_statement c10_calc_payroll_export -- c10_fodt_tenancy
for name in c10_rl_insurance_policy; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
for name in c10_wp_fee_receipt; do
  /usr/bin/python3 "make_$name.py"
  weasyprint "$name.html" "$name.pdf" 2>/dev/null
done
for name in c10_rl_insurance_policy c10_wp_fee_receipt; do
  scan_like_paper "$name" "$work"
done
