// The labels and words of Greek statements, cards and tax forms on a scanned
// page with real OCR: the document analysis (phase 1) of a page that is a
// scanner's image of the printed cases, the card label also printed in the
// Latin letters that OCR reads for its Greek look-alikes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "e2e/statement_label_cases.h"
#include "pdf/pdf_engine.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/pdf_fixtures.h"
#include "support/road_fixtures.h"
#include "support/scanned_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

using fixtures::LabelCase;

TEST(StatementLabelsRoadOcr, AScannedPageFindsTheCardsPersonsAndOffices) {
  std::vector<const LabelCase*> printed;
  for (const LabelCase& c : fixtures::label_cases()) printed.push_back(&c);
  fixtures::TempDir dir;
  fixtures::write_file(dir / "printed.pdf", fixtures::road_pdf(fixtures::label_case_page(printed)));
  const Image render = pdf::Document::open(dir / "printed.pdf").load_page(0).render(300);

  fixtures::FixtureDoc doc;
  const int image = fixtures::add_scanner_image(doc, fixtures::scanner_image(render, 0));
  fixtures::PageSpec page;
  page.media_box = {0, 0, 595, 842};
  page.extra_resources = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
  page.content = "q 595 0 0 842 0 0 cm /Im0 Do Q\n";
  doc.add_page(std::move(page));
  const std::filesystem::path pdf = dir / "scanned.pdf";
  doc.save(pdf);

  const AnalysisFindings<Finding> held = analyze_pdf(pdf, fixtures::options_with_all(true));
  const std::vector<Finding> findings(held.begin(), held.end());
  for (const LabelCase* c : printed) fixtures::expect_label_case(*c, findings);
}

}  // namespace
}  // namespace quorvel
