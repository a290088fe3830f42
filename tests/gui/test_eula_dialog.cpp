/*
 * Tests the terms of use from the acceptance record on disk, through loading the text and its
 * fallback, to the dialog that joins them. The fixture points APPDATA and LOCALAPPDATA into a
 * temporary folder, so a test starts with neither record nor error log. run_eula_dialog blocks
 * until the dialog ends; a test that expects the dialog therefore registers a callback with
 * when_shown first, and that callback must also end the dialog. The flag it returns is checked
 * afterwards, because otherwise checks inside a callback that did not run would go unnoticed.
 * Tests that move the package base folder put it back themselves.
 */
#include "gui/eula_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <fstream>
#include <regex>
#include <sstream>

#include "base/platform.h"
#include "gui/gui_test_support.h"
#include "gui/ui_messages.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;
using eula_dialog::EulaDialog;
using quorvel::fixtures::read_file;
using quorvel::fixtures::write_file;

namespace {

// A user whose settings and logs live in fresh folders.
class EulaTest : public ::testing::Test {
 protected:
  // The two folders are only named here, not created, so that a test can tell whether the code
  // under test made them.
  void SetUp() override {
    app();
    env_.set("APPDATA", (dir_.path() / "roaming").string());
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
  }
  // Spelled out by hand instead of asking eula_dialog, so that PathFollowsTheSettingsFolder
  // compares two independent answers.
  fs::path record() const { return dir_.path() / "roaming" / "QuorvelApp" / "eula_accepted.json"; }
  fs::path error_log() const { return dir_.path() / "local" / "QuorvelApp" / "error.log"; }

  // Members are destroyed in reverse order: env_ goes first, while the folder its variables point
  // into still exists.
  TempDir dir_;
  EnvGuard env_;
};

// Borrowed pointers into one dialog, valid only as long as that dialog lives.
struct Controls {
  QCheckBox* agree = nullptr;
  QPushButton* accept = nullptr;
  QPushButton* exit = nullptr;
  QPlainTextEdit* text = nullptr;
};

Controls controls(QWidget* d) {
  Controls c;
  c.agree = d->findChild<QCheckBox*>(QStringLiteral("agreeCheck"));
  c.accept = d->findChild<QPushButton*>(QStringLiteral("acceptButton"));
  c.exit = d->findChild<QPushButton*>(QStringLiteral("exitButton"));
  c.text = d->findChild<QPlainTextEdit*>(QStringLiteral("eulaText"));
  // ASSERT cannot be used in a function that returns a value, so a missing control is reported
  // here and still returned as null.
  EXPECT_TRUE(c.agree && c.accept && c.exit && c.text);
  return c;
}

}  // namespace

TEST_F(EulaTest, PathFollowsTheSettingsFolder) {
  EXPECT_EQ(eula_dialog::get_eula_accepted_path(), record());
  // Asking for the path must not create the folder.
  EXPECT_FALSE(fs::exists(record().parent_path()));
}

