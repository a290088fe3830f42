#!/usr/bin/env bash
# Remakes the z_ documents of this folder by their own programs: a credit-card
# statement with signed amounts and the card number under its label and a
# pension payment notice with its particulars box and amounts right-aligned
# in two columns by reportlab's canvas, a mobile telephony bill with flex
# rows and a bordered charges table and a tax assessment notice of two-column
# tables by weasyprint; then scans each as an office scanner does (200 DPI
# grey, turned 0.4 degree, noise, blur, JPEG quality 85, put on A4), and
# writes the card statement once more with its text turned into outlines (no
# text layer; judged against the statement with its text). Needs the Debian
# packages python3-reportlab, weasyprint, ghostscript, poppler-utils,
# imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
for name in z_rl_card z_rl_pension; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
/usr/bin/python3 make_z_wp_documents.py
for name in z_wp_telecom z_wp_tax_notice; do
  weasyprint "$name.html" "$name.pdf"
done
for name in z_rl_card z_rl_pension z_wp_telecom z_wp_tax_notice; do
  scan_like_paper "$name" "$work"
done
gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -dNoOutputFonts -o z_rl_card_outlined.pdf z_rl_card.pdf
cp z_rl_card.truth.json z_rl_card_outlined.truth.json
