// The first row of a ruled table's cells read cell by cell. The page read
// (read_page_rows) reads each ruled table's crop as a single column and
// passes that read through with_header_cells_read, each cell read as one
// block ("--psm 6") at the render's resolution.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/image.h"
#include "ocr/ocr_runtime.h"

namespace quorvel {

// Reads one cell of a table's first row (an image of the cell alone).
using HeaderCellReader = std::function<std::vector<TsvRow>(const Image& cell)>;

// The read `rows` of a table's crop (crop pixels) with its first row of
// cells read cell by cell. The crop's vertical rules (dark below `level`,
// each at least half the crop's height, three or more) give the cells'
// sides and, by the slant of their tops, the table's top edge; the row's
// bottom is the first line along that slant, 16 to 128 pixels under it,
// dark on three quarters of the columns between the outer rules (one row of
// pixels or the next). Only a row read with a word at least 1.6 times the
// median height of the words of `rows` (small_text_tables' median_word_height)
// high (two lines of a cell run into one word), or with a word of three
// Latin letters or more and no other letter, is read again: each cell of
// the row at least 16 pixels wide, its
// rules and top rule left out by 4 pixels, is read by `read`; when the
// cells' words (those with a letter or a digit) hold clearly more letters
// and digits in confident words (confident_word_alnums: at least 8 more, and
// a quarter more) than the words of `rows` whose centre lies in the row, those
// words go and the cells' words (moved to crop pixels) take their place,
// unless a cell reads a word in Latin letters where the row's read has one of
// three Greek letters or more and no other letter (the centre of either
// inside the other's box). Without such rules or such a row, `rows` come back as given
// and nothing is read.
// The boxes of find_ruled_tables as a table of small print (words of a
// median height under SMALL_TABLE_TEXT_HEIGHT) is read within them: each
// widened by the faint rules along its rows, lighter than the page's dark
// level but darker than halfway from it to the paper, that meet no other
// table. A sheet printed smaller and scanned draws its hairline rules about
// a pixel wide, dark or faint by where each falls on the scanner's pixels,
// so its outer columns may lie beyond the rules the dark level finds.
std::vector<Box> find_ruled_tables_of_small_print(const Image& image);

std::vector<TsvRow> with_header_cells_read(const Image& crop, std::vector<TsvRow> rows,
                                           std::uint8_t level, const HeaderCellReader& read);

}  // namespace quorvel
