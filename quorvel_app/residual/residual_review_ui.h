// What the residual review window shows, without the window: the picture of
// one residual alert on the real pixels of the written output, and the
// window's texts and control states as pure functions of the review state.
//
// render_alert reads the output file only and keeps nothing between calls;
// everything else here reads its arguments only. The window (gui/) feeds
// these functions and puts their results on its widgets.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "residual/residual_review.h"

namespace quorvel {

// ---------------------------------------------------------------- rendering

inline constexpr double ALERT_RENDER_SCALE = 3;     // pixels per point by default
inline constexpr double ALERT_LARGEST_SIDE = 5000;  // longest rendered page side, pixels
inline constexpr Rgb ALERT_OUTLINE_COLOUR{208, 0, 0};  // "#d00000"
inline constexpr int ALERT_OUTLINE_WIDTH = 2;
inline constexpr double ALERT_OUTLINE_OFFSET = 3;  // image pixels beyond the region
inline constexpr double ALERT_CROP_MARGIN = 30;    // points around the regions

// The alert's page of `output` as the engine renders it, at s = min(`scale`,
// 5000 / the page's longer side), with a red outline 3 pixels outside each of
// the alert's regions; the crop around all regions with a 30-point margin,
// or the whole page when `context`. In order: the file must have
// `expected_version` (SourceChangedError), the page must exist ("Residual
// page is unavailable."), the regions must lie on it (review_boxes) before
// any pixel is rendered, and the file must still have the version once the
// document is closed again (SourceChangedError, the picture dropped).
// Engine, imaging and file errors pass through; nothing is caught.
Image render_alert(const std::filesystem::path& output, const ReportJson& alert,
                   const std::string& expected_version, double scale = ALERT_RENDER_SCALE,
                   bool context = false);

// Called by render_alert after the document is closed and before the second
// version check; none by default.
void set_alert_render_hook_for_testing(std::function<void()> hook);

// ---------------------------------------------------------------- list rows

// The short state of an alert's row: "Απαιτείται διόρθωση", "Διορθώθηκε",
// "Μη υπολειπόμενο", else "Επιθεωρήθηκε" or "Δεν επιθεωρήθηκε" by
// `inspected`. KeyError when `states` has no entry for the id.
std::string state_label(const std::string& alert_id, const std::map<std::string, std::string>& states,
                        const std::set<std::string>& inspected);

// The alert's "page" as the window writes it: an integer in decimal; any
// other JSON value as its JSON text. KeyError when absent.
std::string page_text(const ReportJson& alert);

// "Σελίδα <page> · <label>".
std::string row_text(const ReportJson& alert, std::string_view label);
// What tells one row from the others of its page, for the row's tooltip:
// the alert's category and its place among the listed alerts of its page,
// counted from the top (then from the left): "IBAN · 2ο από πάνω στη
// σελίδα 1". `listed` holds `alert` itself.
std::string row_hint(const ReportJson& alert, const std::vector<ReportJson>& listed);

// ---------------------------------------------------------------- headline

struct Headline {
  std::string text;
  bool danger = false;  // drawn in DANGER rather than TEXT_PRIMARY
};

// The three lines of the header for `report`, the session's finalized flag
// and the output's file name. The counts are those of the report's review
// block (review_summary), as the result card reads them, or of its stored
// "residual_review_summary" when it has no block ("confirmed_residuals"
// required, "corrected" absent counting as 0). A corrected copy is told
// that its verification has not completed only while its own scan has not
// run to its end ("residual_scan_status" neither "clean" nor "detected");
// once it has, the line names what that scan left to confirm. KeyError for
// a missing summary member.
Headline headline(const ReportJson& report, bool finalized, const std::string& file_name);

// ---------------------------------------------------------------- detail line

// The status of the shown alert by its disposition.
std::string detail_status(std::string_view disposition);
// "Σελίδα <page> · <status>" and the outline's explanation on a second line.
std::string detail_text(const ReportJson& alert, std::string_view disposition);

inline constexpr const char* RENDER_FAILED_TEXT =
    "Η συγκεκριμένη περιοχή δεν μπορεί να προβληθεί με ασφάλεια. Απαιτείται νέα επαλήθευση "
    "αρχείου· δεν επιτρέπεται η ολοκλήρωση.";
inline constexpr const char* VISIT_FAILED_TEXT =
    "Το αρχείο ή ο έλεγχος άλλαξε. Κλείστε και ανοίξτε ξανά την οπτική επιβεβαίωση.";

// ---------------------------------------------------------------- controls

// What the control refresh reads of the review session and its report.
struct ReviewView {
  std::vector<std::string> alert_ids;  // the session's alerts, in order
  std::set<std::string> inspected;
  bool complete = false;
  bool finalized = false;
  std::map<std::string, std::string> states;  // dispositions of the whole block
};

// The view of `session` as it is now, with the dispositions of the review
// block of `report` (the report the window last took from the session).
ReviewView review_view(const ReviewSession& session, const ReportJson& report);

// The answer of the correction availability check.
struct Availability {
  bool ready = false;
  std::string problem;  // empty when ready, or when the check gives no reason
};

// One button: enabled or not, its role for the colours, and a new text when
// the refresh sets one.
struct ControlState {
  bool enabled = false;
  std::string_view role = "primary";
  std::optional<std::string> text;
  bool operator==(const ControlState&) const = default;
};

// Every control state of one refresh. While a verification runs only the
// eight buttons change (all disabled in the default role): the counter, the
// reason line and the place of next_uninspected stay as they were (absent).
struct Controls {
  ControlState verify, finish, confirm, reopen, correct, previous, next, next_uninspected;
  std::optional<std::string> counter;
  std::optional<std::string> correction_reason;
  std::optional<bool> show_next_uninspected;
};

// The control states for `view` with `current_id` shown (none without an
// alert), `rendered` and `running`. `availability` is asked exactly once
// when no verification runs, and never while one does; its errors pass.
Controls control_states(const ReviewView& view, const std::optional<std::string>& current_id,
                        bool rendered, bool running,
                        const std::function<Availability()>& availability);

// The number of entries of `states` equal to `disposition`.
int count_disposition(const std::map<std::string, std::string>& states,
                      std::string_view disposition);

// ---------------------------------------------------------------- navigation

// The row that a step from `index` (the shown alert's row, 0 .. n - 1) moves
// to among `alert_ids`: forward (step > 0) the first alert not inspected,
// going round from the next one and ending with the shown one, or the next
// when all are inspected; backward the previous, wrapping. None for an
// empty list.
std::optional<int> navigation_target(const std::vector<std::string>& alert_ids, int index,
                                     int step, const std::set<std::string>& inspected);

// The header's wrap length for a card `width` logical pixels wide.
int header_wrap_length(int width);

// ---------------------------------------------------------------- completion

struct CompletionText {
  std::string title;
  std::string text;
  std::string forward;  // the right button
};

// The completion dialog for `total` alerts of which `confirmed` are marked
// and `corrected` corrected; with `visited`, the form for a review that is
// not complete.
CompletionText completion_text(int total, int confirmed, std::optional<int> visited = std::nullopt,
                               int corrected = 0);

}  // namespace quorvel
