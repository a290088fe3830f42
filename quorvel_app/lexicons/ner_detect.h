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
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include <nlohmann/json_fwd.hpp>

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

// True when `word` is a saint's title: a form of "Άγιος" ("Άγιος", "Αγίου",
// "Αγία", "Αγίας", "Άγιοι", "Αγίων", ...) or its abbreviation "Αγ.", in any
// letter case, with or without accents and punctuation at its edges. The
// name after one is a saint's, as a church, a street, a town or an
// institution bears it ("ΚΛΙΝΙΚΗ ΑΓΙΑΣ ΠΑΡΑΣΚΕΥΗΣ"), no person's.
bool saint_title(std::u32string_view word);

// The kinship nouns in their case forms, as written ("σύζυγος", "τέκνου",
// "κόρη"): how a certificate's list of members or a sentence names a
// person's relation to another, never the person's name.
std::span<const std::u32string_view> kinship_nouns();

// True when `text` holds one word at least and each of its words, in the
// name-word folding, is a kinship noun ("Σύζυγος", "ΤΕΚΝΑ"); a text with
// any other word beside them ("Σύζυγος Καρύδη") is not one.
bool kinship_words_alone(std::u32string_view text);

// The built set of folded non-name words (built from the pii_context
// lexicon on first use).
const std::unordered_set<std::u32string>& greek_non_name_words();

// Tests only: forgets the built set, so that the next use builds it again
// from the lexicon as load_resource then returns it; set_resource_dir_for_tests
// calls it. Sets handed out before stay valid.
void reset_non_name_words_for_tests();

// The set from the built-in list and the `non_name_values` of `pii_context`,
// each word in the name-word folding. Throws when the key is missing.
std::unordered_set<std::u32string> build_non_name_words(const nlohmann::json& pii_context);

// ---------------------------------------------------------------- recogniser entities

// One token of a recogniser's entity: its text and its offset in the document
// text (code points).
struct EntityToken {
  std::u32string text;
  std::size_t offset = 0;
};

// An entity span: the text between the offsets, stripped of white space.
struct EntitySpan {
  std::u32string text;
  std::size_t start_char = 0;
  std::size_t end_char = 0;
  bool operator==(const EntitySpan&) const = default;
};

// The entity without its non-name tokens at either edge, or none when nothing
// is left or a non-name word remains anywhere inside. The offsets are those
// of the first and last kept tokens, before the strip.
std::optional<EntitySpan> trim_blocklisted_edges(std::span<const EntityToken> tokens,
                                                 std::u32string_view document_text);

// An organisation entity that looks like a person name: no digit, at least
// three characters, one to four words, no legal-form marker, not all in
// capitals, no word starting in lower case.
bool is_name_like(std::u32string_view text);

}  // namespace quorvel
