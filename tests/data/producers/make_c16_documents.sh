#!/usr/bin/env bash
# Remakes the c16_ documents of this folder by their own programs: a bank's
# statement of a savings account with the holder's block at the right, the
# account's particulars as runs right of grey labels and the movements'
# signed amounts and balances right-aligned in columns of their own, a
# pension decision of the social-security fund in a serif face with the
# pensioner's particulars as bold runs right of labels in two columns, the
# pension's parts and deductions right-aligned and the IBAN in a sentence,
# and an electricity bill with the amount due in white on a dark box, the
# holder's and the supply's particulars in two bordered blocks and the
# charges right-aligned, by reportlab's canvas; a hotel's confirmation of
# a booking with the guest's particulars as definition lists in two
# columns, the nights' prices and the card masked to its last figures, and
# a university's transcript of records with the student's particulars in
# grey label cells and value cells and the courses' grades, by weasyprint;
# then scans each as an office scanner does (200 DPI grey, turned 0.4
# degree, noise, blur, JPEG quality 85, put on A4), and writes the
# statement and the pension decision once more with their text turned into
# outlines (no text layer; judged against the pages with their text).
# Needs the Debian packages python3-reportlab, weasyprint, ghostscript,
# poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
for name in c16_rl_savings_statement c16_rl_pension_decision c16_rl_power_bill; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
for name in c16_wp_hotel_booking c16_wp_transcript; do
  /usr/bin/python3 "make_$name.py"
  weasyprint "$name.html" "$name.pdf" 2>/dev/null
done
for name in c16_rl_savings_statement c16_rl_pension_decision c16_rl_power_bill c16_wp_hotel_booking \
  c16_wp_transcript; do
  scan_like_paper "$name" "$work"
done
for name in c16_rl_savings_statement c16_rl_pension_decision; do
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -dNoOutputFonts -o "${name}_outlined.pdf" "$name.pdf"
  cp "$name.truth.json" "${name}_outlined.truth.json"
done
