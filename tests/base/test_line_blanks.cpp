/*
 * Tables of cases pin down two steps of spacing a line: which words count as a figure group, and
 * which wide blanks lose their edge so that such groups stay joined. A blank's width and figures
 * flag go in, and the edge flag is what spread_figure_groups changes in place.
 */
#include "base/line_blanks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"

namespace quorvel {
namespace {

TEST(FigureGroup, PhoneGroupsWithTheirSentencePunctuation) {
  struct Case {
    std::u32string_view word;
    bool group;
  };
  // The accepted digit runs have two to seven digits; one digit and eight are refused. One leading
  // plus or bracket, or one closing mark, is allowed, but a comma or point between digits is not.
  const Case cases[] = {
      {U"697", true},     {U"2038", true},     {U"6944318", true},   {U"+30", true},
      {U"(210", true},    {U"219,", true},     {U"412)", true},      {U"7", false},
      {U"69443182", false}, {U"21,5", false},  {U"2038,,", false},   {U"ΑΒ12", false},
      {U"+", false},      {U"", false},        {U"1.208", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(figure_group(c.word), c.group) << text::to_utf8(std::u32string(c.word));
  }
}

// Blanks are {width, figures, edge}; the expected edges left to right.
TEST(SpreadFigureGroups, OnlyAJustifiedLineJoinsItsFigureGroups) {
  struct Case {
    const char* what;
    std::vector<LineBlank> blanks;
    std::vector<bool> edges;
  };
  // In the second and third rows the widest other blank is 22, and a fifth more is 26.4: 26 loses
  // its edge, 27 keeps it.
  const Case cases[] = {
      {"three other blanks alike, the groups as wide",
       {{20, false, true}, {20, false, true}, {20, true, true}, {21, true, true}, {19, false, true}},
       {true, true, false, false, true}},
      {"the groups a little wider, within a fifth",
       {{20, false, true}, {20, false, true}, {22, false, true}, {26, true, true}},
       {true, true, true, false}},
      {"the groups wider still",
       {{20, false, true}, {20, false, true}, {22, false, true}, {27, true, true}},
       {true, true, true, true}},
      {"only two other blanks",
       {{20, false, true}, {20, true, true}, {20, true, true}, {20, false, true}},
       {true, true, true, true}},
      {"other blanks unlike",
       {{20, false, true}, {45, false, true}, {20, false, true}, {20, true, true}},
       {true, true, true, true}},
      {"a narrow word space between groups stays a space",
       {{4, false, false}, {4, false, false}, {4, false, false}, {4, true, false}},
       {false, false, false, false}},
      {"figures alone", {{20, true, true}, {20, true, true}, {20, true, true}}, {true, true, true}},
      {"no blanks", {}, {}},
  };
  for (const Case& c : cases) {
    // The cases are const and the call edits its argument, so it works on a copy.
    std::vector<LineBlank> blanks = c.blanks;
    spread_figure_groups(blanks);
    std::vector<bool> edges;
    for (const LineBlank& b : blanks) edges.push_back(b.edge);
    EXPECT_EQ(edges, c.edges) << c.what;
  }
}

}  // namespace
}  // namespace quorvel
