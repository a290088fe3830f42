// The output readers of tax-office values on real OCR of written outputs: a
// value whose first line is painted, an office name whose head is painted,
// and the label re-read of the token view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "base/text.h"
#include "detectors/native_structured_fields.h"
#include "export/vezizeor.h"
#include "fields/official_tax_units.h"
#include "fields/tax_office_fields.h"
#include "fields/tax_offices.h"
#include "lexicons/lexicons.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/tax_office_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::FixtureDoc;
using fixtures::ocr_tokens;
using fixtures::PageSpec;
using text::u32;

constexpr double kSize = 12;

class TaxOutputOcr : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    reset_tax_offices_for_tests();
  }

  // A page with a heading and `label` followed by «Νέας», the value's second
  // line «Ιωνίας» starting under its first.
  fs::path wrapped_pdf(std::string_view label) {
    FixtureDoc doc;
    PageSpec page;
    page.media_box = {0, 0, 595, 842};
    double x = 72;
    for (char32_t c : u32(std::string(label) + " ")) x += doc.font().advance_em(c) * kSize;
    page.content = doc.text(72, 790, kSize, "Βεβαίωση φορολογικής κατοικίας") +
                   doc.text(72, 760, kSize, std::string(label) + " Νέας") +
                   doc.text(x, 744, kSize, "Ιωνίας");
    doc.add_page(page);
    const fs::path path = dir_ / "wrapped.pdf";
    doc.save(path);
    return path;
  }

  // A page whose prose names an office over two lines.
  fs::path prose_pdf() {
    FixtureDoc doc;
    PageSpec page;
    page.media_box = {0, 0, 595, 842};
    page.content = doc.text(72, 790, kSize, "Βεβαίωση φορολογικής κατοικίας") +
                   doc.text(72, 760, kSize, "Η δήλωση υποβάλλεται στη Δ.Ο.Υ. Νέας") +
                   doc.text(72, 744, kSize, "Ιωνίας, εντός της προθεσμίας.");
    doc.add_page(page);
    const fs::path path = dir_ / "prose.pdf";
    doc.save(path);
    return path;
  }

  // The first page of the export of `pdf` with `painted` (a text of that
  // page) confirmed as a tax office, rendered at the paint resolution.
  Image painted_output(const fs::path& pdf, std::string_view painted) {
    const Finding f =
        fixtures::located_finding(pdf, 0, FindingType::TAX_OFFICE, painted, document_version(pdf));
    const VezizeionSummary summary = vezize_confirmed_findings(pdf, dir_ / "out.pdf", {f});
    EXPECT_TRUE(summary.unresolved().empty());
    return fixtures::renders(summary.output_path, DEFAULT_DPI).at(0);
  }

  fixtures::TempDir dir_;
};

// The device box of `text` on the first page of `pdf` in pixels at the paint
// resolution.
TokenBox source_pixels(const fs::path& pdf, std::string_view text) {
  const BBox b = fixtures::glyph_envelope(pdf::Document::open(pdf).load_page(0), text).value();
  const double s = DEFAULT_DPI / 72.0;
  return {b.x0 * s, b.y0 * s, b.x1 * s, b.y1 * s};
}

void expect_near(const TokenBox& a, const TokenBox& b, double tolerance) {
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(a[k], b[k], tolerance) << k;
}

TEST_F(TaxOutputOcr, APaintedFirstLineLeavesItsVisibleLineToTheWrapReader) {
  const fs::path pdf = wrapped_pdf("ΔΟΥ:");
  // The text layer reads the whole value over both lines.
  const VisualRows rows =
      visual_rows(pdf::Document::open(pdf).load_page(0).text_page(), {.glyph_geometry = true});
  const std::vector<IdentifierAssociation> native =
      tax_fields(field_tokens(rows), std::nullopt, {}, rows.frame);
  ASSERT_EQ(native.size(), 1u);
  EXPECT_EQ(native[0].text, u32("Νέας Ιωνίας"));

  const Image image = painted_output(pdf, "Νέας");
  const std::vector<FieldToken> tokens = output_tax_tokens(image, ocr_tokens(image));
  TaxFieldOptions options{.residual = true,
                          .painted_gap = painted_gap_reader(image),
                          .painted_wrap = painted_wrap_reader(image)};
  const std::vector<IdentifierAssociation> found = tax_fields(tokens, std::nullopt, options);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, u32("Ιωνίας"));
  EXPECT_EQ(found[0].context, TAX_CONTEXT_WRAPPED);
  ASSERT_EQ(found[0].value_boxes.size(), 1u);
  expect_near(found[0].value_boxes[0], source_pixels(pdf, "Ιωνίας"), 6);

  // Without the wrap reader the visible line belongs to no label.
  options.painted_wrap = {};
  EXPECT_TRUE(tax_fields(tokens, std::nullopt, options).empty());
}

