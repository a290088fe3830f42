// The check that every copy's folder can take a new file, run before an
// analysis and an export: it names the first folder that cannot.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "flow/output_state.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

TEST(OutputFolder, TheFirstFolderThatCannotTakeTheCopyIsNamed) {
  fixtures::TempDir dir;
  const fs::path good = dir / "good";
  fs::create_directories(good);
  fixtures::write_file(dir / "plain", "a file, not a folder");
  struct Case {
    const char* what;
    std::vector<fs::path> inputs;
    std::optional<fs::path> named;
  };
  const std::vector<Case> cases = {
      {"every folder takes a file", {good / "a.pdf", good / "b.pdf"}, std::nullopt},
      {"a folder that is gone", {good / "a.pdf", dir / "gone" / "b.pdf"}, dir / "gone"},
      {"a file where the folder should be", {dir / "plain" / "c.pdf"}, dir / "plain"},
      // No file can be made there, whoever asks.
      {"a folder that refuses new files", {fs::path("/proc/scan.pdf"), dir / "gone" / "b.pdf"},
       fs::path("/proc")},
      {"no input", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::string> refusal = output_state::output_folder_refusal(c.inputs);
    ASSERT_EQ(refusal.has_value(), c.named.has_value()) << refusal.value_or("");
    if (c.named) {
      EXPECT_EQ(*refusal, std::string(output_state::OUTPUT_FOLDER_REFUSED) + c.named->string());
    }
  }
  // The check leaves nothing behind in the folder that took its probe.
  EXPECT_TRUE(fs::is_empty(good));
}

}  // namespace
}  // namespace quorvel
