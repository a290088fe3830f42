// A finding located on a native page and painted by the page rebuild: every
// glyph pixel of its value is painted over in the written output.
#include "location/occurrences.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "support/occurrence_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

using fixtures::TempDir;
using fixtures::TextRun;

// Two PDFs are drawn that differ only in the personal values, so the pixels where their renders
// differ are the glyphs to be covered. The located rectangles are painted into a third PDF, which
// must be dark at those same pixels.
TEST(LocatedFindingsPainted, OutputCoversEveryGlyphPixel) {
  TempDir dir;
  struct Case {
    const char* name;
    std::array<double, 4> media_box;
    double dx;
    double dy;
  };
  // dx and dy repeat the media box's lower-left corner, so both cases show the same layout: x = 72
  // + 100 = 172 is still 72 points from a left edge at 100.
  const Case cases[] = {{"page box at the origin", {0, 0, 612, 792}, 0, 0},
                        {"page box off the origin", {100, 200, 712, 992}, 100, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tag = c.dx == 0 ? "o" : "x";
    // The label and the closing line stay in both variants at the same positions, so they cancel
    // out in the comparison. The name is split over two rows, 660 and 644, while the finding holds
    // it as one string.
    auto runs = [&](bool values) {
      return std::vector<TextRun>{
          {72 + c.dx, 700 + c.dy, 14, values ? "ΑΦΜ 123456789" : "ΑΦΜ"},
          {72 + c.dx, 660 + c.dy, 14, values ? "Γεώργιος" : ""},
          {72 + c.dx, 644 + c.dy, 14, values ? "Παπαδόπουλος" : ""},
          {72 + c.dx, 620 + c.dy, 14, "τέλος"},
      };
    };
    const auto source = fixtures::text_runs_pdf(dir / (tag + "s.pdf"), runs(true), c.media_box);
    const auto bare = fixtures::text_runs_pdf(dir / (tag + "b.pdf"), runs(false), c.media_box);
    const std::vector<Finding> located =
        locate_analysis(source,
                        {Finding(FindingType::AFM, "123456789", 0, "regex"),
                         Finding(FindingType::NAME, "Γεώργιος Παπαδόπουλος", 0, "name")},
                        {0}, {}, DEFAULT_VEZIZE_DPI);
    ASSERT_EQ(located.size(), 2u);

    // The located rectangles as the page rebuild paints boxes.
    const pdf::Document doc = pdf::Document::open(source);
    const double height = doc.load_page(0).height();
    // Pixels per point, as a PDF point is 1/72 inch.
    const double scale = DEFAULT_VEZIZE_DPI / 72.0;
    std::map<int, std::vector<Box>> boxes;
    for (const Finding& f : located) {
      ASSERT_TRUE(f.bbox) << f.text;
      for (const BBox& r : f.rectangles()) {
        // Both conversions must get the same page height, and key 0 is the page index.
        boxes[0].push_back(_pdf_to_image_box(pdf_box_from_device({r.x0, r.y0, r.x1, r.y1}, height),
                                             height, scale));
      }
    }
    const auto output = dir / (tag + "out.pdf");
    vezize_native_pdf(source, output, {}, {}, DEFAULT_VEZIZE_DPI, boxes);

    const Image with = doc.load_page(0).render(DEFAULT_VEZIZE_DPI);
    const Image without = pdf::Document::open(bare).load_page(0).render(DEFAULT_VEZIZE_DPI);
    const Image painted = pdf::Document::open(output).load_page(0).render(DEFAULT_VEZIZE_DPI);
    // Glyph coordinates come from the source render and index the painted one, so the sizes must
    // match.
    ASSERT_EQ(painted.width(), with.width());
    ASSERT_EQ(painted.height(), with.height());
    const std::vector<fixtures::Pixel> glyphs = fixtures::differing_pixels(with, without);
    // Without enough differing pixels the zero count below would pass while proving nothing.
    ASSERT_GT(glyphs.size(), 500u);
    std::size_t light = 0;
    // Each comparison adds 0 or 1; a luma of exactly 64 still counts as covered.
    for (const fixtures::Pixel& p : glyphs) light += luma(painted.rgb(p.x, p.y)) > 64;
    EXPECT_EQ(light, 0u) << "glyph pixels left unpainted, of " << glyphs.size();
  }
}

}  // namespace
}  // namespace quorvel
