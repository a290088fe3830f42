// The rectangles of the system, one type per coordinate space, and the
// operations on them that more than one module needs.
//
// - BBox: PDF points in the device space of a page (the visible page box,
//   rotation applied), origin at the top-left corner, y downwards. Findings,
//   glyph boxes and clip boxes live here.
//
// Every type stores its numbers as given; nothing here checks that a box is
// well-formed unless the function says so.
#pragma once

#include <algorithm>

namespace quorvel {

// ---------------------------------------------------------------- device points

// A rectangle (x0, y0, x1, y1) in PDF points, top-left origin.
struct BBox {
  double x0 = 0;
  double y0 = 0;
  double x1 = 0;
  double y1 = 0;
  double width() const { return x1 - x0; }
  double height() const { return y1 - y0; }
  bool operator==(const BBox&) const = default;
};

// x0 < x1 and y0 < y1, both strictly.
inline bool well_formed(const BBox& box) { return box.x0 < box.x1 && box.y0 < box.y1; }

// The two boxes share an area: their horizontal and their vertical spans
// overlap with positive length. Symmetric; a box of zero width or height
// overlaps nothing.
inline bool overlaps(const BBox& a, const BBox& b) {
  return std::max(a.x0, b.x0) < std::min(a.x1, b.x1) && std::max(a.y0, b.y0) < std::min(a.y1, b.y1);
}

// The least box holding both (edge by edge min and max, as std::min and
// std::max order them).
inline BBox envelope(const BBox& a, const BBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace quorvel
