#include "detectors/look_alike_dates.h"

#include <algorithm>
#include <optional>

#include "base/regex.h"
#include "base/text.h"
#include "detectors/detector_patterns.h"

namespace quorvel {

namespace {

// The small Greek letters, without accents, that a letter of an OCR reading
// may stand for: a Greek letter itself, or a Latin or Cyrillic one that
// looks like it ("l" for Ι, "n" for π or η, "v" for ν or υ, "y" for γ or υ,
// "В" for Β, "Ф" for Φ). Empty for a letter that stands for none.
std::u32string_view month_letter_readings(char32_t c) {
  struct Reading {
    char32_t letter;
    std::u32string_view greek;
  };
  static constexpr Reading kReadings[] = {
      // Latin
      {U'a', U"α"}, {U'b', U"β"}, {U'c', U"σ"}, {U'e', U"εσ"}, {U'h', U"η"}, {U'i', U"ι"},
      {U'l', U"ι"}, {U'k', U"κ"}, {U'm', U"μ"}, {U'n', U"νπη"}, {U'o', U"ο"}, {U'p', U"ρ"},
      {U't', U"τ"}, {U'u', U"υ"}, {U'v', U"νυ"}, {U'w', U"ω"}, {U'x', U"χσ"}, {U'y', U"γυ"},
      {U'z', U"ζσ"},
      // Cyrillic
      {U'а', U"α"}, {U'в', U"β"}, {U'г', U"γ"}, {U'д', U"δ"}, {U'е', U"εσ"}, {U'и', U"υ"},
      {U'і', U"ι"}, {U'к', U"κ"}, {U'л', U"λ"}, {U'м', U"μ"}, {U'н', U"η"}, {U'о', U"ο"},
      {U'п', U"π"}, {U'р', U"ρ"}, {U'с', U"σ"}, {U'т', U"τ"}, {U'у', U"γυ"}, {U'ф', U"φ"},
      {U'х', U"χ"}};
  for (const Reading& r : kReadings) {
    if (r.letter == c) return r.greek;
  }
  return {};
}

bool greek_small_letter(char32_t c) { return c >= U'α' && c <= U'ω'; }

// The word lowered letter by letter, its accents and diaeresis dropped.
std::u32string bare_lower(std::u32string_view word) {
  std::u32string out;
  for (char32_t c : text::nfd(text::lower_each(word))) {
    if (!text::is_mark_nonspacing(c)) out.push_back(c == U'ς' ? U'σ' : c);
  }
  return out;
}

// The months as bare small letters, whole (both cases of the name) and
// short, each with its Greek spelling for the date's text.
struct MonthSpelling {
  std::u32string bare;
  std::u32string greek;
};
const std::vector<MonthSpelling>& month_spellings() {
  static const std::vector<MonthSpelling> spellings = [] {
    std::vector<MonthSpelling> out;
    for (const std::string& form : GREEK_MONTH_FORMS()) {
      const std::u32string greek = text::to_u32(form);
      out.push_back({bare_lower(greek), greek});
    }
    for (const char32_t* short_form : {U"Ιαν", U"Φεβ", U"Μαρ", U"Απρ", U"Μαϊ", U"Ιουν", U"Ιουλ",
                                       U"Αυγ", U"Σεπ", U"Σεπτ", U"Οκτ", U"Νοε", U"Δεκ"}) {
      out.push_back({bare_lower(short_form), short_form});
    }
    return out;
  }();
  return spellings;
}

// The Greek spelling of the month that `word` reads in look-alikes; with
// `foreign`, only when one letter at least is not Greek.
std::optional<std::u32string> month_of_look_alikes(std::u32string_view word, bool foreign) {
  const std::u32string bare = bare_lower(word);
  if (foreign && std::all_of(bare.begin(), bare.end(), greek_small_letter)) return std::nullopt;
  for (const MonthSpelling& m : month_spellings()) {
    if (m.bare.size() != bare.size()) continue;
    bool fits = true;
    for (std::size_t k = 0; k < bare.size() && fits; ++k) {
      const char32_t c = bare[k];
      fits = c == m.bare[k] ||
             (!greek_small_letter(c) &&
              month_letter_readings(c).find(m.bare[k]) != std::u32string_view::npos);
    }
    if (fits) return m.greek;
  }
  return std::nullopt;
}

}  // namespace

std::vector<LookAlikeMonthDate> look_alike_month_dates(std::u32string_view text) {
  // Day (its first figure 1 perhaps read as a letter I, "Ί4ης"; with an
  // ordinal ending), a word of letters with an optional full stop, a year;
  // spaces between, none of them a cell's edge.
  static const Regex re(
      R"re((?<![\w.,/-])((?:0?[1-9]|[12]\d|3[01]|[IlΙΊ|]\d)(?:ης|ος|ου|η)?)[ \u00a0]+([^\W\d_]{3,12})(\.?)[ \u00a0]+((?:19|20)\d{2})(?!\d))re");
  std::vector<LookAlikeMonthDate> out;
  for (const Match& m : re.finditer(text)) {
    std::u32string day = m.group(1);
    const bool day_read_as_letter = !(day.front() >= U'0' && day.front() <= U'9');
    if (day_read_as_letter) day.front() = U'1';
    // A month in Greek letters after a day in figures is DATE_RE's.
    const std::optional<std::u32string> month =
        month_of_look_alikes(m.group(2), !day_read_as_letter);
    if (!month) continue;
    out.push_back({static_cast<std::size_t>(m.start()), static_cast<std::size_t>(m.end()),
                   day + U" " + *month + m.group(3) + U" " + m.group(4)});
  }
  return out;
}

}  // namespace quorvel
