// The main window's working state, progress and cancellation protocol,
// driven on the real window.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "flow/main_window_model.h"
#include "gui/gui_test_support.h"
#include "gui/main_window_test_support.h"
#include "gui/quorvel_app.h"
#include "pdf/source_version.h"
#include "support/occurrence_fixtures.h"
#include "support/review_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;

namespace {

class MainWindowActions : public MainWindowTest {};

}  // namespace

// The two outputs treat an out-of-range ratio differently. 9 of 8 gives 1125 thousandths, which
// the bar holds at 1000, while the text still says 112%. -1 of 8 gives -12.5%, so the bar stops at
// 0 and the text drops the fraction towards zero, to -12%. A total of 0 must give 0 in both rather
// than divide.
TEST_F(MainWindowActions, ProgressBarIsHeldInItsRangeAndThePercentageIsNot) {
  struct Case {
    long long current, total;
    int bar;
    const char* text;
  };
  const Case cases[] = {
      {3, 8, 375, "Επαλήθευση αρχείου  (37%)"},
      {0, 0, 0, "Επαλήθευση αρχείου  (0%)"},
      {9, 8, 1000, "Επαλήθευση αρχείου  (112%)"},
      {8, 8, 1000, "Επαλήθευση αρχείου  (100%)"},
      {1, 3, 333, "Επαλήθευση αρχείου  (33%)"},
      {-1, 8, 0, "Επαλήθευση αρχείου  (-12%)"},
  };
  for (const Case& c : cases) {
    // No row expects 500, so an update that leaves the bar untouched fails. This matters because
    // QProgressBar ignores a setValue outside its range and would keep the old value.
    window_->progress_bar->setValue(500);
    window_->update_progress(c.current, c.total, u("Επαλήθευση αρχείου"));
    EXPECT_EQ(window_->progress_bar->value(), c.bar) << c.current << "/" << c.total;
    EXPECT_EQ(window_->progress_text->text(), u(c.text)) << c.current << "/" << c.total;
  }
}

TEST_F(MainWindowActions, WorkingStateShowsProgressAndItsEndMessageLosesToTheStaleOne) {
  window_->set_working(true, u("Επαλήθευση αρχείου σε εξέλιξη…"));
  EXPECT_TRUE(window_->working);
  EXPECT_TRUE(window_->progress_bar->isVisible());
  EXPECT_TRUE(window_->progress_text->isVisible());
  EXPECT_EQ(window_->progress_bar->value(), 0);
  EXPECT_EQ(window_->progress_text->text(), u("Επαλήθευση αρχείου σε εξέλιξη…"));
  // Working on something other than an analysis: the primary is disabled.
  EXPECT_FALSE(window_->primary_btn->isEnabled());
  EXPECT_FALSE(window_->analyze_btn->isEnabled());

  struct Case {
    bool stale;
    const char* message;
    const char* status;
  };
  // The rows run in order on one window. The second expects the text the first one left, which
  // also shows that starting work with "…" does not end up in the status line.
  const Case cases[] = {
      {false, "Τέλος.", "Τέλος."},
      {false, "", "Τέλος."},  // an empty message leaves the line
      {true, "Τέλος πάλι.", STALE_ANALYSIS_MESSAGE},
  };
  for (const Case& c : cases) {
    window_->set_working(true, u("…"));
    window_->analysis_running = true;
    // Set between the start and the end of the work, because the closing call is the one that must
    // prefer the stale message over its own.
    window_->analysis_stale = c.stale;
    window_->set_working(false, u(c.message));
    EXPECT_FALSE(window_->working);
    EXPECT_FALSE(window_->analysis_running);
    EXPECT_FALSE(window_->progress_bar->isVisible());
    EXPECT_FALSE(window_->progress_text->isVisible());
    EXPECT_EQ(window_->status_label->text(), u(c.status)) << c.message;
  }
}

