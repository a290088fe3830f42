# Sourced by the make_*_documents.sh scripts.
#
# office_print NAME EXT writes NAME.EXT (a flat .fods or .fodt) by its own
# make_NAME.py and prints it to NAME.pdf by LibreOffice.
office_print() {
  /usr/bin/python3 "make_$1.py"
  soffice --headless --convert-to pdf --outdir "$PWD" "$1.$2" >/dev/null
}

# office_documents WORK SHEET... -- TEXT... prints each spreadsheet (.fods)
# and then each text document (.fodt) by office_print, and scans them all
# by scan_like_paper with WORK for the page images.
office_documents() {
  local work="$1" ext=fods name
  local names=()
  shift
  for name in "$@"; do
    if [[ "$name" == -- ]]; then
      ext=fodt
      continue
    fi
    office_print "$name" "$ext"
    names+=("$name")
  done
  for name in "${names[@]}"; do
    scan_like_paper "$name" "$work"
  done
}

# scan_like_paper NAME WORK prints NAME.pdf and scans it back as a worn office scanner does (200 DPI
# grey, a slight turn, noise and blur, JPEG pages), writing NAME_scanned.pdf
# with the truth of NAME beside it. WORK holds the page images.
scan_like_paper() {
  local name="$1" work="$2" pgm
  local pages=()
  pdftoppm -r 200 -gray "$name.pdf" "$work/$name"
  for pgm in "$work/$name"-*.pgm; do
    convert "$pgm" -rotate 0.4 -attenuate 0.25 +noise Gaussian -blur 0x0.5 -quality 85 "${pgm%.pgm}.jpg"
    pages+=("${pgm%.pgm}.jpg")
  done
  img2pdf --pagesize A4 "${pages[@]}" -o "${name}_scanned.pdf"
  cp "$name.truth.json" "${name}_scanned.truth.json"
}
