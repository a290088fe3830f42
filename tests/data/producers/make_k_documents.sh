#!/usr/bin/env bash
# Remakes the k_ documents of this folder by their own programs: a school's
# register of pupils with parents' names, birth dates, ΑΜΚΑ and guardians'
# phones under a two-row heading in a serif font, a building manager's
# ledger of rent and common charges with ΑΦΜ, payers' IBANs and signed
# balances under a dark heading row in a small sans font, and an
# accountant's list of clients' properties for the property tax with
# shaded owner rows and subtotals, from their flat spreadsheets by
# LibreOffice Calc; a hospital's note of discharge with the patient's
# particulars in a ruled table, and a sworn declaration on its form of boxes,
# from their flat text documents by LibreOffice Writer; then scans each as
# an office scanner does (200 DPI grey, turned 0.4 degree, noise, blur, JPEG
# quality 85, put on A4). Needs the Debian packages libreoffice-calc-nogui,
# libreoffice-writer-nogui, poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" k_calc_school_register k_calc_common_charges k_calc_property_list -- k_fodt_discharge_note k_fodt_sworn_declaration
