// The label-free shapes of one isolated token: e-mail, phone, IBAN, IP
// address, licence plate and date, by the shape of its whole text. The money
// row of the token classifier sits above the money engine
// (money/detector_token.h); passes below it that classify with money off
// call this directly.
#pragma once

#include <optional>
#include <string_view>

#include "records/detector.h"

namespace quorvel {

// The kind of the first shape row (e-mail, phone, IBAN, IP address, plate,
// date) whose switch is on and whose pattern covers the whole stripped token,
// or nothing. The money switch is not read.
std::optional<FindingType> classify_token_shape(std::u32string_view word,
                                                const DetectionOptions& options);

}  // namespace quorvel
