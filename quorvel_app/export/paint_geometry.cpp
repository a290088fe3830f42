#include "export/paint_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "base/errors.h"  // ValueError
#include "base/text.h"
#include "pdf/pdf_engine.h"

namespace quorvel {

namespace {

bool finite(const BBox& r) {
  return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

}  // namespace

BBox exclude_neighbors(const BBox& original, const BBox& expanded, std::span<const BBox> neighbors,
                       std::span<const BBox> occurrence_parts, double dpi) {
  const double x0 = original.x0, y0 = original.y0, x1 = original.x1, y1 = original.y1;
  double left = expanded.x0, top = expanded.y0, right = expanded.x1, bottom = expanded.y1;
  const std::span<const BBox> parts =
      occurrence_parts.empty() ? std::span<const BBox>(&original, 1) : occurrence_parts;
  const double clearance = 72.0 / dpi;

  for (const BBox& n : neighbors) {
    if (!finite(n)) continue;
    const double a = n.x0, b = n.y0, c = n.x1, d = n.y1;
    if (c <= a || d <= b) continue;
    if (std::any_of(parts.begin(), parts.end(), [&](const BBox& p) { return overlaps(n, p); })) {
      continue;  // the token is part of the occurrence
    }
    const bool vertical = std::min(y1, d) > std::max(y0, b);
    const bool horizontal = std::min(x1, c) > std::max(x0, a);
    if (vertical) {
      if (c <= x0) left = std::max(left, std::min(x0, c + clearance));
      if (a >= x1) right = std::min(right, std::max(x1, a - clearance));
    }
    if (horizontal) {
      if (d <= y0) top = std::max(top, std::min(y0, d + clearance));
      if (b >= y1) bottom = std::min(bottom, std::max(y1, b - clearance));
    }
    if (!vertical && !horizontal && overlaps(n, BBox{left, top, right, bottom})) {
      // (loss, side, value); side 0 left, 1 top, 2 right, 3 bottom.
      std::vector<std::tuple<double, int, double>> choices;
      if (c <= x0) {
        const double value = std::min(x0, c + clearance);
        choices.emplace_back(value - left, 0, value);
      }
      if (d <= y0) {
        const double value = std::min(y0, d + clearance);
        choices.emplace_back(value - top, 1, value);
      }
      if (a >= x1) {
        const double value = std::max(x1, a - clearance);
        choices.emplace_back(right - value, 2, value);
      }
      if (b >= y1) {
        const double value = std::max(y1, b - clearance);
        choices.emplace_back(bottom - value, 3, value);
      }
      if (!choices.empty()) {
        const auto& [loss, side, value] = *std::min_element(choices.begin(), choices.end());
        (void)loss;
        double* bounds[4] = {&left, &top, &right, &bottom};
        *bounds[side] = value;
      }
    }
  }
  return BBox{left, top, right, bottom};
}

namespace {

constexpr std::uint8_t kInkBelow = 220;

// The rows of the measured glyph's ink that the recovery adds: the smallest
// and largest crop row of every ink pixel that belongs to the glyph.
struct InkRows {
  bool any = false;
  int min_y = 0;
  int max_y = 0;
  void add(int y) {
    if (!any) {
      any = true;
      min_y = max_y = y;
    } else {
      min_y = std::min(min_y, y);
      max_y = std::max(max_y, y);
    }
  }
};

// Recovers the vertical extent of a thin single glyph from the ink of
// `image` around the measured box, as crop rows of the window.
InkRows glyph_ink_rows(const Image& image, double x0, double y0, double x1, double y1, double pad,
                       double scale, int& window_top) {
  const double reach = std::min(10.0, 2 * (x1 - x0));
  const long long wl = std::max(0LL, static_cast<long long>(std::floor((x0 - pad) * scale)));
  const long long wt = std::max(0LL, static_cast<long long>(std::floor((y0 - reach) * scale)));
  const long long wr =
      std::min<long long>(image.width(), static_cast<long long>(std::ceil((x1 + pad) * scale)));
  const long long wb =
      std::min<long long>(image.height(), static_cast<long long>(std::ceil((y1 + reach) * scale)));
  if (wr < wl) throw ValueError("Coordinate 'right' is less than 'left'");
  if (wb < wt) throw ValueError("Coordinate 'lower' is less than 'upper'");
  window_top = static_cast<int>(wt);

  const Image grey = image
                         .crop(static_cast<int>(wl), static_cast<int>(wt), static_cast<int>(wr),
                               static_cast<int>(wb))
                         .to_grey();
  const int w = grey.width();
  const int h = grey.height();
  InkRows rows;
  if (w == 0 || h == 0) return rows;
  auto ink = [&](int x, int y) { return grey.at(x, y) < kInkBelow; };
  auto index = [&](int x, int y) { return static_cast<std::size_t>(y) * w + x; };
  static constexpr int kDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
  static constexpr int kDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

  // Seeds: ink inside the measured box (lower bounds inclusive, upper
  // bounds exclusive), then all ink eight-connected to them.
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * h, 0);
  std::vector<std::pair<int, int>> stack;
  for (int y = 0; y < h; ++y) {
    const double ry = static_cast<double>(y + wt);
    if (!(y0 * scale <= ry && ry < y1 * scale)) continue;
    for (int x = 0; x < w; ++x) {
      const double rx = static_cast<double>(x + wl);
      if (x0 * scale <= rx && rx < x1 * scale && ink(x, y)) {
        seen[index(x, y)] = 1;
        stack.emplace_back(x, y);
      }
    }
  }
  const bool have_seeds = !stack.empty();
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    rows.add(y);
    for (int k = 0; k < 8; ++k) {
      const int nx = x + kDx[k], ny = y + kDy[k];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      if (seen[index(nx, ny)] || !ink(nx, ny)) continue;
      seen[index(nx, ny)] = 1;
      stack.emplace_back(nx, ny);
    }
  }

