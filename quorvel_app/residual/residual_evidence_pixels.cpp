// The pixel primitives and the paint proofs: box mapping, dilation, the
// one-level raster comparison, the stroke proof of source ink, the
// occurrence paint mask and the candidate paint test.
#include "residual/residual_evidence.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <utility>

#include "base/text.h"

namespace quorvel {

namespace {

// A crop of a grey raster that lies inside it.
Image crop_of(const Image& image, const PixelBox& box) {
  return image.crop(box.left, box.top, box.right, box.bottom);
}

// A paint box with its right column and bottom row, stopped at the raster's
// last column and row, as a half-open box.
PixelBox inclusive(const PixelBox& box, RasterSize size) {
  return {box.left, box.top, std::min(box.right + 1, size.width),
          std::min(box.bottom + 1, size.height)};
}

bool any_above(const Image& grey, const PixelBox& area, int level) {
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint8_t* row = grey.row(y);
    for (int x = area.left; x < area.right; ++x) {
      if (row[x] > level) return true;
    }
  }
  return false;
}

bool among(const Box& box, const std::vector<Box>& boxes) {
  return std::find(boxes.begin(), boxes.end(), box) != boxes.end();
}

// Order and repetitions ignored, boxes compared by value.
bool same_box_set(const std::vector<Box>& a, const std::vector<Box>& b) {
  return std::all_of(a.begin(), a.end(), [&](const Box& x) { return among(x, b); }) &&
         std::all_of(b.begin(), b.end(), [&](const Box& x) { return among(x, a); });
}

}  // namespace

// --------------------------------------------------------- primitives

std::optional<PixelBox> pixel_box(std::span<const double> box, double scale, RasterSize size) {
  if (box.size() != 4) return std::nullopt;
  if (!std::all_of(box.begin(), box.end(), [](double v) { return std::isfinite(v); })) {
    return std::nullopt;
  }
  const double left = box[0];
  const double top = box[1];
  const double right = box[2];
  const double bottom = box[3];
  if (right <= left || bottom <= top || left < 0 || top < 0) return std::nullopt;
  if (right * scale > size.width || bottom * scale > size.height) return std::nullopt;
  // Accepted, the scaled box lies within the raster, so each value fits.
  return PixelBox{static_cast<int>(std::floor(left * scale)),
                  static_cast<int>(std::floor(top * scale)),
                  static_cast<int>(std::ceil(right * scale)),
                  static_cast<int>(std::ceil(bottom * scale))};
}

std::optional<PixelBox> pixel_box(const BBox& box, double scale, RasterSize size) {
  const std::array<double, 4> values{box.x0, box.y0, box.x1, box.y1};
  return pixel_box(values, scale, size);
}

std::optional<PixelBox> pixel_box(const Box& box, double scale, RasterSize size) {
  const std::array<double, 4> values{box.x0, box.y0, box.x1, box.y1};
  return pixel_box(values, scale, size);
}

namespace {

template <class Rect>
std::optional<std::vector<PixelBox>> map_all(std::span<const Rect> boxes, double scale,
                                             RasterSize size) {
  std::vector<PixelBox> mapped;
  for (const Rect& box : boxes) {
    const std::optional<PixelBox> one = pixel_box(box, scale, size);
    if (!one) return std::nullopt;
    mapped.push_back(*one);
  }
  return mapped;
}

}  // namespace

std::optional<std::vector<PixelBox>> pixel_boxes(std::span<const BBox> boxes, double scale,
                                                 RasterSize size) {
  return map_all(boxes, scale, size);
}

std::optional<std::vector<PixelBox>> pixel_boxes(std::span<const Box> boxes, double scale,
                                                 RasterSize size) {
  return map_all(boxes, scale, size);
}

int accent_band(double dpi) {
  return std::max(1, static_cast<int>(std::ceil((1.25 * dpi) / 72)));
}

Mask dilate(const Mask& mask, int radius) { return dilated(mask, radius); }

