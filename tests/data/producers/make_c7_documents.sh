#!/usr/bin/env bash
# Remakes the c7_ documents of this folder by their own programs: a
# municipality's list of the beneficiaries of an allowance with each one's
# full name, ΑΦΜ, ΑΜΚΑ, IBAN and amount in columns, and a contractor's
# payroll of day workers with the ΑΜΚΑ right before the gross pay and the
# days worked right before the daily wage, in a condensed sans face, from
# their flat spreadsheets by LibreOffice Calc; a private agreement for the
# lease of a shop with both parties' particulars in running text and again
# in a signature table, in a serif face, from its flat text document by
# LibreOffice Writer; a pay slip with every label and value a run of its
# own, the postcode and the town as runs after the street and the amounts
# signed, by reportlab's canvas; an employer's certificate of service with
# the employee's particulars in a table of label and value cells without a
# colon and the firm's seat on the line under a small label, and a sales
# invoice with the seller's and the buyer's particulars in two blocks side
# by side, by weasyprint; then scans each as an office scanner does (200 DPI
# grey, turned 0.4 degree, noise, blur, JPEG quality 85, put on A4). Needs
# the Debian packages libreoffice-calc-nogui, libreoffice-writer-nogui,
# python3-reportlab, weasyprint, poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" c7_calc_beneficiaries c7_calc_timesheet -- c7_fodt_contract
for name in c7_rl_payslip; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
for name in c7_wp_certificate c7_wp_invoice; do
  /usr/bin/python3 "make_$name.py"
  weasyprint "$name.html" "$name.pdf" 2>/dev/null
done
for name in c7_rl_payslip c7_wp_certificate c7_wp_invoice; do
  scan_like_paper "$name" "$work"
done
