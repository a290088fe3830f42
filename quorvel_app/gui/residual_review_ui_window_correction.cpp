// The verification of the reviewed output and the start of a correction,
// with the answer that tells whether a correction can start now.
#include "gui/residual_review_ui_window.h"

#include <QPointer>
#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

#include "base/errors.h"
#include "base/json_text.h"
#include "flow/residual_correction_context.h"
#include "gui/output_state_gui.h"
#include "gui/residual_correction_context_gui.h"
#include "gui/residual_correction_flow.h"
#include "gui/residual_correction_run.h"
#include "gui/result_presentation_gui.h"
#include "gui/ui_messages.h"
#include "pdf/source_version.h"
#include "residual/residual_correction.h"

namespace quorvel::gui {

namespace fs = std::filesystem;
using json_text::member;

namespace {

// The length is passed explicitly, so the view needs no terminating null; the Greek literals of
// this file reach Qt as UTF-8.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

ui_messages::MessageOptions over(QWidget* parent) {
  ui_messages::MessageOptions options;
  options.parent = parent;
  return options;
}

void error_box(QWidget* parent, const char* title, std::string_view text) {
  ui_messages::showerror(QString::fromUtf8(title), q(text), over(parent));
}

// The fixed texts stand in for errors that carry no wording for the user; a
// CorrectionPrerequisiteError brings its own through user_message().
constexpr const char* kVerifyNotStarted = "Η επαλήθευση δεν ξεκίνησε";
constexpr const char* kVerifyNotStartedText =
    "Το αρχείο ή οι αποφάσεις άλλαξαν. Ανοίξτε ξανά την οπτική επιβεβαίωση.";
constexpr const char* kVerifyFailed = "Η επαλήθευση δεν ολοκληρώθηκε";
constexpr const char* kVerifyFailedText =
    "Το αρχείο δεν θεωρείται επαληθευμένο. Ανοίξτε ξανά την οπτική επιβεβαίωση.";
constexpr const char* kCorrectionNotOpened = "Η διόρθωση δεν άνοιξε";
constexpr const char* kCorrectionChangedText =
    "Το αρχείο ή οι αποφάσεις άλλαξαν. Κλείστε και ανοίξτε ξανά την οπτική επιβεβαίωση.";
constexpr const char* kCorrectionFailedText =
    "Δεν ήταν δυνατό να ανοίξει ο χώρος διόρθωσης. Κλείστε και ανοίξτε ξανά την οπτική "
    "επιβεβαίωση. Αν το πρόβλημα παραμένει, επιστρέψτε στο κύριο παράθυρο για νέα επαλήθευση "
    "αρχείου.";
constexpr const char* kNotAvailableText =
    "Το αρχείο ή η περιοχή διόρθωσης δεν είναι διαθέσιμα. Απαιτείται νέα επαλήθευση αρχείου.";

// A function-local static, so all review windows share one hook; an empty function means none.
std::function<void()>& verification_start_hook() {
  static std::function<void()> hook;
  return hook;
}

VerificationJob& verification_job() {
  static VerificationJob job;
  return job;
}

// The output file's modification time in integer nanoseconds.
std::int64_t modified_ns(const fs::path& path) {
  // Counted from the file clock's own epoch, so the number serves for comparison with another such
  // value, not as a calendar time.
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             fs::last_write_time(path).time_since_epoch())
      .count();
}

}  // namespace

// The hook stays set for later verifications; passing an empty function removes it.
void set_verification_start_hook_for_testing(std::function<void()> hook) {
  verification_start_hook() = std::move(hook);
}

void set_verification_job_for_testing(VerificationJob job) { verification_job() = std::move(job); }

// ---------------------------------------------------------------- verification

void ResidualReviewWindow::verify_output() {
  if (verification_running_) return;
  std::optional<SourceContext> start;
  try {
    // Called for its exception alone. Both checks come before the running flag is set, so a
    // refusal here can simply return.
    session_.current();
    start = require_correction_context(this, output_, report_);
  } catch (const CorrectionPrerequisiteError& e) {
    error_box(this, kVerifyNotStarted, e.user_message());
    return;
  } catch (const std::exception&) {
    error_box(this, kVerifyNotStarted, kVerifyNotStartedText);
    return;
  }
  // Taken at the start, so that verification_done selects this alert again whatever row is
  // selected by then.
  const std::optional<std::string> remembered = current_id();
  verification_running_ = true;
  buttons();
  try {
    // Inside the try, so a hook that throws takes the same way out as a worker that cannot start:
    // the flag is cleared and the box shown.
    if (auto& hook = verification_start_hook()) hook();
    // The job owns copies of the session and of the start context: it never
    // reads this window, which may be gone before the job ends; its result
    // is then dropped.
    std::function<FileVezizeionResult()> job =
        [session = session_, context = start->deep_copy(), verify = verification_job()] {
          // `verify` was copied when the job was built, so replacing the test job later does not
          // affect a run already started.
          return verify ? verify(session, context) : verify_review_output(session, context);
        };
    // The completion callback gets its own copy of the start context, because the local one ends
    // with this function.
    background_run<FileVezizeionResult>(
        this, QStringLiteral("Επαλήθευση αρχείου"), QStringLiteral("Επαλήθευση αρχείου…"),
        "residual verification", std::move(job),
        [this, remembered, start = *start](RunOutcome<FileVezizeionResult> outcome) {
          verification_done(std::move(outcome), remembered, start);
        });
  } catch (const std::exception&) {
    // Without this the flag would stay set and every action disabled until
    // the window closed.
    verification_running_ = false;
    buttons();
    error_box(this, kVerifyNotStarted, kVerifyNotStartedText);
  }
}

