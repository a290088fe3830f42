// The program's main window, its only top-level window: the documents given
// on the command line, the detection categories, the extra words, the
// action bar and the status line. It carries the state of the analysis and
// export of those documents as fields, read and changed on the GUI thread
// only. One class in several files by concern:
//   quorvel_app.cpp             construction, sizes, state, change notices
//   quorvel_app_layout.cpp      the widget tree and its wrap lengths
//   quorvel_app_categories.cpp  the category panel, its presets, the stamp
//                               hint and the finding list's toolbar
//   quorvel_app_findings.cpp    the finding list and the person decisions
//   quorvel_app_inputs.cpp      the analysis inputs, the saved words and
//                               whether the analysis on show is still current
//   quorvel_app_output.cpp      the completed run: its outputs opened,
//                               reviewed and verified again
//   quorvel_app_actions.cpp     the action state, the primary action, the
//                               working state, progress and cancellation
//   quorvel_app_analysis.cpp    the two analysis runs
//   quorvel_app_export.cpp      the export command, the review windows and
//                               the export worker
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/analysis_control.h"
#include "flow/analysis_runs.h"
#include "flow/export_run.h"
#include "flow/main_window_model.h"
#include "flow/output_state.h"
#include "gui/residual_review_opener.h"
#include "gui/run_owner.h"
#include "gui/ui_messages.h"
#include "lexicons/name_matching.h"  // NameTargets
#include "review/file_review.h"
#include "review/review_selection.h"
#include "review/visual_review_records.h"

class QCheckBox;
class QDialog;
class QCloseEvent;
class QShowEvent;
class QEvent;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace quorvel {

class QuorvelApp : public QWidget, public RunOwner, public ResidualReviewOpener {
  Q_OBJECT

 public:
  // Builds, sizes and fills the window for `input_paths` and returns
  // without showing it. A path that is no readable PDF (input_file_refusal)
  // is left out and named in one warning once the window is first shown;
  // duplicates are kept.
  // Catches nothing: a failure (a missing icon or logo file, an unreadable
  // word list) leaves the constructor.
  explicit QuorvelApp(const std::vector<std::string>& input_paths, QWidget* parent = nullptr);
  ~QuorvelApp() override;

  // ---- state, in the order the constructor sets it
  std::vector<std::filesystem::path> input_paths;
  // One sentence per path left out of input_paths, in the given order.
  std::vector<std::string> refused_inputs;
  std::vector<std::string> saved_words;
  // Category field name to its check box (the box holds the on/off state),
  // in the order of DETECTION_OPTION_LABELS.
  std::vector<std::pair<std::string, QCheckBox*>> option_vars;
  // The check boxes of the finding list, in display order; a box is gone
  // (null) once a later rebuild has deleted it.
  std::vector<QPointer<QCheckBox>> finding_vars;
  // The documents on show, in input order. A record is "the same record"
  // by pointer: lists of records are replaced, never edited.
  std::vector<std::shared_ptr<FileReview>> reviews;
  std::optional<AnalysisInputs> last_analysis_state;
  // The inputs of the latest run, taken when it starts.
  std::optional<AnalysisInputs> pending_analysis_state;
  bool phase2_complete = false;
  bool phase2_failed = false;
  bool working = false;
  bool analysis_attempted = false;
  bool analysis_running = false;
  bool analysis_cancelled = false;
  // A latch: set when the inputs differ from the analysed ones, cleared
  // only by the end of a complete analysis.
  bool analysis_stale = false;
  std::shared_ptr<CancelEvent> analysis_token;
  // The records of the last analysis whose second phase completed.
  std::vector<std::shared_ptr<FileReview>> completed_reviews;
  std::optional<AnalysisInputs> completed_state;
  // The window's one review selection, made on first use.
  std::shared_ptr<ReviewSelection> finding_selection;

