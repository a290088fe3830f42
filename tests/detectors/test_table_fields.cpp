#include "detectors/table_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"

namespace quorvel {
namespace {

using Rows = std::vector<std::vector<std::size_t>>;

TEST(VisualRows, GroupsByCentreInTheGrowingBand) {
  EXPECT_TRUE(visual_rows({}).empty());
  // The second token's centre (14) lies on the first row's bottom edge.
  EXPECT_EQ(visual_rows({{50, 0, 60, 14}, {0, 8, 10, 20}, {0, 30, 10, 40}}), (Rows{{1, 0}, {2}}));
  // A tall member widens the band for later tokens.
  EXPECT_EQ(visual_rows({{0, 0, 10, 30}, {20, 10, 30, 20}, {40, 26, 50, 34}}), (Rows{{0, 1, 2}}));
  // Identical boxes stay apart as indices, in their order.
  EXPECT_EQ(visual_rows({{0, 0, 10, 10}, {0, 0, 10, 10}}), (Rows{{0, 1}}));
}

TEST(VisualRows, SortsEachRowByLeftEdge) {
  EXPECT_EQ(visual_rows({{90, 0, 99, 10}, {0, 1, 9, 11}, {40, 2, 49, 12}, {5, 40, 9, 50}}),
            (Rows{{1, 2, 0}, {3}}));
}

TEST(TableFieldsAddress, AcceptsAddressShapedLinesOnly) {
  const std::string sixteen = "Αα Ββ Γγ Δδ Εε Ζζ Ηη Θθ Ιι Κκ Λλ Μμ Νν Ξξ Οο Ππ";
  struct Case {
    std::string text;
    bool address;
  };
  const Case cases[] = {
      {"Οδός Πανεπιστημίου 42", true},
      {"οδός πανεπιστημίου 42", false},  // no part begins with a capital
      {"Λεωφ. Κηφισίας 12, Αθήνα", true},
      {"Κ. Παλαιολόγου 3-5 Μαρούσι", true},
      {"Οδός (Πανεπιστημίου) 42", false},
      {"Οδός Πανεπιστημίου #42", false},
      {"Οδός: Πανεπιστημίου 42", false},
      {"Οδός & Πανεπιστημίου", false},
      {"12 34 56", false},  // no two letters in a row
      {"Α. Β. 12", false},
      {"Odos Ermou 5", true},
      {"O'Neil Street 5", true},
      {"O\u0301dos 5", false},  // a decomposed accent is no word character
      {"\u038Cδός 5", true},
      {"", false},
      {"   ", false},
      {sixteen, true},
      {sixteen + " Ρρ", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(table_fields::address(text::to_u32(c.text)), c.address) << c.text;

  // 160 characters pass and 161 fail, whatever the number of parts.
  const std::u32string long_line = U"Οδός " + std::u32string(155, U'α');
  ASSERT_EQ(long_line.size(), 160u);
  EXPECT_TRUE(table_fields::address(long_line));
  EXPECT_FALSE(table_fields::address(long_line + U"α"));
}

}  // namespace
}  // namespace quorvel
