/*
 * Turns the table cells that page OCR left pending into review regions in PDF points and counts
 * them per page. Both bind_regions overloads first collect the cell boxes that money evidence
 * resolved, then pass them to one shared step that filters and converts. That step keeps repeats;
 * merge_regions removes them, and aggregate runs it before counting.
 */
#include "analysis/structured_review.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <variant>

namespace quorvel {

namespace {

// The cell boxes that money evidence of `finding` names as its measured
// target.
void add_resolved_cells(const Finding& finding, std::vector<CellBox>& resolved) {
  if (!finding.money) return;
  for (const MoneyEvidence& evidence : finding.money->money_evidence) {
    const CellRecovery* proof = nullptr;
    if (evidence.kind == "STRUCTURED_CELL_OCR") {
      // get_if gives null when the provenance holds another alternative than the kind suggests, so
      // such evidence resolves nothing instead of throwing.
      proof = std::get_if<CellRecovery>(&evidence.provenance);
    } else if (evidence.kind == "UNTRANSCRIBED_INK") {
      if (const auto* visual = std::get_if<VisualCellEvidence>(&evidence.provenance)) {
        proof = &visual->recovery;
      }
    }
    if (proof != nullptr) resolved.push_back(proof->cell_box);
  }
}

std::vector<StructuredRegion> regions_of_pending_cells(const OcrEvidence& words,
                                                       const std::vector<CellBox>& resolved,
                                                       int page_number,
                                                       std::string_view source_version, double dpi,
                                                       bool money_enabled) {
  std::vector<StructuredRegion> regions;
  for (const auto& [box, reason] : words.pending_cells) {
    // Compared in render pixels, before the conversion below, and exactly: a box that differs in
    // one coordinate stays pending.
    if (std::find(resolved.begin(), resolved.end(), box) != resolved.end()) continue;
    if (!money_enabled && reason == "unresolved_cell_evidence") continue;
    StructuredRegion region;
    region.page_number = page_number;
    region.category = std::string(to_string(FindingType::MONEY_AMOUNT));
    // At 144 dpi, pixel 300 becomes 300 * 72 / 144 = 150 points. Fractions stay, so equal cells
    // give equal regions and merge_regions can match them by exact comparison.
    for (std::size_t i = 0; i < box.size(); ++i) region.region[i] = box[i] * 72.0 / dpi;
    region.source_version = std::string(source_version);
    region.reason = reason;
    regions.push_back(std::move(region));
  }
  return regions;
}

}  // namespace

std::vector<StructuredRegion> merge_regions(
    std::initializer_list<std::span<const StructuredRegion>> groups) {
  using Key = std::tuple<std::string_view, int, std::string_view, std::array<double, 4>>;
  // The keys view the strings of the caller's regions, not those of `merged`, whose elements move
  // when the vector grows.
  std::set<Key> seen;
  std::vector<StructuredRegion> merged;
  for (const auto& group : groups) {
    for (const StructuredRegion& region : group) {
      if (seen.emplace(region.source_version, region.page_number, region.category, region.region)
              .second) {
        merged.push_back(region);
      }
    }
  }
  return merged;
}

std::vector<StructuredRegion> bind_regions(const OcrEvidence& words,
                                           std::span<const OcrFinding> findings, int page_number,
                                           std::string_view source_version, double dpi,
                                           bool money_enabled) {
  std::vector<CellBox> resolved;
  // Only the wrapped finding's money evidence can resolve a cell; the item's own OCR boxes play no
  // part.
  for (const OcrFinding& item : findings) add_resolved_cells(item.finding, resolved);
  return regions_of_pending_cells(words, resolved, page_number, source_version, dpi, money_enabled);
}

std::vector<StructuredRegion> bind_regions(const OcrEvidence& words,
                                           std::span<const Finding> findings, int page_number,
                                           std::string_view source_version, double dpi,
                                           bool money_enabled) {
  std::vector<CellBox> resolved;
  for (const Finding& finding : findings) add_resolved_cells(finding, resolved);
  return regions_of_pending_cells(words, resolved, page_number, source_version, dpi, money_enabled);
}

std::vector<RegionCount> aggregate(std::span<const StructuredRegion> regions) {
  std::map<std::pair<int, std::string>, int> counts;  // ordered by page, then category
  // Merging first counts a repeated cell once: three regions of one category on page index 0, two
  // of them identical, give page 1 with count 2.
  for (const StructuredRegion& region : merge_regions({regions})) {
    ++counts[{region.page_number + 1, region.category}];
  }
  std::vector<RegionCount> result;
  for (const auto& [key, count] : counts) result.push_back({key.first, key.second, count});
  return result;
}

}  // namespace quorvel
