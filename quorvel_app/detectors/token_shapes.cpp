/*
 * Types one stripped word by its shape: each enabled kind is tried in a fixed order, and the first
 * whose pattern spans the whole word wins. A kind that is switched off is passed over, so a later
 * one may still claim the same word.
 */
#include "detectors/token_shapes.h"

#include "base/text.h"
#include "detectors/detector_iban.h"
#include "detectors/detector_patterns.h"

namespace quorvel {

std::optional<FindingType> classify_token_shape(std::u32string_view word,
                                                const DetectionOptions& options) {
  const std::u32string_view token = text::strip(word);
  if (token.empty()) return std::nullopt;
  if (options.emails && EMAIL_RE().fullmatch(token)) return FindingType::EMAIL;
  if (options.phones && PHONE_RE().fullmatch(token)) return FindingType::PHONE;
  if (options.iban) {
    for (const IbanSpan& s : iban_spans(token)) {
      // An IBAN inside a longer token does not count.
      if (s.start == 0 && s.end == token.size()) return FindingType::IBAN;
    }
  }
  if (options.ip_address && IP_ADDRESS_RE().fullmatch(token)) return FindingType::IP_ADDRESS;
  if (options.license_plate && LICENSE_PLATE_RE().fullmatch(token)) {
    return FindingType::LICENSE_PLATE;
  }
  if (options.dates && DATE_RE().fullmatch(token)) return FindingType::DATE;
  return std::nullopt;
}

}  // namespace quorvel