// A queue item is dropped only when it comes with a token that is set. Of the dropped items only
// "worker_stopped" also finishes the cancellation; the others are swallowed and the window goes on
// working until the stop arrives.
TEST_F(MainWindowActions, CancelledQueueItemsAreDroppedAndTheStopEndsTheCancellation) {
  struct Case {
    const char* what;
    bool has_token, set;
    const char* kind;
    bool dropped, finished;
  };
  const Case cases[] = {
      {"no token", false, false, "progress", false, false},
      {"no token, stop", false, false, "worker_stopped", false, false},
      {"unset", true, false, "done", false, false},
      {"unset, stop", true, false, "worker_stopped", false, false},
      {"set, progress", true, true, "progress", true, false},
      {"set, done", true, true, "done", true, false},
      {"set, merge", true, true, "merge", true, false},
      {"set, stop", true, true, "worker_stopped", true, true},
  };
  for (const Case& c : cases) {
    // Cleared by hand so that the check below sees only what this row's call did.
    window_->analysis_cancelled = false;
    std::shared_ptr<CancelEvent> token = start_run();
    if (c.set) token->set();
    // A run is active in every row, so the rows without a token show that the decision rests on
    // the token passed in and not on the window being busy.
    const bool dropped =
        window_->cancelled_queue_item(c.has_token ? token : nullptr, c.kind);
    EXPECT_EQ(dropped, c.dropped) << c.what;
    EXPECT_EQ(window_->analysis_cancelled, c.finished) << c.what;
    EXPECT_EQ(window_->working, !c.finished) << c.what;
    // All rows but the last leave the window working; ending that here lets the next start_run()
    // begin from an idle window.
    window_->set_working(false);
  }
}

TEST_F(MainWindowActions, CancelWithoutARunWarnsAndChangesNothing) {
  // Set up before the call, since the warning appears and is answered inside cancel_analysis().
  auto seen = answer_next_message();
  window_->cancel_analysis();
  ASSERT_TRUE(seen->has_value());
  EXPECT_EQ((*seen)->title, u("Ανάλυση"));
  EXPECT_EQ((*seen)->text, u("Δεν υπάρχει ανάλυση σε εξέλιξη."));
  EXPECT_FALSE(window_->working);
  EXPECT_FALSE(window_->analysis_cancelled);
  EXPECT_EQ(primary(), u("Ανάλυση"));
}

TEST_F(MainWindowActions, CancelRequestDisablesThePrimaryAndKeepsTheWindowWorking) {
  std::shared_ptr<CancelEvent> token = start_run();
  EXPECT_EQ(primary(), u("Ακύρωση ανάλυσης"));
  EXPECT_TRUE(window_->primary_btn->isEnabled());
  EXPECT_EQ(window_->analysis_badge->text(), u("Ανάλυση σε εξέλιξη…"));
  for (QPushButton* b : {window_->review_btn, window_->analyze_btn, window_->result_review_btn}) {
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  }
  // Set by hand so that the check after the cancel proves the flag was cleared, not merely never
  // set.
  window_->phase2_complete = true;
  window_->cancel_analysis();
  EXPECT_TRUE(token->is_set());
  EXPECT_FALSE(window_->phase2_complete);
  // The request only sets the token. The window stays busy until the worker's stop item comes
  // through the queue, and the disabled primary keeps a second request from being made meanwhile.
  EXPECT_TRUE(window_->working);
  EXPECT_EQ(primary(), u("Ακύρωση σε εξέλιξη…"));
  EXPECT_FALSE(window_->primary_btn->isEnabled());
  EXPECT_EQ(window_->analysis_badge->text(), u("Ακύρωση σε εξέλιξη…"));
  EXPECT_EQ(window_->progress_text->text(),
            u("Ακύρωση ανάλυσης — αναμονή ολοκλήρωσης του τρέχοντος βήματος…"));
  EXPECT_EQ(window_->analyze_calls, 0);
}

