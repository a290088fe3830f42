// The residual review window over a real written output with three alerts
// (two on page 1, one on page 2) whose review block comes from make_review
// of a hand-built scan result bound to the output's bytes.
#include "gui/residual_review_ui_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/json_text.h"
#include "flow/output_state.h"
#include "gui/clipping_test_support.h"
#include "gui/residual_correction_flow.h"
#include "gui/run_owner.h"
#include "gui_test_support.h"
#include "pdf/source_version.h"
#include "report/result_presentation.h"
#include "residual/residual_review.h"
#include "residual/safety_report_file.h"
#include "support/output_run_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/review_fixtures.h"

namespace quorvel::gui {
namespace {

namespace fs = std::filesystem;
using gui_test::button;
using gui_test::child;
using gui_test::label;
using json_text::member;


// The page is zero-based, while the list shows it from one: page 0 appears as "Σελίδα 1". The
// findings share text, label and extraction kind, so tests tell them apart by page and box alone.
ResidualFinding hit(int page, BBox box) {
  ResidualFinding f;
  f.page_number = page;
  f.text = "GR16 0110 1250 0000 0001 2300 695";
  f.label = "iban";
  f.bbox_parts = {box};
  f.extraction = Extraction::OCR;
  return f;
}

// A two-page A4 output with striped pages and its safety report.
struct ReviewedOutput {
  // The order of the steps carries the binding. Both files must be on disk before document_version
  // reads them, and the review must be in the report before refresh_summary and write_report run.
  // After that, a change to the output's bytes no longer matches the stored binding, which is what
  // the tests on changed files provoke.
  explicit ReviewedOutput(std::vector<ResidualFinding> hits) {
    fixtures::write_file(source, "%PDF-1.4 source");
    source_version = document_version(source);
    fixtures::FixtureDoc doc;
    for (int i = 0; i < 2; ++i) {
      fixtures::PageSpec page;
      page.media_box = {0, 0, 595, 842};
      page.content = doc.latin(72, 700, 12, "PAGE " + std::to_string(i + 1)) +
                     "0.4 g 90 600 200 60 re f\n";
      doc.add_page(page);
    }
    pdf = dir / "statement_vezizeed.pdf";
    doc.save(pdf);
    ResidualScanResult scan;
    // Read before the next line moves the vector away; afterwards it could no longer be relied on
    // to tell whether there were findings.
    scan.clean = hits.empty();
    scan.findings = std::move(hits);
    scan.output_version = document_version(pdf);
    report["preflight_status"] = "PASS";
    report["residual_review"] = make_review(scan, ReportJson::object(), source_version);
    refresh_summary(report);
    write_report(pdf, report);
    // Ids are collected in the order of raw_alerts. The tests rely on that order matching the
    // list, so ids[i] belongs to row i.
    for (const ReportJson& alert : report["residual_review"]["raw_alerts"]) {
      ids.push_back(alert["id"].get<std::string>());
    }
  }
  ReportJson on_disk() const { return load_review(pdf); }
  // Every call reads the report again and overwrites disk_, so a check sees what the window has
  // really written. The returned reference points into disk_ and does not survive the next call; a
  // test that needs a stable list copies it.
  const ReportJson& events() const {
    disk_ = on_disk();
    return disk_["residual_review"]["events"];
  }

  // Members are built in declaration order, so the key is in place before any default initialiser
  // below it and before the constructor body computes versions or writes the report.
  fixtures::TestDigestKey key;
  // Must stay above source, whose initialiser builds its path from this directory.
  gui_test::TempDir dir;
  fs::path source = dir / "source.pdf";
  std::string source_version;
  fs::path pdf;
  ReportJson report;
  std::vector<std::string> ids;
  // Mutable so that the const events() can keep the freshly read report alive behind the reference
  // it returns.
  mutable ReportJson disk_;
};

// The numbers of the first box matter: the opening test derives the expected crop size from its 50
// by 10 points.
std::vector<ResidualFinding> three_hits() {
  return {hit(0, {100, 200, 150, 210}), hit(0, {300, 400, 360, 412}), hit(1, {72, 100, 140, 112})};
}

class ResidualReviewWindowTest : public gui_test::ParentWindowTest {
 protected:
  // Keeps the window in a QPointer for row(), visited() and TearDown. If the open throws, the
  // pointer stays null and nothing is left to delete.
  ResidualReviewWindow* open(const fs::path& path) {
    window_under_test = ResidualReviewWindow::open(&window_, path);
    return window_under_test;
  }
  // The QPointer turns null when the window has already been destroyed, and deleting null does
  // nothing, so tests may end with or without a live window.
  void TearDown() override { delete window_under_test.data(); }

  QString row(int i) const { return window_under_test->rows->item(i)->text(); }
  // Waits until the alert shown now has been counted as inspected.
  bool visited(const std::string& id) {
    // qWaitFor runs the event loop, which the delayed visit needs in order to fire, and returns
    // false on timeout instead of hanging. An alert inspected earlier satisfies it at once.
    return QTest::qWaitFor([&] { return window_under_test->session().inspected.contains(id); });
  }

