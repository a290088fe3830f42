// The blanks of one line of text, a text page's or an OCR line's, where a
// justified line spreads its word spaces as wide as a cell's edge
// (cell_edges.h).
#pragma once

#include <span>
#include <string_view>

namespace quorvel {

// One blank between two words of one line, for spread_figure_groups.
struct LineBlank {
  double width = 0;      // from the word before to the word after
  bool figures = false;  // a group of figures on both sides (figure_group)
  bool edge = false;     // a cell's edge by its width alone
};

// Whether `word` is a group of figures as a phone number is written in
// groups: two to seven digits, the first group perhaps opened by "+" or "(",
// the last perhaps closed by the punctuation of the sentence ("219,").
bool figure_group(std::u32string_view word);

// A justified line spreads every word space alike, and one so spread can be
// as wide as a cell's edge. On a line with at least three blanks between
// other words, all within a fifth of one another, a blank between two groups
// of figures ("697  415  2038") that is no wider than those blanks is a word
// space (its `edge` is cleared), so that the groups read as one number. A
// row of figures alone, or one whose few other blanks differ, keeps its
// cells' edges. `blanks` are one line's, left to right.
void spread_figure_groups(std::span<LineBlank> blanks);

}  // namespace quorvel
