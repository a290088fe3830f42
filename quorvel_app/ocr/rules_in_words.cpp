#include "ocr/rules_in_words.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ink_levels.h"
#include "base/text.h"
#include "ocr/dark_ground.h"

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

// Whether the symbols of `word` whose boxes lie `beyond` a rule (wholly past
// it) hold more than kMaxRuleWord letters and figures: two cells written
// against the rule between them and read as one word ("804575280|GR93..."),
// the rule in the word's outer half. What lies beyond is then the next
// cell's value and stays with the word, which the cell edges cut at the
// rule; a symbol or two there is the rule's fringe read as a letter.
template <typename Beyond>
bool holds_value_beyond(const TsvRow& word, Beyond beyond) {
  const std::u32string chars = text::to_u32(word.text);
  std::size_t at = 0;
  std::size_t held = 0;
  for (const TsvGlyph& gl : word.glyphs) {
    if (at + gl.code_points > chars.size()) return false;
    if (beyond(gl.box)) {
      for (std::size_t i = at; i < at + gl.code_points; ++i) held += text::is_alnum(chars[i]);
    }
    at += gl.code_points;
  }
  return held > kMaxRuleWord;
}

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
  if (t.x0 != s.x0 && holds_value_beyond(word, [&](const Box& b) { return b.x1 <= t.x0 + 1; })) {
    t.x0 = s.x0;
  }
  const int right = 1 + trimmed_edge(s.x1 - 1, t.x0 - 1, -1, rule_x, fringe_x, blank_x);
  t.x1 = right;
  if (t.x1 != s.x1 && holds_value_beyond(word, [&](const Box& b) { return b.x0 >= right - 1; })) {
    t.x1 = s.x1;
  }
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

// ---------------------------------------------------------------- cell edges
//
// A rule between two cells runs through the row's text band and past it on
// both sides, and is thin beside the letters: at most kRuleWidth of the
// band's height wide (kMinRuleWidth pixels at least, for a blurred scan).
// A symbol over a rule is the rule read as a symbol when it is thin: at
// most kThinSymbol of the band's height wider than the rule.

constexpr double kRuleWidth = 0.3;
constexpr int kMinRuleWidth = 4;
constexpr double kThinSymbol = 0.25;

// Rows [y0, y1) of a word's letters.
struct Band {
  int y0 = 0;
  int y1 = 0;
  int height() const { return y1 - y0; }
};

int median_of(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return static_cast<int>(std::lround(v[v.size() / 2]));
}

bool has_symbol_boxes(const OcrWord& w) {
  return !w.glyphs.empty() && w.glyphs.size() == text::to_u32(w.text).size();
}

// The rows the word's letters stand in: the median top and bottom of its
// symbols, its box when it has no box for each symbol.
Band text_band(const OcrWord& w) {
  if (!has_symbol_boxes(w)) {
    return {static_cast<int>(std::floor(w.top)), static_cast<int>(std::ceil(w.top + w.height))};
  }
  std::vector<double> tops;
  std::vector<double> bottoms;
  for (const Box& g : w.glyphs) {
    tops.push_back(g.y0);
    bottoms.push_back(g.y1);
  }
  return {median_of(std::move(tops)), median_of(std::move(bottoms))};
}

// A run of rule columns [x0, x1).
struct RuleRun {
  int x0 = 0;
  int x1 = 0;
};

