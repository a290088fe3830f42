// A page turned by an angle, and the rows read on it brought back to the
// page as it was: what a failed turn says, and what the boxes brought back
// hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/image.h"
#include "ocr/turned_page.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

constexpr Rgb kBlack{0, 0, 0};

using fixtures::read_word;

// A box read on the turned page, brought back: its corners turned back
// about the page's centre land on fractions of a pixel, and the box
// brought back holds every one of them, widened to whole pixels.
TEST(RowsTurnedBack, TheBoxIsWidenedToWholePixels) {
  const int width = 1201;
  const int height = 1399;
  for (const double degrees : {2.5, -4.0}) {
    SCOPED_TRACE(degrees);
    const Box read{103, 211, 187, 240};
    const std::vector<TsvRow> back = rows_turned_back(
        {read_word("ΑΒΓ", 103, 211, 84, 29, {TsvGlyph{Box{103.5, 211.25, 131.75, 239.5}, 1}})},
        degrees, width, height);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].glyphs.size(), 1u);
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    // The page point that the turn of `degrees` (clockwise, y down) carried
    // to (x, y).
    const auto origin = [&](double x, double y) {
      return std::pair{cx + (x - cx) * std::cos(a) + (y - cy) * std::sin(a),
                       cy - (x - cx) * std::sin(a) + (y - cy) * std::cos(a)};
    };
    const auto holds = [&](double x0, double y0, double x1, double y1, const Box& box) {
      for (const double x : {box.x0, box.x1}) {
        for (const double y : {box.y0, box.y1}) {
          const auto [px, py] = origin(x, y);
          EXPECT_LE(x0, px);
          EXPECT_LE(y0, py);
          EXPECT_GE(x1, px);
          EXPECT_GE(y1, py);
        }
      }
    };
    const TsvRow& r = back[0];
    holds(r.left, r.top, r.left + r.width, r.top + r.height, read);
    const Box& g = r.glyphs[0].box;
    EXPECT_EQ(g.x0, std::floor(g.x0));
    EXPECT_EQ(g.y1, std::ceil(g.y1));
    holds(g.x0, g.y0, g.x1, g.y1, Box{103.5, 211.25, 131.75, 239.5});
  }
}

// A page that Leptonica cannot turn is refused with what failed: the image's
// size, the angle and the step, never as a lack of memory.
TEST(TurnedPage, AFailureSaysWhatFailed) {
  try {
    (void)turned_page(Image(), 2.5);
    ADD_FAILURE() << "an empty image was turned";
  } catch (const std::bad_alloc&) {
    ADD_FAILURE() << "reported as a lack of memory";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "cannot turn a page image of 0 x 0 pixels by 2.5 degrees: Leptonica made no grey "
                 "copy of it");
  }
}

// Squares of a page, read on the page turned: each box brought back holds
// the square's every pixel and little more.
TEST(RowsTurnedBack, EveryBoxHoldsThePixelsItHeldOnTheTurnedPage) {
  Image page(1200, 1400, Image::Format::Grey, 255);
  const std::vector<Box> squares = {{100, 100, 140, 130},
                                    {1000, 120, 1060, 150},
                                    {580, 680, 620, 720},
                                    {90, 1250, 150, 1280},
                                    {1050, 1300, 1100, 1330}};
  for (const Box& b : squares) {
    page.fill_rect(static_cast<int>(b.x0), static_cast<int>(b.y0), static_cast<int>(b.x1) - 1,
                   static_cast<int>(b.y1) - 1, kBlack);
  }
  for (const double degrees : {2.5, -4.0}) {
    SCOPED_TRACE(degrees);
    const Image turned = turned_page(page, degrees);
    // Each square's ink on the turned page, as the engine would box it.
    std::vector<TsvRow> rows;
    for (const Box& b : squares) {
      int x0 = turned.width(), y0 = turned.height(), x1 = -1, y1 = -1;
      for (int y = std::max(0, static_cast<int>(b.y0) - 80);
           y < std::min(turned.height(), static_cast<int>(b.y1) + 80); ++y) {
        for (int x = std::max(0, static_cast<int>(b.x0) - 80);
             x < std::min(turned.width(), static_cast<int>(b.x1) + 80); ++x) {
          if (turned.at(x, y) >= 200) continue;
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x + 1);
          y1 = std::max(y1, y + 1);
        }
      }
      ASSERT_GE(x1, 0) << "square at " << b.x0 << "," << b.y0 << " not on the turned page";
      rows.push_back(read_word("■", x0, y0, x1 - x0, y1 - y0,
                               {TsvGlyph{Box{double(x0), double(y0), double(x1), double(y1)}, 1}}));
    }
    const std::vector<TsvRow> back =
        rows_turned_back(rows, degrees, turned.width(), turned.height());
    ASSERT_EQ(back.size(), squares.size());
    for (std::size_t i = 0; i < squares.size(); ++i) {
      const Box& want = squares[i];
      const TsvRow& got = back[i];
      SCOPED_TRACE(i);
      EXPECT_LE(got.left, want.x0);
      EXPECT_LE(got.top, want.y0);
      EXPECT_GE(got.left + got.width, want.x1);
      EXPECT_GE(got.top + got.height, want.y1);
      // Little more: the turn's own widening and a pixel of the resampling.
      EXPECT_LE(got.width, (want.x1 - want.x0) * 1.25 + 6);
      EXPECT_LE(got.height, (want.y1 - want.y0) * 1.25 + 6 + (want.x1 - want.x0) * 0.15);
      ASSERT_EQ(got.glyphs.size(), 1u);
      EXPECT_LE(got.glyphs[0].box.x0, want.x0);
      EXPECT_GE(got.glyphs[0].box.y1, want.y1);
    }
  }
}

}  // namespace
}  // namespace quorvel