  ReviewedOutput out{three_hits()};
  QPointer<ResidualReviewWindow> window_under_test;
};


}  // namespace

// Checks two states of one window: right after opening, before the event loop has run, where the
// alert is rendered but not yet inspected, and after a wait longer than the visit delay, where the
// visit is counted and marking becomes possible.
TEST_F(ResidualReviewWindowTest, OpensOnTheFirstAlertAndCountsItsVisitOnceShown) {
  ResidualReviewWindow* w = open(out.pdf);
  EXPECT_EQ(w->objectName(), "residual_review_window");
  EXPECT_EQ(w->windowTitle(), "Οπτική επιβεβαίωση — statement_vezizeed.pdf");
  EXPECT_TRUE(w->isWindow());
  EXPECT_EQ(w->parentWidget(), &window_);
  EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
  // The expected size is computed from the actual screen, so the test holds on small and large
  // displays alike.
  const ResidualWindowSize want = residual_window_size(window_.screen()->availableSize());
  EXPECT_EQ(w->size(), want.size);
  EXPECT_EQ(w->minimumSize(), want.minimum);
  ASSERT_EQ(w->rows->count(), 3);
  EXPECT_EQ(row(0), "Σελίδα 1 · Δεν επιθεωρήθηκε");
  EXPECT_EQ(row(2), "Σελίδα 2 · Δεν επιθεωρήθηκε");
  EXPECT_EQ(w->header->text(),
            "Οπτική επιβεβαίωση\nΔείτε όλα τα ευρήματα και σημειώστε μόνο όσα παρέμειναν "
            "ορατά.\nΑρχείο: statement_vezizeed.pdf");
  EXPECT_FALSE(w->whole_page->isChecked());
  EXPECT_TRUE(w->rendered());
  // Marking needs an inspected alert and reopening needs an earlier mark. Neither exists yet, so
  // both buttons are off; after the visit only the first one turns on.
  EXPECT_FALSE(button(w, "residual_confirm")->isEnabled());
  EXPECT_FALSE(button(w, "residual_reopen")->isEnabled());
  EXPECT_EQ(w->counter->text(), "Εύρημα 1 από 3 · Επιθεωρήθηκαν 0");
  // The crop of (100, 200, 150, 210) at three pixels per point.
  EXPECT_EQ(w->canvas->pixmap().size(), QSize(331, 211));
  EXPECT_EQ(w->detail->text(),
            "Σελίδα 1 · Χρειάζεται οπτική επιβεβαίωση\nΤο κόκκινο περίγραμμα εντοπίζει το "
            "εύρημα. Ελέγξτε την περιοχή και τα γύρω στοιχεία.");

  // Longer than the 80 ms after which a shown alert counts as visited.
  QTest::qWait(120);
  EXPECT_TRUE(w->session().inspected.contains(out.ids[0]));
  EXPECT_EQ(w->session().inspected.size(), 1u);
  EXPECT_EQ(row(0), "Σελίδα 1 · Επιθεωρήθηκε");
  EXPECT_EQ(w->rows->currentRow(), 0);
  EXPECT_TRUE(w->rows->item(0)->isSelected());
  EXPECT_TRUE(button(w, "residual_confirm")->isEnabled());
  EXPECT_FALSE(button(w, "residual_reopen")->isEnabled());
  EXPECT_EQ(w->counter->text(), "Εύρημα 1 από 3 · Επιθεωρήθηκαν 1");
  EXPECT_TRUE(child<QPushButton>(w, "residual_next_uninspected")->isVisible());
  gui_test::screenshot(w, QStringLiteral("residual_review_alert"));

  // The header wraps at the card's width less 40, never under 240.
  for (const int width : {1400, 800}) {
    w->resize(width, 760);
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return w->header->maximumWidth() == header_wrap_length(w->header_card->width());
    }));
    // The formula is written out here so that header_wrap_length is not just compared with itself.
    // A card 300 wide gives 260; at 280 or less the result stays at 240.
    EXPECT_EQ(w->header->maximumWidth(), std::max(240, w->header_card->width() - 40));
  }

  // The whole page: the same alert again under a new number, from the top.
  const auto before = w->render_generation();
  w->whole_page->setChecked(true);
  EXPECT_EQ(w->render_generation(), before + 1);
  // The full A4 page at the same three pixels per point: 595 * 3 = 1785 and 842 * 3 = 2526.
  EXPECT_EQ(w->canvas->pixmap().size(), QSize(1785, 2526));
  gui_test::screenshot(w, QStringLiteral("residual_review_whole_page"));
}

// The selections follow each other without the event loop running in between, so the visits
// pending for rows 0 and 1 are overtaken before they can count.
TEST_F(ResidualReviewWindowTest, QuickSelectionsCountOneVisit) {
  ResidualReviewWindow* w = open(out.pdf);
  const auto start = w->render_generation();
  w->rows->setCurrentRow(1);
  w->rows->setCurrentRow(2);
  // Each selection rendered once: no second render from the signal.
  EXPECT_EQ(w->render_generation(), start + 2);
  ASSERT_TRUE(visited(out.ids[2]));
  // Gives a late visit of one of the skipped alerts time to arrive; the comparison with the
  // complete set below would then fail.
  QTest::qWait(150);
  EXPECT_EQ(w->session().inspected, (std::set<std::string>{out.ids[2]}));
}

// A visit means that the alert could be seen. The wait of 300 ms is well past the visit delay, so
// an empty set shows that minimising held the visit back, and restoring the window lets it count
// without a new selection.
TEST_F(ResidualReviewWindowTest, AMinimisedWindowCountsNoVisitUntilShown) {
  ResidualReviewWindow* w = open(out.pdf);
  w->showMinimized();
  QTest::qWait(300);
  EXPECT_TRUE(w->session().inspected.empty());
  w->showNormal();
  EXPECT_TRUE(visited(out.ids[0]));
}

// Both the list and the window react to arrow keys, so a press with the focus in the list could be
// handled twice. The row and the render count together show that it is handled once.
TEST_F(ResidualReviewWindowTest, ArrowKeysAndForwardNavigation) {
  ResidualReviewWindow* w = open(out.pdf);
  ASSERT_TRUE(visited(out.ids[0]));
  w->rows->setFocus();
  const auto generation = w->render_generation();
  gui_test::press_key(w->rows, Qt::Key_Down);
  EXPECT_EQ(w->rows->currentRow(), 1) << "one key press moves exactly one alert";
  EXPECT_EQ(w->render_generation(), generation + 1) << "and renders it once";
  ASSERT_TRUE(visited(out.ids[1]));
  gui_test::press_key(w->rows, Qt::Key_Up);
  EXPECT_EQ(w->rows->currentRow(), 0);
  // Forward from the first skips the inspected second alert.
  button(w, "residual_next")->click();
  EXPECT_EQ(w->rows->currentRow(), 2);
  ASSERT_TRUE(visited(out.ids[2]));
  // The button for jumping to an uninspected alert disappears once no such alert is left.
  EXPECT_FALSE(child<QPushButton>(w, "residual_next_uninspected")->isVisible());
  // All inspected: forward wraps from the last to the first, backward from
  // the first to the last; the keys act wherever the focus is.
  button(w, "residual_next")->click();
  EXPECT_EQ(w->rows->currentRow(), 0);
  // Sent to the window itself, not to the list, so this goes through the window's own key
  // handling, including the wrap from row 0 to row 2.
  gui_test::press_key(w, Qt::Key_Left);
  EXPECT_EQ(w->rows->currentRow(), 2);
  gui_test::press_key(w, Qt::Key_Right);
  EXPECT_EQ(w->rows->currentRow(), 0);
}

