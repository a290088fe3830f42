#!/usr/bin/env bash
# Remakes the c11_ documents of this folder by their own programs: a current
# account's statement exported by web banking with the holder and the IBAN
# in label and value cells and a row per movement with its two days, the
# debit or the credit and the running balance, from its flat spreadsheet by
# LibreOffice Calc; a page of a savings book with the holder's particulars
# as small labels over bold values and a bordered table of movements, from
# its flat text document by LibreOffice Writer; a credit card's statement
# with the card's number after "Κάρτα:" beside the holder's block, a row of
# boxed balances and movements signed with a minus or a plus, right-aligned
# over thin grey rules, and a bank's notice of a pension credited from
# abroad with the recipient's window block, the IBAN and the amount inside a
# paragraph and a table of the transfer's particulars, by reportlab's
# canvas; a loan's repayment schedule with the borrower's particulars beside
# their labels and the instalments under a bold serif header, by weasyprint;
# then scans each as an office scanner does (200 DPI grey, turned 0.4
# degree, noise, blur, JPEG quality 85, put on A4), and writes the card
# statement and the pension notice once more with their text turned into
# outlines (no text layer; judged against the pages with their text). Needs
# the Debian packages libreoffice-calc-nogui, libreoffice-writer-nogui,
# python3-reportlab, weasyprint, ghostscript, poppler-utils, imagemagick and
# img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
office_documents "$work" c11_calc_current_account -- c11_fodt_savings_book
for name in c11_rl_card_statement c11_rl_pension_transfer; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
/usr/bin/python3 make_c11_wp_loan_schedule.py
weasyprint c11_wp_loan_schedule.html c11_wp_loan_schedule.pdf 2>/dev/null
for name in c11_rl_card_statement c11_rl_pension_transfer c11_wp_loan_schedule; do
  scan_like_paper "$name" "$work"
done
for name in c11_rl_card_statement c11_rl_pension_transfer; do
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -dNoOutputFonts -o "${name}_outlined.pdf" "$name.pdf"
  cp "$name.truth.json" "${name}_outlined.truth.json"
done
