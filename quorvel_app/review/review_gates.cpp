// The export gates of the review model: the person-review gate, the
// person-geometry gate and the batch validation that runs them with the
// target resolution before any file of an export is written.
#include <cmath>
#include <mutex>
#include <set>

#include "analysis/analysis_services.h"
#include "export/confirmed_export.h"
#include "location/occurrences.h"
#include "pdf/engine_lock.h"
#include "pdf/source_version.h"
#include "review/page_sizes.h"
#include "review/review_document.h"
#include "review/review_selection.h"

namespace quorvel {

using review_detail::ReviewDocument;

namespace {

// Every box (bbox first) present, finite and x0 < x1, y0 < y1.
bool well_formed_boxes(const Finding& finding) {
  if (!finding.bbox) return false;
  // An infinite edge can still satisfy x0 < x1, so finiteness is tested on its own.
  if (!review_detail::finite_box(*finding.bbox) || !well_formed(*finding.bbox)) return false;
  for (const BBox& b : finding.bbox_parts) {
    if (!review_detail::finite_box(b) || !well_formed(b)) return false;
  }
  return true;
}

// The clip proof may stand in for page geometry only for a well-formed,
// native, unauthorized finding bound to the analysed version whose parts
// lie inside its own bbox.
bool may_prove_non_rendering(const ReviewDocument& doc, const Finding& finding,
                             bool require_paintable) {
  const FileReview& review = doc.review;
  if (require_paintable) return false;
  // An authorized finding has to end up with boxes to paint, so a proof that it does not render
  // cannot excuse its geometry.
  if (review_detail::state_of(*review.selection, doc, finding) ==
      PersonState::AUTHORIZED_FOR_VEZIZEION) {
    return false;
  }
  if (!well_formed_boxes(finding) || finding.ocr_only) return false;
  // An empty version string counts as no version; without this test two empty strings would
  // compare equal and pass as bound.
  if (!review.source_version || review.source_version->empty() ||
      finding.source_version != review.source_version) {
    return false;
  }
  const BBox& e = *finding.bbox;
  // The frame is the finding's own bbox, not the page: a box from x = 590 to 640 on a page 600
  // wide can pass here after failing the page test.
  return review_detail::boxes_within(finding, e.x0, e.y0, e.x1, e.y1);
}

}  // namespace

// Geometry faults throw at the first finding that has one, while unresolved and contradictory
// decisions are collected and reported together at the end. A geometry message therefore wins over
// the counts.
void validate_person_review(const FileReview& review) {
  // The loop indexes both lists with one i, so unequal lengths must stop here.
  if (review.findings.size() != review.checked.size()) {
    throw ReviewRequiredError(review_messages::SELECTION_INCOMPLETE_REANALYSE);
  }
  const ReviewSelection& selection = *review.selection;
  const ReviewDocument doc = review_detail::document_of(review);
  // A set of decision ids, so two unresolved findings that share an id count once; disagreement
  // counts each finding.
  std::set<std::string> unresolved;
  std::size_t disagreement = 0;
  for (std::size_t i = 0; i < review.findings.size(); ++i) {
    const Finding& f = *review.findings[i];
    if (!requires_person_review(f)) continue;
    const bool checked = review.checked[i];
    const PersonState state = review_detail::state_of(selection, doc, f);
    if (state == PersonState::UNRESOLVED) unresolved.insert(review_detail::decision_id_of(doc, f));
    // The check must match the decision: confirmed or authorized needs it set, dismissed needs it
    // clear. An unresolved finding is counted above whatever its check.
    if (((state == PersonState::CONFIRMED || state == PersonState::AUTHORIZED_FOR_VEZIZEION) &&
         !checked) ||
        (state == PersonState::DISMISSED && checked)) {
      ++disagreement;
    }
    if (!review.source_version || review.source_version->empty() ||
        f.source_version != review.source_version || !f.bbox) {
      throw ReviewRequiredError(review_messages::UNBOUND_GEOMETRY);
    }
    if (!review_detail::bound_box(*f.bbox))
      throw ReviewRequiredError(review_messages::INVALID_GEOMETRY);
    for (const BBox& part : f.bbox_parts) {
      if (!review_detail::bound_box(part))
        throw ReviewRequiredError(review_messages::INVALID_GEOMETRY);
    }
  }
  if (!unresolved.empty() || disagreement > 0) {
    throw ReviewRequiredError(
        review_messages::person_review_counts(unresolved.size(), disagreement));
  }
}

// A person finding passes when its boxes lie on its page, or else when it qualifies for the clip
// proof and the proof succeeds. Anything else throws.
void validate_person_geometry(const FileReview& review, bool require_paintable) {
  std::vector<const Finding*> persons;
  for (const auto& f : review.findings) {
    if (requires_person_review(*f)) persons.push_back(f.get());
  }
  // With no person finding the document is not opened and the engine lock not taken.
  if (persons.empty()) return;

  // Declared in this order, the document is closed before the lock is
  // released, also when a step raises.
  const ReviewDocument doc = review_detail::document_of(review);
  std::lock_guard<std::recursive_mutex> lock(ENGINE_LOCK());
  const pdf::Document document = pdf::Document::open(review.path);
  const int page_count = document.page_count();
  PageSizes sizes(document);
  for (const Finding* f : persons) {
    // Pages count from 0, so a 3-page document accepts 0 to 2; PageSizes::of needs an index in
    // that range.
    if (f->page_number < 0 || f->page_number >= page_count) {
      throw ReviewRequiredError(review_messages::INVALID_PAGE);
    }
    const auto [width, height] = sizes.of(f->page_number);
    if (well_formed_boxes(*f) && review_detail::boxes_within(*f, 0, 0, width, height)) continue;
    if (may_prove_non_rendering(doc, *f, require_paintable)) {
      // The proof speaks for the analysed version, so the file is checked against it again before
      // the page is read.
      assert_version(review.path, review.source_version);
      bool proven = false;
      {
        const pdf::Page page = document.load_page(f->page_number);
        proven = classify_non_rendering_native(page, *f).has_value();
      }
      if (proven) continue;
    }
    throw ReviewRequiredError(review_messages::INVALID_REGION);
  }
}

// Reviews are taken in order and the first failure throws, leaving later ones unexamined. Within a
// review the source, person and geometry gates run before target resolution, which relies on them.
void validate_review_batch(std::span<const FileReview> reviews,
                           const std::optional<DetectionOptions>& options,
                           const std::optional<NameTargets>& name_targets,
                           const BatchTargetResolution& resolution) {
  if (reviews.empty()) return;
  // The target resolution re-scans pages through the analysis's OCR routes.
  install_analysis_services();
  for (const FileReview& review : reviews) {
    // A review without recorded options skips this test; one that has them also fails when
    // `options` is empty.
    if (review.analysis_options && review.analysis_options != options) {
      throw ReviewRequiredError(review_messages::CATEGORIES_CHANGED);
    }
    const std::string version = review.validate_source();
    validate_person_review(review);
    validate_person_geometry(review);

    std::vector<Finding> targets;
    const std::size_t n = std::min(review.findings.size(), review.checked.size());
    for (std::size_t i = 0; i < n; ++i) {
      const Finding& f = *review.findings[i];
      // Person findings are included even when unchecked, so a dismissed one must still resolve
      // below.
      if (review.checked[i] || requires_person_review(f)) {
        targets.push_back(with_boxes_of_same_value(f, review.findings));
      }
    }
    for (const Finding& t : targets) {
      // A non-rendering target is excused from having a box in the next step, so that status must
      // come from the file's current version.
      if (t.visibility == Visibility::NON_RENDERING && t.source_version != version) {
        throw ReviewRequiredError(review_messages::UNVERIFIED_VISIBILITY);
      }
    }
    std::vector<const Finding*> unplaced;
    for (const Finding& t : targets) {
      // These pointers reach into `targets`, which must not grow while they are in use.
      if (!t.bbox && t.visibility != Visibility::NON_RENDERING) unplaced.push_back(&t);
    }
    if (!unplaced.empty()) {
      throw ReviewRequiredError(review_messages::missing_geometry_text(unplaced),
                                review_messages::missing_geometry_log_text(unplaced));
    }
    const DetectionOptions resolve_options = options.value_or(DetectionOptions{});
    const std::vector<PaintTarget> resolved =
        resolution ? resolution(review.path, targets, resolve_options, name_targets)
                   : resolve_targets(review.path, targets, resolve_options, name_targets);
    // Results are paired with targets by index below, so there must be exactly one for each.
    if (resolved.size() != targets.size()) {
      throw ReviewRequiredError(review_messages::UNPAINTABLE_AUTHORIZATION);
    }
    const ReviewDocument doc = review_detail::document_of(review);
    for (std::size_t i = 0; i < targets.size(); ++i) {
      // Stricter than the loop after it: an authorized target without boxes fails even when its
      // reason is non_rendering.
      if (review_detail::state_of(*review.selection, doc, targets[i]) ==
              PersonState::AUTHORIZED_FOR_VEZIZEION &&
          resolved[i].boxes.empty()) {
        throw ReviewRequiredError(review_messages::UNPAINTABLE_AUTHORIZATION);
      }
    }
    for (const PaintTarget& t : resolved) {
      if (t.boxes.empty() && t.reason != PaintStatus::non_rendering) {
        throw ReviewRequiredError(review_messages::UNRESOLVED_GEOMETRY);
      }
    }
  }
}

}  // namespace quorvel
