#!/usr/bin/env bash
# Prints the HTML pages of this folder to PDF as a browser-like text engine
# prints them (Qt's rich-text layout, tools/print_html.cpp). Run from
# anywhere; needs Qt 6.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -fPIC "$root/tools/print_html.cpp" $(pkg-config --cflags --libs Qt6Gui) \
  -o "$work/print_html"
for html in "$here"/*.html; do
  QT_QPA_PLATFORM=offscreen "$work/print_html" "$html" "$here/$(basename "$html" .html).pdf"
done