  // One drawn check box of the finding list and what it was drawn from: the
  // record and the finding of its row, the box, and the selection's
  // revision of the finding's occurrence at the moment of drawing.
  struct FindingBinding {
    std::shared_ptr<FileReview> review;
    SharedFinding finding;
    QPointer<QCheckBox> variable;
    std::int64_t revision = 0;
  };
  // Parallel to finding_vars; none before the first rebuild.
  std::optional<std::vector<FindingBinding>> finding_bindings;

  // ---- widgets of the layout (objectName = field name)
  QScrollArea* content = nullptr;
  QPixmap brand_image;
  QFrame* file_card = nullptr;
  QLabel* analysis_badge = nullptr;
  QFrame* options_frame = nullptr;
  // The finding list: its caption over a scrolled body whose contents the
  // finding list owns.
  QWidget* findings_frame = nullptr;
  QWidget* findings_body = nullptr;
  QWidget* simple_frame = nullptr;
  QLabel* simple_copy = nullptr;
  QString simple_copy_text;
  QFrame* words_frame = nullptr;
  QPlainTextEdit* custom_words_entry = nullptr;
  QCheckBox* save_permanently_var = nullptr;
  QPushButton* primary_btn = nullptr;
  // The same button under the name the export flow uses.
  QPushButton* vezize_btn = nullptr;
  QPushButton* review_btn = nullptr;
  QPushButton* analyze_btn = nullptr;
  QPushButton* result_review_btn = nullptr;
  QWidget* progress_frame = nullptr;
  QProgressBar* progress_bar = nullptr;
  QLabel* progress_text = nullptr;
  QLabel* status_label = nullptr;

  // ---- widgets of the category panel
  QWidget* category_controls = nullptr;
  // "all", "ai" and "none" to their preset buttons.
  std::map<std::string, QPushButton*> category_preset_buttons;
  std::vector<QFrame*> category_cells;
  QLabel* stamp_hint_label = nullptr;
  QWidget* finding_controls = nullptr;

  // The check box of a category field; null for a name that has none.
  QCheckBox* option_box(std::string_view field) const;

  // ---- categories
  // Fills options_frame with the category panel and content with the
  // finding list's toolbar (hidden). Each box starts at its value in the
  // recommended-for-AI preset when `use_recommended_defaults` is set, off
  // otherwise. Called once.
  void populate_options(bool use_recommended_defaults);
  // Writes `value` into every box, in table order, then updates the hint.
  void set_all_category_checks(bool value);
  // Writes a fresh recommended-for-AI preset into the boxes, in table
  // order, then updates the hint.
  void prepare_for_ai();
  // Draws the preset button whose set equals the ticked boxes in the
  // primary role and the others in the secondary one.
  void refresh_category_presets();
  // Shows the stamp hint while the stamp box exists and is ticked.
  void update_stamp_hint_visibility();

  // ---- finding list (every record of `reviews` through the selection)
  // Deletes every row (later, so that a row may rebuild from its own
  // click) and draws the list again: per document with findings or open
  // structured regions, its file name, the authorisation button while
  // unresolved person occurrences remain, the region warning, then one row
  // per finding; "Δεν εντοπίστηκαν δεδομένα." when nothing is drawn.
  void render_findings();
  // The bulk tick of the toolbar: every finding to `value`, then a rebuild.
  void set_all_finding_checks(bool value);
  // A click on the box of (review, finding): an explicit choice; a person
  // finding's row is drawn again.
  void on_finding_selection(const std::shared_ptr<FileReview>& review, const SharedFinding& finding,
                            const QPointer<QCheckBox>& variable);
  void confirm_person(const std::shared_ptr<FileReview>& review, const SharedFinding& finding);
  void dismiss_person(const std::shared_ptr<FileReview>& review, const SharedFinding& finding);
  // The authorisation of a document's open person occurrences as drawn in
  // `snapshot`; asks only while the record is still on show.
  void authorize_review_candidates(const std::shared_ptr<FileReview>& review,
                                   const VezizeionPlanSnapshot& snapshot);
  // Records every drawn box whose occurrence got no newer choice since it
  // was drawn, then applies the selection to every record.
  void sync_checked_state_into_reviews();

