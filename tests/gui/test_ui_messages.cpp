/*
 * Drives the message functions through real dialogs and checks their answers, layout, parent,
 * focus handling and error log entries. A message call returns only once its box is gone, so each
 * test first registers a callback with when_shown, which inspects and closes the box while the
 * call is still waiting. The value when_shown returns is checked afterwards, because expectations
 * inside a callback that never ran would prove nothing. Two kinds of box are told apart
 * throughout: the themed one by its object name messageDialog, the standard one by its type
 * QMessageBox.
 */
#include "gui/ui_messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <stdexcept>

#include "base/errors.h"
#include "base/platform.h"
#include "gui/gui_test_support.h"

using namespace quorvel;
using namespace quorvel::gui_test;
using ui_messages::MessageOptions;

namespace {

// The button endings fit only some kinds of box: okButton belongs to the notices, yesButton and
// noButton to the question. The others work on both.
enum class Ending { ok_button, yes_button, no_button, enter, enter_on_no, escape, close_box };

// Ends the dialog the way a user would, so the answer comes from the dialog's own handling of
// clicks, keys and closing.
void end_dialog(QWidget* dialog, Ending how) {
  // Buttons are found by object name, so the translated labels can change without touching this
  // helper.
  auto button = [dialog](const char* name) {
    auto* b = dialog->findChild<QPushButton*>(QLatin1String(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
  };
  switch (how) {
    case Ending::ok_button: button("okButton")->click(); break;
    case Ending::yes_button: button("yesButton")->click(); break;
    case Ending::no_button: button("noButton")->click(); break;
    case Ending::enter: press_key(key_target(dialog), Qt::Key_Return); break;
    // Moves the focus first to show that the focused button decides the answer, not a fixed
    // default. It also sends Key_Enter, the keypad key, where the plain enter case sends
    // Key_Return.
    case Ending::enter_on_no:
      button("noButton")->setFocus();
      press_key(key_target(dialog), Qt::Key_Enter);
      break;
    case Ending::escape: press_key(key_target(dialog), Qt::Key_Escape); break;
    case Ending::close_box: dialog->close(); break;
  }
}

// Gives each test a visible main window and options that name it as parent, the setup in which the
// themed dialog is expected.
class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    window_.resize(800, 600);
    window_.setObjectName(QStringLiteral("mainWindow"));
    window_.show();
    options_.parent = &window_;
  }
  // Members are initialised before SetUp() runs, and a QMainWindow cannot be built without an
  // application, so the comma expression calls app() first.
  std::unique_ptr<QMainWindow> owned_ = (app(), std::make_unique<QMainWindow>());
  // Must stay below owned_: members are initialised in the order of declaration, and this one
  // dereferences the pointer.
  QMainWindow& window_ = *owned_;
  MessageOptions options_;
};

}  // namespace

// Notices answer "ok" however they are closed. For the question only yes, or Enter while yes has
// the focus, gives true; Escape and the close box count as no.
TEST_F(MessagesTest, EveryWayOfClosingGivesTheStandardAnswer) {
  struct Case {
    const char* kind;
    Ending how;
    const char* want;  // "ok", "true" or "false"
  };
  const Case cases[] = {
      {"showinfo", Ending::ok_button, "ok"},    {"showinfo", Ending::enter, "ok"},
      {"showinfo", Ending::escape, "ok"},       {"showinfo", Ending::close_box, "ok"},
      {"showwarning", Ending::ok_button, "ok"}, {"showwarning", Ending::escape, "ok"},
      {"showerror", Ending::enter, "ok"},       {"showerror", Ending::close_box, "ok"},
      {"askyesno", Ending::yes_button, "true"}, {"askyesno", Ending::no_button, "false"},
      {"askyesno", Ending::enter, "true"},      {"askyesno", Ending::enter_on_no, "false"},
      {"askyesno", Ending::escape, "false"},    {"askyesno", Ending::close_box, "false"},
  };
  for (const Case& c : cases) {
    // A std::string makes the comparisons below compare the text; == on two const char pointers
    // would compare addresses.
    const std::string kind = c.kind;
    // Registered before the call, since the call below blocks until the dialog is closed.
    // Capturing c by reference is fine because the callback runs within the same loop pass.
    auto ran = when_shown(named("messageDialog"), [&c](QWidget* d) {
      EXPECT_EQ(d->property("messageKind").toString().toStdString(), c.kind);
      end_dialog(d, c.how);
    });
    // Stays empty if a row's kind matches none of the four names, so a misspelt kind fails the
    // final comparison.
    std::string got;
    const QString title = QStringLiteral("Τίτλος");
    const QString text = QStringLiteral("Μήνυμα");
    if (kind == "showinfo") got = ui_messages::showinfo(title, text, options_);
    if (kind == "showwarning") got = ui_messages::showwarning(title, text, options_);
    if (kind == "showerror") got = ui_messages::showerror(title, text, options_);
    if (kind == "askyesno") got = ui_messages::askyesno(title, text, options_) ? "true" : "false";
    EXPECT_TRUE(*ran) << c.kind;
    EXPECT_EQ(got, c.want) << c.kind << " ending " << static_cast<int>(c.how);
  }
}

