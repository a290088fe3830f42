#include "ocr/dark_ground.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "base/analysis_control.h"
#include "base/ink_levels.h"
#include "base/text.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel::dark_ground {

namespace {

// Dark ground is found in cells of kCell x kCell pixels; a cell is dark
// when three quarters of its pixels are.
constexpr int kCell = 8;
constexpr int kCellDarkShare4 = 3;  // of 4
// The least width of a ground (an inch at 200 dpi) and its least height (a
// line of small print with its band's padding).
constexpr int kMinWidth = DEFAULT_DPI;
constexpr int kMinHeight = 24;
// The least share of the box of a ground's cells that is dark: a band's
// letters make holes in it, the letters of dark print do not fill a box.
constexpr double kMinSolidShare = 0.5;
// A row or a column of pixels along a ground's edge is the ground's when
// half of it is dark.
constexpr double kEdgeDarkShare = 0.5;
// Pixels inside a ground's edge left out of it: the edge's blur on a scan.
constexpr int kEdgeInset = 2;
// The least light ink inside a ground, in pixels: two or three letters of
// small print.
constexpr std::size_t kMinLightPixels = 200;
// Pieces of one band of dark ground: each at most this many cells high
// (a line of print and its padding), the one beside the other on the same
// rows, at most this many cells apart (a word's width or two).
constexpr int kBandCells = 6;
constexpr int kBandGapCells = 40;
// The white margin around a ground's crop.
constexpr int kCropMargin = 10;

struct Grey {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> v;
  int at(int x, int y) const { return v[static_cast<std::size_t>(y) * width + x]; }
};

Grey darkest_channels(const Image& image) {
  Grey g{image.width(), image.height(), {}};
  g.v.resize(static_cast<std::size_t>(g.width) * g.height);
  const int channels = image.channels();
  for (int y = 0; y < g.height; ++y) {
    const std::uint8_t* px = image.row(y);
    for (int x = 0; x < g.width; ++x, px += channels) {
      g.v[static_cast<std::size_t>(y) * g.width + x] = darkest_channel(px, channels);
    }
  }
  return g;
}

// The ground's exact box: from the box of its dark cells, widened by a cell
// and brought in to the rows and columns that are dark over half their run.
std::optional<Box> exact_box(const Grey& g, int threshold, int x0, int y0, int x1, int y1) {
  const int ax0 = std::max(0, x0 - kCell);
  const int ay0 = std::max(0, y0 - kCell);
  const int ax1 = std::min(g.width, x1 + kCell);
  const int ay1 = std::min(g.height, y1 + kCell);
  const auto column_dark = [&](int x) {
    int n = 0;
    for (int y = y0; y < y1; ++y) n += g.at(x, y) < threshold;
    return n >= kEdgeDarkShare * (y1 - y0);
  };
  const auto row_dark = [&](int y) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += g.at(x, y) < threshold;
    return n >= kEdgeDarkShare * (x1 - x0);
  };
  int left = ax0;
  while (left < ax1 && !column_dark(left)) ++left;
  int right = ax1;
  while (right > left && !column_dark(right - 1)) --right;
  int top = ay0;
  while (top < ay1 && !row_dark(top)) ++top;
  int bottom = ay1;
  while (bottom > top && !row_dark(bottom - 1)) --bottom;
  left += kEdgeInset;
  top += kEdgeInset;
  right -= kEdgeInset;
  bottom -= kEdgeInset;
  if (right - left < kMinWidth - 2 * kEdgeInset || bottom - top < kMinHeight - 2 * kEdgeInset) {
    return std::nullopt;
  }
  return Box{static_cast<double>(left), static_cast<double>(top), static_cast<double>(right),
             static_cast<double>(bottom)};
}

