// The results window, driven offscreen.
#include "gui/result_presentation_gui.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/palette.h"
#include "gui/application.h"
#include "gui/clipping_test_support.h"
#include "gui/gui_test_support.h"
#include "gui/output_state_gui.h"
#include "gui/residual_review_opener.h"
#include "report/result_presentation.h"
#include "support/output_run_fixtures.h"

using namespace quorvel;
using namespace quorvel::gui_test;
using fixtures::result_in_state;
using fixtures::write_output;
namespace fs = std::filesystem;

namespace {

// Short names that keep the state column of the tables below narrow.
constexpr ResultState E = ResultState::EXPORTED;
constexpr ResultState V = ResultState::VERIFIED;
constexpr ResultState R = ResultState::REVIEW_REQUIRED;
constexpr ResultState C = ResultState::CONFIRMED_RESIDUAL;
constexpr ResultState T = ResultState::TECHNICAL_FAILURE;

// A parent that opens residual reviews by recording them.
class OpenerWindow : public QWidget, public ResidualReviewOpener {
 public:
  // Paths in the order they were asked for; a test that reuses the window for several cases clears
  // them itself.
  std::vector<fs::path> opened;
  // Whether a results window was still visible when the review was asked for.
  bool results_visible = false;
  // Makes the next request fail, to exercise the path where the review cannot be opened.
  bool throws = false;
  // The path is recorded and the visibility sampled before the throw, so a failing request can be
  // checked in the same way as a successful one. results_visible is only ever set here, so the
  // caller resets it between cases.
  void open_residual_review(const fs::path& path) override {
    opened.push_back(path);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("results_window") && w->isVisible())
        results_visible = true;
    if (throws) throw std::runtime_error("the review window could not be built");
  }
};

class ResultsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    parent_.resize(900, 700);
    parent_.show();
  }
  void TearDown() override {
    // topLevelWidgets() returns its list by value, so deleting a window does not disturb the loop.
    // This also removes a window left behind when an ASSERT ended the test early.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("results_window")) delete w;
    // A test's opener may capture its own local variables by reference; leaving it installed would
    // let a later test call into a dead stack frame.
    output_state::set_output_opener({});
  }

  // The window for `results`, laid out.
  QDialog* show(const std::vector<FileVezizeionResult>& results,
                const std::map<fs::path, ResidualScanOutcome>& residual = {}) {
    QDialog* window = show_results(&parent_, results, residual);
    // Lets the pending show and layout events run, because the tests read sizes and pixels
    // straight after this call.
    QApplication::processEvents();
    return window;
  }

  // Looks up result_card_0, result_card_1 and so on until a name is missing. The cards therefore
  // come back in the order of their numbers, an empty window gives an empty list, and a gap in the
  // numbering would hide the cards after it.
  static std::vector<QFrame*> cards(QDialog* window) {
    std::vector<QFrame*> found;
    for (int i = 0;; ++i) {
      auto* card = window->findChild<QFrame*>(QStringLiteral("result_card_%1").arg(i));
      if (card == nullptr) return found;
      found.push_back(card);
    }
  }

  // Completes the deletion of a window closed with WA_DeleteOnClose. Qt only posts that deletion,
  // so a QPointer to the window stays set until this runs.
  static void flush_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Must stay above parent_: members are initialised in declaration order, and a QWidget cannot be
  // constructed before the QApplication exists. The comma expression calls app() and then yields
  // true.
  bool started_ = (app(), true);
  OpenerWindow parent_;
  TempDir dir_;
};

QColor colour(const char* hex) { return QColor(QString::fromLatin1(hex)); }

}  // namespace

TEST(ResultWrapLength, IsTheCardWidthLessFortyNeverBelowTwoHundred) {
  struct Case {
    double width;
    double scaling;
    double wrap;
  };
  // The width is divided by the scaling before 40 is taken off. 900 at 1.25 is 720, so it wraps at
  // 680; 901 at 2 is 450.5, giving 410.5, so the fraction is kept. 100 at 2 would leave 10 and is
  // raised to 200. The widths 239, 240 and 241 stand around the point where the lower limit stops
  // applying.
  const Case cases[] = {{239, 1, 200}, {240, 1, 200}, {241, 1, 201}, {900, 1.25, 680},
                        {700, 1, 660}, {100, 2, 200}, {901, 2, 410.5}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(result_wrap_length(c.width, c.scaling), c.wrap) << c.width << " " << c.scaling;
  }
}

