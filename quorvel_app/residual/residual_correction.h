// The correction of a written output whose residual review holds alerts the
// user marked as still visible: its two typed errors, the Greek texts a user
// sees for a failed correction, and the gate that decides whether a
// correction may start and what a finished one has proved.
//
// The rectangles of a residual alert only locate the alert: nothing here
// turns them into paint. Every error carries bounded diagnostics (a stage
// name, alert ids, a file path, the name of an error type or a fixed
// message), never document text, found values or the text of an underlying
// error.
#pragma once

#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/errors.h"
#include "review/file_review.h"  // FileReview

namespace quorvel {

using CorrectionAlerts = std::vector<nlohmann::ordered_json>;

// The stages of a correction export, in the order it passes through them.
namespace correction_stage {
inline constexpr const char* BINDING = "binding";
inline constexpr const char* GEOMETRY = "geometry";
inline constexpr const char* COVERAGE = "coverage";
inline constexpr const char* EXPORT = "export";
inline constexpr const char* PAINT_APPLICATION = "paint_application";
inline constexpr const char* PAINT_VERIFICATION = "paint_verification";
inline constexpr const char* VERIFICATION = "verification";
}  // namespace correction_stage

// The stage at which a started correction export stopped. Its message is
// "Correction failed at " and the stage; it is a diagnostic only.
class CorrectionFailure : public ValueError {
 public:
  // `remaining` is taken by value: the failure keeps its own copy, and a
  // later change of the caller's list changes nothing here.
  explicit CorrectionFailure(std::string stage, std::vector<std::string> remaining = {},
                             std::optional<std::filesystem::path> output_path = std::nullopt,
                             std::optional<std::string> exception_class = std::nullopt);

  const std::string& stage() const { return stage_; }
  // For "coverage": the confirmed alerts that no single drawn box covers,
  // in the order of the coverage check.
  const std::vector<std::string>& remaining() const { return remaining_; }
  // The corrected output being written when the correction stopped; none
  // while no output had been named.
  const std::optional<std::filesystem::path>& output_path() const { return output_path_; }
  // The type name (exception_class_name) of the error it stands for; none
  // when it wraps no other error.
  const std::optional<std::string>& exception_class() const { return exception_class_; }

 private:
  std::string stage_;
  std::vector<std::string> remaining_;
  std::optional<std::filesystem::path> output_path_;
  std::optional<std::string> exception_class_;
};

// Stops a correction or a verification before any work starts. Its message
// is `user_message`: fixed Greek sentences that say what changed or is
// missing and what to do.
class CorrectionPrerequisiteError : public ValueError {
 public:
  explicit CorrectionPrerequisiteError(std::string user_message);
  const std::string& user_message() const { return user_message_; }

 private:
  std::string user_message_;
};

// The name of the most derived of the system's error types that `error` is,
// from one fixed table ("SourceChangedError", "ValueError", "KeyError",
// "filesystem_error", ...); "exception" for anything else. Never what() and
// never a compiler's type name.
std::string exception_class_name(const std::exception& error);

// The title and the text that a user sees for a failed correction, from its
// stage (compared exactly) and, for "coverage", the number of remaining ids.
// No text holds a stage name, a path, an id or a type name.
struct CorrectionCopy {
  std::string title;
  std::string text;
  bool operator==(const CorrectionCopy&) const = default;
};
CorrectionCopy correction_failure_copy(const CorrectionFailure& error);

// ---------------------------------------------------------------- the gate

// The refusals of correction_review.
namespace correction_gate_text {
inline constexpr const char* REPORT_UNAVAILABLE =
    "Το αρχείο εξόδου ή η αποθηκευμένη αναφορά δεν είναι πλέον διαθέσιμα ή έχουν αλλάξει. "
    "Επιστρέψτε στο κύριο παράθυρο για νέα επαλήθευση αρχείου.";
inline constexpr const char* DECISIONS_CHANGED =
    "Οι αποφάσεις άλλαξαν. Κλείστε και ανοίξτε ξανά την οπτική επιβεβαίωση.";
inline constexpr const char* NOTHING_MARKED = "Δεν υπάρχει επισημασμένο εύρημα για διόρθωση.";
inline constexpr const char* AMBIGUOUS_IDENTITY =
    "Η ταυτότητα του ευρήματος είναι αμφίσημη. Απαιτείται νέα επαλήθευση αρχείου.";
inline constexpr const char* PAGE_MISSING =
    "Η σελίδα του επισημασμένου ευρήματος δεν υπάρχει στο αρχείο. Επιστρέψτε στο κύριο "
    "παράθυρο για νέα επαλήθευση αρχείου.";
inline constexpr const char* REGION_INVALID =
    "Δεν υπάρχει έγκυρη, ακριβής περιοχή για το επισημασμένο εύρημα. Επιστρέψτε στο κύριο "
    "παράθυρο για νέα επαλήθευση αρχείου.";
}  // namespace correction_gate_text

// The reason of a verdict that residual alerts alone caused.
inline constexpr const char* UNRESOLVED_RESIDUAL_REASON =
    "Unresolved residual alerts require manual review";

// True when some alert of the review block is at "confirmed_residual" now.
// Reads no file. KeyError for a block without its lists.
bool correction_decisions_ready(const nlohmann::ordered_json& review);

// The page of an alert when its "page" is a JSON integer within 64 bits;
// none for a float (1.5 or 1.0), a boolean, text or anything else.
std::optional<std::int64_t> alert_page_number(const nlohmann::ordered_json& alert);

// The full gate, on the report saved beside `output`: it must still be the
// review that `report` holds, with confirmed alerts of unambiguous ids and
// exact, valid geometry on pages of the output. Returns the record that
// stands for the output in the page-image review (no findings, bound to the
// output's bytes) and a deep copy of the confirmed alerts in review order.
// Refuses with CorrectionPrerequisiteError; the PDF engine's errors pass
// through; KeyError when `report` has no review block.
std::pair<FileReview, CorrectionAlerts> correction_review(const std::filesystem::path& output,
                                                          const nlohmann::ordered_json& report);

// The ids of `alerts` (the confirmed alerts of a correction) that the safety
// report of the corrected output proves corrected: none after a technical
// failure, all under "PASS", and under a "FAIL" that only residual alerts
// caused those that no pending alert's region touches on the same page.
// KeyError when the report must be read for its review block and has none.
std::set<std::string> verified_correction_ids(const nlohmann::ordered_json& report,
                                              const CorrectionAlerts& alerts);

}  // namespace quorvel