std::optional<DarkGround> measured(const Grey& g, const Box& box) {
  LevelHistogram all{};
  std::size_t total = 0;
  for (int y = static_cast<int>(box.y0); y < static_cast<int>(box.y1); ++y) {
    for (int x = static_cast<int>(box.x0); x < static_cast<int>(box.x1); ++x) {
      ++all[g.at(x, y)];
      ++total;
    }
  }
  if (total == 0) return std::nullopt;
  // Most of the box is ground: its median is the ground's level.
  const int ground = level_at(all, total, 0.5);
  LevelHistogram light{};
  std::size_t lights = 0;
  for (int v = ground + LIGHT_CONTRAST; v < 256; ++v) {
    light[v] = all[v];
    lights += all[v];
  }
  if (lights < kMinLightPixels) return std::nullopt;
  // The light ink's level, past its lightest pixels (noise).
  const int level = level_at(light, lights, 0.9);
  return DarkGround{box, ground, std::max(level, ground + LIGHT_CONTRAST)};
}

// Letters and figures in words of three of them or more: what a reading
// makes of the text, a garbled or broken reading's pieces left out.
std::size_t word_alnums(std::span<const OcrWord> words) {
  std::size_t n = 0;
  for (const OcrWord& w : words) {
    const std::size_t k = text::alnum_count(text::to_u32(w.text));
    if (k >= 3) n += k;
  }
  return n;
}

bool centre_inside(const OcrWord& w, const Box& b) {
  const double cx = w.left + w.width / 2;
  const double cy = w.top + w.height / 2;
  return cx >= b.x0 && cx < b.x1 && cy >= b.y0 && cy < b.y1;
}

// The line keys of `words` in the order their lines first appear.
std::vector<LineKey> line_order(std::span<const OcrWord> words) {
  std::vector<LineKey> keys;
  for (const OcrWord& w : words) {
    if (std::find(keys.begin(), keys.end(), w.line_key) == keys.end()) keys.push_back(w.line_key);
  }
  return keys;
}

}  // namespace