// The thin rules through `band` between columns `from` and `to`
// (exclusive), left to right. A run is measured whole, also where it
// reaches past the range, so that a dark area wider than a rule is none.
std::vector<RuleRun> rules_across(const Grid& g, Band band, int from, int to) {
  std::vector<RuleRun> out;
  if (band.height() < kMinSpan) return out;
  // A column of the rule itself: dark over the band and beyond it at its own
  // column (a row up or down allowed), so that a letter beside the rule is
  // no part of it; beyond the band it is dark on every row up to there, a
  // column to either side allowed for a skewed scan, as a rule runs on
  // unbroken: the stroke of a figure set between two thick rules (a totals
  // row) leaves blank rows between it and them.
  const auto is_rule = [&](int x) {
    if (x < 0 || x >= g.image.width()) return false;
    int count = 0;
    for (int y = band.y0; y < band.y1; ++y) count += g.dark(x, y);
    if (count < kRuleCover * band.height()) return false;
    if (!g.dark_near(x, band.y0 - kOutside, true) || !g.dark_near(x, band.y1 - 1 + kOutside, true)) {
      return false;
    }
    for (int k = 1; k < kOutside; ++k) {
      if (!g.dark_near(x, band.y0 - k, false)) return false;
      if (!g.dark_near(x, band.y1 - 1 + k, false)) return false;
    }
    return true;
  };
  const int widest = std::max(kMinRuleWidth, static_cast<int>(kRuleWidth * band.height()));
  from = std::max(from, 0);
  to = std::min(to, g.image.width());
  for (int x = from; x < to; ++x) {
    if (!is_rule(x)) continue;
    int x0 = x;
    while (x0 > 0 && is_rule(x0 - 1) && x - x0 <= widest) --x0;
    int x1 = x + 1;
    while (x1 < g.image.width() && is_rule(x1) && x1 - x0 <= widest) ++x1;
    if (x1 - x0 <= widest) out.push_back({x0, x1});
    x = x1;
  }
  return out;
}

bool overlaps(const Box& glyph, const RuleRun& r) { return glyph.x1 > r.x0 && glyph.x0 < r.x1; }

// A symbol read on the rule: over it, and as thin as it but for a little.
bool thin_over(const Box& glyph, const RuleRun& r, Band band) {
  return overlaps(glyph, r) &&
         glyph.x1 - glyph.x0 <= (r.x1 - r.x0) + kThinSymbol * band.height();
}

// The rule runs through the middle of a symbol that is no rule's (the stem
// of a "φ" or a "ψ"): inside its box, clear of both its sides by more than
// kSymbolEdge of the band's height. A rule at a symbol's edge is the cell's:
// the engine's symbol box often takes in the rule beside the letter.
constexpr double kSymbolEdge = 0.15;

bool through_symbol(const Box& glyph, const RuleRun& r, Band band) {
  if (thin_over(glyph, r, band)) return false;
  const double edge = std::max(2.0, kSymbolEdge * band.height());
  return r.x0 > glyph.x0 + edge && r.x1 < glyph.x1 - edge;
}

double centre_of(const Box& b) { return 0.5 * (b.x0 + b.x1); }
double centre_of(const RuleRun& r) { return 0.5 * (r.x0 + r.x1); }

// Rows [y0, y1) that the letters on either side of a rule take up: the
// boxes of the symbol before it and the symbol after it (of the words
// themselves where their symbols are not known). A letter's stroke ends
// inside its own box (the stem of a "β" that runs past the letters beside
// it); a cell's rule runs on past the letters on both sides of it.
struct Reach {
  double y0 = 1e300;
  double y1 = -1e300;
  void add(const Box& b) {
    y0 = std::min(y0, b.y0);
    y1 = std::max(y1, b.y1);
  }
  // The symbol of `w` nearest the rule (its last or its first), those read
  // on the rule passed over.
  void add(const OcrWord& w, const RuleRun& r, Band band, bool last) {
    if (!has_symbol_boxes(w)) {
      add(Box{w.left, w.top, w.left + w.width, w.top + w.height});
      return;
    }
    const std::size_t n = w.glyphs.size();
    for (std::size_t k = 0; k < n; ++k) {
      const Box& gl = w.glyphs[last ? n - 1 - k : k];
      if (thin_over(gl, r, band)) continue;
      add(gl);
      return;
    }
  }
};

// The thickest row rule that a column's rule is followed across.
constexpr int kMaxCrossedRule = 12;

