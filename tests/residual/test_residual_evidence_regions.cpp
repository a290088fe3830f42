// The region tests in points, the source foreground, the run trace of
// source ink and the connection decision, on synthetic rasters at 72 DPI
// (a point is a pixel) unless a case says otherwise.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "residual/residual_evidence.h"

namespace quorvel {
namespace {

// Page and boxes are the only inputs that vary. The text is "x" while finding() uses "123456789",
// so a positive answer in these tests never depends on matching text.
ResidualFinding hit(int page, std::vector<BBox> parts) {
  ResidualFinding h;
  h.page_number = page;
  h.text = "x";
  h.extraction = Extraction::OCR;
  h.bbox_parts = std::move(parts);
  return h;
}

// Parts and bbox are set separately so a case can give either one alone, or a bbox that disagrees
// with the parts. With neither, the finding has no place on its page.
Finding finding(int page, std::vector<BBox> parts, std::optional<BBox> bbox = std::nullopt) {
  Finding f(FindingType::AFM, "123456789", page, "test");
  f.bbox_parts = std::move(parts);
  f.bbox = bbox;
  return f;
}

Image grey(int width, int height, int level = 255) {
  return Image(width, height, Image::Format::Grey, static_cast<std::uint8_t>(level));
}

// -------------------------------------------------------------- regions

TEST(SameRegion, OverlapWithPositiveAreaAfterTheMargin) {
  // The height sets the wider margin of plausible_region: 12 points past the right edge at 150
  // ends at 162. A hit starting at 161.9 still overlaps by 0.1, while one starting at 162 only
  // touches, which does not count.
  const BBox part{100, 100, 150, 112};  // 12 points high
  struct Case {
    const char* name;
    ResidualFinding candidate;
    Finding known;
    bool same;
    bool plausible;
  };
  // The low-part cases show the floor of that margin: a part 1 point high still gets 1.25, so its
  // reach ends at 151.25. In the last case the 20-point part lends its height to the 1-point part,
  // whose right edge moves from 300 to 320 and so passes the hit at 315. Its own margin would have
  // stopped at 301.25.
  const std::vector<Case> cases = {
      {"overlapping", hit(0, {{140, 105, 160, 110}}), finding(0, {part}), true, true},
      {"another page", hit(1, {{140, 105, 160, 110}}), finding(0, {part}), false, false},
      {"a finding without boxes", hit(0, {{140, 105, 160, 110}}), finding(0, {}), false, false},
      {"a hit without boxes", hit(0, {}), finding(0, {part}), false, false},
      {"the bbox alone", hit(0, {{140, 105, 160, 110}}), finding(0, {}, part), true, true},
      {"parts judged, not the bbox", hit(0, {{300, 105, 320, 110}}),
       finding(0, {part}, BBox{100, 100, 400, 112}), false, false},
      {"edges that touch", hit(0, {{150, 100, 170, 112}}), finding(0, {part}), false, true},
      {"11.9 points to the right", hit(0, {{161.9, 100, 170, 112}}), finding(0, {part}), false,
       true},
      {"12 points to the right", hit(0, {{162, 100, 170, 112}}), finding(0, {part}), false,
       false},
      {"low parts get 1.25", hit(0, {{151.2, 100, 160, 101}}),
       finding(0, {{100, 100, 150, 101}}), false, true},
      {"low parts, 1.25 away", hit(0, {{151.25, 100, 160, 101}}),
       finding(0, {{100, 100, 150, 101}}), false, false},
      {"the tallest part's margin around every part", hit(0, {{315, 300, 320, 301}}),
       finding(0, {{100, 100, 150, 120}, {200, 300, 300, 301}}), false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(same_region(c.candidate, c.known), c.same) << c.name;
    EXPECT_EQ(plausible_region(c.candidate, c.known), c.plausible) << c.name;
  }
  // With an explicit margin of 1.25 the part reaches 151.25 and overlaps a hit starting at 151.
  // Without the argument even edges that touch at 150 are not the same region, as the table shows.
  EXPECT_TRUE(same_region(hit(0, {{151, 100, 160, 112}}), finding(0, {part}), 1.25));
}

// ---------------------------------------------------------- foreground

TEST(SourceForeground, DarkInkAndLocalContrast) {
  struct Case {
    const char* name;
    int field;
    int pixel;
    bool foreground;
  };
  // A pixel at 220 or lighter needs contrast with its surroundings to count. The last two cases
  // fix the step: 2 levels below the field is foreground, 1 level is not.
  const std::vector<Case> cases = {
      {"219 is ink", 255, 219, true},
      {"220 in a field of 220", 220, 220, false},
      {"250 beside 252", 252, 250, true},
      {"251 beside 252", 252, 251, false},
  };
  for (const Case& c : cases) {
    Image img = grey(5, 5, c.field);
    img.at(2, 2) = static_cast<std::uint8_t>(c.pixel);
    EXPECT_EQ(source_foreground(img).at(2, 2), c.foreground) << c.name;
  }
  // At 230 a border pixel would stand out by 25 levels if the outside of the page were taken as
  // white, so this also checks how the edge is handled.
  EXPECT_FALSE(source_foreground(grey(7, 4, 230)).any()) << "a uniform field, border included";
  // The page's edge is repeated: a corner pixel beside brighter ones.
  Image corner = grey(3, 3, 255);
  // 253 is 2 levels below 255, just enough contrast.
  corner.at(0, 0) = 253;
  EXPECT_TRUE(source_foreground(corner).at(0, 0));
}

// --------------------------------------------------------------- trace

// A foreground mask from rows of '#' and '.'.
Mask drawn(const std::vector<std::string>& rows) {
  // The width comes from the first row, so there must be at least one row and no later row may be
  // shorter. Cells of a longer row beyond that width are ignored.
  Mask m(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (int y = 0; y < m.height(); ++y) {
    for (int x = 0; x < m.width(); ++x) m.set(x, y, rows[y][x] == '#');
  }
  return m;
}

// Boxes are half-open: right and bottom are the first column and row outside. The bands used here,
// 2 pixels at 72 DPI and 1 at 50, equal 1.25 points rounded up to whole pixels.
TEST(ConnectedSourceSupport, HowRunsMeetTargets) {
  // At 72 DPI the band is 2: a finding's box (0, 0, 3, 1) seeds from columns
  // 0-4 of rows 0-2, a box (0, 0, 1, 1) from columns 0-2.
  const PixelBox wide{0, 0, 3, 1};
  const PixelBox narrow{0, 0, 1, 1};
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    PixelBox origin;
    PixelBox target;
    TraceStatus status;
  };
  // In the names, c is the target's left column, tb its bottom row and r the first column after a
  // run. Six marks fill columns 0-5 and miss a target at 6; a seventh fills column 6 and meets it.
  // Runs on neighbouring rows also join diagonally: after columns 0-2, r is 3, so a run starting
  // at 3 below is reached and one starting at 4 is not.
  const std::vector<Case> cases = {
      {"a run ending at c against a target at c", {"######........"}, wide, {6, 0, 8, 1},
       TraceStatus::complete},
      {"a run ending at c + 1", {"#######......."}, wide, {6, 0, 8, 1}, TraceStatus::connected},
      {"a run on row tb - 1", {"###...", "###...", "..####"}, wide, {3, 0, 6, 3},
       TraceStatus::connected},
      {"a run on row tb", {"###...", "###...", "..####"}, wide, {3, 0, 6, 2},
       TraceStatus::complete},
      {"runs one pixel apart", {"###.####"}, narrow, {4, 0, 8, 1}, TraceStatus::complete},
      {"runs joined through another row", {"###.####", "########"}, narrow, {4, 0, 8, 1},
       TraceStatus::connected},
      {"diagonal at column r", {"###.....", "...#####"}, narrow, {5, 1, 8, 2},
       TraceStatus::connected},
      {"no contact at column r + 1", {"###.....", "....####"}, narrow, {5, 1, 8, 2},
       TraceStatus::complete},
      {"a rule across the page",
       {"###.........................", "..##########################",
        "...........................#"},
       wide, {26, 2, 28, 3}, TraceStatus::connected},
      {"an isolated pixel inside a target", {"....#..."}, wide, {4, 0, 5, 1},
       TraceStatus::connected},
      {"no foreground near the finding", {"......##"}, wide, {6, 0, 8, 1},
       TraceStatus::no_source_support},
  };
  for (const Case& c : cases) {
    const Mask fg = drawn(c.rows);
    const std::vector<PixelBox> targets{c.target};
    const SourceTrace trace = connected_source_support(fg, {&c.origin, 1}, 72, targets);
    EXPECT_EQ(trace.status, c.status) << c.name;
    EXPECT_EQ(trace.target_reached, c.status == TraceStatus::connected) << c.name;
    // In this case the target does hold ink, but nothing lies in the seeded columns 0-4, so the
    // trace never starts and must mark nothing.
    if (c.status == TraceStatus::no_source_support) {
      EXPECT_FALSE(trace.support.any()) << c.name;
    }
  }
}

TEST(ConnectedSourceSupport, DiagonalsOnTheLeftAndTheMarkedSupport) {
  // Seeded from (6, 3, 7, 4) at 50 DPI (band 1): rows 2-3, columns 5-7. The
  // run of row 1 (columns 4-6) is reached from below; the row above it is
  // tried from column 3 (l - 1) to column 7 (r), nothing farther.
  const PixelBox origin{6, 3, 7, 4};
  const Mask joined = drawn({"...#....", "....###.", "......#.", "......#."});
  const Mask apart = drawn({"..#.....", "....###.", "......#.", "......#."});
  // No targets are passed, so nothing can end the trace early and the support holds the whole
  // connected ink.
  const SourceTrace with = connected_source_support(joined, {&origin, 1}, 50);
  const SourceTrace without = connected_source_support(apart, {&origin, 1}, 50);
  EXPECT_EQ(with.status, TraceStatus::complete);
  EXPECT_TRUE(with.support.at(3, 0));
  // One pixel in row 0, three in row 1 and one each in rows 2 and 3. In the other mask the top
  // pixel, at column 2, is out of reach, which leaves five.
  EXPECT_EQ(with.support.count(), 6u);
  EXPECT_EQ(without.status, TraceStatus::complete);
  EXPECT_FALSE(without.support.at(2, 0));
  EXPECT_EQ(without.support.count(), 5u);
}

TEST(ConnectedSourceSupport, TheBudgetAndTheTargetBeforeIt) {
  const Mask fg = drawn({"##########", "##########"});
  const PixelBox origin{0, 0, 2, 1};
  const PixelBox far{9, 1, 10, 2};
  // The mask holds 20 pixels in two runs of 10. The first run fits a budget of 15 and the second
  // takes the count past it. A budget of exactly 20 is still enough, as the next check shows.
  EXPECT_EQ(connected_source_support(fg, {&origin, 1}, 72, {}, 15).status,
            TraceStatus::budget_exhausted);
  EXPECT_EQ(connected_source_support(fg, {&origin, 1}, 72, {}, 20).status,
            TraceStatus::complete);
  // The first run crosses the budget and meets a target: connected.
  const PixelBox near{5, 0, 6, 1};
  EXPECT_EQ(connected_source_support(fg, {&origin, 1}, 72, {&near, 1}, 3).status,
            TraceStatus::connected);
  // This target is on the second row, so the budget of 3 is already spent by the first run when
  // the trace stops. The ink does join them, which is why an exhausted budget must not be read as
  // separation.
  EXPECT_EQ(connected_source_support(fg, {&origin, 1}, 72, {&far, 1}, 3).status,
            TraceStatus::budget_exhausted);
}

TEST(SourceConnected, AnswersTrueUnlessSeparationIsProven) {
  // A closed glyph of the finding at (10..19, 10..19) and the hit's glyph at
  // (40..49, 10..19), apart on a white page.
  Image page = grey(80, 40);
  for (int y = 10; y < 20; ++y) {
    for (int x = 10; x < 20; ++x) page.at(x, y) = 0;
    for (int x = 40; x < 50; ++x) page.at(x, y) = 0;
  }
  const Finding known = finding(0, {{10, 10, 20, 20}});
  const ResidualFinding apart = hit(0, {{40, 10, 50, 20}});
  EXPECT_FALSE(source_connected(apart, known, page, 72));
  const ForegroundComponents components(source_foreground(page));
  // Passing a labelling built beforehand must not change the answer.
  EXPECT_FALSE(source_connected(apart, known, page, 72, &components));

  // The line is drawn on a copy, since the later checks need the page with its glyphs still apart.
  // It runs from column 19, the last of the first glyph, to column 40, the first of the second,
  // and so fills the gap.
  Image ruled = page;
  for (int x = 19; x < 41; ++x) ruled.at(x, 15) = 0;
  EXPECT_TRUE(source_connected(apart, known, ruled, 72)) << "an underline joins them";
  // The hit starts 1 point after the finding's right edge and has no ink of its own, so closeness
  // alone decides here, not the trace.
  EXPECT_TRUE(source_connected(hit(0, {{21, 10, 30, 20}}), known, page, 72))
      << "within 1.25 points, separate ink";
  EXPECT_TRUE(source_connected(apart, finding(0, {}), page, 72)) << "a finding without boxes";
  EXPECT_TRUE(source_connected(hit(0, {}), known, page, 72)) << "a hit without boxes";
  // The right edge at 81 lies past the page width of 80.
  EXPECT_TRUE(source_connected(hit(0, {{70, 10, 81, 20}}), known, page, 72))
      << "a box past the page";
  // Blank paper around the finding gives the trace nothing to follow, and that proves no
  // separation.
  EXPECT_TRUE(source_connected(apart, finding(0, {{60, 30, 70, 35}}), page, 72))
      << "no ink near the finding";
}

TEST(SourceConnected, AComponentBeyondTheBudgetIsConnected) {
  // 1001 x 1000 dark pixels: one component of more than a million.
  Image page = grey(1100, 1000, 0);
  for (int y = 0; y < 1000; ++y) {
    for (int x = 1001; x < 1100; ++x) page.at(x, y) = 255;
  }
  // This lone pixel is well clear of the dark block, whose last column is 1000. The two are really
  // separate, so the answer of connected comes from the budget alone, which the direct trace below
  // confirms.
  page.at(1090, 500) = 0;
  const Finding known = finding(0, {{10, 10, 20, 20}});
  const ResidualFinding far = hit(0, {{1090, 500, 1091, 501}});
  EXPECT_TRUE(source_connected(far, known, page, 72));
  const PixelBox origin{10, 10, 20, 20};
  const PixelBox target{1090, 500, 1091, 501};
  EXPECT_EQ(connected_source_support(source_foreground(page), {&origin, 1}, 72, {&target, 1})
                .status,
            TraceStatus::budget_exhausted);
}

TEST(SourceConnected, TheLabellingAgreesWithTheRunTrace) {
  // The fixed seed makes each run draw the same masks, so a failing trial number can be
  // reproduced. Adding or reordering a draw changes all the trials after it.
  std::uint32_t state = 20261219;
  const auto next = [&](std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so the lowest eight are dropped
    // before the remainder is taken.
    return (state >> 8) % n;
  };
  const auto random_box = [&](int width, int height) {
    // The left edge is at most width - 2 and the right edge lies between l + 1 and width, so a box
    // is never empty and stays on the page. With width 8 and l = 6, r is 7 or 8. Top and bottom
    // work the same way.
    const int l = static_cast<int>(next(static_cast<std::uint32_t>(width - 1)));
    const int t = static_cast<int>(next(static_cast<std::uint32_t>(height - 1)));
    const int r = l + 1 + static_cast<int>(next(static_cast<std::uint32_t>(width - l)));
    const int b = t + 1 + static_cast<int>(next(static_cast<std::uint32_t>(height - t)));
    return PixelBox{l, t, std::min(r, width), std::min(b, height)};
  };
  int separated = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const int width = 8 + static_cast<int>(next(30));
    const int height = 6 + static_cast<int>(next(20));
    const std::uint32_t density = 2 + next(6);  // one cell in 2 to 7 set
    Image page = grey(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (next(density) == 0) page.at(x, y) = 0;
      }
    }
    const ForegroundComponents components(source_foreground(page));
    std::vector<PixelBox> originals{random_box(width, height)};
    if (next(2) == 0) originals.push_back(random_box(width, height));
    const std::vector<PixelBox> targets{random_box(width, height)};
    // At 72 DPI pixel edges convert to points unchanged, so both methods judge exactly the same
    // boxes.
    const auto points = [](const PixelBox& b) {
      return BBox{static_cast<double>(b.left), static_cast<double>(b.top),
                  static_cast<double>(b.right), static_cast<double>(b.bottom)};
    };
    std::vector<BBox> finding_parts;
    for (const PixelBox& b : originals) finding_parts.push_back(points(b));
    const Finding known = finding(0, finding_parts);
    const ResidualFinding candidate = hit(0, {points(targets.front())});
    const SourceTrace trace =
        connected_source_support(components.foreground(), originals, 72, targets);
    // The expected answer is built from the definition: connected if the boxes are within 1.25
    // points, or if the trace ends in anything but complete. Only a finished trace that met no
    // target proves separation.
    const bool literal =
        same_region(candidate, known, 1.25) || trace.status != TraceStatus::complete;
    ASSERT_EQ(source_connected(candidate, known, page, 72, &components), literal)
        << "trial " << trial;
    if (!literal) ++separated;
  }
  // Without this, masks that always came out connected would let a source_connected that only ever
  // returns true pass the loop.
  EXPECT_GT(separated, 100) << "the random masks must exercise both answers";
}

}  // namespace
}  // namespace quorvel