TEST_F(ResultsWindowTest, ShowsOneCardPerResultInOrderWithItsButtons) {
  // The file number is the count of results before the push, so the five states get out0.pdf to
  // out4.pdf and no two cards share an output.
  std::vector<FileVezizeionResult> results;
  for (ResultState state : {E, V, R, C, T})
    results.push_back(result_in_state(state, write_output(dir_ / ("out" + std::to_string(results.size()) + ".pdf"))));
  // No report, a clean scan of an existing file: can be reviewed.
  FileVezizeionResult scanned{"source.pdf", write_output(dir_ / "scanned.pdf"), {}, std::nullopt};
  results.push_back(scanned);
  // No output at all.
  results.push_back(result_in_state(T, dir_ / "missing.pdf"));
  // Outcomes are keyed by output path. Only scanned.pdf has one here, so the other six cards are
  // presented without a residual scan.
  const std::map<fs::path, ResidualScanOutcome> residual = {
      {dir_ / "scanned.pdf", ResidualScanResult{true, {}, std::nullopt}}};

  QDialog* window = show(results, residual);
  screenshot(window, QStringLiteral("results_window"));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Αποτελέσματα επαλήθευσης"));
  EXPECT_EQ(window->parentWidget(), &parent_);
  EXPECT_EQ(QApplication::activeModalWidget(), window);
  EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_EQ(window->size(), QSize(700, 520));
  EXPECT_EQ(window->minimumSize(), QSize(540, 360));
  EXPECT_NE(window->findChild<QScrollArea*>(), nullptr);

  struct Expected {
    ResultState state;
    const char* background;
    bool review;
    bool open;
    const char* open_fill;
  };
  // Rows follow the order in which the results were pushed: the five states, then the scanned
  // file, then the missing one. The state alone does not decide the review button: row 2 and row 5
  // are both R, yet only row 5 has it. The same holds for the open button, which row 4 has and row
  // 6, also T but with no file, lacks.
  const Expected expected[] = {
      {E, palette::CARD_ALT_BG, false, true, palette::PRIMARY},
      {V, palette::SUCCESS_BG, false, true, palette::PRIMARY},
      {R, palette::WARNING_BG, false, true, palette::CARD_ALT_BG},
      {C, palette::DANGER_BG, true, true, palette::CARD_ALT_BG},
      {T, palette::CARD_ALT_BG, false, true, palette::CARD_ALT_BG},
      {R, palette::WARNING_BG, true, true, palette::CARD_ALT_BG},
      {T, palette::CARD_ALT_BG, false, false, nullptr},
  };
  const std::vector<QFrame*> found = cards(window);
  ASSERT_EQ(found.size(), std::size(expected));
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(i);
    const Expected& e = expected[i];
    // The presentation is computed again from the same inputs the window received, so index 5
    // needs the scan outcome and the others an empty one. The card's text is then compared with
    // it.
    const Presentation p = present_result(results[i], i == 5 ? residual.begin()->second
                                                             : ResidualScanOutcome{});
    // If the state differs, the remaining expectations of the row make no sense, so the test stops
    // here.
    ASSERT_EQ(p.state, e.state);
    QLabel* heading = label(found[i], "result_heading");
    QLabel* text = label(found[i], "result_text");
    EXPECT_EQ(heading->text(), QString::fromStdString(std::string(title_of(e.state))));
    EXPECT_EQ(text->text(), QString::fromStdString(p.text));
    EXPECT_EQ(heading->height(), 46);
    EXPECT_TRUE(heading->font().bold());
    EXPECT_EQ(heading->font().pixelSize(), 19);
    // Samples the painted heading near its left edge and at half of its 46 pixels, so it is the
    // rendered background that counts and not just the style sheet.
    EXPECT_EQ(pixel(heading, 4, 23), colour(e.background));
    EXPECT_NE(heading->styleSheet().indexOf(QString::fromStdString(std::string(color_of(e.state)))),
              -1);
    auto* review = found[i]->findChild<QPushButton*>(QStringLiteral("result_review_button"));
    auto* open = found[i]->findChild<QPushButton*>(QStringLiteral("result_open_button"));
    // Presence is compared first; the details are read only from a button that exists, so a
    // missing one is reported as a failure and not as a null dereference.
    EXPECT_EQ(review != nullptr, e.review);
    EXPECT_EQ(open != nullptr, e.open);
    if (review) {
      EXPECT_EQ(review->text(), QStringLiteral("Προβολή ευρημάτων"));
      EXPECT_EQ(pixel(review, 12, review->height() / 2), colour(palette::PRIMARY));
    }
    if (open) {
      EXPECT_EQ(open->text(), QStringLiteral("Άνοιγμα προστατευμένου αρχείου"));
      EXPECT_EQ(pixel(open, 12, open->height() / 2), colour(e.open_fill));
    }
  }
  EXPECT_EQ(button(window, "results_close_button")->text(), QStringLiteral("Κλείσιμο"));
}