// Ends a run. A failed outcome, a result without an output path and an error in a later step all
// become exceptions, so they share one handler and one message.
void ResidualReviewWindow::verification_done(RunOutcome<FileVezizeionResult> outcome,
                                             const std::optional<std::string>& remembered,
                                             const SourceContext& start) {
  // Cleared before anything can throw, so that both the refresh and the handler's buttons() see
  // the run as over.
  verification_running_ = false;
  try {
    if (outcome.index() != 0) throw ValueError("Verification failed");
    const FileVezizeionResult& result = std::get<0>(outcome);
    if (!result.output_path) throw ValueError("Verification failed");
    // The result is published before the session moves on to it; if the session then refuses, the
    // publication remains. output_ keeps its value here, unlike after a correction.
    output_state::publish_output_update(this, output_, result);
    session_.continue_after_verification(ReviewResult{*result.output_path});
    // With no owner found for this window, the window stores the context itself: the review from
    // the start of the run paired with the new result.
    if (output_state::output_owner(this) == nullptr) {
      store_correction_context(output_, document_version(output_), SourceContext{start.review, result});
    }
    refresh(remembered);
    show_results(this, {result}, {});
  } catch (const std::exception&) {
    // What completed before the failure stays (a published result, say).
    buttons();
    error_box(this, kVerifyFailed, kVerifyFailedText);
  }
}

// ---------------------------------------------------------------- correction

void ResidualReviewWindow::correct() {
  // The decisions are tested first, from the report in memory, so an unmarked review gets a hint
  // and not an error.
  if (!correction_decisions_ready(member(report_, "residual_review"))) {
    buttons();
    ui_messages::showinfo(QStringLiteral("Διόρθωση ευρήματος"),
                          QStringLiteral("Σημειώστε πρώτα το συγκεκριμένο εύρημα με «Παρέμεινε "
                                         "ορατό»."),
                          over(this));
    return;
  }
  // Kept apart from the opening below so that a stale session and a failed opening get different
  // texts.
  try {
    session_.current();
  } catch (const std::exception&) {
    error_box(this, kCorrectionNotOpened, kCorrectionChangedText);
    return;
  }
  try {
    open_correction(this, output_, report_, current_id());
  } catch (const CorrectionPrerequisiteError& e) {
    error_box(this, kCorrectionNotOpened, e.user_message());
  } catch (const std::exception&) {
    error_box(this, kCorrectionNotOpened, kCorrectionFailedText);
  }
}

Availability ResidualReviewWindow::correction_availability() {
  const ReportJson& review = member(report_, "residual_review");
  if (!correction_decisions_ready(review)) return {false, ""};  // the file is not touched
  try {
    // The key is read before the checks run. If the file changes during them, the stored key is
    // already out of date and the next call checks again.
    const CorrectionCheckKey key{json_text::digest(review), fs::file_size(output_),
                                 modified_ns(output_)};
    // An empty optional equals no key, so the first call runs the checks.
    if (correction_check_key_ == key) return {true, ""};
    // Counted before the checks, so failures count too: two failing calls, a passing one and a
    // repeat with the same key give 3.
    ++correction_checks_;
    correction_review(output_, report_);
    require_correction_context(this, output_, report_);
    correction_check_key_ = key;  // only a pass is kept
    return {true, ""};
  } catch (const CorrectionPrerequisiteError& e) {
    return {false, e.user_message()};
  } catch (const std::exception&) {
    // A missing or unreadable output among them.
    return {false, kNotAvailableText};
  }
}

void ResidualReviewWindow::correction_completed(const FileVezizeionResult& result) {
  // Read before the session moves on, since the id belongs to the old alerts and has to be
  // translated through the mapping.
  const std::optional<std::string> remembered = current_id();
  ReportJson mapping;
  try {
    if (!result.output_path) throw ValueError("Correction belongs to another output.");
    // On a refusal the function returns with output_, the title and the list as they were.
    mapping = session_.continue_after_correction(ReviewResult{*result.output_path});
  } catch (const std::exception&) {
    error_box(this, "Η οπτική επιβεβαίωση δεν ενημερώθηκε",
              "Οι αποφάσεις ή το αρχείο άλλαξαν. Ανοίξτε ξανά την οπτική επιβεβαίωση του "
              "διορθωμένου αρχείου.");
    return;
  }
  // Must precede the refresh: verification and the availability check work on output_ and would
  // otherwise still address the old file.
  output_ = session_.output();
  show_title();
  // Stays empty when nothing was selected or the old id has no string entry; refresh then takes
  // the first row. With a mapping of "a1" to "b4", a selected "a1" becomes "b4".
  std::optional<std::string> mapped;
  if (remembered) {
    if (const ReportJson* id = json_text::find_member(mapping, *remembered);
        id != nullptr && id->is_string()) {
      mapped = id->get<std::string>();
    }
  }
  refresh(mapped);
}

// The returned pointer can be dropped because the new window has this one as its master and is
// deleted with it. Errors from open pass to the caller.
void ResidualReviewWindow::open_residual_review(const fs::path& output) {
  ResidualReviewWindow::open(this, output);
}

}  // namespace quorvel::gui
