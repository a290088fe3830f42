#include "ocr/page_levels.h"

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

std::uint8_t page_dark_level(const Image& image) {
  const Levels levels = measured_levels(histogram(image));
  return static_cast<std::uint8_t>(levels.ink + (levels.paper - levels.ink) * 5 / 8);
}

}  // namespace quorvel
