// Bounded English-language field grammars: phone numbers in international and
// North-American writing, US street addresses with city, state and ZIP code,
// the US state codes, the grammars of English-labelled identifiers and the
// Luhn check of payment-card numbers.
//
// Nothing here guesses an identifier on its own: apart from the phone and
// full-address scan of contact_spans, every grammar is applied only to a
// value that a caller has already tied to a label.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/regex.h"
#include "records/detector.h"

namespace quorvel::international {

// An international number (+CC, an area part, two to four groups) or a
// North-American one (optional 1, area code, exchange, four digits), with an
// optional extension; not touching a word character, "+" before or "-" after.
// IGNORECASE.   matches "(212) 555-1234", "+30 210 123 4567", "212 555 1234 x 99"
//               not "2125551234", "a212-555-1234"
const Regex& PHONE();

// A house number and one to five capitalised words ending in a street type.
// Case-sensitive source text, no end boundary of its own.
inline constexpr std::u32string_view STREET =
    U"[0-9]{1,6}[ \\t]+(?:[A-Z][A-Za-z\\'-]*[ \\t]+){1,5}"
    U"(?:Street|St\\.?|Road|Rd\\.?|Avenue|Ave\\.?|Lane|Ln\\.?|Drive|Dr\\.?|Boulevard|Blvd\\.?"
    U"|Court|Ct\\.?)";

// A street line, a city of one to four capitalised words, a two-capital
// state (group "state") and a ZIP code (group "zip"), comma-separated.
//   matches "12 Oak Lane, Springfield, IL 62704"; not "12 oak lane, ..."
const Regex& ADDRESS();

// The fifty US states and the District of Columbia.
const std::unordered_set<std::u32string>& STATES();

// Ten to fifteen digits (without the extension) in a shape PHONE covers, or,
// when `labelled`, a compact "+"-optional run of 10 to 15 ASCII digits.
bool valid_phone(std::u32string_view value, bool labelled = false);

// The value grammar chosen by the label id of an English identifier label.
bool valid_identifier(std::u32string_view value, std::u32string_view label_id);

// ASCII digit groups separated by single spaces or hyphens, 13 to 19 digits,
// not all the same, passing the Luhn check.
bool valid_payment_card(std::u32string_view value);

// One contact span: a FindingType name ("PHONE", "ADDRESS", "POSTAL_CODE")
// and code-point offsets into the scanned text, end exclusive.
struct ContactSpan {
  std::string kind;
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const ContactSpan&) const = default;
};

// Phones (when `phones` is on), then each US address with its ZIP code (when
// `address` or `postal_code` is on), left out under a negative identifier
// label. No overlap between kinds is resolved.
std::vector<ContactSpan> contact_spans(std::u32string_view text, const DetectionOptions& options);

}  // namespace quorvel::international
