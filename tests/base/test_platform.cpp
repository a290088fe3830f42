/*
 * Exercises the platform layer on a POSIX system: per-user folders, arguments, thread names, file
 * replacement, temporary files, path text and output checks. Tests that touch the disk work inside
 * their own TempDir, then look at the real result through stat, directory listings or the bytes
 * read back. Failure tests check both the exception and what is left on disk, since old content
 * must survive and no temporary may remain. Environment variables, the working directory and
 * folder modes are shared state, so tests that change them use a guard or put them back by hand.
 */
#include "base/platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "base/errors.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

using quorvel::fixtures::EnvGuard;
using quorvel::fixtures::read_file;
using quorvel::fixtures::TempDir;

}  // namespace

// The order of choice is the Windows variable, then an absolute XDG value, then a folder under
// HOME. With APPDATA empty and XDG_CONFIG_HOME at /x/cfg the answer is /x/cfg; with rel/cfg it is
// /home/u/.config.
TEST(PlatformFolders, PerUserBasesFollowEnvironment) {
  struct Case {
    const char* appdata;
    const char* xdg_config;
    const char* localappdata;
    const char* xdg_state;
    const char* home;
    const char* want_config;
    const char* want_state;
  };
  const Case cases[] = {
      {"/w/roaming", "/x/cfg", "/w/local", "/x/state", "/home/u", "/w/roaming", "/w/local"},
      // Empty Windows variables count as unset.
      {"", "/x/cfg", "", "/x/state", "/home/u", "/x/cfg", "/x/state"},
      {nullptr, nullptr, nullptr, nullptr, "/home/u", "/home/u/.config", "/home/u/.local/state"},
      // Relative XDG values are ignored, as the base-directory rules say.
      {nullptr, "rel/cfg", nullptr, "rel/state", "/home/u", "/home/u/.config",
       "/home/u/.local/state"},
      {nullptr, "", nullptr, "", "/home/u", "/home/u/.config", "/home/u/.local/state"},
  };
  for (const Case& c : cases) {
    // All five variables are given for each row, so neither the row before nor the environment of
    // the run can decide a result.
    EnvGuard env;
    env.set("APPDATA", c.appdata);
    env.set("XDG_CONFIG_HOME", c.xdg_config);
    env.set("LOCALAPPDATA", c.localappdata);
    env.set("XDG_STATE_HOME", c.xdg_state);
    env.set("HOME", c.home);
    EXPECT_EQ(platform::user_config_base(), fs::path(c.want_config)) << c.want_config;
    EXPECT_EQ(platform::user_state_base(), fs::path(c.want_state)) << c.want_state;
  }
}

// The account's folder differs from machine to machine, so the check stops at a path that is
// present and absolute.
TEST(PlatformFolders, HomeFallsBackToPasswordDatabase) {
  EnvGuard env;
  env.set("HOME", nullptr);
  std::optional<fs::path> home = platform::home_folder();
  ASSERT_TRUE(home.has_value());
  EXPECT_TRUE(home->is_absolute());
}

TEST(PlatformCommandLine, KeepsUtf8ArgumentsInOrder) {
  // The argument vector needs writable char pointers, so the strings are named locals that own the
  // bytes until the calls return.
  std::string a0 = "/opt/q/QuorvelApp";
  std::string a1 = "/tmp/Έγγραφο με κενά.pdf";
  // An empty argument must keep its place: three entries in, two out, the last one empty.
  std::string a2 = "";
  char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
  // The program path is left out.
  EXPECT_EQ(platform::command_line_arguments(3, argv), (std::vector<std::string>{a1, a2}));
  EXPECT_EQ(platform::command_line_arguments(1, argv), std::vector<std::string>{});
}

