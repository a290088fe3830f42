/*
 * Builds export reports, output files and completed runs for tests. report_in_state starts from a
 * passing report and changes the fields that mark the requested state; result_in_state attaches it
 * to a result, and run_of pairs results with reviews. CorrectionLineage goes further and writes a
 * source, a first output and a corrected output to its own directory. Its constructor is
 * order-bound: each file is written before its version is taken, and the first report is stored
 * before the correction loads it back.
 */
#include "support/output_run_fixtures.h"

#include <utility>

#include "base/platform.h"
#include "pdf/source_version.h"
#include "residual/residual_review.h"
#include "residual/safety_report_file.h"

namespace quorvel::fixtures {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

Json report_in_state(ResultState state) {
  Json report{{"source_version_status", "valid"},
              {"hidden_data_sanitization_status", "completed"},
              {"residual_scan_status", "clean"},
              {"preflight_status", "PASS"},
              {"reasons", Json::array()},
              {"export_mode", "full"},
              {"product_preflight_status", "PASS"}};
  switch (state) {
    case ResultState::EXPORTED:
      report["residual_scan_status"] = "skipped";
      report["preflight_status"] = "WARNING";
      report["reasons"] = Json::array({"Residual verification coverage incomplete"});
      report["export_mode"] = "quick";
      report["product_preflight_status"] = "WARNING";
      break;
    case ResultState::VERIFIED:
      break;
    // Only the product status drops to WARNING here; preflight_status stays PASS, so the two
    // disagree on purpose of this state's data.
    case ResultState::REVIEW_REQUIRED:
      report["product_preflight_status"] = "WARNING";
      break;
    case ResultState::CONFIRMED_RESIDUAL:
      // The counts agree with each other: one raw alert, confirmed, leaving 0 unresolved,
      // acknowledged or cleared.
      report["residual_review_summary"] = Json{{"unresolved", 0},
                                               {"confirmed_residuals", 1},
                                               {"manually_acknowledged", 0},
                                               {"auto_cleared", 0},
                                               {"raw_alerts", 1}};
      report["product_preflight_status"] = "FAIL";
      break;
    case ResultState::TECHNICAL_FAILURE:
      report["hidden_data_sanitization_status"] = "failed";
      report["preflight_status"] = "FAIL";
      report["product_preflight_status"] = "FAIL";
      report["reasons"] = Json::array({"Hidden-data or output verification failed"});
      break;
  }
  return report;
}

FileVezizeionResult result_in_state(ResultState state, const fs::path& output,
                                    const fs::path& input) {
  // The aggregate takes input before output, the reverse of this function's parameters.
  FileVezizeionResult result{input, output, {}, std::nullopt};
  result.preflight = report_in_state(state);
  return result;
}

fs::path write_output(const fs::path& path) {
  // The bytes depend on the filename alone: out.pdf and out_corrected.pdf differ, but equal
  // filenames in two directories give equal content.
  write_file(path, "%PDF-1.4 output of " + platform::path_to_utf8(path.filename()));
  return path;
}

output_state::OutputRun run_of(std::vector<FileVezizeionResult> results,
                               std::vector<std::optional<std::string>> versions) {
  output_state::OutputRunFields fields;
  for (std::size_t i = 0; i < results.size(); ++i)
    fields.reviews.emplace_back(fs::path("source.pdf"), std::vector<Finding>{},
                                std::vector<bool>{});
  // Runs before results is moved from, as it needs the size. Two results without versions give two
  // nullopt entries; a non-empty list is passed on as given, so callers supply one entry per
  // result.
  if (versions.empty()) versions.assign(results.size(), std::nullopt);
  fields.results = std::move(results);
  fields.output_versions = std::move(versions);
  return output_state::OutputRun(std::move(fields));
}

namespace {

ResidualFinding residual_hit(int page, double top) {
  ResidualFinding hit;
  hit.page_number = page;
  hit.text = "123456789";
  hit.label = "AFM";
  // Both hits used below share page and text, so position tells them apart: tops 100 and 200 give
  // the separate bands 100-112 and 200-212.
  hit.bbox_parts = {BBox{72, top, 160, top + 12}};
  hit.extraction = Extraction::OCR;
  return hit;
}

Json verified_report() {
  return Json{{"source_version_status", "valid"},
              {"hidden_data_sanitization_status", "completed"},
              {"residual_scan_status", "detected"},
              {"preflight_status", "FAIL"},
              {"reasons", Json::array({"Unresolved residual alerts require manual review"})},
              {"export_mode", "full"}};
}

}  // namespace

CorrectionLineage::CorrectionLineage(const Edit& edit, std::set<std::string> visits) {
  source = dir / "πηγή.pdf";
  write_file(source, "%PDF-1.4 source");
  source_version = document_version(source);
  output = write_output(dir / "out.pdf");
  output_version = document_version(output);

  Json first = verified_report();
  first["residual_review"] =
      make_review(ResidualScanResult{false, {residual_hit(0, 100), residual_hit(0, 200)}, output_version},
                  Json::object(), source_version);
  // Stored now because the correction loads this review by the output's path, not from the local
  // report.
  write_safety_report(output, first);
  for (const Json& alert : first["residual_review"]["raw_alerts"])
    alert_ids.push_back(alert["id"].get<std::string>());
  result = FileVezizeionResult{source, output, {}, std::nullopt, {}, first};

  corrected = write_output(dir / "out_corrected.pdf");
  corrected_version = document_version(corrected);
  Json report = verified_report();
  report["export_mode"] = "correction";
  // Only the first alert is claimed as corrected; the second stays open. The parent version ties
  // this report to the first output.
  report["manual_correction"] =
      Json{{"status", "corrected"},
           {"validation", "targeted"},
           {"occurrence_ids", Json::array({alert_ids[0]})},
           {"corrected_occurrence_ids", Json::array({alert_ids[0]})},
           {"paint_coverage",
            Json{{"status", "completed"}, {"rendered_boxes_failed", 0}, {"rendered_boxes_covered", 1}}},
           {"parent_output_version", output_version}};
  report["residual_review"] =
      make_review(ResidualScanResult{true, {}, corrected_version}, Json::object(), source_version);
  // Takes the report with its correction and new review already filled in. The occurrence_mapping
  // that mapped() reads is not set by the constructor itself.
  carry_correction_review(report, load_review(output), corrected_version);
  // An edit reaches both the stored report and correction.preflight. At this point result is
  // filled, while correction and run are still empty.
  if (edit) edit(report, *this);
  write_safety_report(corrected, report);
  correction = FileVezizeionResult{source, corrected, {}, std::nullopt, {}, report};

  output_state::OutputRunFields fields;
  // The run knows only the first output; the correction is kept outside it.
  fields.reviews = {review()};
  fields.results = {result};
  fields.output_versions = {output_version};
  fields.inspected_occurrences = {std::move(visits)};
  run = std::make_shared<const output_state::OutputRun>(std::move(fields));
}

FileReview CorrectionLineage::review() const {
  return FileReview(source, std::vector<Finding>{}, std::vector<bool>{}, source_version);
}

std::string CorrectionLineage::mapped(const std::string& alert_id) const {
  // The report is const, so operator[] cannot insert a missing key: alert_id must be one that the
  // mapping holds.
  return correction_report()["manual_correction"]["occurrence_mapping"][alert_id].get<std::string>();
}

}  // namespace quorvel::fixtures
