// Contact stamps read by real OCR from rendered pages, upright and rotated.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "image_detect.h"
#include "pdf_engine.h"
#include "pdf_fixtures.h"
#include "pdf_ocr_pipeline.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::FixtureDoc;
using testing::PageSpec;
using testing::TempDir;

// The window around the registry line reaches 5 line heights above it and
// 3 below, so the contact line sits right under the registry line.
const char* const kStampLines[] = {"ΔΙΚΗΓΟΡΟΣ", "Α.Φ.Μ.: 123456789", "Α.Μ./ΔΣΑ: 12345",
                                   "Email: info@lawfirm.gr"};

// A4 with the stamp's first baseline at (x, y_down) of the page as shown
// (top-left origin). With /Rotate 90 the text is drawn turned so that it
// reads upright on the shown page, which is then 842 wide and 595 tall.
fs::path stamp_pdf(const fs::path& path, int rotate, double x, double y_down) {
  FixtureDoc doc;
  PageSpec page;
  page.media_box = {0, 0, 595, 842};
  page.rotate = rotate;
  std::string content;
  double y = y_down;
  for (const char* line : kStampLines) {
    if (rotate == 0) {
      content += doc.text(x, 842 - y, 11, line);
    } else {
      // Shown (X, Ydown) is user (Ydown, X) under a quarter turn clockwise.
      content += "BT /FG 11 Tf 0 1 -1 0 " + std::to_string(y) + " " + std::to_string(x) +
                 " Tm " + doc.font().hex(line) + " Tj ET\n";
    }
    y += 16;
  }
  // Some body text elsewhere on the page.
  const std::string body = "Η παρούσα βεβαίωση χορηγείται για κάθε νόμιμη χρήση.";
  if (rotate == 0) {
    content += doc.text(72, 842 - 100, 11, body);
  } else {
    content += "BT /FG 11 Tf 0 1 -1 0 100 72 Tm " + doc.font().hex(body) + " Tj ET\n";
  }
  page.content = content;
  doc.add_page(page);
  doc.save(path);
  return path;
}

StampPage stamp_page_of(const pdf::Page& page) {
  StampPage p;
  p.width = page.width();
  p.height = page.height();
  p.read_words = [&page] {
    return words_from_table(ocr_table(render_page_to_image(page), DEFAULT_OCR_LANG,
                                      PageSegMode::SingleBlock));
  };
  return p;
}

TEST(ContactStampsOcr, FoundWhereThePageShowsIt) {
  TempDir dir;
  const auto upright_doc = pdf::Document::open(stamp_pdf(dir / "upright.pdf", 0, 300, 400));
  const auto turned_doc = pdf::Document::open(stamp_pdf(dir / "turned.pdf", 90, 300, 400));
  const pdf::Page upright = upright_doc.load_page(0);
  const pdf::Page turned = turned_doc.load_page(0);
  ASSERT_EQ(turned.width(), 842);
  ASSERT_EQ(turned.height(), 595);

  const auto a = professional_stamp_regions(stamp_page_of(upright), 0);
  const auto b = professional_stamp_regions(stamp_page_of(turned), 0);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);

  // The box encloses the stamp as shown: from x = 300 rightwards, from just
  // above the first baseline (y_down 400) down past the last (448).
  for (const auto& [found, height] : {std::pair{a[0], 842.0}, std::pair{b[0], 595.0}}) {
    const PdfBox& box = found.pdf_box;
    EXPECT_NEAR(box.left, 300 - 2, 3) << found.finding.text;
    EXPECT_GT(box.right, 400);
    EXPECT_NEAR(height - box.top, 400 - 11 * 0.73 - 2, 4) << found.finding.text;
    EXPECT_NEAR(height - box.bottom, 448 + 11 * 0.24 + 2, 4) << found.finding.text;
  }
  // Both pages show the stamp at the same place relative to the top-left.
  EXPECT_NEAR(a[0].pdf_box.left, b[0].pdf_box.left, 1.5);
  EXPECT_NEAR(a[0].pdf_box.right, b[0].pdf_box.right, 1.5);
  EXPECT_NEAR(842 - a[0].pdf_box.top, 595 - b[0].pdf_box.top, 1.5);
}

}  // namespace
}  // namespace quorvel
