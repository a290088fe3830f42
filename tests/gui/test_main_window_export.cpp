// The main window's export command, its review windows and its export step,
// driven on generated documents whose analysis the window is given as done.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/export_mode.h"
#include "flow/output_state.h"
#include "gui/main_window_test_support.h"
#include "gui/quorvel_app.h"
#include "gui/visual_review.h"
#include "pdf/source_version.h"
#include "residual/safety_report_file.h"
#include "settings/config.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/log_entries.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

namespace quorvel::gui_test {
namespace {

namespace fs = std::filesystem;
using output_state::OutputState;
using visual_review::VisualReviewResult;

// The limit of each wait. qWaitFor returns as soon as its condition holds, so a passing test does
// not pay for the long limit.
constexpr int kWaitMs = 60000;


// Every message box shown while it lives, answered with OK.
class Messages {
 public:
  // The text is recorded before OK is clicked, because the click may close the dialog. A box
  // without a "messageText" label is still counted, with an empty text.
  Messages()
      : every_(named("messageDialog"), [this](QWidget* d) {
          auto* text = d->findChild<QLabel*>(QStringLiteral("messageText"));
          seen_.push_back({d->windowTitle(), text != nullptr ? text->text() : QString()});
          if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("okButton"))) ok->click();
        }) {}
  const std::vector<Message>& seen() const { return seen_; }

 private:
  std::vector<Message> seen_;
  // Declared after seen_, so it is built last and destroyed first: its callback cannot run on a
  // vector that is already gone.
  EveryShown every_;
};

// A review dialog that closes itself once shown and hands back `result`.
QuorvelApp::ReviewDialog scripted_review(QWidget* parent, VisualReviewResult result) {
  // Both the dialog and the result function are handed to the window, which shows the one and asks
  // the other. The function owns a copy of `result`, so the caller's value may go out of scope.
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setObjectName(QStringLiteral("scripted_review"));
  QDialog* raw = dialog.get();
  // A zero timer fires once events are processed, so the dialog is accepted after it has been
  // shown rather than before. The dialog is also the timer's context, so destroying it cancels the
  // call.
  QTimer::singleShot(0, raw, [raw] { raw->accept(); });
  return {std::move(dialog), [result] { return result; }};
}

// Gives each test its own temporary folder, environment and window. A test builds records, passes
// them to make_current, starts an export or a review, and waits with idle() and results_shown()
// before it looks at the outcome.
class MainWindowExport : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    // Both folders are redirected before the window is built, so the settings and logs it looks up
    // through them fall inside the temporary folder.
    env_.set("APPDATA", (dir_.path() / "roaming").string());
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    window_ = std::make_unique<QuorvelApp>(std::vector<std::string>{});
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // The residual scan is not these tests' subject: clean, and counted.
    window_->export_seams.scan = [this](const fs::path& output, std::span<const Finding>,
                                        const ResidualScanArgs&) {
      ++scans_;
      ResidualScanResult result;
      // The version is taken from the output the scan was given, so the result belongs to exactly
      // that file.
      result.output_version = document_version(output);
      return result;
    };
  }
  // The order matters: the worker must have ended before the window it works for is destroyed, and
  // the results windows are closed while their opener still exists.
  void TearDown() override {
    EXPECT_TRUE(idle());
    close_results();
    window_.reset();
    // deleteLater leaves a posted event behind. Sending those events here destroys the widgets
    // now, so none is left among the top-level widgets for the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A document with a ticked tax number and IBAN and, with `person`, an
  // undecided REVIEW name.
  std::shared_ptr<FileReview> record(const std::string& name, bool person = false) {
    // Each record gets its own folder, for example lease/lease.pdf, so the outputs of a batch do
    // not share a directory.
    fs::create_directories(dir_ / name);
    const fs::path pdf = fixtures::identity_pdf(dir_ / name / (name + ".pdf"));
    // One version is used for the findings and for the record. Both must describe the same bytes,
    // since an export is refused once the source differs from them.
    const std::string v = document_version(pdf);
    // Tests address findings by position: 0 is the tax number, 1 the IBAN and 2, when asked for,
    // the name. `checked` runs parallel to this list, so a finding added here needs its tick
    // there.
    std::vector<Finding> findings = {
        fixtures::located_finding(pdf, 0, FindingType::AFM, fixtures::kTaxNumber, v),
        fixtures::located_finding(pdf, 0, FindingType::IBAN, fixtures::kIban, v)};
    for (Finding& f : findings) f.source = "regex";
    std::vector<bool> checked = {true, true};
    if (person) {
      Finding name_finding =
          fixtures::located_finding(pdf, 0, FindingType::NAME, fixtures::kPersonName, v);
      name_finding.source = "ner";
      findings.push_back(name_finding);
      // The name starts unticked, which leaves its person state UNRESOLVED until an authorisation
      // or a click decides it.
      checked.push_back(false);
    }
    return analysed(std::make_shared<FileReview>(pdf, findings, checked, v,
                                                 window_->current_options()));
  }
  // Both phases of the analysis completed.
  static std::shared_ptr<FileReview> analysed(std::shared_ptr<FileReview> review) {
    review->augmentation_status = "completed";
    return review;
  }
  // One ticked finding on the first page, whatever the page count, so that documents differ in
  // their length alone.
  std::shared_ptr<FileReview> pages_record(const std::string& name, int pages) {
    fs::create_directories(dir_ / name);
    const fs::path pdf = fixtures::tax_number_pages_pdf(dir_ / name / (name + ".pdf"), pages);
    const std::string v = document_version(pdf);
    Finding afm = fixtures::located_finding(pdf, 0, FindingType::AFM, fixtures::kTaxNumber, v);
    afm.source = "regex";
    return analysed(std::make_shared<FileReview>(pdf, std::vector<Finding>{afm},
                                                 std::vector<bool>{true}, v,
                                                 window_->current_options()));
  }

  // Stands in for a finished analysis. The snapshot of the inputs is taken here, so an option or
  // word changed afterwards makes the analysis out of date. The list and the buttons are refreshed
  // last, from the state set above them.
  void make_current(std::vector<std::shared_ptr<FileReview>> records) {
    window_->reviews = std::move(records);
    window_->last_analysis_state = window_->current_analysis_state();
    window_->phase2_complete = true;
    window_->analysis_attempted = true;
    window_->render_findings();
    window_->refresh_action_state();
  }

  // Returns false when the wait runs out. It processes events while it waits, so the worker's
  // queued results can reach the window.
  bool idle() { return QTest::qWaitFor([this] { return !window_->working; }, kWaitMs); }
  static QWidget* results_window() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QLatin1String("results_window") && w->isVisible()) return w;
    }
    return nullptr;
  }
  bool results_shown() {
    return QTest::qWaitFor([] { return results_window() != nullptr; }, kWaitMs);
  }
  // Unlike results_window(), this also closes windows that are hidden, and it sends the pending
  // deletions at once so that a later results_shown() cannot find an old window.
  static void close_results() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QLatin1String("results_window")) w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  PersonState person_state(const FileReview& review, std::size_t index) {
    return review.selection->person_state(review, *review.findings[index]);
  }
  // Needs a finished run: output_run() must not be null, and `at` throws when the run has no
  // result with that index.
  const FileVezizeionResult& result(std::size_t i) { return window_->output_run()->results().at(i); }

  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
  std::unique_ptr<QuorvelApp> window_;
  // Raised by the scan on the export's worker and without a lock, so it is read after idle() has
  // returned.
  int scans_ = 0;
};

