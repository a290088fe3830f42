// The export side of the main window: the commands that lead to the worker
// body (flow/export_run.h): the export command, the page-image review, the
// residual review of an output and the export step with its end on the GUI
// thread.
#include "flow/export_run.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <exception>
#include <future>
#include <mutex>
#include <string_view>
#include <utility>

#include "base/errors.h"
#include "base/user_logs.h"
#include "flow/main_window_model.h"
#include "gui/application.h"
#include "gui/export_mode_dialog.h"
#include "gui/guarded.h"
#include "gui/output_state_gui.h"
#include "gui/quorvel_app.h"
#include "gui/residual_review_ui_window.h"
#include "gui/residual_scan_prompt.h"
#include "gui/result_presentation_gui.h"  // show_results
#include "gui/ui_messages.h"
#include "gui/visual_review.h"

#include "export/export_mode.h"
#include "export/vezizeor.h"              // default_output_path
#include "flow/output_state.h"            // verification_options_map
#include "residual/safety_report_file.h"  // write_safety_report
#include "review/review_selection.h"      // validate_review_batch

namespace quorvel {

namespace {

namespace fs = std::filesystem;
using output_state::OutputRun;
using visual_review::VisualReviewResult;

// Takes the length from the view, so the text need not end in a zero byte; the bytes are read as
// UTF-8.
QString u(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Names the worker in do_vezize and also the crash context it reports under, so both must come
// from this one constant.
constexpr const char* kExportThread = "vezize-export";
constexpr const char* kGenericTitle = "Quorvel PDF";
constexpr const char* kReviewTitle = "Επεξεργασία ευρημάτων αρχικής ανάλυσης";
constexpr const char* kAnalysisRequired = "Απαιτείται ανάλυση";
constexpr const char* kResidualTitle = "Προβολή ευρημάτων";
// Characters of the stack trace shown when the review cannot be built.
constexpr qsizetype kTraceShown = 800;

// The first `count` code points of `text`.
QString first_code_points(const std::string& text, qsizetype count) {
  // Counting on UCS-4 keeps a character outside the basic plane whole: it is two units in a
  // QString but one point here, so the cut never splits a pair. The min leaves a text shorter than
  // `count` as it is, since fromUcs4 would otherwise read past the list.
  const QList<uint> points = QString::fromStdString(text).toUcs4();
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()),
                           std::min<qsizetype>(count, points.size()));
}

// The review window itself, built over the records with the options.
QuorvelApp::ReviewDialog build_visual_review(QWidget* parent, std::vector<FileReview>& reviews,
                                             const DetectionOptions& options,
                                             const NameTargets& name_targets,
                                             std::vector<ManualBox> manual_boxes) {
  // The records go in by reference and stay the caller's, so they must outlive the window; the
  // manual boxes are moved in.
  auto window = std::make_unique<gui::VisualReviewWindow>(
      parent, reviews, options, name_targets, std::string(DEFAULT_OCR_LANG),
      gui::VisualReviewWindow::Alerts{}, std::move(manual_boxes));
  // Taken before the move, because ownership passes to the returned struct. The result function
  // works only while that dialog exists, so a caller has to read the result before it resets the
  // dialog.
  gui::VisualReviewWindow* raw = window.get();
  return {std::move(window), [raw] { return raw->get_result(); }};
}

// The answer to one residual-scan question, settled once: by the dialog, or
// with "run the scan" when the question is dropped (its object goes first).
class ScanAnswer {
 public:
  // Does nothing if the answer was settled earlier. Otherwise it supplies true, so that a worker
  // waiting on the future gets a value and not a broken-promise exception.
  ~ScanAnswer() { settle(true); }
  // To be called once per object: a promise hands out a single future and throws on a second
  // request.
  std::future<bool> future() { return promise_.get_future(); }
  void settle(bool run_scan) {
    // The test and the set form one step under the lock. A second set_value on the same promise
    // would throw, so the first answer wins and later ones are ignored.
    std::lock_guard lock(mutex_);
    if (settled_) return;
    settled_ = true;
    promise_.set_value(run_scan);
  }

 private:
  std::mutex mutex_;
  bool settled_ = false;
  std::promise<bool> promise_;
};

}  // namespace

// ---- the export command

