#include "detectors/typed_privacy_fields_values.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/regex.h"
#include "base/text.h"
#include "detectors/detector_finders.h"
#include "detectors/international.h"
#include "detectors/transaction_fields.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/ner_detect.h"
#include "lexicons/typed_privacy_fields.h"

namespace quorvel::typed_privacy_fields {

namespace {

const Regex& POSTAL_PREFIX() {
  static const Regex re("[0-9]{3}\\s?[0-9]{2}\\s+");
  return re;
}

const Regex& STREET_AT_START() {
  static const Regex re(international::STREET);
  return re;
}

// Every word a capitalised value word of ATOM.
bool capitalised_atoms(const std::vector<std::u32string>& words) {
  return std::all_of(words.begin(), words.end(),
                     [](const std::u32string& w) { return ATOM().fullmatch(w) && upper_first(w); });
}

// A labelled field's value is an address where a street prefix or a postal
// field marks it; the label's own street, its postcode and its town are
// found by the label's grammar and the postcode's, one row each.
bool valid_address(std::u32string_view value) {
  FoundValues streets = find_marked_addresses(value);
  if (const std::optional<Match> m = STREET_AT_START().match(value)) streets.push_back(m->group());
  return std::any_of(streets.begin(), streets.end(), [&](const std::u32string& street) {
    if (value == street) return true;
    return value.size() > street.size() && value.substr(0, street.size()) == street &&
           value[street.size()] == U' ' && locality(value.substr(street.size()));
  });
}

// One word of three capitals or fewer that is no known given name: an
// abbreviation, such as a label read with a letter wrong ("ADM" for "ΑΦΜ").
bool abbreviation_alone(const std::vector<std::u32string>& words) {
  if (words.size() != 1) return false;
  const std::u32string& w = words.front();
  return w.size() <= 3 && std::all_of(w.begin(), w.end(), [](char32_t c) {
           return text::is_alpha(c) && text::upper(std::u32string(1, c)) == std::u32string(1, c);
         }) && !known_given(std::u32string_view(w));
}

bool valid_name(std::u32string_view value, const std::vector<std::u32string>& words) {
  if (name_anti_context(value) || abbreviation_alone(words)) return false;
  if (valid_name_field(value)) return true;
  return words.size() >= 2 && words.size() <= 4 && ABBREVIATION().fullmatch(words.front()) &&
         capitalised_atoms({words.begin() + 1, words.end()});
}

bool valid_company(std::u32string_view value, const std::vector<std::u32string>& words) {
  if (transaction_fields::party_kind(value) == FindingType::COMPANY_NAME) return true;
  return words.size() >= 2 && words.size() <= 8 && capitalised_atoms(words) &&
         !name_anti_context(value);
}

}  // namespace

bool locality(std::u32string_view value, bool continuation) {
  std::u32string_view rest = text::strip(value, U" ,");
  bool postal = false;
  if (const std::optional<Match> m = POSTAL_PREFIX().match(rest)) {
    rest.remove_prefix(static_cast<std::size_t>(m->end()));
    postal = true;
  }
  const std::vector<std::u32string> words = text::split(rest);
  const std::size_t limit = continuation && !postal ? 1 : 3;
  if (words.empty() || words.size() > limit) return false;
  if (kind(rest) || name_anti_context(rest)) return false;
  return std::all_of(words.begin(), words.end(), [](const std::u32string& w) {
    return ATOM().fullmatch(w) && w.size() > 2 && upper_first(w) && !word_blocklisted(w) &&
           !EN_BLOCKLIST().count(text::lower(w));
  });
}

bool valid(std::string_view kind, std::u32string_view value) {
  const std::vector<std::u32string> words = text::split(value);
  if (words.empty() || words.size() > 10 || value.find_first_of(U":=") != std::u32string_view::npos)
    return false;
  if (kind == "ADDRESS") return valid_address(value);
  if (kind == "NAME") return valid_name(value, words);
  if (kind == "TAX_OFFICE") return words.size() <= 5 && capitalised_atoms(words);
  return valid_company(value, words);
}

}  // namespace quorvel::typed_privacy_fields
