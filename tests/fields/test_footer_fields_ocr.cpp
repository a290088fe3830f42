// Page-number footers on real OCR: a Greek form whose pages all end in
// «Σελίδα N από M» at one place, rendered and read by the OCR engine. Pages
// whose footer words OCR missed get their number found again from the
// others, and the export paints it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/image.h"
#include "export/vezizeor.h"
#include "fields/footer_fields.h"
#include "location/occurrences.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/detector_support.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr double kFooterSize = 11;
constexpr double kFooterX = 260;
constexpr double kFooterY = 50;

double width_of(fixtures::FixtureDoc& doc, std::string_view utf8, double size) {
  double em = 0;
  for (const char32_t c : text::to_u32(utf8)) em += doc.font().advance_em(c);
  return em * size;
}

// A form of `pages` A4 pages in DejaVu Sans, each with a few field lines and
// the footer «Σελίδα N από M» at one place; without its page numbers N when
// `numbers` is false.
fs::path paged_form_pdf(const fs::path& path, int pages, bool numbers = true) {
  fixtures::FixtureDoc doc;
  for (int p = 1; p <= pages; ++p) {
    fixtures::PageSpec page;
    page.media_box = {0, 0, 595, 842};
    const std::string n = std::to_string(p);
    const double number_x = kFooterX + width_of(doc, "Σελίδα ", kFooterSize);
    const double rest_x = number_x + width_of(doc, n + " ", kFooterSize);
    page.content = doc.text(72, 770, 16, "ΑΙΤΗΣΗ ΕΓΓΡΑΦΗΣ ΜΕΛΟΥΣ") +
                   doc.text(72, 720, 12, "Ονοματεπώνυμο: Μαρία Κωνσταντίνου") +
                   doc.text(72, 700, 12, "Διεύθυνση: Οδός Αιόλου 14, Αθήνα") +
                   doc.text(72, 680, 12, "Στοιχείο " + n + " του φακέλου") +
                   doc.text(kFooterX, kFooterY, kFooterSize, "Σελίδα") +
                   (numbers ? doc.text(number_x, kFooterY, kFooterSize, n) : "") +
                   doc.text(rest_x, kFooterY, kFooterSize, "από " + std::to_string(pages));
    doc.add_page(page);
  }
  doc.save(path);
  return path;
}

struct ScannedForm {
  fs::path pdf;
  std::vector<Image> renders;
  std::vector<Footer> footers;
};

// Every page rendered and read; the words of the footer band are dropped on
// the pages in `missed`, as when OCR does not read them.
ScannedForm scan(const fs::path& pdf, const std::set<int>& missed) {
  ScannedForm form{pdf, fixtures::renders(pdf, DEFAULT_DPI), {}};
  for (std::size_t p = 0; p < form.renders.size(); ++p) {
    const Image& image = form.renders[p];
    std::vector<OcrWord> words = ocr_words(image);
    if (missed.count(static_cast<int>(p))) {
      const int band_top = (88 * image.height()) / 100;
      std::erase_if(words, [&](const OcrWord& w) { return w.top + w.height > band_top; });
    }
    form.footers.push_back(capture(static_cast<int>(p), image, words));
  }
  return form;
}

std::set<int> pages_of(const FooterFindings& out) {
  std::set<int> pages;
  for (const auto& [page, of] : out) pages.insert(page);
  return pages;
}

bool contains(const Box& b, const fixtures::Ink& px) {
  return px.x >= b.x0 && px.x < b.x1 && px.y >= b.y0 && px.y < b.y1;
}

