#!/usr/bin/env bash
# Remakes the x_ documents of this folder by their own programs: a savings
# statement of merged heading cells with a running balance and a landscape
# payroll with ΑΦΜ, ΑΜΚΑ and IBAN columns and a totals row from their flat
# spreadsheets by LibreOffice Calc, a certificate of employment of a ruled
# two-column table and a shop lease of particulars in running text from
# their flat text documents by LibreOffice Writer; then scans each as an
# office scanner does (200 DPI grey, turned 0.4 degree, noise, blur, JPEG
# quality 85, put on A4). Needs the Debian packages libreoffice-calc-nogui,
# libreoffice-writer-nogui, poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" x_calc_statement x_calc_payroll -- x_fodt_certificate x_fodt_lease
