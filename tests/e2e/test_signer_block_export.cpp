// A native signer block under two facing party headings, found by the
// form-field pass of each native page and painted by the confirmed export:
// one person with the surname in the abbreviation's cell, one with it on the
// row below, on an upright page, a page box at (100, 100), a page shown
// turned and a page turned in a landscape box. Every glyph pixel of both
// names is dark in the copy and the headings stay readable.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "export/vezizeor.h"
#include "fields/find_native_structured_fields.h"
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"
#include "records/detector.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

using fixtures::RoadPage;

enum SignerValue { kLeftSigner, kRightSigner, kSignerValueCount };

constexpr std::string_view kSignerContext = "typed_privacy_field:NAME:signature_person_block";

RoadPage signer_page() {
  RoadPage page;
  page.lines = {
      {72, 760, 11, {{"Οι συμβαλλόμενοι υπογράφουν το παρόν σε δύο αντίτυπα."}}},
      {100, 600, 11, {{"Ο Εντολέας"}}},
      {350, 600, 11, {{"Ο Ανάδοχος"}}},
      {100, 560, 11, {{"Χαρ/μπος Λαμπρόπουλος", kLeftSigner}}},
      {350, 560, 11, {{"Αικ/νη", kRightSigner}}},
      {350, 547, 11, {{"Σταθάκη", kRightSigner}}},
  };
  return page;
}

std::vector<RoadPage> signer_pages() {
  std::vector<RoadPage> pages(4, signer_page());
  pages[1].media_box = {100, 100, 695, 942};
  pages[2].rotate = 90;
  pages[3].landscape = true;
  return pages;
}

TEST(SignerBlockExport, BothSignersAreFoundAndEveryGlyphOfTheirNamesIsPainted) {
  fixtures::TempDir dir;
  const std::vector<RoadPage> pages = signer_pages();
  const std::filesystem::path pdf = dir / "signers.pdf";
  fixtures::write_file(pdf, fixtures::road_pdf(pages));
  const std::string version = document_version(pdf);
  const DetectionOptions options = fixtures::main_window_options();

  std::vector<Finding> findings;
  const pdf::Document doc = pdf::Document::open(pdf);
  for (int p = 0; p < static_cast<int>(pages.size()); ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    std::vector<std::string> names;
    for (Finding& f :
         native_structured_fields::find_native_structured_fields(doc.load_page(p), options, p)) {
      EXPECT_EQ(f.type, FindingType::NAME) << f;
      EXPECT_EQ(f.association_context, kSignerContext) << f;
      EXPECT_EQ(f.confidence(), Confidence::REVIEW) << f;
      names.push_back(f.text);
      f.source_version = version;
      findings.push_back(std::move(f));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Χαρ/μπος Λαμπρόπουλος", "Αικ/νη Σταθάκη"}));
  }

  const VezizeionSummary summary =
      vezize_confirmed_findings(pdf, dir / "signers_out.pdf", findings, options);
  ASSERT_EQ(summary.outcomes.size(), findings.size());
  for (const PaintOutcome& o : summary.outcomes) {
    EXPECT_EQ(o.status, PaintStatus::painted) << o.finding;
    EXPECT_EQ(o.painted_boxes, o.submitted_boxes) << o.finding;
  }
  EXPECT_TRUE(summary.unresolved().empty());
  EXPECT_EQ(verify_sanitized(summary.output_path), static_cast<int>(pages.size()));
  fixtures::expect_values_dark(pages, pdf, summary.output_path, kSignerValueCount, dir.path());
  fixtures::expect_context_readable(pages, pdf, summary.outcomes, dir.path());
}

}  // namespace
}  // namespace quorvel
