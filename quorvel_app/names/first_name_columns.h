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
// read before its first capital as a letter ("ΙΝΤΟΒΑ", "ιΧριστοδούλου");
// a given name in capitals read with a Δ for its Λ ("ΣΤΥΔΙΑΝΗ") is listed
// under the reading with the Λ that is a given-name form.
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
// given-name form), they are the column's surname and given name in the
// column's order (a surname that is also a given-name form included), the
// surname in capitals exactly when most of the column's surnames are (a
// piece of one or two letters that OCR split off the left word, right
// against it, stands between the two and is taken with them); or
// when one of the two is garbled by OCR (capitalised, three characters or
// more, a letter first, with a Latin letter or a sign that is no hyphen or
// apostrophe and no figure: "Eλ@vn"; or letters with figures inside, at
// most one for two letters: "Po66nn"; a surname that opens its cell also
// when read glued to the cell's rule, a rule's stroke and a sign for its
// first letter before capitalised letters with Latin look-alikes among
// them: "|®AWpovu") and the other, read in Greek in the
// column's case, is the given name or, as a surname candidate or with a
// surname's distinctive ending, the surname where it stands; or,
// where no given-name form holds, when the surname has a distinctive
// surname ending and the given name, opening its cell (first on its line,
// or after a figure or a column's gap), is a Greek word of three letters or
// more in the column's case that no name rule forbids (the column proves a
// given name the lexicon lacks). A word read in Greek is listed as it
// stands, edge punctuation off; a garbled word of small letters with
// figures for some of them ("Po66nn") under its Greek reading, each figure
// as a letter OCR reads it for (6 as δ, ό or σ, 0 as ο, 1 as ι), of the
// readings one that doubles no δ, θ, ξ, φ, χ or ψ, chosen as
// greek_surname_reading chooses ("Ροδόπη").
std::vector<ColumnNameWord> name_column_words(std::span<const OcrWord* const> words,
                                              const NameTargets& targets);

// The words of the name columns of a table whose rows its own values prove
// where its header is read damaged or not at all: the rows are those of a
// column of MIN_NAME_COLUMN_ROWS values or more under one another (each
// within three of its height of the one above), tax or social security
// numbers valid by their check digits (rule marks at their edges left out),
// or dates as printed ("17/05/2018"; a date read with letters for figures,
// see look_alike_figure_date, stands in such a column too). A row holds the
// words whose vertical centre lies within half a value's height of the
// value's; its cells are its runs of words left to right, a cell ending at a
// column's gap (wider than 0.9 of the row's height), at a rule the page draws
// between two words of one line, and between a word of figures and a word
// of letters. Cells of different rows whose left edges lie within a word's
// height of one another stand in one column. A column is a name column when
// MIN_NAME_COLUMN_ROWS of its cells at least are surely names (one to three
// words each a given-name form or a capitalised surname of the column's
// rules with a surname's distinctive ending, read in Greek, a word with
// Latin letters through its Greek readings; or a surname and a given name
// side by side) and more than half the proved rows' cells are names surely
// or likely (a surname so read without such an ending that is a surname
// candidate: no common word and no given name). Then every
// cell of the column on a proved row is read whole: each of its words of
// two letters or more, capitalised and of letters only, that is no role,
// payment or transfer word, no heading of the label lexicon and no word
// that no name is, listed under its Greek reading where it has one (without
// a rule read as a letter before its first capital), else as read (edge
// punctuation off); and each word of small letters with figures for some
// of them, under its reading as name_column_words reads one, where that
// reading has four letters or more and is no such word. A line that opens with two or three such words in Greek
// capitals, side by side in one cell (no column's gap, no rule between
// them), at least one of them surely a name part, then the label "ΑΦΜ"
// (dots aside) and a tax number valid by its check digit, is a name's own
// title row: its words are taken too. In word order, each once.
std::vector<ColumnNameWord> proved_row_name_words(std::span<const OcrWord* const> words,
                                                  const NameTargets& targets);

}  // namespace quorvel
