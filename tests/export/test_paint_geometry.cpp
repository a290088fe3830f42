#include "export/paint_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "pdf/pdf_engine.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

using fixtures::TempDir;

constexpr double kScale = 200.0 / 72.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

bool contains(const BBox& outer, const BBox& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
         outer.y1 >= inner.y1;
}

// ---------------------------------------------------------------- overlaps

TEST(Overlaps, OnlyASharedAreaCounts) {
  struct Case {
    BBox a, b;
    bool expected;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {10, 0, 20, 10}, false},   // shared edge
      {{0, 0, 10, 10}, {10, 10, 20, 20}, false},  // shared corner
      {{0, 0, 10, 10}, {9.5, 9.5, 20, 20}, true},
      {{0, 0, 10, 10}, {2, 2, 3, 3}, true},      // containment
      {{5, 0, 5, 10}, {0, 0, 10, 10}, false},    // zero width inside a larger box
      {{0, 5, 10, 5}, {0, 0, 10, 10}, false},    // zero height
      {{0, 0, 10, 10}, {0, 11, 10, 20}, false},  // apart vertically
  };
  for (const Case& c : cases) {
    EXPECT_EQ(overlaps(c.a, c.b), c.expected) << c.a << " " << c.b;
    EXPECT_EQ(overlaps(c.b, c.a), c.expected) << "symmetric " << c.a << " " << c.b;
  }
}

// ---------------------------------------------------------------- exclude_neighbors

const BBox kOriginal{100, 100, 150, 110};
const BBox kExpanded{98, 98, 152, 112};

// A second row of the occurrence, under kOriginal.
const BBox kNextRow{100, 112, 150, 122};

TEST(ExcludeNeighbors, WorkedExampleTable) {
  struct Case {
    const char* what;
    BBox neighbour;
    BBox expected;
    std::vector<BBox> parts{};
  };
  const Case cases[] = {
      {"beside, left", {90, 101, 99, 109}, {99.36, 98, 152, 112}},
      {"beside, touching the left edge", {90, 101, 100, 109}, {100, 98, 152, 112}},
      {"beside, far to the left", {50, 101, 60, 109}, {98, 98, 152, 112}},
      {"above", {120, 90, 130, 99}, {98, 99.36, 152, 112}},
      {"diagonal, equal loss on left and top", {95, 95, 99, 99}, {99.36, 98, 152, 112}},
      {"overlaps the original", {120, 104, 130, 106}, {98, 98, 152, 112}},
      {"beside, right", {151, 101, 160, 109}, {98, 98, 150.64, 112}},
      {"below", {120, 111, 130, 120}, {98, 98, 152, 110.64}},
      {"below, touching the bottom edge", {120, 110, 130, 120}, {98, 98, 152, 110}},
      {"diagonal, bottom right, bottom costs less",
       {150.5, 111.5, 160, 120},
       {98, 98, 152, 111.14}},
      {"diagonal, outside the margin", {80, 80, 90, 90}, {98, 98, 152, 112}},
      // Edge to edge with the value a token is a neighbour and takes the
      // whole margin of that side; reaching into the value by a hair it
      // belongs to the occurrence and takes nothing; a gap narrower than one
      // pixel away it still takes the whole margin.
      {"beside, touching the right edge", {150, 101, 160, 109}, {98, 98, 150, 112}},
      {"above, touching the top edge", {120, 90, 130, 100}, {98, 100, 152, 112}},
      {"beside, over the left edge by a hair", {90, 101, 100.01, 109}, {98, 98, 152, 112}},
      {"above, over the top edge by a hair", {120, 90, 130, 100.01}, {98, 98, 152, 112}},
      {"beside, over the right edge by a hair", {149.99, 101, 160, 109}, {98, 98, 152, 112}},
      {"below, over the bottom edge by a hair", {120, 109.99, 130, 120}, {98, 98, 152, 112}},
      {"beside, a gap away on the left", {90, 101, 99.8, 109}, {100, 98, 152, 112}},
      {"above, a gap away", {120, 90, 130, 99.8}, {98, 100, 152, 112}},
      {"beside, a gap away on the right", {150.2, 101, 160, 109}, {98, 98, 150, 112}},
      {"below, a gap away", {120, 110.2, 130, 120}, {98, 98, 152, 110}},
      // Between the value and the occurrence's next row: touching that row
      // it is a neighbour below the value, reaching into it by a hair it is
      // part of the occurrence.
      {"below, touching the next row", {120, 111, 130, 112}, {98, 98, 152, 110.64},
       {kOriginal, kNextRow}},
      {"below, over the next row by a hair", {120, 111, 130, 112.01}, {98, 98, 152, 112},
       {kOriginal, kNextRow}},
  };
  for (const Case& c : cases) {
    const std::vector<BBox> neighbours{c.neighbour};
    const BBox got = exclude_neighbors(kOriginal, kExpanded, neighbours, c.parts);
    EXPECT_NEAR(got.x0, c.expected.x0, 1e-9) << c.what;
    EXPECT_NEAR(got.y0, c.expected.y0, 1e-9) << c.what;
    EXPECT_NEAR(got.x1, c.expected.x1, 1e-9) << c.what;
    EXPECT_NEAR(got.y1, c.expected.y1, 1e-9) << c.what;
  }
}