// The file must be valid UTF-8 and valid JSON with an object at the top level; then the value of
// "accepted" is judged by truthiness. False, null, zero and empty strings, lists or objects count
// as no; everything else listed counts as yes. So "no" is accepted because it is a non-empty
// string, and [0] because the list has one element, while a byte order mark or a stray \xFF byte
// turns a good record into a refusal.
TEST_F(EulaTest, ReaderRule) {
  struct Case {
    std::string content;
    bool accepted;
  };
  const Case cases[] = {
      {"{\"accepted\": true, \"accepted_at\": \"2026-01-02T03:04:05\"}", true},
      {"{\"accepted\": true}", true},
      {"{\"accepted\": 1}", true},
      {"{\"accepted\": -0.5}", true},
      {"{\"accepted\": \"no\"}", true},
      {"{\"accepted\": [0]}", true},
      {"{\"accepted\": {\"x\": 1}}", true},
      {"{\"accepted\": false}", false},
      {"{\"accepted\": null}", false},
      {"{\"accepted\": 0}", false},
      {"{\"accepted\": 0.0}", false},
      {"{\"accepted\": \"\"}", false},
      {"{\"accepted\": []}", false},
      {"{\"accepted\": {}}", false},
      {"{\"accepted_at\": \"2026-01-02T03:04:05\"}", false},
      {"[{\"accepted\": true}]", false},
      {"true", false},
      {"{\"accepted\": true", false},
      {"", false},
      {"\xEF\xBB\xBF{\"accepted\": true}", false},
      {"{\"accepted\": true, \"note\": \"\xFF\"}", false},
  };
  for (const Case& c : cases) {
    write_file(record(), c.content);
    // The default path and the explicit one must give the same answer.
    EXPECT_EQ(eula_dialog::is_eula_accepted(), c.accepted) << c.content;
    EXPECT_EQ(eula_dialog::is_eula_accepted(record()), c.accepted) << c.content;
  }
  fs::remove(record());
  EXPECT_FALSE(eula_dialog::is_eula_accepted());
  // The record path itself becomes a folder, which must read as not accepted and not raise an
  // error.
  fs::create_directories(record());
  EXPECT_FALSE(eula_dialog::is_eula_accepted()) << "a folder in its place";
}

TEST_F(EulaTest, RecordFormatAndReplacement) {
  env_.set("TZ", "UTC");
  // The C library takes up a changed TZ only after tzset; without both lines the expected hour
  // would depend on the machine.
  tzset();
  const std::string nl(platform::kLineSeparator);
  // 86400 * 365 seconds is the whole of 1970, which was not a leap year, and 3661 is one hour, one
  // minute and one second, hence 1971-01-01T01:01:01.
  EXPECT_EQ(eula_dialog::format_acceptance_record(86400 * 365 + 3661),
            "{" + nl + "  \"accepted\": true," + nl + "  \"accepted_at\": \"1971-01-01T01:01:01\"" +
                nl + "}");
  // The old record carries an extra key, so a write that merged instead of replacing would fail
  // the match below.
  write_file(record(), "{\"accepted\": false, \"extra\": \"κράτα με\"}");
  eula_dialog::record_eula_acceptance();
  const std::string text = read_file(record());
  const std::regex shape("\\{" + nl + "  \"accepted\": true," + nl +
                         "  \"accepted_at\": \"\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\"" + nl +
                         "\\}");
  // regex_match must cover the whole text, so even a line break after the closing brace would
  // fail.
  EXPECT_TRUE(std::regex_match(text, shape)) << text;
  EXPECT_TRUE(eula_dialog::is_eula_accepted());
  // An explicit path, with folders that do not exist yet.
  const fs::path other = dir_.path() / "a" / "b" / "record.json";
  eula_dialog::record_eula_acceptance(other);
  EXPECT_TRUE(eula_dialog::is_eula_accepted(other));
}

TEST_F(EulaTest, TermsTextAndItsFallback) {
  const QString text = eula_dialog::load_eula_text();
  EXPECT_TRUE(text.startsWith(QStringLiteral("ΟΡΟΙ ΧΡΗΣΗΣ"))) << text.left(40).toStdString();
  EXPECT_FALSE(text.contains(QChar('\r')));

  set_package_base_folder(dir_.path() / "install");
  // One line break of each kind: CR LF, a lone CR and a lone LF. Each must become a single \n, so
  // the CR LF pair must not turn into an empty line.
  write_file(dir_.path() / "install" / "resources" / "eula_el.txt", "α\r\nβ\rγ\nδ");
  EXPECT_EQ(eula_dialog::load_eula_text(), QStringLiteral("α\nβ\nγ\nδ"));

  const QString fallback =
      QStringLiteral("Δεν ήταν δυνατή η φόρτωση του κειμένου των Όρων Χρήσης (") +
      QString::fromStdString((dir_.path() / "install" / "resources" / "eula_el.txt").string()) +
      QStringLiteral("). Επικοινωνήστε με τον προμηθευτή του λογισμικού.");
  // The byte 0xFF cannot occur in UTF-8, so the file exists but cannot be decoded. The result must
  // be the same message as for a missing file, including the full path.
  write_file(dir_.path() / "install" / "resources" / "eula_el.txt", "\xFF\xFE bad");
  EXPECT_EQ(eula_dialog::load_eula_text(), fallback);
  fs::remove(dir_.path() / "install" / "resources" / "eula_el.txt");
  EXPECT_EQ(eula_dialog::load_eula_text(), fallback);
  // The fixture does not restore this folder. A failed EXPECT does not leave the test, so this
  // line is still reached after one.
  set_package_base_folder(fs::path(QUORVEL_SOURCE_DIR));
}

