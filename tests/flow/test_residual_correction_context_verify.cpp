// The final verification of a reviewed output: a new scan of the existing
// bytes from the exact plan, written with the review's decisions only when
// the saved review is still the one the scan started from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "base/json_text.h"
#include "flow/residual_correction_context.h"
#include "pdf/source_version.h"
#include "residual/safety_report_file.h"
#include "support/correction_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const BBox kBox{150.0, 300.0, 260.0, 312.0};

// The tests replace the real scanner with a stub that counts its calls, so they can tell a refusal
// before the scan from one after it.
class ReviewOutputVerify : public ::testing::Test {
 protected:
  // A scan of the output that finds one hit at the fixture's alert and runs
  // `during` first.
  output_state::OutputScan scan(std::function<void()> during = {}) {
    // The callable keeps a pointer to the fixture and its own copy of during, so it must not
    // outlive the test.
    return [this, during](const fs::path& output, std::span<const Finding>,
                          const std::function<bool(int)>& confirm,
                          const std::function<void(int, int)>&,
                          const std::optional<DetectionOptions>&,
                          std::span<const PaintOutcome>) -> ResidualScanOutcome {
      ++scans_;
      EXPECT_TRUE(confirm(40));
      // Runs before the output's version is read below. When during rewrites the output, the
      // result therefore carries the version of the new bytes.
      if (during) during();
      ResidualFinding hit;
      hit.page_number = 0;
      hit.text = "GR16 0110 1250 0000 0001 2300 695";
      hit.label = "IBAN";
      // The same box the fixture output was built with, so the hit lands on the alert that is
      // already in the report.
      hit.bbox_parts = {kBox};
      hit.extraction = Extraction::NATIVE;
      ResidualScanResult result;
      result.clean = false;
      result.findings = {hit};
      result.output_version = document_version(output);
      return result;
    };
  }
  std::string report_bytes() const { return fixtures::read_file(safety_report_path(out_.output)); }

  fixtures::CorrectionOutput out_{{{0, {kBox}}}};
  int scans_ = 0;
};

TEST_F(ReviewOutputVerify, APlanForAnotherOutputOrSourceIsRefusedBeforeAnyScan) {
  const ReviewSession session(out_.output);
  const std::string before = report_bytes();
  // Each of the three plans differs from the valid one in a single field: another output path, no
  // output path, or another source version. All are refused with the same message.
  SourceContext elsewhere{out_.review, out_.result};
  elsewhere.result.output_path = out_.dir / "other.pdf";
  SourceContext no_output{out_.review, out_.result};
  no_output.result.output_path.reset();
  SourceContext other_source{out_.review, out_.result};
  other_source.review.source_version = std::string(64, 'd');
  for (const SourceContext* plan : {&elsewhere, &no_output, &other_source}) {
    try {
      verify_review_output(session, *plan, scan());
      ADD_FAILURE();
    } catch (const ValueError& e) {
      EXPECT_STREQ(e.what(), VERIFICATION_PLAN_MISMATCH);
    }
  }
  // The refusal must come before the scanner is called and must leave the report byte for byte as
  // it was.
  EXPECT_EQ(scans_, 0);
  EXPECT_EQ(report_bytes(), before);
}