TEST_F(MessagesTest, LayoutTitleHeadingAndButtons) {
  struct Case {
    const char* kind;
    // An absent title and an empty one are separate rows, and both must fall back to the program's
    // name.
    std::optional<QString> title;
    const char* heading_colour;
  };
  const Case cases[] = {
      {"showinfo", std::nullopt, theme::PRIMARY},
      {"showwarning", QString(), theme::WARNING},
      {"showerror", QStringLiteral("Σφάλμα εξαγωγής"), theme::DANGER},
      {"askyesno", QStringLiteral("Επιβεβαίωση"), theme::WARNING},
  };
  for (const Case& c : cases) {
    const QString want_title =
        c.title && !c.title->isEmpty() ? *c.title : QStringLiteral("Quorvel PDF");
    // Title, heading and buttons are checked while the dialog is open, because its widgets cannot
    // be relied on after the call has returned.
    auto ran = when_shown(named("messageDialog"), [&](QWidget* d) {
      EXPECT_EQ(d->windowTitle(), want_title);
      EXPECT_EQ(d->minimumSize(), QSize(480, 280));
      auto* heading = d->findChild<QLabel*>(QStringLiteral("messageHeading"));
      auto* text = d->findChild<QLabel*>(QStringLiteral("messageText"));
      EXPECT_NE(d->findChild<QWidget*>(QStringLiteral("brandHeader")), nullptr);
      if (heading != nullptr && text != nullptr) {
        EXPECT_EQ(heading->text(), want_title);
        // Asks the label which palette role it paints its text with, so the check follows the
        // colour really used.
        EXPECT_EQ(heading->palette().color(heading->foregroundRole()), QColor(c.heading_colour))
            << c.kind;
        EXPECT_TRUE(heading->font().bold());
        EXPECT_EQ(heading->font().pixelSize(), 19);
        EXPECT_EQ(text->text(), QString()) << "an absent message is an empty label";
        // With plain text, a message that contains markup characters, such as a file name with
        // angle brackets, is shown as it is written.
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
      }
      const bool question = std::string(c.kind) == "askyesno";
      auto* yes = d->findChild<QPushButton*>(QStringLiteral("yesButton"));
      auto* no = d->findChild<QPushButton*>(QStringLiteral("noButton"));
      auto* ok = d->findChild<QPushButton*>(QStringLiteral("okButton"));
      if (question) {
        ASSERT_TRUE(yes && no);
        EXPECT_EQ(yes->text(), QStringLiteral("Ναι"));
        EXPECT_EQ(no->text(), QStringLiteral("Όχι"));
        EXPECT_LT(yes->x(), no->x()) << "Ναι, then Όχι at the right end";
        EXPECT_EQ(no->property("buttonRole").toString(), QStringLiteral("secondary"));
        // The initial focus on yes is what makes a plain Enter answer true in the closing test.
        EXPECT_EQ(d->focusWidget(), yes);
      } else {
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        EXPECT_EQ(d->focusWidget(), ok);
      }
      screenshot(d, QStringLiteral("message_") + QLatin1String(c.kind));
      d->close();
    });
    const std::string kind = c.kind;
    if (kind == "showinfo") ui_messages::showinfo(c.title, std::nullopt, options_);
    if (kind == "showwarning") ui_messages::showwarning(c.title, std::nullopt, options_);
    if (kind == "showerror") ui_messages::showerror(c.title, std::nullopt, options_);
    if (kind == "askyesno") ui_messages::askyesno(c.title, std::nullopt, options_);
    EXPECT_TRUE(*ran) << c.kind;
  }
}

