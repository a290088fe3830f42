#!/usr/bin/env bash
# Remakes the documents of this folder as their programs make them: the
# staff list and the card ledger from their flat spreadsheets by LibreOffice
# Calc, the payslip and the ruled register by reportlab's canvas, the
# certificate from its HTML by weasyprint. Needs the Debian packages
# libreoffice-calc-nogui, python3-reportlab and weasyprint.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
/usr/bin/python3 make_calc_staff.py
soffice --headless --convert-to pdf --outdir "$here" calc_staff.fods >/dev/null
/usr/bin/python3 make_calc_cells.py
soffice --headless --convert-to pdf --outdir "$here" calc_cells.fods >/dev/null
/usr/bin/python3 rl_payslip.py rl_payslip.pdf
/usr/bin/python3 rl_cells.py rl_cells.pdf
weasyprint wp_certificate.html wp_certificate.pdf
