// Shared non-name word filters of the person-name passes.
//
// word_blocklisted tells whether a word, or any word of a short text, is a
// known non-name word (court, office, legal and form vocabulary, field
// labels, sports, place names, "Email"): such a word is never taken as part
// of a person name. The set is the built-in Greek list joined with the
// `non_name_values` of the pii_context lexicon, all in the name-word folding,
// so letter case, accents and ASCII punctuation make no difference.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace quorvel {

// The built-in non-name words, in their written form (204 entries, one of
// them repeated).
extern const std::array<std::string_view, 204> GREEK_NON_NAME_RAW;

// 99 lower-case words that are never part of a person name: English legal,
// institutional and document words, countries, cities, salutations, and a
// few Greek court and authority words. Looked up exactly as stored.
const std::unordered_set<std::u32string>& EN_BLOCKLIST();

// True when the name-word folding of any white-space-separated word of
// `word` is a non-name word; false for an empty or blank text. The set is
// built on the first call; errors of the lexicon load propagate, and a failed
// build keeps nothing.
bool word_blocklisted(std::u32string_view word);
bool word_blocklisted(std::string_view utf8);

// The built set of folded non-name words (built from the pii_context
// lexicon on first use).
const std::unordered_set<std::u32string>& greek_non_name_words();

// The set from the built-in list and the `non_name_values` of `pii_context`,
// each word in the name-word folding. Throws when the key is missing.
std::unordered_set<std::u32string> build_non_name_words(const nlohmann::json& pii_context);

}  // namespace quorvel
