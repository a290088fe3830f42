// Cells of tax and social-security numbers (ΑΦΜ, ΑΜΚΑ) as a scan reads them.
//
// A scan's page read sometimes gives such a value with a figure too many
// ("4625809563" for 462809563: a stroke read twice), a figure too few
// ("29443576" for 829443576) or a letter in a figure's place; its check
// digit then fails and no rule takes it, although it stands under its
// column's heading or right after its label. Such a word is read again on
// its crop, as it stands and enlarged twice, and where those readings give
// one number of the kind whose check holds, and no other, the word reads
// that number. Nothing is ever taken on a failing check.
//
// Boxes are pixels of the OCRed page image, origin top-left.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel {

// At most this many words of one page are read again as identifier cells.
inline constexpr std::size_t MOST_IDENTIFIER_CELL_REREADS = 24;

// The kind (AFM or AMKA) whose heading or label the word alone reads as
// ("ΑΦΜ", "Α.Φ.Μ.", "ΑΜΚΑ:", in Latin look-alikes too, its stops read out
// of place or as commas: "AM.KA,"), or none.
std::optional<FindingType> identifier_heading(std::u32string_view word);

// The number of the kind (nine figures for AFM, eleven for AMKA) whose
// check holds that the OCR word `word` reads: without the rule marks and
// stops at its edges, its figures as they stand ("|462809563."), or with
// one letter read for the figure it looks like ("4628O9563": an O for a 0,
// an I, l or iota for a 1). None for any other word: a figure is never
// left out or put in on a guess ("4625809563" reads none, though one
// figure left out would make a number that passes).
std::optional<std::u32string> identifier_reading(std::u32string_view word, FindingType kind);

// Whether `word` reads as a damaged value of the kind: no number of the
// kind as it stands (edge marks aside), but figures enough for one, a
// figure more or less, with at most one other letter or sign among them.
bool damaged_identifier(std::u32string_view word, FindingType kind);

// The one number of the kind that the crop readings of a damaged word
// decide (each reading the words of one crop): the numbers that the words
// of all crops read (identifier_reading), each word alone and, where a crop
// reads two words or more, all of them joined (the figures of one cell
// read apart at a gap of their strokes), when they are one; failing any,
// the number that the page's own reading `page` holds with a letter for a
// figure. None when the readings disagree or decide nothing.
std::optional<std::u32string> identifier_of_readings(
    std::u32string_view page, const std::vector<std::vector<std::u32string>>& crops,
    FindingType kind);

// `words` with each damaged identifier (damaged_identifier) that stands
// under a heading of its kind (below it, overlapping its span across) or
// right after such a label on its line, or after the label and one word of
// letters that names the number's holder ("Α.Φ.Μ. εντολέα"), read again on
// its crop, as it stands
// and enlarged twice, up to MOST_IDENTIFIER_CELL_REREADS of them in page
// order: where the readings decide one number (identifier_of_readings), the
// word keeps its box and reads that number. Every other word is left as it
// is; a page without a heading or label of either kind is not read again.
std::vector<OcrWord> reread_identifier_cells(const Image& image, std::vector<OcrWord> words,
                                             const CropReader& read = read_line_crop);

}  // namespace quorvel
