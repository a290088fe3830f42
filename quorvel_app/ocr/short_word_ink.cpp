/*
 * Finds the words of other lines that hold the rest of a word's ink, and grows a box over such
 * words. The search estimates the width the word's text needs from its own line's words, gathers
 * candidates beside it from other lines, then walks outwards to the right and to the left,
 * extending one shared span. An empty result means that nothing was found or that the word did not
 * qualify.
 */
#include "ocr/short_word_ink.h"

#include <algorithm>

#include "base/text.h"

namespace quorvel {

namespace {

std::size_t letters_and_digits(const OcrWord& w) {
  const std::u32string t = text::to_u32(w.text);
  return static_cast<std::size_t>(std::count_if(
      t.begin(), t.end(), [](char32_t c) { return text::is_alpha(c) || text::is_digit(c); }));
}

// Negative when the two ranges are apart, its size then being the gap between them.
double overlap(double a0, double a1, double b0, double b1) {
  return std::min(a1, b1) - std::max(a0, b0);
}

}  // namespace

std::vector<std::size_t> rest_of_ink(std::span<const OcrWord> words, std::size_t i) {
  const OcrWord& w = words[i];
  const std::size_t chars = letters_and_digits(w);
  if (chars < 4 || !(w.height > 0)) return {};
  std::vector<double> per_char;
  double left_limit = -1e18;
  double right_limit = 1e18;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const OcrWord& o = words[k];
    if (k == i || !(o.line_key == w.line_key)) continue;
    if (const std::size_t n = letters_and_digits(o); n >= 3 && o.height >= 0.5 * w.height) {
      per_char.push_back(o.width / static_cast<double>(n));
    }
    // A neighbour may overlap the word by one pixel and still bound the search; a side without
    // neighbours stays open.
    if (o.left + o.width <= w.left + 1) left_limit = std::max(left_limit, o.left + o.width);
    if (o.left >= w.left + w.width - 1) right_limit = std::min(right_limit, o.left);
  }
  // One neighbour is too little to measure by; with an even count the upper middle value is taken.
  if (per_char.size() < 2) return {};
  std::nth_element(per_char.begin(), per_char.begin() + per_char.size() / 2, per_char.end());
  const double expected = static_cast<double>(chars) * per_char[per_char.size() / 2];
  // Ten characters at a median of 12 give 120 expected: a width of 90 or more ends here, and the
  // span may later reach 156.
  if (w.width >= 0.75 * expected) return {};

  std::vector<std::size_t> beside;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const OcrWord& o = words[k];
    if (k == i || o.line_key == w.line_key || o.height < 0.5 * w.height) continue;
    if (overlap(o.top, o.top + o.height, w.top, w.top + w.height) <
        0.5 * std::min(o.height, w.height)) {
      continue;
    }
    if (o.left < left_limit || o.left + o.width > right_limit) continue;
    if (overlap(o.left, o.left + o.width, w.left, w.left + w.width) > 0.25 * o.width) continue;
    beside.push_back(k);
  }
  // Both walks rely on this order to meet the nearest starts first and stop at the first word that
  // fails.
  std::sort(beside.begin(), beside.end(),
            [&](std::size_t a, std::size_t b) { return words[a].left < words[b].left; });
  double x0 = w.left;
  double x1 = w.left + w.width;
  std::vector<std::size_t> out;
  // Outwards from the word on each side, each word within a height of the
  // ink taken so far.
  for (auto it = beside.begin(); it != beside.end(); ++it) {
    const OcrWord& o = words[*it];
    if (o.left < w.left) continue;
    if (o.left - x1 > w.height || std::max(x1, o.left + o.width) - x0 > 1.3 * expected) break;
    x1 = std::max(x1, o.left + o.width);
    out.push_back(*it);
  }
  for (auto it = beside.rbegin(); it != beside.rend(); ++it) {
    const OcrWord& o = words[*it];
    if (o.left >= w.left) continue;
    // x1 already includes what the right side took, so the left side gets only the width that
    // remains.
    if (x0 - (o.left + o.width) > w.height || x1 - std::min(x0, o.left) > 1.3 * expected) break;
    x0 = std::min(x0, o.left);
    out.push_back(*it);
  }
  // Right-hand words come first, then left-hand ones going outwards, so the indices are not in
  // reading order.
  return out;
}

// The padding applies to the word alone, so a box already reaching further keeps its edges.
Box widened(Box box, const OcrWord& o, double pad) {
  box.x0 = std::min(box.x0, o.left - pad);
  box.y0 = std::min(box.y0, o.top - pad);
  box.x1 = std::max(box.x1, o.left + o.width + pad);
  box.y1 = std::max(box.y1, o.top + o.height + pad);
  return box;
}

}  // namespace quorvel
