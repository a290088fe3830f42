// The results window: one card per file of a finished run, with the state,
// title and text of its presentation and the file's actions.
#pragma once

#include <filesystem>
#include <map>
#include <vector>

#include "residual/residual_scan.h"  // ResidualScanOutcome
#include "review/file_review.h"      // FileVezizeionResult

class QDialog;
class QWidget;

namespace quorvel {

inline constexpr const char* RESULTS_TITLE = "Αποτελέσματα επαλήθευσης";
inline constexpr const char* REVIEW_FINDINGS_TEXT = "Προβολή ευρημάτων";
inline constexpr const char* CLOSE_TEXT = "Κλείσιμο";
// The wrap length of a card's labels before the card is first laid out.
inline constexpr int RESULT_WRAP_LENGTH = 550;

// The wrap length of a card's labels, in logical pixels, for a card `width`
// pixels wide at `scaling` pixels per logical pixel: width / scaling - 40,
// never below 200. The fraction is kept.
double result_wrap_length(double width, double scaling);

// Builds and shows the results window over `parent` and returns it at once:
// an application-modal dialog, child of `parent` and deleted when closed,
// with the brand header, a scrolled card per result in order and a close
// button. Each card shows present_result of its result and the outcome of
// `residual_results` under its output path (none when the map has no
// entry). A card whose file can be reviewed has "Προβολή ευρημάτων", which
// closes the window and asks `parent` (a ResidualReviewOpener) to open the
// review of that file; a card whose file exists has the button that opens
// it (open_output, over the results window, which stays open). Every
// presentation is made before the window exists, so an error of
// present_result leaves nothing behind. A parent that cannot open the
// review, and any error the opening lets through, go to the program's
// handler of errors in callbacks.
QDialog* show_results(QWidget* parent, const std::vector<FileVezizeionResult>& results,
                      const std::map<std::filesystem::path, ResidualScanOutcome>& residual_results);

}  // namespace quorvel
