// The levels that tell a page's ink from its paper: the darkest channel of
// a pixel, and the paper level of a page measured on the histogram of those.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "base/image.h"

namespace quorvel {

// The darkest channel of the pixel at `px` of a raster with `channels`
// channels (1: grey, 3: RGB): how dark its ink is, whatever its colour.
inline std::uint8_t darkest_channel(const std::uint8_t* px, int channels) {
  if (channels == 1) return px[0];
  return std::min({px[0], px[1], px[2]});
}

// The number of pixels of a page at each level of their darkest channel.
using LevelHistogram = std::array<std::size_t, 256>;
LevelHistogram darkest_channel_histogram(const Image& image);

// The paper level of a page whose pixels `hist` counts: the most common
// level of the light half (128 and above), the lighter of two as common.
int paper_level(const LevelHistogram& hist);
// The same, measured on `image`.
std::uint8_t paper_level(const Image& image);

}  // namespace quorvel
