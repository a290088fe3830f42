// The main window's action area in every situation it passes through, and
// its output panel over completed runs: outputs opened and reviewed, and
// the verification of a quick export on its worker.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <future>
#include <mutex>

#include "flow/main_window_model.h"
#include "gui/clipping_test_support.h"
#include "gui/main_window_test_support.h"
#include "gui/output_state_gui.h"
#include "gui/result_presentation_gui.h"
#include "residual/residual_review.h"
#include "residual/residual_scan.h"
#include "residual/safety_report_file.h"
#include "support/log_entries.h"
#include "support/output_run_fixtures.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;
using output_state::OutputRun;
using output_state::OutputState;

namespace {

// Puts the window into each situation of an export and checks what it draws and what its clicks
// lead to. The OutputPanel fixture builds an OutputRun from prepared results with files on disk,
// hands it to the window and redraws the controls; paths the window would open are only recorded.
// Verification runs on the window's own worker, but output_checker replaces the check itself, and
// a Latch holds that worker where a test must act in the middle. The run names the records it was
// made for, and this decides whether the window treats it as current or as a previous result. The
// short constants keep the tables of states readable.
constexpr ResultState E = ResultState::EXPORTED;
constexpr ResultState V = ResultState::VERIFIED;
constexpr ResultState R = ResultState::REVIEW_REQUIRED;
constexpr ResultState T = ResultState::TECHNICAL_FAILURE;

const char* const kSimpleQuick =
    "Ανοίξτε το προστατευμένο αρχείο ή εκτελέστε την πρόσθετη επαλήθευση αρχείου.";
// The label shows two lines, joined by the newline. The same text follows a prefix when the run
// has become a previous result.
const char* const kQuickStatus =
    "Το προστατευμένο αρχείο αποθηκεύτηκε\nΔεν εκτελέστηκε η πρόσθετη επαλήθευση αρχείου.";

// Holds a checker on the worker until the test lets it go.
class Latch {
 public:
  // Called on the worker. It marks the arrival and then sleeps, giving up the mutex so that
  // entered() and open() can take it. The condition lets it return at once when the latch is
  // already open, and keeps it asleep after a wakeup without cause.
  void wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    entered_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return open_; });
  }
  // Polled from the test's thread while its event loop runs. The lock is needed because the worker
  // writes the flag.
  bool entered() {
    std::lock_guard<std::mutex> lock(mutex_);
    return entered_;
  }
  // The latch never closes again, so a second call does no harm and every later wait() passes
  // straight through.
  void open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool entered_ = false;
  bool open_ = false;
};

class OutputPanel : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The opener is shared by the whole program, so the previous one is kept and put back in
    // TearDown. The lambda holds this fixture and must not stay installed after it. Returning true
    // reports the file as opened.
    previous_opener_ = output_state::set_output_opener([this](const QString& path) {
      opened_.push_back(path);
      return true;
    });
  }
  void TearDown() override {
    output_state::set_output_opener(previous_opener_);
    // Results windows are top-level windows of their own, so one left open would be found by the
    // next search for it.
    close_results_windows();
  }

  static bool results_shown() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // Visibility is asked too, because a closed window can stay in the list until it is deleted.
      if (w->objectName() == QLatin1String("results_window") && w->isVisible()) return true;
    }
    return false;
  }
  static void close_results_windows() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QLatin1String("results_window")) w->close();
    }
    // Deferred deletions normally wait for the event loop. Sending them now destroys windows that
    // delete themselves on closing, before anything searches for them again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A completed run of the documents on show with one result per state, its
  // outputs written, made by the export's own completed_run and naming the
  // records on show.
  std::shared_ptr<const OutputRun> run_in(const std::vector<ResultState>& states) {
    std::vector<FileVezizeionResult> results;
    for (std::size_t i = 0; i < states.size(); ++i) {
      const fs::path out = fixtures::write_output(dir_ / ("out" + std::to_string(next_++) + ".pdf"));
      results.push_back(fixtures::result_in_state(states[i], out));
    }
    return run_with(results);
  }
  std::shared_ptr<const OutputRun> run_with(const std::vector<FileVezizeionResult>& results) {
    std::vector<FileReview> copies;
    // completed_run takes reviews by value, while the window holds them by pointer. The results
    // must stand in the same order as these reviews, one for each.
    for (const auto& r : window_->reviews) copies.push_back(*r);
    const OutputRun made =
        output_state::completed_run(copies, results, window_->current_analysis_state(), copies);
    output_state::OutputRunFields fields = made.fields();
    // completed_run names the records it is given; these are the window's.
    fields.analysis_ids.clear();
    // These ids tie the run to the records on show. Once make_current brings other records, the
    // same run is drawn as a previous result.
    for (const auto& r : window_->reviews) fields.analysis_ids.push_back(r->serial());
    return std::make_shared<const OutputRun>(std::move(fields));
  }

  // A current analysis of `n` documents with a run in `states` on show.
  std::shared_ptr<const OutputRun> export_done(const std::vector<ResultState>& states) {
    std::vector<std::shared_ptr<FileReview>> records;
    for (std::size_t i = 0; i < states.size(); ++i) {
      records.push_back(record(("doc" + std::to_string(next_++) + ".pdf").c_str()));
    }
    // The records must be on show before run_in is called, because the run copies the window's
    // reviews and its current analysis state.
    make_current(records);
    auto run = run_in(states);
    window_->set_output_run(run);
    window_->refresh_action_state();
    return run;
  }

  bool waits_until_idle() {
    // Runs the event loop while waiting, so that the worker's end can reach the window; a plain
    // sleep would block it. Gives false after 20 seconds.
    return QTest::qWaitFor([this] { return !window_->working; }, 20000);
  }

  output_state::OutputOpener previous_opener_;
  std::vector<QString> opened_;
  // Numbers documents and outputs together and is not reset within a test, so a second run never
  // overwrites the files of the first. In a fresh fixture, export_done({E, V}) makes doc0 and
  // doc1, then out2 and out3.
  int next_ = 0;
};