TEST_F(ReviewOutputVerify, ChangedCategoriesGiveAWrittenFailureReport) {
  DetectionOptions other;
  // Flipping one category relative to the plan guarantees a mismatch whatever the fixture's
  // default is. This needs analysis_options to be set.
  other.iban = !out_.review.analysis_options->iban;
  out_.report["verification_options"] = output_state::verification_options_map(other);
  out_.report["kept_key"] = "kept";
  // The session is given only a path, so the edited report has to be on disk before it is opened.
  out_.save();
  const ReviewSession session(out_.output);
  const FileVezizeionResult verified =
      verify_review_output(session, {out_.review, out_.result}, scan());
  // Differing categories are settled without a scan, yet unlike a wrong plan they do not throw: a
  // failure report is written and also returned as the preflight.
  EXPECT_EQ(scans_, 0);
  const Json written = json_text::parse_text(report_bytes());
  EXPECT_EQ(*verified.preflight, written);
  EXPECT_EQ(written["verification_error"], true);
  EXPECT_EQ(written["preflight_status"], "FAIL");
  EXPECT_EQ(written["product_preflight_status"], "FAIL");
  EXPECT_EQ(written["export_mode"], "full");
  // Keys the verification does not set itself, and the saved review, are carried over into the
  // failure report.
  EXPECT_EQ(written["kept_key"], "kept");
  EXPECT_EQ(written["residual_review"], out_.report["residual_review"]);
  EXPECT_EQ(verified.output_path, out_.output);
}

TEST_F(ReviewOutputVerify, ADecisionSavedDuringTheScanStopsTheWrite) {
  ReviewSession session(out_.output);
  const std::string id = out_.id(0);
  try {
    // The decision is saved through the same session while its verification is still running, so
    // the saved review no longer matches the one the scan began with.
    verify_review_output(session, {out_.review, out_.result}, scan([&] {
                           session.visit(id);
                           session.decide(id, "confirmed_residual");
                         }));
    ADD_FAILURE();
  } catch (const ValueError& e) {
    EXPECT_STREQ(e.what(), REVIEW_CHANGED_DURING_VERIFICATION);
  }
  EXPECT_EQ(scans_, 1);
  const Json written = json_text::parse_text(report_bytes());
  // The decision made in the meantime survives on disk. export_mode, which a written verification
  // adds, is absent, and the raw alerts are unchanged, so nothing from the scan reached the
  // report.
  EXPECT_EQ(dispositions(written["residual_review"]).at(id), "confirmed_residual");
  EXPECT_FALSE(written.contains("export_mode"));
  EXPECT_EQ(written["residual_review"]["raw_alerts"], out_.report["residual_review"]["raw_alerts"]);
}

TEST_F(ReviewOutputVerify, AnOutputReplacedDuringTheScanWritesNothing) {
  const ReviewSession session(out_.output);
  const std::string before = report_bytes();
  const std::string bytes = fixtures::read_file(out_.output);
  EXPECT_THROW(verify_review_output(session, {out_.review, out_.result},
                                    scan([&] { fixtures::write_file(out_.output, bytes + "\n"); })),
               SourceChangedError);
  EXPECT_EQ(report_bytes(), before);
}

TEST_F(ReviewOutputVerify, AConfirmedAlertStaysConfirmedWhenTheScanFindsItAgain) {
  {
    // The inner scope ends this session before the next one opens, so the second session starts
    // from the report that the first verification wrote.
    const ReviewSession first(out_.output);
    const FileVezizeionResult verified = verify_review_output(first, {out_.review, out_.result}, scan());
    EXPECT_EQ((*verified.preflight)["export_mode"], "full");
    EXPECT_FALSE(verified.preflight->contains("verification_error"));
  }
  ReviewSession session(out_.output);
  // An ASSERT, because the next line indexes the first alert.
  ASSERT_EQ(session.alerts().size(), 1u);
  const std::string id = (*session.alerts()[0])["id"];
  session.visit(id);
  session.decide(id, "confirmed_residual");
  const FileVezizeionResult again = verify_review_output(session, {out_.review, out_.result}, scan());
  EXPECT_EQ(scans_, 2);
  const Json written = json_text::parse_text(report_bytes());
  EXPECT_EQ(*again.preflight, written);
  // The second scan reports the same hit in the same box, so the alert keeps its id and its
  // decision. A confirmed residual also leaves the product status at FAIL.
  EXPECT_EQ(dispositions(written["residual_review"]).at(id), "confirmed_residual");
  EXPECT_EQ(written["product_preflight_status"], "FAIL");
}

}  // namespace
}  // namespace quorvel
