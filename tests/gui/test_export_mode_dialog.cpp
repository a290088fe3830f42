/*
 * Tests the modal dialog that asks how to export and gives back a mode name, or no value when it
 * ends without a choice. The call blocks while the dialog is open, so the checks run in a callback
 * on the open dialog, and that callback must also bring it to an end. Values needed afterwards are
 * carried out through captured variables or the return value. The tests cover the look of the
 * dialog, each way of ending it, keys that must not choose, and windows that disappear while it
 * waits.
 */
#include "gui/export_mode_dialog.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "export/export_mode.h"
#include "gui/gui_test_support.h"

using namespace quorvel;
using namespace quorvel::gui_test;

namespace {

const QString kQuickDescription = QStringLiteral(
    "Εξαγωγή χωρίς την πρόσθετη επαλήθευση αρχείου.\n"
    "Η ανάλυση και οι βασικοί έλεγχοι εφαρμογής των αποκρύψεων παραμένουν ενεργοί.");
const QString kFullDescription = QStringLiteral(
    "Μετά την εξαγωγή, το QUORVEL επαληθεύει το αρχείο για πιθανά υπολειπόμενα στοιχεία. "
    "Η διαδικασία διαρκεί περισσότερο.");

class ExportModeTest : public ParentWindowTest {
 protected:
  // choose_export_mode over the main window, with `act` run on the dialog.
  std::optional<std::string> choose(std::function<void(QWidget*)> act) {
    // The watcher has to be in place before the next line, which does not return until the dialog
    // is gone.
    auto ran = when_shown(named("export_mode_dialog"), std::move(act));
    std::optional<std::string> got = export_mode::choose_export_mode(&window_);
    // Without this, a callback that did not run would take its checks with it unnoticed.
    EXPECT_TRUE(*ran);
    return got;
  }
};

}  // namespace

TEST(ExportModes, AreTheTwoModeNames) {
  EXPECT_STREQ(export_mode::QUICK, "quick");
  EXPECT_STREQ(export_mode::FULL, "full");
}

