// The pixel primitives and the paint proofs on synthetic rasters. Most
// rasters are taken at 72 DPI, where a point is a pixel, so that every box
// lands where the case says.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "residual/residual_evidence.h"

namespace quorvel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

Image grey(int width, int height, int level = 255) {
  return Image(width, height, Image::Format::Grey, static_cast<std::uint8_t>(level));
}

void fill(Image& image, int left, int top, int right, int bottom, int level) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) image.at(x, y) = static_cast<std::uint8_t>(level);
  }
}

// ------------------------------------------------------------ pixel_box

TEST(PixelBox, MapsAndRefusesAsTheRuleSays) {
  struct Case {
    const char* name;
    std::vector<double> box;
    double scale;
    RasterSize size;
    std::optional<PixelBox> expected;
  };
  const double page = 200.0 / 72;
  const std::vector<Case> cases = {
      {"a page edge to edge", {0, 0, 612, 792}, page, {1700, 2200}, PixelBox{0, 0, 1700, 2200}},
      {"floor and ceiling", {10.2, 20.7, 30.1, 40.9}, 1, {100, 100}, PixelBox{10, 20, 31, 41}},
      {"right past the width", {0, 0, 612.5, 10}, page, {1700, 2200}, std::nullopt},
      {"bottom past the height", {0, 0, 10, 100.5}, 1, {100, 100}, std::nullopt},
      {"edges exactly on the size", {90, 90, 100, 100}, 1, {100, 100}, PixelBox{90, 90, 100, 100}},
      {"three values", {1, 2, 3}, 1, {100, 100}, std::nullopt},
      {"five values", {1, 2, 3, 4, 5}, 1, {100, 100}, std::nullopt},
      {"a NaN", {1, kNaN, 3, 4}, 1, {100, 100}, std::nullopt},
      {"an infinity", {1, 2, kInf, 4}, 1, {100, 100}, std::nullopt},
      {"zero width", {5, 2, 5, 4}, 1, {100, 100}, std::nullopt},
      {"zero height", {1, 4, 3, 4}, 1, {100, 100}, std::nullopt},
      {"inverted", {6, 2, 3, 4}, 1, {100, 100}, std::nullopt},
      {"left just below 0", {-1e-12, 2, 3, 4}, 1, {100, 100}, std::nullopt},
      {"top just below 0", {1, -1e-12, 3, 4}, 1, {100, 100}, std::nullopt},
      {"paint pixels at 300 onto 200", {3, 3, 10, 10}, 200.0 / 300, {100, 100},
       PixelBox{2, 2, 7, 7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pixel_box(c.box, c.scale, c.size), c.expected) << c.name;
  }
}

TEST(PixelBox, AnOcrEdgeThroughPointsComesBackOnePixelOut) {
  // A word edge at 13 pixels is 4.68 points; 4.68 x (200 / 72) lands just
  // below 13, so the left edge comes back as 12 and the right as 13.
  const double edge = 13 * 72.0 / 200;
  const std::optional<PixelBox> box =
      pixel_box(BBox{edge, edge, edge + 1, edge + 1}, 200.0 / 72, {100, 100});
  ASSERT_TRUE(box);
  EXPECT_EQ(box->left, 12);
  EXPECT_EQ(box->top, 12);
}

TEST(Dilate, SquareOfTheRadiusAndTheMaskKept) {
  Mask m(4, 4);
  m.set(3, 3);
  const Mask copy = m;
  const Mask d = dilate(m, 1);
  EXPECT_EQ(d.count(), 4u);
  EXPECT_TRUE(d.at(2, 2));
  EXPECT_EQ(dilate(m, 0), m);
  EXPECT_EQ(m, copy);
}

// ------------------------------------------------------- raster_compatible

TEST(RasterCompatible, OneLevelAndNoTextureWherePredictedFlat) {
  Image ramp = grey(6, 4, 0);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) ramp.at(x, y) = static_cast<std::uint8_t>(10 * x + 20);
  }
  Image ramp_off = ramp;
  ramp_off.at(0, 0) += 1;
  ramp_off.at(3, 2) -= 1;
  ramp_off.at(5, 3) += 1;
  Image ramp_two = ramp;
  ramp_two.at(2, 1) += 2;
  Image one_pixel = grey(5, 5, 0);
  one_pixel.at(2, 2) = 1;
  Image alternating = grey(4, 3, 0);
  for (int y = 0; y < 3; ++y) {
    for (int x = 1; x < 4; x += 2) alternating.at(x, y) = 1;
  }
  struct Case {
    const char* name;
    Image actual;
    Image expected;
    bool compatible;
  };
  const std::vector<Case> cases = {
      {"equal", ramp, ramp, true},
      {"flat 1 against flat 0", grey(5, 5, 1), grey(5, 5, 0), true},
      {"one pixel 1 on flat 0", one_pixel, grey(5, 5, 0), false},
      {"a ramp of 10, one level off anywhere", ramp_off, ramp, true},
      {"two levels at one pixel", ramp_two, ramp, false},
      {"flat actual over a varying prediction", grey(4, 3, 1), alternating, true},
      {"varying actual over a flat prediction", alternating, grey(4, 3, 1), false},
      {"shapes differ", grey(5, 4, 0), grey(4, 5, 0), false},
      {"both empty", grey(0, 0), grey(0, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(raster_compatible(c.actual, c.expected), c.compatible) << c.name;
  }
}

TEST(RasterCompatible, ACropIsFlatByItsOwnEdges) {
  // The prediction is 0 in columns 2-3 and 128 beyond; the actual has one
  // pixel of column 2 one level off. Over the page every neighbourhood that
  // holds it reaches both levels and is not flat; over the crop of columns
  // 2-3 it is flat.
  Image expected = grey(8, 4, 128);
  fill(expected, 2, 0, 4, 4, 0);
  Image actual = expected;
  actual.at(2, 1) = 1;
  EXPECT_TRUE(raster_compatible(actual, expected));
  EXPECT_FALSE(raster_compatible(actual.crop(2, 0, 4, 4), expected.crop(2, 0, 4, 4)));
}

// ------------------------------------------------------ source_ink_covered

// A white page with a glyph, painted opaque over `paint` on the output.
struct InkScene {
  Image source;
  Image output;
  Mask mask;

  InkScene(int width, int height) : source(grey(width, height)), mask(width, height) {}
  void paint(int left, int top, int right, int bottom) {
    mask.fill(left, top, right, bottom);
    finish();
  }
  void finish() {
    output = source;
    for (int y = 0; y < mask.height(); ++y) {
      for (int x = 0; x < mask.width(); ++x) {
        if (mask.at(x, y)) output.at(x, y) = 0;
      }
    }
  }
};

TEST(SourceInkCovered, GlyphsUnderOpaquePaint) {
  struct Case {
    const char* name;
    std::function<void(InkScene&)> change;
    bool covered;
  };
  // A glyph at (104..110, 104..110) in the box (100, 100, 116, 112), paint
  // over (98, 98, 118, 114).
  const std::vector<Case> cases = {
      {"covered and opaque", [](InkScene&) {}, true},
      {"an ink pixel at 64 on the output", [](InkScene& s) { s.output.at(105, 105) = 64; }, true},
      {"an ink pixel at 65 on the output", [](InkScene& s) { s.output.at(105, 105) = 65; }, false},
      {"an ink pixel outside the mask",
       [](InkScene& s) {
         s.mask.set(109, 109, false);
       },
       false},
      {"a descender joined past the box, painted",
       [](InkScene& s) {
         fill(s.source, 106, 110, 107, 113, 0);
         s.finish();
       },
       true},
      {"a descender joined past the paint",
       [](InkScene& s) {
         fill(s.source, 106, 110, 107, 117, 0);
         s.finish();
       },
       false},
      {"blank paper", [](InkScene& s) { fill(s.source, 104, 104, 110, 110, 255); }, false},
  };
  for (const Case& c : cases) {
    InkScene s(300, 300);
    fill(s.source, 104, 104, 110, 110, 0);
    s.paint(98, 98, 118, 114);
    c.change(s);
    EXPECT_EQ(source_ink_covered(s.source, s.output, s.mask, {100, 100, 116, 112}, 200),
              c.covered)
        << c.name;
  }
}

TEST(SourceInkCovered, ACellsRuleIsNoStrokeOfTheValue) {
  // The glyph at (104..110, 104..110) in the box (100, 100, 116, 112), 12
  // pixels tall, paint over (98, 98, 118, 114); at 200 DPI the band reaches
  // 4 pixels past the box. A rule spans the box: a run of 18 pixels or more
  // along the row over its columns, 15 or more down the column over its
  // rows.
  struct Case {
    const char* name;
    PixelBox ink;  // half-open, drawn black on the source
    bool covered;
  };
  const std::vector<Case> cases = {
      {"a rule under the value in the band, across the table", {40, 115, 260, 116}, true},
      {"a rule that the glyph touches", {40, 110, 260, 111}, true},
      {"a cell's side beside the value in the band", {119, 40, 120, 260}, true},
      {"a rule of 18 pixels under the box's columns", {100, 115, 118, 116}, true},
      {"a side of 15 pixels over the box's rows", {119, 98, 120, 113}, true},
      // Shorter than a rule, or beside the box: a stroke of the line.
      {"a line of 17 pixels under the box's columns", {100, 115, 117, 116}, false},
      {"a line that begins under the box's second column", {101, 115, 160, 116}, false},
      {"a side of 14 pixels over the box's rows", {119, 99, 120, 113}, false},
      {"a side that ends above the box's last row", {119, 40, 120, 111}, false},
      {"a comma after the value in the band", {118, 108, 120, 113}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InkScene s(300, 300);
    fill(s.source, 104, 104, 110, 110, 0);
    fill(s.source, c.ink.left, c.ink.top, c.ink.right, c.ink.bottom, 0);
    s.paint(98, 98, 118, 114);
    EXPECT_EQ(source_ink_covered(s.source, s.output, s.mask, {100, 100, 116, 112}, 200),
              c.covered);
  }
  // The rule does not excuse the value's own stroke that the paint misses.
  InkScene s(300, 300);
  fill(s.source, 104, 104, 110, 110, 0);
  fill(s.source, 40, 115, 260, 116, 0);
  fill(s.source, 106, 110, 107, 117, 0);  // a descender through the rule
  s.paint(98, 98, 118, 114);
  EXPECT_FALSE(source_ink_covered(s.source, s.output, s.mask, {100, 100, 116, 112}, 200));
}

TEST(SourceInkCovered, TheBandFollowsDetachedAccents) {
  // A detached dot `gap` columns right of the box, outside the paint: it is
  // followed (and fails) exactly when it lies within the band, which is 4
  // pixels at 200 DPI, 2 at 72 and 1 at 50.
  struct Case {
    double dpi;
    int band;
  };
  for (const Case& c : {Case{200, 4}, Case{72, 2}, Case{50, 1}}) {
    for (const int gap : {c.band, c.band + 1}) {
      InkScene s(300, 300);
      fill(s.source, 104, 104, 110, 110, 0);
      s.source.at(110 + gap - 1, 106) = 0;  // box right edge is 110
      s.paint(100, 100, 110, 112);
      const bool covered = source_ink_covered(s.source, s.output, s.mask, {100, 100, 110, 112},
                                              c.dpi);
      EXPECT_EQ(covered, gap > c.band) << c.dpi << " dpi, dot " << gap << " out";
    }
  }
}

TEST(SourceInkCovered, AStrokeToAnInnerWindowEdgeFails) {
  // Box sizes whose reach at 200 DPI is 60 (40 x 30), 56 (100 x 20) and 5
  // (2 x 2). A painted stroke from the glyph to the column just inside the
  // window passes; one to the window's last column fails, since the page
  // goes on past it.
  struct Case {
    int width;
    int height;
    int reach;
  };
  for (const Case& c : {Case{40, 30, 60}, Case{100, 20, 56}, Case{2, 2, 5}}) {
    for (const int past : {c.reach - 1, c.reach}) {
      InkScene s(600, 400);
      const PixelBox box{200, 200, 200 + c.width, 200 + c.height};
      fill(s.source, box.left, box.top, box.right + past, box.top + 1, 0);  // the stroke
      s.paint(box.left - 1, box.top - 1, box.right + c.reach + 1, box.bottom + 1);
      EXPECT_EQ(source_ink_covered(s.source, s.output, s.mask, box, 200), past < c.reach)
          << c.width << "x" << c.height << " stroke " << past << " past the box";
    }
  }
}

TEST(SourceInkCovered, AStrokeToThePageEdgeIsBounded) {
  // A box 10 x 10 at 200 DPI has a reach of 20. A painted stroke from the
  // glyph to the window's edge fails where the page goes on past that edge
  // and passes where the window's edge is the page's.
  struct Case {
    const char* name;
    PixelBox box;
    PixelBox stroke;  // half-open
    bool covered;
  };
  const std::vector<Case> cases = {
      {"to the left window edge", {100, 100, 110, 110}, {80, 104, 106, 105}, false},
      {"to the left page edge", {5, 100, 15, 110}, {0, 104, 11, 105}, true},
      {"to the right window edge", {100, 100, 110, 110}, {104, 104, 130, 105}, false},
      {"to the right page edge", {285, 100, 295, 110}, {289, 104, 300, 105}, true},
      {"to the top window edge", {100, 100, 110, 110}, {104, 80, 105, 106}, false},
      {"to the top page edge", {100, 5, 110, 15}, {104, 0, 105, 11}, true},
      {"to the bottom window edge", {100, 100, 110, 110}, {104, 104, 105, 130}, false},
      {"to the bottom page edge", {100, 285, 110, 295}, {104, 289, 105, 300}, true},
  };
  for (const Case& c : cases) {
    InkScene s(300, 300);
    fill(s.source, c.stroke.left, c.stroke.top, c.stroke.right, c.stroke.bottom, 0);
    s.paint(std::min(c.box.left, c.stroke.left), std::min(c.box.top, c.stroke.top),
            std::max(c.box.right, c.stroke.right), std::max(c.box.bottom, c.stroke.bottom));
    EXPECT_EQ(source_ink_covered(s.source, s.output, s.mask, c.box, 200), c.covered) << c.name;
  }
}

TEST(SourceInkCovered, LocalContrastIsReadInsideTheWindowOnly) {
  // The window (80..129) is a uniform 230 on a white page; a painted stroke
  // runs from the glyph to window column 1. Column 0 is 230 beside the page's
  // 255: ink only if the page beyond the window were read.
  InkScene s(300, 300);
  fill(s.source, 80, 80, 130, 130, 230);
  fill(s.source, 102, 102, 108, 108, 0);
  fill(s.source, 81, 105, 102, 106, 0);
  s.paint(81, 100, 110, 110);
  EXPECT_TRUE(source_ink_covered(s.source, s.output, s.mask, {100, 100, 110, 110}, 200));
  // Light grey with local contrast of two levels is ink, of one level not.
  for (const int level : {253, 254}) {
    InkScene t(300, 300);
    fill(t.source, 104, 104, 106, 106, level);
    t.paint(98, 98, 118, 114);
    EXPECT_EQ(source_ink_covered(t.source, t.output, t.mask, {100, 100, 116, 112}, 200),
              level == 253)
        << level;
  }
}

// ----------------------------------------------------------- occurrence_mask

// One painted occurrence at 72 DPI (a point is a pixel): the finding's part
// (20, 20, 40, 30) with a glyph inside, one paint box (18, 18, 42, 32) at
// paint_dpi 72, the output and the prediction both painted.
struct PaintScene {
  Image source = grey(100, 80);
  Image output;
  Image expected;
  PaintOutcome outcome{Finding(FindingType::NAME, "Γεώργιος", 0, "test"), PaintStatus::painted};
  OccurrenceMaskOptions options;
  Mask coverage;

  PaintScene() {
    fill(source, 24, 22, 36, 28, 0);
    outcome.finding.bbox_parts = {BBox{20, 20, 40, 30}};
    outcome.finding.bbox = BBox{20, 20, 40, 30};
    set_boxes({Box{18, 18, 42, 32}});
    outcome.paint_dpi = 72;
  }
  void set_boxes(const std::vector<Box>& boxes) {
    outcome.submitted_boxes = boxes;
    outcome.painted_boxes = boxes;
    outcome.box_count = static_cast<int>(boxes.size());
    paint();
  }
  void paint() {
    output = source;
    for (const Box& b : outcome.submitted_boxes) {
      output.fill_rect(b.x0, b.y0, b.x1, b.y1, Rgb{0, 0, 0});
    }
    expected = output;
  }
  std::optional<Mask> run(bool with_expected = true) const {
    return occurrence_mask(source, output, outcome, 72, with_expected ? &expected : nullptr,
                           options);
  }
};

TEST(OccurrenceMask, RefusalsAndPasses) {
  struct Case {
    const char* name;
    std::function<void(PaintScene&)> change;
    bool passes;
  };
  const Box a{18, 18, 42, 32};
  const Box b{60, 40, 70, 50};
  const std::vector<Case> cases = {
      {"a painted occurrence", [](PaintScene&) {}, true},
      {"a prediction of another shape",
       [](PaintScene& s) { s.expected = grey(99, 80); }, false},
      {"status non_rendering",
       [](PaintScene& s) { s.outcome.status = PaintStatus::non_rendering; }, false},
      {"status routing_failure",
       [](PaintScene& s) { s.outcome.status = PaintStatus::routing_failure; }, false},
      {"no submitted box",
       [](PaintScene& s) {
         s.outcome.submitted_boxes.clear();
         s.outcome.box_count = 0;
       },
       false},
      {"box count 2 with one box", [](PaintScene& s) { s.outcome.box_count = 2; }, false},
      {"submitted (A, B), painted (B, A)",
       [&](PaintScene& s) {
         s.set_boxes({a, b});
         s.outcome.painted_boxes = {b, a};
       },
       true},
      {"submitted (A, A), painted (A), count 2",
       [&](PaintScene& s) {
         s.set_boxes({a, a});
         s.outcome.painted_boxes = {a};
       },
       true},
      {"painted boxes that differ",
       [&](PaintScene& s) { s.outcome.painted_boxes = {b}; }, false},
      {"paint_dpi 0", [](PaintScene& s) { s.outcome.paint_dpi = 0; }, false},
      {"a bbox alone", [](PaintScene& s) { s.outcome.finding.bbox_parts.clear(); }, true},
      {"no geometry",
       [](PaintScene& s) {
         s.outcome.finding.bbox_parts.clear();
         s.outcome.finding.bbox.reset();
       },
       false},
      {"a part past the page",
       [](PaintScene& s) { s.outcome.finding.bbox_parts.push_back({90, 20, 101, 30}); }, false},
      {"an interior pixel at 64", [](PaintScene& s) { s.output.at(30, 25) = s.expected.at(30, 25) = 64; },
       true},
      {"an interior pixel at 65", [](PaintScene& s) { s.output.at(30, 25) = s.expected.at(30, 25) = 65; },
       false},
      {"the output two levels off the prediction", [](PaintScene& s) { s.output.at(19, 19) = 2; },
       false},
      {"texture where the prediction is flat", [](PaintScene& s) { s.output.at(19, 19) = 1; },
       false},
      {"source dark under the whole interior",
       [](PaintScene& s) {
         fill(s.source, 19, 19, 42, 32, 219);
         s.paint();
       },
       false},
      {"one source pixel of 220 under the interior",
       [](PaintScene& s) {
         fill(s.source, 19, 19, 42, 32, 219);
         s.source.at(41, 31) = 220;
         s.paint();
       },
       true},
      {"a second box that fails",
       [&](PaintScene& s) {
         s.set_boxes({a, b});
         s.output.at(65, 45) = 65;
         s.expected.at(65, 45) = 65;
       },
       false},
  };
  for (const Case& c : cases) {
    PaintScene s;
    c.change(s);
    EXPECT_EQ(s.run().has_value(), c.passes) << c.name;
  }
  const PaintScene plain;
  EXPECT_FALSE(plain.run(false)) << "no prediction";
  const std::optional<Mask> mask = plain.run();
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->count(), 25u * 15u);  // (18..42) x (18..32), edges included
  EXPECT_TRUE(mask->at(42, 32));
  EXPECT_FALSE(mask->at(43, 32));
}

TEST(OccurrenceMask, SmallBoxesAndTheRasterEdge) {
  struct Case {
    const char* name;
    Box box;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"three by three", {50, 50, 52, 52}, true},
      {"two columns", {50, 50, 51, 52}, false},
      {"two rows", {50, 50, 52, 51}, false},
      {"right edge on the width", {90, 50, 100, 60}, true},
      {"right edge past the width", {90, 50, 100.5, 60}, false},
  };
  for (const Case& c : cases) {
    PaintScene s;
    s.options.strokes = false;  // paint boxes alone; the glyph lies elsewhere
    s.set_boxes({c.box});
    const std::optional<Mask> mask = s.run();
    ASSERT_EQ(mask.has_value(), c.passes) << c.name;
    if (mask && c.box.x1 == 100) {
      // The crop and the mask stop at the last column.
      EXPECT_TRUE(mask->at(99, 60));
      EXPECT_EQ(mask->count(), 10u * 11u);
    }
  }
  // Paint pixels of a render at 200 DPI read at 200 DPI map with scale 1.
  PaintScene s;
  s.options.strokes = false;
  s.outcome.paint_dpi = 200;
  s.outcome.finding.bbox_parts = {BBox{7.2, 7.2, 14.4, 10.8}};
  const std::optional<Mask> mask =
      occurrence_mask(s.source, s.output, s.outcome, 200, &s.expected, s.options);
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->count(), 25u * 15u);
}