std::vector<DarkGround> dark_grounds(const Image& image) {
  std::vector<DarkGround> out;
  if (image.empty()) return out;
  const Grey g = darkest_channels(image);
  LevelHistogram histogram{};
  for (const std::uint8_t v : g.v) ++histogram[v];
  const int threshold = paper_level(histogram) - GROUND_CONTRAST;
  if (threshold <= 0) return out;
  const int cols = (g.width + kCell - 1) / kCell;
  const int rows = (g.height + kCell - 1) / kCell;
  std::vector<int> dark(static_cast<std::size_t>(cols) * rows, 0);
  for (int y = 0; y < g.height; ++y) {
    const std::size_t base = static_cast<std::size_t>(y / kCell) * cols;
    for (int x = 0; x < g.width; ++x) dark[base + x / kCell] += g.at(x, y) < threshold;
  }
  std::vector<std::uint8_t> cell(dark.size(), 0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const int area = (std::min(g.width, (c + 1) * kCell) - c * kCell) *
                       (std::min(g.height, (r + 1) * kCell) - r * kCell);
      cell[static_cast<std::size_t>(r) * cols + c] =
          4 * dark[static_cast<std::size_t>(r) * cols + c] >= kCellDarkShare4 * area;
    }
  }
  // Areas of dark cells touching side by side.
  struct Area {
    int c0, r0, c1, r1;
    std::size_t count;
    bool pieces = false;  // joined of pieces of one band
  };
  std::vector<Area> areas;
  std::vector<std::uint8_t> seen(cell.size(), 0);
  std::vector<std::size_t> stack;
  for (std::size_t start = 0; start < cell.size(); ++start) {
    if (!cell[start] || seen[start]) continue;
    seen[start] = 1;
    stack.assign(1, start);
    std::size_t count = 0;
    int r0 = rows, r1 = -1, c0 = cols, c1 = -1;
    while (!stack.empty()) {
      const std::size_t i = stack.back();
      stack.pop_back();
      ++count;
      const int r = static_cast<int>(i / cols);
      const int c = static_cast<int>(i % cols);
      r0 = std::min(r0, r);
      r1 = std::max(r1, r);
      c0 = std::min(c0, c);
      c1 = std::max(c1, c);
      const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
      for (const auto& [rr, cc] : next) {
        if (rr < 0 || cc < 0 || rr >= rows || cc >= cols) continue;
        const std::size_t j = static_cast<std::size_t>(rr) * cols + cc;
        if (!cell[j] || seen[j]) continue;
        seen[j] = 1;
        stack.push_back(j);
      }
    }
    areas.push_back(Area{c0, r0, c1, r1, count, false});
  }
  // A band as high as a line of small print: its light letters cut its
  // dark cells apart where they fill the band's height, so the pieces of
  // one band side by side, a few cells apart, are one ground.
  std::sort(areas.begin(), areas.end(),
            [](const Area& a, const Area& b) { return std::tie(a.r0, a.c0) < std::tie(b.r0, b.c0); });
  std::vector<Area> joined;
  for (const Area& a : areas) {
    const auto beside = std::find_if(joined.begin(), joined.end(), [&](const Area& b) {
      const int high = std::min(a.r1 - a.r0, b.r1 - b.r0) + 1;
      const int shared = std::min(a.r1, b.r1) - std::max(a.r0, b.r0) + 1;
      const int gap = std::max(a.c0 - b.c1, b.c0 - a.c1) - 1;
      if (!(a.r1 - a.r0 < kBandCells && b.r1 - b.r0 < kBandCells && shared == high &&
            gap <= kBandGapCells)) {
        return false;
      }
      // The ground runs on between them: nearly every column of the gap
      // holds dark pixels in the band's rows and a cell above and below
      // them (above, below and between the light strokes), where paper
      // between two grounds holds none.
      const int y0 = std::max(0, (std::max(a.r0, b.r0) - 1) * kCell);
      const int y1 = std::min(g.height, (std::min(a.r1, b.r1) + 2) * kCell);
      const int x0 = (std::min(a.c1, b.c1) + 1) * kCell;
      const int x1 = std::min(g.width, std::max(a.c0, b.c0) * kCell);
      int grounded = 0;
      for (int x = x0; x < x1; ++x) {
        int n = 0;
        for (int y = y0; y < y1; ++y) n += g.at(x, y) < threshold;
        grounded += 6 * n >= (y1 - y0);
      }
      return 10 * grounded >= 9 * (x1 - x0);
    });
    if (beside == joined.end()) {
      joined.push_back(a);
      continue;
    }
    beside->c0 = std::min(beside->c0, a.c0);
    beside->c1 = std::max(beside->c1, a.c1);
    beside->r0 = std::min(beside->r0, a.r0);
    beside->r1 = std::max(beside->r1, a.r1);
    beside->count += a.count;
    beside->pieces = true;
  }
  for (const Area& a : joined) {
    // A band of pieces reaches into the cells above and below them, which
    // its edges leave part paper.
    const int edge = a.pieces ? 1 : 0;
    const int x0 = a.c0 * kCell;
    const int y0 = std::max(0, (a.r0 - edge) * kCell);
    const int x1 = std::min(g.width, (a.c1 + 1) * kCell);
    const int y1 = std::min(g.height, (a.r1 + 1 + edge) * kCell);
    const std::size_t box_cells = static_cast<std::size_t>(a.c1 - a.c0 + 1) * (a.r1 - a.r0 + 1);
    // A band of pieces is solid by the test that joined them.
    if (x1 - x0 < kMinWidth || y1 - y0 < kMinHeight || 3 * (y1 - y0) > g.height ||
        (!a.pieces &&
         static_cast<double>(a.count) < kMinSolidShare * static_cast<double>(box_cells))) {
      continue;
    }
    const std::optional<Box> box = exact_box(g, threshold, x0, y0, x1, y1);
    if (!box) continue;
    if (const std::optional<DarkGround> ground = measured(g, *box)) out.push_back(*ground);
  }
  std::stable_sort(out.begin(), out.end(), [](const DarkGround& a, const DarkGround& b) {
    return a.box.y0 < b.box.y0;
  });
  return out;
}

