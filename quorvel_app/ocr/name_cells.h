// Given names in the cells of a column of names that a scan's page reading
// garbles ("Αλέξανόρος" for "Αλέξανδρος", "Γκρυπολα" for a "Χρυσούλα" whose
// cell's rule the engine took in).
//
// Under a heading that names a person (a name label of the lexicon:
// "Ονοματεπώνυμο", "Μισθωτής"), a cell that holds no known given name
// has one of its words garbled where the name was printed. Read again on
// its crop, as it stands or enlarged twice, the word reads as printed;
// where the readings give one known given name and no other, the word
// reads that name.
//
// Boxes are pixels of the OCRed page image, origin top-left.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/ocr_records.h"

namespace quorvel::name_cells {

// At most this many words of one page are read again as name cells.
inline constexpr std::size_t MOST_NAME_CELL_REREADS = 12;

// Reads one crop as a single line in `lang`.
CropReader engine_reader(std::string_view lang);

// Whether `word` may be a given name garbled by the page's reading: after
// the strokes of a cell's rule at its edges (| [ ] !), four letters or
// more, letters only, a capital first, a Greek letter, neither a known
// given name nor a word that ends as only surnames end.
bool garbled_given_name(std::u32string_view word);

// The indices of `words` (one page's OCR words, each line's words one run
// in reading order) to read again: the garbled given names
// (garbled_given_name) of the name cells that hold no known given name.
// A column of names opens with a word that is a name label (clean of
// punctuation); its cells are, line by line down the page, the word that
// starts within 1.5 of the heading's height of the heading's left and the
// words after it on its line no further apart than a word's height, each
// cell's top below the middle of the one above and within three of its
// height of its bottom; a cell whose last word ends in a colon (a label
// under the table) ends the column. Each index once, in page order, up to
// MOST_NAME_CELL_REREADS of them.
std::vector<std::size_t> name_cells_to_read(const std::vector<OcrWord>& words);

// `words` with each word of name_cells_to_read read again on its crop, as it
// stands and enlarged twice: where the readings that hold one word of
// letters (signs at its ends aside: a rule's strokes, a speck read as a
// quote) give one known given name and no other, the word reads it, across
// in the box of the first reading that gives it, up and down in its own.
// Every other word is left as it is.
std::vector<OcrWord> reread_name_cells(const Image& image, std::vector<OcrWord> words,
                                       const CropReader& read);

}  // namespace quorvel::name_cells
