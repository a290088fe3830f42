// A bank statement whose labelled account number fails the IBAN check, on a
// page whose page box starts at (100, 100): the failed value is found for
// review, located on the text layer and, once confirmed, painted over every
// glyph pixel in the written copy.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/image.h"
#include "export/vezizeor.h"
#include "location/occurrences.h"
#include "money/detector_text.h"
#include "pdf/pdf_classify.h"
#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "pdf/source_version.h"
#include "records/detector.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/occurrence_fixtures.h"

namespace quorvel {
namespace {

using fixtures::TempDir;
using fixtures::TextRun;

constexpr const char* kFailedIban = "GR16 0110 1250 0000 0001 2300 696";

// The statement with or without the failed value's glyphs.
std::vector<TextRun> statement(bool value) {
  return {
      {172, 800, 14, "ΑΝΑΛΥΣΗ ΚΙΝΗΣΕΩΝ ΛΟΓΑΡΙΑΣΜΟΥ"},
      {172, 770, 11, "Δικαιούχος λογαριασμού"},
      {172, 750, 11, "IBAN:"},
      {210, 750, 11, value ? kFailedIban : ""},
      {172, 700, 11, "Υπόλοιπο περιόδου 1.250,00"},
  };
}

TEST(FailedIbanRoad, AFailedAccountNumberIsLocatedAndPaintedWhole) {
  TempDir dir;
  const std::array<double, 4> box = {100, 100, 712, 892};
  const auto pdf = fixtures::text_runs_pdf(dir / "statement.pdf", statement(true), box);
  const auto bare = fixtures::text_runs_pdf(dir / "bare.pdf", statement(false), box);
  DetectionOptions options;
  options.iban = true;

  const std::string version = document_version(pdf);
  const std::shared_ptr<const SourceAnalysis> reading = source_analysis(pdf, version);
  std::vector<Finding> detected;
  for (Finding f : detect_in_text(reading->texts.at(0), 0, options)) {
    f.source_version = version;
    detected.push_back(std::move(f));
  }
  ASSERT_EQ(detected.size(), 1u);
  EXPECT_EQ(detected[0].type, FindingType::LABELED_IDENTIFIER);
  EXPECT_EQ(detected[0].text, kFailedIban);
  EXPECT_EQ(detected[0].source, "financial_label_failed_iban");
  EXPECT_EQ(detected[0].confidence(), Confidence::REVIEW);
  EXPECT_EQ(detected[0].validation_status(), "iban_validation_failed");

  const std::vector<Finding> located = locate_analysis(pdf, detected, {0}, {}, DEFAULT_DPI);
  ASSERT_EQ(located.size(), 1u);
  ASSERT_TRUE(located[0].bbox.has_value());
  EXPECT_EQ(located[0].rectangles().size(), 1u);
  // The box lies in the page's own frame: the value starts 110 points from
  // the page box's left edge.
  EXPECT_NEAR(located[0].bbox->x0, 110, 2);

  // The user confirms the review finding and exports.
  const VezizeionSummary summary =
      vezize_confirmed_findings(pdf, dir / "statement_out.pdf", located, options);
  ASSERT_EQ(summary.outcomes.size(), 1u);
  EXPECT_EQ(summary.outcomes[0].status, PaintStatus::painted);
  EXPECT_TRUE(summary.unresolved().empty());

  const Image with = pdf::Document::open(pdf).load_page(0).render(DEFAULT_DPI);
  const Image without = pdf::Document::open(bare).load_page(0).render(DEFAULT_DPI);
  const Image painted =
      pdf::Document::open(dir / "statement_out.pdf").load_page(0).render(DEFAULT_DPI);
  ASSERT_EQ(painted.width(), with.width());
  ASSERT_EQ(painted.height(), with.height());
  const std::vector<fixtures::Pixel> glyphs = fixtures::differing_pixels(with, without);
  ASSERT_GT(glyphs.size(), 300u);
  std::size_t light = 0;
  for (const fixtures::Pixel& p : glyphs) light += luma(painted.rgb(p.x, p.y)) > 64;
  EXPECT_EQ(light, 0u) << "glyph pixels left unpainted, of " << glyphs.size();
  // The label stays readable: the paint starts right of it.
  ASSERT_FALSE(summary.outcomes[0].painted_boxes.empty());
  EXPECT_GT(summary.outcomes[0].painted_boxes.front().x0, 100 * DEFAULT_DPI / 72);
}

}  // namespace
}  // namespace quorvel