// ---------------------------------------------------------------- the command

TEST_F(MainWindowExport, ACancelledModeDialogAuthorisesAndExportsNothing) {
  const auto doc = record("lease", true);
  make_current({doc});
  Messages messages;
  // The handler is installed before the command, because on_vezize does not return until the
  // dialog has been answered. The returned flag tells whether the dialog appeared at all.
  const auto cancelled = when_shown(named("export_mode_dialog"), [](QWidget* d) {
    d->findChild<QPushButton*>(QStringLiteral("mode_cancel_button"))->click();
  });
  window_->on_vezize(true);
  EXPECT_TRUE(*cancelled);
  EXPECT_EQ(person_state(*doc, 2), PersonState::UNRESOLVED);
  EXPECT_FALSE(doc->checked[2]);
  EXPECT_FALSE(window_->working);
  EXPECT_TRUE(messages.seen().empty());
  // No wait is needed here: a cancelled dialog starts no worker, as the working flag has just
  // shown.
  EXPECT_FALSE(fs::exists(default_output_path(doc->path)));
}

TEST_F(MainWindowExport, ARejectedAuthorisationStopsTheBatchAndRedrawsTheList) {
  const std::vector<std::shared_ptr<FileReview>> docs = {record("one", true), record("two", true),
                                                         record("three", true)};
  make_current(docs);
  Messages messages;
  // The second document's plan changes while the user picks a mode.
  const auto chosen = when_shown(named("export_mode_dialog"), [&](QWidget* d) {
    // Dismissing the second name while the dialog is open means the plan the user is answering for
    // no longer matches the records.
    docs[1]->selection->resolve_person(*docs[1], *docs[1]->findings[2], PersonState::DISMISSED);
    d->findChild<QPushButton*>(QStringLiteral("quick_button"))->click();
  });
  window_->on_vezize(true);
  EXPECT_TRUE(*chosen);
  ASSERT_EQ(messages.seen().size(), 1u);
  EXPECT_EQ(messages.seen()[0].title, QString::fromUtf8("Απαιτείται έλεγχος"));
  // The batch is authorised in order. The first name was accepted before the second document was
  // rejected, and it stays accepted; the third was not reached and is still UNRESOLVED.
  EXPECT_EQ(person_state(*docs[0], 2), PersonState::AUTHORIZED_FOR_VEZIZEION);
  EXPECT_TRUE(docs[0]->checked[2]);
  EXPECT_EQ(person_state(*docs[2], 2), PersonState::UNRESOLVED);
  EXPECT_FALSE(docs[2]->checked[2]);
  EXPECT_FALSE(window_->working);
  for (const auto& doc : docs) EXPECT_FALSE(fs::exists(default_output_path(doc->path)));
  // The list shows the first document's name ticked, as its record is.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Without this flag the loop would pass silently if the list held no row for the first
  // document's name.
  bool drawn = false;
  for (const auto& binding : *window_->finding_bindings) {
    if (binding.review == docs[0] && binding.finding == docs[0]->findings[2]) {
      ASSERT_NE(binding.variable, nullptr);
      EXPECT_TRUE(binding.variable->isChecked());
      drawn = true;
    }
  }
  EXPECT_TRUE(drawn);
}

TEST_F(MainWindowExport, AWordTypedWhileTheModeIsChosenStopsTheExport) {
  const auto doc = record("lease", true);
  make_current({doc});
  Messages messages;
  when_shown(named("export_mode_dialog"), [&](QWidget* d) {
    // The new word changes the inputs after make_current took its snapshot, so the answer given
    // next belongs to an analysis that is no longer current.
    type_text(window_->custom_words_entry, QString::fromUtf8("Ζαχαρίας"));
    d->findChild<QPushButton*>(QStringLiteral("full_button"))->click();
  });
  window_->on_vezize(true);
  ASSERT_EQ(messages.seen().size(), 1u);
  EXPECT_EQ(messages.seen()[0].title, QString::fromUtf8("Απαιτείται νέα ανάλυση"));
  // The inputs are checked before anything is authorised, so the name keeps its undecided state.
  EXPECT_EQ(person_state(*doc, 2), PersonState::UNRESOLVED);
  EXPECT_FALSE(window_->working);
  EXPECT_FALSE(fs::exists(default_output_path(doc->path)));
}

