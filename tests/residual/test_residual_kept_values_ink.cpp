// The kept-value rule over the copy's pixels: an OCR hit is placed by the
// glyph ink its boxes hold, so a box that took in the rules of a table cell
// still reads the kept value at its place, while ink of anything else in the
// box, or a box of rules alone, does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/source_version.h"
#include "residual/residual_evidence.h"
#include "support/export_fixtures.h"
#include "support/occurrence_fixtures.h"
#include "support/review_fixtures.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

TEST(ClearKeptOccurrencesOnThePage, AReadingIsPlacedByItsGlyphInkWithoutTheCellsRules) {
  fixtures::TempDir dir;
  // An amount in a ruled cell: a rule 6 pt left of it, one 4 pt below its
  // baseline, both far longer than a glyph; and a figure further right.
  fixtures::TextRunPage page;
  page.runs = {{110, 620, 11, "6.222,38"}, {230, 620, 11, "77"}};
  page.extra = "0 g 0.6 w 104 590 m 104 650 l S 60 616 m 330 616 l S";
  const fs::path pdf = fixtures::text_runs_pdf(dir / "cell.pdf", std::vector{page});
  const Finding amount = fixtures::located_finding(pdf, 0, FindingType::MONEY_AMOUNT, "6.222,38",
                                                   document_version(pdf));
  ASSERT_TRUE(amount.bbox.has_value());
  const BBox& b = *amount.bbox;

  const auto hit = [&](std::vector<BBox> parts) {
    ResidualFinding h;
    h.page_number = 0;
    h.text = "6.222,38";
    h.label = "MONEY_AMOUNT";
    h.extraction = Extraction::OCR;
    h.bbox_parts = std::move(parts);
    return h;
  };
  struct Case {
    const char* what;
    ResidualFinding hit;
    bool kept_with_pixels;
    bool kept_without;
  };
  const std::vector<Case> cases = {
      {"the box of the value alone", hit({BBox{b.x0 - 0.5, b.y0, b.x1 + 0.5, b.y1}}), true, true},
      {"the box taking in both rules", hit({BBox{103, b.y0 - 6, b.x1, 180}}), true, false},
      {"the box taking in the rules and the figure beside", hit({BBox{103, b.y0 - 6, 250, 180}}),
       false, false},
      {"a part holding the rule alone",
       hit({BBox{b.x0, b.y0, b.x1, b.y1}, BBox{102, 140, 106, 200}}), true, false},
      {"every part holding rules alone", hit({BBox{102, 140, 106, 200}}), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResidualScanResult residual;
    residual.clean = false;
    residual.findings = {c.hit};
    for (const bool pixels : {true, false}) {
      Json block = fixtures::block_retaining_one_hit();
      clear_kept_occurrences(block, residual, {}, std::vector<Finding>{amount},
                             pixels ? &pdf : nullptr);
      EXPECT_EQ(block["remaining_alerts"], (pixels ? c.kept_with_pixels : c.kept_without) ? 0 : 1)
          << (pixels ? "with the page" : "without the page");
    }
  }
}

}  // namespace
}  // namespace quorvel
