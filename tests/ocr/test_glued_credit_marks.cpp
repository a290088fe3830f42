/*
 * Checks how a currency code run together with a credit or debit mark is found and cut. One test
 * feeds single words to credit_mark_start, which gives the place of the cut or nothing. The other
 * passes word lists through split_glued_credit_marks and checks the text, boxes and flags of the
 * parts, with symbol boxes and without.
 */
#include "ocr/glued_credit_marks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using fixtures::ocr_word;
using text::to_u32;

TEST(CreditMarkStart, CodesGluedToTheirMarksAndWordsThatStayWhole) {
  const struct {
    const char* word;
    // Counted in code points, not bytes: "€CR" gives 1 though the euro sign takes three bytes in
    // UTF-8.
    std::optional<std::size_t> mark;
  } cases[] = {
      {"EURCR", 3},    {"EURDR", 3},  {"USDCr", 3},   {"EURΠ", 3},    {"EURΧ", 3},
      {"EURX", 3},     {"€CR", 1},    {"EURCR.", 3},  {"GBPDR,", 3},  {"EUR", std::nullopt},
      {"CR", std::nullopt},          {"EURO", std::nullopt},         {"EUROPE", std::nullopt},
      {"EURCRETE", std::nullopt},    {"EURX1", std::nullopt},        {"eurcr", std::nullopt},
      {"ΕURCR", std::nullopt},  // a Greek capital epsilon opens no code
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(credit_mark_start(to_u32(c.word)), c.mark) << c.word;
  }
}

TEST(SplitGluedCreditMarks, EachPartTakesItsSymbolsOrAShareOfTheWord) {
  // With a box per code point: the parts span their own symbols.
  OcrWord glued = ocr_word("EURCR", 1440, 987, 96, 19, {1, 1, 19});
  glued.edge_before = true;
  for (int i = 0; i < 5; ++i) {
    // Boxes start at 1440, 1458, 1476, then 1500 and 1518, so a wider gap parts the code from its
    // mark.
    const double x0 = i < 3 ? 1440 + 18 * i : 1500 + 18 * (i - 3);
    glued.glyphs.push_back(Box{x0, 987, x0 + 16, 1006});
  }
  const std::vector<OcrWord> in = {ocr_word("89,86", 1365, 986, 65, 21, {1, 1, 19}), glued};
  const std::vector<OcrWord> out = split_glued_credit_marks(in);
  // Stops here on a wrong count, as the lines below index up to out[2].
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], in[0]);
  EXPECT_EQ(out[1].text, "EUR");
  EXPECT_EQ(out[1].left, 1440);
  // From 1440 to the third symbol's right edge, 1476 + 16 = 1492.
  EXPECT_EQ(out[1].width, 52);
  EXPECT_TRUE(out[1].edge_before);
  EXPECT_EQ(out[1].glyphs.size(), 3u);
  EXPECT_EQ(out[2].text, "CR");
  EXPECT_EQ(out[2].left, 1500);
  // 1518 + 16 - 1500; the word's own right edge, 1536, would give 36.
  EXPECT_EQ(out[2].width, 34);
  EXPECT_FALSE(out[2].edge_before);
  EXPECT_EQ(out[2].top, 987);
  EXPECT_EQ(out[2].height, 19);
  EXPECT_EQ(out[2].line_key, glued.line_key);

  // Without symbol boxes: a share of the width by code points.
  const std::vector<OcrWord> shared = split_glued_credit_marks(std::vector<OcrWord>{
      ocr_word("EURCR", 100, 10, 50, 20, {1, 1, 1}), ocr_word("EURO", 200, 10, 40, 20, {1, 1, 1})});
  ASSERT_EQ(shared.size(), 3u);
  EXPECT_EQ(shared[0].text, "EUR");
  EXPECT_EQ(shared[0].left, 100);
  // Three of five code points: 50 * 3 / 5 = 30, so the mark starts at 130.
  EXPECT_EQ(shared[0].width, 30);
  EXPECT_EQ(shared[1].text, "CR");
  EXPECT_EQ(shared[1].left, 130);
  EXPECT_EQ(shared[1].width, 20);
  EXPECT_EQ(shared[2].text, "EURO");
}

}  // namespace
}  // namespace quorvel
