// The ink of a word that OCR boxed short for its text and read again,
// beside it, as words of another line.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "records/ocr_records.h"

namespace quorvel {

// The indices of the words of other OCR lines that carry the rest of word
// i's ink: word i reads four or more letters or figures in a box under
// three quarters of what its line's other words give that many (their
// median width per character), and beside it on its row, between it and
// its own line's neighbours, stand words of another line, each within a
// height of the ink taken before it, together no wider than 1.3 times what
// the word's text needs. Nothing for any other word; `i` must be valid.
std::vector<std::size_t> rest_of_ink(std::span<const OcrWord> words, std::size_t i);

// `box` grown to hold word `w` widened by `pad` on every side.
Box widened(Box box, const OcrWord& w, double pad);

}  // namespace quorvel