  // ---- analysis inputs
  DetectionOptions current_options() const;
  NameTargets current_name_targets() const;
  AnalysisInputs current_analysis_state() const;
  bool analysis_inputs_changed() const;
  // True, after latching the stale state and a warning, when the caller
  // must stop because the analysis on show no longer fits the inputs.
  bool block_stale_analysis();
  bool analysis_is_current() const;
  // Every edit of the words box: refreshes the action state.
  void on_analysis_text_changed();
  // After an export: the typed phrases into the saved list when the save
  // box is ticked.
  void maybe_persist_custom_words();
  // The clear button of the saved list, behind a question.
  void on_clear_saved_wordlist();

  // ---- output panel (the completed run of the last export)
  // The completed run; replaced as a whole, never cleared by the window.
  std::shared_ptr<const output_state::OutputRun> output_run() const override { return output_run_; }
  void set_output_run(std::shared_ptr<const output_state::OutputRun> run) override;
  // The completed run while it belongs to exactly the analysis on show:
  // the analysis is current, the run's settings are the inputs now, and it
  // names the records on show, one by one, by identity.
  std::shared_ptr<const output_state::OutputRun> current_output_run() const;
  // The written outputs of the completed run that exist as files now.
  std::vector<std::filesystem::path> existing_outputs() const;
  // Opens every written output of the completed run, current or not.
  void open_protected_output();
  // The status line after an export or a verification.
  QString output_status_text() const;
  // Verifies the current run's quick outputs again on a worker thread.
  void check_existing_output();
  // Opens the review of a stored output.
  void review_existing_output();
  // For an output of the current run whose report holds no version-bound
  // review (a quick export): starts its verification, after which the
  // results window offers the review. False, with nothing started, for any
  // other output.
  bool verify_before_review(const std::filesystem::path& output);

  // ---- action state, working state and cancellation
  // Derives the primary and secondary buttons, the badge, the explanation
  // and the status line from the window's state.
  void refresh_action_state() override;
  // The primary button's click, decided afresh from the same state.
  void on_primary_action();
  void cancel_analysis();
  // Whether a message of kind `kind`, read by a poll that carries `token`,
  // belongs to a cancelled run and is dropped; the run's "worker_stopped"
  // first ends the cancellation.
  bool cancelled_queue_item(const std::shared_ptr<CancelEvent>& token, std::string_view kind);
  // Puts back the last analysis whose second phase completed.
  void finish_analysis_cancel();
  void set_working(bool value, const QString& message = QString());
  void update_progress(long long current, long long total, const QString& text);

  // Starts `body` on a worker thread named `name` (its error takes the
  // route of every background error). The window joins the thread on the
  // GUI thread as soon as its body has returned, and every one still held
  // when it closes or is destroyed.
  void adopt_worker(std::string name, std::function<void()> body);
  // The worker threads started and not yet joined.
  std::size_t worker_count() const { return workers_.size(); }

  // ---- actions filled in by the analysis and export flow
  // The analysis without a continuation.
  virtual void on_analyze();
  // quorvel_app_export.cpp
  virtual void on_vezize(bool simple_mode = false);
  virtual void open_expert_review();
  virtual void open_residual_review(const std::optional<std::filesystem::path>& output_path);
  // The results window's review of one file.
  void open_residual_review(const std::filesystem::path& path) override {
    open_residual_review(std::optional<std::filesystem::path>(path));
  }

  // What the verification of an existing output runs for one document (the
  // review copy, its result, the output's recorded version, the progress
  // callback); output_state::check_existing_output over maybe_scan_output
  // when empty. Called on the worker thread.
  using OutputChecker = std::function<FileVezizeionResult(
      const FileReview&, const FileVezizeionResult&, const std::optional<std::string>&,
      const std::function<void(int, int)>&)>;
  OutputChecker output_checker;