TEST_F(ResultsWindowTest, OneResultTitlesTheWindowAndAnEmptyListShowsOnlyTheFrame) {
  // With a single result the window takes that result's heading as its title, where several
  // results, or none, get the general one.
  QDialog* one = show({result_in_state(C, write_output(dir_ / "a.pdf"))});
  EXPECT_EQ(one->windowTitle(), QStringLiteral("Βρέθηκε στοιχείο που δεν έχει αποκρυφθεί"));
  delete one;

  QDialog* none = show({});
  EXPECT_EQ(none->windowTitle(), QStringLiteral("Αποτελέσματα επαλήθευσης"));
  EXPECT_TRUE(cards(none).empty());
  // The one button left is the close button, so an empty list still gives a window the user can
  // leave.
  EXPECT_EQ(none->findChildren<QPushButton*>().size(), 1);
  EXPECT_NE(none->findChild<QWidget*>(QStringLiteral("brandHeader")), nullptr);
}

TEST_F(ResultsWindowTest, AFailingPresentationLeavesNoWindow) {
  // Starts as a well-formed result and then gets a report value that makes its presentation throw.
  FileVezizeionResult bad = result_in_state(V, write_output(dir_ / "a.pdf"));
  (*bad.preflight)["pixel_coverage"] = 5;
  // Hidden widgets are counted too, so a window that was built but never shown would still raise
  // the number. The good result comes first in the list, which puts the failure at a later entry.
  const std::size_t before = QApplication::topLevelWidgets().size();
  EXPECT_THROW(show_results(&parent_, {result_in_state(V, write_output(dir_ / "b.pdf")), bad}, {}),
               std::exception);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

TEST_F(ResultsWindowTest, CloseButtonClosesTheWindow) {
  QPointer<QDialog> window = show({result_in_state(V, write_output(dir_ / "a.pdf"))});
  button(window, "results_close_button")->click();
  // The click has only closed the window; the pointer turns null once the posted deletion is
  // delivered.
  flush_deletes();
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(parent_.opened.empty());
}

TEST_F(ResultsWindowTest, ReviewClosesTheWindowThenAsksTheParentForThatCardsFile) {
  struct Case {
    const char* what;
    bool throws;
    bool opener;
    int reported;
  };
  // The last two cases fail for different reasons, an exception from the opener and a parent
  // without the opener interface, yet both must end in exactly one report.
  const Case cases[] = {{"the review opens", false, true, 0},
                        {"the review fails to open", true, true, 1},
                        {"a parent that cannot open reviews", false, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Created anew for each case, so the counts below belong to that case alone.
    RecordedCrashes crashes;
    parent_.opened.clear();
    parent_.results_visible = false;
    parent_.throws = c.throws;
    const fs::path first = write_output(dir_ / "first.pdf");
    const fs::path second = write_output(dir_ / "second.pdf");
    const std::vector<FileVezizeionResult> results = {result_in_state(C, first),
                                                      result_in_state(C, second)};
    // A bare QWidget does not implement ResidualReviewOpener. It is declared before the window and
    // must outlive it, being its parent.
    QWidget plain;
    plain.show();
    QPointer<QDialog> window = c.opener ? show(results) : show_results(&plain, results, {});
    QApplication::processEvents();
    const std::vector<QFrame*> found = cards(window);
    ASSERT_EQ(found.size(), 2u);
    // The second card is clicked because a handler bound to the first result, or to the list as a
    // whole, would then give the wrong path.
    button(found[1], "result_review_button")->click();
    // The window may be hidden with its deletion pending, or already deleted; both count as
    // closed.
    EXPECT_FALSE(window && window->isVisible());
    flush_deletes();
    EXPECT_TRUE(window.isNull());
    if (c.opener) {
      EXPECT_EQ(parent_.opened, std::vector<fs::path>{second});
      EXPECT_FALSE(parent_.results_visible) << "the window is gone before the review opens";
    }
    // The failure surfaces inside a button's slot, so it is observed as one message box and one
    // recorded entry; a review that opens must leave neither.
    EXPECT_EQ(crashes.boxes(), c.reported);
    EXPECT_EQ(crashes.entries().size(), static_cast<std::size_t>(c.reported));
  }
}

TEST_F(ResultsWindowTest, OpenButtonOpensThatCardsFileAndTheWindowStays) {
  std::vector<QString> opened;
  // Replaces the real opener, so no outside program starts. Returning true tells the caller that
  // the file was opened.
  output_state::set_output_opener([&](const QString& path) {
    opened.push_back(path);
    return true;
  });
  const fs::path first = write_output(dir_ / "first.pdf");
  const fs::path second = write_output(dir_ / "second.pdf");
  QDialog* window = show({result_in_state(V, first), result_in_state(E, second)});
  const std::vector<QFrame*> found = cards(window);
  // Clicked in reverse order of the cards, so the recorded list proves that a button opens its own
  // card's file and not simply the next one.
  button(found[1], "result_open_button")->click();
  button(found[0], "result_open_button")->click();
  // The opener receives resolved paths. Where the temporary folder is reached through a symbolic
  // link, the unresolved name would not compare equal.
  const fs::path folder = fs::canonical(dir_.path());
  EXPECT_EQ(opened, (std::vector<QString>{QString::fromStdString((folder / "second.pdf").string()),
                                          QString::fromStdString((folder / "first.pdf").string())}));
  // Unlike the review button, opening a file leaves the window up and asks nothing of the parent.
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(parent_.opened.empty());
}

TEST_F(ResultsWindowTest, LabelsWrapAtTheCardWidthLessForty) {
  QDialog* window = show({result_in_state(R, write_output(dir_ / "a.pdf"))});
  QFrame* card = cards(window).at(0);
  QLabel* text = label(card, "result_text");
  QLabel* heading = label(card, "result_heading");
  // The last width is the window's minimum, so the labels are checked while shrinking, where a
  // stale wrap length would be too wide.
  for (int width : {900, 600, 540}) {
    SCOPED_TRACE(width);
    window->resize(width, 520);
    QApplication::processEvents();
    // Taken from the card after the layout has run, not from the window, whose width also includes
    // the space around the card.
    const double wrap = result_wrap_length(card->width(), 1.0);
    // A widget's maximum width is an integer, so the wrap is rounded down: 410.5 would become 410.
    // The wrapLength property holds the unrounded value.
    EXPECT_EQ(text->maximumWidth(), static_cast<int>(std::floor(wrap)));
    EXPECT_DOUBLE_EQ(text->property("wrapLength").toDouble(), wrap);
    EXPECT_DOUBLE_EQ(heading->property("wrapLength").toDouble(), wrap);
  }
}

// From its default size down to its minimum (both within a 1024x768 or a
// 1366x768 screen at 125%), no text or button of a card is cut.
TEST_F(ResultsWindowTest, NothingIsClippedDownToTheMinimumSize) {
  std::vector<FileVezizeionResult> results;
  for (ResultState state : {E, V, R, C, T})
    results.push_back(result_in_state(state, write_output(dir_ / ("out" + std::to_string(results.size()) + ".pdf"))));
  QDialog* window = show(results);
  // Both sizes are read once, before the first resize, so the loop runs at the default 700x520 and
  // then at 540x360.
  for (const QSize size : {window->size(), window->minimumSize()}) {
    SCOPED_TRACE(size.width());
    window->resize(size);
    QApplication::processEvents();
    // Confirms that the content did not force the window larger, which would make the clipping
    // check pass at a size other than the one named.
    EXPECT_EQ(window->size(), size);
    screenshot(window, QStringLiteral("results_window_%1x%2").arg(size.width()).arg(size.height()));
    // Returns the texts that are cut, so a failure prints which ones they are.
    const std::vector<std::string> clipped = gui_test::clipped_texts(*window);
    EXPECT_TRUE(clipped.empty()) << ::testing::PrintToString(clipped);
  }
}

// A corrected copy after its own full verification: the card says what the
// scan found and names the file, whole, in its last paragraph.
TEST_F(ResultsWindowTest, ACorrectedCopyVerifiedAgainShowsItsFindingsAndItsFile) {
  const fs::path output = write_output(dir_ / "Βεβαίωση_εργοδότη_vezizeed_corrected.pdf");
  nlohmann::ordered_json report = {{"source_version_status", "valid"},
                                   {"hidden_data_sanitization_status", "completed"},
                                   {"residual_scan_status", "detected"},
                                   {"preflight_status", "FAIL"},
                                   {"reasons", {"Unresolved residual alerts require manual review"}},
                                   {"export_mode", "full"},
                                   {"product_preflight_status", "FAIL"}};
  // The counts agree with each other: 1 unresolved and 2 cleared automatically make the 3 raw
  // alerts. The two zero counts must not appear as lines on the card.
  report["residual_review_summary"] = {{"unresolved", 1},
                                       {"confirmed_residuals", 0},
                                       {"manually_acknowledged", 0},
                                       {"auto_cleared", 2},
                                       {"raw_alerts", 3}};
  // The correction still carries its targeted validation and deferred flag while export_mode is
  // "full". The card is expected to show the scan's findings regardless of that flag.
  report["manual_correction"] = {{"status", "corrected"},
                                 {"validation", "targeted"},
                                 {"full_verification_deferred", true}};
  FileVezizeionResult result{"source.pdf", output, {}, std::nullopt, {}, report};
  QDialog* window = show({result});
  EXPECT_EQ(window->windowTitle().toStdString(), "Χρειάζεται επιβεβαίωση");
  QFrame* card = cards(window).at(0);
  const std::string text = label(card, "result_text")->text().toStdString();
  // The whole text is compared, which fixes the order of the paragraphs and shows that the file
  // appears by its name without the folder.
  EXPECT_EQ(text,
            "Η επαλήθευση εντόπισε 1 πιθανή υπολειπόμενη εμφάνιση.\n\n"
            "1 χρειάζεται οπτική επιβεβαίωση\n2 ελέγχθηκαν αυτόματα\n3 αρχικές ειδοποιήσεις\n\n"
            "Το αρχείο αποθηκεύτηκε ως:\nΒεβαίωση_εργοδότη_vezizeed_corrected.pdf");
  auto* list = window->findChild<QScrollArea*>(QStringLiteral("results_body"));
  for (const QSize size : {window->size(), window->minimumSize()}) {
    SCOPED_TRACE(size.width());
    window->resize(size);
    QApplication::processEvents();
    // The card follows the list's width: no horizontal scroll bar hides
    // its last line, the file's name.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->horizontalScrollBar()->isVisible(); }, 2000));
    // Checks the width itself as well as the scroll bar, since content can be wider than the
    // viewport while no bar is showing.
    EXPECT_LE(list->widget()->width(), list->viewport()->width());
    screenshot(window, QStringLiteral("results_window_corrected_verified_%1").arg(size.width()));
    // The long file name is the text most likely to be cut at the minimum width, so the check is
    // repeated at both sizes.
    const std::vector<std::string> clipped = gui_test::clipped_texts(*window);
    EXPECT_TRUE(clipped.empty()) << ::testing::PrintToString(clipped);
  }
}
