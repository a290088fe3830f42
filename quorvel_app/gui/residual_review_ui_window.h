// The residual review window: the residual alerts of one written output,
// each shown on the output's own pixels with a red outline, the user's
// decisions on them (still visible, or the mark taken back) written into the
// output's safety report as they are taken, the completion of the review,
// the verification of the file and the start of a manual correction.
//
// A non-modal top-level window over its master (the main window, or another
// residual review window), deleted when it closes and with its master. It is
// a main window, so that the program's message dialogs sit over it. Every
// operation runs on the GUI thread and works on the report only through the
// window's review session. One class in three files by concern:
//   residual_review_ui_window.cpp             construction, layout, the list,
//                                             the picture and the controls
//   residual_review_ui_window_actions.cpp     decisions, visits, navigation
//                                             and the completion
//   residual_review_ui_window_correction.cpp  verification and correction
//
// Errors that the operations do not report themselves (a report without its
// review block in a refresh, say) leave the slot and reach the
// application's crash route; none is swallowed.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "flow/residual_correction_context.h"
#include "gui/residual_correction_context_gui.h"
#include "gui/residual_correction_run.h"
#include "gui/residual_review_opener.h"
#include "residual/residual_review.h"
#include "residual/residual_review_ui.h"
#include "review/file_review.h"

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace quorvel::gui {

inline constexpr const char* REVIEW_WINDOW_TITLE_PREFIX = "Οπτική επιβεβαίωση — ";

// The window's first and minimum size on a screen whose available area is
// `available` logical pixels: 1080 x 760 and at least 800 x 600 where that
// leaves 60 pixels of the width and 80 of the height for the frame, else
// the room that does, the minimum never above the first size.
struct ResidualWindowSize {
  QSize size;
  QSize minimum;
  bool operator==(const ResidualWindowSize&) const = default;
};
ResidualWindowSize residual_window_size(QSize available);

class ResidualReviewWindow : public QMainWindow,
                             public ResidualReviewOpener,
                             public CorrectionCompletion,
                             public CorrectionContextHolder {
  Q_OBJECT

 public:
  // Opens the review of `output` over `master` and shows it: the path is
  // resolved to the current output of its document (current_output_path),
  // the report is loaded (load_review) before any widget exists, then the
  // window is built, filled by a refresh and shown. Every failure leaves no
  // window and reaches the caller: the errors of load_review and of the
  // review session (a report that is missing or not JSON, no version-bound
  // review, an output whose bytes changed).
  static ResidualReviewWindow* open(QWidget* master, const std::filesystem::path& output);

  ~ResidualReviewWindow() override;

  // ---- state
  const std::filesystem::path& output() const { return output_; }
  const ReviewSession& session() const { return session_; }
  const ReportJson& report() const { return report_; }
  const std::vector<ReportJson>& alerts() const { return alerts_; }
  const std::optional<ReportJson>& alert() const { return alert_; }
  bool rendered() const { return rendered_; }
  std::uint64_t render_generation() const { return render_generation_; }
  bool verification_running() const { return verification_running_; }

  // ---- the list, the picture and the controls
  // Takes the session's report, rewrites the header and the rows and selects
  // the row of `selected_id` (the first row when it is none or not listed).
  void refresh(const std::optional<std::string>& selected_id = std::nullopt);
  // The selection handler: the first selected row becomes the shown alert.
  void select();
  // Shows the current alert; after a successful render it asks for the
  // visit 80 ms later, under this render's number.
  void render();
  // Every control's state and text, from the session at this moment.
  void buttons();

  // ---- decisions, visits and navigation
  void save(const std::string& disposition);
  void presented(std::uint64_t generation, const std::string& alert_id);
  void navigate(int step);
  // The arrow keys' handler: navigates and consumes the key.
  bool key_navigate(int step);
  void next_uninspected_alert();
  // Shown on the screen: visible, not minimised, and exposed.
  bool viewable() const;

  // ---- completion
  void finish();

  // ---- verification and correction
  // Verifies the saved output again on a worker behind a progress window;
  // a start while a run goes on does nothing.
  void verify_output();
  // Opens the correction of the marked alerts.
  void correct();
  // Whether a correction can start now, and why not; a pass is kept for
  // the review block and the output file's size and modification time.
  Availability correction_availability();
  // How often correction_availability ran its prerequisite checks.
  int correction_checks() const { return correction_checks_; }
  // Moves the window onto the corrected output.
  void correction_completed(const FileVezizeionResult& result) override;
  // Opens another residual review window over this one.
  void open_residual_review(const std::filesystem::path& output) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ResidualReviewWindow(QWidget* master, std::filesystem::path output, ReportJson report);

  void build_layout();
  void show_title();
  void verification_done(RunOutcome<FileVezizeionResult> outcome,
                         const std::optional<std::string>& remembered, const SourceContext& start);
  void set_row(int index, const std::string& alert_id);
  void select_row(int index);
  std::optional<std::string> current_id() const;
  std::map<std::string, std::string> states() const;

  std::filesystem::path output_;
  ReviewSession session_;
  ReportJson report_;
  std::optional<ReportJson> alert_;
  bool rendered_ = false;
  std::uint64_t render_generation_ = 0;
  std::vector<ReportJson> alerts_;
  QPixmap photo_;
  bool verification_running_ = false;
  // (digest of the review block, file size in bytes, modification time in ns)
  using CorrectionCheckKey = std::tuple<std::string, std::uintmax_t, std::int64_t>;
  std::optional<CorrectionCheckKey> correction_check_key_;
  int correction_checks_ = 0;

 public:
  // ---- widgets (objectName "residual_" + the field name)
  QFrame* header_card = nullptr;
  QLabel* header = nullptr;
  QListWidget* rows = nullptr;
  QScrollArea* viewer = nullptr;
  QLabel* canvas = nullptr;
  QLabel* detail = nullptr;
  QCheckBox* whole_page = nullptr;  // objectName "residual_whole_page"
  QPushButton* previous = nullptr;
  QLabel* counter = nullptr;
  QPushButton* next = nullptr;
  QPushButton* finish_button = nullptr;  // objectName "residual_finish"
  QPushButton* confirm = nullptr;
  QPushButton* reopen = nullptr;
  QLabel* correction_reason = nullptr;
  QPushButton* next_uninspected = nullptr;
  QPushButton* correct_button = nullptr;  // objectName "residual_correct"
  QPushButton* verify = nullptr;
};

// Called by verify_output inside its start guard, just before the worker
// starts; none by default.
void set_verification_start_hook_for_testing(std::function<void()> hook);

// What the verification worker runs in place of verify_review_output; none
// (the real verification) by default.
using VerificationJob =
    std::function<FileVezizeionResult(const ReviewSession&, const SourceContext&)>;
void set_verification_job_for_testing(VerificationJob job);

// The completion's question: how many alerts were inspected and what the
// completion will record, or, for a review that is not complete, how many
// remain. Modal over the review window; run it with exec() and read
// committed() afterwards. The back button, the close box and Escape leave
// it false.
class CompletionDialog : public QDialog {
  Q_OBJECT

 public:
  CompletionDialog(QWidget* parent, int total, int confirmed,
                   std::optional<int> visited = std::nullopt, int corrected = 0);

  bool committed() const { return committed_; }
  // The forward button's handler.
  void commit();

 private:
  bool committed_ = false;
};

}  // namespace quorvel::gui
