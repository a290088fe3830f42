// Cells of a column of dates or of tax and social-security numbers (ΑΦΜ,
// ΑΜΚΑ) that a scan's page reading garbles among cells it reads whole.
//
// A spreadsheet's small print read at the page's resolution now and then
// gives one cell of such a column garbled ("Τ4/Π2ΡΟΙ8" for 14/12/2018,
// "206ΙΒΟΣΤΑΟ" for an ΑΜΚΑ) while the cells above and below it read whole,
// whatever heading the page read over them (a shaded heading read
// garbled). No rule takes the garbled cell. Read again on its crop, as it
// stands and enlarged twice, it reads as printed; where those readings give
// one value of the column's kind (a number only where its check holds),
// and no other, the word reads that value.
//
// Boxes are pixels of the OCRed page image, origin top-left.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel::column_cells {

// At most this many words of one page are read again as column cells.
inline constexpr std::size_t MOST_COLUMN_CELL_REREADS = 24;

// The kind of value that `word` reads whole, the marks of a cell's rule at
// its edges left out: DATE for a date in figures ("17/05/2018",
// "3.1.2018"), AFM for nine figures and AMKA for eleven whose check holds;
// none for any other word.
std::optional<FindingType> whole_value_kind(std::u32string_view word);

// Whether `word` reads as a garbled cell of a column of `kind`: no value
// of any kind read whole, no blank inside, the marks of a rule at its edges
// left out; for DATE seven to ten characters, three figures at least and a
// slash or figures for most of them ("Τ4/Π2ΡΟΙ8", "14/0/2018", "T732018");
// for AFM and AMKA three figures at least, from three characters fewer
// than the number's figures to two more ("206ΙΒΟΣΤΑΟ").
bool garbled_cell(std::u32string_view word, FindingType kind);

// The one value of `kind` that the crop readings of a garbled cell decide
// (each reading the words of one crop): for DATE the dates in figures that
// the crops' words read whole, for AFM and AMKA the numbers whose check
// holds (identifier_of_readings, the page's own reading `page` the last
// resort). None when they disagree or decide nothing.
std::optional<std::u32string> value_of_readings(std::u32string_view page,
                                                const std::vector<std::vector<std::u32string>>& crops,
                                                FindingType kind);

// `words` with the garbled cells (garbled_cell) of the columns of dates
// and of tax and social-security numbers read again on their crops, as
// they stand and enlarged twice, up to MOST_COLUMN_CELL_REREADS of them in
// page order. A column is three values at least of one kind read whole
// (whole_value_kind) with the garbled cells of that kind under one another
// (overlapping over half the narrower's width), each starting below the
// middle of the one above and within three of its height of it. A word
// taller than 1.3 of the middle height of its column's cells read whole
// (a rule under it taken in) is read on boxes of that height at its top and
// at its bottom too. Where the readings decide one value
// (value_of_readings) the word keeps its box and reads that value; every
// other word is left as it is.
std::vector<OcrWord> reread_column_cells(const Image& image, std::vector<OcrWord> words,
                                         const CropReader& read = read_line_crop);

// A bill sets its dates as a grid of small capital labels, each with its
// date in bold under it ("ΠΕΡΙΟΔΟΣ ΑΠΟ", "ΠΕΡΙΟΔΟΣ ΕΩΣ"). The page reading
// now and then cuts a figure from each end of one date ("1/12/202" for
// 01/12/2025) and reads its label in Latin letters, while the dates beside
// it read whole. Read again on a crop wide enough for the figures lost, the
// date reads as printed.

// Whether `word` reads as a date in figures with figures lost: a day, a
// month and a year of one to four figures, one separator (a slash, full
// stop or hyphen) after each of the first two, five figures at least and no
// date read whole ("1/12/202", "0/09/025"; not "01/12/2025", "1/2/3",
// "12/2025").
bool cut_date(std::u32string_view word);

// `words` with the cut dates (cut_date) that stand under a date label read
// again, up to MOST_COLUMN_CELL_REREADS of them in page order. A word's
// label is the words of letters above it, overlapping its span, their
// bottoms at most two of its heights above its top; a date label is one
// that shares a word of two letters at least (case and accents folded)
// with the label of a date read whole on the page. The crop is the word's
// box widened on each side by the width of the figures lost (the word's
// width per character, for each character short of ten), and to the
// label's left edge. Where the readings decide one date (value_of_readings)
// that holds the word's figures in their order, the word reads that date,
// its box widened to take in the crop's word that read it (the whole crop
// where only the enlarged crop did); every other word is left as it is.
std::vector<OcrWord> reread_cut_dates_under_labels(const Image& image, std::vector<OcrWord> words,
                                                   const CropReader& read = read_line_crop);

}  // namespace quorvel::column_cells