TEST_F(EulaTest, DialogLayoutAndCheckbox) {
  EulaDialog d;
  // show() returns at once, unlike run_eula_dialog, so the test body can work on the open dialog
  // directly.
  d.show();
  Controls c = controls(&d);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("QuorvelApp — Όροι Χρήσης"));
  EXPECT_EQ(d.minimumSize(), QSize(520, 440));
  EXPECT_EQ(d.size(), QSize(680, 640));
  EXPECT_FALSE(d.windowIcon().isNull());
  auto* heading = d.findChild<QLabel*>(QStringLiteral("eulaHeading"));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->text(), QStringLiteral("Όροι Χρήσης & Πολιτική Απορρήτου"));
  EXPECT_EQ(heading->palette().color(heading->foregroundRole()), QColor(theme::PRIMARY));
  EXPECT_EQ(c.agree->text(),
            QStringLiteral("Διάβασα και αποδέχομαι τους Όρους Χρήσης και την Πολιτική Απορρήτου"));
  EXPECT_EQ(c.exit->text(), QStringLiteral("Έξοδος"));
  EXPECT_EQ(c.accept->text(), QStringLiteral("Αποδοχή"));
  EXPECT_LT(c.exit->x(), c.accept->x());
  EXPECT_EQ(c.text->toPlainText(), eula_dialog::load_eula_text());

  // Ticking enables the accept button and unticking disables it, any number of times.
  EXPECT_FALSE(c.agree->isChecked());
  EXPECT_FALSE(c.accept->isEnabled());
  // Several rounds catch a handler that works only the first time or only in one direction.
  for (int i = 0; i < 3; ++i) {
    c.agree->click();
    EXPECT_TRUE(c.accept->isEnabled());
    // Reads the painted colour, so the enabled state must be visible and not merely set.
    EXPECT_EQ(pixel(c.accept, 12, c.accept->height() / 2), QColor(theme::PRIMARY));
    c.agree->click();
    EXPECT_FALSE(c.accept->isEnabled());
    EXPECT_EQ(pixel(c.accept, 12, c.accept->height() / 2), QColor(theme::DISABLED));
  }

  // The text is read-only: typing changes nothing.
  c.text->setFocus();
  press_key(c.text, Qt::Key_X);
  press_key(c.text, Qt::Key_Backspace);
  EXPECT_EQ(c.text->toPlainText(), eula_dialog::load_eula_text());
  EXPECT_TRUE(c.text->isReadOnly());
  EXPECT_EQ(c.text->wordWrapMode(), QTextOption::WordWrap);

  // Only the text box takes extra height.
  const int text_height = c.text->height();
  const int agree_y_from_bottom = d.height() - c.agree->y();
  d.resize(680, 840);
  QCoreApplication::processEvents();
  // The dialog grew from 640 to 840, and the text box must take all 200 of it; the check box keeps
  // its distance from the bottom edge.
  EXPECT_EQ(c.text->height(), text_height + 200);
  EXPECT_EQ(d.height() - c.agree->y(), agree_y_from_bottom);
  // The text takes extra width; the check box stays left and the buttons right.
  const int text_width = c.text->width();
  d.resize(880, 840);
  QCoreApplication::processEvents();
  // The width went from 680 to 880, and the same holds for the 200 gained here.
  EXPECT_EQ(c.text->width(), text_width + 200);
  EXPECT_EQ(c.agree->x(), 24);
  // mapTo gives the right edge in dialog coordinates, whatever widget holds the button; at a width
  // of 880 it must be 856.
  const QPoint accept_right = c.accept->mapTo(&d, QPoint(c.accept->width(), 0));
  EXPECT_EQ(accept_right.x(), d.width() - 24);
  // Qt raises a size below the minimum to the minimum, here 520 by 440.
  d.resize(100, 100);
  EXPECT_EQ(d.size(), QSize(520, 440));
  d.resize(680, 640);
  // The loop above left the box unticked; ticking it puts the enabled accept button in the
  // picture.
  c.agree->click();
  QCoreApplication::processEvents();
  screenshot(&d, QStringLiteral("eula_dialog"));
}

