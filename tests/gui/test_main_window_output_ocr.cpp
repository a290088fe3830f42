// The verification of a real quick export from the main window: a generated
// lease analysed in both phases, every person decided, exported with the
// export's own routine and a quick report written beside it; the review
// button then runs the full residual scan again on its worker.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "analysis/analysis_services.h"
#include "analysis/vezizeor_analysis.h"
#include "flow/document_export.h"
#include "gui/main_window_test_support.h"
#include "report/safety_verdict.h"
#include "residual/safety_report_file.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/road_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;
using output_state::OutputRun;
using output_state::OutputState;

namespace {

class OutputVerification : public MainWindowTest {};

}  // namespace

// The analysis and the quick export are made by direct calls and then handed to the window, so the
// verification is the one run started by a click. ASSERTs guard the state each later step needs;
// EXPECTs judge the outcome.
TEST_F(OutputVerification, TheReviewButtonVerifiesAQuickExportAndReplacesTheRun) {
  install_analysis_services();
  const fixtures::CorpusFile file({fixtures::CorpusKind::lease, fixtures::CorpusVariant::native});
  const DetectionOptions options = fixtures::main_window_options();
  // The window's boxes must give the same options the analysis below uses, because the review is
  // stored with them.
  for (const auto& [name, member] : DETECTION_OPTION_FIELDS) {
    window_->option_box(name)->setChecked(options.*member);
  }
  ASSERT_EQ(window_->current_options(), options);
  // Taken before the analysis, and given both to the review and to the export's verification, so
  // both name the same state of the source.
  const std::string version = document_version(file.pdf);

  // Both phases, as the window's runs give them.
  const AnalysisFindings<Finding> held = analyze_pdf(file.pdf, options);
  std::vector<Finding> all(held.begin(), held.end());
  const AnalysisFindings<Finding> added = analyze_pdf_ocr_augment(
      file.pdf, options, std::nullopt, all, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, PageScanServices{});
  // Appended only after phase 2 has read the list, so phase 1 findings keep their positions: with
  // 12 held and 3 added, the new ones sit at 12 to 14 and the review gets 15 ticks.
  all.insert(all.end(), added.begin(), added.end());
  auto review = std::make_shared<FileReview>(
      file.pdf, share_findings(AnalysisFindings<Finding>(all, held.structured_regions())),
      std::vector<bool>(all.size(), true), version, options);
  review->augmentation_status = "completed";
  make_current({review});
  ASSERT_TRUE(window_->analysis_is_current());
  // Every person decided in the list, as the user does.
  window_->render_findings();
  auto selection = selection_for(window_->finding_selection);
  // Walks a copy of the list, so a confirmation that changes the review's findings cannot
  // invalidate the loop.
  for (const auto& finding : std::vector(review->findings.begin(), review->findings.end())) {
    if (requires_person_review(*finding)) {
      window_->confirm_person(review, finding);
    }
  }

  // The quick export and its report.
  FileVezizeionResult result = run_confirmed_vezizeion(*review, options, window_->current_name_targets(),
                                                       {}, file.dir / "μίσθωση_vezizeed.pdf");
  ASSERT_FALSE(result.error.has_value()) << *result.error;
  VerifyExportOptions verify;
  verify.source_version = version;
  verify.augmentation_status = review->augmentation_status;
  // The residual scan is left out here, which leaves it for the review button to do.
  verify.residual = ResidualScanSkipped{};
  verify.detected_findings = AnalysisFindings<Finding>(all, held.structured_regions());
  verify.review_selection = selection;
  ReportJson report = verify_export(file.pdf, *result.output_path, review->confirmed_findings(),
                                    result.outcomes, verify);
  // Set before the report is written and copied into the result, so the file and the run's
  // preflight both carry the mode.
  report["export_mode"] = "quick";
  write_safety_report(*result.output_path, report);
  result.preflight = report;
  const FileReview copy = *review;
  output_state::OutputRunFields fields =
      output_state::completed_run(std::span(&copy, 1), std::span(&result, 1),
                                  window_->current_analysis_state(), std::span(&copy, 1))
          .fields();
  // Filled in while the fields can still be changed; the run built from them is const.
  fields.analysis_ids = {review->serial()};
  auto run = std::make_shared<const OutputRun>(std::move(fields));
  ASSERT_EQ(run->state(), OutputState::OUTPUT_READY_QUICK);
  window_->set_output_run(run);
  window_->refresh_action_state();
  ASSERT_EQ(window_->review_btn->text(), u("Επαλήθευση αρχείου"));
  window_->resize(1160, 900);
  QCoreApplication::processEvents();
  screenshot(window_.get(), QStringLiteral("main_window_after_quick_export"));

  // Declared before the timer, so it outlives the callback that writes to it. Only changes are
  // kept: A, A, B, A is stored as A, B, A.
  std::vector<QString> progress;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    const QString t = window_->progress_text->text();
    if (progress.empty() || progress.back() != t) progress.push_back(t);
  });
  // A Qt timer fires only while events are processed, so the samples come as the wait below runs
  // the event loop.
  sampler.start(1);
  QTest::mouseClick(window_->review_btn, Qt::LeftButton);
  // Were the window not working once the click returns, this would end at once, perhaps with no
  // sample taken.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window_->working; }, 240000));
  sampler.stop();

  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), u("Επαλήθευση αρχείου σε εξέλιξη…"));
  // Each page's progress names the document and the page read.
  bool percent_seen = false;
  const QString page_of = u("Επαλήθευση αρχείου σε εξέλιξη… — ") +
                          QString::fromStdString(file.pdf.filename().string()) + u(" — σελίδα ");
  // One matching text is enough, since sampling can miss short-lived ones. A text that starts with
  // this prefix and ends in "50%)" counts.
  for (const QString& t : progress) {
    percent_seen |= t.startsWith(page_of) && t.endsWith(u("%)"));
  }
  EXPECT_TRUE(percent_seen) << progress.back().toStdString();
  // Compares identity, not content. The test still holds the old run, so a new one cannot reuse
  // its address.
  ASSERT_NE(window_->output_run(), run);
  EXPECT_EQ(window_->output_run()->state(), OutputState::OUTPUT_READY_VERIFIED)
      << window_->output_run()->results()[0].preflight->dump(2);
  EXPECT_EQ(window_->primary_btn->text(), u(output_state::OPEN_TEXT));
  // isHidden() is true only for a widget itself hidden, whereas isVisible() is also false when a
  // parent is not shown.
  EXPECT_TRUE(window_->review_btn->isHidden());
  bool results_shown = false;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("results_window") && w->isVisible()) {
      results_shown = true;
      screenshot(w, QStringLiteral("main_window_verification_results"));
      w->close();
    }
  }
  EXPECT_TRUE(results_shown);
}
