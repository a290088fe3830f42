// verify_export with the real services over generated documents and their
// real exports, and the report it builds as write_safety_report stores it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/json_text.h"
#include "base/record_stamps.h"
#include "export/vezizeor.h"
#include "pdf/source_version.h"
#include "report/safety_verdict.h"
#include "residual/safety_report_file.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

using namespace quorvel;
using Json = ReportJson;
namespace fs = std::filesystem;
namespace R = preflight_reasons;

namespace {

// Keeps the order given, so comparing with a report's reasons checks their sequence as well as
// their presence.
Json names(std::vector<const char*> reasons) {
  Json list = Json::array();
  for (const char* reason : reasons) list.push_back(reason);
  return list;
}

// The identity page exported with its tax number painted.
struct IdentityExport {
  // The order of the members matters: the source is written into dir, and the version is computed
  // from the written source.
  fixtures::TestDigestKey key;
  fixtures::TempDir dir;
  fs::path source = fixtures::identity_pdf(dir / "ταυτότητα.pdf");
  std::string version = document_version(source);
  fs::path output = dir / "ταυτότητα_vezizeed.pdf";
  std::vector<Finding> selected;
  VezizeionSummary summary;

  // Locates the text on the first page, page 0, and exports with that one finding. Until
  // vezize_confirmed_findings runs, output is only a path. The finding carries the source's
  // version.
  explicit IdentityExport(std::string_view text = fixtures::kTaxNumber,
                          FindingType type = FindingType::AFM) {
    selected = {fixtures::located_finding(source, 0, type, text, version)};
    summary = vezize_confirmed_findings(source, output, selected);
  }

