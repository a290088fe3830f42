#!/usr/bin/env bash
# Remakes the c5_ documents of this folder by their own programs: a
# landlord's yearly statement of the rents received, with the owner's
# particulars in two columns of label and value cells, the lessees' ΑΦΜ and
# the unpaid rents in parentheses, in a serif face, and a factory's sheet of
# a month's pay adjustments with the departments merged down over their
# rows, a heading merged over two rows, the ΑΜΚΑ column and amounts signed
# with a plus or a minus, in a condensed sans face, from their flat
# spreadsheets by LibreOffice Calc; a municipality's certificate of family
# status with the head of the family's particulars in a bordered table of
# labels and values, his parents' names in running text and the members'
# ΑΔΤ, in a serif face, from its flat text document by LibreOffice Writer;
# a shop's credit note with the goods' values after a leading minus under
# thin grey rules and the refund's card number in a grey band, by
# reportlab's canvas; an electricity supplier's bill with the customer's
# particulars as values under small captions in two columns, charges merged
# down by group and the IBAN of the direct debit, in a condensed sans face,
# and an employer's certificate of a year's salary with the employee's
# particulars in bordered boxes under captions (ΑΦΜ, ΑΜΚΑ, ΑΔΤ, IBAN) and
# the months' earnings under a heading merged over two rows, in a serif
# face, by weasyprint; then scans each as an office scanner
# does (200 DPI grey, turned 0.4 degree, noise, blur, JPEG quality 85, put on
# A4). Needs the Debian packages libreoffice-calc-nogui,
# libreoffice-writer-nogui, python3-reportlab, weasyprint, poppler-utils,
# imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" c5_calc_rental_income c5_calc_pay_adjustments -- c5_fodt_family_status
for name in c5_rl_credit_note; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
for name in c5_wp_power_bill c5_wp_salary_certificate; do
  /usr/bin/python3 "make_$name.py"
  weasyprint "$name.html" "$name.pdf" 2>/dev/null
done
for name in c5_rl_credit_note c5_wp_power_bill c5_wp_salary_certificate; do
  scan_like_paper "$name" "$work"
done
