// The largest paper page in use is still read: an A0 page, rendered for the
// page OCR under the pixel budget, gives its words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/image.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

TEST(LargePages, AnA0PageIsRenderedAndReadByThePageOcr) {
  fixtures::TempDir dir;
  fixtures::FixtureDoc doc;
  // A0 portrait, 841 x 1189 mm.
  fixtures::PageSpec page;
  page.media_box = {0, 0, 2383.94, 3370.39};
  page.content = doc.latin(200, 3000, 60, "CERTIFICATE 2024");
  doc.add_page(page);
  doc.save(dir / "a0.pdf");
  const pdf::Document opened = pdf::Document::open(dir / "a0.pdf");
  const Image render = render_page_to_image(opened.load_page(0), DEFAULT_DPI);
  ASSERT_EQ(render.width(), 6623);
  ASSERT_EQ(render.height(), 9363);
  EXPECT_LE(static_cast<std::int64_t>(render.width()) * render.height(), RASTER_PIXEL_BUDGET);
  const OcrEvidence words = ocr_words(render, "eng");
  const auto has = [&](const char* text) {
    return std::any_of(words.begin(), words.end(),
                       [&](const OcrWord& w) { return w.text == text; });
  };
  EXPECT_TRUE(has("CERTIFICATE"));
  EXPECT_TRUE(has("2024"));
}

}  // namespace
}  // namespace quorvel