  // Everything but the residual scan is supplied, so the skipped scan is the one reason expected
  // of a good export. Tests change a single option to see which reason joins it.
  VerifyExportOptions quick() const {
    VerifyExportOptions options;
    options.source_version = version;
    options.augmentation_status = "completed";
    options.residual = ResidualScanSkipped{};
    return options;
  }
};

TEST(VerifyExportFiles, AQuickExportWithNothingWrongWarnsOfTheSkippedScanOnly) {
  IdentityExport e;
  ASSERT_EQ(e.summary.outcomes.size(), 1u);
  // Stops here if the paint did not succeed, since the counts below would then fail for a reason
  // that lies in the export.
  ASSERT_EQ(e.summary.outcomes[0].status, PaintStatus::painted);
  const Json report = verify_export(e.source, e.output, e.selected, e.summary.outcomes, e.quick());
  EXPECT_EQ(report["reasons"], names({R::RESIDUAL_SKIPPED}));
  EXPECT_EQ(report["preflight_status"], "WARNING");
  EXPECT_EQ(report["product_preflight_status"], "WARNING");
  EXPECT_EQ(report["source_version_status"], "valid");
  EXPECT_EQ(report["hidden_data_sanitization_status"], "completed");
  EXPECT_EQ(report["residual_scan_status"], "skipped");
  EXPECT_EQ(report["page_count"], 2);
  EXPECT_EQ(report["classification_counts"], (Json{{"native", 2}, {"scanned", 0}, {"mixed", 0}}));
  EXPECT_EQ(report["painted_occurrences"], 1);
  EXPECT_EQ(report["pixel_coverage"]["status"], "completed");
  EXPECT_EQ(report["pixel_coverage"]["rendered_boxes_failed"], 0);
  EXPECT_EQ(report["pixel_coverage"]["missing_expected_parts"], 0);
  // Without a scan there are no alerts to examine: the evidence is not_verified with zero counts,
  // which is distinct from failed.
  EXPECT_EQ(report["residual_evidence"], (Json{{"status", "not_verified"}, {"raw_alerts", 0},
                                               {"remaining_alerts", 0},
                                               {"verified_paint_artifacts", 0}}));
  EXPECT_EQ(report["residual_pages"], Json::array());
}

TEST(VerifyExportFiles, PaintWithoutBoxesProvesNothing) {
  IdentityExport e;
  std::vector<PaintOutcome> outcomes = e.summary.outcomes;
  // The status still says painted. Zero boxes alone make the occurrence unresolved and bring
  // NOT_PAINTED.
  outcomes[0].box_count = 0;
  const Json report = verify_export(e.source, e.output, e.selected, outcomes, e.quick());
  EXPECT_EQ(report["reasons"], names({R::NOT_PAINTED, R::RESIDUAL_SKIPPED}));
  EXPECT_EQ(report["unresolved_occurrences"], 1);
  // Findings count pages from 0 and the report from 1, so the finding on page 0 is listed under
  // page 1.
  EXPECT_EQ(report["issues"], Json::array({Json{{"page", 1}, {"category", "AFM"}, {"count", 1}}}));
}

// Text that never shows may be left unpainted, but that claim holds only when the source is proved
// to be the analysed one.
TEST(VerifyExportFiles, ClippedTextNeedsNoPaintOnlyAgainstTheSourceVersion) {
  IdentityExport e("ΚΡΥΦΟΣ", FindingType::NAME);
  ASSERT_EQ(e.summary.outcomes.size(), 1u);
  ASSERT_EQ(e.summary.outcomes[0].status, PaintStatus::non_rendering);
  // The analysis marks the clipped text as it is.
  const std::vector<Finding> selected = {e.summary.outcomes[0].finding};
  ASSERT_EQ(selected[0].visibility, Visibility::NON_RENDERING);

  // With the version given, the occurrence is counted as non-rendering: 1 there, 0 painted, and no
  // NOT_PAINTED.
  const Json bound = verify_export(e.source, e.output, selected, e.summary.outcomes, e.quick());
  EXPECT_EQ(bound["reasons"], names({R::RESIDUAL_SKIPPED}));
  EXPECT_EQ(bound["non_rendering_occurrences"], 1);
  EXPECT_EQ(bound["painted_occurrences"], 0);

  VerifyExportOptions unbound = e.quick();
  // The same outcomes without a version: the count of non-rendering occurrences drops to 0, and
  // the occurrence now lacks its paint.
  unbound.source_version.reset();
  const Json report = verify_export(e.source, e.output, selected, e.summary.outcomes, unbound);
  EXPECT_EQ(report["reasons"], names({R::NOT_PAINTED, R::SOURCE_UNVERIFIED, R::RESIDUAL_SKIPPED}));
  EXPECT_EQ(report["non_rendering_occurrences"], 0);
  EXPECT_EQ(report["source_version_status"], "not_verified");
}

TEST(VerifyExportFiles, AnOutputWithAPageMoreFailsTheHiddenDataCheck) {
  IdentityExport e;  // two pages written
  // One page against the two of the output. The version is taken from this file below, so that no
  // reason about the source version mixes in.
  const fs::path one_page = fixtures::greek_native_pdf(e.dir / "μία.pdf");
  VerifyExportOptions options = e.quick();
  options.source_version = document_version(one_page);
  const Json report = verify_export(one_page, e.output, std::vector<Finding>{}, {}, options);
  EXPECT_EQ(report["reasons"], names({R::HIDDEN_DATA, R::RESIDUAL_SKIPPED}));
  EXPECT_EQ(report["hidden_data_sanitization_status"], "failed");
  // The pages counted are those of the output, while no page gets classified once the page counts
  // disagree.
  EXPECT_EQ(report["page_count"], 2);
  EXPECT_EQ(report["classification_counts"], (Json{{"native", 0}, {"scanned", 0}, {"mixed", 0}}));
}

TEST(VerifyExportFiles, UnreadableImageResourcesKeepTheEarlierClassCounts) {
  fixtures::TestDigestKey key;
  fixtures::TempDir dir;
  fixtures::FixtureDoc doc;
  const int image = doc.add_grey_image(20, 20, 128);
  fixtures::PageSpec first;  // native text beside an image
  first.content = doc.text(72, 700, 12, "Βεβαίωση αποδοχών του φορολογικού έτους") +
                  "q 100 0 0 100 300 300 cm /Im0 Do Q\n";
  first.extra_resources = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
  doc.add_page(first);
  fixtures::PageSpec second;  // plain native text
  second.content = doc.text(72, 700, 12, "Δεύτερη σελίδα της βεβαίωσης αποδοχών");
  doc.add_page(second);
  fixtures::PageSpec third;  // resources that cannot be read for images
  third.content = doc.text(72, 700, 12, "Τρίτη σελίδα της βεβαίωσης αποδοχών");
  // An array where a dictionary of images belongs, which makes the resources of this page
  // unreadable.
  third.extra_resources = "/XObject [1 2]";
  doc.add_page(third);
  const fs::path source = dir / "βεβαίωση.pdf";
  doc.save(source);
  const VezizeionSummary summary = vezize_confirmed_findings(source, dir / "out.pdf");

  VerifyExportOptions options;
  options.source_version = document_version(source);
  options.augmentation_status = "completed";
  options.residual = ResidualScanSkipped{};
  const Json report =
      verify_export(source, summary.output_path, std::vector<Finding>{}, {}, options);
  EXPECT_EQ(report["reasons"], names({R::HIDDEN_DATA, R::RESIDUAL_SKIPPED}));
  EXPECT_EQ(report["page_count"], 3);
  // Page one has text and an image and is mixed, page two is native, page three fails: 1 + 1 are
  // kept out of the 3 pages counted.
  EXPECT_EQ(report["classification_counts"], (Json{{"native", 1}, {"scanned", 0}, {"mixed", 1}}));
}

TEST(VerifyExportFiles, AChangedSourceIsNotAdjudicated) {
  IdentityExport e;
  // Taken from the output, which stays unchanged; only the source is altered next.
  const std::string output_version = document_version(e.output);
  // A trailing comment is enough to change the bytes, so e.version no longer matches the file.
  fixtures::write_file(e.source, fixtures::read_file(e.source) + "\n%changed\n");
  ResidualFinding hit;
  hit.page_number = 0;
  hit.text = std::string(fixtures::kIban);
  hit.label = "IBAN";
  hit.bbox_parts = {BBox{72, 200, 300, 212}};
  struct Case {
    const char* name;
    std::string bound_to;
    std::vector<const char*> reasons;
  };
  // The source reason appears in both rows. OUTPUT_CHANGED joins only when the scan was bound to a
  // version other than that of the output on disk.
  const std::vector<Case> cases = {
      {"scan bound to the output", output_version, {R::SOURCE_VERSION, R::RESIDUAL_ALERTS}},
      {"scan bound to other bytes", std::string(64, 'f'),
       {R::SOURCE_VERSION, R::OUTPUT_CHANGED, R::RESIDUAL_ALERTS}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VerifyExportOptions options = e.quick();
    options.residual = ResidualScanResult{false, {hit}, c.bound_to};
    const Json report = verify_export(e.source, e.output, e.selected, e.summary.outcomes, options);
    EXPECT_EQ(report["reasons"], names(c.reasons));
    EXPECT_EQ(report["source_version_status"], "failed");
    EXPECT_EQ(report["residual_scan_status"], "detected");
    // The evidence is left not_verified when the source has changed, so the alert cannot be
    // cleared and remains the 1 unresolved in the summary.
    EXPECT_EQ(report["residual_evidence"]["status"], "not_verified");
    EXPECT_EQ(report["residual_pages"], Json::array({Json{{"page", 1}, {"count", 1}}}));
    EXPECT_EQ(report["residual_review_summary"]["unresolved"], 1);
    EXPECT_EQ(report["product_preflight_status"], "FAIL");
  }
}

// Adds the switches in the order of the table, under the names the golden file uses.
Json verification_options(const DetectionOptions& options) {
  Json map = Json::object();
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) map[std::string(name)] = options.*field;
  return map;
}

// The safety report of a quick export as the export flow stores it, byte for
// byte; the source version, a digest of generated bytes, stands in the
// golden text as {source_version}.
TEST(VerifyExportFiles, AQuickExportsReportIsWrittenByteForByte) {
  // Fixes the time for verify_export, whose report is compared byte for byte. The earlier clock is
  // put back before the report is written.
  const record_stamps::Clock previous = record_stamps::install_clock([] {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1767312000) +
                                                 std::chrono::microseconds(123456));
  });
  IdentityExport e;
  Json report = verify_export(e.source, e.output, e.selected, e.summary.outcomes, e.quick());
  record_stamps::install_clock(previous);
  report["export_mode"] = "quick";
  report["verification_options"] = verification_options(DetectionOptions{});
  const fs::path written = write_safety_report(e.output, report);
  EXPECT_EQ(written, e.dir / "ταυτότητα_vezizeed.safety.json");

  std::string golden = fixtures::read_file(fs::path(QUORVEL_SOURCE_DIR) / "tests" / "report" /
                                           "golden" / "quick_export.safety.json");
  // The placeholder is 16 characters long, braces included. Each pass replaces one occurrence, and
  // the loop ends when none is left.
  for (std::size_t at; (at = golden.find("{source_version}")) != std::string::npos;)
    golden.replace(at, 16, e.version);
  const std::string text = fixtures::read_file(written);
  EXPECT_EQ(text, golden);

  // ASCII only, and the Greek names read back as they were.
  EXPECT_TRUE(std::all_of(text.begin(), text.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  // Parsing must give back an equal report, so the ASCII escapes lose nothing.
  const Json back = json_text::parse_text(text);
  EXPECT_EQ(back, report);
  EXPECT_EQ(back["input_filename"], "ταυτότητα.pdf");
  EXPECT_EQ(back["output_filename"], "ταυτότητα_vezizeed.pdf");
}

}  // namespace
