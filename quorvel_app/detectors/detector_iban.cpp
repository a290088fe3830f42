#include "detectors/detector_iban.h"

#include "base/regex.h"
#include "base/text.h"

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

// Two ASCII letters and two ASCII digits with up to three spaces, tabs,
// no-break spaces, dots or hyphens between neighbours (no line break), and no
// word character of any script right before the first letter.
//   matches "GR16 0110", "gr-16.01"; not "ΑGR16" nor "GR\n16"
const Regex& candidate_re() {
  static const Regex re(
      R"((?<!\w)[A-Za-z][ \t\u00a0.-]{0,3}[A-Za-z][ \t\u00a0.-]{0,3}[0-9][ \t\u00a0.-]{0,3}[0-9])");
  return re;
}

// Two letters, two digits, 11 to 30 letters or digits.
const Regex& shape_re() {
  static const Regex re(R"([A-Z]{2}[0-9]{2}[A-Z0-9]{11,30})");
  return re;
}

// A Greek IBAN is exactly 27 characters, all digits after the country code.
const Regex& greek_re() {
  static const Regex re(R"(GR[0-9]{25})");
  return re;
}

bool is_ascii_alnum(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool is_separator(char32_t c) {
  switch (c) {
    case U' ':
    case U'\t':
    case U'\u00a0':  // no-break space
    case U'\r':
    case U'\n':
    case U'.':
    case U'-': return true;
    default: return false;
  }
}

// Letters and digits of a Greek IBAN.
constexpr std::size_t kGreekLength = 27;

bool is_ascii_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

// O, o, Greek capital and small omicron.
bool reads_as_zero(char32_t c) {
  return c == U'O' || c == U'o' || c == U'\u039f' || c == U'\u03bf';
}

// The digits that OCR may have read as `c`, a letter or sign that looks
// like one; empty for any other character. A Y stands for a 7 or a 9 as the
// scan's blur joins their strokes.
std::u32string_view look_alike_digits(char32_t c) {
  switch (c) {
    case U'D':
    case U'Q': return U"0";
    case U'I':
    case U'l':
    case U'i':
    case U'|':
    case U'\u0399':  // Greek capital iota
    case U'\u03b9': return U"1";
    case U'Z':
    case U'z': return U"2";
    case U'A': return U"4";
    case U'S':
    case U's': return U"5";
    case U'G':
    case U'b': return U"6";
    case U'T':
    case U'\u03a4': return U"7";  // Greek capital tau
    case U'Y':
    case U'y':
    case U'\u03a5': return U"79";  // Greek capital upsilon
    case U'B':
    case U'\u0392': return U"8";  // Greek capital beta
    case U'g':
    case U'q': return U"9";
    default: return U"";
  }
}

// The most look-alikes other than the zeros that one Greek IBAN may hold
// and still be read as one.
constexpr std::size_t kMostLookAlikes = 2;

// A Greek would-be IBAN whose 25 characters after "GR" stand at `places` of
// `out` (zeros already read as 0): where its other look-alikes can be read
// as digits in exactly one way that the checksum accepts, they are so
// written.
void fold_look_alikes(std::u32string& out, const std::vector<std::size_t>& places) {
  std::vector<std::size_t> unknown;
  for (std::size_t i = 2; i < places.size(); ++i) {
    const char32_t c = out[places[i]];
    if (c >= U'0' && c <= U'9') continue;
    if (look_alike_digits(c).empty() || unknown.size() == kMostLookAlikes) return;
    unknown.push_back(i);
  }
  if (unknown.empty()) return;
  std::u32string compact(U"GR");
  for (std::size_t i = 2; i < places.size(); ++i) compact.push_back(out[places[i]]);
  std::optional<std::u32string> accepted;
  // Every reading of the look-alikes, the first one's digit changing last.
  std::vector<std::size_t> choice(unknown.size(), 0);
  while (true) {
    std::u32string reading = compact;
    for (std::size_t k = 0; k < unknown.size(); ++k) {
      reading[unknown[k]] = look_alike_digits(out[places[unknown[k]]])[choice[k]];
    }
    if (iban_checksum_ok(reading)) {
      if (accepted) return;  // two readings pass: none is the value
      accepted = std::move(reading);
    }
    std::size_t k = unknown.size();
    while (k > 0 && ++choice[k - 1] == look_alike_digits(out[places[unknown[k - 1]]]).size()) {
      choice[k - 1] = 0;
      --k;
    }
    if (k == 0) break;
  }
  if (!accepted) return;
  for (const std::size_t i : unknown) out[places[i]] = (*accepted)[i];
}

}  // namespace