// Covers both directions of overflow: a text taller than the dialog must scroll, and a title wider
// than the dialog must wrap.
TEST_F(MessagesTest, LongMessageScrollsAndNarrowWrapStaysReadable) {
  QString text;
  for (int i = 0; i < 120; ++i) {
    text += QStringLiteral("Γραμμή %1: το αρχείο δεν εξήχθη πλήρως, ελέγξτε τη σελίδα.\n").arg(i);
  }
  // Ends the text without a line break, so the last row of the label is real text and not an empty
  // line.
  text += QStringLiteral("ΤΕΛΟΣ");
  auto ran = when_shown(named("messageDialog"), [](QWidget* d) {
    auto* body = d->findChild<QScrollArea*>(QStringLiteral("messageBody"));
    auto* label = d->findChild<QLabel*>(QStringLiteral("messageText"));
    ASSERT_TRUE(body && label);
    // Lets pending layout work finish. The scroll range read next depends on the final heights of
    // label and viewport.
    QCoreApplication::processEvents();
    QScrollBar* bar = body->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0) << "a message taller than the dialog can be scrolled";
    screenshot(d, QStringLiteral("message_long_top"));
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    // The end of the message is inside the visible part of the body.
    const QPoint bottom = label->mapTo(body->viewport(), QPoint(0, label->height() - 1));
    EXPECT_LE(bottom.y(), body->viewport()->height());
    auto* heading = d->findChild<QLabel*>(QStringLiteral("messageHeading"));
    EXPECT_LE(heading->width(), 510);
    // The heading is taller than one line of its own font, which can only come from wrapping or
    // padding; the width limit above is what forces the wrap.
    EXPECT_GT(heading->height(), heading->fontMetrics().height()) << "a long title wraps";
    screenshot(d, QStringLiteral("message_long"));
    // Shrinks to the minimum size that the layout test expects, the narrowest the text column can
    // get.
    d->resize(480, 280);
    QCoreApplication::processEvents();
    EXPECT_GE(label->width(), 200);
    d->close();
  });
  ui_messages::showinfo(QStringLiteral("Αποτελέσματα της εξαγωγής: ορισμένα αρχεία χρειάζονται "
                                       "έλεγχο πριν από την κοινοποίησή τους"),
                        text, options_);
  EXPECT_TRUE(*ran);
}

// A plain top-level widget marked as a window of the program carries the
// themed dialog.
TEST_F(MessagesTest, AMarkedPlainWindowCarriesTheThemedDialog) {
  QWidget marked;
  marked.setProperty(ui_messages::PROGRAM_WINDOW_PROPERTY, true);
  marked.show();
  // Stays null if the standard box appears instead, so the last check fails on a wrong route as
  // well as on a wrong parent.
  QWidget* parent_seen = nullptr;
  // Accepts either kind of box. If it waited for the themed one alone, a standard box would stay
  // open and the call would not return.
  auto ran = when_shown(
      [](QWidget* w) {
        return qobject_cast<QMessageBox*>(w) != nullptr ||
               w->objectName() == QLatin1String("messageDialog");
      },
      [&parent_seen](QWidget* w) {
        if (w->objectName() == QLatin1String("messageDialog")) parent_seen = w->parentWidget();
        w->close();
      });
  // The values are given in the order parent, icon, default button, detail; the fallback test
  // fills the same four.
  MessageOptions over{&marked, std::nullopt, std::nullopt, std::nullopt};
  ui_messages::showwarning(QStringLiteral("Προσοχή"), QStringLiteral("Κείμενο"), over);
  EXPECT_TRUE(*ran);
  EXPECT_EQ(parent_seen, &marked);
}