TEST_F(ExportModeTest, TitleSizesTextsAndColours) {
  auto got = choose([](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Τρόπος εξαγωγής"));
    // A widget whose window() is itself is a top-level window, so the dialog's parent may not be
    // some inner widget.
    EXPECT_EQ(d->parentWidget(), d->parentWidget()->window()) << "owned by a window";
    EXPECT_TRUE(d->isWindow());
    EXPECT_EQ(d->size(), QSize(650, 490));
    EXPECT_EQ(d->minimumSize(), QSize(610, 470));
    EXPECT_NE(d->findChild<QWidget*>(QStringLiteral("brandHeader")), nullptr);

    QLabel* heading = label(d, "mode_heading");
    EXPECT_EQ(heading->text(), QStringLiteral("Τρόπος εξαγωγής"));
    EXPECT_TRUE(heading->font().bold());
    EXPECT_EQ(heading->font().pixelSize(), 21);

    // One row per button. A null description or mode means the button has none, and the checks for
    // it are skipped; the cancel row uses both.
    struct Expect {
      const char* button;
      const char* description;
      QString title;
      QString text;
      const char* role;
      const char* fill;
      const char* mode;
    };
    const Expect expects[] = {
        {"quick_button", "quick_description", QStringLiteral("Γρήγορη εξαγωγή"), kQuickDescription,
         "primary", theme::PRIMARY, export_mode::QUICK},
        {"full_button", "full_description", QStringLiteral("Εξαγωγή με επαλήθευση αρχείου"),
         kFullDescription, "secondary", theme::CARD_ALT_BG, export_mode::FULL},
        {"mode_cancel_button", nullptr, QStringLiteral("Ακύρωση"), QString(), "secondary",
         theme::CARD_ALT_BG, nullptr},
    };
    for (const Expect& e : expects) {
      SCOPED_TRACE(e.button);
      QPushButton* b = button(d, e.button);
      EXPECT_EQ(b->text(), e.title);
      EXPECT_EQ(b->property("buttonRole").toString(), QLatin1String(e.role));
      EXPECT_EQ(pixel(b, 4, b->height() / 2), QColor(e.fill)) << "drawn in its role's fill";
      if (e.mode != nullptr) {
        EXPECT_EQ(b->property("exportMode").toString(), QLatin1String(e.mode));
        EXPECT_EQ(b->height(), 38);
        auto* card = qobject_cast<QFrame*>(b->parentWidget());
        ASSERT_NE(card, nullptr);
        // 32 is the 16 of margin on the left and right of the card; the left one is checked by
        // itself for the description below.
        EXPECT_EQ(b->width(), card->contentsRect().width() - 32) << "the button fills its card";
      }
      if (e.description != nullptr) {
        QLabel* text = label(d, e.description);
        EXPECT_EQ(text->text(), e.text);
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
        EXPECT_TRUE(text->wordWrap());
        EXPECT_EQ(text->palette().color(text->foregroundRole()), QColor(theme::TEXT_SECONDARY));
        auto* card = text->parentWidget();
        // A card with 600 inside gives min(550, 568) = 550, while one with 560 gives 528.
        EXPECT_EQ(text->width(), std::min(550, card->contentsRect().width() - 32))
            << "as wide as the card allows, up to the wrap width";
        EXPECT_EQ(text->mapTo(card, QPoint()).x(), card->contentsRect().x() + 16);
        // heightForWidth is the height the wrapped text needs at its actual width.
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "no line is cut off";
      }
    }
    // The cards stand in their order, the cancel button below them at the right.
    QPushButton* quick = button(d, "quick_button");
    QPushButton* full = button(d, "full_button");
    QPushButton* cancel = button(d, "mode_cancel_button");
    // The two buttons sit in different cards, so their own y values cannot be compared; mapTo puts
    // them all in dialog coordinates.
    EXPECT_LT(quick->mapTo(d, QPoint()).y(), full->mapTo(d, QPoint()).y());
    EXPECT_LT(full->mapTo(d, QPoint()).y(), cancel->mapTo(d, QPoint()).y());
    // At the opening width of 650 the right edge must be at 626.
    EXPECT_EQ(cancel->mapTo(d, QPoint(cancel->width(), 0)).x(), d->width() - 24);
    screenshot(d, QStringLiteral("export_mode_dialog"));

    // Smaller than the minimum is refused; wider keeps the 550 wrap.
    d->resize(500, 400);
    EXPECT_EQ(d->size(), QSize(610, 470));
    d->resize(1000, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(d->size(), QSize(1000, 600));
    EXPECT_LE(label(d, "full_description")->width(), 550);
    // Taller than one line of its font means that the text takes up more than one line.
    EXPECT_GT(label(d, "full_description")->height(),
              label(d, "full_description")->fontMetrics().height())
        << "the long description wraps";
    screenshot(d, QStringLiteral("export_mode_dialog_wide"));
    // Ends the call with no button pressed, which is why the result below is empty.
    d->close();
  });
  EXPECT_EQ(got, std::nullopt);
}

TEST_F(ExportModeTest, EveryWayOfEndingGivesItsChoice) {
  enum class Ending { quick, full, cancel, escape, close_box };
  struct Case {
    Ending how;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {Ending::quick, std::string(export_mode::QUICK)},
      {Ending::full, std::string(export_mode::FULL)},
      {Ending::cancel, std::nullopt},
      {Ending::escape, std::nullopt},
      {Ending::close_box, std::nullopt},
      // A second round: an earlier answer preselects nothing.
      {Ending::escape, std::nullopt},
      {Ending::full, std::string(export_mode::FULL)},
      {Ending::quick, std::string(export_mode::QUICK)},
  };
  // Becomes null when the widget is destroyed, so at the start of each later round it tells
  // whether the previous dialog is really gone.
  QPointer<QWidget> previous;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.how));
    auto got = choose([&c, &previous](QWidget* d) {
      EXPECT_TRUE(previous.isNull()) << "every call builds a new window and destroys it";
      previous = d;
      // Checked in every round, so a button still marked after an earlier choice would show up in
      // the second half of the table.
      for (QPushButton* b : d->findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isDown()) << b->objectName().toStdString();
      }
      EXPECT_EQ(d->focusWidget(), nullptr) << "nothing has the focus";
      switch (c.how) {
        case Ending::quick: QTest::mouseClick(button(d, "quick_button"), Qt::LeftButton); break;
        case Ending::full: QTest::mouseClick(button(d, "full_button"), Qt::LeftButton); break;
        case Ending::cancel:
          QTest::mouseClick(button(d, "mode_cancel_button"), Qt::LeftButton);
          break;
        case Ending::escape: QTest::keyClick(key_target(d), Qt::Key_Escape); break;
        case Ending::close_box: d->close(); break;
      }
    });
    EXPECT_EQ(got, c.want);
    QCoreApplication::processEvents();
  }
}

