/*
 * Walks the rows a rectangle shares with the image and clips each row's columns, so a part outside
 * the image yields no span.
 */
#include "base/image_spans.h"

#include <algorithm>

namespace quorvel {

namespace {

void add_clipped(std::vector<PixelSpan>& out, int y, int x0, int x1, int width) {
  const int a = std::max(x0, 0);
  const int b = std::min(x1, width - 1);
  if (a <= b) out.push_back({y, a, b});
}

}  // namespace

std::vector<PixelSpan> rectangle_spans(int x0, int y0, int x1, int y1, int width, int height) {
  std::vector<PixelSpan> out;
  if (x1 < x0 || y1 < y0) return out;
  for (int y = std::max(y0, 0); y <= std::min(y1, height - 1); ++y) {
    add_clipped(out, y, x0, x1, width);
  }
  return out;
}

std::vector<PixelSpan> outline_spans(int x0, int y0, int x1, int y1, int outline, int width,
                                     int height) {
  std::vector<PixelSpan> out;
  if (x1 < x0 || y1 < y0 || outline <= 0) return out;
  for (int y = std::max(y0, 0); y <= std::min(y1, height - 1); ++y) {
    // Edges are judged on the unclipped corners, so a rectangle cut off by the image gets no false
    // edge at the border.
    const bool edge_row = y < y0 + outline || y > y1 - outline;
    // Columns 10..13 with an outline of 2 give 4 <= 4, hence one span; in narrower rows two bands
    // would overlap and repeat pixels.
    if (edge_row || x1 - x0 + 1 <= 2 * outline) {
      add_clipped(out, y, x0, x1, width);
    } else {
      add_clipped(out, y, x0, x0 + outline - 1, width);
      add_clipped(out, y, x1 - outline + 1, x1, width);
    }
  }
  return out;
}

}  // namespace quorvel
