#!/usr/bin/env bash
# Remakes the y_ documents of this folder by their own programs: a record of
# insurance time with merged two-row headings and dotted date cells in a
# serif font, a bulk payment order with IBANs grouped by four under a dark
# heading row, and an association's register of members with addresses,
# phones and e-mails in columns of shaded rows, from their flat spreadsheets
# by LibreOffice Calc; a power of attorney of particulars in justified
# running text and a letter with a ruled table of instalments, from their
# flat text documents by LibreOffice Writer; then scans each as an office
# scanner does (200 DPI grey, turned 0.4 degree, noise, blur, JPEG quality
# 85, put on A4). Needs the Debian packages libreoffice-calc-nogui,
# libreoffice-writer-nogui, poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" y_calc_efka_record y_calc_payment_order y_calc_association -- y_fodt_power_of_attorney y_fodt_instalments_letter
