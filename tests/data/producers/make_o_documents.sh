#!/usr/bin/env bash
# Remakes the o_ documents of this folder by their own programs: a
# credit-card statement of label runs, right-aligned signed amounts and a
# payment slip by reportlab's canvas and a courier's receipt of gridded
# tables by reportlab's platypus; an electricity bill of ruled flex boxes and
# a pension notice of captioned flex fields and an insurance policy summary
# of bordered tables, each with particulars in the page's margin, by
# weasyprint; then scans each as an office scanner does (200 DPI grey,
# turned 0.4 degree, noise, blur, JPEG quality 85, put on A4), and writes the
# courier's receipt once more with its text turned into outlines (no text
# layer; judged against the receipt with its text). Needs the Debian packages
# python3-reportlab, weasyprint, ghostscript, poppler-utils, imagemagick and
# img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
for name in o_rl_card_statement o_rl_courier_receipt; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
/usr/bin/python3 make_o_wp_documents.py
for name in o_wp_power_bill o_wp_pension_notice o_wp_insurance_summary; do
  weasyprint "$name.html" "$name.pdf"
done
for name in o_rl_card_statement o_rl_courier_receipt o_wp_power_bill o_wp_pension_notice \
  o_wp_insurance_summary; do
  scan_like_paper "$name" "$work"
done
gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -dNoOutputFonts -o o_rl_courier_receipt_outlined.pdf o_rl_courier_receipt.pdf
cp o_rl_courier_receipt.truth.json o_rl_courier_receipt_outlined.truth.json
