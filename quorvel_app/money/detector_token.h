// Classification of one isolated token (an OCR word, a number candidate) by
// the shape of its whole text, for the kinds that need no label: e-mail,
// phone, IBAN, IP address, licence plate, date and amount of money. It sits
// with the money engine because the money row asks the engine itself.
#pragma once

#include <optional>
#include <string_view>

#include "records/detector.h"

namespace quorvel {

// The kind of the first row (e-mail, phone, IBAN, IP address, plate, date,
// money) whose switch is on and whose pattern covers the whole stripped token, or
// nothing. The default options have every one of these switches off, so a
// call without options classifies nothing.
std::optional<FindingType> classify_token(std::u32string_view word,
                                          const DetectionOptions& options = DetectionOptions{});

}  // namespace quorvel
