#include "ocr/table_fields_ocr.h"

#include <cmath>

#include "base/text.h"
#include "detectors/table_fields.h"

namespace quorvel::table_fields {
namespace {

Box pixel_box(const BBox& b) { return Box{b.x0, b.y0, b.x1, b.y1}; }

}  // namespace

std::vector<OcrFinding> ocr_findings(const std::vector<OcrWord>& words,
                                     const DetectionOptions& options, int page_number) {
  std::vector<FieldToken> tokens;
  tokens.reserve(words.size());
  for (const OcrWord& w : words) {
    const auto [block, paragraph, line] = w.line_key;
    std::u32string text = text::to_u32(w.text);
    // The engine's box of each character, where it gave one per character.
    std::vector<std::optional<TokenBox>> chars;
    if (w.glyphs.size() == text.size()) {
      for (const Box& g : w.glyphs) chars.emplace_back(TokenBox{g.x0, g.y0, g.x1, g.y1});
    }
    tokens.emplace_back(std::move(text), TokenBox{w.left, w.top, w.left + w.width, w.top + w.height},
                        RowKey{block, paragraph, line}, BlockKey{block, paragraph},
                        std::move(chars));
  }
  // The cells are resolved unpadded and widened here: padding changes no
  // decision of the resolution, and the content boxes are the line boxes as
  // the words give them. Narrowing a widened box again would lose the first
  // pixels of a line clamped at the page's left or top edge.
  std::vector<OcrFinding> out;
  for (Finding& f : resolve(tokens, options, page_number)) {
    const std::vector<BBox> lines = f.rectangles();
    OcrFinding found{f, {}, {}, {}, {}, {}, false};
    found.finding.bbox.reset();
    found.finding.bbox_parts.clear();
    std::vector<RowBox> widened;
    for (const BBox& line : lines) {
      found.content_box_parts.push_back(pixel_box(line));
      widened.push_back(padded({line.x0, line.y0, line.x1, line.y1}, OCR_CELL_PADDING));
    }
    const RowBox all = envelope(widened);
    found.box = pixel_box(BBox{all[0], all[1], all[2], all[3]});
    if (lines.size() >= 2) {
      for (const RowBox& b : widened)
        found.box_parts.push_back(pixel_box(BBox{b[0], b[1], b[2], b[3]}));
    }
    out.push_back(std::move(found));
  }
  return out;
}

}  // namespace quorvel::table_fields
