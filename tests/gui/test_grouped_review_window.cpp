// The repeated-person review window, driven offscreen over a generated
// three-page Greek document.
#include "gui/grouped_review_window.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <fstream>
#include <stdexcept>

#include "gui/application.h"

#include "gui/clipping_test_support.h"
#include "gui_test_support.h"
#include "pdf/source_version.h"
#include "support/export_fixtures.h"
#include "support/occurrence_fixtures.h"
#include "support/review_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using gui::GroupedReviewWindow;
using gui_test::RecordedCrashes;

namespace {

const char* const kGeorge = "Γεώργιος Παπαδόπουλος";
const char* const kSummaryPrefix = "Repeated groups resolved: ";
const char* const kInstructions =
    "\nInspect every crop. Confirm only unresolved occurrences; dismissed items stay dismissed. "
    "Next unresolved review continues with individual items.";

// Findings: 0, 2, 3 «Γεώργιος Παπαδόπουλος» (pages 1, 1, 2); 1 «Μαρία Κ.» and
// 4 «ΜΑΡΙΑ Κ»; 5 a single name; 6 a name drawn on page 3 but not rendered.
class GroupedReviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::app();
    // The first page draws the same name twice, which is why located() takes an occurrence number.
    pdf_ = fixtures::text_runs_pdf(
        dir_ / "greek.pdf",
        std::vector<fixtures::TextRunPage>{
            {{{72, 740, 12, kGeorge}, {72, 600, 12, "Μαρία Κ."}, {72, 200, 12, kGeorge}},
             {0, 0, 595.28, 841.89},
             0,
             ""},
            {{{72, 700, 12, kGeorge}, {72, 500, 12, "ΜΑΡΙΑ Κ"}, {72, 300, 12, "Νίκος Αντωνίου"}},
             {0, 0, 595.28, 841.89},
             0,
             ""},
            {{{72, 700, 12, "Κρυφός Ονόματος"}}, {0, 0, 595.28, 841.89}, 0, ""},
        });
    // Taken once the file is complete. The findings and the review carry this version, so a later
    // change to the file no longer matches them.
    v_ = document_version(pdf_);
    // The position in this list is the index used in object names, in the expected groups and in
    // the view calls.
    std::vector<Finding> f = {
        located(0, kGeorge, 0),        located(0, "Μαρία Κ."), located(0, kGeorge, 1),
        located(1, kGeorge, 0),        located(1, "ΜΑΡΙΑ Κ"),  located(1, "Νίκος Αντωνίου"),
        located(2, "Κρυφός Ονόματος"),
    };
    // Keeps this finding out of the groups: it can be handled only from the completion list.
    f[6].visibility = Visibility::NON_RENDERING;
    // Shared with the window, so the tests can read decisions straight from the review after a
    // click.
    review_ = std::make_shared<FileReview>(fixtures::review_of(pdf_, f, v_));
    parent_ = std::make_unique<QWidget>();
    parent_->resize(400, 300);
    parent_->show();
  }
  void TearDown() override {
    if (window_) window_->close();
    // Closing only schedules the deletion. Sending the deferred deletes here destroys the window
    // while the parent and the review still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The occurrence number counts equal texts on one page from 0. The first page has kGeorge at 0
  // and 1, and the second page starts again at 0.
  Finding located(int page, const char* text, int occurrence = 0) {
    Finding f = fixtures::located_finding(pdf_, page, FindingType::NAME, text, v_, occurrence);
    f.source = "ner";
    return f;
  }
  GroupedReviewWindow* open(
      GroupedReviewWindow::StateReader state = GroupedReviewWindow::selection_state) {
    // Returns while the dialog is open, so the tests carry on and operate the window step by step.
    // The callbacks only record that they were called and with what.
    window_ = gui::open_grouped_review(
        parent_.get(), review_, [this] { ++changed_; },
        [this](int page, std::optional<std::size_t> index) {
          // The index is empty when the page was opened from an occurrence card, and holds the
          // finding when it was opened from the completion list.
          views_.emplace_back(page, index);
          // The dialog is gone before the page review acts.
          view_saw_hidden_ = window_ != nullptr && !window_->isVisible() &&
                             QApplication::activeModalWidget() != window_;
        },
        std::move(state));
    return window_;
  }
  // Looks up by object name and gives null if there is no such child of type T; without a type it
  // looks for a push button.
  template <class T = QPushButton>
  T* child(const QString& name) const {
    return window_->findChild<T*>(name);
  }
  QPushButton* button(const char* kind, std::size_t i) const {
    // For example, kind "confirm" with index 3 gives occurrence_confirm_3.
    return child(QStringLiteral("occurrence_%1_%2").arg(kind).arg(i));
  }
  // Every card scrolled into full view once, a poll at each.
  void see_all() {
    // New cards are shown and laid out by the event loop.
    QApplication::processEvents();
    for (std::size_t i : window_->current()->group().indices) {
      window_->card_area()->ensureWidgetVisible(
          child<QWidget>(QStringLiteral("occurrence_card_%1").arg(i)), 0, 0);
      // Runs the visibility check directly, so the test does not have to wait for the window's own
      // timer.
      window_->observe();
    }
  }
  // Reads the decision from the review and not from the window's labels, so a test can check the
  // two against each other.
  PersonState state(std::size_t i) const {
    return review_->selection->person_state(*review_, *review_->findings[i]);
  }
  QString notice() const { return child<QLabel>("grouped_notice")->text(); }
  bool has_label(const QString& text) const {
    const QList<QLabel*> labels = window_->findChildren<QLabel*>();
    // Exact comparison: a label that merely contains the text does not count.
    return std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == text; });
  }

  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  fs::path pdf_;
  std::string v_;
  std::shared_ptr<FileReview> review_;
  std::unique_ptr<QWidget> parent_;
  // Qt clears this when the dialog is deleted, so the view callback and TearDown can tell whether
  // there is still a window.
  QPointer<GroupedReviewWindow> window_;
  int changed_ = 0;
  std::vector<std::pair<int, std::optional<std::size_t>>> views_;
  // Stays false if no view was requested, so it also fails a test whose click did nothing.
  bool view_saw_hidden_ = false;
};

}  // namespace