TEST_F(MainWindowExport, TheQuickCardExportsWithoutTheScanAndRecordsAQuickRun) {
  const auto doc = record("lease", true);
  make_current({doc});
  when_shown(named("export_mode_dialog"), [](QWidget* d) {
    d->findChild<QPushButton*>(QStringLiteral("quick_button"))->click();
  });
  window_->on_vezize(true);
  // True as soon as the command returns: the export has been handed to its worker and still has to
  // finish.
  EXPECT_TRUE(window_->working);
  ASSERT_TRUE(idle());
  ASSERT_TRUE(results_shown());
  // The quick mode does not call the scan, so the fixture's counter stays at zero.
  EXPECT_EQ(scans_, 0);
  ASSERT_NE(window_->output_run(), nullptr);
  EXPECT_EQ(window_->output_run()->state(), OutputState::OUTPUT_READY_QUICK)
      << result(0).preflight->dump(1);
  EXPECT_EQ(result(0).preflight->at("export_mode"), export_mode::QUICK);
  // The name was authorised with the document and painted.
  EXPECT_EQ(person_state(*doc, 2), PersonState::AUTHORIZED_FOR_VEZIZEION);
  // Three findings: the tax number and the IBAN, which were ticked, and the name that the quick
  // card authorised.
  EXPECT_EQ(result(0).findings.size(), 3u);
  EXPECT_EQ(window_->status_label->text(), window_->output_status_text());
  window_->resize(1160, 900);
  // The resize takes effect once its events are processed, which has to happen before the picture
  // and the width check.
  QCoreApplication::processEvents();
  screenshot(window_.get(), QStringLiteral("main_window_after_authorised_export"));
  // The badge's cell has grown with the run's longer first status line.
  const QLabel* badge = window_->analysis_badge;
  EXPECT_GE(badge->parentWidget()->width(), badge->minimumWidth() + 32);
}

TEST_F(MainWindowExport, TheQuickCardNeverAuthorisesANameTheUserUnticked) {
  const auto doc = record("lease", true);
  make_current({doc});
  // The name's row ticked, then unticked again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCheckBox* row = nullptr;
  for (const auto& binding : *window_->finding_bindings) {
    if (binding.finding == doc->findings[2]) row = binding.variable.data();
  }
  ASSERT_NE(row, nullptr);
  window_->findings_frame->show();
  // Two clicks take the name from unticked to ticked and back. It looks as it did at the start,
  // but it now carries the user's decision, and the export has to respect that.
  for (int click = 0; click < 2; ++click) {
    // The click lands near the left edge at half height, on the tick box itself, so it does not
    // depend on the length of the label.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(8, row->height() / 2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A click can redraw the list and replace its rows, so the row is looked up again before it is
    // used.
    for (const auto& binding : *window_->finding_bindings) {
      if (binding.finding == doc->findings[2]) row = binding.variable.data();
    }
    ASSERT_NE(row, nullptr);
  }
  ASSERT_FALSE(doc->checked[2]);
  when_shown(named("export_mode_dialog"), [](QWidget* d) {
    d->findChild<QPushButton*>(QStringLiteral("quick_button"))->click();
  });
  window_->on_vezize(true);
  ASSERT_TRUE(idle());
  ASSERT_TRUE(results_shown());
  ASSERT_NE(window_->output_run(), nullptr);
  EXPECT_EQ(window_->output_run()->state(), OutputState::OUTPUT_READY_QUICK)
      << result(0).preflight->dump(1);
  // DISMISSED and not UNRESOLVED: the quick card authorises names that are still undecided, and
  // this one has been decided by the clicks.
  EXPECT_EQ(person_state(*doc, 2), PersonState::DISMISSED);
  EXPECT_FALSE(doc->checked[2]);
  EXPECT_EQ(result(0).findings.size(), 2u) << "the tax number and the IBAN alone";
}

// The verification of an export with verification is shown while it runs,
// on the export's worker: its text and bar, with no page read yet, before
// the scan's first page reports; the window stays responsive meanwhile.
TEST_F(MainWindowExport, TheVerificationShowsItsProgressWhileItRuns) {
  const auto doc = record("lease");
  make_current({doc});
  std::atomic<bool> scanning = false;
  std::atomic<bool> release = false;
  std::atomic<bool> on_gui_thread = true;
  // The scan holds the worker until `release` is set, which freezes the export before the first
  // page report and gives the test time to look at the window. The flags are captured by
  // reference, so the worker must end before the test returns.
  window_->export_seams.scan = [&](const fs::path& output, std::span<const Finding>,
                                   const ResidualScanArgs& args) {
    on_gui_thread = QThread::currentThread() == QCoreApplication::instance()->thread();
    // Set after the thread check, so once the test has seen `scanning` the value of on_gui_thread
    // is already in place.
    scanning = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (args.progress_callback) args.progress_callback(1, 1);
    ResidualScanResult result;
    result.output_version = document_version(output);
    return result;
  };
  when_shown(named("export_mode_dialog"), [](QWidget* d) {
    d->findChild<QPushButton*>(QStringLiteral("full_button"))->click();
  });
  window_->on_vezize(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return scanning.load(); }, kWaitMs));
  // The expected text already names the document and its two pages, though no progress callback
  // has run: page 0 of 2 is 0 percent.
  const QString shown = QStringLiteral("Επαλήθευση αρχείου σε εξέλιξη… — lease.pdf — σελίδα 0/2  (0%)");
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->progress_text->text() == shown; }, kWaitMs))
      << window_->progress_text->text().toStdString();
  EXPECT_TRUE(window_->progress_text->isVisible());
  EXPECT_TRUE(window_->progress_bar->isVisible());
  EXPECT_EQ(window_->progress_bar->value(), 0);
  EXPECT_TRUE(window_->working);
  // on_gui_thread starts as true, so this passes only if the scan really ran and found itself on
  // another thread.
  EXPECT_FALSE(on_gui_thread);
  window_->resize(1160, 900);
  QCoreApplication::processEvents();
  screenshot(window_.get(), QStringLiteral("main_window_verification_progress"));
  // The worker has to be released before the wait for idle, or both would wait for each other
  // until the limit.
  release = true;
  ASSERT_TRUE(idle());
  ASSERT_TRUE(results_shown());
}

