#include "base/image_spans.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace quorvel;

namespace {

// The covered pixels as (x, y) pairs, each at most once.
std::set<std::pair<int, int>> pixels(const std::vector<PixelSpan>& spans) {
  std::set<std::pair<int, int>> out;
  for (const PixelSpan& s : spans) {
    for (int x = s.x0; x <= s.x1; ++x) EXPECT_TRUE(out.insert({x, s.y}).second) << x << "," << s.y;
  }
  return out;
}

}  // namespace

TEST(RectangleSpans, BothCornersIncludedAndClipped) {
  struct Case {
    int x0, y0, x1, y1;
    std::size_t count;
  };
  // On a 10 x 8 image.
  const Case cases[] = {
      {2, 3, 4, 5, 9},      // 3 x 3, corners included
      {5, 5, 5, 5, 1},      // one pixel
      {8, 6, 12, 9, 4},     // 2 x 2 left after clipping at the right and bottom
      {-3, -2, 1, 0, 2},    // clipped at the left and top
      {6, 2, 5, 4, 0},      // inverted
      {2, 5, 4, 4, 0},      // inverted
      {10, 0, 14, 3, 0},    // wholly outside
  };
  for (const Case& c : cases) {
    const auto got = pixels(rectangle_spans(c.x0, c.y0, c.x1, c.y1, 10, 8));
    EXPECT_EQ(got.size(), c.count) << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1;
    for (const auto& [x, y] : got) {
      EXPECT_TRUE(x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1 && x < 10 && y < 8);
    }
  }
}

TEST(RectangleSpans, OutlineBandLiesInsideTheRectangle) {
  // 10 x 8 rectangle at (0, 0) with a band of 2: all but the 6 x 4 middle.
  const auto band = pixels(outline_spans(0, 0, 9, 7, 2, 20, 20));
  EXPECT_EQ(band.size(), 80u - 24u);
  EXPECT_TRUE(band.contains({0, 0}));
  EXPECT_TRUE(band.contains({1, 1}));
  EXPECT_TRUE(band.contains({9, 7}));
  EXPECT_TRUE(band.contains({8, 4}));
  EXPECT_FALSE(band.contains({2, 2}));
  EXPECT_FALSE(band.contains({7, 5}));
  EXPECT_FALSE(band.contains({10, 4})) << "never outside the rectangle";

  // A band of 3 on a rectangle narrower than six pixels covers all of it.
  EXPECT_EQ(pixels(outline_spans(0, 0, 4, 9, 3, 20, 20)).size(), 50u);
  EXPECT_TRUE(outline_spans(0, 0, 4, 4, 0, 20, 20).empty());
  EXPECT_TRUE(outline_spans(4, 0, 0, 4, 2, 20, 20).empty());
}

TEST(RectangleSpans, OutlineIsClippedAfterItIsPlaced) {
  // A rectangle whose last column is the image's width: of its right band
  // (columns 9 and 10) only column 9 is inside a 10-wide image, and column 8
  // stays inner.
  const auto band = pixels(outline_spans(4, 0, 10, 7, 2, 10, 8));
  EXPECT_TRUE(band.contains({9, 4}));
  EXPECT_FALSE(band.contains({8, 4}));
  EXPECT_TRUE(band.contains({4, 4}));
  EXPECT_TRUE(band.contains({5, 4}));
  EXPECT_FALSE(band.contains({6, 4}));
  for (const auto& [x, y] : band) EXPECT_LT(x, 10);
}