// Decisions are checked on disk as well as on screen. The event list is a log: taking a mark back
// appends a second event, and the latest event of an alert decides the state shown for it.
TEST_F(ResidualReviewWindowTest, MarkAndReopenWriteOneEventEach) {
  ResidualReviewWindow* w = open(out.pdf);
  ASSERT_TRUE(visited(out.ids[0]));
  const auto generation = w->render_generation();
  button(w, "residual_confirm")->click();
  EXPECT_EQ(w->render_generation(), generation + 1) << "the refresh renders the alert once";
  ASSERT_EQ(out.events().size(), 1u);
  EXPECT_EQ(out.events()[0]["alert_id"], out.ids[0]);
  EXPECT_EQ(out.events()[0]["disposition"], "confirmed_residual");
  EXPECT_TRUE(w->header->text().startsWith(
      "Οπτική επιβεβαίωση\n1 επισημασμένο εύρημα απαιτεί διόρθωση."));
  EXPECT_EQ(w->header->property("textTone").toString(), "danger");
  EXPECT_EQ(row(0), "Σελίδα 1 · Απαιτείται διόρθωση");
  // The refresh after saving keeps the selection on the alert that was just marked instead of
  // moving on.
  EXPECT_EQ(w->rows->currentRow(), 0);
  EXPECT_TRUE(visited(out.ids[0]));
  // The marked alert can no longer be marked again, only reopened, so repeated clicks add no
  // further events.
  EXPECT_FALSE(button(w, "residual_confirm")->isEnabled());
  EXPECT_TRUE(button(w, "residual_reopen")->isEnabled());

  button(w, "residual_reopen")->click();
  ASSERT_EQ(out.events().size(), 2u);
  EXPECT_EQ(out.events()[1]["disposition"], "unresolved");
  EXPECT_EQ(row(0), "Σελίδα 1 · Επιθεωρήθηκε");
  // The tone is removed again rather than set to another value, so the property reads as invalid
  // once no marked alert is left.
  EXPECT_FALSE(w->header->property("textTone").isValid());
}

// A decision is written only against the report the window has loaded. When the file has changed
// meanwhile, the window refuses, blanks the shown alert and disables both decision buttons, so
// nothing can be decided on outdated state.
TEST_F(ResidualReviewWindowTest, ADecisionAfterTheReportChangedIsRefused) {
  ResidualReviewWindow* w = open(out.pdf);
  ASSERT_TRUE(visited(out.ids[0]));
  // Only the event list differs from the loaded report; the binding to the output still holds. The
  // refusal therefore comes from the change itself and not from a broken report.
  ReportJson edited = out.report;
  edited["residual_review"]["events"].push_back(
      {{"alert_id", out.ids[1]}, {"disposition", "confirmed_residual"},
       {"timestamp_utc", "2026-01-01T00:00:00+00:00"}, {"inspected", true}, {"note", ""}});
  write_report(out.pdf, edited);
  // Read after the outside edit, so the final comparison shows that the refused decision neither
  // overwrote that edit nor added to it.
  const std::string bytes = fixtures::read_file(safety_report_path(out.pdf));

  QString title;
  // Must be armed before the click. The dialog opens and closes within the click, which is why the
  // flag can be checked directly afterwards without waiting.
  const auto closed = gui_test::when_shown(gui_test::named("messageDialog"), [&](QWidget* box) {
    title = box->windowTitle();
    box->close();
  });
  button(w, "residual_confirm")->click();
  EXPECT_TRUE(*closed);
  EXPECT_EQ(title, "Η απόφαση δεν αποθηκεύτηκε");
  EXPECT_FALSE(w->rendered());
  EXPECT_FALSE(button(w, "residual_confirm")->isEnabled());
  EXPECT_FALSE(button(w, "residual_reopen")->isEnabled());
  EXPECT_EQ(fixtures::read_file(safety_report_path(out.pdf)), bytes);
}

TEST_F(ResidualReviewWindowTest, DecisionWithoutAVisitOnlyWarns) {
  ResidualReviewWindow* w = open(out.pdf);
  QString title;
  const auto closed = gui_test::when_shown(gui_test::named("messageDialog"), [&](QWidget* box) {
    title = box->windowTitle();
    box->close();
  });
  // Calls save directly because the button is still disabled at this point; the method has to
  // check the visit itself.
  w->save("confirmed_residual");  // before the 80 ms visit
  EXPECT_TRUE(*closed);
  EXPECT_EQ(title, "Απαιτείται προβολή");
  EXPECT_TRUE(out.events().empty());
}

// The box ends at x = 600, five points past the page's right edge, while its height range of 800
// to 820 still fits into 842. Leaving the page on one side is enough to refuse the rendering, and
// without a rendering there is no visit and no decision.
TEST_F(ResidualReviewWindowTest, AnOffPageRegionIsNotShownAndNotVisited) {
  ReviewedOutput off{{hit(0, {500, 800, 600, 820})}};  // beyond the 595-point width
  ResidualReviewWindow* w = open(off.pdf);
  EXPECT_FALSE(w->rendered());
  EXPECT_EQ(w->detail->text(), RENDER_FAILED_TEXT);
  // Well beyond the visit delay, so the empty set means that no visit was counted, not that it was
  // still pending.
  QTest::qWait(200);
  EXPECT_TRUE(w->session().inspected.empty());
  EXPECT_EQ(w->rows->item(0)->text(), "Σελίδα 1 · Δεν επιθεωρήθηκε");
  EXPECT_FALSE(button(w, "residual_confirm")->isEnabled());
}

// Here the delayed visit is what meets the missing report. It fires during the wait, is not
// counted, and takes the rendered alert down with an explanation.
TEST_F(ResidualReviewWindowTest, AVisitAfterTheReportChangedShowsTheDetail) {
  ResidualReviewWindow* w = open(out.pdf);
  fs::remove(safety_report_path(out.pdf));
  QTest::qWait(200);
  EXPECT_TRUE(w->session().inspected.empty());
  EXPECT_FALSE(w->rendered());
  EXPECT_EQ(w->detail->text(), VISIT_FAILED_TEXT);
}

