// The program started as its own process: what it does with its arguments,
// the terms gate, its exit codes and its crash reports.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QtCore/qtestsupport_core.h>
#include <signal.h>

#include <algorithm>
#include <functional>

#include "base/platform.h"
#include "gui/application.h"
#include "gui/eula_dialog.h"
#include "gui/gui_test_support.h"
#include "support/log_entries.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;
using quorvel::fixtures::log_entries;
using quorvel::fixtures::read_file;
using quorvel::fixtures::write_file;

namespace {

struct ProcessResult {
  int exit_code = -1;
  bool normal_exit = false;
  std::string out;
  std::string err;
};

class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    std::optional<fs::path> self = platform::executable_path();
    ASSERT_TRUE(self.has_value());
    program_ = self->parent_path() / "QuorvelApp";
    ASSERT_TRUE(fs::is_regular_file(program_)) << "the program is built beside the tests";
  }

  fs::path appdata() const { return dir_.path() / "roaming"; }
  fs::path crash_log() const { return localappdata() / "QuorvelApp" / "crash.log"; }
  static std::string box_text(const fs::path& log) {
    return std::string(application::CRASH_BOX_PREFIX) + log.string();
  }
  fs::path localappdata() const { return dir_.path() / "local"; }

  // Variables set for the program on top of the test's folders; an absent
  // value removes the variable.
  using Environment = std::vector<std::pair<QString, std::optional<QString>>>;

  ProcessResult run(const fs::path& program, const QStringList& args,
                    const Environment& extra = {},
                    const std::function<void(QProcess&)>& while_running = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), QString::fromStdString(appdata().string()));
    env.insert(QStringLiteral("LOCALAPPDATA"), QString::fromStdString(localappdata().string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QUORVEL_CORPUS_WORKER"));
    for (const auto& [name, value] : extra) {
      if (value) {
        env.insert(name, *value);
      } else {
        env.remove(name);
      }
    }
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(program.string()), args);
    ProcessResult r;
    if (!p.waitForStarted()) {
      ADD_FAILURE() << "the program did not start";
      return r;
    }
    if (while_running) while_running(p);
    // A program that waits for a person (a dialog that nobody answers) is
    // stopped rather than left hanging.
    if (!p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
      ADD_FAILURE() << "the program did not end on its own";
    }
    r.exit_code = p.exitCode();
    r.normal_exit = p.exitStatus() == QProcess::NormalExit;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
  }

  TempDir dir_;
  fs::path program_;
};

}  // namespace

// With the terms on record the program opens its main window on the files
// and stays up until it is ended. Every argument is a path, even one that
// looks like an option of Qt's: given to Qt, "-platform <file>" would ask
// for a platform plugin of that name and end the start.
TEST_F(ProgramStart, WithTheTermsAcceptedTheWindowStaysUpOnItsFiles) {
  eula_dialog::record_eula_acceptance(appdata() / "QuorvelApp" / "eula_accepted.json");
  const QStringList args = {QStringLiteral("-platform"), QStringLiteral("/tmp/Έγγραφο με κενά.pdf"),
                            QStringLiteral("-reverse"), QStringLiteral("-style"),
                            QStringLiteral("x.pdf")};
  bool stayed_up = false;
  const ProcessResult r = run(program_, args, {}, [&](QProcess& p) {
    stayed_up = !p.waitForFinished(3000);
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  });
  EXPECT_TRUE(stayed_up) << r.err;
  EXPECT_FALSE(r.normal_exit) << "ended by the signal: " << r.err;
  EXPECT_FALSE(fs::exists(crash_log())) << read_file(crash_log());
  EXPECT_EQ(r.err.find(application::CRASH_BOX_PREFIX), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  // One record of the OCR set-up per start.
  const std::string log = read_file(localappdata() / "QuorvelApp" / "tesseract_config.log");
  EXPECT_EQ(log.rfind("[", 0), 0u) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("tesseract_cmd="), std::string::npos) << log;
}

// The window is built after the terms: a missing logo ends its construction,
// and so the start, in the main guard.
TEST_F(ProgramStart, MissingLogoFailsTheWindowAndEndsWithExitCodeOne) {
  eula_dialog::record_eula_acceptance(appdata() / "QuorvelApp" / "eula_accepted.json");
  const fs::path install = dir_.path() / "install";
  fs::create_directories(install / "assets");
  fs::copy_file(program_, install / "QuorvelApp");
  fs::permissions(install / "QuorvelApp", fs::perms::owner_all, fs::perm_options::add);
  fs::copy(program_.parent_path() / "resources", install / "resources",
           fs::copy_options::recursive);
  // The icon is there, the logo is not.
  fs::copy_file(program_.parent_path() / "assets" / "logo_multi.ico",
                install / "assets" / "logo_multi.ico");
  const ProcessResult r = run(install / "QuorvelApp", {QStringLiteral("/tmp/a.pdf")});
  EXPECT_TRUE(r.normal_exit) << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  const std::vector<std::string> entries = log_entries(read_file(crash_log()));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].find("] uncaught exception in main()\n"), std::string::npos) << entries[0];
  EXPECT_NE(entries[0].find("logo.png"), std::string::npos) << "the entry names the missing file";
  EXPECT_NE(r.err.find(box_text(crash_log())), std::string::npos) << r.err;
}

