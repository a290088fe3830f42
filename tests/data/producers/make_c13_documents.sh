#!/usr/bin/env bash
# Remakes the c13_ documents of this folder by their own programs: a
# landlord's list of his tenants and their rents (surname, given name, ΑΦΜ,
# street, postcode and town in cells of their own), saved by LibreOffice
# Calc as an .xlsx workbook and exported from that workbook in a Greek
# locale; a private clinic's staff list (full name surname first, ΑΜΚΑ, birth
# date, mobile, e-mail), saved by Calc as an .ods file and exported from it;
# a power of attorney with both persons' particulars in running text and a
# letter to a tax office asking for a refund with the sender's block of
# labelled lines, from their flat text documents by LibreOffice Writer; a
# doctor's certificate of sick leave with a bordered table of labels and
# values, saved by Writer as a .docx file and exported from it; then scans
# each as an office scanner does (200 DPI grey, turned 0.4 degree, noise,
# blur, JPEG quality 85, put on A4). Needs the Debian packages
# libreoffice-calc-nogui, libreoffice-writer-nogui, poppler-utils,
# imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
# saved_as NAME FLAT SAVED: writes NAME.FLAT by make_NAME.py, saves it as
# NAME.SAVED and prints that file to NAME.pdf in a Greek locale.
saved_as() {
  /usr/bin/python3 "make_$1.py"
  soffice --headless --convert-to "$3" --outdir "$work" "$1.$2" >/dev/null
  LANG=el_GR.UTF-8 LC_ALL=el_GR.UTF-8 soffice --headless --convert-to pdf --outdir "$PWD" "$work/$1.$3" >/dev/null
}
saved_as c13_calc_tenant_rents fods xlsx
saved_as c13_calc_clinic_staff fods ods
saved_as c13_fodt_sick_leave fodt docx
office_print c13_fodt_power_of_attorney fodt
office_print c13_fodt_tax_refund_letter fodt
for name in c13_calc_tenant_rents c13_calc_clinic_staff c13_fodt_power_of_attorney c13_fodt_tax_refund_letter \
  c13_fodt_sick_leave; do
  scan_like_paper "$name" "$work"
done
