// Opening a written output in the system's PDF viewer.
#pragma once

#include <filesystem>
#include <functional>

#include "gui/residual_review_opener.h"
#include "gui/run_owner.h"

class QString;
class QWidget;

namespace quorvel::output_state {

// The message shown, under OPEN_TEXT, whenever an output cannot be opened.
inline constexpr const char* OPEN_FAILED_MESSAGE =
    "Το προστατευμένο αρχείο δεν είναι διαθέσιμο ή δεν ήταν δυνατό να ανοίξει. "
    "Ελέγξτε αν μετακινήθηκε ή διαγράφηκε.";

// Hands a resolved local file path to the system; true when it took it.
using OutputOpener = std::function<bool(const QString& path)>;

// Replaces the opener that open_output uses and returns the one it replaced.
// An empty function puts back the default, which opens the file's local URL
// with QDesktopServices (the application registered for PDF files).
OutputOpener set_output_opener(OutputOpener opener);

// Opens `path` in the system's viewer. The path is made absolute and
// canonical (links followed, a missing file is no error there) and refused
// when its text begins with two backslashes (a network share), when its
// suffix, lower-cased, is not ".pdf", or when it names no existing regular
// file. Returns true once the opener took the file. Every refusal and every
// failure of the opener (false or an exception) shows one error message over
// `parent`, titled OPEN_TEXT with OPEN_FAILED_MESSAGE, and returns false.
bool open_output(QWidget* parent, const std::filesystem::path& path);

}  // namespace quorvel::output_state
