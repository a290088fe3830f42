// The source version: the SHA-256 digest of a file's bytes, which binds every
// finding, decision and output to the exact content it was made from. A file
// rewritten in place under the same name gets a new version; an identical
// copy under another name has the same one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/errors.h"  // ValueError
#include "base/platform.h"

namespace quorvel {

inline constexpr const char* kSourceChangedMessage = "Source PDF changed. Re-analysis is required.";

// Raised whenever a file's bytes are no longer those a record was made from.
class SourceChangedError : public ValueError {
 public:
  SourceChangedError() : ValueError(kSourceChangedMessage) {}
};

// The version of the file at `path`: 64 lowercase hexadecimal characters of
// the SHA-256 digest of its whole content, read anew on every call in fixed
// blocks. A file that cannot be opened or read raises
// std::filesystem::filesystem_error.
std::string document_version(const std::filesystem::path& path);

// Returns only when the file's current version equals `expected` exactly
// (case-sensitive); an absent expected version never does. Otherwise raises
// SourceChangedError. File errors as document_version.
void assert_version(const std::filesystem::path& path, const std::optional<std::string>& expected);

namespace source_version_detail {

template <class T>
const std::optional<std::string>& version_of(const T& finding) {
  if constexpr (requires { finding.source_version; }) {
    return finding.source_version;
  } else {
    return finding->source_version;  // a pointer or shared_ptr to a finding
  }
}

// Copies `source` byte for byte to `folder`/"source.pdf" and returns that path.
std::filesystem::path copy_source(const std::filesystem::path& source,
                                  const std::filesystem::path& folder);

}  // namespace source_version_detail

// Hashes `path` once and walks `findings` in order (any range of findings, or
// of pointers to findings, with an optional `source_version`); a finding
// whose version is present and differs stops the walk with
// SourceChangedError. Returns the current version.
template <class Findings>
std::string validate_findings(const std::filesystem::path& path, Findings&& findings) {
  std::string current = document_version(path);
  for (auto&& finding : findings) {
    const std::optional<std::string>& v = source_version_detail::version_of(finding);
    if (v && *v != current) throw SourceChangedError();
  }
  return current;
}

// Gives `block` a private, verified copy of the source: a new folder
// "vezize-source-..." in the system's temporary folder holding "source.pdf",
// a byte-for-byte copy validated against `findings`. The folder is deleted
// when the block ends, normally or by an error; a failure of the copy or the
// validation deletes it before the error reaches the caller, and the block
// never runs. Returns what the block returns.
template <class Findings, class Block>
decltype(auto) source_snapshot(const std::filesystem::path& path, Findings&& findings,
                               Block&& block) {
  platform::TemporaryFolder snapshot(std::filesystem::temp_directory_path(), "vezize-source-");
  const std::filesystem::path copy = source_version_detail::copy_source(path, snapshot.path());
  validate_findings(copy, std::forward<Findings>(findings));
  if constexpr (std::is_void_v<std::invoke_result_t<Block, const std::filesystem::path&>>) {
    std::forward<Block>(block)(copy);
    snapshot.remove();
  } else {
    decltype(auto) result = std::forward<Block>(block)(copy);
    snapshot.remove();
    return result;
  }
}

}  // namespace quorvel