TEST(ExcludeNeighbors, MalformedAndEmptyNeighboursAreSkipped) {
  EXPECT_EQ(exclude_neighbors(kOriginal, kExpanded, {}), kExpanded);
  const std::vector<BBox> junk{
      {kNaN, 101, 99, 109}, {90, 101, kInf, 109},
      {90, -kInf, 99, 109}, {99, 101, 99, 109},  // zero width
      {99, 101, 90, 109},                        // negative width
      {90, 109, 99, 101},                        // negative height
  };
  EXPECT_EQ(exclude_neighbors(kOriginal, kExpanded, junk), kExpanded);
}

TEST(ExcludeNeighbors, TokensOfTheOccurrenceAreLeftAlone) {
  // Two parts on one row with a gap between them.
  const BBox left_part{100, 100, 120, 110};
  const BBox right_part{130, 100, 150, 110};
  const std::vector<BBox> parts{left_part, right_part};

  // Overlapping a part, however far it reaches beyond it: ignored.
  EXPECT_EQ(exclude_neighbors(kOriginal, kExpanded, std::vector<BBox>{{115, 95, 200, 101}}, parts),
            kExpanded);
  // Without parts the test is made against the original itself.
  EXPECT_EQ(exclude_neighbors(kOriginal, kExpanded, std::vector<BBox>{{115, 95, 200, 101}}),
            kExpanded);
  // In the gap between the parts, overlapping neither, but overlapping the
  // original: nothing to pull back (it is neither beside nor above it).
  EXPECT_EQ(exclude_neighbors(kOriginal, kExpanded, std::vector<BBox>{{122, 102, 128, 108}}, parts),
            kExpanded);
  // In the gap and reaching above the occurrence: a neighbour above it.
  const BBox got =
      exclude_neighbors(kOriginal, kExpanded, std::vector<BBox>{{122, 90, 128, 99.5}}, parts);
  EXPECT_NEAR(got.y0, 99.86, 1e-9);
}

TEST(ExcludeNeighbors, NeighboursApplyInOrderAndNeverCutTheOriginal) {
  const std::vector<BBox> both{{90, 101, 99, 109}, {120, 90, 130, 99}};
  const BBox got = exclude_neighbors(kOriginal, kExpanded, both);
  EXPECT_NEAR(got.x0, 99.36, 1e-9);
  EXPECT_NEAR(got.y0, 99.36, 1e-9);
  EXPECT_EQ(got.x1, 152);
  EXPECT_EQ(got.y1, 112);

  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(80, 170);
  for (int round = 0; round < 500; ++round) {
    std::vector<BBox> neighbours;
    for (int k = 0; k < 6; ++k) {
      const double a = coord(rng), b = coord(rng);
      neighbours.push_back({a, b, a + coord(rng) / 20, b + coord(rng) / 20});
    }
    const BBox r = exclude_neighbors(kOriginal, kExpanded, neighbours);
    ASSERT_TRUE(contains(r, kOriginal)) << r;
    ASSERT_TRUE(contains(kExpanded, r)) << r;
  }
}

TEST(ExcludeNeighbors, ClearanceFollowsTheResolution) {
  const std::vector<BBox> left{{90, 101, 99, 109}};
  EXPECT_NEAR(exclude_neighbors(kOriginal, kExpanded, left, {}, 72).x0, 100, 1e-9);
  EXPECT_NEAR(exclude_neighbors(kOriginal, kExpanded, left, {}, 144).x0, 99.5, 1e-9);
}

// ---------------------------------------------------------------- expand: the margin

TEST(Expand, PadFollowsTheMeasuredHeightWithinBounds) {
  struct Case {
    double height;
    double pad;
  };
  const Case cases[] = {{1, 72.0 / 200}, {2, 0.36}, {5, 0.9}, {6.95, 1.25}, {20, 1.25}};
  for (const Case& c : cases) {
    const BBox box{100, 100, 150, 100 + c.height};
    const BBox got = expand(box, {612, 792});
    EXPECT_NEAR(got.x0, 100 - c.pad, 1e-9) << c.height;
    EXPECT_NEAR(got.y0, 100 - c.pad, 1e-9) << c.height;
    EXPECT_NEAR(got.x1, 150 + c.pad, 1e-9) << c.height;
    EXPECT_NEAR(got.y1, 100 + c.height + c.pad, 1e-9) << c.height;
  }
  // Below 57.6 DPI one pixel is more than 1.25 points: the upper bound wins.
  const BBox low = expand({100, 100, 150, 101}, {612, 792}, {.dpi = 50});
  EXPECT_NEAR(low.x0, 98.75, 1e-9);
}

TEST(Expand, StaysOnThePage) {
  const BBox got = expand({0, 0.2, 611.5, 10}, {612, 792});
  EXPECT_EQ(got.x0, 0);
  EXPECT_EQ(got.y0, 0);
  EXPECT_EQ(got.x1, 612);
  const BBox bottom = expand({10, 785, 20, 791.8}, {612, 792});
  EXPECT_EQ(bottom.y1, 792);
}

// ---------------------------------------------------------------- expand: glyph recovery

// A white page render of 1700 x 2200 pixels at 200 DPI (612 x 792 points).
Image white_render() { return Image(1700, 2200, Image::Format::Rgb, 255); }
void ink(Image& image, int x0, int y0, int x1, int y1) {
  image.fill_rect(x0, y0, x1, y1, Rgb{0, 0, 0});  // inclusive corners
}

// The thin single glyph of the worked example: render pixels 278..294
// across and 556..565 down lie inside it.
const BBox kThin{100, 200, 106, 203.5};
const PageSize kLetter{612, 792};

// ---------------------------------------------------------------- expand: cell rules

// A value of a scanned table: measured at render pixels 833..944 across and
// 1000..1022 down; padded, its paint covers rows 996..1026.
const BBox kCell{300, 360, 340, 368};

