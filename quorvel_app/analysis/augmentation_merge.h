// The check state a finding starts with, and the fold of the OCR
// augmentation's findings into a document's finding list while the user
// already reviews it.
//
// Both work on the two parallel lists of a review (findings held by shared
// pointer, one check state per finding), so that the review record and the
// automatic all-numbers road share them.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "analysis/structured_review.h"  // AnalysisFindings
#include "records/detector.h"

namespace quorvel {

// Findings shared by pointer: every list derived from them holds the very
// same objects, and "the same finding" means the same pointer.
using SharedFinding = std::shared_ptr<const Finding>;
using SharedFindings = AnalysisFindings<SharedFinding>;

// The findings of an analysis as new shared objects, in order, with its
// structured regions.
SharedFindings share_findings(const AnalysisFindings<Finding>& findings);

// Whether a finding starts checked under the analysis's switches (none: no
// switch is known):
//   1. with all_numbers on, a numeric kind, an ALL_NUMBERS finding or one
//      marked all_numbers_covered is checked, whatever its confidence;
//   2. otherwise a REVIEW finding is unchecked;
//   3. a HIGH finding is checked, except a DATE when the switches are known
//      and `dates` is off (BIRTH_DATE does not follow `dates`).
bool default_finding_checked(const Finding& finding,
                             const std::optional<DetectionOptions>& selection_options = {});

// The check states saved before a re-analysis or a merge: by occurrence key,
// and, for findings without a box, by value key. The two kinds of key are
// kept apart, never folded into one map.
struct SavedChecks {
  std::unordered_map<OccurrenceKey, bool> by_occurrence;
  std::unordered_map<FindingKey, bool> by_value;
};

// Folds `new_findings` (the OCR augmentation's) into `findings` and its
// parallel `checked`, in place, and returns how many were appended. For each
// new finding, in order, against the current list:
//   - a finding with a validation status and a box hands its evidence to
//     every entry that covers it (covers_validation_evidence): an entry
//     without a status of its own becomes, at its index, the new finding
//     itself when that is known by geometry only, else a copy of the entry
//     with the new finding's type, source and association context; its check
//     becomes the saved state of its old occurrence key, else the new
//     finding's default. A finding so retained is not appended;
//   - a finding without a status that an entry with a status covers is
//     dropped;
//   - a finding of another source takes the place of the first all-numbers
//     entry of its very occurrence key, keeping that entry's check;
//   - a finding is dropped when its occurrence key is listed and it has a
//     bound identity (a box, or a kind other than NAME and COMPANY_NAME),
//     when the very same object is listed, or when it has a box and an entry
//     of its source version covers it (an all-numbers entry covers only
//     all-numbers findings);
//   - otherwise it is appended with the saved state of its occurrence key,
//     else (no box) of its value key, else its default.
// After an append the table-completion filter and the three de-duplication
// masks run over the whole list, which may drop listed entries too; with
// all_numbers on, the reconciliation then runs and every check follows its
// finding's occurrence key. The regions of `new_findings` join the list's,
// the list's own first. Inserted findings are the very objects given.
// Raises ValueError, before any change, when `checked` is not as long as
// `findings`; an error of a called function leaves the edits made so far.
int merge_new_findings(SharedFindings& findings, std::vector<bool>& checked,
                       const SharedFindings& new_findings,
                       const SavedChecks& saved_checked = SavedChecks{},
                       const std::optional<DetectionOptions>& selection_options = {});

}  // namespace quorvel
