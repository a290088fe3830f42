// The main window's analysis inputs: the options, name targets and state
// of its boxes and words, the stale latch and its warning, and the saved
// word list written and cleared.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "base/platform.h"
#include "flow/file_review_build.h"
#include "flow/main_window_model.h"
#include "gui/main_window_screens.h"
#include "gui/main_window_test_support.h"
#include "settings/config.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;

namespace {

// Drives the main window through its widgets and compares the state it derives from them with the
// state kept from the last analysis. Most tests set boxes or words, call make_current where a
// finished analysis is needed, change an input and then read the stale flag, the badge and the
// buttons. A set flag outlasts the change that set it, so the order of steps inside a test
// matters. The saved words live both in the window and in config's file, and both copies are
// checked. The last tests hand the window files it must refuse or accept.
class MainWindowInputs : public MainWindowTest {
 protected:
  fs::path wordlist() const { return config::get_wordlist_path(); }
};

}  // namespace

TEST_F(MainWindowInputs, OptionsAndTargetsFollowTheBoxesAndTheWords) {
  // Unticking every box first leaves exactly the two ticked below, whatever the window starts
  // with.
  for (const auto& [field, box] : window_->option_vars) box->setChecked(false);
  window_->option_box("afm")->setChecked(true);
  window_->option_box("iban")->setChecked(true);
  DetectionOptions want = options_from_flags({});
  want.afm = true;
  want.iban = true;
  EXPECT_EQ(window_->current_options(), want);

  // Saved and typed words both become name targets. The typed text is split at the comma and the
  // blank after it is dropped, so "Νικολάου, Ιω" gives "Νικολάου" and "Ιω".
  window_->saved_words = {"Παπαδόπουλος"};
  window_->custom_words_entry->setPlainText(u("Νικολάου, Ιω"));
  EXPECT_EQ(window_->current_name_targets(),
            combined_name_targets({"Παπαδόπουλος"}, {"Νικολάου", "Ιω"}));
  const AnalysisInputs state = window_->current_analysis_state();
  EXPECT_EQ(state.options, want);
  // The state keeps typed words in lower case and without accents. The saved word appears among
  // the name targets but not here.
  EXPECT_EQ(state.typed_words, (std::set<std::string>{"νικολαου", "ιω"}));
  EXPECT_TRUE(state.name_targets.count("παπαδοπουλος"));
}

TEST_F(MainWindowInputs, TypedWordsGiveEqualStatesForCaseAndAccentsAndNotAcrossAComma) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // Runs of blanks and tabs count as one blank, and a repeated phrase counts once. A comma ends a
  // phrase: "Μαρία, Παπαδοπούλου" is two phrases of one word, while "Μαρία Παπαδοπούλου" is one
  // phrase of two, so those states differ.
  const Case cases[] = {
      {"Μαρία Παπαδοπούλου", "μαρια   ΠΑΠΑΔΟΠΟΥΛΟΥ", true},
      {"Μαρία Παπαδοπούλου", "Μαρία\tΠαπαδοπούλου", true},
      {"Μαρία Παπαδοπούλου", "Μαρία, Παπαδοπούλου", false},
      {"Γιώργος", "Γιώργος\nΓιώργος", true},
      {"", "  ", true},
  };
  window_->custom_words_entry->setFocus();
  for (const Case& c : cases) {
    // The box starts empty for both typings, so the two states can differ only by the typed text.
    window_->custom_words_entry->clear();
    type_text(window_->custom_words_entry, u(c.a));
    const AnalysisInputs first = window_->current_analysis_state();
    window_->custom_words_entry->clear();
    type_text(window_->custom_words_entry, u(c.b));
    EXPECT_EQ(window_->current_analysis_state() == first, c.equal) << c.a << " | " << c.b;
  }
}

