// The secret key of this installation, behind every keyed digest.
//
// Identifiers that are digested from a file path or a person's name leave
// the program inside safety reports; a bare digest of them would give the
// name away to anyone who tries the names of a name list. They are keyed
// with 32 random bytes made once per installation and kept, as 64
// lower-case hexadecimal characters and a line feed, in INSTALL_SECRET_FILENAME
// in the per-user settings folder, readable by its owner alone. Identifiers
// therefore agree within one installation only.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace quorvel::install_secret {

inline constexpr const char* INSTALL_SECRET_FILENAME = "install_secret.key";
inline constexpr std::size_t KEY_BYTES = 32;

// No key could be read or made.
class InstallSecretError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// platform::get_config_dir() joined with INSTALL_SECRET_FILENAME.
std::filesystem::path install_secret_path();

// The key as KEY_BYTES raw bytes, read or made by load_or_create_key at
// install_secret_path() on the first call of the process and kept for every
// later call. Throws InstallSecretError when that fails; the next call then
// tries again.
std::string digest_key();

// Reads the key kept at `path`, or makes one there: the folder is created
// when missing; a missing file, a file that is not a regular file of the
// current user, a file that others may read or write, and a file of any
// other content are replaced by a fresh key from the platform's random
// source. A fresh key is written to a temporary file (mode 0600) and
// published by an exclusive link under a lock file beside it, so processes
// that start together end with one key: a key that another process
// published first is read, never replaced. Throws InstallSecretError.
std::string load_or_create_key(const std::filesystem::path& path);

// Makes digest_key() return `key` (raw bytes) instead of the installation's
// key until it is called again with nothing; for tests. Returns the key it
// replaces.
std::optional<std::string> set_digest_key_for_testing(std::optional<std::string> key);

}  // namespace quorvel::install_secret