// The opening state before any card has been seen: the decision buttons are disabled, while the
// page buttons work at once. The total of 7 in the notice is the group of 3, the group of 2 and
// the two individual findings.
TEST_F(GroupedReviewWindowTest, OpensModalWithTheLargestGroupAndEverythingDisabled) {
  open();
  ASSERT_TRUE(window_);
  EXPECT_EQ(QApplication::activeModalWidget(), window_.data());
  EXPECT_EQ(window_->windowTitle(),
            QStringLiteral("Repeated PERSON review / Επαναλαμβανόμενες εμφανίσεις"));
  EXPECT_EQ(window_->size(), QSize(980, 850));
  EXPECT_EQ(window_->minimumSize(), QSize(800, 600));
  EXPECT_EQ(child<QLabel>("grouped_heading")->text(),
            QStringLiteral("Repeated PERSON candidate — 3 occurrences"));
  ASSERT_NE(window_->current(), nullptr);
  // The group of three comes before the group of two, and within it the indices follow the order
  // of the findings.
  EXPECT_EQ(window_->current()->group().indices, (std::vector<std::size_t>{0, 2, 3}));
  for (std::size_t i : {0u, 2u, 3u}) {
    for (const char* kind : {"confirm", "dismiss", "unresolved"}) {
      ASSERT_NE(button(kind, i), nullptr);
      EXPECT_FALSE(button(kind, i)->isEnabled()) << kind << i;
      EXPECT_FALSE(button(kind, i)->autoDefault());
    }
    EXPECT_TRUE(button("page", i)->isEnabled());
    EXPECT_EQ(child<QLabel>(QStringLiteral("occurrence_state_%1").arg(i))->text(),
              QStringLiteral("UNRESOLVED"));
  }
  EXPECT_FALSE(child("grouped_bulk")->isEnabled());
  // Groups (0, 2, 3) and (1, 4); 5 single, 6 excluded; nothing decided.
  EXPECT_EQ(notice(), QString(kSummaryPrefix) +
                          "0/2. Remaining individual PERSON reviews: 2. "
                          "Total unresolved PERSON occurrences: 7." +
                          kInstructions);
  gui_test::screenshot(window_, "grouped_review_group");
}