TEST_F(MainWindowExport, TheGatesOfTheExportStepRefuseWithTheirMessages) {
  const auto doc = record("lease");
  make_current({doc});
  Messages messages;
  int gate_calls = 0;
  // The generic lambda takes whatever arguments the gate is given and refuses them all, so the
  // outcome depends on the path alone.
  window_->export_seams.gate = [&](auto&&...) {
    ++gate_calls;
    throw ReviewRequiredError("refused");
  };
  window_->do_vezize(nullptr, true, true);
  // The same refusal with the second argument false takes the expert path, which has its own text.
  window_->do_vezize(nullptr, false, true);
  // The gate is cleared so that the third refusal can come from the working flag and not from the
  // seam.
  window_->export_seams.gate = {};
  // Busy: the running export is not disturbed.
  window_->working = true;
  window_->do_vezize();
  // Set back by hand because no worker exists to do it, and TearDown waits for this flag.
  window_->working = false;
  ASSERT_EQ(messages.seen().size(), 3u);
  EXPECT_EQ(gate_calls, 2);
  EXPECT_EQ(messages.seen()[0].text, QString::fromUtf8(export_flow::GATE_REFUSED_SIMPLE));
  EXPECT_EQ(messages.seen()[1].text, QString::fromUtf8(export_flow::GATE_REFUSED_EXPERT));
  EXPECT_EQ(messages.seen()[2].title, QString::fromUtf8(export_flow::ANALYSIS_REQUIRED_TITLE));
  EXPECT_EQ(messages.seen()[2].text, QString::fromUtf8(export_flow::ANALYSIS_REQUIRED_TEXT));
  EXPECT_EQ(window_->output_run(), nullptr);
  EXPECT_FALSE(fs::exists(default_output_path(doc->path)));
}

// A finding without a place stops the export with a message that names it
// and says what to do, on both paths and from either gate; other refusals
// keep the paths' own texts.
TEST_F(MainWindowExport, AFindingWithoutAPlaceIsNamedWhereverTheGateRefuses) {
  const auto doc = record("lease");
  make_current({doc});
  Messages messages;
  // Pages are counted from zero in a finding and from one in messages, so page 2 here appears as
  // «σελίδα 3» in the text.
  const Finding unplaced(FindingType::ADDRESS, "σκου 17", 2, "regex");
  const Finding* named[] = {&unplaced};
  const std::string missing = review_messages::missing_geometry_text(named);
  // Checks the text itself first. Without this the comparisons below could agree on a message that
  // does not name the finding.
  ASSERT_NE(missing.find("Διεύθυνση, σελίδα 3: «σκου 17»"), std::string::npos) << missing;
  int gate_calls = 0;
  // The window's gate refuses.
  window_->export_seams.gate = [&](auto&&...) {
    ++gate_calls;
    throw ReviewRequiredError(missing);
  };
  window_->do_vezize(nullptr, true, true);
  window_->do_vezize(nullptr, false, true);
  ASSERT_EQ(messages.seen().size(), 2u);
  EXPECT_EQ(messages.seen()[0].text, QString::fromStdString(missing));
  EXPECT_EQ(messages.seen()[1].text, QString::fromStdString(missing));
  // The window's gate passes and the worker's refuses.
  window_->export_seams.gate = [&](auto&&...) {
    // The gate runs twice in an export. With the counter at 0, the window's call makes it 1 and
    // passes; the worker's call makes it 2, an even number, and throws.
    if (++gate_calls % 2 == 0) throw ReviewRequiredError(missing);
  };
  gate_calls = 0;
  window_->do_vezize(nullptr, true, true);
  ASSERT_TRUE(idle());
  // The worker's refusal is reported through the event loop, so the third box is waited for and
  // not assumed to be there once the window is idle.
  ASSERT_TRUE(QTest::qWaitFor([&] { return messages.seen().size() == 3; }, kWaitMs));
  EXPECT_EQ(messages.seen()[2].title, QString::fromUtf8(export_flow::CHECK_REQUIRED_TITLE));
  EXPECT_EQ(messages.seen()[2].text, QString::fromStdString(missing));
  EXPECT_EQ(window_->status_label->text(), QString::fromUtf8(export_flow::BLOCKED_STATUS));
  window_->export_seams.gate = {};
  EXPECT_EQ(window_->output_run(), nullptr);
  EXPECT_FALSE(fs::exists(default_output_path(doc->path)));
}