// Grey ink as a scan draws a thin rule, inclusive corners: light, as its
// blur leaves it, or as dark as glyph ink.
void grey(Image& image, int x0, int y0, int x1, int y1) {
  image.fill_rect(x0, y0, x1, y1, Rgb{150, 150, 150});
}
void dark(Image& image, int x0, int y0, int x1, int y1) {
  image.fill_rect(x0, y0, x1, y1, Rgb{90, 90, 90});
}

// The painted rows of a paint box, as the painter rounds it.
std::pair<int, int> painted_rows(const BBox& b) {
  return {static_cast<int>(std::floor(b.y0 * kScale)), static_cast<int>(std::ceil(b.y1 * kScale))};
}

// A case of grey ink around the cell and the rows its paint takes when
// it reaches for rules.
struct GreyInk {
  int x0, y0, x1, y1;
};
struct RuleInkCase {
  const char* what;
  std::vector<GreyInk> ink;
  int top, bottom;  // painted rows
};
Image grey_render(const std::vector<GreyInk>& ink) {
  Image render = white_render();
  for (const GreyInk& i : ink) grey(render, i.x0, i.y0, i.x1, i.y1);
  return render;
}

TEST(ExpandRules, ARuleNearTheEdgeIsPaintedWithOnePixelBeyond) {
  using Case = RuleInkCase;
  const Case cases[] = {
      {"no rule", {}, 996, 1026},
      {"rule touching the top edge, a blur row above it", {{800, 995, 980, 995}, {800, 994, 980, 994}},
       993, 1026},
      {"rule across the paint's first row", {{800, 996, 980, 997}}, 995, 1026},
      {"tilted rule two rows above", {{800, 993, 888, 993}, {889, 994, 980, 994}}, 992, 1026},
      {"rule below, one blank row between", {{800, 1028, 980, 1029}}, 996, 1030},
      {"rules above and below", {{800, 993, 980, 994}, {800, 1027, 980, 1028}}, 992, 1029},
      {"rule broken by the scan",
       {{800, 993, 850, 994}, {853, 993, 900, 994}, {903, 993, 980, 994}},
       992,
       1026},
      {"rule beyond the reach", {{800, 990, 980, 991}}, 996, 1026},
      {"text between the paint and the rule",
       {{800, 992, 980, 992}, {840, 994, 860, 995}, {900, 994, 930, 995}},
       996,
       1026},
      {"a row of glyph feet is no rule",
       {{833, 994, 845, 995}, {855, 994, 867, 995}, {877, 994, 889, 995}, {899, 994, 911, 995}},
       996,
       1026},
      {"text touching the rule beyond stays unpainted",
       {{800, 993, 980, 994}, {840, 990, 880, 992}},
       993,
       1026},
  };
  for (const Case& c : cases) {
    const Image render = grey_render(c.ink);
    const BBox got = expand(kCell, kLetter, {.image = &render, .reach_rules = true});
    const BBox plain = expand(kCell, kLetter, {.image = &render});
    EXPECT_EQ(painted_rows(got), std::make_pair(c.top, c.bottom)) << c.what;
    EXPECT_EQ(got.x0, plain.x0) << c.what;  // left and right never move
    EXPECT_EQ(got.x1, plain.x1) << c.what;
    EXPECT_EQ(painted_rows(plain), std::make_pair(996, 1026)) << c.what;
  }
}

TEST(ExpandRules, ALightRuleOfAScanCountsAndAFaintBandDoesNot) {
  // A page render smooths a scan's thin border into two light grey rows;
  // the scan's own pixels there are darker, so the rule is painted over.
  struct Case {
    const char* what;
    std::uint8_t upper, lower;  // the grey of rows 1028 and 1029
    int bottom;                  // the last painted row
  };
  const Case cases[] = {
      {"a rule in two light rows", 185, 195, 1030},
      {"a rule darker in its upper row", 160, 235, 1029},
      {"a faint band of the paper", 215, 225, 1026},
  };
  for (const Case& c : cases) {
    Image render = white_render();
    render.fill_rect(800, 1028, 980, 1028, Rgb{c.upper, c.upper, c.upper});
    render.fill_rect(800, 1029, 980, 1029, Rgb{c.lower, c.lower, c.lower});
    const BBox got = expand(kCell, kLetter, {.image = &render, .reach_rules = true});
    EXPECT_EQ(painted_rows(got), std::make_pair(996, c.bottom)) << c.what;
  }
}

