// A full export of a generated Greek document with every value checked,
// both analysis phases completed and every person decided: the written copy
// scans clean and the verdict is PASS with no reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/vezizeor_analysis.h"
#include "export/vezizeor.h"
#include "pdf/source_version.h"
#include "report/result_presentation.h"
#include "report/safety_verdict.h"
#include "residual/residual_scan.h"
#include "residual/safety_report_file.h"
#include "review/review_selection.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/review_fixtures.h"
#include "support/road_fixtures.h"

using namespace quorvel;
using Json = ReportJson;

namespace {

// Takes the findings from the real services to the verdict without replacing one of them. Both
// analysis phases feed one combined list, which becomes the review, then through the confirmed
// findings the paint, and also the `detected_findings` that verify_export compares with. The order
// carries weight: persons are decided before confirmed_findings() is read, the scan reads the
// written output, and the verdict gets that scan with the same version string and selection
// object.
TEST(FullExport, ACleanDocumentReachesPass) {
  install_analysis_services();
  fixtures::TestDigestKey key;
  const fixtures::CorpusFile file({fixtures::CorpusKind::lease,
                                   fixtures::CorpusVariant::native});
  const DetectionOptions options = fixtures::main_window_options();
  const std::string version = document_version(file.pdf);

  const AnalysisFindings<Finding> held = analyze_pdf(file.pdf, options);
  std::vector<Finding> all(held.begin(), held.end());
  // The second phase is given the findings of the first, and its result is appended to them, so
  // `all` is the one list that the review and the verdict share.
  const AnalysisFindings<Finding> added = analyze_pdf_ocr_augment(
      file.pdf, options, std::nullopt, all, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, PageScanServices{});
  all.insert(all.end(), added.begin(), added.end());
  // The structured regions come from the first phase's result; `all` is a plain vector and does
  // not carry them.
  const AnalysisFindings<Finding> analysis(all, held.structured_regions());

  FileReview review(file.pdf, share_findings(analysis), std::vector<bool>(all.size(), true),
                    version, options);
  review.augmentation_status = "completed";
  auto selection = std::make_shared<ReviewSelection>();
  selection->apply(review);
  int persons = 0;
  // The loop walks a copy of the list, so it does not depend on what resolve_person does to the
  // review's own findings.
  for (const auto& finding : std::vector(review.findings.begin(), review.findings.end())) {
    if (!requires_person_review(*finding)) continue;
    selection->resolve_person(review, *finding, PersonState::CONFIRMED);
    ++persons;
  }
  ASSERT_GT(persons, 0);  // the lease names its parties for review
  // Read only after the persons are resolved, so that the paint, the scan and the verdict all work
  // from the decided state.
  const std::vector<Finding> confirmed = review.confirmed_findings();
  const VezizeionSummary summary =
      vezize_confirmed_findings(file.pdf, file.dir / "βεβαίωση_vezizeed.pdf", confirmed, options);
  ResidualScanArgs args;
  args.options = options;
  const ResidualScanResult scan = scan_vezizeed_pdf(summary.output_path, confirmed, args);
  ASSERT_TRUE(scan.clean);

  VerifyExportOptions verify;
  verify.source_version = version;
  verify.augmentation_status = review.augmentation_status;
  verify.residual = scan;
  verify.detected_findings = analysis;
  verify.review_selection = selection;
  Json report = verify_export(file.pdf, summary.output_path, confirmed, summary.outcomes, verify);
  EXPECT_EQ(report["reasons"], Json::array());
  EXPECT_EQ(report["preflight_status"], "PASS");
  EXPECT_EQ(report["product_preflight_status"], "PASS");
  EXPECT_EQ(report["residual_scan_status"], "clean");
  EXPECT_EQ(report["source_version_status"], "valid");
  EXPECT_EQ(report["hidden_data_sanitization_status"], "completed");
  EXPECT_EQ(report["unresolved_occurrences"], 0);
  // One audit entry for each person resolved above.
  EXPECT_EQ(report["person_review"]["occurrences"].size(), static_cast<std::size_t>(persons));
  for (const Json& occurrence : report["person_review"]["occurrences"])
    EXPECT_EQ(occurrence["state"], "CONFIRMED");
  // A scan without hits is judged at once.
  EXPECT_EQ(report["residual_evidence"]["status"], "completed");
  EXPECT_EQ(present_report(report, summary.output_path).state, ResultState::VERIFIED);
}

}  // namespace
