/*
 * Turns a page image by an angle with Leptonica and maps the boxes found on the turned copy back
 * to the original page. Both directions share one sign convention and one centre, half the width
 * and height, so the rows must come back with the same angle and size that made the turned image.
 * Coordinates may fall outside the page, since nothing here clamps them.
 */
#include "ocr/turned_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "ocr/grey_pix.h"

namespace quorvel {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A box of the turned page as a box of the page: its corners turned back by
// `degrees` about the centre (cx, cy), their bounds widened to whole pixels.
Box turned_back(const Box& box, double degrees, double cx, double cy) {
  const double a = degrees * kPi / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  // Inverted bounds, so that the first corner replaces all four. With 90 degrees about (50, 100),
  // the box (60, 100)-(70, 110) comes back as (50, 80)-(60, 90).
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  for (const double x : {box.x0, box.x1}) {
    for (const double y : {box.y0, box.y1}) {
      // The inverse of the clockwise turn (y down) that made the page.
      const double bx = cx + (x - cx) * c + (y - cy) * s;
      const double by = cy - (x - cx) * s + (y - cy) * c;
      x0 = std::min(x0, bx);
      y0 = std::min(y0, by);
      x1 = std::max(x1, bx);
      y1 = std::max(y1, by);
    }
  }
  return Box{std::floor(x0), std::floor(y0), std::ceil(x1), std::ceil(y1)};
}

}  // namespace

Image turned_page(const Image& image, double degrees) {
  const auto failed = [&](const char* what) {
    char angle[32];
    std::snprintf(angle, sizeof angle, "%g", degrees);
    return std::runtime_error("cannot turn a page image of " + std::to_string(image.width()) +
                              " x " + std::to_string(image.height()) + " pixels by " + angle +
                              " degrees: " + what);
  };
  PixHandle grey = grey_pix(image);
  if (!grey) throw failed("Leptonica made no grey copy of it");
  // Zero width and height keep the result at the input's size, which the shared centre relies on.
  PixHandle turned(pixRotate(grey.get(), static_cast<l_float32>(degrees * kPi / 180.0),
                             L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
  if (!turned) throw failed("Leptonica's rotation gave no image");
  return grey_image(turned.get());
}

std::vector<TsvRow> rows_turned_back(std::vector<TsvRow> rows, double degrees, int width,
                                     int height) {
  const double cx = width / 2.0;
  const double cy = height / 2.0;
  for (TsvRow& r : rows) {
    // A row without any extent keeps its coordinates and glyphs untouched; one with a single
    // positive side is still turned.
    if (r.width <= 0 && r.height <= 0) continue;
    const Box b = turned_back(Box{static_cast<double>(r.left), static_cast<double>(r.top),
                                  static_cast<double>(r.left + r.width),
                                  static_cast<double>(r.top + r.height)},
                              degrees, cx, cy);
    // The bounds are already whole, so the casts lose nothing, even for negative values.
    r.left = static_cast<int>(b.x0);
    r.top = static_cast<int>(b.y0);
    r.width = static_cast<int>(b.x1 - b.x0);
    r.height = static_cast<int>(b.y1 - b.y0);
    for (TsvGlyph& g : r.glyphs) g.box = turned_back(g.box, degrees, cx, cy);
  }
  return rows;
}

}  // namespace quorvel
