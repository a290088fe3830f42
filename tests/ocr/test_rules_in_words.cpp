// The rules of a table that a word read beside them took into its box or
// its text, taken out of the word: its box, its symbols and their boxes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/image.h"
#include "ocr/rules_in_words.h"
#include "support/ocr_fixtures.h"
#include "support/scan_fixtures.h"

namespace quorvel {
namespace {

constexpr Rgb kBlack{0, 0, 0};

Rgb grey(std::uint8_t v) { return Rgb{v, v, v}; }

using fixtures::read_word;

// A cell from x 100 to 400 and y 100 to 160, ruled on every side with rules
// of `core`, and the glyphs of a word in it as blocks 14 x 20 from (130, 125).
Image ruled_cell(std::uint8_t core, int glyphs) {
  Image image = fixtures::noisy_paper(500, 260, 250);
  image.fill_rect(40, 100, 460, 101, grey(core));
  image.fill_rect(40, 160, 460, 161, grey(core));
  image.fill_rect(100, 40, 101, 220, grey(core));
  image.fill_rect(400, 40, 401, 220, grey(core));
  for (int i = 0; i < glyphs; ++i) image.fill_rect(130 + 18 * i, 125, 143 + 18 * i, 144, kBlack);
  return image;
}

TEST(WithoutRulesInWords, AWordsBoxLosesTheRulesItTookIn) {
  struct Case {
    const char* name;
    TsvRow read;
    int left, top, right, bottom;
  } cases[] = {
      {"the rule above and the row above it", read_word("ΟΝΟΜΑ", 128, 90, 88, 56), 128, 125, 216,
       146},
      {"the rule below", read_word("ΟΝΟΜΑ", 129, 123, 88, 42), 129, 123, 217, 145},
      {"the rule on the left", read_word("ΟΝΟΜΑ", 99, 124, 118, 22), 130, 124, 217, 146},
      {"no rule: as read", read_word("ΟΝΟΜΑ", 128, 123, 90, 24), 128, 123, 218, 147},
  };
  const Image image = ruled_cell(160, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TsvRow> out = without_rules_in_words(image, std::vector{c.read}, 190);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, c.read.text);
    EXPECT_EQ(out[0].left, c.left);
    EXPECT_EQ(out[0].top, c.top);
    EXPECT_EQ(out[0].left + out[0].width, c.right);
    EXPECT_EQ(out[0].top + out[0].height, c.bottom);
  }
}

// The cell's left rule read as a "1" before the tax number leaves the text
// with its glyph; a "1" of the number's own stays.
TEST(WithoutRulesInWords, ASymbolReadOnARuleLeavesTheText) {
  const Image image = ruled_cell(128, 9);
  std::vector<TsvGlyph> glyphs = {TsvGlyph{Box{99, 110, 102, 150}, 1}};
  for (int i = 0; i < 9; ++i) {
    glyphs.push_back(TsvGlyph{Box{130.0 + 18 * i, 125, 144.0 + 18 * i, 145}, 1});
  }
  const TsvRow read = read_word("1147953284", 99, 110, 193, 40, glyphs);
  const std::vector<TsvRow> out = without_rules_in_words(image, std::vector{read}, 159);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].text, "147953284");
  EXPECT_EQ(out[0].glyphs.size(), 9u);
  EXPECT_EQ(out[0].left, 130);

  // Without the rule the same word keeps its first figure.
  Image unruled = image;
  unruled.fill_rect(100, 40, 101, 220, grey(250));
  unruled.fill_rect(99, 110, 101, 149, kBlack);
  EXPECT_EQ(without_rules_in_words(unruled, std::vector{read}, 159)[0].text, "1147953284");
}

// Rows that are no words, a long word that is nothing but rule and a stroke
// that stays within its word are left as read; a rule read as a word of its
// own is left out.
TEST(WithoutRulesInWords, WhatIsNoRuleInAWordStaysAndARuleReadAsAWordGoes) {
  Image image = ruled_cell(128, 0);
  // A dash as wide as its word, not running past it.
  image.fill_rect(200, 130, 260, 133, kBlack);
  TsvRow line = read_word("ΟΝΟΜΑ", 90, 90, 200, 80);
  line.level = 4;
  const TsvRow dash = read_word("—", 199, 128, 63, 8);
  const TsvRow long_rule = read_word("IIIlll", 98, 60, 6, 120);
  const std::vector<TsvRow> in = {line, read_word("|", 98, 60, 6, 120), dash, long_rule,
                                  read_word("[", 398, 100, 6, 60)};
  EXPECT_EQ(without_rules_in_words(image, in, 159), (std::vector<TsvRow>{line, dash, long_rule}));
}

// A cell's name read with one symbol's box running far above and below the
// glyphs (as the engine gives it on a cell's crop): the symbol's box and the
// word's come back to the glyphs' ink; a symbol box over no ink and a word
// read without symbol boxes stay as read.
TEST(WithoutRulesInWords, SymbolBoxesLoseTheBlankAroundTheirInk) {
  const Image image = ruled_cell(160, 4);
  std::vector<TsvGlyph> glyphs;
  for (int i = 0; i < 4; ++i) {
    glyphs.push_back(TsvGlyph{Box{130.0 + 18 * i, 125, 144.0 + 18 * i, 145}, 1});
  }
  glyphs[2].box = Box{164, 110, 182, 156};
  const TsvRow read = read_word("ΜΙΧΑ", 130, 110, 68, 46, glyphs);
  const std::vector<TsvRow> out = without_rules_in_words(image, std::vector{read}, 190);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].text, "ΜΙΧΑ");
  ASSERT_EQ(out[0].glyphs.size(), 4u);
  EXPECT_EQ(out[0].glyphs[2].box, (Box{166, 125, 180, 145}));
  EXPECT_EQ(out[0].glyphs[0].box, glyphs[0].box);
  EXPECT_EQ(out[0].top, 125);
  EXPECT_EQ(out[0].top + out[0].height, 145);
  EXPECT_EQ(out[0].left, 130);
  EXPECT_EQ(out[0].left + out[0].width, 198);

  // A symbol box over blank paper only (a space's) keeps its box.
  std::vector<TsvGlyph> blank = glyphs;
  blank.push_back(TsvGlyph{Box{300, 110, 320, 156}, 1});
  const TsvRow spaced = read_word("ΜΙΧΑ.", 130, 110, 190, 46, blank);
  const std::vector<TsvRow> kept = without_rules_in_words(image, std::vector{spaced}, 190);
  ASSERT_EQ(kept.size(), 1u);
  ASSERT_EQ(kept[0].glyphs.size(), 5u);
  EXPECT_EQ(kept[0].glyphs[4].box, (Box{300, 110, 320, 156}));

  // Without symbol boxes the word keeps the box it was read with.
  const TsvRow bare = read_word("ΜΙΧΑ", 130, 110, 68, 46);
  EXPECT_EQ(without_rules_in_words(image, std::vector{bare}, 190), std::vector{bare});
}

}  // namespace
}  // namespace quorvel