TEST_F(MainWindowInputs, AChangedInputLatchesTheStaleStateEvenWhenPutBack) {
  make_current({record("α.pdf")});
  ASSERT_TRUE(window_->analysis_is_current());
  EXPECT_EQ(primary(), u("Απόκρυψη όλων & Export"));
  EXPECT_EQ(window_->analysis_badge->text(), u("Η ανάλυση ολοκληρώθηκε"));
  EXPECT_TRUE(window_->review_btn->isEnabled());

  QCheckBox* afm = window_->option_box("afm");
  // A check box takes clicks on its indicator and text only, so the click lands 8 pixels from the
  // left edge and not in the middle of a possibly wider widget. The second click undoes the first.
  QTest::mouseClick(afm, Qt::LeftButton, {}, QPoint(8, afm->height() / 2));
  QTest::mouseClick(afm, Qt::LeftButton, {}, QPoint(8, afm->height() / 2));
  // The inputs equal the recorded ones again, so only the latch can keep the analysis from being
  // current.
  EXPECT_EQ(window_->current_analysis_state(), *window_->last_analysis_state);
  EXPECT_TRUE(window_->analysis_stale);
  EXPECT_FALSE(window_->analysis_is_current());
  EXPECT_EQ(primary(), u("Επανάληψη ανάλυσης"));
  EXPECT_EQ(window_->analysis_badge->text(), u("Απαιτείται νέα ανάλυση"));
  EXPECT_EQ(window_->status_label->text(), u(STALE_ANALYSIS_MESSAGE));
  EXPECT_FALSE(window_->review_btn->isEnabled());

  // The same through a typed word.
  make_current({record("β.pdf")});
  // The latch is released by hand and the controls redrawn, so that the typed word alone can set
  // it again.
  window_->analysis_stale = false;
  window_->refresh_action_state();
  ASSERT_TRUE(window_->analysis_is_current());
  window_->custom_words_entry->setFocus();
  QTest::keyClicks(window_->custom_words_entry, u("x"));
  QTest::keyClick(window_->custom_words_entry, Qt::Key_Backspace);
  EXPECT_TRUE(window_->analysis_stale);
  EXPECT_FALSE(window_->analysis_is_current());
}

TEST_F(MainWindowInputs, NoAnalysisYetMeansNothingStaleAndNothingCurrent) {
  window_->option_box("iban")->setChecked(!window_->option_box("iban")->isChecked());
  type_text(window_->custom_words_entry, u("Νικολάου"));
  // There is no earlier analysis to differ from, so changed inputs do not count as a change.
  EXPECT_FALSE(window_->analysis_inputs_changed());
  // Closes and counts any message box, so an unexpected warning fails the count and does not wait
  // for an answer.
  EveryShown boxes(named("messageDialog"), [](QWidget* d) { d->close(); });
  EXPECT_FALSE(window_->block_stale_analysis());
  EXPECT_EQ(boxes.count(), 0);
  EXPECT_FALSE(window_->analysis_is_current());
  EXPECT_FALSE(window_->analysis_stale);
}

TEST_F(MainWindowInputs, AStaleAnalysisBlocksWithItsWarning) {
  make_current({record("α.pdf")});
  EXPECT_FALSE(window_->block_stale_analysis());
  // Changed behind the refresh's back: the check itself notices it.
  window_->option_box("afm")->blockSignals(true);
  // With its signals blocked the box changes without telling the window. The flag stays false
  // while the inputs already differ, which only a fresh comparison can find.
  window_->option_box("afm")->setChecked(!window_->option_box("afm")->isChecked());
  window_->option_box("afm")->blockSignals(false);
  ASSERT_FALSE(window_->analysis_stale);
  EXPECT_TRUE(window_->analysis_inputs_changed());
  // The answer is arranged before the call, because the warning is shown and answered inside
  // block_stale_analysis.
  auto seen = answer_next_message();
  EXPECT_TRUE(window_->block_stale_analysis());
  ASSERT_TRUE(seen->has_value());
  EXPECT_EQ((*seen)->title, u("Απαιτείται νέα ανάλυση"));
  EXPECT_EQ((*seen)->text, u(STALE_ANALYSIS_MESSAGE));
  EXPECT_TRUE(window_->analysis_stale);
  EXPECT_EQ(window_->analysis_badge->text(), u("Απαιτείται νέα ανάλυση"));
  // Put back: still stale, still blocked.
  window_->option_box("afm")->setChecked(!window_->option_box("afm")->isChecked());
  auto again = answer_next_message();
  EXPECT_TRUE(window_->block_stale_analysis());
  EXPECT_TRUE(again->has_value());
}

