// Table cells that hold a Greek IBAN written whole, as a scan reads them.
//
// A spreadsheet's IBAN column is often just wide enough for its value: the
// cell's left rule stands against the country code, its right rule against
// the last figure or through it, and a text cell beside it starts against
// that figure. The page's reading then takes the rules into the value's
// word ("|GR...", "Ι0Β32..."), reads the last figure as a sign or a wrong
// digit ("...085ξ", "...7164" for "...7169"), or drops it; no rule finds
// the value, and its checksum fails. Such a word is read again on its
// crop, and where the readings decide one IBAN (greek_iban_of_cell_readings)
// the word takes it. The word of the next cell that starts against the
// value's last figure is one printed word with it (a text page gives one
// word "GR...541Πάτρα"), and is painted with it.
//
// Boxes are pixels of the OCRed page image, origin top-left.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/ocr_records.h"

namespace quorvel {

// At most this many words of one page are read again as IBAN cells.
inline constexpr std::size_t MOST_IBAN_CELL_REREADS = 40;

// The words that the crop of `word` reads at `scale` (the word's box and a
// margin of half its height, four pixels at least, enlarged `scale` times),
// in page pixels, on the word's line; words of white space alone left out.
// Polls cancellation before and after the read.
std::vector<OcrWord> crop_words(const Image& image, const OcrWord& word, int scale,
                                const CropReader& read = read_line_crop);

// The texts of the words that the crop of `word` reads (crop_words) as it
// stands and enlarged twice: one list of texts per reading, in that order.
std::vector<std::vector<std::u32string>> crop_texts(const Image& image, const OcrWord& word,
                                                    const CropReader& read = read_line_crop);

// Whether the OCR word `text` reads as a Greek IBAN's cell whose value the
// reading spoils: at least 20 ASCII digits among its first 30 letters and
// digits, and no IBAN read from it, its look-alikes of digits read as
// digits and the next cell's letters after it left out (iban_ocr_digits,
// iban_spans_before_letters).
bool spoilt_iban_cell(std::u32string_view text);

// The right edge of the word `word` reading a Greek IBAN whole ("GR", 25
// digits, its checksum holding): where the page's reading boxed it short of
// its last figures' ink, the edge runs on over ink of the middle half of its
// rows, across blanks no wider than 0.3 of its mean character width, for at
// most 1.5 of them. Any other word's own right edge.
double right_of_iban_ink(const Image& image, const OcrWord& word);

// How many words from `first` on hold one value printed in groups of four
// as a scan reads it, each group a word of its own: `first` reads as its
// first group (three to five letters and digits, a letter of any script
// first, a figure or a zero's look-alike last: "GR16", "ΘΗ77", "_GR13"),
// and each next word on its line holds a figure and starts no more than a
// line's height after the one before, until the words hold 27 letters and
// digits; at least two words, holding 25 letters and digits or more. Zero
// where no such run starts at `first`.
std::size_t grouped_iban_run(std::span<const OcrWord> words, std::size_t first);

// `words` with each spoilt IBAN cell (up to MOST_IBAN_CELL_REREADS of them,
// in page order) read again on its crop, as it stands and enlarged twice:
// where the page's reading and the crops' readings decide one Greek IBAN,
// the word is cut where the value opens (greek_iban_cell_start) and after
// the letters and digits that spell it with the fewest characters read
// wrong, in excess or left out (its 27 when none is): the text before it (a cell before, read
// against it across its rule) and the text after it (the next cell's) stay
// words of their own, boxed by the word's symbols or in proportion to their
// characters, and the value's word reads that IBAN; with nothing after it
// its box runs on by the width of the figures it left out (one or two,
// the last ones, that the cell's edge cut) and takes in the crops' words
// that hold three figures or more. A value printed in groups of four and
// read as a word per group (grouped_iban_run) whose words joined are a
// spoilt cell is one cell: the crop of its words is read again so, and
// where that decides nothing and a word stands taller than the others, the
// crop of their common rows (the middle of their tops and of their
// bottoms) too; where the readings decide one IBAN the words give way to
// the cell's words as above, boxed by all the words.
// A whole IBAN's word runs on over its ink (right_of_iban_ink); every other
// word is left as it is; a page without such a word is not read again.
std::vector<OcrWord> reread_iban_cells(const Image& image, std::vector<OcrWord> words,
                                       const CropReader& read = read_line_crop);

// The word of `words` that starts against the end of a value of
// `characters` letters and digits boxed `value` (no blank, no padding) on
// its line: it stands beside the value's right half, overlaps its rows by
// half the lower height, ends right of the value and starts no more than
// 0.45 of the value's mean character width after its end (a blank between
// two words is half a figure's width and more); the first such word, or
// nothing.
std::optional<std::size_t> word_against_end(std::span<const OcrWord> words, const Box& value,
                                            std::size_t characters);

}  // namespace quorvel