  // Separate marks just below the box (the rest of a truncated glyph).
  const double glyph_width = (x1 - x0) * scale;
  std::vector<std::uint8_t>& visited = seen;  // accepted components never join it
  for (int sy = 0; sy < h; ++sy) {
    for (int sx = 0; sx < w; ++sx) {
      if (visited[index(sx, sy)] || !ink(sx, sy)) continue;
      visited[index(sx, sy)] = 1;
      int min_x = sx, max_x = sx, min_y = sy, max_y = sy;
      stack.emplace_back(sx, sy);
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
        for (int k = 0; k < 8; ++k) {
          const int nx = x + kDx[k], ny = y + kDy[k];
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          if (visited[index(nx, ny)] || !ink(nx, ny)) continue;
          visited[index(nx, ny)] = 1;
          stack.emplace_back(nx, ny);
        }
      }
      const double left = static_cast<double>(min_x + wl);
      const double right = static_cast<double>(max_x + wl + 1);
      const double top = static_cast<double>(min_y + wt);
      const double bottom = static_cast<double>(max_y + wt + 1);
      if (have_seeds && right - left <= 0.65 * glyph_width && x0 * scale <= left && left < right &&
          right <= x1 * scale && y1 * scale <= top && top <= y1 * scale + glyph_width &&
          bottom - y0 * scale <= 2 * glyph_width) {
        rows.add(min_y);
        rows.add(max_y);
      }
    }
  }
  return rows;
}

std::vector<BBox> to_frame(const pdf::ReadingFrame& frame, std::span<const BBox> boxes) {
  std::vector<BBox> out;
  out.reserve(boxes.size());
  for (const BBox& b : boxes) out.push_back(frame.to_frame(b));
  return out;
}

// The grey render turned into the frame: pixel (u, v) of the result is the
// device pixel whose square the frame maps to (u, v) + `origin`, where
// `origin` is the frame position of the render's corner (returned in
// pixels).
Image grey_in_frame(const Image& image, const pdf::ReadingFrame& frame, BBox& extent) {
  const Image grey = image.to_grey();
  extent = frame.to_frame(
      BBox{0, 0, static_cast<double>(grey.width()), static_cast<double>(grey.height())});
  Image out(static_cast<int>(extent.width()), static_cast<int>(extent.height()),
            Image::Format::Grey);
  for (int y = 0; y < grey.height(); ++y) {
    for (int x = 0; x < grey.width(); ++x) {
      const BBox sq =
          frame.to_frame(BBox{static_cast<double>(x), static_cast<double>(y), x + 1.0, y + 1.0});
      out.at(static_cast<int>(sq.x0 - extent.x0), static_cast<int>(sq.y0 - extent.y0)) =
          grey.at(x, y);
    }
  }
  return out;
}

