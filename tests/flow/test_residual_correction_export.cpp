// The correction export of a real statement export: the drawn boxes checked,
// covering, painted into a new file beside the previous one and proved dark;
// the targeted or full report, the page proof and the lineage; and every
// failure with its stage, its attempt record and what stays on disk.
#include "flow/residual_correction_export.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/image.h"
#include "base/json_text.h"
#include "base/record_stamps.h"
#include "flow/document_export.h"
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"
#include "residual/residual_correction.h"
#include "residual/safety_report_file.h"
#include "support/correction_fixtures.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using fixtures::CorrectionOutput;
using visual_review::VisualReviewResult;

// The tests put kFirst and kThird on page 0 and kSecond on page 1. The page given to box_over has
// to agree with that, since a box drawn on the other page covers nothing of the alert.
const BBox kFirst = fixtures::kFirstAlert;
const BBox kSecond = fixtures::kSecondAlert;
const BBox kThird = fixtures::kThirdAlert;
using fixtures::box_over;

// Sets the boxes and the flag and leaves the rest of the result at its defaults. A test that needs
// an unconfirmed result builds one here and clears the flag afterwards.
VisualReviewResult confirmed(std::vector<ManualBox> boxes) {
  VisualReviewResult result;
  result.manual_additions = std::move(boxes);
  result.confirmed = true;
  return result;
}

// The uuid seam: 32 hex digits from a counter.
std::function<std::string()> counted_uuids() {
  // The counter is shared because std::function copies its callable: copies of the services go on
  // counting instead of starting again. The first draw is 31 zeros and a 1, so the ten leading
  // digits used in a file name are all zero, and they stay zero for every later draw too. A second
  // correction finished in the same directory therefore needs other uuids.
  auto next = std::make_shared<int>(0);
  return [next] {
    // 32 digits and the terminating null.
    char text[33];
    std::snprintf(text, sizeof text, "%032x", ++*next);
    return std::string(text);
  };
}

// A text-layer IBAN hit that begins at the first alert's right edge.
ResidualFinding iban_touching_first_alert() {
  // The hit shares just the line x = kFirst.x1 with the alert and runs 20 points to its right, so
  // the common area is zero. It shows whether mere contact is enough to withhold the proof that
  // the box did its work.
  ResidualFinding touching;
  touching.page_number = 0;
  touching.text = "GR16 0110 1250";
  touching.label = "IBAN";
  touching.bbox_parts = {{kFirst.x1, kFirst.y0, kFirst.x1 + 20, kFirst.y1}};
  touching.extraction = Extraction::NATIVE;
  return touching;
}

// A full verification's scan that finds nothing, or `hits`.
output_state::OutputScan scan_finding(std::vector<ResidualFinding> hits = {}) {
  // The hits are captured by copy, so the scan outlives the argument it was made from. The version
  // is taken from the file the correction passes in, at the moment of the scan, so the result is
  // bound to the new output and not to the previous one.
  return [hits](const fs::path& output, std::span<const Finding>, const std::function<bool(int)>&,
                const std::function<void(int, int)>&,
                const std::optional<DetectionOptions>&,
                std::span<const PaintOutcome>) -> ResidualScanOutcome {
    ResidualScanResult result;
    result.findings = hits;
    result.clean = hits.empty();
    result.output_version = document_version(output);
    return result;
  };
}

class CorrectionExport : public ::testing::Test {
 protected:
  // Alerts 0 and 2 on page 0, alert 1 on page 1; alert 0 confirmed.
  CorrectionExport() { out_.decide(0, "confirmed_residual"); }

  // Fills in the counted uuids when a test brings none, which makes the corrected file's name
  // predictable. The services are taken by value, so that change never reaches the caller's object
  // and a second run with it starts a new counter.
  FileVezizeionResult run(const VisualReviewResult& result, CorrectionServices services = {}) {
    if (!services.uuid_hex) services.uuid_hex = counted_uuids();
    // The caller's own copy: a hook that saves a decision changes the file
    // and the fixture's report, never what the correction was handed.
    const Json held = out_.report;
    return export_correction(out_.output, held, result, {out_.review, out_.result}, services);
  }
  // The failure of a run that must fail.
  CorrectionFailure failure_of(const VisualReviewResult& result, CorrectionServices services = {}) {
    // Only a CorrectionFailure is taken as the expected end. Another exception type escapes and
    // fails the test, which proves that errors from the inner steps arrive wrapped with their
    // stage.
    try {
      run(result, std::move(services));
    } catch (const CorrectionFailure& f) {
      return f;
    }
    // ADD_FAILURE and not a fatal assertion, because those need a void function. The placeholder
    // returned next lets the caller's own checks run on.
    ADD_FAILURE() << "the correction did not fail";
    return CorrectionFailure("none");
  }
  // Reads the previous output's report from disk, not out_.report, since the records are written
  // to the file and the fixture's copy does not learn of them. A report without the key counts as
  // having no attempts.
  Json attempts() const {
    const Json report = json_text::parse_text(fixtures::read_file(safety_report_path(out_.output)));
    return report.contains("correction_attempts") ? report["correction_attempts"] : Json::array();
  }
  // The match is on the name and not on the extension, so the safety report of a corrected PDF is
  // found as well. An empty list thus proves that neither of the two was left behind.
  std::vector<fs::path> corrected_files() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(out_.dir.path())) {
      if (entry.path().filename().string().find("_corrected_") != std::string::npos) {
        files.push_back(entry.path());
      }
    }
    return files;
  }

  // Each entry is a page and the parts of one alert, and its place in the list is the index that
  // decide() and id() take. Being a member with an initializer, it is ready before the
  // constructor's body decides alert 0.
  CorrectionOutput out_{{{0, {kFirst}}, {1, {kSecond}}, {0, {kThird}}}};
};

