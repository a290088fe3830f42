#include "ocr/figure_pieces.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/cell_edges.h"
#include "base/text.h"

namespace quorvel {

namespace {

// A gap between two pieces is under this share of their height: a word
// space of the same type is wider.
constexpr double kMostGapShare = 1.0 / 3.0;
// The comma is under this share of the figures' height.
constexpr double kMostCommaShare = 0.5;
// Pieces of one amount differ in height by at most this share.
constexpr double kHeightTolerance = 0.2;
// The figures after the decimal comma.
constexpr std::size_t kDecimals = 2;

bool figures_only(const std::u32string& t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char32_t c) { return text::is_digit(c); });
}

double bottom(const OcrWord& w) { return w.top + w.height; }
double right(const OcrWord& w) { return w.left + w.width; }

bool same_height(const OcrWord& a, const OcrWord& b) {
  return std::abs(a.height - b.height) <= kHeightTolerance * std::max(a.height, b.height);
}

// Whether `c` stands as a comma after the tall piece `figure`: a single
// figure, comma or full stop, small, in the figure's lower half.
bool comma_piece(const OcrWord& c, const std::u32string& t, const OcrWord& figure) {
  if (t.size() != 1 || !(text::is_digit(t[0]) || t[0] == U',' || t[0] == U'.')) return false;
  return c.height < kMostCommaShare * figure.height && c.top >= figure.top + figure.height / 2 &&
         c.top <= bottom(figure);
}

// Whether `b` follows `a` on its line closer than a word space of figures
// `height` tall.
bool close_after(const OcrWord& a, const OcrWord& b, double height) {
  const double gap = b.left - right(a);
  return b.line_key == a.line_key && gap >= -1.0 && gap < kMostGapShare * height;
}

// The words from `first` on that make one amount read in pieces.
struct Pieces {
  std::size_t count = 0;
  std::size_t comma = 0;  // the index of the small piece
};

std::optional<Pieces> pieces_at(std::span<const OcrWord> words,
                                const std::vector<std::u32string>& texts, std::size_t first) {
  if (!figures_only(texts[first])) return std::nullopt;
  const OcrWord& head = words[first];
  const double h = head.height;
  const auto tall = [&](std::size_t i) { return figures_only(texts[i]) && same_height(head, words[i]); };
  std::size_t i = first + 1;
  while (i < words.size() && tall(i) && close_after(words[i - 1], words[i], h)) ++i;
  if (i >= words.size() || !close_after(words[i - 1], words[i], h) ||
      !comma_piece(words[i], texts[i], words[i - 1])) {
    return std::nullopt;
  }
  const std::size_t comma = i++;
  std::size_t decimals = 0;
  while (i < words.size() && decimals < kDecimals && tall(i) && close_after(words[i - 1], words[i], h)) {
    decimals += texts[i].size();
    ++i;
  }
  if (decimals != kDecimals) return std::nullopt;
  // A figure that goes on is no decimal of an amount.
  if (i < words.size() && figures_only(texts[i]) && close_after(words[i - 1], words[i], h)) {
    return std::nullopt;
  }
  return Pieces{i - first, comma};
}

// The share of the amount's height within which a group of figures before
// it is of the same type: its box lacks the comma's descent.
constexpr double kGroupHeightShare = 0.3;
// The figures before an amount's first separator: a units or thousands
// group.
constexpr std::size_t kMostGroupFigures = 3;

// The figures of `t` before its first separator when `t` is an amount with
// cents (an optional glued "€" after them), or 0.
std::size_t amount_head(const std::u32string& t) {
  std::u32string_view v(t);
  if (v.ends_with(U"€")) v.remove_suffix(1);
  std::size_t head = 0;
  while (head < v.size() && text::is_digit(v[head])) ++head;
  if (head == 0 || head > kMostGroupFigures) return 0;
  const auto separator = [&](std::size_t i) { return v[i] == U'.' || v[i] == U','; };
  const auto figures = [&](std::size_t i, std::size_t n) {
    return std::all_of(v.begin() + static_cast<std::ptrdiff_t>(i),
                       v.begin() + static_cast<std::ptrdiff_t>(i + n),
                       [](char32_t c) { return text::is_digit(c); });
  };
  // Thousands groups, then the cents.
  std::size_t i = head;
  while (v.size() - i != 3) {
    if (v.size() - i < 4 + 3 || !separator(i) || !figures(i + 1, 3)) return 0;
    i += 4;
  }
  if (!separator(i) || !figures(i + 1, 2)) return 0;
  return head;
}

