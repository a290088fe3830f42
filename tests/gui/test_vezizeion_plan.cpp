/*
 * Checks the wording, the layout and the outcome of the plan confirmation, from the plain text
 * functions up to a change in the review's selection. The dialog tests arm a callback first and
 * then make the blocking call, because the callback is what inspects and closes the window; the
 * flag it leaves shows that it ran. The authorisation tests take a snapshot of the open
 * occurrences, pass it to authorize_document and compare person states, ticks and the stored
 * selection before and after. A snapshot describes one moment, so a selection changed after it was
 * taken leads to a refusal.
 */
#include "gui/vezizeion_plan.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "gui/gui_test_support.h"
#include "pdf/source_version.h"
#include "review/file_review.h"
#include "review/review_selection.h"
#include "support/occurrence_fixtures.h"
#include "support/review_fixtures.h"

using namespace quorvel;
using namespace quorvel::gui_test;
namespace fs = std::filesystem;

namespace {

// Written out by hand instead of taken from vezizeion_plan, so a letter changed there fails a
// test. The same title is expected on the dialog and on the error message of a refused plan.
const std::string kTitle = "Απόκρυψη όλων των REVIEW";
// Line breaks count too: a single one follows the first sentence, and blank lines separate the
// later paragraphs. The dialog must show this string unchanged in its supporting label.
const std::string kSupporting =
    std::string("Δεν επιβεβαιώνει ότι τα στοιχεία είναι πρόσωπα ή εταιρείες.") + "\n" +
    "Το QUORVEL θα αποκρύψει τις συγκεκριμένες εμφανίσεις REVIEW που έχουν εντοπιστεί στο "
    "τρέχον έγγραφο, σε όλες τις σελίδες." +
    "\n\n" +
    "Μπορεί να αποκρυφτούν και στοιχεία που δεν είναι πρόσωπα ή εταιρείες. Μπορείτε να "
    "απορρίψετε εξαιρέσεις πριν από την εξαγωγή." +
    "\n\n" + "Ο έλεγχος γεωμετρίας, η εξαγωγή και οι έλεγχοι ασφαλείας παραμένουν υποχρεωτικά.";

std::string utf8(const QString& s) { return s.toStdString(); }

class PlanDialogTest : public ParentWindowTest {};

}  // namespace

TEST(PlanTexts, AreTheProgramsOwnTextsToTheCharacter) {
  EXPECT_EQ(std::string(vezizeion_plan::TITLE), kTitle);
  EXPECT_EQ(std::string(vezizeion_plan::SUPPORTING_TEXT), kSupporting);
  EXPECT_EQ(std::string(vezizeion_plan::FAILED_MESSAGE),
            "Η έγκριση δεν εφαρμόστηκε. Ελέγξτε ξανά τη λίστα, την πηγή και τη γεωμετρία. "
            "Η εξαγωγή παραμένει υπό έλεγχο.");
  struct Case {
    std::size_t count;
    const char* want;
  };
  // The count is written in plain digits without grouping, so a million reads 1000000 and has no
  // separators.
  const Case cases[] = {
      {0, "Απόκρυψη όλων των REVIEW του εγγράφου (0)"},
      {1, "Απόκρυψη όλων των REVIEW του εγγράφου (1)"},
      {1234, "Απόκρυψη όλων των REVIEW του εγγράφου (1234)"},
      {1000000, "Απόκρυψη όλων των REVIEW του εγγράφου (1000000)"},
  };
  for (const Case& c : cases) EXPECT_EQ(vezizeion_plan::action_text(c.count), c.want);
}

