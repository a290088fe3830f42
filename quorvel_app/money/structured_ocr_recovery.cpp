/*
 * Rereads cells of amount columns that the page's OCR left without a word. Financial scopes give
 * the columns and their row cadence, ink bands on that cadence with no word over them give the
 * missing cells, and views of each cropped cell go through OCR until at least two agree on a value
 * with enough confidence. An agreed reading is appended to the result as words that carry a
 * recovery record; any other cell is listed as pending, and also as visual evidence when its ink
 * looks like a line of glyphs and no confident text contradicts an amount. Boxes are left, top,
 * right, bottom in page pixels, and many tolerances are multiples of the column's median row
 * height.
 */
#include "money/structured_ocr_recovery.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

#include "base/analysis_control.h"
#include "base/regex.h"
#include "base/text.h"
#include "detectors/detector_patterns.h"
#include "money/money_adapter.h"
#include "money/money_scope.h"

namespace quorvel::structured_ocr_recovery {

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// NumPy's median: the middle value, or the mean of the two middle values.
double median(std::vector<double> values) {
  // Taken by value, so the caller's order survives the sort. There must be at least one value.
  const std::size_t n = values.size();
  std::sort(values.begin(), values.end());
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The same over 8-bit levels counted in a histogram of `n` samples.
using Histogram = std::array<long long, 256>;
// `n` must be the number of samples counted and above zero. For levels 10, 10, 200, 200 the two
// middle positions are 1 and 2, which give 10 and 200 and a median of 105.
double median(const Histogram& counts, long long n) {
  // The level of the sample at sorted position `k`.
  const auto level_at = [&](long long k) {
    // Walks up the levels until more than `k` samples have been passed; that level holds the
    // sorted sample `k`, with no need to sort the pixels.
    long long seen = 0;
    for (int v = 0; v < 256; ++v) {
      seen += counts[v];
      if (seen > k) return v;
    }
    return 255;
  };
  if (n % 2 == 1) return level_at(n / 2);
  return (level_at(n / 2 - 1) + level_at(n / 2)) / 2.0;
}

// The ink channel of a crop as the row and glyph measurements read it, as a
// grey image: per pixel the largest level, or 255 minus the smallest when the
// median of the largest levels is below 100 (light ink on a dark ground).
Image ink_channel(const Image& crop) {
  const Image rgb = crop.to_rgb();
  Image channel(rgb.width(), rgb.height(), Image::Format::Grey);
  const std::size_t n = channel.size_bytes();
  std::vector<std::uint8_t> smallest(n);
  Histogram counts{};
  const std::uint8_t* p = rgb.data();
  std::uint8_t* c = channel.data();
  for (std::size_t i = 0; i < n; ++i, p += 3) {
    c[i] = std::max({p[0], p[1], p[2]});
    smallest[i] = std::min({p[0], p[1], p[2]});
    ++counts[c[i]];
  }
  // Either way the ink ends up darker than its ground, so callers can test for ink with a plain
  // less-than. Light ink of 230 on a ground of 20 becomes 25 on 235.
  if (n > 0 && median(counts, static_cast<long long>(n)) < 100) {
    for (std::size_t i = 0; i < n; ++i) c[i] = static_cast<std::uint8_t>(255 - smallest[i]);
  }
  return channel;
}

Histogram histogram(const std::uint8_t* values, std::size_t n) {
  Histogram counts{};
  for (std::size_t i = 0; i < n; ++i) ++counts[values[i]];
  return counts;
}

// Called on accepted readings, whose part lists read_views() has already found not to be empty.
CellBox envelope_of_parts(const std::vector<CellWordPart>& parts) {
  std::vector<LineBox> boxes;
  boxes.reserve(parts.size());
  for (const CellWordPart& p : parts) boxes.push_back(p.box);
  return money::envelope(boxes);
}

// A reading counts as no surer than its weakest word. An empty list gives infinity, which would
// pass a minimum, so callers test for empty parts first.
double lowest_confidence(const std::vector<CellWordPart>& parts) {
  double low = std::numeric_limits<double>::infinity();
  for (const CellWordPart& p : parts) low = std::min(low, p.confidence);
  return low;
}

// Nine or more decimal digits and nothing else.
const Regex& long_digit_run() {
  static const Regex re("\\d{9,}");
  return re;
}

// A percent sign, slash or at sign anywhere, or a unit word of its own.
const Regex& competing_marks() {
  static const Regex re("[%/@]|\\b(?:mm|cm|kg|m2)\\b", kIgnoreCase);
  return re;
}

// A date-like triple: "12/05/2020", "12.05.2020", "2020-5-12".
const Regex& date_shape() {
  static const Regex re("\\d{1,4}[./-]\\d{1,2}[./-]\\d{1,4}");
  return re;
}

// A phone number or a run of nine or more digits: read as such, never an
// amount.
bool phone_or_digit_run(std::u32string_view text) {
  return PHONE_RE().fullmatch(text).has_value() || long_digit_run().fullmatch(text).has_value();
}

}  // namespace

// Fractions are cut off, so {10.9, 5.2, 40.7, 20.1} becomes {10, 5, 40, 20}. The range is checked
// before the casts to int, and the negated condition also turns away NaN, since every comparison
// with it is false.
std::optional<std::array<int, 4>> whole_cell(const Image& image, const CellBox& cell) {
  const double l = std::trunc(cell[0]);
  const double t = std::trunc(cell[1]);
  const double r = std::trunc(cell[2]);
  const double b = std::trunc(cell[3]);
  if (!(0 <= l && l < r && r <= image.width() && 0 <= t && t < b && b <= image.height())) {
    return std::nullopt;
  }
  return std::array<int, 4>{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                            static_cast<int>(b)};
}

// ---------------------------------------------------------------- records and boxes

CellBox word_box(const OcrWord& w) {
  const double left = w.left;
  const double top = w.top;
  return {left, top, left + w.width, top + w.height};
}

// The shared area must exceed a fifth of the smaller box, so a small word inside a large cell
// counts: a 30 by 10 word needs more than 60 square pixels in common with a cell of 100 by 20.
// Measuring against the larger box would ask for 400, more than the word has.
bool overlaps(const CellBox& a, const CellBox& b) {
  const double iw = std::max(0.0, std::min(a[2], b[2]) - std::max(a[0], b[0]));
  const double ih = std::max(0.0, std::min(a[3], b[3]) - std::max(a[1], b[1]));
  const double area_a = (a[2] - a[0]) * (a[3] - a[1]);
  const double area_b = (b[2] - b[0]) * (b[3] - b[1]);
  return iw * ih > 0.2 * std::min(area_a, area_b);
}

// ---------------------------------------------------------------- regions

namespace {

// Lowest on the page means the largest value, as y grows downwards. The list must not be empty.
double lowest_bottom(const std::vector<CellBox>& rows) {
  double v = rows.front()[3];
  for (const CellBox& r : rows) v = std::max(v, r[3]);
  return v;
}

double highest_top(const std::vector<CellBox>& rows) {
  double v = rows.front()[1];
  for (const CellBox& r : rows) v = std::min(v, r[1]);
  return v;
}

}  // namespace

// Groups cells by right edge into columns and turns each column with a steady row spacing into a
// region to search. The region reaches past the known rows, because missing cells may lie above,
// between or below them.
std::vector<RecoveryRegion> column_regions(const CellBox& heading, std::vector<CellBox> rows,
                                           const std::vector<double>& limits) {
  std::vector<RecoveryRegion> result;
  // The clusters grow downwards, and the vertical distance in `joins` is measured from the bottom
  // of what was gathered so far, so the cells must come from top to bottom.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const CellBox& a, const CellBox& b) { return a[1] < b[1]; });

  std::vector<std::vector<CellBox>> clusters;
  for (const CellBox& b : rows) {
    const double h = b[3] - b[1];
    const auto joins = [&](const std::vector<CellBox>& cluster) {
      std::vector<double> rights;
      for (const CellBox& r : cluster) rights.push_back(r[2]);
      // The median of the right edges keeps one ragged cell from moving the column. A cell more
      // than six of its own heights below the cluster starts another one, even under the same
      // edge.
      return std::abs(median(rights) - b[2]) <= 1.5 * h && b[1] - lowest_bottom(cluster) <= 6 * h;
    };
    const auto home = std::find_if(clusters.begin(), clusters.end(), joins);
    if (home == clusters.end()) {
      clusters.push_back({b});
    } else {
      home->push_back(b);
    }
  }

  for (const std::vector<CellBox>& cluster : clusters) {
    // Two cells give a single gap, too little to tell a row spacing from a chance distance.
    if (cluster.size() < 3) continue;
    std::vector<double> heights;
    std::vector<double> centers;
    for (const CellBox& r : cluster) {
      heights.push_back(r[3] - r[1]);
      centers.push_back((r[1] + r[3]) / 2);
    }
    const double h = median(heights);
    // The cells were ordered by their tops, which need not order their centres when heights
    // differ.
    std::sort(centers.begin(), centers.end());
    std::vector<double> gaps;
    for (std::size_t i = 1; i < centers.size(); ++i) {
      const double step = centers[i] - centers[i - 1];
      // A step of at most 0.7 heights lies within one printed row and says nothing about the
      // spacing of rows.
      if (step > 0.7 * h) gaps.push_back(step);
    }
    if (gaps.empty()) continue;
    std::sort(gaps.begin(), gaps.end());
    // A missing cell leaves a gap of two or more rows, so the spacing comes from the smaller half
    // of the gaps. Gaps of 20, 20, 40 and 60 keep the first two and give a cadence of 20, where
    // the median of all four would be 30.
    const std::size_t smaller = std::max<std::size_t>(1, (gaps.size() + 1) / 2);
    const double cadence =
        median(std::vector<double>(gaps.begin(), gaps.begin() + static_cast<long>(smaller)));
    // Rows closer than 0.8 heights would run into each other, and beyond 4 heights the cells
    // hardly form one column.
    if (!(0.8 * h <= cadence && cadence <= 4 * h)) continue;

    double left = cluster.front()[0];
    double right = cluster.front()[2];
    for (const CellBox& r : cluster) {
      left = std::min(left, r[0]);
      right = std::max(right, r[2]);
    }
    // The cells share their right edge, so the larger margin goes to the left, where a value
    // longer than the known ones would reach.
    left -= 0.8 * h;
    right += 0.4 * h;
    const double cluster_top = highest_top(cluster);
    const double cluster_bottom = lowest_bottom(cluster);
    // Another column that ends above this one, under the same heading. The region may then start
    // only one cadence above its own first row; otherwise it would run up through the rows of that
    // column.
    const bool earlier = std::any_of(clusters.begin(), clusters.end(), [&](const auto& other) {
      return other.size() >= 3 && lowest_bottom(other) < cluster_top;
    });
    double top = heading[3] + 0.1 * h;
    if (earlier) top = std::max(top, centers.front() - cadence);
    // Up to three more rows are looked for below the last known one, cut at the nearest limit.
    // With a bottom of 300 and a cadence of 20 the region ends at 360, or at 330 if a limit lies
    // there; a limit at 250 is above the bottom and has no effect.
    double bottom = cluster_bottom + 3 * cadence;
    for (double limit : limits) {
      if (limit > cluster_bottom) bottom = std::min(bottom, limit);
    }
    if (!(right > left && bottom > top)) continue;
    result.push_back(RecoveryRegion{{left, top, right, bottom}, heading, h, cadence, centers});
  }
  return result;
}

std::vector<RecoveryRegion> regions(const std::vector<OcrWord>& words) {
  std::vector<OcrWord> own;
  for (const OcrWord& w : words) {
    // Words from an earlier recovery are left out, so a column is derived from the page's own OCR
    // and not from earlier results of this code.
    if (!w.recovery) own.push_back(w);
  }
  const money::Page page = money::ocr_page(own, 0);
  const std::vector<money::Evidence> evidence = money::gather(page);
  const std::vector<money::FinancialScope> scopes = money::financial_scopes(page, evidence).scopes;

  // Tokens by start offset. The pointers refer into `page`, which must stay alive and unchanged
  // while they are used. The map is ordered, which gives `starts` the sorted order that the binary
  // search needs.
  std::map<std::ptrdiff_t, const money::Token*> token_index;
  for (const money::Line& line : page.lines) {
    for (const money::Token& t : line.tokens) token_index[t.start] = &t;
  }
  std::vector<std::ptrdiff_t> starts;
  starts.reserve(token_index.size());
  for (const auto& entry : token_index) starts.push_back(entry.first);

  // Every token that starts before b and ends after a; of the tokens that
  // start before a only the one right before it is examined.
  const auto span_tokens = [&](std::ptrdiff_t a, std::ptrdiff_t b) {
    const auto at = [&](std::ptrdiff_t v) {
      return std::lower_bound(starts.begin(), starts.end(), v) - starts.begin();
    };
    // One step back, because the token before the first start at or after `a` may reach over it.
    // For tokens 0-5, 6-12 and 13-15 and the span 8-14, the search lands on the third, the step
    // back brings in the second, and both are found.
    const std::ptrdiff_t lo = std::max<std::ptrdiff_t>(0, at(a) - 1);
    const std::ptrdiff_t hi = at(b);
    std::vector<const money::Token*> found;
    for (std::ptrdiff_t i = lo; i < hi; ++i) {
      const money::Token* t = token_index.at(starts[static_cast<std::size_t>(i)]);
      if (t->end > a) found.push_back(t);
    }
    return found;
  };
  const auto envelope_of = [](const std::vector<const money::Token*>& tokens) {
    std::vector<LineBox> boxes;
    for (const money::Token* t : tokens) boxes.push_back(t->box.value());
    return money::envelope(boxes);
  };

  // Cells by heading: both column kinds under one heading form one group, and
  // a cell listed by several scopes counts once.
  struct Group {
    money::Span heading_span;
    CellBox heading{};
    std::vector<std::pair<money::Span, CellBox>> members;
  };
  std::vector<Group> groups;
  for (const money::FinancialScope& scope : scopes) {
    if (scope.kind != "financial_column" && scope.kind != "financial_column_valuation") continue;
    const auto heading_tokens = span_tokens(scope.anchor.start, scope.anchor.end);
    // Without tokens there is no box for the heading, and the top of a region is measured from it.
    if (heading_tokens.empty()) continue;
    const money::Span key{scope.anchor.start, scope.anchor.end};
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const Group& g) { return g.heading_span == key; });
    if (group == groups.end()) {
      groups.push_back(Group{key, envelope_of(heading_tokens), {}});
      group = groups.end() - 1;
    }
    for (const money::Span& member : scope.members) {
      const auto [a, b] = member;
      std::vector<const money::Token*> cell;
      const auto exact = token_index.find(a);
      // A member that is exactly one token takes that token alone. A span that only shares its
      // start goes through the overlap search, which gathers the tokens it touches.
      if (exact != token_index.end() && exact->second->end == b) {
        cell = {exact->second};
      } else {
        cell = span_tokens(a, b);
      }
      if (cell.empty()) continue;
      const CellBox box = envelope_of(cell);
      const auto known = std::find_if(group->members.begin(), group->members.end(),
                                      [&](const auto& m) { return m.first == member; });
      if (known == group->members.end()) {
        group->members.emplace_back(member, box);
      } else {
        known->second = box;
      }
    }
  }

  // Lines that end a column below them: a new section or a competing quantity.
  std::vector<double> limits;
  for (const money::Line& line : page.lines) {
    if (line.tokens.empty()) continue;
    std::vector<const money::Token*> tokens;
    for (const money::Token& t : line.tokens) tokens.push_back(&t);
    const std::u32string folded = money::fold(money::span_text(page, line.start, line.end));
    if (money::SECTION_BREAK().search(folded) || money::VALUATION_CONFLICT().search(folded)) {
      // The top of such a line is the limit, so a region that stops there holds none of its ink.
      limits.push_back(envelope_of(tokens)[1]);
    }
  }

  std::vector<RecoveryRegion> result;
  for (const Group& group : groups) {
    std::vector<CellBox> rows;
    for (const auto& m : group.members) rows.push_back(m.second);
    for (RecoveryRegion& r : column_regions(group.heading, std::move(rows), limits)) {
      result.push_back(std::move(r));
    }
  }
  return result;
}