// With alerts still uninspected, finishing writes nothing. The forward button leads to the next
// uninspected alert, here row 1, and going back keeps the current row.
TEST_F(ResidualReviewWindowTest, FinishingAnIncompleteReviewMovesOn) {
  ResidualReviewWindow* w = open(out.pdf);
  ASSERT_TRUE(visited(out.ids[0]));
  QString title, text;
  const auto forward = gui_test::when_shown(gui_test::named("completion_dialog"), [&](QWidget* d) {
    title = d->windowTitle();
    text = label(d, "completion_text")->text();
    EXPECT_EQ(d->size(), QSize(620, 360));
    // Qt makes push buttons in a dialog auto-default unless told otherwise, and Enter could then
    // press one of them. With both switched off, leaving the dialog takes a deliberate choice.
    EXPECT_FALSE(button(d, "completion_back")->autoDefault());
    EXPECT_FALSE(button(d, "completion_forward")->autoDefault());
    button(d, "completion_forward")->click();
  });
  w->finish();
  EXPECT_TRUE(*forward);
  EXPECT_EQ(title, "Η οπτική επιβεβαίωση δεν ολοκληρώθηκε");
  EXPECT_EQ(text, "Έχουν επιθεωρηθεί 1 από 3 ευρήματα.\nΑπομένουν 2 για επιθεώρηση.");
  EXPECT_EQ(w->rows->currentRow(), 1);
  EXPECT_TRUE(out.events().empty());

  // Going back, by its button or by Escape, moves nothing.
  for (const bool escape : {false, true}) {
    const auto back = gui_test::when_shown(gui_test::named("completion_dialog"), [&](QWidget* d) {
      if (escape) {
        gui_test::press_key(d, Qt::Key_Escape);
      } else {
        button(d, "completion_back")->click();
      }
    });
    w->finish();
    EXPECT_TRUE(*back);
    EXPECT_EQ(w->rows->currentRow(), 1);
  }
}

// Inspects all three alerts and marks the middle one, then finishes. Completion adds an event for
// the two undecided alerts in list order and leaves the marked one alone: one event before, three
// after.
TEST_F(ResidualReviewWindowTest, CompletionRecordsEveryUnresolvedAlertWithOneTime) {
  ResidualReviewWindow* w = open(out.pdf);
  for (int i = 0; i < 3; ++i) {
    w->rows->setCurrentRow(i);
    ASSERT_TRUE(visited(out.ids[static_cast<std::size_t>(i)]));
  }
  w->rows->setCurrentRow(1);
  // Row 1 has been inspected already, but the button follows the alert now shown, so its state is
  // awaited before the click; clicking a disabled button would do nothing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return button(w, "residual_confirm")->isEnabled(); }));
  button(w, "residual_confirm")->click();
  ASSERT_EQ(out.events().size(), 1u);
  ASSERT_TRUE(button(w, "residual_finish")->isEnabled());

  QString text;
  const auto done = gui_test::when_shown(gui_test::named("completion_dialog"), [&](QWidget* d) {
    text = label(d, "completion_text")->text();
    gui_test::screenshot(d, QStringLiteral("residual_review_completion"));
    button(d, "completion_forward")->click();
  });
  button(w, "residual_finish")->click();
  EXPECT_TRUE(*done);
  EXPECT_EQ(text,
            "Επιθεωρήθηκαν 3 από 3 ευρήματα.\n\n1 σημειώθηκε ως υπολειπόμενο στοιχείο.\nΤα "
            "υπόλοιπα 2 θα καταγραφούν ως μη υπολειπόμενα.");
  // A copy, not a reference, so the checks below all look at one reading of the file.
  const ReportJson events = out.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1]["alert_id"], out.ids[0]);
  EXPECT_EQ(events[2]["alert_id"], out.ids[2]);
  for (int i : {1, 2}) {
    EXPECT_EQ(events[i]["disposition"], "acknowledged_false_alarm");
    EXPECT_EQ(events[i]["operation"], "complete_inspected_review");
  }
  // Both events belong to one completion and carry the same time; separately stamped events could
  // differ.
  EXPECT_EQ(events[1]["timestamp_utc"], events[2]["timestamp_utc"]);
  EXPECT_TRUE(w->session().finalized());
  EXPECT_EQ(row(0), "Σελίδα 1 · Μη υπολειπόμενο");
  EXPECT_EQ(row(1), "Σελίδα 1 · Απαιτείται διόρθωση");
  // Completion leaves the marked alert selected, since that is the one still needing a correction.
  EXPECT_EQ(w->rows->currentRow(), 1);
  QPushButton* finish = button(w, "residual_finish");
  EXPECT_FALSE(finish->isEnabled());
  EXPECT_EQ(finish->text(), "Η οπτική επιβεβαίωση ολοκληρώθηκε");
}

// Three failures are produced one after another on the same files, and the window counts from
// before the first one must still hold after the last. A window built halfway would show up among
// the children or the top-level widgets.
TEST_F(ResidualReviewWindowTest, OpeningFailuresLeaveNoWindow) {
  const int windows = static_cast<int>(QApplication::topLevelWidgets().size());
  const auto children = window_.findChildren<ResidualReviewWindow*>().size();
  // No report; then a report without a review; then an output whose bytes
  // changed after the review was bound.
  const std::string report_bytes = fixtures::read_file(safety_report_path(out.pdf));
  fs::remove(safety_report_path(out.pdf));
  EXPECT_ANY_THROW(ResidualReviewWindow::open(&window_, out.pdf));
  write_report(out.pdf, ReportJson{{"preflight_status", "PASS"}});
  EXPECT_THROW(ResidualReviewWindow::open(&window_, out.pdf), ValueError);
  // The valid report is put back first, so that the next open can fail only because of the
  // output's bytes.
  fixtures::write_file(safety_report_path(out.pdf), report_bytes);
  // In PDF a percent sign starts a comment, so this changes the file's bytes and version but not
  // its pages.
  fixtures::write_file(out.pdf, fixtures::read_file(out.pdf) + "\n%changed");
  EXPECT_THROW(ResidualReviewWindow::open(&window_, out.pdf), SourceChangedError);
  EXPECT_EQ(window_.findChildren<ResidualReviewWindow*>().size(), children);
  EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), windows);
}

}  // namespace quorvel::gui

