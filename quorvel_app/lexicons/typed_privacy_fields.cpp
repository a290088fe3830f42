/*
 * Maps a field's label text to the kind of value it announces, and supplies the word-shape tests
 * for such values. The label table is flattened on first use into a hash map whose keys come from
 * the same normalization that a lookup applies to its input, so both sides must change together.
 * Tables and patterns are function-local statics, built once on first call whatever the
 * initialization order of other files.
 */
#include "lexicons/typed_privacy_fields.h"

#include <algorithm>
#include <string>

#include "base/greek_letters.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"

namespace quorvel::typed_privacy_fields {

std::u32string label_key(std::u32string_view label) {
  std::u32string key = normalize_label(label);
  key.erase(std::remove(key.begin(), key.end(), U' '), key.end());
  // Only U+0020 is removed here; any other blank stays unless normalize_label has already turned
  // it into a space.
  return key;
}

const std::vector<std::pair<std::string_view, std::vector<std::u32string_view>>>& LABELS() {
  static const std::vector<std::pair<std::string_view, std::vector<std::u32string_view>>> labels = {
      {"NAME",
       {U"User", U"Operator", U"Authorized user", U"Representative", U"Signed by", U"Full name",
        U"Χρήστης", U"Χειριστής", U"Εκπρόσωπος", U"Υπογράφων", U"Ονοματεπώνυμο",
        U"Ονοματεπώνυμο χρήστη"}},
      {"COMPANY_NAME",
       {U"Beneficiary", U"Account holder", U"Company", U"Company name", U"Supplier", U"Recipient",
        U"Contractor", U"Subcontractor", U"Customer", U"Sender", U"Sender details", U"Δικαιούχος",
        U"Επωνυμία", U"Εταιρεία", U"Επωνυμία εταιρείας", U"Προμηθευτής", U"Ανάδοχος",
        U"Υπεργολάβος", U"Πελάτης"}},
      {"TAX_OFFICE", {U"ΔΟΥ", U"Δ.Ο.Υ.", U"Δ.Ο.Υ", U"Δ . Ο . Υ ."}},
  };
  return labels;
}

const std::unordered_map<std::u32string, std::string_view>& KEYS() {
  static const std::unordered_map<std::u32string, std::string_view> keys = [] {
    std::unordered_map<std::u32string, std::string_view> out;
    for (const auto& [kind, labels] : LABELS()) {
      // Assignment lets spellings with one key collapse; if two kinds shared a key, the later one
      // would win silently.
      for (std::u32string_view label : labels) out[label_key(label)] = kind;
    }
    // No space in either, so the key has the same form as above.
    for (std::u32string_view label : {U"Address", U"Διεύθυνση"})
      out[normalize_label(label)] = "ADDRESS";
    return out;
  }();
  return keys;
}

std::optional<std::string_view> kind(std::u32string_view text) {
  const auto it = KEYS().find(label_key(text));
  if (it == KEYS().end()) return std::nullopt;
  // The view points at a string literal in the tables, so it stays valid after the call.
  return it->second;
}

const Regex& ATOM() {
  // A joiner needs letters on both sides: "Άννα-Μαρία" and "Γ." match in full, "Άννα-" does not.
  // The pattern has no anchors, so a plain search would also accept part of a word.
  static const Regex re("\\p{L}+(?:[-\\x{2019}']\\p{L}+)*\\.?");
  return re;
}

const Regex& ABBREVIATION() {
  // Greek letters of either case, with or without tonos and dialytika.
  static const Regex re("([" + greek::letters() + "]{1,4})/([" + greek::letters() + "]{1,4})\\.?");
  return re;
}

bool upper_first(std::u32string_view word) {
  // The empty test must come first, because the others read word[0].
  return !word.empty() && text::is_cased(word[0]) && text::is_upper_char(word[0]) &&
         !text::is_titlecase_char(word[0]);
}

}  // namespace quorvel::typed_privacy_fields