  // ---- analysis runs
  // Starts an analysis of every input file, unless the window works (then
  // it only warns). `continuation`, when given, runs once on the GUI thread
  // after a second phase that completed.
  void on_analyze(std::function<void()> continuation);
  // Starts the second phase over the records on show; the working state
  // that the first phase entered goes on until the second phase ends.
  void run_ocr_augment_phase(const DetectionOptions& options, const NameTargets& name_targets,
                             const SavedChecks& saved_checked, std::function<void()> continuation);

  // What the runs call: the two worker bodies and the fold of a document's
  // second-phase findings. A test may put its own in place before a run.
  struct AnalysisSeams {
    AnalysisSeams();
    std::function<void(const std::vector<std::filesystem::path>& paths,
                       const DetectionOptions& options, const NameTargets& name_targets,
                       AnalysisQueue& queue)>
        phase1;
    std::function<void(const std::vector<AugmentJob>& jobs, const DetectionOptions& options,
                       const NameTargets& name_targets, AnalysisQueue& queue)>
        phase2;
    std::function<void(FileReview& review, const SharedFindings& findings,
                       const SavedChecks& saved_checked,
                       const std::optional<DetectionOptions>& selection_options)>
        merge;
    // While set, a tick of the current run reads nothing and comes again.
    bool hold_poll = false;
  };
  AnalysisSeams analysis_seams;
  // The queue of the latest phase started; none before the first run.
  std::shared_ptr<AnalysisQueue> analysis_queue() const;


  // ---- export flow (quorvel_app_export.cpp)
  // The page-image review over every document on show: waits for the
  // window, writes its ticks back and, when the user confirmed it, exports
  // with full verification.
  void open_visual_review();
  // The export of every document on show: the gates on the GUI thread, the
  // snapshot, then one worker; progress and the end come back as calls
  // queued to the window.
  void do_vezize(std::shared_ptr<const visual_review::VisualReviewResult> review_result = nullptr,
                 bool simple_mode = false, bool full_verification = true);
  // Worker thread only: asks on the GUI thread whether to scan a written
  // output of `page_count` pages and waits for the answer; true when the
  // question could not be asked or answered.
  bool confirm_residual_scan(int page_count);
  // The manual boxes of the last unconfirmed page-image review, while the
  // records they were drawn on are still on show.
  std::vector<ManualBox> kept_manual_boxes() const;

  // A page-image review window, unshown, and how to read its result once
  // its exec() has returned.
  struct ReviewDialog {
    std::unique_ptr<QDialog> dialog;
    std::function<visual_review::VisualReviewResult()> result;
  };
  // Builds the page-image review over `reviews` (which outlive it), starting
  // with `manual_boxes`; gui::VisualReviewWindow when empty. Errors leave it.
  using VisualReviewFactory = std::function<ReviewDialog(
      QWidget* parent, std::vector<FileReview>& reviews, const DetectionOptions& options,
      const NameTargets& name_targets, std::vector<ManualBox> manual_boxes)>;
  VisualReviewFactory visual_review_factory;
  // Opens the residual review window of an output and leaves it open;
  // gui::ResidualReviewWindow::open when empty.
  using ResidualReviewFactory =
      std::function<void(QWidget* master, const std::filesystem::path& output)>;
  ResidualReviewFactory residual_review_factory;
  // The services of the export worker's steps (tests replace some).
  export_flow::ExportSeams export_seams;

