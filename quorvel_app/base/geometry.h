// The rectangles of the system, one type per coordinate space, and the
// operations on them that more than one module needs.
//
// - BBox: PDF points in the device space of a page (the visible page box,
//   rotation applied), origin at the top-left corner, y downwards. Findings,
//   glyph boxes and clip boxes live here.
// - PdfBox: the same page space written with the origin at the bottom-left
//   corner, y upwards (left, bottom, right, top), as text searches and image
//   positions report it.
// - Box: pixels of a page image, origin top-left, y downwards. Coordinates
//   are doubles, since boxes converted from points, OCR words of scaled crops
//   and unions of parts fall between pixels; whatever reads or fills pixels
//   rounds outward, so a box never shrinks. Whether x1 and y1 are inside the
//   box is the caller's convention: painting fills both corners; an OCR word
//   ends at left + width.
// - LineBox: (left, top, right, bottom) as an array, y downwards, in OCR
//   pixels or PDF points: the word and line boxes of the row readers.
// - PageSize: a page's width and height in PDF points.
//
// Every type stores its numbers as given; nothing here checks that a box is
// well-formed unless the function says so.
#pragma once

#include <algorithm>
#include <array>
#include <iosfwd>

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

// (left, top, right, bottom), y growing downwards, in OCR pixels or PDF
// points: the box of a word or a line as the readers of rows take it.
using LineBox = std::array<double, 4>;

// A page's width and height in PDF points: the visible page box, turned
// with the page, as the engine reports it.
struct PageSize {
  double width = 0;
  double height = 0;
  bool operator==(const PageSize&) const = default;
};

// ---------------------------------------------------------------- bottom-left points

// A rectangle (left, bottom, right, top) in PDF points, origin at the
// bottom-left corner of the page, y upwards; not clipped to the page.
struct PdfBox {
  double left = 0;
  double bottom = 0;
  double right = 0;
  double top = 0;
  bool operator==(const PdfBox&) const = default;
};

// The bottom-left form of a device box on a page `page_height` points tall.
inline PdfBox pdf_box_from_device(const BBox& device, double page_height) {
  return {device.x0, page_height - device.y1, device.x1, page_height - device.y0};
}

// The device form of a bottom-left box on a page `page_height` points tall.
inline BBox device_box_from_pdf(const PdfBox& box, double page_height) {
  return {box.left, page_height - box.top, box.right, page_height - box.bottom};
}

// ---------------------------------------------------------------- pixels

// A pixel rectangle (x0, y0, x1, y1): left, top, right, bottom.
struct Box {
  double x0 = 0;
  double y0 = 0;
  double x1 = 0;
  double y1 = 0;
  bool operator==(const Box&) const = default;
};

// "(x0, y0, x1, y1)".
std::ostream& operator<<(std::ostream& os, const Box& box);

}  // namespace quorvel
