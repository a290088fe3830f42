// Where the words a name rule pairs on an OCR line belong to two fields:
// the cells of a table's row or the boxes of a form, whose label and value
// OCR reads as one line ("Έδρα ... Ειρήνης 47", "Μονοκατοικία |Ανδρέα
// Λόντου 9", "Ελένη Επόνυμο: Μπαλτά"). A name is read within one cell.
//
// Pure over its arguments and the read-only lexicons: any thread may call it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/geometry.h"

namespace quorvel {

// Whether words `first` to `last` of one OCR line (`texts` and `boxes`, the
// line's words left to right; boxes as left, top, right, bottom) stand on
// either side of a cell's edge: two neighbours further apart than three
// times the smaller word height, or a rule's stroke read as "|" between
// them (a word of its own, or glued to the end of one word or to the start
// of the next). Indices past the spans' ends are not read.
bool ocr_words_across_cell_edge(std::span<const std::u32string> texts,
                                std::span<const LineBox> boxes, std::size_t first,
                                std::size_t last);

// Whether a word as OCR read it is a field's label before its value: it ends
// in a colon and the text before it is a label of the lexicon, or lies one
// letter from one (near_label: "Επόνυμο:" for "Επώνυμο:").
bool label_before_colon(std::u32string_view word);

}  // namespace quorvel
