// The page-image review's records and plain functions, shared by the review
// window and the main window: the result the window hands back, the display
// constants and overlay colours, the page geometry of the canvas, the risk
// level of a page, a finding's list label, page counts and the review
// summary written beside an output. No GUI toolkit here.
#pragma once

#include <array>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/detector.h"
#include "records/manual_box.h"

namespace quorvel {

struct FileReview;

namespace visual_review {

// (document index in the window's list, zero-based page index).
using PageKey = std::pair<int, int>;

// Requested size of the page canvas; the width also places the render-error
// text.
inline constexpr int CANVAS_W = 820;
inline constexpr int CANVAS_H = 640;
// Paint pixels are pixels of a render at OCR_DPI; the window renders pages
// for display at DISP_DPI.
inline constexpr int OCR_DPI = 200;
inline constexpr int DISP_DPI = 110;
// A press becomes a drag beyond this many canvas pixels on either axis.
inline constexpr int DRAG_MIN_PX = 6;
inline constexpr double ZOOM_MIN = 0.1;
inline constexpr double ZOOM_MAX = 2.0;
inline constexpr double ZOOM_STEP = 0.25;
inline constexpr double ZOOM_SCROLL = 0.1;

// An overlay colour, each channel 0..255 (alpha 255 opaque).
struct Rgba {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 0;
  bool operator==(const Rgba&) const = default;
};

inline constexpr Rgba CHK_FILL{255, 220, 0, 70};
inline constexpr Rgba CHK_BORDER{200, 160, 0, 230};
inline constexpr Rgba UNCHK_FILL{220, 50, 50, 50};
inline constexpr Rgba UNCHK_BORDER{200, 30, 30, 210};
inline constexpr Rgba MAN_FILL{33, 150, 243, 70};
inline constexpr Rgba MAN_BORDER{13, 110, 253, 230};
inline constexpr Rgba MAN_OFF_FILL{100, 100, 100, 40};
inline constexpr Rgba MAN_OFF_BDR{80, 80, 80, 180};

// The fill and outline of a finding's box over the review page: REVIEW
// findings in the ticked yellow (a fainter fill when unticked), HIGH person
// names in red (fainter when unticked), every other finding in the ticked or
// unticked colours.
struct BoxColors {
  Rgba fill;
  Rgba outline;
  bool operator==(const BoxColors&) const = default;
};
BoxColors finding_colors(const Finding& finding, bool ticked);
// A manual box's colours, by whether it is active.
BoxColors manual_box_colors(bool active);

// The three risk levels of a page, as page_risk names them.
inline constexpr std::string_view RISK_LOW = "Low";
inline constexpr std::string_view RISK_MEDIUM = "Medium";
inline constexpr std::string_view RISK_HIGH = "High";

// The Greek label of a risk level ("Χαμηλό", "Μεσαίο", "Υψηλό"); throws
// std::out_of_range for any other text.
std::string_view risk_label(std::string_view level);
// The theme colour ("#RRGGBB") of a risk level: SUCCESS, WARNING, DANGER;
// throws std::out_of_range for any other text.
std::string_view risk_color(std::string_view level);

// What the window hands back after it has closed.
struct VisualReviewResult {
  // Document index -> final tick state of each finding of that document.
  std::map<int, std::vector<bool>> updated_checked;
  // Every page the window navigated to.
  std::set<PageKey> visited_pages;
  // Review edits: toggles, person decisions, authorizations, manual-box
  // toggles and deletions (drawing a box does not count).
  int manual_corrections = 0;
  // Every manual box still in the window's list, active or not, in drawing
  // order.
  std::vector<ManualBox> manual_additions;
  bool confirmed = false;
  bool operator==(const VisualReviewResult&) const = default;
};

// The uniform zoom that fits a page image into a viewport with a margin of
// 8 pixels on every side, never enlarging; 1.0 when any size is 0 or less.
double fit_page_zoom(double page_width, double page_height, double viewport_width,
                     double viewport_height);

// The scroll region (left, top, right, bottom) that centres a page image of
// the given size in the viewport, the page's corner staying at (0, 0).
std::array<double, 4> centered_page_region(double width, double height, double viewport_width,
                                           double viewport_height);

// "Low" for no finding, "Medium" for 1 to 3, "High" above 3.
std::string_view page_risk(int n_findings);

// The finding's line in the side list: its kind's Greek label, ":  ", its
// text, then " — REVIEW" for a REVIEW finding and " — Χρειάζεται οπτική
// επιβεβαίωση" for a finding with a validation status.
std::string finding_display_label(const Finding& finding);

// The number of pages of the PDF at `path`, opened under ENGINE_LOCK; the
// document is closed before the lock is released, on every way out. The
// engine's errors pass to the caller.
int pdf_page_count(const std::filesystem::path& path);

// The initial size of the review window on a screen of the given logical
// size divided by `scale`, and its minimum size.
struct WindowSize {
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool operator==(const WindowSize&) const = default;
};
WindowSize review_window_size(int screen_width, int screen_height, double scale);

// The local time of the summary's date line.
using Clock = std::function<std::time_t()>;

// Writes the plain-text summary of a finished review beside `output_path`
// (its stem followed by "_review_summary.txt") and returns its path. Counts
// every document's pages (their errors pass to the caller before anything is
// written); the file is replaced as a whole.
std::filesystem::path write_review_summary(const std::filesystem::path& output_path,
                                           const VisualReviewResult& result,
                                           const std::vector<FileReview>& reviews,
                                           const Clock& now = {});

// The summary's path for an output.
std::filesystem::path review_summary_path(const std::filesystem::path& output_path);

}  // namespace visual_review
}  // namespace quorvel