TEST(OccurrenceMask, TheStrokeProofAndItsCoverage) {
  // The glyph gains a tail that leaves the paint box and lies under a
  // neighbour's paint (columns 43-61, opaque on the output).
  PaintScene s;
  fill(s.source, 35, 26, 56, 27, 0);
  s.paint();
  fill(s.output, 43, 24, 62, 29, 0);
  fill(s.expected, 43, 24, 62, 29, 0);
  s.coverage = Mask(100, 80);
  s.coverage.fill(43, 24, 62, 29);
  s.coverage.fill(18, 18, 43, 33);  // the page's coverage holds the own paint too

  s.options = {nullptr, false};
  const std::optional<Mask> unproven = s.run();
  ASSERT_TRUE(unproven) << "without the stroke proof the tail is not read";
  s.options = {nullptr, true};
  EXPECT_FALSE(s.run()) << "the own paint does not cover the tail";
  s.options = {&s.coverage, false};
  EXPECT_EQ(s.run(), unproven) << "coverage plays no part without strokes";
  s.options = {&s.coverage, true};
  const std::optional<Mask> proven = s.run();
  ASSERT_TRUE(proven) << "the neighbour's paint covers the tail";
  EXPECT_EQ(*proven, *unproven) << "the mask holds the own paint boxes only";
  EXPECT_FALSE(proven->at(50, 26));
}