// Row y is a row rule that the run meets: dark over kRuleCover of a band's
// height on each side of it.
bool row_rule_across(const Grid& g, const RuleRun& r, int y, Band band) {
  const int reach = std::max(2 * kMinRuleWidth, band.height());
  int left = 0;
  int right = 0;
  for (int k = 1; k <= reach; ++k) {
    left += g.dark(r.x0 - k, y);
    right += g.dark(r.x1 - 1 + k, y);
  }
  return left >= kRuleCover * reach && right >= kRuleCover * reach;
}

// The run goes on as a column's rule from row y in direction `step`: the
// dark there is no row rule that it meets, or the run is dark on past that
// row rule for kOutside rows.
bool goes_on(const Grid& g, const RuleRun& r, int y, int step, Band band) {
  // The row rule, if any, among the rows that dark_near looked at.
  int at = y - step;
  while (!row_rule_across(g, r, at, band)) {
    if (at == y + step) return true;
    at += step;
  }
  for (int crossed = 0; row_rule_across(g, r, at, band); ++crossed, at += step) {
    if (crossed == kMaxCrossedRule) return false;
  }
  for (int k = 0; k < kOutside; ++k) {
    bool dark = false;
    for (int x = r.x0 - 1; x <= r.x1 && !dark; ++x) dark = g.dark(x, at + step * k);
    if (!dark) return false;
  }
  return true;
}

// The rule runs on past `reach` above and below, in one of its columns. A
// stroke that ends just inside the row rules above and below its row (the
// stem of a "β" or an "η" in a tight cell) meets them there without going
// on: a cell's rule goes on past the row rule it meets at one end at least
// (a rule of a one-row box, which ends at both, is taken for such a
// stroke).
bool runs_past(const Grid& g, const RuleRun& r, const Reach& reach, Band band) {
  const int top = std::min(band.y0, static_cast<int>(std::floor(reach.y0)));
  const int bottom = std::max(band.y1, static_cast<int>(std::ceil(reach.y1)));
  for (int x = r.x0; x < r.x1; ++x) {
    if (g.dark_near(x, top - kOutside, true) && g.dark_near(x, bottom - 1 + kOutside, true)) {
      return goes_on(g, r, top - kOutside, -1, band) ||
             goes_on(g, r, bottom - 1 + kOutside, 1, band);
    }
  }
  return false;
}

// The part of `w` made of its symbols [begin, end), boxed by them.
OcrWord part_of(const OcrWord& w, const std::u32string& chars, std::size_t begin,
                std::size_t end) {
  OcrWord out = w;
  out.text = text::to_utf8(std::u32string_view(chars).substr(begin, end - begin));
  out.glyphs.assign(w.glyphs.begin() + static_cast<std::ptrdiff_t>(begin),
                    w.glyphs.begin() + static_cast<std::ptrdiff_t>(end));
  Box b = out.glyphs.front();
  for (const Box& g : out.glyphs) {
    b = Box{std::min(b.x0, g.x0), std::min(b.y0, g.y0), std::max(b.x1, g.x1), std::max(b.y1, g.y1)};
  }
  // The part keeps the word's rows, as the engine boxed them.
  out.left = b.x0;
  out.width = b.x1 - b.x0;
  return out;
}

bool holds_alnum(std::u32string_view s) {
  return std::any_of(s.begin(), s.end(), [](char32_t c) { return text::is_alnum(c); });
}

// A symbol that a rule is read as.
bool rule_symbol(char32_t c) { return std::u32string_view(U"|[](){}!lI1/\\").find(c) != std::u32string_view::npos; }

// A symbol that a rule is read as and that no letter or figure is read as.
bool bar_symbol(char32_t c) {
  return std::u32string_view(U"|[](){}/\\").find(c) != std::u32string_view::npos;
}

