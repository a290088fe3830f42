// scripts/run as a person types it: from any folder, on files named from
// that folder. The script is run from a copy of the repository's scripts in
// which installing and building do nothing and the program is a stand-in
// that writes down its working folder and the arguments it was given.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "gui/gui_test_support.h"

namespace fs = std::filesystem;
using namespace quorvel;
using quorvel::fixtures::read_file;
using quorvel::fixtures::write_file;

namespace {

void write_program(const fs::path& path, const std::string& text) {
  write_file(path, text);
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

class RunScript : public ::testing::Test {
 protected:
  void SetUp() override {
    repo_ = dir_.path() / "repo";
    fs::create_directories(repo_ / "scripts");
    fs::copy_file(fs::path(QUORVEL_SOURCE_DIR) / "scripts" / "run", repo_ / "scripts" / "run");
    fs::permissions(repo_ / "scripts" / "run", fs::perms::owner_all, fs::perm_options::add);
    write_program(repo_ / "scripts" / "install-deps", "#!/bin/sh\nexit 0\n");
    write_program(dir_.path() / "bin" / "cmake", "#!/bin/sh\nexit 0\n");
    // One line for the working folder, then one per argument.
    write_program(repo_ / "build-release" / "QuorvelApp",
                  "#!/bin/sh\npwd > \"$0.seen\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> "
                  "\"$0.seen\"; done\n");
  }

  // The lines the stand-in wrote: its working folder, then its arguments.
  std::vector<std::string> run_from(const fs::path& folder, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), QString::fromStdString((dir_.path() / "bin").string()) +
                                           QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(folder.string()));
    p.start(QString::fromStdString((repo_ / "scripts" / "run").string()), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<std::string> lines;
    std::string text = read_file(repo_ / "build-release" / "QuorvelApp.seen");
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      lines.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return lines;
  }

  fixtures::TempDir dir_;
  fs::path repo_;
};

}  // namespace

// A file named relative to the folder the command was typed in reaches the
// program as that same file, wherever the program then runs; an absolute
// name is left as it is.
TEST_F(RunScript, FilesAreNamedFromTheFolderTheCommandWasTypedIn) {
  const fs::path work = dir_.path() / "work";
  const fs::path other = dir_.path() / "other";
  struct Case {
    QString typed;
    fs::path file;
  };
  const Case cases[] = {
      {QStringLiteral("statement.pdf"), work / "statement.pdf"},
      {QStringLiteral("sub/Έγγραφο με κενά.pdf"), work / "sub" / "Έγγραφο με κενά.pdf"},
      {QStringLiteral("../other/b.pdf"), other / "b.pdf"},
      {QStringLiteral("-platform"), work / "-platform"},
      {QString::fromStdString((other / "abs.pdf").string()), other / "abs.pdf"},
  };
  QStringList args;
  for (const Case& c : cases) {
    write_file(c.file, "%PDF-1.4\n");
    args << c.typed;
  }
  // The repository holds files of the same names: the wrong folder would
  // find them.
  write_file(repo_ / "statement.pdf", "%PDF-1.4\n");

  const std::vector<std::string> seen = run_from(work, args);
  ASSERT_EQ(seen.size(), std::size(cases) + 1);
  const fs::path program_folder = seen[0];
  EXPECT_TRUE(fs::equivalent(program_folder, repo_)) << seen[0];
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const fs::path given = fs::u8path(seen[i + 1]);
    SCOPED_TRACE(cases[i].typed.toStdString());
    EXPECT_TRUE(given.is_absolute()) << given;
    const fs::path opened = program_folder / given;
    ASSERT_TRUE(fs::exists(opened)) << opened;
    EXPECT_TRUE(fs::equivalent(opened, cases[i].file)) << opened;
  }
}

// Without files the program starts with none, as before.
TEST_F(RunScript, NoFilesGiveNoArguments) {
  const std::vector<std::string> seen = run_from(dir_.path(), {});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(fs::equivalent(fs::path(seen[0]), repo_));
}
