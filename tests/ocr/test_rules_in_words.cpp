// The rules of a table that a word read beside them took into its box or
// its text, taken out of the word: its box, its symbols and their boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/image.h"
#include "base/text.h"
#include "ocr/pdf_ocr_pipeline.h"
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

// Two cells written against the rule between them and read as one word
// ("804575280|GR93..."): the rule lies in the word's outer half, but the
// figures beyond it are the word's own symbols, the next cell's value, and
// stay with the word (the cell edges cut it there later); a word with no
// symbol of its own beyond the rule still loses the rule and what lies past it.
TEST(WithoutRulesInWords, AValueBeyondARuleInTheWordsOuterHalfStays) {
  Image image = fixtures::noisy_paper(700, 260, 250);
  image.fill_rect(40, 100, 660, 101, kBlack);
  image.fill_rect(40, 160, 660, 161, kBlack);
  image.fill_rect(200, 40, 201, 220, kBlack);
  // Three figures in the left cell against the rule, nine letters and
  // figures in the right one.
  std::vector<TsvGlyph> glyphs;
  std::string text;
  for (int i = 0; i < 3; ++i) {
    image.fill_rect(146 + 18 * i, 125, 159 + 18 * i, 144, kBlack);
    glyphs.push_back(TsvGlyph{Box{146.0 + 18 * i, 125, 160.0 + 18 * i, 145}, 1});
    text += "8";
  }
  glyphs.push_back(TsvGlyph{Box{199, 110, 203, 150}, 1});
  text += "|";
  for (int i = 0; i < 9; ++i) {
    image.fill_rect(206 + 18 * i, 125, 219 + 18 * i, 144, kBlack);
    glyphs.push_back(TsvGlyph{Box{206.0 + 18 * i, 125, 220.0 + 18 * i, 145}, 1});
    text += "4";
  }
  const TsvRow read = read_word(text, 146, 110, 220 + 18 * 8 - 146, 40, glyphs);
  const std::vector<TsvRow> out = without_rules_in_words(image, std::vector{read}, 159);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].text, text);
  EXPECT_EQ(out[0].left, 146);

  // The cut that follows parts the two values at the rule.
  const std::vector<OcrWord> cut = with_ruled_cell_edges(image, words_from_table(out), 159);
  std::vector<std::string> parts;
  for (const OcrWord& w : cut) parts.push_back(w.text);
  EXPECT_EQ(parts, (std::vector<std::string>{"888", "444444444"}));

  // One symbol beyond the rule is the rule's fringe read as a letter: it goes.
  std::vector<TsvGlyph> one(glyphs.begin() + 2, glyphs.end());
  const TsvRow fringe = read_word(text.substr(2), 182, 110, 220 + 18 * 8 - 182, 40, one);
  const std::vector<TsvRow> trimmed = without_rules_in_words(image, std::vector{fringe}, 159);
  ASSERT_EQ(trimmed.size(), 1u);
  EXPECT_EQ(trimmed[0].text, "444444444");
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


// ---------------------------------------------------------------- cell edges

// A table row from y 60 to 120 whose letters stand from y 80 to 100, and a
// word read there: one symbol a block of ink 14 wide, 18 apart from `left`
// on, the word's box around them. A "|" is read on a rule: its box is
// thin and tall and no block is inked for it. A "β" has its stem on its
// left edge from y 66 to 114, past the other letters, its box with it, and
// its bowls a little clear of the stem.
OcrWord inked_word(Image& image, const std::u32string& text, double left, LineKey key = {1, 1, 1}) {
  OcrWord w = fixtures::ocr_word(text::to_utf8(text), left, 80, 18.0 * text.size() - 4, 20, key);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const double x = left + 18.0 * i;
    if (text[i] == U'|') {
      w.glyphs.push_back(Box{x + 5, 70, x + 9, 110});
      continue;
    }
    if (text[i] == U'/') {  // boxed as wide as a figure, with no ink of its own
      w.glyphs.push_back(Box{x, 80, x + 14, 100});
      continue;
    }
    if (text[i] == U'β') {
      w.glyphs.push_back(Box{x, 66, x + 14, 114});
      image.fill_rect(x, 66, x + 2, 114, kBlack);
      image.fill_rect(x + 5, 80, x + 14, 100, kBlack);  // the bowls, clear of the stem
      continue;
    }
    w.glyphs.push_back(Box{x, 80, x + 14, 100});
    image.fill_rect(x, 80, x + 14, 100, kBlack);
  }
  return w;
}