bool raster_compatible(const Image& actual, const Image& expected) {
  if (actual.width() != expected.width() || actual.height() != expected.height() ||
      actual.empty()) {
    return false;
  }
  const std::vector<std::int16_t> difference = absolute_difference(actual, expected);
  if (std::any_of(difference.begin(), difference.end(), [](std::int16_t d) { return d > 1; })) {
    return false;
  }
  // The 3 x 3 extrema of each raster over its own extent, edges repeated.
  const auto extrema = [](const Image& pixels) {
    return std::pair{minimum_3x3(pixels), maximum_3x3(pixels)};
  };
  const auto [expected_low, expected_high] = extrema(expected);
  const auto [actual_low, actual_high] = extrema(actual);
  for (std::size_t i = 0; i < expected.size_bytes(); ++i) {
    if (expected_low.data()[i] == expected_high.data()[i] &&
        actual_low.data()[i] != actual_high.data()[i]) {
      return false;
    }
  }
  return true;
}

// ----------------------------------------------------- paint proofs

namespace {

// Whether the run of marked source pixels (short of paper white) through
// (x, y) along one axis (dx, dy) reaches `low` and `high` - 1 on that axis
// and holds `length` pixels or more.
bool source_run_spans(const Image& source, int x, int y, int dx, int dy, int low, int high,
                      int length) {
  constexpr int kMarked = 224;
  const int at = dx != 0 ? x : y;
  int first = at;
  int last = at;
  const auto marked = [&](int c) {
    const int cx = dx != 0 ? c : x;
    const int cy = dx != 0 ? y : c;
    return cx >= 0 && cy >= 0 && cx < source.width() && cy < source.height() &&
           source.at(cx, cy) < kMarked;
  };
  while (marked(first - 1) && (first > low || last - first + 1 < length)) --first;
  while (marked(last + 1) && (last < high - 1 || last - first + 1 < length)) ++last;
  return first <= low && last >= high - 1 && last - first + 1 >= length;
}

}  // namespace

