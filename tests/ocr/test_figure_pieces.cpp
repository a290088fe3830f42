#include "ocr/figure_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

OcrWord piece(const char* text, double left, double top, double width, double height,
              LineKey key = {1, 1, 2}) {
  return OcrWord{text, left, top, width, height, key, std::nullopt};
}

// The sum due of a bill's head, 17 pt bold on a 200 DPI scan, as the engine
// read it: "64", the comma as a low "7", "3", "7", then the euro sign a word
// space on.
std::vector<OcrWord> head_amount() {
  return {piece("νερού", 500, 183, 71, 25),    piece("64", 1333, 178, 61, 37),
          piece("7", 1396, 206, 12, 15),       piece("3", 1415, 179, 27, 36),
          piece("7", 1448, 180, 26, 35),       piece("€", 1494, 180, 30, 36)};
}

TEST(FigurePieces, AnAmountReadInPiecesIsOneWordWithItsComma) {
  const std::vector<OcrWord> in = head_amount();
  const std::vector<OcrWord> out = with_figure_pieces_joined(in);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], in[0]);
  EXPECT_EQ(out[2], in[5]);
  const OcrWord& amount = out[1];
  EXPECT_EQ(amount.text, "64,37");
  EXPECT_DOUBLE_EQ(amount.left, 1333);
  EXPECT_DOUBLE_EQ(amount.top, 178);
  EXPECT_DOUBLE_EQ(amount.left + amount.width, 1474);
  EXPECT_DOUBLE_EQ(amount.top + amount.height, 221);
  EXPECT_EQ(amount.line_key, in[1].line_key);
  // The pieces gave no symbols: the word has none either.
  EXPECT_TRUE(amount.glyphs.empty());
}

TEST(FigurePieces, TheSymbolsOfThePiecesAreTheWordsAndTheCommaIsTheSmallPiece) {
  std::vector<OcrWord> in = {piece("64", 100, 10, 60, 36), piece(",", 162, 38, 8, 14),
                             piece("37", 174, 10, 58, 36)};
  in[0].glyphs = {Box{100, 10, 128, 46}, Box{131, 10, 160, 46}};
  in[2].glyphs = {Box{174, 10, 202, 46}, Box{204, 10, 232, 46}};
  const std::vector<OcrWord> out = with_figure_pieces_joined(in);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].text, "64,37");
  ASSERT_EQ(out[0].glyphs.size(), 5u);
  EXPECT_EQ(out[0].glyphs[1], in[0].glyphs[1]);
  EXPECT_EQ(out[0].glyphs[2], (Box{162, 38, 170, 52}));
  EXPECT_EQ(out[0].glyphs[3], in[2].glyphs[0]);
}

// Figures that stand apart as words, or pieces that are no amount: each
// stays as read.
struct Apart {
  const char* what;
  std::vector<OcrWord> words;
};

class FiguresApart : public ::testing::TestWithParam<Apart> {};

TEST_P(FiguresApart, StayAsRead) {
  const std::vector<OcrWord>& in = GetParam().words;
  EXPECT_EQ(with_figure_pieces_joined(in), in);
}

INSTANTIATE_TEST_SUITE_P(
    Words, FiguresApart,
    ::testing::Values(
        // A phone's groups a word space apart.
        Apart{"phone", {piece("2610", 445, 534, 61, 19), piece("427", 515, 534, 46, 19),
                        piece("915", 571, 534, 44, 20)}},
        // Close figures without a comma between them.
        Apart{"no comma", {piece("64", 1333, 178, 61, 37), piece("3", 1397, 179, 27, 36),
                           piece("7", 1428, 180, 26, 35)}},
        // The small piece stands high, as a degree or a note's mark does.
        Apart{"raised mark", {piece("64", 1333, 178, 61, 37), piece("7", 1396, 180, 12, 15),
                              piece("3", 1415, 179, 27, 36), piece("7", 1448, 180, 26, 35)}},
        // One decimal figure only, then a word space.
        Apart{"one decimal", {piece("64", 1333, 178, 61, 37), piece("7", 1396, 206, 12, 15),
                              piece("3", 1415, 179, 27, 36), piece("€", 1462, 180, 30, 36)}},
        // Three figures after the small piece.
        Apart{"three decimals", {piece("64", 1333, 178, 61, 37), piece("7", 1396, 206, 12, 15),
                                 piece("3", 1415, 179, 27, 36), piece("7", 1448, 180, 26, 35),
                                 piece("5", 1478, 180, 26, 35)}},
        // The pieces on two lines.
        Apart{"two lines", {piece("64", 1333, 178, 61, 37), piece("7", 1396, 206, 12, 15),
                            piece("37", 1415, 179, 53, 36, {1, 1, 3})}}),
    [](const ::testing::TestParamInfo<Apart>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

// A bill's sum due in 20 pt bold on a 200 DPI scan, as the engine read it:
// the first figure a word apart, the comma's descent in the amount's box.
TEST(FigureGroups, AFirstFigureReadApartJoinsTheAmountAfterIt) {
  const std::vector<OcrWord> in = {piece("Σύνολο", 900, 320, 120, 40), piece("1", 1319, 318, 15, 41),
                                   piece("22,99", 1342, 319, 111, 49), piece("€", 1462, 319, 30, 41)};
  const std::vector<OcrWord> out = with_figure_groups_joined_to_amounts(in);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], in[0]);
  EXPECT_EQ(out[2], in[3]);
  const OcrWord& amount = out[1];
  EXPECT_EQ(amount.text, "122,99");
  EXPECT_DOUBLE_EQ(amount.left, 1319);
  EXPECT_DOUBLE_EQ(amount.top, 318);
  EXPECT_DOUBLE_EQ(amount.left + amount.width, 1453);
  EXPECT_DOUBLE_EQ(amount.top + amount.height, 368);
  EXPECT_EQ(amount.line_key, in[1].line_key);
  EXPECT_TRUE(amount.glyphs.empty());
}