// The columns from `from` to `to` (exclusive) that hold ink in `band`, as
// runs left to right.
std::vector<RuleRun> ink_runs(const Grid& g, Band band, int from, int to) {
  std::vector<RuleRun> out;
  for (int x = std::max(0, from); x < std::min(to, g.image.width()); ++x) {
    bool inked = false;
    for (int y = band.y0; y < band.y1 && !inked; ++y) inked = g.dark(x, y);
    if (!inked) continue;
    if (!out.empty() && out.back().x1 == x) {
      out.back().x1 = x + 1;
    } else {
      out.push_back({x, x + 1});
    }
  }
  return out;
}

// A word read without its symbols' boxes, cut at the rules that run through
// its box and on past it above and below. Its symbols are told apart by
// its ink: the runs of columns that hold ink in its rows, the rules' own
// left out. The word is cut only where each of its symbols takes one run
// (a rule read as a symbol of its own, a "|", taking none): where letters
// touch or one breaks in two, nothing tells where the rule stands in its
// text, and the word is left as read.
std::vector<OcrWord> cut_by_ink(const Grid& g, const OcrWord& w) {
  const std::u32string chars = text::to_u32(w.text);
  if (w.recovery || chars.size() < 2) return {w};
  const Band band{static_cast<int>(std::floor(w.top)),
                  static_cast<int>(std::ceil(w.top + w.height))};
  const int left = std::max(0, static_cast<int>(std::floor(w.left)));
  const int right = std::min(g.image.width(), static_cast<int>(std::ceil(w.left + w.width)));
  Reach reach;
  reach.add(Box{w.left, w.top, w.left + w.width, w.top + w.height});
  std::vector<RuleRun> rules;
  for (const RuleRun& r : rules_across(g, band, left + 1, right - 1)) {
    if (runs_past(g, r, reach, band)) rules.push_back(r);
  }
  if (rules.empty()) return {w};
  // The runs of inked columns between the rules, group by group.
  std::vector<std::vector<RuleRun>> groups;
  int from = left;
  for (const RuleRun& r : rules) {
    groups.push_back(ink_runs(g, band, from, std::min(right, r.x0)));
    from = r.x1;
  }
  groups.push_back(ink_runs(g, band, from, right));
  std::size_t runs = 0;
  for (const auto& gr : groups) runs += gr.size();
  const std::size_t skipped = chars.size() - std::min(chars.size(), runs);
  if (runs > chars.size() || (skipped != 0 && skipped != rules.size())) return {w};
  std::vector<OcrWord> out;
  std::size_t at = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i > 0 && skipped != 0) {
      if (!rule_symbol(chars[at])) return {w};
      ++at;
    }
    const std::size_t count = groups[i].size();
    if (count == 0 || !holds_alnum(std::u32string_view(chars).substr(at, count))) return {w};
    OcrWord part = w;
    part.text = text::to_utf8(std::u32string_view(chars).substr(at, count));
    part.left = groups[i].front().x0;
    part.width = groups[i].back().x1 - groups[i].front().x0;
    part.edge_before = i == 0 ? w.edge_before : true;
    out.push_back(std::move(part));
    at += count;
  }
  return out;
}

