// The program's steps after its start, run in this process.
#include "gui/program.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "gui/gui_test_support.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;
using quorvel::fixtures::read_file;

namespace {

// Fixture that points APPDATA and LOCALAPPDATA at a temporary folder of the test's own, so the log
// and the terms record that run_program leaves can be looked for there.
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

  // Members are destroyed in reverse order, so env_ goes before the folder its variables point
  // into.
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
    // Cleared per case, so the count of one line below belongs to this run alone.
    fs::remove_all(dir_.path() / "local");
    QString usage;
    // Armed before run_program, because the dialog has to be answered while that call is still
    // running.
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
      // An empty text shows that the terms dialog was met here and no message box.
      EXPECT_TRUE(usage.isEmpty()) << c.what;
    }
    const std::string log = read_file(ocr_log());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what << ": " << log;
    // Declining must leave no acceptance behind, or the next start would skip the terms.
    EXPECT_FALSE(fs::exists(dir_.path() / "roaming" / "QuorvelApp" / "eula_accepted.json"));
  }
}