// Each row departs from the plain themed case in one respect, either an extra option or an
// unsuitable parent, so a failure names the condition that was missed.
TEST_F(MessagesTest, FallsBackToTheStandardBox) {
  // Owned by window_, which deletes it. The row checks that a widget inside a main window is not
  // taken for the window itself.
  QWidget* inner = new QWidget(&window_);  // a part of a window, not a window
  // Visible and top-level like the marked window in the test before, but without the property, so
  // it must not carry the themed dialog.
  QWidget plain;                           // a top-level that is no window of the program
  plain.show();
  struct Case {
    const char* what;
    MessageOptions options;
    bool question;
  };
  MessageOptions with_icon{&window_, QStringLiteral("error"), std::nullopt, std::nullopt};
  MessageOptions with_default{&window_, std::nullopt, QStringLiteral("no"), std::nullopt};
  MessageOptions with_detail{&window_, std::nullopt, std::nullopt, QStringLiteral("λεπτομέρειες")};
  MessageOptions in_frame{inner, std::nullopt, std::nullopt, std::nullopt};
  MessageOptions in_plain{&plain, std::nullopt, std::nullopt, std::nullopt};
  const Case cases[] = {
      {"icon", with_icon, false},
      {"default", with_default, true},
      {"detail", with_detail, false},
      {"frame parent", in_frame, false},
      {"plain window parent", in_plain, true},
  };
  for (const Case& c : cases) {
    // Set by the callback if the themed dialog turns up. That dialog is closed as well, so a wrong
    // route ends in a failed check and not in a hanging test.
    bool themed = false;
    auto ran = when_shown(
        [](QWidget* w) {
          return qobject_cast<QMessageBox*>(w) != nullptr ||
                 w->objectName() == QLatin1String("messageDialog");
        },
        [&themed, &c](QWidget* w) {
          themed = w->objectName() == QLatin1String("messageDialog");
          if (auto* box = qobject_cast<QMessageBox*>(w)) {
            if (c.options.detail) {
              EXPECT_EQ(box->informativeText(), *c.options.detail);
            }
            if (c.options.icon) {
              // The icon option "error" overrides the kind of call: this row goes through showinfo
              // and still has to show the critical icon.
              EXPECT_EQ(box->icon(), QMessageBox::Critical);
            }
            // Questions are answered with Yes even in the row whose default is "no", so true has
            // to come from the click and not from the default.
            QAbstractButton* b =
                c.question ? box->button(QMessageBox::Yes) : box->button(QMessageBox::Ok);
            ASSERT_NE(b, nullptr);
            b->click();
          } else {
            w->close();
          }
        });
    if (c.question) {
      EXPECT_TRUE(
          ui_messages::askyesno(QStringLiteral("Ερώτηση"), QStringLiteral("Συνέχεια;"), c.options))
          << c.what;
    } else {
      EXPECT_EQ(
          ui_messages::showinfo(QStringLiteral("Πληροφορία"), QStringLiteral("Κείμενο"), c.options),
          "ok")
          << c.what;
    }
    EXPECT_TRUE(*ran) << c.what;
    EXPECT_FALSE(themed) << c.what;
  }
}

