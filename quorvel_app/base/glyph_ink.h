// Glyph ink: the ink of a page that lies on no rule. A rule is told from a
// glyph's stroke by its length: a straight run of marked pixels through the
// pixel, along its row or down its column, longer than a glyph of the line
// can be.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/image.h"
#include "base/ink_levels.h"

namespace quorvel {

// A predicate on the pixels (x, y) of `image`: `level` of the pixel's
// darkest channel, false off the image.
template <typename Level>
auto by_darkest_channel(const Image& image, Level level) {
  return [&image, level](int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
    return static_cast<bool>(level(darkest_channel(
        image.row(y) + static_cast<std::size_t>(x) * image.channels(), image.channels())));
  };
}

// How far an unbroken run of pixels that `marked` takes reaches through
// (x, y) along (dx, dy), both ways, counting the pixel itself, up to
// `limit`. `marked` is asked of pixels off the image too.
template <typename Marked>
int run_through(const Marked& marked, int x, int y, int dx, int dy, int limit) {
  int length = 1;
  for (const int sign : {-1, 1}) {
    for (int cx = x + sign * dx, cy = y + sign * dy; length < limit && marked(cx, cy);
         cx += sign * dx, cy += sign * dy) {
      ++length;
    }
  }
  return length;
}

// Whether (x, y) is glyph ink: `ink` takes it, and the run of pixels that
// `marked` takes through it is shorter than `along` along its row and than
// `across` down its column. A thin rule's anti-aliased pixels are often only
// grey, so `marked` may take lighter pixels than `ink` does.
template <typename Ink, typename Marked>
bool glyph_ink_at(const Ink& ink, const Marked& marked, int x, int y, int along, int across) {
  return ink(x, y) && run_through(marked, x, y, 1, 0, along) < along &&
         run_through(marked, x, y, 0, 1, across) < across;
}

}  // namespace quorvel