namespace {

// The would-be IBAN that starts at text[s], two ASCII letters, read into
// `out` (of the same length as `text`) as iban_ocr_digits reads it.
void read_digits_from(std::u32string& out, std::u32string_view text, std::size_t s) {
  const std::size_t n = text.size();
  const bool greek =
      (text[s] == U'G' || text[s] == U'g') && (text[s + 1] == U'R' || text[s + 1] == U'r');
  std::size_t index = 2;  // of the next letter or digit in the compact value
  std::size_t line_breaks = 0;
  std::size_t separator_run = 0;
  // Where a Greek IBAN's characters stand, "GR" first.
  std::vector<std::size_t> places{s, s + 1};
  bool closed = false;  // its 27th character ends a run of letters and digits
  const std::size_t limit = std::min(n, s + IBAN_WINDOW);
  for (std::size_t p = s + 2; p < limit && index < IBAN_MAX_LENGTH; ++p) {
    const char32_t c = text[p];
    if (is_separator(c)) {
      if (c == U'\n') ++line_breaks;
      ++separator_run;
      if (line_breaks > IBAN_MAX_LINE_BREAKS || separator_run > IBAN_MAX_SEPARATOR_RUN) break;
      continue;
    }
    const bool zero = reads_as_zero(c);
    const bool look_alike = greek && index < kGreekLength && !look_alike_digits(c).empty();
    if (!is_ascii_alnum(c) && !zero && !look_alike) break;
    if (zero && (index < 4 || (greek && index < kGreekLength))) out[p] = U'0';
    if (greek && index < kGreekLength) places.push_back(p);
    if (greek && index + 1 == kGreekLength) {
      closed = p + 1 >= n || !text::is_alnum(text[p + 1]);
    }
    separator_run = 0;
    ++index;
  }
  if (greek && closed) fold_look_alikes(out, places);
}

// OCR's readings of a Greek IBAN's country code: its G as a 6 or, in a
// round geometric face, a 9, its R as a Latin B, a Greek capital beta or,
// its bowl lost in that face, a slash ("6Β89", "GB89", "9/53"), with
// `figures` an 8 too ("6834").
bool greek_country_look_alike(char32_t g, char32_t r, bool figures) {
  const bool g_read = g == U'G' || g == U'6' || g == U'9';
  const bool r_read = r == U'R' || r == U'B' || r == U'\u0392' || r == U'/' ||
                      (figures && r == U'8');
  return g_read && r_read && !(g == U'G' && r == U'R');
}

}  // namespace

namespace {

// A country code read as look-alikes of "GR" at text[s] is "GR" only where
// the Greek IBAN it then opens passes its checksum: that reading written
// into `out`.
bool read_as_greek(std::u32string& out, std::size_t s) {
  std::u32string trial(out);
  trial[s] = U'G';
  trial[s + 1] = U'R';
  read_digits_from(trial, trial, s);
  const std::vector<IbanSpan> spans =
      iban_spans(std::u32string_view(trial).substr(s, IBAN_WINDOW + 1));
  if (spans.empty() || spans.front().start != 0) return false;
  std::u32string compact;
  for (char32_t c : spans.front().text) {
    if (is_ascii_alnum(c)) compact.push_back(c);
  }
  if (!greek_re().fullmatch(compact)) return false;
  std::copy(trial.begin() + static_cast<std::ptrdiff_t>(s),
            trial.begin() + static_cast<std::ptrdiff_t>(s + spans.front().end),
            out.begin() + static_cast<std::ptrdiff_t>(s));
  return true;
}

}  // namespace

std::u32string iban_ocr_digits(std::u32string_view text, bool country_as_figures) {
  std::u32string out(text);
  const std::size_t n = text.size();
  for (std::size_t s = 0; s + 1 < n; ++s) {
    if (s > 0 && text::is_alnum(text[s - 1])) continue;
    if (greek_country_look_alike(text[s], text[s + 1], country_as_figures) &&
        read_as_greek(out, s)) {
      continue;
    }
    if (is_ascii_letter(text[s]) && is_ascii_letter(text[s + 1])) read_digits_from(out, text, s);
  }
  return out;
}

