// The residual review window over a real export: the generated bank
// statement written with its IBAN left unchecked, verified with the real
// residual scan so that its report holds an unresolved alert at the IBAN,
// reviewed through the window under a completed run, corrected through the
// page review in correction mode, then verified again from the window.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/json_text.h"
#include "flow/document_export.h"
#include "flow/main_window_model.h"
#include "flow/output_state.h"
#include "flow/residual_correction_context.h"
#include "gui/residual_review_ui_window.h"
#include "gui/run_owner.h"
#include "gui/visual_review.h"
#include "gui_test_support.h"
#include "lexicons/lexicons.h"
#include "pdf/source_version.h"
#include "residual/residual_review.h"
#include "residual/safety_report_file.h"
#include "support/corpus_fixtures.h"
#include "support/export_fixtures.h"
#include "support/review_fixtures.h"
#include "support/road_fixtures.h"

namespace quorvel::gui {
namespace {

namespace fs = std::filesystem;
using fixtures::CorpusKind;
using fixtures::CorpusValue;
using fixtures::CorpusVariant;
using gui_test::button;
using json_text::member;

class OwnerWindow : public QMainWindow, public RunOwner {
 public:
  std::shared_ptr<const output_state::OutputRun> run;
  int refreshes = 0;
  std::shared_ptr<const output_state::OutputRun> output_run() const override { return run; }
  void set_output_run(std::shared_ptr<const output_state::OutputRun> next) override {
    run = std::move(next);
  }
  void refresh_action_state() override { ++refreshes; }
};

QWidget* shown(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->objectName() == QLatin1String(name)) return w;
  }
  return nullptr;
}


// The generated statement exported with the first value of each kind in
// `left` unchecked, then verified with the real residual scan, its report
// written beside it.
struct Exported {
  explicit Exported(std::set<FindingType> left) {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    const fixtures::CorpusDocument document = fixtures::corpus_document(CorpusKind::bank_statement);
    fixtures::write_file(source, fixtures::corpus_pdf(document, CorpusVariant::native));
    const std::string source_version = document_version(source);
    std::vector<Finding> findings;
    std::vector<bool> checked;
    for (const CorpusValue& v : document.values) {
      Finding f = fixtures::located_value(document, v, v.text);
      f.source_version = source_version;
      findings.push_back(std::move(f));
      const bool leave = left.erase(v.type) > 0;
      if (leave) values.push_back(v.text);
      checked.push_back(!leave);
    }
    review = FileReview(source, findings, checked, source_version);
    review.augmentation_status = "completed";  // the OCR pass ran: a full PASS is possible
    const FileVezizeionResult exported = run_confirmed_vezizeion(
        review, fixtures::main_window_options(), NameTargets{}, {}, dir / "statement_vezizeed.pdf");
    if (!exported.succeeded()) throw std::runtime_error("export failed: " + *exported.error);
    output = *exported.output_path;
    verified = output_state::check_existing_output(review, exported, document_version(output),
                                                   default_output_scan());
    first = load_review(output);
    output_bytes = fixtures::read_file(output);
  }
  // The unresolved alert of `category`; empty when there is none.
  std::string unresolved(std::string_view category) const {
    const auto states = dispositions(first["residual_review"]);
    for (const ReportJson& alert : first["residual_review"]["raw_alerts"]) {
      const std::string id = alert["id"];
      if (alert["category"] == category && states.at(id) == "unresolved") return id;
    }
    return {};
  }
  std::shared_ptr<const output_state::OutputRun> run() const {
    return std::make_shared<const output_state::OutputRun>(
        output_state::completed_run({&review, 1}, {&verified, 1}, AnalysisInputs{}, {&review, 1}));
  }

  fixtures::TestDigestKey key;
  gui_test::TempDir dir;
  fs::path source = dir / "statement.pdf";
  FileReview review{fs::path(), std::vector<Finding>{}, {}};
  fs::path output;
  FileVezizeionResult verified;
  ReportJson first;
  std::string output_bytes;
  std::vector<std::string> values;  // the texts left unpainted, in document order
};

