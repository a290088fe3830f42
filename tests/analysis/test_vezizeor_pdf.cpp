// The automatic detect-and-vezize path where no page is OCRed: paths and
// refusals, a native document under the stamp switch alone, and a failure in
// the second stage of the write.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/vezizeor_pdf.h"
#include "base/errors.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_runtime.h"
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"
#include "support/export_fixtures.h"
#include "support/image_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/vezize_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

const DetectionOptions kNothing{.afm = false, .adt = false, .names = false};

// A native page (enough text for its text layer to count) with a stamp image
// at (400, 60)-(500, 140) of PDF space, 612 x 792 points.
fs::path native_stamp_pdf(const fs::path& path) {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  const fixtures::PlacedImage stamp =
      fixtures::place_image(doc, fixtures::add_flat_image(doc, 40, 30, 90), {400, 60, 500, 140}, 0);
  page.content = doc.text(72, 700, 12, "Βεβαίωση αποδοχών του έτους 2024") + stamp.content;
  page.extra_resources = "/XObject << " + stamp.xobjects + " >>";
  doc.add_page(page);
  doc.save(path);
  return path;
}

class AutomaticPath : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
  void TearDown() override { set_resource_dir_for_tests({}); }
  // The entries of the test folder besides `kept`.
  std::vector<fs::path> others(const std::vector<fs::path>& kept) const {
    return fixtures::entries_besides(dir_.path(), kept);
  }
  fixtures::TempDir dir_;
  // Made last: the system's temporary folder, which nothing may touch.
  fixtures::PrivateTempDir tmp_;
};

TEST_F(AutomaticPath, WithoutAnOutputTheCopyIsWrittenBesideTheInput) {
  const fs::path input = fixtures::identity_pdf(dir_ / "report.pdf");
  const VezizeionSummary summary = vezize_pdf(input, std::nullopt, kNothing);
  EXPECT_EQ(summary.output_path, dir_ / "report_vezizeed.pdf");
  EXPECT_EQ(verify_sanitized(dir_ / "report_vezizeed.pdf"), 2);
  EXPECT_TRUE(summary.findings.empty());
  EXPECT_TRUE(summary.outcomes.empty());
  EXPECT_TRUE(others({input, summary.output_path}).empty());
  EXPECT_TRUE(fs::is_empty(tmp_.path()));
}

// The input is no PDF: any reading of it would fail otherwise.
TEST_F(AutomaticPath, AnOutputThatIsTheInputStopsBeforeAnyAnalysis) {
  const fs::path input = dir_ / "same.pdf";
  fixtures::write_file(input, "not a PDF");
  DetectionOptions every_number;
  every_number.all_numbers = true;
  const fs::path previous = fs::current_path();
  fs::current_path(dir_.path());
  for (const fs::path& output : {fs::path("same.pdf"), input, dir_ / "." / "same.pdf"}) {
    for (const DetectionOptions& options : {DetectionOptions{}, every_number}) {
      try {
        vezize_pdf(input, output, options);
        ADD_FAILURE() << output << " was accepted";
      } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Output must be a separate file from the source PDF") << output;
      }
    }
    EXPECT_THROW(
        write_native_with_augment_and_scanned(input, output, {}, {}, {0}, kNothing, std::nullopt,
                                              200, DEFAULT_OCR_LANG, std::nullopt),
        ValueError)
        << output;
  }
  fs::current_path(previous);
  EXPECT_EQ(fixtures::read_file(input), "not a PDF");
}

