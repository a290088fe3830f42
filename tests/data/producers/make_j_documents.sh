#!/usr/bin/env bash
# Remakes the j_ documents of this folder by their own programs: a family
# doctor's list of patients with birth dates, ΑΜΚΑ and phones in a ruled
# serif table, a bakery's ledger of suppliers' invoices with company names,
# ΑΦΜ, tax offices, IBANs without blanks and amounts in a small condensed
# font on a landscape page, and a shop's list of parcels handed to a courier
# with recipients' streets, postcodes as five-figure number cells, phones and
# cash on delivery under a dark heading row with shaded alternate rows, from
# their flat spreadsheets by LibreOffice Calc; a lawyer's demand for payment
# with a two-column letterhead and the creditor's IBAN on a bold line, and a
# citizen's application to a municipality on the two-column form, from their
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
office_documents "$work" j_calc_patient_list j_calc_supplier_ledger j_calc_courier_manifest -- j_fodt_lawyer_letter j_fodt_application
