// The program started as its own process: what it does with its arguments,
// the terms gate and its exit codes.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>

#include "base/platform.h"
#include "gui/eula_dialog.h"
#include "gui/gui_test_support.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;
using quorvel::fixtures::read_file;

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
  fs::path localappdata() const { return dir_.path() / "local"; }

  ProcessResult run(const fs::path& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), QString::fromStdString(appdata().string()));
    env.insert(QStringLiteral("LOCALAPPDATA"), QString::fromStdString(localappdata().string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(program.string()), args);
    ProcessResult r;
    if (!p.waitForStarted()) {
      ADD_FAILURE() << "the program did not start";
      return r;
    }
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

TEST_F(ProgramStart, EveryArgumentIsAPathEvenOneThatLooksLikeAQtOption) {
  eula_dialog::record_eula_acceptance(appdata() / "QuorvelApp" / "eula_accepted.json");
  const QStringList args = {QStringLiteral("-platform"), QStringLiteral("/tmp/Έγγραφο με κενά.pdf"),
                            QStringLiteral("-reverse"), QStringLiteral("-style"),
                            QStringLiteral("x.pdf")};
  const ProcessResult r = run(program_, args);
  EXPECT_TRUE(r.normal_exit) << r.err;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "-platform\n/tmp/Έγγραφο με κενά.pdf\n-reverse\n-style\nx.pdf\n");
  // One record of the OCR set-up per start.
  const std::string log = read_file(localappdata() / "QuorvelApp" / "tesseract_config.log");
  EXPECT_EQ(log.rfind("[", 0), 0u) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("tesseract_cmd="), std::string::npos) << log;
}

TEST_F(ProgramStart, MissingIconEndsTheStartWithExitCodeOne) {
  // An installation without its "assets" folder.
  const fs::path install = dir_.path() / "install";
  fs::create_directories(install);
  fs::copy_file(program_, install / "QuorvelApp");
  fs::permissions(install / "QuorvelApp", fs::perms::owner_all, fs::perm_options::add);
  const ProcessResult r = run(install / "QuorvelApp", {QStringLiteral("/tmp/a.pdf")});
  EXPECT_TRUE(r.normal_exit) << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("logo_multi.ico"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "") << "no file is taken further";
  EXPECT_FALSE(fs::exists(appdata() / "QuorvelApp" / "eula_accepted.json"));
}
