// The proof that an export covered what it was asked to cover, read from the
// written file itself: every submitted paint box is dark on a fresh render of
// the output, and every part of every expected paint target lies inside one
// box that was both submitted and painted for that target.
//
// A paint target is a finding (boxes in PDF points) or a box the user drew
// to correct a written output (a ManualPaintTarget, boxes in paint pixels,
// with no finding identity). Three mappings into pixels meet here, each in
// the order of its own arithmetic, which decides on which side of a pixel
// edge a value lands:
//   - a finding's part for the acknowledgement of inspect_boxes:
//     (v * dpi) / 72;
//   - a manual target's part: v * (dpi / paint_dpi);
//   - a finding's part for outcome_covers_finding: v * (paint_dpi / 72).
// A boxed part (0.36, 0.36, 2.88, 2.88) pt lies inside the paint box
// (1, 1, 8, 8) at 200 DPI by the first and outside it by the third.
//
// Everything but inspect_boxes is pure. inspect_boxes opens the output and
// renders its pages; it shares no state and may run on any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/geometry.h"  // BBox, Box
#include "base/image.h"
#include "export/vezizeor.h"  // PaintOutcome
#include "records/detector.h"
#include "records/ocr_records.h"  // DEFAULT_DPI

namespace quorvel {

// One user-drawn paint target: a page and boxes in the pixels in which they
// were drawn, at `paint_dpi`. It carries no text, kind or source version, so
// no identity of personal data is invented for it; its boxes are never taken
// to points and back, which could move an exact raster edge by one unit in
// the last place. Only valid targets exist: the constructor refuses a
// negative page, a resolution that is not a finite positive number, no
// boxes, and a box that is not finite or has no width or height, each with
// ValueError "Invalid manual paint target".
class ManualPaintTarget {
 public:
  ManualPaintTarget(int page_number, std::vector<Box> bbox_parts, double paint_dpi = DEFAULT_DPI);

  int page_number() const { return page_number_; }
  const std::vector<Box>& bbox_parts() const { return bbox_parts_; }
  double paint_dpi() const { return paint_dpi_; }

  // Over all three fields, as the hash.
  bool operator==(const ManualPaintTarget&) const = default;

 private:
  int page_number_;
  std::vector<Box> bbox_parts_;
  double paint_dpi_;
};

// What an export painted for, or what a correction drew.
using VerificationTarget = std::variant<Finding, ManualPaintTarget>;

// The identity of a paint target: a finding's occurrence key, or the manual
// target itself (all of its fields). The two kinds never compare equal.
using TargetKey = std::variant<OccurrenceKey, ManualPaintTarget>;

// What the verification reads of one paint outcome: its target, the boxes
// submitted for it and those painted, both in pixels at `paint_dpi`. Boxes
// compare exactly.
struct VerificationOutcome {
  VerificationTarget finding;
  std::vector<Box> submitted_boxes{};
  std::vector<Box> painted_boxes{};
  int paint_dpi = DEFAULT_DPI;

  bool operator==(const VerificationOutcome&) const = default;
};

// The outcome of an export as the verification reads it, its finding moved
// into the target (its status and box count are not read).
VerificationOutcome verification_outcome(PaintOutcome outcome);
std::vector<VerificationOutcome> verification_outcomes(std::vector<PaintOutcome> outcomes);

// The report of inspect_boxes. "completed" says that the examination ran,
// not that it passed: callers read pass or fail from the counts.
struct PixelCoverage {
  // Submitted boxes, summed over all outcomes.
  std::int64_t submitted_boxes = 0;
  // Painted boxes, summed over all outcomes.
  std::int64_t acknowledged_boxes = 0;
  // Parts of expected targets examined, and those of them that no related
  // outcome acknowledged.
  std::int64_t expected_parts = 0;
  std::int64_t missing_expected_parts = 0;
  // Submitted boxes that passed and failed the pixel test.
  std::int64_t rendered_boxes_covered = 0;
  std::int64_t rendered_boxes_failed = 0;

