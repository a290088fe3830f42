// Contact stamps read by real OCR from rendered pages, upright and rotated.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "ocr/image_detect.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/image_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::FixtureDoc;
using fixtures::PageSpec;
using fixtures::TempDir;

// The window around the registry line reaches 5 line heights above it and
// 3 below, so the contact line sits right under the registry line.
const char* const kStampLines[] = {"ΔΙΚΗΓΟΡΟΣ", "Α.Φ.Μ.: 123456789", "Α.Μ./ΔΣΑ: 12345",
                                   "Email: info@lawfirm.gr"};

// A4 with the stamp's first baseline at (x, y_down) of the page as shown
// (top-left origin). With /Rotate 90 the text is drawn turned so that it
// reads upright on the shown page, which is then 842 wide and 595 tall.
// With `scan`, the text lies over a light full-page picture wrapped in a form
// XObject, and a small image is drawn at user (400, 60)-(500, 140).
fs::path stamp_pdf(const fs::path& path, int rotate, double x, double y_down, bool scan = false) {
  FixtureDoc doc;
  PageSpec page;
  page.media_box = {0, 0, 595, 842};
  page.rotate = rotate;
  std::string content;
  if (scan) {
    const int picture = fixtures::add_flat_image(doc, 60, 80, 235);
    const int form =
        fixtures::add_form(doc, {595, 0, 0, 842, 0, 0},
                           "/XObject << /ImC " + std::to_string(picture) + " 0 R >>", "/ImC Do\n");
    const int logo = fixtures::add_flat_image(doc, 40, 30, 90);
    content += "q /FmC Do Q\nq 100 0 0 80 400 60 cm /ImL Do Q\n";
    page.extra_resources = "/XObject << /FmC " + std::to_string(form) + " 0 R /ImL " +
                           std::to_string(logo) + " 0 R >>";
  }
  double y = y_down;
  for (const char* line : kStampLines) {
    if (rotate == 0) {
      content += doc.text(x, 842 - y, 11, line);
    } else {
      // Shown (X, Ydown) is user (Ydown, X) under a quarter turn clockwise.
      content += "BT /FG 11 Tf 0 1 -1 0 " + std::to_string(y) + " " + std::to_string(x) + " Tm " +
                 doc.font().hex(line) + " Tj ET\n";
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

TEST(ContactStampsOcr, FoundWhereThePageShowsIt) {
  TempDir dir;
  const auto upright_doc = pdf::Document::open(stamp_pdf(dir / "upright.pdf", 0, 300, 400));
  const auto turned_doc = pdf::Document::open(stamp_pdf(dir / "turned.pdf", 90, 300, 400));
  const pdf::Page upright = upright_doc.load_page(0);
  const pdf::Page turned = turned_doc.load_page(0);
  ASSERT_EQ(turned.width(), 842);
  ASSERT_EQ(turned.height(), 595);

  const auto a = professional_stamp_regions(stamp_page(upright), 0);
  const auto b = professional_stamp_regions(stamp_page(turned), 0);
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

TEST(ContactStampsOcr, FoundOnAScanWithoutWords) {
  // Without words the search renders the page and reads it itself; the page
  // counts as a full-page scan although its picture is drawn through a form.
  TempDir dir;
  struct Case {
    int rotate;
    double height;
    PdfBox logo;  // user (400, 60)-(500, 140) as the page shows it
  };
  for (const Case& c : {Case{0, 842, {400, 60, 500, 140}}, Case{90, 595, {60, 95, 140, 195}}}) {
    const auto doc = pdf::Document::open(stamp_pdf(dir / "scan.pdf", c.rotate, 300, 400, true));
    const auto found = find_stamp_images(doc.load_page(0), 2);
    ASSERT_EQ(found.size(), 2u) << c.rotate;
    EXPECT_EQ(found[0], image_finding(IMAGE_LABEL_PREFIX, c.logo, 2)) << c.rotate;
    const PdfBox& stamp = found[1].pdf_box;
    EXPECT_TRUE(found[1].finding.text.starts_with(STAMP_LABEL_PREFIX)) << c.rotate;
    EXPECT_EQ(found[1].finding.page_number, 2);
    EXPECT_NEAR(stamp.left, 300 - 2, 3) << c.rotate;
    EXPECT_NEAR(c.height - stamp.top, 400 - 11 * 0.73 - 2, 4) << c.rotate;
    EXPECT_NEAR(c.height - stamp.bottom, 448 + 11 * 0.24 + 2, 4) << c.rotate;
  }
}

}  // namespace
}  // namespace quorvel
