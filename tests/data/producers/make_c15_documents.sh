#!/usr/bin/env bash
# Remakes the c15_ documents of this folder by their own programs: an
# accountant's list of her clients (full names in capitals surname first or
# a firm's trade name, ΑΦΜ, tax office, telephone, e-mail, remarks), saved by
# LibreOffice Calc as an .xlsx workbook and exported from that workbook in a
# Greek locale; a block of flats' sharing of a heating-oil delivery among
# its flats (owners given name first, occupants surname first, thousandths,
# meter hours, shares in euros, the building's IBAN), saved by Calc as an
# .ods file and exported from it; a tenant's letter ending his lease and a
# family doctor's referral to a health committee with a bordered table of
# four columns, saved by Writer as .docx files and exported from them; a
# school's certificate of attendance with dotted leaders between labels and
# values, saved by Writer as an .odt file and exported from it; then scans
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
saved_as c15_calc_accountant_clients fods xlsx
saved_as c15_calc_heating_shares fods ods
saved_as c15_fodt_lease_termination fodt docx
saved_as c15_fodt_attendance_certificate fodt odt
saved_as c15_fodt_efka_referral fodt docx
for name in c15_calc_accountant_clients c15_calc_heating_shares c15_fodt_lease_termination \
  c15_fodt_attendance_certificate c15_fodt_efka_referral; do
  scan_like_paper "$name" "$work"
done
