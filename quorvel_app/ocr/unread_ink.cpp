#include "ocr/unread_ink.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/analysis_control.h"
#include "base/ink_levels.h"
#include "base/text.h"
#include "ocr/dark_ground.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel::unread_ink {

namespace {

// Ink is counted in cells of kCell x kCell pixels (half a millimetre at 200
// dpi); a cell is ink when at least kCellMinInk of its pixels are ink that
// no word covers and that lies on no rule.
constexpr int kCell = 4;
constexpr int kCellMinInk = 3;
// Ink runs longer than this along a row or a column are a rule.
constexpr int kRuleRun = 64;
// Pixels around a word's box that count as covered by it: a tonos or a
// diaeresis above a capital, the anti-aliased edge of a stroke.
constexpr int kWordPad = 3;
// Cells around the inside of a solid area that go with it.
constexpr int kFillReach = 2;
// The least group of touching ink cells that is no speck.
constexpr std::size_t kMinGroupCells = 6;
// A group at most this many cells across one way is a rule's piece when it
// is flat, or when it is at least kTallPieceCells long the other way (36
// px: taller than a capital of 15 pt text at 200 dpi).
constexpr int kRulePieceCells = 2;
constexpr int kTallPieceCells = 9;
// Empty cell rows that a band's lines may leave between them (the gap
// between two lines of a paragraph), and empty cell columns that end a band
// along its row (wider than the space between two words).
constexpr int kRowGapCells = 1;
constexpr int kColumnGapCells = 12;
// The least ink of a band: about two letters of 11 pt text at 200 dpi.
constexpr std::size_t kMinBandCells = 24;
// The least height of a band, in pixels (lower ink is a rule's remnant or
// an underline).
constexpr int kMinBandHeight = 8;
// A band taller than this (two lines of 11 pt text at 200 dpi) holds several
// lines.
constexpr int kSingleLineMax = 60;
// The margin of a band's crop: paper around the strokes, as the engine
// expects it.
constexpr int kMinCropMargin = 8;
constexpr int kMaxCropMargin = 24;
// The share of a band's ink darker than the level a crop stretches to black
// (its darkest few pixels are noise).
constexpr double kDarkestInkShare = 0.02;
// The share of a word's box that another word may overlap before the two
// count as one word read twice.
constexpr double kDuplicateOverlap = 0.3;

// The page's pixels as ink, rule and word cover, each row by row.
struct PageInk {
  int width = 0;
  int height = 0;
  int paper = 255;
  int threshold = 0;                 // ink is darker than this
  std::vector<std::uint8_t> grey;    // the darkest channel
  std::vector<std::uint8_t> ink;     // 1: ink
  std::vector<std::uint8_t> rule;    // 1: ink on a rule
  std::vector<std::uint8_t> covered; // 1: under a word's box
  std::vector<std::uint8_t> grain;   // 1: ink of a shade's grain (mark_shade_grain)
  std::size_t at(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
  bool free_ink(std::size_t i) const { return ink[i] && !rule[i] && !covered[i] && !grain[i]; }
};

// How far over the ink threshold the lightest pixel of a shade's cell may
// lie. A scan's grain spreads a grey printed near the threshold some ten
// levels either way of it; a lighter cell is paper, or a lighter shade that
// no grain of it dips into ink.
constexpr int kShadeAbove = INK_CONTRAST / 2;

// Marks the ink that is a shade's own grain: a shaded cell or row printed in
// a grey near the ink threshold reads as ink wherever its grain dips under
// it, in specks too many and too close to be parted from broken print. A
// shade is found in cells whose lightest pixel lies over the threshold by
// less than kShadeAbove, inside (their eight neighbours so too), and the
// kFillReach cells around them (its edge along the paper). There ink is
// measured against the shade, the lightest level of the inside cells within
// reach, as ink on paper is against the paper: print on the shade,
// INK_CONTRAST darker than it, stays ink, the shade does not. The grain is
// no free ink, but it still counts towards the solid areas (free_ink_cells),
// which are found as before: a fill whose every pixel is ink (a flat tint
// past the threshold, a dark ground) stays as it is.
void mark_shade_grain(PageInk& page) {
  const int cols = (page.width + kCell - 1) / kCell;
  const int rows = (page.height + kCell - 1) / kCell;
  const auto cell = [&](int r, int c) { return static_cast<std::size_t>(r) * cols + c; };
  std::vector<std::uint8_t> lightest(static_cast<std::size_t>(cols) * rows, 0);
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      std::uint8_t& l = lightest[cell(y / kCell, x / kCell)];
      l = std::max(l, page.grey[page.at(x, y)]);
    }
  }
  const auto on_shade = [&](int r, int c) {
    if (r < 0 || c < 0 || r >= rows || c >= cols) return false;
    const int level = lightest[cell(r, c)];
    return level >= page.threshold && level < page.threshold + kShadeAbove;
  };
  // The shade under each cell, -1 off every shade.
  std::vector<int> ground(lightest.size(), -1);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      bool inside = true;
      for (int dr = -1; dr <= 1 && inside; ++dr) {
        for (int dc = -1; dc <= 1 && inside; ++dc) inside = on_shade(r + dr, c + dc);
      }
      if (!inside) continue;
      for (int fr = std::max(0, r - kFillReach); fr <= std::min(rows - 1, r + kFillReach); ++fr) {
        for (int fc = std::max(0, c - kFillReach); fc <= std::min(cols - 1, c + kFillReach); ++fc)
          ground[cell(fr, fc)] = std::max<int>(ground[cell(fr, fc)], lightest[cell(r, c)]);
      }
    }
  }
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      const int level = ground[cell(y / kCell, x / kCell)];
      if (level < 0) continue;
      const std::size_t i = page.at(x, y);
      if (page.ink[i] && page.grey[i] >= level - INK_CONTRAST) page.grain[i] = 1;
    }
  }
}

void mark_rule_runs(PageInk& page, std::size_t start, std::size_t step, int length) {
  int run = 0;
  for (int i = 0; i <= length; ++i) {
    if (i < length && page.ink[start + static_cast<std::size_t>(i) * step]) {
      ++run;
      continue;
    }
    if (run > kRuleRun) {
      for (int j = i - run; j < i; ++j) page.rule[start + static_cast<std::size_t>(j) * step] = 1;
    }
    run = 0;
  }
}

// Ink beside a rule, at most kRuleSide pixels across it and joined to it
// without a break: the rule's own edge where a scan's tilt steps its rows,
// or grey it left along them, in runs too short to be taken as the rule.
constexpr int kRuleSide = 2;

