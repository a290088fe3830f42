#!/usr/bin/env bash
# Remakes the q_ documents of this folder by their own programs: a
# current-account statement of two pages and a payslip by reportlab's canvas,
# a payroll, a beneficiary list and a heating-allowance list from their flat
# spreadsheets by LibreOffice Calc, an employment contract and a tax return's
# summary sheet from their flat text documents by LibreOffice Writer, an
# invoice and an overdue notice from their HTML by weasyprint; then scans each
# as an office scanner does (200 DPI grey, turned 0.4 degree, noise, blur,
# JPEG quality 85, put on A4). Needs the Debian packages libreoffice-calc-nogui,
# libreoffice-writer-nogui, python3-reportlab, weasyprint, poppler-utils,
# imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
for name in q_rl_statement q_rl_payslip; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
for name in q_calc_payroll q_calc_beneficiaries q_calc_heating_list; do
  office_print "$name" fods
done
for name in q_fodt_contract q_fodt_taxform; do
  office_print "$name" fodt
done
for name in q_wp_invoice q_wp_notice; do
  /usr/bin/python3 "make_$name.py"
  weasyprint "$name.html" "$name.pdf"
done
for name in q_rl_statement q_rl_payslip q_calc_payroll q_calc_beneficiaries q_calc_heating_list q_fodt_contract \
  q_fodt_taxform q_wp_invoice q_wp_notice; do
  scan_like_paper "$name" "$work"
done
