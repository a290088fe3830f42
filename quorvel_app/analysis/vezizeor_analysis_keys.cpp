// Which values the text layer of each native page holds: the keys that tell
// the paint through the text-layer search apart from the paint by OCR.
#include <optional>

#include "analysis/vezizeor_analysis.h"
#include "money/detector_text.h"
#include "pdf/pdf_classify.h"
#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"

namespace quorvel {

NativeKey native_key(const Finding& finding) {
  return {finding.type, finding.text, finding.page_number};
}

std::map<int, std::set<NativeKey>> native_detect_keys_by_page(
    const std::filesystem::path& input_path, std::span<const int> native_pages,
    const DetectionOptions& options, const std::optional<NameTargets>& name_targets,
    const std::optional<std::vector<Finding>>& confirmed_findings) {
  std::map<int, std::set<NativeKey>> result;
  if (native_pages.empty()) return result;
  const auto source = source_analysis(input_path);
  const NameTargets* targets = name_targets ? &*name_targets : nullptr;
  for (const int p : native_pages) {
    // A listed page is read and detected each time it is listed.
    std::set<NativeKey>& keys = result[p];
    keys.clear();
    for (const Finding& f :
         detect_in_text(source->texts.at(static_cast<std::size_t>(p)), p, options, targets)) {
      keys.insert(native_key(f));
    }
  }

  // Confirmed names that the detectors did not report as one value, tried
  // with the search the text-layer paint itself uses.
  if (!confirmed_findings) return result;
  std::vector<const Finding*> name_candidates;
  for (const Finding& f : *confirmed_findings) {
    if (f.type != FindingType::NAME || f.ocr_only) continue;
    const auto page = result.find(f.page_number);
    if (page == result.end() || page->second.contains(native_key(f))) continue;
    name_candidates.push_back(&f);
  }
  if (name_candidates.empty()) return result;
  const pdf::Document doc = pdf::Document::open(input_path);
  for (const Finding* f : name_candidates) {
    if (f->text.empty()) continue;
    if (!_find_text_boxes(doc.load_page(f->page_number), f->text).empty()) {
      result[f->page_number].insert(native_key(*f));
    }
  }
  return result;
}

}  // namespace quorvel
