// The table page read by real OCR: the same cells as on its text layer, with
// pixel boxes around their glyphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "detectors/table_fields.h"
#include "ocr/table_fields_ocr.h"
#include "pdf/pdf_engine.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/table_fixtures.h"

namespace quorvel {
namespace {

TEST(TableOcrPage, RendersReadAsTheTextLayerCells) {
  fixtures::TempDir dir;
  const auto pdf = fixtures::table_pdf(dir / "table.pdf", {{}});
  const pdf::Page page = pdf::Document::open(pdf).load_page(0);
  DetectionOptions options;
  options.names = true;
  options.address = true;
  const std::vector<Finding> native = table_fields::native_findings(page, options);
  ASSERT_EQ(native.size(), 6u);

  const Image image = render_page_to_image(page);
  const std::vector<OcrFinding> read = table_fields::ocr_findings(ocr_words(image), options);
  ASSERT_EQ(read.size(), native.size());
  const double scale = DEFAULT_DPI / 72.0;
  for (std::size_t i = 0; i < read.size(); ++i) {
    const OcrFinding& o = read[i];
    const Finding& n = native[i];
    SCOPED_TRACE(n.text);
    EXPECT_EQ(o.finding.type, n.type);
    // OCR may read μ as the micro sign, which NFKC folds back.
    EXPECT_EQ(text::nfkc(text::to_u32(o.finding.text)), text::to_u32(n.text));
    EXPECT_FALSE(o.finding.bbox);
    const std::vector<BBox> lines = n.rectangles();
    ASSERT_EQ(o.content_box_parts.size(), lines.size());
    EXPECT_EQ(o.box_parts.size(), lines.size() == 1 ? 0u : lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      // The OCR box of a line lies around its glyphs, within a few pixels.
      const Box& c = o.content_box_parts[k];
      EXPECT_NEAR(c.x0, lines[k].x0 * scale, 6);
      EXPECT_NEAR(c.y0, lines[k].y0 * scale, 6);
      EXPECT_NEAR(c.x1, lines[k].x1 * scale, 6);
      EXPECT_NEAR(c.y1, lines[k].y1 * scale, 6);
      EXPECT_LE(o.box.x0, c.x0 - 5);
      EXPECT_GE(o.box.x1, c.x1 + 5);
    }
  }
}

}  // namespace
}  // namespace quorvel
