// The rules of a table that a word read beside them takes into its box or
// its text, taken out of the words of a scanned page's reading.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "ocr/ocr_runtime.h"
#include "records/ocr_records.h"

namespace quorvel {

// Strokes of a cell's rule that the engine reads at the edges of a word.
inline constexpr std::u32string_view kRuleMarks = U"|[]!";

// The words of `rows` (level 5) read on `image`, with the rules they touch
// taken out of them. A rule is a row or a column of the word's box dark (below
// `level`) over nearly all of the box's width or height and running on past
// the box on both sides, as a table's rule runs past a cell's word while no
// glyph stroke runs out of its word. A rule in the outer half of the box's
// height or width leaves the box with all that lies beyond it (ink beyond a
// cell's rule is the next cell's), with the rule's partly dark fringe and the
// blank lines between it and the word's ink; a symbol that the engine read on
// the rule (a vertical rule read as "1" or "(") leaves the word's text with
// its box. A word of one or two symbols that is nothing but rule ("|") is
// left out; a longer one keeps its box and text. Each symbol's box then
// loses the blank lines at its edges (no pixel darker than `level` leaves
// it), and the word's box is brought in to what its symbols' boxes hold: the
// engine's symbol box on a cell's crop can take in the cell's blank height.
// Rows of other levels are left as they are.
std::vector<TsvRow> without_rules_in_words(const Image& image, std::span<const TsvRow> rows,
                                           std::uint8_t level);

// The words read on `image` (in its pixels) with the cell edges that the
// image's upright rules draw between them. A rule is a thin run of columns
// dark (below `level`) over nearly all of the rows a word's letters stand in
// (the median top and bottom of its symbols, its box without them) and on
// past them above and below, unbroken, as a table's rule runs through a row
// while no stroke of a letter runs past its line on both sides (nor joins
// the rules over and under a row set close between them).
// - A word whose symbols stand on both sides of a rule is cut in two there,
//   the symbols read on the rule itself (a thin symbol over it: "|", "]";
//   a bar or a bracket over it however wide the engine boxed it) left out, and the second part marked with the edge. A rule through a
//   symbol that is not thin (the stem of a "φ") cuts nothing, nor does one
//   in a word without a box for each of its symbols or with a cell
//   recovery's note.
// - A word in capitals that opens or ends with a symbol a rule is read as
//   ("|", "I", "l", an iota) has the symbol left out, its box brought in to
//   its letters' ink, where a rule stands at that end of its box (or just
//   past it) and the ink beside the rule is a letter wider than a thin
//   symbol: the symbol has no stroke of its own there. A name's own final
//   iota, a thin stroke, stays. A number (figures with the points, commas
//   and slashes of amounts and dates) that opens or ends with a bar or a
//   bracket read on such a rule loses it in the same way ("955805855)");
//   a figure read on the rule stays.
// - A word that a rule parts from the word before it on its line (the rule
//   in the blank between them, or over a thin symbol at their ends) is
//   marked with the edge (OcrWord::edge_before).
// A word whose centre lies on a dark ground (dark_ground::dark_grounds) is
// neither cut nor marked: the ground between its light letters is no rule.
// Words keep their order, line keys and everything else.
std::vector<OcrWord> with_ruled_cell_edges(const Image& image, std::vector<OcrWord> words,
                                           std::uint8_t level);

}  // namespace quorvel
