// Identifier value validation and the bounds of a damaged value. Nothing here
// corrects a value: the verdict carries a kind and a status only.
#include <algorithm>

#include "base/financial_review.h"
#include "base/text.h"
#include "detectors/afm_validation.h"
#include "detectors/international.h"
#include "detectors/context_fields.h"
#include "detectors/detector_iban.h"
#include "detectors/detector_patterns.h"
#include "detectors/identifier_association.h"

namespace quorvel {
namespace {

bool full(const Regex& re, std::u32string_view s) { return re.fullmatch(s).has_value(); }
bool opens(const Regex& re, std::u32string_view s) { return re.match(s).has_value(); }

const Regex& WHITESPACE() {
  static const Regex re(R"re(\s+)re");
  return re;
}
// Slashes, dots and plus signs survive this pattern, so the shape tests in uncertain_identifier
// still have to deal with them.
const Regex& STRIPPED_CHARS() {
  static const Regex re(R"re([\s()-])re");
  return re;
}
const Regex& IBAN_OPENING() {
  static const Regex re(R"re([A-Z]{2}[0-9]{2})re");
  return re;
}

std::u32string compact(std::u32string_view value) { return WHITESPACE().sub(value, U""); }
std::u32string stripped(std::u32string_view value) { return STRIPPED_CHARS().sub(value, U""); }

std::size_t digits(std::u32string_view s) {
  return text::count_ascii_digits(s);
}
std::size_t count(std::u32string_view s, char32_t c) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), c));
}

bool type_is(const LabelRecord& row, std::string_view type) { return row.type == type; }

bool account_id(const LabelRecord& row) {
  return row.id == "account_number" || row.id == "account_number_en";
}

// One IBAN span covers the whole value, separators included.
bool whole_iban(std::u32string_view value) {
  for (const IbanSpan& s : iban_spans(value)) {
    if (s.start == 0 && s.end == value.size()) return true;
  }
  return false;
}

// A row with no type is parsed as the empty string.
FindingType row_kind(const LabelRecord& row) { return parse_finding_type(row.type.value_or("")); }

}  // namespace

// Judges form by the first branch that fits: row id, then type, then validator name. Each branch
// picks its own view of the value, because whitespace is dropped for most kinds while IBAN, phone
// and GAK_EAK need the separators as written.
bool valid(const LabelRecord& row, std::u32string_view value) {
  const std::u32string c = compact(value);
  if (row.id == "afm") return full(NINE_DIGITS_RE(), c);
  if (row.id == "identity_card") return full(ADT_VALUE_RE(), identity_comparison(value));
  if (type_is(row, "AMKA")) return full(ELEVEN_DIGITS_RE(), c);
  if (type_is(row, "IBAN")) return whole_iban(value);
  if (type_is(row, "PHONE")) {
    // The value is tried as written first. The second attempt drops brackets, hyphens and spaces
    // and passes true for a labelled value, so "(210) 123-4567" is accepted as the bare run
    // 2101234567.
    return full(PHONE_RE(), value) || international::valid_phone(stripped(value), true);
  }
  if (type_is(row, "PASSPORT")) {
    if (row.validator == "passport_en") {
      static const Regex shape(R"re([A-Z0-9]{6,12})re");
      // The digit test is needed because the shape alone would accept a capitalised word such as
      // "NUMBER".
      return full(shape, c) && digits(c) > 0;
    }
    return full(PASSPORT_FIELD_RE(), c) || full(PASSPORT_VALUE_RE(), c);
  }
  if (type_is(row, "GAK_EAK")) {
    // Reuses the context field matcher by putting each alias and a colon in front of the value.
    // The match must start right after that head and end with the probe, so a value with extra
    // text around a good number fails. A row without aliases is never valid here.
    for (const std::string& alias : row.aliases) {
      const std::u32string head = text::u32(alias) + U": ";
      const std::u32string probe = head + std::u32string(value);
      for (const Match& m : context_fields::case_matches(probe)) {
        if (static_cast<std::size_t>(m.start("value")) == head.size() &&
            static_cast<std::size_t>(m.end("value")) == probe.size()) {
          return true;
        }
      }
    }
    return false;
  }
  if (row.id == "registry") {
    static const Regex registry(R"re([0-9]{8,20})re");
    return full(registry, c);
  }
  // The validator name selects the rule, and an unknown name gets the fallback rule of
  // valid_identifier.
  return international::valid_identifier(c, text::u32(row.validator));
}

// Returns an empty result when the value is neither well formed nor a plausible damaged form. The
// checks run from strict to lenient, so a damaged status is given only after the exact forms have
// been tried.
std::optional<Verdict> validate_anchor(const LabelRecord& row, std::u32string_view value) {
  if (account_id(row)) {
    if (whole_iban(value)) return Verdict{FindingType::IBAN, std::nullopt};
    // Must come before valid(), whose broad identifier rules could accept a broken IBAN as an
    // ordinary account number. From here the value is either a failed IBAN or nothing.
    if (opens(IBAN_OPENING(), compact(value))) {
      if (uncertain_identifier(row, value)) {
        return Verdict{FindingType::LABELED_IDENTIFIER, std::string(IBAN_VALIDATION_FAILED)};
      }
      return std::nullopt;
    }
  }
  if (valid(row, value)) {
    // Nine digits that fail valid_afm are still reported, but as a labelled identifier with a
    // failure status instead of the row's own kind.
    if (row.id == "afm" && !valid_afm(compact(value))) {
      return Verdict{FindingType::LABELED_IDENTIFIER, std::string(AFM_VALIDATION_FAILED)};
    }
    return Verdict{row_kind(row), std::nullopt};
  }
  if (uncertain_identifier(row, value)) {
    std::string_view status = TRANSCRIPTION_UNCERTAIN;
    if (row.id == "identity_card") {
      status = ADT_VALIDATION_FAILED;
    } else if (type_is(row, "IBAN")) {
      status = IBAN_VALIDATION_FAILED;
    }
    return Verdict{FindingType::LABELED_IDENTIFIER, std::string(status)};
  }
  return std::nullopt;
}