TEST_F(MainWindowExport, ASourceTouchedAfterTheWindowsGateBlocksTheExport) {
  const auto doc = record("lease");
  make_current({doc});
  Messages messages;
  // The seam runs after the window's gate has passed and before the worker's. The extra line
  // changes the bytes of the source, so its version no longer matches the one in the record.
  window_->export_seams.before_gate = [&] {
    fixtures::write_file(doc->path, fixtures::read_file(doc->path) + "\n% touched\n");
  };
  window_->do_vezize(nullptr, true, true);
  ASSERT_TRUE(idle());
  ASSERT_TRUE(QTest::qWaitFor([&] { return messages.seen().size() == 1; }, kWaitMs));
  EXPECT_EQ(messages.seen()[0].title, QString::fromUtf8(export_flow::CHECK_REQUIRED_TITLE));
  // The text is the worker's and not the window's, which shows that the first gate let the
  // document through and the second one stopped it.
  EXPECT_EQ(messages.seen()[0].text, QString::fromUtf8(export_flow::WORKER_REFUSED_SIMPLE));
  EXPECT_EQ(window_->status_label->text(), QString::fromUtf8(export_flow::BLOCKED_STATUS));
  EXPECT_EQ(window_->output_run(), nullptr);
  EXPECT_FALSE(fs::exists(default_output_path(doc->path)));
}

// A folder stands where the copy would be written: the export names it and
// starts nothing, no report is written beside the copy's name, and the box
// leaves one entry in the error log.
TEST_F(MainWindowExport, AFolderInPlaceOfTheCopyIsNamedAndNothingIsWritten) {
  const auto doc = record("lease");
  make_current({doc});
  const fs::path copy = default_output_path(doc->path);
  // A directory with the exact name of the copy, so the name is taken by something that a file
  // cannot replace.
  fs::create_directories(copy);
  const fs::path error_log = dir_ / "local" / "QuorvelApp" / "error.log";
  Messages messages;
  window_->do_vezize(nullptr, true, true);
  ASSERT_TRUE(idle());
  ASSERT_EQ(messages.seen().size(), 1u);
  const std::string shown = messages.seen()[0].text.toStdString();
  // The message is a fixed text followed by the full path, so the user can tell which folder
  // stands in the way.
  EXPECT_EQ(shown, std::string(output_state::OUTPUT_NAME_IS_FOLDER) + copy.string());
  EXPECT_EQ(results_window(), nullptr);
  EXPECT_EQ(window_->output_run(), nullptr);
  EXPECT_EQ(scans_, 0);
  EXPECT_TRUE(fs::is_directory(copy));
  // Still empty: the export did not put its output or any working file inside the folder either.
  EXPECT_TRUE(fs::is_empty(copy));
  EXPECT_FALSE(fs::exists(safety_report_path(copy)));
  const std::vector<std::string> entries = fixtures::log_entries(fixtures::read_file(error_log));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].find("message box: " + messages.seen()[0].title.toStdString()),
            std::string::npos)
      << entries[0];
  EXPECT_NE(entries[0].find(copy.string()), std::string::npos) << entries[0];
}

TEST_F(MainWindowExport, AFailingVerdictFailsItsDocumentAndTheRunStillEnds) {
  const auto first = record("first");
  const auto second = record("second");
  make_current({first, second});
  int calls = 0;
  window_->export_seams.verify = [&](const fs::path& source, const fs::path& output,
                                     const std::vector<Finding>& selected,
                                     const std::vector<PaintOutcome>& outcomes,
                                     const VerifyExportOptions& options) {
    // Fails for the first document alone. The second call goes on to the real verification, so the
    // run has one failure and one success.
    if (++calls == 1) throw std::runtime_error("verdict store unavailable");
    return verify_export(source, output, selected, outcomes, options);
  };
  window_->do_vezize(nullptr, true, true);
  ASSERT_TRUE(idle());
  ASSERT_TRUE(results_shown());
  ASSERT_NE(window_->output_run(), nullptr);
  // One failed document decides the state of the whole run, even though the second document's
  // result below is a success.
  EXPECT_EQ(window_->output_run()->state(), OutputState::OUTPUT_FAILED);
  EXPECT_EQ(result(0).error, "verdict store unavailable");
  EXPECT_TRUE(result(1).succeeded());
}

TEST_F(MainWindowExport, AWordListThatCannotBeSavedIsWarnedAboutAndTheRunEnds) {
  // Typed before make_current, so the snapshot already contains the word and the export does not
  // ask for a new analysis.
  type_text(window_->custom_words_entry, QString::fromUtf8("Ζαχαρίας"));
  window_->save_permanently_var->setChecked(true);
  const auto doc = record("lease");
  make_current({doc});
  // A folder where the list file goes.
  fs::create_directories(config::get_wordlist_path());
  Messages messages;
  window_->do_vezize(nullptr, true, false);
  ASSERT_TRUE(idle());
  ASSERT_TRUE(results_shown());
  // The warning is the only box, and the run still reaches its results: an unsaved word list does
  // not count as a failed export.
  ASSERT_EQ(messages.seen().size(), 1u);
  EXPECT_EQ(messages.seen()[0].title, QStringLiteral("Quorvel PDF"));
  EXPECT_EQ(messages.seen()[0].text, QString::fromUtf8(export_flow::WORDS_NOT_SAVED));
  ASSERT_NE(window_->output_run(), nullptr);
  EXPECT_EQ(window_->status_label->text(), window_->output_status_text());
}

// ---------------------------------------------------------------- the expert flow

class ExpertExport : public MainWindowExport {
 protected:
  // Opens the review and hands `result` back through the factory.
  void review_with(VisualReviewResult result) {
    // The factory ignores its arguments and owns a copy of `result`, so it may stay installed
    // after this method returns.
    window_->visual_review_factory = [result](QWidget* parent, std::vector<FileReview>&,
                                              const DetectionOptions&, const NameTargets&,
                                              std::vector<ManualBox>) {
      return scripted_review(parent, result);
    };
    window_->open_visual_review();
  }
};

