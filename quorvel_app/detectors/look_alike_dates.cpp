#include "detectors/look_alike_dates.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>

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
      // The micro sign, which OCR gives for μ
      {U'\u00B5', U"μ"},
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

// The figures a character of a date read by OCR may stand for: a figure
// itself, or a letter of the Latin or Greek script drawn much like one.
// Empty for a character that stands for no figure.
std::u32string_view figure_readings(char32_t c) {
  struct Reading {
    char32_t letter;
    std::u32string_view figures;
  };
  static constexpr Reading kReadings[] = {
      {U'O', U"0"}, {U'o', U"0"}, {U'D', U"0"},  {U'Q', U"0"},  {U'Ο', U"0"}, {U'ο', U"0"},
      {U'I', U"1"}, {U'l', U"1"}, {U'i', U"1"},  {U'|', U"1"},  {U'!', U"1"}, {U'Ι', U"1"},
      {U'ι', U"1"}, {U'Ί', U"1"}, {U'T', U"17"}, {U'Τ', U"17"}, {U'Z', U"2"}, {U'z', U"2"},
      {U'a', U"4"}, {U'A', U"4"}, {U'Α', U"4"},  {U'S', U"5"},  {U's', U"5"}, {U'G', U"6"},
      {U'b', U"6"}, {U'B', U"8"}, {U'Β', U"8"},  {U'g', U"9"},  {U'q', U"9"}};
  if (c >= U'0' && c <= U'9') {
    static constexpr std::u32string_view kFigures = U"0123456789";
    return kFigures.substr(static_cast<std::size_t>(c - U'0'), 1);
  }
  for (const Reading& r : kReadings) {
    if (r.letter == c) return r.figures;
  }
  return {};
}

bool calendar_day(int day, int month, int year) {
  if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && !leap) return day <= 28;
  return day <= kDays[month - 1];
}

// The fewest characters of a date word read as figures themselves.
constexpr int kLeastPlainFigures = 4;

}  // namespace

std::optional<std::u32string> look_alike_figure_date(std::u32string_view word) {
  if (DATE_RE().fullmatch(word)) return std::nullopt;
  // The ways the word parts into a day, a month and a year: eight places in
  // a row, or a day and a month of one or two places each, a separator
  // after each (a slash, full stop or hyphen, one kind in a word; or a 7,
  // as OCR reads a slash), and four places of the year.
  struct Parse {
    std::size_t day = 0;    // places of the day
    std::size_t month = 0;  // places of the month
    bool separated = false;
  };
  std::vector<Parse> parses;
  if (word.size() == 8) parses.push_back({2, 2, false});
  const auto separator = [&](std::size_t at) {
    return at < word.size() &&
           (word[at] == U'/' || word[at] == U'.' || word[at] == U'-' || word[at] == U'7');
  };
  for (std::size_t day = 1; day <= 2; ++day) {
    for (std::size_t month = 1; month <= 2; ++month) {
      const std::size_t first = day;
      const std::size_t second = day + 1 + month;
      if (word.size() != second + 5 || !separator(first) || !separator(second)) continue;
      const char32_t a = word[first];
      const char32_t b = word[second];
      if (a != U'7' && b != U'7' && a != b) continue;
      // A day or month of one place stands beside a separator printed as
      // one: a 7 beside it is as likely its second figure.
      if ((day == 1 && a == U'7') || (month == 1 && a == U'7' && b == U'7')) continue;
      parses.push_back({day, month, true});
    }
  }
  std::set<std::u32string> dates;
  for (const Parse& p : parses) {
    // The places, day then month then year, and what each may read.
    std::vector<std::u32string_view> readings;
    const std::size_t skip = p.separated ? 1 : 0;
    int plain = 0;
    bool readable = true;
    for (std::size_t at = 0; at < word.size() && readable; ++at) {
      if (p.separated && (at == p.day || at == p.day + skip + p.month)) continue;
      const std::u32string_view r = figure_readings(word[at]);
      readable = !r.empty();
      if (word[at] >= U'0' && word[at] <= U'9') ++plain;
      readings.push_back(r);
    }
    if (!readable || plain < kLeastPlainFigures) continue;
    std::u32string current(readings.size(), U'0');
    const auto number = [&](std::size_t from, std::size_t count) {
      int v = 0;
      for (std::size_t k = from; k < from + count; ++k) v = v * 10 + (current[k] - U'0');
      return v;
    };
    const auto walk = [&](auto&& self, std::size_t at) -> void {
      if (dates.size() > 1) return;
      if (at == current.size()) {
        const int day = number(0, p.day);
        const int month = number(p.day, p.month);
        const int year = number(p.day + p.month, 4);
        if (!calendar_day(day, month, year)) return;
        std::u32string date =
            text::to_u32(std::to_string(100 + day).substr(1) + "/" +
                         std::to_string(100 + month).substr(1) + "/" + std::to_string(year));
        dates.insert(std::move(date));
        return;
      }
      for (char32_t f : readings[at]) {
        current[at] = f;
        self(self, at + 1);
      }
    };
    walk(walk, 0);
  }
  if (dates.size() != 1) return std::nullopt;
  return *dates.begin();
}

std::vector<LookAlikeMonthDate> look_alike_month_dates(std::u32string_view text) {
  // Day (its first figure 1 perhaps read as a letter I, "Ί4ης"; with an
  // ordinal ending, perhaps read in Latin look-alikes, "1n" for «1η»), a
  // word of letters with an optional full stop, a year; spaces between,
  // none of them a cell's edge.
  static const Regex re(
      R"re((?<![\w.,/-])((?:0?[1-9]|[12]\d|3[01]|[IlΙΊ|]\d))(ης|ος|ου|η|n[sc]?|o[sc]|ou)?[ \u00a0]+([^\W\d_]{3,12})(\.?)[ \u00a0]+((?:19|20)\d{2})(?!\d))re");
  // The ordinal endings in Latin look-alikes and the Greek ones they read.
  static constexpr std::pair<std::u32string_view, std::u32string_view> kEndings[] = {
      {U"n", U"η"}, {U"ns", U"ης"}, {U"nc", U"ης"}, {U"os", U"ος"}, {U"oc", U"ος"}, {U"ou", U"ου"}};
  std::vector<LookAlikeMonthDate> out;
  for (const Match& m : re.finditer(text)) {
    std::u32string day = m.group(1);
    const bool day_read_as_letter = !(day.front() >= U'0' && day.front() <= U'9');
    if (day_read_as_letter) day.front() = U'1';
    std::u32string ending = m.group(2);
    bool ending_read_in_latin = false;
    for (const auto& [latin, greek] : kEndings) {
      if (ending == latin) {
        ending = greek;
        ending_read_in_latin = true;
      }
    }
    day += ending;
    // A month in Greek letters after a day in figures is DATE_RE's.
    const std::optional<std::u32string> month =
        month_of_look_alikes(m.group(3), !day_read_as_letter && !ending_read_in_latin);
    if (!month) continue;
    out.push_back({static_cast<std::size_t>(m.start()), static_cast<std::size_t>(m.end()),
                   day + U" " + *month + m.group(4) + U" " + m.group(5)});
  }
  return out;
}

}  // namespace quorvel
