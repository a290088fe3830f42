// Documents made outside the project, as people make them (printed from a
// browser, exported by a word processor, and their scans), each with the
// values planted in it beside it in NAME.truth.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::fixtures {

// One planted value: its kind (NAME, AFM, IBAN, AMOUNT, ...), its text as
// printed and, for some rows, how it is printed.
struct PlantedValue {
  std::string kind;
  std::string text;
  std::string how;
};

// The corpus folder (its subfolders printed/ and office/), or nullopt when
// this checkout has none: the environment's QUORVEL_CORPUS_DIR first, then
// the folder the build was configured with.
std::optional<std::filesystem::path> corpus_dir();

// The document `name` (e.g. "office/b_bank.pdf") of the corpus, or nullopt
// when the corpus or the file is missing.
std::optional<std::filesystem::path> corpus_file(const std::string& name);

// The planted values of a corpus PDF (read from the .truth.json beside it);
// throws when the file is missing or malformed.
std::vector<PlantedValue> planted_values(const std::filesystem::path& pdf);

// A document of this repository's own made the same way (written in a word
// processor, exported to PDF, scanned), e.g. "statement_17.pdf", kept with
// the source that made it in tests/data/statements/.
std::filesystem::path office_test_file(const std::string& name);

}  // namespace quorvel::fixtures

// Skips the running test when the corpus document is missing, else binds it
// to `var`.
#define QUORVEL_CORPUS_FILE_OR_SKIP(var, name)                          \
  const auto var##_found = ::quorvel::fixtures::corpus_file(name);     \
  if (!var##_found) GTEST_SKIP() << "corpus document missing: " << (name); \
  const std::filesystem::path var = *var##_found