// ---------------------------------------------------------------- success

TEST_F(CorrectionExport, ATargetedCorrectionPaintsReportsAndCarriesTheReview) {
  // Taken before the run, to prove afterwards that a successful correction leaves the previous PDF
  // and its report unchanged to the byte.
  const std::string output_bytes = fixtures::read_file(out_.output);
  const std::string report_bytes = fixtures::read_file(safety_report_path(out_.output));
  // The earlier counts are the base for the new ones: with one box drawn and painted, 2 selected
  // becomes 3 and 1 painted becomes 2.
  out_.result.preflight = Json{{"manual_selected", 2}, {"manual_painted", 1}};
  const FileVezizeionResult done = run(confirmed({box_over(kFirst, 0)}));

  ASSERT_TRUE(done.output_path);
  const fs::path corrected = *done.output_path;
  EXPECT_EQ(corrected.parent_path(), out_.output.parent_path());
  // The suffix is the first ten digits of the first counted uuid,
  // 00000000000000000000000000000001, which are all zeros.
  EXPECT_EQ(corrected.filename(), "statement_vezizeed_corrected_0000000000.pdf");
  EXPECT_EQ(fixtures::read_file(out_.output), output_bytes);
  EXPECT_EQ(fixtures::read_file(safety_report_path(out_.output)), report_bytes);
  const Json written = json_text::parse_text(fixtures::read_file(safety_report_path(corrected)));
  EXPECT_EQ(*done.preflight, written);
  EXPECT_EQ(done.input_path, out_.result.input_path);
  EXPECT_EQ(done.outcomes, out_.result.outcomes);

  EXPECT_EQ(written["export_mode"], "correction");
  // Alerts 1 and 2 are still undecided, so the residual scan is put off and the report stays at
  // WARNING even though the drawn box is proved dark.
  EXPECT_EQ(written["preflight_status"], "WARNING");
  EXPECT_EQ(written["residual_scan_status"], "skipped");
  EXPECT_EQ(written["hidden_data_sanitization_status"], "completed");
  EXPECT_EQ(written["manual_selected"], 3);
  EXPECT_EQ(written["manual_painted"], 2);
  const Json& block = written["manual_correction"];
  EXPECT_EQ(block["status"], "corrected");
  EXPECT_EQ(block["full_verification_deferred"], true);
  EXPECT_EQ(block["validation"], "targeted");
  EXPECT_EQ(block["occurrence_ids"], Json::array({out_.id(0)}));
  EXPECT_EQ(block["corrected_occurrence_ids"], Json::array({out_.id(0)}));
  EXPECT_EQ(block["parent_output_version"], document_version(out_.output));
  EXPECT_EQ(block["paint_coverage"]["rendered_boxes_covered"], 1);
  EXPECT_EQ(block["paint_coverage"], written["pixel_coverage"]);

  // The lineage: schema 2, the parent block last in the history, the
  // corrected alert carried with a "corrected" event, the others pending.
  const Json& review = written["residual_review"];
  EXPECT_EQ(review["schema"], 2);
  EXPECT_EQ(review["binding"]["output"], document_version(corrected));
  EXPECT_EQ(review["binding"]["source"], out_.review.source_version);
  // The whole earlier review block is kept as it was handed in, so the chain of outputs can be
  // followed back from the newest report.
  EXPECT_EQ(review["history"].back(), out_.report["residual_review"]);
  ASSERT_EQ(review["correction_carried_alerts"].size(), 3u);
  // The new report has ids of its own. An alert is therefore looked up through the mapping from
  // its old id to its new one, not by the id the fixture knows.
  const auto now = dispositions(review);
  const Json& mapping = block["occurrence_mapping"];
  EXPECT_EQ(now.at(mapping[out_.id(0)]), "corrected");
  EXPECT_EQ(now.at(mapping[out_.id(1)]), "unresolved");
  EXPECT_EQ(now.at(mapping[out_.id(2)]), "unresolved");
  // The two pending alerts are carried without an event, so the single event belongs to the
  // corrected one.
  ASSERT_EQ(review["events"].size(), 1u);
  EXPECT_EQ(review["events"][0]["operation"], "carry_manual_correction");

  // The new file: one raster per page, the same page sizes to the bit, the
  // box dark, and no text or hidden data.
  EXPECT_EQ(verify_sanitized(corrected), 2);
  // Compared with EXPECT_EQ on the doubles and not with a tolerance, so a size that went through
  // pixels and back with a rounding would show here.
  for (int i = 0; i < 2; ++i) {
    const pdf::Page before = pdf::Document::open(out_.output).load_page(i);
    const pdf::Page after = pdf::Document::open(corrected).load_page(i);
    EXPECT_EQ(before.width(), after.width()) << i;
    EXPECT_EQ(before.height(), after.height()) << i;
  }
  const Image page = pdf::Document::open(corrected).load_page(0).render(200);
  const ManualBox drawn = box_over(kFirst, 0);
  // One pixel is taken off every side, because the render may blend the edge of the paint with the
  // page beside it. Inside, a grey value of 64 still counts as dark and 65 as light.
  const Box area{drawn.ocr_box[0] + 1, drawn.ocr_box[1] + 1, drawn.ocr_box[2] - 1,
                 drawn.ocr_box[3] - 1};
  const Image grey = page.to_grey();
  int light = 0;
  for (int y = static_cast<int>(area.y0); y < static_cast<int>(area.y1); ++y) {
    for (int x = static_cast<int>(area.x0); x < static_cast<int>(area.x1); ++x) {
      if (grey.at(x, y) >= 65) ++light;
    }
  }
  EXPECT_EQ(light, 0);
  EXPECT_TRUE(out_.strays().size() == 2u);  // the new file and its report
}

