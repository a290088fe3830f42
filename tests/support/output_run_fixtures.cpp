#include "support/output_run_fixtures.h"

#include <utility>

#include "base/platform.h"
#include "support/test_files.h"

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
    case ResultState::REVIEW_REQUIRED:
      report["product_preflight_status"] = "WARNING";
      break;
    case ResultState::CONFIRMED_RESIDUAL:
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
  FileVezizeionResult result{input, output, {}, std::nullopt};
  result.preflight = report_in_state(state);
  return result;
}

fs::path write_output(const fs::path& path) {
  write_file(path, "%PDF-1.4 output of " + platform::path_to_utf8(path.filename()));
  return path;
}

output_state::OutputRun run_of(std::vector<FileVezizeionResult> results,
                               std::vector<std::optional<std::string>> versions) {
  output_state::OutputRunFields fields;
  for (std::size_t i = 0; i < results.size(); ++i)
    fields.reviews.emplace_back(fs::path("source.pdf"), std::vector<Finding>{},
                                std::vector<bool>{});
  if (versions.empty()) versions.assign(results.size(), std::nullopt);
  fields.results = std::move(results);
  fields.output_versions = std::move(versions);
  return output_state::OutputRun(std::move(fields));
}

}  // namespace quorvel::fixtures