// What the action area shows.
struct Shown {
  QString primary;
  bool primary_enabled;
  QString review;
  bool review_enabled, review_visible;
  bool analyze_enabled;
  QString result;
  bool result_enabled, result_visible;
  QString badge;
  // These are the style names set on the badge, not colours read from the screen. They can differ:
  // an output that needs review has a warning fill with success ink.
  QString badge_fill, badge_ink;
  QString simple;
  QString status;
};

Shown shown(const QuorvelApp& w) {
  // The values are filled in by position and must follow the order of the fields in Shown.
  // isHidden() is asked and not isVisible(), so a button counts as visible unless it was hidden
  // itself, even while its window is not on screen.
  return {gui_test::shown_text(w.primary_btn),
          w.primary_btn->isEnabled(),
          gui_test::shown_text(w.review_btn),
          w.review_btn->isEnabled(),
          !w.review_btn->isHidden(),
          w.analyze_btn->isEnabled(),
          gui_test::shown_text(w.result_review_btn),
          w.result_review_btn->isEnabled(),
          !w.result_review_btn->isHidden(),
          w.analysis_badge->text(),
          w.analysis_badge->property(theme::BADGE_PROPERTY).toString(),
          w.analysis_badge->property(theme::TEXT_TONE_PROPERTY).toString(),
          w.simple_copy->text(),
          w.status_label->text()};
}

// Each field has its own check, so one failure does not hide the others, and the name of the case
// tells which row it came from.
void expect_shown(const Shown& got, const Shown& want, const char* what) {
  EXPECT_EQ(got.primary, want.primary) << what;
  EXPECT_EQ(got.primary_enabled, want.primary_enabled) << what;
  EXPECT_EQ(got.review, want.review) << what;
  EXPECT_EQ(got.review_enabled, want.review_enabled) << what;
  EXPECT_EQ(got.review_visible, want.review_visible) << what;
  EXPECT_EQ(got.analyze_enabled, want.analyze_enabled) << what;
  EXPECT_EQ(got.result, want.result) << what;
  EXPECT_EQ(got.result_enabled, want.result_enabled) << what;
  EXPECT_EQ(got.result_visible, want.result_visible) << what;
  EXPECT_EQ(got.badge, want.badge) << what;
  EXPECT_EQ(got.badge_fill, want.badge_fill) << what;
  EXPECT_EQ(got.badge_ink, want.badge_ink) << what;
  EXPECT_EQ(got.simple, want.simple) << what;
  EXPECT_EQ(got.status, want.status) << what;
}

}  // namespace

