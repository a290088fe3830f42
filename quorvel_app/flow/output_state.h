// Texts and records of a finished run's output, shared by the windows that
// show it. No GUI toolkit here.
//
// OutputRun is the record of one completed export: deep copies of its
// review records and results, the analysis inputs it ran under, the
// identities of the live review records of that moment and the content
// version of every written output. It is immutable and held as
// shared_ptr<const OutputRun>; a changed run is a new record built from the
// fields of the old one, and every construction derives the run's state
// again from its results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flow/main_window_model.h"
#include "residual/residual_scan.h"  // ResidualScanOutcome
#include "review/file_review.h"      // FileReview, FileVezizeionResult, AnalysisInputs

namespace quorvel::output_state {

// The output panel's label for opening the written output; also the title of
// the message shown when an output cannot be opened.
inline constexpr const char* OPEN_TEXT = "Άνοιγμα προστατευμένου αρχείου";

// The lines of the status texts.
inline constexpr const char* QUICK_TEXT = "Το προστατευμένο αρχείο αποθηκεύτηκε";
inline constexpr const char* QUICK_DETAIL = "Δεν εκτελέστηκε η πρόσθετη επαλήθευση αρχείου.";
inline constexpr const char* VERIFIED_TEXT = "Το προστατευμένο αρχείο είναι έτοιμο";
inline constexpr const char* REVIEW_REQUIRED_TEXT = "Χρειάζεται επιβεβαίωση";
inline constexpr const char* FAILED_TEXT = "Η αποθήκευση ή η επαλήθευση δεν ολοκληρώθηκε";
// Two lines, each ending in a line break; the output file names follow.
inline constexpr const char* CORRECTION_TEXT =
    "Η διόρθωση εφαρμόστηκε.\nΗ επαλήθευση του αρχείου δεν έχει ολοκληρωθεί.\n";

// The messages of the checks that guard a run.
inline constexpr const char* NOT_ONE_ARTIFACT = "Output does not identify one run artifact";
inline constexpr const char* NO_NEW_CORRECTION = "No successful new correction output";
inline constexpr const char* CORRECTION_NOT_COMMITTED = "Correction report was not committed";
inline constexpr const char* CORRECTION_INCOMPLETE = "Correction validation is incomplete";
inline constexpr const char* LINEAGE_MISMATCH = "Correction lineage does not match current artifact";
inline constexpr const char* VERIFICATION_PATH_CHANGED = "Verification changed output path";
inline constexpr const char* BINDING_MISMATCH =
    "Verification binding does not match current artifact";
inline constexpr const char* NO_COMPLETED_OUTPUT = "No completed output";
inline constexpr const char* CATEGORY_SNAPSHOT_CHANGED = "Verification category snapshot changed";

// The state of a whole run; each value's text is its name.
enum class OutputState {
  NO_OUTPUT,
  OUTPUT_READY_QUICK,
  OUTPUT_READY_VERIFIED,
  OUTPUT_REVIEW_REQUIRED,
  OUTPUT_FAILED,
};
std::string_view to_string(OutputState state);

// An output that a correction replaced: the position of its document in the
// run, its path and its version as the run had recorded it.
struct SupersededOutput {
  std::size_t index = 0;
  std::filesystem::path path;
  std::optional<std::string> version;
  bool operator==(const SupersededOutput&) const = default;
};

// Everything a run is built from, in the record's field order. The state is
// not among them: it is derived.
struct OutputRunFields {
  std::vector<FileReview> reviews;
  std::vector<FileVezizeionResult> results;
  // The analysis inputs of the exported analysis.
  AnalysisInputs settings;
  // The identity serials of the live review records when the run completed.
  std::vector<std::uint64_t> analysis_ids;
  // Parallel to results: the SHA-256 of each output, none when the result
  // has no output or the file could not be read.
  std::vector<std::optional<std::string>> output_versions;
  std::vector<SupersededOutput> superseded_outputs{};
  // Parallel to results: the residual alerts visited and not yet finalised.
  // Empty: one empty set per result.
  std::vector<std::set<std::string>> inspected_occurrences{};
  bool operator==(const OutputRunFields&) const = default;
};

class OutputRun {
 public:
  // Takes a deep copy of every review record (selections cloned), fills an
  // empty `inspected_occurrences` with one empty set per result and derives
  // the state. Errors of present_result pass through and no record is made.
  explicit OutputRun(OutputRunFields fields);

  const OutputRunFields& fields() const { return fields_; }
  const std::vector<FileReview>& reviews() const { return fields_.reviews; }
  const std::vector<FileVezizeionResult>& results() const { return fields_.results; }
  const AnalysisInputs& settings() const { return fields_.settings; }
  const std::vector<std::uint64_t>& analysis_ids() const { return fields_.analysis_ids; }
  const std::vector<std::optional<std::string>>& output_versions() const {
    return fields_.output_versions;
  }
  const std::vector<SupersededOutput>& superseded_outputs() const {
    return fields_.superseded_outputs;
  }
  const std::vector<std::set<std::string>>& inspected_occurrences() const {
    return fields_.inspected_occurrences;
  }
  OutputState state() const { return state_; }

  // The Greek status line of the run: the correction text and the output
  // file names for a review-required run holding a corrected result,
  // otherwise the fixed text of the state ("" for NO_OUTPUT).
  std::string status_text() const;

  // The position of the one document whose current output is `path`
  // (with `include_history`, also of the one whose replaced output it is).
  // Paths compare by their canonical text, letter case ignored on Windows.
  // Throws ValueError NOT_ONE_ARTIFACT for no document or several.
  std::size_t output_index(const std::filesystem::path& path, bool include_history = false) const;

