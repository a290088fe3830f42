/*
 * Puts one set of functions over Windows and POSIX calls, chosen at compile time by _WIN32, with
 * text passed in and out as UTF-8. Per-user folders are worked out from environment variables on
 * every call, with the home folder as fallback. Lookups that find nothing return nullopt or an
 * empty path, while functions that create, move or replace files throw. New content reaches its
 * final name by a rename, after it has been written elsewhere. Between calls only a counter for
 * temporary names is kept and, on Windows, a random generator per thread.
 */
#include "base/platform.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#ifdef _WIN32
#include <random>
#endif
#include <system_error>

#include "base/errors.h"  // FileError

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <bcrypt.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvel::platform {

namespace fs = std::filesystem;

namespace {

// What a failure to make a file or folder in a folder says.
constexpr const char* kCannotWriteFolder = "cannot write to the folder";

#ifdef _WIN32
// Asks for the size first, then converts. With len -1 the count includes the terminator, so "abc"
// gives n = 4 and the trailing zero is popped; with an explicit length no terminator is added. A
// failed or zero-length conversion gives an empty string.
std::string narrow(const wchar_t* w, int len = -1) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w, len, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, len, out.data(), n, nullptr, nullptr);
  if (len == -1 && !out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

std::wstring widen(std::string_view s) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}
#endif

std::optional<fs::path> non_empty_dir_from_env(const char* name, bool require_absolute) {
  std::optional<std::string> v = environment(name);
  if (!v || v->empty()) return std::nullopt;
  fs::path p = path_from_utf8(*v);
  if (require_absolute && !p.is_absolute()) return std::nullopt;
  return p;
}

// The first variable is tried on every platform, so APPDATA set on Linux wins over the XDG one.
// With XDG_CONFIG_HOME=conf (relative, so ignored) and HOME=/home/ann the result is
// /home/ann/.config. If nothing is known the path is empty, and a name joined to it is relative to
// the current folder.
fs::path base_folder(const char* windows_var, [[maybe_unused]] const char* xdg_var,
                     [[maybe_unused]] const char* xdg_default) {
  if (auto p = non_empty_dir_from_env(windows_var, false)) return *p;
#ifndef _WIN32
  // The XDG base-directory rules ignore relative values.
  if (auto p = non_empty_dir_from_env(xdg_var, true)) return *p;
  if (auto home = home_folder()) return *home / xdg_default;
#else
  if (auto home = home_folder()) return *home;
#endif
  return fs::path{};
}

}  // namespace

std::optional<std::string> environment(const char* name) {
#ifdef _WIN32
  std::wstring wname = widen(name);
  DWORD n = GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
  // Zero alone does not mean unset; the last error tells a missing variable from other cases,
  // which count as empty.
  if (n == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string{};
  }
  std::wstring buf(n, L'\0');
  // The first call counted the terminator, this one does not: for "abc" n is 4 and got is 3, hence
  // the resize before converting.
  DWORD got = GetEnvironmentVariableW(wname.c_str(), buf.data(), n);
  buf.resize(got);
  return narrow(buf.c_str(), static_cast<int>(buf.size()));
#else
  const char* v = std::getenv(name);
  if (v == nullptr) return std::nullopt;
  return std::string(v);
#endif
}

std::optional<fs::path> home_folder() {
#ifdef _WIN32
  if (auto p = non_empty_dir_from_env("USERPROFILE", false)) return p;
  return std::nullopt;
#else
  if (auto p = non_empty_dir_from_env("HOME", false)) return p;
  struct passwd pw {};
  struct passwd* result = nullptr;
  std::vector<char> buf(16384);
  // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested. The
  // strings in pw point into buf, and the path copies the folder name before buf goes away.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result != nullptr &&
      result->pw_dir != nullptr && result->pw_dir[0] != '\0') {
    return fs::path(result->pw_dir);
  }
  return std::nullopt;
#endif
}

fs::path user_config_base() { return base_folder("APPDATA", "XDG_CONFIG_HOME", ".config"); }

fs::path user_state_base() { return base_folder("LOCALAPPDATA", "XDG_STATE_HOME", ".local/state"); }

fs::path get_config_dir() { return user_config_base() / APP_DIR_NAME; }