// ---------------------------------------------------------------- missing cells

std::vector<CellBox> missing_cells(const Image& image, const std::vector<OcrWord>& words,
                                   const RecoveryRegion& region) {
  // Snap inwards to whole pixels, clamped to the image.
  const double lf = std::max(0.0, std::ceil(region.box[0]));
  const double tf = std::max(0.0, std::ceil(region.box[1]));
  const double rf = std::min(static_cast<double>(image.width()), std::floor(region.box[2]));
  const double bf = std::min(static_cast<double>(image.height()), std::floor(region.box[3]));
  // A region outside the image is clamped to nothing and ends here, before a crop without size is
  // asked for.
  if (!(rf > lf) || !(bf > tf)) return {};
  const int l = static_cast<int>(lf);
  const int t = static_cast<int>(tf);
  const int r = static_cast<int>(rf);
  const int b = static_cast<int>(bf);
  const double height = region.height;

  const Image channel = ink_channel(image.crop(l, t, r, b));
  // Ink is what lies below 60 percent of the median level, which is the ground as long as print
  // covers less than half of the crop. A median of 240 gives 144; the floor of 40 keeps the test
  // usable when the ground itself is dim.
  const double threshold =
      std::max(40.0, 0.6 * median(histogram(channel.data(), channel.size_bytes()),
                                  static_cast<long long>(channel.size_bytes())));

  // Rows with ink right of the region's leftmost quarter. A cell's edge
  // drawn down the column (ink unbroken over more than two rows' height, far
  // taller than a glyph) is no ink of a row.
  const int first_column = static_cast<int>(std::floor(0.25 * channel.width()));
  const int w = channel.width();
  const int h = channel.height();
  // One mark per pixel, row after row, for ink that belongs to a vertical edge. The marks are set
  // before the rows are counted, since the length of a run is not known until it ends.
  std::vector<std::uint8_t> edge(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  const double edge_run = 2 * height;
  for (int x = first_column; x < w; ++x) {
    int run = 0;
    // One step past the last row, so that a run reaching the bottom of the crop is closed and
    // judged too.
    for (int y = 0; y <= h; ++y) {
      if (y < h && channel.row(y)[x] < threshold) {
        ++run;
        continue;
      }
      if (run > edge_run) {
        for (int k = y - run; k < y; ++k) edge[static_cast<std::size_t>(k) * w + x] = 1;
      }
      run = 0;
    }
  }
  // At least two pixels, so one stray pixel does not make a row occupied. For a height of 30 the
  // limit is 2.4, which means three pixels.
  const double needed = std::max(2.0, 0.08 * height);
  std::vector<int> occupied;
  for (int y = 0; y < h; ++y) {
    int count = 0;
    const std::uint8_t* row = channel.row(y);
    // A rule drawn across the column (the double rule over a totals row)
    // is ink unbroken from the leftmost quarter to the region's right edge,
    // where a row's glyphs stand apart: no ink of a row.
    if (first_column < w && std::all_of(row + first_column, row + w,
                                        [&](std::uint8_t v) { return v < threshold; })) {
      continue;
    }
    for (int x = first_column; x < w; ++x)
      count += row[x] < threshold && !edge[static_cast<std::size_t>(y) * w + x];
    if (count >= needed) occupied.push_back(y);
  }

  // Small breaks inside a line of print must not split it. For a height of 30 the gap is 4.8:
  // after row 10, row 14 still joins the band and row 15 starts a new one.
  const double band_gap = std::max(2.0, 0.16 * height);
  std::vector<std::pair<int, int>> bands;  // first and last row index
  for (int y : occupied) {
    if (bands.empty() || y - bands.back().second > band_gap) {
      bands.emplace_back(y, y);
    } else {
      bands.back().second = y;
    }
  }

  const CellBox rect{static_cast<double>(l), static_cast<double>(t), static_cast<double>(r),
                     static_cast<double>(b)};
  // Every word that reaches into the region: a long one (a line's text
  // across the page) may hold only a sliver of its box there and still
  // cover a cell.
  std::vector<CellBox> nearby;
  for (const OcrWord& w : words) {
    const CellBox box = word_box(w);
    if (std::max(box[0], rect[0]) < std::min(box[2], rect[2]) &&
        std::max(box[1], rect[1]) < std::min(box[3], rect[3]))
      nearby.push_back(box);
  }

  std::vector<CellBox> cells;
  for (const auto& [first, last] : bands) {
    const double y0 = t + first;
    const double y1 = t + last + 1;
    // A band below 0.3 heights is a speck or a rule, one above 1.7 heights is more than a single
    // row. `last` is inclusive, hence the extra one in `y1`.
    if (!(0.3 * height <= y1 - y0 && y1 - y0 <= 1.7 * height)) continue;
    const double cy = (y0 + y1) / 2;
    double phase = std::numeric_limits<double>::infinity();
    for (double c : region.centers) {
      // Distance from the band to the nearest place where a row is expected, counted in whole
      // cadences from any known centre. With a centre of 100 and a cadence of 20, a band at 143 is
      // 2.15 steps away and so 3 pixels off, within the 8 allowed; a band at 150 is 10 off and is
      // dropped.
      const double q = (cy - c) / region.cadence;
      phase = std::min(phase, std::abs(q - std::nearbyint(q)) * region.cadence);
    }
    if (phase > 0.4 * region.cadence) continue;
    // The cell spans the full width of the region, with a little room above and below for marks
    // that fell outside the band, but stays within the crop.
    const CellBox cell{rect[0], std::max(rect[1], y0 - 0.2 * height), rect[2],
                       std::min(rect[3], y1 + 0.2 * height)};
    // Unlike in regions(), words recovered earlier count here, so a cell that already has one is
    // not offered again.
    const bool read = std::any_of(nearby.begin(), nearby.end(),
                                  [&](const CellBox& w) { return overlaps(w, cell); });
    if (!read) cells.push_back(cell);
  }
  return cells;
}

// ---------------------------------------------------------------- glyph ink

std::vector<CellBox> ink_boxes(const Image& image, const CellBox& cell, double height) {
  // From here on an empty result means that the ink does not look like one line of separate
  // glyphs. Each test refuses the whole cell, because a partial set of boxes would pass for a
  // complete one.
  const std::optional<std::array<int, 4>> bounds = whole_cell(image, cell);
  if (!bounds) return {};
  const auto [l, t, r, b] = *bounds;
  const Image channel = ink_channel(image.crop(l, t, r, b));
  const int w = channel.width();
  const int h = channel.height();

  // Ink against each row's own background.
  std::vector<char> ink(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  long long ink_count = 0;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = channel.row(y);
    // The ground is measured row by row, so shading that changes down the cell is not taken for
    // ink. A pixel counts when it is more than 15 percent darker than its row's median.
    const double background = median(histogram(row, static_cast<std::size_t>(w)), w);
    for (int x = 0; x < w; ++x) {
      const bool dark = row[x] < 0.85 * background;
      ink[static_cast<std::size_t>(y) * w + x] = dark;
      ink_count += dark;
    }
  }
  const double fraction = static_cast<double>(ink_count) / (static_cast<double>(w) * h);
  // Below 1 percent there is hardly any print; from 40 percent on the crop is a filled area or a
  // picture.
  if (!(0.01 < fraction && fraction < 0.4)) return {};

  // Eight-connected components, filled with an explicit stack; a pixel is
  // marked seen when it is pushed, so each enters the stack once.
  static constexpr int kNeighbours[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                            {0, 1},   {1, -1}, {1, 0},  {1, 1}};
  std::vector<char> seen(ink.size(), 0);
  std::vector<CellBox> components;
  std::vector<std::pair<int, int>> stack;
  // Counted in pixels of a component. For a height of 30 the limit is 1.2, so single pixels are
  // dropped and two joined ones are kept.
  const double speck = std::max(1.0, 0.04 * height);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * w + x;
      if (!ink[at] || seen[at]) continue;
      seen[at] = 1;
      stack.assign(1, {y, x});
      long long count = 0;
      int x0 = x, y0 = y, x1 = x, y1 = y;
      while (!stack.empty()) {
        const auto [py, px] = stack.back();
        stack.pop_back();
        ++count;
        x0 = std::min(x0, px);
        x1 = std::max(x1, px);
        y0 = std::min(y0, py);
        y1 = std::max(y1, py);
        for (const auto& d : kNeighbours) {
          const int ny = py + d[0];
          const int nx = px + d[1];
          if (ny < 0 || ny >= h || nx < 0 || nx >= w) continue;
          const std::size_t n = static_cast<std::size_t>(ny) * w + nx;
          if (ink[n] && !seen[n]) {
            seen[n] = 1;
            stack.emplace_back(ny, nx);
          }
        }
      }
      if (count > speck) {
        // The crop's offset puts the box back into page pixels, and the added one makes right and
        // bottom exclusive, as in other cells.
        components.push_back({static_cast<double>(x0 + l), static_cast<double>(y0 + t),
                              static_cast<double>(x1 + l + 1), static_cast<double>(y1 + t + 1)});
      }
    }
  }

  const auto box_width = [](const CellBox& c) { return c[2] - c[0]; };
  const auto box_height = [](const CellBox& c) { return c[3] - c[1]; };
  std::vector<CellBox> large;
  for (const CellBox& c : components) {
    // Parts as large as a digit. They set the count, the baseline and the extent of the line;
    // smaller marks such as points and commas are judged against them afterwards.
    if (box_height(c) >= 0.3 * height && box_width(c) >= 0.12 * height) large.push_back(c);
  }
  if (large.size() < 2 || large.size() > 18) return {};
  for (const CellBox& c : components) {
    // Tested on all components, not only the large ones: a long flat rule is too low to be large
    // but still makes the cell unfit.
    if (box_width(c) > 1.5 * height || box_height(c) > 1.5 * height) return {};
  }
  std::vector<double> bottoms;
  for (const CellBox& c : large) bottoms.push_back(c[3]);
  const double baseline = median(bottoms);
  for (const CellBox& c : large) {
    // Glyphs of one line stand on about the same baseline. A bottom more than 0.4 heights from the
    // median points to a second line or to something that is not text.
    if (std::abs(c[3] - baseline) > 0.4 * height) return {};
  }
  const CellBox run = money::envelope(large);

  std::vector<CellBox> ordered;
  for (const CellBox& c : components) {
    // Marks away from the line are left out without refusing the cell. The small margins still let
    // in a comma that hangs slightly below the digits.
    const bool inside = c[0] >= run[0] - 0.25 * height && c[2] <= run[2] + 0.25 * height &&
                        c[1] >= run[1] - 0.1 * height && c[3] <= run[3] + 0.1 * height;
    if (!inside) continue;
    // A flat mark wholly above or below the glyphs, such as a piece of an underline, is not part
    // of the number.
    const bool thin_outside = box_height(c) < 0.15 * height && (c[3] <= run[1] || c[1] >= run[3]);
    if (!thin_outside) ordered.push_back(c);
  }
  for (const CellBox& c : ordered) {
    // Ink that touches the border of the crop may be cut off, so its box could be that of half a
    // glyph.
    if (c[0] <= l || c[1] <= t || c[2] >= r || c[3] >= b) return {};
  }
  std::sort(ordered.begin(), ordered.end());
  // `ordered` is not empty here: the large components lie inside the run that they define, and
  // they are too tall to count as thin.
  double right = ordered.front()[2];
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    // The gap is measured from the furthest right edge so far, since a wide glyph may reach past
    // the small mark that follows it. More than 0.65 heights suggests two separate texts.
    if (ordered[i][0] - right > 0.65 * height) return {};
    right = std::max(right, ordered[i][2]);
  }
  return ordered;
}

