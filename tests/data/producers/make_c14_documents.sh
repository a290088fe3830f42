#!/usr/bin/env bash
# Remakes the c14_ documents of this folder by their own programs: a health
# insurance policy's schedule with the insured person's particulars in a
# grid of boxed fields (a small grey label over each value) and the covers'
# premiums right-aligned, a mobile telephony bill with the customer's window
# block in capitals, the bill's particulars in a grey box, the charges per
# connection under the line's number and the IBAN of the direct debit inside
# a sentence, and a bank's confirmation of a transfer with both IBANs (one
# without blanks), the orderer and the beneficiary in capitals, surname
# first, as runs at a fixed offset right of grey labels, by reportlab's
# canvas; an online shop's receipt with the buyer's billing and shipping
# panels, the card's last figures and the goods in a table, and an
# employer's certificate of earnings with the employee's particulars in
# label and value cells and a monthly table of amounts in a serif face, by
# weasyprint; then scans each as an office scanner does (200 DPI grey,
# turned 0.4 degree, noise, blur, JPEG quality 85, put on A4), and writes
# the bill and the transfer's confirmation once more with their text turned
# into outlines (no text layer; judged against the pages with their text).
# Needs the Debian packages python3-reportlab, weasyprint, ghostscript,
# poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
for name in c14_rl_health_policy c14_rl_mobile_bill c14_rl_transfer_confirmation; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
for name in c14_wp_eshop_invoice c14_wp_earnings_certificate; do
  /usr/bin/python3 "make_$name.py"
  weasyprint "$name.html" "$name.pdf" 2>/dev/null
done
for name in c14_rl_health_policy c14_rl_mobile_bill c14_rl_transfer_confirmation c14_wp_eshop_invoice \
  c14_wp_earnings_certificate; do
  scan_like_paper "$name" "$work"
done
for name in c14_rl_mobile_bill c14_rl_transfer_confirmation; do
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -dNoOutputFonts -o "${name}_outlined.pdf" "$name.pdf"
  cp "$name.truth.json" "${name}_outlined.truth.json"
done