TEST_F(ExpertExport, ALongOutputAsksOnTheGuiThreadWhileTheWorkerWaits) {
  struct Case {
    int pages;
    const char* button;  // the prompt's answer, none when no prompt is due
    bool scanned;
  };
  // The two sides of the limit: 15 pages bring up the prompt, tried with both answers, while 14
  // pages are scanned without asking.
  const std::vector<Case> cases = {
      {15, "skip_scan_button", false},
      {15, "run_scan_button", true},
      {14, nullptr, true},
  };
  for (const Case& c : cases) {
    // Gives pages15k, pages15s and pages14s. The suffix keeps the two 15-page cases in separate
    // folders, so neither meets the other's output.
    const std::string name = "pages" + std::to_string(c.pages) + (c.scanned ? "s" : "k");
    make_current({pages_record(name, c.pages)});
    scans_ = 0;
    int prompts = 0;
    bool worker_waiting = false;
    EveryShown prompt(named("residual_scan_prompt"), [&](QWidget* d) {
      ++prompts;
      // The working flag is read while the prompt is open, which shows that the export is under
      // way and waiting for the answer.
      worker_waiting = window_->working;
      if (c.button != nullptr) d->findChild<QPushButton*>(QLatin1String(c.button))->click();
    });
    VisualReviewResult confirmed;
    confirmed.confirmed = true;
    review_with(confirmed);
    ASSERT_TRUE(idle()) << c.pages;
    ASSERT_TRUE(results_shown()) << c.pages;
    EXPECT_EQ(prompts, c.button != nullptr ? 1 : 0) << c.pages;
    if (c.button != nullptr) {
      EXPECT_TRUE(worker_waiting);
    }
    EXPECT_EQ(scans_, c.scanned ? 1 : 0) << c.pages;
    const FileVezizeionResult& r = result(0);
    // The mode stays FULL in all three cases, including the one where the user skips the scan.
    EXPECT_EQ(r.preflight->at("export_mode"), export_mode::FULL) << c.pages;
    // Otherwise the next case's results_shown() would be satisfied by this case's window.
    close_results();
  }
}

TEST_F(ExpertExport, AConfirmedReviewsManualBoxesArePaintedAndCounted) {
  const auto doc = record("lease");
  make_current({doc});
  VisualReviewResult confirmed;
  confirmed.confirmed = true;
  // The box covers 100 to 400 across and 1300 to 1400 down, the same figures used to examine the
  // rendered page below.
  confirmed.manual_additions = {{0, 0, {100, 1300, 400, 1400}, true}};
  review_with(confirmed);
  ASSERT_TRUE(idle());
  ASSERT_TRUE(results_shown());
  const FileVezizeionResult& r = result(0);
  EXPECT_EQ(r.preflight->at("manual_selected"), 1);
  EXPECT_EQ(r.preflight->at("manual_painted"), 1);
  const Image page = fixtures::renders(*r.output_path, DEFAULT_DPI).at(0);
  // The brightest value inside the box is tested, so a single unpainted spot would fail the check
  // where an average might hide it.
  EXPECT_LT(fixtures::brightest_inside(page, Box{100, 1300, 400, 1400}, 2), 64);
  // A confirmed review leaves no box with the window.
  EXPECT_TRUE(window_->kept_manual_boxes().empty());
}

// The whole expert road through the real page review: a box dragged on the
// canvas, finalize, the approval ticked and "export" pressed; the export then
// paints the box.
TEST_F(MainWindowExport, TheRealPageReviewConfirmsADrawnBoxThatTheExportPaints) {
  const auto doc = record("identity");
  make_current({doc});
  std::vector<ManualBox> drawn;
  bool exported = false;
  when_shown(named("visual_review_window"), [&](QWidget* w) {
    auto* review = static_cast<gui::VisualReviewWindow*>(w);
    // The page must have been rendered before the scale and the scene positions mean anything.
    // This wait processes events from inside the handler, while the review stays open.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !review->visited().empty() && !review->rendering(); }, kWaitMs));
    // An empty place right of the text, given in paint pixels.
    const double s = review->current_ocr_to_display();
    const QPointF from(1100 * s, 150 * s), to(1500 * s, 400 * s);
    QWidget* viewport = review->canvas()->viewport();
    const auto at = [&](QPointF p) { return review->canvas()->mapFromScene(p); };
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(from));
    // Two moves, to the middle and to the end. Each carries the left button as held and no button
    // as its cause, which is how Qt describes a drag in progress.
    for (const QPointF p : {(from + to) / 2, to}) {
      QMouseEvent move(QEvent::MouseMove, QPointF(at(p)), QPointF(viewport->mapToGlobal(at(p))),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(to));
    // Copied while the review is still open, because the comparison with the output takes place
    // after it has closed.
    drawn = review->manual_boxes();
    ASSERT_EQ(drawn.size(), 1u);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("finalize_btn")), Qt::LeftButton);
    QDialog* confirm = review->confirm_dialog();
    ASSERT_NE(confirm, nullptr);
    auto* approval = confirm->findChild<QCheckBox*>(QStringLiteral("confirm_approval"));
    ASSERT_NE(approval, nullptr);
    QTest::mouseClick(approval, Qt::LeftButton, {}, QPoint(8, approval->height() / 2));
    ASSERT_TRUE(approval->isChecked());
    QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("confirm_export")),
                      Qt::LeftButton);
    // A failed ASSERT in the handler leaves the handler and not the test. This flag is set at its
    // very end, so the check after the review catches a handler that stopped early.
    exported = true;
  });
  window_->open_visual_review();
  ASSERT_TRUE(exported);
  ASSERT_TRUE(idle());
  ASSERT_TRUE(results_shown());
  const FileVezizeionResult& r = result(0);
  EXPECT_EQ(r.preflight->at("manual_selected"), 1);
  EXPECT_EQ(r.preflight->at("manual_painted"), 1);
  // The stored box is used instead of the figures above, since converting to the display and back
  // can shift an edge by rounding.
  const auto& b = drawn[0].ocr_box;
  const Image page = fixtures::renders(*r.output_path, DEFAULT_DPI).at(0);
  EXPECT_LT(fixtures::brightest_inside(page, Box{b[0], b[1], b[2], b[3]}, 2), 64);
}