// ---------------------------------------------------------------- views

Image autocontrast(const Image& grey) {
  const Histogram counts = histogram(grey.data(), grey.size_bytes());
  int lo = 0;
  while (lo < 256 && counts[lo] == 0) ++lo;
  int hi = 255;
  while (hi >= 0 && counts[hi] == 0) --hi;
  // A single level, or an image without pixels, has nothing to stretch. The return also keeps the
  // scale below from dividing by zero.
  if (hi <= lo) return grey;
  const double scale = 255.0 / (hi - lo);
  const double offset = -lo * scale;
  std::array<std::uint8_t, 256> lut{};
  for (int v = 0; v < 256; ++v) {
    // The darkest level present goes to 0 and the lightest to 255, with fractions cut off. Between
    // 50 and 200 the scale is 1.7, and level 125 becomes 127.5, stored as 127. The clamp catches
    // rounding at the two ends.
    const int level = static_cast<int>(v * scale + offset);
    lut[v] = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
  }
  Image out = grey;
  std::uint8_t* p = out.data();
  for (std::size_t i = 0; i < out.size_bytes(); ++i) p[i] = lut[p[i]];
  return out;
}

Image channel_image(const Image& crop) {
  const Image rgb = crop.to_rgb();
  Image out(rgb.width(), rgb.height(), Image::Format::Grey);
  const std::size_t n = static_cast<std::size_t>(rgb.width()) * rgb.height();
  const Histogram counts = histogram(rgb.data(), rgb.size_bytes());
  // Here the median runs over the samples of all three channels, not over the largest level of
  // each pixel as in ink_channel(). On a ground of (200, 40, 40) it is 40, so this image is
  // inverted while the other is not; the two cannot stand in for each other.
  const bool dark = n > 0 && median(counts, static_cast<long long>(rgb.size_bytes())) < 100;
  const std::uint8_t* p = rgb.data();
  std::uint8_t* o = out.data();
  for (std::size_t i = 0; i < n; ++i, p += 3) {
    o[i] = dark ? static_cast<std::uint8_t>(255 - std::min({p[0], p[1], p[2]}))
                : std::max({p[0], p[1], p[2]});
  }
  return out;
}

