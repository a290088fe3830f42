// The correction export of a real statement export: the drawn boxes checked,
// covering, painted into a new file beside the previous one and proved dark;
// the targeted or full report, the page proof and the lineage; and every
// failure with its stage, its attempt record and what stays on disk.
#include "report/residual_correction_export.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/image.h"
#include "base/json_text.h"
#include "base/record_stamps.h"
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"
#include "residual/gui_export.h"
#include "residual/preflight.h"
#include "residual/residual_correction.h"
#include "support/correction_fixtures.h"
#include "support/export_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using fixtures::CorrectionOutput;
using visual_review::VisualReviewResult;

const BBox kFirst{150.0, 300.0, 260.0, 312.0};   // page 0
const BBox kSecond{100.0, 100.0, 180.0, 112.0};  // page 1
const BBox kThird{300.0, 500.0, 380.0, 512.0};   // page 0

// A box over `part` in paint pixels, `margin` pixels wider on every side.
ManualBox box_over(const BBox& part, int page, double margin = 2) {
  ManualBox box;
  box.page_num = page;
  box.ocr_box = {part.x0 * 200 / 72 - margin, part.y0 * 200 / 72 - margin,
                 part.x1 * 200 / 72 + margin, part.y1 * 200 / 72 + margin};
  return box;
}

VisualReviewResult confirmed(std::vector<ManualBox> boxes) {
  VisualReviewResult result;
  result.manual_additions = std::move(boxes);
  result.confirmed = true;
  return result;
}

// The uuid seam: 32 hex digits from a counter.
std::function<std::string()> counted_uuids() {
  auto next = std::make_shared<int>(0);
  return [next] {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", ++*next);
    return std::string(text);
  };
}

// A full verification's scan that finds nothing, or `hits`.
output_state::OutputScan scan_finding(std::vector<ResidualFinding> hits = {}) {
  return [hits](const fs::path& output, std::span<const Finding>, const std::function<bool(int)>&,
                const std::function<void(int, int)>&,
                const std::optional<DetectionOptions>&) -> ResidualScanOutcome {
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

  FileVezizeionResult run(const VisualReviewResult& result, CorrectionServices services = {}) {
    if (!services.uuid_hex) services.uuid_hex = counted_uuids();
    return export_correction(out_.output, out_.report, result, {out_.review, out_.result}, services);
  }
  // The failure of a run that must fail.
  CorrectionFailure failure_of(const VisualReviewResult& result, CorrectionServices services = {}) {
    try {
      run(result, std::move(services));
    } catch (const CorrectionFailure& f) {
      return f;
    }
    ADD_FAILURE() << "the correction did not fail";
    return CorrectionFailure("none");
  }
  Json attempts() const {
    const Json report = json_text::parse_text(fixtures::read_file(safety_report_path(out_.output)));
    return report.contains("correction_attempts") ? report["correction_attempts"] : Json::array();
  }
  std::vector<fs::path> corrected_files() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(out_.dir.path())) {
      if (entry.path().filename().string().find("_corrected_") != std::string::npos) {
        files.push_back(entry.path());
      }
    }
    return files;
  }

  CorrectionOutput out_{{{0, {kFirst}}, {1, {kSecond}}, {0, {kThird}}}};
};

// ---------------------------------------------------------------- success

TEST_F(CorrectionExport, ATargetedCorrectionPaintsReportsAndCarriesTheReview) {
  const std::string output_bytes = fixtures::read_file(out_.output);
  const std::string report_bytes = fixtures::read_file(safety_report_path(out_.output));
  out_.result.preflight = Json{{"manual_selected", 2}, {"manual_painted", 1}};
  const FileVezizeionResult done = run(confirmed({box_over(kFirst, 0)}));

  ASSERT_TRUE(done.output_path);
  const fs::path corrected = *done.output_path;
  EXPECT_EQ(corrected.parent_path(), out_.output.parent_path());
  EXPECT_EQ(corrected.filename(), "statement_vezizeed_corrected_0000000000.pdf");
  EXPECT_EQ(fixtures::read_file(out_.output), output_bytes);
  EXPECT_EQ(fixtures::read_file(safety_report_path(out_.output)), report_bytes);
  const Json written = json_text::parse_text(fixtures::read_file(safety_report_path(corrected)));
  EXPECT_EQ(*done.preflight, written);
  EXPECT_EQ(done.input_path, out_.result.input_path);
  EXPECT_EQ(done.outcomes, out_.result.outcomes);

  EXPECT_EQ(written["export_mode"], "correction");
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
  EXPECT_EQ(review["history"].back(), out_.report["residual_review"]);
  ASSERT_EQ(review["correction_carried_alerts"].size(), 3u);
  const auto now = dispositions(review);
  const Json& mapping = block["occurrence_mapping"];
  EXPECT_EQ(now.at(mapping[out_.id(0)]), "corrected");
  EXPECT_EQ(now.at(mapping[out_.id(1)]), "unresolved");
  EXPECT_EQ(now.at(mapping[out_.id(2)]), "unresolved");
  ASSERT_EQ(review["events"].size(), 1u);
  EXPECT_EQ(review["events"][0]["operation"], "carry_manual_correction");

  // The new file: one raster per page, the same page sizes to the bit, the
  // box dark, and no text or hidden data.
  EXPECT_EQ(verify_sanitized(corrected), 2);
  for (int i = 0; i < 2; ++i) {
    const pdf::Page before = pdf::Document::open(out_.output).load_page(i);
    const pdf::Page after = pdf::Document::open(corrected).load_page(i);
    EXPECT_EQ(before.width(), after.width()) << i;
    EXPECT_EQ(before.height(), after.height()) << i;
  }
  const Image page = pdf::Document::open(corrected).load_page(0).render(200);
  const ManualBox drawn = box_over(kFirst, 0);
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

}  // namespace
}  // namespace quorvel