// The word cut at the rules that its symbols stand on both sides of.
std::vector<OcrWord> cut_at_rules(const Grid& g, const OcrWord& w) {
  if (!has_symbol_boxes(w)) return cut_by_ink(g, w);
  if (w.recovery || w.glyphs.size() < 2) return {w};
  const Band band = text_band(w);
  const std::u32string chars = text::to_u32(w.text);
  const std::size_t n = chars.size();
  std::vector<OcrWord> out;
  std::size_t begin = 0;  // the first symbol of the part not yet cut off
  const int from = static_cast<int>(std::ceil(w.glyphs[0].x1));
  const int to = static_cast<int>(std::floor(w.glyphs.back().x0));
  for (const RuleRun& r : rules_across(g, band, from, to)) {
    // A symbol read on the rule: thin over it, or a bar or a bracket over it
    // that the engine boxed wide, with the blur or a letter's edge beside
    // the rule.
    const auto on_rule = [&](std::size_t k) {
      return thin_over(w.glyphs[k], r, band) ||
             (bar_symbol(chars[k]) && overlaps(w.glyphs[k], r));
    };
    bool through = false;
    for (std::size_t k = 0; k < n && !through; ++k) {
      through = !on_rule(k) && through_symbol(w.glyphs[k], r, band);
    }
    if (through) continue;
    // The symbols left of the rule, those read on it and those right of it.
    std::size_t left_end = begin;
    while (left_end < n && !on_rule(left_end) && centre_of(w.glyphs[left_end]) < centre_of(r)) {
      ++left_end;
    }
    std::size_t right_begin = left_end;
    while (right_begin < n && on_rule(right_begin)) ++right_begin;
    if (right_begin >= n || centre_of(w.glyphs[right_begin]) <= centre_of(r)) continue;
    if (left_end == begin) continue;
    Reach reach;
    reach.add(w.glyphs[left_end - 1]);
    reach.add(w.glyphs[right_begin]);
    if (!runs_past(g, r, reach, band)) continue;
    const std::u32string_view left = std::u32string_view(chars).substr(begin, left_end - begin);
    const std::u32string_view right = std::u32string_view(chars).substr(right_begin);
    if (!holds_alnum(left) || !holds_alnum(right)) continue;
    OcrWord part = part_of(w, chars, begin, left_end);
    part.edge_before = out.empty() ? w.edge_before : true;
    out.push_back(std::move(part));
    begin = right_begin;
  }
  if (out.empty()) return {w};
  OcrWord last = part_of(w, chars, begin, n);
  last.edge_before = true;
  out.push_back(std::move(last));
  return out;
}

// A symbol that a rule standing against a word's first or last letter is
// read as: a bar or a bracket, or a capital or small iota, a Latin I or l, a
// one.
bool end_rule_symbol(char32_t c) {
  return rule_symbol(c) || c == U'\u0399' || c == U'\u03B9';
}

// How far past a word's box a cell's rule read as one of its symbols may
// stand, in the height of the word's letters: the engine's box of a word
// read against its cell's rule often stops short of the rule.
constexpr double kEndRuleReach = 0.3;

// The cell's rule at one end of `w` (its left end when `at_left`): a thin
// rule through the word's letters and on past them above and below, inside
// the word's box near that end or just beyond it.
std::optional<RuleRun> rule_at_end(const Grid& g, const OcrWord& w, Band band, bool at_left) {
  const int reach = std::max(2, static_cast<int>(std::lround(kEndRuleReach * band.height())));
  const int edge = at_left ? static_cast<int>(std::floor(w.left))
                           : static_cast<int>(std::ceil(w.left + w.width));
  Reach letters;
  letters.add(Box{w.left, static_cast<double>(band.y0), w.left + w.width,
                  static_cast<double>(band.y1)});
  std::optional<RuleRun> found;
  for (const RuleRun& r : rules_across(g, band, edge - reach, edge + reach)) {
    if (!runs_past(g, r, letters, band)) continue;
    if (!found || !at_left) found = r;  // the outermost one
  }
  return found;
}

// Figures with the points, commas and slashes between them that amounts and
// dates are written with ("955805855", "1.275,53", "03/11/2025"), a figure
// at each end.
bool written_number(std::u32string_view t) {
  const auto written = [](char32_t c) {
    return text::is_ascii_digit(c) || c == U'.' || c == U',' || c == U'/';
  };
  return t.size() >= 2 && text::is_ascii_digit(t.front()) && text::is_ascii_digit(t.back()) &&
         std::all_of(t.begin(), t.end(), written);
}

