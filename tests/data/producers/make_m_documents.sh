#!/usr/bin/env bash
# Remakes the m_ documents of this folder by their own programs: a mortgage
# statement with signed movements and a balance column, a public body's pay
# slip with its earnings and deductions tables side by side and a bank
# transfer confirmation of two boxed panels by reportlab's canvas, an online
# shop's receipt and a motor insurance policy of captioned grid cells by
# weasyprint; then scans each as an office scanner does (200 DPI grey,
# turned 0.4 degree, noise, blur, JPEG quality 85, put on A4), and writes the
# pay slip once more with its text turned into outlines (no text layer;
# judged against the pay slip with its text). Needs the Debian packages
# python3-reportlab, weasyprint, ghostscript, poppler-utils, imagemagick and
# img2pdf.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
work="$(mktemp -d)"
. "$here/scan_like_paper.sh"
trap 'rm -rf "$work"' EXIT
for name in m_rl_mortgage m_rl_payroll m_rl_transfer; do
  /usr/bin/python3 "$name.py" "$name.pdf"
done
/usr/bin/python3 make_m_wp_documents.py
for name in m_wp_eshop m_wp_policy; do
  weasyprint "$name.html" "$name.pdf"
done
for name in m_rl_mortgage m_rl_payroll m_rl_transfer m_wp_eshop m_wp_policy; do
  scan_like_paper "$name" "$work"
done
gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -dNoOutputFonts -o m_rl_payroll_outlined.pdf m_rl_payroll.pdf
cp m_rl_payroll.truth.json m_rl_payroll_outlined.truth.json
