#!/usr/bin/env bash
# Remakes the documents of this folder as their programs make them: the
# staff list, the card ledger, the benefit payments, the payroll sheet, the
# bank statement, the account ledger, the wide payment sheet, the wide bonus
# list, the transfer ledger, the beneficiary list, the payroll with its
# headings on one row, the rent ledger and the wide claims list from their
# flat spreadsheets by
# LibreOffice
# Calc, the payslip, the ruled register, the payment order, the ruled
# statement, the signed card statement, the postal notice, the payment
# reminder, the two-column payslip, the statement with dotted leaders and the
# savings statement of shaded rows by reportlab's canvas, the certificate and
# the beneficiary list from their HTML by weasyprint; the n_ documents (a statement without cell rules and a staff
# register by Calc, a lease and a certificate of earnings by Writer, a card
# statement and a payslip of label boxes by reportlab's canvas, an invoice and
# a water bill by weasyprint) by their own programs; the p_b_ documents (a
# staff cost summary with headings wrapped in their cells by Calc, a payslip
# of sections one under the other by reportlab's canvas, a gas bill whose
# charges stand beside the customer's panels by weasyprint); a shift roster by
# Calc and a contract of sale by Writer (the p_c_ documents); a sworn
# declaration of justified paragraphs by Writer and a card statement of ISO
# dates by reportlab's canvas (the p_d_ documents); two payrolls by Calc, one
# ruled with dark headings at the left of their cells and one without rules
# with grey headings centred in theirs (the r_ documents); a list of refunds
# whose IBAN cells touch the town's by Calc and an application of boxed fields
# by Writer, an application for a heating allowance of boxed fields by
# Writer and a list of compensations under headings of two lines by Calc
# (the r_ documents); a notice of a change of address by Writer
# whose line ends cut e-mails after their hyphens (the r_ document); a member
# list with the given name in capitals before the surname and a tenant list
# with the names in small letters in one cell, by Calc (the r_calc_
# documents); a list of payees whose IBAN cells touch the town's and a list
# whose IBAN cells stand before an amount's, by Calc (the t_calc_
# documents); then the lists scanned as an office scanner scans them (200 DPI
# grey, turned 0.4 degree, noise, blur, JPEG quality 85, put on A4). Needs the
# Debian packages
# libreoffice-calc-nogui, libreoffice-writer-nogui, python3-reportlab,
# weasyprint, poppler-utils, imagemagick and img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 make_calc_staff.py
soffice --headless --convert-to pdf --outdir "$here" calc_staff.fods >/dev/null
/usr/bin/python3 make_calc_cells.py
soffice --headless --convert-to pdf --outdir "$here" calc_cells.fods >/dev/null
/usr/bin/python3 make_calc_low_rows.py
soffice --headless --convert-to pdf --outdir "$here" calc_low_rows.fods >/dev/null
/usr/bin/python3 rl_payslip.py rl_payslip.pdf
/usr/bin/python3 rl_cells.py rl_cells.pdf
/usr/bin/python3 rl_postal.py rl_postal.pdf
/usr/bin/python3 rl_remit.py rl_remit.pdf
weasyprint wp_certificate.html wp_certificate.pdf
weasyprint wp_earnings.html wp_earnings.pdf
/usr/bin/python3 make_afm_list_calc.py
soffice --headless --convert-to pdf --outdir "$here" afm_list_calc.fods >/dev/null
/usr/bin/python3 iban_list_rl.py iban_list_rl.pdf
/usr/bin/python3 rl_statement.py rl_statement.pdf
/usr/bin/python3 rl_statement_signed.py rl_statement_signed.pdf
/usr/bin/python3 make_payroll_calc.py
soffice --headless --convert-to pdf --outdir "$here" payroll_calc.fods >/dev/null
/usr/bin/python3 make_surname_list_wp.py
weasyprint surname_list_wp.html surname_list_wp.pdf
/usr/bin/python3 make_statement_calc.py
soffice --headless --convert-to pdf --outdir "$here" statement_calc.fods >/dev/null
/usr/bin/python3 make_statement_calc.py p_g_statement_calc 3119
soffice --headless --convert-to pdf --outdir "$here" p_g_statement_calc.fods >/dev/null
/usr/bin/python3 make_ledger_calc.py
soffice --headless --convert-to pdf --outdir "$here" ledger_calc.fods >/dev/null
/usr/bin/python3 make_calc_wide_payroll.py
soffice --headless --convert-to pdf --outdir "$here" calc_wide_payroll.fods >/dev/null
/usr/bin/python3 make_calc_beneficiaries.py
soffice --headless --convert-to pdf --outdir "$here" calc_beneficiaries.fods >/dev/null
/usr/bin/python3 make_calc_wide_bonus.py
soffice --headless --convert-to pdf --outdir "$here" calc_wide_bonus.fods >/dev/null
/usr/bin/python3 make_calc_transfers.py
soffice --headless --convert-to pdf --outdir "$here" calc_transfers.fods >/dev/null
/usr/bin/python3 make_calc_payroll_headings.py
soffice --headless --convert-to pdf --outdir "$here" calc_payroll_headings.fods >/dev/null
/usr/bin/python3 make_calc_rent_ledger.py
soffice --headless --convert-to pdf --outdir "$here" calc_rent_ledger.fods >/dev/null
/usr/bin/python3 make_r_calc_overtime.py
soffice --headless --convert-to pdf --outdir "$here" r_calc_overtime.fods >/dev/null
for name in p_e_grants p_e_payroll r_calc_refunds r_calc_compensations; do
  /usr/bin/python3 "make_$name.py"
  soffice --headless --convert-to pdf --outdir "$here" "$name.fods" >/dev/null