TEST_F(ExpertExport, AFailedManualPassIsShownOnceWithTheOutputAsTheExportWroteIt) {
  const auto doc = record("lease");
  make_current({doc});
  // Set before the review starts the export, and held until the test ends, so it is in force when
  // the worker reaches the manual boxes.
  fixtures::EnvGuard fail(FAIL_MANUAL_ENV, "1");
  Messages messages;
  VisualReviewResult confirmed;
  confirmed.confirmed = true;
  confirmed.manual_additions = {{0, 0, {100, 1300, 400, 1400}, true}};
  review_with(confirmed);
  ASSERT_TRUE(idle());
  ASSERT_TRUE(results_shown());
  ASSERT_EQ(messages.seen().size(), 1u);
  EXPECT_EQ(messages.seen()[0].title, QString::fromUtf8("Σφάλμα χειροκίνητων αλλαγών"));
  EXPECT_EQ(messages.seen()[0].text,
            QString::fromUtf8("⚠ ΠΡΟΣΟΧΗ: Οι χειροκίνητες διορθώσεις ΔΕΝ αποθηκεύτηκαν!\n\n"
                              "• Το αρχείο  lease_vezizeed.pdf  ΔΕΝ περιέχει τις χειροκίνητες\n"
                              "  αλλαγές σου. Οι αλλαγές δεν επαληθεύτηκαν.\n\n"
                              "Ελέγξτε ότι το αρχείο δεν είναι ανοιχτό σε άλλο\nπρόγραμμα και "
                              "επαναλάβετε το Export."));
  const FileVezizeionResult& r = result(0);
  EXPECT_EQ(r.preflight->at("manual_painted"), 0);
  EXPECT_EQ(r.preflight->at("preflight_status"), "FAIL");
  const Image page = fixtures::renders(*r.output_path, DEFAULT_DPI).at(0);
  // Still bright, so the box was not painted: the file is the one the export wrote before the
  // manual pass failed.
  EXPECT_GT(fixtures::brightest_inside(page, Box{100, 1300, 400, 1400}, 2), 200);
}

TEST_F(ExpertExport, AnUnconfirmedReviewKeepsItsBoxesForTheQuickExport) {
  const auto doc = record("lease");
  make_current({doc});
  VisualReviewResult closed;
  // For record 0 the tax number stays ticked and the IBAN is unticked. `confirmed` is left alone,
  // so the review counts as closed without an export.
  closed.updated_checked = {{0, {true, false}}};
  closed.manual_additions = {{0, 0, {100, 1300, 400, 1400}, true}};
  std::vector<std::vector<ManualBox>> started_with;
  // Records the boxes each review is opened with, so the second opening shows whether the first
  // one's boxes were kept.
  window_->visual_review_factory = [&](QWidget* parent, std::vector<FileReview>&,
                                       const DetectionOptions&, const NameTargets&,
                                       std::vector<ManualBox> boxes) {
    started_with.push_back(boxes);
    return scripted_review(parent, closed);
  };
  window_->open_visual_review();
  EXPECT_FALSE(window_->working);
  // The ticks are written back even though the review was not confirmed; what is held back is the
  // export.
  EXPECT_EQ(doc->checked, (std::vector<bool>{true, false}));
  EXPECT_EQ(window_->kept_manual_boxes(), closed.manual_additions);
  // The next review starts with them.
  window_->open_visual_review();
  ASSERT_EQ(started_with.size(), 2u);
  EXPECT_TRUE(started_with[0].empty());
  EXPECT_EQ(started_with[1], closed.manual_additions);

  // The quick path paints them.
  window_->do_vezize(nullptr, true, false);
  ASSERT_TRUE(idle());
  ASSERT_TRUE(results_shown());
  const FileVezizeionResult& r = result(0);
  EXPECT_EQ(r.preflight->at("manual_painted"), 1);
  const Image page = fixtures::renders(*r.output_path, DEFAULT_DPI).at(0);
  EXPECT_LT(fixtures::brightest_inside(page, Box{100, 1300, 400, 1400}, 2), 64);

  // A new analysis (new records) leaves them behind.
  make_current({record("again")});
  EXPECT_TRUE(window_->kept_manual_boxes().empty());
}

// ---------------------------------------------------------------- the real windows

TEST_F(MainWindowExport, TheExpertReviewSwitchesTheLayoutAndWritesBackOnlyWhatChanged) {
  const auto doc = record("lease");
  make_current({doc});
  ASSERT_TRUE(window_->simple_frame->isVisible());
  const auto selection = selection_for(window_->finding_selection);
  bool reviewed = false;
  when_shown(named("visual_review_window"), [&](QWidget* w) {
    auto* review = static_cast<gui::VisualReviewWindow*>(w);
    EXPECT_EQ(review->reviews().size(), 1u);
    EXPECT_EQ(review->reviews()[0].path, doc->path);
    // Finding 1 is the IBAN, ticked at the start, so this one call unticks it.
    review->toggle_finding(1);
    reviewed = true;
    w->findChild<QPushButton*>(QStringLiteral("close_review_btn"))->click();
  });
  const auto overrides_before = selection->overrides.size();
  window_->open_expert_review();
  EXPECT_TRUE(reviewed);
  EXPECT_FALSE(window_->simple_frame->isVisible());
  EXPECT_TRUE(window_->findings_frame->isVisible());
  EXPECT_TRUE(window_->finding_controls->isVisible());
  EXPECT_EQ(doc->checked, (std::vector<bool>{true, false}));
  // Exactly one more override: the tax number, which the review left as it was, is not written
  // back as a decision of the user.
  EXPECT_EQ(selection->overrides.size(), overrides_before + 1);
  EXPECT_FALSE(window_->working);
  EXPECT_FALSE(fs::exists(default_output_path(doc->path)));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_NE(w->objectName(), QLatin1String("visual_review_window"));
  }
  // The list is drawn from the records: the IBAN row is unticked.
  int unticked = 0;
  for (const auto& binding : *window_->finding_bindings) {
    // Rows without a checkbox have no variable and are skipped.
    if (binding.variable != nullptr && !binding.variable->isChecked()) ++unticked;
  }
  EXPECT_EQ(unticked, 1);
  screenshot(window_.get(), QStringLiteral("main_window_expert_layout"));
}