TEST_F(OutputPanel, EverySituationDrawsItsControlsAndThePrimaryClickTakesItsAction) {
  const QString review = u("Προβολή αρχικού εγγράφου\nκαι ευρημάτων");
  const QString verify = u("Επαλήθευση αρχείου");
  const QString stored = u("Προβολή ευρημάτων");
  const QString previous = u("Άνοιγμα προηγούμενου αρχείου");
  // The two texts the layout itself sets are read before any run exists. Rows whose situation
  // brings no text of its own expect them unchanged.
  const QString layout_simple = window_->simple_copy_text;
  const QString layout_status = window_->status_label->text();
  const QString ok = QStringLiteral("success");
  const QString warn = QStringLiteral("warning");
  // What a click on the primary button must lead to. Two values stand for a disabled button:
  // nothing means the click has no effect, busy_warning means the handler is called directly and
  // must refuse.
  enum class Action { analyze, cancel, nothing, vezize, open, review_stored, busy_warning };
  struct Case {
    const char* what;
    std::function<void()> enter;
    Shown want;
    Action action;
  };
  // The steps capture the fixture and not a window, so they act on the new window that the loop
  // opens for each row. The row with {E, V} shows that one unverified output is enough for the
  // whole run to count as quick.
  const std::vector<Case> cases = {
      {"nothing analysed", [] {},
       {u("Ανάλυση"), true, review, false, true, false, stored, false, true,
        u("Έτοιμο για ανάλυση"), ok, ok, layout_simple, layout_status},
       Action::analyze},
      {"analysing", [this] { start_run(); },
       {u("Ακύρωση ανάλυσης"), true, review, false, true, false, stored, false, true,
        u("Ανάλυση σε εξέλιξη…"), ok, ok, layout_simple, layout_status},
       Action::cancel},
      {"cancelling",
       [this] {
         // The cancellation is already asked for when the row begins, and the refresh draws it.
         start_run()->set();
         window_->refresh_action_state();
       },
       {u("Ακύρωση σε εξέλιξη…"), false, review, false, true, false, stored, false, true,
        u("Ακύρωση σε εξέλιξη…"), ok, ok, layout_simple, layout_status},
       Action::nothing},
      {"analysed and current", [this] { make_current({record("a.pdf")}); },
       {u("Απόκρυψη όλων & Export"), true, review, true, true, true, stored, false, true,
        u("Η ανάλυση ολοκληρώθηκε"), ok, ok, layout_simple, layout_status},
       Action::vezize},
      {"not current: stale",
       [this] {
         make_current({record("a.pdf")});
         window_->option_box("iban")->click();
       },
       {u("Επανάληψη ανάλυσης"), true, review, false, true, true, stored, false, true,
        u("Απαιτείται νέα ανάλυση"), warn, warn, layout_simple, u(STALE_ANALYSIS_MESSAGE)},
       Action::analyze},
      {"exporting",
       [this] {
         make_current({record("a.pdf")});
         window_->set_working(true, u("Εξαγωγή…"));
       },
       {u("Απόκρυψη όλων & Export"), false, review, false, true, false, stored, false, true,
        u("Η ανάλυση ολοκληρώθηκε"), ok, ok, layout_simple, layout_status},
       Action::busy_warning},
      {"output ready, quick", [this] { export_done({E, V}); },
       {u(output_state::OPEN_TEXT), true, verify, true, true, true, stored, true, false,
        u("Το προστατευμένο αρχείο αποθηκεύτηκε"), ok, ok, u(kSimpleQuick), u(kQuickStatus)},
       Action::open},
      {"output ready, verified", [this] { export_done({V}); },
       {u(output_state::OPEN_TEXT), true, review, true, false, true, stored, true, false,
        u("Το προστατευμένο αρχείο είναι έτοιμο"), ok, ok,
        u("Ανοίξτε το προστατευμένο αρχείο. Η επαλήθευση αρχείου ολοκληρώθηκε."),
        u("Το προστατευμένο αρχείο είναι έτοιμο")},
       Action::open},
      {"output needs review", [this] { export_done({R}); },
       {stored, true, review, true, true, true, stored, true, true, u("Χρειάζεται επιβεβαίωση"),
        warn, ok,
        u("Ελέγξτε τις ειδοποιήσεις του αποθηκευμένου αποτελέσματος πριν από τη χρήση του."),
        u("Χρειάζεται επιβεβαίωση")},
       Action::review_stored},
      {"output failed", [this] { export_done({T}); },
       {u("Επανάληψη ανάλυσης"), true, review, true, true, true, stored, true, true,
        u("Η αποθήκευση ή η επαλήθευση δεν ολοκληρώθηκε"), warn, ok,
        u("Απαιτείται διόρθωση ή νέα ανάλυση πριν συνεχίσετε."),
        u("Η αποθήκευση ή η επαλήθευση δεν ολοκληρώθηκε")},
       Action::analyze},
      {"previous run after a new analysis of the same inputs",
       [this] {
         export_done({E});
         // The new record is not among the ids of the run, so the finished run stays available as
         // the previous one while the primary button belongs to the new analysis.
         make_current({record("again.pdf")});
       },
       {u("Απόκρυψη όλων & Export"), true, review, true, true, true, previous, true, true,
        u("Η ανάλυση ολοκληρώθηκε"), ok, ok, layout_simple,
        u("Το προηγούμενο αποτέλεσμα παραμένει διαθέσιμο. Η νέα ανάλυση είναι έτοιμη για "
          "απόκρυψη.")},
       Action::vezize},
      {"previous run, stale",
       [this] {
         export_done({E});
         // The changed category makes the analysis stale, but the earlier output can still be
         // opened.
         window_->option_box("iban")->click();
       },
       {u("Επανάληψη ανάλυσης"), true, review, false, true, true, previous, true, true,
        u("Απαιτείται νέα ανάλυση"), warn, warn, layout_simple, u(STALE_ANALYSIS_MESSAGE)},
       Action::analyze},
  };
  for (const Case& c : cases) {
    open_window();
    // The list belongs to the fixture and survives a change of window, so it is emptied for each
    // row.
    opened_.clear();
    c.enter();
    expect_shown(shown(*window_), c.want, c.what);
    // The badge takes the room its text needs.
    window_->resize(1160, 900);
    QCoreApplication::processEvents();
    EXPECT_GE(window_->analysis_badge->width(), window_->analysis_badge->sizeHint().width()) << c.what;
    EXPECT_GE(window_->analysis_badge->width(), 200) << c.what;

    std::shared_ptr<std::optional<Message>> box;
    if (c.action == Action::busy_warning) box = answer_next_message();
    if (c.action == Action::busy_warning) {
      window_->on_primary_action();  // the button is disabled; a click that arrives anyway
    } else {
      // In the cancelling row the button is disabled and Qt drops the click, which is the result
      // that row expects.
      QTest::mouseClick(window_->primary_btn, Qt::LeftButton);
    }
    const bool cancel_asked = window_->analysis_token != nullptr && window_->analysis_token->is_set();
    EXPECT_EQ(window_->analyze_calls, c.action == Action::analyze ? 1 : 0) << c.what;
    EXPECT_EQ(window_->vezize_calls, (c.action == Action::vezize ? std::vector<bool>{true}
                                                                 : std::vector<bool>{}))
        << c.what;
    // The cancelling row set the token before the click, so it reads as set there although the
    // click did nothing. A window that started no analysis has no token at all.
    EXPECT_EQ(cancel_asked, c.action == Action::cancel || c.action == Action::nothing) << c.what;
    // Opening covers every result of the run: the quick row has two outputs and expects two paths,
    // the verified row one.
    EXPECT_EQ(opened_.size(), c.action == Action::open ? window_->output_run()->results().size() : 0u)
        << c.what;
    EXPECT_EQ(window_->residual_calls.size(), c.action == Action::review_stored ? 1u : 0u) << c.what;
    if (c.action == Action::busy_warning) {
      ASSERT_TRUE(box->has_value()) << c.what;
      EXPECT_EQ((*box)->title, u("Quorvel PDF"));
      EXPECT_EQ((*box)->text, u("Υπάρχει εργασία σε εξέλιξη. Περιμένετε να ολοκληρωθεί."));
    }
  }
}

