/*
 * Folds newly detected findings into a list under review while a parallel list of check marks
 * stays aligned with it by index. merge_new_findings first joins the structured regions, then
 * passes each new finding through Merge, which drops it, lets it replace a listed entry, or
 * appends it. If anything was appended, the whole list is filtered again, and with the all-numbers
 * option on it is then reconciled as well. Findings are shared and const, so a changed entry is a
 * fresh object put in the old one's slot.
 */
#include "analysis/augmentation_merge.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "base/errors.h"
#include "detectors/table_fields.h"
#include "names/all_numbers.h"
#include "records/detector_keys.h"

namespace quorvel {

// Copies each finding once into a shared const object; the structured regions travel along with
// the list.
SharedFindings share_findings(const AnalysisFindings<Finding>& findings) {
  std::vector<SharedFinding> shared;
  shared.reserve(findings.size());
  for (const Finding& f : findings) shared.push_back(std::make_shared<const Finding>(f));
  return SharedFindings(std::move(shared), findings.structured_regions());
}

bool default_finding_checked(const Finding& finding,
                             const std::optional<DetectionOptions>& selection_options) {
  // This test comes first, so under the all-numbers option a numeric finding starts checked even
  // when its confidence is not HIGH or dates are switched off.
  if (selection_options && selection_options->all_numbers &&
      (all_numbers::is_numeric_type(finding.type) || finding.type == FindingType::ALL_NUMBERS ||
       finding.all_numbers_covered)) {
    return true;
  }
  if (finding.confidence() != Confidence::HIGH) return false;
  // Without selection options a HIGH date falls through and starts checked.
  if (finding.type == FindingType::DATE && selection_options && !selection_options->dates) {
    return false;
  }
  return true;
}

namespace {

bool from_all_numbers(const Finding& f) { return f.source == all_numbers::SOURCE; }

// The merge's working state over the review's two lists.
class Merge {
 public:
  Merge(SharedFindings& findings, std::vector<bool>& checked, const SavedChecks& saved,
        const std::optional<DetectionOptions>& options)
      : findings_(findings), checked_(checked), saved_(saved), options_(options) {
    for (const SharedFinding& f : findings_) existing_keys_.insert(occurrence_key(*f));
  }

  // Folds one new finding in; true when it was appended.
  bool add(const SharedFinding& f) {
    const OccurrenceKey key = occurrence_key(*f);
    // A name or company name without a box does not count as the same occurrence merely because
    // its key is already listed; any other finding does.
    const bool bound_identity =
        f->bbox.has_value() ||
        (f->type != FindingType::NAME && f->type != FindingType::COMPANY_NAME);
    const bool has_status = f->validation_status().has_value();

    // The evidence checks run before the key checks, because a validated finding may have to
    // change an entry it would otherwise just duplicate.
    if (has_status && f->bbox && hand_over_evidence(f)) return false;
    if (!has_status && covered_by_evidence(*f)) return false;
    if (existing_keys_.contains(key) && !from_all_numbers(*f)) upgrade_all_numbers_entry(f, key);

    if (existing_keys_.contains(key) && bound_identity) return false;
    // Compares pointers, not values. An unplaced name that has just replaced an all-numbers entry
    // is already in the list and passes the key test above, so without this line it would be
    // appended a second time.
    if (std::find(findings_.begin(), findings_.end(), f) != findings_.end()) return false;
    if (f->bbox && covered_by_listed(*f)) return false;

    existing_keys_.insert(key);
    findings_.push_back(f);
    checked_.push_back(appended_state(*f, key));
    return true;
  }

 private:
  // Every entry that covers the new finding's validation evidence takes it
  // over; returns whether any entry covered it.
  bool hand_over_evidence(const SharedFinding& f) {
    bool retained = false;
    for (std::size_t i = 0; i < findings_.size(); ++i) {
      const SharedFinding e = findings_[i];
      if (!covers_validation_evidence(*e, *f)) continue;
      retained = true;
      // An entry with a validation status of its own stays as it is, yet still counts as covering,
      // so the new finding is dropped.
      if (e->validation_status()) continue;
      SharedFinding replacement = f;
      // A geometry-only finding replaces the entry whole; otherwise the entry keeps its remaining
      // fields and takes over just the type, source and association context.
      if (!f->geometry_only()) {
        Finding copy = *e;
        copy.type = f->type;
        copy.source = f->source;
        copy.association_context = f->association_context;
        replacement = std::make_shared<const Finding>(std::move(copy));
      }
      const OccurrenceKey old_key = occurrence_key(*e);
      existing_keys_.erase(old_key);
      existing_keys_.insert(occurrence_key(*replacement));
      findings_[i] = std::move(replacement);
      // The saved check is looked up under the key the entry had before the replacement. With none
      // saved, the default is worked out from the new finding, and the entry's current check is
      // overwritten either way.
      const auto saved = saved_.by_occurrence.find(old_key);
      checked_[i] = saved != saved_.by_occurrence.end() ? saved->second
                                                        : default_finding_checked(*f, options_);
    }
    return retained;
  }

  bool covered_by_evidence(const Finding& f) const {
    return std::any_of(findings_.begin(), findings_.end(), [&](const SharedFinding& e) {
      return e->validation_status() && covers_validation_evidence(*e, f);
    });
  }

  // A reading of another source takes the place of the all-numbers entry of
  // its very occurrence; the entry's check stays.
  void upgrade_all_numbers_entry(const SharedFinding& f, const OccurrenceKey& key) {
    for (SharedFinding& e : findings_) {
      if (from_all_numbers(*e) && occurrence_key(*e) == key) {
        // The key is the same and the slot does not move, so neither existing_keys_ nor checked_
        // needs an update.
        e = f;
        return;
      }
    }
  }