void mark_rule_sides(PageInk& page) {
  const std::vector<std::uint8_t> rule = page.rule;
  const auto on_rule = [&](int x, int y) { return rule[page.at(x, y)] != 0; };
  // Whether the rule at (x, y) runs along the row (else down the column).
  const auto along_row = [&](int x, int y) {
    return (x > 0 && on_rule(x - 1, y)) || (x + 1 < page.width && on_rule(x + 1, y));
  };
  const auto along_column = [&](int x, int y) {
    return (y > 0 && on_rule(x, y - 1)) || (y + 1 < page.height && on_rule(x, y + 1));
  };
  const auto spread = [&](int x, int y, int dx, int dy) {
    for (int k = 1; k <= kRuleSide; ++k) {
      const int xx = x + k * dx;
      const int yy = y + k * dy;
      if (xx < 0 || yy < 0 || xx >= page.width || yy >= page.height) return;
      const std::size_t i = page.at(xx, yy);
      if (!page.ink[i] || rule[i]) return;
      page.rule[i] = 1;
    }
  };
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (!on_rule(x, y)) continue;
      if (along_row(x, y)) {
        spread(x, y, 0, -1);
        spread(x, y, 0, 1);
      }
      if (along_column(x, y)) {
        spread(x, y, -1, 0);
        spread(x, y, 1, 0);
      }
    }
  }
}

// With `left_unread` (the ink a reading left unread, ink_left_unread), a
// shade's grain is no free ink (mark_shade_grain) and the ink along a rule's
// sides goes with it (mark_rule_sides).
PageInk measure_page(const Image& image, std::span<const OcrWord> words,
                     bool left_unread = false) {
  PageInk page;
  page.width = image.width();
  page.height = image.height();
  const std::size_t n = static_cast<std::size_t>(page.width) * page.height;
  page.grey.resize(n);
  LevelHistogram histogram{};
  const std::size_t channels = static_cast<std::size_t>(image.channels());
  for (int y = 0; y < page.height; ++y) {
    const std::uint8_t* px = image.row(y);
    for (int x = 0; x < page.width; ++x, px += channels) {
      const std::uint8_t v = darkest_channel(px, image.channels());
      page.grey[page.at(x, y)] = v;
      ++histogram[v];
    }
  }
  page.paper = paper_level(histogram);
  page.threshold = page.paper - INK_CONTRAST;
  page.ink.assign(n, 0);
  page.rule.assign(n, 0);
  page.covered.assign(n, 0);
  page.grain.assign(n, 0);
  if (n == 0) return page;
  for (std::size_t i = 0; i < n; ++i) page.ink[i] = page.grey[i] < page.threshold;
  if (left_unread) mark_shade_grain(page);
  for (int y = 0; y < page.height; ++y) mark_rule_runs(page, page.at(0, y), 1, page.width);
  for (int x = 0; x < page.width; ++x) mark_rule_runs(page, page.at(x, 0), page.width, page.height);
  if (left_unread) mark_rule_sides(page);
  for (const OcrWord& w : words) {
    const int x0 = std::max(0, static_cast<int>(std::floor(w.left)) - kWordPad);
    const int y0 = std::max(0, static_cast<int>(std::floor(w.top)) - kWordPad);
    const int x1 = std::min(page.width, static_cast<int>(std::ceil(w.left + w.width)) + kWordPad);
    const int y1 = std::min(page.height, static_cast<int>(std::ceil(w.top + w.height)) + kWordPad);
    // A box wholly beside the image covers none of it.
    if (x1 <= x0) continue;
    for (int y = y0; y < y1; ++y) {
      std::fill(page.covered.begin() + static_cast<std::ptrdiff_t>(page.at(x0, y)),
                page.covered.begin() + static_cast<std::ptrdiff_t>(page.at(x0, y) + (x1 - x0)),
                std::uint8_t{1});
    }
  }
  return page;
}

// The cells of `page` (cols x rows) holding ink that no word covers, solid
// areas and specks left out.
std::vector<std::uint8_t> free_ink_cells(const PageInk& page, int cols, int rows) {
  const auto cell = [&](int r, int c) { return static_cast<std::size_t>(r) * cols + c; };
  std::vector<int> free(static_cast<std::size_t>(cols) * rows, 0);
  std::vector<int> all(free.size(), 0);
  for (int y = 0; y < page.height; ++y) {
    const std::size_t base = static_cast<std::size_t>(y / kCell) * cols;
    for (int x = 0; x < page.width; ++x) {
      const std::size_t i = page.at(x, y);
      if (!page.ink[i]) continue;
      ++all[base + x / kCell];
      if (page.free_ink(i)) ++free[base + x / kCell];
    }
  }
  // A cell cut by the image's edge holds fewer pixels.
  const auto area = [&](int r, int c) {
    return (std::min(page.width, (c + 1) * kCell) - c * kCell) *
           (std::min(page.height, (r + 1) * kCell) - r * kCell);
  };
  const auto solid = [&](int r, int c) {
    return r >= 0 && c >= 0 && r < rows && c < cols && all[cell(r, c)] == area(r, c);
  };
  std::vector<std::uint8_t> fill(free.size(), 0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      bool inside = true;
      for (int dr = -1; dr <= 1 && inside; ++dr) {
        for (int dc = -1; dc <= 1 && inside; ++dc) inside = solid(r + dr, c + dc);
      }
      if (!inside) continue;
      for (int fr = std::max(0, r - kFillReach); fr <= std::min(rows - 1, r + kFillReach); ++fr) {
        for (int fc = std::max(0, c - kFillReach); fc <= std::min(cols - 1, c + kFillReach); ++fc)
          fill[cell(fr, fc)] = 1;
      }
    }
  }
  std::vector<std::uint8_t> ink(free.size(), 0);
  for (std::size_t i = 0; i < free.size(); ++i) ink[i] = free[i] >= kCellMinInk && !fill[i];
  // Cells of groups (touching, corners included) of fewer than
  // kMinGroupCells are specks: a stroke of a letter makes a group of its
  // cells, and the letters of a word mostly one group, while a scanner's
  // grain or a page of dust leaves cells alone or in twos and threes.
  std::vector<std::uint8_t> kept(ink.size(), 0);
  std::vector<std::uint8_t> seen(ink.size(), 0);
  std::vector<std::size_t> group;
  std::vector<std::size_t> stack;
  for (std::size_t start = 0; start < ink.size(); ++start) {
    if (!ink[start] || seen[start]) continue;
    group.clear();
    stack.assign(1, start);
    seen[start] = 1;
    while (!stack.empty()) {
      const std::size_t i = stack.back();
      stack.pop_back();
      group.push_back(i);
      const int r = static_cast<int>(i / cols);
      const int c = static_cast<int>(i % cols);
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          const int rr = r + dr;
          const int cc = c + dc;
          if (rr < 0 || cc < 0 || rr >= rows || cc >= cols) continue;
          const std::size_t j = cell(rr, cc);
          if (!ink[j] || seen[j]) continue;
          seen[j] = 1;
          stack.push_back(j);
        }
      }
    }
    if (group.size() < kMinGroupCells) continue;
    // A flat group (two cell rows or less) or a thin, tall one is a piece
    // of a rule that its breaks kept from being taken as one: a scanned
    // grey rule runs in pieces, and no letter is so shaped.
    int r0 = rows, r1 = -1, c0 = cols, c1 = -1;
    for (const std::size_t i : group) {
      r0 = std::min(r0, static_cast<int>(i / cols));
      r1 = std::max(r1, static_cast<int>(i / cols));
      c0 = std::min(c0, static_cast<int>(i % cols));
      c1 = std::max(c1, static_cast<int>(i % cols));
    }
    if (r1 - r0 + 1 <= kRulePieceCells ||
        (c1 - c0 + 1 <= kRulePieceCells && r1 - r0 + 1 >= kTallPieceCells)) {
      continue;
    }
    for (const std::size_t i : group) kept[i] = 1;
  }
  return kept;
}