TEST_F(GroupedReviewWindowTest, CardsAreSeenOnlyWhollyVisibleAndBulkWaitsForTheLast) {
  open();
  QScrollBar* bar = window_->card_area()->verticalScrollBar();
  // If all cards fitted in the view, there would be no scroll position at which the last one is
  // cut off.
  ASSERT_GT(bar->maximum(), 0) << "the three cards must not fit at once";
  auto* last = child<QWidget>("occurrence_card_3");
  // Half of the last card out of view.
  window_->card_area()->ensureWidgetVisible(child<QWidget>("occurrence_card_0"), 0, 0);
  // Puts the lower edge of the view at the middle of the last card. With the card at y 800, 300
  // high, and a view of 600, the value is 800 - 600 + 150 = 350, and 350 + 600 = 950 is the card's
  // middle.
  bar->setValue(last->y() - window_->card_area()->viewport()->height() + last->height() / 2);
  window_->observe();
  EXPECT_FALSE(button("confirm", 3)->isEnabled());
  EXPECT_FALSE(window_->current()->seen().contains(3));
  EXPECT_FALSE(child("grouped_bulk")->isEnabled());
  // Wholly in view: enabled at that poll, and it stays so when scrolled away.
  window_->card_area()->ensureWidgetVisible(last, 0, 0);
  window_->observe();
  EXPECT_TRUE(button("confirm", 3)->isEnabled());
  bar->setValue(0);
  window_->observe();
  // Having been seen is remembered for the card, so a different button on it is still enabled
  // after it has left the view.
  EXPECT_TRUE(button("dismiss", 3)->isEnabled());
  see_all();
  // The bulk button needs every card of the group to have been seen, not only the last one.
  EXPECT_TRUE(window_->current()->all_seen());
  EXPECT_TRUE(child("grouped_bulk")->isEnabled());
}

// One group decided in three steps: 0 confirmed, 2 dismissed, and the bulk button for what is
// left, which is 3 alone. Each step must report a change, and the bulk step must not overturn the
// dismissal of 2.
TEST_F(GroupedReviewWindowTest, ConfirmDismissAndBulk) {
  open();
  see_all();
  QTest::mouseClick(button("confirm", 0), Qt::LeftButton);
  EXPECT_EQ(changed_, 1);
  EXPECT_EQ(state(0), PersonState::CONFIRMED);
  EXPECT_TRUE(review_->checked[0]);
  EXPECT_EQ(child<QLabel>("occurrence_state_0")->text(),
            QStringLiteral("CONFIRMED — selected for vezizeion"));
  QTest::mouseClick(button("dismiss", 2), Qt::LeftButton);
  EXPECT_EQ(changed_, 2);
  EXPECT_EQ(child<QLabel>("occurrence_state_2")->text(), QStringLiteral("DISMISSED"));
  // Still enabled because the cards have been seen and one occurrence is unresolved.
  ASSERT_TRUE(child("grouped_bulk")->isEnabled());
  QTest::mouseClick(child("grouped_bulk"), Qt::LeftButton);
  EXPECT_EQ(changed_, 3);
  EXPECT_EQ(state(2), PersonState::DISMISSED);
  EXPECT_EQ(state(3), PersonState::CONFIRMED);
  // The check mark follows the decision: set for a confirmed occurrence, clear for a dismissed
  // one.
  EXPECT_TRUE(review_->checked[3] && !review_->checked[2]);
  // Nothing is left for it to confirm in this group.
  EXPECT_FALSE(child("grouped_bulk")->isEnabled());
  // The first group resolved; 1, 4, 5 and 6 still open.
  EXPECT_EQ(notice(), QString(kSummaryPrefix) +
                          "1/2. Remaining individual PERSON reviews: 2. "
                          "Total unresolved PERSON occurrences: 4." +
                          kInstructions);
}