TEST(PlanTexts, TheQuestionAgreesWithItsCount) {
  struct Case {
    std::size_t count;
    const char* want;
  };
  // Only exactly 1 takes the singular. 21 ends in 1 and is still plural, so the choice rests on
  // the whole number and not on its last digit; 0 is plural as well.
  const Case cases[] = {
      {1, "Έγκριση απόκρυψης 1 εμφάνισης REVIEW σε όλο το έγγραφο;"},
      {2, "Έγκριση απόκρυψης 2 εμφανίσεων REVIEW σε όλο το έγγραφο;"},
      {11, "Έγκριση απόκρυψης 11 εμφανίσεων REVIEW σε όλο το έγγραφο;"},
      {21, "Έγκριση απόκρυψης 21 εμφανίσεων REVIEW σε όλο το έγγραφο;"},
      {0, "Έγκριση απόκρυψης 0 εμφανίσεων REVIEW σε όλο το έγγραφο;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(vezizeion_plan::question_text(c.count), c.want);
  }
}

TEST_F(PlanDialogTest, AskingForOneOccurrenceUsesTheSingular) {
  // Has to be armed before confirm_document, which returns only once the dialog has ended; the
  // close() inside the callback ends it.
  auto ran = when_shown(named("plan_dialog"), [](QWidget* d) {
    EXPECT_EQ(utf8(label(d, "plan_question")->text()),
              "Έγκριση απόκρυψης 1 εμφάνισης REVIEW σε όλο το έγγραφο;");
    d->close();
  });
  EXPECT_FALSE(vezizeion_plan::confirm_document(&window_, 1));
  // The expectations in the callback count for nothing if no dialog appeared, so the flag is
  // checked as well.
  EXPECT_TRUE(*ran);
}

TEST_F(PlanDialogTest, ShowsTheQuestionAtItsFixedSize) {
  auto ran = when_shown(named("plan_dialog"), [](QWidget* d) {
    EXPECT_EQ(utf8(d->windowTitle()), kTitle);
    EXPECT_EQ(d->size(), QSize(620, 410));
    EXPECT_EQ(d->minimumSize(), QSize(620, 410));
    EXPECT_EQ(d->maximumSize(), QSize(620, 410));
    // Minimum and maximum are equal, so Qt clamps this request back to 620 by 410.
    d->resize(800, 600);
    EXPECT_EQ(d->size(), QSize(620, 410)) << "not resizable";
    EXPECT_NE(d->findChild<QWidget*>(QStringLiteral("brandHeader")), nullptr);

    QLabel* question = label(d, "plan_question");
    const std::string text = utf8(question->text());
    EXPECT_EQ(text, "Έγκριση απόκρυψης 3 εμφανίσεων REVIEW σε όλο το έγγραφο;");
    // back() on an empty string is undefined, so emptiness is ruled out first.
    ASSERT_FALSE(text.empty());
    // Both signs look alike on screen. U+037E takes two bytes in UTF-8, so the last byte would not
    // equal ';' if it were used.
    EXPECT_EQ(text.back(), ';') << "the ASCII semicolon, not U+037E";
    EXPECT_TRUE(question->font().bold());
    EXPECT_EQ(question->font().pixelSize(), theme::BODY_SIZE);
    // alignment() also carries vertical flags; the mask leaves just the horizontal part to
    // compare.
    EXPECT_EQ(question->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(label(d, "plan_supporting_text")->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    QLabel* supporting = label(d, "plan_supporting_text");
    EXPECT_EQ(utf8(supporting->text()), kSupporting);
    for (QLabel* l : {question, supporting}) {
      SCOPED_TRACE(utf8(l->objectName()));
      EXPECT_EQ(l->textFormat(), Qt::PlainText);
      EXPECT_TRUE(l->wordWrap());
      EXPECT_EQ(l->width(), 570);
      // A 570 pixel label in a 620 pixel dialog leaves 50, hence 25 on each side, with one pixel
      // allowed for rounding.
      EXPECT_NEAR(l->mapTo(d, QPoint()).x(), (620 - 570) / 2, 1) << "centred";
      // heightForWidth gives the height the wrapped text needs at this width; a lower label would
      // hide its last lines.
      EXPECT_GE(l->height(), l->heightForWidth(l->width())) << "no line is cut off";
    }

    QPushButton* accept = button(d, "plan_accept_button");
    QPushButton* cancel = button(d, "plan_cancel_button");
    EXPECT_EQ(utf8(accept->text()), "Απόκρυψη όλων");
    EXPECT_EQ(utf8(cancel->text()), "Ακύρωση");
    EXPECT_EQ(accept->property("buttonRole").toString(), QStringLiteral("primary"));
    EXPECT_EQ(cancel->property("buttonRole").toString(), QStringLiteral("secondary"));
    // Sampled near the left edge at half height, to read the button's fill and not its caption.
    EXPECT_EQ(pixel(accept, 4, accept->height() / 2), QColor(theme::PRIMARY));
    EXPECT_EQ(pixel(cancel, 4, cancel->height() / 2), QColor(theme::CARD_ALT_BG));
    const int left = accept->mapTo(d, QPoint()).x();
    // Distance from the right edge of the cancel button to the dialog's edge. It may differ from
    // the left margin by one pixel, since an odd remainder cannot be split evenly.
    const int right = d->width() - cancel->mapTo(d, QPoint(cancel->width(), 0)).x();
    EXPECT_LT(left, cancel->mapTo(d, QPoint()).x()) << "Απόκρυψη όλων, then Ακύρωση";
    EXPECT_LE(std::abs(left - right), 1) << "the row is centred";
    // Left edge of the cancel button minus right edge of the accept button, which is the gap
    // between them.
    EXPECT_EQ(cancel->mapTo(d, QPoint()).x() - accept->mapTo(d, QPoint(accept->width(), 0)).x(),
              16);
    EXPECT_LE(cancel->mapTo(d, QPoint(0, cancel->height())).y(), d->height())
        << "everything fits the fixed height";
    screenshot(d, QStringLiteral("plan_dialog"));
    d->close();
  });
  EXPECT_FALSE(vezizeion_plan::confirm_document(&window_, 3));
  EXPECT_TRUE(*ran);
}

TEST_F(PlanDialogTest, OnlyTheAcceptButtonConfirms) {
  enum class Ending { accept, cancel, escape, close_box, return_key };
  struct Case {
    Ending how;
    bool want;
  };
  // Accept comes first and again last, so a confirmation is also tried after several declined
  // dialogs.
  const Case cases[] = {
      {Ending::accept, true},     {Ending::cancel, false},     {Ending::escape, false},
      {Ending::close_box, false}, {Ending::return_key, false}, {Ending::accept, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.how));
    bool open_after_return = false;
    auto ran = when_shown(named("plan_dialog"), [&c, &open_after_return](QWidget* d) {
      for (QPushButton* b : d->findChildren<QPushButton*>()) {
        // With no default button and no focus on a button, a Return typed in the dialog has no
        // button to press.
        EXPECT_FALSE(b->isDefault());
        EXPECT_FALSE(b->autoDefault());
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
      }
      switch (c.how) {
        case Ending::accept:
          QTest::mouseClick(button(d, "plan_accept_button"), Qt::LeftButton);
          break;
        case Ending::cancel:
          QTest::mouseClick(button(d, "plan_cancel_button"), Qt::LeftButton);
          break;
        case Ending::escape: QTest::keyClick(key_target(d), Qt::Key_Escape); break;
        case Ending::close_box: d->close(); break;
        case Ending::return_key:
          // Return goes to the usual key target and then straight to each button, which keyboard
          // focus would never reach.
          QTest::keyClick(key_target(d), Qt::Key_Return);
          for (QPushButton* b : d->findChildren<QPushButton*>()) {
            QTest::keyClick(b, Qt::Key_Return);
          }
          // Lets a close that was merely queued take effect before visibility is read.
          QCoreApplication::processEvents();
          // The dialog is closed by hand right after this, so the false result alone would not
          // show that Return was ignored; this flag does.
          open_after_return = d->isVisible();
          d->close();
          break;
      }
    });
    EXPECT_EQ(vezizeion_plan::confirm_document(&window_, 7), c.want);
    EXPECT_TRUE(*ran);
    if (c.how == Ending::return_key) {
      EXPECT_TRUE(open_after_return) << "Return accepts nothing";
    }
  }
}

namespace {

// A generated one-page document with three REVIEW names and the review of
// their findings.
class AuthorizeDocumentTest : public PlanDialogTest {
 protected:
  void SetUp() override {
    PlanDialogTest::SetUp();
    const fs::path pdf =
        fixtures::text_runs_pdf(dir_ / "μισθωτήριο.pdf", std::vector<fixtures::TextRun>{
                                                             {72, 700, 12, "Μαρία Παπαδοπούλου"},
                                                             {72, 650, 12, "Γιώργος Νικολάου"},
                                                             {72, 600, 12, "Ελένη Δημητρίου"},
                                                         });
    // One version, computed from the file just written, goes to the findings and to the review, so
    // they all refer to the same source.
    const std::string v = document_version(pdf);
    // Text positions count upwards and finding boxes downwards: as the text goes 700, 650, 600,
    // the box tops go 80, 130, 180, so each pair adds up to 780.
    review_ = std::make_unique<FileReview>(fixtures::review_of(
        pdf,
        {fixtures::person_finding("Μαρία Παπαδοπούλου", 0, {72, 80, 200, 94}, v),
         fixtures::person_finding("Γιώργος Νικολάου", 0, {72, 130, 190, 144}, v),
         fixtures::person_finding("Ελένη Δημητρίου", 0, {72, 180, 185, 194}, v)},
        v));
  }

  FileReview& review() { return *review_; }
  // Taken anew from the current selection on each call, so its count drops from 3 to 0 once
  // everything is authorised.
  VezizeionPlanSnapshot snapshot() {
    return review_->selection->document_vezizeion_plan_snapshot(*review_);
  }
  // Keeps the order of the findings, so index 1 here is findings[1].
  std::vector<PersonState> states() {
    std::vector<PersonState> out;
    for (const auto& f : review_->findings)
      out.push_back(review_->selection->person_state(*review_, *f));
    return out;
  }

  // Members are destroyed in reverse order: the review goes first, then the directory with its
  // PDF, then the key.
  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  std::unique_ptr<FileReview> review_;
};

const std::vector<PersonState> kUnresolved(3, PersonState::UNRESOLVED);

// Counts every window of the program that appears while it lives; the plan
// dialog is answered with `plan_button`, error messages are recorded and
// closed.
struct Windows {
  // Must exist before authorize_document is called, since that call blocks on the windows answered
  // here. The error handler writes into this object through `this`, so the object has to stay
  // where it was built.
  explicit Windows(const char* plan_button)
      : plans(named("plan_dialog"),
              [plan_button](QWidget* d) {
                QTest::mouseClick(button(d, plan_button), Qt::LeftButton);
              }),
        errors(named("messageDialog"), [this](QWidget* d) {
          titles.push_back(utf8(d->windowTitle()));
          texts.push_back(utf8(label(d, "messageText")->text()));
          screenshot(d, QStringLiteral("plan_authorisation_refused"));
          QTest::mouseClick(button(d, "okButton"), Qt::LeftButton);
        }) {}
  EveryShown plans;
  EveryShown errors;
  std::vector<std::string> titles;
  std::vector<std::string> texts;
};

}  // namespace

TEST_F(AuthorizeDocumentTest, AnEmptySnapshotShowsNoWindow) {
  VezizeionPlanSnapshot empty = snapshot();
  empty.occurrences.clear();
  Windows windows("plan_accept_button");
  EXPECT_EQ(vezizeion_plan::authorize_document(&window_, review(), empty), 0);
  // A window that was only queued would appear now and be counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(windows.plans.count(), 0);
  EXPECT_EQ(windows.errors.count(), 0);
  EXPECT_EQ(states(), kUnresolved);
}

TEST_F(AuthorizeDocumentTest, DecliningChangesNothing) {
  const VezizeionPlanSnapshot plan = snapshot();
  ASSERT_EQ(plan.count(), 3u);
  // A copy by value, so later changes to the review's selection do not reach it.
  const ReviewSelection before = *review().selection;
  Windows windows("plan_cancel_button");
  EXPECT_EQ(vezizeion_plan::authorize_document(&window_, review(), plan), 0);
  EXPECT_EQ(windows.plans.count(), 1);
  EXPECT_EQ(windows.errors.count(), 0);
  EXPECT_EQ(states(), kUnresolved);
  EXPECT_TRUE(fixtures::same_selection(before, *review().selection));
  EXPECT_EQ(snapshot(), plan);
}

TEST_F(AuthorizeDocumentTest, AcceptingAuthorisesEveryOccurrence) {
  const VezizeionPlanSnapshot plan = snapshot();
  ASSERT_EQ(plan.count(), 3u);
  Windows windows("plan_accept_button");
  EXPECT_EQ(vezizeion_plan::authorize_document(&window_, review(), plan), 3);
  EXPECT_EQ(windows.plans.count(), 1);
  EXPECT_EQ(windows.errors.count(), 0);
  EXPECT_EQ(states(), std::vector<PersonState>(3, PersonState::AUTHORIZED_FOR_VEZIZEION));
  EXPECT_EQ(review().checked, std::vector<bool>(3, true));
  // The three occurrences form a single batch, not one batch each.
  ASSERT_EQ(review().selection->authorization_batches.size(), 1u);
  EXPECT_EQ(review().selection->authorization_batches[0].value("scope", ""), "document");
  EXPECT_EQ(snapshot().count(), 0u) << "nothing is left for the button";
}

TEST_F(AuthorizeDocumentTest, AStaleSnapshotIsRefusedAfterTheConfirmation) {
  const VezizeionPlanSnapshot stale = snapshot();
  ASSERT_EQ(stale.count(), 3u);
  // Dismissing one person after the snapshot makes it out of date, though it still holds three
  // occurrences. The question is therefore shown and accepted, and the refusal follows.
  review().selection->resolve_person(review(), *review().findings[1], PersonState::DISMISSED);
  // Copied after the dismissal, so the later comparison covers only what authorize_document does.
  const ReviewSelection before = *review().selection;
  Windows windows("plan_accept_button");
  EXPECT_EQ(vezizeion_plan::authorize_document(&window_, review(), stale), 0);
  EXPECT_EQ(windows.plans.count(), 1);
  ASSERT_EQ(windows.errors.count(), 1);
  EXPECT_EQ(windows.titles, std::vector<std::string>{kTitle});
  EXPECT_EQ(windows.texts,
            std::vector<std::string>{"Η έγκριση δεν εφαρμόστηκε. Ελέγξτε ξανά τη λίστα, την πηγή "
                                     "και τη γεωμετρία. Η εξαγωγή παραμένει υπό έλεγχο."});
  EXPECT_TRUE(fixtures::same_selection(before, *review().selection));
  // All or nothing: the first and third persons were still open, yet neither is authorised.
  EXPECT_EQ(states(), (std::vector<PersonState>{PersonState::UNRESOLVED, PersonState::DISMISSED,
                                                PersonState::UNRESOLVED}));
}