  // "completed" when a box was submitted or a part expected, otherwise
  // "not_verified".
  std::string_view status() const;
  bool operator==(const PixelCoverage&) const = default;
};

// What the report says it covers, and what it does not.
inline constexpr std::string_view PIXEL_COVERAGE_SCOPE =
    "Submitted interiors and every expected occurrence part; independent residual scan remains "
    "mandatory";

// The report as the safety report stores it: the six counts, "status" and
// "scope", in that order.
nlohmann::ordered_json to_json(const PixelCoverage& coverage);

// Every part of `finding` (its bbox_parts, or its bbox alone, or none) lies,
// scaled to the outcome's paint pixels, inside one box that is among both
// the outcome's submitted and its painted boxes. A finding without parts is
// covered; a part that only a union of boxes would cover is not.
bool outcome_covers_finding(const VerificationOutcome& outcome, const Finding& finding);
bool outcome_covers_finding(const PaintOutcome& outcome, const Finding& finding);

// Renders the pages of `output` that hold submitted boxes at `dpi`, one at a
// time, and checks that the interior of every submitted box is dark (grey
// 0 to 64 on at least 0.99 of its pixels; pixels outside the page count as
// dark, and a box that is not among its outcome's painted boxes fails
// whatever its pixels show), and that every part of every target of the
// outcomes and of `expected_findings` is acknowledged by a related outcome
// (a NON_RENDERING finding is not expected; a manual target always is).
// When no box was submitted the output is never opened. Throws ValueError
// for a submitted box that does not give a finite pixel rectangle within
// 64-bit range (before anything is opened); the engine's errors for an
// output it cannot open or render, and std::out_of_range for a page beyond
// the document, pass through.
PixelCoverage inspect_boxes(const std::filesystem::path& output,
                            const std::vector<VerificationOutcome>& outcomes, int dpi = DEFAULT_DPI,
                            const std::vector<VerificationTarget>& expected_findings = {});

// The steps of the check, for the code and the tests that need them alone.
namespace pixel_verification {

TargetKey target_key(const VerificationTarget& target);

// A finding's bbox_parts, or its bbox alone, or nothing; a manual target's
// boxes.
std::vector<BBox> target_parts(const Finding& finding);
const std::vector<Box>& target_parts(const ManualPaintTarget& target);

// A part in pixels at `dpi`, each value mapped alone and left fractional: a
// finding's (v * dpi) / 72, a manual target's v * (dpi / paint_dpi), the
// factor exactly 1 at its own resolution.
Box paint_coordinates(const Finding& finding, const BBox& part, double dpi);
Box paint_coordinates(const ManualPaintTarget& target, const Box& part, double dpi);

// `outer` is finite and holds `inner`, equal edges inside, no tolerance. A
// NaN in `inner` fails its comparison.
bool contains(const Box& outer, const Box& inner);

// Whole pixels of a render, right and bottom exclusive where they bound an
// area.
struct PixelRect {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
  bool operator==(const PixelRect&) const = default;
};

// (floor(x0 * scale), floor(y0 * scale), ceil(x1 * scale), ceil(y1 * scale)):
// a submitted box at the verification resolution, grown to whole pixels.
// ValueError when a value is not finite or does not fit in 64 bits.
PixelRect normalised_rectangle(const Box& box, double scale);

// The pixels the test reads of a normalised rectangle: its first column and
// row left out, at least one pixel kept, (l + 1, t + 1, max(l + 2, r),
// max(t + 2, b)). ValueError when an edge or the area leaves 64 bits.
PixelRect interior(const PixelRect& rectangle);

// The interior's pixel count and how many of them are dark on a grey page
// image (grey 0 to 64, and every pixel outside the image). Reads the image
// in place.
struct DarkCount {
  std::int64_t dark = 0;
  std::int64_t total = 0;
  bool operator==(const DarkCount&) const = default;
};
DarkCount count_dark(const Image& grey, const PixelRect& interior);

// An acknowledged box whose interior holds pixels, dark on 0.99 of them or
// more (a division of doubles).
bool interior_passes(bool acknowledged, const DarkCount& count);

}  // namespace pixel_verification
}  // namespace quorvel

template <>
struct std::hash<quorvel::ManualPaintTarget> {
  std::size_t operator()(const quorvel::ManualPaintTarget& target) const noexcept;
};
