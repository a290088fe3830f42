#!/usr/bin/env bash
# Remakes the c8_ documents of this folder by their own programs: a
# volleyball club's register of members with the ΑΜΚΑ, mobile, e-mail, a
# home address wrapping on two lines in its cell and the yearly dues, and a
# bakery's payroll on a landscape page with the ΑΦΜ, ΑΜΚΑ, IBAN, gross,
# contributions and net in columns and a totals row, from their flat
# spreadsheets by LibreOffice Calc; an employer's certificate of previous
# service in justified running text, from its flat text document by
# LibreOffice Writer; a mobile operator's bill with the customer's block of
# runs (the street, then the postcode and the town as runs of their own), the
# numbers billed and a table of right-aligned charges, and a tax refund
# notice with the taxpayer's block, a framed amount and the IBAN of the
# refund, by reportlab's canvas; a clinic's receipt of medical expenses with
# a table of services, the card's last four figures and the clinic's IBAN, by
# weasyprint; then scans each as an office scanner does (200 DPI grey,
# turned 0.4 degree, noise, blur, JPEG quality 85, put on A4), and writes the
# refund notice once more with its text turned into outlines (no text layer;
# judged against the notice with its text). Needs the Debian packages
# libreoffice-calc-nogui, libreoffice-writer-nogui, python3-reportlab,
# weasyprint, ghostscript, poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" c8_calc_club_members c8_calc_shop_payroll -- c8_fodt_service_certificate
for name in c8_rl_mobile_bill c8_rl_tax_refund; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
/usr/bin/python3 make_c8_wp_hospital_receipt.py
weasyprint c8_wp_hospital_receipt.html c8_wp_hospital_receipt.pdf 2>/dev/null
for name in c8_rl_mobile_bill c8_rl_tax_refund c8_wp_hospital_receipt; do
  scan_like_paper "$name" "$work"
done
gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -dNoOutputFonts -o c8_rl_tax_refund_outlined.pdf c8_rl_tax_refund.pdf
cp c8_rl_tax_refund.truth.json c8_rl_tax_refund_outlined.truth.json