TEST(ExpandRules, ADarkRuleIsPaintedWithTwoClearRowsBeyond) {
  // Another renderer may place the scan's rows a pixel further out: a rule
  // whose outer row is as dark as glyph ink gets a second clear row, where
  // a clear row still stands between it and the next ink.
  struct Rows {
    int x0, y0, x1, y1;
    bool dark;
  };
  struct Case {
    const char* what;
    std::vector<Rows> ink;
    int top, bottom;  // painted rows
  };
  const Case cases[] = {
      {"dark rule above", {{800, 993, 980, 994, true}}, 991, 1026},
      {"dark rule below, one blank row between", {{800, 1028, 980, 1029, true}}, 996, 1031},
      {"dark rules above and below", {{800, 993, 980, 994, true}, {800, 1027, 980, 1028, true}},
       991, 1030},
      {"dark rule broken by the scan",
       {{800, 993, 850, 994, true}, {853, 993, 900, 994, true}, {903, 993, 980, 994, true}},
       991, 1026},
      {"a light blur row outside a dark row is the rule's outer row",
       {{800, 995, 980, 995, true}, {800, 994, 980, 994, false}}, 993, 1026},
      {"two dark rows at the paint's edge", {{800, 994, 980, 995, true}}, 992, 1026},
      {"dark rule, text two rows beyond: no second row",
       {{800, 993, 980, 994, true}, {840, 989, 880, 990, true}}, 992, 1026},
      {"dark rule, text three rows beyond: a clear row is left",
       {{800, 993, 980, 994, true}, {840, 988, 880, 989, true}}, 991, 1026},
      {"dark rule, text touching the row beyond", {{800, 993, 980, 994, true}, {840, 990, 880, 992, true}},
       993, 1026},
  };
  for (const Case& c : cases) {
    Image render = white_render();
    for (const Rows& r : c.ink) (r.dark ? dark : grey)(render, r.x0, r.y0, r.x1, r.y1);
    const BBox got = expand(kCell, kLetter, {.image = &render, .reach_rules = true});
    EXPECT_EQ(painted_rows(got), std::make_pair(c.top, c.bottom)) << c.what;
  }
}

TEST(ExpandRules, ATurnedRulesStepAtAnEndOfTheSpanIsTheRules) {
  // A rule one row high across the cell, turned by the scan so that it
  // steps into the next row over the first or last columns of the value
  // (833..944): that row is painted with a clear row beyond it.
  using Case = RuleInkCase;
  const Case cases[] = {
      {"rule below steps down at the last columns", {{800, 1028, 980, 1028}, {936, 1029, 980, 1029}},
       996, 1030},
      {"rule below steps down at the first columns", {{800, 1028, 980, 1028}, {800, 1029, 838, 1029}},
       996, 1030},
      {"rule above steps up at the first columns", {{800, 993, 980, 993}, {800, 992, 839, 992}}, 991,
       1026},
      {"a step with text right beyond it",
       {{800, 1028, 980, 1028}, {936, 1029, 980, 1029}, {900, 1030, 912, 1040}}, 996, 1028},
      {"text touching the rule inside the span", {{800, 1028, 980, 1028}, {880, 1029, 887, 1029}},
       996, 1028},
      {"a step and a separate touch of text",
       {{800, 1028, 980, 1028}, {939, 1029, 980, 1029}, {880, 1029, 882, 1029}}, 996, 1028},
      {"ink at the end that the rule does not run beside",
       {{800, 1028, 930, 1028}, {931, 1027, 980, 1027}, {937, 1029, 980, 1029}}, 996, 1028},
  };
  for (const Case& c : cases) {
    const Image render = grey_render(c.ink);
    const BBox got = expand(kCell, kLetter, {.image = &render, .reach_rules = true});
    EXPECT_EQ(painted_rows(got), std::make_pair(c.top, c.bottom)) << c.what;
  }
}

TEST(ExpandRules, StackedCellsMeetOverTheRuleBetween) {
  // Two values one row apart, their paint 3 rows apart with the rule in the
  // gap: each reaches over it, so no rule pixel borders background.
  Image render = white_render();
  grey(render, 800, 1028, 980, 1028);
  grey(render, 800, 1029, 890, 1029);  // the rule's tilt
  const BBox upper = expand(kCell, kLetter, {.image = &render, .reach_rules = true});
  const BBox lower =
      expand({300, 372.3, 340, 380.3}, kLetter, {.image = &render, .reach_rules = true});
  EXPECT_GE(painted_rows(upper).second + 1, painted_rows(lower).first);
  EXPECT_GE(painted_rows(upper).second, 1030);
  EXPECT_LE(painted_rows(lower).first, 1027);
}

TEST(ExpandRules, WithoutARenderThePaddedBoxStays) {
  Image render = white_render();
  grey(render, 800, 994, 980, 995);
  EXPECT_EQ(painted_rows(expand(kCell, kLetter, {.reach_rules = true})),
            std::make_pair(996, 1026));
  const BBox device = reach_cell_rules(kCell, expand(kCell, kLetter), render, 200, kLetter);
  EXPECT_EQ(painted_rows(device).first, 993);
}

// ---------------------------------------------------------------- type box