// The two lists are matched by length alone, and the first entry of the chosen one is dropped.
// With three entries against four the entry list wins, giving its last two; with three against
// three the system's list wins, which repairs the Greek name.
TEST(PlatformCommandLine, SystemListIsTakenOnlyWhenItAgreesInCount) {
  using List = std::vector<std::string>;
  struct Case {
    const char* what;
    List entry;
    // Absent means that the system gave no list, which is different from a list with nothing in
    // it.
    std::optional<List> system;
    List want;
  };
  // A Greek file name as a windowed program's argv holds it: the UTF-8 bytes
  // of "Α" read as Windows-1252 ("Î‘").
  const List entry = {"C:\\Q\\QuorvelApp.exe", "C:\\docs\\Î‘.pdf", "b.pdf"};
  const List system = {"C:\\Q\\QuorvelApp.exe", "C:\\docs\\Α.pdf", "b.pdf"};
  const Case cases[] = {
      {"equal counts: the system's list", entry, system, {"C:\\docs\\Α.pdf", "b.pdf"}},
      {"the system's list longer", entry, List{system[0], system[1], "b", "c"},
       {entry[1], entry[2]}},
      {"the system's list shorter", entry, List{system[0]}, {entry[1], entry[2]}},
      {"no system list", entry, std::nullopt, {entry[1], entry[2]}},
      {"the program path alone", {"QuorvelApp"}, List{"QuorvelApp.exe"}, {}},
      {"an empty entry list", {}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::resolve_process_argv(c.entry, c.system), c.want) << c.what;
  }
}

// Linux keeps 15 bytes of a thread name plus the closing null, and pthread_setname_np refuses a
// longer one instead of cutting it. The 20 bytes of "source-review-render" therefore become 15,
// while the Greek name ends at 14, as each letter takes two bytes.
TEST(PlatformThreadName, IsCutToWhatLinuxKeepsAtACharacterBoundary) {
  struct Case {
    std::string name;
    std::string want;
  };
  const Case cases[] = {
      {"short", "short"},
      {"source-review-render", "source-review-r"},
      // "αβγδεζηθ" is 16 bytes: the cut falls inside θ and steps back.
      {"αβγδεζηθ", "αβγδεζη"},
  };
  for (const Case& c : cases) {
    std::string got;
    // A thread of its own takes the name, so the test runner's thread keeps its name. The name is
    // read back on that same thread, and the join makes it visible here.
    std::thread t([&] {
      platform::set_current_thread_name(c.name);
      // Far larger than the kernel's limit, so a short result cannot come from this buffer.
      char buf[64] = {};
      pthread_getname_np(pthread_self(), buf, sizeof buf);
      got = buf;
    });
    t.join();
    EXPECT_EQ(got, c.want) << c.name;
  }
}

// The expected file name is that of the test binary, so renaming the build target means changing
// it here too.
TEST(PlatformExecutable, PathIsThisTestProgram) {
  std::optional<fs::path> exe = platform::executable_path();
  ASSERT_TRUE(exe.has_value());
  EXPECT_TRUE(exe->is_absolute());
  EXPECT_TRUE(fs::is_regular_file(*exe));
  EXPECT_EQ(exe->filename(), "test_base");
}

