/*
 * Bridges field tokens to the shared cell and envelope geometry, and joins chosen tokens into one
 * text whose spans lead from character offsets back to token indexes.
 */
#include "fields/tax_office_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "base/text.h"
#include "detectors/table_fields.h"
#include "lexicons/context_lexicon.h"

namespace quorvel::privacy_layout_fields {

std::vector<VisualCell> visual_cells(std::span<const FieldToken> tokens) {
  std::vector<std::optional<CellGeometry>> boxes;
  boxes.reserve(tokens.size());
  for (const FieldToken& t : tokens) boxes.push_back(t.box);
  return quorvel::visual_cells(boxes);
}

TokenBox envelope(std::span<const TokenBox> boxes) { return quorvel::envelope(boxes); }

JoinedText text(std::span<const FieldToken> tokens, std::span<const std::size_t> ids) {
  JoinedText out;
  for (std::size_t i : ids) {
    if (!out.text.empty()) out.text.push_back(U' ');
    // Taken after the blank is added, so the blank belongs to no span: "AB" and "C" give "AB C"
    // with spans [0, 2) and [3, 4).
    const std::size_t start = out.text.size();
    if (i >= tokens.size()) throw std::out_of_range("token index out of range");
    out.text += tokens[i].text;
    out.spans.push_back({start, out.text.size(), i});
  }
  return out;
}

}  // namespace quorvel::privacy_layout_fields
