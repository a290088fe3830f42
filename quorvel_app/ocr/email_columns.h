// The cells of an e-mail column on a scanned page that the page's reading
// garbles past the address pattern: an address printed in small Latin
// letters that OCR read in Greek look-alikes, its "@" read as other signs
// ("ονίεγρι.ςαννιαοι(ΘΠοίπ]άΙΙ,οΟοΠη").
//
// Under a heading that names an e-mail (an EMAIL label of the lexicon, one
// word: "e-mail", "Email:"), the cells whose words hold an address whole
// show the column: its left edge and its row pitch. A cell of that column
// that holds no address but has an address's make-up is the row's address,
// as read.
//
// Boxes are pixels of the OCRed page image, origin top-left. Pure over its
// arguments and the read-only lexicons: any thread may call it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/ocr_records.h"

namespace quorvel::email_columns {

// The least number of cells read as whole addresses that make a column.
inline constexpr std::size_t MIN_ADDRESS_ROWS = 2;

// Whether a word has the make-up of an address OCR misread: past the
// strokes of a cell's rule at its edges (| [ ] ! \), eight characters or
// more ("ab@cd.gr"), no blank, at least half of them letters, a letter first, and a sign
// inside it between two characters that is no hyphen and no apostrophe
// (the "." of the local part or domain, the "@" read as a sign). A word of
// letters alone or with a hyphen ("Αγίου-Νικολάου") is an ordinary word; a
// web address (a slash, or "www" or "http" first, Greek look-alikes read as
// the Latin letters they look like) is none.
bool address_make_up(std::u32string_view word);

// The text a misread address is listed under: the cell's strokes at its
// edges off, each Greek letter that looks like a Latin one written as that
// letter, as the name rules fold look-alikes.
std::u32string listed_address(std::u32string_view word);

// The indices of `words` (one page's OCR words) that are misread addresses
// of an e-mail column, in word order. The column: MIN_ADDRESS_ROWS words or
// more below a one-word e-mail heading, each within the heading's width and
// holding an address whole (EMAIL_RE), their left edges within a word's
// height of their median. A word is taken when it holds no address, has an
// address's make-up (address_make_up), starts within a word's height of the
// column's left edge and stands below the heading and no more than two row
// pitches below the column's last address.
std::vector<std::size_t> misread_address_cells(std::span<const OcrWord> words);

}  // namespace quorvel::email_columns
