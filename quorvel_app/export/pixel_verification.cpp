#include "export/pixel_verification.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/errors.h"
#include "ocr/pdf_ocr_pipeline.h"  // render_page_to_image
#include "pdf/pdf_engine.h"
#include "records/detector_keys.h"

namespace quorvel {

namespace pv = pixel_verification;

namespace {

bool finite_box(const Box& b) {
  return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

bool among(const Box& box, const std::vector<Box>& boxes) {
  return std::find(boxes.begin(), boxes.end(), box) != boxes.end();
}

// How far a scaled part may reach past a paint box's edge and still lie in
// it, in pixels: the rounding of the scaling alone. A part made from OCR
// pixels carries points such as 92.16, which scale back to 255.99999999999997
// rather than to the pixel edge 256 they came from.
constexpr double kScalingSlack = 1e-6;

// `outer` holds `inner` up to the scaling's rounding.
bool holds_scaled(const Box& outer, const Box& inner) {
  return finite_box(outer) && outer.x0 <= inner.x0 + kScalingSlack &&
         outer.y0 <= inner.y0 + kScalingSlack && outer.x1 + kScalingSlack >= inner.x1 &&
         outer.y1 + kScalingSlack >= inner.y1;
}

// A part in an outcome's pixels lies in one of its boxes that was both
// submitted and painted. A submitted box that was not painted holds nothing.
bool acknowledged_by(const Box& part, const std::vector<Box>& submitted,
                     const std::vector<Box>& painted) {
  return std::any_of(submitted.begin(), submitted.end(), [&](const Box& box) {
    return holds_scaled(box, part) && among(box, painted);
  });
}

bool covers(const std::vector<Box>& submitted, const std::vector<Box>& painted, int paint_dpi,
            const Finding& finding) {
  const double scale = static_cast<double>(paint_dpi) / 72;
  for (const BBox& part : pv::target_parts(finding)) {
    const Box scaled{part.x0 * scale, part.y0 * scale, part.x1 * scale, part.y1 * scale};
    if (!acknowledged_by(scaled, submitted, painted)) return false;
  }
  return true;
}

[[noreturn]] void unverifiable_box() {
  throw ValueError("Submitted paint box is not a finite pixel rectangle");
}

constexpr double kTwoTo63 = 9223372036854775808.0;

// A whole number held by a double, as a 64-bit integer.
std::int64_t whole_pixel(double v) {
  if (!std::isfinite(v) || v < -kTwoTo63 || v >= kTwoTo63) unverifiable_box();
  return static_cast<std::int64_t>(v);
}

std::int64_t checked_add(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) unverifiable_box();
  return sum;
}

std::int64_t checked_area(const pv::PixelRect& r) {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t area = 0;
  if (__builtin_sub_overflow(r.right, r.left, &width) ||
      __builtin_sub_overflow(r.bottom, r.top, &height) ||
      __builtin_mul_overflow(width, height, &area)) {
    unverifiable_box();
  }
  return area;
}

// One submitted box as the pixel test reads it.
struct PageEntry {
  pv::PixelRect interior;
  bool acknowledged = false;
};

// The entries of one page, in outcome and then box order.
struct PageGroup {
  int page_number = 0;
  std::vector<PageEntry> entries;
};

int page_number_of(const Finding& finding) { return finding.page_number; }
int page_number_of(const ManualPaintTarget& target) { return target.page_number(); }

int page_of(const VerificationTarget& target) {
  return std::visit([](const auto& t) { return page_number_of(t); }, target);
}

}  // namespace

// ---------------------------------------------------------------- targets

ManualPaintTarget::ManualPaintTarget(int page_number, std::vector<Box> bbox_parts, double paint_dpi)
    : page_number_(page_number), bbox_parts_(std::move(bbox_parts)), paint_dpi_(paint_dpi) {
  const bool invalid =
      page_number_ < 0 || !std::isfinite(paint_dpi_) || paint_dpi_ <= 0 || bbox_parts_.empty() ||
      std::any_of(bbox_parts_.begin(), bbox_parts_.end(), [](const Box& b) {
        return !finite_box(b) || b.x0 >= b.x1 || b.y0 >= b.y1;
      });
  if (invalid) throw ValueError("Invalid manual paint target");
}

VerificationOutcome verification_outcome(PaintOutcome outcome) {
  return {std::move(outcome.finding), std::move(outcome.submitted_boxes),
          std::move(outcome.painted_boxes), outcome.paint_dpi};
}

std::vector<VerificationOutcome> verification_outcomes(std::vector<PaintOutcome> outcomes) {
  std::vector<VerificationOutcome> records;
  records.reserve(outcomes.size());
  for (PaintOutcome& outcome : outcomes) records.push_back(verification_outcome(std::move(outcome)));
  return records;
}

// ---------------------------------------------------------------- report

std::string_view PixelCoverage::status() const {
  return submitted_boxes != 0 || expected_parts != 0 ? "completed" : "not_verified";
}

nlohmann::ordered_json to_json(const PixelCoverage& coverage) {
  nlohmann::ordered_json report = nlohmann::ordered_json::object();
  report["submitted_boxes"] = coverage.submitted_boxes;
  report["acknowledged_boxes"] = coverage.acknowledged_boxes;
  report["expected_parts"] = coverage.expected_parts;
  report["missing_expected_parts"] = coverage.missing_expected_parts;
  report["rendered_boxes_covered"] = coverage.rendered_boxes_covered;
  report["rendered_boxes_failed"] = coverage.rendered_boxes_failed;
  report["status"] = coverage.status();
  report["scope"] = PIXEL_COVERAGE_SCOPE;
  return report;
}

// ---------------------------------------------------------------- acknowledgement

bool outcome_covers_finding(const VerificationOutcome& outcome, const Finding& finding) {
  return covers(outcome.submitted_boxes, outcome.painted_boxes, outcome.paint_dpi, finding);
}

bool outcome_covers_finding(const PaintOutcome& outcome, const Finding& finding) {
  return covers(outcome.submitted_boxes, outcome.painted_boxes, outcome.paint_dpi, finding);
}

namespace pixel_verification {

TargetKey target_key(const VerificationTarget& target) {
  if (const auto* finding = std::get_if<Finding>(&target)) return occurrence_key(*finding);
  return std::get<ManualPaintTarget>(target);
}

std::vector<BBox> target_parts(const Finding& finding) { return finding.rectangles(); }

const std::vector<Box>& target_parts(const ManualPaintTarget& target) {
  return target.bbox_parts();
}

Box paint_coordinates(const Finding&, const BBox& part, double dpi) {
  return {(part.x0 * dpi) / 72, (part.y0 * dpi) / 72, (part.x1 * dpi) / 72, (part.y1 * dpi) / 72};
}

Box paint_coordinates(const ManualPaintTarget& target, const Box& part, double dpi) {
  const double factor = dpi / target.paint_dpi();
  return {part.x0 * factor, part.y0 * factor, part.x1 * factor, part.y1 * factor};
}

bool contains(const Box& outer, const Box& inner) {
  return finite_box(outer) && outer.x0 <= inner.x0 && outer.y0 <= inner.y0 &&
         outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

PixelRect normalised_rectangle(const Box& box, double scale) {
  return {whole_pixel(std::floor(box.x0 * scale)), whole_pixel(std::floor(box.y0 * scale)),
          whole_pixel(std::ceil(box.x1 * scale)), whole_pixel(std::ceil(box.y1 * scale))};
}

PixelRect interior(const PixelRect& r) {
  const PixelRect inner{checked_add(r.left, 1), checked_add(r.top, 1),
                        std::max(checked_add(r.left, 2), r.right),
                        std::max(checked_add(r.top, 2), r.bottom)};
  checked_area(inner);
  return inner;
}

DarkCount count_dark(const Image& grey, const PixelRect& interior) {
  DarkCount count{0, checked_area(interior)};
  const std::int64_t x0 = std::clamp<std::int64_t>(interior.left, 0, grey.width());
  const std::int64_t x1 = std::clamp<std::int64_t>(interior.right, x0, grey.width());
  const std::int64_t y0 = std::clamp<std::int64_t>(interior.top, 0, grey.height());
  const std::int64_t y1 = std::clamp<std::int64_t>(interior.bottom, y0, grey.height());
  // Whatever lies outside the image reads as black, as a padded crop would.
  count.dark = count.total - (x1 - x0) * (y1 - y0);
  for (std::int64_t y = y0; y < y1; ++y) {
    const std::uint8_t* row = grey.row(static_cast<int>(y));
    count.dark += std::count_if(row + x0, row + x1, [](std::uint8_t v) { return v <= 64; });
  }
  return count;
}

bool interior_passes(bool acknowledged, const DarkCount& count) {
  return acknowledged && count.total > 0 &&
         static_cast<double>(count.dark) / static_cast<double>(count.total) >= 0.99;
}

}  // namespace pixel_verification

// ---------------------------------------------------------------- inspection

namespace {

// One entry per submitted box, grouped by page in the order pages are first
// met, so that each page is rendered once. Raises for a box without a pixel
// rectangle before anything is opened.
std::vector<PageGroup> collect_boxes(const std::vector<VerificationOutcome>& outcomes, int dpi,
                                     PixelCoverage& report) {
  std::vector<PageGroup> groups;
  std::unordered_map<int, std::size_t> group_of_page;
  for (const VerificationOutcome& outcome : outcomes) {
    report.submitted_boxes += static_cast<std::int64_t>(outcome.submitted_boxes.size());
    report.acknowledged_boxes += static_cast<std::int64_t>(outcome.painted_boxes.size());
    const double scale = static_cast<double>(dpi) / outcome.paint_dpi;
    for (const Box& box : outcome.submitted_boxes) {
      const PageEntry entry{pv::interior(pv::normalised_rectangle(box, scale)),
                            among(box, outcome.painted_boxes)};
      const int page = page_of(outcome.finding);
      const auto [slot, added] = group_of_page.try_emplace(page, groups.size());
      if (added) groups.push_back({page, {}});
      groups[slot->second].entries.push_back(entry);
    }
  }
  return groups;
}

// One expected target: the target last entered under its key, and the
// outcomes whose target has the key, in outcome order.
struct ExpectedTarget {
  const VerificationTarget* target = nullptr;
  std::vector<const VerificationOutcome*> related;
};

// The outcomes' targets, then the expected findings, under their keys, so
// that every expected target is checked once against all the outcomes that
// paint it; a key met again keeps its first place and takes the later target.
std::vector<ExpectedTarget> expected_targets(const std::vector<VerificationOutcome>& outcomes,
                                             const std::vector<VerificationTarget>& expected) {
  std::vector<ExpectedTarget> targets;
  std::unordered_map<TargetKey, std::size_t> index;
  const auto enter = [&](const VerificationTarget& target) -> ExpectedTarget& {
    const auto [slot, added] = index.try_emplace(pv::target_key(target), targets.size());
    if (added) targets.push_back({});
    ExpectedTarget& entry = targets[slot->second];
    entry.target = &target;
    return entry;
  };
  for (const VerificationOutcome& outcome : outcomes) enter(outcome.finding).related.push_back(&outcome);
  for (const VerificationTarget& target : expected) enter(target);
  return targets;
}

// Counts the parts of the expected targets and those that no related outcome
// acknowledges: every part of every expected target (but a NON_RENDERING
// finding's, which draws nothing) must lie in a box that a related outcome
// painted, mapped into that outcome's own paint pixels.
void acknowledge_parts(const std::vector<ExpectedTarget>& targets, PixelCoverage& report) {
  for (const ExpectedTarget& expected : targets) {
    std::visit(
        [&](const auto& target) {
          if constexpr (std::is_same_v<std::decay_t<decltype(target)>, Finding>) {
            if (target.visibility == Visibility::NON_RENDERING) return;
          }
          for (const auto& part : pv::target_parts(target)) {
            ++report.expected_parts;
            const bool acknowledged =
                std::any_of(expected.related.begin(), expected.related.end(),
                            [&](const VerificationOutcome* outcome) {
                              return acknowledged_by(
                                  pv::paint_coordinates(target, part, outcome->paint_dpi),
                                  outcome->submitted_boxes, outcome->painted_boxes);
                            });
            if (!acknowledged) ++report.missing_expected_parts;
          }
        },
        *expected.target);
  }
}

// Reads the written pixels: each page with boxes rendered once, only one page
// image alive at a time (a long document never holds more); a box passes
// when it was painted and its interior, read in place, is dark.
void test_pixels(const std::filesystem::path& output, const std::vector<PageGroup>& groups,
                 int dpi, PixelCoverage& report) {
  if (groups.empty()) return;
  const pdf::Document document = pdf::Document::open(output);
  for (const PageGroup& group : groups) {
    Image grey;
    {
      const pdf::Page page = document.load_page(group.page_number);
      grey = render_page_to_image(page, dpi).to_grey();
    }
    for (const PageEntry& entry : group.entries) {
      if (pv::interior_passes(entry.acknowledged, pv::count_dark(grey, entry.interior))) {
        ++report.rendered_boxes_covered;
      } else {
        ++report.rendered_boxes_failed;
      }
    }
  }
}

}  // namespace

PixelCoverage inspect_boxes(const std::filesystem::path& output,
                            const std::vector<VerificationOutcome>& outcomes, int dpi,
                            const std::vector<VerificationTarget>& expected_findings) {
  PixelCoverage report;
  const std::vector<PageGroup> groups = collect_boxes(outcomes, dpi, report);
  acknowledge_parts(expected_targets(outcomes, expected_findings), report);
  test_pixels(output, groups, dpi, report);
  return report;
}

}  // namespace quorvel

std::size_t std::hash<quorvel::ManualPaintTarget>::operator()(
    const quorvel::ManualPaintTarget& target) const noexcept {
  std::size_t seed = std::hash<int>{}(target.page_number());
  for (const quorvel::Box& box : target.bbox_parts()) {
    quorvel::detector_hash::combine(seed, std::hash<quorvel::Box>{}(box));
  }
  quorvel::detector_hash::combine(seed, std::hash<double>{}(target.paint_dpi()));
  return seed;
}