TEST(ReachTypeBox, TakesTheInkOfTheTypesBoxAndNoMoreThanAFewRowsOfANeighbour) {
  // kCell is measured over rows 1000..1022 (22.2 pixels high): its type's
  // box runs from row 994 to row 1029, and no edge moves more than three
  // rows past the padded paint (rows 996..1026).
  struct Ink {
    int x0, y0, x1, y1;
  };
  struct Case {
    const char* what;
    std::vector<Ink> ink;
    std::vector<BBox> neighbors;
    int top, bottom;  // painted rows
  };
  const BBox below{300, 1025.5 / kScale, 340, 1050 / kScale};  // the next line's word
  const Case cases[] = {
      {"no ink around the paint", {}, {}, 996, 1026},
      {"the next line's capitals reach into the type's box",
       {{850, 1028, 860, 1045}, {870, 1028, 880, 1045}}, {}, 996, 1030},
      {"the line above's descenders reach into it", {{850, 980, 856, 995}}, {}, 993, 1026},
      {"an accent of the value above its box", {{900, 994, 905, 995}}, {}, 993, 1026},
      {"a held neighbour gives up a few rows, never its line",
       {{850, 1026, 860, 1045}}, {below}, 996, 1029},
      {"ink past the type's box", {{850, 1031, 860, 1045}, {850, 970, 860, 992}}, {}, 996, 1026},
      {"a rule beyond the glyph ink leaves the edge to it",
       {{850, 1027, 860, 1027}, {700, 1029, 1100, 1029}}, {}, 996, 1026},
      {"a step of a tilted rule too", {{700, 1027, 900, 1027}, {850, 1028, 860, 1040}}, {}, 996,
       1026},
      {"a rule under the paint's margin leaves the edge to it",
       {{700, 1024, 1100, 1025}, {850, 1027, 860, 1040}}, {}, 996, 1026},
      {"a rule below leaves the top to the type's box",
       {{900, 994, 905, 995}, {700, 1028, 1100, 1028}}, {}, 993, 1026},
      {"a cell's side runs past the paint", {{835, 980, 836, 1045}}, {}, 996, 1026},
      {"ink beside the paint's columns", {{780, 1028, 820, 1045}}, {}, 996, 1026},
      {"a lone speck of the scan", {{900, 1028, 900, 1028}}, {}, 996, 1026},
  };
  for (const Case& c : cases) {
    Image render = white_render();
    // The value's own glyphs.
    for (int x = 840; x < 940; x += 16) ink(render, x, 1000, x + 9, 1022);
    for (const Ink& i : c.ink) ink(render, i.x0, i.y0, i.x1, i.y1);
    const BBox got =
        expand(kCell, kLetter, {.image = &render, .neighbors = c.neighbors, .type_box = true});
    const BBox plain = expand(kCell, kLetter, {.image = &render, .neighbors = c.neighbors});
    EXPECT_EQ(painted_rows(got), std::make_pair(c.top, c.bottom)) << c.what;
    EXPECT_EQ(got.x0, plain.x0) << c.what;  // left and right never move
    EXPECT_EQ(got.x1, plain.x1) << c.what;
  }
}

TEST(ReachTypeBox, ASidewaysOrLowReadingKeepsItsPaint) {
  Image render = white_render();
  ink(render, 850, 993, 860, 1003);
  ink(render, 850, 1024, 860, 1035);
  // Taller than wide: a line set sideways, its rows along the text.
  const BBox tall{310, 340, 318, 380};
  const BBox paint_tall = expand(tall, kLetter);
  EXPECT_EQ(reach_type_box(tall, paint_tall, render, 200, kLetter), paint_tall);
  // Five pixels high: nothing to tell its type's box by.
  const BBox low{300, 363, 340, 364.8};
  const BBox paint_low = expand(low, kLetter);
  EXPECT_EQ(reach_type_box(low, paint_low, render, 200, kLetter), paint_low);
  // The same ink around a wide reading is taken in.
  const BBox got = reach_type_box(kCell, expand(kCell, kLetter), render, 200, kLetter);
  EXPECT_EQ(painted_rows(got), std::make_pair(993, 1030));
}

// ---------------------------------------------------------------- cut-off words

// kCell is 8 points high: a word of the reading that overlaps it on its line
// and runs past an end by up to 8 points is taken in, whatever lies further.
TEST(TakeInCutOffWords, WidensOverTheGlyphsItsReadingCutOff) {
  struct Case {
    const char* what;
    std::vector<BBox> words;
    double x0, x1;
  };
  const Case cases[] = {
      {"no word beside the box", {}, 300, 340},
      {"the value's own word inside it", {{301, 360.5, 339, 367.5}}, 300, 340},
      {"its last glyphs read as a word overlapping its end", {{338, 360.5, 346, 367.5}}, 300, 346},
      {"its first glyphs before its start", {{295, 361, 302, 368}}, 295, 340},
      {"both ends at once", {{294, 360, 301, 368}, {339, 360, 347, 368}}, 294, 347},
      {"a word reaching past the box's height", {{338, 360.5, 349, 367.5}}, 300, 340},
      {"the next word a space away", {{341, 360.5, 346, 367.5}}, 300, 340},
      {"a word of the line below", {{338, 366, 346, 376}}, 300, 340},
      {"a word that takes in the whole box", {{296, 359, 344, 369}}, 296, 344},
      {"a word of no area", {{338, 360, 338, 368}}, 300, 340},
      {"a word of no finite size", {{338, 360, kInf, 368}}, 300, 340},
  };
  for (const Case& c : cases) {
    const BBox got = take_in_cut_off_words(kCell, c.words);
    EXPECT_EQ(got.x0, c.x0) << c.what;
    EXPECT_EQ(got.x1, c.x1) << c.what;
    EXPECT_EQ(got.y0, kCell.y0) << c.what;
    EXPECT_EQ(got.y1, kCell.y1) << c.what;
  }
}

TEST(TakeInCutOffWords, AScansPaintCoversTheCutOffWordAndKeepsOffTheNext) {
  Image render = white_render();
  const BBox cut{338, 360.5, 345, 367.5};
  const BBox next{347, 360.5, 370, 367.5};
  const std::vector<BBox> neighbors{cut, next};
  const BBox got = expand(kCell, kLetter, {.image = &render, .neighbors = neighbors, .type_box = true});
  EXPECT_TRUE(contains(got, cut));
  EXPECT_LE(got.x1, next.x0);
  EXPECT_LE(got.x0, kCell.x0);
  // Without the scan's render the measured box alone is painted, as on a page
  // of text, where the neighbours are glyphs of its own layer.
  const BBox text_page = expand(kCell, kLetter, {.neighbors = neighbors});
  EXPECT_LT(text_page.x1, cut.x1);
}

// ---------------------------------------------------------------- leading sign

