// Paint measured on a written output above a box: the solid dark bars that a
// painted value leaves on the rows over the text that follows it.
#pragma once

#include <array>
#include <vector>

#include "base/image.h"

namespace quorvel {

using PaintRect = std::array<double, 4>;  // (left, top, right, bottom), pixels

// The dark bars (grey below 65) in the band of rows up to three heights of
// `following` above its top, between the columns `left` and `right`: runs at
// least 0.8 heights wide stacked row on row into rectangles, kept when 0.6
// to 1.8 heights tall with their bottom at most 1.25 heights above the top of
// `following`. Right and bottom are exclusive; in the order they close.
std::vector<PaintRect> paint_boxes(const Image& image, const PaintRect& following, double left,
                                   double right);

}  // namespace quorvel