// Whether the group of figures `group` is the first figures of the amount
// `amount` after it.
bool group_of_amount(const OcrWord& group, const std::u32string& group_text, const OcrWord& amount,
                     const std::u32string& amount_text) {
  if (!figures_only(group_text) || amount.line_key != group.line_key || amount.edge_before) {
    return false;
  }
  const std::size_t head = amount_head(amount_text);
  if (head == 0 || group_text.size() + head > kMostGroupFigures) return false;
  const double h = amount.height;
  if (std::abs(group.height - h) > kGroupHeightShare * h ||
      std::abs(group.top - amount.top) > kGroupHeightShare * h) {
    return false;
  }
  return amount.left >= right(group) &&
         !column_gap(right(group), amount.left, std::max(group.height, amount.height));
}

}  // namespace

std::vector<OcrWord> with_figure_groups_joined_to_amounts(std::span<const OcrWord> words) {
  std::vector<OcrWord> out;
  out.reserve(words.size());
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::u32string group_text = text::to_u32(words[k].text);
    if (k + 1 < words.size()) {
      const std::u32string amount_text = text::to_u32(words[k + 1].text);
      if (group_of_amount(words[k], group_text, words[k + 1], amount_text)) {
        const OcrWord& group = words[k];
        const OcrWord& amount = words[k + 1];
        OcrWord joined = group;
        joined.text = text::to_utf8(group_text + amount_text);
        joined.left = std::min(group.left, amount.left);
        joined.top = std::min(group.top, amount.top);
        joined.width = std::max(right(group), right(amount)) - joined.left;
        joined.height = std::max(bottom(group), bottom(amount)) - joined.top;
        joined.glyphs.clear();
        if (group.glyphs.size() == group_text.size() &&
            amount.glyphs.size() == amount_text.size()) {
          joined.glyphs = group.glyphs;
          joined.glyphs.insert(joined.glyphs.end(), amount.glyphs.begin(), amount.glyphs.end());
        }
        out.push_back(std::move(joined));
        ++k;
        continue;
      }
    }
    out.push_back(words[k]);
  }
  return out;
}

std::vector<OcrWord> with_figure_pieces_joined(std::span<const OcrWord> words) {
  std::vector<std::u32string> texts;
  texts.reserve(words.size());
  for (const OcrWord& w : words) texts.push_back(text::to_u32(w.text));
  std::vector<OcrWord> out;
  out.reserve(words.size());
  for (std::size_t k = 0; k < words.size();) {
    const std::optional<Pieces> pieces = pieces_at(words, texts, k);
    if (!pieces) {
      out.push_back(words[k++]);
      continue;
    }
    OcrWord joined = words[k];
    std::u32string t;
    std::vector<Box> glyphs;
    bool symbols = true;
    double x0 = joined.left;
    double y0 = joined.top;
    double x1 = right(joined);
    double y1 = bottom(joined);
    for (std::size_t i = k; i < k + pieces->count; ++i) {
      const OcrWord& w = words[i];
      const bool comma = i == pieces->comma;
      t += comma ? std::u32string(U",") : texts[i];
      if (comma) {
        glyphs.push_back(Box{w.left, w.top, right(w), bottom(w)});
      } else if (w.glyphs.size() == texts[i].size()) {
        glyphs.insert(glyphs.end(), w.glyphs.begin(), w.glyphs.end());
      } else {
        symbols = false;
      }
      x0 = std::min(x0, w.left);
      y0 = std::min(y0, w.top);
      x1 = std::max(x1, right(w));
      y1 = std::max(y1, bottom(w));
    }
    joined.text = text::to_utf8(t);
    joined.left = x0;
    joined.top = y0;
    joined.width = x1 - x0;
    joined.height = y1 - y0;
    joined.glyphs = symbols ? std::move(glyphs) : std::vector<Box>{};
    out.push_back(std::move(joined));
    k += pieces->count;
  }
  return out;
}

}  // namespace quorvel
