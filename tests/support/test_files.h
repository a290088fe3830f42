// Files, folders, environment and process facts for tests.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/platform.h"

namespace quorvel::fixtures {

// A fresh folder under the system's temporary folder, removed (permissions
// restored first) on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path operator/(std::string_view name) const { return path() / name; }

 private:
  platform::TemporaryFolder folder_;
};

// The whole file as bytes; throws when it cannot be read.
std::string read_file(const std::filesystem::path& path);
// Writes `bytes` over the file, creating its folder; throws on failure.
void write_file(const std::filesystem::path& path, std::string_view bytes);

// Sets or unsets environment variables for one scope and restores every one
// it touched on destruction.
class EnvGuard {
 public:
  EnvGuard() = default;
  EnvGuard(const char* name, const std::optional<std::string>& value) { set(name, value); }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;
  ~EnvGuard();
  // An absent value unsets the variable.
  void set(const char* name, const std::optional<std::string>& value);
  void set(const char* name, const char* value) {
    set(name, value ? std::optional<std::string>(value) : std::nullopt);
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Threads of this process now (from /proc/self/task), or -1 when unknown.
int thread_count();

// Runs `work` as a user whom file modes bind: in this process when it runs
// as an ordinary user, else in a child process that has given up root for
// the user "nobody" (so a folder of mode 0555 refuses it as it refuses a
// person). Returns the message of the error that `work` raised, or nullopt
// when it raised none. Whatever `work` reads or writes must be reachable by
// that user.
std::optional<std::string> error_as_ordinary_user(const std::function<void()>& work);

}  // namespace quorvel::fixtures
