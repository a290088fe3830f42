/*
 * Rebuilds the physical rows of a page from token boxes, cuts them into cells at wide gaps, and
 * joins the texts of chosen tokens. Boxes are ordered by vertical centre, gathered into rows,
 * sorted by left edge and split into groups whose envelopes become the cells. Tokens are passed
 * around as indices into the caller's list, so a cell's members can go straight into the text
 * join.
 */
#include "detectors/privacy_layout_fields.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "detectors/table_fields.h"

namespace quorvel {

namespace {
bool usable(const CellGeometry& b) {
  // The finite test is needed beside the comparisons: a box reaching to infinity would pass them
  // and spoil the row heights.
  return std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); }) &&
         b[0] < b[2] && b[1] < b[3];
}
double height(const CellGeometry& b) { return b[3] - b[1]; }
}  // namespace

std::vector<VisualCell> visual_cells(const std::vector<std::optional<CellGeometry>>& boxes) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (boxes[i] && usable(*boxes[i])) order.push_back(i);
  }
  const auto box = [&](std::size_t i) -> const CellGeometry& { return *boxes[i]; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const double ca = (box(a)[1] + box(a)[3]) / 2;
    const double cb = (box(b)[1] + box(b)[3]) / 2;
    if (ca != cb) return ca < cb;
    return box(a)[0] < box(b)[0];
  });

  // Each row is tested against the token that opened it, newest row first.
  std::vector<std::vector<std::size_t>> rows;
  for (std::size_t i : order) {
    const CellGeometry& b = box(i);
    auto row = rows.rbegin();
    for (; row != rows.rend(); ++row) {
      const CellGeometry& r = box(row->front());
      // Half the difference of the edge sums is the distance between centres. Two boxes 10 high
      // share a row up to 6 apart; a box 20 high raises that to 12. Comparing with the opening
      // token keeps a slanting row from drifting down.
      if (std::fabs((b[1] + b[3]) - (r[1] + r[3])) / 2 <= 0.6 * std::max(height(b), height(r))) {
        break;
      }
    }
    if (row == rows.rend()) {
      rows.push_back({i});
    } else {
      row->push_back(i);
    }
  }

  std::vector<VisualCell> cells;
  for (std::vector<std::size_t> row : rows) {
    double tallest = 0.0;
    for (std::size_t i : row) tallest = std::max(tallest, height(box(i)));
    std::stable_sort(row.begin(), row.end(),
                     [&](std::size_t a, std::size_t b) { return box(a)[0] < box(b)[0]; });
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i : row) {
      // The gap runs from the right edge of the group's last token and is measured against the
      // tallest token of the whole row: at height 10 a gap of 40 stays in the cell, 41 opens a new
      // one. Overlapping boxes give a negative gap and stay together.
      if (groups.empty() || box(i)[0] - box(groups.back().back())[2] > 4 * tallest) {
        groups.push_back({i});
      } else {
        groups.back().push_back(i);
      }
    }
    for (auto& members : groups) {
      CellGeometry env = box(members.front());
      for (std::size_t i : members) {
        env[0] = std::min(env[0], box(i)[0]);
        env[1] = std::min(env[1], box(i)[1]);
        env[2] = std::max(env[2], box(i)[2]);
        env[3] = std::max(env[3], box(i)[3]);
      }
      cells.emplace_back(env, std::move(members));
    }
  }
  // Rows were found by centre, so a tall cell may start above one from an earlier row; this sort
  // sets the promised order by top.
  std::stable_sort(cells.begin(), cells.end(), [](const VisualCell& a, const VisualCell& b) {
    if (a.first[1] != b.first[1]) return a.first[1] < b.first[1];
    return a.first[0] < b.first[0];
  });
  return cells;
}

// The separator is required, so "Δ.Ο.Υ.:" matches and the bare letters do not. The last "-" in the
// class is literal only because it stands at the end.
const Regex& TAX_LABEL() {
  static const Regex re(
      "(?<![\\p{L}\\p{N}_])Δ\\s*\\.?\\s*Ο\\s*\\.?\\s*Υ\\s*\\.?\\s*"
      "[:=\\uFF1A\\u2013\\u2014\\u2212\\u2010\\u2011\\u2012-]\\s*",
      kIgnoreCase);
  return re;
}

namespace privacy_layout_fields {

std::vector<VisualCell> visual_cells(std::span<const FieldToken> tokens) {
  std::vector<std::optional<CellGeometry>> boxes;
  boxes.reserve(tokens.size());
  // A token without a box still takes an entry, which keeps cell members equal to token indices.
  for (const FieldToken& t : tokens) boxes.push_back(t.box);
  return quorvel::visual_cells(boxes);
}

TokenBox envelope(std::span<const TokenBox> boxes) { return quorvel::envelope(boxes); }

JoinedText text(std::span<const FieldToken> tokens, std::span<const std::size_t> ids) {
  JoinedText out;
  for (std::size_t i : ids) {
    if (i >= tokens.size()) throw std::out_of_range("token index out of range");
    // Tokens "ab" and "c" give "ab c" with spans [0, 2) and [3, 4): the blank belongs to no span.
    if (!out.text.empty()) out.text.push_back(U' ');
    const std::size_t start = out.text.size();
    out.text += tokens[i].text;
    out.spans.push_back({start, out.text.size(), i});
  }
  return out;
}

}  // namespace privacy_layout_fields

}  // namespace quorvel
