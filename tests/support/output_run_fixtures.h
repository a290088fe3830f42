// Export results in each result state and runs built from them, for the
// tests of the completed run, its lineage and the results window.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/output_state.h"
#include "report/preflight_presentation.h"
#include "review/gui_records.h"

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

}  // namespace quorvel::fixtures