std::vector<InkBand> bands_of(const PageInk& page) {
  std::vector<InkBand> bands;
  if (page.width == 0 || page.height == 0 || page.threshold <= 0) return bands;
  const int cols = (page.width + kCell - 1) / kCell;
  const int rows = (page.height + kCell - 1) / kCell;
  const std::vector<std::uint8_t> cells = free_ink_cells(page, cols, rows);
  const auto cell = [&](int r, int c) { return cells[static_cast<std::size_t>(r) * cols + c]; };
  std::vector<bool> row_has(static_cast<std::size_t>(rows), false);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols && !row_has[r]; ++c) row_has[r] = cell(r, c) != 0;
  }
  // Strips: runs of cell rows with ink, kRowGapCells empty rows allowed
  // inside; each strip cut along its rows where kColumnGapCells empty
  // columns part its ink.
  int r = 0;
  while (r < rows) {
    if (!row_has[r]) {
      ++r;
      continue;
    }
    const int r0 = r;
    int r1 = r + 1;  // exclusive
    int gap = 0;
    for (int k = r + 1; k < rows; ++k) {
      if (row_has[k]) {
        r1 = k + 1;
        gap = 0;
      } else if (++gap > kRowGapCells) {
        break;
      }
    }
    r = r1;
    std::vector<int> column_ink(static_cast<std::size_t>(cols), 0);
    for (int rr = r0; rr < r1; ++rr) {
      for (int c = 0; c < cols; ++c) column_ink[c] += cell(rr, c);
    }
    int c = 0;
    while (c < cols) {
      if (column_ink[c] == 0) {
        ++c;
        continue;
      }
      const int c0 = c;
      int c1 = c + 1;
      int empty = 0;
      for (int k = c + 1; k < cols; ++k) {
        if (column_ink[k] != 0) {
          c1 = k + 1;
          empty = 0;
        } else if (++empty > kColumnGapCells) {
          break;
        }
      }
      c = c1;
      std::size_t count = 0;
      int top = rows;
      int bottom = -1;
      for (int rr = r0; rr < r1; ++rr) {
        for (int cc = c0; cc < c1; ++cc) {
          if (!cell(rr, cc)) continue;
          ++count;
          top = std::min(top, rr);
          bottom = std::max(bottom, rr);
        }
      }
      if (count < kMinBandCells) continue;
      // The band's box, ink-tight to the pixels of its cells.
      int x0 = page.width, y0 = page.height, x1 = -1, y1 = -1;
      for (int y = top * kCell; y < std::min(page.height, (bottom + 1) * kCell); ++y) {
        for (int x = c0 * kCell; x < std::min(page.width, c1 * kCell); ++x) {
          if (!page.free_ink(page.at(x, y)) || !cell(y / kCell, x / kCell)) continue;
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x + 1);
          y1 = std::max(y1, y + 1);
        }
      }
      if (x1 < 0 || y1 - y0 < kMinBandHeight) continue;
      bands.push_back(InkBand{Box{static_cast<double>(x0), static_cast<double>(y0),
                                  static_cast<double>(x1), static_cast<double>(y1)},
                              count, y1 - y0 > kSingleLineMax});
    }
  }
  std::stable_sort(bands.begin(), bands.end(),
                   [](const InkBand& a, const InkBand& b) { return a.box.y0 < b.box.y0; });
  return bands;
}

// The band's crop, covered and rule pixels turned to paper, its grey range
// stretched from its darkest ink (black) to just under the paper (white).
// Returns the crop and its corner in the image.
struct BandCrop {
  Image image;
  int left = 0;
  int top = 0;
};

// The lines of a band: ranges [top, bottom) of its rows, measured along
// `slope` (pixels down per pixel right from the band's left edge), so that
// the row of pixel (x, y) is y - round(slope * (x - left)).
struct BandLines {
  std::vector<std::pair<int, int>> rows;
  double slope = 0;
  int left = 0;
  int row_of(int x, int y) const {
    return y - static_cast<int>(std::lround(slope * (x - left)));
  }
  // Whether pixel (x, y) lies on line `k`; on the only one, every pixel does.
  bool holds(std::size_t k, int x, int y) const {
    if (rows.size() < 2) return true;
    const int r = row_of(x, y);
    return r >= rows[k].first && r < rows[k].second;
  }
};

// Lines of a band are cut in the middle of the rows free of ink between
// them (the band's cells bridge a gap of one cell row), the rows taken
// along the slope, within a degree either way, that leaves most rows free
// of ink: a slightly turned scan's lines run aslant. A cut is made only
// where both sides hold a line's height of ink, so a tonos apart from its
// letter or a dot of a sign never makes a line.
constexpr int kMinLineRows = 2 * kMinBandHeight;
// Rows with no more ink pixels than this are free of ink (a scanner's grain).
constexpr int kEmptyRowInk = 2;
constexpr int kSlopeSteps = 24;         // each way: three degrees
constexpr double kSlopeStep = 0.0022;   // an eighth of a degree

BandLines line_rows(const PageInk& page, const InkBand& band) {
  const int y0 = static_cast<int>(band.box.y0);
  const int y1 = static_cast<int>(band.box.y1);
  const int x0 = static_cast<int>(band.box.x0);
  const int x1 = static_cast<int>(band.box.x1);
  BandLines best{{{y0, y1}}, 0, x0};
  if (y1 - y0 < 2 * kMinLineRows) return best;
  const int reach = static_cast<int>(std::ceil(kSlopeSteps * kSlopeStep * (x1 - x0))) + 1;
  const int base = y0 - reach;
  const int span = y1 - y0 + 2 * reach;
  std::size_t best_empty = 0;
  for (int step = -kSlopeSteps; step <= kSlopeSteps; ++step) {
    BandLines lines{{}, step * kSlopeStep, x0};
    std::vector<int> profile(static_cast<std::size_t>(span), 0);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (page.free_ink(page.at(x, y))) ++profile[lines.row_of(x, y) - base];
      }
    }
    int first = 0;
    while (first < span && profile[first] <= kEmptyRowInk) ++first;
    int last = span - 1;
    while (last > first && profile[last] <= kEmptyRowInk) --last;
    lines.rows.emplace_back(base + first, base + last + 1);
    std::size_t empty = 0;
    int i = first;
    while (i <= last) {
      if (profile[i] > kEmptyRowInk) {
        ++i;
        continue;
      }
      const int gap_start = i;
      while (i <= last && profile[i] <= kEmptyRowInk) ++i;
      empty += static_cast<std::size_t>(i - gap_start);
      const int cut = base + (gap_start + i) / 2;
      if (cut - lines.rows.back().first >= kMinLineRows &&
          base + last + 1 - cut >= kMinLineRows) {
        lines.rows.back().second = cut;
        lines.rows.emplace_back(cut, base + last + 1);
      }
    }
    // The straight rows unless a slope parts more lines, or as many with
    // more rows free.
    if (lines.rows.size() > best.rows.size() ||
        (lines.rows.size() == best.rows.size() && lines.rows.size() > 1 && empty > best_empty)) {
      best = std::move(lines);
      best_empty = empty;
    }
  }
  return best;
}