// The alert's regions together, in pixels of a 200-DPI render.
Box pixel_area(const ReportJson& review, const std::string& id) {
  Box area{1e9, 1e9, -1e9, -1e9};
  const double k = 200.0 / 72;
  for (const ReportJson* alert : review_alerts(review)) {
    if ((*alert)["id"] != id) continue;
    for (const ReportJson& part : (*alert)["bbox_parts"]) {
      area = {std::min(area.x0, part[0].get<double>() * k),
              std::min(area.y0, part[1].get<double>() * k),
              std::max(area.x1, part[2].get<double>() * k),
              std::max(area.y1, part[3].get<double>() * k)};
    }
  }
  return area;
}

// Once the page review opens in correction mode: a box drawn over `area` of
// its first page, the approval ticked and the export confirmed.
std::shared_ptr<bool> draw_over(Box area) {
  return gui_test::when_shown(
      [](QWidget* widget) { return dynamic_cast<VisualReviewWindow*>(widget) != nullptr; },
      [area](QWidget* widget) {
        auto& review = *static_cast<VisualReviewWindow*>(widget);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !review.visited().empty() && !review.rendering(); }, 60000));
        const double s = review.current_ocr_to_display();
        review.canvas_press({area.x0 * s - 4, area.y0 * s - 4});
        review.canvas_drag({area.x1 * s + 4, area.y1 * s + 4});
        review.canvas_release({area.x1 * s + 4, area.y1 * s + 4});
        QPushButton* finalize = review.findChild<QPushButton*>(QStringLiteral("finalize_btn"));
        ASSERT_TRUE(finalize != nullptr && finalize->isEnabled());
        QTest::mouseClick(finalize, Qt::LeftButton);
        QDialog* confirm = review.confirm_dialog();
        ASSERT_NE(confirm, nullptr);
        auto* approval = confirm->findChild<QCheckBox*>(QStringLiteral("confirm_approval"));
        QTest::mouseClick(approval, Qt::LeftButton, {}, QPoint(8, approval->height() / 2));
        QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("confirm_export")),
                          Qt::LeftButton);
      });
}

}  // namespace