TEST(FooterRecoverOcr, MissedNumbersAreFoundAndPainted) {
  fixtures::TempDir dir;
  const ScannedForm form = scan(paged_form_pdf(dir / "form.pdf", 6), {2, 4});
  // Every other page read its label and its number.
  for (const Footer& f : form.footers) {
    SCOPED_TRACE("page " + std::to_string(f.number));
    if (f.number == 2 || f.number == 4) {
      EXPECT_TRUE(f.anchors.empty());
    } else {
      ASSERT_EQ(f.anchors.size(), 1u);
      EXPECT_TRUE(f.anchors[0].value);
    }
  }
  const FooterFindings out = recover(form.footers);
  ASSERT_EQ(pages_of(out), (std::set<int>{2, 4}));

  // Each box holds every ink pixel of its page's number.
  const std::vector<Image> bare =
      fixtures::renders(paged_form_pdf(dir / "bare.pdf", 6, false), DEFAULT_DPI);
  std::vector<std::vector<fixtures::Ink>> number_ink(form.renders.size());
  for (const auto& [page, of] : out) {
    number_ink[page] = fixtures::ink_of(form.renders[page], bare[page]);
    ASSERT_GT(number_ink[page].size(), 50u) << page;
    for (const fixtures::Ink& px : number_ink[page]) {
      EXPECT_TRUE(contains(of.box, px)) << "page " << page << " (" << px.x << ", " << px.y << ")";
    }
  }

  // The findings, in PDF points, go through the export like any other.
  std::vector<Finding> findings;
  for (const auto& [page, of] : out) {
    Finding f = from_ocr(of, DEFAULT_DPI);
    f.source_version = document_version(form.pdf);
    findings.push_back(std::move(f));
  }
  DetectionOptions options;
  options.all_numbers = true;
  const fs::path output = dir / "form_out.pdf";
  const VezizeionSummary summary = vezize_confirmed_findings(form.pdf, output, findings, options);
  ASSERT_EQ(summary.outcomes.size(), 2u);
  for (const PaintOutcome& o : summary.outcomes) {
    EXPECT_EQ(o.status, PaintStatus::painted) << o.finding;
    EXPECT_FALSE(o.painted_boxes.empty()) << o.finding;
  }
  const std::vector<Image> written = fixtures::renders(output, DEFAULT_DPI);
  ASSERT_EQ(written.size(), 6u);
  for (const int page : {2, 4}) {
    SCOPED_TRACE("page " + std::to_string(page));
    const auto light = std::count_if(
        number_ink[page].begin(), number_ink[page].end(),
        [&](const fixtures::Ink& px) { return luma(written[page].rgb(px.x, px.y)) >= 80; });
    EXPECT_EQ(light, 0);
    // The label beside the painted number still reads.
    const std::vector<OcrWord> words = ocr_words(written[page]);
    EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                            [](const OcrWord& w) { return w.text == "Σελίδα"; }));
  }
}

TEST(FooterRecoverOcr, TwoDigitNumberAgainstOneDigitTemplatesIsCutAtTheWindow) {
  // Known gap: page 11's «11» is found through the first template, whose
  // number «1» is one digit wide, so the box covers only the ink inside that
  // borrowed window and the second digit stays outside.
  fixtures::TempDir dir;
  const ScannedForm form = scan(paged_form_pdf(dir / "form.pdf", 12), {10});
  const FooterFindings out = recover(form.footers);
  ASSERT_EQ(pages_of(out), std::set<int>{10});
  const Box& box = out[0].second.box;
  const Box& borrowed = *form.footers[0].anchors.at(0).value;
  EXPECT_LE(box.x1 - box.x0, borrowed.x1 - borrowed.x0 + 4);

  const std::vector<Image> bare =
      fixtures::renders(paged_form_pdf(dir / "bare.pdf", 12, false), DEFAULT_DPI);
  const std::vector<fixtures::Ink> ink = fixtures::ink_of(form.renders[10], bare[10]);
  const auto inside = std::count_if(ink.begin(), ink.end(),
                                    [&](const fixtures::Ink& px) { return contains(box, px); });
  EXPECT_GT(inside, 0);
  EXPECT_LT(inside, static_cast<long>(ink.size()));  // the gap
}

}  // namespace
}  // namespace quorvel