TEST_F(ExportModeTest, ReturnChoosesNothingWhereverItIsPressed) {
  bool still_open = false;
  auto got = choose([&still_open](QWidget* d) {
    // The dialog itself is a target too, because a QDialog handles Enter by clicking its default
    // button.
    std::vector<QWidget*> targets{d};
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
      // Push buttons in a QDialog are auto-default unless this is switched off, and Enter would
      // then click one of them.
      EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
      EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->objectName().toStdString();
      targets.push_back(b);
    }
    for (QWidget* target : targets) {
      QTest::keyClick(target, Qt::Key_Return);
      // The keypad key has its own key code, so it is tried separately from Return.
      QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    }
    QCoreApplication::processEvents();
    // Must be read before close(), after which the dialog is hidden whatever the keys did.
    still_open = d->isVisible();
    d->close();
  });
  EXPECT_TRUE(still_open);
  EXPECT_EQ(got, std::nullopt);
}

TEST_F(ExportModeTest, AModalDialogBeneathMayGoAwayWhileItWaits) {
  // The pointer clears itself when the dialog is deleted, which the check after the call relies
  // on.
  QPointer<QDialog> other = new QDialog(&window_);
  other->setObjectName(QStringLiteral("other_modal"));
  other->setWindowModality(Qt::ApplicationModal);
  other->show();
  QCoreApplication::processEvents();
  // The test means something only if the first dialog really is the modal one before the second
  // opens.
  ASSERT_EQ(QApplication::activeModalWidget(), other.data());

  auto got = choose([&other](QWidget* d) {
    EXPECT_EQ(QApplication::activeModalWidget(), d);
    other->close();
    // Removes the lower dialog while the upper one is still waiting for an answer. The upper one
    // must stay visible and still take a click.
    delete other.data();
    QCoreApplication::processEvents();
    EXPECT_TRUE(d->isVisible());
    QTest::mouseClick(button(d, "full_button"), Qt::LeftButton);
  });
  EXPECT_TRUE(other.isNull());
  EXPECT_EQ(got, std::optional<std::string>(export_mode::FULL));
  // Neither dialog may leave its modality behind, or the main window would stay blocked.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ExportModeTest, AnOwnerDeletedWhileItWaitsEndsWithoutAChoice) {
  auto* owner = new QMainWindow();
  owner->show();
  // Deleting the owner also destroys the dialog, its child, while choose_export_mode is still
  // waiting on it. The call must come back with no value and not use the destroyed dialog. The
  // owner is a plain heap object made for this test, because the fixture's own window must outlive
  // the test body.
  auto ran = when_shown(named("export_mode_dialog"), [owner](QWidget*) { delete owner; });
  EXPECT_EQ(export_mode::choose_export_mode(owner), std::nullopt);
  EXPECT_TRUE(*ran);
}