TEST(FigureGroups, TheJoinedWordKeepsTheSymbolsOfBoth) {
  std::vector<OcrWord> in = {piece("12", 100, 10, 40, 36), piece("2.345,67€", 150, 10, 180, 40)};
  in[0].glyphs = {Box{100, 10, 118, 46}, Box{121, 10, 140, 46}};
  for (int i = 0; i < 9; ++i) in[1].glyphs.push_back(Box{150.0 + 20 * i, 10, 168.0 + 20 * i, 50});
  const std::vector<OcrWord> out = with_figure_groups_joined_to_amounts(in);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].text, "122.345,67€");
  ASSERT_EQ(out[0].glyphs.size(), 11u);
  EXPECT_EQ(out[0].glyphs[1], in[0].glyphs[1]);
  EXPECT_EQ(out[0].glyphs[2], in[1].glyphs[0]);
  EXPECT_EQ(out[0].glyphs[10], in[1].glyphs[8]);
}

// A figure group before an amount that is a field of its own, or a word
// after it that is no amount with cents: each stays as read.
class FigureGroupsApart : public ::testing::TestWithParam<Apart> {};

TEST_P(FigureGroupsApart, StayAsRead) {
  const std::vector<OcrWord>& in = GetParam().words;
  EXPECT_EQ(with_figure_groups_joined_to_amounts(in), in);
}

OcrWord after_rule(OcrWord w) {
  w.edge_before = true;
  return w;
}

INSTANTIATE_TEST_SUITE_P(
    Words, FigureGroupsApart,
    ::testing::Values(
        // A days column's figure a word space before the amount: joined it
        // would be four figures before the comma.
        Apart{"four units", {piece("7", 400, 100, 12, 20), piece("204,10", 418, 100, 60, 23)}},
        Apart{"group too long", {piece("25", 400, 100, 24, 20), piece("12,50", 430, 100, 50, 23)}},
        // The figure stands a column's gap before the amount.
        Apart{"column gap", {piece("1", 400, 100, 10, 20), piece("22,99", 450, 100, 50, 23)}},
        Apart{"drawn rule", {piece("1", 400, 100, 10, 20),
                             after_rule(piece("22,99", 416, 100, 50, 23))}},
        Apart{"two lines", {piece("1", 400, 100, 10, 20),
                            piece("22,99", 416, 100, 50, 23, {1, 1, 3})}},
        // A note's mark or a small figure of another type beside the amount.
        Apart{"small figure", {piece("1", 400, 100, 6, 10), piece("22,99", 410, 100, 50, 23)}},
        Apart{"raised figure", {piece("1", 400, 88, 10, 20), piece("22,99", 416, 100, 50, 23)}},
        // Words after the group that are no amount with cents.
        Apart{"no cents", {piece("1", 400, 100, 10, 20), piece("22", 416, 100, 22, 20)}},
        Apart{"one decimal", {piece("1", 400, 100, 10, 20), piece("22,9", 416, 100, 40, 23)}},
        Apart{"bad grouping", {piece("1", 400, 100, 10, 20), piece("2.34,56", 416, 100, 60, 23)}},
        Apart{"phone", {piece("2610", 445, 534, 61, 19), piece("427", 515, 534, 46, 19)}},
        Apart{"date", {piece("1", 400, 100, 10, 20), piece("22.09.25", 416, 100, 70, 20)}},
        Apart{"letters", {piece("Α1", 400, 100, 20, 20), piece("22,99", 426, 100, 50, 23)}},
        // An amount written backwards on the line (reading order broken).
        Apart{"behind", {piece("1", 500, 100, 10, 20), piece("22,99", 416, 100, 50, 23)}}),
    [](const ::testing::TestParamInfo<Apart>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace quorvel
