// The residual scan of scanned copies with grey print: what the page read
// takes for paper is read on the second reading and found, and ink that
// stays unread is noted on its page, so that the verdict cannot pass it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text.h"
#include "ocr/ocr_cache.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "residual/residual_scan.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/scanned_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

const fs::path kGreyNotice =
    fs::path(QUORVEL_SOURCE_DIR) / "tests/data/scans/grey_notice_scanned.pdf";

std::string without_blanks(std::string_view s) {
  std::string out;
  for (const char c : s) {
    if (c != ' ') out += c;
  }
  return out;
}

ResidualScanResult scanned(const fs::path& pdf) {
  OcrCache cache;
  ResidualScanArgs args;
  args.cache = &cache;
  args.workers = 1;
  return scan_vezizeed_pdf(pdf, {}, args);
}

// The render of `pdf`'s first page stored as a one-page scan at `path`,
// with `draw` applied to its pixels first.
template <typename Draw>
fs::path rescanned(const fs::path& pdf, const fs::path& path, Draw draw) {
  Image render;
  {
    const pdf::Document doc = pdf::Document::open(pdf);
    render = render_page_to_image(doc.load_page(0), DEFAULT_DPI).to_grey();
  }
  draw(render);
  fixtures::FixtureDoc doc;
  const int image = fixtures::add_scanner_image(
      doc, fixtures::ScannerImage{encode_jpeg(render, 90), render.width(), render.height()});
  fixtures::PageSpec page;
  page.content = "q 595 0 0 842 0 0 cm /Im0 Do Q\n";
  page.media_box = {0, 0, 595, 842};
  page.extra_resources = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
  doc.add_page(page);
  doc.save(path);
  return path;
}

TEST(ResidualUnreadInk, GreyPrintOfAnUnpaintedCopyIsFoundAndNothingStaysUnread) {
  fixtures::TempDir dir;
  const fs::path copy = dir.path() / "notice.pdf";
  fs::copy_file(kGreyNotice, copy);
  const ResidualScanResult result = scanned(copy);
  const bool iban = std::any_of(result.findings.begin(), result.findings.end(),
                                [](const ResidualFinding& hit) {
                                  return without_blanks(hit.text) == "GR5401702400000012345678901";
                                });
  EXPECT_TRUE(iban) << testing::PrintToString(result.findings);
  EXPECT_FALSE(result.clean);
  EXPECT_TRUE(result.unread_ink_pages.empty());
  EXPECT_TRUE(result.unread_ink.empty());
}

TEST(ResidualUnreadInk, InkThatNoReadingMakesOutIsNotedOnItsPage) {
  fixtures::TempDir dir;
  // Grey hatching under the notice's last line: ink of a line's height and
  // a value's length that reads as no word.
  const fs::path hatched = rescanned(kGreyNotice, dir.path() / "hatched.pdf", [](Image& image) {
    for (int k = 0; k < 40; ++k) {
      for (int d = 0; d < 24; ++d) {
        const int x = 300 + k * 10 + d / 2;
        for (int t = 0; t < 2; ++t) image.at(x + t, 1500 + d) = 180;
      }
    }
  });
  const ResidualScanResult result = scanned(hatched);
  EXPECT_EQ(result.unread_ink_pages, (std::vector<int>{0}));
  // The result says where: a box in points over the hatching (pixels 300 to
  // 712 across, 1500 to 1524 down, at 200 DPI), and none elsewhere.
  ASSERT_FALSE(result.unread_ink.empty());
  const double s = 72.0 / DEFAULT_DPI;
  const BBox hatching{300 * s, 1500 * s, 712 * s, 1524 * s};
  for (const UnreadInk& ink : result.unread_ink) {
    EXPECT_EQ(ink.page_number, 0);
    EXPECT_LT(ink.box.x0, hatching.x1);
    EXPECT_GT(ink.box.x1, hatching.x0);
    EXPECT_LT(ink.box.y0, hatching.y1 + 2);
    EXPECT_GT(ink.box.y1, hatching.y0 - 2);
  }
  // The same page without it leaves nothing unread.
  const fs::path plain = rescanned(kGreyNotice, dir.path() / "plain.pdf", [](Image&) {});
  EXPECT_TRUE(scanned(plain).unread_ink_pages.empty());
}

}  // namespace
}  // namespace quorvel
