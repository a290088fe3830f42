/*
 * Holds the outcome of a finished run and answers questions about it: its overall state, the text
 * to show, and which result a path belongs to. completed_run copies reviews, results and settings
 * into the fields, reads a version of each written output and builds an OutputRun, whose
 * constructor derives the state from the results. The state comes from presenting each result, so
 * it follows the same rules as the per-file messages. Lists kept beside the results are matched to
 * them by index.
 */
#include "report/output_state.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/errors.h"
#include "base/platform.h"
#include "pdf/source_version.h"
#include "report/preflight_presentation.h"

#ifdef _WIN32
#include "base/text.h"
#endif

namespace quorvel::output_state {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string_view to_string(OutputState state) {
  switch (state) {
    case OutputState::NO_OUTPUT: return "NO_OUTPUT";
    case OutputState::OUTPUT_READY_QUICK: return "OUTPUT_READY_QUICK";
    case OutputState::OUTPUT_READY_VERIFIED: return "OUTPUT_READY_VERIFIED";
    case OutputState::OUTPUT_REVIEW_REQUIRED: return "OUTPUT_REVIEW_REQUIRED";
    case OutputState::OUTPUT_FAILED: return "OUTPUT_FAILED";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

namespace {

// The text by which two paths are compared.
std::string path_key(const fs::path& path) {
  std::string text = platform::canonical_path_text(path);
#ifdef _WIN32
  // File names on Windows do not normally differ by case, so the key is case-folded there;
  // elsewhere case stays significant.
  text = text::to_utf8(text::casefold(text::to_u32(text)));
#endif
  return text;
}

// An output path that is set but empty counts as no output.
bool has_output(const FileVezizeionResult& result) {
  return result.output_path && !result.output_path->empty();
}

OutputState result_state(const std::vector<FileVezizeionResult>& results) {
  // Must come first: all_of is true for an empty list, so a run without results would otherwise
  // report as verified.
  if (results.empty()) return OutputState::NO_OUTPUT;
  std::vector<ResultState> states;
  states.reserve(results.size());
  for (const FileVezizeionResult& result : results) states.push_back(present_result(result).state);
  const auto all = [&](auto pred) { return std::all_of(states.begin(), states.end(), pred); };
  const auto any = [&](auto pred) { return std::any_of(states.begin(), states.end(), pred); };
  // One technical failure decides the whole run. Otherwise the weakest result does: VERIFIED with
  // EXPORTED gives OUTPUT_READY_QUICK, VERIFIED with CONFIRMED_RESIDUAL gives
  // OUTPUT_REVIEW_REQUIRED.
  if (any([](ResultState s) { return s == ResultState::TECHNICAL_FAILURE; }))
    return OutputState::OUTPUT_FAILED;
  if (all([](ResultState s) { return s == ResultState::VERIFIED; }))
    return OutputState::OUTPUT_READY_VERIFIED;
  if (all([](ResultState s) { return s == ResultState::VERIFIED || s == ResultState::EXPORTED; }))
    return OutputState::OUTPUT_READY_QUICK;
  return OutputState::OUTPUT_REVIEW_REQUIRED;
}

// The result's report holds a manual correction whose status is "corrected".
bool corrected(const FileVezizeionResult& result) {
  if (!result.preflight || !result.preflight->is_object()) return false;
  const auto correction = result.preflight->find("manual_correction");
  if (correction == result.preflight->end() || !correction->is_object()) return false;
  const auto status = correction->find("status");
  return status != correction->end() && status->is_string() && *status == "corrected";
}

}  // namespace

bool same_output_path(const fs::path& a, const fs::path& b) { return path_key(a) == path_key(b); }

OutputRun::OutputRun(OutputRunFields fields) : fields_(std::move(fields)) {
  for (FileReview& review : fields_.reviews) review = review.deep_copy();
  // Gives each result one empty entry when the caller supplied none; a list that was supplied is
  // kept as it is.
  if (fields_.inspected_occurrences.empty())
    fields_.inspected_occurrences.assign(fields_.results.size(), {});
  // Reads fields_, since the parameter has already been moved from.
  state_ = result_state(fields_.results);
}

// The correction text replaces the usual one only while the state is OUTPUT_REVIEW_REQUIRED, so a
// run with a technical failure keeps its failure text even when one of its files was corrected.
std::string OutputRun::status_text() const {
  const std::vector<FileVezizeionResult>& results = fields_.results;
  if (state_ == OutputState::OUTPUT_REVIEW_REQUIRED &&
      std::any_of(results.begin(), results.end(), corrected)) {
    std::string text = CORRECTION_TEXT;
    bool first = true;
    for (const FileVezizeionResult& result : results) {
      // The list names every result that has an output, not just the corrected ones.
      if (!has_output(result)) continue;
      if (!first) text += '\n';
      text += platform::path_to_utf8(result.output_path->filename());
      first = false;
    }
    return text;
  }
  switch (state_) {
    case OutputState::NO_OUTPUT: return "";
    case OutputState::OUTPUT_READY_QUICK: return std::string(QUICK_TEXT) + "\n" + QUICK_DETAIL;
    case OutputState::OUTPUT_READY_VERIFIED: return VERIFIED_TEXT;
    case OutputState::OUTPUT_REVIEW_REQUIRED: return REVIEW_REQUIRED_TEXT;
    case OutputState::OUTPUT_FAILED: return FAILED_TEXT;
  }
  return "";
}

// Returns the index into the results of the output at `path`, with superseded outputs searched too
// if `include_history` is set. Throws ValueError unless the matches agree on exactly one index.
std::size_t OutputRun::output_index(const fs::path& path, bool include_history) const {
  const std::string wanted = path_key(path);
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < fields_.results.size(); ++i) {
    const FileVezizeionResult& result = fields_.results[i];
    if (has_output(result) && path_key(*result.output_path) == wanted) found.push_back(i);
  }
  if (include_history) {
    for (const SupersededOutput& old : fields_.superseded_outputs)
      if (path_key(old.path) == wanted) found.push_back(old.index);
  }
  // Counts indices, not matches: a path found both live and in the history of result 2 gives {2}
  // and is accepted, while matches at 0 and 2, or none, throw.
  const std::set<std::size_t> distinct(found.begin(), found.end());
  if (distinct.size() != 1) throw ValueError(NOT_ONE_ARTIFACT);
  return found.front();
}

OutputRun completed_run(std::span<const FileReview> reviews,
                        std::span<const FileVezizeionResult> results,
                        const AnalysisInputs& settings,
                        std::span<const FileReview> analysis_reviews) {
  OutputRunFields fields;
  fields.reviews.assign(reviews.begin(), reviews.end());
  fields.results.assign(results.begin(), results.end());
  fields.settings = settings;
  for (const FileReview& live : analysis_reviews) fields.analysis_ids.push_back(live.serial());
  for (const FileVezizeionResult& result : results) {
    std::optional<std::string> version;
    if (has_output(result)) {
      try {
        version = document_version(*result.output_path);
      } catch (const std::exception&) {
        // The failure is not passed on, so one unreadable file does not stop the run from being
        // recorded.
        version.reset();  // an unreadable or vanished output has no version
      }
    }
    // Pushed for results without an output too, which keeps output_versions parallel to results.
    fields.output_versions.push_back(std::move(version));
  }
  return OutputRun(std::move(fields));
}

}  // namespace quorvel::output_state
