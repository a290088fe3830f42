/*
 * Keeps one random key per installation in a file of the settings folder and hands it out through
 * digest_key, which loads it once and then serves it from memory. Loading reads and checks the
 * file first; when it is missing or unusable, a fresh key is written under a temporary name and
 * hard-linked to the final one. A link fails on a name already taken, so processes that race end
 * up reading the same key. One mutex guards both the cached key and the test override.
 */
#include "base/install_secret.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>
#include <system_error>

#include "base/platform.h"
#include "base/sha256.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fstream>
#include <sstream>
#endif

namespace quorvel::install_secret {

namespace fs = std::filesystem;

namespace {

std::mutex& key_mutex() {
  static std::mutex m;
  return m;
}
std::optional<std::string>& cached_key() {
  static std::optional<std::string> key;
  return key;
}
std::optional<std::string>& override_key() {
  static std::optional<std::string> key;
  return key;
}

[[noreturn]] void fail(const std::string& what, int err) {
  throw InstallSecretError(what + ": " + std::generic_category().message(err));
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The key that a file's content holds: exactly 2 x KEY_BYTES lower-case hex
// characters, then one line feed or nothing.
std::optional<std::string> parse_key(std::string_view text) {
  // Just one line feed is dropped, so a second one, or a carriage return, leaves the wrong length
  // and the text is refused.
  if (text.size() == 2 * KEY_BYTES + 1 && text.back() == '\n') text.remove_suffix(1);
  if (text.size() != 2 * KEY_BYTES) return std::nullopt;
  std::string key;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = hex_value(text[i]);
    const int lo = hex_value(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Two digits make one byte: "a7" gives 10 * 16 + 7 = 167.
    key.push_back(static_cast<char>(hi * 16 + lo));
  }
  return key;
}

std::string fresh_key_text() {
  unsigned char bytes[KEY_BYTES];
  try {
    platform::random_bytes(bytes, sizeof bytes);
  } catch (const std::system_error& e) {
    throw InstallSecretError(std::string("no random key: ") + e.what());
  }
  return to_hex(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes)) + "\n";
}

#ifndef _WIN32

// Owns a descriptor and closes it on every way out, exceptions included; copying is deleted
// because two owners would close it twice.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// An unusable file has to be removed before a key can be published under its name, while a missing
// one leaves the name free; other read errors throw instead.
enum class Found { missing, unusable, key };

// Reads the key at `path` when the file is a regular file of this user that
// nobody else may read or write and holds a key.
Found read_key(const fs::path& path, std::string& key) {
  // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the regular file test below
  // then turns it down.
  Fd f(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (f.fd < 0) {
    if (errno == ENOENT) return Found::missing;
    if (errno == ELOOP) return Found::unusable;  // a symbolic link
    fail("cannot read the installation key", errno);
  }
  // The checks use the open descriptor, not the path, so they describe the very file that is read
  // even if the name is replaced meanwhile.
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) fail("cannot read the installation key", errno);
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    return Found::unusable;
  }
  // One byte more than the longest valid content, so an overlong file shows up as a wrong length
  // instead of being cut to a valid key.
  char buf[2 * KEY_BYTES + 2];
  std::size_t got = 0;
  while (got < sizeof buf) {
    const ssize_t n = ::read(f.fd, buf + got, sizeof buf - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot read the installation key", errno);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  std::optional<std::string> parsed = parse_key(std::string_view(buf, got));
  if (!parsed) return Found::unusable;
  key = std::move(*parsed);
  return Found::key;
}

// A write may take only part of the bytes or be interrupted by a signal, so it goes on from `done`
// until all are out.
void write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot write the installation key", errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

// Writes a fresh key beside `path` and links it to `path`; false when
// another file took the name first.
bool publish_fresh_key(const fs::path& path) {
  platform::TemporaryFileHandle tmp;
  try {
    tmp = platform::create_temporary_file(path.parent_path(), ".install_secret-", ".tmp");
  } catch (const fs::filesystem_error& e) {
    throw InstallSecretError(std::string("cannot write the installation key: ") + e.what());
  }
  Fd f(tmp.descriptor);
  // Removes the temporary name on success and failure alike; after a successful link the file
  // lives on under `path`.
  struct Unlink {
    const fs::path& p;
    ~Unlink() { ::unlink(p.c_str()); }
  } unlink_tmp{tmp.path};
  write_all(f.fd, fresh_key_text());
  // Mode and content are settled and flushed before the link, so the final name never shows a
  // half-written key.
  if (::fchmod(f.fd, 0600) != 0 || ::fsync(f.fd) != 0) {
    fail("cannot write the installation key", errno);
  }
  if (::link(tmp.path.c_str(), path.c_str()) == 0) return true;
  if (errno == EEXIST) return false;
  fail("cannot publish the installation key", errno);
}

#endif

}  // namespace

fs::path install_secret_path() { return platform::get_config_dir() / INSTALL_SECRET_FILENAME; }

#ifndef _WIN32

std::string load_or_create_key(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) fail("cannot create the settings folder", ec.value());
  std::string key;
  // The usual case, a key already in place, returns without taking the lock.
  if (read_key(path, key) == Found::key) return key;