TEST_F(CorrectionExport, TheTargetedReportMatchesItsGoldenText) {
  // Fixes the timestamps so that the report text can be compared byte for byte. install_clock
  // hands back the clock it replaces, which is put back right after the run so that later tests
  // see the usual time.
  const auto clock = record_stamps::install_clock(
      [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1798761600)); });
  out_.decide(2, "confirmed_residual");
  // The third alert's box comes before the first one's, so the order of the ids in the report
  // cannot simply be the order of the boxes.
  const FileVezizeionResult done = run(confirmed({box_over(kThird, 0), box_over(kFirst, 0, 3.5)}));
  record_stamps::install_clock(clock);
  std::string text = fixtures::read_file(safety_report_path(*done.output_path));
  // The versions depend on the exported bytes; the golden text names them.
  for (const auto& [value, name] :
       {std::pair{*out_.review.source_version, std::string("{source_version}")},
        std::pair{document_version(out_.output), std::string("{previous_version}")},
        std::pair{document_version(*done.output_path), std::string("{corrected_version}")}}) {
    // Replaces every occurrence, searching from the start each time. It ends because the
    // placeholder does not contain the value it stands in for.
    for (std::size_t at; (at = text.find(value)) != std::string::npos;) text.replace(at, value.size(), name);
  }
  // Ids are keyed digests of versions: compare them apart, by where they
  // come from, and leave their place in the golden text.
  const Json report = *done.preflight;
  // Both sides of the mapping are collected, since the text holds the old ids in the history and
  // the new ones in the carried alerts. The fixture's own three are added so that an alert absent
  // from the mapping would be replaced too.
  std::vector<std::string> ids;
  for (const auto& [old_id, new_id] : report["manual_correction"]["occurrence_mapping"].items()) {
    ids.push_back(old_id);
    ids.push_back(new_id.get<std::string>());
  }
  for (std::size_t i = 0; i < 3; ++i) ids.push_back(out_.id(i));
  for (const std::string& id : ids) {
    for (std::size_t at; (at = text.find(id)) != std::string::npos;) text.replace(at, id.size(), "{id}");
  }
  const fs::path golden = fs::path(QUORVEL_SOURCE_DIR) / "tests" / "report" / "golden" /
                          "correction_targeted.safety.json";
  EXPECT_EQ(text, fixtures::read_file(golden));
  // "occurrence_ids" keeps the alert order; the corrected ids are sorted.
  const Json& block = report["manual_correction"];
  EXPECT_EQ(block["occurrence_ids"], Json::array({out_.id(0), out_.id(2)}));
  // The ids are digests, so their string order need not follow the alert order. The expectation is
  // sorted here instead of being written down in a fixed order.
  std::vector<std::string> sorted = {out_.id(0), out_.id(2)};
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(block["corrected_occurrence_ids"], Json(sorted));
}

