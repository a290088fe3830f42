/*
 * Counts pixels by their darkest channel, reads the paper level off the light half and the ink
 * level off the dark end, and sets the dark level between them.
 */
#include "base/ink_levels.h"

#include <cmath>

namespace quorvel {

namespace {

constexpr double kInkShare = 0.0005;
constexpr int kMinContrast = 64;
constexpr int kPlainPaper = 255;
constexpr int kPlainInk = 0;

}  // namespace

LevelHistogram darkest_channel_histogram(const Image& image) {
  LevelHistogram hist{};
  const int channels = image.channels();
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* px = image.row(y);
    for (int x = 0; x < image.width(); ++x, px += channels) ++hist[darkest_channel(px, channels)];
  }
  return hist;
}

// Sums from level 0 upwards; a total of 0 returns 0 at once, since 0 >= 0 holds.
int level_at(const LevelHistogram& hist, std::size_t total, double share) {
  std::size_t seen = 0;
  for (int v = 0; v < 256; ++v) {
    seen += hist[static_cast<std::size_t>(v)];
    if (static_cast<double>(seen) >= share * static_cast<double>(total)) return v;
  }
  return 255;
}

int paper_level(const LevelHistogram& hist) {
  int p = 128;
  // The >= lets the later, lighter level win a tie, so a histogram with nothing from 128 up gives
  // 255.
  for (int v = 128; v < 256; ++v) {
    if (hist[static_cast<std::size_t>(v)] >= hist[static_cast<std::size_t>(p)]) p = v;
  }
  return p;
}

std::uint8_t paper_level(const Image& image) {
  return static_cast<std::uint8_t>(paper_level(darkest_channel_histogram(image)));
}

std::uint8_t page_dark_level(const Image& image) {
  const LevelHistogram hist = darkest_channel_histogram(image);
  std::size_t total = 0;
  for (const std::size_t n : hist) total += n;
  int paper = kPlainPaper;
  int ink = kPlainInk;
  if (total > 0) {
    const int p = paper_level(hist);
    // Rounding up keeps this at 1 or more: 100 pixels ask for 0.05, hence 1, while 0 would end the
    // scan at level 0 on every page.
    const auto needed =
        static_cast<std::size_t>(std::ceil(kInkShare * static_cast<double>(total)));
    std::size_t seen = 0;
    int i = 0;
    for (; i < 255; ++i) {
      seen += hist[static_cast<std::size_t>(i)];
      if (seen >= needed) break;
    }
    if (p - i >= kMinContrast) {
      paper = p;
      ink = i;
    }
  }
  // Paper 200 and ink 40 give 40 + 160 * 3 / 4 = 160.
  return static_cast<std::uint8_t>(ink + (paper - ink) * 3 / 4);
}

}  // namespace quorvel
