// The export's paint taken out of the image that a page of the output is
// read from: every paint box that the render shows solid becomes paper, and
// every other pixel, paint whose proof fails included, stays as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "residual/residual_scan.h"

namespace quorvel {
namespace {

using residual_scan::blank_proved_paint;

PaintOutcome painted(std::vector<Box> boxes, int page = 0, int paint_dpi = 200) {
  PaintOutcome o{Finding(FindingType::AFM, "479532899", page, "regex"), PaintStatus::painted};
  o.box_count = static_cast<int>(boxes.size());
  o.submitted_boxes = boxes;
  o.painted_boxes = boxes;
  o.paint_dpi = paint_dpi;
  return o;
}

int grey(const Image& image, int x, int y) { return image.rgb(x, y).r; }

// The pixels of [x0, x1] x [y0, y1] (both ends included) all at `level`.
bool all_at(const Image& image, int x0, int y0, int x1, int y1, int level) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (image.rgb(x, y).r != level || image.rgb(x, y).g != level || image.rgb(x, y).b != level)
        return false;
    }
  }
  return true;
}

// A render of white paper with black paint over [20, 60] x [10, 22] (both
// ends included) and a dark neighbour just outside it.
Image painted_render(Image::Format format) {
  Image render(120, 60, format, 255);
  for (int y = 10; y <= 22; ++y) {
    for (int x = 20; x <= 60; ++x) {
      for (int c = 0; c < render.channels(); ++c) render.at(x, y, c) = 0;
    }
  }
  for (int c = 0; c < render.channels(); ++c) render.at(61, 16, c) = 30;  // ink beside it
  return render;
}

TEST(ResidualPaintReading, SolidPaintBecomesPaperAndNothingElseChanges) {
  const Box paint{20, 10, 60, 22};
  for (const Image::Format format : {Image::Format::Grey, Image::Format::Rgb}) {
    SCOPED_TRACE(format == Image::Format::Grey ? "grey" : "rgb");
    Image render = painted_render(format);
    const std::vector<PaintOutcome> outcomes{painted({paint})};
    EXPECT_EQ(blank_proved_paint(render, outcomes, 0, 200), 1u);
    // The box, its right column and bottom row included, is paper; the ink
    // beside it is kept.
    EXPECT_TRUE(all_at(render, 20, 10, 60, 22, 255));
    EXPECT_EQ(grey(render, 61, 16), 30);
  }
}

TEST(ResidualPaintReading, PaintWhoseProofFailsIsReadAsItStands) {
  const Box paint{20, 10, 60, 22};
  const auto with_status = [&](PaintStatus status) {
    PaintOutcome o = painted({paint});
    o.status = status;
    return o;
  };
  const auto not_acknowledged = [&] {
    PaintOutcome o = painted({paint});
    o.painted_boxes = {Box{20, 10, 59, 22}};
    return o;
  };
  const struct {
    const char* what;
    std::vector<PaintOutcome> outcomes;
    int page;
    int light_x, light_y;  // a pixel above opaque inside the paint, or -1
    int light = 0;
  } cases[] = {
      {"a value showing through the paint", {painted({paint})}, 0, 40, 16, 120},
      {"one pixel just above opaque", {painted({paint})}, 0, 21, 11, 65},
      {"paint of another page", {painted({paint}, 1)}, 0, -1, -1},
      {"an outcome that is not painted", {with_status(PaintStatus::routing_failure)}, 0, -1, -1},
      {"a box submitted and not painted", {not_acknowledged()}, 0, -1, -1},
      {"a box off the render", {painted({Box{20, 10, 130, 22}})}, 0, -1, -1},
      {"no paint dpi", {painted({paint}, 0, 0)}, 0, -1, -1},
      {"a box too thin for an interior", {painted({Box{20, 10, 20, 22}})}, 0, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Image render = painted_render(Image::Format::Rgb);
    if (c.light_x >= 0) {
      for (int ch = 0; ch < 3; ++ch) render.at(c.light_x, c.light_y, ch) = c.light;
    }
    const Image before = render;
    EXPECT_EQ(blank_proved_paint(render, c.outcomes, c.page, 200), 0u);
    EXPECT_TRUE(render == before);
  }
}

// Paint as the writer leaves it after its JPEG coding, and paint replaced by
// a fill of grey with a value's black ink showing through it (as a
// semi-opaque mark leaves it): black paint is proved whatever ink it covers,
// a grey fill is proved where it is flat, and a grey fill with ink through
// it is never proved, however dark.
TEST(ResidualPaintReading, OnlyFlatPaintIsProvedAfterTheWritersCoding) {
  const Box paint{20, 10, 160, 50};
  const struct {
    int fill;
    bool ink;  // black strokes of a value inside the fill
    bool proved;
  } cases[] = {
      {0, true, true},   {40, true, false}, {50, true, false},
      {64, true, false}, {0, false, true},  {40, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("fill " + std::to_string(c.fill) + (c.ink ? " over black text" : " alone"));
    Image drawn(200, 70, Image::Format::Rgb, 255);
    drawn.fill_rect(20, 10, 160, 50, {static_cast<std::uint8_t>(c.fill),
                                      static_cast<std::uint8_t>(c.fill),
                                      static_cast<std::uint8_t>(c.fill)});
    if (c.ink) {
      // Glyph-like strokes: stems three pixels wide and a bar across them.
      for (int x = 30; x + 3 <= 150; x += 11) drawn.fill_rect(x, 18, x + 2, 42, {0, 0, 0});
      drawn.fill_rect(30, 29, 149, 31, {0, 0, 0});
    }
    Image render = decode_jpeg(encode_jpeg(drawn));
    const Image before = render;
    EXPECT_EQ(blank_proved_paint(render, std::vector<PaintOutcome>{painted({paint})}, 0, 200),
              c.proved ? 1u : 0u);
    if (c.proved) {
      EXPECT_TRUE(all_at(render, 20, 10, 160, 50, 255));
    } else {
      EXPECT_TRUE(render == before);
    }
  }
}

// Boxes are proved one by one: of two paint boxes of one value, the solid
// one becomes paper and the one a value shows through stays; paint given at
// another resolution is mapped onto the render; the frame of a box may be
// lighter (the rendered edge of paint), its interior may not.
TEST(ResidualPaintReading, EachBoxIsProvedOnItsOwnAtTheRendersResolution) {
  Image render = painted_render(Image::Format::Rgb);
  render.fill_rect(80, 30, 110, 50, {0, 0, 0});
  for (int ch = 0; ch < 3; ++ch) render.at(95, 40, ch) = 200;  // a value shows through
  for (int ch = 0; ch < 3; ++ch) render.at(20, 10, ch) = 128;  // a light frame pixel
  const Image before = render;
  // At 100 DPI, half the render's 200.
  const std::vector<PaintOutcome> outcomes{painted({Box{10, 5, 30, 11}, Box{40, 15, 55, 25}}, 0,
                                                   100)};
  EXPECT_EQ(blank_proved_paint(render, outcomes, 0, 200), 1u);
  EXPECT_TRUE(all_at(render, 20, 10, 60, 22, 255));
  EXPECT_EQ(grey(render, 95, 40), 200);
  EXPECT_EQ(grey(render, 81, 31), 0);
}

}  // namespace
}  // namespace quorvel
