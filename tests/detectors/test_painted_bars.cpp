/*
 * Paints bars on a small white page and checks which of them paint_boxes reports above a given
 * text box. Sizes and distances are measured in heights of that text, here 10 pixels, and the last
 * two arguments bound the columns that are searched.
 */
#include "detectors/painted_bars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

// A white 200 x 100 page; the text that follows the paint is (50, 60, 150,
// 70), 10 pixels high.
constexpr PaintRect kFollowing{50, 60, 150, 70};

Image page_with(const std::vector<std::array<long long, 4>>& bars, std::uint8_t grey = 0) {
  Image image(200, 100, Image::Format::Rgb, 255);
  // Bars are written with exclusive right and lower edges, like PaintRect, while fill_rect
  // includes its last column and row, hence the - 1.
  for (const auto& b : bars) image.fill_rect(b[0], b[1], b[2] - 1, b[3] - 1, Rgb{grey, grey, grey});
  return image;
}

TEST(PaintBoxes, BarsAboveTheFollowingText) {
  struct Case {
    std::string name;
    std::vector<std::array<long long, 4>> bars;
    std::vector<PaintRect> found;
  };
  // With height 10, a bar needs 6 rows and 8 columns. The distance limit is 12.5: a bar ending at
  // 48 is 12 away and found, one ending at 47 is 13 away and not. Edges may drift by one pixel,
  // and the result is then the common part, 61 to 100. A jump of two cuts the bar into pieces of 5
  // rows, each too thin.
  const std::vector<Case> cases = {
      {"a bar", {{60, 45, 100, 55}}, {{60, 45, 100, 55}}},
      {"0.6 heights tall", {{60, 49, 100, 55}}, {{60, 49, 100, 55}}},
      {"too thin", {{60, 50, 100, 55}}, {}},
      {"1.8 heights tall", {{60, 37, 100, 55}}, {{60, 37, 100, 55}}},
      {"0.8 heights wide", {{60, 45, 68, 55}}, {{60, 45, 68, 55}}},
      {"too narrow", {{60, 45, 67, 55}}, {}},
      {"touching the text", {{60, 50, 100, 60}}, {{60, 50, 100, 60}}},
      {"1.25 heights above", {{60, 38, 100, 48}}, {{60, 38, 100, 48}}},
      {"farther above", {{60, 37, 100, 47}}, {}},
      {"reaching the band's right edge", {{60, 45, 160, 55}}, {{60, 45, 150, 55}}},
      {"edges drift by one", {{60, 45, 100, 50}, {61, 50, 101, 55}}, {{61, 45, 100, 55}}},
      {"edges jump by two", {{60, 45, 100, 50}, {62, 50, 102, 55}}, {}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paint_boxes(page_with(c.bars), kFollowing, 50, 150), c.found) << c.name;
  }
  // Grey 64 is the lightest value that still counts as paint.
  EXPECT_TRUE(paint_boxes(page_with({{60, 45, 100, 55}}, 65), kFollowing, 50, 150).empty());
  EXPECT_EQ(paint_boxes(page_with({{60, 45, 100, 55}}, 64), kFollowing, 50, 150).size(), 1u);
  // An empty band: columns or rows that hold nothing.
  EXPECT_TRUE(paint_boxes(page_with({{60, 45, 100, 55}}), kFollowing, 150, 150).empty());
  // The text box starts above the image at -5, so no rows are left to search.
  EXPECT_TRUE(
      paint_boxes(page_with({{0, 0, 200, 100}}), PaintRect{50, -5, 150, 0}, 50, 150).empty());
}

}  // namespace
}  // namespace quorvel
