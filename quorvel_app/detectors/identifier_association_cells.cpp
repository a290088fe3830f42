// Token adjacency, physical cells, the cell below a label and the page label
// index. Every box is read in the caller's frame through frame_box().
#include <algorithm>

#include "detectors/identifier_association.h"

namespace quorvel {
namespace {

// Expects a box that has already passed through frame_box(). A flat or inverted box gives zero or
// less, which adjacent() rejects on a shared row.
double height(const TokenBox& b) { return b[3] - b[1]; }

// Every part is optional, so the pattern also matches the empty string and leaves the offset where
// it was. Only one line feed is accepted; a blank line behind the label stops the skip.
const Regex& VALUE_START() {
  // "–" is U+2013, "—" U+2014, "“" U+201C.
  static const Regex re(U"[ \\t:\uFF1A=.,\\-\u2013\u2014]*(?:\\n[ \\t]*)?[(\\[«\"'\u201c]?");
  return re;
}

}  // namespace

bool adjacent(const FieldToken& a, const FieldToken& b, bool value,
              const pdf::ReadingFrame& frame) {
  if (a.block != b.block) return false;
  const std::optional<TokenBox> ab = frame_box(a, frame);
  const std::optional<TokenBox> bb = frame_box(b, frame);
  if (!ab || !bb) return false;
  if (a.row == b.row) {
    // The smaller height sets the scale, so one oversized box cannot widen the reach. With heights
    // 10 and 12 the gap may run from -5 to 40, or to 15 between value fragments. The h > 0 test
    // shuts out flat boxes.
    const double h = std::min(height(*ab), height(*bb));
    const double gap = (*bb)[0] - (*ab)[2];
    const double k = value ? 1.5 : 4.0;
    return h > 0 && -h / 2 <= gap && gap <= k * h;
  }
  // The value flag plays no part across rows; only the geometry of the two boxes counts.
  return adjacent_field_line(*ab, *bb);
}

std::size_t bounded_value_start(std::u32string_view text, std::size_t label_end) {
  if (label_end >= text.size()) return label_end;
  const std::optional<Match> m = VALUE_START().match(text, label_end);
  return m ? static_cast<std::size_t>(m->end()) : label_end;
}

// Tokens are grouped by block and row, sorted by their left edge in the frame, and cut into a new
// cell wherever adjacent() fails.
std::vector<FieldCell> field_cells(std::span<const FieldToken> tokens,
                                   const pdf::ReadingFrame& frame) {
  // Rows of one block, in the order their key first appears.
  std::vector<std::vector<std::size_t>> groups;
  std::vector<std::pair<const FieldToken*, std::size_t>> keys;  // first token of a group
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Since boxless tokens are dropped here, every index stored in a cell has a box, and the
    // dereferences below and in field_anchor_index() rely on that.
    if (!tokens[i].box) continue;
    auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& k) {
      return k.first->block == tokens[i].block && k.first->row == tokens[i].row;
    });
    if (it == keys.end()) {
      keys.push_back({&tokens[i], groups.size()});
      groups.push_back({i});
    } else {
      groups[it->second].push_back(i);
    }
  }
  std::vector<FieldCell> cells;
  for (std::vector<std::size_t>& group : groups) {
    std::stable_sort(group.begin(), group.end(), [&](std::size_t x, std::size_t y) {
      return (*frame_box(tokens[x], frame))[0] < (*frame_box(tokens[y], frame))[0];
    });
    std::vector<std::vector<std::size_t>> runs;
    for (std::size_t i : group) {
      // Only the last token of the open run is compared, which is enough because the group is
      // sorted left to right.
      if (!runs.empty() && adjacent(tokens[runs.back().back()], tokens[i], false, frame)) {
        runs.back().push_back(i);
      } else {
        runs.push_back({i});
      }
    }
    for (std::vector<std::size_t>& run : runs) {
      // The union is taken over device boxes because the cell's box is handed on; the frame is
      // applied again when it is measured.
      TokenBox box = *tokens[run.front()].box;
      for (std::size_t i : run) box = union_box(box, *tokens[i].box);
      cells.push_back({box, std::move(run)});
    }
  }
  // cell_tops() inherits this order, and following_field_cell() bisects those tops, so the sort
  // must stay in step with the frame used there.
  std::stable_sort(cells.begin(), cells.end(), [&](const FieldCell& x, const FieldCell& y) {
    return frame_box(x.box, frame)[1] < frame_box(y.box, frame)[1];
  });
  return cells;
}