// kCell as an amount: measured over rows 1000..1022, its padded paint
// starting at column 829; a figure of its own inside it.
TEST(ReachLeadingSign, TakesAMinusBesideOrUnderTheLeftEdgeAlone) {
  struct Ink {
    int x0, y0, x1, y1;
  };
  struct Case {
    const char* what;
    std::vector<Ink> ink;
    int left;  // the first painted column
  };
  const Case cases[] = {
      {"no ink before the figures", {}, 829},
      {"a minus beside the paint", {{818, 1010, 826, 1012}}, 816},
      {"a minus sticking out from under the paint", {{824, 1010, 834, 1012}}, 822},
      {"a minus under a rule in the box's margin",
       {{818, 1010, 826, 1012}, {600, 1000, 980, 1001}},
       816},
      {"a figure of the column before", {{818, 1003, 826, 1018}}, 829},
      {"a rule running on along the line", {{600, 1010, 826, 1011}}, 829},
      {"a stroke a column's gap away", {{810, 1010, 818, 1012}}, 829},
      {"a blot thicker than a stroke", {{819, 1007, 826, 1016}}, 829},
      {"a speck of the scan", {{825, 1010, 826, 1011}}, 829},
      {"a plus sign", {{818, 1010, 826, 1012}, {821, 1006, 823, 1016}}, 829},
      {"a stroke low under the figures' middle", {{818, 1018, 826, 1019}}, 829},
  };
  for (const Case& c : cases) {
    Image render = white_render();
    ink(render, 840, 1003, 850, 1019);  // the amount's first figure
    for (const Ink& i : c.ink) ink(render, i.x0, i.y0, i.x1, i.y1);
    const BBox paint = expand(kCell, kLetter, {.image = &render, .reach_rules = true});
    const BBox got = reach_leading_sign(kCell, paint, render, 200);
    EXPECT_EQ(static_cast<int>(std::floor(got.x0 * kScale)), c.left) << c.what;
    EXPECT_EQ(got.y0, paint.y0) << c.what;  // only the left edge moves
    EXPECT_EQ(got.x1, paint.x1) << c.what;
    EXPECT_EQ(got.y1, paint.y1) << c.what;
  }
}

TEST(ReachLeadingSign, ALowBoxOrTheRenderEdgeLeavesThePaint) {
  // A box five pixels high (rows 1008..1012) reads no stroke beside it.
  Image render = white_render();
  ink(render, 822, 1010, 829, 1010);
  const BBox low{300, 363, 340, 364.4};
  const BBox paint_low = expand(low, kLetter);
  EXPECT_EQ(reach_leading_sign(low, paint_low, render, 200).x0, paint_low.x0);
  // A stroke that runs from the render's first column is no sign.
  Image at_edge = white_render();
  ink(at_edge, 0, 1010, 6, 1012);
  const BBox edge{3, 360, 40, 368};
  const BBox paint_edge = expand(edge, kLetter);
  EXPECT_EQ(reach_leading_sign(edge, paint_edge, at_edge, 200).x0, paint_edge.x0);
}

TEST(ExpandRecovery, WorkedExampleWithoutInkIsOnlyPadded) {
  const Image render = white_render();
  const BBox got = expand(kThin, kLetter, {.image = &render, .single_glyph = true});
  EXPECT_NEAR(got.x0, 99.37, 1e-9);
  EXPECT_NEAR(got.y0, 199.37, 1e-9);
  EXPECT_NEAR(got.x1, 106.63, 1e-9);
  EXPECT_NEAR(got.y1, 204.13, 1e-9);
}

TEST(ExpandRecovery, ConnectedInkExtendsTheBoxVertically) {
  // A stroke through the box from row 550 to row 569.
  Image render = white_render();
  ink(render, 284, 550, 288, 569);
  const BBox got = expand(kThin, kLetter, {.image = &render, .single_glyph = true});
  EXPECT_NEAR(got.x0, 99.37, 1e-9);  // left and right never move
  EXPECT_NEAR(got.x1, 106.63, 1e-9);
  EXPECT_NEAR(got.y0, 550 / kScale - 0.63, 1e-9);  // pad still follows the measured height
  EXPECT_NEAR(got.y1, 570 / kScale + 0.63, 1e-9);

  // Ink running far beyond the window ends at the window's edges (rows
  // 527 and 593).
  Image tall = white_render();
  ink(tall, 284, 400, 288, 700);
  const BBox cut = expand(kThin, kLetter, {.image = &tall, .single_glyph = true});
  EXPECT_NEAR(cut.y0, 527 / kScale - 0.63, 1e-9);
  EXPECT_NEAR(cut.y1, 594 / kScale + 0.63, 1e-9);
}

TEST(ExpandRecovery, TheRenderIsReadOnlyForAThinSingleGlyph) {
  Image render = white_render();
  ink(render, 284, 540, 288, 580);
  const BBox padded{99.37, 199.37, 106.63, 204.13};
  struct Case {
    const char* what;
    BBox box;
    ExpandOptions options;
    BBox expected;
  };
  const Case cases[] = {
      {"no image", kThin, {.single_glyph = true}, padded},
      {"not a single glyph", kThin, {.image = &render}, padded},
      {"not thin",
       {100, 200, 106, 204},
       {.image = &render, .single_glyph = true},
       {99.28, 199.28, 106.72, 204.72}},
  };
  for (const Case& c : cases) {
    const BBox got = expand(c.box, kLetter, c.options);
    EXPECT_NEAR(got.x0, c.expected.x0, 1e-9) << c.what;
    EXPECT_NEAR(got.y0, c.expected.y0, 1e-9) << c.what;
    EXPECT_NEAR(got.x1, c.expected.x1, 1e-9) << c.what;
    EXPECT_NEAR(got.y1, c.expected.y1, 1e-9) << c.what;
  }
}

