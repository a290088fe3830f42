// The window's side of the completed run of its last export: which written
// outputs still exist, whether the run belongs to exactly the analysis on
// show, opening and reviewing its outputs, and verifying a quick export
// again on a worker thread, whose results replace the run's.
#include <QMetaObject>
#include <algorithm>
#include <system_error>

#include "flow/document_export.h"
#include "flow/export_run.h"
#include "gui/application.h"
#include "gui/guarded.h"
#include "gui/output_state_gui.h"
#include "gui/quorvel_app.h"
#include "gui/quorvel_app_parts.h"
#include "gui/result_presentation_gui.h"
#include "report/result_presentation.h"
#include "residual/residual_review.h"

namespace quorvel {

using main_window::u;

using output_state::OutputRun;

namespace {


constexpr const char* kVerifyTitle = "Επαλήθευση αρχείου";
constexpr const char* kVerifyThread = "output-verification";
constexpr const char* kVerifyFailed = "Η επαλήθευση αρχείου δεν ολοκληρώθηκε.";

// The verification of one document as the window runs it: the residual
// scan is the export's own.
FileVezizeionResult check_with_export_scan(const FileReview& review,
                                           const FileVezizeionResult& result,
                                           const std::optional<std::string>& version,
                                           const std::function<void(int, int)>& progress) {
  const output_state::OutputScan scan =
      [](const std::filesystem::path& output, std::span<const Finding> findings,
         const std::function<bool(int)>& confirm, const std::function<void(int, int)>& on_page,
         const std::optional<DetectionOptions>& options, std::span<const PaintOutcome> paint) {
        return maybe_scan_output(output, findings, confirm, on_page, options, {}, paint);
      };
  return output_state::check_existing_output(review, result, version, scan, progress);
}

}  // namespace

void QuorvelApp::set_output_run(std::shared_ptr<const OutputRun> run) {
  output_run_ = std::move(run);
}

std::vector<std::filesystem::path> QuorvelApp::existing_outputs() const {
  std::vector<std::filesystem::path> paths;
  if (output_run_ == nullptr) return paths;
  for (const FileVezizeionResult& result : output_run_->results()) {
    std::error_code error;
    if (result.output_path && std::filesystem::is_regular_file(*result.output_path, error)) {
      paths.push_back(*result.output_path);
    }
  }
  return paths;
}

std::shared_ptr<const OutputRun> QuorvelApp::current_output_run() const {
  if (output_run_ == nullptr || !analysis_is_current()) return nullptr;
  if (output_run_->settings() != current_analysis_state()) return nullptr;
  const std::vector<std::uint64_t>& ids = output_run_->analysis_ids();
  if (ids.size() != reviews.size()) return nullptr;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] != reviews[i]->serial()) return nullptr;
  }
  return output_run_;
}

void QuorvelApp::open_protected_output() {
  std::vector<std::filesystem::path> written;
  if (output_run_ != nullptr) {
    for (const FileVezizeionResult& result : output_run_->results()) {
      if (result.output_path) written.push_back(*result.output_path);
    }
  }
  if (written.empty()) {
    ui_messages::showerror(u(output_state::OPEN_TEXT),
                           u("Δεν υπάρχει αποθηκευμένο αποτέλεσμα αυτής της εκτέλεσης."),
                           over_window());
    return;
  }
  // open_output shows its own message for a file it cannot open.
  for (const std::filesystem::path& path : written) output_state::open_output(this, path);
}

QString QuorvelApp::output_status_text() const {
  const QString text = QString::fromStdString(output_run_->status_text());
  if (output_run_->settings() != current_analysis_state() || analysis_stale) {
    return u("Προηγούμενο αποτέλεσμα: ") + text +
           u("\nΑπαιτείται νέα ανάλυση για τις τρέχουσες ρυθμίσεις.");
  }
  return text;
}

void QuorvelApp::review_existing_output() {
  const std::vector<std::filesystem::path> outputs = existing_outputs();
  if (outputs.empty()) {
    refresh_action_state();
    ui_messages::showwarning(u("Προβολή ευρημάτων"), u("Δεν υπάρχει αποθηκευμένο αρχείο εξόδου."),
                             over_window());
    return;
  }
  // With two or more the review asks which one.
  open_residual_review(outputs.size() == 1 ? std::optional(outputs.front()) : std::nullopt);
}

bool QuorvelApp::verify_before_review(const std::filesystem::path& output) {
  const std::shared_ptr<const OutputRun> run = current_output_run();
  if (working || run == nullptr || holds_bound_review(output)) return false;
  try {
    run->output_index(output);
  } catch (const std::exception&) {
    return false;  // not one of this run's outputs
  }
  check_existing_output();
  return true;
}

void QuorvelApp::check_existing_output() {
  const std::shared_ptr<const OutputRun> run = current_output_run();
  if (working || run == nullptr) {
    ui_messages::showwarning(u(kVerifyTitle),
                             u("Απαιτείται διαθέσιμο αποτέλεσμα της τρέχουσας εκτέλεσης."),
                             over_window());
    return;
  }
  set_working(true, u("Επαλήθευση αρχείου σε εξέλιξη…"));
  const OutputChecker check = output_checker ? output_checker : OutputChecker(check_with_export_scan);
  // The worker reads only the run it was given (immutable) and reaches the
  // window only through calls queued to it.
  adopt_worker(kVerifyThread, [this, run, check] {
    std::vector<FileVezizeionResult> results;
    bool failed = false;
    try {
      const std::size_t n = std::min({run->reviews().size(), run->results().size(),
                                      run->output_versions().size()});
      for (std::size_t i = 0; i < n; ++i) {
        const FileVezizeionResult& result = run->results()[i];
        if (present_result(result).state == ResultState::VERIFIED) {
          results.push_back(result);
          continue;
        }
        // The text names the document and the page being read, as the
        // verification of an export does.
        const std::string prefix = export_flow::progress_prefix(
            run->reviews()[i].path, static_cast<int>(i), static_cast<int>(n));
        const auto progress = [this, prefix](int current, int total) {
          const QString text =
              QString::fromStdString(export_flow::scan_progress_text(prefix, current, total));
          QMetaObject::invokeMethod(this, guarded([this, current, total, text] {
                                      update_progress(current, total, text);
                                    }),
                                    Qt::QueuedConnection);
        };
        results.push_back(check(run->reviews()[i], result, run->output_versions()[i], progress));
      }
    } catch (...) {
      // The end is still posted, so the window never stays busy; the error
      // itself takes the route of every background error.
      failed = true;
      application::handle_crash(user_logs::current_error(),
                                application::background_thread_context(kVerifyThread));
    }
    QMetaObject::invokeMethod(
        this,
        guarded([this, run, results = std::move(results), failed]() mutable {
          finish_output_check(run, std::move(results), failed);
        }),
        Qt::QueuedConnection);
  });
}

void QuorvelApp::finish_output_check(const std::shared_ptr<const OutputRun>& run,
                                     std::vector<FileVezizeionResult> results, bool failed) {
  if (failed) {
    set_working(false, u(kVerifyFailed));
    return;
  }
  if (output_run_ != run) {
    // A newer run took its place meanwhile: these results are not its.
    set_working(false, output_status_text());
    return;
  }
  output_state::OutputRunFields fields = run->fields();
  fields.results = results;
  output_run_ = std::make_shared<const OutputRun>(std::move(fields));
  set_working(false, output_status_text());
  // A close that waited for the verification goes on without a new window.
  if (!close_pending_) show_results(this, results, {});
}

}  // namespace quorvel