namespace quorvel::gui {
namespace {

// A main window in miniature that holds a completed run of one document
// whose output is the reviewed file.
class OwnerWindow : public QMainWindow, public RunOwner {
 public:
  std::shared_ptr<const output_state::OutputRun> run;
  std::shared_ptr<const output_state::OutputRun> output_run() const override { return run; }
  // Publishing replaces the pointer and leaves the earlier run object to whoever still holds it.
  // The tests use this: an unchanged pointer means that nothing was published.
  void set_output_run(std::shared_ptr<const output_state::OutputRun> next) override {
    run = std::move(next);
  }
  void refresh_action_state() override {}
};

// Joins the fixture's two paths with the report passed in. The stored run uses the report built in
// memory, while the replaced verification job passes the one it reads from disk.
FileVezizeionResult result_of(const ReviewedOutput& out, const ReportJson& report) {
  return FileVezizeionResult{out.source, out.pdf, {}, std::nullopt, {}, report};
}

// Reviews, results and output versions are parallel lists, and this run has one entry in each, at
// index 0. The recorded output version is what later decides whether visits kept in the run still
// apply.
std::shared_ptr<const output_state::OutputRun> run_over(const ReviewedOutput& out) {
  output_state::OutputRunFields fields;
  fields.reviews = {
      FileReview(out.source, std::vector<Finding>{}, std::vector<bool>{}, out.source_version)};
  fields.results = {result_of(out, out.report)};
  fields.output_versions = {document_version(out.pdf)};
  return std::make_shared<const output_state::OutputRun>(std::move(fields));
}

}  // namespace

// Visits are kept in the owner's run, not in the window. A second window over the same output
// starts with them, but a window over rewritten bytes starts empty, although the alert ids are the
// same.
TEST(ResidualReviewWindowOwner, ReopeningKeepsTheVisitsUntilTheOutputChanges) {
  // Qt needs the application object before a widget is built, so this comes before OwnerWindow.
  gui_test::app();
  ReviewedOutput out{three_hits()};
  OwnerWindow owner;
  owner.run = run_over(out);
  owner.show();
  {
    QPointer<ResidualReviewWindow> w = ResidualReviewWindow::open(&owner, out.pdf);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->session().inspected.contains(out.ids[0]); }));
    EXPECT_EQ(owner.run->inspected_occurrences().at(0), (std::set<std::string>{out.ids[0]}));
    delete w.data();
  }
  {
    QPointer<ResidualReviewWindow> w = ResidualReviewWindow::open(&owner, out.pdf);
    // Checked without waiting: the visit has been taken over while opening and was not counted
    // afresh.
    EXPECT_EQ(w->session().inspected, (std::set<std::string>{out.ids[0]}));
    EXPECT_EQ(w->rows->item(0)->text(), "Σελίδα 1 · Επιθεωρήθηκε");
    EXPECT_EQ(w->counter->text(), "Εύρημα 1 από 3 · Επιθεωρήθηκαν 1");
    delete w.data();
  }
  // Other bytes, and the review bound to them: the run's visits were for
  // the earlier version.
  fixtures::write_file(out.pdf, fixtures::read_file(out.pdf) + "\n%rewritten");
  ReportJson rebound = out.report;
  // Taken after the rewrite. With the old binding the open would end in SourceChangedError, and
  // the question of the earlier visits would not arise.
  rebound["residual_review"]["binding"]["output"] = document_version(out.pdf);
  write_report(out.pdf, rebound);
  QPointer<ResidualReviewWindow> w = ResidualReviewWindow::open(&owner, out.pdf);
  EXPECT_TRUE(w->session().inspected.empty());
  EXPECT_EQ(w->rows->item(0)->text(), "Σελίδα 1 · Δεν επιθεωρήθηκε");
  delete w.data();
}

}  // namespace quorvel::gui

// ---------------------------------------------------------------- verification

namespace quorvel::gui {
namespace {

// An owner with the run over the output and a review window opened over it;
// the verification worker runs `job` in place of the real verification.
class VerificationTest : public ::testing::Test {
 protected:
  // Each test starts from row 0, inspected and rendered, so marking is available at once. If the
  // assertion fails, the test body is skipped and TearDown still runs.
  void SetUp() override {
    owner.run = run_over(out);
    owner.show();
    window = ResidualReviewWindow::open(&owner, out.pdf);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->session().inspected.contains(out.ids[0]); }));
  }
  // The order matters. A waiting job is released first, then all background runs must end, because
  // the job uses this fixture's members. Only then are the two hooks cleared, so that the next
  // test does not inherit them, and the window deleted.
  void TearDown() override {
    release = true;
    EXPECT_TRUE(QTest::qWaitFor([] { return background_runs() == 0; }));
    set_verification_job_for_testing({});
    set_verification_start_hook_for_testing({});
    delete window.data();
  }
  // A verification that waits for `release`, then hands back the report as
  // it lies on disk.
  void slow_job() {
    // Runs on the worker thread, where it polls every 5 ms until the test lets it go. This holds
    // the running state for as long as the test needs to examine it.
    set_verification_job_for_testing([this](const ReviewSession& session, const SourceContext&) {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // Counted after the wait, so jobs tells how many verifications got past the release, not how
      // many were started.
      ++jobs;
      return result_of(out, load_review(session.output()));
    });
  }
  // Returns null when no visible top-level window has the name. Hidden windows do not count, so
  // tests can use it to see both that a window has appeared and that it is gone.
  QWidget* shown(const char* name) const {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->objectName() == QLatin1String(name)) return w;
    }
    return nullptr;
  }

  // The application exists before the owner widget below is built, also when
  // this test runs alone.
  QApplication& application = gui_test::app();
  ReviewedOutput out{three_hits()};
  OwnerWindow owner;
  // Becomes null when a test destroys the window itself, which makes the delete in TearDown
  // harmless.
  QPointer<ResidualReviewWindow> window;
  // Atomic because the test thread writes it while the worker reads it; jobs goes the opposite
  // way.
  std::atomic<bool> release{false};
  std::atomic<int> jobs{0};
};

}  // namespace

// Follows a run from start to published result. While the job is held, every action is off, a
// second start is ignored and the progress window cannot be closed. Once released, the result
// replaces the owner's run and the results window opens as a child of the review.
TEST_F(VerificationTest, ARunDisablesEveryActionAndOpensTheResultsOverTheWindow) {
  slow_job();
  window->verify_output();
  EXPECT_TRUE(window->verification_running());
  for (const char* name : {"residual_verify", "residual_finish", "residual_confirm", "residual_reopen",
                           "residual_correct", "residual_previous", "residual_next",
                           "residual_next_uninspected"}) {
    EXPECT_FALSE(button(window, name)->isEnabled()) << name;
  }
  window->verify_output();  // a second start does nothing
  QWidget* progress = shown("progress_window");
  ASSERT_NE(progress, nullptr);
  gui_test::screenshot(progress, QStringLiteral("residual_review_progress"));
  progress->close();  // ignored: the run goes on
  EXPECT_TRUE(progress->isVisible());
  EXPECT_TRUE(window->verification_running());

  // Taken while the job is still held, so the result cannot have been published yet.
  const auto before = owner.run;
  release = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown("results_window") != nullptr; }));
  // One job after two calls of verify_output: the second call neither ran nor was queued for
  // later.
  EXPECT_EQ(jobs, 1);
  QWidget* results = shown("results_window");
  EXPECT_EQ(results->parentWidget(), window.data());
  EXPECT_FALSE(window->verification_running());
  EXPECT_NE(owner.run, before) << "the result is published to the owner's run";
  EXPECT_EQ(window->rows->currentRow(), 0) << "the alert selected before is selected again";
  EXPECT_EQ(window->correction_contexts(), nullptr) << "a window with an owner stores none";
  delete results;
  EXPECT_TRUE(button(window, "residual_verify")->isEnabled());
}