void QuorvelApp::on_vezize(bool simple_mode) {
  // The gates run from cheap to specific, each ending the command with its own message. Nothing is
  // recorded in the selection until all of them have passed.
  if (working) {
    ui_messages::showwarning(u(kGenericTitle),
                             u("Υπάρχει εργασία σε εξέλιξη. Περιμένετε να ολοκληρωθεί."),
                             over_window());
    return;
  }
  if (reviews.empty()) {
    ui_messages::showwarning(u(kGenericTitle),
                             u("Δεν υπάρχουν αναλυμένα αρχεία. Πατήστε πρώτα Ανάλυση."),
                             over_window());
    return;
  }
  if (block_stale_analysis()) return;
  if (!analysis_is_current()) {
    ui_messages::showwarning(u(kAnalysisRequired),
                             u("Απαιτείται ολοκληρωμένη τρέχουσα ανάλυση πριν την εξαγωγή."),
                             over_window());
    return;
  }
  // Outside the simple mode no plan is drawn or authorised here; do_vezize runs with its default
  // arguments and applies its own gates.
  if (!simple_mode) {
    do_vezize();
    return;
  }

  // Comes before the plans are drawn, so that they start from the ticks now on screen.
  sync_checked_state_into_reviews();
  std::string mode;
  try {
    // Every plan is drawn before the user is asked, and authorised only as
    // drawn: a document that changed meanwhile refuses its authorisation.
    std::vector<std::pair<std::shared_ptr<FileReview>, VezizeionPlanSnapshot>> plans;
    // Each plan is paired with a shared pointer to its own record, so the pairs stay valid even if
    // the window's list is replaced while the mode dialog is open.
    for (const std::shared_ptr<FileReview>& review : reviews) {
      plans.emplace_back(review, review->selection->document_vezizeion_plan_snapshot(*review));
    }
    const std::optional<std::string> chosen = export_mode::choose_export_mode(this);
    // An empty optional differs from both modes, so a cancelled dialog also ends here, with no
    // plan authorised.
    if (chosen != export_mode::QUICK && chosen != export_mode::FULL) return;
    mode = *chosen;
    // Both analysis checks are repeated because the user may have spent any length of time in the
    // dialog, and the earlier answers may no longer hold.
    if (block_stale_analysis()) return;
    if (!analysis_is_current()) {
      ui_messages::showwarning(u(kAnalysisRequired),
                               u("Οι επιλογές άλλαξαν. Επαναλάβετε την ανάλυση."), over_window());
      return;
    }
    for (auto& [review, snapshot] : plans) {
      // A name the user unticked is no candidate of the plan: it stays
      // readable, as dismissed.
      ReviewSelection& selection = *review->selection;
      // Authorisation comes first and may throw, in which case the unticked names of this document
      // are not dismissed and the later documents are not touched.
      selection.authorize_document_vezizeion_plan(*review, snapshot);
      selection.dismiss_unticked(*review);
    }
  } catch (const std::exception&) {
    // Covers a failure in drawing a plan, in the dialog or in an authorisation. The export does
    // not start in any of these cases.
    ui_messages::showerror(u(export_flow::CHECK_REQUIRED_TITLE),
                           u("Δεν ήταν δυνατή η έγκριση απόκρυψης. Ελέγξτε το έγγραφο με τον "
                             "λεπτομερή έλεγχο ή επαναλάβετε την ανάλυση."),
                           over_window());
    // The documents authorised before the failing one keep their ticks;
    // the list shows them as they now are.
    render_findings();
    return;
  }
  // do_vezize writes the boxes back once more, so the list is redrawn first and its boxes then
  // show the states just authorised.
  render_findings();
  // The null pointer says that no review window was confirmed; do_vezize may still fill in manual
  // boxes kept from an earlier one.
  do_vezize(nullptr, true, mode == export_mode::FULL);
}

// ---- the review windows

void QuorvelApp::open_expert_review() {
  // The same two conditions are met again inside open_visual_review in a finer form; testing them
  // here keeps the layout from switching when the review cannot open.
  if (working || !analysis_is_current()) {
    refresh_action_state();
    ui_messages::showwarning(
        u(kAnalysisRequired),
        u("Ολοκληρώστε την ανάλυση με τις τρέχουσες επιλογές πριν τον λεπτομερή έλεγχο."),
        over_window());
    return;
  }
  // The finding-list layout, for the rest of the window's life.
  simple_frame->hide();
  findings_frame->show();
  // Unlike the two frames, the controls may be absent, hence the test.
  if (finding_controls != nullptr) finding_controls->show();
  open_visual_review();
}