// Grey below this is ink of a table rule (or of anything else) when the
// rows around a paint edge are read: a page render smooths a scan's thin
// border, dark in the scan's own pixels, into two rows of light grey.
constexpr std::uint8_t kRuleInkBelow = 200;
// Grey below this is as dark as a glyph's strokes.
constexpr std::uint8_t kDarkInkBelow = 128;

// The rows of a render around one paint edge, read across a fixed span of
// columns.
class RuleRows {
 public:
  RuleRows(const Image& image, int left, int right) : image_(image), left_(left), right_(right) {}

  int width() const { return right_ - left_; }

  std::uint8_t grey(int x, int y) const {
    return image_.format() == Image::Format::Grey ? image_.at(x, y) : luma(image_.rgb(x, y));
  }

  bool ink(int x, int y) const { return grey(x, y) < kRuleInkBelow; }

  // The inked columns of row y (none outside the render).
  int count(int y) const {
    if (y < 0 || y >= image_.height()) return 0;
    int n = 0;
    for (int x = left_; x < right_; ++x) n += ink(x, y) ? 1 : 0;
    return n;
  }

  // Rows a and a + 1 together ink nearly every column, with no longer
  // gap than a scan's broken rule leaves: a rule runs across them.
  bool rule_pair(int a) const {
    if (a < 0 || a + 1 >= image_.height()) return false;
    const int w = width();
    const int max_gap = std::max(3, w / 25);
    int inked = 0, gap = 0, longest = 0;
    for (int x = left_; x < right_; ++x) {
      if (ink(x, a) || ink(x, a + 1)) {
        ++inked;
        gap = 0;
      } else {
        longest = std::max(longest, ++gap);
      }
    }
    return inked * 100 >= 85 * w && longest <= max_gap;
  }

  // A row with more ink than a scan's noise.
  bool holds_ink(int y) const { return count(y) > std::max(2, width() * 3 / 100); }

  // Row y holds the step of a slightly turned rule whose row `rule` runs
  // beside it: its ink is one run (no gap wider than a broken rule's) that
  // reaches the first or last column of the span, with the rule's ink over
  // or diagonally next to every inked column of it. The rule, drawn across
  // the whole cell, crosses into the next row at one end of the span; text
  // touching it stands apart from both ends or breaks between its glyphs.
  bool tilt_step(int y, int rule) const {
    if (y < 0 || y >= image_.height() || rule < 0 || rule >= image_.height()) return false;
    const int max_gap = std::max(3, width() / 25);
    int first = -1, last = -1;
    for (int x = left_; x < right_; ++x) {
      if (!ink(x, y)) continue;
      if (last >= 0 && x - last - 1 > max_gap) return false;  // a second run
      const bool under_rule = ink(x, rule) || (x > left_ && ink(x - 1, rule)) ||
                              (x + 1 < right_ && ink(x + 1, rule));
      if (!under_rule) return false;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) return false;
    return first - left_ <= max_gap || right_ - 1 - last <= max_gap;
  }

  // A tenth of the row's columns or more as dark as glyph ink (grey below
  // 128), not the light grey of a thin rule's blur.
  bool holds_dark_ink(int y) const {
    if (y < 0 || y >= image_.height()) return false;
    int n = 0;
    for (int x = left_; x < right_; ++x) n += grey(x, y) < kDarkInkBelow ? 1 : 0;
    return n * 10 >= width();
  }

 private:
  const Image& image_;
  int left_;
  int right_;
};