// Pixels outside `lines.rows[line]` are paper in the crop when the band
// holds several lines.
BandCrop prepare_crop(const PageInk& page, const InkBand& band, const BandLines& lines,
                      std::size_t line) {
  const int height = static_cast<int>(band.box.y1 - band.box.y0);
  const int margin = std::clamp(height / 2, kMinCropMargin, kMaxCropMargin);
  const int left = std::max(0, static_cast<int>(band.box.x0) - margin);
  const int top = std::max(0, static_cast<int>(band.box.y0) - margin);
  const int right = std::min(page.width, static_cast<int>(band.box.x1) + margin);
  const int bottom = std::min(page.height, static_cast<int>(band.box.y1) + margin);
  // The darkest ink of the band, past its darkest few pixels (noise).
  LevelHistogram histogram{};
  std::size_t total = 0;
  for (int y = static_cast<int>(band.box.y0); y < static_cast<int>(band.box.y1); ++y) {
    for (int x = static_cast<int>(band.box.x0); x < static_cast<int>(band.box.x1); ++x) {
      const std::size_t i = page.at(x, y);
      if (!page.free_ink(i) || !lines.holds(line, x, y)) continue;
      ++histogram[page.grey[i]];
      ++total;
    }
  }
  const int lo = level_at(histogram, total, kDarkestInkShare);
  const int hi = std::max(lo + 8, page.paper - INK_CONTRAST / 2);
  BandCrop crop{Image(right - left, bottom - top, Image::Format::Grey, 255), left, top};
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* out = crop.image.row(y - top);
    for (int x = left; x < right; ++x) {
      const std::size_t i = page.at(x, y);
      if (page.covered[i] || page.rule[i]) continue;  // paper already
      if (!lines.holds(line, x, y)) continue;  // another line's ink
      const int v = page.grey[i];
      const int stretched = v <= lo ? 0 : v >= hi ? 255 : (v - lo) * 255 / (hi - lo);
      out[x - left] = static_cast<std::uint8_t>(stretched);
    }
  }
  return crop;
}

bool holds_alnum(const std::string& text) {
  for (const char32_t c : text::to_u32(text)) {
    if (text::is_alnum(c)) return true;
  }
  return false;
}

// A word of currency signs alone: the "€" that the engine reads as a word of
// its own after an amount, which the amount's value takes in. Other words
// without a letter or a digit are a rule's or a speck's noise.
bool currency_signs(const std::string& text) {
  const std::u32string u = text::to_u32(text);
  return !u.empty() && std::all_of(u.begin(), u.end(), [](char32_t c) {
    return text::general_category(c) == "Sc";
  });
}

Box word_box(const OcrWord& w) { return Box{w.left, w.top, w.left + w.width, w.top + w.height}; }

double overlap_area(const Box& a, const Box& b) {
  const double w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
  const double h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
  return w > 0 && h > 0 ? w * h : 0.0;
}

bool duplicates(const OcrWord& fresh, std::span<const OcrWord> words) {
  const Box b = word_box(fresh);
  const double area = std::max(1.0, fresh.width * fresh.height);
  for (const OcrWord& w : words) {
    const double own = std::max(1.0, w.width * w.height);
    if (overlap_area(b, word_box(w)) > kDuplicateOverlap * std::min(area, own)) return true;
  }
  return false;
}

// Whether a band's ink is shaped as a line of text. Its strokes are taken
// as connected pieces of ink (corners touching); a piece of a glyph's size
// and shape is a glyph: as tall as small print to a large heading, no more
// than a few times as wide as tall unless stems cross it as a word whose
// letters run together, and no solid blot. Glyphs stand in a line when each
// follows the last along the band, no further than a wide word space from
// it, of a like height, its foot, head or middle at the last one's level.
// Such a line is text when enough of its glyphs stand with their feet on one
// straight baseline (within a few degrees of the page's rows): print keeps
// its baseline, while the letters set round a stamp's rings climb and fall
// along the curve, and a signature is a few long strokes, no glyphs. Ink
// with little of it in a drawing's long strokes (rings, a pen's
// loops, a rule's pieces) is text too, with or without a line standing out
// in it: print too faint to keep its letters whole breaks into pieces that
// no longer keep their spacing.
struct Glyph {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;  // exclusive
  int y1 = 0;  // exclusive
  int units = 1;  // letters it holds (letters run together count apart)
  int height() const { return y1 - y0; }
  int width() const { return x1 - x0; }
};

// The least and most height of a glyph, in pixels: the capital of 4 pt
// print at 200 dpi, and a heading of some 28 pt.
constexpr int kMinGlyphHeight = 8;
constexpr int kMaxGlyphHeight = 80;
// The least ink of a glyph, in pixels (a tonos, a dot or a comma is less).
constexpr int kMinGlyphInk = 16;
// A piece wider than this many heights is a glyph only when stems cross it.
constexpr double kMaxGlyphAspect = 2.5;
// Where a stem stands in a piece: a column whose ink spans this share of its
// height; a word of letters run together holds at least kMinStemShare of
// such columns, a pen's long stroke none.
constexpr double kStemExtent = 0.7;
constexpr double kMinStemShare = 0.15;
// A piece filled beyond this share of its box is a blot.
constexpr double kMaxGlyphFill = 0.8;
// Neighbours along a line: the gap from one glyph to the next at most this
// many heights (a wide word space), their heights within this ratio, and the
// level of their feet, heads or middles within this share of the taller.
constexpr double kMaxGlyphGap = 2.5;
constexpr double kMaxHeightRatio = 2.2;
constexpr double kLevelShare = 0.3;
// A line of text: at least kMinLineGlyphs letters with their feet within
// kBaselineShare of the line's middle height (and kMinBaselineSlack pixels)
// of one straight baseline, at least kMinBaselineShare of the line's
// letters, the baseline within kMaxBaselineSlope of the rows.
constexpr int kMinLineGlyphs = 4;
constexpr double kBaselineShare = 0.1;
constexpr double kMinBaselineSlack = 1.5;
constexpr double kMinBaselineShare = 0.6;
constexpr double kMaxBaselineSlope = 0.09;  // five degrees
// Ink with no line standing out in it, at most this share of it in a
// drawing's strokes: print too faint or too broken to keep its letters
// whole, which is still print.
constexpr double kMaxStrokeShare = 0.25;

// The pieces of a band's ink: its glyphs, and how much of its ink (in
// pixels) lies in a drawing's strokes, and in all.
struct BandPieces {
  std::vector<Glyph> glyphs;
  std::size_t ink = 0;
  std::size_t stroke_ink = 0;
};