// ------------------------------------------------------ candidate_is_paint

// An OCR hit at 72 DPI over verified paint (20..39 x 20..29 on the output).
struct HitScene {
  Image output = grey(100, 60);
  Image source = grey(100, 60);
  Image expected;
  Mask verified{100, 60};
  ResidualFinding hit;

  HitScene() {
    fill(output, 20, 20, 40, 30, 0);
    verified.fill(20, 20, 40, 30);
    hit.extraction = Extraction::OCR;
    hit.bbox_parts = {BBox{18, 18, 42, 32}};
    expected = output;
  }
  bool run(bool with_source = true, bool with_expected = true) const {
    return candidate_is_paint(hit, output, verified, 72, with_source ? &source : nullptr,
                              with_expected ? &expected : nullptr);
  }
};

TEST(CandidateIsPaint, InkOnVerifiedPaintAndItsFringe) {
  struct Case {
    const char* name;
    std::function<void(HitScene&)> change;
    bool with_source;
    bool with_expected;
    bool paint;
  };
  // An unverified ink pixel diagonal to the paint's corner (19, 19).
  const auto corner_ink = [](HitScene& s) { s.output.at(19, 19) = s.expected.at(19, 19) = 100; };
  const std::vector<Case> cases = {
      {"all ink verified", [](HitScene&) {}, true, true, true},
      {"all ink verified, nothing else given", [](HitScene&) {}, false, false, true},
      {"a native hit", [](HitScene& s) { s.hit.extraction = Extraction::NATIVE; }, true, true,
       false},
      {"a hit read from nowhere", [](HitScene& s) { s.hit.extraction = Extraction::NONE; }, true,
       true, false},
      {"an OCR hit without boxes", [](HitScene& s) { s.hit.bbox_parts.clear(); }, true, true,
       false},
      {"a second box past the right edge",
       [](HitScene& s) { s.hit.bbox_parts.push_back({90, 10, 100.5, 20}); }, true, true, false},
      {"a second box free of ink",
       [](HitScene& s) { s.hit.bbox_parts.push_back({60, 10, 70, 20}); }, true, true, true},
      {"boxes free of ink only", [](HitScene& s) { s.hit.bbox_parts = {{60, 10, 70, 20}}; }, true,
       true, false},
      {"fringe: diagonal neighbour, source paper", corner_ink, true, true, true},
      {"fringe without a source", corner_ink, false, true, false},
      {"fringe without a prediction", corner_ink, true, false, false},
      {"fringe over source ink",
       [&](HitScene& s) {
         corner_ink(s);
         s.source.at(19, 19) = 219;
       },
       true, true, false},
      {"fringe over source paper at 220",
       [&](HitScene& s) {
         corner_ink(s);
         s.source.at(19, 19) = 220;
       },
       true, true, true},
      {"ink two pixels from the paint",
       [](HitScene& s) { s.output.at(18, 25) = s.expected.at(18, 25) = 100; }, true, true, false},
      {"output 219 is ink",
       [](HitScene& s) { s.output.at(18, 25) = s.expected.at(18, 25) = 219; }, true, true, false},
      {"output 220 is not",
       [](HitScene& s) { s.output.at(18, 25) = s.expected.at(18, 25) = 220; }, true, true, true},
      {"no verified paint on the page", [](HitScene& s) { s.verified = Mask(100, 60); }, true,
       true, false},
      {"two levels off the prediction", [](HitScene& s) { s.output.at(25, 25) = 2; }, true, true,
       false},
      {"texture where the prediction is flat", [](HitScene& s) { s.output.at(25, 25) = 1; }, true,
       true, false},
  };
  for (const Case& c : cases) {
    HitScene s;
    c.change(s);
    EXPECT_EQ(s.run(c.with_source, c.with_expected), c.paint) << c.name;
  }
}

TEST(CandidateIsPaint, AWindowCutAtThePageCorner) {
  // Paint at the top-left corner; the hit's box starts at the page edge and
  // the fringe pixel beside the paint lies in column 0.
  HitScene s;
  s.output = grey(100, 60);
  fill(s.output, 1, 0, 10, 8, 0);
  s.output.at(0, 3) = 100;
  s.expected = s.output;
  s.verified = Mask(100, 60);
  s.verified.fill(1, 0, 10, 8);
  s.hit.bbox_parts = {{0, 0, 12, 10}};
  EXPECT_TRUE(s.run());
  s.verified.fill(1, 0, 2, 8, false);  // the paint now starts two columns away
  EXPECT_FALSE(s.run());
}

}  // namespace
}  // namespace quorvel
