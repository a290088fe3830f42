// The office-name lexicon: offline, exact evidence for the names of Greek tax
// offices (ΔΟΥ) and other official tax units, read from the packaged lexicon
// tax_offices.
//
// Names are compared only as office keys (normalize_office): letters and
// numeric characters, folded. Blanks, punctuation, case and accents do not
// matter, so fragments read separately (a value wrapped over rows) complete
// the same name; a Latin capital that OCR reads for its Greek twin ("A'"
// for "Α'") counts as the Greek letter in a key that holds Greek letters.
// There is no edit distance, stemming or transliteration.
//
// Three indexes are built from the document, each on first use under a lock
// and published whole; a failed build publishes nothing, so the next call
// builds again and fails the same way. The builders are pure functions of a
// document. Offsets count code points of the text passed in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

// Office key -> canonical name.
using OfficeIndex = std::unordered_map<std::u32string, std::u32string>;
// Office keys of proper word suffixes of names.
using ContinuationIndex = std::unordered_set<std::u32string>;

// NFKC, fold, then only the letters (L*) and numeric characters, in order.
// "Δ.Ο.Υ." and "ΔΟΥ" both give "δου"; U+02B9 (a letter) stays. In a key with
// a Greek letter, the Latin look-alikes (A B E H I K M N O P T X Y Z) become
// their Greek twins: "A' ΠΑΤΡΩΝ" gives "απατρων".
std::u32string normalize_office(std::u32string_view value);

// The document's "entries" in file order, then its "legacy_entries" (absent:
// none). A document without "entries" throws the JSON library's error.
std::vector<nlohmann::json> office_entries(const nlohmann::json& document);
// The same for the packaged lexicon.
std::vector<nlohmann::json> office_entries();

// Every name (canonical, then aliases) of every entry -> the entry's
// canonical. Throws ValueError "Empty or conflicting tax-office name" for a
// name with an empty key or a key claimed by two different canonical names.
OfficeIndex build_office_index(const nlohmann::json& document);
// Full designations only: every name of an entry whose kind is not "doy",
// and the names of "doy" entries whose key begins with "δου". A later pair
// replaces an earlier one.
OfficeIndex build_full_office_index(const nlohmann::json& document);
// The keys of words 2..n, 3..n, ..., n of every name of n words, each key of
// four or more characters.
ContinuationIndex build_continuation_index(const nlohmann::json& document);

// The indexes of the packaged lexicon, built once and shared read-only.
const OfficeIndex& office_index();
const OfficeIndex& full_office_index();
const ContinuationIndex& continuation_index();

// The end offset in `value` of the longest name of the field index (with
// `continuation`: of the continuation index) that starts at offset 0, read
// within the first 320 characters; every candidate ends at the end of a run
// of non-blanks with trailing ",;·|" left out. 0 when none matches.
std::size_t longest_match(std::u32string_view value, bool continuation = false);

// Tests only: forgets the three indexes, so that the next use builds them
// from the lexicon folder then in effect.
void reset_tax_offices_for_tests();

}  // namespace quorvel
