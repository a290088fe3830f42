/*
 * Checks how token boxes are grouped into rows and cut into cells, and how the text and the
 * envelope of chosen tokens are built. A cell holds its box and the input indices of its tokens,
 * so results can be traced back to the tokens even when some were left out.
 */
#include "detectors/privacy_layout_fields.h"

#include "base/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "base/errors.h"

namespace quorvel {
namespace {

using Boxes = std::vector<std::optional<CellGeometry>>;
using Cells = std::vector<VisualCell>;

// The limit is 0.6 of the taller height, here 6, measured between centres: 5 and 11 share a row, 5
// and 12 do not.
TEST(VisualCells, RowsOpenAtSixTenthsOfTheTallerHeight) {
  EXPECT_EQ(visual_cells(Boxes{CellGeometry{0, 0, 10, 10}, CellGeometry{20, 6, 30, 16}}),
            (Cells{{{0, 0, 30, 16}, {0, 1}}}));
  EXPECT_EQ(visual_cells(Boxes{CellGeometry{0, 0, 10, 10}, CellGeometry{20, 7, 30, 17}}),
            (Cells{{{0, 0, 10, 10}, {0}}, {{20, 7, 30, 17}, {1}}}));
}

// The third token has height 20, so its limit is 12. Its centre, 12, is 7 from the first row and 0
// from the second; both accept it and the newer one gets it.
TEST(VisualCells, JoinsTheNewestAcceptingRowAgainstItsFirstToken) {
  EXPECT_EQ(visual_cells(Boxes{CellGeometry{0, 0, 10, 10}, CellGeometry{0, 7, 10, 17},
                               CellGeometry{20, 2, 30, 22}}),
            (Cells{{{0, 0, 10, 10}, {0}}, {{0, 2, 30, 22}, {1, 2}}}));
}

// Centres are 5, 8, 11 and 14. The fourth is 3 from its neighbour but 9 from the first, above the
// limit of 6; comparing with the first token keeps a sloping line from growing without end.
TEST(VisualCells, DriftOpensARowAgainstTheReferenceToken) {
  // Tops step down by 3: the fourth lies 9 from the first token's centre.
  EXPECT_EQ(visual_cells(Boxes{CellGeometry{0, 0, 10, 10}, CellGeometry{20, 3, 30, 13},
                               CellGeometry{40, 6, 50, 16}, CellGeometry{60, 9, 70, 19}}),
            (Cells{{{0, 0, 50, 16}, {0, 1, 2}}, {{60, 9, 70, 19}, {3}}}));
}

// A gap of 40 at row height 10 still joins, 40.5 cuts. In the third case the tallest token gives a
// limit of 80, so both gaps of 75 join. In the last, the token at 90 lies inside the first one's
// width, yet its gap is taken from the second one's right edge, 20, and 70 cuts.
TEST(VisualCells, CutsCellsAtMoreThanFourRowHeights) {
  EXPECT_EQ(visual_cells(Boxes{CellGeometry{0, 0, 10, 10}, CellGeometry{50, 0, 60, 10}}),
            (Cells{{{0, 0, 60, 10}, {0, 1}}}));
  EXPECT_EQ(visual_cells(Boxes{CellGeometry{0, 0, 10, 10}, CellGeometry{50.5, 0, 60, 10}}),
            (Cells{{{0, 0, 10, 10}, {0}}, {{50.5, 0, 60, 10}, {1}}}));
  // The row's tallest token sets the limit for every gap of the row.
  EXPECT_EQ(visual_cells(Boxes{CellGeometry{0, 0, 10, 20}, CellGeometry{85, 5, 95, 15},
                               CellGeometry{170, 5, 180, 15}}),
            (Cells{{{0, 0, 180, 20}, {0, 1, 2}}}));
  // The gap is taken from the previous member's right edge.
  EXPECT_EQ(visual_cells(Boxes{CellGeometry{0, 0, 100, 10}, CellGeometry{10, 0, 20, 10},
                               CellGeometry{90, 0, 95, 10}}),
            (Cells{{{0, 0, 100, 10}, {0, 1}}, {{90, 0, 95, 10}, {2}}}));
}

TEST(VisualCells, OrdersCellsByTopThenLeft) {
  // Both tokens are in one row, but the gap of 60 makes two cells. Cells are then sorted by top,
  // so the right one at 8 comes before the left one at 10.
  EXPECT_EQ(visual_cells(Boxes{CellGeometry{0, 10, 40, 20}, CellGeometry{100, 8, 140, 18}}),
            (Cells{{{100, 8, 140, 18}, {1}}, {{0, 10, 40, 20}, {0}}}));
  EXPECT_EQ(visual_cells(Boxes{CellGeometry{0, 0, 10, 10}, CellGeometry{0, 0, 10, 10}}),
            (Cells{{{0, 0, 10, 10}, {0, 1}}}));
}

TEST(VisualCells, LeavesUnusableBoxesOut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(visual_cells(Boxes{}).empty());
  // Missing, zero-width, zero-height and non-finite boxes are skipped without renumbering: the one
  // good box keeps its input index 5.
  EXPECT_EQ(visual_cells(Boxes{std::nullopt, CellGeometry{5, 0, 5, 10}, CellGeometry{0, 3, 4, 3},
                               CellGeometry{nan, 0, 1, 1}, CellGeometry{0, 0, inf, 1},
                               CellGeometry{0, 0, 1, 1}}),
            (Cells{{{0, 0, 1, 1}, {5}}}));
}

// A bare type with integer coordinates: visual_cells needs no more of a token than an optional box
// member.
struct Boxed {
  std::optional<std::array<int, 4>> box;
};

TEST(VisualCells, ReadsTheBoxOfAnyToken) {
  const std::vector<Boxed> tokens{{std::array<int, 4>{0, 0, 10, 10}}, {std::nullopt}};
  EXPECT_EQ(visual_cells(tokens), (Cells{{{0, 0, 10, 10}, {0}}}));
}

// The tokens have no boxes and share one default row key, since joining text uses neither.
std::vector<FieldToken> texts(std::initializer_list<std::u32string> words) {
  std::vector<FieldToken> out;
  for (const std::u32string& w : words) out.emplace_back(w, std::nullopt, RowKey{});
  return out;
}

TEST(LayoutText, JoinsWithOneBlankOnceTheTextIsNotEmpty) {
  using privacy_layout_fields::Span;
  using privacy_layout_fields::text;
  struct Case {
    std::vector<FieldToken> tokens;
    std::vector<std::size_t> ids;
    std::u32string joined;
    std::vector<Span> spans;
  };
  // A span is start, end and token index. The blank is added whenever the text so far is not
  // empty, so an empty token in the middle leaves two blanks and an empty one at the start leaves
  // none. Tokens follow the order of the ids, and an id may appear twice.
  const Case cases[] = {
      {texts({U"ab", U"", U"cde"}), {0, 1, 2}, U"ab  cde", {{0, 2, 0}, {3, 3, 1}, {4, 7, 2}}},
      {texts({U"", U"ab"}), {0, 1}, U"ab", {{0, 0, 0}, {0, 2, 1}}},
      {texts({U"αβγ", U"x y"}), {1, 0, 1}, U"x y αβγ x y", {{0, 3, 1}, {4, 7, 0}, {8, 11, 1}}},
      {texts({U"ab"}), {}, U"", {}},
  };
  for (const Case& c : cases) {
    const auto joined = text(c.tokens, c.ids);
    EXPECT_EQ(joined.text, c.joined);
    EXPECT_EQ(joined.spans, c.spans);
  }
  // An index past the last token throws instead of being skipped.
  EXPECT_THROW(text(texts({U"a"}), std::vector<std::size_t>{1}), std::out_of_range);
}

TEST(LayoutText, EnvelopeTakesEachCoordinateByItself) {
  using privacy_layout_fields::envelope;
  EXPECT_EQ(envelope(std::vector<TokenBox>{{1, 2, 3, 4}}), (TokenBox{1, 2, 3, 4}));
  // Left 0 comes from the first box and top 0 from the second, as do right 10 and bottom 20 in
  // turn.
  EXPECT_EQ(envelope(std::vector<TokenBox>{{0, 5, 10, 8}, {3, 0, 4, 20}}),
            (TokenBox{0, 0, 10, 20}));
  // With no boxes there is no envelope to return.
  EXPECT_THROW(envelope(std::vector<TokenBox>{}), ValueError);
}

}  // namespace
}  // namespace quorvel
