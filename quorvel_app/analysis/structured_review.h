// The result lists of an analysis and the financial-table cells it leaves for
// manual review.
//
// A structured region is a cell of a financial column on an OCR page that the
// cell recovery measured but could not resolve and that no money finding's
// evidence resolved either: the user looks at it, it is never painted. An
// AnalysisFindings is a finding list that also carries the regions of the
// pages it was built from, unique by identity and in first-seen order; it is
// a plain finding list to every reader that does not ask for regions, and
// edits of its findings leave its regions alone.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ocr/pdf_ocr_pipeline.h"  // OcrEvidence
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel {

// Tag of the regions that the cell recovery leaves.
inline constexpr std::string_view STRUCTURED_CELL_SOURCE = "structured_cell_ocr";

struct StructuredRegion {
  int page_number = 0;   // 0-based page index
  std::string category;  // the finding kind the cell would hold ("MONEY_AMOUNT")
  // (left, top, right, bottom) in PDF points, top-left origin: the cell's
  // render pixels x 72 / dpi, unrounded.
  std::array<double, 4> region{};
  std::string source_version;  // SHA-256 hex digest of the analysed file
  // "conflicting_cell_evidence", "unresolved_cell_evidence" or
  // "unresolved_cell_geometry", as the cell recovery gave it.
  std::string reason;
  std::string source = std::string(STRUCTURED_CELL_SOURCE);
  bool operator==(const StructuredRegion&) const = default;
};

// The regions of every group, in group order and then in each group's order,
// without a second region of one identity (source version, page, category,
// region): the first one wins, whatever its reason and source.
std::vector<StructuredRegion> merge_regions(
    std::initializer_list<std::span<const StructuredRegion>> groups);

// A finding list (of Finding, or of OcrFinding for the pages of an OCR scan)
// with the structured regions of its pages.
template <class Item>
class AnalysisFindings : public std::vector<Item> {
 public:
  AnalysisFindings() = default;
  explicit AnalysisFindings(std::vector<Item> findings,
                            std::span<const StructuredRegion> regions = {})
      : std::vector<Item>(std::move(findings)), regions_(merge_regions({regions})) {}
  // The findings and regions of `findings`, then the further `regions`.
  AnalysisFindings(const AnalysisFindings& findings, std::span<const StructuredRegion> regions)
      : std::vector<Item>(findings), regions_(merge_regions({findings.regions_, regions})) {}
  AnalysisFindings(const AnalysisFindings&) = default;
  AnalysisFindings(AnalysisFindings&&) = default;
  AnalysisFindings& operator=(const AnalysisFindings&) = default;
  AnalysisFindings& operator=(AnalysisFindings&&) = default;

  const std::vector<StructuredRegion>& structured_regions() const { return regions_; }
  // Replaces the regions as a whole; they stay unique by identity.
  void set_structured_regions(std::span<const StructuredRegion> regions) {
    regions_ = merge_regions({regions});
  }

 private:
  std::vector<StructuredRegion> regions_;
};

// The regions a finding list carries: none for a plain list.
template <class Item>
std::span<const StructuredRegion> structured_regions_of(const std::vector<Item>& /*findings*/) {
  return {};
}
template <class Item>
std::span<const StructuredRegion> structured_regions_of(const AnalysisFindings<Item>& findings) {
  return findings.structured_regions();
}

// One region per pending cell (cell box, reason) of the page's words, in
// order, with the box converted to points (v x 72 / dpi), category
// "MONEY_AMOUNT", `page_number` and `source_version`. A cell is left out when
// its box equals, coordinate for coordinate, the cell box of a recovery behind
// money evidence of one of `findings` ("STRUCTURED_CELL_OCR" evidence, or
// "UNTRANSCRIBED_INK" evidence through its visual cell's recovery), and, with
// `money_enabled` false, when its reason is "unresolved_cell_evidence".
// Repeated pending cells give repeated regions. `dpi` must be positive.
std::vector<StructuredRegion> bind_regions(const OcrEvidence& words,
                                           std::span<const OcrFinding> findings, int page_number,
                                           std::string_view source_version, double dpi,
                                           bool money_enabled = true);
std::vector<StructuredRegion> bind_regions(const OcrEvidence& words,
                                           std::span<const Finding> findings, int page_number,
                                           std::string_view source_version, double dpi,
                                           bool money_enabled = true);

// The number of distinct regions per (1-based page, category), ordered by
// page and then by category.
struct RegionCount {
  int page = 0;  // page index + 1
  std::string category;
  int count = 0;
  bool operator==(const RegionCount&) const = default;
};
std::vector<RegionCount> aggregate(std::span<const StructuredRegion> regions);

// The number of regions that `review.findings` carries on page index `page`
// (0 for a plain finding list).
template <class Review>
int page_review_count(const Review& review, int page) {
  int count = 0;
  for (const StructuredRegion& region : structured_regions_of(review.findings)) {
    if (region.page_number == page) ++count;
  }
  return count;
}

}  // namespace quorvel