TEST_F(CorrectionExport, AFullVerificationFollowsWhenEveryAlertIsDecided) {
  // With alerts 1 and 2 acknowledged and alert 0 under the box, no alert is left undecided, which
  // is what turns the targeted check into a full verification. The empty scan stands in for the
  // real one.
  out_.decide(1, "acknowledged_false_alarm");
  out_.decide(2, "acknowledged_false_alarm");
  CorrectionServices services;
  services.scan = scan_finding();
  const FileVezizeionResult done = run(confirmed({box_over(kFirst, 0)}), services);
  const Json& report = *done.preflight;
  EXPECT_EQ(report["export_mode"], "full");
  EXPECT_EQ(report["manual_correction"]["full_verification_deferred"], false);
  EXPECT_EQ(report["preflight_status"], "PASS") << report.dump(1);
  EXPECT_EQ(report["manual_correction"]["status"], "corrected");
  // The carry table: a corrected alert with "corrected", an acknowledged one
  // with its own disposition; nothing is left pending.
  const Json& mapping = report["manual_correction"]["occurrence_mapping"];
  const auto now = dispositions(report["residual_review"]);
  EXPECT_EQ(now.at(mapping[out_.id(0)]), "corrected");
  EXPECT_EQ(now.at(mapping[out_.id(1)]), "acknowledged_false_alarm");
  EXPECT_EQ(now.at(mapping[out_.id(2)]), "acknowledged_false_alarm");
  // One event for the corrected alert and one for each acknowledged one. In the targeted run the
  // undecided alerts added none.
  EXPECT_EQ(report["residual_review"]["events"].size(), 3u);
}

TEST_F(CorrectionExport, AnAlertClearedAutomaticallyIsNotCarried) {
  // The change is made in memory and then saved, so that the file and the report handed to the
  // correction still agree. Of three alerts, two are then carried: the cleared one has no new id
  // at all.
  out_.report["residual_review"]["raw_alerts"][1]["automatic_disposition"] = "auto_cleared";
  out_.save();
  const FileVezizeionResult done = run(confirmed({box_over(kFirst, 0)}));
  const Json& mapping = (*done.preflight)["manual_correction"]["occurrence_mapping"];
  EXPECT_FALSE(mapping.contains(out_.id(1)));
  EXPECT_TRUE(mapping.contains(out_.id(2)));
  EXPECT_EQ((*done.preflight)["residual_review"]["correction_carried_alerts"].size(), 2u);
}

TEST_F(CorrectionExport, APendingHitTouchingTheBoxLeavesTheCorrectionPending) {
  out_.decide(1, "acknowledged_false_alarm");
  out_.decide(2, "acknowledged_false_alarm");
  CorrectionServices services;
  // The box over the first alert is painted and the scan did run, yet a hit on its border means
  // that something next to it is still readable. The alert is then not counted as corrected.
  services.scan = scan_finding({iban_touching_first_alert()});
  const FileVezizeionResult done = run(confirmed({box_over(kFirst, 0)}), services);
  const Json& block = (*done.preflight)["manual_correction"];
  EXPECT_EQ(block["corrected_occurrence_ids"], Json::array());
  EXPECT_EQ(block["status"], "applied_verification_pending");
  // False shows that the pending status comes from the hit and not from a scan that was put off.
  EXPECT_EQ(block["full_verification_deferred"], false);
}

TEST_F(CorrectionExport, OneOfTwoMarkedAlertsVerifiedLeavesTheCorrectionPending) {
  out_.decide(1, "acknowledged_false_alarm");
  out_.decide(2, "confirmed_residual");
  // The scan finds a hit touching the first alert's box only: the third is
  // proved covered, the first is not.
  CorrectionServices services;
  services.scan = scan_finding({iban_touching_first_alert()});
  const FileVezizeionResult done =
      run(confirmed({box_over(kFirst, 0), box_over(kThird, 0)}), services);
  const Json& block = (*done.preflight)["manual_correction"];
  EXPECT_EQ(block["full_verification_deferred"], false);
  // Both marked alerts stay listed as the subject of the correction, while the corrected list
  // holds the proved part of them. The status needs the two lists to hold the same alerts, so one
  // of two is not enough.
  EXPECT_EQ(block["occurrence_ids"], Json::array({out_.id(0), out_.id(2)}));
  EXPECT_EQ(block["corrected_occurrence_ids"], Json::array({out_.id(2)}));
  EXPECT_EQ(block["status"], "applied_verification_pending");
}

TEST_F(CorrectionExport, AFailedFullVerificationRebindsAnEmptyReview) {
  out_.decide(1, "acknowledged_false_alarm");
  out_.decide(2, "acknowledged_false_alarm");
  CorrectionServices services;
  // The scan fails after the paint has been proved, so the correction still returns its file, and
  // the failure shows in the report as an error with verdict FAIL instead of as a
  // CorrectionFailure.
  services.scan = [](const fs::path&, std::span<const Finding>, const std::function<bool(int)>&,
                     const std::function<void(int, int)>&,
                     const std::optional<DetectionOptions>&,
                std::span<const PaintOutcome>) -> ResidualScanOutcome {
    throw std::runtime_error("scan failed");
  };
  // Gives the earlier result a review with alerts in it. The report of the failed scan must not
  // repeat that block: it has to be bound to the new file and hold no alerts.
  out_.result.preflight = out_.report;
  const FileVezizeionResult done = run(confirmed({box_over(kFirst, 0)}), services);
  const Json& report = *done.preflight;
  EXPECT_EQ(report["verification_error"], true);
  EXPECT_EQ(report["preflight_status"], "FAIL");
  EXPECT_EQ(report["manual_correction"]["status"], "applied_verification_pending");
  EXPECT_EQ(report["manual_correction"]["corrected_occurrence_ids"], Json::array());
  EXPECT_EQ(report["residual_review"]["binding"]["output"], document_version(*done.output_path));
  EXPECT_EQ(report["residual_review"]["raw_alerts"], Json::array());
}

