// The rules of a table that a word read beside them takes into its box or
// its text, taken out of the words of a scanned page's reading.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/image.h"
#include "ocr/ocr_runtime.h"

namespace quorvel {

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

}  // namespace quorvel
