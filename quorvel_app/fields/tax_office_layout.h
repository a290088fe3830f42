// The layout services the tax-office passes read: visual cells rebuilt from
// token boxes alone, the envelope of boxes, the joined text of chosen tokens
// with the span of each token in it, and the kind of typed field a label
// text names.
//
// The order in which tokens were delivered and their row or block keys play
// no part in the cells; only box geometry decides.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "detectors/identifier_association.h"
#include "detectors/privacy_layout_fields.h"
#include "records/detector.h"

namespace quorvel::privacy_layout_fields {

using quorvel::CellGeometry;
using quorvel::VisualCell;

// The page's visual cells (quorvel::visual_cells) over a span of tokens.
std::vector<VisualCell> visual_cells(std::span<const FieldToken> tokens);

// The shared envelope rule (table_fields' `envelope`): (least x0, least y0,
// largest x1, largest y1); no boxes throws ValueError.
TokenBox envelope(std::span<const TokenBox> boxes);

// A token's characters [start, end) in a joined text.
struct Span {
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t index = 0;  // the token's index
  bool operator==(const Span&) const = default;
};

struct JoinedText {
  std::u32string text;
  std::vector<Span> spans;
};

// The texts of tokens[ids] in the given order, a blank before each one once
// the text is not empty, with one span per id.
JoinedText text(std::span<const FieldToken> tokens, std::span<const std::size_t> ids);

}  // namespace quorvel::privacy_layout_fields