// An exception thrown on the worker comes back as a message in the window. The review and the
// owner's run stay as they were, and the progress window is gone.
TEST_F(VerificationTest, AFailingRunLeavesTheReviewAsItWas) {
  set_verification_job_for_testing([](const ReviewSession&, const SourceContext&) -> FileVezizeionResult {
    throw ValueError("scan failed");
  });
  const auto before = owner.run;
  QString title;
  const auto closed = gui_test::when_shown(gui_test::named("messageDialog"), [&](QWidget* box) {
    title = box->windowTitle();
    box->close();
  });
  window->verify_output();
  // The message arrives only after the worker has failed, so it has to be awaited here, unlike the
  // dialogs that open within a click.
  ASSERT_TRUE(QTest::qWaitFor([&] { return *closed; }));
  EXPECT_EQ(title, "Η επαλήθευση δεν ολοκληρώθηκε");
  EXPECT_FALSE(window->verification_running());
  EXPECT_EQ(shown("progress_window"), nullptr);
  EXPECT_EQ(owner.run, before);
  EXPECT_TRUE(button(window, "residual_verify")->isEnabled());
  EXPECT_EQ(window->rows->count(), 3);
}

// The hook throws before a worker exists. The error is reported within verify_output itself, so no
// waiting is needed, and the actions must be usable again, since no run will ever end to restore
// them.
TEST_F(VerificationTest, AFailedStartLeavesEveryActionUsable) {
  set_verification_start_hook_for_testing([] { throw std::runtime_error("no thread"); });
  QString title;
  const auto closed = gui_test::when_shown(gui_test::named("messageDialog"), [&](QWidget* box) {
    title = box->windowTitle();
    box->close();
  });
  window->verify_output();
  EXPECT_TRUE(*closed);
  EXPECT_EQ(title, "Η επαλήθευση δεν ξεκίνησε");
  EXPECT_FALSE(window->verification_running());
  EXPECT_TRUE(button(window, "residual_verify")->isEnabled());
  EXPECT_TRUE(button(window, "residual_confirm")->isEnabled());
  EXPECT_TRUE(button(window, "residual_next")->isEnabled());
}

// The window goes while its job is still held; the job then finishes with nobody left to take the
// result.
TEST_F(VerificationTest, AWindowDestroyedDuringARunTakesNoResult) {
  slow_job();
  window->verify_output();
  const auto before = owner.run;
  delete window.data();
  release = true;
  ASSERT_TRUE(QTest::qWaitFor([] { return background_runs() == 0; }));
  // A result already queued for the GUI thread would be delivered in this time, so the checks
  // below do not pass merely by being early.
  QTest::qWait(50);
  // Shows that the job did run to its end, so the unchanged run is due to the destroyed window and
  // not to a job that never finished.
  EXPECT_EQ(jobs, 1);
  EXPECT_EQ(owner.run, before) << "nothing is published";
  EXPECT_EQ(shown("results_window"), nullptr);
}

// Without a run in the owner there is no source context to verify against. The start is refused
// with a message before any worker is involved, which is why no job is set here.
TEST_F(VerificationTest, WithoutAStoredPlanTheVerificationDoesNotStart) {
  owner.run.reset();
  QString text;
  const auto closed = gui_test::when_shown(gui_test::named("messageDialog"), [&](QWidget* box) {
    text = box->findChild<QLabel*>(QStringLiteral("messageText"))->text();
    box->close();
  });
  window->verify_output();
  EXPECT_TRUE(*closed);
  EXPECT_EQ(text, NO_STORED_PLAN_TEXT);
  EXPECT_FALSE(window->verification_running());
}

namespace {

// A window above the review that owns no run but keeps the output's context.
class HolderWindow : public QMainWindow, public CorrectionContextHolder {};

}  // namespace

// When no run owner stands above the window, the context comes from the holder, and results are
// kept in the window under one key per output. The second run must replace the first entry, not
// add another.
TEST_F(VerificationTest, WithoutAnOwnerTheWindowKeepsOneContextPerOutput) {
  HolderWindow holder;
  // The context is taken from index 0 of the fixture's run, which belongs to this same output.
  holder.store_correction_context(
      out.pdf, document_version(out.pdf),
      SourceContext{owner.run->reviews().at(0), owner.run->results().at(0)});
  holder.show();
  QPointer<ResidualReviewWindow> w = ResidualReviewWindow::open(&holder, out.pdf);
  slow_job();
  // Set in advance, so both jobs run through without being held.
  release = true;
  for (int run = 1; run <= 2; ++run) {
    w->verify_output();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("results_window") != nullptr; }));
    // Removed before the next round; otherwise its wait would be satisfied at once by the old
    // results window.
    delete shown("results_window");
    ASSERT_NE(w->correction_contexts(), nullptr);
    ASSERT_EQ(w->correction_contexts()->size(), 1u);
    const auto& [key, stored] = *w->correction_contexts()->begin();
    EXPECT_EQ(key, correction_context_key(out.pdf));
    // The stored version must be that of the file as it lies on disk now.
    EXPECT_EQ(stored.output_version, document_version(out.pdf));
  }
  EXPECT_EQ(jobs, 2);
  delete w.data();
}

// ---------------------------------------------------------------- correction availability

TEST_F(VerificationTest, AvailabilityIsCheckedOnceUntilTheFileChanges) {
  // Without a marked alert the answer is no before any look at the file, so the check counter
  // stays at zero.
  EXPECT_EQ(window->correction_availability().ready, false);
  EXPECT_EQ(window->correction_checks(), 0) << "nothing marked: the file is not touched";

  button(window, "residual_confirm")->click();
  ASSERT_EQ(out.events().size(), 1u);
  EXPECT_TRUE(button(window, "residual_correct")->isEnabled());
  const int after_mark = window->correction_checks();
  EXPECT_EQ(after_mark, 1);
  // buttons() asks for the availability again on each refresh. The answer is remembered, so
  // refreshing the buttons does not repeat the file check.
  window->buttons();
  window->buttons();
  EXPECT_EQ(window->correction_checks(), 1);
  // Drops the first line of the label and compares everything after it.
  EXPECT_EQ(window->correction_reason->text().section('\n', 1),
            "Μπορείτε να διορθώσετε τώρα τα επισημασμένα ευρήματα ή να συνεχίσετε την οπτική "
            "επιβεβαίωση.");

  // Only the modification time moves; the bytes stay the same. That alone makes the remembered
  // answer stale and costs exactly one new check.
  fs::last_write_time(out.pdf, fs::last_write_time(out.pdf) + std::chrono::seconds(2));
  window->buttons();
  EXPECT_EQ(window->correction_checks(), 2);
  window->buttons();
  EXPECT_EQ(window->correction_checks(), 2);

  // Moving the file away must give a plain refusal with a reason instead of an exception or the
  // remembered positive answer.
  const fs::path aside = out.dir / "aside.pdf";
  fs::rename(out.pdf, aside);
  const Availability missing = window->correction_availability();
  EXPECT_FALSE(missing.ready);
  EXPECT_EQ(missing.problem,
            "Το αρχείο ή η περιοχή διόρθωσης δεν είναι διαθέσιμα. Απαιτείται νέα επαλήθευση "
            "αρχείου.");
  fs::rename(aside, out.pdf);
}