TEST_F(TaxOutputOcr, APaintedOfficeHeadLeavesItsTailToTheContinuationReader) {
  const fs::path pdf = prose_pdf();
  const Image image = painted_output(pdf, "Δ.Ο.Υ. Νέας");
  const std::vector<FieldToken> tokens = output_tax_tokens(image, ocr_tokens(image));
  const std::vector<IdentifierAssociation> found =
      painted_official_continuations(tokens, tax_cells(tokens), image);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, u32("Ιωνίας"));
  EXPECT_EQ(found[0].context, PAINTED_CONTINUATION_CONTEXT);
  ASSERT_EQ(found[0].value_boxes.size(), 1u);
  // An OCR word has no glyph boxes: the box is the word's, comma included.
  expect_near(found[0].value_boxes[0], source_pixels(pdf, "Ιωνίας,"), 6);

  // The same page unpainted shows no paint above the tail.
  const Image source = fixtures::renders(pdf, DEFAULT_DPI).at(0);
  const std::vector<FieldToken> plain = output_tax_tokens(source, ocr_tokens(source));
  EXPECT_TRUE(painted_official_continuations(plain, tax_cells(plain), source).empty());
}

TEST_F(TaxOutputOcr, ALabelCropReadsAlikeInBothLanguages) {
  const fs::path pdf = wrapped_pdf("ΔΟΥ:");
  const Image image = painted_output(pdf, "Νέας");
  const std::vector<FieldToken> tokens = ocr_tokens(image);
  // The page's word over the label's glyphs, however the page read it.
  const TokenBox glyphs = source_pixels(pdf, "ΔΟΥ:");
  const auto label = std::find_if(tokens.begin(), tokens.end(), [&](const FieldToken& t) {
    const TokenBox& b = *t.box;
    return b[0] < glyphs[2] && glyphs[0] < b[2] && b[1] < glyphs[3] && glyphs[1] < b[3];
  });
  ASSERT_NE(label, tokens.end());

  // The crop the token view reads, in both language sets.
  const auto [l, top, r, b] = *label->box;
  const double pad = std::max(3.0, 0.25 * (b - top));
  const Image crop =
      image.crop(static_cast<int>(std::floor(l - pad)), static_cast<int>(std::floor(top - pad)),
                 static_cast<int>(std::ceil(r + pad)), static_cast<int>(std::ceil(b + pad)));
  std::vector<std::string> readings;
  for (std::string_view lang : {"ell", "ell+eng"}) {
    std::string words;
    for (const TsvRow& row : engine_crop_ocr(crop, lang, PageSegMode::SingleLine)) {
      const std::string word = text::to_utf8(text::strip(u32(row.text)));
      if (!word.empty()) words += (words.empty() ? "" : " ") + word;
    }
    readings.push_back(words);
  }
  EXPECT_EQ(readings[0], "ΔΟΥ:");
  EXPECT_EQ(readings[1], readings[0]);

  // The token view reads that crop again (both languages) only when the page
  // did not read the label, and then takes the agreed reading.
  int calls = 0;
  const CropOcr counted = [&](const Image& c, std::string_view lang, PageSegMode psm) {
    ++calls;
    return engine_crop_ocr(c, lang, psm);
  };
  const std::vector<FieldToken> view = output_tax_tokens(image, tokens, counted);
  EXPECT_EQ(calls, label->text == u32("ΔΟΥ:") ? 0 : 2);
  const auto restored = std::find_if(view.begin(), view.end(),
                                     [&](const FieldToken& t) { return t.box == label->box; });
  ASSERT_NE(restored, view.end());
  EXPECT_EQ(restored->text, u32("ΔΟΥ:"));
}

}  // namespace
}  // namespace quorvel
