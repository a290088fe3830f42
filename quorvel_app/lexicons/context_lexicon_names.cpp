// Word-shape tests for text in a person-name position: name-field values,
// initials that continue a name, and short Latin lines that are a Greek
// person's transliterated name.
#include <algorithm>
#include <array>

#include "base/regex.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/ner_detect.h"

namespace quorvel {

namespace {

// One ASCII capital and a dot: "K."
const Regex& initial_re() {
  static const Regex re("[A-Z]\\.");
  return re;
}

// Letters of any script in runs joined by single hyphens (hyphen-minus,
// U+2010 hyphen, U+2011 non-breaking hyphen), apostrophes or right single
// quotation marks: "Παπαδόπουλος", "Jean-Luc", "O’Brien". No digits, no
// underscore, no combining marks (parts are composed first).
const Regex& name_word_re() {
  static const Regex re("[^\\W\\d_]+(?:[-'\\x{2019}\\x{2010}\\x{2011}][^\\W\\d_]+)*");
  return re;
}

// One or two capitals (Latin A-Z, Greek U+0391-U+03A9) with a dot, or two
// Greek capital consonants: "Κ.", "ΓΚ.", "ΓΚ"; not "ΑΕ" nor "ΚΛΜ.".
const Regex& initial_continuation_re() {
  static const Regex re("(?:[A-Z\\x{391}-\\x{3a9}]{1,2}\\.|[ΒΓΔΖΘΚΛΜΝΞΠΡΣΤΦΧΨ]{2})");
  return re;
}

// Runs of ASCII letters, hyphenated with U+002D, U+2010 or U+2011.
const Regex& latin_word_re() {
  static const Regex re("[A-Za-z]+(?:[-\\x{2010}\\x{2011}][A-Za-z]+)*");
  return re;
}

bool starts_upper(std::u32string_view word) {
  return !word.empty() && text::is_upper(word.substr(0, 1));
}

bool blank_text(std::u32string_view s) { return text::strip(s).empty(); }

bool known_name(std::u32string_view word) { return known_given(word) || known_latin_given(word); }

// A capitalised word of five or more letters, itself no given name, ending
// like a Greek surname: Papadopoulos, Georgiadis, Markakis.
bool greek_style_surname(std::u32string_view word) {
  static const std::array<std::u32string_view, 11> endings = {
      U"opoulos", U"opoulou", U"opulos", U"opulu", U"idis", U"idou",
      U"ides",    U"akis",    U"aki",    U"akos",  U"akou"};
  if (word.size() < 5 || !starts_upper(word) || known_latin_given(word)) return false;
  const std::u32string lowered = text::lower(word);
  return std::any_of(endings.begin(), endings.end(),
                     [&lowered](std::u32string_view e) { return text::ends_with(lowered, e); });
}

}  // namespace

bool valid_name_field(std::u32string_view value) {
  std::u32string v(value);
  const std::size_t commas = std::count(v.begin(), v.end(), U',');
  if (commas > 0) {
    if (commas > 1) return false;
    const std::size_t at = v.find(U',');
    if (text::strip(std::u32string_view(v).substr(0, at)).empty() ||
        text::strip(std::u32string_view(v).substr(at + 1)).empty()) {
      return false;
    }
    v[at] = U' ';
  }
  const std::vector<std::u32string> parts = text::split(v);
  if (parts.empty() || parts.size() > 6) return false;
  const std::unordered_set<std::u32string>& english = EN_BLOCKLIST();
  for (const std::u32string& raw : parts) {
    const std::u32string part = text::nfc(raw);
    if (parts.size() > 1 && initial_re().fullmatch(part)) continue;
    if (text::is_ascii(part) && english.count(text::lower(part)) > 0) return false;
    if (!name_word_re().fullmatch(part)) return false;
    const bool known = known_name(part);
    if (part.size() < 2) return false;
    if (!starts_upper(part) && !known) return false;
    if (!known && word_blocklisted(std::u32string_view(part))) return false;
  }
  // A person's relation alone ("Σύζυγος", a members' table's column beside
  // the names) is no name.
  if (kinship_words_alone(v)) return false;
  // A value of initials alone is no name.
  return std::any_of(parts.begin(), parts.end(),
                     [](const std::u32string& p) { return text::rstrip(p, U".").size() > 1; });
}

bool valid_name_field(std::string_view utf8_value) {
  return valid_name_field(std::u32string_view(text::to_u32(utf8_value)));
}

bool name_initial_continuation(std::u32string_view value) {
  if (!initial_continuation_re().fullmatch(value)) return false;
  return !word_blocklisted(text::rstrip(value, U"."));
}

bool name_initial_continuation(std::string_view utf8_value) {
  return name_initial_continuation(std::u32string_view(text::to_u32(utf8_value)));
}

std::vector<std::pair<std::size_t, std::size_t>> latin_person_spans(std::u32string_view line) {
  if (blocked_line(line) || line.size() > 100) return {};
  const std::vector<Match> words = latin_word_re().finditer(line);
  if (words.size() != 2) return {};
  const auto s0 = static_cast<std::size_t>(words[0].start());
  const auto e0 = static_cast<std::size_t>(words[0].end());
  const auto s1 = static_cast<std::size_t>(words[1].start());
  const auto e1 = static_cast<std::size_t>(words[1].end());
  if (!blank_text(line.substr(0, s0)) || !blank_text(line.substr(e0, s1 - e0)) ||
      !blank_text(line.substr(e1))) {
    return {};
  }
  const std::u32string_view a = words[0].group();
  const std::u32string_view b = words[1].group();
  const bool given_first = starts_upper(a) && known_latin_given(a) && greek_style_surname(b);
  const bool surname_first =
      !given_first && starts_upper(b) && known_latin_given(b) && greek_style_surname(a);
  if (!given_first && !surname_first) return {};
  return {{s0, e1}};
}

}  // namespace quorvel