done
/usr/bin/python3 make_p_f_wide_claims.py
soffice --headless --convert-to pdf --outdir "$here" p_f_wide_claims.fods >/dev/null
/usr/bin/python3 rl_payslip_twocol.py rl_payslip_twocol.pdf
/usr/bin/python3 rl_statement_dotted.py rl_statement_dotted.pdf
/usr/bin/python3 rl_card_leaders.py rl_card_leaders.pdf
/usr/bin/python3 rl_statement_shaded.py rl_statement_shaded.pdf
for name in n_calc_bank n_calc_staff; do
  /usr/bin/python3 "make_$name.py"
  soffice --headless --convert-to pdf --outdir "$here" "$name.fods" >/dev/null
done
for name in n_fodt_lease n_fodt_certificate p_d_declaration r_fodt_allowance r_fodt_relocation \
  s_fodt_moving_letter r_fodt_heating; do
  /usr/bin/python3 "make_$name.py"
  soffice --headless --convert-to pdf --outdir "$here" "$name.fodt" >/dev/null
done
/usr/bin/python3 make_p_c_roster.py
soffice --headless --convert-to pdf --outdir "$here" p_c_roster.fods >/dev/null
/usr/bin/python3 make_p_c_sale.py
soffice --headless --convert-to pdf --outdir "$here" p_c_sale.fodt >/dev/null
/usr/bin/python3 n_rl_card.py n_rl_card.pdf
/usr/bin/python3 n_rl_payslip.py n_rl_payslip.pdf
/usr/bin/python3 p_d_card.py p_d_card.pdf
weasyprint n_wp_invoice.html n_wp_invoice.pdf
weasyprint n_wp_water_bill.html n_wp_water_bill.pdf
for name in r_calc_payroll r_calc_payroll_plain; do
  /usr/bin/python3 make_r_calc_payroll.py "$name"
  soffice --headless --convert-to pdf --outdir "$here" "$name.fods" >/dev/null
done
/usr/bin/python3 make_p_b_calc_cost_headings.py
soffice --headless --convert-to pdf --outdir "$here" p_b_calc_cost_headings.fods >/dev/null
/usr/bin/python3 p_b_rl_payslip_sections.py p_b_rl_payslip_sections.pdf
weasyprint p_b_wp_gas_bill.html p_b_wp_gas_bill.pdf
/usr/bin/python3 make_r_calc_members.py
for name in r_calc_members r_calc_tenants; do
  soffice --headless --convert-to pdf --outdir "$here" "$name.fods" >/dev/null
done
/usr/bin/python3 make_t_calc_payees.py
for name in t_calc_payees t_calc_iban_amounts; do
  soffice --headless --convert-to pdf --outdir "$here" "$name.fods" >/dev/null
done
/usr/bin/python3 make_t_calc_choir.py
soffice --headless --convert-to pdf --outdir "$here" t_calc_choir.fods >/dev/null
for name in afm_list_calc payroll_calc iban_list_rl surname_list_wp calc_staff rl_payslip wp_certificate wp_earnings \
  calc_cells rl_cells statement_calc rl_statement rl_statement_signed rl_postal rl_remit calc_low_rows \
  ledger_calc calc_wide_payroll calc_beneficiaries calc_transfers rl_payslip_twocol rl_statement_dotted rl_card_leaders \
  rl_statement_shaded \
  n_calc_bank n_calc_staff n_fodt_lease n_fodt_certificate n_rl_card n_rl_payslip n_wp_invoice n_wp_water_bill \
  calc_payroll_headings calc_wide_bonus calc_rent_ledger p_c_roster p_c_sale p_d_declaration p_d_card p_e_grants p_e_payroll p_f_wide_claims p_g_statement_calc \
  r_calc_overtime \
  r_calc_refunds r_fodt_allowance \
  r_fodt_relocation r_calc_members r_calc_tenants t_calc_payees t_calc_iban_amounts \
  s_fodt_moving_letter r_fodt_heating r_calc_compensations t_calc_choir; do
  pdftoppm -r 200 -gray "$name.pdf" "$work/$name"
  pages=()
  for pgm in "$work/$name"-*.pgm; do
    convert "$pgm" -rotate 0.4 -attenuate 0.25 +noise Gaussian -blur 0x0.5 -quality 85 \
      "${pgm%.pgm}.jpg"
    pages+=("${pgm%.pgm}.jpg")
  done
  img2pdf --pagesize A4 "${pages[@]}" -o "${name}_scanned.pdf"
  cp "$name.truth.json" "${name}_scanned.truth.json"
done
# A savings statement of two pages whose scan is turned half a degree.
/usr/bin/python3 s_rl_statement_tilted.py s_rl_statement_tilted.pdf
pdftoppm -r 200 -gray s_rl_statement_tilted.pdf "$work/s_rl_statement_tilted"
pages=()
for pgm in "$work/s_rl_statement_tilted"-*.pgm; do
  convert "$pgm" -rotate 0.5 -attenuate 0.25 +noise Gaussian -blur 0x0.5 -quality 85 "${pgm%.pgm}.jpg"
  pages+=("${pgm%.pgm}.jpg")
done
img2pdf --pagesize A4 "${pages[@]}" -o s_rl_statement_tilted_scanned.pdf
cp s_rl_statement_tilted.truth.json s_rl_statement_tilted_scanned.truth.json
