#include "ocr/rules_in_words.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "base/ink_levels.h"
#include "base/text.h"

namespace quorvel {

namespace {

// A rule row of a word's box is dark over at least kRuleCover of the box's
// width, and dark kOutside pixels past both of its ends (one row up or down
// allowed, for a skewed scan); a rule column the same way along the box's
// height. Words narrower or lower than kMinSpan pixels are too small to tell
// a rule from a stroke.
constexpr double kRuleCover = 0.85;
constexpr int kOutside = 3;
constexpr int kMinSpan = 6;

struct Grid {
  const Image& image;
  std::uint8_t level;
  bool dark(int x, int y) const {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
    return darkest_channel(image.row(y) + static_cast<std::ptrdiff_t>(x) * image.channels(),
                      image.channels()) < level;
  }
  // Dark at (x, y) or at one pixel across the line's direction.
  bool dark_near(int x, int y, bool along_row) const {
    for (int d = -1; d <= 1; ++d) {
      if (along_row ? dark(x, y + d) : dark(x + d, y)) return true;
    }
    return false;
  }
};

// Whole-pixel bounds of a word, right and bottom exclusive, inside the image.
struct Span {
  int x0, y0, x1, y1;
};

bool rule_row(const Grid& g, const Span& s, int y) {
  int count = 0;
  for (int x = s.x0; x < s.x1; ++x) count += g.dark(x, y);
  if (count < kRuleCover * (s.x1 - s.x0)) return false;
  return g.dark_near(s.x0 - kOutside, y, true) && g.dark_near(s.x1 - 1 + kOutside, y, true);
}

bool rule_column(const Grid& g, const Span& s, int x) {
  int count = 0;
  for (int y = s.y0; y < s.y1; ++y) count += g.dark(x, y);
  if (count < kRuleCover * (s.y1 - s.y0)) return false;
  return g.dark_near(x, s.y0 - kOutside, false) && g.dark_near(x, s.y1 - 1 + kOutside, false);
}

// A line beside a rule that the scan's blur or skew leaves partly dark: dark
// over at least kFringeCover of the box and running on past one of its ends.
constexpr double kFringeCover = 0.3;

bool fringe_row(const Grid& g, const Span& s, int y) {
  int count = 0;
  for (int x = s.x0; x < s.x1; ++x) count += g.dark(x, y);
  if (count < kFringeCover * (s.x1 - s.x0)) return false;
  return g.dark_near(s.x0 - kOutside, y, true) || g.dark_near(s.x1 - 1 + kOutside, y, true);
}

bool fringe_column(const Grid& g, const Span& s, int x) {
  int count = 0;
  for (int y = s.y0; y < s.y1; ++y) count += g.dark(x, y);
  if (count < kFringeCover * (s.y1 - s.y0)) return false;
  return g.dark_near(x, s.y0 - kOutside, false) || g.dark_near(x, s.y1 - 1 + kOutside, false);
}

bool blank_row(const Grid& g, const Span& s, int y) {
  for (int x = s.x0; x < s.x1; ++x) {
    if (g.dark(x, y)) return false;
  }
  return true;
}

bool blank_column(const Grid& g, const Span& s, int x) {
  for (int y = s.y0; y < s.y1; ++y) {
    if (g.dark(x, y)) return false;
  }
  return true;
}

// The new near edge of one side of a box whose lines run from `from` to
// `to` (exclusive) in direction `step`: past the rule line of the near half
// that lies furthest in (what lies beyond a rule belongs to the next cell),
// then past the blank lines after it; `from` itself when the near half holds
// no rule.
template <typename IsRule, typename IsFringe, typename IsBlank>
int trimmed_edge(int from, int to, int step, IsRule is_rule, IsFringe is_fringe,
                 IsBlank is_blank) {
  const int half = (to - from) / 2;
  int edge = from;
  bool ruled = false;
  for (int i = from; i != from + half; i += step) {
    if (is_rule(i)) {
      ruled = true;
      edge = i + step;
    }
  }
  if (!ruled) return from;
  while (edge != to && is_fringe(edge)) edge += step;
  while (edge != to && is_blank(edge)) edge += step;
  return edge;
}

// A word of one or two symbols whose box holds nothing but a rule: the rule
// read as "|", "[" or "1".
constexpr std::size_t kMaxRuleWord = 2;

// The word with the rules at its box's edges taken out; the word unchanged
// when nothing of it is rule. Nothing for a word of at most kMaxRuleWord
// symbols that is nothing but rule; a longer one stays as read.
std::optional<TsvRow> trimmed_word(const Grid& g, const TsvRow& word) {
  const auto rule_only = [&]() -> std::optional<TsvRow> {
    if (text::strip(text::to_u32(word.text)).size() <= kMaxRuleWord) return std::nullopt;
    return word;
  };
  Span s{std::max(0, word.left), std::max(0, word.top),
         std::min(g.image.width(), word.left + word.width),
         std::min(g.image.height(), word.top + word.height)};
  if (s.x1 - s.x0 < kMinSpan || s.y1 - s.y0 < kMinSpan) return word;
  Span t = s;
  // Horizontal rules first, so that a vertical rule is measured over the
  // word's own rows.
  const auto rule_y = [&](int y) { return rule_row(g, s, y); };
  const auto fringe_y = [&](int y) { return fringe_row(g, s, y); };
  const auto blank_y = [&](int y) { return blank_row(g, s, y); };
  t.y0 = trimmed_edge(s.y0, s.y1, 1, rule_y, fringe_y, blank_y);
  if (t.y0 >= s.y1) return rule_only();
  // The bottom edge is walked upwards: an edge at i means rows up to i - 1.
  t.y1 = 1 + trimmed_edge(s.y1 - 1, t.y0 - 1, -1, rule_y, fringe_y, blank_y);
  if (t.y1 <= t.y0) return rule_only();
  const Span rows_only = t;
  const auto rule_x = [&](int x) { return rule_column(g, rows_only, x); };
  const auto fringe_x = [&](int x) { return fringe_column(g, rows_only, x); };
  const auto blank_x = [&](int x) { return blank_column(g, rows_only, x); };
  t.x0 = trimmed_edge(s.x0, s.x1, 1, rule_x, fringe_x, blank_x);
  if (t.x0 >= s.x1) return rule_only();
  t.x1 = 1 + trimmed_edge(s.x1 - 1, t.x0 - 1, -1, rule_x, fringe_x, blank_x);
  if (t.x1 <= t.x0) return rule_only();
  if (t.x0 == s.x0 && t.y0 == s.y0 && t.x1 == s.x1 && t.y1 == s.y1) return word;
  // What is left must hold ink of its own, not only a rule's fringe.
  bool ink = false;
  for (int x = t.x0; x < t.x1 && !ink; ++x) {
    ink = !blank_column(g, t, x) && !fringe_column(g, t, x);
  }
  if (!ink) return rule_only();

  TsvRow out = word;
  // Symbols read on a trimmed rule: their box lies in the trimmed margin.
  if (!word.glyphs.empty()) {
    const std::u32string chars = text::to_u32(word.text);
    std::size_t total = 0;
    for (const TsvGlyph& gl : word.glyphs) total += gl.code_points;
    if (total == chars.size()) {
      std::u32string kept_text;
      std::vector<TsvGlyph> kept;
      std::size_t at = 0;
      for (const TsvGlyph& gl : word.glyphs) {
        const bool on_rule = gl.box.x1 <= t.x0 + 1 || gl.box.x0 >= t.x1 - 1 ||
                             gl.box.y1 <= t.y0 + 1 || gl.box.y0 >= t.y1 - 1;
        if (!on_rule) {
          kept_text += chars.substr(at, gl.code_points);
          TsvGlyph clipped = gl;
          clipped.box.x0 = std::max<double>(clipped.box.x0, t.x0);
          clipped.box.y0 = std::max<double>(clipped.box.y0, t.y0);
          clipped.box.x1 = std::min<double>(clipped.box.x1, t.x1);
          clipped.box.y1 = std::min<double>(clipped.box.y1, t.y1);
          kept.push_back(clipped);
        }
        at += gl.code_points;
      }
      if (kept.empty() || text::strip(kept_text).empty()) return word;
      out.text = text::to_utf8(kept_text);
      out.glyphs = std::move(kept);
    }
  }
  out.left = t.x0;
  out.top = t.y0;
  out.width = t.x1 - t.x0;
  out.height = t.y1 - t.y0;
  return out;
}

// ---------------------------------------------------------------- blank edges
//
// The engine's box of a symbol read on a table's crop can run well past the
// symbol's ink (a capital's box nearly twice its height, taking in the
// cell's blank above and below it), and the word's box holds all its
// symbols' boxes. Each symbol's box is brought in past the blank lines at
// its edges, so no dark pixel leaves it (a box with no dark pixel stays as
// read), and the word's box is brought in to what its symbols' boxes hold.
// A word without symbol boxes keeps its box.

std::optional<Span> ink_span(const Grid& g, Span s) {
  s.x0 = std::max(0, s.x0);
  s.y0 = std::max(0, s.y0);
  s.x1 = std::min(g.image.width(), s.x1);
  s.y1 = std::min(g.image.height(), s.y1);
  if (s.x1 <= s.x0 || s.y1 <= s.y0) return std::nullopt;
  while (s.y0 < s.y1 && blank_row(g, s, s.y0)) ++s.y0;
  if (s.y0 == s.y1) return std::nullopt;
  while (blank_row(g, s, s.y1 - 1)) --s.y1;
  while (blank_column(g, s, s.x0)) ++s.x0;
  while (blank_column(g, s, s.x1 - 1)) --s.x1;
  return s;
}

TsvRow fitted_to_ink(const Grid& g, TsvRow word) {
  if (word.glyphs.empty()) return word;
  Box held{1e300, 1e300, -1e300, -1e300};
  for (TsvGlyph& gl : word.glyphs) {
    const Span s{static_cast<int>(std::floor(gl.box.x0)), static_cast<int>(std::floor(gl.box.y0)),
                 static_cast<int>(std::ceil(gl.box.x1)), static_cast<int>(std::ceil(gl.box.y1))};
    if (const std::optional<Span> ink = ink_span(g, s)) {
      gl.box = Box{static_cast<double>(ink->x0), static_cast<double>(ink->y0),
                   static_cast<double>(ink->x1), static_cast<double>(ink->y1)};
    }
    held = Box{std::min(held.x0, gl.box.x0), std::min(held.y0, gl.box.y0),
               std::max(held.x1, gl.box.x1), std::max(held.y1, gl.box.y1)};
  }
  const int x0 = std::max(word.left, static_cast<int>(std::floor(held.x0)));
  const int y0 = std::max(word.top, static_cast<int>(std::floor(held.y0)));
  const int x1 = std::min(word.left + word.width, static_cast<int>(std::ceil(held.x1)));
  const int y1 = std::min(word.top + word.height, static_cast<int>(std::ceil(held.y1)));
  if (x1 <= x0 || y1 <= y0) return word;
  word.left = x0;
  word.top = y0;
  word.width = x1 - x0;
  word.height = y1 - y0;
  return word;
}
}  // namespace

std::vector<TsvRow> without_rules_in_words(const Image& image, std::span<const TsvRow> rows,
                                           std::uint8_t level) {
  const Grid grid{image, level};
  std::vector<TsvRow> out;
  out.reserve(rows.size());
  for (const TsvRow& r : rows) {
    if (r.level != 5 || r.text.empty()) {
      out.push_back(r);
    } else if (std::optional<TsvRow> w = trimmed_word(grid, r)) {
      out.push_back(fitted_to_ink(grid, std::move(*w)));
    }
  }
  return out;
}

}  // namespace quorvel
