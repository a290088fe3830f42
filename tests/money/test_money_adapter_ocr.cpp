// The money adapters over real OCR of rendered pages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/greek_cardinals.h"
#include "money/money_adapter.h"
#include "money/written_money.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace quorvel::money {
namespace {

using fixtures::FixtureDoc;
using fixtures::PageSpec;
using fixtures::TempDir;

// The pixel box at the render resolution of the glyphs of `needle`.
std::optional<LineBox> glyph_pixels(const pdf::TextPage& layer, const std::string& needle) {
  // The search may hit the text more than once; the first hit counts, so a needle has to appear
  // first at the place the caller means. Its start and count are character indices into the layer.
  const auto hits = layer.find_all(text::to_u32(needle));
  if (hits.empty()) return std::nullopt;
  std::vector<LineBox> boxes;
  for (int i = hits[0].start; i < hits[0].start + hits[0].count; ++i) {
    const pdf::TextChar& c = layer.at(i);
    // Spaces and characters the layer generated carry no ink, so their boxes would stretch the
    // envelope past what OCR can see.
    if (c.generated || text::is_space(c.unicode)) continue;
    // PDF boxes are in points, 72 to the inch, so this factor turns them into pixels: at 144 DPI
    // it would be 2.
    const double k = DEFAULT_DPI / 72.0;
    boxes.push_back(LineBox{c.box.x0 * k, c.box.y0 * k, c.box.x1 * k, c.box.y1 * k});
  }
  // An empty list makes envelope throw, so the needle must hold at least one inked character.
  return envelope(boxes);
}

TEST(MoneyOcrFindings, AnOcredInvoiceBoxesItsAmounts) {
  TempDir dir;
  FixtureDoc doc;
  PageSpec layout;
  layout.content = doc.text(72, 760, 14, "Καθαρό ποσό: 1.234,56 €") +
                 doc.text(72, 730, 14, "Σύνολο: 1.530,85 ευρώ") +
                 doc.text(72, 700, 14, "Ολογράφως: χίλια πεντακόσια τριάντα ευρώ");
  doc.add_page(layout);
  doc.save(dir / "invoice.pdf");
  const pdf::Document pdf = pdf::Document::open(dir / "invoice.pdf");
  const pdf::Page page = pdf.load_page(0);
  const pdf::TextPage layer = page.text_page();
  const OcrEvidence words = ocr_words(render_page_to_image(page));
  const std::vector<OcrFinding> found = ocr_findings(words, 0);
  std::vector<std::string> texts;
  for (const OcrFinding& f : found) texts.push_back(f.finding.text);
  // The labels before the amounts stay out of the findings, and the comparison is exact in
  // spelling, accents and order.
  EXPECT_EQ(texts, (std::vector<std::string>{"1.234,56 €", "1.530,85 ευρώ",
                                             "χίλια πεντακόσια τριάντα ευρώ"}));
  for (const OcrFinding& f : found) {
    // The text layer gives the true place of the ink, independent of OCR. The finding's text is
    // the search key, so a misread character would end the test at the assertion below.
    const std::optional<LineBox> ink = glyph_pixels(layer, f.finding.text);
    ASSERT_TRUE(ink) << f.finding.text;
    // OCR boxes are whole pixels around the ink; allow the glyph outline's
    // rounding.
    EXPECT_LE(f.box.x0, (*ink)[0] + 2) << f.finding.text;
    // These four checks ask that the box contain the ink to within 2 pixels on each side; they set
    // no upper limit on its size.
    EXPECT_LE(f.box.y0, (*ink)[1] + 2) << f.finding.text;
    EXPECT_GE(f.box.x1, (*ink)[2] - 2) << f.finding.text;
    EXPECT_GE(f.box.y1, (*ink)[3] - 2) << f.finding.text;
    EXPECT_EQ(f.finding.confidence(), Confidence::HIGH) << f.finding.text;
  }
}

// The bar spans x from 72 to 192 and the words begin at 200, so 8 points part the painted figure
// from the cents text.
TEST(MoneyOcrFindings, GreekCentsBesideABlackBarAreReadAgain) {
  TempDir dir;
  FixtureDoc doc;
  PageSpec layout;
  // A painted figure (a black bar) and the cents words after it.
  layout.content = "0 g 72 742 120 18 re f\n" + doc.text(200, 746, 14, "πενήντα λεπτά");
  doc.add_page(layout);
  doc.save(dir / "output.pdf");
  const pdf::Document pdf = pdf::Document::open(dir / "output.pdf");
  const pdf::Page page = pdf.load_page(0);
  const pdf::TextPage layer = page.text_page();
  const Image image = render_page_to_image(page);
  // The output page as its words would be read: two tokens in pixels.
  Page words{{}, {}, 0, "output", {}};
  Line line;
  for (const std::string w : {"πενήντα", "λεπτά"}) {
    const std::optional<LineBox> box = glyph_pixels(layer, w);
    ASSERT_TRUE(box);
    // Token spans are half-open offsets into the page text and leave out the space added after
    // each word: the 7 letters of the first word give 0 to 7, the 5 of the second 8 to 13, and the
    // line ends at 14.
    const auto start = static_cast<std::ptrdiff_t>(words.text.size());
    words.text += text::to_u32(w) + U" ";
    line.tokens.push_back(
        Token{start, static_cast<std::ptrdiff_t>(words.text.size()) - 1, *box, std::nullopt});
  }
  line.end = static_cast<std::ptrdiff_t>(words.text.size());
  words.lines.push_back(line);
  const auto found = reread_painted_cents(image, physical_page(words), {});
  ASSERT_EQ(found.size(), 1u);
  // Both sides go through the same normalisation, so spelling differences that it removes do not
  // fail the test.
  EXPECT_EQ(greek_cardinals::normalize(found[0].text),
            greek_cardinals::normalize(U"πενήντα λεπτά"));
  EXPECT_EQ(found[0].boxes.size(), 2u);
}

}  // namespace
}  // namespace quorvel::money