// Uses plain TEST, because the MessagesTest fixture would show a main window and there would be a
// parent to find.
TEST(MessagesWithoutWindow, StandardBoxWhenNoWindowExists) {
  app();
  ASSERT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
              std::none_of(QApplication::topLevelWidgets().begin(),
                           QApplication::topLevelWidgets().end(),
                           [](QWidget* w) { return w->isVisible(); }));
  int windows_seen = 0;
  // Accepts any widget, so an unexpected kind of window is caught here and reported by its class
  // name.
  auto ran = when_shown([](QWidget*) { return true; },
                        [&windows_seen](QWidget* w) {
                          // Counts what is visible while the box is open. A total of 1 is the box
                          // itself, so no helper window was shown to serve as its parent.
                          for (QWidget* t : QApplication::topLevelWidgets())
                            windows_seen += t->isVisible() ? 1 : 0;
                          auto* box = qobject_cast<QMessageBox*>(w);
                          ASSERT_NE(box, nullptr) << w->metaObject()->className();
                          box->button(QMessageBox::No)->click();
                        });
  EXPECT_FALSE(ui_messages::askyesno(QStringLiteral("Ερώτηση"), QStringLiteral("Συνέχεια;")));
  EXPECT_TRUE(*ran);
  EXPECT_EQ(windows_seen, 1) << "no window other than the box itself";
}

// Passes no options at all, so the fixture's visible main window has to be found by the code and
// not handed to it.
TEST_F(MessagesTest, WithoutParentSitsOnTheMainWindow) {
  QWidget* seen_parent = nullptr;
  auto ran = when_shown(named("messageDialog"), [&seen_parent](QWidget* d) {
    seen_parent = d->parentWidget();
    d->close();
  });
  EXPECT_EQ(ui_messages::showwarning(QStringLiteral("Προσοχή")), "ok");
  EXPECT_TRUE(*ran);
  EXPECT_EQ(seen_parent, &window_);
}

TEST_F(MessagesTest, NestedDialogsReturnInOrderAndFocusComesBack) {
  // Becomes the central widget and so belongs to window_, which deletes it.
  auto* edit = new QLineEdit(&window_);
  window_.setCentralWidget(edit);
  window_.activateWindow();
  edit->setFocus();
  QCoreApplication::processEvents();
  // Remembered so that the end of the test can confirm the edit really had the focus before the
  // dialogs opened. Without that, its having the focus afterwards would not show that it was given
  // back.
  QWidget* focus_before = QApplication::focusWidget();

  // Starts as true, so the false expected at the end can only have been assigned by the inner
  // call.
  bool inner_answer = true;
  // Runs while the outer question is waiting, and the inner question then blocks inside this
  // callback. The inner one therefore has to return before the outer one can be answered.
  auto outer_ran = when_shown(named("messageDialog"), [&](QWidget* outer) {
    // A timer of the program opens a second dialog over the first one.
    MessageOptions over_outer;
    over_outer.parent = outer;
    auto inner_ran = when_shown(
        [outer](QWidget* w) {
          // Both dialogs carry the same object name, so the outer one has to be ruled out by its
          // address or the Escape could go to it.
          return w != outer && w->objectName() == QLatin1String("messageDialog");
        },
        [](QWidget* inner) { press_key(key_target(inner), Qt::Key_Escape); });
    inner_answer =
        ui_messages::askyesno(QStringLiteral("Δεύτερο"), QStringLiteral("Ερώτηση"), over_outer);
    EXPECT_TRUE(*inner_ran);
    // Ending the inner dialog must leave the outer one waiting, otherwise the click on yes below
    // would come too late to decide its answer.
    EXPECT_TRUE(outer->isVisible()) << "the first dialog is still open";
    outer->findChild<QPushButton*>(QStringLiteral("yesButton"))->click();
  });
  EXPECT_TRUE(ui_messages::askyesno(QStringLiteral("Πρώτο"), QStringLiteral("Ερώτηση"), options_));
  EXPECT_TRUE(*outer_ran);
  EXPECT_FALSE(inner_answer);
  // Lets focus changes that are still queued take effect before the focus is read.
  QCoreApplication::processEvents();
  ASSERT_EQ(focus_before, edit);
  // Checked at both levels: the window's own record of its focus widget, and the widget that has
  // the keyboard in the whole application.
  EXPECT_EQ(window_.focusWidget(), edit);
  EXPECT_EQ(QApplication::focusWidget(), edit);
}