Image table_row() { return fixtures::noisy_paper(600, 180, 250); }

// Two words a narrow blank apart: a rule drawn through the blank and on past
// the row's letters above and below is a cell's edge; a blank without one,
// a stroke no taller than the letters, a dark area wider than a rule, and
// words of two lines are none.
TEST(WithRuledCellEdges, ARuleInTheBlankBetweenTwoWordsIsACellsEdge) {
  struct Case {
    const char* name;
    std::uint8_t core;   // the drawing's grey; 250: nothing drawn
    int x0, y0, x1, y1;  // where it is drawn
    bool second_line;
    bool edge;
    const char32_t* second = U"4412345";
  } cases[] = {
      {"a black rule through the row", 0, 205, 60, 207, 120, false, true},
      {"a grey rule of a scanned table", 150, 204, 60, 207, 120, false, true},
      {"no rule", 250, 0, 0, 0, 0, false, false},
      {"a stroke as tall as the letters", 0, 205, 80, 207, 100, false, false},
      {"a stroke past the letters above only", 0, 205, 60, 207, 100, false, false},
      {"a dark area wider than a rule", 0, 201, 60, 213, 120, false, false},
      {"a rule between words of two lines", 0, 205, 60, 207, 120, true, false},
      {"a letter's stem past the others, no rule", 250, 0, 0, 0, 0, false, false, U"βαθμός"},
      {"a rule before a letter's stem", 0, 205, 60, 207, 120, false, true, U"βαθμός"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image = table_row();
    const OcrWord before = inked_word(image, U"210", 150);  // ink to x 200
    const OcrWord after =
        inked_word(image, c.second, 212, c.second_line ? LineKey{1, 1, 2} : LineKey{1, 1, 1});
    if (c.core != 250) image.fill_rect(c.x0, c.y0, c.x1, c.y1, grey(c.core));
    const std::vector<OcrWord> out = with_ruled_cell_edges(image, {before, after}, 190);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].text, "210");
    EXPECT_EQ(out[1].text, text::to_utf8(c.second));
    EXPECT_FALSE(out[0].edge_before);
    EXPECT_EQ(out[1].edge_before, c.edge);
  }
}

