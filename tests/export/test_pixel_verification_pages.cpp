// inspect_boxes on small vector pages drawn pixel by pixel at 200 DPI, where
// every grey level of the render is known: the dark share of an interior,
// the levels 64 and 65, the normalised rectangles and their interiors, the
// pixels outside the page, the acknowledgement of expected targets, and what
// makes the call fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "base/errors.h"
#include "export/pixel_verification.h"
#include "pdf/pdf_engine.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

using fixtures::TempDir;

// A page of 200 x 200 pixels at 200 DPI (72 x 72 points), white, with these
// rectangles filled (pixels, right and bottom exclusive), later ones over
// earlier ones.
struct Fill {
  int left, top, right, bottom;
  int grey = 0;
};

std::string fill_content(const std::vector<Fill>& fills) {
  // One pixel is 0.36 points; the content is drawn in pixels, y downwards.
  std::string content = "q 0.36 0 0 -0.36 0 72 cm\n";
  for (const Fill& f : fills) {
    // A quarter level above the grey, so that the engine's conversion to
    // 8 bits lands on it whether it rounds or truncates.
    const double level = std::min(1.0, (f.grey + 0.25) / 255.0);
    char line[160];
    std::snprintf(line, sizeof line, "%.9f g %d %d %d %d re f\n", level, f.left, f.top,
                  f.right - f.left, f.bottom - f.top);
    content += line;
  }
  return content + "Q\n";
}

std::filesystem::path pixel_pdf(const std::filesystem::path& path,
                                const std::vector<std::vector<Fill>>& pages) {
  fixtures::FixtureDoc doc;
  for (const std::vector<Fill>& fills : pages) {
    fixtures::PageSpec page;
    page.media_box = {0, 0, 72, 72};
    page.content = fill_content(fills);
    doc.add_page(page);
  }
  doc.save(path);
  return path;
}

// A manual target on page `page` whose only box was submitted and painted.
VerificationOutcome painted(const Box& box, int page = 0, int dpi = DEFAULT_DPI) {
  return {ManualPaintTarget(page, {box}, dpi), {box}, {box}, dpi};
}

TEST(PixelPages, TheFixtureRendersTheGreyLevelsItDraws) {
  TempDir dir;
  const auto pdf = pixel_pdf(dir / "levels.pdf", {{{10, 10, 20, 20, 0},
                                                   {12, 12, 13, 13, 64},
                                                   {13, 12, 14, 13, 65},
                                                   {50, 50, 51, 60, 0}}});
  const pdf::Document doc = pdf::Document::open(pdf);
  const Image grey = doc.load_page(0).render(200).to_grey();
  ASSERT_EQ(grey.width(), 200);
  ASSERT_EQ(grey.height(), 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      int want = 255;
      if (x >= 10 && x < 20 && y >= 10 && y < 20) want = 0;
      if (x == 12 && y == 12) want = 64;
      if (x == 13 && y == 12) want = 65;
      if (x == 50 && y >= 50 && y < 60) want = 0;
      ASSERT_EQ(grey.at(x, y), want) << x << ", " << y;
    }
  }
}

