// A scanned page prepared for reading: rules left out of the engine's image,
// and the page's own dark level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "base/image.h"
#include "ocr/page_preparation.h"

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

TEST(WithoutRules, RulesAndTheirGreyEdgesGoWhiteGlyphsAndSolidAreasStay) {
  Image page(800, 600, Image::Format::Grey, 255);
  // A ruled cell: vertical and horizontal rules, 2 pixels with a grey edge,
  // crossing.
  page.fill_rect(100, 50, 101, 450, kBlack);
  page.fill_rect(102, 50, 102, 450, grey(200));
  page.fill_rect(60, 100, 700, 101, kBlack);
  page.fill_rect(60, 102, 700, 102, grey(200));
  // A glyph's stem beside the rule, and a solid area (a dark heading band).
  page.fill_rect(110, 200, 113, 230, kBlack);
  page.fill_rect(300, 300, 600, 380, kBlack);
  const Image clean = without_rules(page);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {100, 300}, {101, 300}, {102, 300}, {400, 100}, {400, 102}, {100, 100}, {101, 101}}) {
    EXPECT_EQ(clean.at(x, y), 255) << x << "," << y;
  }
  EXPECT_EQ(clean.at(111, 215), 0) << "the glyph";
  EXPECT_EQ(clean.at(450, 340), 0) << "the solid area";
  EXPECT_EQ(clean.at(300, 300), 0) << "the solid area's corner";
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
