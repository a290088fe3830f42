/*
 * Checks how the per-install key file is made, validated, shared between processes and used for
 * keyed digests. The tests call load_or_create_key on paths in a temporary folder: it returns 32
 * raw bytes, while the file holds the same bytes as 64 lower-case hex digits and a line feed. They
 * look at the file's text and mode as well, because a returned key alone does not show what was
 * stored. The digest test finds the key through APPDATA instead of an explicit path, so that
 * variable is set before the path is resolved.
 */
#include "base/install_secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <vector>

#include "base/json_text.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;
using quorvel::fixtures::read_file;
using quorvel::fixtures::TempDir;
using quorvel::fixtures::write_file;

namespace {

// The mask drops the file-type bits, so a regular file with st_mode 0100600 compares equal to
// 0600.
mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return st.st_mode & 0777;
}

// Used with regex_match, which has to consume the whole text, so a newly written file must end in
// exactly one line feed. Reading is laxer: 64 digits without it are accepted too.
const std::regex kKeyFile("[0-9a-f]{64}\n");

}  // namespace

TEST(InstallSecret, IsMadeOnceOwnerOnlyAndReadBackUnchanged) {
  TempDir dir;
  const fs::path path =
      dir.path() / "settings" / "QuorvelApp" / install_secret::INSTALL_SECRET_FILENAME;
  const std::string key = install_secret::load_or_create_key(path);
  EXPECT_EQ(key.size(), install_secret::KEY_BYTES);
  EXPECT_TRUE(std::regex_match(read_file(path), kKeyFile));
  EXPECT_EQ(mode_of(path), 0600u);
  // A second load (another process start) reads the same key.
  EXPECT_EQ(install_secret::load_or_create_key(path), key);
  // Ties the file's first two digits to key[0]. The cast matters where char is signed: byte 0xaa
  // would otherwise print as ffffffaa and be cut to "ff" by the three-byte buffer.
  EXPECT_EQ(read_file(path).substr(0, 2), [&] {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(key[0]));
    return std::string(hex);
  }());
}

TEST(InstallSecret, UnusableFilesAreReplacedByAFreshKey) {
  struct Case {
    const char* name;
    std::string content;
    mode_t mode;
  };
  const std::string good(64, 'a');
  const Case cases[] = {
      {"too short", std::string(63, 'a') + "\n", 0600},
      {"upper-case hex", std::string(64, 'A') + "\n", 0600},
      {"not hex", std::string(64, 'g') + "\n", 0600},
      {"trailing text", good + "\nmore", 0600},
      {"empty", "", 0600},
      {"readable by others", good + "\n", 0644},
      {"writable by the group", good + "\n", 0620},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path path = dir.path() / "install_secret.key";
    write_file(path, c.content);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const std::string key = install_secret::load_or_create_key(path);
    EXPECT_EQ(key.size(), 32u) << c.name;
    // 64 letters a decode to 32 bytes of 0xaa. The two rows with a wrong mode hold such a
    // well-formed key, so this check shows that the key itself was dropped and not just the mode
    // corrected.
    EXPECT_NE(key, std::string(32, '\xaa')) << c.name;
    EXPECT_TRUE(std::regex_match(read_file(path), kKeyFile)) << c.name;
    EXPECT_EQ(mode_of(path), 0600u) << c.name;
  }
  // A well-formed private file is kept as it is, with or without its line feed.
  for (const std::string& content : {good + "\n", good}) {
    TempDir dir;
    const fs::path path = dir.path() / "install_secret.key";
    write_file(path, content);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(install_secret::load_or_create_key(path), std::string(32, '\xaa'));
    EXPECT_EQ(read_file(path), content);
  }
}

TEST(InstallSecret, ASymbolicLinkIsNotFollowed) {
  TempDir dir;
  const fs::path target = dir.path() / "elsewhere.key";
  write_file(target, std::string(64, 'b') + "\n");
  // The target is a well-formed private key file, so the link itself is the one reason left to
  // refuse it.
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  const fs::path path = dir.path() / "install_secret.key";
  fs::create_symlink(target, path);
  const std::string key = install_secret::load_or_create_key(path);
  EXPECT_NE(key, std::string(32, '\xbb'));
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(read_file(target), std::string(64, 'b') + "\n") << "the link's target is untouched";
}

TEST(InstallSecret, ProcessesStartingTogetherEndWithOneKey) {
  TempDir dir;
  const fs::path path = dir.path() / "QuorvelApp" / "install_secret.key";
  constexpr int kProcesses = 8;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(gate[1]);
      char c;
      // read returns 0 only once no process holds the write end. That is why each child closes its
      // own copy first and the parent keeps its copy until the last fork.
      while (::read(gate[0], &c, 1) > 0) {
      }  // released together when the parent closes the pipe
      int status = 1;
      try {
        const std::string key = install_secret::load_or_create_key(path);
        // The temporary stream is destroyed at the end of this statement, which flushes the key
        // before _exit ends the child without running destructors.
        std::ofstream(dir.path() / ("seen-" + std::to_string(i)), std::ios::binary) << key;
        status = 0;
      } catch (...) {
      }
      ::_exit(status);
    }
    children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> keys;
  for (int i = 0; i < kProcesses; ++i)
    keys.insert(read_file(dir.path() / ("seen-" + std::to_string(i))));
  ASSERT_EQ(keys.size(), 1u) << "every process uses the one published key";
  EXPECT_EQ(install_secret::load_or_create_key(path), *keys.begin());
  // Nothing but the key and its lock file is left in the folder.
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(path.parent_path()))
    names.insert(e.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"install_secret.key", "install_secret.key.lock"}));
}

TEST(InstallSecret, DigestKeyComesFromTheSettingsFolder) {
  TempDir dir;
  fixtures::EnvGuard env("APPDATA", dir.path().string());
  EXPECT_EQ(install_secret::install_secret_path(),
            dir.path() / "QuorvelApp" / "install_secret.key");
  const std::string key = install_secret::digest_key();
  EXPECT_EQ(install_secret::load_or_create_key(install_secret::install_secret_path()), key);
  // Keyed digests use it, and are not the bare digest.
  const nlohmann::json value = nlohmann::json::array({"/docs/lease.pdf", nullptr});
  EXPECT_NE(json_text::keyed_digest(value), json_text::digest(value));
  EXPECT_EQ(json_text::keyed_digest(value), json_text::keyed_digest(value));
}

TEST(InstallSecret, NoKeyMeansNoDigest) {
  TempDir dir;
  // The settings folder cannot be made: a file stands where it should be.
  write_file(dir.path() / "QuorvelApp", "not a folder");
  // The failure has to reach the caller as an exception, not as a key that could not be stored.
  EXPECT_THROW(install_secret::load_or_create_key(dir.path() / "QuorvelApp" / "install_secret.key"),
               install_secret::InstallSecretError);
}
