// The main window's two analysis runs: the start, phase 1 (one review record
// per input file), phase 2 (the OCR sweep of every record's native pages,
// folded in one document at a time) and their ends.
//
// A run's inputs are taken once, when it starts, and travel with it in one
// AnalysisRun: nothing of them is read from the window again. Each phase has
// a worker thread and a queue of its own; the GUI thread polls the queue with
// a single-shot 50 ms timer that is armed again after a tick that found the
// queue empty, and each tick takes every waiting message. A tick carries its
// run, so a tick of a run that a newer one replaced compares tokens and
// stops, and a run whose token is set drops every message until its
// "worker_stopped" ends the cancellation.
//
// Beyond the tick's own guards a failure never leaves the window busy: a
// worker that stopped without its result and a tick that failed both end the
// run as failed, the error having gone the crash route.
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "base/count_words.h"
#include "base/user_logs.h"
#include "flow/file_review_build.h"
#include "flow/output_state.h"  // output_folder_refusal
#include "gui/application.h"
#include "gui/guarded.h"
#include "gui/quorvel_app.h"
#include "gui/ui_messages.h"
#include "review/printed_values.h"
#include "review/review_selection.h"

namespace quorvel {

namespace {

constexpr int kPollMs = 50;

constexpr const char* kBusyTitle = "Quorvel PDF";
constexpr const char* kBusyMessage = "Υπάρχει εργασία σε εξέλιξη. Περιμένετε να ολοκληρωθεί.";
constexpr const char* kErrorTitle = "Σφάλμα Ανάλυσης";
constexpr const char* kWorkingText = "Ανάλυση σε εξέλιξη…";
constexpr const char* kPhase2Text = "Βελτιωμένη ανάλυση σε εξέλιξη…";
constexpr const char* kErrorStatus = "Σφάλμα ανάλυσης. Log: ";
constexpr const char* kIncompleteStatus =
    "Ατελής ανάλυση: απέτυχε η βελτιωμένη ανάλυση OCR. Απαιτείται νέα ανάλυση.";
constexpr const char* kCompleted = "completed";
constexpr const char* kFailed = "failed";

QString u(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString path_text(const std::filesystem::path& path) { return u(path.string()); }

std::size_t finding_count(const std::vector<std::shared_ptr<FileReview>>& reviews) {
  return std::accumulate(
      reviews.begin(), reviews.end(), std::size_t{0},
      [](std::size_t n, const std::shared_ptr<FileReview>& r) { return n + r->findings.size(); });
}

// The rows of the list of findings: one per printed value at its place.
std::size_t finding_row_count(const std::vector<std::shared_ptr<FileReview>>& reviews) {
  std::size_t rows = 0;
  for (const std::shared_ptr<FileReview>& review : reviews) {
    const std::size_t n = std::min(review->findings.size(), review->checked.size());
    for (std::size_t i = 0; i < n; ++i) rows += printed_value_lead(*review, i) == i ? 1 : 0;
  }
  return rows;
}

// The message of the error being handled; empty when it has none.
QString current_error_message() { return u(user_logs::current_error().message.value_or("")); }
// The same as the logs may keep it (user_logs::CaughtError::log_message).
QString current_error_log_message() {
  const user_logs::CaughtError error = user_logs::current_error();
  return u(error.log_message ? *error.log_message : error.message.value_or(""));
}


// The box of a failure logged to the debug log: `lead`, the error's text and
// the log.
QString debug_failure_text(std::string_view lead, const QString& message,
                           const std::filesystem::path& log) {
  return u(lead) + QStringLiteral("\n\n") + message + QStringLiteral("\n\nLog: ") + path_text(log);
}

// The record a phase-2 message names; a message without one is a fault of
// its worker that the tick cannot act on.
FileReview& record_of(const std::shared_ptr<FileReview>& record) {
  if (record == nullptr) throw std::logic_error("a phase-2 message without its record");
  return *record;
}

}  // namespace

// One phase of one run: what the run was started with, the phase's queue
// and the run's token, shared by both phases.
struct QuorvelApp::AnalysisRun {
  std::shared_ptr<AnalysisQueue> queue = std::make_shared<AnalysisQueue>();
  DetectionOptions options;
  NameTargets name_targets;
  SavedChecks saved_checked;
  std::function<void()> continuation;
  std::shared_ptr<CancelEvent> token;
};

QuorvelApp::AnalysisSeams::AnalysisSeams()
    : phase1([](const std::vector<std::filesystem::path>& paths, const DetectionOptions& options,
                const NameTargets& name_targets, AnalysisQueue& queue) {
        run_phase1(paths, options, name_targets, queue);
      }),
      phase2([](const std::vector<AugmentJob>& jobs, const DetectionOptions& options,
                const NameTargets& name_targets, AnalysisQueue& queue) {
        run_phase2(jobs, options, name_targets, queue);
      }),
      merge([](FileReview& review, const SharedFindings& findings, const SavedChecks& saved,
               const std::optional<DetectionOptions>& options) {
        merge_new_findings(review, findings, saved, options);
      }) {}

std::shared_ptr<AnalysisQueue> QuorvelApp::analysis_queue() const { return analysis_queue_; }

void QuorvelApp::on_analyze() { on_analyze(std::function<void()>()); }

void QuorvelApp::show_error_box(const QString& text, bool logged,
                                const std::optional<QString>& log_text) {
  // A box that cannot be shown is no reason to stop the step that shows it.
  try {
    ui_messages::MessageOptions options = over_window();
    options.logged = logged;
    options.log_text = log_text;
    ui_messages::showerror(u(kErrorTitle), text, options);
  } catch (...) {
  }
}

void QuorvelApp::on_analyze(std::function<void()> continuation) {
  if (working) {
    ui_messages::showwarning(u(kBusyTitle), u(kBusyMessage), over_window());
    return;
  }
  if (const auto refusal = output_state::output_folder_refusal(input_paths)) {
    show_error_box(u(*refusal));
    return;
  }
  phase2_complete = false;
  analysis_attempted = true;
  refresh_action_state();

  auto run = std::make_shared<AnalysisRun>();
  run->options = current_options();
  run->name_targets = current_name_targets();
  pending_analysis_state = current_analysis_state();

  if (!reviews.empty() && finding_vars.size() == finding_row_count(reviews)) {
    sync_checked_state_into_reviews();
  }
  run->saved_checked = saved_checks_of(reviews);
  run->continuation = std::move(continuation);

  // The new run's selection: a copy of the current one without its person
  // authorisations; the selection held before is left as it is.
  auto selection = std::make_shared<ReviewSelection>(*selection_for(finding_selection));
  selection->person_authorizations.clear();
  finding_selection = std::move(selection);

  run->token = std::make_shared<CancelEvent>();
  analysis_token = run->token;
  analysis_running = true;
  analysis_cancelled = false;
  set_working(true, u(kWorkingText));

  analysis_queue_ = run->queue;
  adopt_worker(
      "analysis-phase1",
      [paths = input_paths, body = analysis_seams.phase1, options = run->options,
       targets = run->name_targets, queue = run->queue, token = run->token] {
        run_analysis_worker(token.get(), *queue,
                            [&] { body(paths, options, targets, *queue); });
      });
  schedule_phase1_poll(run);
}

void QuorvelApp::schedule_phase1_poll(const std::shared_ptr<AnalysisRun>& run) {
  QTimer::singleShot(kPollMs, this, guarded([this, run] { guarded_tick(run, false); }));
}

void QuorvelApp::schedule_phase2_poll(const std::shared_ptr<AnalysisRun>& run) {
  QTimer::singleShot(kPollMs, this, guarded([this, run] { guarded_tick(run, true); }));
}

void QuorvelApp::guarded_tick(const std::shared_ptr<AnalysisRun>& run, bool phase2) {
  try {
    if (phase2) {
      poll_ocr_augment_queue(run);
    } else {
      poll_phase1_queue(run);
    }
  } catch (...) {
    application::report_callback_exception();
    // Only the run on show is ended; a tick of a replaced run has nothing
    // of the window to end.
    if (run->token == analysis_token) end_run_as_failed(run, phase2);
  }
}

void QuorvelApp::end_run_as_failed(const std::shared_ptr<AnalysisRun>& run, bool phase2) {
  // Its worker, if still at work, stops at its next test: nobody reads it.
  run->token->set();
  if (phase2) {
    phase2_failed = true;
    phase2_complete = false;
  }
  set_working(false, u(kErrorStatus) + path_text(user_logs::crash_log_path()));
}

bool QuorvelApp::hold_or_superseded(const std::shared_ptr<AnalysisRun>& run, bool phase2) {
  if (run->token != analysis_token) return true;
  if (!analysis_seams.hold_poll) return false;
  if (phase2) {
    schedule_phase2_poll(run);
  } else {
    schedule_phase1_poll(run);
  }
  return true;
}

std::optional<AnalysisMessage> QuorvelApp::next_live_message(const AnalysisRun& run, bool& ended) {
  ended = false;
  while (std::optional<AnalysisMessage> message = run.queue->try_get()) {
    if (!cancelled_queue_item(run.token, message_kind(*message))) return message;
    if (std::holds_alternative<WorkerStopped>(*message)) {
      ended = true;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void QuorvelApp::poll_phase1_queue(const std::shared_ptr<AnalysisRun>& run) {
  if (hold_or_superseded(run, false)) return;
  bool ended = false;
  while (std::optional<AnalysisMessage> message = next_live_message(*run, ended)) {
    if (const auto* progress = std::get_if<AnalysisProgress>(&*message)) {
      show_progress(*progress);
    } else if (auto* done = std::get_if<AnalysisDone>(&*message)) {
      on_phase1_done(std::move(done->reviews), run);
      return;
    } else if (const auto* error = std::get_if<AnalysisError>(&*message)) {
      const QString log = path_text(error->log_path);
      set_working(false, u(kErrorStatus) + log);
      // The frames of the trace stay in the log: the box tells what failed.
      // The worker wrote the error log's entry.
      show_error_box(u("Αποτυχία κατά την ανάλυση:\n\n") + u(error->message) +
                         u("\n\nΠλήρες log: ") + log,
                     /*logged=*/true);
      return;
    } else if (std::holds_alternative<WorkerStopped>(*message)) {
      // The worker ended without its result: its error went the crash route.
      end_run_as_failed(run, false);
      return;
    }
  }
  if (!ended) schedule_phase1_poll(run);
}

void QuorvelApp::show_progress(const AnalysisProgress& progress) {
  update_progress(progress.current, progress.total, u(progress.text));
  emit progress_shown(progress_text->text());
}

void QuorvelApp::on_phase1_done(std::vector<std::shared_ptr<FileReview>> new_reviews,
                                const std::shared_ptr<AnalysisRun>& run) {
  try {
    reviews = std::move(new_reviews);
    last_analysis_state = pending_analysis_state;
    if (!run->saved_checked.by_occurrence.empty() || !run->saved_checked.by_value.empty()) {
      for (const std::shared_ptr<FileReview>& review : reviews) {
        restore_saved_checks(*review, run->saved_checked);
      }
    }
    render_findings();
    run_ocr_augment_phase(run->options, run->name_targets, run->saved_checked, run->continuation);
  } catch (...) {
    const QString message = current_error_message();
    const QString log_message = current_error_log_message();
    const std::filesystem::path log = user_logs::log_analyze_debug("phase1_done");
    set_working(false, u("Σφάλμα ανάλυσης (phase1_done). Log: ") + path_text(log));
    show_error_box(debug_failure_text("Αποτυχία μετά την πρώτη φάση ανάλυσης:", message, log), false,
                   debug_failure_text("Αποτυχία μετά την πρώτη φάση ανάλυσης:", log_message, log));
  }
}

void QuorvelApp::run_ocr_augment_phase(const DetectionOptions& options,
                                       const NameTargets& name_targets,
                                       const SavedChecks& saved_checked,
                                       std::function<void()> continuation) {
  auto run = std::make_shared<AnalysisRun>();
  run->options = options;
  run->name_targets = name_targets;
  run->saved_checked = saved_checked;
  run->continuation = std::move(continuation);
  // The worker gets values only: each record's path and a copy of its
  // findings, so that the GUI thread may edit the records meanwhile.
  std::vector<AugmentJob> jobs = augment_jobs(reviews);
  run->token = analysis_token;
  phase2_failed = false;
  progress_bar->setValue(0);
  progress_text->setText(u(kPhase2Text));

  analysis_queue_ = run->queue;
  adopt_worker(
      "analysis-phase2",
      [jobs = std::move(jobs), body = analysis_seams.phase2, options = run->options,
       targets = run->name_targets, queue = run->queue, token = run->token] {
        run_analysis_worker(token.get(), *queue,
                            [&] { body(jobs, options, targets, *queue); });
      });
  schedule_phase2_poll(run);
}

void QuorvelApp::poll_ocr_augment_queue(const std::shared_ptr<AnalysisRun>& run) {
  if (hold_or_superseded(run, true)) return;
  bool ended = false;
  while (std::optional<AnalysisMessage> message = next_live_message(*run, ended)) {
    if (const auto* progress = std::get_if<AnalysisProgress>(&*message)) {
      show_progress(*progress);
    } else if (const auto* failed = std::get_if<AugmentationFailed>(&*message)) {
      phase2_failed = true;
      record_of(failed->record).augmentation_status = kFailed;
    } else if (const auto* complete = std::get_if<AugmentationComplete>(&*message)) {
      record_of(complete->record).augmentation_status = kCompleted;
    } else if (const auto* merge = std::get_if<AugmentationMerge>(&*message)) {
      if (!merge_augmentation(*merge, run)) return;
    } else if (std::holds_alternative<AnalysisDone>(*message)) {
      on_phase2_done(run->continuation);
      return;
    } else if (std::holds_alternative<WorkerStopped>(*message)) {
      // No "done" came: the worker's error went the crash route, and the
      // run is incomplete.
      end_run_as_failed(run, true);
      return;
    }
  }
  if (!ended) schedule_phase2_poll(run);
}

bool QuorvelApp::merge_augmentation(const AugmentationMerge& merge,
                                    const std::shared_ptr<AnalysisRun>& run) {
  try {
    sync_checked_state_into_reviews();
    // The states the user gives meanwhile win over those saved at the start.
    FileReview& record = record_of(merge.record);
    const SavedChecks current = with_checks_of(run->saved_checked, record);
    std::optional<DetectionOptions> selection_options;
    if (last_analysis_state) selection_options = last_analysis_state->options;
    analysis_seams.merge(record, merge.findings, current, selection_options);
    render_findings();
    return true;
  } catch (...) {
    const QString message = current_error_message();
    const QString log_message = current_error_log_message();
    const std::filesystem::path log = user_logs::log_analyze_debug("phase2_merge");
    // The run is abandoned; its worker stops instead of sweeping on for
    // nobody.
    run->token->set();
    set_working(false, u("Σφάλμα ανάλυσης (merge). Log: ") + path_text(log));
    show_error_box(debug_failure_text("Αποτυχία κατά τη συγχώνευση ευρημάτων:", message, log), false,
                   debug_failure_text("Αποτυχία κατά τη συγχώνευση ευρημάτων:", log_message, log));
    return false;
  }
}

void QuorvelApp::on_phase2_done(const std::function<void()>& continuation) {
  if (analysis_token != nullptr && analysis_token->is_set()) {
    finish_analysis_cancel();
    return;
  }
  if (phase2_failed) {
    phase2_complete = false;
    set_working(false, u(kIncompleteStatus));
    return;
  }
  try {
    phase2_complete = true;
    analysis_stale = !last_analysis_state || current_analysis_state() != *last_analysis_state;
    completed_reviews = reviews;
    completed_state = last_analysis_state;
    set_working(false, u(counted(static_cast<long long>(finding_count(reviews)),
                                 count_words::FOUND_FINDINGS) +
                         " σε " + file_count_label(static_cast<long long>(reviews.size())) + "."));
    if (continuation) continuation();
  } catch (...) {
    const QString message = current_error_message();
    const QString log_message = current_error_log_message();
    const std::filesystem::path log = user_logs::log_analyze_debug("phase2_done");
    set_working(false, u("Σφάλμα ανάλυσης (phase2_done). Log: ") + path_text(log));
    show_error_box(debug_failure_text("Αποτυχία στο τέλος της ανάλυσης:", message, log), false,
                   debug_failure_text("Αποτυχία στο τέλος της ανάλυσης:", log_message, log));
  }
}

}  // namespace quorvel
