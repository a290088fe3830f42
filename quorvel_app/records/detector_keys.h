// When two findings count as one: value and occurrence keys, physical and
// positional equivalence, and the keep-masks that thin a finished finding
// list before review.
//
// A keep-mask has one entry per input finding, in input order, true = keep;
// callers filter their own parallel lists (check states) with it. Nothing
// here reorders, copies or changes a finding.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/detector.h"

namespace quorvel {

using KeepMask = std::vector<bool>;

// ---------------------------------------------------------------- keys

// (type, text, page_number, ocr_only); the text enters unchanged.
FindingKey finding_key(const Finding& finding);

// (finding_key, bbox_parts when not empty else bbox else absent,
// source_version).
OccurrenceKey occurrence_key(const Finding& finding);

// ---------------------------------------------------------------- equivalence

// The two findings denote one physical target: same kind, page, version,
// visibility and white-space-folded text; boxes that agree within 0.001 or
// nest, row-level against token-level segmentation of one row included.
// Partial overlap and envelopes of parts on different rows never match.
// Symmetric.
bool same_bound_occurrence(const Finding& a, const Finding& b);

// `retained` makes `discovered` redundant: same kind, exact text and page,
// and every rectangle of `discovered` inside one of `retained` (edges
// included, no tolerance). One-way.
bool covers_discovery(const Finding& retained, const Finding& discovered);

// covers_discovery between findings of one source version, where an AFM
// classification and a failed-AFM classification of one span (kinds AFM or
// LABELED_IDENTIFIER) count as the same kind. One-way.
bool covers_validation_evidence(const Finding& retained, const Finding& discovered);

// The two findings sit at the same place: same page and version, and boxes
// that agree (parts by exact value and full coverage; single boxes by
// containment within 2 points or an overlap of at least 0.8 of the smaller).
// A NAME or COMPANY_NAME finding without geometry is at no position.
// Symmetric.
bool same_position(const Finding& a, const Finding& b);

// ---------------------------------------------------------------- overlap mask

// Drops a finding whose text lies, on word boundaries, inside the text of a
// longer surviving finding of the same page that physically owns it. Two
// occurrences of one phrase (equal apart from edge noise) never remove each
// other; all-numbers findings neither leave nor remove anything.
KeepMask dedupe_overlapping_findings(const std::vector<Finding>& findings);

// `shorter` occurs in `longer` (first occurrence only) bounded by word edges:
// an alphanumeric edge character of `shorter` may not touch an alphanumeric
// character of `longer`. False when either text is empty or blank.
bool is_word_boundary_containment(std::u32string_view shorter, std::u32string_view longer);
bool is_word_boundary_containment(std::string_view shorter, std::string_view longer);

// The text without leading and trailing white space, printable ASCII
// punctuation and currency signs (general category Sc).
std::u32string_view strip_dedup_edge_noise(std::u32string_view text);

// A NAME or ADDRESS component inside a full finding of the same kind whose
// text differs: both visible, same OCR flag, compatible versions, one of them
// located by parts, and every rectangle of the component inside one of the
// full finding's.
bool covered_name_component(const Finding& component, const Finding& full);

// A NAME finding owned by an ADDRESS finding: same page and version, both
// visible, valid boxes with their parts inside, and every rectangle of the
// name inside one of the address (0.001 allowance, positive shared area).
bool name_inside_address(const Finding& name, const Finding& address);

// ---------------------------------------------------------------- name sources

// Rank of the ranked name-discovery sources; higher wins.
extern const std::vector<std::pair<std::string_view, int>> NAME_SOURCE_PRIORITY;

// Leaves one NAME finding at each identical occurrence that several ranked
// sources reported, and drops duplicates of a typed layout-field finding at
// the same place.
KeepMask dedupe_duplicate_name_sources(const std::vector<Finding>& findings);

// False for a COMPANY_NAME finding when a NAME finding with exactly the same
// text sits at the same position.
KeepMask company_name_matching_person_name_mask(const std::vector<Finding>& findings);

// The findings that company_name_matching_person_name_mask keeps, in order.
std::vector<Finding> filter_company_names_matching_person_names(
    const std::vector<Finding>& findings);

}  // namespace quorvel
