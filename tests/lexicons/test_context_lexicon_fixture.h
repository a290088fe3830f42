// A resources folder of its own for the label-vocabulary tests: a pii_context
// written by the test, beside a copy of the packaged given-name lexicon.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/platform.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"

namespace quorvel::fixtures {

namespace fs = std::filesystem;
using nlohmann::json;
using text::u32;

// The lexicon lookup and the label tables start afresh for each test and
// are pointed back at the packaged resources afterwards.
class FixtureLexicon : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace(fs::temp_directory_path(), "context-lexicon-");
    root_ = folder_->path();
    fs::create_directories(root_ / "lexicons");
    const fs::path given = fs::path(QUORVEL_RESOURCES_DIR) / "lexicons" / "greek_given_names.json";
    std::error_code ec;
    fs::copy_file(given, root_ / "lexicons" / "greek_given_names.json", ec);
    use(root_);
  }

  void TearDown() override {
    use(QUORVEL_RESOURCES_DIR);
    folder_.reset();
  }

  static void use(const fs::path& resources) {
    set_resource_dir_for_tests(resources);
    reset_context_lexicon_for_tests();
  }

  // Writes a lexicon with the given sections over empty ones; a null
  // section leaves its key out.
  void write(json sections) {
    json doc = {{"schema_version", 1},
                {"strong_labels", json::array()},
                {"anti_triggers", json::array()},
                {"name_anti_context", json::array()},
                {"context_triggers", json::array()},
                {"non_name_values", json::array()},
                {"person_component_anti_heads", json::array()}};
    for (auto& [key, value] : sections.items()) {
      if (value.is_null()) {
        doc.erase(key);
      } else {
        doc[key] = value;
      }
    }
    write_text(root_, doc.dump());
  }

  static void write_text(const fs::path& root, const std::string& bytes) {
    std::ofstream out(root / "lexicons" / "pii_context.json", std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  std::optional<platform::TemporaryFolder> folder_;
  fs::path root_;
};

inline json label(const std::string& id, json type, json aliases) {
  return {{"id", id}, {"type", std::move(type)}, {"aliases", std::move(aliases)}};
}

inline json anti(json aliases, json blocks, const char* scope = nullptr) {
  json row = {{"aliases", std::move(aliases)}, {"blocks", std::move(blocks)}};
  if (scope) row["scope"] = scope;
  return row;
}

// The message of the value error `f` raises, "no error", or another error's.
inline std::string message_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const ValueError& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
  return "no error";
}

}  // namespace quorvel::fixtures