BandPieces pieces_of(const PageInk& page, const Box& box) {
  const int bx0 = static_cast<int>(box.x0);
  const int by0 = static_cast<int>(box.y0);
  const int bw = static_cast<int>(box.x1) - bx0;
  const int bh = static_cast<int>(box.y1) - by0;
  BandPieces out;
  if (bw <= 0 || bh <= 0) return out;
  const auto free_at = [&](int x, int y) { return page.free_ink(page.at(bx0 + x, by0 + y)); };
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(bw) * bh, 0);
  std::vector<int> stack;
  std::vector<int> pixels;
  for (int start = 0; start < bw * bh; ++start) {
    if (seen[start] || !free_at(start % bw, start / bw)) continue;
    seen[start] = 1;
    stack.assign(1, start);
    pixels.clear();
    int x0 = bw, y0 = bh, x1 = -1, y1 = -1;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      pixels.push_back(i);
      const int x = i % bw;
      const int y = i / bw;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int xx = x + dx;
          const int yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= bw || yy >= bh) continue;
          const int j = yy * bw + xx;
          if (seen[j] || !free_at(xx, yy)) continue;
          seen[j] = 1;
          stack.push_back(j);
        }
      }
    }
    out.ink += pixels.size();
    Glyph g{bx0 + x0, by0 + y0, bx0 + x1 + 1, by0 + y1 + 1, 1};
    const int h = g.height();
    const int w = g.width();
    const auto stroke = [&] { out.stroke_ink += pixels.size(); };
    if (h > kMaxGlyphHeight || (w > kMaxGlyphHeight && h < kMinGlyphHeight)) {
      stroke();  // a ring, a loop of a pen, a rule's piece
      continue;
    }
    if (static_cast<int>(pixels.size()) < kMinGlyphInk || h < kMinGlyphHeight) continue;
    if (static_cast<double>(pixels.size()) > kMaxGlyphFill * w * h) {
      stroke();  // a blot
      continue;
    }
    if (w > kMaxGlyphAspect * h) {
      // Letters run together show their stems; a pen's stroke does not.
      std::vector<int> top(static_cast<std::size_t>(w), h);
      std::vector<int> bottom(static_cast<std::size_t>(w), -1);
      for (const int i : pixels) {
        const int c = i % bw - x0;
        const int r = i / bw - y0;
        top[c] = std::min(top[c], r);
        bottom[c] = std::max(bottom[c], r);
      }
      int stems = 0;
      for (int c = 0; c < w; ++c) {
        if (bottom[c] >= 0 && bottom[c] - top[c] + 1 >= kStemExtent * h) ++stems;
      }
      if (stems < kMinStemShare * w) {
        stroke();
        continue;
      }
      g.units = std::max(1, static_cast<int>(std::lround(static_cast<double>(w) / h)));
    }
    out.glyphs.push_back(g);
  }
  return out;
}

bool near_level(int a, int b, double slack) { return std::abs(a - b) <= slack; }

// Whether glyph `b` may follow glyph `a` along one line.
bool neighbours(const Glyph& a, const Glyph& b) {
  const int tall = std::max(a.height(), b.height());
  const int short_one = std::min(a.height(), b.height());
  if (tall > kMaxHeightRatio * short_one) return false;
  const int gap = b.x0 - a.x1;
  if (gap > kMaxGlyphGap * tall || b.x1 <= a.x1) return false;
  // Overlapping along the row by more than half the narrower: stacked, not
  // side by side.
  if (-gap > std::min(a.width(), b.width()) / 2) return false;
  const double slack = kLevelShare * tall;
  return near_level(a.y1, b.y1, slack) || near_level(a.y0, b.y0, slack) ||
         near_level(a.y0 + a.y1, b.y0 + b.y1, 2 * slack);
}

// Whether the glyphs of one line (in order along it) stand on a straight
// baseline: the line through the feet of two of them (a least-squares line
// refitted to those within reach of it) holding enough of the letters.
bool on_baseline(const std::vector<Glyph>& line) {
  int units = 0;
  std::vector<int> heights;
  for (const Glyph& g : line) {
    units += g.units;
    heights.push_back(g.height());
  }
  if (units < kMinLineGlyphs) return false;
  std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
  const double slack = std::max(kMinBaselineSlack, kBaselineShare * heights[heights.size() / 2]);
  const auto foot_x = [](const Glyph& g) { return (g.x0 + g.x1) / 2.0; };
  const auto foot_y = [](const Glyph& g) { return static_cast<double>(g.y1); };
  const auto held = [&](double slope, double at, std::vector<std::size_t>* which) {
    int count = 0;
    for (std::size_t k = 0; k < line.size(); ++k) {
      if (std::abs(foot_y(line[k]) - (at + slope * foot_x(line[k]))) > slack) continue;
      count += line[k].units;
      if (which) which->push_back(k);
    }
    return count;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    for (std::size_t j = i + 1; j < std::min(line.size(), i + 9); ++j) {
      const double dx = foot_x(line[j]) - foot_x(line[i]);
      if (dx <= 0) continue;
      const double slope = (foot_y(line[j]) - foot_y(line[i])) / dx;
      if (std::abs(slope) > kMaxBaselineSlope) continue;
      std::vector<std::size_t> which;
      held(slope, foot_y(line[i]) - slope * foot_x(line[i]), &which);
      if (which.size() < 2) continue;
      // The least-squares line of the feet held.
      double sx = 0, sy = 0, sxx = 0, sxy = 0;
      for (const std::size_t k : which) {
        const double x = foot_x(line[k]);
        const double y = foot_y(line[k]);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
      }
      const double n = static_cast<double>(which.size());
      const double det = n * sxx - sx * sx;
      const double fit_slope = det > 0 ? (n * sxy - sx * sy) / det : 0.0;
      if (std::abs(fit_slope) > kMaxBaselineSlope) continue;
      const double fit_at = (sy - fit_slope * sx) / n;
      const int on = held(fit_slope, fit_at, nullptr);
      if (on >= kMinLineGlyphs && on >= kMinBaselineShare * units) return true;
    }
  }
  return false;
}

bool text_shaped(const PageInk& page, const InkBand& band) {
  BandPieces pieces = pieces_of(page, band.box);
  std::vector<Glyph>& glyphs = pieces.glyphs;
  std::sort(glyphs.begin(), glyphs.end(),
            [](const Glyph& a, const Glyph& b) { return a.x0 < b.x0; });
  // Lines: each glyph follows the nearest glyph before it that it may
  // follow, whose line it joins; a glyph that follows none begins a line.
  std::vector<std::vector<Glyph>> lines;
  for (const Glyph& g : glyphs) {
    std::vector<Glyph>* best = nullptr;
    int best_gap = 0;
    for (std::vector<Glyph>& line : lines) {
      const Glyph& last = line.back();
      if (!neighbours(last, g)) continue;
      const int gap = std::abs(g.x0 - last.x1) + std::abs(g.y1 - last.y1);
      if (!best || gap < best_gap) {
        best = &line;
        best_gap = gap;
      }
    }
    if (best) {
      best->push_back(g);
    } else {
      lines.push_back({g});
    }
  }
  return std::any_of(lines.begin(), lines.end(), on_baseline) ||
         pieces.stroke_ink <= kMaxStrokeShare * pieces.ink;
}