// A word read across a cell's rule (the engine read no symbol on it, or read
// the rule as "|", or as a "/" boxed as wide as a figure) is cut in two
// there, each part boxed by its own symbols and each after the first marked
// with the edge; a rule through a symbol that is no rule's (the stem of a
// "φ") or at the word's end cuts nothing (a bar read on the latter leaves
// the word).
TEST(WithRuledCellEdges, AWordReadAcrossARuleIsCutThere) {
  struct Case {
    const char* name;
    std::u32string read;
    std::vector<int> rules;  // each rule's left column, two pixels wide
    std::vector<std::string> out;
  } cases[] = {
      // Symbol i stands from 150 + 18 i to 164 + 18 i.
      {"no symbol read on the rule", U"2104412345", {201}, {"210", "4412345"}},
      {"the rule read as a bar", U"210|4412345", {210}, {"210", "4412345"}},
      {"the rule read as a slash boxed wide", U"804/4412345", {210}, {"804", "4412345"}},
      {"two rules, three cells", U"12345", {183, 201}, {"12", "3", "45"}},
      {"the rule through a wide symbol", U"210φ4412345", {210}, {"210φ4412345"}},
      {"a letter's stem past the others", U"Αλιβέρι", {}, {"Αλιβέρι"}},
      {"a rule at the word's end, read as a bar", U"2104412345|", {336}, {"2104412345"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image = table_row();
    const OcrWord w = inked_word(image, c.read, 150);
    for (const int x : c.rules) image.fill_rect(x, 60, x + 2, 120, kBlack);
    const std::vector<OcrWord> cut = with_ruled_cell_edges(image, {w}, 190);
    std::vector<std::string> read;
    for (const OcrWord& part : cut) read.push_back(part.text);
    EXPECT_EQ(read, c.out);
    for (std::size_t i = 0; i < cut.size(); ++i) {
      EXPECT_EQ(cut[i].edge_before, i > 0);
      EXPECT_EQ(cut[i].line_key, w.line_key);
      EXPECT_EQ(cut[i].top, w.top);
      EXPECT_EQ(cut[i].height, w.height);
      EXPECT_EQ(cut[i].glyphs.size(), text::to_u32(cut[i].text).size());
    }
  }

  // The parts' boxes are their symbols'.
  Image image = table_row();
  const OcrWord w = inked_word(image, U"2104412345", 150);
  image.fill_rect(201, 60, 203, 120, kBlack);
  const std::vector<OcrWord> cut = with_ruled_cell_edges(image, {w}, 190);
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0].left, 150);
  EXPECT_EQ(cut[0].left + cut[0].width, 200);
  EXPECT_EQ(cut[1].left, 204);
  EXPECT_EQ(cut[1].left + cut[1].width, w.left + w.width);

  // A word that a cell recovery added is left as read.
  OcrWord recovered = w;
  recovered.recovery = CellRecovery{};
  EXPECT_EQ(with_ruled_cell_edges(image, {recovered}, 190).size(), 1u);
}

// A word of letters written between its cell's rules, from x 150 on, its
// symbols 18 apart, its box 18 per symbol less 4: a symbol of `ruled` is
// the rule read as a symbol, with no ink of its own (a thin box), and where
// the word opens or ends with one the cell's rule is drawn two pixels wide
// just past the box, from y 60 to 120, past the letters from y 80 to 100; a
// capital iota elsewhere is a stroke as tall as the other letters; every
// other symbol a block of ink 14 wide.
OcrWord word_between_rules(Image& image, const std::u32string& text,
                           const std::vector<std::size_t>& ruled) {
  const double left = 150;
  const double right = left + 18.0 * text.size() - 4;
  OcrWord w = fixtures::ocr_word(text::to_utf8(text), left, 80, right - left, 20);
  const auto is_ruled = [&](std::size_t i) {
    return std::find(ruled.begin(), ruled.end(), i) != ruled.end();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const double x = left + 18.0 * i;
    if (is_ruled(i)) {
      w.glyphs.push_back(Box{x + 5, 78, x + 9, 102});
    } else if (text[i] == U'Ι') {
      w.glyphs.push_back(Box{x + 5, 80, x + 9, 100});
      image.fill_rect(x + 6, 80, x + 8, 100, kBlack);
    } else {
      w.glyphs.push_back(Box{x, 80, x + 14, 100});
      image.fill_rect(x, 80, x + 14, 100, kBlack);
    }
  }
  if (is_ruled(0)) image.fill_rect(left - 3, 60, left - 1, 120, kBlack);
  if (is_ruled(text.size() - 1)) image.fill_rect(right + 1, 60, right + 3, 120, kBlack);
  return w;
}

