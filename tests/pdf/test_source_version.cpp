/*
 * Checks that a file's version is a digest of its bytes alone, and that findings bound to one
 * version are refused once the bytes differ. The tests write small files such as "abc" into a
 * TempDir, so none of the calls needs a parsable PDF. A mismatch must surface as
 * SourceChangedError, an absent file as std::filesystem::filesystem_error. The snapshot test also
 * changes TMPDIR for the whole process and puts it back before its last checks.
 */
#include "pdf/source_version.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "records/detector.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

using fixtures::TempDir;
using fixtures::write_file;

// Carries just the one member that the finding templates need for these calls; being an aggregate
// it can be written as {} for an unbound finding.
struct Versioned {
  std::optional<std::string> source_version;
};

constexpr const char* kEmptyDigest =
    "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
constexpr const char* kAbcDigest =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(SourceVersion, DigestOfTheBytesOnly) {
  TempDir dir;
  write_file(dir / "empty.pdf", "");
  write_file(dir / "abc.pdf", "abc");
  write_file(dir / "copy.pdf", "abc");
  EXPECT_EQ(document_version(dir / "empty.pdf"), kEmptyDigest);
  EXPECT_EQ(document_version(dir / "abc.pdf"), kAbcDigest);
  EXPECT_EQ(document_version(dir / "copy.pdf"), kAbcDigest);
  // Neither the name nor the modification time may enter the digest: the renamed file, dated five
  // hours back, must still match.
  std::filesystem::rename(dir / "copy.pdf", dir / "renamed.pdf");
  std::filesystem::last_write_time(
      dir / "renamed.pdf", std::filesystem::file_time_type::clock::now() - std::chrono::hours(5));
  EXPECT_EQ(document_version(dir / "renamed.pdf"), kAbcDigest);
  // Same path and same length of three bytes, so a check by name or size would miss this change.
  write_file(dir / "renamed.pdf", "abd");
  EXPECT_NE(document_version(dir / "renamed.pdf"), kAbcDigest);
  // Larger than one read block.
  const std::string big(3 * (1 << 20) + 17, 'x');
  // 3 * 1048576 + 17 = 3145745 bytes, so reading in blocks of 1 MiB would end on a partial one of
  // 17 bytes.
  write_file(dir / "big.pdf", big);
  EXPECT_EQ(document_version(dir / "big.pdf").size(), 64u);
  EXPECT_THROW(document_version(dir / "missing.pdf"), std::filesystem::filesystem_error);
}

TEST(SourceVersion, AssertVersion) {
  TempDir dir;
  write_file(dir / "abc.pdf", "abc");
  EXPECT_NO_THROW(assert_version(dir / "abc.pdf", std::string(kAbcDigest)));
  // The comparison is by exact characters: the right digest in upper case is refused.
  std::string upper = kAbcDigest;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_THROW(assert_version(dir / "abc.pdf", upper), SourceChangedError);
  // A missing version is refused here, whereas validate_findings lets an unbound finding pass.
  EXPECT_THROW(assert_version(dir / "abc.pdf", std::nullopt), SourceChangedError);
  try {
    assert_version(dir / "abc.pdf", std::string(kEmptyDigest));
    FAIL() << "no error";
  } catch (const ValueError& e) {  // a value error too
    EXPECT_STREQ(e.what(), "Source PDF changed. Re-analysis is required.");
  }
  EXPECT_THROW(assert_version(dir / "gone.pdf", std::string(kAbcDigest)),
               std::filesystem::filesystem_error);
}

