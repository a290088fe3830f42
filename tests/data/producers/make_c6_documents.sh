#!/usr/bin/env bash
# Remakes the c6_ documents of this folder by their own programs: a bank's
# statement of a current account whose descriptions name the people paid
# and paying, with the account's debit card in a line under the table and
# a bold serif column heading, and a cooperative bank's savings account of
# two joint holders with debit, credit and balance columns, from their flat
# spreadsheets by LibreOffice Calc; a pension fund's certificate of a
# year's pensions with the pensioner's ΑΦΜ, ΑΜΚΑ and address in a bordered
# table and the amounts in Greek figures, from its flat text document by
# LibreOffice Writer; a credit card's statement of runs at their own places,
# signed right-aligned amounts, thin grey rules and the card number in a
# box, by reportlab's canvas; a consumer loan's yearly statement with the
# IBAN of the direct debit and a table of instalments, by weasyprint; then
# scans each as an office scanner does (200 DPI grey, turned 0.4 degree,
# noise, blur, JPEG quality 85, put on A4), and writes the card statement
# once more with its text turned into outlines (no text layer; judged
# against the statement with its text). Needs the Debian packages
# libreoffice-calc-nogui, libreoffice-writer-nogui, python3-reportlab,
# weasyprint, ghostscript, poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" c6_calc_bank_statement c6_calc_savings_account -- c6_fodt_pension_certificate
/usr/bin/python3 c6_rl_card_statement.py c6_rl_card_statement.pdf
/usr/bin/python3 make_c6_wp_loan_statement.py
weasyprint c6_wp_loan_statement.html c6_wp_loan_statement.pdf 2>/dev/null
for name in c6_rl_card_statement c6_wp_loan_statement; do
  scan_like_paper "$name" "$work"
done
gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -dNoOutputFonts -o c6_rl_card_statement_outlined.pdf c6_rl_card_statement.pdf
cp c6_rl_card_statement.truth.json c6_rl_card_statement_outlined.truth.json
