// The levels that tell a page's ink from its paper: the darkest channel of
// a pixel, and the paper level and the dark level of a page, measured on the
// histogram of those.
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

// The level below which (that level included) `share` of the `total` pixels
// that `hist` counts lie; 255 when they never reach it.
int level_at(const LevelHistogram& hist, std::size_t total, double share);

// The paper level of a page whose pixels `hist` counts: the most common
// level of the light half (128 and above), the lighter of two as common.
int paper_level(const LevelHistogram& hist);
// The same, measured on `image`.
std::uint8_t paper_level(const Image& image);

// The dark level of a page: the grey below which a pixel is ink, three
// quarters of the way from the page's darkest ink to its paper, both measured on its
// histogram (the paper the most common level of the light half, the ink the
// level that the darkest 0.05% of the pixels reach); 191 on a page of black
// ink on white. A thin rule printed grey (a 0.75 pt border of 50% grey) scans
// at 200 DPI as a blurred core of 145-160 on such paper, which the middle
// grey misses; the paper's noise stays far lighter. A page whose ink
// lies less than 64 levels below its paper holds no ink to measure and takes
// the plain level of black on white.
std::uint8_t page_dark_level(const Image& image);

}  // namespace quorvel
