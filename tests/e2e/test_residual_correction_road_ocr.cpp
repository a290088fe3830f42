// A real export of the generated bank statement whose IBAN was left
// unchecked, verified with the real OCR scan into a report with an alert at
// the IBAN, reviewed to completion with the IBAN marked as still visible,
// corrected with one box over it, accepted by the completed run and verified
// again: nothing remains at the IBAN, and the previous output and its report
// never change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "base/install_secret.h"
#include "base/json_text.h"
#include "flow/document_export.h"
#include "flow/main_window_model.h"
#include "flow/output_state.h"
#include "flow/residual_correction_context.h"
#include "flow/residual_correction_export.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "residual/residual_correction.h"
#include "residual/residual_review.h"
#include "residual/safety_report_file.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/road_checks.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using fixtures::CorpusKind;
using fixtures::CorpusValue;
using fixtures::CorpusVariant;
using output_state::OutputRun;

using fixtures::intersects;

// The statement exported with every value but `left` painted, verified in
// full with the real scan, as the main window leaves it.
struct ExportedStatement {
  explicit ExportedStatement(std::vector<FindingType> left) : file({CorpusKind::bank_statement, CorpusVariant::native}) {
    install_analysis_services();
    const std::string version = document_version(file.pdf);
    std::vector<Finding> findings;
    std::vector<bool> checked;
    for (const CorpusValue& v : file.document.values) {
      Finding f = fixtures::located_value(file.document, v, v.text);
      f.source_version = version;
      const bool leave = std::find(left.begin(), left.end(), v.type) != left.end() &&
                         std::none_of(kept.begin(), kept.end(), [&](const Finding& k) { return k.type == v.type; });
      if (leave) kept.push_back(f);
      checked.push_back(!leave);
      findings.push_back(std::move(f));
    }
    review.emplace(file.pdf, findings, checked, version, fixtures::main_window_options());
    review->augmentation_status = "completed";
    const FileVezizeionResult exported = run_confirmed_vezizeion(
        *review, fixtures::main_window_options(), NameTargets{}, {}, file.dir / "statement_vezizeed.pdf");
    EXPECT_TRUE(exported.succeeded()) << exported.error.value_or("");
    output = *exported.output_path;
    const FileVezizeionResult verified = output_state::check_existing_output(
        *review, exported, document_version(output), default_output_scan());
    run = std::make_shared<const OutputRun>(output_state::completed_run(
        std::vector<FileReview>{*review}, std::vector<FileVezizeionResult>{verified}, AnalysisInputs{},
        std::vector<FileReview>{*review}));
  }
  // The id of the alert over the value `left` of `type`.
  std::string alert_at(const Json& report, FindingType type) const {
    const auto value = std::find_if(kept.begin(), kept.end(), [&](const Finding& f) { return f.type == type; });
    for (const ReportJson* alert : review_alerts(report["residual_review"])) {
      if ((*alert)["page"] != value->page_number + 1) continue;
      for (const Json& part : (*alert)["bbox_parts"]) {
        if (intersects(part, value->rectangles().at(0))) return (*alert)["id"];
      }
    }
    return "";
  }
  std::vector<CorrectionLink> chain() const { return {{run, nullptr}}; }

  fixtures::CorpusFile file;
  std::vector<Finding> kept;  // the values left unpainted, one per type
  std::optional<FileReview> review;
  fs::path output;
  std::shared_ptr<const OutputRun> run;
};

using fixtures::box_over_alert;

const Json& alert_of(const Json& report, const std::string& id) {
  for (const ReportJson* alert : review_alerts(report["residual_review"])) {
    if ((*alert)["id"] == id) return *alert;
  }
  throw std::runtime_error("no such alert");
}

class CorrectionRoad : public ::testing::Test {
 protected:
  void SetUp() override { previous_key_ = install_secret::set_digest_key_for_testing("correction road key"); }
  void TearDown() override { install_secret::set_digest_key_for_testing(previous_key_); }
  std::optional<std::string> previous_key_;
};

