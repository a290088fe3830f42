/*
 * Checks single phone numbers, labelled identifiers and payment card numbers, and scans whole
 * texts for phone numbers and US addresses. The scan finds candidates with two search patterns,
 * then narrows phones with the same check that serves single values and addresses with the state
 * table. Both kinds must also pass blocked_span. Patterns and tables are built on first use and
 * only read afterwards, so the functions can be called in any order.
 */
#include "detectors/international.h"

#include "base/text.h"
#include "lexicons/context_lexicon.h"

namespace quorvel::international {
namespace {

bool has_ascii_digit(std::u32string_view s) {
  for (char32_t c : s) {
    if (c >= U'0' && c <= U'9') return true;
  }
  return false;
}

// A bare year 1900-2099.
bool bare_year(std::u32string_view s) {
  static const Regex re(R"((?:19|20)[0-9]{2})");
  return re.fullmatch(s).has_value();
}

// A negative offset would wrap to a huge index, so this is used only on groups that every match
// sets.
std::size_t offset(std::ptrdiff_t v) { return static_cast<std::size_t>(v); }

}  // namespace

// Takes either a plus sign, country code and separated groups, as in "+30 210 123 4567", or a
// North American number such as "212-555-0123". Separators are required, so an undivided run never
// matches. The guards at both ends stop a match inside a longer word or number.
const Regex& PHONE() {
  static const Regex re(
      R"((?<![\w+])(?:\+[1-9][0-9]{0,2}[ \t-]+(?:\([0-9]{2,4}\)|[0-9]{1,4})(?:[ \t-][0-9]{2,4}){2,4})"
      R"(|(?:\+?1[ \t-])?(?:\([2-9][0-9]{2}\)[ \t]*|[2-9][0-9]{2}[ -])[2-9][0-9]{2}[ -][0-9]{4}))"
      R"((?:[ \t]+(?:ext\.?|x)[ \t]*[0-9]{1,6})?(?![\w-]))",
      kIgnoreCase);
  return re;
}

// After the street come a city of one to four capitalised words, two capitals and a ZIP code. Any
// two capitals match here, so callers must look the state group up in STATES.
const Regex& ADDRESS() {
  static const Regex re(
      std::u32string(U"(?<!\\w)") + std::u32string(STREET) +
      U",[ \\t]+(?:[A-Z][A-Za-z\\'-]*[ \\t]+){0,3}[A-Z][A-Za-z\\'-]*,[ \\t]+(?P<state>[A-Z]{2})"
      U"[ \\t]+(?P<zip>[0-9]{5}(?:-[0-9]{4})?)(?![\\w-])");
  return re;
}

// Holds the fifty states and DC. Territories are absent, so contact_spans drops their addresses.
const std::unordered_set<std::u32string>& STATES() {
  static const std::unordered_set<std::u32string> states = {
      U"AK", U"AL", U"AR", U"AZ", U"CA", U"CO", U"CT", U"DC", U"DE", U"FL", U"GA", U"HI", U"IA",
      U"ID", U"IL", U"IN", U"KS", U"KY", U"LA", U"MA", U"MD", U"ME", U"MI", U"MN", U"MO", U"MS",
      U"MT", U"NC", U"ND", U"NE", U"NH", U"NJ", U"NM", U"NV", U"NY", U"OH", U"OK", U"OR", U"PA",
      U"RI", U"SC", U"SD", U"TN", U"TX", U"UT", U"VA", U"VT", U"WA", U"WI", U"WV", U"WY",
  };
  return states;
}

bool valid_phone(std::u32string_view value, bool labelled) {
  static const Regex extension(R"(\s+(?:ext\.?|x)\s*)", kIgnoreCase);
  static const Regex compact(R"(\+?[0-9]{10,15})");
  std::u32string_view head = value;
  // Extension digits must not count towards the length: "212-555-0123 ext 4567" counts as 10
  // digits, not 14. The pattern tests below still see the whole value.
  if (auto m = extension.search(value)) head = value.substr(0, offset(m->start()));
  std::size_t digits = 0;
  for (char32_t c : head) {
    if (text::is_decimal(c)) ++digits;
  }
  if (digits < 10 || digits > 15) return false;
  if (PHONE().fullmatch(value)) return true;
  // A bare run of digits is accepted only when a label vouches for it.
  return labelled && compact.fullmatch(value).has_value();
}

bool valid_identifier(std::u32string_view value, std::u32string_view label_id) {
  static const std::unordered_set<std::u32string> generic = {
      U"account_number_en", U"file_reference_en", U"reference_code", U"registration_en",
      U"institution_code"};
  // Latin letters, unaccented Greek letters (U+0391-U+03A9, U+03B1-U+03C9)
  // and ASCII digits, in runs joined by single "-", "/" or ".".
  static const Regex generic_re(R"([A-Za-zΑ-Ωα-ω0-9]+(?:[-/.][A-Za-zΑ-Ωα-ω0-9]+)*)");
  static const Regex tin(R"([0-9]{9})");
  static const Regex bic(R"([A-Z]{6}[A-Z0-9]{2}(?:[A-Z0-9]{3})?)");
  static const Regex ssn(R"(([0-9]{3})-([0-9]{2})-([0-9]{4}))");
  static const Regex ein(R"([0-9]{2}-[0-9]{7})");
  static const Regex fallback(R"([A-Za-z0-9][A-Za-z0-9/-]{2,31})");

  const std::u32string id(label_id);
  if (generic.count(id) != 0) {
    // The year test keeps "2019" from passing as a reference, while "2019/4" is accepted.
    return value.size() >= 3 && value.size() <= 32 && generic_re.fullmatch(value) &&
           has_ascii_digit(value) && !bare_year(value);
  }
  if (id == U"tin_en") {
    if (!tin.fullmatch(value)) return false;
    // Refuses one digit repeated nine times. Reading the first character relies on the pattern
    // check above.
    return value.find_first_not_of(value[0]) != std::u32string_view::npos;
  }
  if (id == U"swift_bic_en") return bic.fullmatch(value).has_value();
  if (id == U"ssn_en") {
    auto m = ssn.fullmatch(value);
    if (!m) return false;
    const std::u32string& area = m->group(1);
    // The match guarantees three ASCII digits, so the arithmetic needs no further check. An area
    // of 900 or more is refused, as are all-zero parts and 666.
    const int area_number = (area[0] - U'0') * 100 + (area[1] - U'0') * 10 + (area[2] - U'0');
    return area != U"000" && area != U"666" && area_number < 900 && m->group(2) != U"00" &&
           m->group(3) != U"0000";
  }
  if (id == U"ein_en") {
    return ein.fullmatch(value) && value.substr(0, 2) != U"00";
  }
  return fallback.fullmatch(value) && has_ascii_digit(value) && !bare_year(value);
}

bool valid_payment_card(std::u32string_view value) {
  static const Regex shape(R"([0-9]+(?:[ -][0-9]+)*)");
  if (!shape.fullmatch(value)) return false;
  std::u32string digits;
  for (char32_t c : value) {
    if (c >= U'0' && c <= U'9') digits.push_back(c);
  }
  if (digits.size() < 13 || digits.size() > 19) return false;
  // Needed because a run of zeros sums to 0 and would pass the checksum.
  if (digits.find_first_not_of(digits[0]) == std::u32string::npos) return false;
  unsigned sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    unsigned d = static_cast<unsigned>(digits[digits.size() - 1 - i] - U'0');
    // Luhn step: counting from the right, every second digit is doubled, and a two-digit result
    // loses 9, so 8 becomes 16 and then 7.
    if (i % 2 == 1) d = d >= 5 ? d * 2 - 9 : d * 2;
    sum += d;
  }
  return sum % 10 == 0;
}