TEST_F(OutputPanel, BadgeIsDrawnInItsColours) {
  // This state is chosen because its fill and its ink differ, so a badge that used one tone for
  // both would fail.
  export_done({R});
  window_->content->ensureWidgetVisible(window_->analysis_badge);
  const QImage image = window_->analysis_badge->grab().toImage();
  // The point lies in the middle of the top edge, away from the rounded ends and above the text,
  // so it shows the plain fill.
  const QColor fill = image.pixelColor(image.width() / 2, 2);
  EXPECT_EQ(fill, QColor(theme::WARNING_BG));
  // Some text pixel leans to the success green.
  bool green_ink = false;
  for (int y = 0; y < image.height() && !green_ink; ++y) {
    for (int x = 0; x < image.width() && !green_ink; ++x) {
      const QColor c = image.pixelColor(x, y);
      // Looks for a dark green. A pixel of red 20 and green 110 passes, since 110 is above 60 and
      // below 160; a pale fill with red and green nearly equal does not. One such pixel is enough
      // and ends both loops.
      green_ink = c.green() > c.red() + 40 && c.green() < 160;
    }
  }
  EXPECT_TRUE(green_ink);
}

TEST_F(OutputPanel, ExistingOutputsSkipDeletedFilesAndResultsWithoutOutput) {
  EXPECT_TRUE(window_->existing_outputs().empty());
  EXPECT_EQ(window_->current_output_run(), nullptr);
  make_current({record("a.pdf"), record("b.pdf"), record("c.pdf")});
  std::vector<FileVezizeionResult> results;
  for (const char* name : {"one.pdf", "two.pdf", "three.pdf"}) {
    results.push_back(fixtures::result_in_state(E, fixtures::write_output(dir_ / name)));
  }
  // The second result now has no output path although its file is on disk, so the list must come
  // from the results and not from the folder.
  results[1].output_path.reset();
  std::vector<FileReview> copies;
  for (const auto& r : window_->reviews) copies.push_back(*r);
  output_state::OutputRunFields fields =
      output_state::completed_run(copies, results, window_->current_analysis_state(), copies)
          .fields();
  // The ids are bound to the window's records as in run_with, so that the run counts as belonging
  // to the documents on show.
  for (std::size_t i = 0; i < 3; ++i) fields.analysis_ids[i] = window_->reviews[i]->serial();
  window_->set_output_run(std::make_shared<const OutputRun>(fields));
  EXPECT_EQ(window_->existing_outputs(), (std::vector<fs::path>{dir_ / "one.pdf", dir_ / "three.pdf"}));
  window_->open_protected_output();
  EXPECT_EQ(opened_.size(), 2u);

  fs::remove(dir_ / "three.pdf");
  fs::create_directory(dir_ / "folder.pdf");
  // The disk is asked at each call, so a file deleted after the run drops out without any new run
  // being set.
  EXPECT_EQ(window_->existing_outputs(), (std::vector<fs::path>{dir_ / "one.pdf"}));
  // One left: the stored-result review opens it directly.
  window_->review_existing_output();
  ASSERT_EQ(window_->residual_calls.size(), 1u);
  // With a single output there is nothing to choose, and its path is handed to the review.
  EXPECT_EQ(window_->residual_calls[0], std::optional<fs::path>(dir_ / "one.pdf"));
  fs::remove(dir_ / "one.pdf");
  auto warned = answer_next_message();
  window_->review_existing_output();
  ASSERT_TRUE(warned->has_value());
  EXPECT_EQ((*warned)->title, u("Προβολή ευρημάτων"));
  EXPECT_EQ((*warned)->text, u("Δεν υπάρχει αποθηκευμένο αρχείο εξόδου."));
  EXPECT_FALSE(window_->result_review_btn->isEnabled()) << "refreshed before the warning";
}

TEST_F(OutputPanel, TwoOutputsLetTheReviewAskAndNoRunRefusesToOpen) {
  export_done({R, R});
  QTest::mouseClick(window_->result_review_btn, Qt::LeftButton);
  ASSERT_EQ(window_->residual_calls.size(), 1u);
  // With two outputs no path is handed over, which leaves the choice to the review.
  EXPECT_EQ(window_->residual_calls[0], std::nullopt);

  // The new window has no run, so both opening and verifying must refuse with a message and the
  // opener must not be reached.
  open_window();
  auto refused = answer_next_message();
  window_->open_protected_output();
  ASSERT_TRUE(refused->has_value());
  EXPECT_EQ((*refused)->title, u("Άνοιγμα προστατευμένου αρχείου"));
  EXPECT_EQ((*refused)->text, u("Δεν υπάρχει αποθηκευμένο αποτέλεσμα αυτής της εκτέλεσης."));
  EXPECT_TRUE(opened_.empty());
  auto warned = answer_next_message();
  window_->check_existing_output();
  ASSERT_TRUE(warned->has_value());
  EXPECT_EQ((*warned)->title, u("Επαλήθευση αρχείου"));
  EXPECT_EQ((*warned)->text, u("Απαιτείται διαθέσιμο αποτέλεσμα της τρέχουσας εκτέλεσης."));
  // The refusal comes before any work starts, so the window does not stay busy.
  EXPECT_FALSE(window_->working);
}

