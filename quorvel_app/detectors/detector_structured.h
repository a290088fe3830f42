// Strongly labelled form fields: the rows that the strong-label vocabulary
// recognises, each value tested against the grammar, checksum or validator
// of its kind. A tax number under a tax label that fails its check digit
// comes back as a labelled identifier with its validation status, for review;
// nothing is ever corrected.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "detectors/detector_patterns.h"
#include "records/detector.h"

namespace quorvel {

using StructuredField = std::pair<FindingType, LabeledMatch>;

// Labelled rows of the lexicon in row order, then the fixed registry-number
// and card-number rows, then the IBAN-like values under an account label that
// fail the check (with `iban` or `labeled_identifier` on), each a labelled
// identifier with the status "iban_validation_failed" that replaces any IBAN
// or labelled-identifier pair of exactly its span. With `first_line_only`,
// only a label that begins on the first line of `text` counts (its value may
// stand on the second).
std::vector<StructuredField> find_structured_fields(std::u32string_view text,
                                                    const DetectionOptions& options,
                                                    bool first_line_only = false);

// The finding of one field: its source records the match's validation status
// or weak label. `text`, when given, replaces the match's text. Throws
// std::out_of_range for a validation status it does not know.
Finding finding_from_field(FindingType kind, const LabeledMatch& match, int page_number,
                           const std::optional<std::u32string>& text = std::nullopt);

}  // namespace quorvel