GroundCrop prepared_crop(const Image& image, const DarkGround& ground) {
  const int x0 = static_cast<int>(ground.box.x0);
  const int y0 = static_cast<int>(ground.box.y0);
  const int x1 = static_cast<int>(ground.box.x1);
  const int y1 = static_cast<int>(ground.box.y1);
  GroundCrop crop{Image(x1 - x0 + 2 * kCropMargin, y1 - y0 + 2 * kCropMargin, Image::Format::Grey,
                        255),
                  x0 - kCropMargin, y0 - kCropMargin};
  // The ground (and a scan's grain over it) turns white, the light ink black.
  const int lo = ground.ground + LIGHT_CONTRAST / 4;
  const int hi = std::max(lo + 8, ground.light);
  const int channels = image.channels();
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* px = image.row(y) + static_cast<std::size_t>(x0) * channels;
    std::uint8_t* out = crop.image.row(y - y0 + kCropMargin) + kCropMargin;
    for (int x = x0; x < x1; ++x, px += channels, ++out) {
      const int v = darkest_channel(px, channels);
      const int ink = v <= lo ? 0 : v >= hi ? 255 : (v - lo) * 255 / (hi - lo);
      *out = static_cast<std::uint8_t>(255 - ink);
    }
  }
  return crop;
}

std::vector<OcrWord> reread_dark_grounds(const Image& image, std::vector<OcrWord> words,
                                         const unread_ink::BandReader& read) {
  const std::vector<DarkGround> grounds = dark_grounds(image);
  if (grounds.empty()) return words;
  int next_block = 0;
  for (const OcrWord& w : words) next_block = std::max(next_block, std::get<0>(w.line_key) + 1);
  for (const DarkGround& ground : grounds) {
    check_cancelled();
    const GroundCrop crop = prepared_crop(image, ground);
    std::vector<TsvRow> rows = read(crop.image, PageSegMode::SingleBlock);
    std::erase_if(rows, [](const TsvRow& r) { return !unread_ink::kept_reread_word(r); });
    std::vector<OcrWord> fresh = words_from_table(rows);
    for (OcrWord& w : fresh) {
      w.left += crop.left;
      w.top += crop.top;
      for (Box& b : w.glyphs) b = shifted(b, crop.left, crop.top);
    }
    std::vector<std::size_t> replaced;
    std::vector<OcrWord> old;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (!centre_inside(words[i], ground.box)) continue;
      replaced.push_back(i);
      old.push_back(words[i]);
    }
    // The reading made for the print's light-on-dark ink wins a tie.
    const std::size_t made = word_alnums(fresh);
    if (made == 0 || made < word_alnums(old)) continue;
    // Lines: those replaced, in order, where the reading gives as many.
    const std::vector<LineKey> old_lines = line_order(old);
    const std::vector<LineKey> new_lines = line_order(fresh);
    if (old_lines.size() == new_lines.size()) {
      for (OcrWord& w : fresh) {
        const auto k = std::find(new_lines.begin(), new_lines.end(), w.line_key) - new_lines.begin();
        w.line_key = old_lines[static_cast<std::size_t>(k)];
      }
    } else {
      const int block = next_block++;
      for (OcrWord& w : fresh) {
        w.line_key = LineKey{block, std::get<1>(w.line_key), std::get<2>(w.line_key)};
      }
    }
    std::size_t at = words.size();
    if (!replaced.empty()) {
      at = replaced.front();
    } else {
      for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].top > ground.box.y0) {
          at = i;
          break;
        }
      }
    }
    std::vector<OcrWord> out;
    out.reserve(words.size() + fresh.size());
    for (std::size_t i = 0; i <= words.size(); ++i) {
      if (i == at) out.insert(out.end(), fresh.begin(), fresh.end());
      if (i == words.size()) break;
      if (std::find(replaced.begin(), replaced.end(), i) == replaced.end()) out.push_back(words[i]);
    }
    words = std::move(out);
  }
  return words;
}

}  // namespace quorvel::dark_ground