// Phones come first and addresses after them, so the result is not sorted by position. With both
// address options on, one match yields two overlapping spans.
std::vector<ContactSpan> contact_spans(std::u32string_view text, const DetectionOptions& options) {
  std::vector<ContactSpan> out;
  if (options.phones) {
    for (const Match& m : PHONE().finditer(text)) {
      // The pattern alone allows short numbers: "+1 2 34 56" matches with six digits and is
      // dropped here.
      if (!valid_phone(m.group(), false)) continue;
      if (blocked_span(text, offset(m.start()), offset(m.end()), "IDENTIFIER")) continue;
      out.push_back({"PHONE", offset(m.start()), offset(m.end())});
    }
  }
  if (options.address || options.postal_code) {
    for (const Match& m : ADDRESS().finditer(text)) {
      if (STATES().count(m.group("state")) == 0) continue;
      // The whole address is tested even when only the postal code was requested.
      if (blocked_span(text, offset(m.start()), offset(m.end()), "IDENTIFIER")) continue;
      if (options.address) out.push_back({"ADDRESS", offset(m.start()), offset(m.end())});
      if (options.postal_code) {
        out.push_back({"POSTAL_CODE", offset(m.start("zip")), offset(m.end("zip"))});
      }
    }
  }
  return out;
}

}  // namespace quorvel::international