// A cell's rule read as a letter or a bar against a name in capitals, before
// its first letter or after its last, leaves the word, whose box is then its
// letters'; a name's own final iota, a thin stroke of its own, stays, also
// against the cell's rule, and so do a figure of a number read on a rule
// (its value's rules judge it) and a word in small letters; a bar or a
// bracket read on the rule at a number's end leaves it too.
TEST(WithRuledCellEdges, ARuleReadAsALetterAtAWordsEndLeavesIt) {
  struct Case {
    const char* name;
    std::u32string read;
    std::vector<std::size_t> ruled;  // the symbols read on a rule
    int rule_after = 0;              // a rule's left column after the word, if any
    std::string out;
    std::size_t first = 0;  // the first symbol kept
  } cases[] = {
      {"an iota on the rule after the last letter", U"ΔΗΜΗΤΡΑΙ", {7}, 0, "ΔΗΜΗΤΡΑ"},
      {"an iota on the rule before the first letter", U"ΙΣΤΑΘΟΠΟΥΛΟΣ", {0}, 0, "ΣΤΑΘΟΠΟΥΛΟΣ", 1},
      {"the rules at both ends", U"ΙΠΑΠΑΘΑΝΑΣΙΟΥΙ", {0, 13}, 0, "ΠΑΠΑΘΑΝΑΣΙΟΥ", 1},
      {"a Latin l and a bar on the rules", U"lΠΗΝΕΛΟΠΗ|", {0, 9}, 0, "ΠΗΝΕΛΟΠΗ", 1},
      {"the rule read as two symbols", U"ΔΗΜΗΤΡΑΙ|", {7, 8}, 0, "ΔΗΜΗΤΡΑ"},
      {"a word in small letters", U"Μαργαρίτηl", {9}, 0, "Μαργαρίτηl"},
      {"a name's own final iota", U"ΝΙΚΟΛΑΙ", {}, 0, "ΝΙΚΟΛΑΙ"},
      {"a name's own final iota against the rule", U"ΝΙΚΟΛΑΙ", {}, 150 + 18 * 7 - 3, "ΝΙΚΟΛΑΙ"},
      {"a name's own iota inside it", U"ΑΓΓΕΛΙΚΗ", {}, 0, "ΑΓΓΕΛΙΚΗ"},
      {"a number's figure on the rule", U"7904822741", {9}, 0, "7904822741"},
      {"a bracket on the rule after a number", U"955805855)", {9}, 0, "955805855"},
      {"a brace on the rule after an amount", U"1.275,53}", {8}, 0, "1.275,53"},
      {"a bar on the rule before a number", U"|7904822741", {0}, 0, "7904822741", 1},
      {"a bracket after a number, no rule", U"955805855)", {}, 0, "955805855)"},
      {"a sign read as a bracket, with its ink, against the rule", U"242,04)", {}, 150 + 18 * 7 - 3,
       "242,04)"},
      {"a number's last one, then a bracket on the rule", U"9558058551)", {10}, 0, "9558058551"},
      {"two letters and the rule", U"ΑΙ", {1}, 0, "ΑΙ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image = table_row();
    const OcrWord w = word_between_rules(image, c.read, c.ruled);
    if (c.rule_after != 0) image.fill_rect(c.rule_after, 60, c.rule_after + 2, 120, kBlack);
    const std::vector<OcrWord> out = with_ruled_cell_edges(image, {w}, 190);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, c.out);
    EXPECT_EQ(out[0].glyphs.size(), text::to_u32(out[0].text).size());
    EXPECT_EQ(out[0].line_key, w.line_key);
    EXPECT_EQ(out[0].top, w.top);
    if (c.out != text::to_utf8(c.read)) {
      // The box runs from the first letter kept to the last one's ink (the
      // block of symbol i fills columns 150 + 18 i to 164 + 18 i) where the
      // word lost a symbol at that end, and as read where it did not.
      const std::size_t kept = text::to_u32(c.out).size();
      const bool trailing = c.first + kept < c.read.size();
      EXPECT_EQ(out[0].left, c.first != 0 ? 150 + 18.0 * c.first : w.left);
      EXPECT_EQ(out[0].left + out[0].width,
                trailing ? 150 + 18.0 * (c.first + kept - 1) + 15 : w.left + w.width);
    } else {
      EXPECT_EQ(out[0].left, w.left);
      EXPECT_EQ(out[0].width, w.width);
    }
  }

  // The word after the trimmed one, in the next cell, is still parted from
  // it by the rule.
  Image image = table_row();
  const OcrWord name = word_between_rules(image, U"ΔΗΜΗΤΡΑΙ", {7});
  OcrWord next = fixtures::ocr_word("ΕΡΜΟΥ", 312, 80, 86, 20);
  for (int i = 0; i < 5; ++i) {
    next.glyphs.push_back(Box{312.0 + 18 * i, 80, 326.0 + 18 * i, 100});
    image.fill_rect(312 + 18 * i, 80, 326 + 18 * i, 100, kBlack);
  }
  const std::vector<OcrWord> out = with_ruled_cell_edges(image, {name, next}, 190);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].text, "ΔΗΜΗΤΡΑ");
  EXPECT_TRUE(out[1].edge_before);
}

