#!/usr/bin/env bash
# Remakes the c12_ documents of this folder by their own programs: a citrus
# packing house's list of its seasonal workers (surname and given name in
# columns of their own, ΑΦΜ, ΑΜΚΑ, IBAN, days and amount), saved by
# LibreOffice Calc as an .xlsx workbook and exported from that workbook in a
# Greek locale, and a primary school's contact list of its pupils' parents
# (the street, the postcode and the town in cells of their own), from its
# flat spreadsheet by LibreOffice Calc; a hotel cook's monthly payslip whose
# labels and values are runs apart and whose rows hold the days before the
# amount, by reportlab's canvas; a municipality's certificate of residence
# with grey label cells and value cells without a colon, and a technician's
# invoice with each of the buyer's values on the line under its small label,
# by weasyprint; then scans each as an office scanner does (200 DPI grey,
# turned 0.4 degree, noise, blur, JPEG quality 85, put on A4). Needs the
# Debian packages libreoffice-calc-nogui, python3-reportlab, weasyprint,
# poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
name=c12_calc_seasonal_workers
/usr/bin/python3 "make_$name.py"
soffice --headless --convert-to xlsx --outdir "$work" "$name.fods" >/dev/null
LANG=el_GR.UTF-8 LC_ALL=el_GR.UTF-8 soffice --headless --convert-to pdf --outdir "$PWD" "$work/$name.xlsx" >/dev/null
office_print c12_calc_parents_contacts fods
/usr/bin/python3 c12_rl_payslip.py c12_rl_payslip.pdf
for name in c12_wp_residence_certificate c12_wp_service_invoice; do
  /usr/bin/python3 "make_$name.py"
  weasyprint "$name.html" "$name.pdf" 2>/dev/null
done
for name in c12_calc_seasonal_workers c12_calc_parents_contacts c12_rl_payslip c12_wp_residence_certificate \
  c12_wp_service_invoice; do
  scan_like_paper "$name" "$work"
done