// Marks as covered the free ink that touches the top or bottom edge of the
// paint box `box` (in the two rows just outside it, over its columns and
// one more on each side: a scan's blur may leave a light row between the
// paint and the cut ink) and lies wholly within SLIVER_ROWS rows beyond
// that edge and SLIVER_ROWS columns beside the box. A piece that reaches
// further is left as it is.
void cover_paint_slivers(PageInk& page, const Box& box) {
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)) - 1);
  const int x1 = std::min(page.width, static_cast<int>(std::ceil(box.x1)) + 1);
  const int top = static_cast<int>(std::floor(box.y0));
  const int bottom = static_cast<int>(std::ceil(box.y1));
  if (x1 <= x0 || bottom <= top) return;
  const int left = x0 - SLIVER_ROWS;
  const int span = x1 - x0 + 2 * SLIVER_ROWS;
  std::vector<std::size_t> piece;
  std::vector<std::size_t> stack;
  std::vector<std::uint8_t> seen;
  // The edge whose outside rows are `near` and `next`, a sliver held within
  // rows `first` to `last` (inclusive).
  const auto edge = [&](int near, int next, int first, int last) {
    first = std::max(0, first);
    last = std::min(page.height - 1, last);
    if (last < first) return;
    seen.assign(static_cast<std::size_t>(last - first + 1) * span, 0);
    const auto inside = [&](int x, int y) {
      return y >= first && y <= last && x >= left && x < left + span;
    };
    const auto local = [&](int x, int y) {
      return static_cast<std::size_t>(y - first) * span + (x - left);
    };
    // Whether the piece from (sx, sy) stays inside the window; its pixels
    // are gathered in `piece`.
    const auto sliver_from = [&](int sx, int sy) {
      piece.clear();
      stack.assign(1, page.at(sx, sy));
      seen[local(sx, sy)] = 1;
      bool sliver = true;
      while (!stack.empty()) {
        const std::size_t i = stack.back();
        stack.pop_back();
        piece.push_back(i);
        const int x = static_cast<int>(i % page.width);
        const int y = static_cast<int>(i / page.width);
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int xx = x + dx;
            const int yy = y + dy;
            if (xx < 0 || yy < 0 || xx >= page.width || yy >= page.height) continue;
            if (!page.free_ink(page.at(xx, yy))) continue;
            if (!inside(xx, yy)) {
              sliver = false;  // the piece reaches further than a sliver
              continue;
            }
            if (seen[local(xx, yy)]) continue;
            seen[local(xx, yy)] = 1;
            stack.push_back(page.at(xx, yy));
          }
        }
      }
      return sliver;
    };
    for (const int sy : {near, next}) {
      if (sy < first || sy > last) continue;
      for (int sx = x0; sx < x1; ++sx) {
        if (!page.free_ink(page.at(sx, sy)) || seen[local(sx, sy)]) continue;
        if (!sliver_from(sx, sy)) continue;
        for (const std::size_t i : piece) page.covered[i] = 1;
      }
    }
  };
  edge(top - 1, top - 2, top - SLIVER_ROWS, top - 1);
  edge(bottom, bottom + 1, bottom, bottom + SLIVER_ROWS - 1);
}

}  // namespace

bool kept_reread_word(const TsvRow& row) {
  return row.conf >= MIN_REREAD_CONFIDENCE && (holds_alnum(row.text) || currency_signs(row.text));
}

std::vector<InkBand> unread_bands(const Image& image, std::span<const OcrWord> words) {
  return bands_of(measure_page(image, words));
}

std::vector<InkBand> ink_left_unread(const Image& image, std::span<const OcrWord> words,
                                     std::span<const Box> paint) {
  PageInk page = measure_page(image, words, true);
  for (const Box& box : paint) cover_paint_slivers(page, box);
  std::vector<InkBand> bands = bands_of(page);
  std::erase_if(bands, [&](const InkBand& b) {
    return b.ink_cells < UNREAD_MIN_CELLS || !text_shaped(page, b);
  });
  return bands;
}

BandReader engine_band_reader(std::string_view lang) {
  return [lang = std::string(lang)](const Image& crop, PageSegMode psm) {
    return ocr_table(crop, lang, psm, DEFAULT_DPI);
  };
}