TEST_F(AutomaticPath, TheTextLayerPaintLocatesOnlyWhatTheSearchFinds) {
  const fs::path input = fixtures::identity_pdf(dir_ / "identity.pdf");
  const std::vector<Finding> native = {
      Finding(FindingType::AFM, std::string(fixtures::kTaxNumber), 0, "regex"),
      Finding(FindingType::NAME, "Ανδρομάχη Ζερβουδάκη", 0, "ner"),  // not on the page
      Finding(FindingType::NAME, std::string(fixtures::kPersonName), 0, "ner"),
      Finding(FindingType::AFM, std::string(fixtures::kTaxNumber), 0, "regex"),
  };
  const TextLayerPaint paint = text_layer_paint(input, native, 200, "v1");
  ASSERT_EQ(paint.located.size(), 4u);
  EXPECT_FALSE(paint.located[1]);
  for (const std::size_t i : {0u, 2u, 3u}) {
    ASSERT_TRUE(paint.located[i]) << i;
    EXPECT_EQ(paint.located[i]->source_version, "v1");
    EXPECT_FALSE(paint.located[i]->bbox_parts.empty());
  }
  // The name twice on the page, the tax number once: one part each, and the
  // writer's boxes of one search only, however often a text is listed.
  EXPECT_EQ(paint.located[2]->bbox_parts.size(), 2u);
  EXPECT_EQ(paint.located[0]->bbox_parts, paint.located[3]->bbox_parts);
  const pdf::Document doc = pdf::Document::open(input);
  const pdf::Page page = doc.load_page(0);
  const BBox tax = *fixtures::glyph_envelope(page, fixtures::kTaxNumber);
  EXPECT_NEAR(paint.located[0]->bbox->x0, tax.x0, 0.01);
  EXPECT_NEAR(paint.located[0]->bbox->y1, tax.y1, 0.01);
  std::vector<Box> expected;
  for (const std::string_view text : {fixtures::kTaxNumber, fixtures::kPersonName}) {
    for (const PdfBox& b : _find_text_boxes(page, text)) {
      expected.push_back(_pdf_to_image_box(b, page.height(), 200 / 72.0));
    }
  }
  ASSERT_EQ(paint.boxes_by_page.size(), 1u);
  EXPECT_EQ(paint.boxes_by_page.at(0), expected);
}

TEST_F(AutomaticPath, TheStampSwitchAlonePaintsNativeStampsInOnePass) {
  const fs::path input = native_stamp_pdf(dir_ / "stamp.pdf");
  const fs::path output = dir_ / "out.pdf";
  DetectionOptions stamps = kNothing;
  stamps.stamp = true;
  const VezizeionSummary summary = vezize_pdf(input, output, stamps);
  ASSERT_EQ(summary.findings.size(), 1u);
  EXPECT_EQ(summary.findings[0].type, FindingType::STAMP);
  EXPECT_EQ(summary.findings[0].page_number, 0);
  EXPECT_TRUE(summary.outcomes.empty());
  // The stamp (x 400-500, y 652-732 from the top) is black on the output.
  const Image painted = fixtures::renders(output, 200).at(0);
  EXPECT_LT(fixtures::brightest_inside(painted, Box{1111, 1811, 1389, 2033}, 2), 40);
  EXPECT_TRUE(others({input, output}).empty());
  EXPECT_TRUE(fs::is_empty(tmp_.path()));
}

TEST_F(AutomaticPath, AFailureInTheSecondStageLeavesTheEarlierOutputAndNoScratch) {
  const fs::path input = fixtures::scanned_pdf(dir_ / "scan.pdf");
  const fs::path output = dir_ / "out.pdf";
  fixtures::write_file(output, "earlier output");
  // No language data of that name: the OCR of the scanned page fails, after
  // the first stage wrote its intermediate file.
  EXPECT_THROW(
      write_native_with_augment_and_scanned(input, output, {}, {}, {0}, kNothing, std::nullopt, 200,
                                            "qqq-missing", std::nullopt),
      OcrEngineError);
  EXPECT_EQ(fixtures::read_file(output), "earlier output");
  EXPECT_TRUE(others({input, output}).empty());
  EXPECT_TRUE(fs::is_empty(tmp_.path()));
}

}  // namespace
}  // namespace quorvel