std::optional<std::u32string> greek_iban_of_readings(const std::vector<std::u32string>& readings) {
  constexpr std::size_t kMostChoices = 16;
  if (readings.empty()) return std::nullopt;
  bool country = false;
  for (const std::u32string& r : readings) {
    if (r.size() != kGreekLength) return std::nullopt;
    country = country || (r[0] == U'G' && r[1] == U'R');
  }
  if (!country) return std::nullopt;
  // The digits each place may hold.
  std::vector<std::u32string> choices(kGreekLength);
  std::size_t count = 1;
  for (std::size_t i = 2; i < kGreekLength; ++i) {
    std::u32string& here = choices[i];
    for (const std::u32string& r : readings) {
      const char32_t c = r[i];
      const std::u32string_view digits = c >= U'0' && c <= U'9' ? std::u32string_view(&r[i], 1)
                                         : reads_as_zero(c)     ? std::u32string_view(U"0")
                                                                : look_alike_digits(c);
      for (const char32_t d : digits) {
        if (here.find(d) == std::u32string::npos) here.push_back(d);
      }
    }
    if (here.empty()) return std::nullopt;
    count *= here.size();
    if (count > kMostChoices) return std::nullopt;
  }
  std::optional<std::u32string> accepted;
  std::u32string reading(U"GR");
  reading.resize(kGreekLength);
  for (std::size_t n = 0; n < count; ++n) {
    std::size_t rest = n;
    for (std::size_t i = kGreekLength; i-- > 2;) {
      reading[i] = choices[i][rest % choices[i].size()];
      rest /= choices[i].size();
    }
    if (!iban_checksum_ok(reading)) continue;
    if (accepted) return std::nullopt;  // two choices pass: none is the value
    accepted = reading;
  }
  return accepted;
}

namespace {

// The letters and digits before a cell's value that its left rule reads as.
constexpr std::size_t kMostCellLead = 3;
// Digits of a Greek IBAN after "GR" that a cell reading must hold before
// the figure its edge cuts.
constexpr std::size_t kFiguresBeforeCut = kGreekLength - 3;

bool reads_as_g(char32_t c) {
  switch (c) {
    case U'G':
    case U'g':
    case U'6':
    case U'0':
    case U'O':
    case U'\u039f':  // Greek capital omicron
    case U'\u0398':  // Greek capital theta
      return true;
    default: return false;
  }
}

bool reads_as_r(char32_t c) {
  switch (c) {
    case U'R':
    case U'r':
    case U'B':
    case U'8':
    case U'P':
    case U'\u0392':  // Greek capital beta
    case U'\u03b2':  // Greek small beta
    case U'\u039b':  // Greek capital lambda
    case U'\u03a1':  // Greek capital rho
      return true;
    default: return false;
  }
}

// Where a value may open in a cell reading: a country code or its
// look-alikes after at most kMostCellLead letters and digits of its word
// (a word ends at every other character, a rule read as "|" among them).
std::vector<std::size_t> country_places(std::u32string_view reading) {
  std::vector<std::size_t> out;
  std::size_t lead = 0;
  for (std::size_t p = 0; p + 1 < reading.size(); ++p) {
    if (!text::is_alnum(reading[p])) {
      lead = 0;
      continue;
    }
    if (lead <= kMostCellLead && reads_as_g(reading[p]) && reads_as_r(reading[p + 1])) {
      out.push_back(p);
    }
    ++lead;
  }
  return out;
}

// The letters and digits of `reading` from `from` on.
std::u32string alnum_from(std::u32string_view reading, std::size_t from) {
  std::u32string out;
  for (std::size_t p = from; p < reading.size(); ++p) {
    if (text::is_alnum(reading[p])) out.push_back(reading[p]);
  }
  return out;
}

}  // namespace

std::optional<std::size_t> greek_iban_cell_start(std::u32string_view reading) {
  for (const std::size_t place : country_places(reading)) {
    const std::u32string compact = alnum_from(reading, place);
    std::size_t digits = 0;
    for (std::size_t i = 2; i < compact.size() && i < kGreekLength; ++i) {
      if ((compact[i] >= U'0' && compact[i] <= U'9') || reads_as_zero(compact[i]) ||
          !look_alike_digits(compact[i]).empty()) {
        ++digits;
      }
    }
    if (digits >= kFiguresBeforeCut) return place;
  }
  return std::nullopt;
}

std::optional<std::u32string> greek_iban_of_cell_readings(
    const std::vector<std::u32string>& readings) {
  std::optional<std::u32string> whole;
  // The 24 digits after the country that each reading holds, and how many
  // readings hold them.
  std::map<std::u32string, std::size_t> agreed;
  for (const std::u32string& reading : readings) {
    std::set<std::u32string> figures;
    for (const std::size_t place : country_places(reading)) {
      const std::u32string compact = alnum_from(reading, place);
      if (compact.size() >= kGreekLength) {
        std::u32string value = U"GR" + compact.substr(2, kGreekLength - 2);
        if (const std::optional<std::u32string> iban = greek_iban_of_readings({value})) {
          if (whole && *whole != *iban) return std::nullopt;  // two values
          whole = iban;
        }
      }
      std::u32string digits;
      for (std::size_t i = 2; i < compact.size() && digits.size() < kFiguresBeforeCut; ++i) {
        const char32_t c = compact[i];
        if (c >= U'0' && c <= U'9') {
          digits.push_back(c);
        } else if (reads_as_zero(c)) {
          digits.push_back(U'0');
        } else if (look_alike_digits(c).size() == 1 && i + 1 < compact.size() &&
                   ((compact[i + 1] >= U'0' && compact[i + 1] <= U'9') ||
                    reads_as_zero(compact[i + 1]))) {
          // A letter that stands for one figure only, among figures
          // ("GRB001...": B for 8); never the next cell's first letter.
          digits.push_back(look_alike_digits(c).front());
        } else {
          break;
        }
      }
      if (digits.size() == kFiguresBeforeCut) figures.insert(digits);
    }
    for (const std::u32string& f : figures) ++agreed[f];
  }
  if (whole) return whole;
  std::optional<std::u32string> figures;
  for (const auto& [f, count] : agreed) {
    if (count < 2) continue;
    if (figures) return std::nullopt;  // two sets of figures agreed on
    figures = f;
  }
  if (!figures) return std::nullopt;
  for (char32_t d = U'0'; d <= U'9'; ++d) {
    const std::u32string value = U"GR" + *figures + d;
    if (iban_checksum_ok(value)) return value;
  }
  return std::nullopt;
}

