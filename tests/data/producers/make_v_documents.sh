#!/usr/bin/env bash
# Remakes the v_ documents of this folder by their own programs: a payslip of
# label and value runs at their own tab stops with signed amounts and a
# consumer-loan statement with its instalments table by reportlab's canvas,
# a service invoice with its three parties in a flex row and an insurance
# certificate with a table of the insured by weasyprint; then scans each as an
# office scanner does (200 DPI grey, turned 0.4 degree, noise, blur, JPEG
# quality 85, put on A4). Needs the Debian packages python3-reportlab,
# weasyprint, poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
for name in v_rl_payslip v_rl_loan; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
/usr/bin/python3 make_v_wp_documents.py
for name in v_wp_invoice v_wp_insurance; do
  weasyprint "$name.html" "$name.pdf"
done
for name in v_rl_payslip v_rl_loan v_wp_invoice v_wp_insurance; do
  scan_like_paper "$name" "$work"
done
