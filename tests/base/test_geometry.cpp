/*
 * Checks the arithmetic on boxes given as x0, y0, x1, y1: overlap, envelope, extent and the change
 * from device boxes to PDF boxes measured from the bottom. Overlap needs a common area, and no
 * operation here clamps or reorders coordinates, so inverted and off-page boxes keep their values.
 */
#include "base/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace quorvel {
namespace {

TEST(Geometry, DeviceBoxOperations) {
  struct Case {
    std::string what;
    BBox a;
    BBox b;
    bool overlap;
    BBox envelope;
  };
  // The box {5, 2, 5, 8} lies inside the first one, yet the common width is 5 - 5 = 0, so there is
  // no overlap. Comparing opposite edges alone, 0 < 5 and 5 < 10, would wrongly report one.
  const Case cases[] = {
      {"crossing", {0, 0, 10, 10}, {5, 5, 15, 15}, true, {0, 0, 15, 15}},
      {"one inside the other", {0, 0, 10, 10}, {2, 3, 4, 5}, true, {0, 0, 10, 10}},
      {"a shared edge only", {0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 20, 10}},
      {"a shared corner only", {0, 0, 10, 10}, {10, 10, 20, 20}, false, {0, 0, 20, 20}},
      {"apart", {0, 0, 1, 1}, {5, 5, 6, 6}, false, {0, 0, 6, 6}},
      {"zero width inside", {0, 0, 10, 10}, {5, 2, 5, 8}, false, {0, 0, 10, 10}},
      {"same box", {1, 2, 3, 4}, {1, 2, 3, 4}, true, {1, 2, 3, 4}},
      {"negative coordinates", {-10, -10, -2, -2}, {-5, -5, 5, 5}, true, {-10, -10, 5, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(overlaps(c.a, c.b), c.overlap) << c.what;
    EXPECT_EQ(overlaps(c.b, c.a), c.overlap) << c.what << " (swapped)";
    EXPECT_EQ(envelope(c.a, c.b), c.envelope) << c.what;
    EXPECT_EQ(envelope(c.b, c.a), c.envelope) << c.what << " (swapped)";
  }
}

TEST(Geometry, WellFormedAndExtent) {
  struct Case {
    BBox box;
    bool well_formed;
    double width;
    double height;
  };
  // Extents are signed: {5, 5, 1, 9} has width 1 - 5 = -4, which marks it as inverted.
  const Case cases[] = {
      {{0, 0, 10, 5}, true, 10, 5},   {{0, 0, 0, 5}, false, 0, 5},
      {{0, 0, 10, 0}, false, 10, 0},  {{5, 5, 1, 9}, false, -4, 4},
      {{-3, -4, -1, -1}, true, 2, 3}, {{0.25, 0.5, 0.5, 0.75}, true, 0.25, 0.25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(well_formed(c.box), c.well_formed) << c.box.x0 << "," << c.box.x1;
    EXPECT_EQ(c.box.width(), c.width);
    EXPECT_EQ(c.box.height(), c.height);
  }
  // Comparisons with NaN are false, so the test must ask whether the low edge is below the high
  // one, not whether it fails to be.
  EXPECT_FALSE(well_formed(BBox{std::nan(""), 0, 1, 1}));
}

TEST(Geometry, DeviceBoxToBottomLeft) {
  // y is measured from the other edge: top and bottom trade places.
  struct Case {
    BBox device;
    double page_height;
    PdfBox expected;
  };
  // For the first row, 792 - 92 = 700 becomes the low y and 792 - 80 = 712 the high one. For the
  // last, 792 - 810 = -18 is kept, not cut to 0.
  const Case cases[] = {
      {{100, 80, 150, 92}, 792, {100, 700, 150, 712}},
      {{0, 0, 612, 792}, 792, {0, 0, 612, 792}},
      {{10, 800, 20, 810}, 792, {10, -18, 20, -8}},  // below the page stays below
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pdf_box_from_device(c.device, c.page_height), c.expected);
  }
}

TEST(Geometry, PixelBoxPrintsFractionsAndHoldsLargeValues) {
  std::ostringstream os;
  os << Box{1, -2, 3, 4} << " " << Box{10.2, 10.5, 20.75, 20.7};
  EXPECT_EQ(os.str(), "(1, -2, 3, 4) (10.2, 10.5, 20.75, 20.7)");
  // A paint box far beyond any int keeps its value instead of wrapping.
  const Box far{0, 0, 5'000'000'000LL, 1};
  // 5,000,000,000 is past the largest 32-bit int, 2,147,483,647.
  EXPECT_GT(far.x1, far.x0);
}

}  // namespace
}  // namespace quorvel