TEST_F(OutputPanel, PreviousRunOpensItsOutputsFromTheStoredResultButton) {
  export_done({E});
  make_current({record("again.pdf")});
  ASSERT_EQ(window_->result_review_btn->text(), u("Άνοιγμα προηγούμενου αρχείου"));
  QTest::mouseClick(window_->result_review_btn, Qt::LeftButton);
  EXPECT_EQ(opened_.size(), 1u);
  // The button that shows stored findings for a current run opens the file for a previous one, so
  // no review is asked for.
  EXPECT_TRUE(window_->residual_calls.empty());
}

TEST_F(OutputPanel, StatusTextNamesAPreviousResult) {
  export_done({E});
  EXPECT_EQ(window_->output_status_text(), u(kQuickStatus));
  // The flag alone, with the inputs untouched, brings both the prefix and the closing line. The
  // text is worked out at the call and needs no refresh.
  window_->analysis_stale = true;
  EXPECT_EQ(window_->output_status_text(),
            u("Προηγούμενο αποτέλεσμα: ") + u(kQuickStatus) +
                u("\nΑπαιτείται νέα ανάλυση για τις τρέχουσες ρυθμίσεις."));
  window_->analysis_stale = false;
  window_->custom_words_entry->setPlainText(u("Νικολάου"));
  EXPECT_TRUE(window_->output_status_text().startsWith(u("Προηγούμενο αποτέλεσμα: ")));
}

TEST_F(OutputPanel, VerificationReplacesTheRunAndShowsTheResults) {
  auto run = export_done({E, V});
  std::vector<std::size_t> checked;
  // Runs on the worker and writes to the test's list by reference. The test reads the list only
  // after the window is idle, so it needs no lock.
  window_->output_checker = [&checked, this](const FileReview&, const FileVezizeionResult& result,
                                             const std::optional<std::string>& version,
                                             const std::function<void(int, int)>& progress) {
    checked.push_back(result.output_path ? 1 : 0);
    EXPECT_TRUE(version.has_value());
    progress(3, 8);
    return fixtures::result_in_state(V, *result.output_path);
  };
  ASSERT_EQ(window_->review_btn->text(), u("Επαλήθευση αρχείου"));
  QTest::mouseClick(window_->review_btn, Qt::LeftButton);
  // The busy state is set by the click itself, before the worker has finished anything, so no
  // second action can start in between.
  EXPECT_TRUE(window_->working);
  EXPECT_FALSE(window_->primary_btn->isEnabled());
  ASSERT_TRUE(waits_until_idle());
  // The bar and its text are hidden again and keep the last progress, which
  // names the document read and its page.
  EXPECT_EQ(window_->progress_text->text(),
            u("Επαλήθευση αρχείου σε εξέλιξη… — αρχείο 1/2: ") +
                QString::fromStdString(run->reviews()[0].path.filename().string()) +
                u(" — σελίδα 3/8  (37%)"));
  // Page 3 of 8 is 0.375: the bar counts it in thousandths as 375, and the text cuts 37.5 percent
  // to 37. The text counts both files of the run although only one is examined.
  EXPECT_EQ(window_->progress_bar->value(), 375);
  EXPECT_EQ(checked.size(), 1u) << "the verified output is not examined again";
  // A run is constant, so the verification puts a new one in its place. Results that were already
  // verified are carried over as they are, and the ids stay, so the new run still belongs to the
  // records on show.
  ASSERT_NE(window_->output_run(), run);
  EXPECT_EQ(window_->output_run()->state(), OutputState::OUTPUT_READY_VERIFIED);
  EXPECT_EQ(window_->output_run()->results()[1], run->results()[1]);
  EXPECT_EQ(window_->output_run()->analysis_ids(), run->analysis_ids());
  EXPECT_EQ(window_->status_label->text(), u("Το προστατευμένο αρχείο είναι έτοιμο"));
  EXPECT_TRUE(window_->review_btn->isHidden());
  EXPECT_TRUE(window_->result_review_btn->isHidden());
  EXPECT_TRUE(results_shown());
}