// Accepts values about one character away from a good one: a length off by one, or a single letter
// or question mark where a digit belongs. The tolerance differs by kind, and the first matching
// branch decides.
bool uncertain_identifier(const LabelRecord& row, std::u32string_view value) {
  if (row.id == "identity_card") return uncertain_identity(value);
  std::u32string s = stripped(value);
  const std::string kind = row.type.value_or("");
  if (kind == "AFM" || kind == "AMKA" || kind == "PHONE") {
    // Drops leading plus signs. When the string is empty or all pluses the search returns npos,
    // which min clamps to the size, leaving an empty string that the length test refuses.
    s.erase(0, std::min(s.find_first_not_of(U'+'), s.size()));
    // Each range is one wider on both sides than the accepted length, for example 8 to 10 around
    // the nine digits of an AFM.
    const auto [lo, hi] = kind == "AFM"    ? std::pair{8u, 10u}
                          : kind == "AMKA" ? std::pair{10u, 12u}
                                           : std::pair{9u, 16u};
    static const Regex chars(R"re([0-9A-Za-zΑ-Ωα-ω?]+)re");
    // At most one character may be a non-digit: "12345678O" has 8 digits in 9 characters and
    // passes, while "1234567OO" has 7 and fails.
    return s.size() >= lo && s.size() <= hi && full(chars, s) && digits(s) + 1 >= s.size();
  }
  if (kind == "IBAN" || (account_id(row) && opens(IBAN_OPENING(), s))) {
    const std::optional<int> expected =
        s.size() >= 2 ? financial_review::LENGTHS(text::upper(s.substr(0, 2))) : std::nullopt;
    const long n = static_cast<long>(s.size());
    // A known country prefix allows one character more or less than its listed length, so 27
    // accepts 26 to 28. An unlisted prefix falls back to 15 to 34.
    const bool length_ok = expected ? std::abs(n - *expected) <= 1 : n >= 15 && n <= 34;
    static const Regex shape(R"re([A-Za-z]{2}[0-9?]{2}[A-Za-z0-9Α-Ωα-ω?]+)re");
    return length_ok && full(shape, s) && digits(s) >= 8 && count(s, U'?') <= 1;
  }
  if (kind == "GAK_EAK") {
    static const Regex shape(R"re([0-9]{1,7}(?:/[0-9A-ZΑ-Ω?]{2,7}){1,2})re", kIgnoreCase);
    // Counts what is neither digit nor slash. "123/45O7/2019" has 13 characters, 10 digits and 2
    // slashes, which leaves one and passes.
    const std::size_t others = s.size() - digits(s) - count(s, U'/');
    return full(shape, s) && others <= 1;
  }
  if (kind == "PASSPORT") {
    static const Regex shape(R"re([A-Za-zΑ-Ωα-ω0-9?]+)re");
    return s.size() >= 5 && s.size() <= 13 && full(shape, s) && digits(s) >= 4 &&
           count(s, U'?') <= 1;
  }
  // Letters are normal in these kinds and prove no damage, so exactly one question mark is
  // required.
  static const Regex general(R"re([A-Za-zΑ-Ωα-ω0-9?]+(?:[./][A-Za-zΑ-Ωα-ω0-9?]+)*)re");
  return s.size() >= 3 && s.size() <= 32 && full(general, s) && count(s, U'?') == 1 &&
         digits(s) >= 2;
}

bool uncertain_identity(std::u32string_view value) {
  static const Regex serial(R"re([A-Za-zΑ-Ωα-ω]{1,3}([0-9][0-9A-Za-zΑ-Ωα-ω]{3,8}))re");
  const std::optional<Match> m = serial.fullmatch(identity_comparison(value));
  if (!m) return false;
  const std::u32string& tail = m->group(1);
  // The tail begins at the first digit and may hold one non-digit, as in "12345O" with 5 digits of
  // 6. The floor of 4 makes a four-character tail all digits. The pattern guarantees at least four
  // characters, so the subtraction cannot wrap.
  return digits(tail) >= std::max<std::size_t>(4, tail.size() - 1);
}

// Shared by valid and uncertain_identity so that both judge the same text.
std::u32string identity_comparison(std::u32string_view value) {
  return IDENTITY_SEPARATORS().sub(value, U"");
}

// Tests one token against the characters its row kind allows. The prefix matters only for account
// rows, where an IBAN-like opening switches to the IBAN group rule.
bool safe_fragment(const LabelRecord& row, std::u32string_view token, std::u32string_view prefix) {
  if (type_is(row, "IBAN") || (account_id(row) && opens(IBAN_OPENING(), prefix))) {
    static const Regex group(R"re([A-Z0-9Α-Ω?]{1,4})re");
    return full(group, token);
  }
  if (type_is(row, "GAK_EAK")) {
    static const Regex group(R"re([0-9A-ZΑ-Ω?/.-]{1,9})re");
    // Question marks count as letters here, so "12/A?" has two and is refused.
    const std::size_t letters = static_cast<std::size_t>(std::count_if(
        token.begin(), token.end(), [](char32_t c) { return c == U'?' || text::is_alpha(c); }));
    return full(group, token) && letters <= 1;
  }
  // Other kinds allow no letters at all, which keeps an ordinary word out.
  static const Regex numeric(R"re([0-9?+()/.-]+)re");
  return full(numeric, token);
}

}  // namespace quorvel