TEST(SourceVersion, ValidateFindings) {
  TempDir dir;
  write_file(dir / "abc.pdf", "abc");
  const std::string v = kAbcDigest;
  EXPECT_EQ(validate_findings(dir / "abc.pdf", std::vector<Versioned>{}), v);
  EXPECT_EQ(validate_findings(dir / "abc.pdf", std::vector<Versioned>{{}, {}}), v);
  for (std::size_t pos = 0; pos < 4; ++pos) {
    // The one foreign version moves through positions 0 to 3, so a check that stops at the first
    // matching finding would fail.
    std::vector<Versioned> findings(4, Versioned{v});
    findings[pos].source_version = std::string(kEmptyDigest);
    EXPECT_THROW(validate_findings(dir / "abc.pdf", findings), SourceChangedError) << pos;
  }
  // The system's findings: one bound to other bytes is refused, an unbound
  // one passes.
  Finding bound(FindingType::AFM, "123456789", 0, "regex");
  bound.source_version = v;
  Finding unbound(FindingType::AFM, "987654321", 0, "regex");
  EXPECT_EQ(validate_findings(dir / "abc.pdf", std::vector<Finding>{bound, unbound}), v);
  bound.source_version = std::string(kEmptyDigest);
  EXPECT_THROW(validate_findings(dir / "abc.pdf", std::vector<Finding>{unbound, bound}),
               SourceChangedError);
  // Pointers to findings are accepted as well.
  std::vector<std::shared_ptr<Versioned>> shared{std::make_shared<Versioned>(Versioned{v})};
  EXPECT_EQ(validate_findings(dir / "abc.pdf", shared), v);
}

TEST(SourceVersion, SnapshotIsPrivateAndRemoved) {
  TempDir dir;
  const auto source = dir / "source-file.pdf";
  write_file(source, "abc");
  std::filesystem::path seen;
  const std::string read = source_snapshot(source, std::vector<Versioned>{{kAbcDigest}},
                                           [&](const std::filesystem::path& copy) {
                                             seen = copy;
                                             // The source changes; the copy does not.
                                             write_file(source, "changed");
                                             // With the original gone, the read below can succeed
                                             // only from the copy.
                                             std::filesystem::remove(source);
                                             return fixtures::read_file(copy);
                                           });
  EXPECT_EQ(read, "abc");
  EXPECT_EQ(seen.filename(), "source.pdf");
  EXPECT_EQ(seen.parent_path().filename().string().rfind("vezize-source-", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(seen.parent_path()));

  // An error in the block reaches the caller unchanged; the folder goes.
  write_file(source, "abc");
  struct BlockError {};
  // BlockError has no base class, so cleanup that relied on catching std::exception would not see
  // it.
  EXPECT_THROW(source_snapshot(source, std::vector<Versioned>{},
                               [&](const std::filesystem::path& copy) {
                                 seen = copy;
                                 throw BlockError{};
                               }),
               BlockError);
  EXPECT_FALSE(std::filesystem::exists(seen.parent_path()));

  // A finding of other bytes: the block never runs and nothing remains. The
  // snapshot goes to a temporary folder of this test's own.
  TempDir tmp;
  const char* old_tmpdir = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the string getenv returned; afterwards the old pointer is
  // only tested for null.
  const std::string saved = old_tmpdir ? old_tmpdir : "";
  ::setenv("TMPDIR", tmp.path().c_str(), 1);
  bool ran = false;
  EXPECT_THROW(source_snapshot(source, std::vector<Versioned>{{kEmptyDigest}},
                               [&](const std::filesystem::path&) { ran = true; }),
               SourceChangedError);
  EXPECT_THROW(source_snapshot(dir / "missing.pdf", std::vector<Versioned>{},
                               [&](const std::filesystem::path&) { ran = true; }),
               std::filesystem::filesystem_error);
  // Shows that TMPDIR is honoured; without it the check for an empty folder below would prove
  // nothing.
  source_snapshot(source, std::vector<Versioned>{}, [&](const std::filesystem::path& copy) {
    EXPECT_EQ(copy.parent_path().parent_path(), tmp.path());
  });
  // A variable that was unset must be unset again, not left as an empty string.
  if (old_tmpdir) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  EXPECT_FALSE(ran);
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

}  // namespace
}  // namespace quorvel