TEST(PixelPages, EachBoxPassesOnlyOnADarkInterior) {
  struct Case {
    const char* what;
    std::vector<Fill> page;
    VerificationOutcome outcome;
    bool covered;
  };
  // Interior of (9, 9, 20, 20): columns and rows 10 to 19, 100 pixels.
  const Box hundred{9, 9, 20, 20};
  const Fill dark{9, 9, 20, 20, 0};
  const Case cases[] = {
      {"40 x 20 pixels rendered black", {{20, 20, 60, 40, 0}}, painted({20, 20, 60, 40}), true},
      {"99 of 100 dark", {dark, {15, 15, 16, 16, 255}}, painted(hundred), true},
      {"98 of 100 dark", {dark, {15, 15, 17, 16, 255}}, painted(hundred), false},
      {"grey 64 is dark", {{9, 9, 20, 20, 64}}, painted(hundred), true},
      {"grey 65 is not", {{9, 9, 20, 20, 65}}, painted(hundred), false},
      {"the first row and column are not read", {{10, 10, 20, 20, 0}}, painted(hundred), true},
      {"submitted but not painted, over black",
       {dark},
       {ManualPaintTarget(0, {hundred}), {hundred}, {{9, 9, 20, 21}}},
       false},
      // Normalised to (10, 10, 21, 21): its interior is columns and rows 11
      // to 20, which is all that is black here.
      {"fractions grow to whole pixels", {{11, 11, 21, 21, 0}},
       painted({10.2, 10.7, 20.1, 20.9}), true},
      {"... and no further", {{11, 11, 20, 21, 0}}, painted({10.2, 10.7, 20.1, 20.9}), false},
      // Paint resolution 100: (10, 10, 20, 20) is (20, 20, 40, 40) at 200.
      {"an outcome at 100 DPI", {{21, 21, 40, 40, 0}}, painted({10, 10, 20, 20}, 0, 100), true},
      // One pixel wide at column 50: the test reads column 51.
      {"one pixel wide, column right of it black", {{51, 51, 52, 60, 0}},
       painted({50, 50, 51, 60}), true},
      {"one pixel wide, only its own column black", {{50, 50, 51, 60, 0}},
       painted({50, 50, 51, 60}), false},
      // Interior columns 196 to 295 of row 91: 4 pixels on the page, 96
      // beyond its right edge, which count as black.
      {"partly outside, the inside black", {{196, 91, 200, 92, 0}}, painted({195, 90, 296, 92}),
       true},
      {"partly outside, one inside pixel white", {{196, 91, 199, 92, 0}},
       painted({195, 90, 296, 92}), true},
      {"partly outside, two inside pixels white", {{196, 91, 198, 92, 0}},
       painted({195, 90, 296, 92}), false},
      {"wholly outside", {}, painted({300, 300, 320, 320}), true},
      {"wholly outside, not painted",
       {},
       {ManualPaintTarget(0, {{300, 300, 320, 320}}), {{300, 300, 320, 320}}, {}},
       false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto pdf = pixel_pdf(dir / "page.pdf", {c.page});
    const PixelCoverage report = inspect_boxes(pdf, {c.outcome});
    EXPECT_EQ(report.submitted_boxes, 1);
    EXPECT_EQ(report.acknowledged_boxes, static_cast<std::int64_t>(c.outcome.painted_boxes.size()));
    EXPECT_EQ(report.rendered_boxes_covered, c.covered ? 1 : 0);
    EXPECT_EQ(report.rendered_boxes_failed, c.covered ? 0 : 1);
    EXPECT_EQ(report.status(), "completed");
  }
}

TEST(PixelPages, EveryPageWithBoxesInOneReport) {
  TempDir dir;
  // Page 0 black on the left half, page 1 black on the right half.
  const auto pdf =
      pixel_pdf(dir / "two.pdf", {{{0, 0, 100, 200, 0}}, {{100, 0, 200, 200, 0}}});
  const Box left{10, 10, 50, 50};
  const Box right{150, 10, 190, 50};
  const PixelCoverage report = inspect_boxes(
      pdf, {painted(right, 1), painted(left, 0), painted(right, 0), painted(left, 1)});
  EXPECT_EQ(report, (PixelCoverage{4, 4, 4, 0, 2, 2}));
  // Verified at 100 DPI, the boxes of 200-DPI paint pixels shrink to half:
  // (5, 5, 25, 25), black on page 0 and white on page 1.
  const PixelCoverage half = inspect_boxes(pdf, {painted(left, 1), painted(left, 0)}, 100);
  EXPECT_EQ(half.rendered_boxes_covered, 1);
  EXPECT_EQ(half.rendered_boxes_failed, 1);
}

Finding located(int page, std::vector<BBox> parts, Visibility visibility = Visibility::VISIBLE) {
  Finding f(FindingType::EMAIL, "user@example.gr", page, "regex");
  f.bbox_parts = std::move(parts);
  f.visibility = visibility;
  f.source_version = std::string(64, 'b');
  return f;
}

TEST(PixelPages, ExpectedPartsAcknowledgedByTheirOwnOutcomes) {
  TempDir dir;
  const auto black = pixel_pdf(dir / "black.pdf", {{{0, 0, 200, 200, 0}}});
  const auto missing = dir / "never-written.pdf";
  // Two parts in points; at 200 DPI (72, 36, 108, 54) -> (200, 100, 300, 150)
  // and (36, 18, 54, 27) -> (100, 50, 150, 75).
  const Finding two_parts = located(0, {{72, 36, 108, 54}, {36, 18, 54, 27}});
  const Box first{199, 99, 301, 151};
  const Box second{99, 49, 151, 76};
  const VerificationOutcome both{two_parts, {first, second}, {first, second}};
  const VerificationOutcome failed{two_parts};  // a failure status: no boxes
  Finding hidden = two_parts;
  hidden.visibility = Visibility::NON_RENDERING;
  Finding unknown = two_parts;
  unknown.visibility = Visibility::UNKNOWN;
  const Finding other = located(0, {{1, 1, 2, 2}, {3, 3, 4, 4}, {5, 5, 6, 6}});
  const Finding nowhere = located(0, {});
  const ManualPaintTarget manual(0, {{10, 10, 20, 20}});

  struct Case {
    const char* what;
    std::filesystem::path output;
    std::vector<VerificationOutcome> outcomes;
    std::vector<VerificationTarget> expected;
    PixelCoverage report;
  };
  const Case cases[] = {
      {"nothing at all: the output is never opened", missing, {}, {}, {0, 0, 0, 0, 0, 0}},
      {"both parts in their boxes", black, {both}, {}, {2, 2, 2, 0, 2, 0}},
      {"the expected finding of an outcome's key counts once", black, {both}, {two_parts},
       {2, 2, 2, 0, 2, 0}},
      {"a failure status: every part missing, nothing opened", missing, {failed}, {},
       {0, 0, 2, 2, 0, 0}},
      {"the same occurrence twice: either outcome acknowledges", black, {failed, both}, {},
       {2, 2, 2, 0, 2, 0}},
      {"an expected finding without an outcome of its key", black, {both}, {other},
       {2, 2, 5, 3, 2, 0}},
      {"an expected finding without geometry adds nothing", black, {both}, {nowhere},
       {2, 2, 2, 0, 2, 0}},
      {"a NON_RENDERING finding is not expected", missing, {}, {hidden}, {0, 0, 0, 0, 0, 0}},
      // The key keeps the target met last: the hidden copy of the outcome's
      // finding is skipped, the visible copy of a hidden outcome's is not.
      {"the target met last holds its key", black, {both}, {hidden}, {2, 2, 0, 0, 2, 0}},
      {"... in both directions", missing, {{hidden}}, {two_parts}, {0, 0, 2, 2, 0, 0}},
      {"a finding of UNKNOWN visibility is expected", missing, {}, {unknown},
       {0, 0, 2, 2, 0, 0}},
      {"... and acknowledged by its outcome", black, {{unknown, {first, second}, {first, second}}},
       {}, {2, 2, 2, 0, 2, 0}},
      {"a manual target is always expected", missing, {}, {manual}, {0, 0, 1, 1, 0, 0}},
      {"a submitted box that was not painted acknowledges nothing", black,
       {{two_parts, {first, second}, {second}}}, {}, {2, 1, 2, 1, 1, 1}},
      {"a part mapped at the outcome's own resolution", black,
       {{two_parts, {{99, 49, 151, 76}, {49, 24, 76, 38}}, {{99, 49, 151, 76}, {49, 24, 76, 38}},
         100}},
       {}, {2, 2, 2, 0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelCoverage report = inspect_boxes(c.output, c.outcomes, DEFAULT_DPI, c.expected);
    EXPECT_EQ(report, c.report);
    EXPECT_EQ(report.status(), c.report.submitted_boxes || c.report.expected_parts
                                   ? "completed"
                                   : "not_verified");
  }
}

TEST(PixelPages, RaisesWhenABoxOrItsPageCannotBeVerified) {
  TempDir dir;
  const auto pdf = pixel_pdf(dir / "black.pdf", {{{0, 0, 200, 200, 0}}});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Box ok{10, 10, 20, 20};
  const VerificationOutcome nan_box{located(0, {{1, 1, 2, 2}}), {{nan, 10, 20, 20}}, {ok}};
  const VerificationOutcome huge_box{located(0, {{1, 1, 2, 2}}), {{10, 10, 1e300, 1e300}}, {ok}};
  // Both raise before the output is opened, whether it exists or not.
  for (const auto& output : {pdf, dir / "never-written.pdf"}) {
    EXPECT_THROW(inspect_boxes(output, {painted(ok), nan_box}), ValueError);
    EXPECT_THROW(inspect_boxes(output, {huge_box}), ValueError);
  }
  EXPECT_THROW(inspect_boxes(pdf, {painted(ok), painted(ok, 1)}), std::out_of_range);
  EXPECT_THROW(inspect_boxes(dir / "never-written.pdf", {painted(ok)}), std::exception);
  // Without boxes on it, a page beyond the document is never taken.
  const PixelCoverage report = inspect_boxes(pdf, {painted(ok), {located(7, {{1, 1, 2, 2}})}});
  EXPECT_EQ(report, (PixelCoverage{1, 1, 2, 1, 1, 0}));
}

}  // namespace
}  // namespace quorvel