void QuorvelApp::open_visual_review() {
  if (reviews.empty()) {
    ui_messages::showwarning(u(kAnalysisRequired), u("Πατήστε πρώτα Ανάλυση."), over_window());
    return;
  }
  // An unfinished second phase has two causes with different advice: after a failure the user must
  // start the analysis again, while a running one only needs waiting for.
  if (!phase2_complete) {
    ui_messages::showwarning(u(kReviewTitle),
                             phase2_failed ? u("Απέτυχε η ανάλυση OCR. Πατήστε ξανά Ανάλυση.")
                                           : u("Η ανάλυση δεν έχει ολοκληρωθεί — περιμένετε."),
                             over_window());
    return;
  }
  // Compared only when a finished analysis left its inputs behind. Without them the code falls
  // through to analysis_is_current, which decides alone.
  if (last_analysis_state && current_analysis_state() != *last_analysis_state) {
    // The inputs changed: a new analysis first, then this review again,
    // through all of its gates, once that analysis has completed.
    on_analyze([this] { open_visual_review(); });
    return;
  }
  if (!analysis_is_current()) {
    ui_messages::showwarning(u(kAnalysisRequired),
                             u("Επαναλάβετε την ανάλυση πριν τον λεπτομερή έλεγχο."),
                             over_window());
    return;
  }
  // The window is built from the records' check states, so the boxes of the list must reach them
  // before the copies are made.
  sync_checked_state_into_reviews();
  const DetectionOptions options = current_options();
  const NameTargets name_targets = current_name_targets();

  // The records the review was opened on, and the window's own list of
  // them: copies that share their findings and selection.
  const std::vector<std::shared_ptr<FileReview>> shown = reviews;
  // Built in the order of `shown`, so index i of the window's result refers to shown[i]. Both
  // lists live until the end of this method and so outlast the dialog.
  std::vector<FileReview> records;
  records.reserve(shown.size());
  for (const auto& review : shown) records.push_back(*review);

  ReviewDialog review;
  try {
    // An installed factory takes the place of the built-in window. The conditional produces a
    // temporary, which the const reference keeps alive to the end of the try block.
    const VisualReviewFactory& factory =
        visual_review_factory ? visual_review_factory : VisualReviewFactory(build_visual_review);
    review = factory(this, records, options, name_targets, kept_manual_boxes());
  } catch (const std::exception& e) {
    // The trace is fetched inside the handler, while the exception is still the current one.
    const std::string trace = user_logs::format_trace(user_logs::current_error());
    // Shared by the dialog and the log: both get the same heading and shortened trace, but the log
    // receives loggable_what in place of the raw message.
    const auto text = [&](const std::string& message) {
      return u("Σφάλμα κατά το άνοιγμα:\n") + u(message) + u("\n\n") +
             first_code_points(trace, kTraceShown);
    };
    ui_messages::MessageOptions options = over_window();
    options.log_text = text(loggable_what(e));
    ui_messages::showerror(u(kReviewTitle), text(e.what()), options);
    return;
  }
  review.dialog->raise();
  review.dialog->activateWindow();
  // Blocks in a nested event loop until the window closes. The result is read before the reset
  // below, because its function points into the dialog.
  review.dialog->exec();
  const VisualReviewResult result = review.result();
  review.dialog.reset();

  // Changed ticks are taken over whether or not the review was confirmed; confirmation only
  // decides about the export and the manual boxes further down.
  const std::shared_ptr<ReviewSelection> selection = selection_for(finding_selection);
  for (const auto& [index, updated] : result.updated_checked) {
    // The negative test stands first, so the cast only ever sees a value that fits. An index
    // outside the opened list is skipped.
    if (index < 0 || static_cast<std::size_t>(index) >= shown.size()) continue;
    FileReview& record = *shown[index];
    // The three lists need not be equally long, so the loop stops at the shortest: with 5
    // findings, 5 checks and 3 updated values, only the first 3 are compared.
    const std::size_t n =
        std::min({record.findings.size(), record.checked.size(), updated.size()});
    for (std::size_t i = 0; i < n; ++i) {
      // Only a tick that differs counts as a choice; an untouched row records nothing new in the
      // selection.
      if (record.checked[i] != updated[i]) selection->choose(record, *record.findings[i], updated[i]);
    }
    record.checked.assign(updated.begin(), updated.end());
  }
  render_findings();

  if (result.confirmed) {
    // The confirmed result carries its own manual boxes into the export, so the kept list is
    // emptied first and cannot offer them again in a later run.
    keep_manual_boxes({});
    do_vezize(std::make_shared<const VisualReviewResult>(result));
  } else {
    // Kept for the next opening of the review and for an export without one, as long as the same
    // records are on show.
    keep_manual_boxes(result.manual_additions);
  }
}

