#include "base/ink_levels.h"

namespace quorvel {

LevelHistogram darkest_channel_histogram(const Image& image) {
  LevelHistogram hist{};
  const int channels = image.channels();
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* px = image.row(y);
    for (int x = 0; x < image.width(); ++x, px += channels) ++hist[darkest_channel(px, channels)];
  }
  return hist;
}

int paper_level(const LevelHistogram& hist) {
  int p = 128;
  for (int v = 128; v < 256; ++v) {
    if (hist[static_cast<std::size_t>(v)] >= hist[static_cast<std::size_t>(p)]) p = v;
  }
  return p;
}

std::uint8_t paper_level(const Image& image) {
  return static_cast<std::uint8_t>(paper_level(darkest_channel_histogram(image)));
}

}  // namespace quorvel