// Otsu's method: picks the level that best separates a dark and a light class. `w` holds the
// number of pixels at or below each level and `m` the sum of their levels. An image with a single
// level yields 0.
int otsu_threshold(const Image& grey) {
  const Histogram h = histogram(grey.data(), grey.size_bytes());
  std::array<long long, 256> w{};
  std::array<long long, 256> m{};
  long long wk = 0;
  long long mk = 0;
  for (int k = 0; k < 256; ++k) {
    wk += h[k];
    mk += k * h[k];
    w[k] = wk;
    m[k] = mk;
  }
  const long long n = w[255];
  const long long total = m[255];
  int best = 0;
  double best_score = 0;
  for (int k = 0; k < 256; ++k) {
    // The products stay exact in int64; their difference squared does not,
    // so the score is taken in double.
    const double d = static_cast<double>(w[k]) * static_cast<double>(n - w[k]);
    // A threshold with every pixel on one side separates nothing and would divide by zero.
    if (!(d > 0)) continue;
    const double between = static_cast<double>(total * w[k] - m[k] * n);
    const double score = between * between / d;
    // The strict comparison keeps the lowest of equal thresholds. Two pixels of 10 and two of 200
    // score 760 * 760 / 4 at each level from 10 to 199, and 10 is chosen.
    if (score > best_score) {
      best_score = score;
      best = k;
    }
  }
  return best;
}

