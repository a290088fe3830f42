// Layout word re-reads: the few OCR words on which the layout fields depend
// are read again on small crops of the page image, and a new reading is
// taken only when two readings agree.
//
// Two kinds of damaged word are looked for, and nothing else: a dotted
// tax-office acronym in which the page OCR put a Latin letter or a digit in
// place of a Greek letter, and the first word of a signer-column value cell
// that reads as one capitalised Greek word but is no signer value. Bounded
// crop pixels are read again; no label or name letter is ever guessed: a
// replacement is exactly what the engine read in the crop.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "base/regex.h"
#include "base/image.h"
#include "detectors/identifier_association.h"
#include "ocr/ocr_runtime.h"
#include "ocr/signature_person_fields_words.h"
#include "records/ocr_records.h"

namespace quorvel::privacy_layout_fields {

// One field token per word, at the same position: its text, the box (left,
// top, left + width, top + height) and its line key as the row.
std::vector<FieldToken> word_tokens(std::span<const OcrWord> words);

// Reads one word crop as a single line ("--psm 7") in `lang` and returns
// the engine's word table in crop pixels. Replaceable so that the re-read
// rules can be driven without the engine.
using LayoutCropReader =
    std::function<std::vector<TsvRow>(const Image& crop, std::string_view lang)>;
std::vector<TsvRow> read_word_crop(const Image& crop, std::string_view lang);

// The words with every damaged layout word whose two crop readings ("ell",
// then "ell+eng") agree and whose first reading is valid for its kind
// replaced by the words of the first reading, in page pixels and on the
// replaced word's line. Polls cancellation before each re-read word, before
// each engine run and once at the end; engine failures propagate. A page
// without such words costs no engine run. The words then go through the
// signature-word re-read (recover_signature_words, with `read_signature`).
std::vector<OcrWord> recover_layout_words(
    const Image& image, std::span<const OcrWord> words,
    const LayoutCropReader& read = read_word_crop,
    const signature_person_fields::CropTextReader& read_signature =
        signature_person_fields::read_crop_text);

// One capitalised Greek word of 4 to 12 letters (no capital with tonos
// after the first letter).
const Regex& GREEK_WORD();

}  // namespace quorvel::privacy_layout_fields