bool creditor_reference(std::u32string_view text) {
  static const Regex re(R"([Rr][Ff][0-9]{2}(?: ?[A-Za-z0-9]){1,21})");
  return re.fullmatch(text).has_value();
}

bool iban_checksum_ok(std::u32string_view compact) {
  if (compact.size() < 4) return false;
  unsigned remainder = 0;
  auto feed = [&](char32_t c) {
    if (c >= U'0' && c <= U'9') {
      remainder = (remainder * 10 + static_cast<unsigned>(c - U'0')) % 97;
    } else {
      // A = 10 ... Z = 35: two decimal digits.
      unsigned v = static_cast<unsigned>(c) - 55;
      remainder = (remainder * 100 + v) % 97;
    }
  };
  for (size_t i = 4; i < compact.size(); ++i) feed(compact[i]);
  for (size_t i = 0; i < 4; ++i) feed(compact[i]);
  return remainder == 1;
}

namespace {

// The scan of iban_spans; with `letters_may_follow`, a Greek value of its 27
// characters may also be followed straight away by a letter.
std::vector<IbanSpan> scanned_iban_spans(std::u32string_view text, bool letters_may_follow) {
  std::vector<IbanSpan> out;
  std::ptrdiff_t consumed = -1;
  for (const Match& m : candidate_re().finditer(text)) {
    const std::size_t s = static_cast<std::size_t>(m.start());
    if (static_cast<std::ptrdiff_t>(s) < consumed) continue;
    std::u32string value;
    std::size_t line_breaks = 0;
    std::size_t separator_run = 0;
    std::size_t best_end = 0;
    bool have_best = false;
    const std::size_t limit = std::min(text.size(), s + IBAN_WINDOW);
    for (std::size_t p = s; p < limit; ++p) {
      const char32_t c = text[p];
      if (is_ascii_alnum(c)) {
        if (value.size() >= IBAN_MAX_LENGTH) break;
        value.push_back(c >= U'a' && c <= U'z' ? c - 32 : c);
        separator_run = 0;
        // RF is no country's code: "RF" and two check figures open a
        // creditor reference, a bill's payment code, whose check is an
        // IBAN's.
        if (value == U"RF") break;
        if (!shape_re().fullmatch(value)) continue;
        if (value.compare(0, 2, U"GR") == 0 && !greek_re().fullmatch(value)) continue;
        if (p + 1 < text.size() && text::is_alnum(text[p + 1]) &&
            !(letters_may_follow && text::is_alpha(text[p + 1]) &&
              value.size() == kGreekLength && greek_re().fullmatch(value))) {
          continue;
        }
        if (!iban_checksum_ok(value)) continue;
        best_end = p + 1;
        have_best = true;
      } else if (is_separator(c)) {
        if (c == U'\n') ++line_breaks;
        ++separator_run;
        if (line_breaks > IBAN_MAX_LINE_BREAKS || separator_run > IBAN_MAX_SEPARATOR_RUN) break;
      } else {
        break;
      }
    }
    if (have_best) {
      consumed = static_cast<std::ptrdiff_t>(best_end);
      out.push_back({std::u32string(text.substr(s, best_end - s)), s, best_end});
    }
  }
  return out;
}

}  // namespace

std::vector<IbanSpan> iban_spans(std::u32string_view text) {
  return scanned_iban_spans(text, false);
}

std::vector<IbanSpan> iban_spans_before_letters(std::u32string_view text) {
  return scanned_iban_spans(text, true);
}

std::optional<IbanSpan> leading_iban_span(std::u32string_view text) {
  std::vector<IbanSpan> spans = iban_spans(text.substr(0, IBAN_WINDOW + 1));
  if (spans.empty() || spans.front().start != 0) return std::nullopt;
  return std::move(spans.front());
}

}  // namespace quorvel