Variants::Variants(Image crop) : crop_(std::move(crop)) {}

// The names follow the order in which view() builds the images, and `index` must be below kCount.
// They end up as the methods of a reading, so the two orders must change together.
std::string_view Variants::name(int index) {
  static constexpr std::string_view kNames[kCount] = {"grayscale_contrast", "channel_contrast",
                                                      "local_threshold"};
  return kNames[index];
}

// Kept after the first call, because two of the views start from it.
const Image& Variants::channel() {
  if (!channel_) channel_ = channel_image(crop_);
  return *channel_;
}

// Views are built on demand, so a cell settled early does not pay for the later ones. A filled
// slot is not rebuilt, and the returned reference stays good as long as this object lives. An
// index out of range throws.
const Image& Variants::view(int index) {
  std::optional<Image>& slot = views_.at(static_cast<std::size_t>(index));
  if (slot) return *slot;
  if (index == 0) {
    slot = autocontrast(crop_.to_grey());
  } else if (index == 1) {
    slot = autocontrast(channel());
  } else {
    const int threshold = otsu_threshold(channel());
    // A copy, since the loop overwrites the pixels and the stored channel has to stay as it is.
    // Levels up to the threshold become black and the others white.
    Image out = channel();
    std::uint8_t* p = out.data();
    for (std::size_t i = 0; i < out.size_bytes(); ++i) p[i] = p[i] <= threshold ? 0 : 255;
    slot = std::move(out);
  }
  return *slot;
}

