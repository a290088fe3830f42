// Word tokens laid out line by line for the tests of the person rules.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "names/person_context.h"

namespace quorvel::fixtures {

// Tests over the packaged lexicons, every view built from other lexicons
// forgotten first.
class PersonLexiconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    reset_context_lexicon_for_tests();
    person_context::reset_for_tests();
  }
};

// One line of words: every word 10 units tall, 5 units wide per character,
// words `gap` apart, starting at (x, top).
struct WordLine {
  std::vector<std::string> words;
  double x = 10;
  double top = 10;
  std::int64_t row = 0;
  BlockKey block = {};
  double gap = 4;
};

inline std::vector<person_context::Token> layout(const std::vector<WordLine>& lines) {
  std::vector<person_context::Token> tokens;
  for (const WordLine& line : lines) {
    double x = line.x;
    for (const std::string& w : line.words) {
      const double width = 5.0 * static_cast<double>(text::to_u32(w).size());
      tokens.push_back(
          {text::to_u32(w), TokenBox{x, line.top, x + width, line.top + 10}, line.row, line.block});
      x += width + line.gap;
    }
  }
  return tokens;
}

// A finding over one token's box, its single part that box.
inline Finding finding_over(const person_context::Token& token, FindingType type, std::string text,
                            std::string source, int page = 0) {
  Finding f(type, std::move(text), page, std::move(source));
  f.bbox = person_context::bbox(*token.box);
  f.bbox_parts = {*f.bbox};
  return f;
}

}  // namespace quorvel::fixtures