TEST(ExpandRecovery, SeparateMarksBelowTheGlyph) {
  // The glyph's own ink: rows 558..563 inside the box, so on its own it
  // changes nothing. Bounds of an accepted mark: at most 10.83 pixels wide,
  // left >= 277.78, right <= 294.44, top in [565.28, 581.94], bottom <= 588.89.
  struct Case {
    const char* what;
    int x0, y0, x1, y1;  // the mark, inclusive pixels
    bool accepted;
  };
  const Case cases[] = {
      {"narrow, close below", 283, 567, 288, 571, true},
      {"starting more than one glyph width below", 283, 583, 288, 586, false},
      {"wider than 0.65 glyph widths", 279, 567, 290, 571, false},
      {"sticking out to the left", 277, 567, 281, 571, false},
      {"ending more than two glyph widths below the top", 283, 575, 288, 589, false},
      {"above the box", 283, 540, 288, 545, false},
  };
  for (const Case& c : cases) {
    Image render = white_render();
    ink(render, 280, 558, 290, 563);
    ink(render, c.x0, c.y0, c.x1, c.y1);
    const BBox got = expand(kThin, kLetter, {.image = &render, .single_glyph = true});
    EXPECT_NEAR(got.y0, 199.37, 1e-9) << c.what;
    const double y1 = c.accepted ? (c.y1 + 1) / kScale : 203.5;
    EXPECT_NEAR(got.y1, y1 + 0.63, 1e-9) << c.what;
  }

  // Without any ink inside the box nothing is accepted either.
  Image no_seed = white_render();
  ink(no_seed, 283, 567, 288, 571);
  EXPECT_NEAR(expand(kThin, kLetter, {.image = &no_seed, .single_glyph = true}).y1, 204.13, 1e-9);
}

TEST(ExpandRecovery, NeighboursAreHeldOffTheMeasuredBoxNotTheGrownOne) {
  Image render = white_render();
  ink(render, 284, 556, 288, 572);  // grows the box to row 573 (206.28 points)
  // A token below the measured box that reaches into the grown part.
  const std::vector<BBox> neighbours{{101, 205, 105, 207}};
  const BBox got =
      expand(kThin, kLetter, {.image = &render, .single_glyph = true, .neighbors = neighbours});
  EXPECT_NEAR(got.y1, 205 - 0.36, 1e-9);
}

TEST(ExpandRecovery, AWindowOutsideTheRenderIsRefused) {
  const Image small(100, 100, Image::Format::Rgb, 255);
  EXPECT_THROW(expand(kThin, kLetter, {.image = &small, .single_glyph = true}), ValueError);
}

// ---------------------------------------------------------------- expand: turned pages

// The letter page and its render turned by `turns` quarters on the device,
// as a page whose /Rotate the text does not follow shows them: what the
// frame reads as the upright page.
struct TurnedLetter {
  explicit TurnedLetter(int turns)
      : frame(turns, turns % 2 ? 792 : 612, turns % 2 ? 612 : 792),
        origin(frame.page_box()),
        size{turns % 2 ? 792.0 : 612.0, turns % 2 ? 612.0 : 792.0} {}

  BBox device(const BBox& upright) const {
    const BBox r = frame.to_device(BBox{upright.x0 + origin.x0, upright.y0 + origin.y0,
                                        upright.x1 + origin.x0, upright.y1 + origin.y0});
    return BBox{r.x0, r.y0, r.x1, r.y1};
  }
  std::vector<BBox> device(const std::vector<BBox>& upright) const {
    std::vector<BBox> out;
    for (const BBox& b : upright) out.push_back(device(b));
    return out;
  }
  // Pixel for pixel (the letter render is a whole number of pixels in
  // points).
  Image device(const Image& upright) const {
    const bool swap = frame.quarter_turns() % 2 == 1;
    Image out(swap ? upright.height() : upright.width(), swap ? upright.width() : upright.height(),
              Image::Format::Rgb, 0);
    for (int y = 0; y < upright.height(); ++y) {
      for (int x = 0; x < upright.width(); ++x) {
        const BBox px = device(BBox{x / kScale, y / kScale, (x + 1) / kScale, (y + 1) / kScale});
        const int dx = static_cast<int>(std::lround(px.x0 * kScale));
        const int dy = static_cast<int>(std::lround(px.y0 * kScale));
        for (int k = 0; k < 3; ++k) out.at(dx, dy, k) = upright.at(x, y, k);
      }
    }
    return out;
  }

  pdf::ReadingFrame frame;
  BBox origin;
  PageSize size;
};

void expect_near(const BBox& got, const BBox& expected, const std::string& what) {
  EXPECT_NEAR(got.x0, expected.x0, 1e-9) << what;
  EXPECT_NEAR(got.y0, expected.y0, 1e-9) << what;
  EXPECT_NEAR(got.x1, expected.x1, 1e-9) << what;
  EXPECT_NEAR(got.y1, expected.y1, 1e-9) << what;
}