TEST_F(VerificationTest, CompletingACorrectionsReviewWithNothingMarkedVerifiesTheFile) {
  // The report of a targeted correction; its review block, and so the
  // session's snapshot, stays as it was.
  ReportJson targeted = out.on_disk();
  targeted["export_mode"] = "correction";
  write_report(out.pdf, targeted);
  slow_job();
  release = true;
  // The order of the rounds matters. The first marks an alert and finishes, so no verification
  // follows. The second takes that same mark back through the report on disk and finishes with
  // nothing marked, which starts the verification by itself.
  for (const bool mark : {true, false}) {
    SCOPED_TRACE(mark ? "one alert marked" : "nothing marked");
    QPointer<ResidualReviewWindow> w = ResidualReviewWindow::open(&owner, out.pdf);
    // Ends on row 2, so the mark in the first round and its withdrawal in the second both concern
    // the third alert.
    for (int i = 0; i < 3; ++i) {
      w->rows->setCurrentRow(i);
      const std::string id = out.ids[static_cast<std::size_t>(i)];
      ASSERT_TRUE(QTest::qWaitFor([&] { return w->session().inspected.contains(id); }));
    }
    if (mark) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return button(w, "residual_confirm")->isEnabled(); }));
      button(w, "residual_confirm")->click();
    } else {
      ASSERT_TRUE(QTest::qWaitFor([&] { return button(w, "residual_reopen")->isEnabled(); }));
      button(w, "residual_reopen")->click();  // the earlier mark taken back
    }
    const int before = jobs;
    const auto done = gui_test::when_shown(gui_test::named("completion_dialog"), [](QWidget* d) {
      button(d, "completion_forward")->click();
    });
    button(w, "residual_finish")->click();
    ASSERT_TRUE(*done);
    if (mark) {
      // Allows time for an unwanted verification to start and run; as release is already set, it
      // would raise the count quickly.
      QTest::qWait(100);
      EXPECT_FALSE(w->verification_running());
      EXPECT_EQ(jobs, before);
    } else {
      ASSERT_TRUE(QTest::qWaitFor([&] { return shown("results_window") != nullptr; }));
      delete shown("results_window");
      EXPECT_EQ(jobs, before + 1);
    }
    delete w.data();
  }
}

// correct() is called directly and has to notice by itself that nothing is marked. The counter in
// the replaced review step shows that it ends with the message.
TEST_F(VerificationTest, CorrectWithoutAMarkOnlyInforms) {
  CorrectionFlowServices services;
  int reviews = 0;
  services.review = [&](QWidget*, std::vector<FileReview>&, const CorrectionAlertList&) {
    ++reviews;
    return visual_review::VisualReviewResult{};
  };
  const CorrectionFlowServices previous = set_correction_flow_services(services);
  QString title;
  const auto closed = gui_test::when_shown(gui_test::named("messageDialog"), [&](QWidget* box) {
    title = box->windowTitle();
    box->close();
  });
  window->correct();
  EXPECT_TRUE(*closed);
  EXPECT_EQ(title, "Διόρθωση ευρήματος");
  EXPECT_EQ(reviews, 0) << "the correction flow does not start";
  // The replaced service captures locals of this test by reference, so it must not stay installed
  // after the test ends.
  set_correction_flow_services(previous);
}

// Marks rows 0 and 1 while row 1 is shown. The page review must get the shown alert first and the
// other marked one after it: ids[1], then ids[0]. The unmarked third alert is left out.
TEST_F(VerificationTest, CorrectOpensThePageReviewWithTheShownAlertFirst) {
  button(window, "residual_confirm")->click();
  window->rows->setCurrentRow(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->session().inspected.contains(out.ids[1]); }));
  button(window, "residual_confirm")->click();
  ASSERT_EQ(out.events().size(), 2u);
  ASSERT_EQ(window->rows->currentRow(), 1);
  ASSERT_TRUE(button(window, "residual_correct")->isEnabled());
  EXPECT_EQ(button(window, "residual_correct")->text(), "Διόρθωση επισημασμένων ευρημάτων");

  CorrectionFlowServices services;
  std::vector<std::string> shown_ids;
  QWidget* review_parent = nullptr;
  services.review = [&](QWidget* parent, std::vector<FileReview>&, const CorrectionAlertList& alerts) {
    review_parent = parent;
    for (const ReportJson& alert : alerts) shown_ids.push_back(alert["id"].get<std::string>());
    return visual_review::VisualReviewResult{};  // not confirmed: nothing is exported
  };
  const CorrectionFlowServices previous = set_correction_flow_services(services);
  button(window, "residual_correct")->click();
  set_correction_flow_services(previous);
  // The page review opens over this window, not over the owner above it.
  EXPECT_EQ(review_parent, window.data());
  EXPECT_EQ(shown_ids, (std::vector<std::string>{out.ids[1], out.ids[0]}));
  EXPECT_EQ(window->output(), out.pdf);
}

}  // namespace quorvel::gui

// ---------------------------------------------------------------- after a correction