std::vector<double> cell_tops(std::span<const FieldCell> cells, const pdf::ReadingFrame& frame) {
  std::vector<double> tops;
  tops.reserve(cells.size());
  for (const FieldCell& c : cells) tops.push_back(frame_box(c.box, frame)[1]);
  return tops;
}

std::optional<FieldCell> following_field_cell(std::span<const FieldToken> tokens,
                                              std::span<const FieldCell> cells, const TokenBox& box,
                                              std::span<const std::size_t> ids,
                                              const std::vector<double>* starts,
                                              const pdf::ReadingFrame& frame) {
  if (ids.empty()) return std::nullopt;
  std::vector<double> own;
  if (starts == nullptr) {
    own = cell_tops(cells, frame);
    starts = &own;
  }
  const TokenBox label = frame_box(box, frame);
  const double h = height(label);
  // Candidate tops run from the label's bottom to 1.25 label heights below it. A label from 100 to
  // 110 looks at cells starting between 110 and 122.5.
  const auto lo = std::lower_bound(starts->begin(), starts->end(), label[3]);
  const auto hi = std::upper_bound(starts->begin(), starts->end(), label[3] + 1.25 * h);
  const BlockKey& block = tokens[ids[0]].block;
  std::vector<std::size_t> candidates;
  for (auto it = lo; it < hi; ++it) {
    const std::size_t c = static_cast<std::size_t>(it - starts->begin());
    if (tokens[cells[c].indices.front()].block != block) continue;
    if (adjacent_field_line(label, frame_box(cells[c].box, frame))) candidates.push_back(c);
  }
  if (candidates.empty()) return std::nullopt;
  double nearest = (*starts)[candidates.front()];
  for (std::size_t c : candidates) nearest = std::min(nearest, (*starts)[c]);
  std::optional<FieldCell> found;
  int count = 0;
  for (std::size_t c : candidates) {
    // Cells starting within a quarter label height of the nearest one count as equally near. At
    // height 10, tops 112 and 114 are ambiguous and yield nothing, while 112 and 115 yield the
    // first.
    if ((*starts)[c] - nearest < 0.25 * h) {
      ++count;
      found = cells[c];
    }
  }
  return count == 1 ? found : std::nullopt;
}

// field_anchor_index() counts one separator per token, so a change of the joining here must be
// matched there.
std::u32string cell_text(std::span<const FieldToken> tokens, std::span<const std::size_t> ids) {
  std::u32string out;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    if (k > 0) out.push_back(U' ');
    out += tokens[ids[k]].text;
  }
  return out;
}

FieldAnchorIndex field_anchor_index(std::span<const FieldToken> tokens,
                                    std::span<const FieldCell> cells,
                                    const pdf::ReadingFrame& frame) {
  std::vector<TokenBox> barriers;
  for (const FieldCell& cell : cells) {
    const std::optional<LabelPrefix> hit = strong_label_prefix(cell_text(tokens, cell.indices));
    if (!hit) continue;
    std::optional<TokenBox> box;
    std::size_t offset = 0;
    for (std::size_t i : cell.indices) {
      // After the addition, offset - 1 is the token's end in the joined text. For tokens of 3, 1
      // and 9 characters the ends are 3, 5 and 15; with a value start of 6 the first two form the
      // label box.
      offset += tokens[i].text.size() + 1;
      // The first token always belongs to the label, even when the label ends
      // inside it.
      if (offset - 1 <= hit->value_start || !box) {
        box = box ? union_box(*box, *tokens[i].box) : *tokens[i].box;
      }
    }
    barriers.push_back(*box);
  }
  // nearer_anchor() bisects the tops, so barriers and tops must share one ascending order.
  std::stable_sort(barriers.begin(), barriers.end(), [&](const TokenBox& x, const TokenBox& y) {
    return frame_box(x, frame)[1] < frame_box(y, frame)[1];
  });
  FieldAnchorIndex index;
  for (const TokenBox& b : barriers) index.tops.push_back(frame_box(b, frame)[1]);
  index.barriers = std::move(barriers);
  return index;
}

}  // namespace quorvel