TEST_F(GroupedReviewWindowTest, ReturnOnAnyButtonDecidesNothing) {
  open();
  see_all();
  // A copy, so the comparison at the end has the state from before the key presses.
  const ReviewSelection before = *review_->selection;
  for (QPushButton* b : window_->findChildren<QPushButton*>()) {
    // These buttons are meant to act without deciding: they close the window, change the group or
    // open a page, and would disturb the loop. Disabled buttons are left out because they would
    // ignore the key anyway.
    if (b->objectName() == "grouped_close" || b->objectName() == "grouped_next" ||
        b->objectName().startsWith("occurrence_page") || !b->isEnabled()) {
      continue;
    }
    // The key goes to the focused button, the case in which an auto-default button would be
    // clicked.
    b->setFocus();
    gui_test::press_key(b, Qt::Key_Return);
  }
  EXPECT_EQ(changed_, 0);
  EXPECT_TRUE(fixtures::same_selection(before, *review_->selection));
}

TEST_F(GroupedReviewWindowTest, NextAlternatesThenCompletionOpensIndividualReview) {
  open();
  window_->observe();
  child("grouped_next")->click();
  EXPECT_EQ(window_->current()->group().indices, (std::vector<std::size_t>{1, 4}));
  // A newly shown group starts with no card seen.
  EXPECT_TRUE(window_->current()->seen().empty());
  child("grouped_next")->click();
  EXPECT_EQ(window_->current()->group().indices, (std::vector<std::size_t>{0, 2, 3}));
  // Coming back to the first group does not bring its earlier sightings along; its cards have to
  // be seen again.
  EXPECT_FALSE(button("confirm", 0)->isEnabled());
  // Decide every grouped occurrence, then the single name.
  for (int g = 0; g < 3; ++g) {
    // Three rounds: the group of three, the group of two, then finding 5, which is offered as a
    // group of one. The count in the notice ends at 2/2 all the same, because it covers repeated
    // groups only.
    see_all();
    child("grouped_bulk")->click();
    child("grouped_next")->click();
  }
  // No current group means that the window shows its completion list.
  ASSERT_EQ(window_->current(), nullptr);
  EXPECT_EQ(child<QLabel>("grouped_heading")->text(),
            QStringLiteral("Individual PERSON review still required"));
  EXPECT_TRUE(has_label("Page 3 | non_rendering_or_invalid_page | UNRESOLVED"));
  EXPECT_FALSE(child("grouped_bulk")->isEnabled());
  // The summary alone: only the excluded occurrence is left.
  EXPECT_EQ(notice(), QString(kSummaryPrefix) +
                          "2/2. Remaining individual PERSON reviews: 1. "
                          "Total unresolved PERSON occurrences: 1.");
  gui_test::screenshot(window_, "grouped_review_completion");
  child("completion_open_6")->click();
  ASSERT_EQ(views_.size(), 1u);
  // Page numbers in the call start at 0, so "Page 3" on the label arrives as 2, together with
  // finding 6.
  EXPECT_EQ(views_[0], (std::pair<int, std::optional<std::size_t>>{2, 6}));
  EXPECT_TRUE(view_saw_hidden_);
}