namespace quorvel::gui {

using json_text::member;

// A finished correction moves the same window onto the corrected file. Alert ids differ between
// the two outputs, so the selection is carried over through the mapping and not by comparing ids.
TEST(ResidualReviewWindowCorrection, MovesOntoTheCorrectedOutputWithTheMappedAlert) {
  gui_test::app();
  fixtures::CorrectionLineage lineage;
  OwnerWindow owner;
  owner.run = lineage.run;
  owner.show();
  QPointer<ResidualReviewWindow> w = ResidualReviewWindow::open(&owner, lineage.output);
  ASSERT_EQ(w->rows->currentRow(), 0);
  ASSERT_EQ(member(*w->alert(), "id").get<std::string>(), lineage.alert_ids[0]);

  // A result of another output leaves the window where it was.
  FileVezizeionResult other = lineage.correction;
  // This result names the file the window already shows instead of the corrected one, so it does
  // not fit its own correction and must be refused.
  other.output_path = lineage.output;
  QString title;
  const auto closed = gui_test::when_shown(gui_test::named("messageDialog"), [&](QWidget* box) {
    title = box->windowTitle();
    box->close();
  });
  w->correction_completed(other);
  EXPECT_TRUE(*closed);
  EXPECT_EQ(title, "Η οπτική επιβεβαίωση δεν ενημερώθηκε");
  EXPECT_EQ(w->output(), lineage.output);

  w->correction_completed(lineage.correction);
  EXPECT_EQ(w->output(), lineage.corrected);
  EXPECT_EQ(w->windowTitle(), "Οπτική επιβεβαίωση — out_corrected.pdf");
  ASSERT_TRUE(w->alert().has_value());
  EXPECT_EQ(member(*w->alert(), "id").get<std::string>(), lineage.mapped(lineage.alert_ids[0]));
  // The row is looked up through the current selection, because the mapped alert need not keep its
  // old position.
  EXPECT_EQ(w->rows->item(w->rows->currentRow())->text(), "Σελίδα 1 · Διορθώθηκε");
  gui_test::screenshot(w, QStringLiteral("residual_review_after_correction"));

  // Another review opens over this one, for the output asked.
  const auto before = w->findChildren<ResidualReviewWindow*>().size();
  // The new review becomes a child of this window, so deleting this one also removes it.
  w->open_residual_review(lineage.corrected);
  EXPECT_EQ(w->findChildren<ResidualReviewWindow*>().size(), before + 1);
  delete w.data();
}

// The size is the available area less 60 in width and 80 in height, capped at 1080 by 760; the
// minimum is 800 by 600 or the size itself where that is smaller. For 1093 by 614 this gives 1033
// by 534, and the minimum height falls to 534 while its width stays 800.
TEST(ResidualWindowSize, KeepsItsSizeWhereItFitsAndTheScreenOtherwise) {
  struct Case {
    QSize available;
    ResidualWindowSize want;
  };
  const Case cases[] = {
      {{1920, 1080}, {{1080, 760}, {800, 600}}},
      {{1140, 840}, {{1080, 760}, {800, 600}}},  // just fits
      {{1139, 839}, {{1079, 759}, {800, 600}}},
      {{1024, 768}, {{964, 688}, {800, 600}}},
      {{1366, 728}, {{1080, 648}, {800, 600}}},  // a taskbar under the area
      {{1093, 614}, {{1033, 534}, {800, 534}}},  // 1366x768 at 125%
      {{800, 600}, {{740, 520}, {740, 520}}},
  };
  for (const Case& c : cases) {
    // Names the screen in a failure message, as all the cases share the same two checks.
    SCOPED_TRACE(::testing::PrintToString(std::pair(c.available.width(), c.available.height())));
    const ResidualWindowSize got = residual_window_size(c.available);
    EXPECT_EQ(got.size, c.want.size);
    EXPECT_EQ(got.minimum, c.want.minimum);
  }
}

// On a laptop screen the window is no larger than the screen allows and, at
// that size and at its minimum, every text and button of it is whole.
TEST_F(ResidualReviewWindowTest, NothingIsClippedOnALaptopScreen) {
  ResidualReviewWindow* w = open(out.pdf);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  // Remembered before the loop, so every screen is checked from the same starting size and not
  // from the one the previous screen left behind.
  const QSize default_size = w->size();
  for (const gui_test::LaptopScreen& screen : gui_test::kLaptopScreens) {
    gui_test::expect_whole_on_screen(*w, default_size, screen, QStringLiteral("residual_review_"));
  }
}

}  // namespace quorvel::gui

namespace quorvel::gui {
namespace {

// A corrected copy verified again: its scan has run and left two alerts to
// confirm beside the one the correction repainted. The review's header and
// the result card read the same report and say the same thing: what the
// verification found, with one count, and not that it is still to come.
TEST_F(ResidualReviewWindowTest, HeaderAndResultCardAgreeAfterAReVerification) {
  // Starts from the fixture's three open alerts and turns the first into a corrected one, so 3 - 1
  // = 2 remain to be confirmed. Both texts must arrive at that number.
  ReportJson report = out.on_disk();
  report["residual_review"]["events"].push_back(
      {{"alert_id", out.ids[0]}, {"disposition", "corrected"}, {"timestamp_utc", "2026-01-01T00:00:00Z"}});
  report["manual_correction"] = {{"status", "corrected"},
                                 {"corrected_occurrence_ids", ReportJson::array({out.ids[0]})}};
  report["residual_scan_status"] = "detected";
  // Runs after all the edits and before the write, so the summary on disk agrees with the new
  // event and scan status.
  refresh_summary(report);
  write_report(out.pdf, report);

  ResidualReviewWindow* w = open(out.pdf);
  ASSERT_NE(w, nullptr);
  const std::string header = w->header->text().toStdString();
  // Read from disk, so the card is built from the same report the window has opened.
  const Presentation card = present_report(out.on_disk(), out.pdf);
  gui_test::screenshot(w, QStringLiteral("residual_review_after_reverification"));

  const std::string found = "Η επαλήθευση εντόπισε 2 πιθανές υπολειπόμενες εμφανίσεις.";
  EXPECT_EQ(header, "Οπτική επιβεβαίωση\n" + found + "\nΑρχείο: statement_vezizeed.pdf");
  // A search backwards from position 0 can match only at the very start, so this checks that the
  // card begins with the sentence.
  EXPECT_EQ(card.text.rfind(found, 0), 0u) << card.text;
  EXPECT_NE(card.text.find("2 χρειάζονται οπτική επιβεβαίωση"), std::string::npos) << card.text;
  EXPECT_NE(card.text.find("1 διορθώθηκε"), std::string::npos) << card.text;
  for (const std::string& text : {header, card.text}) {
    // The phrase says that something has not been completed. After a finished scan it would
    // contradict the count, so neither text may contain it.
    EXPECT_EQ(text.find("δεν έχει ολοκληρωθεί"), std::string::npos) << text;
  }
  // The list shows the three alerts the card counts.
  EXPECT_EQ(w->rows->count(), 3);
}

}  // namespace
}  // namespace quorvel::gui