// The outermost painted row that reaches over a rule beyond the paint edge
// `edge` (a painted row), looking outward in direction `step` (-1 up, +1
// down) at most `reach` rows; or nothing when no rule lies there.
std::optional<int> row_over_rule(const RuleRows& rows, int edge, int step, int reach,
                                 int height) {
  for (int d = 0; d <= reach; ++d) {
    const int y = edge + step * d;  // the row nearer the paint
    const int far = y + step;
    if (far < 0 || far >= height) return std::nullopt;
    if (rows.rule_pair(std::min(y, far))) {
      // The rule's outer row: the pair's far row when it holds ink, and
      // one more row where the rule still runs across, or where its tilt or
      // blur inks a tenth of the span, or steps into it at one end of the
      // span (tilt_step), with nothing beyond it (ink of something else
      // touching the rule is no part of it).
      int outer = rows.holds_ink(far) ? far : y;
      if (outer == far) {
        const int next = far + step;
        const int after = next + step;
        if (next >= 0 && next < height) {
          const int n = rows.count(next);
          const bool clear_after = after < 0 || after >= height || !rows.holds_ink(after);
          if (n * 100 >= 85 * rows.width() ||
              (clear_after && (n * 10 >= rows.width() || rows.tilt_step(next, far)))) {
            outer = next;
          }
        }
      }
      const int beyond = outer + step;
      if (beyond < 0 || beyond >= height || rows.holds_ink(beyond)) return outer;
      // A scan fitted onto its page is resampled, and another renderer may
      // place its rows a pixel further out: where the rule's outer row is
      // as dark as glyph ink, a second clear row is painted too, so that
      // shift leaves no dark row beside background. The row past it must be
      // clear as well: the paint stops a clear row short of the next ink.
      if (!rows.holds_dark_ink(outer)) return beyond;
      const int second = beyond + step;
      const int past = second + step;
      if (second < 0 || second >= height || rows.holds_ink(second)) return beyond;
      if (past >= 0 && past < height && rows.holds_ink(past)) return beyond;
      return second;
    }
    // Only blank rows may stand between the paint and the rule; the edge
    // row itself is the value's own.
    if (d > 0 && rows.holds_ink(y) && !rows.rule_pair(std::min(far, far + step))) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

BBox take_in_cut_off_words(const BBox& measured, std::span<const BBox> words) {
  const double height = measured.y1 - measured.y0;
  BBox out = measured;
  for (const BBox& w : words) {
    if (!finite(w) || w.x1 <= w.x0 || w.y1 <= w.y0) continue;
    const double shared_rows = std::min(measured.y1, w.y1) - std::max(measured.y0, w.y0);
    const double lower = std::min(height, w.y1 - w.y0);
    if (lower <= 0 || shared_rows < 0.5 * lower) continue;  // another line's word
    if (std::min(measured.x1, w.x1) <= std::max(measured.x0, w.x0)) continue;  // beside the box
    // A word that runs far past the box is a reading of more than the
    // value's last or first glyphs: the value's own measure stands.
    if (w.x1 > measured.x1 && w.x1 - measured.x1 <= height) out.x1 = std::max(out.x1, w.x1);
    if (w.x0 < measured.x0 && measured.x0 - w.x0 <= height) out.x0 = std::min(out.x0, w.x0);
  }
  return out;
}

bool thin_glyph_box(const BBox& box, const pdf::ReadingFrame& frame) {
  const BBox r = frame.to_frame(box);
  return r.height() < 0.6 * r.width();
}

BBox expand(const BBox& box, PageSize page_size, const ExpandOptions& options) {
  // Everything below reads the frame; on an upright page the frame maps are
  // the identity and nothing is copied.
  const pdf::ReadingFrame& frame = options.frame;
  const bool upright = frame.is_identity();
  const BBox measured = frame.to_frame(box);
  const BBox page = frame.to_frame(BBox{0, 0, page_size.width, page_size.height});

  double x0 = measured.x0, y0 = measured.y0;
  double x1 = measured.x1;
  double y1 = measured.y1;
  if (upright && options.type_box) {
    const BBox whole = take_in_cut_off_words(measured, options.neighbors);
    x0 = whole.x0;
    x1 = whole.x1;
  }
  const double scale = options.dpi / 72;
  const double pad = std::min(1.25, std::max(1 / scale, 0.18 * (y1 - y0)));

  if (options.image != nullptr && options.single_glyph && thin_glyph_box(box, frame)) {
    // The recovery works in pixels of the render as the frame sees it,
    // counted from the render's own corner.
    BBox extent{0, 0, 0, 0};
    std::optional<Image> turned;
    if (!upright) turned = grey_in_frame(*options.image, frame, extent);
    const Image& image = upright ? *options.image : *turned;
    const double ox = extent.x0 / scale;
    const double oy = extent.y0 / scale;
    int window_top = 0;
    const InkRows rows =
        glyph_ink_rows(image, x0 - ox, y0 - oy, x1 - ox, y1 - oy, pad, scale, window_top);
    if (rows.any) {
      y0 = std::min(y0, (window_top + rows.min_y) / scale + oy);
      y1 = std::max(y1, (window_top + rows.max_y + 1) / scale + oy);
    }
  }

  const BBox expanded{std::max(page.x0, x0 - pad), std::max(page.y0, y0 - pad),
                      std::min(page.x1, x1 + pad), std::min(page.y1, y1 + pad)};
  if (upright) {
    const BBox kept = exclude_neighbors(box, expanded, options.neighbors,
                                        options.occurrence_parts, options.dpi);
    if (options.image == nullptr) return kept;
    const BBox typed = options.type_box
                           ? reach_type_box(box, kept, *options.image, options.dpi, page_size,
                                            options.neighbors)
                           : kept;
    if (!options.reach_rules) return typed;
    return reach_cell_rules(box, typed, *options.image, options.dpi, page_size);
  }
  const std::vector<BBox> neighbors = to_frame(frame, options.neighbors);
  const std::vector<BBox> parts = to_frame(frame, options.occurrence_parts);
  const BBox kept = exclude_neighbors(measured, expanded, neighbors, parts, options.dpi);
  return frame.to_device(kept);
}

BBox reach_cell_rules(const BBox& measured, const BBox& paint, const Image& image, double dpi,
                      PageSize page_size) {
  const double scale = dpi / 72;
  const int w = image.width();
  const int h = image.height();
  const int left = std::clamp(static_cast<int>(std::floor(measured.x0 * scale)), 0, w);
  const int right = std::clamp(static_cast<int>(std::ceil(measured.x1 * scale)), 0, w);
  if (right - left < 4 || h < 2) return paint;
  const RuleRows rows(image, left, right);
  // A rule farther off leaves background between it and the paint on
  // every side, which no eye takes for part of the value.
  const int reach = static_cast<int>(std::ceil(scale));  // one point

  // The rows the paint box covers, as the painter rounds it.
  const int top = static_cast<int>(std::floor(paint.y0 * scale));
  const int bottom = static_cast<int>(std::ceil(paint.y1 * scale));
  BBox out = paint;
  if (top >= 0 && top < h) {
    if (const std::optional<int> row = row_over_rule(rows, top, -1, reach, h); row && *row < top) {
      out.y0 = std::max(0.0, (*row + 0.5) / scale);
    }
  }
  if (bottom >= 0 && bottom < h) {
    if (const std::optional<int> row = row_over_rule(rows, bottom, 1, reach, h);
        row && *row > bottom) {
      out.y1 = std::min(page_size.height, (*row - 0.5) / scale);
    }
  }
  return out;
}

namespace {

// The type's box of a reading: its measured box grown by this share of its
// height above and below (the ascent over the capitals, the descent under
// the baseline).
constexpr double kTypeBoxShare = 0.25;
// The most rows past a paint edge that the type's box takes, as a share of
// the measured height: the tops or feet of a neighbouring line's glyphs,
// far under its x-height.
constexpr double kTypeBoxReachShare = 0.15;
// Grey below this is ink that stays readable; a row holds ink with at
// least kTypeInkPixels such pixels.
constexpr std::uint8_t kTypeInkBelow = 140;
constexpr int kTypeInkPixels = 2;

}  // namespace

BBox reach_type_box(const BBox& measured, const BBox& paint, const Image& image, double dpi,
                    PageSize page_size, std::span<const BBox> neighbors) {
  const double scale = dpi / 72;
  const int w = image.width();
  const int h = image.height();
  const double height = (measured.y1 - measured.y0) * scale;
  // A box taller than wide is a line set sideways (or a lone glyph): its
  // rows run along the text, not across it.
  if (height < 6 || measured.x1 - measured.x0 < measured.y1 - measured.y0 || w == 0 || h == 0) {
    return paint;
  }
  const int left = std::clamp(static_cast<int>(std::floor(paint.x0 * scale)), 0, w);
  const int right = std::clamp(static_cast<int>(std::ceil(paint.x1 * scale)), 0, w);
  if (right <= left) return paint;
  const RuleRows rows(image, left, right);
  // Ink on a straight run longer than a glyph's stroke (along the row twice
  // the measured height, down the column 1.3 times it) is a table's rule,
  // which no reader takes for the value.
  const int along = static_cast<int>(std::ceil(2 * height));
  const int down = static_cast<int>(std::ceil(1.3 * height));
  const auto run = [&](int x, int y, int dx, int dy, int limit) {
    int n = 1;
    for (int k = 1; n < limit; ++k) {
      const int xx = x + k * dx, yy = y + k * dy;
      if (xx < 0 || yy < 0 || xx >= w || yy >= h || !rows.ink(xx, yy)) break;
      ++n;
    }
    for (int k = 1; n < limit; ++k) {
      const int xx = x - k * dx, yy = y - k * dy;
      if (xx < 0 || yy < 0 || xx >= w || yy >= h || !rows.ink(xx, yy)) break;
      ++n;
    }
    return n >= limit;
  };
  const auto inked = [&](int y) {
    int n = 0;
    for (int x = left; x < right && n < kTypeInkPixels; ++x) {
      if (rows.grey(x, y) >= kTypeInkBelow) continue;
      if (run(x, y, 1, 0, along) || run(x, y, 0, 1, down)) continue;
      ++n;
    }
    return n >= kTypeInkPixels;
  };
  // A rule's piece across the paint's columns leaves that edge to the
  // cell's rule (reach_cell_rules): a scan's slightly turned rule steps from
  // row to row, so that no row of it spans the columns.
  const auto rule = [&](int y) {
    for (int x = left; x < right; ++x) {
      if (rows.ink(x, y) && run(x, y, 1, 0, along)) return true;
    }
    return false;
  };
  const int grow = static_cast<int>(std::ceil(kTypeBoxShare * height));
  const int reach = std::max(1, static_cast<int>(std::floor(kTypeBoxReachShare * height)));

  BBox out = paint;
  // The rows the paint box covers, as the painter rounds it.
  const int top = static_cast<int>(std::floor(paint.y0 * scale));
  const int bottom = static_cast<int>(std::ceil(paint.y1 * scale));
  const int measured_top = static_cast<int>(std::floor(measured.y0 * scale));
  const int measured_bottom = static_cast<int>(std::ceil(measured.y1 * scale));
  const int type_top = measured_top - grow;
  const int type_bottom = measured_bottom + grow;

  // A word of the line above or below gives up no more than `reach` rows
  // of its box, however far the paint already reaches into it.
  int above = 0;
  int below = h - 1;
  for (const BBox& n : neighbors) {
    if (!well_formed(n) || n.x1 <= paint.x0 || n.x0 >= paint.x1) continue;
    const double middle = (n.y0 + n.y1) / 2;
    if (middle < measured.y0) {
      above = std::max(above, static_cast<int>(std::ceil(n.y1 * scale)) - reach);
    } else if (middle > measured.y1) {
      below = std::min(below, static_cast<int>(std::floor(n.y0 * scale)) + reach);
    }
  }

  const int up_to = std::max({0, type_top, top - reach, above});
  // The rows from just inside the measured edge to the end of the search,
  // where a rule leaves the edge to the cell's rule: it may already run
  // under the paint's margin.
  const auto ruled = [&](int from, int to) {
    for (int y = std::max(0, std::min(from, to)); y <= std::min(h - 1, std::max(from, to)); ++y) {
      if (rule(y)) return true;
    }
    return false;
  };
  int first = -1;
  if (!ruled(measured_top + reach, up_to)) {
    for (int y = top - 1; y >= up_to && y < h; --y) {
      if (inked(y)) first = y;
    }
  }
  if (first >= 0) out.y0 = std::max(0.0, (std::max(0, first - 1) + 0.5) / scale);

  const int down_to = std::min({h - 1, type_bottom, bottom + reach, below});
  int last = -1;
  if (!ruled(measured_bottom - reach, down_to)) {
    for (int y = std::max(0, bottom + 1); y <= down_to; ++y) {
      if (inked(y)) last = y;
    }
  }
  if (last >= 0) {
    out.y1 = std::min(page_size.height, (std::min(h - 1, last + 1) - 0.5) / scale);
  }
  return out;
}

BBox reach_leading_sign(const BBox& measured, const BBox& paint, const Image& image, double dpi) {
  const double scale = dpi / 72;
  const int w = image.width();
  const int h = image.height();
  const int top = std::clamp(static_cast<int>(std::floor(measured.y0 * scale)), 0, h);
  const int bottom = std::clamp(static_cast<int>(std::ceil(measured.y1 * scale)), 0, h);
  const int height = bottom - top;
  if (height < 6) return paint;
  // The outermost tenth of the rows on each side is left unread: a cell's
  // rule may run through the measured box's margin.
  const int read_top = top + height / 10;
  const int read_bottom = bottom - height / 10;
  // A minus stands across the middle of the figures' height.
  const int band_top = top + height / 4;
  const int band_bottom = bottom - height / 5;
  const int thickest = std::max(2, height * 3 / 10);
  const int widest = height * 4 / 5;
  const int gap_limit = std::max(2, height / 4);
  const auto dark = [&](int x, int y) {
    const std::uint8_t v =
        image.format() == Image::Format::Grey ? image.at(x, y) : luma(image.rgb(x, y));
    return v < 128;
  };
  // The first and last inked row of column x within the read rows, or none.
  const auto inked_rows = [&](int x) -> std::optional<std::pair<int, int>> {
    std::optional<std::pair<int, int>> rows;
    for (int y = read_top; y < read_bottom; ++y) {
      if (!dark(x, y)) continue;
      if (!rows) rows.emplace(y, y);
      rows->second = y;
    }
    return rows;
  };

  // The first inked column at or left of the paint's edge; the stroke may
  // already run under the paint.
  const int edge = std::min(w, static_cast<int>(std::floor(paint.x0 * scale))) - 1;
  int x = edge;
  while (x >= 0 && edge - x <= gap_limit && !inked_rows(x)) --x;
  if (x < 0 || edge - x > gap_limit) return paint;
  int stroke_top = h, stroke_bottom = -1, width = 0;
  const auto take = [&](int column) {
    const std::optional<std::pair<int, int>> rows = inked_rows(column);
    if (!rows) return false;
    if (rows->first < band_top || rows->second >= band_bottom || ++width > widest) {
      width = widest + 1;
      return false;
    }
    stroke_top = std::min(stroke_top, rows->first);
    stroke_bottom = std::max(stroke_bottom, rows->second);
    return true;
  };
  for (int right = x + 1; right < w && take(right);) ++right;
  for (; x >= 0 && take(x); --x) {
  }
  // The ink runs on to the render's edge, is a glyph's or too long a stroke.
  if (x < 0 || width > widest) return paint;
  const int thickness = stroke_bottom - stroke_top + 1;
  if (thickness > thickest || width <= thickness || width * 10 < height) return paint;
  BBox out = paint;
  out.x0 = std::min(paint.x0, std::max(0.0, (x + 1 - 2) / scale));
  return out;
}

std::vector<BBox> ocr_token_boxes(std::span<const OcrWord> words, double dpi) {
  std::vector<BBox> out;
  out.reserve(words.size());
  for (const OcrWord& w : words) {
    out.push_back(BBox{w.left * 72.0 / dpi, w.top * 72.0 / dpi, (w.left + w.width) * 72.0 / dpi,
                       (w.top + w.height) * 72.0 / dpi});
  }
  return out;
}

std::vector<BBox> native_token_boxes(const pdf::Page& page) {
  return native_token_boxes(page.text_page());
}

std::vector<BBox> native_token_boxes(const pdf::TextPage& text_page) {
  std::vector<BBox> out;
  for (const pdf::TextChar& ch : text_page.chars()) {
    if (ch.unicode == 0 || text::is_space(ch.unicode)) continue;
    const BBox& r = ch.box;
    if (well_formed(r)) out.push_back(r);
  }
  return out;
}

}  // namespace quorvel
