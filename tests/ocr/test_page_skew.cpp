// The skew of a scanned page: which skews are taken out, measured on pages
// turned by known angles.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

#include "base/image.h"
#include "ocr/page_skew.h"
#include "ocr/turned_page.h"

namespace quorvel {
namespace {

constexpr Rgb kBlack{0, 0, 0};

// A page of twenty lines of glyph-like blocks, 20 rows tall, 45 apart.
Image text_page() {
  Image page(1200, 1400, Image::Format::Grey, 255);
  for (int line = 0; line < 20; ++line) {
    const int top = 200 + 45 * line;
    for (int x = 150; x < 1050; x += 22) {
      if ((x / 22 + line) % 7 == 0) continue;  // a word gap
      page.fill_rect(x, top, x + 14, top + 19, kBlack);
    }
  }
  return page;
}

TEST(PageSkew, OnlyAClearSkewIsTakenOut) {
  struct Case {
    double turned;
    bool found;
  } cases[] = {{0, false}, {0.4, false}, {-0.8, false}, {2, true}, {-3, true}, {4.5, true}};
  const Image page = text_page();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turned);
    const std::optional<double> skew =
        page_skew(c.turned == 0 ? page : turned_page(page, c.turned));
    ASSERT_EQ(skew.has_value(), c.found);
    // The skew found is the turn that straightens the page.
    if (skew) EXPECT_NEAR(*skew, -c.turned, 0.15);
  }
}

// Lines of blocks turned three degrees, on a page otherwise clean or strewn
// with blocks at random (a photograph's or a stamp's specks): the skew the
// lines give is measured either way, but under the specks with too little
// confidence to turn the page on.
TEST(PageSkew, ASkewMeasuredWithoutConfidenceLeavesThePageAsScanned) {
  const auto page_of = [](int specks) {
    Image page(1200, 1400, Image::Format::Grey, 255);
    const double slope = std::tan(3.0 * 3.14159265358979323846 / 180.0);
    for (int line = 0; line < 3; ++line) {
      for (int x = 150; x < 1050; x += 22) {
        const int top = 400 + 45 * line + static_cast<int>((x - 600) * slope);
        page.fill_rect(x, top, x + 14, top + 19, kBlack);
      }
    }
    std::minstd_rand random(7);
    for (int k = 0; k < specks; ++k) {
      const int x = static_cast<int>(random() % 1186);
      const int y = static_cast<int>(random() % 1381);
      page.fill_rect(x, y, x + 14, y + 19, kBlack);
    }
    return page;
  };
  const std::optional<double> clean = page_skew(page_of(0));
  ASSERT_TRUE(clean.has_value());
  EXPECT_NEAR(*clean, -3.0, 0.2);
  EXPECT_EQ(page_skew(page_of(1500)), std::nullopt);
}

}  // namespace
}  // namespace quorvel
