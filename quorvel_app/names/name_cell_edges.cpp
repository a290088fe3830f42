#include "names/name_cell_edges.h"

#include <algorithm>

#include "base/text.h"
#include "lexicons/context_lexicon.h"

namespace quorvel {

namespace {

// The stroke of a cell's rule as OCR reads it beside a word.
constexpr char32_t kRuleStroke = U'|';

// Two neighbouring words further apart than three of their heights: the
// blank between a label's cell and its value's, or between two columns.
bool far_apart(const LineBox& a, const LineBox& b) {
  const double height = std::min(a[3] - a[1], b[3] - b[1]);
  return height > 0 && b[0] - a[2] > 3 * height;
}

}  // namespace

bool ocr_words_across_cell_edge(std::span<const std::u32string> texts,
                                std::span<const LineBox> boxes, std::size_t first,
                                std::size_t last) {
  for (std::size_t k = first; k < last && k + 1 < texts.size(); ++k) {
    if (texts[k].ends_with(kRuleStroke) || texts[k + 1].starts_with(kRuleStroke)) return true;
    if (k + 1 < boxes.size() && far_apart(boxes[k], boxes[k + 1])) return true;
  }
  return false;
}

bool label_before_colon(std::u32string_view word) {
  const std::u32string_view stripped = text::strip(word);
  if (stripped.size() < 2 || stripped.back() != U':') return false;
  return near_label(text::strip(stripped.substr(0, stripped.size() - 1)));
}

}  // namespace quorvel