// On a 1024x768 screen a later verification names the document and the
// page it reads, and the progress line, the category names and every other
// text of the window are drawn whole while it runs.
TEST_F(OutputPanel, ALaterVerificationShowsItsFileAndPageWholeOnALaptopScreen) {
  // The long name makes the progress line hard to fit at this width, which is what the test is
  // about.
  make_current({record("Βεβαίωση αποδοχών 2024 του εργοδότη.pdf"), record("Εκκαθαριστικό.pdf")});
  window_->set_output_run(run_in({E, E}));
  window_->refresh_action_state();
  const MainWindowSize size = main_window_size(1024, 768, 1.0);
  window_->setMinimumSize(size.min_width, size.min_height);
  window_->resize(size.width, size.height);
  QApplication::processEvents();
  auto latch = std::make_shared<Latch>();
  // The latch is held by shared pointer, so it lives as long as the checker does. Progress is
  // reported before the wait, which keeps the line on show while the test measures it.
  window_->output_checker = [latch](const FileReview&, const FileVezizeionResult& result,
                                    const std::optional<std::string>&,
                                    const std::function<void(int, int)>& progress) {
    progress(3, 8);
    latch->wait();
    return fixtures::result_in_state(V, *result.output_path);
  };
  // The worker goes on whatever the expectations below find.
  const std::unique_ptr<Latch, void (*)(Latch*)> release(latch.get(), [](Latch* l) { l->open(); });
  ASSERT_EQ(window_->review_btn->text(), u("Επαλήθευση αρχείου"));
  QTest::mouseClick(window_->review_btn, Qt::LeftButton);
  const QString want = u("Επαλήθευση αρχείου σε εξέλιξη… — αρχείο 1/2: Βεβαίωση αποδοχών 2024 του "
                         "εργοδότη.pdf — σελίδα 3/8  (37%)");
  // The text comes from the worker's progress and reaches the window through the event loop, so
  // the test waits for it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->progress_text->text() == want; }, 20000))
      << window_->progress_text->text().toStdString();
  // The layout follows the new text's lines.
  QTest::qWait(50);
  screenshot(window_.get(), QStringLiteral("main_window_verification_1024x768"));
  // The long line must wrap inside the window and not push it wider.
  EXPECT_EQ(window_->width(), size.width);
  EXPECT_TRUE(window_->progress_text->isVisible());
  // The progress line lies inside its area, and the area inside the window.
  const QRect text = QRect(window_->progress_text->mapTo(window_.get(), QPoint(0, 0)),
                           window_->progress_text->size());
  EXPECT_TRUE(window_->rect().contains(text)) << text.bottom() << " " << window_->height();
  // pos() is relative to the parent of the text, so this check holds only while progress_frame is
  // that direct parent. The check above maps to the window and works at any depth.
  EXPECT_TRUE(window_->progress_frame->rect().contains(
      QRect(window_->progress_text->pos(), window_->progress_text->size())));
  // Must run while the worker is held, since the progress line is hidden again when the
  // verification ends.
  const std::vector<std::string> clipped = clipped_texts(*window_);
  EXPECT_TRUE(clipped.empty()) << ::testing::PrintToString(clipped);
  // Both documents are still to be verified, so the checker waits twice; the second wait returns
  // at once because the latch stays open.
  latch->open();
  EXPECT_TRUE(waits_until_idle());
}

TEST_F(OutputPanel, AVerificationOutlivedByItsRunOrByTheInputsIsHandledAsSuch) {
  struct Case {
    const char* what;
    bool replace_run;
    bool change_category;
  };
  const Case cases[] = {
      {"run replaced meanwhile", true, false},
      {"category changed meanwhile", false, true},
  };
  for (const Case& c : cases) {
    open_window();
    auto run = export_done({E});
    auto latch = std::make_shared<Latch>();
    window_->output_checker = [latch](const FileReview&, const FileVezizeionResult& result,
                                      const std::optional<std::string>&,
                                      const std::function<void(int, int)>&) {
      latch->wait();
      return fixtures::result_in_state(V, *result.output_path);
    };
    window_->check_existing_output();
    // The change below must fall within the verification. Waiting until the checker has been
    // entered makes that certain and does not leave it to timing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return latch->entered(); })) << c.what;
    std::shared_ptr<const OutputRun> newer;
    if (c.replace_run) {
      newer = run_in({E});
      window_->set_output_run(newer);
    }
    if (c.change_category) window_->option_box("iban")->click();
    latch->open();
    ASSERT_TRUE(waits_until_idle()) << c.what;
    const bool shown_after = results_shown();
    // Results belong to the run they were started for and are dropped once another has taken its
    // place. A changed category leaves the verified file as it was, so its results are kept and
    // shown, with the status asking for a new analysis.
    if (c.replace_run) {
      EXPECT_EQ(window_->output_run(), newer) << c.what << ": the results are dropped";
      EXPECT_FALSE(shown_after) << c.what;
    } else {
      EXPECT_EQ(window_->output_run()->state(), OutputState::OUTPUT_READY_VERIFIED) << c.what;
      EXPECT_EQ(window_->status_label->text(), u(STALE_ANALYSIS_MESSAGE)) << c.what;
      EXPECT_TRUE(shown_after) << c.what;
    }
    // The next case asks again whether a results window is shown and must not find this one.
    close_results_windows();
  }
}

