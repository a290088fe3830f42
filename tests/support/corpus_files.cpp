/*
 * Finds test documents on disk and reads the JSON list of values that belongs to a PDF.
 */
#include "support/corpus_files.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace quorvel::fixtures {

std::optional<std::filesystem::path> corpus_dir() {
  std::vector<std::filesystem::path> candidates;
  // An empty variable counts as unset; as a path it would mean the working directory.
  if (const char* env = std::getenv("QUORVEL_CORPUS_DIR"); env && *env) candidates.emplace_back(env);
  candidates.emplace_back(QUORVEL_CORPUS_DIR);
  for (const auto& c : candidates) {
    // With an error code a missing folder gives false instead of an exception, and the next
    // candidate is tried.
    std::error_code ec;
    if (std::filesystem::is_directory(c / "office", ec) || std::filesystem::is_directory(c / "printed", ec))
      return c;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> corpus_file(const std::string& name) {
  const auto dir = corpus_dir();
  if (!dir) return std::nullopt;
  std::error_code ec;
  const auto file = *dir / name;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

std::filesystem::path office_test_file(const std::string& name) {
  return std::filesystem::path(QUORVEL_SOURCE_DIR) / "tests" / "data" / "statements" / name;
}

std::vector<PlantedValue> planted_values(const std::filesystem::path& pdf) {
  auto truth = pdf;
  // Swaps the last extension, so b_bank.pdf leads to b_bank.truth.json in the same folder.
  truth.replace_extension(".truth.json");
  std::ifstream in(truth);
  if (!in) throw std::runtime_error("no planted values beside " + pdf.string());
  const auto rows = nlohmann::json::parse(in);
  std::vector<PlantedValue> out;
  for (const auto& row : rows) {
    // kind and text are required and throw when absent; how falls back to an empty string.
    out.push_back(PlantedValue{row.at("kind").get<std::string>(), row.at("text").get<std::string>(),
                               row.value("how", std::string())});
  }
  return out;
}

}  // namespace quorvel::fixtures