int Variants::computed() const {
  return static_cast<int>(
      std::count_if(views_.begin(), views_.end(), [](const auto& v) { return v.has_value(); }));
}

// ---------------------------------------------------------------- crop OCR

int crop_scale(int crop_height) {
  // Takes 0.65 of the crop as the height of the print and looks for the whole factor that brings
  // it near 40 pixels. A crop of 28 gives 2.2 and so 2; one of 10 gives 6.2, held to 4; one of 100
  // gives 0.6, raised to 1.
  const double scale = std::nearbyint(40 / std::max(1.0, 0.65 * crop_height));
  return static_cast<int>(std::clamp(scale, 1.0, 4.0));
}

// The recognizer used when the caller supplies none. The crop holds one row, hence the single-line
// mode. Positions stay in pixels of the enlarged image until parts_of() converts them.
WordTable read_crop_words(const Image& crop) {
  WordTable table;
  for (const TsvRow& row : ocr_table(crop, "eng", PageSegMode::SingleLine)) {
    table.push_back(WordTableRow{row.text, row.left, row.top, row.width, row.height,
                                 static_cast<double>(row.conf)});
  }
  return table;
}

Image enlarge(const Image& view, int scale) {
  // parts_of() subtracts this same 8 when it maps words back to the page, so the two must change
  // together.
  constexpr int kBorder = 8;
  const Image rgb = view.to_rgb();
  const std::size_t n = static_cast<std::size_t>(rgb.width()) * rgb.height();
  // Per channel the median level, truncated: half black, half white is 127.
  std::array<std::uint8_t, 3> background{};
  // The frame takes the colour of the ground, so that it adds no edge around the cell that could
  // be read as a stroke.
  for (int c = 0; c < 3; ++c) {
    Histogram counts{};
    for (std::size_t i = 0; i < n; ++i) ++counts[rgb.data()[3 * i + c]];
    background[c] = static_cast<std::uint8_t>(median(counts, static_cast<long long>(n)));
  }
  Image framed(rgb.width() + 2 * kBorder, rgb.height() + 2 * kBorder, Image::Format::Rgb);
  framed.fill_rect(0, 0, framed.width() - 1, framed.height() - 1,
                   Rgb{background[0], background[1], background[2]});
  for (int y = 0; y < rgb.height(); ++y) {
    std::copy(rgb.row(y), rgb.row(y) + rgb.stride(), framed.row(y + kBorder) + 3 * kBorder);
  }
  // Enlarged after framing, so the border grows by the same factor and one division by the scale
  // undoes both.
  return framed.resize_bicubic(framed.width() * scale, framed.height() * scale);
}

namespace {

// The words of one view's table in page pixels; empty when any word reaches
// outside the cell.
std::vector<CellWordPart> parts_of(const WordTable& table, const std::array<int, 4>& cell,
                                   int scale) {
  const auto [left, top, right, bottom] = cell;
  const double s = scale;
  std::vector<CellWordPart> parts;
  for (const WordTableRow& row : table) {
    const std::u32string text(text::strip(text::to_u32(row.text)));
    // Rows without text are skipped before the bounds test, so their boxes cannot void the view.
    if (text.empty()) continue;
    // Undoes enlarge(): divide by the scale, take off the border, add the cell's corner. With the
    // cell at 100 and a scale of 2, a word at 56 that is 40 wide runs from 120 to 140 on the page.
    const CellBox box{left + row.left / s - 8, top + row.top / s - 8,
                      left + (row.left + row.width) / s - 8, top + (row.top + row.height) / s - 8};
    if (!(left <= box[0] && box[0] < box[2] && box[2] <= right && top <= box[1] &&
          box[1] < box[3] && box[3] <= bottom)) {
      return {};
    }
    parts.push_back(CellWordPart{text::to_utf8(text), box, row.conf});
  }
  return parts;
}

// One view's reading that passed the tests on its own. read_views() stops at the first differing
// value, so a list that goes on holds a single value.
struct Accepted {
  money::Decimal value;
  std::string method;
  std::vector<CellWordPart> parts;
  double confidence;
};

}  // namespace