TEST_F(CorrectionRoad, AnIbanLeftVisibleIsCorrectedAndVerified) {
  ExportedStatement s({FindingType::IBAN});
  const Json exported_report = load_review(s.output);
  const std::string iban_id = s.alert_at(exported_report, FindingType::IBAN);
  ASSERT_FALSE(iban_id.empty());
  EXPECT_EQ(dispositions(exported_report["residual_review"]).at(iban_id), "unresolved");

  // Every alert visited, the IBAN marked as still visible, the review finalized.
  ReviewSession session(s.output);
  for (const ReportJson* alert : session.alerts()) session.visit((*alert)["id"]);
  session.decide(iban_id, "confirmed_residual");
  const Json reviewed = session.finalize();
  const std::string output_bytes = fixtures::read_file(s.output);
  const std::string report_bytes = fixtures::read_file(safety_report_path(s.output));

  const std::optional<SourceContext> context = source_context_for(s.chain(), s.output, reviewed);
  ASSERT_TRUE(context);
  visual_review::VisualReviewResult drawn;
  drawn.confirmed = true;
  const ManualBox box = box_over_alert(alert_of(reviewed, iban_id));
  drawn.manual_additions = {box};
  const FileVezizeionResult done = export_correction(s.output, reviewed, drawn, *context);

  const Json& report = *done.preflight;
  EXPECT_EQ(report["export_mode"], "full");
  EXPECT_EQ(report["manual_correction"]["full_verification_deferred"], false);
  EXPECT_EQ(report["manual_correction"]["status"], "corrected") << report.dump(1);
  EXPECT_EQ(fixtures::read_file(s.output), output_bytes);
  EXPECT_EQ(fixtures::read_file(safety_report_path(s.output)), report_bytes);
  // No ink of the IBAN is left: its glyph boxes are dark in the new file.
  const Finding& iban = s.kept[0];
  const double k = 200.0 / 72;
  const Image page = pdf::Document::open(*done.output_path).load_page(iban.page_number).render(200);
  for (const BBox& part : iban.rectangles()) {
    EXPECT_LE(fixtures::brightest_inside(page, {part.x0 * k, part.y0 * k, part.x1 * k, part.y1 * k}, 0), 64);
  }
  // The lineage.
  const Json& review = report["residual_review"];
  EXPECT_EQ(review["schema"], 2);
  EXPECT_EQ(review["history"].back(), reviewed["residual_review"]);
  const std::string carried = report["manual_correction"]["occurrence_mapping"][iban_id];
  EXPECT_EQ(dispositions(review).at(carried), "corrected");

  // The completed run accepts the correction, and a final verification of
  // the corrected output finds nothing at the IBAN.
  const OutputRun advanced = s.run->advance_correction(s.output, done);
  const auto advanced_run = std::make_shared<const OutputRun>(advanced);
  ReviewSession corrected(*done.output_path);
  const std::vector<CorrectionLink> advanced_chain = {{advanced_run, nullptr}};
  const std::optional<SourceContext> next =
      source_context_for(advanced_chain, *done.output_path, corrected.report());
  ASSERT_TRUE(next);
  const FileVezizeionResult final_check = verify_review_output(corrected, *next);
  const Json& last = *final_check.preflight;
  EXPECT_EQ(last["preflight_status"], "PASS") << last.dump(1);
  for (const Json& reason : last["reasons"]) EXPECT_NE(reason, UNRESOLVED_RESIDUAL_REASON);
  for (const ReportJson* alert : review_alerts(last["residual_review"])) {
    if ((*alert).contains("correction_origin")) continue;
    for (const Json& part : (*alert)["bbox_parts"]) EXPECT_FALSE(intersects(part, iban.rectangles().at(0)));
  }
}

TEST_F(CorrectionRoad, AnotherValueLeftUndecidedGivesATargetedReport) {
  // The statement's phone sits on its turned second page, where the scan
  // finds no alert; its first transaction date is left in its place.
  ExportedStatement s({FindingType::IBAN, FindingType::DATE});
  const Json exported_report = load_review(s.output);
  const std::string iban_id = s.alert_at(exported_report, FindingType::IBAN);
  const std::string date_id = s.alert_at(exported_report, FindingType::DATE);
  ASSERT_FALSE(iban_id.empty());
  ASSERT_FALSE(date_id.empty());
  ReviewSession session(s.output);
  session.visit(iban_id);
  session.decide(iban_id, "confirmed_residual");
  const Json reviewed = session.report();
  const std::optional<SourceContext> context = source_context_for(s.chain(), s.output, reviewed);
  ASSERT_TRUE(context);
  visual_review::VisualReviewResult drawn;
  drawn.confirmed = true;
  drawn.manual_additions = {box_over_alert(alert_of(reviewed, iban_id))};
  const FileVezizeionResult done = export_correction(s.output, reviewed, drawn, *context);
  const Json& report = *done.preflight;
  EXPECT_EQ(report["preflight_status"], "WARNING");
  EXPECT_EQ(report["manual_correction"]["full_verification_deferred"], true);
  EXPECT_EQ(report["manual_correction"]["status"], "corrected");
  const Json& mapping = report["manual_correction"]["occurrence_mapping"];
  EXPECT_EQ(dispositions(report["residual_review"]).at(mapping[date_id]), "unresolved");

  // A box 10 px short of the IBAN: a coverage failure, an attempt record and
  // no new file.
  const std::size_t files = std::distance(fs::directory_iterator(s.file.dir.path()), {});
  drawn.manual_additions = {box_over_alert(alert_of(reviewed, iban_id), 10)};
  try {
    export_correction(s.output, reviewed, drawn, *context);
    ADD_FAILURE();
  } catch (const CorrectionFailure& failure) {
    EXPECT_EQ(failure.stage(), "coverage");
    EXPECT_EQ(failure.remaining(), std::vector<std::string>{iban_id});
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(s.file.dir.path()), {}), static_cast<long>(files));
  const Json after = load_review(s.output);
  ASSERT_EQ(after["correction_attempts"].size(), 1u);
  EXPECT_EQ(after["correction_attempts"][0]["stage"], "coverage");
}

}  // namespace
}  // namespace quorvel
