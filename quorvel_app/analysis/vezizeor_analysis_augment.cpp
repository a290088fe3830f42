// Phase 2 of the analysis: the OCR discoveries of the native pages that the
// held findings do not provably hide.
#include <algorithm>

#include "analysis/analysis_services.h"
#include "analysis/vezizeor_analysis.h"
#include "base/analysis_control.h"
#include "location/occurrences.h"
#include "pdf/pdf_classify.h"
#include "pdf/source_version.h"
#include "records/detector_keys.h"
#include "records/finding_sources.h"

namespace quorvel {

namespace {

// A finding of source "all_numbers" stands only for other all-numbers
// findings.
bool may_hide(const Finding& holder, const Finding& discovered) {
  return discovered.source == finding_source::all_numbers ||
         holder.source != finding_source::all_numbers;
}

}  // namespace

AnalysisFindings<Finding> judge_ocr_discoveries(std::span<const Finding> held,
                                                const PageScanResults& per_page,
                                                std::span<const int> native_pages, int dpi,
                                                const std::string& source_version) {
  std::vector<Finding> accepted;
  for (const int page : native_pages) {
    const auto entry = std::find_if(per_page.begin(), per_page.end(),
                                    [&](const auto& e) { return e.first == page; });
    if (entry == per_page.end()) continue;
    for (const OcrFinding& of : entry->second) {
      check_cancelled();
      const Finding& f = of.finding;
      Finding located = from_ocr(of, dpi, true);
      located.source_version = source_version;
      std::vector<const Finding*> physical;
      for (const Finding& b : held) {
        if (may_read_as(b, f) && b.page_number == f.page_number && b.bbox && may_hide(b, f) &&
            painted_by_export(b)) {
          physical.push_back(&b);
        }
      }
      if (std::any_of(physical.begin(), physical.end(), [&](const Finding* b) {
            return native_paint_covers_ocr_content(*b, of, dpi);
          })) {
        continue;
      }
      const bool contained =
          std::any_of(physical.begin(), physical.end(),
                      [&](const Finding* b) { return covers_discovery(*b, located); }) ||
          std::any_of(accepted.begin(), accepted.end(), [&](const Finding& b) {
            return may_hide(b, f) && covers_discovery(b, located);
          });
      if (!contained) accepted.push_back(std::move(located));
    }
  }
  std::vector<StructuredRegion> regions;
  for (const auto& [page, found] : per_page) {
    const auto& page_regions = found.structured_regions();
    regions.insert(regions.end(), page_regions.begin(), page_regions.end());
  }
  return AnalysisFindings<Finding>(std::move(accepted), regions);
}

AnalysisFindings<Finding> analyze_pdf_ocr_augment(
    const std::filesystem::path& input_path, const DetectionOptions& options,
    const std::optional<NameTargets>& name_targets, std::vector<Finding> base_findings, int dpi,
    std::string_view lang, const std::function<void(int, int)>& progress,
    const PageScanServices& services, OcrCache& cache) {
  install_analysis_services();
  const std::string source_version = validate_findings(input_path, base_findings);
  const std::vector<int> native_pages = classify_pdf(input_path).native_page_numbers();
  if (native_pages.empty() || !has_active_detection(options, name_targets)) return {};
  // The scan's words are the cache's only once the file is known unchanged.
  OcrCache::Run run(cache, source_version);
  const PageScanResults per_page =
      dual_pass_ocr_scan(input_path, native_pages, options, name_targets, dpi, lang, progress,
                         base_findings, services, &run);
  AnalysisFindings<Finding> result =
      judge_ocr_discoveries(base_findings, per_page, native_pages, dpi, source_version);
  assert_version(input_path, source_version);
  run.commit();
  return result;
}

}  // namespace quorvel
