// What a scanned page's reading measures on the page: its dark level, the
// grey-ruled tables it finds by that level, and the rules it takes out of
// the words read beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/image.h"
#include "ocr/page_preparation.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel {
namespace {

constexpr Rgb kBlack{0, 0, 0};

Rgb grey(std::uint8_t v) { return Rgb{v, v, v}; }

// Paper of `level` with seeded noise of a few grey levels, as a scan's.
Image paper(int width, int height, std::uint8_t level) {
  Image image(width, height, Image::Format::Grey, level);
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.at(x, y) = static_cast<std::uint8_t>(std::clamp(level + noise(random), 0.0, 255.0));
    }
  }
  return image;
}

// A vertical rule as a thin printed rule scans: a core of `core` with an
// edge of `edge` on its right.
void draw_grey_rule(Image& image, int x, int top, int bottom, std::uint8_t core,
                    std::uint8_t edge) {
  image.fill_rect(x, top, x, bottom - 1, grey(core));
  image.fill_rect(x + 1, top, x + 1, bottom - 1, grey(edge));
}

TEST(PageDarkLevel, ThreeQuartersFromTheInkToThePaper) {
  struct Case {
    const char* name;
    std::uint8_t paper;
    bool ink;
    int low;
    int high;
  } cases[] = {
      {"black ink on a scan's paper", 250, true, 182, 192},
      {"black ink on grey paper", 220, true, 158, 168},
      {"no ink: the plain level", 250, false, 191, 191},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image page = paper(400, 300, c.paper);
    if (c.ink) page.fill_rect(20, 20, 200, 40, kBlack);
    const int level = page_dark_level(page);
    EXPECT_GE(level, c.low);
    EXPECT_LE(level, c.high);
  }
}

// Rules printed grey are rules on white paper and on a scan's greyer paper,
// while rules as light as the paper's noise are not.
TEST(FindRuledTables, GreyRulesAreFoundByThePagesOwnDarkLevel) {
  struct Case {
    const char* name;
    std::uint8_t paper;
    std::uint8_t core;
    std::uint8_t edge;
    std::size_t tables;
  } cases[] = {
      {"black rules on white", 255, 0, 0, 1},
      {"grey rules of a scan, 128 and 192 on 250", 250, 128, 192, 1},
      {"grey rules of 150 on 245", 245, 150, 200, 1},
      {"rules as light as the paper's noise", 250, 235, 240, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image = paper(1000, 800, c.paper);
    // Some black text makes the page's ink.
    for (int x = 100; x < 700; x += 23) image.fill_rect(x, 40, x + 2, 67, kBlack);
    for (const int x : {100, 400, 700}) draw_grey_rule(image, x, 160, 640, c.core, c.edge);
    const std::vector<Box> tables = find_ruled_tables(image);
    ASSERT_EQ(tables.size(), c.tables);
    if (c.tables == 1) {
      EXPECT_LE(tables[0].x0, 100);
      EXPECT_GE(tables[0].x1, 702);
    }
  }
}

// A table whose rules are black keeps the box those rules give: the grey
// fringe a scan leaves around them does not widen it.
TEST(FindRuledTables, ABlackRuledTableKeepsItsBoxAgainstItsGreyFringe) {
  Image plain = paper(1000, 800, 250);
  for (const int x : {100, 400, 700}) draw_grey_rule(plain, x, 160, 640, 0, 0);
  Image fringed = plain;
  for (const int x : {100, 400, 700}) {
    fringed.fill_rect(x - 1, 150, x - 1, 651, grey(150));
    fringed.fill_rect(x, 150, x + 1, 159, grey(150));
    fringed.fill_rect(x, 640, x + 1, 651, grey(150));
  }
  const std::vector<Box> want = find_ruled_tables(plain);
  ASSERT_EQ(want.size(), 1u);
  EXPECT_EQ(find_ruled_tables(fringed), want);
}

// ---------------------------------------------------------------- rules in words

TsvRow word(std::string text, int left, int top, int width, int height,
            std::vector<TsvGlyph> glyphs = {}) {
  TsvRow r;
  r.level = 5;
  r.text = std::move(text);
  r.left = left;
  r.top = top;
  r.width = width;
  r.height = height;
  r.conf = 90;
  r.glyphs = std::move(glyphs);
  return r;
}

// A cell from x 100 to 400 and y 100 to 160, ruled on every side with rules
// of `core`, and the glyphs of a word in it as blocks 14 x 20 from (130, 125).
Image ruled_cell(std::uint8_t core, int glyphs) {
  Image image = paper(500, 260, 250);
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
      {"the rule above and the row above it", word("ΟΝΟΜΑ", 128, 90, 88, 56), 128, 125, 216, 146},
      {"the rule below", word("ΟΝΟΜΑ", 129, 123, 88, 42), 129, 123, 217, 145},
      {"the rule on the left", word("ΟΝΟΜΑ", 99, 124, 118, 22), 130, 124, 217, 146},
      {"no rule: as read", word("ΟΝΟΜΑ", 128, 123, 90, 24), 128, 123, 218, 147},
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
  const TsvRow read = word("1147953284", 99, 110, 193, 40, glyphs);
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
  TsvRow line = word("ΟΝΟΜΑ", 90, 90, 200, 80);
  line.level = 4;
  const TsvRow dash = word("—", 199, 128, 63, 8);
  const TsvRow long_rule = word("IIIlll", 98, 60, 6, 120);
  const std::vector<TsvRow> in = {line, word("|", 98, 60, 6, 120), dash, long_rule,
                                  word("[", 398, 100, 6, 60)};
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
  const TsvRow read = word("ΜΙΧΑ", 130, 110, 68, 46, glyphs);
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
  const TsvRow spaced = word("ΜΙΧΑ.", 130, 110, 190, 46, blank);
  const std::vector<TsvRow> kept = without_rules_in_words(image, std::vector{spaced}, 190);
  ASSERT_EQ(kept.size(), 1u);
  ASSERT_EQ(kept[0].glyphs.size(), 5u);
  EXPECT_EQ(kept[0].glyphs[4].box, (Box{300, 110, 320, 156}));

  // Without symbol boxes the word keeps the box it was read with.
  const TsvRow bare = word("ΜΙΧΑ", 130, 110, 68, 46);
  EXPECT_EQ(without_rules_in_words(image, std::vector{bare}, 190), std::vector{bare});
}

// ---------------------------------------------------------------- skew

// A page of twenty lines of glyph-like blocks, 20 rows tall, 45 apart.
Image text_page() {
  Image page(1200, 1400, Image::Format::Grey, 255);
  for (int line = 0; line < 20; ++line) {
    const int top = 200 + 45 * line;
    for (int x = 150; x < 1050; x += 22) {
      if ((x / 22 + line) % 7 == 0) continue;  // a word gap
      page.fill_rect(x, top, x + 14, top + 19, kBlack);
    }
  }
  return page;
}

TEST(PageSkew, OnlyAClearSkewIsTakenOut) {
  struct Case {
    double turned;
    bool found;
  } cases[] = {{0, false}, {0.4, false}, {-0.8, false}, {2, true}, {-3, true}, {4.5, true}};
  const Image page = text_page();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turned);
    const std::optional<double> skew =
        page_skew(c.turned == 0 ? page : turned_page(page, c.turned));
    ASSERT_EQ(skew.has_value(), c.found);
    // The skew found is the turn that straightens the page.
    if (skew) EXPECT_NEAR(*skew, -c.turned, 0.15);
  }
}

