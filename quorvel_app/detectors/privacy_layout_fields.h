// Visual cells of a page: physical rows rebuilt from token boxes alone and
// cut into horizontal cells at wide gaps.
//
// The order in which the tokens were delivered, and any row or block keys
// they carry, play no part; only box geometry decides. The money engine and
// the layout field passes above it share this one rule, so it sits in the
// lowest layer that all of them include.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel {

using CellGeometry = std::array<double, 4>;  // (x0, y0, x1, y1), y downwards

// (cell box, indices of the member tokens in the given order, left to right).
using VisualCell = std::pair<CellGeometry, std::vector<std::size_t>>;

// The visual cells of the boxes, one entry per token (none for a token
// without a box). Tokens whose box is not finite with x0 < x1 and y0 < y1
// take no part. Cells come sorted by their top, then their left edge.
std::vector<VisualCell> visual_cells(const std::vector<std::optional<CellGeometry>>& boxes);

// The same over any tokens that carry an optional four-number `box`.
template <class Token>
std::vector<VisualCell> visual_cells(const std::vector<Token>& tokens) {
  std::vector<std::optional<CellGeometry>> boxes;
  boxes.reserve(tokens.size());
  for (const Token& t : tokens) {
    if (t.box) {
      const auto& b = *t.box;
      boxes.push_back(CellGeometry{static_cast<double>(b[0]), static_cast<double>(b[1]),
                                   static_cast<double>(b[2]), static_cast<double>(b[3])});
    } else {
      boxes.push_back(std::nullopt);
    }
  }
  return visual_cells(boxes);
}

}  // namespace quorvel
