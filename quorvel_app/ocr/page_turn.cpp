/*
 * Copies a render into its upright form and carries boxes between the two pixel frames. Two edge
 * maps, one for each direction, hold the geometry; the helpers for words, recoveries, evidence and
 * findings take one of them as a member pointer, so both directions share the same walk over a
 * record's boxes. The public overloads just pick the map. Findings held at another scale go
 * through pixels and back, and a document's findings are each sent through the turn of their own
 * page.
 */
#include "ocr/page_turn.h"

#include <cstring>
#include <stdexcept>
#include <variant>

namespace quorvel {

RenderTurn::RenderTurn(int quarter_turns, int render_width, int render_height)
    : turns_(quarter_turns), width_(render_width), height_(render_height) {
  // The switches below treat every value other than 0, 1 and 2 as three quarters, so a wider range
  // must not get past here.
  if (quarter_turns < 0 || quarter_turns > 3) {
    throw std::invalid_argument("a render turn is 0 to 3 quarter turns");
  }
  if (render_width < 0 || render_height < 0) {
    throw std::invalid_argument("a render size must not be negative");
  }
}

Image RenderTurn::upright(const Image& render) const {
  // The identity returns before the size check because a default turn has size 0 x 0 and must
  // accept a render of any size.
  if (turns_ == 0) return render;
  if (render.width() != width_ || render.height() != height_) {
    throw std::invalid_argument("the render is not the size its turn was made for");
  }
  const int w = width_;
  const int h = height_;
  const int out_w = upright_width();
  const int out_h = upright_height();
  const std::size_t channels = static_cast<std::size_t>(render.channels());
  Image out(out_w, out_h, render.format());
  for (int v = 0; v < out_h; ++v) {
    std::uint8_t* dst = out.row(v);
    // Walking the upright copy instead of the render fills each of its pixels exactly once. With
    // one quarter turn on a render 100 wide, the upright pixel (10, 20) is read from x = 100 - 1 -
    // 20 = 79, y = 10.
    for (int u = 0; u < out_w; ++u, dst += channels) {
      // The render pixel that the upright pixel (u, v) shows.
      int x = 0;
      int y = 0;
      switch (turns_) {
        case 1: x = w - 1 - v, y = u; break;
        case 2: x = w - 1 - u, y = h - 1 - v; break;
        default: x = v, y = h - 1 - u; break;
      }
      std::memcpy(dst, render.row(y) + static_cast<std::size_t>(x) * channels, channels);
    }
  }
  return out;
}

// Must agree with the pixel copy in upright(). Edges are exclusive at the right and bottom, so
// they are subtracted from the whole width, without the 1 that pixel indexes need. Subtraction
// reverses order, which is why v1 gives the left edge and v0 the right. One quarter turn on a
// width of 100 takes (10, 20, 30, 25) to (75, 10, 80, 30).
RenderTurn::Edges RenderTurn::edges_to_render(const Edges& e) const {
  const double w = width_;
  const double h = height_;
  const auto [u0, v0, u1, v1] = e;
  switch (turns_) {
    case 0: return e;
    case 1: return {w - v1, u0, w - v0, u1};
    case 2: return {w - u1, h - v1, w - u0, h - v0};
    default: return {v0, h - u1, v1, h - u0};
  }
}

// Inverse of edges_to_render, case by case; a change to one needs the matching change in the
// other. The example there returns as (10, 100 - 80, 30, 100 - 75), which is (10, 20, 30, 25).
RenderTurn::Edges RenderTurn::edges_to_upright(const Edges& e) const {
  const double w = width_;
  const double h = height_;
  const auto [x0, y0, x1, y1] = e;
  switch (turns_) {
    case 0: return e;
    case 1: return {y0, w - x1, y1, w - x0};
    case 2: return {w - x1, h - y1, w - x0, h - y0};
    default: return {h - y1, x0, h - y0, x1};
  }
}

namespace {

CellBox edges_of(const Box& b) { return {b.x0, b.y0, b.x1, b.y1}; }
Box box_of(const CellBox& e) { return Box{e[0], e[1], e[2], e[3]}; }

}  // namespace

Box RenderTurn::box_through(const Box& box, EdgeMap map) const {
  return box_of((this->*map)(edges_of(box)));
}

// A box added to CellRecovery has to join this list, or it would stay in the old frame while the
// others move.
CellRecovery RenderTurn::recovery_through(const CellRecovery& recovery, EdgeMap map) const {
  CellRecovery out = recovery;
  for (CellBox* b : {&out.anchor_box, &out.region_box, &out.cell_box}) *b = (this->*map)(*b);
  return out;
}

VisualCellEvidence RenderTurn::visual_through(const VisualCellEvidence& visual, EdgeMap map) const {
  VisualCellEvidence out = visual;
  out.recovery = recovery_through(visual.recovery, map);
  for (CellBox& b : out.boxes) b = (this->*map)(b);
  return out;
}

OcrWord RenderTurn::word_through(const OcrWord& word, EdgeMap map) const {
  // The word is mapped by its edges, since left and top alone do not give the new corner. An odd
  // turn also swaps width and height: 20 x 5 becomes 5 x 20.
  const Edges e =
      (this->*map)({word.left, word.top, word.left + word.width, word.top + word.height});
  OcrWord out = word;
  out.left = e[0];
  out.top = e[1];
  out.width = e[2] - e[0];
  out.height = e[3] - e[1];
  if (word.recovery) out.recovery = recovery_through(*word.recovery, map);
  for (Box& g : out.glyphs) g = box_through(g, map);
  if (word.glued_label) out.glued_label = box_through(*word.glued_label, map);
  return out;
}

OcrFinding RenderTurn::finding_through(const OcrFinding& finding, EdgeMap map) const {
  OcrFinding out = finding;
  out.box = box_through(finding.box, map);
  for (auto* parts : {&out.box_parts, &out.content_box_parts, &out.rendered_content_box_parts}) {
    for (Box& b : *parts) b = box_through(b, map);
  }
  // Money evidence may rest on cell boxes of its own. The provenance is a variant, so each entry
  // takes the map of the kind it holds, and one of neither kind stays as copied.
  if (out.finding.money) {
    for (MoneyEvidence& e : out.finding.money->money_evidence) {
      if (auto* cell = std::get_if<CellRecovery>(&e.provenance)) {
        *cell = recovery_through(*cell, map);
      } else if (auto* visual = std::get_if<VisualCellEvidence>(&e.provenance)) {
        *visual = visual_through(*visual, map);
      }
    }
  }
  return out;
}

Box RenderTurn::to_render(const Box& upright) const {
  return box_through(upright, &RenderTurn::edges_to_render);
}
CellBox RenderTurn::to_render(const CellBox& upright) const { return edges_to_render(upright); }
OcrWord RenderTurn::to_render(const OcrWord& upright) const {
  return word_through(upright, &RenderTurn::edges_to_render);
}
CellRecovery RenderTurn::to_render(const CellRecovery& upright) const {
  return recovery_through(upright, &RenderTurn::edges_to_render);
}
VisualCellEvidence RenderTurn::to_render(const VisualCellEvidence& upright) const {
  return visual_through(upright, &RenderTurn::edges_to_render);
}
OcrFinding RenderTurn::to_render(const OcrFinding& upright) const {
  return finding_through(upright, &RenderTurn::edges_to_render);
}

Box RenderTurn::to_upright(const Box& render) const {
  return box_through(render, &RenderTurn::edges_to_upright);
}
CellBox RenderTurn::to_upright(const CellBox& render) const { return edges_to_upright(render); }
OcrWord RenderTurn::to_upright(const OcrWord& render) const {
  return word_through(render, &RenderTurn::edges_to_upright);
}
CellRecovery RenderTurn::to_upright(const CellRecovery& render) const {
  return recovery_through(render, &RenderTurn::edges_to_upright);
}
VisualCellEvidence RenderTurn::to_upright(const VisualCellEvidence& render) const {
  return visual_through(render, &RenderTurn::edges_to_upright);
}
OcrFinding RenderTurn::to_upright(const OcrFinding& render) const {
  return finding_through(render, &RenderTurn::edges_to_upright);
}

Finding RenderTurn::boxes_through(const Finding& finding, double scale, EdgeMap map) const {
  Finding out = finding;
  // Leaving early keeps an unturned finding's coordinates bit for bit, with no rounding from the
  // scaling.
  if (turns_ == 0) return out;
  const auto through = [&](const BBox& b) {
    // The edge maps subtract from a size in pixels, so the box is brought to pixels first. At
    // scale 2, one quarter turn and width 100, the render box (10, 5, 20, 8) becomes (20, 10, 40,
    // 16), maps to (10, 60, 16, 80) and ends upright as (5, 30, 8, 40).
    const Edges e = (this->*map)({b.x0 * scale, b.y0 * scale, b.x1 * scale, b.y1 * scale});
    return BBox{e[0] / scale, e[1] / scale, e[2] / scale, e[3] / scale};
  };
  if (out.bbox) out.bbox = through(*out.bbox);
  for (BBox& part : out.bbox_parts) part = through(part);
  return out;
}

Finding RenderTurn::to_upright(const Finding& render, double scale) const {
  return boxes_through(render, scale, &RenderTurn::edges_to_upright);
}

Finding RenderTurn::to_render(const Finding& upright, double scale) const {
  return boxes_through(upright, scale, &RenderTurn::edges_to_render);
}

void PageTurns::set(int page, const RenderTurn& turn) { turns_[page] = turn; }

const RenderTurn& PageTurns::of(int page) const {
  // Static, because the function returns a reference that must outlive the call.
  static const RenderTurn identity;
  const auto it = turns_.find(page);
  return it != turns_.end() ? it->second : identity;
}

std::vector<Finding> PageTurns::to_upright(std::vector<Finding> findings, double scale) const {
  for (Finding& f : findings) f = of(f.page_number).to_upright(f, scale);
  return findings;
}

std::vector<Finding> PageTurns::to_render(std::vector<Finding> findings, double scale) const {
  for (Finding& f : findings) f = of(f.page_number).to_render(f, scale);
  return findings;
}

}  // namespace quorvel
