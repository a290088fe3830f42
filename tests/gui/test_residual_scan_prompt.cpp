/*
 * Drives the prompt that asks whether to scan the finished document again, checking its look, the
 * answer given by each way out and the keys it must ignore. The fixture's open() builds the dialog
 * over the main window, keeps a guarded pointer to it and records its answers, so a test can
 * compare the recorded list with the dialog's own result(). button() looks through that pointer,
 * so open() has to run first. After a close, settle() has to run before the object can be expected
 * to be gone.
 */
#include "gui/residual_scan_prompt.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "gui/gui_test_support.h"

using namespace quorvel;
using namespace quorvel::gui_test;

namespace {

class ResidualScanPromptTest : public ParentWindowTest {
 protected:
  // A prompt over the main window, with its answers recorded.
  ResidualScanPromptDialog* open(int pages) {
    auto* dialog = new ResidualScanPromptDialog(&window_, pages);
    // A QPointer turns null by itself when the dialog is destroyed, which is how the tests see the
    // deletion.
    guard_ = dialog;
    // No receiver object is given, so the connection lasts as long as the dialog. The lambda
    // writes into the fixture, hence the close and settle() at the end of a test.
    QObject::connect(dialog, &ResidualScanPromptDialog::answered,
                     [this](bool run) { answers_.push_back(run); });
    return dialog;
  }

  QPushButton* button(const char* name) { return gui_test::button(guard_, name); }

  // Lets the deferred deletion of a closed prompt run.
  void settle() {
    // processEvents() leaves DeferredDelete events in the queue, so they are sent explicitly
    // first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }

  QPointer<ResidualScanPromptDialog> guard_;
  std::vector<bool> answers_;
};

TEST_F(ResidualScanPromptTest, ShowsAFixedModalQuestionOverItsOwner) {
  ResidualScanPromptDialog* dialog = open(15);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->objectName(), QStringLiteral("residual_scan_prompt"));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Επαλήθευση αρχείου"));
  EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(dialog->parentWidget(), &window_);
  EXPECT_EQ(QApplication::activeModalWidget(), dialog);
  // The result is true before a choice is made, which is why the close box later counts as a yes.
  EXPECT_TRUE(dialog->result());
  EXPECT_EQ(dialog->size(), QSize(480, 360));
  // Asking for 800x600 must leave 480x360 in place, since the minimum and maximum sizes are equal.
  dialog->resize(800, 600);
  EXPECT_EQ(dialog->size(), QSize(480, 360));
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());

  auto* text = dialog->findChild<QLabel*>(QStringLiteral("residual_scan_text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(),
            QStringLiteral(
                "Το πρόγραμμα μπορεί να ελέγξει το τελικό αρχείο σαρώνοντάς το ξανά (OCR), για να "
                "επιβεβαιώσει ότι κανένα ευαίσθητο στοιχείο δεν παρέμεινε ορατό μετά την "
                "απαλοιφή.\n\nΤο έγγραφό σας έχει 15 σελίδες — η επαλήθευση θα διαρκέσει αρκετά "
                "επιπλέον λεπτά, επειδή απαιτεί δεύτερη πλήρη σάρωση του εγγράφου.\n\nΤο αρχείο "
                "έχει ήδη δημιουργηθεί. Η πρόσθετη επαλήθευση δεν έχει ακόμη εκτελεστεί."));
  // Four digits show that the page count is written plainly, with no thousands separator.
  EXPECT_TRUE(ResidualScanPromptDialog::message(1234).contains(
      QStringLiteral("Το έγγραφό σας έχει 1234 σελίδες — ")));
  EXPECT_EQ(button("skip_scan_button")->text(), QStringLiteral("Παράλειψη"));
  EXPECT_EQ(button("run_scan_button")->text(), QStringLiteral("Επαλήθευση αρχείου"));
  // At least as wide as asked, and never narrower than the text.
  for (const auto& [name, width] : {std::pair{"skip_scan_button", 140}, {"run_scan_button", 160}}) {
    QPushButton* b = button(name);
    EXPECT_GE(b->width(), width) << name;
    EXPECT_GE(b->width(), b->sizeHint().width()) << name;
    EXPECT_LE(b->geometry().right(), dialog->width()) << name;
  }
  screenshot(dialog, QStringLiteral("residual_scan_prompt"));

  dialog->close();
  settle();
}

TEST_F(ResidualScanPromptTest, EachWayOutGivesItsAnswerAndClosesTheWindow) {
  struct Case {
    const char* name;
    std::function<void(ResidualScanPromptDialog*)> act;
    bool result;
  };
  const std::vector<Case> cases = {
      {"Παράλειψη",
       [this](ResidualScanPromptDialog*) {
         QTest::mouseClick(button("skip_scan_button"), Qt::LeftButton);
       },
       false},
      {"Επαλήθευση αρχείου",
       [this](ResidualScanPromptDialog*) {
         QTest::mouseClick(button("run_scan_button"), Qt::LeftButton);
       },
       true},
      {"the close box", [](ResidualScanPromptDialog* d) { d->close(); }, true},
  };
  for (const Case& c : cases) {
    answers_.clear();
    ResidualScanPromptDialog* dialog = open(20);
    // Starts as the opposite of the expected value, so the check also fails if finished is never
    // emitted.
    bool result_when_closed = !c.result;
    QObject::connect(dialog, &QDialog::finished,
                     [dialog, &result_when_closed](int) { result_when_closed = dialog->result(); });
    c.act(dialog);
    EXPECT_FALSE(dialog->isVisible()) << c.name;
    EXPECT_EQ(result_when_closed, c.result) << c.name;
    // Comparing the whole list also catches a second emission: {true, true} would not equal
    // {true}.
    EXPECT_EQ(answers_, std::vector<bool>{c.result}) << c.name;
    settle();
    EXPECT_TRUE(guard_.isNull()) << c.name << ": the closed window is destroyed";
  }
}

TEST_F(ResidualScanPromptTest, ReturnAndEscapeDoNothing) {
  ResidualScanPromptDialog* dialog = open(15);
  for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) {
    // The key is sent by two routes, to the target that key_target() picks and to the dialog
    // itself.
    press_key(key_target(dialog), key);
    QTest::keyClick(dialog, static_cast<Qt::Key>(key));
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible()) << key;
    EXPECT_TRUE(answers_.empty()) << key;
    EXPECT_TRUE(dialog->result()) << key;
  }
  // In a QDialog, Return presses a default or auto-default button, so both properties must be off.
  for (const char* name : {"skip_scan_button", "run_scan_button"}) {
    EXPECT_FALSE(button(name)->autoDefault()) << name;
    EXPECT_FALSE(button(name)->isDefault()) << name;
  }
  // After the ignored keys the prompt must still take a click, and give exactly one answer.
  QTest::mouseClick(button("skip_scan_button"), Qt::LeftButton);
  EXPECT_EQ(answers_, std::vector<bool>{false});
  settle();
}

}  // namespace
