// The read of a ruled table's crop, enlarged when its text is small: a wide
// sheet printed at a fraction of its size leaves cells whose figures the
// engine misreads at the render's resolution (a "1" lost against a rule, a
// decimal comma read as nothing, "0" read as "9").
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "ocr/ocr_runtime.h"

namespace quorvel {

// Words of a table's read whose median height is below this many pixels at
// the render's resolution (DEFAULT_DPI) are small text: a 9 pt cell printed
// at two thirds of its size reads about 14 pixels high, a 9 pt cell at its
// own size about 20, and the statements' and payroll sheets' 8 to 9 pt
// cells printed at their size, which read well as they stand, 15 to 17.
inline constexpr int SMALL_TABLE_TEXT_HEIGHT = 15;

// How much a table of small text is enlarged for its second read.
inline constexpr int SMALL_TABLE_TEXT_SCALE = 2;

// The enlarged read is kept when it holds at least seventeen sixteenths of
// the first read's letters and figures in confident words: a small print
// that the engine reads well as it stands (a statement's cells, read about
// as surely enlarged) keeps its first read; a sheet shrunk onto a portrait
// page reads a tenth to a third surer enlarged.
inline constexpr std::size_t SMALL_TABLE_TEXT_GAIN_NUMERATOR = 17;
inline constexpr std::size_t SMALL_TABLE_TEXT_GAIN_DENOMINATOR = 16;

// The median height of the words of `rows` (level 5, text with a letter or
// a figure); 0 when there is none.
int median_word_height(std::span<const TsvRow> rows);

// `rows` read on an image enlarged `scale` times, in the pixels of the image
// as it was: every box, and each symbol's, divided by `scale` (a word's
// left and top rounded down, its right and bottom up).
std::vector<TsvRow> rows_scaled_down(std::vector<TsvRow> rows, int scale);

// Reads an image at a resolution in dots per inch (the engine's own table,
// in that image's pixels). Replaceable so that the choice of reads can be
// driven without the engine.
using TableCropReader =
    std::function<std::vector<TsvRow>(const Image& image, int resolution)>;

// The engine's single-column read ("--psm 4") of a table's crop at `dpi`
// and, when its words are small text (median_word_height under
// SMALL_TABLE_TEXT_HEIGHT at DEFAULT_DPI, in proportion at another dpi), its
// read enlarged SMALL_TABLE_TEXT_SCALE times (bicubic) at that many times
// `dpi`, brought back to the crop's pixels; the enlarged read is kept when it
// holds clearly more letters and figures in confident words
// (confident_word_alnums, SMALL_TABLE_TEXT_GAIN_NUMERATOR over
// SMALL_TABLE_TEXT_GAIN_DENOMINATOR of the first read's at least).
// A word that the read kept reads in Latin letters (three at least, no
// figure) and the other in Greek letters in the same place (boxes
// overlapping over more than half of the smaller's width and height), the
// two lengths at most one apart, is taken as the other read has it.
// Rows are in the crop's pixels either way.
std::vector<TsvRow> read_table_crop(const Image& crop, int dpi, const TableCropReader& read);
std::vector<TsvRow> read_table_crop(const Image& crop, std::string_view lang, int dpi);

}  // namespace quorvel
