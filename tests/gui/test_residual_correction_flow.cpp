// The correction flow over a real statement export, offscreen, from a window
// that keeps its own contexts and takes the completion: the gate's order,
// the page review in correction mode, the progress window and every outcome.
#include "gui/residual_correction_flow.h"

#include <QCheckBox>
#include <QTest>
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "flow/residual_correction_export.h"
#include "gui/gui_test_support.h"
#include "gui/residual_correction_context_gui.h"
#include "gui/residual_correction_run.h"
#include "gui/residual_review_opener.h"
#include "gui/result_presentation_gui.h"
#include "gui/run_owner.h"
#include "gui/ui_messages.h"
#include "gui/visual_review.h"
#include "pdf/source_version.h"
#include "residual/residual_correction.h"
#include "residual/safety_report_file.h"
#include "support/correction_fixtures.h"

namespace quorvel::gui {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using gui_test::app;
using visual_review::VisualReviewResult;

// In the shared fixture the alerts sit on page indexes 0, 1 and 0 in this order, so the block's
// order is not the page order and a test can tell the two apart.
const BBox kFirst = fixtures::kFirstAlert;
const BBox kSecond = fixtures::kSecondAlert;
const BBox kThird = fixtures::kThirdAlert;
using fixtures::box_over;

// The window that starts corrections: a residual review window in
// miniature.
class ReviewWindow : public QWidget,
                     public CorrectionContextHolder,
                     public CorrectionCompletion,
                     public ResidualReviewOpener {
 public:
  ReviewWindow() { setProperty(ui_messages::PROGRAM_WINDOW_PROPERTY, true); }
  std::vector<FileVezizeionResult> completed;
  // Keeps the results in order of arrival, so a test can count the completions and compare the
  // delivered result with the exported one.
  void correction_completed(const FileVezizeionResult& result) override { completed.push_back(result); }
  void open_residual_review(const fs::path&) override {}
};

// A parent that holds a run. Because set_output_run replaces the pointer, comparing `run` before
// and after a correction shows whether anything was published.
class OwnerWindow : public QWidget, public RunOwner, public ResidualReviewOpener {
 public:
  std::shared_ptr<const output_state::OutputRun> run;
  std::shared_ptr<const output_state::OutputRun> output_run() const override { return run; }
  void set_output_run(std::shared_ptr<const output_state::OutputRun> next) override { run = next; }
  void refresh_action_state() override {}
  void open_residual_review(const fs::path&) override {}
};

// A corrected result as the export returns it, its output a file in the
// fixture's folder.
FileVezizeionResult corrected_result(const fixtures::CorrectionOutput& out, const std::string& status,
                                     bool deferred) {
  // Starts from a copy of the fixture's result, so only the output path and the preflight block
  // differ from the uncorrected one.
  FileVezizeionResult result = out.result;
  result.output_path = out.dir / "statement_vezizeed_corrected_00000000aa.pdf";
  // The file has to exist on disk: the outcome test computes its document version after the
  // correction and compares it with the stored one.
  fixtures::write_file(*result.output_path, "%PDF-1.4 corrected stand-in");
  // The pair of status and deferral flag is what the outcome test varies to get its different
  // endings.
  result.preflight = Json{{"preflight_status", "PASS"},
                          {"manual_correction", {{"status", status}, {"full_verification_deferred", deferred}}}};
  return result;
}

// Holds an output with three confirmed alerts and a window that already stores its context, so
// open_correction gets through the gate unless a test spoils something. A test that needs its own
// export sets `exporter_` first and then calls script_review, which installs both; setting
// `exporter_` alone changes nothing. After open_correction, settle waits for the run, and only
// then are the outcomes checked.
class CorrectionFlowTest : public ::testing::Test {
 protected:
  CorrectionFlowTest() {
    app();
    window_.resize(900, 700);
    window_.show();
    // Alerts 0, 1 and 2 confirmed in that order of the block.
    out_.decide(0, "confirmed_residual");
    out_.decide(1, "confirmed_residual");
    out_.decide(2, "confirmed_residual");
    // Path and bound version together identify the output. Without this entry the gate refuses, as
    // it does for the bare window in the prerequisite test.
    window_.store_correction_context(out_.output, bound(), {out_.review, out_.result});
  }
  ~CorrectionFlowTest() override {
    // The clean-up runs in the destructor's body because `window_` and `out_` are still alive
    // there. Workers are joined first, then the outcomes they posted are delivered, and last the
    // windows marked for deletion are really deleted.
    set_correction_flow_services(previous_);
    join_background_runs();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The output version that the review block was made for, as opposed to the version of a
  // corrected file.
  std::string bound() const { return out_.report["residual_review"]["binding"]["output"]; }

  // The scripted review: records the alerts it was given and answers `answer`.
  void script_review(VisualReviewResult answer) {
    // Replaces the whole set of services, so each call starts afresh. `exporter_` is copied at
    // this moment; if it is empty, an empty function is passed and only the review is scripted.
    CorrectionFlowServices services;
    services.review = [this, answer](QWidget*, std::vector<FileReview>& reviews,
                                     const CorrectionAlertList& alerts) {
      EXPECT_EQ(reviews.size(), 1u);
      // The page review is opened on the exported output, not on the source document the stored
      // review belongs to.
      EXPECT_EQ(reviews[0].path, out_.output);
      std::vector<std::string> ids;
      for (const Json& a : alerts) ids.push_back(a["id"]);
      // One entry for each opened review, holding the alert ids in the order given. The size
      // therefore counts how often the flow passed the gate.
      reviews_seen_.push_back(ids);
      return answer;
    };
    services.export_correction = exporter_;
    set_correction_flow_services(services);
  }
  // Confirms with one box over each of the three alerts, on the page of that alert, so that
  // nothing is left uncovered.
  VisualReviewResult covering() const {
    VisualReviewResult r;
    r.confirmed = true;
    r.manual_additions = {box_over(kFirst, 0), box_over(kSecond, 1), box_over(kThird, 0)};
    return r;
  }
  // Waits until the correction's run has handed its outcome back.
  void settle() {
    // Zero running jobs is the sign that the worker is done; the extra round of events afterwards
    // handles what is still queued. A timeout fails the test but returns from this function only,
    // so the caller goes on to its own checks.
    ASSERT_TRUE(QTest::qWaitFor([] { return background_runs() == 0; }, 60000));
    QCoreApplication::processEvents();
  }
  QDialog* results_window() { return window_.findChild<QDialog*>("results_window"); }

  // Must stay the first member. Members are initialised in the order of declaration, and a QWidget
  // such as `window_` may only be built once the QApplication exists; the constructor's body would
  // be too late.
  bool started_ = (app(), true);
  // Three alerts, numbered 0 to 2 in this order; out_.id(n) and out_.decide(n, ...) use these
  // numbers.
  fixtures::CorrectionOutput out_{{{0, {kFirst}}, {1, {kSecond}}, {0, {kThird}}}};
  ReviewWindow window_;
  std::vector<std::vector<std::string>> reviews_seen_;
  // Takes its type from the service it fills, so a change of that signature reaches the tests'
  // lambdas at compile time.
  decltype(CorrectionFlowServices::export_correction) exporter_;
  // Clears the services during construction and keeps the ones that were installed, which the
  // destructor puts back. Otherwise one test's script would leak into the next.
  CorrectionFlowServices previous_ = set_correction_flow_services({});
};

// Preselecting alert 2 turns the gate's order 0, 1, 2 into 2, 0, 1: the chosen one moves to the
// front and the rest keep their order. An id that matches no alert leaves the order as it is and
// is no error.
TEST_F(CorrectionFlowTest, TheSelectedAlertComesFirstAndAnUnconfirmedReviewEndsTheFlow) {
  // A default result is not confirmed, which is how the user leaving the review looks to the flow.
  script_review(VisualReviewResult{});
  const std::vector<std::string> gate = {out_.id(0), out_.id(1), out_.id(2)};
  open_correction(&window_, out_.output, out_.report, out_.id(2));
  open_correction(&window_, out_.output, out_.report);
  open_correction(&window_, out_.output, out_.report, std::string("no such alert"));
  // No wait is needed before this check, since the review is called within open_correction itself.
  ASSERT_EQ(reviews_seen_.size(), 3u);
  EXPECT_EQ(reviews_seen_[0], (std::vector<std::string>{out_.id(2), out_.id(0), out_.id(1)}));
  EXPECT_EQ(reviews_seen_[1], gate);
  EXPECT_EQ(reviews_seen_[2], gate);
  // Not confirmed: no progress window, no run, no file, no message.
  EXPECT_EQ(background_runs(), 0);
  EXPECT_EQ(window_.findChild<ProgressWindow*>(), nullptr);
  EXPECT_EQ(out_.strays(), std::vector<std::string>{});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Both refusals are thrown straight out of open_correction, so the caller can report them and no
// window has to be taken down.
TEST_F(CorrectionFlowTest, PrerequisiteErrorsReachTheCallerBeforeAnyWindow) {
  script_review(covering());
  ReviewWindow bare;  // no stored context and no owner
  try {
    open_correction(&bare, out_.output, out_.report);
    ADD_FAILURE();
  } catch (const CorrectionPrerequisiteError& e) {
    EXPECT_EQ(e.user_message(), NO_STORED_PLAN_TEXT);
  }
  // A copy taken before the decision on alert 1 changes. The window still has its stored context,
  // so the refusal comes from the outdated report alone.
  const Json older = out_.report;
  out_.decide(1, "unresolved");
  EXPECT_THROW(open_correction(&window_, out_.output, older), CorrectionPrerequisiteError);
  // The scripted review would have left an entry had the flow reached it.
  EXPECT_TRUE(reviews_seen_.empty());
}

// The completion and the results window are independent. Status "corrected" completes the
// correction, and a deferred full verification only suppresses the results window; a pending
// verification shows the results but completes nothing.
TEST_F(CorrectionFlowTest, OutcomesOfACorrectedResult) {
  struct Case {
    const char* name;
    std::string status;
    bool deferred;
    bool completed;
    bool results;
  };
  const std::vector<Case> cases = {
      {"verified in full", "corrected", false, true, true},
      {"deferred verification", "corrected", true, true, false},
      {"verification pending", "applied_verification_pending", true, false, true},
  };
  for (const Case& c : cases) {
    // A window of its own for each case, so completions, contexts and results windows of one case
    // cannot be mistaken for those of the next.
    ReviewWindow window;
    window.show();
    window.store_correction_context(out_.output, bound(), {out_.review, out_.result});
    const FileVezizeionResult done = corrected_result(out_, c.status, c.deferred);
    // The result is captured by value, because the export runs on a worker thread and the function
    // is copied into the services.
    exporter_ = [done](const fs::path&, const Json&, const VisualReviewResult&,
                       const SourceContext&) { return done; };
    script_review(covering());
    open_correction(&window, out_.output, out_.report);
    settle();
    EXPECT_EQ(window.completed.size(), c.completed ? 1u : 0u) << c.name;
    if (c.completed) {
      EXPECT_EQ(window.completed[0], done) << c.name;
    }
    QDialog* results = window.findChild<QDialog*>("results_window");
    EXPECT_EQ(results != nullptr, c.results) << c.name;
    if (results) results->close();
    // Without a run owner the window keeps the corrected output's context.
    const CorrectionContexts* stored = window.correction_contexts();
    // The lookup uses the corrected file's path, not the original output's. The entry is what lets
    // a further correction start from the corrected file.
    const auto entry = stored->find(correction_context_key(*done.output_path));
    EXPECT_EQ(entry != stored->end(), c.completed) << c.name;
    if (entry != stored->end()) {
      // The version stored is that of the corrected file itself, while the review is still the one
      // made for the source.
      EXPECT_EQ(entry->second.output_version, document_version(*done.output_path)) << c.name;
      EXPECT_EQ(entry->second.context.result, done) << c.name;
      EXPECT_EQ(entry->second.context.review, out_.review) << c.name;
    }
    // Carries out the pending deletions while this case's window is still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(CorrectionFlowTest, ARefusedPublicationGivesItsMessageAndNothingElse) {
  // With an owner above it the asking window's own contexts do not count, so the run set up here
  // has to supply the source context.
  OwnerWindow owner;
  output_state::OutputRunFields fields;
  fields.reviews = {out_.review};
  fields.results = {out_.result};
  // Reviews, results and versions are parallel lists: entry 0 of each describes the same output.
  fields.output_versions = {bound()};
  owner.run = std::make_shared<const output_state::OutputRun>(std::move(fields));
  // Kept to prove that the owner still holds the very same run object after the refusal.
  const auto run_before = owner.run;
  auto* window = new ReviewWindow;
  // Qt::Window keeps it a separate window, while the parent link lets the chain reach the owner
  // and makes the owner delete it.
  window->setParent(&owner, Qt::Window);
  owner.show();
  window->show();
  // The stand-in result was never committed beside a real report.
  const FileVezizeionResult done = corrected_result(out_, "corrected", false);
  exporter_ = [done](const fs::path&, const Json&, const VisualReviewResult&, const SourceContext&) {
    return done;
  };
  script_review(covering());
  std::string title;
  std::string text;
  // Has to be armed before the flow starts, so that the message is read and closed as soon as it
  // appears.
  const auto shown = gui_test::when_shown(gui_test::named("messageDialog"), [&](QWidget* d) {
    title = d->windowTitle().toStdString();
    text = gui_test::label(d, "messageText")->text().toStdString();
    QTest::mouseClick(gui_test::button(d, "okButton"), Qt::LeftButton);
  });
  open_correction(window, out_.output, out_.report);
  settle();
  ASSERT_TRUE(QTest::qWaitFor([&] { return *shown; }));
  EXPECT_EQ(title, PUBLISH_REFUSED_TITLE);
  EXPECT_EQ(text, PUBLISH_REFUSED_TEXT);
  // A refusal leaves no trace: the run is not replaced, the window is told of no completion, and
  // no context or results window is created.
  EXPECT_EQ(owner.run, run_before);
  EXPECT_TRUE(window->completed.empty());
  EXPECT_EQ(window->correction_contexts(), nullptr);
  EXPECT_EQ(window->findChild<QDialog*>("results_window"), nullptr);
}

// `exporter_` stays empty here, so the coverage is not scripted. Three alerts are confirmed and
// one is covered, which leaves the 2 named in the dialog's text.
TEST_F(CorrectionFlowTest, ACoverageFailureOffersToCorrectAgain) {
  // The scripted review confirms with a box over the first alert only.
  VisualReviewResult partial;
  partial.confirmed = true;
  partial.manual_additions = {box_over(kFirst, 0)};
  script_review(partial);
  // Alert 2 is preselected on purpose: the restarted review below must show the plain order 0, 1,
  // 2, which proves that the selection was dropped.
  open_correction(&window_, out_.output, out_.report, out_.id(2));
  settle();
  QPointer<QDialog> dialog = window_.findChild<QDialog*>("coverage_dialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Η διόρθωση δεν έχει ολοκληρωθεί"));
  EXPECT_EQ(gui_test::label(dialog, "coverage_text")->text(),
            QStringLiteral("Απομένουν 2 επισημασμένα ευρήματα που δεν καλύπτονται πλήρως από "
                           "χειροκίνητη απόκρυψη."));
  EXPECT_EQ(dialog->size(), QSize(620, 310));
  EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(dialog->parentWidget(), &window_);
  gui_test::screenshot(dialog, QStringLiteral("coverage_failure_dialog"));
  ASSERT_EQ(reviews_seen_.size(), 1u);

  // The button closes the dialog and starts again from the gate, with no
  // alert preselected.
  script_review(VisualReviewResult{});
  // The unconfirmed review had to be installed before this click, because the click starts the
  // next round, which would otherwise end in a second coverage dialog.
  QTest::mouseClick(gui_test::button(dialog, "coverage_next_button"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
  // The restart may come through the event loop, so the test waits for the second entry instead of
  // expecting it at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return reviews_seen_.size() == 2; }));
  EXPECT_EQ(reviews_seen_[1], (std::vector<std::string>{out_.id(0), out_.id(1), out_.id(2)}));

  // Its close box only closes it.
  script_review(partial);
  // Uses the report as it is read back for the output, not the copy the fixture holds.
  open_correction(&window_, out_.output, load_review(out_.output));
  settle();
  dialog = window_.findChild<QDialog*>("coverage_dialog");
  ASSERT_NE(dialog, nullptr);
  // Should closing start another round, it would add a fourth entry and then end. The count stays
  // at 3: the first correction, the restart by the button and this last one.
  script_review(VisualReviewResult{});
  dialog->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialog.isNull());
  EXPECT_EQ(reviews_seen_.size(), 3u);
}

// The error message a failed correction shows, read and closed.
struct ShownError {
  // Becomes true when the message has been shown; wait for it before reading the two texts.
  std::shared_ptr<bool> shown;
  std::string title;
  std::string text;
};
// Call it before open_correction. The handler shares ownership of the record, so the record stays
// valid whenever the message comes.
std::shared_ptr<ShownError> expect_error() {
  auto seen = std::make_shared<ShownError>();
  seen->shown = gui_test::when_shown(gui_test::named("messageDialog"), [seen](QWidget* d) {
    seen->title = d->windowTitle().toStdString();
    seen->text = gui_test::label(d, "messageText")->text().toStdString();
    QTest::mouseClick(gui_test::button(d, "okButton"), Qt::LeftButton);
  });
  return seen;
}

TEST_F(CorrectionFlowTest, AForcedPaintFailureShowsTheCreationError) {
  // The variable is set for the length of this test and makes the export itself fail, as no
  // exporter is scripted.
  gui_test::EnvGuard env("QUORVEL_TEST_FAIL_MANUAL", "1");
  script_review(covering());
  const auto seen = expect_error();
  open_correction(&window_, out_.output, out_.report);
  settle();
  ASSERT_TRUE(QTest::qWaitFor([&] { return *seen->shown; }));
  EXPECT_EQ(seen->title, "Δεν ήταν δυνατή η δημιουργία του διορθωμένου αρχείου");
  EXPECT_EQ(seen->text,
            "Η δημιουργία ή η εφαρμογή των αποκρύψεων απέτυχε. Το προηγούμενο αρχείο παραμένει "
            "αμετάβλητο.");
  EXPECT_TRUE(window_.completed.empty());
}

// The failure carries the path of the saved file in both rounds, but the message names the file
// only while it exists. The round with the file must come first, since the second one removes it.
TEST_F(CorrectionFlowTest, ASavedButUnverifiedFileIsNamedByItsFileNameOnly) {
  const fs::path saved = out_.dir / "statement_vezizeed_corrected_0123456789.pdf";
  fixtures::write_file(saved, "%PDF-1.4 saved");
  for (const bool exists : {true, false}) {
    if (!exists) fs::remove(saved);
    exporter_ = [saved](const fs::path&, const Json&, const VisualReviewResult&,
                        const SourceContext&) -> FileVezizeionResult {
      throw CorrectionFailure("verification", {}, saved, "ValueError");
    };
    script_review(covering());
    const auto seen = expect_error();
    open_correction(&window_, out_.output, out_.report);
    settle();
    // settle waits for the run, not for the message, so the flag needs a wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *seen->shown; }));
    const std::string base =
        "Η επαλήθευση αρχείου δεν ολοκληρώθηκε. Το αρχείο δεν θεωρείται επαληθευμένο.";
    EXPECT_EQ(seen->title, "Το διορθωμένο αρχείο χρειάζεται νέο έλεγχο");
    EXPECT_EQ(seen->text, exists ? base + "\n\nΤο αρχείο αποθηκεύτηκε ως:\n" +
                                       saved.filename().string() + "\nΔεν έχει επαληθευτεί."
                                 : base);
    // The folder may reveal where the user keeps documents, so no part of the message may contain
    // it.
    EXPECT_EQ(seen->text.find(out_.dir.path().string()), std::string::npos);
  }
  // Something that is no std::exception gives the general text.
  exporter_ = [](const fs::path&, const Json&, const VisualReviewResult&,
                 const SourceContext&) -> FileVezizeionResult { throw 3; };
  script_review(covering());
  const auto seen = expect_error();
  open_correction(&window_, out_.output, out_.report);
  settle();
  ASSERT_TRUE(QTest::qWaitFor([&] { return *seen->shown; }));
  EXPECT_EQ(seen->title, "Δεν ήταν δυνατή η δημιουργία του διορθωμένου αρχείου");
}

TEST_F(CorrectionFlowTest, TheProgressWindowCannotBeClosedWhileTheExportRuns) {
  std::promise<void> release;
  // A shared future can be copied, which a std::function demands of the lambda that holds it; a
  // plain future cannot.
  std::shared_future<void> released = release.get_future().share();
  // Deferred verification is chosen so that a completed run opens no results window.
  const FileVezizeionResult done = corrected_result(out_, "corrected", true);
  exporter_ = [released, done](const fs::path&, const Json&, const VisualReviewResult&,
                               const SourceContext&) {
    released.wait();
    return done;
  };
  script_review(covering());
  open_correction(&window_, out_.output, out_.report);
  QPointer<ProgressWindow> progress = window_.findChild<ProgressWindow*>("progress_window");
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->windowTitle(), QString::fromUtf8(CORRECTION_PROGRESS_TITLE));
  EXPECT_EQ(gui_test::label(progress, "progress_label")->text(),
            QString::fromUtf8(CORRECTION_PROGRESS_TEXT));
  // close() reports the refusal by returning false. The round of events after it would carry out a
  // deletion that had been queued all the same.
  EXPECT_FALSE(progress->close());
  QCoreApplication::processEvents();
  EXPECT_FALSE(progress.isNull());
  EXPECT_TRUE(window_.completed.empty());
  // Must come before settle, which would otherwise wait for a worker that is itself waiting.
  release.set_value();
  settle();
  EXPECT_TRUE(progress.isNull());
  ASSERT_EQ(window_.completed.size(), 1u);
  EXPECT_EQ(window_.completed[0], done);
}

// ---------------------------------------------------------------- the real page review

TEST_F(CorrectionFlowTest, TheRealPageReviewDrawsOverTheAlertAndTheCorrectionCompletes) {
  // One confirmed alert, the others still undecided: a targeted correction.
  fixtures::CorrectionOutput out({{0, {kFirst}}, {1, {kSecond}}});
  // Only alert 0 is confirmed; alert 1 stays undecided and need not be covered for the correction
  // to complete.
  out.decide(0, "confirmed_residual");
  ReviewWindow window;
  window.show();
  window.store_correction_context(out.output, out.report["residual_review"]["binding"]["output"],
                                  {out.review, out.result});
  // With no scripted services the real review window and the real export are used.
  set_correction_flow_services({});

  // Armed beforehand because open_correction returns only when the review is over; the handler
  // plays the user from inside that call.
  const auto drawn = gui_test::when_shown(
      [](QWidget* w) { return dynamic_cast<VisualReviewWindow*>(w) != nullptr; },
      [](QWidget* w) {
        auto* review = dynamic_cast<VisualReviewWindow*>(w);
        ASSERT_TRUE(review->correction_mode());
        // Waiting for the end of rendering alone could succeed before the first page has even
        // started, so a visited page is awaited first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !review->visited().empty(); }, 30000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !review->rendering(); }, 30000));
        // Converts PDF points to scene coordinates: 200 / 72 is about 2.78, then the window's
        // current display factor applies. With a factor of 0.5, a length of 72 points becomes 100
        // scene units.
        const double k = 200.0 / 72 * review->current_ocr_to_display();
        // The drag starts and ends 4 scene units outside the alert, so that rounding to whole
        // viewport pixels cannot leave an edge uncovered.
        const QPointF from(kFirst.x0 * k - 4, kFirst.y0 * k - 4);
        const QPointF to(kFirst.x1 * k + 4, kFirst.y1 * k + 4);
        QWidget* viewport = review->canvas()->viewport();
        const auto at = [&](QPointF p) { return review->canvas()->mapFromScene(p); };
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(from));
        // Built by hand to state that the left button is held during the move, which makes it a
        // drag. The button argument itself is NoButton, since a move presses nothing.
        QMouseEvent move(QEvent::MouseMove, QPointF(at(to)), QPointF(viewport->mapToGlobal(at(to))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(to));
        auto* finalize = review->findChild<QPushButton*>("finalize_btn");
        ASSERT_TRUE(finalize->isEnabled());
        QTest::mouseClick(finalize, Qt::LeftButton);
        QDialog* confirm = review->confirm_dialog();
        ASSERT_NE(confirm, nullptr);
        auto* approval = confirm->findChild<QCheckBox*>("confirm_approval");
        // Clicks near the left edge, where the indicator is; the middle of a wide check box can
        // lie outside the area that reacts. The approval is ticked before the export button is
        // pressed.
        QTest::mouseClick(approval, Qt::LeftButton, {}, QPoint(8, approval->height() / 2));
        QTest::mouseClick(confirm->findChild<QPushButton*>("confirm_export"), Qt::LeftButton);
      });
  open_correction(&window, out.output, out.report);
  EXPECT_TRUE(*drawn);
  QPointer<ProgressWindow> progress = window.findChild<ProgressWindow*>("progress_window");
  // The progress window is checked only if it is found, and then it must refuse to close here too.
  if (progress) {
    EXPECT_FALSE(progress->close());
  }
  settle();
  ASSERT_EQ(window.completed.size(), 1u);
  const FileVezizeionResult& done = window.completed[0];
  ASSERT_TRUE(done.output_path);
  EXPECT_TRUE(fs::exists(*done.output_path));
  EXPECT_EQ((*done.preflight)["manual_correction"]["status"], "corrected");
  // The real export reports the same combination as the deferred case of the outcome test:
  // completed, context stored, no results window.
  EXPECT_EQ((*done.preflight)["manual_correction"]["full_verification_deferred"], true);
  EXPECT_EQ(window.findChild<QDialog*>("results_window"), nullptr);
  EXPECT_NE(window.correction_contexts()->find(correction_context_key(*done.output_path)),
            window.correction_contexts()->end());
}

}  // namespace
}  // namespace quorvel::gui