TEST_F(MainWindowInputs, TypedPhrasesAreSavedOnlyWhenAsked) {
  config::save_wordlist({"Παπαδόπουλος"});
  window_->saved_words = config::load_wordlist();
  window_->custom_words_entry->setPlainText(u("Νικολάου, ΠΑΠΑΔΟΠΟΥΛΟΣ\nΙωάννα"));
  struct Case {
    bool save;
    std::vector<std::string> list;
  };
  // The rows share one window and one file, so their order matters: the second adds to what the
  // first left, and the third shows that saving again adds nothing. "ΠΑΠΑΔΟΠΟΥΛΟΣ" matches the
  // stored "Παπαδόπουλος", whose spelling is kept.
  const Case cases[] = {
      {false, {"Παπαδόπουλος"}},
      // Once each, in order; the one saved in another form is not added.
      {true, {"Παπαδόπουλος", "Νικολάου", "Ιωάννα"}},
      {true, {"Παπαδόπουλος", "Νικολάου", "Ιωάννα"}},
  };
  for (const Case& c : cases) {
    window_->save_permanently_var->setChecked(c.save);
    window_->maybe_persist_custom_words();
    EXPECT_EQ(config::load_wordlist(), c.list) << c.save;
    EXPECT_EQ(window_->saved_words, c.list) << c.save;
    EXPECT_EQ(window_->custom_words_entry->toPlainText(), u("Νικολάου, ΠΑΠΑΔΟΠΟΥΛΟΣ\nΙωάννα"));
  }
  // The word is found in the raw bytes of the file, so it is written as readable text and not
  // escaped.
  EXPECT_NE(fixtures::read_file(wordlist()).find("Ιωάννα"), std::string::npos);
}

TEST_F(MainWindowInputs, ClearingTheSavedListIsAskedFirstAndMakesTheAnalysisStale) {
  config::save_wordlist({"Παπαδόπουλος", "Νικολάου"});
  window_->saved_words = config::load_wordlist();
  window_->custom_words_entry->setPlainText(u("Ιωάννα"));
  make_current({record("α.pdf")});
  ASSERT_TRUE(window_->analysis_is_current());
  QPushButton* clear = window_->findChild<QPushButton*>(QStringLiteral("clear_wordlist_btn"));

  // Declining must leave the file, the window's copy, the typed text and the analysis as they
  // were. The staleness found at the end can then only come from the accepted click.
  auto declined = answer_next_message("noButton");
  QTest::mouseClick(clear, Qt::LeftButton);
  ASSERT_TRUE(declined->has_value());
  EXPECT_EQ((*declined)->title, u("Εκκαθάριση μόνιμης λίστας"));
  EXPECT_EQ((*declined)->text, u("Είστε σίγουροι; Θα διαγραφούν όλες οι αποθηκευμένες λέξεις."));
  EXPECT_EQ(config::load_wordlist(), (config::WordList{"Παπαδόπουλος", "Νικολάου"}));
  EXPECT_EQ(window_->saved_words.size(), 2u);
  EXPECT_EQ(window_->custom_words_entry->toPlainText(), u("Ιωάννα"));
  EXPECT_TRUE(window_->analysis_is_current());

  auto accepted = answer_next_message("yesButton");
  QTest::mouseClick(clear, Qt::LeftButton);
  ASSERT_TRUE(accepted->has_value());
  EXPECT_TRUE(window_->saved_words.empty());
  EXPECT_TRUE(window_->custom_words_entry->toPlainText().isEmpty());
  // The file stays, empty, so the default list is not seeded again.
  EXPECT_TRUE(fs::exists(wordlist()));
  EXPECT_TRUE(config::load_wordlist().empty());
  EXPECT_TRUE(window_->analysis_stale);
  EXPECT_EQ(primary(), u("Επανάληψη ανάλυσης"));
}

