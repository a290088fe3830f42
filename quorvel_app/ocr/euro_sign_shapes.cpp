/*
 * Turns a "6" after an amount into "€" when the page's pixels show no closed bowl.
 * with_euro_signs_read_as_six walks the words once, remembering the latest word of each line, and
 * tries the text and spacing tests before it has ink_encloses_paper look at the image. That check
 * floods the paper inward from the box's edge and looks for paper left over.
 */
#include "ocr/euro_sign_shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "base/ink_levels.h"
#include "base/regex.h"
#include "base/text.h"

namespace quorvel {

namespace {

// Paper enclosed by fewer pixels than this is a speck of a stroke's grain,
// not a bowl's hole.
constexpr std::size_t kMinHolePixels = 4;

// The first form takes grouped thousands ("1.440,00"), the second a plain run ("1440,00");
// "1.44,00" fits neither.
const Regex& amount_re() {
  static const Regex re(U"[0-9]{1,3}(?:\\.[0-9]{3})*,[0-9]{2}|[0-9]+,[0-9]{2}");
  return re;
}

bool six_alone(const std::u32string& text) {
  if (text.empty() || text[0] != U'6') return false;
  return std::all_of(text.begin() + 1, text.end(), [](char32_t c) {
    return c == U',' || c == U'.' || c == U';' || c == U')';
  });
}

}  // namespace

bool ink_encloses_paper(const Image& image, const Box& box, std::uint8_t level) {
  // One pixel more on each side, kept within the image, gives the flood a rim of paper around a
  // glyph that fills its box.
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)) - 1);
  const int x1 = std::min(image.width(), static_cast<int>(std::ceil(box.x1)) + 1);
  const int y1 = std::min(image.height(), static_cast<int>(std::ceil(box.y1)) + 1);
  const int w = x1 - x0;
  const int h = y1 - y0;
  // A hole needs a pixel off the rim, so three each way at least. This also stops a negative size
  // before the buffer is made.
  if (w <= 2 || h <= 2) return false;
  std::vector<std::uint8_t> paper(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* px = image.row(y0 + y) + static_cast<std::size_t>(x0) * image.channels();
    for (int x = 0; x < w; ++x, px += image.channels()) {
      paper[static_cast<std::size_t>(y) * w + x] = darkest_channel(px, image.channels()) >= level;
    }
  }
  // Paper joined to the box's edge, then what paper is left.
  std::vector<std::uint8_t> seen(paper.size(), 0);
  std::vector<std::size_t> stack;
  // Counts the paper joined to `start`, by sides only: paper touching at a corner stays apart, so
  // a thin diagonal stroke still closes a hole. Pixels are marked when pushed, so none is counted
  // twice.
  const auto flood = [&](std::size_t start) {
    std::size_t n = 0;
    stack.assign(1, start);
    seen[start] = 1;
    while (!stack.empty()) {
      const std::size_t i = stack.back();
      stack.pop_back();
      ++n;
      const int x = static_cast<int>(i % w);
      const int y = static_cast<int>(i / w);
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& [xx, yy] : next) {
        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
        const std::size_t j = static_cast<std::size_t>(yy) * w + xx;
        if (!paper[j] || seen[j]) continue;
        seen[j] = 1;
        stack.push_back(j);
      }
    }
    return n;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (x != 0 && y != 0 && x != w - 1 && y != h - 1) continue;
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      if (paper[i] && !seen[i]) flood(i);
    }
  }
  for (std::size_t i = 0; i < paper.size(); ++i) {
    if (paper[i] && !seen[i] && flood(i) >= kMinHolePixels) return true;
  }
  return false;
}

std::vector<OcrWord> with_euro_signs_read_as_six(const Image& image, std::vector<OcrWord> words,
                                                 std::uint8_t level) {
  std::map<LineKey, std::size_t> last;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto [it, first] = last.try_emplace(words[i].line_key, i);
    if (first) continue;
    const OcrWord& before = words[it->second];
    // Moved on before the tests below, so that a word they skip is still the next one's
    // predecessor.
    it->second = i;
    OcrWord& w = words[i];
    std::u32string text = text::to_u32(w.text);
    // One box for each code point makes glyphs[0] the six's own box, without the comma's ink.
    if (!six_alone(text) || w.glyphs.size() != text.size()) continue;
    // After an amount ending at 300 and 20 high, the six may start from 300 to 320.
    const double gap = w.left - (before.left + before.width);
    if (gap < 0 || gap > before.height) continue;
    if (!amount_re().fullmatch(text::to_u32(before.text))) continue;
    if (ink_encloses_paper(image, w.glyphs[0], level)) continue;
    text[0] = U'€';
    w.text = text::to_utf8(text);
  }
  return words;
}

}  // namespace quorvel
