// The main window's whole road with real OCR: a two-page lease whose second
// page is a 300 DPI scan, categories ticked with the mouse, both analysis
// phases, the export with file verification or the quick one, the results
// window, the written copy and its safety report.
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <iostream>
#include <variant>

#include "analysis_run_support.h"
#include "export/export_mode.h"
#include "flow/output_state.h"
#include "gui/output_state_gui.h"
#include "residual/safety_report_file.h"
#include "review/review_selection.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/review_fixtures.h"
#include "support/road_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;
using output_state::OutputState;

namespace {

// Searches the top-level windows by object name. A hidden window does not count, so a results
// window that was closed but not yet deleted is not found again, and null means that none is on
// screen. The waits below poll this function.
QWidget* results_window() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("results_window") && w->isVisible()) return w;
  }
  return nullptr;
}

class ExportRoadOcr : public AnalysisWindowTest {
 protected:
  // The results window is a top-level window of its own, so it is closed here, and the deletions
  // queued with deleteLater run before the base class tears down.
  void TearDown() override {
    if (QWidget* results = results_window()) results->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    output_state::set_output_opener(previous_opener_);
    AnalysisWindowTest::TearDown();
  }

  // The window on the lease, the main window's categories ticked with the
  // mouse, analysed through both phases.
  std::unique_ptr<QuorvelApp> analysed(const fixtures::CorpusFile& file) {
    auto w = open({file.pdf}, {});
    // Keyed by the same field names as option_vars; a box whose field is missing from the map
    // makes at() throw.
    const nlohmann::ordered_json wanted =
        output_state::verification_options_map(fixtures::main_window_options());
    for (const auto& [field, box] : w->option_vars) {
      // Clicks just the boxes that differ from the wanted state, so the outcome does not depend on
      // which ones start ticked: a box already right would be flipped wrong by a click.
      if (box->isChecked() != wanted.at(field).get<bool>()) {
        // Eight pixels from the left edge at half height lands on the indicator; the centre of a
        // wide box can lie beyond its text, where a click does nothing.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
      }
    }
    EXPECT_EQ(w->current_options(), fixtures::main_window_options());
    EXPECT_EQ(text_of(w->primary_btn), "Ανάλυση");
    QTest::mouseClick(w->primary_btn, Qt::LeftButton);
    // Both conditions matter: the second phase must have finished and the window must be idle
    // again before a test presses anything. A failure here is recorded but does not stop the
    // helper, which still returns the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->phase2_complete && !w->working; }, kRunTimeout));
    EXPECT_TRUE(w->analysis_is_current());
    return w;
  }

  // Presses the primary button and picks the card `button` of the mode
  // dialog; returns once the results window is up.
  bool export_with(QuorvelApp& w, const char* button) {
    EXPECT_EQ(text_of(w.primary_btn), "Απόκρυψη όλων & Export");
    // Registered before the click because the dialog is answered while the click is still being
    // handled; the flag is checked straight afterwards, without a wait.
    const auto chosen = when_shown(named("export_mode_dialog"), [button](QWidget* d) {
      d->findChild<QPushButton*>(QLatin1String(button))->click();
    });
    QTest::mouseClick(w.primary_btn, Qt::LeftButton);
    EXPECT_TRUE(*chosen);
    return QTest::qWaitFor([&] { return results_window() != nullptr && !w.working; },
                           kRunTimeout);
  }

  // Runs when the fixture is constructed, before SetUp: an empty opener goes in and the one it
  // replaced is kept for TearDown to put back.
  output_state::OutputOpener previous_opener_ =
      output_state::set_output_opener(output_state::OutputOpener{});
};