  bool covered_by_listed(const Finding& f) const {
    return std::any_of(findings_.begin(), findings_.end(), [&](const SharedFinding& e) {
      // An all-numbers entry can cover only another all-numbers finding; one from a different
      // source is still appended beside it.
      return e->source_version == f.source_version && covers_discovery(*e, f) &&
             (from_all_numbers(f) || !from_all_numbers(*e));
    });
  }

  bool appended_state(const Finding& f, const OccurrenceKey& key) const {
    // A saved check for the exact occurrence wins over one saved for the value, which is consulted
    // only for findings without a box; the default comes last.
    if (const auto saved = saved_.by_occurrence.find(key); saved != saved_.by_occurrence.end()) {
      return saved->second;
    }
    if (!f.bbox) {
      if (const auto saved = saved_.by_value.find(finding_key(f)); saved != saved_.by_value.end()) {
        return saved->second;
      }
    }
    return default_finding_checked(f, options_);
  }

  SharedFindings& findings_;
  std::vector<bool>& checked_;
  const SavedChecks& saved_;
  const std::optional<DetectionOptions>& options_;
  // Keys of the listed entries, to be kept in step with each append and replacement.
  std::unordered_set<OccurrenceKey> existing_keys_;
};

std::vector<Finding> values_of(const SharedFindings& findings) {
  std::vector<Finding> values;
  values.reserve(findings.size());
  for (const SharedFinding& f : findings) values.push_back(*f);
  return values;
}

// Keeps the entries of both lists whose mask entry is true, in order.
void keep_by_mask(SharedFindings& findings, std::vector<bool>& checked, const KeepMask& keep) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (!keep[i]) continue;
    // The write index never passes the read index, so no unread entry is overwritten. With a mask
    // of true, false, true, entry 2 moves to slot 1 and both lists shrink to two.
    findings[out] = std::move(findings[i]);
    checked[out] = checked[i];
    ++out;
  }
  findings.resize(out);
  checked.resize(out);
}

// The table filter and the three de-duplication masks over the whole list.
void refilter(SharedFindings& findings, std::vector<bool>& checked) {
  const std::vector<Finding> values = values_of(findings);
  // All four masks are computed from the same unfiltered values, so their indices line up and an
  // entry rejected by one is still seen by the others.
  const KeepMask complete = table_fields::prefer_complete_mask(values);
  const KeepMask containment = dedupe_overlapping_findings(values);
  const KeepMask source = dedupe_duplicate_name_sources(values);
  const KeepMask company = company_name_matching_person_name_mask(values);
  KeepMask keep(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    keep[i] = containment[i] && source[i] && company[i] && complete[i];
  }
  keep_by_mask(findings, checked, keep);
}

// The all-numbers reconciliation; each surviving finding keeps the check of
// its occurrence key (the later entry's when two share one).
void reconcile_all_numbers(SharedFindings& findings, std::vector<bool>& checked,
                           const std::optional<DetectionOptions>& options) {
  // Checks are remembered by key because the plan returns a new sequence of indices, which breaks
  // the alignment with the old check list.
  std::unordered_map<OccurrenceKey, bool> snapshot;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    snapshot.insert_or_assign(occurrence_key(*findings[i]), checked[i]);
  }
  const all_numbers::ReconcilePlan plan = all_numbers::reconcile_plan(values_of(findings));
  std::vector<SharedFinding> kept;
  std::vector<bool> states;
  kept.reserve(plan.kept.size());
  states.reserve(plan.kept.size());
  for (const std::size_t i : plan.kept) {
    SharedFinding f = findings[i];
    if (plan.marked[i]) {
      // The listed object is const and may be shared, so the mark is set on a copy.
      Finding covered = *f;
      covered.all_numbers_covered = true;
      f = std::make_shared<const Finding>(std::move(covered));
    }
    const auto saved = snapshot.find(occurrence_key(*f));
    states.push_back(saved != snapshot.end() ? saved->second : default_finding_checked(*f, options));
    kept.push_back(std::move(f));
  }
  // Assigns only the vector base, which leaves the structured regions merged earlier in place.
  static_cast<std::vector<SharedFinding>&>(findings) = std::move(kept);
  checked = std::move(states);
}

}  // namespace

int merge_new_findings(SharedFindings& findings, std::vector<bool>& checked,
                       const SharedFindings& new_findings, const SavedChecks& saved_checked,
                       const std::optional<DetectionOptions>& selection_options) {
  // Checked before anything is modified, so a mismatch leaves both lists untouched.
  if (checked.size() != findings.size()) {
    throw ValueError("The check list must be as long as the finding list");
  }
  // Done even when every new finding turns out to be a duplicate.
  findings.set_structured_regions(
      merge_regions({findings.structured_regions(), new_findings.structured_regions()}));

  int appended = 0;
  {
    // The key set matches the list only until the filters remove entries, so the working state
    // ends with this block.
    Merge merge(findings, checked, saved_checked, selection_options);
    for (const SharedFinding& f : new_findings) {
      if (merge.add(f)) ++appended;
    }
  }
  // Replacing entries without appending does not trigger the filters, whereas the reconciliation
  // below runs regardless of the count.
  if (appended > 0) refilter(findings, checked);
  if (selection_options && selection_options->all_numbers) {
    reconcile_all_numbers(findings, checked, selection_options);
  }
  // Counted before filtering: if three were appended and one was then filtered out, the result is
  // still 3, so it is not the growth of the list.
  return appended;
}

}  // namespace quorvel
