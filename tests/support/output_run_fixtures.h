// Export results in each result state and runs built from them, for the
// tests of the completed run, its lineage and the results window.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/output_state.h"
#include "report/result_presentation.h"
#include "review/file_review.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

namespace quorvel::fixtures {

// A report that present_report turns into `state` when its output exists:
// the expected quick export, a full verification that passed, one whose
// overall verification is pending, one with a confirmed residual alert, and
// one whose hidden-data check failed.
nlohmann::ordered_json report_in_state(ResultState state);

// The result of exporting `input` to `output` with report_in_state(state)
// attached. The output file is not touched.
FileVezizeionResult result_in_state(ResultState state, const std::filesystem::path& output,
                                    const std::filesystem::path& input = "source.pdf");

// Writes a small stand-in output file at `path` (distinct bytes per path)
// and returns the path.
std::filesystem::path write_output(const std::filesystem::path& path);

// A run of `results` with a review of "source.pdf" per result, default
// analysis inputs and the versions given (none each when empty).
output_state::OutputRun run_of(std::vector<FileVezizeionResult> results,
                               std::vector<std::optional<std::string>> versions = {});

// A run of one document whose output "out.pdf" carries a version-bound
// residual review with two unresolved alerts, and a correction output
// "out_corrected.pdf" whose report proves the correction of the first alert
// and carries the lineage of the first report (carry_correction_review).
// Both reports are written beside their outputs; `run` records the first
// output's version and the visits `visits`. Keyed digests under a key of
// the test's own while the object lives.
struct CorrectionLineage {
  // Changes the correction report after its lineage was carried, before it
  // is written and attached to the correction result.
  using Edit = std::function<void(nlohmann::ordered_json& report, CorrectionLineage& lineage)>;

  explicit CorrectionLineage(const Edit& edit = {}, std::set<std::string> visits = {});

  TestDigestKey key;
  TempDir dir;
  std::filesystem::path source;
  std::string source_version;
  std::filesystem::path output;
  std::string output_version;
  // The ids of the first output's two alerts.
  std::vector<std::string> alert_ids;
  FileVezizeionResult result;  // the export that wrote `output`
  std::filesystem::path corrected;
  std::string corrected_version;
  FileVezizeionResult correction;  // the correction export
  std::shared_ptr<const output_state::OutputRun> run;

  FileReview review() const;
  // The correction report as written, and its map from the first output's
  // alert ids to the correction output's.
  const nlohmann::ordered_json& correction_report() const { return *correction.preflight; }
  std::string mapped(const std::string& alert_id) const;
};

}  // namespace quorvel::fixtures