TEST_F(MainWindowExport, TheReviewButtonRefusesWhileWorkingOrWithoutACurrentAnalysis) {
  const auto doc = record("lease");
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"working", [&] { window_->working = true; }},
      {"second phase not complete", [&] { window_->phase2_complete = false; }},
      {"inputs changed", [&] { window_->option_box("stamp")->toggle(); }},
  };
  for (const Case& c : cases) {
    make_current({doc});
    // A case that changes an input may leave this mark behind, so it is cleared before the next
    // case is arranged.
    window_->analysis_stale = false;
    c.arrange();
    Messages messages;
    int built = 0;
    window_->visual_review_factory = [&](QWidget* parent, std::vector<FileReview>&,
                                         const DetectionOptions&, const NameTargets&,
                                         std::vector<ManualBox>) {
      ++built;
      return scripted_review(parent, VisualReviewResult{});
    };
    window_->open_expert_review();
    ASSERT_EQ(messages.seen().size(), 1u) << c.name;
    EXPECT_EQ(messages.seen()[0].title, QString::fromUtf8("Απαιτείται ανάλυση")) << c.name;
    EXPECT_EQ(messages.seen()[0].text,
              QString::fromUtf8("Ολοκληρώστε την ανάλυση με τις τρέχουσες επιλογές πριν τον "
                                "λεπτομερή έλεγχο."))
        << c.name;
    // The refusal comes before the factory is called, so no review is built and then thrown away.
    EXPECT_EQ(built, 0) << c.name;
    EXPECT_TRUE(window_->simple_frame->isVisible()) << c.name;
    EXPECT_FALSE(window_->findings_frame->isVisible()) << c.name;
    window_->working = false;
    // The snapshot was taken before the case was arranged, so comparing against it undoes the
    // toggle where there was one and leaves the other cases alone.
    if (window_->option_box("stamp")->isChecked() != window_->last_analysis_state->options.stamp) {
      window_->option_box("stamp")->toggle();
    }
  }
}

TEST_F(MainWindowExport, AReviewThatCannotBeBuiltShowsItsErrorAndLeavesNoWindow) {
  const auto doc = record("lease");
  make_current({doc});
  // The record still names the file, but the review can no longer read its pages, so building it
  // fails.
  fs::remove(doc->path);
  Messages messages;
  window_->open_expert_review();
  ASSERT_EQ(messages.seen().size(), 1u);
  const Message& m = messages.seen()[0];
  EXPECT_EQ(m.title, QString::fromUtf8("Επεξεργασία ευρημάτων αρχικής ανάλυσης"));
  const QString head = QString::fromUtf8("Σφάλμα κατά το άνοιγμα:\n");
  ASSERT_TRUE(m.text.startsWith(head));
  // The search starts after the heading, so the gap found is the blank line between the message
  // and the details that follow it.
  const qsizetype gap = m.text.indexOf(QStringLiteral("\n\n"), head.size());
  ASSERT_GT(gap, 0);
  // Counted in code points: size() would count a character outside the basic plane as two, and a
  // text within the limit could seem too long.
  EXPECT_LE(m.text.mid(gap + 2).toUcs4().size(), 800);
  EXPECT_GT(m.text.mid(gap + 2).size(), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window_->findChildren<gui::VisualReviewWindow*>().isEmpty());
  // The layout was switched before the review was built, and a failure does not switch it back.
  EXPECT_FALSE(window_->simple_frame->isVisible());
}

TEST_F(MainWindowExport, TheResidualReviewOfAnOutputReachesItsWindowOrItsErrorBox) {
  const auto doc = record("lease");
  make_current({doc});
  Messages messages;
  const fs::path output = dir_ / "lease_vezizeed.pdf";
  // Through the results window's interface, for an output with no safety report.
  static_cast<ResidualReviewOpener&>(*window_).open_residual_review(output);
  ASSERT_EQ(messages.seen().size(), 1u);
  EXPECT_EQ(messages.seen()[0].title, QString::fromUtf8("Προβολή ευρημάτων"));
  EXPECT_EQ(messages.seen()[0].text,
            QString::fromUtf8("Δεν ήταν δυνατό να ανοίξει η οπτική επιβεβαίωση του αρχείου εξόδου."));

  std::vector<fs::path> opened;
  // With a factory in place the path goes straight to it, so the same output that gave an error
  // above now counts as opened.
  window_->residual_review_factory = [&](QWidget* master, const fs::path& path) {
    EXPECT_EQ(master, window_.get());
    opened.push_back(path);
  };
  window_->open_residual_review(output);
  EXPECT_EQ(opened, std::vector<fs::path>{output});

  // Without a path the user is asked; a cancelled dialog does nothing.
  const auto asked = when_shown([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                                [](QWidget* w) {
                                  auto* d = qobject_cast<QFileDialog*>(w);
                                  EXPECT_EQ(d->windowTitle(), QStringLiteral("Review exported PDF alerts"));
                                  d->reject();
                                });
  window_->open_residual_review(std::nullopt);
  EXPECT_TRUE(*asked);
  // Both counts are unchanged, so cancelling opens no review and is not reported as an error.
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(messages.seen().size(), 1u);
}

}  // namespace
}  // namespace quorvel::gui_test
