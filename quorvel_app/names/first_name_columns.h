// The name columns of a scanned table. A column of cells holding a surname
// and a given name, side by side in two cells or in one, shows itself by
// the rows that OCR read in Greek; the rows of the same column whose words
// OCR read in Latin letters ("KAPAAH ΣΟΦΙΑ", "ΤΣΟΛΑΚΗ BAZIAIKH",
// "Mnovpavtac Λάμπρος"), or whose surname is also a common word ("ΔΗΜΟΥ
// ΧΡΗΣΤΟΣ"), are then judged as the column's names.
//
// Pure over its arguments and the read-only lexicons: any thread may call it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "lexicons/name_matching.h"
#include "records/ocr_records.h"

namespace quorvel {

// One word of a name column: its index in the caller's word list and the
// text it is listed under.
struct ColumnNameWord {
  std::size_t word = 0;
  std::u32string text;
  bool operator==(const ColumnNameWord&) const = default;
};

// The least number of rows read in Greek that make a name column.
inline constexpr std::size_t MIN_NAME_COLUMN_ROWS = 3;

// The words of `words` (one page's OCR words, each line's words one run in
// reading order, as the line keys group them) that stand in a name column,
// in word order, each once.
//
// A row's pair is two neighbouring words of a line, a surname and a given
// name in either order (`targets`: the given-name forms), both read in
// Greek: the given name a given-name form, the surname a capitalised word
// of four letters or more, hyphens and apostrophes inside, that names no
// role, payment or transfer and is no heading of the label lexicon; each
// judged without a cell's rule that OCR
// read before its first capital as a letter ("ΙΝΤΟΒΑ", "ιΧριστοδούλου").
// A column is MIN_NAME_COLUMN_ROWS such pairs or more, in one order, on
// as many lines, whose first words start within a word's height of one
// another, at least MIN_NAME_COLUMN_ROWS of them with distinct surnames
// that are surname candidates by the name rules, on a page with more
// Greek words than Latin ones, those counted of the pairs whose surname is
// in the column's case (capitals or not, as most of its surnames are).
// Every such pair is taken. On a line of the column's rows (from two row
// pitches above its first row to two below its last, or below the last row
// so taken, top down) whose word at the column's left edge begins no pair,
// that word and the next are taken when, read in Greek
// (greek_name_readings for a word with Latin letters, the surname listed
// under greek_surname_reading, the given name under the reading that is a
// given-name form), they are the column's surname and given name, the
// surname in capitals exactly when most of the column's surnames are; or,
// where no given-name form holds, when the surname has a distinctive
// surname ending and the given name, opening its cell (first on its line,
// or after a figure or a column's gap), is a Greek word of three letters or
// more in the column's case that no name rule forbids (the column proves a
// given name the lexicon lacks). A word read in Greek is listed as it
// stands, edge punctuation off.
std::vector<ColumnNameWord> name_column_words(std::span<const OcrWord* const> words,
                                              const NameTargets& targets);

}  // namespace quorvel
