#include "ocr/page_preparation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quorvel {

namespace {

// ---------------------------------------------------------------- levels
//
// The paper is the most common level of the light half of the page; the ink
// is the level that the darkest kInkShare of the page's pixels reach. A page
// whose ink lies less than kMinContrast below its paper holds no ink to
// measure (a blank page, a page of noise), and its levels are the plain ones.
constexpr double kInkShare = 0.0005;
constexpr int kMinContrast = 64;

struct Levels {
  int paper = 255;
  int ink = 0;
};

using Histogram = std::array<std::size_t, 256>;

Levels measured_levels(const Histogram& hist) {
  std::size_t total = 0;
  for (const std::size_t n : hist) total += n;
  Levels levels;
  if (total == 0) return levels;
  int paper = 128;
  for (int v = 128; v < 256; ++v) {
    if (hist[static_cast<std::size_t>(v)] >= hist[static_cast<std::size_t>(paper)]) paper = v;
  }
  const auto needed = static_cast<std::size_t>(std::ceil(kInkShare * static_cast<double>(total)));
  std::size_t seen = 0;
  int ink = 0;
  for (; ink < 256; ++ink) {
    seen += hist[static_cast<std::size_t>(ink)];
    if (seen >= needed) break;
  }
  if (paper - ink < kMinContrast) return levels;
  levels.paper = paper;
  levels.ink = ink;
  return levels;
}

std::uint8_t darkest_of(const std::uint8_t* px, int channels) {
  if (channels == 1) return px[0];
  return std::min({px[0], px[1], px[2]});
}

Histogram histogram(const Image& image) {
  Histogram hist{};
  const int channels = image.channels();
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* px = image.row(y);
    for (int x = 0; x < image.width(); ++x, px += channels) ++hist[darkest_of(px, channels)];
  }
  return hist;
}

}  // namespace

Image without_rules(const Image& image) {
  // A rule runs along a row or a column for more than kRuleRun dark pixels
  // (a third of an inch at 200 DPI), no glyph stroke of body or heading text
  // being that long, and is at most kRuleWidth pixels thick across it.
  constexpr int kRuleRun = 64;
  constexpr int kRuleWidth = 8;
  const std::uint8_t level = page_dark_level(image);
  const int width = image.width();
  const int height = image.height();
  const int channels = image.channels();
  const std::size_t n = static_cast<std::size_t>(width) * height;
  std::vector<std::uint8_t> dark(n, 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* px = image.row(y);
    for (int x = 0; x < width; ++x, px += channels) {
      dark[static_cast<std::size_t>(y) * width + x] = darkest_of(px, channels) < level;
    }
  }
  // The length of the dark run through each dark pixel, along rows and
  // along columns.
  std::vector<std::int32_t> along_row(n, 0);
  std::vector<std::int32_t> along_column(n, 0);
  const auto runs = [&](std::vector<std::int32_t>& out, std::size_t start, std::size_t step,
                        int length) {
    int run = 0;
    for (int i = 0; i <= length; ++i) {
      if (i < length && dark[start + static_cast<std::size_t>(i) * step]) {
        ++run;
        continue;
      }
      for (int j = i - run; j < i; ++j) out[start + static_cast<std::size_t>(j) * step] = run;
      run = 0;
    }
  };
  for (int y = 0; y < height; ++y) runs(along_row, static_cast<std::size_t>(y) * width, 1, width);
  for (int x = 0; x < width; ++x) runs(along_column, static_cast<std::size_t>(x), width, height);
  // A pixel of a row run is a rule's where the run is thin a little to one
  // side of it: so the crossing of two rules goes with them, while a solid
  // area, thick everywhere, stays.
  constexpr int kAside = kRuleWidth + 1;
  const auto thin_column = [&](int x, int y) {
    if (x < 0 || x >= width) return false;
    const std::size_t at = static_cast<std::size_t>(y) * width + x;
    return dark[at] && along_column[at] <= kRuleWidth;
  };
  const auto thin_row = [&](int x, int y) {
    if (y < 0 || y >= height) return false;
    const std::size_t at = static_cast<std::size_t>(y) * width + x;
    return dark[at] && along_row[at] <= kRuleWidth;
  };
  std::vector<std::uint8_t> rule(n, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      if (!dark[at]) continue;
      const bool across = along_row[at] > kRuleRun &&
                          (along_column[at] <= kRuleWidth || thin_column(x - kAside, y) ||
                           thin_column(x + kAside, y));
      const bool down = along_column[at] > kRuleRun &&
                        (along_row[at] <= kRuleWidth || thin_row(x, y - kAside) ||
                         thin_row(x, y + kAside));
      rule[at] = across || down;
    }
  }
  // The rules' pixels and, kFringe pixels around them, the grey of their
  // blurred and noisy edges (lighter than kFringeGrey, whose runs break up
  // and so escape the run test) go white; darker pixels beside a rule stay
  // (the core of a glyph touching it).
  constexpr int kFringe = 2;
  const int fringe_grey = level / 2;
  Image out = image;
  const auto clear = [&](int x, int y) {
    std::uint8_t* px = out.row(y) + static_cast<std::size_t>(x) * channels;
    for (int c = 0; c < channels; ++c) px[c] = 255;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!rule[static_cast<std::size_t>(y) * width + x]) continue;
      clear(x, y);
      for (int fy = std::max(0, y - kFringe); fy <= std::min(height - 1, y + kFringe); ++fy) {
        for (int fx = std::max(0, x - kFringe); fx <= std::min(width - 1, x + kFringe); ++fx) {
          if (darkest_of(image.row(fy) + static_cast<std::size_t>(fx) * channels, channels) >=
              fringe_grey) {
            clear(fx, fy);
          }
        }
      }
    }
  }
  return out;
}

std::uint8_t page_dark_level(const Image& image) {
  const Levels levels = measured_levels(histogram(image));
  return static_cast<std::uint8_t>(levels.ink + (levels.paper - levels.ink) * 5 / 8);
}

}  // namespace quorvel