TEST(ExpandTurned, TheMarginOfATurnedPageIsTheUprightMarginTurned) {
  Image stroke = white_render();
  ink(stroke, 284, 550, 288, 569);
  Image mark_below = white_render();
  ink(mark_below, 280, 558, 290, 563);
  ink(mark_below, 283, 567, 288, 571);
  const Image blank = white_render();
  struct Case {
    const char* what;
    BBox box;
    const Image* image;
    std::vector<BBox> neighbors;
  };
  const Case cases[] = {
      {"a low box: the pad follows the text's height", {100, 100, 150, 102}, nullptr, {}},
      {"a box at the page's corner", {0, 0.2, 40, 10}, nullptr, {}},
      {"neighbours beside, above and diagonal",
       {100, 100, 150, 110},
       nullptr,
       {{90, 101, 99, 109}, {120, 90, 130, 99}, {95, 95, 99, 99}, {151.2, 111, 160, 120}}},
      {"a thin glyph without ink", kThin, &blank, {}},
      {"a thin glyph whose stroke runs on", kThin, &stroke, {}},
      {"a thin glyph with a mark below it", kThin, &mark_below, {{101, 205, 105, 207}}},
  };
  for (int turns = 1; turns < 4; ++turns) {
    const TurnedLetter turned(turns);
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + ", turns " + std::to_string(turns);
      const bool glyph = c.image != nullptr;
      const BBox upright = expand(
          c.box, kLetter, {.image = c.image, .single_glyph = glyph, .neighbors = c.neighbors});
      const std::optional<Image> image =
          glyph ? std::optional<Image>(turned.device(*c.image)) : std::nullopt;
      const std::vector<BBox> neighbors = turned.device(c.neighbors);
      const BBox got = expand(turned.device(c.box), turned.size,
                              {.image = image ? &*image : nullptr,
                               .single_glyph = glyph,
                               .neighbors = neighbors,
                               .frame = turned.frame});
      expect_near(got, turned.device(upright), what);
    }
  }
  // The thin shape is read in the frame as well.
  const TurnedLetter quarter(1);
  EXPECT_TRUE(thin_glyph_box(quarter.device(kThin), quarter.frame));
  EXPECT_FALSE(thin_glyph_box(quarter.device(kThin)));
}

// ---------------------------------------------------------------- token boxes

TEST(OcrTokenBoxes, PixelsBecomePointsUnrounded) {
  std::vector<OcrWord> words(2);
  words[0].left = 100;
  words[0].top = 50;
  words[0].width = 40;
  words[0].height = 20;
  words[1].left = 7;
  words[1].top = 9;
  const std::vector<BBox> got = ocr_token_boxes(words, 200);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], (BBox{36.0, 18.0, 50.4, 25.2}));
  EXPECT_EQ(got[1], (BBox{7 * 72.0 / 200, 9 * 72.0 / 200, 7 * 72.0 / 200, 9 * 72.0 / 200}));
  EXPECT_TRUE(ocr_token_boxes({}, 200).empty());
}

TEST(NativeTokenBoxes, OneTightBoxPerVisibleCharacter) {
  TempDir dir;
  const pdf::Page page = pdf::Document::open(fixtures::rotated_pdf(dir / "r0.pdf", 0)).load_page(0);
  const std::vector<BBox> boxes = native_token_boxes(page);
  // "ROTATED SAMPLE": thirteen glyphs, the space left out.
  ASSERT_EQ(boxes.size(), 13u);
  std::vector<BBox> expected;
  const pdf::TextPage text_page = page.text_page();
  for (const pdf::TextChar& ch : text_page.chars()) {
    if (ch.unicode != U' ' && !ch.generated) {
      expected.push_back({ch.box.x0, ch.box.y0, ch.box.x1, ch.box.y1});
    }
  }
  EXPECT_EQ(boxes, expected);
  // Drawn at baseline y 700 in 20 pt: the flipped boxes sit just above the
  // baseline at 792 - 700 = 92 points from the top.
  for (const BBox& b : boxes) {
    EXPECT_GT(b.x1, b.x0);
    EXPECT_GE(b.y0, 92 - 20);
    EXPECT_LE(b.y1, 92 + 1);
  }
  EXPECT_LT(boxes.front().x0, boxes.back().x0);
}

TEST(NativeTokenBoxes, TurnedPagesHaveTheirGlyphsBlankPagesNone) {
  TempDir dir;
  const std::vector<BBox> upright = native_token_boxes(
      pdf::Document::open(fixtures::rotated_pdf(dir / "r0.pdf", 0)).load_page(0));
  for (int rotate : {90, 180, 270}) {
    const pdf::Page page =
        pdf::Document::open(fixtures::rotated_pdf(dir / "r.pdf", rotate)).load_page(0);
    const std::vector<BBox> boxes = native_token_boxes(page);
    ASSERT_EQ(boxes.size(), upright.size()) << rotate;
    // Device boxes: the turned glyphs' sizes, each upright glyph's width
    // becoming a height on a quarter turn.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const double w = boxes[i].x1 - boxes[i].x0;
      const double h = boxes[i].y1 - boxes[i].y0;
      const double uw = upright[i].x1 - upright[i].x0;
      const double uh = upright[i].y1 - upright[i].y0;
      EXPECT_NEAR(rotate == 180 ? w : h, uw, 1e-3) << rotate << " " << i;
      EXPECT_NEAR(rotate == 180 ? h : w, uh, 1e-3) << rotate << " " << i;
    }
  }
  fixtures::FixtureDoc doc;
  fixtures::PageSpec spaces;
  spaces.content = "BT /FH 12 Tf 72 700 Td (   ) Tj 0 -14 Td (  ) Tj ET";
  doc.add_page(spaces);
  doc.save(dir / "blank.pdf");
  EXPECT_TRUE(native_token_boxes(pdf::Document::open(dir / "blank.pdf").load_page(0)).empty());
}

}  // namespace
}  // namespace quorvel