// Tries the views in turn and stops as soon as the result is settled. Success takes two views with
// the same amount and one of them at 80 or more: confidences of 62 and 85 end after two attempts,
// while 62 and 71 call for another view.
CellReadResult read_views(Variants& views, const std::array<int, 4>& cell,
                          const Recognizer& recognize, std::vector<CellObservation>* observations) {
  const int scale = crop_scale(cell[3] - cell[1]);
  std::vector<Accepted> accepted;
  int attempts = 0;
  for (int i = 0; i < Variants::kCount; ++i) {
    // Asked before and after recognition, the slow step, so that a cancelled run neither starts
    // another one nor goes on to use its result.
    check_cancelled();
    const std::string method(Variants::name(i));
    const Image big = enlarge(views.view(i), scale);
    const WordTable table = recognize ? recognize(big) : read_crop_words(big);
    ++attempts;
    check_cancelled();

    std::vector<CellWordPart> parts = parts_of(table, cell, scale);
    std::u32string spelling;
    for (const CellWordPart& p : parts) {
      if (!spelling.empty()) spelling += U' ';
      spelling += text::to_u32(p.text);
    }
    const std::optional<money::Decimal> value = money::amount_value(spelling);
    if (observations) {
      // Recorded before any test, because reading_class() and conflicting_reading() later judge
      // the views that were refused here as well.
      observations->push_back(CellObservation{text::to_utf8(spelling), parts, method, value});
    }
    if (!value || parts.empty() || phone_or_digit_run(spelling)) continue;
    const double confidence = lowest_confidence(parts);
    if (confidence < 40) continue;
    accepted.push_back(Accepted{*value, method, std::move(parts), confidence});
    // Comparing with the first is enough, as the ones in between were found equal to it. A single
    // different amount ends the cell; there is no majority vote.
    if (accepted.back().value != accepted.front().value) {
      return CellReadResult{std::nullopt, attempts, "disagreement"};
    }
    if (accepted.size() < 2) continue;
    std::size_t chosen = 0;
    for (std::size_t k = 1; k < accepted.size(); ++k) {
      // On equal confidence the earlier view stays chosen.
      if (accepted[k].confidence > accepted[chosen].confidence) chosen = k;
    }
    if (accepted[chosen].confidence < 80) continue;
    // The same amount read at two separate places in the cell is no confirmation.
    if (!overlaps(envelope_of_parts(accepted.front().parts),
                  envelope_of_parts(accepted[chosen].parts))) {
      return CellReadResult{std::nullopt, attempts, "geometry_disagreement"};
    }
    // Text and boxes come from the surest view alone, while methods and confidences list every
    // view that agreed.
    CellReading reading{accepted[chosen].parts, {}, {}};
    for (const Accepted& a : accepted) {
      reading.methods.push_back(a.method);
      reading.confidences.push_back(a.confidence);
    }
    return CellReadResult{std::move(reading), attempts, "recovered"};
  }
  // The views ran out with fewer than two acceptable readings, or with none of them at 80.
  return CellReadResult{std::nullopt, attempts, "unreliable"};
}

CellReadResult read_cell(const Image& image, const CellBox& cell, const Recognizer& recognize,
                         std::vector<CellObservation>* observations) {
  const std::optional<std::array<int, 4>> bounds = whole_cell(image, cell);
  if (!bounds) {
    // ink_boxes() answers a cell outside the image with an empty list, but here it is an error of
    // the caller.
    throw std::invalid_argument("a cell to read must lie inside the image with a positive size");
  }
  const auto [l, t, r, b] = *bounds;
  Variants views(image.crop(l, t, r, b));
  return read_views(views, *bounds, recognize, observations);
}

// ---------------------------------------------------------------- judging readings

std::string reading_class(const std::vector<CellObservation>& observations) {
  // The cases are tried in order, so differing amounts outrank the rest. Amounts of 125 and 126
  // with confidences of 50 and 45 give "D"; with 50 and 30 only one is confident and the result is
  // "B". "C" needs just a digit in some spelling, and "E" is what remains.
  std::vector<money::Decimal> confident;
  for (const CellObservation& o : observations) {
    if (o.value && !o.parts.empty() && lowest_confidence(o.parts) >= 40) {
      if (std::find(confident.begin(), confident.end(), *o.value) == confident.end()) {
        confident.push_back(*o.value);
      }
    }
  }
  if (confident.size() > 1) return "D";
  for (const CellObservation& o : observations) {
    if (o.value && !o.parts.empty()) return "B";
  }
  for (const CellObservation& o : observations) {
    const std::u32string spelling = text::to_u32(o.spelling);
    if (std::any_of(spelling.begin(), spelling.end(), [](char32_t c) { return text::is_digit(c); }))
      return "C";
  }
  return "E";
}

