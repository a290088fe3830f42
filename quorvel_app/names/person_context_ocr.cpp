// Persons in context over the words of one OCR pass: the recovery runs on
// the whole batch, and what it adds is bound to the words as OCR findings in
// render pixels.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "location/occurrences.h"
#include "names/person_context.h"

namespace quorvel::person_context {

namespace {

constexpr std::string_view kSource = "person_context";

// A box in points as render pixels: each coordinate x dpi / 72, fractions
// kept.
Box pixels(const BBox& points, double dpi) {
  return {points.x0 * dpi / 72, points.y0 * dpi / 72, points.x1 * dpi / 72, points.y1 * dpi / 72};
}

Box envelope_of(const std::vector<Box>& boxes) {
  Box out = boxes.at(0);
  for (const Box& b : boxes) {
    out = {std::min(out.x0, b.x0), std::min(out.y0, b.y0), std::max(out.x1, b.x1),
           std::max(out.y1, b.y1)};
  }
  return out;
}

}  // namespace

void augment_ocr(const OcrWordsByPage& words_by_page, OcrResultsByPage& results,
                 std::span<const Finding> prior, double dpi, const std::string& source_version) {
  std::vector<Finding> evidence;
  for (const auto& [page, list] : results) {
    for (const OcrFinding& of : list) {
      Finding located = from_ocr(of, dpi);
      located.source_version = source_version;
      evidence.push_back(std::move(located));
    }
  }
  evidence.insert(evidence.end(), prior.begin(), prior.end());

  std::vector<PageTokens> pages;
  for (const auto& [page, words] : words_by_page)
    pages.push_back({page, ocr_tokens(words, dpi), {}});

  const Recovery recovered = recover_additions(pages, evidence, source_version);

  // Every addition's list is found before any is extended.
  std::vector<std::pair<std::vector<OcrFinding>*, OcrFinding>> bound;
  for (std::size_t k = recovered.added_from; k < recovered.findings.size(); ++k) {
    const Finding& f = recovered.findings[k];
    if (f.source != kSource) continue;
    const auto list = std::find_if(results.begin(), results.end(),
                                   [&](const auto& entry) { return entry.first == f.page_number; });
    if (list == results.end()) {
      throw std::out_of_range("no OCR findings for page " + std::to_string(f.page_number));
    }
    std::vector<Box> parts;
    for (const BBox& part : f.bbox_parts) parts.push_back(pixels(part, dpi));
    bound.push_back(
        {&list->second, OcrFinding{f, envelope_of(parts), parts, parts, {}, {}, false}});
  }
  for (auto& [list, of] : bound) list->push_back(std::move(of));
}

}  // namespace quorvel::person_context
