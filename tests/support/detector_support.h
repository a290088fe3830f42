// Shared pieces of the detector tests: the packaged lexicons for every test
// of the binary, option sets with every switch on or off, and UTF-8 views of
// code-point results for readable failure messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/lexicons.h"
#include "records/detector.h"

namespace quorvel::fixtures {

class PackagedLexicons : public ::testing::Environment {
 public:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
};

// Registered once per test binary that includes this header.
inline ::testing::Environment* const packaged_lexicons_env =
    ::testing::AddGlobalTestEnvironment(new PackagedLexicons);

inline DetectionOptions options_with_all(bool on) {
  DetectionOptions o;
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) o.*field = on;
  return o;
}

inline std::vector<std::string> utf8(const std::vector<std::u32string>& v) {
  std::vector<std::string> out;
  for (const auto& s : v) out.push_back(text::to_utf8(s));
  return out;
}

}  // namespace quorvel::fixtures