// A page that Leptonica cannot turn is refused with what failed: the image's
// size, the angle and the step, never as a lack of memory.
TEST(TurnedPage, AFailureSaysWhatFailed) {
  try {
    (void)turned_page(Image(), 2.5);
    ADD_FAILURE() << "an empty image was turned";
  } catch (const std::bad_alloc&) {
    ADD_FAILURE() << "reported as a lack of memory";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "cannot turn a page image of 0 x 0 pixels by 2.5 degrees: Leptonica made no grey "
                 "copy of it");
  }
}

// Squares of a page, read on the page turned: each box brought back holds
// the square's every pixel and little more.
TEST(RowsTurnedBack, EveryBoxHoldsThePixelsItHeldOnTheTurnedPage) {
  Image page(1200, 1400, Image::Format::Grey, 255);
  const std::vector<Box> squares = {
      {100, 100, 140, 130}, {1000, 120, 1060, 150}, {580, 680, 620, 720}, {90, 1250, 150, 1280},
      {1050, 1300, 1100, 1330}};
  for (const Box& b : squares) {
    page.fill_rect(static_cast<int>(b.x0), static_cast<int>(b.y0), static_cast<int>(b.x1) - 1,
                   static_cast<int>(b.y1) - 1, kBlack);
  }
  for (const double degrees : {2.5, -4.0}) {
    SCOPED_TRACE(degrees);
    const Image turned = turned_page(page, degrees);
    // Each square's ink on the turned page, as the engine would box it.
    std::vector<TsvRow> rows;
    for (const Box& b : squares) {
      int x0 = turned.width(), y0 = turned.height(), x1 = -1, y1 = -1;
      for (int y = std::max(0, static_cast<int>(b.y0) - 80);
           y < std::min(turned.height(), static_cast<int>(b.y1) + 80); ++y) {
        for (int x = std::max(0, static_cast<int>(b.x0) - 80);
             x < std::min(turned.width(), static_cast<int>(b.x1) + 80); ++x) {
          if (turned.at(x, y) >= 200) continue;
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x + 1);
          y1 = std::max(y1, y + 1);
        }
      }
      ASSERT_GE(x1, 0) << "square at " << b.x0 << "," << b.y0 << " not on the turned page";
      rows.push_back(word("■", x0, y0, x1 - x0, y1 - y0, {TsvGlyph{Box{double(x0), double(y0), double(x1), double(y1)}, 1}}));
    }
    const std::vector<TsvRow> back =
        rows_turned_back(rows, degrees, turned.width(), turned.height());
    ASSERT_EQ(back.size(), squares.size());
    for (std::size_t i = 0; i < squares.size(); ++i) {
      const Box& want = squares[i];
      const TsvRow& got = back[i];
      SCOPED_TRACE(i);
      EXPECT_LE(got.left, want.x0);
      EXPECT_LE(got.top, want.y0);
      EXPECT_GE(got.left + got.width, want.x1);
      EXPECT_GE(got.top + got.height, want.y1);
      // Little more: the turn's own widening and a pixel of the resampling.
      EXPECT_LE(got.width, (want.x1 - want.x0) * 1.25 + 6);
      EXPECT_LE(got.height, (want.y1 - want.y0) * 1.25 + 6 + (want.x1 - want.x0) * 0.15);
      ASSERT_EQ(got.glyphs.size(), 1u);
      EXPECT_LE(got.glyphs[0].box.x0, want.x0);
      EXPECT_GE(got.glyphs[0].box.y1, want.y1);
    }
  }
}

}  // namespace
}  // namespace quorvel