TEST_F(GroupedReviewWindowTest, StopsWhenTheSourceChanges) {
  open();
  see_all();
  // Appending is enough: the content no longer matches the version taken in SetUp, although the
  // findings are still where they were.
  std::ofstream(pdf_, std::ios::app) << "\n% changed\n";
  // The button is still enabled, so the change has to be noticed on the click, before the decision
  // is stored. That is why no change is reported and the state stays unresolved.
  QTest::mouseClick(button("confirm", 0), Qt::LeftButton);
  EXPECT_TRUE(window_->failed());
  EXPECT_EQ(changed_, 0);
  EXPECT_EQ(state(0), PersonState::UNRESOLVED);
  EXPECT_EQ(child<QLabel>("grouped_notice")->text(), QString::fromUtf8(gui::GROUPED_STOP_NOTICE));
  for (std::size_t i : {0u, 2u, 3u}) EXPECT_FALSE(button("confirm", i)->isEnabled());
  EXPECT_FALSE(child("grouped_bulk")->isEnabled());
  // After the stop, Next must not move on, so the same group is still current.
  child("grouped_next")->click();
  EXPECT_EQ(window_->current()->group().indices, (std::vector<std::size_t>{0, 2, 3}));
  gui_test::screenshot(window_, "grouped_review_stopped");
  // Looking at a page decides nothing and still works after the stop. Finding 3 is on the second
  // page, hence page 1 with no index.
  child("occurrence_page_3")->click();
  ASSERT_EQ(views_.size(), 1u);
  EXPECT_EQ(views_[0], (std::pair<int, std::optional<std::size_t>>{1, std::nullopt}));
  EXPECT_TRUE(view_saw_hidden_);
  EXPECT_NE(QApplication::activeModalWidget(), window_.data());
}

// The file changes after Next has built its inventory and before the new
// group's own check: the window stops with the shown group still current
// and its cards, now disabled, still on screen.
TEST_F(GroupedReviewWindowTest, AGroupThatFailsItsCheckLeavesTheShownOne) {
  open();
  see_all();
  ASSERT_TRUE(button("confirm", 0)->isEnabled());
  int reads = 0;
  // The hook runs after each read of the source, and the second run changes the file. The check on
  // the count further down makes sure that the change fell at the intended moment.
  grouped_review::set_after_read_hook_for_testing([&] {
    if (++reads == 2) std::ofstream(pdf_, std::ios::app) << "\n% changed\n";
  });
  child("grouped_next")->click();
  // The hook refers to local variables, so it has to be cleared before the ASSERT below, which can
  // leave the test early.
  grouped_review::set_after_read_hook_for_testing(nullptr);
  ASSERT_EQ(reads, 2);
  EXPECT_TRUE(window_->failed());
  ASSERT_NE(window_->current(), nullptr);
  EXPECT_EQ(window_->current()->group().indices, (std::vector<std::size_t>{0, 2, 3}));
  for (std::size_t i : {0u, 2u, 3u}) {
    // The old cards must still exist, not only the old group: a window that cleared them before
    // the new group passed its check would fail here.
    ASSERT_NE(button("confirm", i), nullptr);
    EXPECT_FALSE(button("confirm", i)->isEnabled());
  }
  EXPECT_EQ(notice(), QString::fromUtf8(gui::GROUPED_STOP_NOTICE));
}

TEST_F(GroupedReviewWindowTest, AtItsMinimumSizeACardCanStillBeSeen) {
  open();
  window_->resize(800, 600);
  // Lets the layout settle at the new size before positions are read.
  QApplication::processEvents();
  auto* card = child<QWidget>("occurrence_card_0");
  window_->card_area()->ensureWidgetVisible(card, 0, 0);
  window_->observe();
  // A card taller than the view could never be wholly visible, so its buttons would stay disabled
  // for good.
  EXPECT_LE(card->height(), window_->card_area()->viewport()->height());
  EXPECT_TRUE(button("confirm", 0)->isEnabled());
}