TEST_F(EulaTest, ExitCloseBoxAndEscapeWriteNothing) {
  enum class How { exit_button, close_box, escape };
  for (How how : {How::exit_button, How::close_box, How::escape}) {
    auto ran = when_shown(named("eulaDialog"), [how](QWidget* d) {
      Controls c = controls(d);
      EXPECT_FALSE(c.accept->isEnabled());
      c.agree->click();  // ticking alone records nothing
      if (how == How::exit_button) c.exit->click();
      if (how == How::close_box) d->close();
      if (how == How::escape) press_key(key_target(d), Qt::Key_Escape);
    });
    EXPECT_FALSE(eula_dialog::run_eula_dialog()) << static_cast<int>(how);
    EXPECT_TRUE(*ran);
    // Checking the parent folder is stricter than checking the file: a refusal may not even
    // prepare a place for the record. It also means that the next round starts from the same empty
    // state.
    EXPECT_FALSE(fs::exists(record().parent_path())) << "neither folder nor file";
  }
}

TEST_F(EulaTest, EnterDoesNotAccept) {
  auto ran = when_shown(named("eulaDialog"), [](QWidget* d) {
    Controls c = controls(d);
    c.agree->click();
    // With the focus on the button, Enter would click it if it were an auto-default button, as
    // push buttons in a QDialog are unless told otherwise.
    c.accept->setFocus();
    press_key(key_target(d), Qt::Key_Return);
    EXPECT_TRUE(d->isVisible()) << "only a click or the space bar accepts";
    // The dialog is still open at this point, and run_eula_dialog returns only once it ends.
    c.exit->click();
  });
  EXPECT_FALSE(eula_dialog::run_eula_dialog());
  EXPECT_TRUE(*ran);
  EXPECT_FALSE(fs::exists(record()));
}

