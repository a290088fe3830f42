#!/usr/bin/env bash
# Remakes the d_ documents of this folder by their own programs: a yearly
# statement of a self-employed person's contributions with signed balances
# in a sans font, a landlord's list of rent receipts with tenants' cells
# merged down and "€" before the figures in a serif font, and a list of
# payments to suppliers with whole IBANs and the tax held back in
# parentheses in a narrow font, from their flat spreadsheets by LibreOffice
# Calc; an authorisation with the two persons' particulars side by side and
# a doctor's certificate with its particulars after tab stops, from their
# flat text documents by LibreOffice Writer; then scans each as an office
# scanner does (200 DPI grey, turned 0.4 degree, noise, blur, JPEG quality
# 85, put on A4). Needs the Debian packages libreoffice-calc-nogui,
# libreoffice-writer-nogui, poppler-utils, imagemagick, img2pdf and
# fonts-urw-base35.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" d_calc_efka_contributions d_calc_rent_receipts d_calc_supplier_payments -- d_fodt_authorisation d_fodt_medical_certificate
