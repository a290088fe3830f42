// The completed run as the windows below the main window reach it, and the
// opening of a written output in the system's PDF viewer. GUI thread only.
#pragma once

#include <filesystem>
#include <functional>

#include "residual/residual_review.h"  // ReviewSession

#include "gui/residual_review_opener.h"
#include "gui/run_owner.h"

class QString;
class QWidget;

namespace quorvel::output_state {

// The window that owns the completed run: `window` itself or the first of
// its parent widgets that is a RunOwner holding a run; null when none is.
RunOwner* output_owner(QWidget* window);

// The current output of the document whose output (current or replaced by
// a correction) `path` is, in the run of the owner of `window`; `path`
// itself without an owner or when the run names no one document for it.
std::filesystem::path current_output_path(QWidget* window, const std::filesystem::path& path);

// Installs into the owner's run a re-verified result of the output
// `previous_output` or, with `correction`, a committed correction of it
// (OutputRun::advance_correction), then refreshes the owner's actions. A
// verification must keep the output path, the recorded output version, the
// source and the review binding of the artifact (ValueError
// VERIFICATION_PATH_CHANGED or BINDING_MISMATCH, SourceChangedError). The
// successor is built in full before it replaces the run in one assignment;
// on any failure the run stays as it was and nothing is refreshed. Without
// an owner it does nothing.
void publish_output_update(QWidget* window, const std::filesystem::path& previous_output,
                           const FileVezizeionResult& result, bool correction = false);

// The residual review of the current output of `path`'s document, with the
// alerts visited earlier in this run marked visited again when the review
// is still bound to the run's recorded version. Errors of ReviewSession
// pass through; a path the run does not name restores nothing.
ReviewSession review_session_for(QWidget* window, const std::filesystem::path& path);

// Keeps the alerts visited in `session` in the owner's run (in place of the
// ones kept for that output) while the session is bound to the recorded
// version. The run is replaced only when the visits differ; the actions are
// not refreshed. Nothing is written.
void remember_review_visits(QWidget* window, const ReviewSession& session);

// The message shown, under OPEN_TEXT, whenever an output cannot be opened.
inline constexpr const char* OPEN_FAILED_MESSAGE =
    "Το προστατευμένο αρχείο δεν είναι διαθέσιμο ή δεν ήταν δυνατό να ανοίξει. "
    "Ελέγξτε αν μετακινήθηκε ή διαγράφηκε.";

// The message, under OPEN_TEXT, when the output is there but the system has
// no program that opens it; the output's path follows it.
inline constexpr const char* NO_VIEWER_MESSAGE =
    "Δεν βρέθηκε πρόγραμμα για το άνοιγμα αρχείων PDF. Το προστατευμένο αρχείο βρίσκεται στο:\n";

// Hands a resolved local file path to the system; true when it took it.
using OutputOpener = std::function<bool(const QString& path)>;

// Replaces the opener that open_output uses and returns the one it replaced.
// An empty function puts back the default, which opens the file's local URL
// with QDesktopServices (the application registered for PDF files).
OutputOpener set_output_opener(OutputOpener opener);

// Opens `path` in the system's viewer. The path is first mapped to the
// current output of its document (current_output_path over `parent`), then
// made absolute and canonical (links followed, a missing file is no error
// there) and refused when its text begins with two backslashes (a network
// share), when its suffix, lower-cased, is not ".pdf", or when it names no
// existing regular file. Returns true once the opener took the file. Every
// refusal and an exception of the opener show one error message over
// `parent`, titled OPEN_TEXT with OPEN_FAILED_MESSAGE; an opener that
// declines the existing file (no program for PDFs) shows NO_VIEWER_MESSAGE
// with the file's path. Returns false after either.
bool open_output(QWidget* parent, const std::filesystem::path& path);

}  // namespace quorvel::output_state