void QuorvelApp::open_residual_review(const std::optional<fs::path>& output_path) {
  fs::path output;
  if (output_path) {
    output = *output_path;
  } else {
    // The dialog starts where the run wrote its outputs.
    const std::vector<fs::path> written = existing_outputs();
    // An empty list gives an empty folder, so front() is reached only when an output exists. Paths
    // cross to Qt and back as UTF-16, which keeps Greek names independent of the narrow character
    // set.
    const QString folder =
        written.empty() ? QString() : QString::fromStdU16String(written.front().parent_path().u16string());
    const QString chosen = QFileDialog::getOpenFileName(
        this, u("Review exported PDF alerts"), folder, u("PDF documents (*.pdf)"));
    // An empty string means the user cancelled, so the method ends without a message.
    if (chosen.isEmpty()) return;
    output = fs::path(chosen.toStdU16String());
  }
  try {
    // The given path is first turned into the current one, and both the verification and the
    // window work on that result.
    const fs::path current = output_state::current_output_path(this, output);
    // A true result ends the method here, and the review window is not opened.
    if (verify_before_review(current)) return;
    if (residual_review_factory) {
      residual_review_factory(this, current);
    } else {
      gui::ResidualReviewWindow::open(this, current);
    }
  } catch (const std::exception&) {
    ui_messages::showerror(
        u(kResidualTitle),
        u("Δεν ήταν δυνατό να ανοίξει η οπτική επιβεβαίωση του αρχείου εξόδου."), over_window());
  }
}

// ---- manual boxes of an unconfirmed review

std::vector<ManualBox> QuorvelApp::kept_manual_boxes() const {
  // The boxes are returned only for the very records they were drawn on, in the same order. Boxes
  // kept for serials 4 and 7 are withheld once the list holds 4 and 9, or 7 and 4. Comparing the
  // sizes first keeps the indexing below in range.
  if (kept_boxes_for_.size() != reviews.size()) return {};
  for (std::size_t i = 0; i < reviews.size(); ++i) {
    if (reviews[i]->serial() != kept_boxes_for_[i]) return {};
  }
  return kept_boxes_;
}

// Replaces the earlier boxes and notes the serials of the records on show at this moment, so it
// has to run while `reviews` is still the list that was reviewed. An empty list forgets the boxes.
void QuorvelApp::keep_manual_boxes(std::vector<ManualBox> boxes) {
  kept_boxes_ = std::move(boxes);
  kept_boxes_for_.clear();
  for (const auto& review : reviews) kept_boxes_for_.push_back(review->serial());
}

// ---- the export step

