// The edge between two cells of a table row, as a line's text reads it: a
// blank far wider than a word space. Spreadsheets, report generators and
// ruled tables leave such a blank, or draw a rule, between two cells; a
// native page's text layer and an OCR line mark the same edges by this one
// measure, and write each as CELL_EDGE in the text the detectors read.
#pragma once

namespace quorvel {

// A blank wider than this many word heights is a column's gap.
inline constexpr double CELL_EDGE_GAP = 1.5;

// The character that stands for a cell's edge in a line's text; a word space
// is a space.
inline constexpr char32_t CELL_EDGE = U'\t';

// Whether the blank from `left_end` (the right edge of the word before it)
// to `right_start` (the left edge of the word after it) is a column's gap
// for words `height` tall (the taller of the two).
constexpr bool column_gap(double left_end, double right_start, double height) {
  return right_start - left_end > CELL_EDGE_GAP * height;
}

}  // namespace quorvel
