// The program's steps after its start, run in this process.
#include "gui/program_entry.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "gui/eula_dialog.h"
#include "gui/gui_test_support.h"
#include "gui/quorvel_app.h"
#include "support/pdf_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;
using quorvel::fixtures::read_file;

namespace {

// Fixture that gives a test its own roaming and local folders inside dir_, so that a test decides
// by what it writes there whether the terms count as accepted.
class ProgramSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    env_.set("APPDATA", (dir_.path() / "roaming").string());
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
  }
  fs::path ocr_log() const {
    return dir_.path() / "local" / "QuorvelApp" / "tesseract_config.log";
  }

  // Declared before env_ and so destroyed after it: the folder outlives the guard of the variables
  // that name it.
  TempDir dir_;
  EnvGuard env_;
};

}  // namespace

// Both ways of ending before any file is worked on give exit code 0, after
// the OCR set-up has been recorded once.
TEST_F(ProgramSteps, UsageMessageAndDeclinedTermsEndWithZero) {
  struct Case {
    const char* what;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"no file", {}},
      {"terms declined", {"/tmp/a.pdf"}},
  };
  for (const Case& c : cases) {
    // The second case would otherwise find the log of the first, and the count of one line would
    // not speak for its own run.
    fs::remove_all(dir_.path() / "local");
    QString usage;
    // One watcher serves both cases: it takes whichever of the two dialogs comes up and leaves by
    // that dialog's own button.
    auto ran = when_shown(
        [](QWidget* w) {
          return qobject_cast<QMessageBox*>(w) != nullptr ||
                 w->objectName() == QLatin1String("eulaDialog");
        },
        [&usage](QWidget* w) {
          if (auto* box = qobject_cast<QMessageBox*>(w)) {
            usage = box->windowTitle() + QStringLiteral("|") + box->text();
            box->button(QMessageBox::Ok)->click();
          } else {
            w->findChild<QPushButton*>(QStringLiteral("exitButton"))->click();
          }
        });
    EXPECT_EQ(run_program(c.paths), 0) << c.what;
    EXPECT_TRUE(*ran) << c.what;
    if (c.paths.empty()) {
      EXPECT_EQ(usage, QStringLiteral(
                           "Quorvel PDF|Χρήση: επιλέξτε ένα ή περισσότερα αρχεία PDF και ξανατρέξτε."));
    } else {
      EXPECT_TRUE(usage.isEmpty()) << c.what;
    }
    const std::string log = read_file(ocr_log());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what << ": " << log;
    EXPECT_FALSE(fs::exists(dir_.path() / "roaming" / "QuorvelApp" / "eula_accepted.json"));
    // Neither way opens the main window.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      EXPECT_EQ(qobject_cast<QuorvelApp*>(w), nullptr) << c.what;
    }
  }
}

// With the terms on record, the files open in the main window, which runs
// until it is closed; a file that does not exist is refused with a warning
// that names it.
TEST_F(ProgramSteps, AcceptedTermsOpenTheMainWindowWithTheFiles) {
  // Written before the run, under the folder APPDATA now names; this is what keeps the terms
  // dialog from coming up.
  eula_dialog::record_eula_acceptance(dir_.path() / "roaming" / "QuorvelApp" / "eula_accepted.json");
  const fs::path pdf = quorvel::fixtures::greek_native_pdf(dir_.path() / "Μισθωτήριο Αθηνών.pdf");
  // Only the first path is a real file. The second is never created, so it has to be refused.
  const std::vector<std::string> paths = {pdf.string(), (dir_.path() / "δεν υπάρχει.pdf").string()};
  QString names, count, title;
  bool terms_shown = false;
  // Should the terms come up after all, they are closed so that the run can go on, and the flag
  // fails the test afterwards.
  auto terms = std::make_unique<EveryShown>(named("eulaDialog"), [&](QWidget* w) {
    terms_shown = true;
    w->close();
  });
  QStringList warnings;
  // Answers the warning and keeps its text; the closing step further down waits for that text.
  EveryShown boxes(named("messageDialog"), [&](QWidget* d) {
    warnings << d->findChild<QLabel*>(QStringLiteral("messageText"))->text();
    d->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
  });
  auto ran = when_shown(named("main_window"), [&](QWidget* w) {
    auto* window = qobject_cast<QuorvelApp*>(w);
    ASSERT_NE(window, nullptr);
    // The refused path is already missing from the inputs when the window is shown.
    EXPECT_EQ(window->input_paths, (std::vector<fs::path>{paths[0]}));
    title = w->windowTitle();
    names = w->findChild<QLabel*>(QStringLiteral("file_names"))->text();
    count = w->findChild<QLabel*>(QStringLiteral("file_count"))->text();
    screenshot(w, QStringLiteral("main_window_start"));
    // The window closes once its warning has been answered.
    QTimer::singleShot(0, w, [w, &warnings] {
      // qWaitFor keeps the event loop turning, for up to 5000 ms, so the warning can appear and be
      // answered inside this wait. The window as context object drops the call if it is destroyed
      // first.
      if (QTest::qWaitFor([&] { return !warnings.isEmpty(); }, 5000)) w->close();
    });
  });
  // Returns only once the window has been closed, so the strings gathered by the handlers are
  // complete from here on.
  EXPECT_EQ(run_program(paths), 0);
  EXPECT_TRUE(*ran);
  EXPECT_FALSE(terms_shown);
  EXPECT_EQ(title, QStringLiteral("Quorvel PDF"));
  EXPECT_EQ(names, QStringLiteral("Μισθωτήριο Αθηνών.pdf"));
  // Two paths were given, but the refused one is not counted.
  EXPECT_EQ(count, QStringLiteral("1 αρχείο  •  PDF"));
  // The whole list is compared, so a second warning would fail too. The text holds the full path,
  // not just the file name.
  EXPECT_EQ(warnings, QStringList{QStringLiteral("Δεν προστέθηκε το «") +
                                  QString::fromStdString(paths[1]) +
                                  QStringLiteral("»: το αρχείο δεν υπάρχει.")});
  // The window is gone with the run.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<QuorvelApp*>(w), nullptr);
  const std::string log = read_file(ocr_log());
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}