// A word in capitals without the cell's rule that the engine read as a
// letter or a bar before its first letter or after its last ("ΙΠΑΠΑΘΑΝΑΣΙΟΥ",
// "ΔΗΜΗΤΡΑΙ" for a name written between its cell's rules), its box brought
// in to its letters' ink. The rule decides, not the letter: the word ends in
// such a symbol, a cell's rule stands at that end of its box, and the ink
// between the rule and the rest of the word begins (ends) with a letter
// wider than a thin symbol, so that the symbol has no stroke of its own
// there. A name's own iota at its end ("ΝΙΚΟΛΑΙ") is a thin stroke of its
// own and stays, against a rule or not.
// A number written against its cell's rule (a figure right-aligned in its
// cell: "955805855)", "1.275,53}") loses a bar or bracket read on the rule
// at either end in the same way, whatever its last figure's width (a "1" is
// as thin as the rule's symbol); a figure read on the rule stays (the
// value's own rules judge it), so does a bracket with no rule beside it.
// A word with figures and letters, in small letters, or of fewer than two
// letters or figures without the symbols is as read.
OcrWord without_end_rules(const Grid& g, const OcrWord& w) {
  if (w.recovery) return w;
  const std::u32string chars = text::to_u32(w.text);
  const std::size_t n = chars.size();
  if (n < 3) return w;
  const Band band = text_band(w);
  if (band.height() < kMinSpan) return w;
  const double thin = kMinRuleWidth + kThinSymbol * band.height();
  std::size_t begin = 0;
  std::size_t end = n;
  int left = static_cast<int>(std::floor(w.left));
  int right = static_cast<int>(std::ceil(w.left + w.width));
  // A number's ends are judged by bars and brackets alone, a name's by
  // every symbol a rule is read as.
  const std::size_t first_kept = static_cast<std::size_t>(
      std::find_if(chars.begin(), chars.end(), [](char32_t c) { return !bar_symbol(c); }) -
      chars.begin());
  const bool number = first_kept < n && text::is_ascii_digit(chars[first_kept]);
  const auto end_symbol = [&](char32_t c) { return number ? bar_symbol(c) : end_rule_symbol(c); };
  // The ink beside the rule is the word's own, not the symbol's: for a name
  // a letter wider than a thin symbol; for a number the ink of the figure
  // next to the symbols (`figure`), over the middle of that figure's box,
  // so that a sign read as a bracket ("242,04)" for "242,04€") keeps its
  // ink and stays.
  const bool boxed = has_symbol_boxes(w);
  const auto own_ink = [&](const RuleRun& ink, std::size_t figure) {
    if (!number) return ink.x1 - ink.x0 > thin;
    if (!boxed || figure >= n) return false;
    const double middle = centre_of(w.glyphs[figure]);
    return ink.x0 <= middle && ink.x1 >= middle;
  };
  const auto symbols = [&](std::size_t from, std::size_t to, int step) {
    std::size_t count = 0;
    for (std::size_t k = from; k != to && count < kMaxRuleWord && end_symbol(chars[k]);
         k += step) {
      ++count;
    }
    return count;
  };
  if (const std::size_t lead = symbols(0, n, 1); lead != 0) {
    if (const std::optional<RuleRun> r = rule_at_end(g, w, band, true)) {
      const std::vector<RuleRun> ink = ink_runs(g, band, r->x1, right);
      if (!ink.empty() && own_ink(ink.front(), lead)) {
        begin = lead;
        left = ink.front().x0;
      }
    }
  }
  if (const std::size_t trail = symbols(n - 1, static_cast<std::size_t>(-1), -1); trail != 0) {
    if (const std::optional<RuleRun> r = rule_at_end(g, w, band, false)) {
      const std::vector<RuleRun> ink = ink_runs(g, band, left, r->x0);
      if (!ink.empty() && own_ink(ink.back(), n - trail - 1)) {
        end = n - trail;
        right = ink.back().x1;
      }
    }
  }
  if (begin == 0 && end == n) return w;
  if (end < begin + 2 || right <= left) return w;
  const std::u32string_view kept = std::u32string_view(chars).substr(begin, end - begin);
  if (number ? !written_number(kept)
             : !std::all_of(kept.begin(), kept.end(), [](char32_t c) { return text::is_alpha(c); }) ||
                   !text::is_upper(kept)) {
    return w;
  }
  OcrWord out = w;
  out.text = text::to_utf8(kept);
  if (has_symbol_boxes(w)) {
    out.glyphs.assign(w.glyphs.begin() + static_cast<std::ptrdiff_t>(begin),
                      w.glyphs.begin() + static_cast<std::ptrdiff_t>(end));
    for (Box& b : out.glyphs) {
      b.x0 = std::clamp<double>(b.x0, left, right);
      b.x1 = std::clamp<double>(b.x1, left, right);
    }
  } else {
    out.glyphs.clear();
  }
  out.left = left;
  out.width = right - left;
  return out;
}