TEST_F(EulaTest, AcceptRecordsAndLaterStartsSkipTheDialog) {
  auto ran = when_shown(named("eulaDialog"), [](QWidget* d) {
    Controls c = controls(d);
    c.agree->click();
    c.accept->click();
  });
  EXPECT_TRUE(eula_dialog::run_eula_dialog());
  EXPECT_TRUE(*ran);
  EXPECT_TRUE(eula_dialog::is_eula_accepted());

  // On record: no window at all.
  bool shown = false;
  // Matches every QDialog and not just the terms dialog, so an unexpected message box is noticed
  // too. Closing it keeps the call below from waiting without end.
  auto guard = when_shown([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
                          [&shown](QWidget* w) {
                            shown = true;
                            w->close();
                          });
  EXPECT_TRUE(eula_dialog::run_eula_dialog());
  QCoreApplication::processEvents();
  EXPECT_FALSE(shown);
  *guard = true;
  // This watcher is expected to find nothing, so it has to be ended by hand. Left running, it
  // would match the dialog opened in the next step and close it before that step's own callback
  // could act.
  for (QTimer* t : app().findChildren<QTimer*>()) t->stop();

  // A damaged record brings the dialog back.
  write_file(record(), "{\"accepted\": 0}");
  auto again = when_shown(named("eulaDialog"), [](QWidget* d) { controls(d).exit->click(); });
  EXPECT_FALSE(eula_dialog::run_eula_dialog());
  EXPECT_TRUE(*again);
}

TEST_F(EulaTest, FailedWriteIsShownLoggedAndTheDialogStaysOpen) {
  // A file where the settings folder should be: the record cannot be written.
  write_file(dir_.path() / "roaming" / "QuorvelApp", "not a folder");
  QString error_title;
  QString error_text;
  bool still_open = false;
  bool accept_enabled = false;
  // Two dialogs are nested here. The accept click opens the error box and does not return until
  // that box is closed, so the inner watcher has to be registered before the click; what follows
  // the click then sees the terms dialog after the failure.
  auto ran = when_shown(named("eulaDialog"), [&](QWidget* d) {
    Controls c = controls(d);
    c.agree->click();
    auto error_seen = when_shown(named("messageDialog"), [&](QWidget* m) {
      EXPECT_EQ(m->property("messageKind").toString(), QStringLiteral("showerror"));
      error_title = m->windowTitle();
      error_text = m->findChild<QLabel*>(QStringLiteral("messageText"))->text();
      press_key(key_target(m), Qt::Key_Return);
    });
    c.accept->click();
    EXPECT_TRUE(*error_seen);
    // Read inside the callback, because after the exit click the dialog is no longer visible in
    // any case.
    still_open = d->isVisible();
    // The tick is kept as well, so the user can press accept again without repeating it.
    accept_enabled = c.accept->isEnabled() && c.agree->isChecked();
    // The cast relies on the name match above: the widget called eulaDialog is the EulaDialog that
    // run_eula_dialog built.
    EXPECT_FALSE(static_cast<EulaDialog*>(d)->terms_accepted());
    c.exit->click();
  });
  EXPECT_FALSE(eula_dialog::run_eula_dialog());
  EXPECT_TRUE(*ran);
  EXPECT_TRUE(still_open);
  EXPECT_TRUE(accept_enabled);
  EXPECT_EQ(error_title, QStringLiteral("QuorvelApp — Όροι Χρήσης"));
  EXPECT_TRUE(error_text.startsWith(QStringLiteral("Δεν ήταν δυνατή η αποθήκευση")))
      << error_text.toStdString();
  const std::string log = read_file(error_log());
  const std::string nl(platform::kLineSeparator);
  // rfind with start position 0 can match only at the beginning, so a result of 0 means the log
  // starts with a line break, a rule of 60 equals signs and an opening bracket.
  EXPECT_EQ(log.rfind(nl + std::string(60, '=') + nl + "[", 0), 0u) << log;
  EXPECT_NE(log.find("Terms acceptance could not be recorded"), std::string::npos) << log;
}

TEST_F(EulaTest, MissingTermsTextShowsFallbackAndCanBeAccepted) {
  set_package_base_folder(dir_.path() / "install");
  fs::create_directories(dir_.path() / "install");
  // The assets are copied but the resources folder is not, so the window icon loads and only the
  // terms text is missing.
  fs::copy(fs::path(QUORVEL_SOURCE_DIR) / "assets", dir_.path() / "install" / "assets");
  QString shown;
  auto ran = when_shown(named("eulaDialog"), [&shown](QWidget* d) {
    Controls c = controls(d);
    shown = c.text->toPlainText();
    c.agree->click();
    c.accept->click();
  });
  // The result is held until the base folder is restored, so the checks come after the clean-up.
  const bool accepted = eula_dialog::run_eula_dialog();
  set_package_base_folder(fs::path(QUORVEL_SOURCE_DIR));
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(*ran);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Δεν ήταν δυνατή η φόρτωση"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("eula_el.txt")));
}

TEST_F(EulaTest, MissingIconReachesTheCaller) {
  set_package_base_folder(dir_.path() / "empty-install");
  // No callback is registered, because the error comes before a dialog is shown. It must not be
  // turned into a return value of false, which a caller would take for a refusal.
  EXPECT_THROW(eula_dialog::run_eula_dialog(), fs::filesystem_error);
  set_package_base_folder(fs::path(QUORVEL_SOURCE_DIR));
}
