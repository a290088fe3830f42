// The dark level a scanned page's own paper and ink give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "base/image.h"
#include "ocr/page_levels.h"

namespace quorvel {
namespace {

constexpr Rgb kBlack{0, 0, 0};

Rgb grey(std::uint8_t v) { return Rgb{v, v, v}; }

// Paper of `level` with seeded noise of a few grey levels, as a scan's.
Image paper(int width, int height, std::uint8_t level, Image::Format format) {
  Image image(width, height, format, level);
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto v = static_cast<std::uint8_t>(std::clamp(level + noise(random), 0.0, 255.0));
      image.fill_rect(x, y, x, y, grey(v));
    }
  }
  return image;
}

TEST(PageDarkLevel, FiveEighthsFromTheInkToThePaper) {
  Image page = paper(400, 300, 250, Image::Format::Grey);
  page.fill_rect(20, 20, 200, 40, kBlack);
  const std::uint8_t level = page_dark_level(page);
  EXPECT_GT(level, 128) << "a thin rule's core of 128 is ink";
  EXPECT_LT(level, 200);
  const Image blank(400, 300, Image::Format::Grey, 250);
  EXPECT_EQ(page_dark_level(blank), 159) << "the plain level of a page without ink";
}

}  // namespace
}  // namespace quorvel