// The analysis badge is a pill: on a laptop screen too its state text keeps
// clear of the rounded ends (the pill's corner radius is 12).
TEST_F(MainWindowInputs, TheBadgeTextKeepsClearOfThePillsEnds) {
  constexpr int kCornerRadius = 12;
  make_current({record("α.pdf")});
  for (const ScaledScreen& c : kMainWindowScreens) {
    SCOPED_TRACE(c.name);
    const MainWindowSize size = main_window_size(c.width, c.height, c.scale);
    // The minimum is set before the size: Qt keeps a window at least as large as its minimum, so
    // the one left by a larger screen could hold this size up.
    window_->setMinimumSize(size.min_width, size.min_height);
    window_->resize(size.width, size.height);
    window_->show();
    QApplication::processEvents();
    QLabel* badge = window_->analysis_badge;
    ASSERT_EQ(badge->text(), u("Η ανάλυση ολοκληρώθηκε"));
    screenshot(window_.get(), QStringLiteral("main_window_badge_") + QString::fromLatin1(c.name));
    const int text = badge->fontMetrics().horizontalAdvance(badge->text());
    EXPECT_GE(badge->contentsRect().width(), text);
    // Half the spare width is what a centred text leaves at each end. A badge of 200 with a text
    // of 170 leaves 15 and passes; a text of 177 leaves 11 and fails.
    EXPECT_GE((badge->width() - text) / 2, kCornerRadius)
        << badge->width() << " for a text of " << text;
  }
}

// Files given to the window that are missing or not PDF are left out when
// the window takes them, and one warning over the shown window names each;
// the PDF beside them is kept, with the window's texts counting it alone.
TEST_F(MainWindowInputs, MissingAndNonPdfFilesAreRefusedWhenAdded) {
  window_.reset();
  const fs::path missing = dir_ / "λείπει.pdf";
  // The name ends in .pdf but the content is plain text, so a check of the extension alone would
  // let it through.
  const fs::path text = dir_ / "σημειώσεις.pdf";
  fixtures::write_file(text, "Απλό κείμενο με κατάληξη pdf.\n");
  const std::string pdf = input_pdf();

  std::vector<Message> seen;
  // The watcher must exist before the window does, so that no warning can come before it is
  // counted.
  EveryShown boxes(named("messageDialog"), [&seen](QWidget* d) {
    auto* label = d->findChild<QLabel*>(QStringLiteral("messageText"));
    seen.push_back(Message{d->windowTitle(), label != nullptr ? label->text() : QString()});
    screenshot(d, QStringLiteral("main_window_refused_inputs"));
    if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("okButton"))) ok->click();
  });
  window_ = std::make_unique<CountingApp>(
      std::vector<std::string>{missing.string(), text.string(), pdf});
  // Both refused files are gone before the window is shown; the checks on the warning follow
  // later.
  EXPECT_EQ(window_->input_paths, (std::vector<fs::path>{pdf}));
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }, 5000)) << "no warning was shown";

  EXPECT_EQ(seen[0].title, QStringLiteral("Quorvel PDF"));
  // One box carries both refusals, a line for each file in the order they were given.
  EXPECT_EQ(seen[0].text,
            QStringLiteral("Δεν προστέθηκε το «") + QString::fromStdString(missing.string()) +
                QStringLiteral("»: το αρχείο δεν υπάρχει.\nΔεν προστέθηκε το «") +
                QString::fromStdString(text.string()) +
                QStringLiteral("»: δεν είναι αρχείο PDF."));
  EXPECT_EQ(window_->findChild<QLabel*>(QStringLiteral("file_names"))->text(),
            QStringLiteral("α.pdf"));
  EXPECT_EQ(window_->findChild<QLabel*>(QStringLiteral("file_count"))->text(),
            QStringLiteral("1 αρχείο  •  PDF"));
  screenshot(window_.get(), QStringLiteral("main_window_after_refused_inputs"));

  // Shown once, not again when the window is shown again.
  window_->hide();
  window_->show();
  // Gives a second warning time to appear; the count covers the whole life of the window.
  QTest::qWait(200);
  EXPECT_EQ(boxes.count(), 1);
}

// With nothing refused the window shows no warning.
TEST_F(MainWindowInputs, PdfFilesAloneBringNoWarning) {
  EveryShown boxes(named("messageDialog"), [](QWidget* d) {
    if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("okButton"))) ok->click();
  });
  QTest::qWait(200);
  EXPECT_EQ(window_->input_paths, (std::vector<fs::path>{input_pdf()}));
  EXPECT_EQ(boxes.count(), 0);
}
