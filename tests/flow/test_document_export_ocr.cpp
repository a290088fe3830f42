// One real residual scan of a written two-page output through the export
// flow's choice of scan.
#include <gtest/gtest.h>

#include <variant>

#include "base/user_logs.h"
#include "flow/document_export.h"
#include "pdf/pdf_text_pipeline.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

TEST(ScanChoiceOcr, ARealScanOfATwoPageOutputRunsWithoutAsking) {
  fixtures::TempDir dir;
  fixtures::EnvGuard env("LOCALAPPDATA", (dir / "local").string());
  fixtures::FixtureDoc doc;
  for (const char* line : {"Βεβαίωση παραλαβής εγγράφων", "Δεύτερη σελίδα της βεβαίωσης"}) {
    fixtures::PageSpec page;
    page.media_box = {0, 0, 595, 842};
    page.content = doc.text(72, 760, 14, line) + doc.text(72, 730, 14, "ΑΦΜ 094014201");
    doc.add_page(page);
  }
  const fs::path source = dir / "source.pdf";
  doc.save(source);
  // The written copy: every page an image, the tax number left readable on
  // the first page only.
  const fs::path output = dir / "output.pdf";
  vezize_native_pdf(source, output, {VezizeionTarget{"094014201", 1}});

  DetectionOptions options{.afm = true, .adt = false, .names = false};
  const std::vector<Finding> confirmed = {Finding(FindingType::AFM, "094014201", 0, "regex"),
                                          Finding(FindingType::AFM, "094014201", 1, "regex")};
  int asked = 0;
  std::vector<std::pair<int, int>> progress;
  const ResidualScanOutcome outcome = maybe_scan_output(
      output, confirmed,
      [&](int) {
        ++asked;
        return true;
      },
      [&](int done, int total) { progress.emplace_back(done, total); }, options);

  EXPECT_EQ(asked, 0);
  ASSERT_TRUE(std::holds_alternative<ResidualScanResult>(outcome));
  const ResidualScanResult& result = std::get<ResidualScanResult>(outcome);
  EXPECT_FALSE(result.clean);
  ASSERT_FALSE(result.findings.empty());
  for (const ResidualFinding& f : result.findings) EXPECT_EQ(f.page_number, 0);
  EXPECT_EQ(progress.back(), std::make_pair(2, 2));
  EXPECT_FALSE(fs::exists(user_logs::error_log_path()));
}

}  // namespace
}  // namespace quorvel