bool source_ink_covered(const Image& source, const Image& output, const Mask& mask,
                        const PixelBox& original, double dpi) {
  const int height = source.height();
  const int width = source.width();
  const auto [l, t, r, b] = original;
  const int band = accent_band(dpi);
  const int cap = static_cast<int>(std::ceil((10 * dpi) / 72));
  const int reach = std::max(band + 1, 2 * std::max(b - t, std::min(r - l, cap)));
  const int x0 = std::max(0, l - reach);
  const int y0 = std::max(0, t - reach);
  const int x1 = std::min(width, r + reach);
  const int y1 = std::min(height, b + reach);
  const int w = x1 - x0;
  const int h = y1 - y0;
  // A rule of a table runs the whole width (or height) of the box and far
  // longer than any glyph of its line: along the row 1.5 times the box's
  // height, down the column 1.25 times.
  const int rule_along = static_cast<int>(std::ceil(1.5 * (b - t)));
  const int rule_across = static_cast<int>(std::ceil(1.25 * (b - t)));
  const auto on_rule = [&](int px, int py) {
    return source_run_spans(source, px, py, 1, 0, l, r, rule_along) ||
           source_run_spans(source, px, py, 0, 1, t, b, rule_across);
  };

  // The window's own edges are repeated, never the page beyond it.
  const Image window = source.crop(x0, y0, x1, y1);
  const Mask ink = source_foreground(window);

  // Seeds row-major over the band-grown box, clipped to the window.
  std::deque<std::pair<int, int>> pending;  // (x, y) in window coordinates
  Mask seen(w, h);
  const int seed_top = std::max(0, t - band - y0);
  const int seed_bottom = std::min(y1, b + band) - y0;
  const int seed_left = std::max(0, l - band - x0);
  const int seed_right = std::min(x1, r + band) - x0;
  for (int y = seed_top; y < seed_bottom; ++y) {
    for (int x = seed_left; x < seed_right; ++x) {
      if (ink.at(x, y)) {
        seen.set(x, y);
        pending.emplace_back(x, y);
      }
    }
  }
  if (pending.empty()) return false;

  static constexpr std::array<std::pair<int, int>, 8> kNeighbours = {
      {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
  while (!pending.empty()) {
    const auto [x, y] = pending.front();
    pending.pop_front();
    const int px = x + x0;
    const int py = y + y0;
    if (!mask.at(px, py) || output.at(px, py) > OPAQUE_MAX) {
      // A cell's rule that the band meets runs on past the paint: it is no
      // stroke of the value, and the proof does not follow it.
      if (on_rule(px, py)) continue;
      return false;
    }
    // A window edge fails only where the page goes on past it.
    if ((x == 0 && x0 > 0) || (y == 0 && y0 > 0)) return false;
    if ((x == w - 1 && x1 < width) || (y == h - 1 && y1 < height)) return false;
    for (const auto& [dx, dy] : kNeighbours) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      if (ink.at(nx, ny) && !seen.at(nx, ny)) {
        seen.set(nx, ny);
        pending.emplace_back(nx, ny);
      }
    }
  }
  return true;
}

std::optional<Mask> occurrence_mask(const Image& source, const Image& output,
                                    const PaintOutcome& outcome, double dpi,
                                    const Image* expected, const OccurrenceMaskOptions& options) {
  if (expected == nullptr || expected->width() != output.width() ||
      expected->height() != output.height()) {
    return std::nullopt;
  }
  const std::vector<Box>& submitted = outcome.submitted_boxes;
  const std::vector<BBox> parts = outcome.finding.rectangles();
  if (outcome.status != PaintStatus::painted || submitted.empty() || parts.empty() ||
      outcome.paint_dpi <= 0 || outcome.box_count != static_cast<int>(submitted.size()) ||
      !same_box_set(submitted, outcome.painted_boxes)) {
    return std::nullopt;
  }

  const RasterSize size = size_of(source);
  const auto boxes = pixel_boxes(std::span<const Box>(submitted), dpi / outcome.paint_dpi, size);
  const auto originals = pixel_boxes(std::span<const BBox>(parts), dpi / 72, size);
  if (!boxes || !originals) return std::nullopt;

  Mask mask(size.width, size.height);
  for (const PixelBox& box : *boxes) {
    const PixelBox whole = inclusive(box, size);
    if (!raster_compatible(crop_of(output, whole), crop_of(*expected, whole))) {
      return std::nullopt;
    }
    const PixelBox interior{box.left + 1, box.top + 1, box.right, box.bottom};
    if (interior.right <= interior.left || interior.bottom <= interior.top) return std::nullopt;
    if (any_above(output, interior, OPAQUE_MAX)) return std::nullopt;
    // Paint over a source already dark under the whole interior proves
    // nothing: it would look the same had the paint missed.
    if (!any_above(source, interior, INK_MAX)) return std::nullopt;
    mask.fill(whole.left, whole.top, whole.right, whole.bottom);
  }

  if (options.strokes) {
    const Mask& strokes = options.coverage != nullptr ? *options.coverage : mask;
    for (const PixelBox& original : *originals) {
      if (!source_ink_covered(source, output, strokes, original, dpi)) return std::nullopt;
    }
  }
  return mask;
}

namespace {

// The output ink of one hit box that is not verified paint: ink off
// `verified`, less, when both `source` and `expected` are given, the rendered
// one-pixel edge of verified paint where the source was paper. Box-local.
struct BoxInk {
  Mask ink;
  Mask other;
};

BoxInk split_ink(const Image& output, const Mask& verified, const PixelBox& box,
                 const Image* source, const Image* expected) {
  const auto [l, t, r, b] = box;
  const RasterSize size = size_of(output);
  BoxInk out{at_most(crop_of(output, box), INK_MAX), Mask(r - l, b - t)};
  const Mask on_paint = verified.crop(l, t, r, b);
  const bool fringe_allowed = source != nullptr && expected != nullptr;
  const int x0 = std::max(0, l - 1);
  const int y0 = std::max(0, t - 1);
  const int x1 = std::min(size.width, r + 1);
  const int y1 = std::min(size.height, b + 1);
  const Mask neighborhood =
      dilate(verified.crop(x0, y0, x1, y1), 1).crop(l - x0, t - y0, r - x0, b - y0);
  for (int y = 0; y < out.ink.height(); ++y) {
    for (int x = 0; x < out.ink.width(); ++x) {
      if (!out.ink.at(x, y) || on_paint.at(x, y)) continue;
      const bool fringe =
          fringe_allowed && neighborhood.at(x, y) && source->at(l + x, t + y) > INK_MAX;
      if (!fringe) out.other.set(x, y, true);
    }
  }
  return out;
}

// The hit's boxes on `output`, each holding what `expected` predicts when it
// is given, or nothing.
std::optional<std::vector<PixelBox>> ocr_boxes(const ResidualFinding& candidate,
                                               const Image& output, double dpi,
                                               const Image* expected) {
  if (candidate.extraction != Extraction::OCR || candidate.bbox_parts.empty()) return std::nullopt;
  // Every box is mapped before any pixel is read.
  auto boxes = pixel_boxes(std::span<const BBox>(candidate.bbox_parts), dpi / 72, size_of(output));
  if (!boxes) return std::nullopt;
  for (const PixelBox& box : *boxes) {
    if (expected != nullptr && !raster_compatible(crop_of(output, box), crop_of(*expected, box))) {
      return std::nullopt;
    }
  }
  return boxes;
}

// The whitespace-separated words of UTF-8 text.
std::vector<std::u32string> words_of(const std::string& utf8) {
  std::vector<std::u32string> words;
  std::u32string word;
  for (const char32_t c : text::to_u32(utf8)) {
    if (text::is_space(std::u32string_view(&c, 1))) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Where the page's frame puts the device pixel (x, y): the corner of the
// frame square of the pixel's square. The maps are swaps and negations, so
// whole pixels stay whole.
std::pair<int, int> frame_pixel(const pdf::ReadingFrame& frame, int x, int y) {
  if (frame.is_identity()) return {x, y};
  const BBox square = frame.to_frame(BBox{static_cast<double>(x), static_cast<double>(y),
                                          x + 1.0, y + 1.0});
  return {static_cast<int>(square.x0), static_cast<int>(square.y0)};
}

// A word of a label as OCR reads it: two letters or more, then at most a
// terminator or a full stop.
bool label_word(std::u32string_view word) {
  while (!word.empty() && std::u32string_view(U":=\xff1a.").find(word.back()) != word.npos) {
    word.remove_suffix(1);
  }
  return word.size() >= 2 && text::is_alpha(word);
}

}  // namespace

bool candidate_is_paint(const ResidualFinding& candidate, const Image& output,
                        const Mask& verified, double dpi, const Image* source,
                        const Image* expected) {
  const auto boxes = ocr_boxes(candidate, output, dpi, expected);
  if (!boxes) return false;
  bool has_ink = false;
  for (const PixelBox& box : *boxes) {
    const BoxInk ink = split_ink(output, verified, box, source, expected);
    if (ink.other.any()) return false;
    if (ink.ink.any()) has_ink = true;
  }
  return has_ink;
}

std::optional<PixelBox> label_beside_paint(const ResidualFinding& candidate, const Image& output,
                                           const Mask& verified, double dpi, const Image& source,
                                           const Image& expected, const pdf::ReadingFrame& frame) {
  const auto boxes = ocr_boxes(candidate, output, dpi, &expected);
  if (!boxes) return std::nullopt;
  // Columns and rows of the paint and of every other ink, read in the page's
  // frame: a column runs across the text's lines, a row along them.
  constexpr int kNone = std::numeric_limits<int>::min();
  int paint_left = kNone;
  int paint_top = kNone;
  int paint_bottom = kNone;
  std::vector<std::pair<int, int>> other;  // (column, row)
  for (const PixelBox& box : *boxes) {
    const BoxInk ink = split_ink(output, verified, box, &source, &expected);
    for (int y = 0; y < ink.ink.height(); ++y) {
      for (int x = 0; x < ink.ink.width(); ++x) {
        if (!ink.ink.at(x, y)) continue;
        const auto [u, v] = frame_pixel(frame, box.left + x, box.top + y);
        if (ink.other.at(x, y)) {
          other.emplace_back(u, v);
        } else {
          paint_left = paint_left == kNone ? u : std::min(paint_left, u);
          paint_top = paint_top == kNone ? v : std::min(paint_top, v);
          paint_bottom = std::max(paint_bottom, v);
        }
      }
    }
  }
  if (paint_left == kNone || other.empty()) return std::nullopt;
  PixelBox label{other.front().first, other.front().second, other.front().first,
                 other.front().second};
  for (const auto& [x, y] : other) {
    label = {std::min(label.left, x), std::min(label.top, y), std::max(label.right, x),
             std::max(label.bottom, y)};
  }
  // The label stands before the paint on the paint's row, a blank apart.
  if (label.right + accent_band(dpi) >= paint_left) return std::nullopt;
  if (label.bottom < paint_top || label.top > paint_bottom) return std::nullopt;

  // The label's ink words: runs of inked columns split by blanks of a
  // quarter of its height or more; a run narrower than a quarter of its height
  // (a colon, a full stop) belongs to the word before it.
  const int height = label.bottom - label.top + 1;
  const int width = label.right - label.left + 1;
  std::vector<bool> inked(static_cast<std::size_t>(width), false);
  for (const auto& [x, y] : other) inked[static_cast<std::size_t>(x - label.left)] = true;
  const int blank = std::max(2, (height + 3) / 4);
  std::vector<std::pair<int, int>> runs;  // first and last column
  for (int x = 0; x < width; ++x) {
    if (!inked[static_cast<std::size_t>(x)]) continue;
    if (!runs.empty() && x - runs.back().second > blank) {
      runs.emplace_back(x, x);
    } else if (runs.empty()) {
      runs.emplace_back(x, x);
    } else {
      runs.back().second = x;
    }
  }
  std::size_t ink_words = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const bool narrow = 4 * (runs[i].second - runs[i].first + 1) < height;
    if (i == 0 || !narrow) ++ink_words;
  }
  // A label ends in a colon: its last glyph (the inked columns after the
  // last blank column) is narrow and two dots stacked.
  int glyph_left = width - 1;
  while (glyph_left > 0 && inked[static_cast<std::size_t>(glyph_left - 1)]) --glyph_left;
  const int glyph_width = width - glyph_left;
  if (glyph_left == 0 || 4 * glyph_width >= height) return std::nullopt;
  std::vector<bool> dot_rows(static_cast<std::size_t>(height), false);
  for (const auto& [x, y] : other) {
    if (x >= label.left + glyph_left) dot_rows[static_cast<std::size_t>(y - label.top)] = true;
  }
  std::vector<int> dots;  // the height of each vertical stretch of ink
  for (int y = 0; y < height; ++y) {
    if (!dot_rows[static_cast<std::size_t>(y)]) continue;
    if (y == 0 || !dot_rows[static_cast<std::size_t>(y - 1)]) dots.push_back(0);
    ++dots.back();
  }
  if (dots.size() != 2 || std::any_of(dots.begin(), dots.end(), [&](int h) {
        return h > 2 * glyph_width + 1;
      })) {
    return std::nullopt;
  }
  // What the hit reads: those words as label words, then the paint.
  const std::vector<std::u32string> words = words_of(candidate.text);
  if (words.size() <= ink_words) return std::nullopt;
  for (std::size_t i = 0; i < ink_words; ++i) {
    if (!label_word(words[i])) return std::nullopt;
  }
  // The label's pixels, back in device space.
  const BBox device = frame.to_device(BBox{static_cast<double>(label.left),
                                           static_cast<double>(label.top),
                                           static_cast<double>(label.right) + 1,
                                           static_cast<double>(label.bottom) + 1});
  return PixelBox{static_cast<int>(device.x0), static_cast<int>(device.y0),
                  static_cast<int>(device.x1), static_cast<int>(device.y1)};
}

}  // namespace quorvel