// A table's rows ruled above and below, tight round their letters: a
// letter's stem that runs past the others to just inside the row's rules
// meets them there without going on, and neither cuts its word nor parts it
// from the word before it; a column's rule goes on past the row rules at
// one end at least (a one-row box, whose rules stop at both, is taken for
// such a stroke).
TEST(WithRuledCellEdges, AStemEndingAtTheRowsRulesIsNoCellsRule) {
  struct Span {
    int y0, y1;
  };
  struct Case {
    const char* name;
    std::vector<Span> row_rules;  // across the whole row
    std::vector<Span> rules;      // a column's rule at x 201, two pixels wide
    std::u32string first;
    std::u32string second;        // a word of its own from x 212, if any
    std::vector<std::string> out;
    bool edge;                    // the second word parted from the first
  } cases[] = {
      // The stem of "β" from y 66 to 114, the row's rules just past it.
      {"a stem in a tight ruled row", {{61, 64}, {116, 119}}, {}, U"Αλιβέρι", U"", {"Αλιβέρι"}, false},
      {"a stem beside the word before it", {{61, 64}, {116, 119}}, {}, U"Α", U"βαθμός",
       {"Α", "βαθμός"}, false},
      {"a rule through a row of a grid", {{61, 64}, {116, 119}}, {{30, 150}}, U"Α", U"βαθμός",
       {"Α", "βαθμός"}, true},
      {"a rule on past the rules above", {{61, 64}, {116, 119}}, {{30, 119}}, U"Α", U"βαθμός",
       {"Α", "βαθμός"}, true},
      {"a rule on past the rules below", {{61, 64}, {116, 119}}, {{61, 150}}, U"Α", U"βαθμός",
       {"Α", "βαθμός"}, true},
      {"a one-row box round a stem", {{61, 64}, {116, 119}}, {{61, 119}}, U"Α", U"βαθμός",
       {"Α", "βαθμός"}, false},
      {"a word across a rule of a grid", {{61, 64}, {116, 119}}, {{30, 150}}, U"2104412345", U"",
       {"210", "4412345"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image = table_row();
    std::vector<OcrWord> words{inked_word(image, c.first, 150)};
    if (!c.second.empty()) words.push_back(inked_word(image, c.second, 212));
    for (const Span& r : c.row_rules) image.fill_rect(20, r.y0, 580, r.y1, kBlack);
    for (const Span& r : c.rules) image.fill_rect(201, r.y0, 203, r.y1, kBlack);
    const std::vector<OcrWord> out = with_ruled_cell_edges(image, words, 190);
    std::vector<std::string> read;
    for (const OcrWord& part : out) read.push_back(part.text);
    EXPECT_EQ(read, c.out);
    if (!c.second.empty() && out.size() == 2) EXPECT_EQ(out[1].edge_before, c.edge);
  }
}

// A heading printed light on a dark band: the ground between two letters is
// as thin and as dark as a rule and runs on above and below them, but no
// word on the ground is cut there or parted from the word before it.
TEST(WithRuledCellEdges, WordsOfLightLettersOnADarkGroundStandAsRead) {
  Image image = fixtures::noisy_paper(600, 300, 250);
  image.fill_rect(60, 50, 560, 110, grey(70));
  const auto light_word = [&](const std::u32string& text, double left) {
    OcrWord w = fixtures::ocr_word(text::to_utf8(text), left, 70, 18.0 * text.size() - 4, 20);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const double x = left + 18.0 * i;
      w.glyphs.push_back(Box{x, 70, x + 14, 90});
      image.fill_rect(x, 70, x + 14, 90, grey(250));
    }
    return w;
  };
  const OcrWord first = light_word(U"Ονοματεπώνυμο", 80);
  const OcrWord second = light_word(U"ΑΜΚΑ", 340);
  const std::vector<OcrWord> out = with_ruled_cell_edges(image, {first, second}, 190);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], first);
  EXPECT_EQ(out[1], second);
  EXPECT_FALSE(out[0].edge_before);
  EXPECT_FALSE(out[1].edge_before);
}