TEST_F(ProgramStart, MissingIconIsReportedFromMainAndEndsWithExitCodeOne) {
  // An installation with its resources but without its "assets" folder: the
  // terms dialog cannot brand its window.
  const fs::path install = dir_.path() / "install";
  fs::create_directories(install);
  fs::copy_file(program_, install / "QuorvelApp");
  fs::permissions(install / "QuorvelApp", fs::perms::owner_all, fs::perm_options::add);
  fs::copy(program_.parent_path() / "resources", install / "resources",
           fs::copy_options::recursive);
  const ProcessResult r = run(install / "QuorvelApp", {QStringLiteral("/tmp/a.pdf")});
  EXPECT_TRUE(r.normal_exit) << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_EQ(r.out, "") << "no file is taken further";
  EXPECT_FALSE(fs::exists(appdata() / "QuorvelApp" / "eula_accepted.json"));

  const std::vector<std::string> entries = log_entries(read_file(crash_log()));
  ASSERT_EQ(entries.size(), 1u);
  const std::string& e = entries[0];
  EXPECT_NE(e.find("] uncaught exception in main()\n"), std::string::npos) << e;
  EXPECT_NE(e.find("\nsys.argv=['" + (install / "QuorvelApp").string() + "', '/tmp/a.pdf']\n"),
            std::string::npos)
      << e;
  EXPECT_NE(e.find("\nsys.executable=" + fs::canonical(install / "QuorvelApp").string() + "\n"),
            std::string::npos)
      << e;
  EXPECT_NE(e.find("logo_multi.ico"), std::string::npos) << "the entry names the missing file";
  // The box names the log; with no screen to show it on, on standard error.
  EXPECT_NE(r.err.find(box_text(crash_log())), std::string::npos) << r.err;
}

// A missing platform plugin ends in Qt's fatal message while the program
// starts: a start-up failure, reported before Qt aborts.
TEST_F(ProgramStart, MissingPlatformPluginIsAStartupFailure) {
  struct Case {
    std::optional<QString> corpus_worker;
    int want_exit;
  };
  const Case cases[] = {
      {std::nullopt, 1},
      // Only exactly "1" is corpus-worker mode.
      {QStringLiteral(""), 1},
      {QStringLiteral("0"), 1},
      {QStringLiteral("true"), 1},
      {QStringLiteral("01"), 1},
      {QStringLiteral("1 "), 1},
      {QStringLiteral("1"), 70},
  };
  for (const Case& c : cases) {
    const std::string what = c.corpus_worker ? "\"" + c.corpus_worker->toStdString() + "\"" : "unset";
    fs::remove_all(localappdata());
    const ProcessResult r =
        run(program_, {QStringLiteral("/tmp/a.pdf")},
            {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform")},
             {QStringLiteral("QUORVEL_CORPUS_WORKER"), c.corpus_worker}});
    EXPECT_TRUE(r.normal_exit) << what << ": " << r.err;
    EXPECT_EQ(r.exit_code, c.want_exit) << what << ": " << r.err;
    EXPECT_EQ(r.out, "") << what;
    if (c.want_exit == 70) {
      EXPECT_FALSE(fs::exists(crash_log())) << what;
      EXPECT_EQ(r.err.find(application::CRASH_BOX_PREFIX), std::string::npos) << r.err;
      continue;
    }
    const std::vector<std::string> entries = log_entries(read_file(crash_log()));
    ASSERT_EQ(entries.size(), 1u) << what;
    EXPECT_NE(entries[0].find("] startup import failure\n"), std::string::npos) << entries[0];
    EXPECT_NE(entries[0].find("\nqFatal: "), std::string::npos) << entries[0];
    EXPECT_NE(r.err.find(box_text(crash_log())), std::string::npos) << what << ": " << r.err;
    // Qt's other messages still reach its own handler.
    EXPECT_NE(r.err.find("no-such-platform"), std::string::npos) << what << ": " << r.err;
  }
}

TEST_F(ProgramStart, LogFolderThatCannotBeMadeStillNamesThePathInTheBox) {
  write_file(localappdata(), "a file where the folder should be");
  const ProcessResult r =
      run(program_, {QStringLiteral("/tmp/a.pdf")},
          {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform")}});
  EXPECT_TRUE(r.normal_exit) << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find(box_text(crash_log())), std::string::npos) << r.err;
  EXPECT_EQ(read_file(localappdata()), "a file where the folder should be");
}

// A keyboard interrupt ends the program the platform's way, without an entry.
TEST_F(ProgramStart, InterruptWritesNoEntry) {
  // The terms are not yet accepted, so the program waits in the terms dialog;
  // its record of the OCR set-up, written just before, says it got there.
  const fs::path ocr_log = localappdata() / "QuorvelApp" / "tesseract_config.log";
  const ProcessResult r = run(program_, {QStringLiteral("/tmp/a.pdf")}, {}, [&](QProcess& p) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(ocr_log); }, 60000));
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
  });
  EXPECT_FALSE(r.normal_exit) << "ended by the signal: " << r.err;
  EXPECT_FALSE(fs::exists(crash_log()));
  EXPECT_EQ(r.err.find(application::CRASH_BOX_PREFIX), std::string::npos) << r.err;
}
