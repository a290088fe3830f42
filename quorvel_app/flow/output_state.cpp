/*
 * Holds the outcome of an export as a run whose lists (reviews, results, output versions,
 * inspected occurrences) share one index per document, and derives a single state and status text
 * from it. completed_run builds the first run; a correction or a new verification leaves that run
 * untouched and returns a changed copy, after checking paths, file versions and the report against
 * each other. A mismatch throws, so the caller keeps the old run. check_existing_output makes the
 * fresh report for a file already written, and the last functions test whether the default output
 * names can be used.
 */
#include "flow/output_state.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/errors.h"
#include "base/json_text.h"
#include "base/platform.h"
#include "export/export_mode.h"
#include "export/vezizeor.h"  // default_output_path
#include "flow/main_window_model.h"
#include "pdf/source_version.h"
#include "report/result_presentation.h"
#include "report/safety_verdict.h"
#include "residual/residual_review.h"
#include "residual/safety_report_file.h"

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
  // Reached only by a value that is none of the enumerators; the switch has no default label, so a
  // compiler can warn when a new state is not handled.
  return "";
}

namespace {

// The text by which two paths are compared.
std::string path_key(const fs::path& path) {
  std::string text = platform::canonical_path_text(path);
#ifdef _WIN32
  // Windows file names are normally compared without regard to case, so the key is case-folded
  // there; on other platforms paths that differ in case stay different.
  text = text::to_utf8(text::casefold(text::to_u32(text)));
#endif
  return text;
}

// A path that is present but empty counts as no output, so code that goes on to use output_path
// must ask this first.
bool has_output(const FileVezizeionResult& result) {
  return result.output_path && !result.output_path->empty();
}

// The order of the tests decides. The empty list goes first because all_of is true for no elements
// and would report a verified output. One technical failure then outweighs everything else.
// VERIFIED with EXPORTED gives OUTPUT_READY_QUICK, and a result in any further state turns the
// whole run into OUTPUT_REVIEW_REQUIRED.
OutputState result_state(const std::vector<FileVezizeionResult>& results) {
  if (results.empty()) return OutputState::NO_OUTPUT;
  std::vector<ResultState> states;
  states.reserve(results.size());
  for (const FileVezizeionResult& result : results) states.push_back(present_result(result).state);
  const auto all = [&](auto pred) { return std::all_of(states.begin(), states.end(), pred); };
  const auto any = [&](auto pred) { return std::any_of(states.begin(), states.end(), pred); };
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
  // The run works on its own deep copies, so later changes to the caller's selections do not reach
  // it. This happens again for each run derived from another.
  for (FileReview& review : fields_.reviews) review = review.deep_copy();
  // completed_run leaves this list empty; one empty set per result keeps it aligned with the other
  // lists, as the lookups by index need.
  if (fields_.inspected_occurrences.empty())
    fields_.inspected_occurrences.assign(fields_.results.size(), {});
  state_ = result_state(fields_.results);
}

std::string OutputRun::status_text() const {
  const std::vector<FileVezizeionResult>& results = fields_.results;
  // The correction text replaces the general one only while review is still required; a corrected
  // run that reached another state gets that state's text. The names of all outputs follow, one
  // per line, not just those of the corrected ones.
  if (state_ == OutputState::OUTPUT_REVIEW_REQUIRED &&
      std::any_of(results.begin(), results.end(), corrected)) {
    std::string text = CORRECTION_TEXT;
    bool first = true;
    for (const FileVezizeionResult& result : results) {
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

// Finds the document that owns a path, and throws when there is none or more than one. With
// include_history the replaced outputs are searched too, and an old path leads to the index of the
// document it belonged to.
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
  // Indices are compared, not hits: the same document found twice, as {2, 2}, is still one answer,
  // while {0, 2} is ambiguous and throws.
  const std::set<std::size_t> distinct(found.begin(), found.end());
  if (distinct.size() != 1) throw ValueError(NOT_ONE_ARTIFACT);
  return found.front();
}

namespace {

const Json& object_or_empty(const Json& map, std::string_view key) {
  static const Json kEmpty = Json::object();
  const Json* found = json_text::find_member(map, key);
  return found && found->is_object() ? *found : kEmpty;
}

bool text_equals(const Json& map, std::string_view key, std::string_view value) {
  const Json* found = json_text::find_member(map, key);
  return found && found->is_string() && found->get_ref<const std::string&>() == value;
}

// An integer member, `fallback` when absent; nothing for another type.
std::optional<std::int64_t> count_or(const Json& map, std::string_view key,
                                     std::int64_t fallback) {
  const Json* found = json_text::find_member(map, key);
  if (!found) return fallback;
  // The unsigned test comes first because is_number_integer is true for unsigned numbers as well.
  // Booleans, fractions and strings fall through to no value.
  if (found->is_number_unsigned()) return static_cast<std::int64_t>(found->get<std::uint64_t>());
  if (found->is_number_integer()) return found->get<std::int64_t>();
  return std::nullopt;
}

// The strings of a list member (absent: none); nothing when the member is
// no list of strings.
std::optional<std::set<std::string>> id_set(const Json& map, std::string_view key) {
  std::set<std::string> ids;
  const Json* found = json_text::find_member(map, key);
  if (!found) return ids;
  if (!found->is_array()) return std::nullopt;
  for (const Json& id : *found) {
    if (!id.is_string()) return std::nullopt;
    ids.insert(id.get<std::string>());
  }
  return ids;
}

// A manual-box count of the earlier report, 0 when absent.
int manual_count(const Json& report, std::string_view key) {
  const std::optional<std::int64_t> count = count_or(report, key, 0);
  // Inside check_existing_output this throw is caught and becomes a failed verification; a
  // malformed count is not taken as 0.
  if (!count) throw ValueError(std::string(key) + " is not a count");
  return static_cast<int>(*count);
}

// The manual correction of `report` proves a completed, verified
// correction that started from `recorded`.
bool correction_proved(const Json& report, const std::optional<std::string>& recorded) {
  // Each condition refuses by itself, and missing evidence counts against the correction: an
  // absent member fails the text comparisons, and the fallbacks below are chosen so that an absent
  // count fails too.
  const Json& correction = object_or_empty(report, "manual_correction");
  const Json& coverage = object_or_empty(correction, "paint_coverage");
  const std::optional<std::set<std::string>> expected = id_set(correction, "occurrence_ids");
  if (!text_equals(correction, "status", "corrected")) return false;
  if (!text_equals(correction, "validation", "targeted")) return false;
  if (!expected || expected->empty()) return false;
  // Sets are compared, so order and repetition do not matter, but every expected occurrence must
  // be among the corrected ones and no other may be.
  if (id_set(correction, "corrected_occurrence_ids") != expected) return false;
  if (!text_equals(report, "source_version_status", "valid")) return false;
  if (!text_equals(report, "hidden_data_sanitization_status", "completed")) return false;
  if (text_equals(coverage, "status", "failed")) return false;
  // The fallback of 1 makes a report without this count fail; the covered count below falls back
  // to 0 for the same reason, since at least 1 is needed.
  if (count_or(coverage, "rendered_boxes_failed", 1) != std::optional<std::int64_t>(0))
    return false;
  const std::optional<std::int64_t> covered = count_or(coverage, "rendered_boxes_covered", 0);
  if (!covered || *covered < 1) return false;
  const Json* parent = json_text::find_member(correction, "parent_output_version");
  // A parent version must equal the recorded one. A missing or null parent is accepted only when
  // no version was recorded, and a parent of another type is refused.
  if (parent && parent->is_string()) return recorded && *recorded == parent->get<std::string>();
  return !recorded && (!parent || parent->is_null());
}

// The binding a review block must have for the artifact.
Json binding_for(const std::optional<std::string>& source_version,
                 const std::optional<std::string>& output_version) {
  Json binding = Json::object();
  // An unknown version is written as null instead of being left out, so both keys are present when
  // the binding is compared as a whole.
  binding["source"] = source_version ? Json(*source_version) : Json(nullptr);
  binding["output"] = output_version ? Json(*output_version) : Json(nullptr);
  return binding;
}

bool same_binding(const Json* binding, const Json& expected) {
  return binding && json_text::deep_equal(*binding, expected);
}

}  // namespace

// Replaces one document's output by its corrected copy. The checks run from the result itself to
// the report on disk, the proof of the correction, the source and old output, and last the link
// between the two reports. The new run is built only after all of them, so a throw leaves nothing
// half changed.
OutputRun OutputRun::advance_correction(const fs::path& previous_output,
                                        const FileVezizeionResult& result) const {
  const std::size_t i = output_index(previous_output);
  const FileVezizeionResult& replaced = fields_.results.at(i);
  const FileReview& review = fields_.reviews.at(i);
  const std::optional<std::string>& recorded = fields_.output_versions.at(i);
  // The correction must have succeeded and lie at a path other than the one it replaces, because
  // the old output is still read below and is kept in the history.
  if (!result.succeeded() || !has_output(result) ||
      same_output_path(*result.output_path, previous_output)) {
    throw ValueError(NO_NEW_CORRECTION);
  }
  const fs::path& output = *result.output_path;
  const Json report = load_review(output);
  const Json committed = result.preflight ? *result.preflight : Json(nullptr);
  // The report read back from beside the output must match the one in memory, so a correction
  // whose report was not saved as given is not accepted. A result without a report is compared as
  // null.
  if (json_text::digest(report) != json_text::digest(committed))
    throw ValueError(CORRECTION_NOT_COMMITTED);
  if (!correction_proved(report, recorded)) throw ValueError(CORRECTION_INCOMPLETE);
  // Neither the source nor the replaced output may have changed since their versions were
  // recorded; otherwise the correction would rest on another file than the run describes.
  review.validate_source();
  assert_version(*replaced.output_path, recorded);
  const std::string version = document_version(output);
  const Json parent_block = json_text::member(load_review(*replaced.output_path), "residual_review");

  const Json& block = json_text::member(report, "residual_review");
  const Json* history = json_text::find_member(block, "history");
  // The new review block must be bound to this source and this output, and the last entry of its
  // history must be the parent's block unchanged. That ties the corrected copy to the very review
  // it came from.
  if (!same_binding(json_text::find_member(block, "binding"),
                    binding_for(review.source_version, version)) ||
      !history || !history->is_array() || history->empty() ||
      json_text::digest(history->back()) != json_text::digest(parent_block)) {
    throw ValueError(LINEAGE_MISMATCH);
  }

  const Json& mapping =
      json_text::member(json_text::member(report, "manual_correction"), "occurrence_mapping");
  std::set<std::string> visits;
  // Occurrence ids differ between the two outputs, so inspected ones are carried over through the
  // mapping. With a and b inspected and a mapping of a to x alone, the new set is {x}; b is
  // dropped and counts as not inspected.
  for (const std::string& visited : fields_.inspected_occurrences.at(i)) {
    if (const Json* mapped = json_text::find_member(mapping, visited))
      visits.insert(mapped->get<std::string>());
  }

  // Changes go into a copy. replaced and recorded refer to this run's fields, not to next, so they
  // still hold the old path and version when the superseded entry is added after the overwrites.
  OutputRunFields next = fields_;
  next.results[i] = result;
  next.output_versions[i] = version;
  next.inspected_occurrences[i] = std::move(visits);
  next.superseded_outputs.push_back({i, *replaced.output_path, recorded});
  return OutputRun(std::move(next));
}

// Takes a new verification of the same file. Path, output version and source must all be as
// recorded, so just the result changes; the version, the inspected occurrences and the history
// stay.
OutputRun OutputRun::with_verified_result(const fs::path& previous_output,
                                          const FileVezizeionResult& result) const {
  const std::size_t i = output_index(previous_output);
  if (!has_output(result) || !same_output_path(*result.output_path, previous_output))
    throw ValueError(VERIFICATION_PATH_CHANGED);
  const std::optional<std::string>& recorded = fields_.output_versions.at(i);
  assert_version(*result.output_path, recorded);
  const FileReview& review = fields_.reviews.at(i);
  review.validate_source();
  // Stays null when the result has no report, no review block or no binding, and a null binding
  // does not match, so such a result is refused.
  const Json* binding = nullptr;
  if (result.preflight) {
    if (const Json* block = json_text::find_member(*result.preflight, "residual_review"))
      binding = json_text::find_member(*block, "binding");
  }
  if (!same_binding(binding, binding_for(review.source_version, recorded)))
    throw ValueError(BINDING_MISMATCH);
  OutputRunFields next = fields_;
  next.results[i] = result;
  return OutputRun(std::move(next));
}

// Reading is strict: an unknown key or a value that is not a boolean throws. A switch the map does
// not mention keeps the DetectionOptions default, unlike in options_from_flags, where it is turned
// off.
DetectionOptions options_from_verification(const Json& map) {
  if (!map.is_object()) throw ValueError("verification_options is not a map");
  DetectionOptions options;
  for (const auto& [key, value] : map.items()) {
    const auto field = std::find_if(DETECTION_OPTION_FIELDS.begin(), DETECTION_OPTION_FIELDS.end(),
                                    [&](const auto& entry) { return entry.first == key; });
    if (field == DETECTION_OPTION_FIELDS.end())
      throw ValueError("verification_options names no detection switch: " + key);
    if (!value.is_boolean())
      throw ValueError("verification_options holds a value that is not on or off: " + key);
    options.*(field->second) = value.get<bool>();
  }
  return options;
}

Json verification_options_map(const DetectionOptions& options) {
  Json map = Json::object();
  // All switches of the table are written, on or off, so options read back from the map do not
  // depend on the defaults.
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) map[std::string(name)] = options.*field;
  return map;
}

// Scans and verifies an output again and returns a copy of the result in which only the report
// differs. A standard exception on the way does not leave the function; it becomes a failed
// report.
FileVezizeionResult check_existing_output(const FileReview& review,
                                          const FileVezizeionResult& result,
                                          const std::optional<std::string>& output_version,
                                          const OutputScan& scan,
                                          const std::function<void(int, int)>& progress_callback,
                                          bool persist) {
  const Json earlier =
      result.preflight && result.preflight->is_object() ? *result.preflight : Json::object();
  FileVezizeionResult checked = result;
  try {
    if ((result.error && !result.error->empty()) || !has_output(result) || !output_version)
      throw ValueError(NO_COMPLETED_OUTPUT);
    const fs::path& output = *result.output_path;
    review.validate_source();
    // The version is asserted before the scan and again after it, so a file replaced meanwhile
    // fails the check instead of getting a report about mixed contents.
    assert_version(output, output_version);

    // The options stored in the earlier report are the ones used. If the review has options as
    // well, the two must be equal; if neither has them, the scan gets no value and the new report
    // has no verification_options.
    std::optional<DetectionOptions> options = review.analysis_options;
    if (const Json* stored = json_text::find_member(earlier, "verification_options")) {
      const DetectionOptions saved = options_from_verification(*stored);
      if (review.analysis_options && *review.analysis_options != saved)
        throw ValueError(CATEGORY_SNAPSHOT_CHANGED);
      options = saved;
    }

    std::vector<Finding> findings;
    findings.reserve(review.findings.size());
    // The review's list is dereferenced element by element, because the verification takes
    // findings by value.
    for (const auto& finding : review.findings) findings.push_back(*finding);
    // Answers yes for any number, so the scan is not left out on account of a question to the
    // user.
    const std::function<bool(int)> always_scan = [](int) { return true; };
    // Values the user kept readable on purpose are no residue here either.
    const ResidualScanOutcome residual =
        scan(output, residual_scan_findings(review), always_scan, progress_callback, options,
             result.outcomes);
    assert_version(output, output_version);

    VerifyExportOptions verify;
    verify.source_version = review.source_version;
    verify.augmentation_status = review.augmentation_status;
    verify.residual = residual;
    verify.detected_findings =
        AnalysisFindings<Finding>(std::move(findings), review.findings.structured_regions());
    verify.review_selection = review.selection;
    verify.manual_selected = manual_count(earlier, "manual_selected");
    verify.manual_painted = manual_count(earlier, "manual_painted");
    verify.manual_ok = !result.error.has_value();
    Json report =
        verify_export(review.path, output, review.confirmed_findings(), result.outcomes, verify);
    report["export_mode"] = export_mode::FULL;
    if (options) report["verification_options"] = verification_options_map(*options);
    // How a corrected output was made (its parent's version, the alerts it
    // repainted, the map of their ids) is a fact of the file that no later
    // verification changes.
    if (const Json* correction = json_text::find_member(earlier, "manual_correction"))
      report["manual_correction"] = *correction;
    // The write comes before the result takes the report: if saving throws, the caller gets the
    // failed report below and not one that is missing on disk. Without persist the report is just
    // returned.
    if (persist) write_safety_report(output, report);
    checked.preflight = std::move(report);
  } catch (const std::exception&) {
    // The failure is told by the report alone: its message is not kept.
    Json failed = earlier;
    failed["verification_error"] = true;
    failed["preflight_status"] = "FAIL";
    failed["product_preflight_status"] = "FAIL";
    failed["export_mode"] = export_mode::FULL;
    checked.preflight = std::move(failed);
  }
  return checked;
}

OutputRun completed_run(std::span<const FileReview> reviews,
                        std::span<const FileVezizeionResult> results,
                        const AnalysisInputs& settings,
                        std::span<const FileReview> analysis_reviews) {
  OutputRunFields fields;
  fields.reviews.assign(reviews.begin(), reviews.end());
  fields.results.assign(results.begin(), results.end());
  fields.settings = settings;
  // The serials come from the live analysis records, because the run's own reviews are deep copies
  // with serials of their own.
  for (const FileReview& live : analysis_reviews) fields.analysis_ids.push_back(live.serial());
  for (const FileVezizeionResult& result : results) {
    std::optional<std::string> version;
    if (has_output(result)) {
      try {
        version = document_version(*result.output_path);
      } catch (const std::exception&) {
        version.reset();  // an unreadable or vanished output has no version
      }
    }
    // Pushed for every result, with no value where there is no output or it cannot be read, so
    // that index i still means document i.
    fields.output_versions.push_back(std::move(version));
  }
  return OutputRun(std::move(fields));
}

// A regular file already at the path is no reason to refuse; a folder or another kind of entry is.
// Links are followed, so a link to a folder is refused as a folder.
std::optional<std::string> output_name_refusal(const fs::path& output) {
  std::error_code error;
  const fs::file_status status = fs::status(output, error);
  // Nothing there (or a link to nothing): the copy takes the name.
  if (!fs::exists(status) || fs::is_regular_file(status)) return std::nullopt;
  return std::string(fs::is_directory(status) ? OUTPUT_NAME_IS_FOLDER : OUTPUT_NAME_IS_NOT_FILE) +
         platform::path_to_utf8(output);
}

// Inputs are tested in order and the first problem found is returned, so one call names a single
// path. For each input the folder is checked before the name inside it.
std::optional<std::string> output_folder_refusal(std::span<const fs::path> inputs) {
  for (const fs::path& input : inputs) {
    const fs::path output = default_output_path(input);
    try {
      platform::check_output_folder(output);
    } catch (const std::exception&) {
      return std::string(OUTPUT_FOLDER_REFUSED) + platform::path_to_utf8(platform::folder_of(output));
    }
    if (std::optional<std::string> taken = output_name_refusal(output)) return taken;
  }
  return std::nullopt;
}

}  // namespace quorvel::output_state
