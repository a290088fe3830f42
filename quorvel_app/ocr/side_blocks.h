// Blocks of lines set beside a column (a holder's name and address left of
// the account's details, a label block beside a summary) that the page read,
// one uniform block, ran into the column's lines. Where the two sides' lines
// stand at other heights, the engine takes a line of one side and the line
// of the other nearest to it for one line, and reads both garbled ("v4" for
// "7", "202.29 Harpe" for "262 23 Πάτρα"). Each side is then read again as a
// block of its own.
//
// Coordinates are the image's pixels of the engine's table.
#pragma once

#include <functional>
#include <vector>

#include "base/image.h"
#include "ocr/ocr_runtime.h"

namespace quorvel::side_blocks {

// Reads one crop as a block of text and returns the engine's table in crop
// pixels.
using BlockReader = std::function<std::vector<TsvRow>(const Image& crop)>;

// The engine in `lang`, one uniform block, at the render's resolution.
BlockReader engine_block_reader(std::string_view lang);

// The page read `rows` with every run of lines read across a column's gap
// read again side by side. A line is read across a gap where a blank of
// four of the page's usual word heights or more parts its words and the
// parts' middles stand apart by more than two fifths of the lower part's
// height, once the page's slope (the middle rise of its lines' parts from
// one to the next, across) is taken out: a table's row stands level along
// it. The run takes the lines above and below it whose words keep clear of
// the gap (a line of one side only, or one read across the same gap, or
// one whose words are half as tall again as the usual word: two lines taken
// for one), up to a blank of two usual heights between lines or a line
// read level across the gap; a word of no letter or figure (a speck, a
// colon) counts for no part. Each side of the run that holds a word the
// engine was unsure of (under 60) is read on the crop of its words as a
// block; its reading (words the engine is confident of,
// holding a letter or a figure) takes the place of the side's words where
// it holds more letters and figures in confident words of three or more of
// them than the page read there, and as many lines or more; its lines
// are a block of one paragraph of their own, numbered after the page's
// last block, and go where the side's first word stood. With no such line nothing is read.
std::vector<TsvRow> reread_side_blocks(const Image& image, std::vector<TsvRow> rows,
                                       const BlockReader& read);

}  // namespace quorvel::side_blocks