// Two pages of `w` x `h` points, the first on a box whose corner is
// (100, 100), the second shown turned by /Rotate 90.
std::string odd_pages_pdf(double w, double h) {
  // The text of the first page is placed at (172, 800), which is (72, 700) measured from the
  // shifted corner, so both pages show their line at the same distance from their origin.
  fixtures::FixtureDoc doc;
  fixtures::PageSpec first;
  first.media_box = {100, 100, 100 + w, 100 + h};
  first.content = doc.latin(172, 800, 12, "FIRST PAGE");
  doc.add_page(first);
  fixtures::PageSpec second;
  second.media_box = {0, 0, w, h};
  second.rotate = 90;
  second.content = doc.latin(72, 700, 12, "SECOND PAGE");
  doc.add_page(second);
  fixtures::TempDir dir;
  doc.save(dir / "odd.pdf");
  // The bytes are read while the local directory still exists. The caller gets the content and not
  // a path into it.
  return fixtures::read_file(dir / "odd.pdf");
}

TEST(CorrectionExportGeometry, AnOddPageSizeSurvivesTheCorrection) {
  fixtures::CorrectionOutput out({{0, {kFirst}}, {1, {kSecond}}}, odd_pages_pdf(595.2756, 841.8898));
  out.decide(0, "confirmed_residual");
  // The second alert lies on the turned page, so a correction that ignored the rotation would
  // paint beside it and fail. One box on each page also makes both of them pass through painting.
  out.decide(1, "confirmed_residual");
  CorrectionServices services;
  services.uuid_hex = counted_uuids();
  const FileVezizeionResult done = export_correction(
      out.output, out.report, confirmed({box_over(kFirst, 0), box_over(kSecond, 1)}),
      {out.review, out.result}, services);
  ASSERT_TRUE(done.output_path);
  EXPECT_EQ(verify_sanitized(*done.output_path), 2);
  for (int i = 0; i < 2; ++i) {
    const pdf::Page before = pdf::Document::open(out.output).load_page(i);
    const pdf::Page after = pdf::Document::open(*done.output_path).load_page(i);
    EXPECT_EQ(before.width(), after.width()) << i;
    EXPECT_EQ(before.height(), after.height()) << i;
    // The page that came in with /Rotate 90 must end with rotation 0 and an unchanged size, so the
    // turn has to be part of the page image itself.
    EXPECT_EQ(after.rotation(), 0) << i;
  }
}

TEST(CorrectionExportGeometry, ABoxClampedAtThePageEdgeIsAccepted) {
  // At 200 DPI the page review clamps a box dragged past the edge at
  // width x 200 / 72; for this near-A4 size that extent divided back by
  // 200 / 72 lies above the width on both axes, so the box is checked in
  // paint pixels.
  fixtures::CorrectionOutput out({{0, {kFirst}}}, odd_pages_pdf(595.22, 841.91));
  const auto [w, h] = out.page_size(0);
  const double right = w * 200 / 72;
  const double bottom = h * 200 / 72;
  // These two lines guard the premise. Multiplying by 200 and dividing by 72 rounds differently
  // from dividing by 200.0 / 72, and the result has to come out above the page size. With a size
  // where it did not, the test would pass without showing anything.
  ASSERT_GT(right / (200.0 / 72), w);
  ASSERT_GT(bottom / (200.0 / 72), h);
  Json& alert = out.report["residual_review"]["raw_alerts"][0];
  // The alert fills the last 30 x 20 points of the corner. The box begins at 40 and 30 points from
  // the edges, so it has 10 points to spare at the left and top and none at the right and bottom.
  alert["bbox_parts"] = Json::array({{w - 30, h - 20, w, h}});
  out.save();
  out.decide(0, "confirmed_residual");
  ManualBox clamped;
  clamped.ocr_box = {(w - 40) * 200 / 72, (h - 30) * 200 / 72, right, bottom};
  CorrectionServices services;
  services.uuid_hex = counted_uuids();
  const FileVezizeionResult done =
      export_correction(out.output, out.report, confirmed({clamped}), {out.review, out.result}, services);
  ASSERT_TRUE(done.output_path);
  EXPECT_EQ((*done.preflight)["manual_correction"]["status"], "corrected");

  // Indices 2 and 3 are the right and the bottom edge. A thousandth of a pixel beyond either is
  // refused, so the accepted extent is the exact clamp value and not a loose margin.
  for (const std::size_t edge : {std::size_t{2}, std::size_t{3}}) {
    ManualBox beyond = clamped;
    beyond.ocr_box[edge] += 0.001;
    try {
      // The report is loaded again for each try because the first refusal adds an attempt record
      // to the file, and a copy held from before would no longer match it.
      export_correction(out.output, load_review(out.output), confirmed({beyond}),
                        {out.review, out.result}, services);
      ADD_FAILURE() << edge;
    } catch (const CorrectionFailure& failure) {
      EXPECT_EQ(failure.stage(), "geometry") << edge;
      EXPECT_EQ(failure.exception_class(), "ValueError") << edge;
    }
  }
}

