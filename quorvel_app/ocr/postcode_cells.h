// The postcode cell of a line of particulars that the page's reading
// garbles. A grid of grey labels and their values ("Διεύθυνση: Αγίας
// Φωτεινής 19 ... Τ.Κ.: 171 21") now and then reads the pair of cells beside
// the address as letters ("η κι πα οί") or the postcode with its blank as a
// full stop and a figure wrong ("Τ.Κ.: 172.21"), which no postcode rule
// takes. Read again on its own crop, the pair reads as printed.
//
// Boxes are pixels of the OCRed page image, origin top-left.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/ocr_records.h"

namespace quorvel::postcode_cells {

// At most this many pairs of cells of one page are read again.
inline constexpr std::size_t MOST_POSTCODE_CELL_REREADS = 4;

// Whether `text` is a postcode as printed: five figures, the first 1 to 8,
// with one blank after the third or none ("171 21", "17121").
bool postcode_text(std::u32string_view text);

// `words` with the postcode pairs of the address lines read again. An
// address line opens with an address label of the lexicon
// (strong_label_prefix); its cells are its runs of words no more than three
// word heights apart. A pair is a cell after the first (the label: at most
// three words, a postcode label as read or no label of the lexicon at all)
// and the cell after it (the value: one or two words of four to seven
// letters and figures in all) that does not read a postcode label and a
// postcode already. The crop over both cells is read as it stands, then
// enlarged twice; the first reading that gives a postcode label
// (postcode_label_text) and then a postcode (postcode_text) takes the
// place of the pair's words, in page pixels on the line. Up to
// MOST_POSTCODE_CELL_REREADS pairs in page order; every other word is left
// as it is, and with no such pair the image is not read.
std::vector<OcrWord> reread_postcode_cells(const Image& image, std::vector<OcrWord> words,
                                           const CropReader& read = read_line_crop);

}  // namespace quorvel::postcode_cells
