#include "ocr/glued_credit_marks.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/text.h"

namespace quorvel {

namespace {

constexpr std::array<std::u32string_view, 5> kCodes = {U"EUR", U"USD", U"GBP", U"CHF", U"\u20AC"};
constexpr std::array<std::u32string_view, 7> kMarks = {U"CR", U"DR", U"Cr", U"Dr",
                                                       U"\u03A0", U"\u03A7", U"X"};

// The part [from, to) of `w`: its symbols' span across, the word's own top
// and height.
OcrWord part_of(const OcrWord& w, const std::u32string& t, std::size_t from, std::size_t to) {
  OcrWord part = w;
  part.text = text::to_utf8(std::u32string_view(t).substr(from, to - from));
  part.edge_before = from == 0 ? w.edge_before : false;
  if (w.glyphs.size() == t.size()) {
    double x0 = w.glyphs[from].x0;
    double x1 = w.glyphs[from].x1;
    for (std::size_t i = from; i < to; ++i) {
      x0 = std::min(x0, w.glyphs[i].x0);
      x1 = std::max(x1, w.glyphs[i].x1);
    }
    part.left = x0;
    part.width = x1 - x0;
    part.glyphs.assign(w.glyphs.begin() + static_cast<std::ptrdiff_t>(from),
                       w.glyphs.begin() + static_cast<std::ptrdiff_t>(to));
    return part;
  }
  const double share = w.width / static_cast<double>(t.size());
  part.left = w.left + share * static_cast<double>(from);
  part.width = share * static_cast<double>(to - from);
  part.glyphs.clear();
  return part;
}

}  // namespace

std::optional<std::size_t> credit_mark_start(std::u32string_view text) {
  std::u32string_view t = text;
  if (!t.empty() && (t.back() == U'.' || t.back() == U',')) t.remove_suffix(1);
  for (std::u32string_view code : kCodes) {
    if (!t.starts_with(code)) continue;
    const std::u32string_view rest = t.substr(code.size());
    if (std::find(kMarks.begin(), kMarks.end(), rest) != kMarks.end()) return code.size();
  }
  return std::nullopt;
}

std::vector<OcrWord> split_glued_credit_marks(std::span<const OcrWord> words) {
  std::vector<OcrWord> out;
  out.reserve(words.size());
  for (const OcrWord& w : words) {
    const std::u32string t = text::to_u32(w.text);
    const std::optional<std::size_t> at = credit_mark_start(t);
    if (!at) {
      out.push_back(w);
      continue;
    }
    out.push_back(part_of(w, t, 0, *at));
    out.push_back(part_of(w, t, *at, t.size()));
  }
  return out;
}

}  // namespace quorvel