// ---------------------------------------------------------------- failures

TEST_F(CorrectionExport, FailuresBeforeTheExportWriteNoFile) {
  // Belongs to another document and to a page that does not exist, but is inactive. Its case
  // expects "binding" and not "geometry", which proves that inactive boxes are left out of the
  // geometry check.
  ManualBox inactive_elsewhere = box_over(kFirst, 5);
  inactive_elsewhere.review_idx = 1;
  inactive_elsewhere.active = false;
  ManualBox other_document = box_over(kFirst, 0);
  other_document.review_idx = 1;
  ManualBox off = box_over(kFirst, 0);
  off.active = false;
  VisualReviewResult unconfirmed = confirmed({box_over(kFirst, 0)});
  unconfirmed.confirmed = false;
  struct Case {
    const char* name;
    VisualReviewResult result;
    std::function<void()> before;
    std::string stage;
  };
  // The geometry cases put a good box over the first alert beside the bad one, so the refusal can
  // only come from the bad box and not from missing coverage. The document has two pages, so page
  // 2 is the first index past the end.
  const std::vector<Case> cases = {
      {"not confirmed", unconfirmed, {}, "binding"},
      {"another document", confirmed({other_document, box_over(kFirst, 0)}), {}, "geometry"},
      {"page equal to the count", confirmed({box_over(kFirst, 2), box_over(kFirst, 0)}), {}, "geometry"},
      {"negative page", confirmed({box_over(kFirst, -1), box_over(kFirst, 0)}), {}, "geometry"},
      {"zero width", confirmed({[] { ManualBox b = box_over(kFirst, 0); b.ocr_box[2] = b.ocr_box[0]; return b; }(),
                                box_over(kFirst, 0)}), {}, "geometry"},
      {"only an inactive box", confirmed({off}), {}, "coverage"},
      {"a box 10 px short", confirmed({[] { ManualBox b = box_over(kFirst, 0); b.ocr_box[2] -= 10; return b; }()}),
       {}, "coverage"},
      {"plan of another output", confirmed({inactive_elsewhere, box_over(kFirst, 0)}),
       [this] { out_.result.output_path = out_.dir / "other.pdf"; }, "binding"},
      {"a changed source", confirmed({box_over(kFirst, 0)}),
       [this] { fixtures::write_file(out_.source, fixtures::read_file(out_.source) + "%"); }, "binding"},
  };
  // The attempt records add up in one report through all the cases, so after the n-th case the
  // list must hold exactly n entries. A case that recorded nothing, or twice, stops the test.
  std::size_t recorded = 0;
  for (const Case& c : cases) {
    const std::string source_bytes = fixtures::read_file(out_.source);
    const FileVezizeionResult kept = out_.result;
    if (c.before) c.before();
    const CorrectionFailure failure = failure_of(c.result);
    EXPECT_EQ(failure.stage(), c.stage) << c.name;
    EXPECT_FALSE(failure.output_path()) << c.name;
    EXPECT_TRUE(corrected_files().empty()) << c.name;
    const Json list = attempts();
    ASSERT_EQ(list.size(), ++recorded) << c.name;
    const Json& attempt = list.back();
    EXPECT_EQ(attempt["stage"], c.stage) << c.name;
    EXPECT_EQ(attempt["output_version"], document_version(out_.output)) << c.name;
    // Missing coverage is a finding and not an exception: it names the alerts left open and has no
    // exception class. In the other stages it is the reverse.
    if (c.stage == "coverage") {
      EXPECT_EQ(attempt["remaining_occurrence_ids"], Json::array({out_.id(0)})) << c.name;
      EXPECT_TRUE(attempt["exception_class"].is_null()) << c.name;
    } else {
      EXPECT_EQ(attempt["remaining_occurrence_ids"], Json::array()) << c.name;
      EXPECT_TRUE(attempt["exception_class"].is_string()) << c.name;
    }
    // ordered_json iterates in insertion order, so this checks the order in which the keys are
    // written as well as their names.
    std::vector<std::string> keys;
    for (const auto& [key, value] : attempt.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"stage", "remaining_occurrence_ids", "exception_class",
                                              "output_version", "timestamp_utc"}))
        << c.name;
    // Undoes what `before` changed, so that the next case meets just its own fault.
    out_.result = kept;
    fixtures::write_file(out_.source, source_bytes);
    // The attempt record changed the report; the caller holds it anew.
    out_.report = load_review(out_.output);
  }
  EXPECT_EQ(attempts()[0]["exception_class"], "ValueError");
  // Index 8 is the ninth case, the changed source. It has its own exception type, while index 0,
  // the unconfirmed result, gives the general ValueError.
  EXPECT_EQ(attempts()[8]["exception_class"], "SourceChangedError");
}

