// The levels that tell a page's ink from its paper: the paper level, and the
// dark level three quarters of the way from the ink to the paper.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/image.h"
#include "base/ink_levels.h"
#include "support/scan_fixtures.h"

namespace quorvel {
namespace {

constexpr Rgb kBlack{0, 0, 0};

Rgb grey(std::uint8_t v) { return Rgb{v, v, v}; }

TEST(PaperLevel, PaperLevelIsTheCommonestLightLevel) {
  for (const std::uint8_t paper : {255, 240, 221}) {
    Image image(900, 400, Image::Format::Grey, paper);
    // Thirty letter shapes of dark ink (an H of 2 px strokes, 14 x 22 px).
    for (int k = 0; k < 30; ++k) {
      const int left = 100 + k * 20;
      image.fill_rect(left, 100, left + 1, 121, grey(20));
      image.fill_rect(left + 12, 100, left + 13, 121, grey(20));
      image.fill_rect(left, 110, left + 13, 111, grey(20));
    }
    image.fill_rect(0, 300, 899, 399, grey(90));  // a dark area larger than the text
    EXPECT_EQ(paper_level(image), paper);
  }
}

TEST(LevelAt, TheLevelThatTheShareOfPixelsReaches) {
  // 10 pixels at 10, 30 at 100, 60 at 200.
  LevelHistogram hist{};
  hist[10] = 10;
  hist[100] = 30;
  hist[200] = 60;
  struct Case {
    const char* name;
    std::size_t total;
    double share;
    int level;
  } cases[] = {
      {"the darkest few", 100, 0.02, 10},
      {"a share reached exactly at a level", 100, 0.1, 10},
      {"just past a level", 100, 0.11, 100},
      {"the median", 100, 0.5, 200},
      {"all of them", 100, 1.0, 200},
      {"more than the histogram holds", 200, 0.9, 255},
      {"nothing counted", 0, 0.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(level_at(hist, c.total, c.share), c.level);
  }
}

TEST(PageDarkLevel, ThreeQuartersFromTheInkToThePaper) {
  struct Case {
    const char* name;
    std::uint8_t paper;
    bool ink;
    int low;
    int high;
  } cases[] = {
      {"black ink on a scan's paper", 250, true, 182, 192},
      {"black ink on grey paper", 220, true, 158, 168},
      {"no ink: the plain level", 250, false, 191, 191},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image page = fixtures::noisy_paper(400, 300, c.paper);
    if (c.ink) page.fill_rect(20, 20, 200, 40, kBlack);
    const int level = page_dark_level(page);
    EXPECT_GE(level, c.low);
    EXPECT_LE(level, c.high);
  }
}

}  // namespace
}  // namespace quorvel