TEST(ResidualReviewWindowRoad, AnUncheckedIbanIsMarkedCorrectedAndVerifiedFromTheWindow) {
  gui_test::app();
  const Exported made({FindingType::IBAN});
  const fs::path& output = made.output;
  const ReportJson& first = made.first;
  const std::string& iban = made.values.at(0);
  // One alert left unresolved, at the unpainted IBAN; what the evidence
  // proved painted is cleared and never listed.
  const std::string iban_id = made.unresolved("IBAN");
  ASSERT_FALSE(iban_id.empty());
  ASSERT_EQ(count_disposition(dispositions(first["residual_review"]), "unresolved"), 1) << first["residual_review"].dump(1);
  const std::string& output_bytes = made.output_bytes;

  OwnerWindow owner;
  owner.run = made.run();
  owner.show();
  QPointer<ResidualReviewWindow> w = ResidualReviewWindow::open(&owner, output);
  ASSERT_EQ(w->rows->count(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->session().inspected.contains(iban_id); }));
  EXPECT_EQ(owner.run->inspected_occurrences().at(0), (std::set<std::string>{iban_id}));

  button(w, "residual_confirm")->click();
  EXPECT_EQ(dispositions(load_review(output)["residual_review"]).at(iban_id), "confirmed_residual");
  EXPECT_TRUE(w->header->text().contains("1 επισημασμένο εύρημα απαιτεί διόρθωση."));
  // The completed run holds the context: a correction could start now.
  EXPECT_TRUE(button(w, "residual_correct")->isEnabled());

  const auto done = gui_test::when_shown(gui_test::named("completion_dialog"), [](QWidget* d) {
    button(d, "completion_forward")->click();
  });
  button(w, "residual_finish")->click();
  ASSERT_TRUE(*done);
  EXPECT_TRUE(w->session().finalized());

  // Correct: a box drawn over the IBAN in the page review in correction
  // mode, the approval ticked, the export confirmed.
  const Box area = pixel_area(first["residual_review"], iban_id);
  const auto reviewed = draw_over(area);
  button(w, "residual_correct")->click();
  ASSERT_TRUE(*reviewed);
  // The correction verifies in full: its results window opens, and the
  // review window has moved onto the corrected file.
  ASSERT_TRUE(QTest::qWaitFor([] { return shown("results_window") != nullptr; }, 120000));
  delete shown("results_window");
  const fs::path corrected = w->output();
  ASSERT_NE(corrected, output);
  EXPECT_NE(corrected.filename().string().find("_corrected_"), std::string::npos);
  EXPECT_EQ(w->windowTitle().toStdString(), "Οπτική επιβεβαίωση — " + corrected.filename().string());
  const std::string carried = member(member(load_review(corrected), "manual_correction"),
                                     "occurrence_mapping")[iban_id];
  ASSERT_TRUE(w->alert().has_value());
  EXPECT_EQ(member(*w->alert(), "id"), carried) << "the IBAN stays selected under its new id";
  EXPECT_EQ(w->rows->currentItem()->text(), "Σελίδα 1 · Διορθώθηκε");
  gui_test::screenshot(w, QStringLiteral("residual_review_after_real_correction"));

  const ReportJson correction = load_review(corrected);
  EXPECT_EQ(correction["manual_correction"]["status"], "corrected");
  EXPECT_EQ(correction["residual_review"]["schema"], 2);
  EXPECT_FALSE(correction["residual_review"]["history"].empty());
  EXPECT_TRUE(correction["manual_correction"]["occurrence_mapping"].contains(iban_id));
  EXPECT_LE(fixtures::brightest_inside(fixtures::renders(corrected, 200)[0], area, 1), 40)
      << "the IBAN is dark in the corrected output";
  EXPECT_TRUE(fixtures::unpainted_ink(fixtures::renders(output, 200)[0], area, {}).has_value())
      << "and still there in the first one";
  EXPECT_EQ(fixtures::read_file(output), output_bytes) << "the first output is never written again";
  EXPECT_FALSE(load_review(output).contains("correction_attempts"));

  // "Επαλήθευση αρχείου" on the corrected file: no residual reason left.
  const auto before = owner.run;
  button(w, "residual_verify")->click();
  ASSERT_TRUE(QTest::qWaitFor([] { return shown("results_window") != nullptr; }, 120000));
  QWidget* results = shown("results_window");
  EXPECT_EQ(results->parentWidget(), w.data());
  EXPECT_NE(owner.run, before);
  const ReportJson after = load_review(corrected);
  EXPECT_EQ(after["export_mode"], "full");
  // No alert of the new scan lies on the IBAN's page: what remains (the
  // turned page's name that the second raster leaves unproven) is elsewhere.
  EXPECT_EQ(dispositions(after["residual_review"]).at(carried), "corrected");
  for (const ReportJson& alert : after["residual_review"]["raw_alerts"]) {
    EXPECT_NE(alert["page"], 1) << alert["category"];
  }
  EXPECT_FALSE(after["residual_review"]["history"].empty()) << "the lineage stays";
  // How the file was made outlives its verification: the parent's version,
  // the repainted alert and the map of ids, as the correction wrote them.
  ASSERT_TRUE(after.contains("manual_correction"));
  EXPECT_EQ(after["manual_correction"]["parent_output_version"],
            correction["manual_correction"]["parent_output_version"]);
  EXPECT_EQ(after["manual_correction"]["corrected_occurrence_ids"],
            correction["manual_correction"]["corrected_occurrence_ids"]);
  EXPECT_EQ(after["manual_correction"]["occurrence_mapping"][iban_id], carried);
  // The automatic verdict and the product status: the product status is the
  // verdict, held at FAIL only while an alert is open or confirmed.
  for (const ReportJson* step : {&correction, &after}) {
    const ReportJson& summary = (*step)["residual_review_summary"];
    const long long open_alerts = summary["unresolved"].get<long long>() +
                                  summary["confirmed_residuals"].get<long long>();
    EXPECT_EQ((*step)["product_preflight_status"],
              open_alerts > 0 ? ReportJson("FAIL") : (*step)["preflight_status"])
        << (*step)["export_mode"];
  }
  // Each listed row tells its alert apart from the others of its page.
  for (int i = 0; i < w->rows->count(); ++i) {
    EXPECT_FALSE(w->rows->item(i)->toolTip().isEmpty()) << i;
  }
  const std::string report_text = fixtures::read_file(safety_report_path(corrected));
  EXPECT_EQ(report_text.find(iban), std::string::npos);
  delete results;
  delete w.data();
}

}  // namespace quorvel::gui
