#!/usr/bin/env bash
# Remakes the h_ documents of this folder by their own programs: an insurance
# fund's record of working periods, a tax assessment notice of boxed
# particulars and code lines and a clinic's invoice for a stay by reportlab's
# canvas, a municipality's family status certificate and a benefits
# agency's child benefit decision by weasyprint; then scans each as an
# office scanner does (200 DPI grey, turned 0.4 degree, noise, blur, JPEG
# quality 85, put on A4), and writes the tax assessment once more with its text turned into outlines (no text
# layer; judged against the assessment with its text). Needs the Debian
# packages python3-reportlab, weasyprint, ghostscript, poppler-utils,
# imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
for name in h_rl_efka_record h_rl_tax_assessment h_rl_clinic_invoice; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
/usr/bin/python3 make_h_wp_documents.py
for name in h_wp_family_certificate h_wp_child_benefit; do
  weasyprint "$name.html" "$name.pdf"
done
for name in h_rl_efka_record h_rl_tax_assessment h_rl_clinic_invoice h_wp_family_certificate \
  h_wp_child_benefit; do
  scan_like_paper "$name" "$work"
done
gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -dNoOutputFonts -o h_rl_tax_assessment_outlined.pdf h_rl_tax_assessment.pdf
cp h_rl_tax_assessment.truth.json h_rl_tax_assessment_outlined.truth.json
