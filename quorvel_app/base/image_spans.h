// The pixels that a drawn rectangle covers, with both corner pixels
// included, and its outline band along the inside of its edges: the one rule
// by which every outline over a page image is drawn.
#pragma once

#include <vector>

namespace quorvel {

// One run of pixels of one row, both ends included.
struct PixelSpan {
  int y = 0;
  int x0 = 0;
  int x1 = 0;
  bool operator==(const PixelSpan&) const = default;
};

// The pixels of the rectangle whose first and last pixels are (x0, y0) and
// (x1, y1), both included, clipped to an image of `width` x `height`, one
// span per row. An empty or inverted rectangle covers nothing.
std::vector<PixelSpan> rectangle_spans(int x0, int y0, int x1, int y1, int width, int height);

// The outline band of that rectangle: the pixels less than `outline` pixels
// inside its edges, taken on the whole rectangle and then clipped to the
// image, one or two spans per row. The whole rectangle when it is narrower
// than twice the band; nothing for an outline of 0 or less.
std::vector<PixelSpan> outline_spans(int x0, int y0, int x1, int y1, int outline, int width,
                                     int height);

}  // namespace quorvel
