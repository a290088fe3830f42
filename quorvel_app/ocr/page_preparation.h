// What a scanned page's reading measures on the page itself before it reads
// it: the grey below which a pixel is ink, and the rules that a word read
// beside them takes into its box or its text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/image.h"
#include "base/ink_levels.h"
#include "ocr/ocr_runtime.h"

namespace quorvel {

// The dark level of a page: the grey below which a pixel is ink, three
// quarters of the way from the page's darkest ink to its paper, both measured on its
// histogram (the paper the most common level of the light half, the ink the
// level that the darkest 0.05% of the pixels reach); 191 on a page of black
// ink on white. A thin rule printed grey (a 0.75 pt border of 50% grey) scans
// at 200 DPI as a blurred core of 145-160 on such paper, which the middle
// grey misses; the paper's noise stays far lighter. A page whose ink
// lies less than 64 levels below its paper holds no ink to measure and takes
// the plain level of black on white.
std::uint8_t page_dark_level(const Image& image);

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

// The skew of a page that is worth taking out before it is read, in degrees
// (positive: the page's lines run down to the right), as Leptonica measures
// it on the page's ink (darker than 128); nothing for a page turned by less
// than kMinSkewDegrees, more than kMaxSkewDegrees, or measured with a
// confidence below kMinSkewConfidence. A flatbed scan's fraction of a degree
// is left alone: the engine reads it as well as the page straightened, and
// the reads of the fixed level and the turned one differ glyph by glyph.
inline constexpr double kMinSkewDegrees = 1.0;
inline constexpr double kMaxSkewDegrees = 6.0;
inline constexpr double kMinSkewConfidence = 3.0;
std::optional<double> page_skew(const Image& image);

// The page turned by `degrees` about its centre (positive: clockwise as
// shown), as grey, the same size, the corners brought in white. Throws a
// std::runtime_error that names the image's size, the angle and the step
// Leptonica failed at (the grey copy, the rotation), an empty image's
// grey copy among them.
Image turned_page(const Image& image, double degrees);

// The rows read on a page of `width` x `height` turned by `degrees`
// (turned_page) with their boxes and their glyphs' boxes brought back to the
// page as it was: each the bounds of its corners turned back, widened to
// whole pixels, so that it holds every pixel it held on the turned page.
std::vector<TsvRow> rows_turned_back(std::vector<TsvRow> rows, double degrees, int width,
                                     int height);

}  // namespace quorvel
