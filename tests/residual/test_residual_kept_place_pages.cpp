// The kept-value rule over the copy's pixels stands on the kept finding's own
// page: an OCR reading of the same value in the same place of another page,
// or on a page that the copy does not have, is never read as the kept
// value, so a leak on one page is not cleared by a value kept on another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/source_version.h"
#include "residual/residual_evidence.h"
#include "support/export_fixtures.h"
#include "support/occurrence_fixtures.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

TEST(ClearKeptOccurrencesOnThePage, AReadingOnAnotherPageOrWithoutARenderStaysRetained) {
  fixtures::TempDir dir;
  // Two pages printing the same amount at the same place.
  fixtures::TextRunPage page;
  page.runs = {{110, 620, 11, "6.222,38"}};
  const fs::path pdf = fixtures::text_runs_pdf(dir / "pages.pdf", std::vector{page, page});
  const Finding kept = fixtures::located_finding(pdf, 0, FindingType::MONEY_AMOUNT, "6.222,38",
                                                 document_version(pdf));
  ASSERT_TRUE(kept.bbox.has_value());
  const BBox& b = *kept.bbox;
  // The same kept value on a page the two-page copy does not have.
  Finding beyond = kept;
  beyond.page_number = 5;

  const auto reading = [&](int page_number) {
    ResidualFinding h;
    h.page_number = page_number;
    h.text = "6.222,38";
    h.label = "MONEY_AMOUNT";
    h.extraction = Extraction::OCR;
    h.bbox_parts = {BBox{b.x0 - 0.5, b.y0, b.x1 + 0.5, b.y1}};
    return h;
  };
  const struct {
    const char* what;
    ResidualFinding hit;
    Finding kept;
    int remaining;
  } cases[] = {
      {"the kept value read at its place", reading(0), kept, 0},
      {"the same reading on the other page", reading(1), kept, 1},
      {"a reading on a page the copy does not have", reading(5), beyond, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResidualScanResult residual;
    residual.clean = false;
    residual.findings = {c.hit};
    Json block = fixtures::block_retaining_one_hit();
    clear_kept_occurrences(block, residual, {}, std::vector<Finding>{c.kept}, &pdf);
    EXPECT_EQ(block["remaining_alerts"], c.remaining);
    EXPECT_EQ(block["retained_indices"].size(), static_cast<std::size_t>(c.remaining));
  }
}

}  // namespace
}  // namespace quorvel
