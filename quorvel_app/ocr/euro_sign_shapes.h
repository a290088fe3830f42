// The euro sign read as a figure six. At a line's end or before a comma
// the engine may read the "€" after an amount as "6" ("1.440,00 6,"), and
// then no money rule sees a currency after the figures. The sign and the
// figure differ in one plain way: a six closes its bowl round a hole of
// paper, the euro sign's strokes enclose none. A six read after an amount
// is taken for the sign only where its ink on the page encloses no paper.
#pragma once

#include <span>
#include <vector>

#include "base/geometry.h"
#include "base/image.h"
#include "records/ocr_records.h"

namespace quorvel {

// Whether the ink of `box` on `image` (pixels darker than `level`) encloses
// paper: a run of at least a few pixels lighter than `level` that no path
// of such pixels joins to the box's edge. A box beside the image or empty
// encloses none.
bool ink_encloses_paper(const Image& image, const Box& box, std::uint8_t level);

// The words with each "6" read as a word of its own after an amount taken
// for the euro sign: the word's text is "6" with nothing after it but a
// comma, a full stop, a semicolon or a closing bracket; the word before it
// on its line is an amount of figures with a decimal comma and two
// decimals ("1.440,00", "720,00"), a space's width away at most (its
// height); the word has a box for each of its code points, and the six's
// ink (below `level`) encloses no paper (ink_encloses_paper). The "6" is
// then "€", box and all else unchanged. Other words pass as they are.
std::vector<OcrWord> with_euro_signs_read_as_six(const Image& image, std::vector<OcrWord> words,
                                                 std::uint8_t level);

}  // namespace quorvel