// The focused widget is deleted while the dialog is open, so giving the focus back must notice
// that it is gone and not use a dangling pointer.
TEST_F(MessagesTest, FocusWidgetDestroyedMeanwhileIsSkipped) {
  auto* edit = new QLineEdit(&window_);
  window_.setCentralWidget(edit);
  edit->setFocus();
  auto ran = when_shown(named("messageDialog"), [edit](QWidget* d) {
    // Deleting a child widget takes it out of its parent, so the window does not delete it a
    // second time.
    delete edit;
    d->close();
  });
  EXPECT_EQ(ui_messages::showinfo(QStringLiteral("Τίτλος"), QStringLiteral("Κείμενο"), options_),
            "ok");
  EXPECT_TRUE(*ran);
}

// Deleting the parent also deletes the dialog, which is its child, while the call is still
// waiting. The call must still return, and with no answer given the result is false.
TEST_F(MessagesTest, ParentDestroyedWhileWaitingEndsWithInitialAnswer) {
  // Created on the heap because the callback deletes it; a local object would be destroyed twice.
  auto* parent = new QMainWindow();
  parent->show();
  MessageOptions opts;
  opts.parent = parent;
  auto ran = when_shown(named("messageDialog"), [parent](QWidget*) { delete parent; });
  EXPECT_FALSE(ui_messages::askyesno(QStringLiteral("Τίτλος"), QStringLiteral("Κείμενο"), opts));
  EXPECT_TRUE(*ran);
}