TEST_F(CorrectionExport, CoverageListsEveryUncoveredAlertInOrder) {
  // Decided in the order 2, 1 after the constructor's 0, so the expected 0, 1, 2 can only be the
  // alert order and not the order of the decisions.
  out_.decide(2, "confirmed_residual");
  out_.decide(1, "confirmed_residual");
  const CorrectionFailure none = failure_of(confirmed({}));
  EXPECT_EQ(none.stage(), "coverage");
  EXPECT_EQ(none.remaining(), (std::vector<std::string>{out_.id(0), out_.id(1), out_.id(2)}));
  EXPECT_EQ(attempts()[0]["remaining_occurrence_ids"], Json(none.remaining()));
  // rfind with position 0 looks at the start alone, so the message has to open with the number of
  // alerts left, here 3.
  EXPECT_EQ(correction_failure_copy(none).text.rfind("Απομένουν 3 ", 0), 0u);
}

TEST_F(CorrectionExport, AnAlertOfTwoPartsIsCoveredByTwoBoxes) {
  // A reference into the fixture's report, so save() writes the change. Neither box covers both
  // parts, and they are given in the opposite order: coverage has to be judged part by part over
  // all the boxes.
  Json& alert = out_.report["residual_review"]["raw_alerts"][0];
  alert["bbox_parts"] = Json::array({{kFirst.x0, kFirst.y0, kFirst.x1, kFirst.y1},
                                     {kThird.x0, kThird.y0, kThird.x1, kThird.y1}});
  out_.save();
  EXPECT_TRUE(run(confirmed({box_over(kThird, 0), box_over(kFirst, 0)})).output_path);
}

TEST_F(CorrectionExport, AFileNotProvedPaintedIsRemovedAndOneProvedStays) {
  struct Case {
    const char* name;
    std::function<void(CorrectionServices&, fixtures::EnvGuard&)> arrange;
    std::string stage;
    std::string type;
    bool file_stays;
  };
  // The first three cases stop before the paint is proved, and the new PDF is removed. The others
  // fail after the proof, at the "reported" step or at the page comparison, and the PDF stays on
  // disk.
  const std::vector<Case> cases = {
      {"export",
       [](CorrectionServices& s, fixtures::EnvGuard&) {
         s.hook = [](std::string_view at) {
           if (at == "exported") throw std::runtime_error("stopped");
         };
       },
       "export", "runtime_error", false},
      {"paint application",
       [](CorrectionServices&, fixtures::EnvGuard& env) { env.set(FAIL_MANUAL_ENV, "1"); },
       "paint_application", "runtime_error", false},
      {"paint verification",
       [](CorrectionServices& s, fixtures::EnvGuard&) {
         // Reports one box fewer than was submitted: with the single box of this test, 0 covered
         // and 1 failed.
         s.inspect = [](const fs::path&, const std::vector<VerificationOutcome>& outcomes) {
           PixelCoverage c;
           c.submitted_boxes = static_cast<std::int64_t>(outcomes.size());
           c.rendered_boxes_covered = c.submitted_boxes - 1;
           c.rendered_boxes_failed = 1;
           return c;
         };
       },
       "paint_verification", "ValueError", false},
      {"review changed",
       [this](CorrectionServices& s, fixtures::EnvGuard&) {
         // Saves another decision while the correction is under way, so the review on disk no
         // longer equals the copy the run was started with.
         s.hook = [this](std::string_view at) {
           if (at == "reported") out_.decide(1, "confirmed_residual");
         };
       },
       "binding", "ValueError", true},
      {"source changed",
       [this](CorrectionServices& s, fixtures::EnvGuard&) {
         s.hook = [this](std::string_view at) {
           if (at == "reported") fixtures::write_file(out_.source, fixtures::read_file(out_.source) + "%");
         };
       },
       "binding", "SourceChangedError", true},
      {"page geometry 2e-6",
       [](CorrectionServices& s, fixtures::EnvGuard&) {
         s.page_sizes = [](const fs::path& path) {
           auto sizes = std::vector<std::pair<double, double>>{{595.0, 842.0}, {842.0, 595.0}};
           // Only the corrected file's second page differs, by 2e-6 in height. Together with the
           // later test, which accepts 5e-7, this puts the tolerance between the two.
           if (path.filename().string().find("_corrected_") != std::string::npos) sizes[1].second += 2e-6;
           return sizes;
         };
       },
       "binding", "ValueError", true},
      {"page count",
       [](CorrectionServices& s, fixtures::EnvGuard&) {
         s.page_sizes = [](const fs::path& path) {
           auto sizes = std::vector<std::pair<double, double>>{{595.0, 842.0}, {842.0, 595.0}};
           if (path.filename().string().find("_corrected_") != std::string::npos) sizes.pop_back();
           return sizes;
         };
       },
       "binding", "ValueError", true},
  };
  for (const Case& c : cases) {
    const std::string source_bytes = fixtures::read_file(out_.source);
    const Json held = out_.report;
    CorrectionServices services;
    // A new guard for each case, so the variable that makes painting fail does not reach the cases
    // after it.
    fixtures::EnvGuard env;
    c.arrange(services, env);
    const CorrectionFailure failure = failure_of(confirmed({box_over(kFirst, 0)}), services);
    EXPECT_EQ(failure.stage(), c.stage) << c.name;
    EXPECT_EQ(failure.exception_class(), c.type) << c.name;
    // The failure names the path even when the file is already gone, so the caller can tell which
    // output was meant.
    ASSERT_TRUE(failure.output_path()) << c.name;
    EXPECT_EQ(fs::exists(*failure.output_path()), c.file_stays) << c.name;
    // No report is left beside the new file, even in the cases where the PDF itself stays.
    EXPECT_FALSE(fs::exists(safety_report_path(*failure.output_path()))) << c.name;
    const Json list = attempts();
    ASSERT_FALSE(list.empty()) << c.name;
    EXPECT_EQ(list.back()["stage"], c.stage) << c.name;
    EXPECT_EQ(list.back()["exception_class"], c.type) << c.name;
    // Each run starts its counter again and draws the same ten zeros. A PDF left from the case
    // before would keep that name taken, and drawing again would bring no other one.
    for (const fs::path& file : corrected_files()) fs::remove(file);
    fixtures::write_file(out_.source, source_bytes);
    out_.report = held;
    // Drops the recorded decisions and decides alert 0 anew, so that the decision on alert 1 from
    // the changed review does not remain for the following cases.
    out_.report["residual_review"]["events"] = Json::array();
    out_.decide(0, "confirmed_residual");
  }
}

