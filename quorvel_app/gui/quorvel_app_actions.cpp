// The action area: one refresh derives the primary button, the three
// secondary buttons, the badge, the explanation and the status line from the
// window's state; the primary click decides from the same state; every long
// operation enters and leaves one working state with its progress; and a
// running analysis is cancelled cooperatively, putting back the last
// completed one.
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "flow/main_window_model.h"
#include "flow/output_state.h"
#include "gui/application.h"
#include "gui/guarded.h"
#include "gui/quorvel_app.h"
#include "gui/quorvel_app_parts.h"
#include "gui/theme.h"
#include "gui/ui_messages.h"

namespace quorvel {

using main_window::u;

using output_state::OutputRun;
using output_state::OutputState;

namespace {


constexpr const char* kBusyTitle = "Quorvel PDF";
constexpr const char* kBusyMessage = "Υπάρχει εργασία σε εξέλιξη. Περιμένετε να ολοκληρωθεί.";
constexpr const char* kCancelling = "Ακύρωση σε εξέλιξη…";
constexpr const char* kCancelWait =
    "Ακύρωση ανάλυσης — αναμονή ολοκλήρωσης του τρέχοντος βήματος…";
constexpr const char* kCancelledStatus =
    "Η ανάλυση ακυρώθηκε. Απαιτείται ολοκληρωμένη νέα ανάλυση πριν την εξαγωγή.";
constexpr const char* kReviewText = "Προβολή αρχικού εγγράφου\nκαι ευρημάτων";
constexpr const char* kVerifyText = "Επαλήθευση αρχείου";
constexpr const char* kStoredResultText = "Προβολή ευρημάτων";
constexpr const char* kPreviousOutputText = "Άνοιγμα προηγούμενου αρχείου";

constexpr int kBadgeWidth = 200;

// The progress bar's range: a fraction from 0 to 1 in thousandths.
constexpr int kProgressSteps = 1000;

theme::ButtonState state_of(bool enabled) {
  return enabled ? theme::ButtonState::normal : theme::ButtonState::disabled;
}

// "Hidden" keeps the widget's grid cell: hide() leaves it in its layout.
void show_in_cell(QWidget* w, bool shown) { w->setVisible(shown); }

}  // namespace

void QuorvelApp::refresh_action_state() {
  refresh_category_presets();
  if (last_analysis_state.has_value() && current_analysis_state() != *last_analysis_state) {
    analysis_stale = true;
  }

  const bool current = analysis_is_current();
  const std::shared_ptr<const OutputRun> run = current_output_run();
  // Without a current run no state row applies, as for NO_OUTPUT.
  const OutputState run_state = run != nullptr ? run->state() : OutputState::NO_OUTPUT;
  const QString run_status = run != nullptr ? QString::fromStdString(run->status_text()) : QString();
  const bool ready = run_state == OutputState::OUTPUT_READY_QUICK ||
                     run_state == OutputState::OUTPUT_READY_VERIFIED;

  if (simple_copy != nullptr) {
    QString text = simple_copy_text;
    if (run_state == OutputState::OUTPUT_READY_QUICK) {
      text = u("Ανοίξτε το προστατευμένο αρχείο ή εκτελέστε την πρόσθετη επαλήθευση αρχείου.");
    } else if (run_state == OutputState::OUTPUT_READY_VERIFIED) {
      text = u("Ανοίξτε το προστατευμένο αρχείο. Η επαλήθευση αρχείου ολοκληρώθηκε.");
    } else if (run_state == OutputState::OUTPUT_REVIEW_REQUIRED) {
      text = u("Ελέγξτε τις ειδοποιήσεις του αποθηκευμένου αποτελέσματος πριν από τη χρήση του.");
    } else if (run_state == OutputState::OUTPUT_FAILED) {
      text = u("Απαιτείται διόρθωση ή νέα ανάλυση πριν συνεχίσετε.");
    }
    simple_copy->setText(text);
  }

  const bool running = analysis_running;
  const bool cancel_requested = running && analysis_token != nullptr && analysis_token->is_set();
  const bool attempted = analysis_attempted || !reviews.empty();

  QString primary;
  if (running && cancel_requested) {
    primary = u(kCancelling);
  } else if (running) {
    primary = u("Ακύρωση ανάλυσης");
  } else if (ready) {
    primary = u(output_state::OPEN_TEXT);
  } else if (run_state == OutputState::OUTPUT_REVIEW_REQUIRED) {
    primary = u(kStoredResultText);
  } else if (run_state == OutputState::OUTPUT_FAILED) {
    primary = u(main_window::REANALYSE_TEXT);
  } else if (current) {
    primary = u("Απόκρυψη όλων & Export");
  } else if (attempted || last_analysis_state.has_value()) {
    primary = u(main_window::REANALYSE_TEXT);
  } else {
    primary = u("Ανάλυση");
  }
  const bool primary_enabled = !cancel_requested && (!working || running);
  theme::button_state(primary_btn, state_of(primary_enabled), "primary", {primary});

  const bool quick = run_state == OutputState::OUTPUT_READY_QUICK;
  review_command_ = quick ? ReviewCommand::check_existing_output : ReviewCommand::open_expert_review;
  theme::button_state(review_btn, state_of(current && !working), "secondary",
                      {u(quick ? kVerifyText : kReviewText)});
  show_in_cell(review_btn, run_state != OutputState::OUTPUT_READY_VERIFIED);

  theme::button_state(analyze_btn, state_of(!working && attempted), "secondary");
  // When the primary action is the re-analysis itself, a second button of
  // the same words would only repeat it.
  show_in_cell(analyze_btn, primary != u(main_window::REANALYSE_TEXT));

  const bool previous_only = output_run_ != nullptr && run == nullptr;
  result_review_command_ =
      previous_only ? ResultCommand::open_protected_output : ResultCommand::review_existing_output;
  theme::button_state(result_review_btn, state_of(!working && !existing_outputs().empty()),
                      "secondary", {u(previous_only ? kPreviousOutputText : kStoredResultText)});
  show_in_cell(result_review_btn, !ready);

  if (analysis_badge != nullptr) {
    QString badge;
    if (running) {
      badge = u(cancel_requested ? kCancelling : "Ανάλυση σε εξέλιξη…");
    } else if (current) {
      badge = u("Η ανάλυση ολοκληρώθηκε");
    } else {
      badge = u(analysis_stale ? "Απαιτείται νέα ανάλυση" : "Έτοιμο για ανάλυση");
    }
    const char* ink = analysis_stale ? theme::WARNING : theme::SUCCESS;
    const char* fill = analysis_stale ? theme::WARNING_BG : theme::SUCCESS_BG;
    if (run != nullptr && !working) {
      const qsizetype end = run_status.indexOf(QLatin1Char('\n'));
      badge = end < 0 ? run_status : run_status.left(end);
      fill = ready ? theme::SUCCESS_BG : theme::WARNING_BG;
    }
    analysis_badge->setText(badge);
    theme::set_badge_colors(analysis_badge, fill, ink);
    // The badge is at least 200 wide and as wide as its text: an explicit
    // minimum alone would let the layout squeeze a longer text.
    analysis_badge->setMinimumWidth(0);
    analysis_badge->setMinimumWidth(std::max(kBadgeWidth, analysis_badge->sizeHint().width()));
    // The card's grid measured the badge's cell when it was narrower.
    if (QLayout* cell = analysis_badge->parentWidget()->layout()) cell->invalidate();
    if (file_card != nullptr && file_card->layout() != nullptr) file_card->layout()->invalidate();
  }

  if (run != nullptr && !working) {
    status_label->setText(run_status);
  } else if (analysis_stale && !working) {
    status_label->setText(u(STALE_ANALYSIS_MESSAGE));
  } else if (output_run_ != nullptr && !working) {
    status_label->setText(u("Το προηγούμενο αποτέλεσμα παραμένει διαθέσιμο. ") +
                          u(current ? "Η νέα ανάλυση είναι έτοιμη για απόκρυψη."
                                    : "Απαιτείται νέα ανάλυση για τις τρέχουσες ρυθμίσεις."));
  }
}

void QuorvelApp::on_primary_action() {
  if (analysis_running) {
    cancel_analysis();
    return;
  }
  if (working) {
    ui_messages::showwarning(u(kBusyTitle), u(kBusyMessage), over_window());
    return;
  }
  if (!analysis_is_current()) {
    on_analyze();
    return;
  }
  const std::shared_ptr<const OutputRun> run = current_output_run();
  const OutputState state = run != nullptr ? run->state() : OutputState::NO_OUTPUT;
  if (state == OutputState::OUTPUT_READY_QUICK || state == OutputState::OUTPUT_READY_VERIFIED) {
    open_protected_output();
  } else if (state == OutputState::OUTPUT_REVIEW_REQUIRED) {
    review_existing_output();
  } else if (state == OutputState::OUTPUT_FAILED) {
    on_analyze();
  } else {
    on_vezize(true);
  }
}

void QuorvelApp::on_review_button() {
  if (review_command_ == ReviewCommand::check_existing_output) {
    check_existing_output();
  } else {
    open_expert_review();
  }
}

void QuorvelApp::on_result_review_button() {
  if (result_review_command_ == ResultCommand::open_protected_output) {
    open_protected_output();
  } else {
    review_existing_output();
  }
}

void QuorvelApp::set_working(bool value, const QString& message) {
  working = value;
  if (!value) analysis_running = false;
  refresh_action_state();
  if (value) {
    progress_bar->setValue(0);
    progress_text->setText(message);
    progress_bar->show();
    progress_text->show();
    return;
  }
  progress_bar->hide();
  progress_text->hide();
  if (analysis_stale) {
    status_label->setText(u(STALE_ANALYSIS_MESSAGE));
  } else if (!message.isEmpty()) {
    status_label->setText(message);
  }
  if (close_pending_) {
    // The close that waited for this end goes on once the event that ended
    // the operation has returned.
    QTimer::singleShot(0, this, guarded([this] { close(); }));
  }
}

void QuorvelApp::update_progress(long long current, long long total, const QString& text) {
  const double ratio = total != 0 ? static_cast<double>(current) / static_cast<double>(total) : 0.0;
  // A bar ignores a value outside its range, so the drawn value is held
  // inside it; the percentage is not.
  const double steps = std::clamp(ratio * kProgressSteps, 0.0, static_cast<double>(kProgressSteps));
  progress_bar->setValue(static_cast<int>(std::lround(steps)));
  const auto percent = static_cast<long long>(std::trunc(ratio * 100.0));
  progress_text->setText(text + QStringLiteral("  (") + QString::number(percent) +
                         QStringLiteral("%)"));
}

void QuorvelApp::cancel_analysis() {
  if (!analysis_running) {
    ui_messages::showwarning(u("Ανάλυση"), u("Δεν υπάρχει ανάλυση σε εξέλιξη."), over_window());
    return;
  }
  if (analysis_token != nullptr) analysis_token->set();
  phase2_complete = false;
  progress_text->setText(u(kCancelWait));
  refresh_action_state();
}

bool QuorvelApp::cancelled_queue_item(const std::shared_ptr<CancelEvent>& token,
                                      std::string_view kind) {
  if (token == nullptr || !token->is_set()) return false;
  if (kind == WorkerStopped::kind) finish_analysis_cancel();
  return true;
}

void QuorvelApp::finish_analysis_cancel() {
  analysis_running = false;
  analysis_cancelled = true;
  phase2_complete = false;
  reviews = completed_reviews;
  last_analysis_state = completed_state;
  analysis_attempted = completed_state.has_value();
  finding_selection =
      reviews.empty() ? std::make_shared<ReviewSelection>() : reviews.front()->selection;
  render_findings();
  set_working(false, u(kCancelledStatus));
}

void QuorvelApp::adopt_worker(std::string name, std::function<void()> body) {
  const std::uint64_t id = ++last_worker_;
  // Stored before its end can be handled: the join is queued to this
  // thread, which is busy here until the entry exists.
  workers_.emplace(id, application::start_reported_thread(
                           std::move(name), [this, id, body = std::move(body)] {
                             // Posted on every way out of the body, a
                             // failure included.
                             struct JoinAtEnd {
                               QuorvelApp* window;
                               std::uint64_t id;
                               ~JoinAtEnd() {
                                 try {
                                   QMetaObject::invokeMethod(
                                       window, guarded([w = window, i = id] { w->join_worker(i); }),
                                       Qt::QueuedConnection);
                                 } catch (...) {
                                   // Left for the join at the close.
                                 }
                               }
                             } const join_at_end{this, id};
                             body();
                           }));
}

void QuorvelApp::join_worker(std::uint64_t id) {
  const auto it = workers_.find(id);
  if (it == workers_.end()) return;
  // The body has returned: the thread is at its last few instructions.
  if (it->second.joinable()) it->second.join();
  workers_.erase(it);
}

void QuorvelApp::join_workers() {
  for (auto& [id, thread] : workers_) {
    if (thread.joinable()) thread.join();
  }
  workers_.clear();
}

void QuorvelApp::closeEvent(QCloseEvent* event) {
  if (working) {
    // An analysis stops within a page; an export or a verification is let
    // run to its end, with its progress on show.
    if (analysis_running && analysis_token != nullptr) {
      analysis_token->set();
      phase2_complete = false;
      progress_text->setText(u(kCancelWait));
      refresh_action_state();
    }
    close_pending_ = true;
    event->ignore();
    return;
  }
  close_pending_ = false;
  join_workers();
  QWidget::closeEvent(event);
}

}  // namespace quorvel