// The first call finds no target and creates it; the second goes over an existing file whose mode
// was changed in between, so content and mode are checked separately.
TEST(PlatformReplaceFile, WritesNewFileAndReplacesOldOne) {
  TempDir tmp;
  const fs::path& dir = tmp.path();
  fs::path target = dir / "settings.json";
  platform::replace_file_contents(target, "first");
  EXPECT_EQ(read_file(target), "first");
  ::chmod(target.c_str(), 0640);
  // The length is passed because the text holds a null byte: three letters, the null, three
  // letters and two bytes of UTF-8 make 9. Without it the string would end after "sec".
  platform::replace_file_contents(target, std::string("sec\0ond\xce\xb1", 9));
  EXPECT_EQ(read_file(target), std::string("sec\0ond\xce\xb1", 9));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "permissions of the replaced file are kept";
  // No temporary file is left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(PlatformReplaceFile, FailureLeavesOldContentAndNoTemporary) {
  // Root may write into a folder of mode 0500, so the expected exception would not come.
  if (::geteuid() == 0) GTEST_SKIP() << "permission checks do not apply to root";
  TempDir tmp;
  const fs::path& dir = tmp.path();
  fs::path target = dir / "wordlist.json";
  platform::replace_file_contents(target, "kept");
  ::chmod(dir.c_str(), 0500);
  // The folder can be read and entered but takes no new entries, which stops the replacement
  // before the old file is touched. Write permission comes back right after, so that the folder
  // can be cleaned up.
  EXPECT_THROW(platform::replace_file_contents(target, "lost"), fs::filesystem_error);
  ::chmod(dir.c_str(), 0700);
  EXPECT_EQ(read_file(target), "kept");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(PlatformReplaceFile, FolderInPlaceOfFileIsAnErrorAndLeavesNoTemporary) {
  TempDir tmp;
  const fs::path& dir = tmp.path();
  fs::path target = dir / "eula_accepted.json";
  // The inner folder makes the target non-empty, so no rename can put a file over it, and it also
  // shows that nothing inside was deleted.
  fs::create_directories(target / "inner");
  EXPECT_THROW(platform::replace_file_contents(target, "x"), fs::filesystem_error);
  EXPECT_TRUE(fs::is_directory(target / "inner"));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
  // The one entry is the target folder itself; a leftover temporary would make two.
  EXPECT_EQ(entries, 1);
}

TEST(PlatformReplaceFile, MissingFolderIsAnError) {
  TempDir tmp;
  const fs::path& dir = tmp.path();
  // Missing parent folders are not created on the way; the call fails instead.
  EXPECT_THROW(platform::replace_file_contents(dir / "no" / "such.json", "x"),
               fs::filesystem_error);
}

TEST(PlatformLocalTime, MatchesCalendarFields) {
  EnvGuard env;
  env.set("TZ", "UTC");
  // The C library may keep the zone it read earlier, so it has to be told that TZ changed.
  tzset();
  // 1970 has 365 days, so the first term reaches the start of 1971, and 3661 seconds add one hour,
  // one minute and one second. Years count from 1900 and months from 0, hence 71 and 0 below.
  std::tm t = platform::local_time(86400 * 365 + 3661);  // 1971-01-01 01:01:01
  EXPECT_EQ(t.tm_year, 71);
  EXPECT_EQ(t.tm_mon, 0);
  EXPECT_EQ(t.tm_mday, 1);
  EXPECT_EQ(t.tm_hour, 1);
  EXPECT_EQ(t.tm_min, 1);
  EXPECT_EQ(t.tm_sec, 1);
}

TEST(PlatformNativeBox, WritesToStandardErrorAndAnswersNo) {
  ::testing::internal::CaptureStderr();
  // The answer depends on the kind of box: an error reports true, while a question, which nobody
  // can answer here, reports false.
  EXPECT_TRUE(platform::native_message_box(platform::NativeBoxKind::error, "Quorvel PDF",
                                           "Δεν ήταν δυνατή η εκκίνηση."));
  EXPECT_FALSE(
      platform::native_message_box(platform::NativeBoxKind::question, "Ερώτηση", "Συνέχεια;"));
  // Ending the capture gives the output of both calls at once, so it is read a single time and
  // searched for each text.
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Quorvel PDF"), std::string::npos) << err;
  EXPECT_NE(err.find("Δεν ήταν δυνατή η εκκίνηση."), std::string::npos) << err;
  EXPECT_NE(err.find("Συνέχεια;"), std::string::npos) << err;
}

TEST(PlatformTemporaryFolder, IsNewPrivateAndRemovedWithItsContent) {
  TempDir parent;
  // Declared outside the block, as the path is still needed once the folder object is gone.
  fs::path made;
  {
    const platform::TemporaryFolder folder(parent.path(), "vezize-export-");
    made = folder.path();
    EXPECT_EQ(made.parent_path(), parent.path());
    const std::string name = made.filename().string();
    EXPECT_TRUE(name.starts_with("vezize-export-")) << name;
    // Six characters that vary follow the prefix: 14 plus 6 gives a name of 20.
    EXPECT_EQ(name.size(), std::string("vezize-export-").size() + 6) << name;
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_TRUE(fs::is_empty(made));
    struct stat st {};
    ASSERT_EQ(::stat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Two folders of one prefix never share a name.
    const platform::TemporaryFolder other(parent.path(), "vezize-export-");
    EXPECT_NE(other.path(), made);
    // A nested folder with a file shows that removal goes down the whole tree, not just over an
    // empty folder.
    fs::create_directories(made / "inner");
    std::ofstream(made / "inner" / "sanitized.pdf") << "%PDF";
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::is_empty(parent.path()));
}

// After an early remove the object still reports its path, and its destructor later runs with the
// folder already gone.
TEST(PlatformTemporaryFolder, RemoveDeletesAtOnceAndAMissingParentRaises) {
  TempDir parent;
  platform::TemporaryFolder folder(parent.path(), "vezize-source-");
  std::ofstream(folder.path() / "source.pdf") << "%PDF";
  folder.remove();
  EXPECT_FALSE(fs::exists(folder.path()));
  EXPECT_THROW(platform::TemporaryFolder(parent.path() / "missing", "vezize-source-"),
               fs::filesystem_error);
}

// The caller gets an open descriptor along with the path and closes it here by hand. Both files
// exist at the same time, so their names must differ.
TEST(PlatformTemporaryFile, IsCreatedExclusivelyWithItsSuffixAndOpen) {
  TempDir parent;
  const platform::TemporaryFileHandle first =
      platform::create_temporary_file(parent.path(), "vezize-", ".pdf");
  const platform::TemporaryFileHandle second =
      platform::create_temporary_file(parent.path(), "vezize-", ".pdf");
  EXPECT_NE(first.path, second.path);
  for (const platform::TemporaryFileHandle* file : {&first, &second}) {
    const fs::path& p = file->path;
    EXPECT_EQ(p.parent_path(), parent.path());
    EXPECT_TRUE(p.filename().string().starts_with("vezize-")) << p;
    EXPECT_EQ(p.extension(), ".pdf");
    // The six varying characters stand between prefix and suffix: 11 plus 6 gives 17.
    EXPECT_EQ(p.filename().string().size(), std::string("vezize-.pdf").size() + 6) << p;
    EXPECT_EQ(fs::file_size(p), 0u);
    struct stat st {};
    ASSERT_EQ(::fstat(file->descriptor, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Close-on-exec keeps the descriptor from passing to a program started by this process.
    EXPECT_NE(::fcntl(file->descriptor, F_GETFD) & FD_CLOEXEC, 0);
  }
  // The descriptor writes into the file at its path.
  ASSERT_EQ(::write(first.descriptor, "%PDF", 4), 4);
  ::close(first.descriptor);
  ::close(second.descriptor);
  EXPECT_EQ(read_file(first.path), "%PDF");
  EXPECT_THROW(platform::create_temporary_file(parent.path() / "missing", "vezize-", ".pdf"),
               fs::filesystem_error);
}

TEST(PlatformSettingsFolder, IsTheConfigBaseJoinedWithTheProgramName) {
  TempDir dir;
  EnvGuard env("APPDATA", (dir.path() / "roaming").string());
  EXPECT_EQ(platform::get_config_dir(), dir.path() / "roaming" / "QuorvelApp");
  // Asking for the folder must have no effect on the disk, so even its parent is still missing.
  EXPECT_FALSE(fs::exists(dir.path() / "roaming")) << "nothing is created";
}

TEST(PlatformCanonicalPath, OneFileGivesOneText) {
  TempDir dir;
  const fs::path real = dir.path() / "docs" / "lease.pdf";
  fs::create_directories(real.parent_path());
  { std::ofstream(real) << "x"; }
  fs::create_directory_symlink(dir.path() / "docs", dir.path() / "link");
  const std::string want = platform::canonical_path_text(real);
  EXPECT_TRUE(fs::path(want).is_absolute());

  // The working directory belongs to the whole process. It is changed just for the relative path
  // and restored before any check, so later tests start from the same place.
  const fs::path old_cwd = fs::current_path();
  fs::current_path(dir.path());
  const std::string relative = platform::canonical_path_text("docs/../docs/./lease.pdf");
  fs::current_path(old_cwd);
  EXPECT_EQ(relative, want);
  // The symbolic link to the docs folder is resolved, so both routes to the file give equal text.
  EXPECT_EQ(platform::canonical_path_text(dir.path() / "link" / "lease.pdf"), want);
  // A file that does not exist (yet) still has its text.
  EXPECT_EQ(platform::canonical_path_text(dir.path() / "link" / "missing.pdf"),
            platform::canonical_path_text(real.parent_path() / "missing.pdf"));
  EXPECT_NE(platform::canonical_path_text(dir.path() / "other.pdf"), want);
}

TEST(PlatformRandomBytes, FillsTheBuffer) {
  unsigned char a[32] = {};
  unsigned char b[32] = {};
  platform::random_bytes(a, sizeof a);
  platform::random_bytes(b, sizeof b);
  // Both buffers start as zeros, so a call that wrote nothing would leave them equal and fail
  // here. Two random fills of 32 bytes have no realistic chance of matching.
  EXPECT_NE(std::string(reinterpret_cast<char*>(a), 32),
            std::string(reinterpret_cast<char*>(b), 32));
}

// The damaged file is copied, not moved, and an earlier copy is not overwritten: the second call
// finds ".damaged" taken and uses ".damaged-2". A missing source raises an error.
TEST(KeepDamagedCopy, FirstFreeNameAndOldBytes) {
  TempDir tmp;
  const fs::path file = tmp / "report.safety.json";
  fixtures::write_file(file, "first");
  EXPECT_EQ(platform::keep_damaged_copy(file), tmp / "report.safety.json.damaged");
  fixtures::write_file(file, "second");
  EXPECT_EQ(platform::keep_damaged_copy(file), tmp / "report.safety.json.damaged-2");
  EXPECT_EQ(read_file(tmp / "report.safety.json.damaged"), "first");
  EXPECT_EQ(read_file(tmp / "report.safety.json.damaged-2"), "second");
  EXPECT_EQ(read_file(file), "second");
  EXPECT_THROW(platform::keep_damaged_copy(tmp / "missing"), fs::filesystem_error);
}

TEST(PlatformOutputFolder, AFolderThatCannotTakeTheOutputIsNamedBeforeAnyWork) {
  TempDir dir;
  // Reachable by an ordinary user, so that only the folders' own modes speak.
  fs::permissions(dir.path(), fs::perms::all & ~fs::perms::others_write &
                                  ~fs::perms::group_write);
  fs::create_directory(dir / "ok");
  fs::permissions(dir / "ok", fs::perms::all);  // open to whichever user runs the check
  fs::create_directory(dir / "locked");
  // Everyone may read and enter this folder but nobody has write permission, so the refusal comes
  // from its mode.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  std::ofstream(dir / "plain") << "a file";
  const std::string head = "cannot write to the folder ";
  struct Case {
    fs::path output;
    std::optional<std::string> message;  // absent: the folder takes it
  };
  // The message names the direct parent of the output, even when a folder further up is missing
  // too: for missing/deeper/out.pdf it names missing/deeper.
  const Case cases[] = {
      {dir / "ok" / "out.pdf", std::nullopt},
      {dir / "missing" / "out.pdf",
       head + FileError::display_path(dir / "missing") + ": it does not exist"},
      {dir / "missing" / "deeper" / "out.pdf",
       head + FileError::display_path(dir / "missing" / "deeper") + ": it does not exist"},
      {dir / "plain" / "out.pdf",
       head + FileError::display_path(dir / "plain") + ": it is not a folder"},
      {dir / "locked" / "out.pdf",
       head + FileError::display_path(dir / "locked") + ": Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output.string());
    // Permission bits do not bind root, so the check goes through a helper that returns the error
    // text, or nothing on success.
    const std::optional<std::string> message =
        fixtures::error_as_ordinary_user([&] { platform::check_output_folder(c.output); });
    EXPECT_EQ(message, c.message);
    EXPECT_FALSE(fs::exists(c.output));
  }
  // The probe file is gone again, and nothing else was made.
  EXPECT_TRUE(fs::is_empty(dir / "ok"));
  EXPECT_TRUE(fs::is_empty(dir / "locked"));
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

// A folder with content stands at the target, so the move fails. The written file must survive
// that failure, since the second move below uses it and expects its content at the new place.
TEST(PlatformOutputFolder, MoveIntoPlaceNamesTheTargetNotTheMovedFile) {
  TempDir dir;
  std::ofstream(dir / "written.pdf") << "new";
  fs::create_directory(dir / "held.pdf");
  std::ofstream(dir / "held.pdf" / "inside") << "kept";
  try {
    platform::move_into_place(dir / "written.pdf", dir / "held.pdf");
    ADD_FAILURE() << "moved";
  } catch (const fs::filesystem_error& e) {
    const std::string message = e.what();
    EXPECT_TRUE(message.starts_with("cannot write " + FileError::display_path(dir / "held.pdf") +
                                    ": "))
        << message;
    EXPECT_EQ(message.find("written.pdf"), std::string::npos) << message;
  }
  EXPECT_EQ(read_file(dir / "held.pdf" / "inside"), "kept");
  platform::move_into_place(dir / "written.pdf", dir / "out.pdf");
  EXPECT_EQ(read_file(dir / "out.pdf"), "new");
  EXPECT_FALSE(fs::exists(dir / "written.pdf"));
}
