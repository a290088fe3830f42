// A currency code read against the credit or debit mark after it.
//
// A card or account statement marks a credit by a short sign after the
// amount's currency ("89,86 EUR CR", "120,00 EUR Π"). The engine may read
// the code and the mark, a narrow blank apart, as one word ("EURCR"), and
// then no money rule sees a currency after the figures. Such a word is cut
// into the code and the mark, each with the box of its own symbols.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "records/ocr_records.h"

namespace quorvel {

// Where the word `text` (one OCR word, as read) is a currency code glued to
// a credit or debit mark, the offset in code points at which the mark
// begins; nothing otherwise. A code is "EUR", "USD", "GBP", "CHF" or "€"; a
// mark is "CR", "DR", "Cr", "Dr", "Π" or "Χ" (the Latin "X" that the engine
// reads for "Χ" too), with at most a full stop or comma after it. Anything
// else stays whole ("EURO", "EUROPE", "CRETE", "EURX1").
std::optional<std::size_t> credit_mark_start(std::u32string_view text);

// The words with every currency code glued to its mark (credit_mark_start)
// cut into two words, each keeping the word's line, top and height; a
// part's left and width are those of its symbols (OcrWord::glyphs) where
// the word has one box per code point, a share of the word's width by its
// count of code points otherwise. Other words pass unchanged, in order.
std::vector<OcrWord> split_glued_credit_marks(std::span<const OcrWord> words);

}  // namespace quorvel