TEST_F(MessagesTest, EveryBoxThatReportsAFailureLeavesOneEntryInTheErrorLog) {
  TempDir dir;
  // The log path below lies under LOCALAPPDATA, so pointing the variable at the temporary folder
  // keeps the test's entries apart from a real log.
  EnvGuard env("LOCALAPPDATA", (dir.path() / "local").string());
  const std::filesystem::path log = dir.path() / "local" / "QuorvelApp" / "error.log";
  using Show = std::string (*)(const std::optional<QString>&, const std::optional<QString>&,
                               const MessageOptions&);
  struct Case {
    const char* what;
    Show show;
    // True makes the call from within a catch block, while the exception is still being handled.
    bool inside_catch;
    // Copied to options.logged, which says that the failure has an entry already and suppresses a
    // second one.
    bool already_logged;
    bool logged;  // one entry expected
  };
  // The rows spell out the rule: showerror is logged unless marked as logged already, showwarning
  // only while an exception is being handled, showinfo not at all.
  const Case cases[] = {
      {"error for a caught error", &ui_messages::showerror, true, false, true},
      {"warning for a caught error", &ui_messages::showwarning, true, false, true},
      {"notice inside a catch block", &ui_messages::showinfo, true, false, false},
      {"error with no error being handled", &ui_messages::showerror, false, false, true},
      {"warning with no error being handled", &ui_messages::showwarning, false, false, false},
      {"notice", &ui_messages::showinfo, false, false, false},
      {"error whose failure is logged already", &ui_messages::showerror, true, true, false},
      {"error logged already, no error handled", &ui_messages::showerror, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each row without a log, so one entry or a missing file speaks for this row alone.
    // Removing a file that does not exist is not an error.
    std::filesystem::remove(log);
    const auto closed = when_shown(
        [](QWidget* w) { return w->objectName() == QLatin1String("messageDialog"); },
        [](QWidget* w) { w->close(); });
    const QString title = QStringLiteral("Προβολή ευρημάτων");
    const QString message = QStringLiteral("Δεν ήταν δυνατό να ανοίξει.");
    MessageOptions options = options_;
    options.logged = c.already_logged;
    if (c.inside_catch) {
      // Throws and catches on the spot so that an exception is current during the call. It is not
      // passed along, so the box has to find it by itself.
      try {
        throw std::runtime_error("report beside the output is missing");
      } catch (const std::exception&) {
        c.show(title, message, options);
      }
    } else {
      c.show(title, message, options);
    }
    EXPECT_TRUE(*closed);
    if (!c.logged) {
      EXPECT_FALSE(std::filesystem::exists(log));
      continue;
    }
    const std::vector<std::string> entries = fixtures::log_entries(fixtures::read_file(log));
    // Stops here when the count is wrong, since the checks below index the first entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].find("] message box: Προβολή ευρημάτων"), std::string::npos) << entries[0];
    EXPECT_NE(entries[0].find("Δεν ήταν δυνατό να ανοίξει."), std::string::npos) << entries[0];
    // Compares two truth values: the exception's type and text must be in the entry when the box
    // was shown from the catch block, and must be missing otherwise.
    EXPECT_EQ(entries[0].find("std::runtime_error: report beside the output is missing") !=
                  std::string::npos,
              c.inside_catch)
        << entries[0];
  }
}

// A box whose message quotes a value of a document shows it, and the error
// log keeps the box's log text and the log form of the error being handled.
TEST_F(MessagesTest, AQuotedValueIsShownAndLoggedInItsLogForm) {
  TempDir dir;
  EnvGuard env("LOCALAPPDATA", (dir.path() / "local").string());
  const std::filesystem::path log = dir.path() / "local" / "QuorvelApp" / "error.log";
  // Carries two texts: what() quotes the number, while the QuotesDocumentText base holds a form
  // that gives only the label and page.
  struct QuotingError : std::runtime_error, QuotesDocumentText {
    QuotingError() : std::runtime_error("ΑΦΜ «123456789»"), QuotesDocumentText("ΑΦΜ, σελίδα 1") {}
  };
  QString shown;
  const auto closed = when_shown(
      [](QWidget* w) { return w->objectName() == QLatin1String("messageDialog"); },
      [&shown](QWidget* w) {
        if (auto* text = w->findChild<QLabel*>(QStringLiteral("messageText"))) shown = text->text();
        w->close();
      });
  MessageOptions options = options_;
  // Stands in for the displayed message in the log; it is the same sentence without the quoted
  // number.
  options.log_text = QStringLiteral("Χωρίς θέση: ΑΦΜ, σελίδα 1");
  try {
    throw QuotingError();
  } catch (const std::exception&) {
    ui_messages::showerror(QStringLiteral("Απαιτείται έλεγχος"),
                           QStringLiteral("Χωρίς θέση: ΑΦΜ, σελίδα 1: «123456789»"), options);
  }
  EXPECT_TRUE(*closed);
  // The user still sees the whole message, number included.
  EXPECT_EQ(shown, QStringLiteral("Χωρίς θέση: ΑΦΜ, σελίδα 1: «123456789»"));
  const std::vector<std::string> entries = fixtures::log_entries(fixtures::read_file(log));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].find("Χωρίς θέση: ΑΦΜ, σελίδα 1"), std::string::npos) << entries[0];
  EXPECT_NE(entries[0].find(": ΑΦΜ, σελίδα 1" + std::string(platform::kLineSeparator)),
            std::string::npos)
      << entries[0];
  // The number is in both the displayed message and the exception's what(), so its absence shows
  // that neither was written to the log as it stands.
  EXPECT_EQ(entries[0].find("123456789"), std::string::npos) << entries[0];
}

TEST_F(MessagesTest, ABoxOnTheStandardRouteIsLoggedToo) {
  // An option the themed dialog does not know sends the box to the
  // standard one; the entry is written all the same.
  TempDir dir;
  EnvGuard env("LOCALAPPDATA", (dir.path() / "local").string());
  const std::filesystem::path log = dir.path() / "local" / "QuorvelApp" / "error.log";
  // Matches the standard box only, so the flag checked below also proves which route was taken.
  const auto closed = when_shown(
      [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
      [](QWidget* w) { w->close(); });
  MessageOptions options = options_;
  options.detail = QStringLiteral("λεπτομέρειες");
  // Called with no exception being handled, so the entry comes from the box alone, as in the
  // matching row of the logging table.
  ui_messages::showerror(QStringLiteral("Σφάλμα"), QStringLiteral("Κάτι απέτυχε."), options);
  EXPECT_TRUE(*closed);
  const std::vector<std::string> entries = fixtures::log_entries(fixtures::read_file(log));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].find("] message box: Σφάλμα"), std::string::npos) << entries[0];
}