  // Making or replacing the key is serialised between processes by a lock
  // on a file beside it; the exclusive link still never replaces a key.
  const fs::path lock_path = fs::path(path).concat(".lock");
  // The lock lasts until the descriptor closes on return or throw. The lock file itself stays,
  // since removing it could let two processes lock different files of the same name.
  Fd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (lock.fd < 0) fail("cannot lock the installation key", errno);
  while (::flock(lock.fd, LOCK_EX) != 0) {
    if (errno != EINTR) fail("cannot lock the installation key", errno);
  }
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Read again under the lock, because another process may have published a key since the first
    // read.
    const Found found = read_key(path, key);
    if (found == Found::key) return key;
    // The link in publish_fresh_key refuses a taken name, so an unusable file must go first;
    // ENOENT means it is already gone.
    if (found == Found::unusable && ::unlink(path.c_str()) != 0 && errno != ENOENT) {
      fail("cannot replace the installation key", errno);
    }
    publish_fresh_key(path);  // a name taken meanwhile is read on the next turn
  }
  throw InstallSecretError("cannot make the installation key");
}

#else

std::string load_or_create_key(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) fail("cannot create the settings folder", ec.value());
  for (int attempt = 0; attempt < 8; ++attempt) {
    {
      std::ifstream in(path, std::ios::binary);
      if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        if (std::optional<std::string> key = parse_key(text.str())) return *key;
        // Closed before the removal, as Windows does not normally delete a file that is still
        // open.
        in.close();
        fs::remove(path, ec);
      }
    }
    const fs::path tmp = fs::path(path).concat(".tmp");
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out << fresh_key_text();
      if (!out) fail("cannot write the installation key", EIO);
    }
    // The outcome is not tested here: the next turn reads whichever file holds the name, whether
    // this link or another process put it there.
    fs::create_hard_link(tmp, path, ec);
    fs::remove(tmp);
  }
  throw InstallSecretError("cannot make the installation key");
}

#endif

// The mutex is held during loading, so threads calling for the first time together load the key
// once. If loading throws, the cache stays empty and the next call tries again.
std::string digest_key() {
  std::lock_guard<std::mutex> lock(key_mutex());
  if (override_key()) return *override_key();
  if (!cached_key()) cached_key() = load_or_create_key(install_secret_path());
  return *cached_key();
}

// Returns the earlier override so a test can put it back; nullopt brings back the installation's
// own key, whose cached copy is left untouched.
std::optional<std::string> set_digest_key_for_testing(std::optional<std::string> key) {
  std::lock_guard<std::mutex> lock(key_mutex());
  std::optional<std::string> previous = std::move(override_key());
  override_key() = std::move(key);
  return previous;
}

}  // namespace quorvel::install_secret