// Looks for a view that confidently reads something other than an amount. With ink boxes, only
// words lying over the ink count; without them, every word of the view does.
bool conflicting_reading(const std::vector<CellObservation>& observations,
                         const std::vector<CellBox>& boxes) {
  const auto on_ink = [&](const CellBox& p) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const CellBox& i) {
      return std::max(p[0], i[0]) < std::min(p[2], i[2]) &&
             std::max(p[1], i[1]) < std::min(p[3], i[3]);
    });
  };
  for (const CellObservation& o : observations) {
    std::vector<CellWordPart> kept;
    std::u32string text;
    if (boxes.empty()) {
      kept = o.parts;
      text = text::to_u32(o.spelling);
    } else {
      for (const CellWordPart& p : o.parts) {
        if (!on_ink(p.box)) continue;
        if (!kept.empty()) text += U' ';
        text += text::to_u32(p.text);
        kept.push_back(p);
      }
    }
    if (kept.empty() || lowest_confidence(kept) < 40) continue;
    // A unit mark or a single letter anywhere is enough, so "USD 120" conflicts. The date, phone
    // and long digit shapes must match the whole text, as a part of an amount could resemble them.
    if (phone_or_digit_run(text) || competing_marks().search(text) ||
        date_shape().fullmatch(text) ||
        std::any_of(text.begin(), text.end(), [](char32_t c) { return text::is_alpha(c); })) {
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- driver

namespace {

constexpr std::size_t kMaxRegions = 4;
// Each crop can cost one recognition per view, so the work of one call is bounded by 48 times the
// number of views.
constexpr int kMaxCrops = 48;

// The driver over the regions `given`, or over the page's own regions.
OcrEvidence recover_into(const Image& image, const std::vector<OcrWord>& words, OcrEvidence result,
                         const RecoverOptions& options, const std::vector<RecoveryRegion>* given) {
  RecoveryStatistics own;
  // The local object takes the figures when the caller wants none, so the code below writes them
  // without a test. A caller's object may have been used before, hence the reset.
  RecoveryStatistics& stats = options.telemetry ? *options.telemetry : own;
  stats.crops = 0;
  stats.attempts.clear();
  stats.recovered = 0;
  stats.unreadable = 0;
  stats.disagreements = 0;
  stats.ocr_seconds = 0;
  stats.review_fallbacks = 0;
  stats.geometry_seconds = 0;
  stats.review_cells.clear();
  const Clock::time_point start = Clock::now();

  // Cells already carried as visual evidence are not read again.
  std::vector<CellBox> inspected;
  for (const VisualCellEvidence& v : result.visual_cells) inspected.push_back(v.recovery.cell_box);

  const std::vector<RecoveryRegion> found = given ? *given : regions(words);
  stats.region_seconds = seconds_since(start);

  for (std::size_t ri = 0; ri < std::min(kMaxRegions, found.size()); ++ri) {
    const RecoveryRegion& region = found[ri];
    for (const CellBox& cell : missing_cells(image, words, region)) {
      if (stats.crops >= kMaxCrops) break;
      // Regions can overlap, and the same cell may turn up in two of them with slightly different
      // boxes.
      if (std::any_of(inspected.begin(), inspected.end(),
                      [&](const CellBox& seen) { return overlaps(cell, seen); })) {
        continue;
      }
      // Noted before the reading, so a cell that fails is not tried again from another region.
      inspected.push_back(cell);
      ++stats.crops;

      const Clock::time_point read_start = Clock::now();
      std::vector<CellObservation> observations;
      const CellReadResult read = read_cell(image, cell, options.recognize, &observations);
      stats.ocr_seconds += seconds_since(read_start);
      stats.attempts.push_back(read.attempts);

      if (!read.reading) {
        ++stats.unreadable;
        // Matches both "disagreement" and "geometry_disagreement".
        if (read.status.find("disagreement") != std::string::npos) ++stats.disagreements;
        const Clock::time_point geometry_start = Clock::now();
        const std::vector<CellBox> ink = ink_boxes(image, cell, region.height);
        const std::string cls = reading_class(observations);
        const bool conflict = conflicting_reading(observations, ink);
        const bool admitted = !ink.empty() && !conflict;
        // Every cell without a reading is listed as pending, with its reason. A conflict comes
        // first: it can also be found when there are no ink boxes, since all words are then
        // considered.
        result.pending_cells.emplace_back(cell, conflict   ? "conflicting_cell_evidence"
                                                : admitted ? "unresolved_cell_evidence"
                                                           : "unresolved_cell_geometry");
        if (admitted) {
          // The confidences stay empty, because no reading was accepted; the methods tell which
          // views were tried.
          CellRecovery recovery{region.anchor, region.box, cell, {}, {}};
          for (const CellObservation& o : observations) recovery.methods.push_back(o.method);
          result.visual_cells.push_back(VisualCellEvidence{std::move(recovery), ink, cls});
          ++stats.review_fallbacks;
        }
        stats.geometry_seconds += seconds_since(geometry_start);
        stats.review_cells.push_back(ReviewCell{cell, cls, ink, conflict, admitted});
        continue;
      }

      const CellRecovery recovery{region.anchor, region.box, cell, read.reading->methods,
                                  read.reading->confidences};
      // `crops` has already been counted up, so the first cell gets -1001 and each later one a
      // different key. The words of one cell share it and stay together on one line.
      const LineKey line{-1000 - stats.crops, 0, 0};
      for (const CellWordPart& part : read.reading->parts) {
        OcrWord w;
        w.text = part.text;
        w.left = part.box[0];
        w.top = part.box[1];
        w.width = part.box[2] - part.box[0];
        w.height = part.box[3] - part.box[1];
        w.line_key = line;
        // Marks the word as recovered, by which regions() leaves it out when the result is passed
        // in again.
        w.recovery = recovery;
        result.push_back(std::move(w));
      }
      ++stats.recovered;
    }
  }
  stats.seconds = seconds_since(start);
  return result;
}

}  // namespace

OcrEvidence recover_cells(const Image& image, const OcrEvidence& words,
                          const RecoverOptions& options) {
  // The visual cells given with the words are carried over, and recover_into() takes their boxes
  // as already inspected.
  return recover_into(image, words, OcrEvidence(words, words.visual_cells), options, nullptr);
}

OcrEvidence recover_cells(const Image& image, const std::vector<OcrWord>& words,
                          const RecoverOptions& options) {
  return recover_into(image, words, OcrEvidence(words), options, nullptr);
}

OcrEvidence recover_cells_in(const Image& image, const OcrEvidence& words,
                             const std::vector<RecoveryRegion>& found,
                             const RecoverOptions& options) {
  // Uses the regions of the caller in place of those derived from the words; the limits and the
  // check against words already read apply as before.
  return recover_into(image, words, OcrEvidence(words, words.visual_cells), options, &found);
}

}  // namespace quorvel::structured_ocr_recovery