 signals:
  // The progress label's text after each page report of an analysis run.
  void progress_shown(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // While an operation works the close waits: an analysis is cancelled, an
  // export or a verification runs to its end; the window closes when the
  // working state ends and its workers have been joined.
  void closeEvent(QCloseEvent* event) override;
  // The first show names the refused files, after the window is on screen.
  void showEvent(QShowEvent* event) override;

 private:
  void build_layout();
  void show_refused_inputs();
  bool refusals_shown_ = false;
  void build_header(QWidget* parent);
  void build_file_card(QWidget* parent);
  void build_words(QWidget* parent);
  void build_action_bar();
  void build_finding_toolbar();
  void join_workers();
  void join_worker(std::uint64_t id);
  // The message boxes of the window are owned by it.
  ui_messages::MessageOptions over_window();

  // The two buttons whose action follows the state.
  enum class ReviewCommand { open_expert_review, check_existing_output };
  enum class ResultCommand { review_existing_output, open_protected_output };
  ReviewCommand review_command_ = ReviewCommand::open_expert_review;
  ResultCommand result_review_command_ = ResultCommand::review_existing_output;
  void on_review_button();
  void on_result_review_button();

  std::shared_ptr<const output_state::OutputRun> output_run_;
  // The end of a verification, on the GUI thread: the run it examined, the
  // new results, and whether the worker failed.
  void finish_output_check(const std::shared_ptr<const output_state::OutputRun>& run,
                           std::vector<FileVezizeionResult> results, bool failed);

  // ---- analysis runs
  struct AnalysisRun;
  void schedule_phase1_poll(const std::shared_ptr<AnalysisRun>& run);
  void schedule_phase2_poll(const std::shared_ptr<AnalysisRun>& run);
  // One tick; a failure beyond the tick's own guards is reported and ends
  // the run as failed.
  void guarded_tick(const std::shared_ptr<AnalysisRun>& run, bool phase2);
  // True when the tick is to read nothing: its run was replaced, or the
  // poll is held (the tick is then armed again).
  bool hold_or_superseded(const std::shared_ptr<AnalysisRun>& run, bool phase2);
  // The run's next message to act on; none when the queue is empty. The
  // messages of a cancelled run are dropped, and its "worker_stopped",
  // which ends the cancellation, also ends the poll (`ended`).
  std::optional<AnalysisMessage> next_live_message(const AnalysisRun& run, bool& ended);
  void poll_phase1_queue(const std::shared_ptr<AnalysisRun>& run);
  void on_phase1_done(std::vector<std::shared_ptr<FileReview>> new_reviews,
                      const std::shared_ptr<AnalysisRun>& run);
  void poll_ocr_augment_queue(const std::shared_ptr<AnalysisRun>& run);
  // Folds one document's findings in; false when that failed and the run
  // was abandoned.
  bool merge_augmentation(const AugmentationMerge& merge, const std::shared_ptr<AnalysisRun>& run);
  void on_phase2_done(const std::function<void()>& continuation);
  void show_progress(const AnalysisProgress& progress);
  // The run's error box over the window; a failure to show it is dropped.
  // `logged`: the failure has its error-log entry already.
  // `log_text`: what the error log keeps of a text that quotes a value of a
  // document; none: the text itself.
  void show_error_box(const QString& text, bool logged = false,
                      const std::optional<QString>& log_text = std::nullopt);
  // Ends the working state of a run whose result will never come; its
  // error went the crash route, whose log the status line names.
  void end_run_as_failed(const std::shared_ptr<AnalysisRun>& run, bool phase2);
  std::shared_ptr<AnalysisQueue> analysis_queue_;

  // By start number; an entry exists from the thread's start to its join.
  std::map<std::uint64_t, std::thread> workers_;
  std::uint64_t last_worker_ = 0;

  // ---- export flow (quorvel_app_export.cpp)
  void finish_export(const std::shared_ptr<const export_flow::ExportSnapshot>& snapshot,
                     export_flow::ExportRun run);
  // `log_text`: the refusal as the error log keeps it (no value quoted).
  void block_export(bool simple_mode, const std::string& refusal = {},
                    const std::string& log_text = {});
  void keep_manual_boxes(std::vector<ManualBox> boxes);
  // Once the window is going: a residual-scan question still queued is
  // dropped (the worker then runs the scan) and no new one is posted, so
  // that joining the export worker cannot wait for a question forever.
  void close_questions();
  std::mutex question_mutex_;
  bool questions_closed_ = false;
  // The boxes of an unconfirmed review and the serials of the records on
  // show when it closed.
  std::vector<ManualBox> kept_boxes_;
  std::vector<std::uint64_t> kept_boxes_for_;
  // A close came while the window worked.
  bool close_pending_ = false;

  // The labels whose wrap length follows their frame's width.
  QLabel* file_names_label_ = nullptr;
};

}  // namespace quorvel