// The worker's body fails outside the per-document check (here in the check
// itself): the end still comes, the window is idle again with an error
// status, the run is unchanged and the error is in the crash log.
TEST_F(OutputPanel, AFailingVerificationWorkerStillEndsTheWorkingState) {
  // The box for a crash is replaced by one that does nothing, as nobody is there to answer it. It
  // is shared by the program and is put back once the worker has ended.
  auto previous_box = application::set_crash_box([](const QString&, const QString&) {});
  auto run = export_done({E});
  // The return type is written out because the body only throws; it would otherwise be void and
  // not fit output_checker.
  window_->output_checker = [](const FileReview&, const FileVezizeionResult&,
                               const std::optional<std::string>&,
                               const std::function<void(int, int)>&) -> FileVezizeionResult {
    throw std::runtime_error("the presentation failed");
  };
  window_->check_existing_output();
  ASSERT_TRUE(waits_until_idle());
  application::set_crash_box(previous_box);
  EXPECT_EQ(window_->output_run(), run);
  EXPECT_EQ(window_->status_label->text(), u("Η επαλήθευση αρχείου δεν ολοκληρώθηκε."));
  EXPECT_TRUE(window_->primary_btn->isEnabled());
  const std::string log = fixtures::read_file(dir_ / "local" / "QuorvelApp" / "crash.log");
  // The entry names the worker's thread, which tells this failure apart from one on the main
  // thread.
  EXPECT_NE(log.find("uncaught exception in background thread (output-verification)"),
            std::string::npos);
  EXPECT_NE(log.find("the presentation failed"), std::string::npos);
}

namespace {

// A quick export's report as the export writes it for a document whose OCR
// coverage it could not prove: the residual scan skipped, so its review
// block is bound to no scan, and a second reason that keeps it from the
// plain quick state.
ReportJson quick_report_with_a_second_reason(const std::string& source_version) {
  ReportJson report = fixtures::report_in_state(E);
  report["reasons"].push_back("OCR coverage of scanned pages was not verified");
  report["residual_review"] = make_review(ResidualScanSkipped{}, ReportJson::object(), source_version);
  // The summary is refreshed last, after both the reason and the review block have been changed,
  // so that it can take them in.
  return refresh_summary(report);
}

// What the verification leaves beside the output: a full report whose review
// is bound to a scan of the output's bytes as they are.
ReportJson verified_report(const fs::path& output, const std::string& source_version) {
  ReportJson report = fixtures::report_in_state(V);
  ResidualScanResult scan;
  // The version is taken from the file as it lies on disk now. Writing to the output after this
  // point would leave the review bound to other bytes.
  scan.output_version = document_version(output);
  report["residual_review"] = make_review(scan, ReportJson::object(), source_version);
  report["export_mode"] = "full";
  return refresh_summary(report);
}

// Returns the button of the first visible results window, or null when none is open. The order of
// top-level windows is not fixed, so callers need at most one results window visible at a time.
QPushButton* review_button_of_results() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("results_window") && w->isVisible()) {
      return w->findChild<QPushButton*>(QStringLiteral("result_review_button"));
    }
  }
  return nullptr;
}

}  // namespace

TEST_F(OutputPanel, AQuickExportsReviewFromItsResultsVerifiesItFirstThenOpensTheReview) {
  auto source = record("scan.pdf");
  make_current({source});
  const fs::path out = fixtures::write_output(dir_ / "scan_vezizeed.pdf");
  FileVezizeionResult quick = fixtures::result_in_state(E, out);
  quick.preflight = quick_report_with_a_second_reason(source->source_version.value());
  // The report is put beside the output as well as in the result, because the review of an output
  // reads it from there.
  write_safety_report(out, *quick.preflight);
  const Presentation shown_first = present_result(quick);
  // Guards the starting point: the second reason moves the result from the plain quick state to
  // one needing review, and the review button is offered although no scan is bound yet.
  ASSERT_EQ(shown_first.state, R);
  ASSERT_TRUE(shown_first.can_review) << "the results window offers the review";
  auto run = run_with({quick});
  window_->set_output_run(run);
  window_->refresh_action_state();

  // The window's own review code runs here and the call is not merely counted. Only the last step,
  // opening the review, is replaced by the factory below, which notes the path.
  window_->real_residual_review = true;
  std::vector<fs::path> reviewed;
  window_->residual_review_factory = [&reviewed](QWidget*, const fs::path& output) {
    reviewed.push_back(output);
  };
  std::vector<std::string> versions;
  // Does what a verification leaves behind: it builds the bound report, writes it beside the
  // output and returns it in the result. Without the written file the later review would still
  // meet the quick report.
  window_->output_checker = [&versions](const FileReview& review, const FileVezizeionResult& result,
                                        const std::optional<std::string>& version,
                                        const std::function<void(int, int)>&) {
    versions.push_back(version.value_or(""));
    FileVezizeionResult checked = result;
    checked.preflight = verified_report(*result.output_path, review.source_version.value());
    write_safety_report(*result.output_path, *checked.preflight);
    return checked;
  };
  // Any message box would be a refusal; it is counted and closed.
  std::vector<QString> refusals;
  // A timer also fires inside the event loop of a modal box, so an unexpected refusal is noted and
  // closed and cannot hang the test.
  QTimer boxes;
  boxes.setInterval(5);
  QObject::connect(&boxes, &QTimer::timeout, [&refusals] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->objectName() == QLatin1String("messageDialog")) {
        auto* text = w->findChild<QLabel*>(QStringLiteral("messageText"));
        refusals.push_back(text != nullptr ? text->text() : w->windowTitle());
        w->close();
      }
    }
  });
  boxes.start();

  // The export's results window, and its "Προβολή ευρημάτων".
  show_results(window_.get(), run->results(), {});
  QPushButton* review = review_button_of_results();
  ASSERT_NE(review, nullptr);
  QTest::mouseClick(review, Qt::LeftButton);
  ASSERT_TRUE(waits_until_idle());
  // The first refusal is read only when the check fails, and then the list is not empty.
  EXPECT_TRUE(refusals.empty()) << refusals.front().toStdString();
  // Exactly one check ran, and the version it was given equals that of the bytes now on disk, so
  // the output itself was not changed on the way.
  ASSERT_EQ(versions, std::vector<std::string>{document_version(out)})
      << "the output was verified against the version the run recorded";
  EXPECT_TRUE(reviewed.empty()) << "no review of an unbound report";
  ASSERT_NE(window_->output_run(), run);
  EXPECT_EQ(window_->output_run()->state(), OutputState::OUTPUT_READY_VERIFIED);
  // Read back from disk and not from the run, to show that the file itself was replaced.
  EXPECT_EQ(load_review(out)["export_mode"], "full") << "the report beside the output is replaced";

  // The verification's own results window now opens the review.
  QPushButton* again = review_button_of_results();
  ASSERT_NE(again, nullptr);
  screenshot(again->window(), QStringLiteral("results_after_quick_export_verification"));
  // The report is now bound to a scan of these bytes, so the same button goes straight to the
  // review without a second verification.
  QTest::mouseClick(again, Qt::LeftButton);
  ASSERT_EQ(reviewed.size(), 1u);
  EXPECT_EQ(reviewed[0], out);
  EXPECT_TRUE(refusals.empty());
}

