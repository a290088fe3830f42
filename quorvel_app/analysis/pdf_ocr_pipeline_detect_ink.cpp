// A date or a name whose word OCR boxed short: the rest of its ink read
// again as a word of another line (carried_ink_stage).
#include <algorithm>
#include <vector>

#include "analysis/pdf_ocr_pipeline_detect.h"
#include "analysis/pdf_ocr_pipeline_detect_internal.h"
#include "ocr/short_word_ink.h"

namespace quorvel {

namespace {

bool holds(const Box& outer, const OcrWord& w) {
  return outer.x0 <= w.left + 0.5 && outer.y0 <= w.top + 0.5 &&
         outer.x1 >= w.left + w.width - 0.5 && outer.y1 >= w.top + w.height - 0.5;
}

}  // namespace

namespace ocr_detect {

void carried_ink_stage(PageContext& page) {
  const std::vector<OcrWord>& words = page.words;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::vector<std::size_t> rest = rest_of_ink(words, i);
    if (rest.empty()) continue;
    const OcrWord& w = words[i];
    for (OcrFinding& f : page.results) {
      const FindingType type = f.finding.type;
      if (type != FindingType::DATE && type != FindingType::BIRTH_DATE &&
          type != FindingType::NAME) {
        continue;
      }
      // The word's own finding: one box, around the word and its pad alone.
      if (!f.box_parts.empty() || !holds(f.box, w) ||
          f.box.x1 - f.box.x0 > w.width + 2 * DEFAULT_PAD + 2) {
        continue;
      }
      const double pad = std::max(0.0, w.left - f.box.x0);
      for (const std::size_t k : rest) {
        f.box = widened(f.box, words[k], pad);
        for (Box& part : f.content_box_parts) {
          if (holds(widened(part, w, 0.5), w)) part = widened(part, words[k], 0);
        }
      }
    }
  }
}

}  // namespace ocr_detect

}  // namespace quorvel