// A word read without its symbols' boxes is cut at a rule by its ink, where
// each symbol is a run of inked columns of its own (a rule read as "|"
// none); where two letters touch, nothing tells where the rule stands in
// the text, and the word is left as read.
// Between two thick rules a blank row over and under the letters (a totals
// row), a stroke no taller than the letters is no rule however near they
// run; a rule drawn through them is.
TEST(WithRuledCellEdges, AWordWithoutSymbolBoxesIsCutByItsInk) {
  struct Case {
    const char* name;
    std::u32string read;
    int rule_x;
    bool touching;
    std::vector<std::string> out;
    bool thick_rules = false;
    int rule_y0 = 60, rule_y1 = 120;
    int cut_at = 201;  // where the first part ends
    int rule_w = 2;
  } cases[] = {
      {"each symbol its own ink", U"2104412345", 201, false, {"210", "4412345"}},
      {"the rule read as a bar", U"210|4412345", 210, false, {"210", "4412345"}},
      {"two letters touching", U"2104412345", 201, true, {"2104412345"}},
      {"no rule", U"2104412345", -1, false, {"2104412345"}},
      {"a stroke between thick rules", U"2104412345", 202, false, {"2104412345"}, true, 80, 100, 0, 0},
      // The rule beside the third figure's ink runs into the thick rules,
      // and so does that ink's last column: the figure ends short of it.
      {"a rule between thick rules", U"2104412345", 201, false, {"210", "4412345"}, true, 60, 120, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image = table_row();
    OcrWord w = inked_word(image, c.read, 150);
    w.glyphs.clear();
    if (c.thick_rules) {
      image.fill_rect(100, 70, 500, 78, kBlack);
      image.fill_rect(100, 102, 500, 110, kBlack);
    }
    if (c.rule_x >= 0) image.fill_rect(c.rule_x, c.rule_y0, c.rule_x + c.rule_w, c.rule_y1, kBlack);
    if (c.touching) image.fill_rect(164, 88, 168, 90, kBlack);
    const std::vector<OcrWord> cut = with_ruled_cell_edges(image, {w}, 190);
    std::vector<std::string> read;
    for (const OcrWord& part : cut) read.push_back(part.text);
    EXPECT_EQ(read, c.out);
    if (cut.size() == 2) {
      EXPECT_FALSE(cut[0].edge_before);
      EXPECT_TRUE(cut[1].edge_before);
      EXPECT_EQ(cut[0].left, 150);
      EXPECT_EQ(cut[0].left + cut[0].width, c.cut_at);
      EXPECT_EQ(cut[1].top, w.top);
    }
  }
}

}  // namespace
}  // namespace quorvel