void random_bytes(unsigned char* out, std::size_t count) {
#ifdef _WIN32
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, out, static_cast<ULONG>(count),
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
    throw std::system_error(std::make_error_code(std::errc::io_error), "no random source");
  }
#else
  std::size_t done = 0;
  while (done < count) {
    // getrandom may deliver fewer bytes than asked for, or be interrupted by a signal, so the loop
    // goes on from `done` until `out` is full.
    const ssize_t n = ::getrandom(out + done, count - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "cannot read the random source");
    }
    done += static_cast<std::size_t>(n);
  }
#endif
}

std::string canonical_path_text(const fs::path& path) {
  // Made absolute first, because weakly_canonical can leave a relative path relative when no part
  // of it exists.
  return path_to_utf8(fs::weakly_canonical(fs::absolute(path)));
}

std::vector<std::string> resolve_process_argv(
    const std::vector<std::string>& entry, const std::optional<std::vector<std::string>>& system) {
  // Both branches are const lvalues, so the reference binds to the chosen list without a copy.
  // With 3 entries in `entry` and 4 in `system`, `entry` is used.
  const std::vector<std::string>& chosen =
      system && system->size() == entry.size() ? *system : entry;
  // An empty list has no program path to skip, and begin() + 1 would run past its end.
  if (chosen.empty()) return {};
  return std::vector<std::string>(chosen.begin() + 1, chosen.end());
}

namespace {

// The process's command line as Windows splits it; nullopt off Windows or on
// any failure.
std::optional<std::vector<std::string>> system_command_line() {
#ifdef _WIN32
  int n = 0;
  LPWSTR* wargv = CommandLineToArgvW(GetCommandLineW(), &n);
  if (wargv == nullptr) return std::nullopt;
  std::optional<std::vector<std::string>> out;
  // An exception while the list is built is swallowed so that LocalFree below still runs; `out` is
  // then still nullopt and the caller falls back to argv.
  try {
    std::vector<std::string> list;
    for (int i = 0; i < n; ++i) list.push_back(narrow(wargv[i]));
    out = std::move(list);
  } catch (...) {
  }
  LocalFree(wargv);
  return out;
#else
  return std::nullopt;
#endif
}

}  // namespace

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  std::vector<std::string> entry;
  // A null entry becomes an empty string instead of being dropped, since the count is what gets
  // compared with the system's list.
  for (int i = 0; i < argc; ++i) entry.emplace_back(argv[i] != nullptr ? argv[i] : "");
  return resolve_process_argv(entry, system_command_line());
}

void set_current_thread_name([[maybe_unused]] std::string_view name) {
#ifdef _WIN32
  SetThreadDescription(GetCurrentThread(), widen(name).c_str());
#else
  // Linux refuses a name longer than 15 bytes rather than cutting it. With 14 ASCII letters
  // followed by a two-byte "é", n starts at 15, name[15] is a continuation byte, and n drops to
  // 14, leaving the "é" out whole.
  std::size_t n = std::min<std::size_t>(name.size(), 15);
  // Never cut inside a UTF-8 sequence.
  while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  // A string_view need not end in a zero byte, which pthread_setname_np needs, so the cut is
  // copied.
  const std::string cut(name.substr(0, n));
  pthread_setname_np(pthread_self(), cut.c_str());
#endif
}

std::optional<fs::path> executable_path() {
  std::error_code ec;
#ifdef _WIN32
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return std::nullopt;
    // A truncated path returns the full buffer size, so only a smaller n proves that the path
    // fitted; otherwise the buffer doubles and the call is repeated.
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    buf.resize(buf.size() * 2);
  }
  fs::path p = fs::canonical(fs::path(buf), ec);
#else
  fs::path p = fs::canonical("/proc/self/exe", ec);
#endif
  if (ec) return std::nullopt;
  return p;
}