  // The run with the output `previous_output` replaced by the correction
  // `result`, once the correction is proved completed, verified and
  // committed: its report on disk is the result's, its manual correction is
  // complete, it started from the recorded version and its review lineage
  // leads back to the replaced output's review. Throws ValueError with
  // NOT_ONE_ARTIFACT, NO_NEW_CORRECTION, CORRECTION_NOT_COMMITTED,
  // CORRECTION_INCOMPLETE or LINEAGE_MISMATCH, SourceChangedError, and the
  // errors of load_review. The run itself never changes.
  OutputRun advance_correction(const std::filesystem::path& previous_output,
                               const FileVezizeionResult& result) const;

  // The run with the re-verified `result` of the output `previous_output`
  // in place of its document's result; versions, history and visits stay.
  // The result must keep the output path (ValueError
  // VERIFICATION_PATH_CHANGED), the output must still have the recorded
  // version and the source its version (SourceChangedError), and the
  // result's review block must be bound to the review's source version and
  // the recorded output version (ValueError BINDING_MISMATCH).
  OutputRun with_verified_result(const std::filesystem::path& previous_output,
                                 const FileVezizeionResult& result) const;

  bool operator==(const OutputRun&) const = default;

 private:
  OutputRunFields fields_;
  OutputState state_;
};

// The run at the end of an export: deep copies of `reviews` and `results`,
// `settings`, the serials of the live records `analysis_reviews` and the
// version of each written output (none where it cannot be read). Never fails
// because of an output file.
OutputRun completed_run(std::span<const FileReview> reviews,
                        std::span<const FileVezizeionResult> results,
                        const AnalysisInputs& settings,
                        std::span<const FileReview> analysis_reviews);

// The residual scan of an existing output: the output, the findings whose
// texts it looks for, the page-count confirmation, the progress callback,
// the category selection (none: every switch on) and the export's paint
// outcomes. The main window passes its maybe_scan_output.
using OutputScan = std::function<ResidualScanOutcome(
    const std::filesystem::path& output, std::span<const Finding> findings,
    const std::function<bool(int)>& confirm_scan,
    const std::function<void(int, int)>& progress_callback,
    const std::optional<DetectionOptions>& options, std::span<const PaintOutcome> paint)>;

// Verifies the written output of `result` again without writing it again:
// the source and the output (which must still have `output_version`, before
// and after the scan) are checked, the output is scanned with a
// confirmation that always answers yes and with the categories saved in the
// earlier report (refused when the review's analysis options differ), and
// the verdict is computed anew from the export's saved paint outcomes and
// the earlier report's manual-box counts. The new report records the export
// mode "full" and the categories; with `persist` it is written beside the
// output (write_safety_report). Returns a copy of `result` with the new
// report. Never throws an ordinary error: any failure returns a copy whose
// report is the earlier one with "verification_error" true, both verdicts
// "FAIL" and the export mode "full", and nothing is written.
FileVezizeionResult check_existing_output(const FileReview& review,
                                          const FileVezizeionResult& result,
                                          const std::optional<std::string>& output_version,
                                          const OutputScan& scan,
                                          const std::function<void(int, int)>& progress_callback = {},
                                          bool persist = true);

// Detection options from a report's "verification_options" map: each key
// sets the switch of that name, switches not named keep their defaults.
// Throws ValueError for a map that is no object, a key that names no switch
// or a value that is no boolean.
DetectionOptions options_from_verification(const nlohmann::ordered_json& map);
// Every switch name to its value, in field order, as a report stores it
// under "verification_options".
nlohmann::ordered_json verification_options_map(const DetectionOptions& options);

// Whether two paths name one file: their canonical texts are equal, letter
// case ignored on Windows only.
bool same_output_path(const std::filesystem::path& a, const std::filesystem::path& b);

// The first input, in order, whose copy cannot be written, as the message
// that names the obstacle; nothing when every copy can. The copy's folder
// (folder_of default_output_path) must exist, be a folder and take a new
// file (OUTPUT_FOLDER_REFUSED and the folder), and the copy's own path must
// be free or hold a file that the copy replaces: a folder there gives
// OUTPUT_NAME_IS_FOLDER, anything else that is not a file
// OUTPUT_NAME_IS_NOT_FILE, each followed by that path. Run when an analysis
// starts and again before an export.
std::optional<std::string> output_folder_refusal(std::span<const std::filesystem::path> inputs);

// The first words of those messages, before the path.
inline constexpr std::string_view OUTPUT_FOLDER_REFUSED =
    "Δεν είναι δυνατή η αποθήκευση του προστατευμένου αρχείου στον φάκελο:\n";
inline constexpr std::string_view OUTPUT_NAME_IS_FOLDER =
    "Δεν είναι δυνατή η αποθήκευση του προστατευμένου αρχείου: στη θέση του υπάρχει φάκελος "
    "με το ίδιο όνομα. Μετονομάστε ή μετακινήστε τον φάκελο:\n";
inline constexpr std::string_view OUTPUT_NAME_IS_NOT_FILE =
    "Δεν είναι δυνατή η αποθήκευση του προστατευμένου αρχείου: στη θέση του υπάρχει στοιχείο "
    "που δεν είναι αρχείο:\n";

// The same obstacle at one copy's path: the message for it, or nothing when
// the path is free or holds a regular file.
std::optional<std::string> output_name_refusal(const std::filesystem::path& output);

}  // namespace quorvel::output_state
