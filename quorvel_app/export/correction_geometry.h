// Whether the boxes a user draws over a written output cover the residual
// alerts to be corrected, and the pixel rectangle a correction paints for an
// accepted box. The page-image review shows this coverage live while the
// user draws, and the correction export demands the very same coverage
// before it paints, so what the user saw is what is painted.
//
// Coverage is decided in PDF points on the page as displayed (the engine's
// rotation applied, top-left origin, y downwards), which is the space of the
// residual scan's boxes and of the drawing canvas alike; nothing is rotated
// here and no text is compared. An alert the scan could not locate has no
// parts and is never covered.
//
// Alerts are the JSON objects of the residual-review block; of each, "id",
// "page" (counted from 1) and "bbox_parts" are read, and a missing member is
// an error of the caller (nlohmann's out_of_range), never a false answer.
// Every function is pure.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/geometry.h"  // Box
#include "records/manual_box.h"

namespace quorvel::correction_geometry {

// The only slack of the containment test, in points: the floating-point
// error of taking a box from points to paint pixels and back. No coverage
// allowance.
inline constexpr double ROUND_TRIP_TOLERANCE_PT = 1e-06;

// A rectangle x0, y0, x1, y1 in points, top-left origin.
using Rectangle = std::array<double, 4>;

// The box's `ocr_box` in points: each value v as v * 72 / DEFAULT_DPI, the
// product first.
Rectangle canonical_manual_box(const ManualBox& box);

// Exactly four values, each finite, x0 < x1 and y0 < y1 (a box of zero
// width or height is invalid).
bool valid_rectangle(std::span<const double> box);

// Both rectangles valid, and every edge of `inner` inside `outer` within
// ROUND_TRIP_TOLERANCE_PT; shared edges count as inside.
bool contains(std::span<const double> outer, std::span<const double> inner);

// Alert id to covered, one entry per alert in alert order; an id met again
// replaces the value of its first entry in place.
class CoverageMap {
 public:
  // Sets the value of `id`, appending it when it is new.
  void set(const std::string& id, bool covered);
  // The value of `id`, or nothing for an id without an entry.
  std::optional<bool> find(std::string_view id) const;
  const std::vector<std::pair<std::string, bool>>& entries() const { return entries_; }
  bool operator==(const CoverageMap&) const = default;

 private:
  std::vector<std::pair<std::string, bool>> entries_;
};

// The coverage of each alert by the active boxes of the first document
// (review_idx 0): an alert is covered when it has parts and each part lies in
// one single box of its page. No union of boxes is ever formed: a part that
// only two boxes together cover is uncovered. The parts of an alert must be
// arrays of numbers.
CoverageMap correction_coverage(std::span<const nlohmann::ordered_json> alerts,
                                std::span<const ManualBox> manual_boxes);

// The Greek status line of one alert: covered; or an active box of the first
// document on its page that does not cover it (no overlap is tested); or
// nothing drawn on its page yet.
std::string_view coverage_text(const nlohmann::ordered_json& alert, bool covered,
                               std::span<const ManualBox> manual_boxes);

// The paint rectangle of a box whose coverage has been established, in paint
// pixels: left and top floored, right and bottom ceiled, so each edge moves
// outward by less than one pixel; left and top never below 0, right and
// bottom capped at the page extent width * DEFAULT_DPI / 72 (and height
// alike), which stays unrounded when the cap applies. `page_size` is the
// page's (width, height) in points as the engine reports it. Not validated
// again.
Box raster_paint_box(const ManualBox& box, std::pair<double, double> page_size);

}  // namespace quorvel::correction_geometry
