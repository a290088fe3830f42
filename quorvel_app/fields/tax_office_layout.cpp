#include "fields/tax_office_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "base/text.h"
#include "lexicons/context_lexicon.h"

namespace quorvel::privacy_layout_fields {

std::vector<VisualCell> visual_cells(std::span<const FieldToken> tokens) {
  std::vector<std::optional<CellGeometry>> boxes;
  boxes.reserve(tokens.size());
  for (const FieldToken& t : tokens) boxes.push_back(t.box);
  return quorvel::visual_cells(boxes);
}

TokenBox envelope(std::span<const TokenBox> boxes) {
  if (boxes.empty()) throw std::invalid_argument("envelope of no box");
  TokenBox out = boxes.front();
  for (const TokenBox& b : boxes) {
    out[0] = std::min(out[0], b[0]);
    out[1] = std::min(out[1], b[1]);
    out[2] = std::max(out[2], b[2]);
    out[3] = std::max(out[3], b[3]);
  }
  return out;
}

JoinedText text(std::span<const FieldToken> tokens, std::span<const std::size_t> ids) {
  JoinedText out;
  for (std::size_t i : ids) {
    if (!out.text.empty()) out.text.push_back(U' ');
    const std::size_t start = out.text.size();
    if (i >= tokens.size()) throw std::out_of_range("token index out of range");
    out.text += tokens[i].text;
    out.spans.push_back({start, out.text.size(), i});
  }
  return out;
}

}  // namespace quorvel::privacy_layout_fields
