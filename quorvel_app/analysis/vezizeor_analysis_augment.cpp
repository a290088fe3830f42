// Phase 2 of the analysis: the OCR discoveries of the native pages that the
// held findings do not provably hide.
#include <algorithm>
#include <map>

#include "analysis/analysis_services.h"
#include "analysis/vezizeor_analysis.h"
#include "base/analysis_control.h"
#include "location/occurrences.h"
#include "pdf/pdf_classify.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "records/detector_keys.h"
#include "records/finding_sources.h"

namespace quorvel {

namespace {

// A finding of source "all_numbers" stands only for other all-numbers
// findings; an amount left for review stands for no sure amount.
bool may_hide(const Finding& holder, const Finding& discovered) {
  if (holder.type == FindingType::MONEY_AMOUNT && discovered.type == FindingType::MONEY_AMOUNT &&
      holder.confidence() == Confidence::REVIEW && discovered.confidence() == Confidence::HIGH) {
    // An amount the money rules leave for review (after a weak label such
    // as "Σύνολο") starts unchecked: a sure reading of it is listed too.
    return false;
  }
  return discovered.source == finding_source::all_numbers ||
         holder.source != finding_source::all_numbers;
}

// The kinds whose value stands within one cell: an OCR line, which knows no
// cells, may read a figure or a word of the next cell into it. (A street
// after its label cell is read by the text layer's own address grammars,
// which let a label reach across the edge.)
bool one_cell_kind(FindingType type) {
  switch (type) {
    case FindingType::PHONE:
    case FindingType::DATE:
    case FindingType::BIRTH_DATE:
    case FindingType::POSTAL_CODE:
    case FindingType::ADDRESS:
    case FindingType::AFM:
    case FindingType::AMKA:
    case FindingType::ADT:
    case FindingType::PASSPORT: return true;
    default: return false;
  }
}

bool centre_inside(const BBox& glyph, const BBox& box) {
  const double x = 0.5 * (glyph.x0 + glyph.x1);
  const double y = 0.5 * (glyph.y0 + glyph.y1);
  return x > box.x0 && x < box.x1 && y > box.y0 && y < box.y1;
}

// Drops the discoveries of a one-cell kind that read across a cell's edge
// of the page's own text layer (TextChar::column_gap): the glyphs on both
// sides of the edge lie inside one of the discovery's rectangles. The text layer's reading
// of the same cells stands, field by field.
void drop_discoveries_across_cell_edges(const std::filesystem::path& input_path,
                                        AnalysisFindings<Finding>& found) {
  const bool any = std::any_of(found.begin(), found.end(), [](const Finding& f) {
    return one_cell_kind(f.type) && f.bbox.has_value();
  });
  if (!any) return;
  const pdf::Document doc = pdf::Document::open(input_path);
  std::map<int, std::vector<std::pair<BBox, BBox>>> edges;  // by page: the glyphs beside each
  const auto edges_of = [&](int page) -> const std::vector<std::pair<BBox, BBox>>& {
    const auto known = edges.find(page);
    if (known != edges.end()) return known->second;
    std::vector<std::pair<BBox, BBox>>& out = edges[page];
    const pdf::TextPage text_page = doc.load_page(page).text_page();
    const std::vector<pdf::TextChar>& chars = text_page.chars();
    for (std::size_t i = 1; i + 1 < chars.size(); ++i) {
      if (chars[i].column_gap) out.emplace_back(chars[i - 1].box, chars[i + 1].box);
    }
    return out;
  };
  std::erase_if(found, [&](const Finding& f) {
    if (!one_cell_kind(f.type) || !f.bbox) return false;
    const auto& page_edges = edges_of(f.page_number);
    // Each of the value's rows by itself (its rectangles that share a line
    // joined): a value wrapped over two lines spans the cells between its
    // ends only in its envelope.
    std::vector<BBox> rows;
    for (const BBox& r : f.rectangles()) {
      const auto same_line = std::find_if(rows.begin(), rows.end(), [&](const BBox& row) {
        return std::min(row.y1, r.y1) > std::max(row.y0, r.y0);
      });
      if (same_line == rows.end()) {
        rows.push_back(r);
        continue;
      }
      *same_line = {std::min(same_line->x0, r.x0), std::min(same_line->y0, r.y0),
                    std::max(same_line->x1, r.x1), std::max(same_line->y1, r.y1)};
    }
    for (const BBox& row : rows) {
      for (const auto& [left, right] : page_edges) {
        if (centre_inside(left, row) && centre_inside(right, row)) return true;
      }
    }
    return false;
  });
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
  drop_discoveries_across_cell_edges(input_path, result);
  assert_version(input_path, source_version);
  run.commit();
  return result;
}

}  // namespace quorvel
