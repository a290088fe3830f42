/*
 * Gives tests temporary folders, whole-file reads and writes, scoped environment changes, a thread
 * count and a way to run work without root's rights. EnvGuard changes the environment of the whole
 * process and relies on its destructor to undo that. error_as_ordinary_user forks only when the
 * process is root, and then carries the outcome back through a pipe as one letter plus an optional
 * message.
 */
#include "support/test_files.h"

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quorvel::fixtures {

TempDir::TempDir() : folder_(std::filesystem::temp_directory_path(), "quorvel-test-") {}

TempDir::~TempDir() {
  // The error_code overload keeps a failed permission change from throwing out of the destructor.
  std::error_code ec;
  // A test may have locked the folder; the folder's own destructor then removes it.
  std::filesystem::permissions(path(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  // A bare file name has no parent path, and there is then no folder to create.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void EnvGuard::set(const char* name, const std::optional<std::string>& value) {
  bool known = false;
  // Only the first change of a name is recorded. If a variable holds "1" and is set to "2" and
  // then "3", the saved value stays "1", and that is what the destructor puts back.
  for (const auto& s : saved_) known = known || s.first == name;
  if (!known) {
    const char* old = std::getenv(name);
    // The old value is copied because a later setenv may invalidate the pointer that getenv
    // returned; nullopt records that the variable was unset.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

EnvGuard::~EnvGuard() {
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second) {
      ::setenv(it->first.c_str(), it->second->c_str(), 1);
    } else {
      ::unsetenv(it->first.c_str());
    }
  }
}

int thread_count() {
  int n = 0;
  DIR* d = ::opendir("/proc/self/task");
  if (d == nullptr) return -1;
  while (const dirent* e = ::readdir(d)) {
    // Skips "." and ".."; the remaining entries are one per thread.
    if (e->d_name[0] != '.') ++n;
  }
  ::closedir(d);
  return n;
}

std::optional<std::string> error_as_ordinary_user(const std::function<void()>& work) {
  if (::geteuid() != 0) {
    try {
      work();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::nullopt;
  }
  // The user is looked up before the fork, so a missing "nobody" is thrown directly in the calling
  // process.
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) throw std::runtime_error("no user \"nobody\" to run as");
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("cannot make a pipe");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) {
    ::close(channel[0]);
    // The first byte says what happened: 'E' an error whose message
    // follows, 'N' none, 'X' the user could not be changed.
    std::string report = "N";
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups or group id.
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
      report = "X";
    } else {
      try {
        work();
      } catch (const std::exception& e) {
        report = std::string("E") + e.what();
      }
    }
    std::size_t done = 0;
    // A pipe may take fewer bytes than offered, so the rest is sent again from `done`. The child
    // then leaves by _exit, which skips the exit handlers and stream buffers inherited from the
    // test runner.
    while (done < report.size()) {
      const ssize_t n = ::write(channel[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string report;
  char buffer[512];
  // Reading ends when no write end is open, which is why the parent closes its own copy first.
  // Draining the pipe before waitpid keeps a long message from filling it and leaving both
  // processes waiting.
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // An empty report means the child ended before it could write its first letter.
  if (report.empty() || report[0] == 'X') {
    throw std::runtime_error("the child could not run as an ordinary user");
  }
  if (report[0] == 'N') return std::nullopt;
  // Drops the leading letter: "Ecannot write a.txt" becomes "cannot write a.txt".
  return report.substr(1);
}

}  // namespace quorvel::fixtures
