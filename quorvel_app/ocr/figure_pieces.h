// A large amount that OCR read in pieces.
//
// The engine reads the figures of an amount printed large and bold (the sum
// due in a bill's head) as words of their own, set far closer than a word
// space, and the comma hung below their baseline as a small figure or sign:
// "64", "7", "3", "7" for "64,37". No rule finds an amount in such pieces.
#pragma once

#include <span>
#include <vector>

#include "records/ocr_records.h"

namespace quorvel {

// The words with every amount read in pieces joined into one word. A run of
// pieces, all on one line, is figures of one height (tall pieces, each of
// figures alone), one small piece between two of them (one figure, comma or
// full stop, under half their height, its top in their lower half: the
// decimal comma) and after it two figures in all; every gap between two
// pieces is under a third of their height. The joined word reads the
// figures with a comma for the small piece, keeps the first piece's line and
// spans the boxes of all; its symbols are those of the pieces where each
// piece has one per code point, the comma's box the small piece's. Other
// words are passed on unchanged, in order.
std::vector<OcrWord> with_figure_pieces_joined(std::span<const OcrWord> words);

// The words with every amount whose first figures OCR read as a word apart
// joined into one word ("1" before "22,99" of a large bold "122,99"). The
// group is a word of figures alone; the word after it on its line is an
// amount with cents (thousands grouped by "." or ",", a "€" glued after it
// allowed); the blank between them is narrower than a column's gap and no
// drawn rule stands in it; the two are of one type's height, top to top;
// and the group's figures with the amount's figures before its first
// separator are three at most, so that the joined word keeps the amount's
// units or thousands pattern ("1" and "22,99" are "122,99", "1" and
// "2.345,67" are "12.345,67"; "7" and "204,10" stay two fields). The joined
// word reads the two texts run together, keeps the group's line, spans both
// boxes and keeps the symbols where both words have one per code point.
// Other words are passed on unchanged, in order.
std::vector<OcrWord> with_figure_groups_joined_to_amounts(std::span<const OcrWord> words);

}  // namespace quorvel
