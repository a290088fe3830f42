// Amounts written in Greek cardinal number words (δύο χιλιάδες τριακόσια
// πέντε) read as integers up to 999,999,999. The grammar is finite and exact:
// every word is a key of one fixed table after folding, and the whole word
// sequence must form one cardinal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorvel::greek_cardinals {

using KeySet = std::unordered_set<std::u32string>;

// NFKC, full case folding, NFD, nonspacing marks removed. Any text passes;
// white space, digits and punctuation are kept.
std::u32string normalize(std::u32string_view text);

// The folded forms of the numbers 0-20, the tens and the hundreds.
const std::unordered_map<std::u32string, std::int64_t>& VALUES();
// The numeral χίλια (exactly 1000, no multiplier).
const KeySet& THOUSAND();
// The noun χιλιάδες (always with a multiplier).
const KeySet& THOUSANDS();
// εκατομμύριο and its forms (always with a multiplier).
const KeySet& MILLIONS();
// THOUSANDS, MILLIONS and the hundreds noun εκατοντάδες.
const KeySet& COLLECTIVES();
// Every key of VALUES, THOUSAND and COLLECTIVES ("και" is not one).
const KeySet& WORDS();

// The value of one complete cardinal written as `words` (any letter case and
// accents), or nothing. Zero words give 0; anything else that is not one
// cardinal gives nothing.
std::optional<std::int64_t> parse(const std::vector<std::u32string>& words);
std::optional<std::int64_t> parse(const std::vector<std::string>& utf8_words);

}  // namespace quorvel::greek_cardinals
