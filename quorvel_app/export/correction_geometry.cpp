#include "export/correction_geometry.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "records/ocr_records.h"  // DEFAULT_DPI

namespace quorvel::correction_geometry {

namespace {

// The manual boxes that count for coverage: switched on, of the first
// document, on the page of an alert whose "page" counts from 1.
bool counts_on_page(const ManualBox& box, int alert_page) {
  return box.active && box.review_idx == 0 && box.page_num == alert_page - 1;
}

int alert_page(const nlohmann::ordered_json& alert) { return alert.at("page").get<int>(); }

// Every part lies in one single counting box of the alert's page; an alert
// without parts is uncovered (its page is then not read).
bool alert_covered(const nlohmann::ordered_json& alert, std::span<const ManualBox> manual_boxes) {
  const nlohmann::ordered_json& parts = alert.at("bbox_parts");
  if (parts.empty()) return false;
  const int page = alert_page(alert);
  std::vector<Rectangle> page_boxes;
  for (const ManualBox& box : manual_boxes) {
    if (counts_on_page(box, page)) page_boxes.push_back(canonical_manual_box(box));
  }
  for (const nlohmann::ordered_json& part : parts) {
    // A part of any length is read (valid_rectangle refuses all but four
    // values); a part that holds anything but numbers is the caller's error.
    const std::vector<double> inner = part.get<std::vector<double>>();
    const bool held = std::any_of(page_boxes.begin(), page_boxes.end(),
                                  [&](const Rectangle& outer) { return contains(outer, inner); });
    if (!held) return false;
  }
  return true;
}

}  // namespace

Rectangle canonical_manual_box(const ManualBox& box) {
  Rectangle points{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i] = box.ocr_box[i] * 72 / DEFAULT_DPI;
  }
  return points;
}

bool valid_rectangle(std::span<const double> box) {
  if (box.size() != 4) return false;
  if (!std::all_of(box.begin(), box.end(), [](double v) { return std::isfinite(v); })) {
    return false;
  }
  return box[0] < box[2] && box[1] < box[3];
}

bool contains(std::span<const double> outer, std::span<const double> inner) {
  if (!valid_rectangle(outer) || !valid_rectangle(inner)) return false;
  const double e = ROUND_TRIP_TOLERANCE_PT;
  return outer[0] <= inner[0] + e && outer[1] <= inner[1] + e && outer[2] + e >= inner[2] &&
         outer[3] + e >= inner[3];
}

void CoverageMap::set(const std::string& id, bool covered) {
  for (auto& [key, value] : entries_) {
    if (key == id) {
      value = covered;
      return;
    }
  }
  entries_.emplace_back(id, covered);
}

std::optional<bool> CoverageMap::find(std::string_view id) const {
  for (const auto& [key, value] : entries_) {
    if (key == id) return value;
  }
  return std::nullopt;
}

CoverageMap correction_coverage(std::span<const nlohmann::ordered_json> alerts,
                                std::span<const ManualBox> manual_boxes) {
  CoverageMap coverage;
  for (const nlohmann::ordered_json& alert : alerts) {
    coverage.set(alert.at("id").get<std::string>(), alert_covered(alert, manual_boxes));
  }
  return coverage;
}

std::string_view coverage_text(const nlohmann::ordered_json& alert, bool covered,
                               std::span<const ManualBox> manual_boxes) {
  if (covered) return "Η διόρθωση καλύπτει το εύρημα.";
  const int page = alert_page(alert);
  const bool drawn_on_page = std::any_of(manual_boxes.begin(), manual_boxes.end(),
                                         [&](const ManualBox& b) { return counts_on_page(b, page); });
  if (drawn_on_page) return "Το πλαίσιο δεν καλύπτει πλήρως το εύρημα";
  return "Χρειάζεται διόρθωση";
}

Box raster_paint_box(const ManualBox& box, std::pair<double, double> page_size) {
  const double width = page_size.first * DEFAULT_DPI / 72;
  const double height = page_size.second * DEFAULT_DPI / 72;
  const auto& [l, t, r, b] = box.ocr_box;
  return {std::max(0.0, std::floor(l)), std::max(0.0, std::floor(t)), std::min(width, std::ceil(r)),
          std::min(height, std::ceil(b))};
}

}  // namespace quorvel::correction_geometry