TEST_F(CorrectionExport, PageSizesWithinTheToleranceAreTheSamePages) {
  CorrectionServices services;
  services.page_sizes = [](const fs::path& path) {
    auto sizes = std::vector<std::pair<double, double>>{{595.0, 842.0}, {842.0, 595.0}};
    if (path.filename().string().find("_corrected_") != std::string::npos) sizes[0].first += 5e-7;
    return sizes;
  };
  EXPECT_TRUE(run(confirmed({box_over(kFirst, 0)}), services).output_path);
}

TEST_F(CorrectionExport, AReportThatCannotBeReadAgainRecordsNothing) {
  CorrectionServices services;
  // Deletes the previous report in the middle of the run and returns a coverage with no boxes,
  // which fails the paint check. The failure must still reach the caller with its stage although
  // its attempt cannot be recorded, and no new report may be made up for it.
  services.inspect = [this](const fs::path&, const std::vector<VerificationOutcome>&) -> PixelCoverage {
    fs::remove(safety_report_path(out_.output));
    return {};
  };
  const CorrectionFailure failure = failure_of(confirmed({box_over(kFirst, 0)}), services);
  EXPECT_EQ(failure.stage(), "paint_verification");
  EXPECT_FALSE(fs::exists(safety_report_path(out_.output)));
}

// ---------------------------------------------------------------- names

TEST(CorrectedName, DrawsAgainWhileTheFileOrItsReportExists) {
  fixtures::TempDir dir;
  const fs::path output = dir / "letter.final.pdf";
  // Just the first ten characters go into the name. The first draw is blocked by an existing PDF
  // and the second by an existing report alone, so the third is taken. A fourth draw would throw
  // from at().
  std::vector<std::string> draws = {"aaaaaaaaaa11", "bbbbbbbbbb22", "cccccccccc33"};
  std::size_t next = 0;
  const auto uuid = [&] { return draws.at(next++); };
  fixtures::write_file(dir / "letter.final_corrected_aaaaaaaaaa.pdf", "x");
  fixtures::write_file(dir / "letter.final_corrected_bbbbbbbbbb.safety.json", "{}");
  EXPECT_EQ(corrected_output_path(output, uuid), dir / "letter.final_corrected_cccccccccc.pdf");
  EXPECT_EQ(next, 3u);

  // An output that is itself a correction gets a second suffix, and the extension .PDF becomes
  // .pdf.
  const fs::path twice = corrected_output_path(dir / "a_corrected_0123456789.PDF", record_stamps::uuid4_hex);
  EXPECT_TRUE(std::regex_match(twice.filename().string(),
                               std::regex("a_corrected_0123456789_corrected_[0-9a-f]{10}\\.pdf")));
  // Neither call creates a file, so the two names differ through the random digits and not because
  // the first was already taken.
  EXPECT_NE(corrected_output_path(output, record_stamps::uuid4_hex),
            corrected_output_path(output, record_stamps::uuid4_hex));
}

}  // namespace
}  // namespace quorvel