void QuorvelApp::do_vezize(std::shared_ptr<const VisualReviewResult> review_result,
                           bool simple_mode, bool full_verification) {
  // Every way into the export ends here, so the analysis gates are applied again whatever the
  // caller checked. All steps up to adopt_worker run on the calling thread, and a refusal returns
  // before the window is marked as working.
  if (block_stale_analysis()) return;
  if (working || !analysis_is_current()) {
    ui_messages::showerror(u(export_flow::ANALYSIS_REQUIRED_TITLE),
                           u(export_flow::ANALYSIS_REQUIRED_TEXT), over_window());
    return;
  }
  std::vector<fs::path> sources;
  for (const auto& review : reviews) sources.push_back(review->path);
  // Asked for all sources together and before any copying; a returned text is the reason shown to
  // the user.
  if (const auto refusal = output_state::output_folder_refusal(sources)) {
    ui_messages::showerror(u(kGenericTitle), u(*refusal), over_window());
    return;
  }
  sync_checked_state_into_reviews();

  // Gathers all that the run needs, so the worker does not read the window's records or options
  // while the user can still act on them. The sync above must come first, or the copies would miss
  // ticks.
  auto snapshot = std::make_shared<export_flow::ExportSnapshot>();
  snapshot->options = current_options();
  snapshot->name_targets = current_name_targets();
  snapshot->analysis_state = last_analysis_state.value_or(AnalysisInputs{});
  snapshot->reviews.reserve(reviews.size());
  for (const auto& review : reviews) snapshot->reviews.push_back(review->deep_copy());
  // Applies only without a confirmed review. Kept boxes are wrapped in a result whose other fields
  // stay at their defaults; with none kept, the pointer stays null.
  if (review_result == nullptr) {
    // The boxes of an unconfirmed review go into the quick export too.
    std::vector<ManualBox> kept = kept_manual_boxes();
    if (!kept.empty()) {
      auto boxes_only = std::make_shared<VisualReviewResult>();
      boxes_only->manual_additions = std::move(kept);
      review_result = std::move(boxes_only);
    }
  }
  snapshot->review_result = std::move(review_result);
  snapshot->simple_mode = simple_mode;
  snapshot->full_verification = full_verification;

  // A copy, which the worker's closure copies again, so the thread does not read the window's
  // member.
  const export_flow::ExportSeams seams = export_seams;
  try {
    // The gate checks the snapshot itself and not the live records, so what it passes is what the
    // worker exports.
    if (seams.gate) {
      seams.gate(snapshot->reviews, snapshot->options, snapshot->name_targets);
    } else {
      validate_review_batch(snapshot->reviews, snapshot->options, snapshot->name_targets);
    }
  } catch (const std::exception& e) {
    ui_messages::MessageOptions options = over_window();
    // The last argument is false for a refusal before the worker started and true in block_export,
    // for one that came during the run.
    options.log_text = u(export_flow::gate_refusal_text(loggable_what(e), simple_mode, false));
    ui_messages::showerror(u(export_flow::CHECK_REQUIRED_TITLE),
                           u(export_flow::gate_refusal_text(e.what(), simple_mode, false)), options);
    return;
  }

  // Set before the worker starts, so that a second export command meets the working check.
  set_working(true, u(export_flow::WORKING_TEXT));
  // From here the snapshot is reachable only as const; the worker and finish_export share this one
  // object.
  std::shared_ptr<const export_flow::ExportSnapshot> frozen = std::move(snapshot);
  // The body runs on the worker thread. It reaches the window's widgets only through queued calls,
  // which run later on the window's own thread.
  adopt_worker(kExportThread, [this, frozen, seams] {
    export_flow::ExportCallbacks callbacks;
    // The text is converted into a QString owned by the queued call, because the string reference
    // may be gone by the time the call runs.
    callbacks.progress = [this](int current, int total, const std::string& text) {
      QMetaObject::invokeMethod(this, guarded([this, current, total, text = u(text)] {
                                  update_progress(current, total, text);
                                }),
                                Qt::QueuedConnection);
    };
    // Holds up the run until the question is settled.
    callbacks.confirm_scan = [this](int pages) { return confirm_residual_scan(pages); };
    // run_export reports a refusal through a callback and then returns nothing, so the two texts
    // are parked here between the call and the test of `run`.
    auto refusal = std::make_shared<std::pair<std::string, std::string>>();
    callbacks.refused = [refusal](const std::string& message, const std::string& log_text) {
      *refusal = {message, log_text};
    };
    std::optional<export_flow::ExportRun> run;
    try {
      run = export_flow::run_export(*frozen, callbacks, seams);
    } catch (...) {
      // Outside every document's guard: the working state still ends, and
      // the error takes the route of every background error.
      application::handle_crash(user_logs::current_error(),
                                application::background_thread_context(kExportThread));
      // output_run_ is read inside the queued call, on the window's thread, and not here. If an
      // earlier run exists its status text returns; otherwise the status is emptied.
      QMetaObject::invokeMethod(
          this,
          guarded([this] { set_working(false, output_run_ ? output_status_text() : QString()); }),
          Qt::QueuedConnection);
      return;
    }
    // No run means that the export was refused as a whole. The texts are copied into the queued
    // call, which outlives this body.
    if (!run) {
      const bool simple = frozen->simple_mode;
      QMetaObject::invokeMethod(
          this, guarded([this, simple, refusal = *refusal] {
            block_export(simple, refusal.first, refusal.second);
          }),
          Qt::QueuedConnection);
      return;
    }
    QMetaObject::invokeMethod(
        this, guarded([this, frozen, run = std::move(*run)] { finish_export(frozen, run); }),
        Qt::QueuedConnection);
  });
}

