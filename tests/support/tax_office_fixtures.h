// Tax-office test fixtures: a resources folder with a tax_offices lexicon
// written by the test beside copies of the packaged pii_context and given
// names, and positioned tokens built from plain boxes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/image.h"
#include "base/text.h"
#include "detectors/identifier_association.h"
#include "support/test_files.h"

namespace quorvel::fixtures {

// One lexicon entry.
nlohmann::json office(const std::string& canonical, std::vector<std::string> aliases = {},
                      const std::string& kind = "doy");

// Points the lexicons at a fresh folder for each test and back at the
// packaged resources afterwards; every cached index starts afresh.
class TaxLexicon : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes tax_offices.json with these entries (and legacy entries) and
  // forgets every index built before.
  void write(const nlohmann::json& entries, const nlohmann::json& legacy = nullptr);

  std::optional<TempDir> root_;
};

// A token whose characters each get an equal share of the box width.
FieldToken glyph_token(const std::string& text, TokenBox box);
// A token with a box and no glyph boxes (an OCR word).
FieldToken word_token(const std::string& text, TokenBox box);

// Tokens of one line of words starting at (x, top), each word `advance`
// wide per character plus a gap of one character between words.
std::vector<FieldToken> line_tokens(const std::string& line, double x, double top,
                                    double height = 10, double advance = 6, bool glyphs = true);

// The page OCR's words of an image as positioned tokens: pixel boxes, one
// row per OCR line and one block per OCR block.
std::vector<FieldToken> ocr_tokens(const Image& image);

}  // namespace quorvel::fixtures