// A poll whose state reading throws: the application's handler reports it,
// no poll is armed after it, and the cards of the next group stay unseen and
// disabled even in full view. The window itself is not stopped.
TEST_F(GroupedReviewWindowTest, AFailingPollIsReportedAndNoPollFollows) {
  RecordedCrashes crashes;
  bool failing = false;
  // The reader refers to the local flag, so the test can make it fail in the middle of the run and
  // recover later.
  open([&](const FileReview& review, const Finding& finding) {
    if (failing) throw std::runtime_error("state unreadable");
    return GroupedReviewWindow::selection_state(review, finding);
  });
  // Every card seen, so that the poll reads the states for the bulk button.
  see_all();
  ASSERT_TRUE(child("grouped_bulk")->isEnabled());
  // Shows that a poll is pending, so the check after the failure sees a real change.
  ASSERT_TRUE(window_->polling());
  failing = true;
  // Waits for the window's own timer. Calling observe() here would throw into the test instead of
  // going through the application's handler.
  ASSERT_TRUE(QTest::qWaitFor([&] { return crashes.boxes() > 0; }, 10000));
  // Reading works again from here on, so what follows shows the effect of the missing poll and not
  // of another failure.
  failing = false;
  const std::vector<std::string> entries = crashes.entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].find("uncaught exception in Tk callback"), std::string::npos) << entries[0];
  EXPECT_NE(entries[0].find("std::runtime_error: state unreadable"), std::string::npos)
      << entries[0];
  EXPECT_FALSE(window_->polling());
  EXPECT_FALSE(window_->failed());

  // The window is not stopped, so Next still changes the group.
  child("grouped_next")->click();
  ASSERT_EQ(window_->current()->group().indices, (std::vector<std::size_t>{1, 4}));
  QApplication::processEvents();
  for (std::size_t i : {1u, 4u}) {
    window_->card_area()->ensureWidgetVisible(
        child<QWidget>(QStringLiteral("occurrence_card_%1").arg(i)), 0, 0);
    // Time for a poll that should not be armed.
    QTest::qWait(400);
  }
  EXPECT_FALSE(window_->polling());
  // Without a poll even a card in full view is not marked as seen. The test deliberately does not
  // call observe() here, as that would mark it.
  EXPECT_TRUE(window_->current()->seen().empty());
  for (std::size_t i : {1u, 4u}) {
    for (const char* kind : {"confirm", "dismiss", "unresolved"}) {
      EXPECT_FALSE(button(kind, i)->isEnabled()) << kind << i;
    }
  }
  EXPECT_FALSE(child("grouped_bulk")->isEnabled());
  // The number has not grown since the first failure, so nothing else was reported in the
  // meantime.
  EXPECT_EQ(crashes.boxes(), 1);
}

// An occurrence the inventory still finds unresolved while the window finds
// no group pending (here the window reads the single name as decided) is
// listed with the reason "individual_review"; the excluded one with its code.
TEST_F(GroupedReviewWindowTest, CompletionListsAnOccurrenceOfNoPendingGroupForIndividualReview) {
  open([](const FileReview& review, const Finding& finding) {
    // Compares addresses, so exactly this one finding is reported as decided, and only to the
    // window; the review itself is not changed.
    if (&finding == review.findings[5].get()) return PersonState::CONFIRMED;
    return GroupedReviewWindow::selection_state(review, finding);
  });
  // Two rounds are enough here, because the single name already reads as decided and is not
  // offered as a group.
  for (int g = 0; g < 2; ++g) {
    see_all();
    child("grouped_bulk")->click();
    child("grouped_next")->click();
  }
  ASSERT_EQ(window_->current(), nullptr);
  // Confirms that the two views differ: the review still has this finding open.
  ASSERT_EQ(state(5), PersonState::UNRESOLVED);
  EXPECT_EQ(child<QLabel>("grouped_heading")->text(),
            QStringLiteral("Individual PERSON review still required"));
  EXPECT_TRUE(has_label("Page 2 | individual_review | UNRESOLVED"));
  EXPECT_TRUE(has_label("Page 3 | non_rendering_or_invalid_page | UNRESOLVED"));
  EXPECT_EQ(notice(), QString(kSummaryPrefix) +
                          "2/2. Remaining individual PERSON reviews: 2. "
                          "Total unresolved PERSON occurrences: 2.");
  child("completion_open_5")->click();
  ASSERT_EQ(views_.size(), 1u);
  // Both the page and the finding are passed on: "Page 2" is page 1, counted from 0.
  EXPECT_EQ(views_[0], (std::pair<int, std::optional<std::size_t>>{1, 5}));
  EXPECT_TRUE(view_saw_hidden_);
}

