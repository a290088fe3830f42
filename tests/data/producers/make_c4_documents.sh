#!/usr/bin/env bash
# Remakes the c4_ documents of this folder by their own programs: a cultural
# association's list of its members' dues with a ΑΦΜ number cell, a mobile
# column and what is owed with a trailing minus, and a firm's register of
# purchase invoices with the suppliers' ΑΦΜ and credit notes signed with a
# leading minus, from their flat spreadsheets by LibreOffice Calc; a private
# agreement for the sale of a car with both parties' particulars in running
# text, from its flat text document by LibreOffice Writer; a credit card's
# monthly statement with the card number in a grey box and signed amounts
# under thin grey rules, and a doctor's referral of bordered boxes with small
# captions over their values, by reportlab's canvas; a university's
# certificate of studies with a grid of labels and values over dotted rules,
# by weasyprint; then scans each as an office scanner does (200 DPI grey,
# turned 0.4 degree, noise, blur, JPEG quality 85, put on A4). Needs the
# Debian packages libreoffice-calc-nogui, libreoffice-writer-nogui,
# python3-reportlab, weasyprint, poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" c4_calc_club_dues c4_calc_invoice_register -- c4_fodt_car_sale
for name in c4_rl_card_statement c4_rl_medical_referral; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
/usr/bin/python3 make_c4_wp_study_certificate.py
weasyprint c4_wp_study_certificate.html c4_wp_study_certificate.pdf 2>/dev/null
for name in c4_rl_card_statement c4_rl_medical_referral c4_wp_study_certificate; do
  scan_like_paper "$name" "$work"
done
