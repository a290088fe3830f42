// inspect_boxes over a real export: a corpus certificate whose every marked
// value is located on its page and exported, then verified with the
// export's outcomes and its selected findings, on the page whose box has its
// corner at (100, 100) and on the page shown turned by /Rotate 90; and the
// two faults the check exists for, a painted box left grey in the file and a
// painted box missing from an outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "export/pixel_verification.h"
#include "export/vezizeor.h"
#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "pdf/source_version.h"
#include "support/corpus_fixtures.h"
#include "support/export_fixtures.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

using fixtures::CorpusKind;
using fixtures::CorpusVariant;

// A copy of `output` whose pages are its own 200-DPI renders, kept lossless,
// with `box` of page `page` filled in mid grey.
std::filesystem::path copy_with_grey_box(const std::filesystem::path& output,
                                         const std::filesystem::path& copy, int page,
                                         const Box& box) {
  const pdf::Document doc = pdf::Document::open(output);
  MemorySink sink;
  RasterPdfWriter writer(sink);
  for (int p = 0; p < doc.page_count(); ++p) {
    const pdf::Page source = doc.load_page(p);
    Image image = source.render(DEFAULT_DPI);
    if (p == page) paint_boxes(image, {box}, Rgb{128, 128, 128});
    writer.add_page(encode_page_image_lossless(image), image.width(), image.height(), DEFAULT_DPI,
                    source.width(), source.height(), PageImageEncoding::Flate);
  }
  writer.finish();
  fixtures::write_file(copy, sink.bytes);
  return copy;
}

std::vector<VerificationOutcome> on_page(const std::vector<VerificationOutcome>& outcomes,
                                         int page) {
  std::vector<VerificationOutcome> kept;
  for (const VerificationOutcome& o : outcomes) {
    if (std::get<Finding>(o.finding).page_number == page) kept.push_back(o);
  }
  return kept;
}

TEST(PixelVerificationExport, ACorpusCertificateIsCoveredOnBothPages) {
  const fixtures::CorpusFile file({CorpusKind::earnings_certificate, CorpusVariant::native});
  const std::string version = document_version(file.pdf);
  std::vector<Finding> selected;
  std::vector<VerificationTarget> expected;
  for (const fixtures::CorpusValue& v : file.document.values) {
    selected.push_back(fixtures::located_finding(file.pdf, v.page, v.type, v.text, version));
    expected.emplace_back(selected.back());
  }
  const auto output = file.dir / "certificate_out.pdf";
  const VezizeionSummary summary = vezize_confirmed_findings(
      file.pdf, output, selected, fixtures::main_window_options());
  ASSERT_TRUE(summary.unresolved().empty());
  const std::vector<VerificationOutcome> outcomes = verification_outcomes(summary.outcomes);

  const PixelCoverage whole = inspect_boxes(output, outcomes, DEFAULT_DPI, expected);
  EXPECT_GT(whole.submitted_boxes, 0);
  EXPECT_EQ(whole.acknowledged_boxes, whole.submitted_boxes);
  EXPECT_EQ(whole.expected_parts, static_cast<std::int64_t>(selected.size()));
  EXPECT_EQ(whole.missing_expected_parts, 0);
  EXPECT_EQ(whole.rendered_boxes_covered, whole.submitted_boxes);
  EXPECT_EQ(whole.rendered_boxes_failed, 0);
  EXPECT_EQ(to_json(whole)["status"], "completed");
  for (const Finding& f : selected) {
    const auto own = std::find_if(summary.outcomes.begin(), summary.outcomes.end(),
                                  [&](const PaintOutcome& o) { return o.finding == f; });
    ASSERT_NE(own, summary.outcomes.end()) << f.text;
    EXPECT_TRUE(outcome_covers_finding(*own, f)) << f.text;
  }
  // Page 0 has its box corner at (100, 100); page 1 is turned by /Rotate 90.
  for (const int page : {0, 1}) {
    SCOPED_TRACE("page " + std::to_string(page));
    const std::vector<VerificationOutcome> own = on_page(outcomes, page);
    const PixelCoverage report = inspect_boxes(output, own);
    EXPECT_GT(report.submitted_boxes, 0);
    EXPECT_EQ(report.rendered_boxes_covered, report.submitted_boxes);
    EXPECT_EQ(report.rendered_boxes_failed, 0);
    EXPECT_EQ(report.expected_parts, static_cast<std::int64_t>(own.size()));
    EXPECT_EQ(report.missing_expected_parts, 0);
  }

  // One painted box of the turned page left grey in a copy of the output.
  const std::vector<VerificationOutcome> turned = on_page(outcomes, 1);
  ASSERT_FALSE(turned.empty());
  const auto grey = copy_with_grey_box(output, file.dir / "grey.pdf", 1,
                                       turned.front().painted_boxes.front());
  const PixelCoverage greyed = inspect_boxes(grey, outcomes, DEFAULT_DPI, expected);
  EXPECT_EQ(greyed.rendered_boxes_failed, 1);
  EXPECT_EQ(greyed.rendered_boxes_covered, whole.submitted_boxes - 1);
  EXPECT_EQ(greyed.missing_expected_parts, 0);

  // One painted box dropped from the outcome of the first page's first
  // target: its part is missing, and its box no longer passes.
  std::vector<VerificationOutcome> dropped = outcomes;
  ASSERT_EQ(dropped.front().painted_boxes.size(), 1u);
  dropped.front().painted_boxes.clear();
  const PixelCoverage without = inspect_boxes(output, dropped, DEFAULT_DPI, expected);
  EXPECT_EQ(without.missing_expected_parts, 1);
  EXPECT_EQ(without.acknowledged_boxes, whole.acknowledged_boxes - 1);
  EXPECT_EQ(without.rendered_boxes_failed, 1);
}

}  // namespace
}  // namespace quorvel
