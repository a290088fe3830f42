// The correction flow that the residual review window starts for its output:
// the gate on the exact saved review, the page-image review in correction
// mode over the output, the correction export on a worker behind the modal
// progress window, and its outcome: a published corrected output, the
// coverage-failure dialog, or a failure message. GUI thread only.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/residual_correction_context.h"
#include "review/file_review.h"
#include "review/visual_review_records.h"

class QDialog;
class QWidget;

namespace quorvel::gui {

inline constexpr const char* CORRECTION_PROGRESS_TITLE = "Εφαρμογή διόρθωσης";
inline constexpr const char* CORRECTION_PROGRESS_TEXT = "Εφαρμογή διόρθωσης…";
inline constexpr const char* COVERAGE_NEXT_TEXT = "Μετάβαση στο επόμενο";
inline constexpr const char* SAVED_FILE_NOTE = "Το αρχείο αποθηκεύτηκε ως:";
inline constexpr const char* NOT_VERIFIED_NOTE = "Δεν έχει επαληθευτεί.";
inline constexpr const char* PUBLISH_REFUSED_TITLE = "Η διόρθωση δεν ολοκληρώθηκε";
inline constexpr const char* PUBLISH_REFUSED_TEXT =
    "Το τρέχον αποτέλεσμα ή οι αποφάσεις άλλαξαν. Το προηγούμενο ενεργό αρχείο διατηρήθηκε. "
    "Ανοίξτε ξανά την οπτική επιβεβαίωση από το κύριο παράθυρο.";

using CorrectionAlertList = std::vector<nlohmann::ordered_json>;

// What the flow calls that tests replace; an empty member is the system's
// own.
struct CorrectionFlowServices {
  // Opens the page-image review over `parent` in correction mode for
  // `reviews` and `alerts` and returns its result once it has closed. The
  // system's own builds a VisualReviewWindow with the default detection
  // options, no name targets and the default OCR language, runs it with
  // exec() and reads get_result() on the live window.
  std::function<visual_review::VisualReviewResult(QWidget* parent, std::vector<FileReview>& reviews,
                                                  const CorrectionAlertList& alerts)>
      review;
  // The correction export, on the worker thread (export_correction).
  std::function<FileVezizeionResult(const std::filesystem::path& output,
                                    const nlohmann::ordered_json& report,
                                    const visual_review::VisualReviewResult& result,
                                    const SourceContext& context)>
      export_correction;
};

// Installs `services` for every later correction and returns the ones it
// replaces.
CorrectionFlowServices set_correction_flow_services(CorrectionFlowServices services);

// Starts a correction of `output`, whose report `parent` holds as `report`,
// with the alert `selected_id` shown first (the others in the gate's
// order). Runs the gate and takes the source context (their errors,
// CorrectionPrerequisiteError among them, reach the caller before any window
// opens), waits for the page-image review, and returns when it was not
// confirmed or once the export has started. The outcome is shown later over
// `parent`: a failure's title and text (with a note naming the file when a
// new file was saved but not verified), the coverage-failure dialog, the
// results window of a correction that proves less than every alert, the
// refusal of the publication, or the published correction: a stored context
// when no window owns a run, `parent`'s correction_completed when it is a
// CorrectionCompletion, and the results window unless the full verification
// was deferred.
void open_correction(QWidget* parent, const std::filesystem::path& output,
                     const nlohmann::ordered_json& report,
                     const std::optional<std::string>& selected_id = std::nullopt);

// The coverage-failure dialog over `parent`: 620 x 310, modal, returning at
// once. Its button closes it, then calls `reopen` from the event loop; its
// close box only closes it.
QDialog* show_coverage_failure(QWidget* parent, const QString& title, const QString& text,
                               std::function<void()> reopen);

// The failure's text with the saved-file note when `saved` names an existing
// regular file: two line breaks, SAVED_FILE_NOTE, a line break, the file's
// name only, a line break and NOT_VERIFIED_NOTE.
std::string with_saved_file_note(std::string text,
                                 const std::optional<std::filesystem::path>& saved);

}  // namespace quorvel::gui
