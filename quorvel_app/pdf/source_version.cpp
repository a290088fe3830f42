/*
 * Identifies a file by the digest of its bytes and makes copies of it, both in blocks of fixed
 * size so that memory use does not grow with the file. assert_version builds on document_version,
 * and source_snapshot hashes the result of copy_source again, so the bytes checked are those of
 * the copy.
 */
#include "pdf/source_version.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

#include "base/sha256.h"

#include "base/errors.h"  // FileError

namespace quorvel {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;

// Drops the result of fclose, which is enough for reading; copy_source closes its output itself to
// see that result.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void throw_file_error(const char* what, const std::filesystem::path& path, int err) {
  throw FileError(what, path, std::error_code(err, std::generic_category()));
}

// Opens the file for reading ("rb") or writing ("wb"). A folder is refused
// here: the C library opens one for reading and fails only at the first read.
File open_file(const std::filesystem::path& path, const char* mode) {
  const bool reading = mode[0] == 'r';
  std::error_code ec;
  if (reading && std::filesystem::is_directory(path, ec)) {
    throw FileError("cannot read", path, std::make_error_code(std::errc::is_a_directory),
                    "it is a folder, not a file");
  }
  // fopen need not set errno on failure, so a stale value is cleared first and EIO stands in when
  // it stays zero.
  errno = 0;
  File f(std::fopen(path.c_str(), mode));
  if (!f) throw_file_error(reading ? "cannot read" : "cannot write", path, errno != 0 ? errno : EIO);
  return f;
}

}  // namespace

std::string document_version(const std::filesystem::path& path) {
  File file = open_file(path, "rb");
  Sha256 digest;
  std::vector<unsigned char> block(kBlockSize);
  for (;;) {
    const std::size_t n = std::fread(block.data(), 1, block.size(), file.get());
    digest.update(block.data(), n);
    // A short read means end or error, and ferror tells which. A file of exactly 1 MiB takes a
    // second read of 0 bytes; an empty file yields the digest of no bytes.
    if (n < block.size()) {
      if (std::ferror(file.get()))
        throw_file_error("cannot read", path, errno != 0 ? errno : EIO);
      break;
    }
  }
  return digest.hex_digest();
}

void assert_version(const std::filesystem::path& path, const std::optional<std::string>& expected) {
  // Hashing comes first, so an unreadable file raises its file error even when no version is
  // expected.
  const std::string current = document_version(path);
  if (!expected || *expected != current) throw SourceChangedError();
}

namespace source_version_detail {

std::filesystem::path copy_source(const std::filesystem::path& source,
                                  const std::filesystem::path& folder) {
  const std::filesystem::path copy = folder / "source.pdf";
  File in = open_file(source, "rb");
  File out = open_file(copy, "wb");
  std::vector<char> block(kBlockSize);
  for (;;) {
    const std::size_t n = std::fread(block.data(), 1, block.size(), in.get());
    if (n > 0 && std::fwrite(block.data(), 1, n, out.get()) != n) {
      throw_file_error("cannot write", copy, errno != 0 ? errno : EIO);
    }
    if (n < block.size()) {
      if (std::ferror(in.get()))
        throw_file_error("cannot read", source, errno != 0 ? errno : EIO);
      break;
    }
  }
  // Buffered bytes may reach the disk only at closing, so a full disk can first show here.
  // release() keeps the deleter from closing the file twice.
  if (std::fclose(out.release()) != 0) {
    throw_file_error("cannot write", copy, errno != 0 ? errno : EIO);
  }
  return copy;
}

}  // namespace source_version_detail

}  // namespace quorvel