void QuorvelApp::block_export(bool simple_mode, const std::string& refusal,
                              const std::string& log_text) {
  // The busy state ends before the message opens, so the window is not left marked as working
  // behind it.
  set_working(false, u(export_flow::BLOCKED_STATUS));
  ui_messages::MessageOptions options = over_window();
  options.log_text = u(export_flow::gate_refusal_text(log_text, simple_mode, true));
  ui_messages::showerror(u(export_flow::CHECK_REQUIRED_TITLE),
                         u(export_flow::gate_refusal_text(refusal, simple_mode, true)), options);
}

void QuorvelApp::finish_export(const std::shared_ptr<const export_flow::ExportSnapshot>& snapshot,
                               export_flow::ExportRun run) {
  // However this ends, the window does not stay busy.
  struct EndWorking {
    QuorvelApp* window;
    // Runs on an exception as well. After the normal end `working` is already false, so the status
    // text set there is not overwritten with an empty one.
    ~EndWorking() {
      if (window->working) window->set_working(false, QString());
    }
  } end_working{this};

  // The run names the records on show, by identity.
  output_state::OutputRunFields fields =
      output_state::completed_run(snapshot->reviews, run.results, snapshot->analysis_state, {})
          .fields();
  // The fields were computed from the snapshot's copies; the identities are replaced with the
  // serials of the window's own records.
  fields.analysis_ids.clear();
  for (const auto& review : reviews) fields.analysis_ids.push_back(review->serial());
  // Set before the status text is requested further down, so that the new run is already in place.
  set_output_run(std::make_shared<const OutputRun>(std::move(fields)));

  // The outputs exist by now, so failing to save the words gives a warning and the rest of the
  // ending goes on.
  try {
    maybe_persist_custom_words();
  } catch (const std::exception&) {
    ui_messages::showwarning(u(kGenericTitle), u(export_flow::WORDS_NOT_SAVED), over_window());
  }
  if (!run.manual_failures.empty()) {
    ui_messages::showerror(u(export_flow::MANUAL_FAILURE_TITLE),
                           u(export_flow::manual_failures_text(run.manual_failures)),
                           over_window());
  }
  // Ends the busy state before the results are shown, so that it does not last until they are
  // dismissed.
  set_working(false, output_status_text());
  show_results(this, run.results, run.residual_results);
}

void QuorvelApp::close_questions() {
  // Shares the lock with confirm_residual_scan, which holds it from its test of the flag until its
  // question is queued. A question is therefore either queued already and removed here, or finds
  // the flag set. The removal takes every queued call to this window, progress updates included.
  std::lock_guard lock(question_mutex_);
  questions_closed_ = true;
  // Dropping a queued question settles its answer.
  QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

// Called from the export worker, which sleeps until the GUI thread answers. On the GUI thread it
// would wait for ever, since the queued question could not run.
bool QuorvelApp::confirm_residual_scan(int page_count) {
  auto answer = std::make_shared<ScanAnswer>();
  std::future<bool> future = answer->future();
  std::unique_lock lock(question_mutex_);
  // Gives the same answer as a dropped question: run the scan.
  if (questions_closed_) return true;
  QMetaObject::invokeMethod(
      this,
      guarded([this, answer, page_count]() mutable {
        // Whatever happens in here, the worker has its answer once this
        // reference goes.
        const std::shared_ptr<ScanAnswer> held = std::move(answer);
        QPointer<ResidualScanPromptDialog> dialog = new ResidualScanPromptDialog(this, page_count);
        // A bare pointer, so the connection holds no reference of its own; a shared one would keep
        // the answer unsettled after `held` is gone.
        ScanAnswer* raw = held.get();
        connect(dialog, &ResidualScanPromptDialog::answered, this,
                guarded([raw](bool run_scan) { raw->settle(run_scan); }));
        // If the dialog ends without emitting its answer, releasing `held` settles it with true.
        dialog->exec();
      }),
      Qt::QueuedConnection);
  // Released before the wait. Otherwise close_questions would block on the mutex while this thread
  // waited for the very question it was about to drop.
  lock.unlock();
  // The call queued above holds the only reference now.
  answer.reset();
  // Blocks until settle has run, through the dialog or through the destruction of the last
  // reference.
  return future.get();
}

}  // namespace quorvel