bool native_message_box(NativeBoxKind kind, std::string_view title, std::string_view message) {
#ifdef _WIN32
  UINT flags = MB_OK | MB_ICONINFORMATION;
  switch (kind) {
    case NativeBoxKind::info: flags = MB_OK | MB_ICONINFORMATION; break;
    case NativeBoxKind::warning: flags = MB_OK | MB_ICONWARNING; break;
    case NativeBoxKind::error: flags = MB_OK | MB_ICONERROR; break;
    case NativeBoxKind::question: flags = MB_YESNO | MB_ICONQUESTION; break;
  }
  int r = MessageBoxW(nullptr, widen(message).c_str(), widen(title).c_str(), flags);
  return kind == NativeBoxKind::question ? r == IDYES : true;
#else
  const char* label = "";
  switch (kind) {
    case NativeBoxKind::info: label = ""; break;
    case NativeBoxKind::warning: label = "warning: "; break;
    case NativeBoxKind::error: label = "error: "; break;
    case NativeBoxKind::question: label = "question: "; break;
  }
  // The views may lack a terminator, so their lengths are passed as precisions.
  std::fprintf(stderr, "%s%.*s\n%.*s\n", label, static_cast<int>(title.size()), title.data(),
               static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  return kind != NativeBoxKind::question;
#endif
}

// Uses the variants that fill the caller's struct, as std::localtime returns a buffer shared
// between threads. The two take their arguments in opposite order.
std::tm local_time(std::time_t t) {
  std::tm out{};
#ifdef _WIN32
  localtime_s(&out, &t);
#else
  localtime_r(&t, &out);
#endif
  return out;
}

fs::path keep_damaged_copy(const fs::path& path) {
  for (int n = 1; n <= 1000; ++n) {
    fs::path kept = path;
    kept += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
    std::error_code ec;
    // copy_options::none makes an existing target an error, so the copy itself tests whether the
    // name is free. Only file_exists moves on to the next name, up to ".damaged-1000"; other
    // errors end the search at once.
    if (fs::copy_file(path, kept, fs::copy_options::none, ec)) return kept;
    if (ec != std::errc::file_exists) {
      throw fs::filesystem_error("cannot keep a copy of the damaged file", path, kept, ec);
    }
  }
  throw fs::filesystem_error("cannot keep a copy of the damaged file", path,
                             std::make_error_code(std::errc::file_exists));
}

void replace_file_contents(const fs::path& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  fs::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
#ifdef _WIN32
  unsigned long pid = GetCurrentProcessId();
#else
  unsigned long pid = static_cast<unsigned long>(getpid());
#endif
  fs::path tmp;
  for (int attempt = 0;; ++attempt) {
    // The process id keeps names of different processes apart, the atomic counter those of threads
    // and calls within one, as in ".a.json.tmp-4121-0". Staying in the target's folder keeps the
    // final rename on one volume.
    tmp = dir / ("." + path_to_utf8(path.filename()) + ".tmp-" + std::to_string(pid) + "-" +
                 std::to_string(counter.fetch_add(1)));
    std::error_code ec;
    if (!fs::exists(tmp, ec) || attempt > 100) break;
  }
  auto fail_ec = [&](const char* what, std::error_code err) {
    // An error from the removal is dropped so that the exception reports the failure that led
    // here.
    std::error_code ignored;
    fs::remove(tmp, ignored);
    throw fs::filesystem_error(what, path, err);
  };
  auto fail = [&](const char* what, int err) {
    fail_ec(what, std::error_code(err, std::generic_category()));
  };
#ifdef _WIN32
  {
    // The enclosing block closes the stream before the rename below, which Windows would refuse
    // while the file is open.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) fail("cannot create temporary file", EACCES);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) fail("cannot write temporary file", EIO);
  }
#else
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) fail("cannot create temporary file", errno);
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes, so `done` advances by what was written and the rest
    // is sent again.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // errno is saved first because close may overwrite it.
      int err = errno;
      ::close(fd);
      fail("cannot write temporary file", err);
    }
    done += static_cast<size_t>(n);
  }
  // Keep the permissions of the file being replaced, else the usual ones.
  mode_t mode = 0644;
  {
    // The umask can only be read by setting it, so it is set to 0 and put straight back. A mask of
    // 022 gives 0666 & ~022 = 0644 for a new file.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
  ::fchmod(fd, mode);
  // The data must be on disk before the rename; otherwise a crash could leave the final name
  // pointing at incomplete content.
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    fail("cannot flush temporary file", err);
  }
  if (::close(fd) != 0) fail("cannot close temporary file", errno);
#endif
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) fail_ec("cannot replace file", ec);
#ifndef _WIN32
  // Make the rename itself durable.
  int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened is passed over, since the content has already been replaced by
  // now.
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
#endif
}

