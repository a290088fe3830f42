// The stamp-cluster contact review on a real render: a company block above a
// stamp, read by the page OCR, gives its designation, street and tax number
// for review, each boxed around its glyphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "names/entity_spans.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

using FT = FindingType;

// The printed block: one row per line, 11 pt, 16 pt apart, at x 72 of an A4
// page, under a 12 pt heading that stands far enough above it to break the
// block. (At 12 pt the engine reads the tax number as "094 123454", two
// words, and a tax row must be one token.)
struct Row {
  FT type;
  std::string text;
};
const std::vector<Row> kBlock = {{FT::COMPANY_NAME, "ΑΛΦΑ ΤΕΧΝΙΚΗ"},
                                 {FT::ADDRESS, "Οδός Πανεπιστημίου 42"},
                                 {FT::AFM, "094123454"}};
constexpr double kFirstBaseline = 600;

std::filesystem::path stamp_block_pdf(const std::filesystem::path& path) {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  page.media_box = {0, 0, 595, 842};
  page.content = doc.text(72, 660, 12, "ΒΕΒΑΙΩΣΗ ΠΑΡΑΛΑΒΗΣ");
  double y = kFirstBaseline;
  for (const Row& row : kBlock) {
    page.content += doc.text(72, y, 11, row.text);
    y -= 16;
  }
  doc.add_page(page);
  doc.save(path);
  return path;
}

TEST(OcrCompleteOnRender, StampBlockGivesThreeReviewFindingsAroundTheirGlyphs) {
  fixtures::TempDir dir;
  const pdf::Document doc = pdf::Document::open(stamp_block_pdf(dir / "stamp.pdf"));
  const pdf::Page page = doc.load_page(0);
  const Image image = render_page_to_image(page, DEFAULT_DPI);
  const OcrEvidence words = ocr_words(image);
  ASSERT_FALSE(words.empty());

  // The stamp, as the image detection reports it in render pixels: from
  // 8 pt under the tax number's baseline, wider than the block.
  const double scale = DEFAULT_DPI / 72.0;
  const double stamp_top = 842 - (kFirstBaseline - 2 * 16 - 8);
  Finding stamp(FT::STAMP, "stamp", 0, "image_detect");
  stamp.bbox = BBox{60 * scale, stamp_top * scale, 300 * scale, (stamp_top + 90) * scale};

  DetectionOptions options;
  options.company_name = true;
  options.address = true;
  options.afm = true;
  const std::vector<OcrFinding> got =
      entity_spans::ocr_complete(words, {}, options, 3, {&stamp, 1});
  ASSERT_EQ(got.size(), kBlock.size());
  for (std::size_t r = 0; r < kBlock.size(); ++r) {
    const OcrFinding& f = got[r];
    SCOPED_TRACE(kBlock[r].text);
    EXPECT_EQ(f.finding.type, kBlock[r].type);
    // OCR may read μ as the micro sign, which NFKC folds back.
    EXPECT_EQ(text::nfkc(text::to_u32(f.finding.text)), text::to_u32(kBlock[r].text));
    EXPECT_EQ(f.finding.confidence(), Confidence::REVIEW);
    EXPECT_EQ(f.finding.page_number, 3);
    // One content box per printed word, around that word's glyphs: the ink
    // lies inside it, and it reaches no more than a few pixels beyond.
    const std::vector<std::u32string> printed = text::split(text::to_u32(kBlock[r].text));
    ASSERT_EQ(f.content_box_parts.size(), printed.size());
    for (std::size_t k = 0; k < printed.size(); ++k) {
      const std::optional<BBox> glyphs = fixtures::glyph_envelope(page, text::to_utf8(printed[k]));
      ASSERT_TRUE(glyphs);
      const Box& c = f.content_box_parts[k];
      EXPECT_LE(c.x0, glyphs->x0 * scale + 2);
      EXPECT_LE(c.y0, glyphs->y0 * scale + 2);
      EXPECT_GE(c.x1, glyphs->x1 * scale - 2);
      EXPECT_GE(c.y1, glyphs->y1 * scale - 2);
      EXPECT_GE(c.x0, glyphs->x0 * scale - 6);
      EXPECT_GE(c.y0, glyphs->y0 * scale - 6);
      EXPECT_LE(c.x1, glyphs->x1 * scale + 6);
      EXPECT_LE(c.y1, glyphs->y1 * scale + 6);
    }
    // The finding's own boxes are those content boxes with the margin.
    ASSERT_EQ(f.finding.bbox_parts.size(), printed.size());
    EXPECT_EQ(f.finding.bbox_parts[0].x0, f.content_box_parts[0].x0 - DEFAULT_PAD);
  }
}

}  // namespace
}  // namespace quorvel