TEST_F(OutputPanel, AnOutputThatCannotBeReviewedShowsTheErrorAndLogsIt) {
  export_done({R});
  window_->real_residual_review = true;
  const fs::path stray = fixtures::write_output(dir_ / "elsewhere.pdf");  // no report beside it
  auto refused = answer_next_message();
  // The path is handed over directly and belongs to no result of the run, so the failure comes
  // from the file and not from the choice of output.
  window_->open_residual_review(stray);
  ASSERT_TRUE(refused->has_value());
  EXPECT_EQ((*refused)->title, u("Προβολή ευρημάτων"));
  EXPECT_EQ((*refused)->text,
            u("Δεν ήταν δυνατό να ανοίξει η οπτική επιβεβαίωση του αρχείου εξόδου."));
  const fs::path log = dir_.path() / "local" / "QuorvelApp" / "error.log";
  ASSERT_TRUE(fs::exists(log));
  const std::vector<std::string> entries = fixtures::log_entries(fixtures::read_file(log));
  // One failure gives one entry, so the message box and the error behind it are not logged apart.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].find("message box: Προβολή ευρημάτων"), std::string::npos) << entries[0];
  EXPECT_FALSE(window_->working);
}

TEST_F(OutputPanel, TheFileDialogOfTwoOutputsSpeaksGreekAndStartsWhereTheyWereWritten) {
  // Translators apply to the whole application and would change the texts seen by later tests. The
  // guard below removes them when the test ends, also after a failed assertion; it refers to this
  // list, which must therefore be declared first.
  const std::vector<QTranslator*> translators = application::install_translations(*qApp);
  struct Remove {
    const std::vector<QTranslator*>& list;
    ~Remove() {
      for (QTranslator* t : list) QCoreApplication::removeTranslator(t);
    }
  } remove{translators};
  // Two outputs are needed, because with one the review opens it without asking.
  export_done({R, R});
  window_->real_residual_review = true;
  struct Seen {
    QString folder, look_in, file_name, file_type, accept, reject;
  };
  auto seen = std::make_shared<std::optional<Seen>>();
  // Set up before the click, because the dialog runs its own event loop inside that click and must
  // be read and closed from there.
  const auto answered = when_shown(
      [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
      [seen](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        auto label = [dialog](const char* name) {
          // The labels are found by the object names of Qt's own file dialog. A dialog drawn by
          // the platform has no such children, and the texts would come back empty.
          auto* l = dialog->findChild<QLabel*>(QLatin1String(name));
          return l != nullptr ? l->text() : QString();
        };
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        // The buttons are found by their role, as their texts are what is being checked.
        QPushButton* accept = buttons != nullptr ? buttons->button(QDialogButtonBox::Open) : nullptr;
        QPushButton* reject = buttons != nullptr ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        screenshot(dialog, QStringLiteral("review_file_dialog"));
        *seen = Seen{dialog->directory().absolutePath(), label("lookInLabel"), label("fileNameLabel"),
                     label("fileTypeLabel"), accept != nullptr ? accept->text() : QString(),
                     reject != nullptr ? reject->text() : QString()};
        // Closes the dialog with no file chosen, which ends its event loop and lets the click
        // return.
        dialog->reject();
      });
  QTest::mouseClick(window_->result_review_btn, Qt::LeftButton);
  ASSERT_TRUE(*answered);
  ASSERT_TRUE(seen->has_value());
  // Both paths pass through QDir, so they are compared in the same form.
  EXPECT_EQ((*seen)->folder, QDir(QString::fromStdString(dir_.path().string())).absolutePath());
  EXPECT_EQ((*seen)->look_in, u("Αναζήτηση σε:"));
  // The ampersand marks the letter of the keyboard shortcut and is part of the label's text.
  EXPECT_EQ((*seen)->file_name, u("Όνο&μα αρχείου:"));
  EXPECT_EQ((*seen)->file_type, u("Τύπος αρχείων:"));
  EXPECT_EQ((*seen)->accept, u("Άνοιγμα"));
  EXPECT_EQ((*seen)->reject, u("Ακύρωση"));
  EXPECT_FALSE(window_->working);
}
