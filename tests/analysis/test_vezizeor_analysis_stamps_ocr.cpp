// The stamp search of a full-page scan reads the page's words through the
// analysis's OCR cache.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "support/image_fixtures.h"

namespace quorvel {
namespace {

TEST(StampDriversOcr, AScanPagesWordsAreReadOnceThroughTheRun) {
  fixtures::TempDir dir;
  fixtures::StampImagePage scan;
  scan.scan_in_form = true;
  const auto path = fixtures::stamp_image_pdf(dir / "scan.pdf", scan);
  OcrCache cache(4);
  OcrCache::Run run(cache, std::string(64, '1'));
  const std::vector<int> pages = {0};
  const auto first = stamp_ocr_findings_by_page(path, pages, 200, &run);
  const auto again = stamp_ocr_findings_by_page(path, pages, 200, &run);
  EXPECT_EQ(first, again);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first.at(0).size(), 1u);  // the stamp image; the scan itself is no stamp
  EXPECT_EQ(cache.engine_calls(), 1u);
  EXPECT_EQ(run.staged_count(), 1u);
  // The same search without the run reads the page itself and finds the same.
  EXPECT_EQ(stamp_ocr_findings_by_page(path, pages, 200), first);
  EXPECT_EQ(cache.engine_calls(), 1u);
}

}  // namespace
}  // namespace quorvel
