// Names whose given name OCR read with one letter of its capitals wrong: a
// Τ read as Ι (its bar lost in the scan's blur) or a Π read as Ν (a bold Π
// without its top stroke), as "ΣΙΑΥΡΟΥΛΑ" for "ΣΤΑΥΡΟΥΛΑ". Such a word is a
// name only where the page awaits one: on the lines of an addressee block
// under its caption ("ΠΡΟΣ") or beside a name label, and with a surname
// after it that ends as only surnames end, also where OCR read that surname
// in Latin look-alikes ("MHTPONOYAOY" for "ΜΗΤΡΟΠΟΥΛΟΥ").
//
// Pure over its arguments and the read-only lexicons: any thread may call it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lexicons/name_matching.h"
#include "records/ocr_records.h"

namespace quorvel {

// The given-name form that `clean_word` (a word in Greek capitals, no
// given-name form itself, no word that names no person) reads with one of
// its capitals Ι read as Τ or one of its Ν read as Π; none when no such
// reading or more than one distinct reading is a given-name form.
//   "ΣΙΑΥΡΟΥΛΑ" gives "ΣΤΑΥΡΟΥΛΑ", "ΝΑΝΑΓΙΩΤΗΣ" gives "ΠΑΝΑΓΙΩΤΗΣ";
//   "ΣΤΑΥΡΟΥΛΑ" (a given name already) and "Σιαυρουλα" give none
std::optional<std::u32string> slipped_given_name(std::u32string_view clean_word,
                                                 const NameTargets& targets);

// The Greek surname that `clean_word`, a word in capitals, stands for when
// it ends as only surnames end (ends_like_a_surname): the word itself in
// Greek letters, or, read in Latin look-alikes, its surname reading
// (greek_surname_reading of greek_name_readings); none when no reading of
// the word is a word that names no person, or no such surname comes out.
//   "MHTPONOYAOY" gives "ΜΗΤΡΟΠΟΥΛΟΥ"; "ΜΗΤΡΟΠΟΥΛΟΥ" gives itself;
//   "ΘΕΣΣΑΛΟΝΙΚΗ" gives none
std::optional<std::u32string> capital_surname_reading(std::u32string_view clean_word,
                                                      const NameTargets& targets);

// One name word as listed: its index in the caller's word list and its text.
struct SlippedNameWord {
  std::size_t word = 0;
  std::u32string text;
  bool operator==(const SlippedNameWord&) const = default;
};

// The words of names on `words` (one page's OCR words, each line's words
// one run in reading order) whose given name is slipped (slipped_given_name)
// and right after it, on its line and no further than its height, a surname
// (capital_surname_reading), both in capitals, on a line that awaits a
// name:
// - a line of an addressee block: the line above it in its paragraph, no
//   further than twice the name's height above it and starting within that
//   height of its left, is the one word "Προς" or a name label of the
//   lexicon (case, accents and a colon aside);
// - or a line on which the word before the given name is that caption or
//   ends a name label with its colon ("Ονοματεπώνυμο:").
// Listed as the given-name form and the surname reading, given name first.
std::vector<SlippedNameWord> slipped_name_words(std::span<const OcrWord* const> words,
                                                const NameTargets& targets);

}  // namespace quorvel