// Every way of closing empties the page cache, ends the poll and gives the
// input back to the parent, whose button the dialog blocked while open.
TEST_F(GroupedReviewWindowTest, ClosingEmptiesTheCacheAndReturnsTheInputToTheParent) {
  const std::vector<std::pair<const char*, std::function<void(GroupedReviewWindow*)>>> ways = {
      {"Close button",
       [](GroupedReviewWindow* w) {
         QTest::mouseClick(w->findChild<QPushButton*>("grouped_close"), Qt::LeftButton);
       }},
      {"Escape", [](GroupedReviewWindow* w) { QTest::keyClick(w, Qt::Key_Escape); }},
      {"close box", [](GroupedReviewWindow* w) { w->close(); }},
  };
  auto* parent_button = new QPushButton(QStringLiteral("Σελίδα"), parent_.get());
  parent_button->show();
  int parent_clicks = 0;
  QObject::connect(parent_button, &QPushButton::clicked, [&] { ++parent_clicks; });
  // Through the parent's window, as the platform delivers a click, so that
  // the modality applies.
  const auto click_parent = [&] {
    QTest::mouseClick(parent_->windowHandle(), Qt::LeftButton, {},
                      parent_button->mapTo(parent_.get(), parent_button->rect().center()));
  };
  // The click is sent to the native window, so that window has to be on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(parent_.get()));
  click_parent();
  // A control: it proves that the click reaches the button, so a count of 0 later can only come
  // from the open dialog blocking it.
  ASSERT_EQ(parent_clicks, 1) << "the parent's button takes a click";
  parent_clicks = 0;
  for (const auto& [way, close] : ways) {
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    // The first group has occurrences on two pages, 0 and 2 on one and 3 on the other, so two
    // pages are cached.
    EXPECT_EQ(window_->page_cache().size(), 2u) << way;
    click_parent();
    EXPECT_EQ(parent_clicks, 0) << way;
    close(window_);
    // The pointer is still set, so the checks below can look at the closed window. They show that
    // the cache and the poll end with the closing and not only with the deletion.
    ASSERT_TRUE(window_) << way << ": deleted by the event loop, not at once";
    EXPECT_FALSE(window_->isVisible()) << way;
    EXPECT_EQ(window_->page_cache().size(), 0u) << way;
    EXPECT_FALSE(window_->polling()) << way;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << way;
    click_parent();
    EXPECT_EQ(parent_clicks, 1) << way;
    parent_clicks = 0;
    // Carries out the scheduled deletion now, so the next round starts without a window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window_) << way;
  }
  // Closing the window in any of these ways neither decides anything nor opens a page.
  EXPECT_EQ(changed_, 0);
  EXPECT_TRUE(views_.empty());
}

// On a laptop screen the window is no larger than the screen allows and, at
// that size and at its minimum, every text and button of it is whole (none
// behind the cards' scroll bar).
TEST_F(GroupedReviewWindowTest, NothingIsClippedOnALaptopScreen) {
  for (const gui_test::LaptopScreen& screen : gui_test::kLaptopScreens) {
    // A new window for each screen, so that the size left by one check does not affect the next.
    open();
    gui_test::expect_whole_on_screen(*window_, window_->size(), screen,
                                     QStringLiteral("grouped_review_"));
    window_->close();
    // The old window has to be deleted before open() stores the next one in window_; otherwise
    // TearDown would know only the last.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
