// The page text detection driver: every text detector over the plain text of
// one page, in a fixed order, each gated by its switch, the values wrapped in
// findings in the order they were produced.
//
// Overlaps between detectors are not resolved here; the only suppression is
// of dates already claimed as birth dates, strongly labelled fields already
// found and contact spans already found.
#pragma once

#include <string_view>
#include <vector>

#include "lexicons/name_matching.h"
#include "records/detector.h"

namespace quorvel {

struct DetectInTextArgs {
  // Strongly labelled fields (the lexicon's strong labels and the fixed
  // registry and card rows).
  bool structured_fields = true;
};

// The findings of one page text (lines separated by line feeds). `name_targets`
// null or empty skips the name-target row; otherwise its matches are NAME
// findings whatever the `names` switch says. Errors of a finder or of a
// lexicon load propagate; no partial list is returned.
std::vector<Finding> detect_in_text(std::u32string_view text, int page_number,
                                    const DetectionOptions& options = DetectionOptions{},
                                    const NameTargets* name_targets = nullptr,
                                    DetectInTextArgs args = {});
std::vector<Finding> detect_in_text(std::string_view utf8_text, int page_number,
                                    const DetectionOptions& options = DetectionOptions{},
                                    const NameTargets* name_targets = nullptr,
                                    DetectInTextArgs args = {});

// The page text with every line that a negative identifier label blocks, and
// every line right under a line that is nothing but such a label, replaced by
// spaces of its length; offsets and line feeds are those of `text`.
std::u32string identifier_text(std::u32string_view text);

}  // namespace quorvel
