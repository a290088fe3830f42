// Name words that OCR read with Latin look-alike letters on a Greek page,
// listed under the Greek given name they stand for.
//
// OCR reads the Greek small letters of many faces as the Latin letters of
// like shape ("Etprivn" for "Ειρήνη", "Npokénng" for "Προκόπης"), often
// with the stroke of a cell's rule or a bracket read before the word
// ("|Xpvodven"). Such a word is compared with every form of the given-name
// lexicon under a look-alike distance: an edit distance over letters in
// which a read letter costs nothing against each Greek letter it is known
// to stand for. Built once on first use, then only read: any thread may
// call it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The stroke or bracket that OCR reads from a cell's rule right before a
// word's first capital: | [ ] \ / ( ) { } ! and the broken bar.
inline constexpr std::u32string_view RULE_STROKE_PREFIXES = U"|[]\\/(){}!\u00A6";

// `word` without one leading rule stroke or bracket read right before a
// capital letter ("|Npokénng", "[Bata"); else `word` as it stands.
std::u32string_view without_leading_stroke(std::u32string_view word);

// The look-alike distance of a read word from a folded Greek word (lower
// case, accents off, final sigma as σ): inserting or deleting a letter
// costs 1, setting a read character against a Greek letter 0 where it is
// that letter (folded) or a look-alike OCR reads for it, else 1.
std::size_t look_alike_distance(std::u32string_view read, std::u32string_view folded_greek);

// The given name of the lexicon that a word read with Latin look-alike
// letters stands for, written as the lexicon writes it (accented, in
// capitals where the word was read in capitals), or nothing. The word is
// taken without edge punctuation and a leading rule stroke; it must hold a
// Latin letter, four letters or more and no other character than letters,
// and must be no Latin spelling of a given name ("Maria", "Eleni"). The
// form is the one lexicon form nearest to it by look_alike_distance, at
// most 1 away (2 for words of seven letters or more), with every other name
// at least one more away. ("Etprivn" gives "Ειρήνη", "|Npokénng"
// "Προκόπης"; "Maria" and "Kegadoytavun" give nothing.)
std::optional<std::u32string> look_alike_given_name(std::u32string_view read);

// The text a name taken on a Greek page is listed under: each of its
// white-space-separated words that look_alike_given_name reads as a given
// name of the lexicon written as that name, every other word as it stands,
// one space between words. A text without a Latin letter comes back as it
// stands.
//   "PovodKng Etprivn" gives "PovodKng Ειρήνη"; "Μετροπουλου EAévn"
//   "Μετροπουλου Ελένη"
std::u32string look_alike_name_listing(std::u32string_view text);

}  // namespace quorvel