namespace {

// One reading of the bands of `words` whose boxes are not among `skip`; the
// boxes read are added to `done`.
std::vector<OcrWord> read_round(const Image& image, std::vector<OcrWord> words,
                                const BandReader& read, std::span<const Box> skip,
                                std::vector<Box>& done) {
  const PageInk page = measure_page(image, words);
  std::vector<InkBand> bands = bands_of(page);
  std::erase_if(bands, [&](const InkBand& b) {
    return std::find(skip.begin(), skip.end(), b.box) != skip.end();
  });
  if (bands.empty()) return words;
  if (bands.size() > MAX_BANDS_PER_PAGE) {
    std::stable_sort(bands.begin(), bands.end(), [](const InkBand& a, const InkBand& b) {
      return a.ink_cells > b.ink_cells;
    });
    bands.resize(MAX_BANDS_PER_PAGE);
    std::stable_sort(bands.begin(), bands.end(),
                     [](const InkBand& a, const InkBand& b) { return a.box.y0 < b.box.y0; });
  }

  // The lines of the words as read, and the first block number free.
  std::map<LineKey, Box> lines;
  int next_block = 0;
  for (const OcrWord& w : words) {
    const Box b = word_box(w);
    auto [it, added] = lines.emplace(w.line_key, b);
    if (!added) {
      it->second = Box{std::min(it->second.x0, b.x0), std::min(it->second.y0, b.y0),
                       std::max(it->second.x1, b.x1), std::max(it->second.y1, b.y1)};
    }
    next_block = std::max(next_block, std::get<0>(w.line_key) + 1);
  }
  const int first_new_block = next_block;

  for (const InkBand& band : bands) {
    check_cancelled();
    done.push_back(band.box);
    // A band judged one line may hold two lines set close (a paragraph's
    // faint lines): each is read on a crop of its own, as its own line of
    // the band's block, in order, so that a value running on to the next
    // line is seen across the break.
    const BandLines band_lines = line_rows(page, band);
    std::vector<OcrWord> fresh;
    int line_offset = 0;
    for (std::size_t k = 0; k < band_lines.rows.size(); ++k) {
      InkBand piece = band;
      bool several_lines = band.several_lines;
      if (band_lines.rows.size() > 1) {
        // The line's box, ink-tight.
        int x0 = page.width, y0 = page.height, x1 = -1, y1 = -1;
        for (int y = static_cast<int>(band.box.y0); y < static_cast<int>(band.box.y1); ++y) {
          for (int x = static_cast<int>(band.box.x0); x < static_cast<int>(band.box.x1); ++x) {
            if (!page.free_ink(page.at(x, y)) || !band_lines.holds(k, x, y)) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x + 1);
            y1 = std::max(y1, y + 1);
          }
        }
        if (x1 < 0) continue;
        piece.box = Box{static_cast<double>(x0), static_cast<double>(y0),
                        static_cast<double>(x1), static_cast<double>(y1)};
        several_lines = band_lines.rows[k].second - band_lines.rows[k].first > kSingleLineMax;
      }
      const BandCrop crop = prepare_crop(page, piece, band_lines, k);
      std::vector<TsvRow> rows =
          read(crop.image, several_lines ? PageSegMode::SingleBlock : PageSegMode::SingleLine);
      std::erase_if(rows, [](const TsvRow& r) {
        return !kept_reread_word(r);
      });
      int last_line = 0;
      for (OcrWord& w : words_from_table(rows)) {
        w.left += crop.left;
        w.top += crop.top;
        for (Box& g : w.glyphs) {
          g.x0 += crop.left;
          g.x1 += crop.left;
          g.y0 += crop.top;
          g.y1 += crop.top;
        }
        // The band's lines follow one another in its block.
        last_line = std::max(last_line, std::get<2>(w.line_key));
        w.line_key = LineKey{std::get<0>(w.line_key), std::get<1>(w.line_key),
                             std::get<2>(w.line_key) + line_offset};
        fresh.push_back(std::move(w));
      }
      line_offset += last_line;
    }
    const int block = next_block++;
    for (OcrWord& w : fresh) {
      if (duplicates(w, words)) continue;
      // The line of the page on whose level the word stands, if any: the
      // nearest by vertical centre among those whose span holds its centre.
      const double centre = w.top + w.height / 2;
      std::optional<LineKey> level;
      double best = 0;
      for (const auto& [key, box] : lines) {
        const double line_height = box.y1 - box.y0;
        if (centre < box.y0 || centre > box.y1 || w.height > 2 * line_height ||
            2 * w.height < line_height) {
          continue;
        }
        const double distance = std::abs((box.y0 + box.y1) / 2 - centre);
        if (!level || distance < best) {
          level = key;
          best = distance;
        }
      }
      std::size_t at = words.size();
      if (level) {
        w.line_key = *level;
        std::optional<std::size_t> first;
        std::optional<std::size_t> after;
        for (std::size_t i = 0; i < words.size(); ++i) {
          if (words[i].line_key != *level) continue;
          if (!first) first = i;
          if (words[i].left <= w.left) after = i;
        }
        at = after ? *after + 1 : *first;
      } else {
        w.line_key = LineKey{block, std::get<1>(w.line_key), std::get<2>(w.line_key)};
        // After the band's words placed so far, before the first word as
        // read that starts below the band's top.
        bool placed = false;
        for (std::size_t i = 0; i < words.size(); ++i) {
          const int word_block = std::get<0>(words[i].line_key);
          if (word_block == block) {
            at = i + 1;
            placed = true;
          } else if (!placed && word_block < first_new_block && words[i].top > band.box.y0) {
            at = i;
            break;
          }
        }
      }
      // The word's line, as the later bands' words see it: the cells of a
      // table's row, read band by band, make one line.
      const Box b = word_box(w);
      auto [line, added] = lines.emplace(w.line_key, b);
      if (!added) {
        line->second = Box{std::min(line->second.x0, b.x0), std::min(line->second.y0, b.y0),
                           std::max(line->second.x1, b.x1), std::max(line->second.y1, b.y1)};
      }
      words.insert(words.begin() + static_cast<std::ptrdiff_t>(at), std::move(w));
    }
  }
  return words;
}

}  // namespace

std::vector<OcrWord> reread_unread_ink(const Image& image, std::vector<OcrWord> words,
                                       const BandReader& read) {
  std::vector<Box> first;
  const std::size_t before = words.size();
  words = read_round(image, std::move(words), read, {}, first);
  // A block read of several bands' lines may leave a line of them; what
  // the first reading changed is read once more, line by line where it is
  // one, and a band it read to no avail is not read again.
  if (words.size() == before) return words;
  std::vector<Box> second;
  return read_round(image, std::move(words), read, first, second);
}

namespace {

// How much taller than the page's usual word the symbols of a word of a
// merged reading are: two lines set close give symbols of about twice a
// line's height, where large print's symbols stand on one line.
constexpr double kMergedHeightShare = 1.9;
// A word of a fresh reading is a line's word when no taller than this share
// of the page's usual word.
constexpr double kLineHeightShare = 1.6;
// Fewest words of two characters or more that make the page's usual height.
constexpr std::size_t kMinMeasuredWords = 8;
// The margin around a merged line's crop.
constexpr int kMergedMargin = 4;

std::size_t alnum_count(const std::string& text) { return text::alnum_count(text::to_u32(text)); }

Box union_of(const Box& a, const Box& b) {
  return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
             std::max(a.y1, b.y1)};
}

// A merged line's crop may hold the rules of the box its words stand in (a
// shaded cell's frame): dark runs along a row longer than kRuleRun and
// kRuleRowHeights usual heights, or along a column longer than
// kRuleColumnHeights usual heights, which no stroke of a letter of the
// usual height makes. They and the pixel beside them on each side are
// turned to paper in `crop` (8-bit grey); returns whether any was.
constexpr double kRuleRowHeights = 3.0;
constexpr double kRuleColumnHeights = 1.6;

bool rules_to_paper(Image& crop, std::uint8_t level, double usual) {
  const int w = crop.width();
  const int h = crop.height();
  std::vector<std::uint8_t> rule(static_cast<std::size_t>(w) * h, 0);
  const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * w + x; };
  const int row_run = std::max(kRuleRun, static_cast<int>(std::ceil(kRuleRowHeights * usual)));
  const int column_run = static_cast<int>(std::ceil(kRuleColumnHeights * usual));
  bool any = false;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w;) {
      if (crop.at(x, y) >= level) {
        ++x;
        continue;
      }
      int end = x;
      while (end < w && crop.at(end, y) < level) ++end;
      if (end - x > row_run) {
        any = true;
        for (int k = x; k < end; ++k) {
          for (int dy = -1; dy <= 1; ++dy) {
            if (y + dy >= 0 && y + dy < h) rule[at(k, y + dy)] = 1;
          }
        }
      }
      x = end;
    }
  }
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h;) {
      if (crop.at(x, y) >= level) {
        ++y;
        continue;
      }
      int end = y;
      while (end < h && crop.at(x, end) < level) ++end;
      if (end - y > column_run) {
        any = true;
        for (int k = y; k < end; ++k) {
          for (int dx = -1; dx <= 1; ++dx) {
            if (x + dx >= 0 && x + dx < w) rule[at(x + dx, k)] = 1;
          }
        }
      }
      y = end;
    }
  }
  if (!any) return false;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (rule[at(x, y)]) crop.at(x, y) = 255;
    }
  }
  return true;
}

}  // namespace

