#!/usr/bin/env bash
# Remakes the c5_ documents of this folder by their own programs: a
# landlord's yearly statement of the rents received, with the owner's
# particulars in two columns of label and value cells, the lessees' ΑΦΜ and
# the unpaid rents in parentheses, in a serif face, and a factory's sheet of
# a month's pay adjustments with the departments merged down over their
# rows, a heading merged over two rows, the ΑΜΚΑ column and amounts signed
# with a plus or a minus, in a condensed sans face, from their flat
# spreadsheets by LibreOffice Calc; then scans each as an office scanner
# does (200 DPI grey, turned 0.4 degree, noise, blur, JPEG quality 85, put on
# A4). Needs the Debian packages libreoffice-calc-nogui, poppler-utils,
# imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" c5_calc_rental_income c5_calc_pay_adjustments