// When the worker stops, the reviews the cancelled run had already put in the window give way to
// those of the last completed analysis, or to an empty list if there was none. The restored list
// is for viewing: it does not count as current, so a new analysis is still needed before an
// export.
TEST_F(MainWindowActions, FinishedCancellationPutsBackTheLastCompletedAnalysis) {
  struct Case {
    const char* what;
    bool completed_before;
    bool stale;
  };
  const Case cases[] = {
      {"first run", false, false},
      {"re-run", true, false},
      {"re-run, stale", true, true},
  };
  for (const Case& c : cases) {
    open_window();
    std::vector<std::shared_ptr<FileReview>> completed;
    if (c.completed_before) {
      completed = {record("α.pdf"), record("β.pdf")};
      window_->completed_reviews = completed;
      window_->completed_state = window_->current_analysis_state();
    }
    std::shared_ptr<CancelEvent> token = start_run();
    // The new run's first phase was adopted before the cancel.
    window_->reviews = {record("γ.pdf")};
    // Gives the first run a state to lose: with no completed analysis behind it, the cancellation
    // must leave this empty again.
    window_->last_analysis_state = window_->current_analysis_state();
    window_->analysis_stale = c.stale;
    token->set();
    ASSERT_TRUE(window_->cancelled_queue_item(token, "worker_stopped")) << c.what;

    EXPECT_FALSE(window_->analysis_running) << c.what;
    EXPECT_TRUE(window_->analysis_cancelled) << c.what;
    EXPECT_FALSE(window_->phase2_complete) << c.what;
    EXPECT_FALSE(window_->working) << c.what;
    ASSERT_EQ(window_->reviews.size(), completed.size()) << c.what;
    for (std::size_t i = 0; i < completed.size(); ++i) {
      // Comparing shared pointers checks identity, so an equal copy of the record would fail.
      EXPECT_EQ(window_->reviews[i], completed[i]) << c.what << ": the same record";
    }
    EXPECT_EQ(window_->last_analysis_state.has_value(), c.completed_before) << c.what;
    EXPECT_EQ(window_->analysis_attempted, c.completed_before) << c.what;
    ASSERT_NE(window_->finding_selection, nullptr) << c.what;
    if (c.completed_before) {
      EXPECT_EQ(window_->finding_selection, completed[0]->selection) << c.what;
    } else {
      // With nothing to restore, the window still holds a selection, a fresh one at revision 0,
      // and not a null pointer.
      EXPECT_EQ(window_->finding_selection->revision, 0) << c.what;
    }
    EXPECT_FALSE(window_->analysis_is_current()) << c.what;
    EXPECT_EQ(primary(), u(c.completed_before ? "Επανάληψη ανάλυσης" : "Ανάλυση")) << c.what;
    EXPECT_EQ(window_->analyze_btn->isEnabled(), c.completed_before) << c.what;
    EXPECT_EQ(window_->status_label->text(),
              u(c.stale ? STALE_ANALYSIS_MESSAGE
                        : "Η ανάλυση ακυρώθηκε. Απαιτείται ολοκληρωμένη νέα ανάλυση πριν την "
                          "εξαγωγή."))
        << c.what;
    // The restored list is drawn: one heading per restored document.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Widgets released with deleteLater() remain children until their DeferredDelete event is
    // delivered, so without the flush above, headings from an earlier drawing could be counted
    // too. The first run expects none.
    EXPECT_EQ(window_->findings_body->findChildren<QLabel*>(QStringLiteral("finding_heading")).size(),
              static_cast<qsizetype>(completed.size()))
        << c.what;
  }
}

TEST_F(MainWindowActions, ReanalysisButtonReachesTheAnalysisOnlyOnceSomethingWasAttempted) {
  EXPECT_FALSE(window_->analyze_btn->isEnabled());
  QTest::mouseClick(window_->analyze_btn, Qt::LeftButton);
  EXPECT_EQ(window_->analyze_calls, 0);
  window_->analysis_attempted = true;
  // Writing the field does not touch the button; the refresh carries the new value over to it.
  window_->refresh_action_state();
  EXPECT_TRUE(window_->analyze_btn->isEnabled());
  QTest::mouseClick(window_->analyze_btn, Qt::LeftButton);
  EXPECT_EQ(window_->analyze_calls, 1);
}

// The action bar never shows the re-analysis twice: when the primary button
// is the re-analysis, the secondary one of the same words is left out.
TEST_F(MainWindowActions, TheReanalysisIsOfferedByOneButtonInEveryState) {
  const QString reanalyse = QString::fromUtf8("Επανάληψη ανάλυσης");
  const auto shown_with_words = [this, &reanalyse] {
    int n = 0;
    for (const QPushButton* b : window_->findChildren<QPushButton*>()) {
      // Hidden buttons may carry the same words, so only visible ones count.
      if (b->isVisible() && gui_test::shown_text(b) == reanalyse) ++n;
    }
    return n;
  };
  struct Case {
    const char* state;
    std::function<void()> enter;
    const char* primary;
  };
  // In the current state the primary is the export, so the one match must be the secondary button.
  // In the other two the primary itself is the match, and a visible secondary would make the count
  // 2.
  const Case cases[] = {
      {"attempted, nothing on show", [this] { window_->analysis_attempted = true; },
       "Επανάληψη ανάλυσης"},
      {"current", [this] { make_current({record("a.pdf")}); }, "Απόκρυψη όλων & Export"},
      {"stale after a change of categories",
       [this] {
         make_current({record("b.pdf")});
         QCheckBox* box = window_->option_vars.front().second;
         // Flipping the box, whatever its starting value, guarantees that the options differ from
         // those the analysis was made with.
         box->setChecked(!box->isChecked());
       },
       "Επανάληψη ανάλυσης"},
  };
  for (const Case& c : cases) {
    open_window();
    // The lambdas capture the fixture and read window_ when called, so they act on the window just
    // opened.
    c.enter();
    window_->refresh_action_state();
    QCoreApplication::processEvents();
    EXPECT_EQ(primary(), QString::fromUtf8(c.primary)) << c.state;
    EXPECT_EQ(shown_with_words(), 1) << c.state;
  }
}