TEST_F(ExportRoadOcr, TheLeaseIsAnalysedExportedVerifiedAndReported) {
  fixtures::TestDigestKey key;
  fixtures::CorpusFile file({fixtures::CorpusKind::lease, fixtures::CorpusVariant::second_scanned});
  auto w = analysed(file);
  ASSERT_EQ(w->reviews.size(), 1u);

  // The gate the window runs on the GUI thread (its first call; the worker
  // runs the second), timed: after the analysis the OCR cache holds every
  // page it needs.
  std::vector<double> gate_seconds;
  // The seam still calls the real validation. An exception leaves before the push_back, so the
  // vector counts completed runs only.
  w->export_seams.gate = [&](std::span<const FileReview> reviews,
                             const std::optional<DetectionOptions>& options,
                             const std::optional<NameTargets>& targets) {
    const auto start = std::chrono::steady_clock::now();
    validate_review_batch(reviews, options, targets);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    gate_seconds.push_back(took.count());
  };

  ASSERT_TRUE(export_with(*w, "full_button"));
  ASSERT_EQ(gate_seconds.size(), 2u);
  std::cout << "GUI-thread export gate on the lease: " << gate_seconds[0] << " s (worker's: "
            << gate_seconds[1] << " s)" << std::endl;
  RecordProperty("gui_gate_seconds", std::to_string(gate_seconds[0]));
  screenshot(results_window(), QStringLiteral("export_results_window"));
  screenshot(w.get(), QStringLiteral("main_window_after_verified_export"));
  EXPECT_EQ(crash_boxes_, 0);

  ASSERT_NE(w->output_run(), nullptr);
  const FileVezizeionResult& result = w->output_run()->results().at(0);
  // Checked before output_path is dereferenced; on failure the recorded error is printed.
  ASSERT_TRUE(result.succeeded()) << result.error.value_or("");
  const fs::path output = *result.output_path;
  EXPECT_EQ(output, default_output_path(file.pdf));
  file.expect_sound_copy(output, {});

  // Parsed from the report stored for this output path, so the checks cover what was written to
  // disk.
  const nlohmann::ordered_json report =
      nlohmann::ordered_json::parse(read_report_bytes(safety_report_path(output)));
  EXPECT_EQ(report.at("export_mode"), export_mode::FULL);
  EXPECT_EQ(report.at("verification_options"),
            output_state::verification_options_map(fixtures::main_window_options()));
  EXPECT_EQ(report.at("preflight_status"), "PASS") << report.dump(1);
  EXPECT_EQ(w->output_run()->state(), OutputState::OUTPUT_READY_VERIFIED);

  // The primary action now opens the protected copy.
  EXPECT_EQ(text_of(w->primary_btn), output_state::OPEN_TEXT);
  std::vector<QString> opened;
  // Records the path instead of opening it. The lambda refers to a local vector, so it must not
  // outlive the test; TearDown replaces it.
  output_state::set_output_opener([&](const QString& path) {
    opened.push_back(path);
    return true;
  });
  results_window()->close();
  QTest::mouseClick(w->primary_btn, Qt::LeftButton);
  ASSERT_EQ(opened.size(), 1u);
  // canonical() needs an existing file and resolves links, so the path handed to the opener must
  // already be in that resolved form.
  EXPECT_EQ(fs::path(opened[0].toStdU16String()), fs::canonical(output));
}

TEST_F(ExportRoadOcr, TheQuickCardSkipsTheScanUntilTheOutputIsVerified) {
  fixtures::TestDigestKey key;
  fixtures::CorpusFile file({fixtures::CorpusKind::lease, fixtures::CorpusVariant::second_scanned});
  auto w = analysed(file);
  ASSERT_TRUE(export_with(*w, "quick_button"));
  ASSERT_NE(w->output_run(), nullptr);
  EXPECT_EQ(w->output_run()->state(), OutputState::OUTPUT_READY_QUICK);
  const FileVezizeionResult& result = w->output_run()->results().at(0);
  ASSERT_TRUE(result.succeeded()) << result.error.value_or("");
  EXPECT_EQ(result.preflight->at("export_mode"), export_mode::QUICK);
  EXPECT_EQ(result.preflight->at("residual_scan_status"), "skipped");
  // Closed before verifying, otherwise the old window would satisfy the wait below.
  results_window()->close();

  // "Επαλήθευση αρχείου" verifies the quick copy afterwards.
  EXPECT_EQ(text_of(w->review_btn), "Επαλήθευση αρχείου");
  QTest::mouseClick(w->review_btn, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w->working && results_window() != nullptr; },
                              kRunTimeout));
  EXPECT_EQ(w->output_run()->state(), OutputState::OUTPUT_READY_VERIFIED);
  EXPECT_EQ(crash_boxes_, 0);
}

TEST_F(ExportRoadOcr, AReviewOfChangedInputsWaitsForTheNewAnalysis) {
  fixtures::TestDigestKey key;
  fixtures::CorpusFile file({fixtures::CorpusKind::lease, fixtures::CorpusVariant::second_scanned});
  auto w = analysed(file);
  // Copies the shared pointers, which are compared by identity. Holding them keeps the old records
  // alive, so a new record cannot reuse an old address and pass for the same one.
  const std::vector<std::shared_ptr<FileReview>> before = w->reviews;
  QCheckBox* stamp = w->option_box("stamp");
  // One click flips the option whichever way it stood, which makes the finished analysis stale;
  // the next assertion confirms it.
  QTest::mouseClick(stamp, Qt::LeftButton, {}, QPoint(8, stamp->height() / 2));
  ASSERT_NE(w->current_analysis_state(), *w->last_analysis_state);

  int messages = 0;
  // Counts each message box and presses its button, so that an unexpected one fails the count
  // below instead of blocking the run.
  EveryShown boxes(named("messageDialog"), [&](QWidget* d) {
    ++messages;
    d->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
  });
  bool reviewed = false;
  // The conditions are evaluated at the moment the review window appears. If it came up over the
  // old records, reviewed would stay false and the wait below would time out.
  when_shown(named("visual_review_window"), [&](QWidget* review) {
    // Opened over the new analysis, once it is complete.
    reviewed = w->phase2_complete && w->reviews != before && w->analysis_is_current();
    review->findChild<QPushButton*>(QStringLiteral("close_review_btn"))->click();
  });
  w->open_visual_review();
  // Still working on return: the call has started a new analysis, and the review window follows
  // later.
  EXPECT_TRUE(w->working);
  ASSERT_TRUE(QTest::qWaitFor([&] { return reviewed; }, kRunTimeout));
  EXPECT_EQ(messages, 0);
  // Lets the window become idle before it and the locals captured by the callbacks are destroyed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w->working; }, kRunTimeout));
}

}  // namespace