std::vector<OcrWord> reread_merged_lines(const Image& image, std::vector<OcrWord> words,
                                         const BandReader& read) {
  std::vector<double> heights;
  int next_block = 0;
  for (const OcrWord& w : words) {
    if (alnum_count(w.text) >= 2) heights.push_back(w.height);
    next_block = std::max(next_block, std::get<0>(w.line_key) + 1);
  }
  if (heights.size() < kMinMeasuredWords) return words;
  std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2),
                   heights.end());
  const double usual = heights[heights.size() / 2];
  // The median height of a word's symbols, or its box's where it has none.
  const auto symbol_height = [](const OcrWord& w) {
    if (w.glyphs.empty()) return w.height;
    std::vector<double> h;
    for (const Box& g : w.glyphs) h.push_back(g.y1 - g.y0);
    std::nth_element(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(h.size() / 2), h.end());
    return h[h.size() / 2];
  };
  const auto tall = [&](const OcrWord& w) {
    return symbol_height(w) >= kMergedHeightShare * usual;
  };

  // The lines that hold two tall words or more, one of them of two letters
  // or figures at least (not a rule read as "|" twice), in reading order.
  std::vector<LineKey> merged;
  {
    std::map<LineKey, std::pair<int, bool>> count;
    for (const OcrWord& w : words) {
      if (!tall(w)) continue;
      auto& [n, lettered] = count[w.line_key];
      const bool was = n >= 2 && lettered;
      ++n;
      lettered = lettered || alnum_count(w.text) >= 2;
      if (!was && n >= 2 && lettered) merged.push_back(w.line_key);
    }
  }
  // Light print on a dark ground was read on the ground's crop turned
  // over (dark_ground): its letters stand tall in their band, but a reading
  // of the page's pixels there gives nothing of them, so its words are
  // neither a merged line nor taken with one beside them.
  std::vector<Box> grounds;
  if (!merged.empty()) {
    for (const dark_ground::DarkGround& g : dark_ground::dark_grounds(image)) grounds.push_back(g.box);
  }
  const auto on_ground = [&](const OcrWord& w) {
    const double cx = w.left + w.width / 2;
    const double cy = w.top + w.height / 2;
    return std::any_of(grounds.begin(), grounds.end(), [&](const Box& b) {
      return cx >= b.x0 && cx < b.x1 && cy >= b.y0 && cy < b.y1;
    });
  };
  std::optional<std::uint8_t> dark_level;
  for (const LineKey& key : merged) {
    check_cancelled();
    std::optional<Box> box;
    for (const OcrWord& w : words) {
      if (w.line_key == key && tall(w) && !on_ground(w)) {
        box = box ? union_of(*box, word_box(w)) : word_box(w);
      }
    }
    if (!box) continue;
    // The words the merged reading overlaps go with it (a piece of one of
    // the two lines that the page read apart), and so do the words beside
    // it at its height, a blank of a usual word's height away at most (the
    // rest of a name that the page read at its own height).
    std::vector<bool> taken(words.size(), false);
    Box crop_box = *box;
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t i = 0; i < words.size(); ++i) {
        if (taken[i] || on_ground(words[i])) continue;
        const Box b = word_box(words[i]);
        const double centre = (b.y0 + b.y1) / 2;
        const double gap = std::max(b.x0 - crop_box.x1, crop_box.x0 - b.x1);
        const bool beside = centre > crop_box.y0 && centre < crop_box.y1 && gap <= usual;
        // A word within the crop's margin above or below would be cut by
        // the crop's edge, its sliver read as a tall word: it goes with it.
        const Box padded{crop_box.x0, crop_box.y0 - kMergedMargin, crop_box.x1,
                         crop_box.y1 + kMergedMargin};
        if ((words[i].line_key == key && tall(words[i])) || overlap_area(padded, b) > 0 || beside) {
          taken[i] = true;
          crop_box = union_of(crop_box, b);
          grew = true;
        }
      }
    }
    std::vector<std::size_t> replaced;
    std::size_t old_alnums = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (!taken[i]) continue;
      replaced.push_back(i);
      old_alnums += alnum_count(words[i].text);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(crop_box.x0)) - kMergedMargin);
    const int y0 = std::max(0, static_cast<int>(std::floor(crop_box.y0)) - kMergedMargin);
    const int x1 = std::min(image.width(), static_cast<int>(std::ceil(crop_box.x1)) + kMergedMargin);
    const int y1 = std::min(image.height(), static_cast<int>(std::ceil(crop_box.y1)) + kMergedMargin);
    if (x1 - x0 < 8 || y1 - y0 < 8) continue;
    // Taken only as lines of the usual height, two of them at least, that
    // hold three quarters of the letters and figures of the page's reading
    // at least (a garbled reading holds letters of noise).
    const auto reading = [&](const Image& crop, std::size_t least_lines,
                             std::size_t most_lines) -> std::optional<std::vector<OcrWord>> {
      std::vector<TsvRow> rows = read(crop, PageSegMode::SingleBlock);
      std::erase_if(rows, [](const TsvRow& r) {
        return !kept_reread_word(r);
      });
      std::vector<OcrWord> fresh = words_from_table(rows);
      std::map<LineKey, int> lines;
      std::size_t fresh_alnums = 0;
      bool usual_height = true;
      for (const OcrWord& w : fresh) {
        ++lines[w.line_key];
        fresh_alnums += alnum_count(w.text);
        if (alnum_count(w.text) > 0 && symbol_height(w) > kLineHeightShare * usual) usual_height = false;
      }
      if (lines.size() < least_lines || lines.size() > most_lines || !usual_height ||
          4 * fresh_alnums < 3 * old_alnums) {
        return std::nullopt;
      }
      return fresh;
    };
    std::optional<std::vector<OcrWord>> fresh = reading(image.crop(x0, y0, x1, y1), 2, std::numeric_limits<std::size_t>::max());
    // A line whose words took in the rules of the box they stand in (a
    // shaded cell's frame read into the glyphs of its amount as large
    // letters, "πι" for "214,50"), its crop holding no other line's words,
    // is read again with the rules turned to paper; one line of the usual
    // height read there takes the tall words' place on their line.
    bool one_line = false;
    if (!fresh && std::all_of(replaced.begin(), replaced.end(),
                              [&](std::size_t i) { return words[i].line_key == key; })) {
      if (!dark_level) dark_level = page_dark_level(image);
      Image ruled = image.crop(x0, y0, x1, y1).to_grey();
      if (rules_to_paper(ruled, *dark_level, usual)) {
        fresh = reading(ruled, 1, 1);
        one_line = fresh.has_value();
      }
    }
    if (!fresh) continue;
    const int block = one_line ? 0 : next_block++;
    for (OcrWord& w : *fresh) {
      w.left += x0;
      w.top += y0;
      for (Box& g : w.glyphs) g = Box{g.x0 + x0, g.y0 + y0, g.x1 + x0, g.y1 + y0};
      w.line_key = one_line ? key
                            : LineKey{block, std::get<1>(w.line_key), std::get<2>(w.line_key)};
    }
    std::vector<OcrWord> out;
    out.reserve(words.size() + fresh->size());
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (i == replaced.front()) out.insert(out.end(), fresh->begin(), fresh->end());
      if (std::find(replaced.begin(), replaced.end(), i) == replaced.end()) out.push_back(words[i]);
    }
    words = std::move(out);
  }
  return words;
}

}  // namespace quorvel::unread_ink