// Whether a rule parts `b` from `a`, the word before it on its line: a rule
// in the blank between them, at the edge of the symbols beside it, or over
// a thin symbol at the end of one of them (a rule read as "|").
bool ruled_apart(const Grid& g, const OcrWord& a, const OcrWord& b) {
  const Band ba = text_band(a);
  const Band bb = text_band(b);
  const Band band{std::max(ba.y0, bb.y0), std::min(ba.y1, bb.y1)};
  if (band.height() < kMinSpan) return false;
  // From the middle of the last symbol of `a` to the middle of the first of
  // `b` (the words' boxes where their symbols are not known).
  double from = a.left + a.width;
  double to = b.left;
  if (has_symbol_boxes(a)) from = std::min(from, centre_of(a.glyphs.back()));
  if (has_symbol_boxes(b)) to = std::max(to, centre_of(b.glyphs.front()));
  if (!(to > from)) return false;
  for (const RuleRun& r : rules_across(g, band, static_cast<int>(std::floor(from)),
                                       static_cast<int>(std::ceil(to)))) {
    const auto clear_of = [&](const OcrWord& w) {
      if (!has_symbol_boxes(w)) return r.x1 <= w.left || r.x0 >= w.left + w.width;
      return std::none_of(w.glyphs.begin(), w.glyphs.end(),
                          [&](const Box& gl) { return through_symbol(gl, r, band); });
    };
    if (!clear_of(a) || !clear_of(b)) continue;
    Reach reach;
    reach.add(a, r, band, true);
    reach.add(b, r, band, false);
    if (runs_past(g, r, reach, band)) return true;
  }
  return false;
}

}  // namespace

std::vector<OcrWord> with_ruled_cell_edges(const Image& image, std::vector<OcrWord> words,
                                           std::uint8_t level) {
  const Grid grid{image, level};
  // On a dark ground (a band printed behind light letters) the ground
  // between two letters stands as thin and as dark as a rule: no word
  // there is cut or parted from the one before it.
  std::vector<Box> grounds;
  for (const dark_ground::DarkGround& g : dark_ground::dark_grounds(image)) {
    grounds.push_back(g.box);
  }
  const auto on_ground = [&](const OcrWord& w) {
    const double cx = w.left + w.width / 2;
    const double cy = w.top + w.height / 2;
    return std::any_of(grounds.begin(), grounds.end(), [&](const Box& b) {
      return cx >= b.x0 && cx < b.x1 && cy >= b.y0 && cy < b.y1;
    });
  };
  std::vector<OcrWord> out;
  out.reserve(words.size());
  for (const OcrWord& w : words) {
    if (on_ground(w)) {
      out.push_back(w);
      continue;
    }
    for (OcrWord& part : cut_at_rules(grid, w)) {
      out.push_back(without_end_rules(grid, part));
    }
  }
  // The word before each on its line, in the order the line's text joins
  // them.
  std::map<LineKey, std::size_t> last;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto [it, first] = last.try_emplace(out[i].line_key, i);
    if (first) continue;
    const OcrWord& before = out[it->second];
    it->second = i;
    if (out[i].edge_before || out[i].left < before.left || on_ground(out[i])) continue;
    out[i].edge_before = ruled_apart(grid, before, out[i]);
  }
  return out;
}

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
