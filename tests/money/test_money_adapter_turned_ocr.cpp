// The money findings of a scan kept sideways: its words come back in the
// render's pixels, the findings are made on them in the upright frame, and
// every box goes back to the render, where it covers the same ink as on the
// upright scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "money/money_adapter.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "support/scan_fixtures.h"
#include "support/test_files.h"

namespace quorvel::money {
namespace {

std::vector<std::string> texts_of(const std::vector<OcrFinding>& found) {
  std::vector<std::string> out;
  for (const OcrFinding& f : found) out.push_back(f.finding.text);
  return out;
}

TEST(MoneyOcrFindings, ASidewaysScanGivesTheUprightScansAmounts) {
  fixtures::TempDir dir;
  const Image scan = fixtures::scanned_page(
      fixtures::printed_page_pdf(dir / "lease.pdf", fixtures::lease_lines()), 5);
  const std::vector<OcrFinding> upright = ocr_findings(ocr_words(scan), 0);
  ASSERT_FALSE(upright.empty());
  EXPECT_EQ(upright.front().finding.text, "650,00 ευρώ");

  const Image stored = fixtures::turned_clockwise(scan, 1);
  const OcrEvidence read = ocr_words(stored);
  const RenderTurn& turn = read.turn;
  ASSERT_EQ(turn, RenderTurn(1, stored.width(), stored.height()));
  std::vector<OcrFinding> found;
  for (const OcrFinding& f : ocr_findings(evidence_to_upright(read), 0)) {
    found.push_back(turn.to_render(f));
  }

  EXPECT_EQ(texts_of(found), texts_of(upright));
  ASSERT_EQ(found.size(), upright.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].box, turn.to_render(upright[i].box)) << found[i].finding.text;
    EXPECT_EQ(found[i].box_parts.size(), upright[i].box_parts.size());
    // The box is tall and narrow on the sideways render.
    EXPECT_GT(found[i].box.y1 - found[i].box.y0, found[i].box.x1 - found[i].box.x0);
  }
}

}  // namespace
}  // namespace quorvel::money