namespace {

// For errno values, which belong to the generic category; codes from GetLastError are numbered
// differently and go through throw_last_error with the system category.
[[noreturn]] void throw_errno(const char* what, const fs::path& path, int err) {
  throw FileError(what, path, std::error_code(err, std::generic_category()));
}

#ifdef _WIN32
[[noreturn]] void throw_last_error(const char* what, const fs::path& path) {
  throw FileError(what, path,
                  std::error_code(static_cast<int>(GetLastError()), std::system_category()));
}

// `prefix`, six random letters and digits, `suffix`.
std::wstring random_name(std::string_view prefix, std::string_view suffix) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static thread_local std::mt19937 engine{std::random_device{}()};
  // Both bounds are inclusive: sizeof counts 36 characters and the terminator, 37 in all, so the
  // last valid index is 35.
  std::uniform_int_distribution<int> pick(0, sizeof(kChars) - 2);
  std::string name(prefix);
  for (int i = 0; i < 6; ++i) name.push_back(kChars[pick(engine)]);
  name += suffix;
  return widen(name);
}
#endif

}  // namespace

// Only a name already in use is worth another attempt on Windows; mkdtemp does its own retries and
// writes the chosen name over the X's in `pattern`. If this throws, the destructor does not run,
// so there is no folder to remove.
TemporaryFolder::TemporaryFolder(const fs::path& parent, std::string_view prefix) {
#ifdef _WIN32
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = parent / random_name(prefix, "");
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = std::move(candidate);
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw_last_error(kCannotWriteFolder, parent);
#else
  std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw_errno(kCannotWriteFolder, parent, errno);
  }
  path_ = std::move(pattern);
#endif
}

TemporaryFolder::~TemporaryFolder() {
  if (removed_) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void TemporaryFolder::remove() {
  // Set before the removal, so that it holds even if remove_all throws.
  removed_ = true;
  fs::remove_all(path_);
}

TemporaryFileHandle create_temporary_file(const fs::path& folder, std::string_view prefix,
                                          std::string_view suffix) {
#ifdef _WIN32
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = folder / random_name(prefix, suffix);
    int fd = -1;
    const errno_t err =
        _wsopen_s(&fd, candidate.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_NOINHERIT,
                  _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (err == 0) return {std::move(candidate), fd};
    if (err != EEXIST) throw_errno(kCannotWriteFolder, folder, err);
  }
  throw_errno(kCannotWriteFolder, folder, EEXIST);
#else
  std::string pattern = (folder / (std::string(prefix) + "XXXXXX" + std::string(suffix))).string();
  // mkostemps needs the suffix length to find the six X's in front of it: 4 for ".tmp".
  const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) throw_errno(kCannotWriteFolder, folder, errno);
  return {fs::path(std::move(pattern)), fd};
#endif
}

fs::path folder_of(const fs::path& path) {
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

void check_output_folder(const fs::path& output_path) {
  const fs::path folder = folder_of(output_path);
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  // Tested before `ec`, which may be set for a missing folder too, so that this case gets its own
  // wording.
  if (status.type() == fs::file_type::not_found) {
    throw FileError(kCannotWriteFolder, folder, std::make_error_code(std::errc::no_such_file_or_directory),
                    "it does not exist");
  }
  if (ec) throw FileError(kCannotWriteFolder, folder, ec);
  if (!fs::is_directory(status)) {
    throw FileError(kCannotWriteFolder, folder, std::make_error_code(std::errc::not_a_directory),
                    "it is not a folder");
  }
  // Creating a real file also catches what the folder's status does not show, such as a read-only
  // file system.
  const TemporaryFileHandle probe = create_temporary_file(folder, ".vezize-probe-", ".tmp");
#ifdef _WIN32
  _close(probe.descriptor);
#else
  ::close(probe.descriptor);
#endif
  fs::remove(probe.path, ec);
  if (ec) throw FileError(kCannotWriteFolder, folder, ec);
}

void move_into_place(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) throw FileError("cannot write", to, ec);
}

fs::path path_from_utf8(std::string_view utf8) {
  // The char8_t string tells the path that the bytes are UTF-8; from plain char, Windows would
  // read them in the ANSI code page.
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string path_to_utf8(const fs::path& path) {
  std::u8string s = path.u8string();
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

}  // namespace quorvel::platform
