/*
 * Scans a grey band of the image above a box, row by row from the top, and collects solid dark
 * rectangles. A row's wide dark runs extend rectangles still open from the row before or open new
 * ones, and a rectangle that no run continues is closed. Height and distance are tested at the
 * end, once every rectangle is closed.
 */
#include "detectors/painted_bars.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

constexpr int kDark = 65;

// Band coordinates, with right and bottom exclusive; `continued` says whether the current row
// extended the rectangle.
struct Open {
  int left;
  int top;
  int right;
  int bottom;
  bool continued = false;
};

}  // namespace

std::vector<PaintRect> paint_boxes(const Image& image, const PaintRect& following, double left,
                                   double right) {
  const double h = following[3] - following[1];
  const int x0 = std::max(0, static_cast<int>(std::floor(left)));
  const int x1 = std::min(image.width(), static_cast<int>(std::ceil(right)));
  const int y0 = std::max(0, static_cast<int>(std::floor(following[1] - 3 * h)));
  const int y1 = std::max(0, static_cast<int>(std::ceil(following[1])));
  if (x1 <= x0 || y1 <= y0) return {};
  const Image band = image.crop(x0, y0, x1, y1).to_grey();

  std::vector<Open> open;
  std::vector<Open> closed;
  for (int y = 0; y < band.height(); ++y) {
    const std::uint8_t* row = band.row(y);
    std::vector<std::pair<int, int>> segments;
    for (int x = 0; x < band.width();) {
      if (row[x] >= kDark) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < band.width() && row[x] < kDark) ++x;
      if (x - start >= 0.8 * h) segments.emplace_back(start, x);
    }
    // Rectangles opened by this row land past this index, so its later runs cannot join them and
    // the closing step below keeps them.
    const std::size_t from_above = open.size();
    for (Open& r : open) r.continued = false;
    for (const auto& [a, b] : segments) {
      bool joined = false;
      for (std::size_t k = 0; k < from_above && !joined; ++k) {
        Open& r = open[k];
        if (std::abs(r.left - a) <= 1 && std::abs(r.right - b) <= 1) {
          // The rectangle shrinks to the columns its rows share: [10, 50) met by [11, 49) becomes
          // [11, 49), and the next row is compared with that.
          r.left = std::max(r.left, a);
          r.right = std::min(r.right, b);
          r.bottom = y + 1;
          r.continued = true;
          joined = true;
        }
      }
      if (!joined) open.push_back(Open{a, y, b, y + 1, true});
    }
    std::vector<Open> still;
    for (std::size_t k = 0; k < open.size(); ++k) {
      if (k < from_above && !open[k].continued) {
        closed.push_back(open[k]);
      } else {
        still.push_back(open[k]);
      }
    }
    open = std::move(still);
  }
  closed.insert(closed.end(), open.begin(), open.end());

  std::vector<PaintRect> out;
  for (const Open& r : closed) {
    const double height = r.bottom - r.top;
    // The band can reach past a fractional top: with the top at 100.4 it ends at 101, and a bar
    // that deep has rise -0.6 and is dropped.
    const double rise = following[1] - (y0 + r.bottom);
    if (height >= 0.6 * h && height <= 1.8 * h && rise >= 0 && rise <= 1.25 * h) {
      out.push_back(PaintRect{static_cast<double>(x0 + r.left), static_cast<double>(y0 + r.top),
                              static_cast<double>(x0 + r.right),
                              static_cast<double>(y0 + r.bottom)});
    }
  }
  return out;
}

}  // namespace quorvel
