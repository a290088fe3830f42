#include "detectors/table_fields.h"

#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
}  // namespace quorvel
