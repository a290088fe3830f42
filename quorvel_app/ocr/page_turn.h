// Quarter turns of a page render, for reading its text upright.
//
// A render whose text does not run left to right (a landscape form scanned
// in portrait, a page fed upside down, a native page displayed turned by its
// /Rotate) is read on its upright copy: the render turned back by the quarter
// turns its text has turned. Everything read there is mapped back into the
// render's own pixel frame, so the OCR records keep meaning pixels of the
// render whatever the turn.
//
// Turns are counted as pdf::ReadingFrame counts them: the quarter turns
// (0-3) by which the text's baseline has turned clockwise on the render. 1
// is text running top to bottom, 2 upside down, 3 bottom to top. The upright
// copy is the render turned counter-clockwise by that many quarters.
//
// The maps are swaps of edge coordinates and their subtractions from the
// render's whole width and height: on whole and half pixels they are exact
// and each is the other's inverse, on other fractions within the last bit
// of a double. A box keeps exclusive right and bottom edges on both sides:
// the pixel (u, v) of the upright copy, the box [u, u + 1) x [v, v + 1),
// maps to exactly the render pixel it was copied from.
#pragma once

#include <map>
#include <vector>

#include "base/geometry.h"
#include "base/image.h"
#include "records/detector.h"
#include "records/money_records.h"
#include "records/ocr_records.h"

namespace quorvel {

class RenderTurn {
 public:
  // No turn, for a render of any size.
  RenderTurn() = default;
  // `quarter_turns` 0-3 on a render of `render_width` x `render_height`
  // pixels. Throws std::invalid_argument for other turns or a negative size.
  RenderTurn(int quarter_turns, int render_width, int render_height);

  int quarter_turns() const { return turns_; }
  bool is_identity() const { return turns_ == 0; }
  int render_width() const { return width_; }
  int render_height() const { return height_; }
  int upright_width() const { return turns_ % 2 == 0 ? width_ : height_; }
  int upright_height() const { return turns_ % 2 == 0 ? height_ : width_; }

  // The render turned so that its text reads upright; a copy of it for the
  // identity. Throws std::invalid_argument when its size is not the size the
  // turn was made for.
  Image upright(const Image& render) const;

  // Upright-copy geometry in render pixels. A word keeps its text, line key
  // and recovery, whose cell boxes are mapped as well; a finding keeps its
  // finding and person span, and every box of it is mapped, the cell boxes
  // that its money evidence rests on included.
  Box to_render(const Box& upright) const;
  CellBox to_render(const CellBox& upright) const;
  OcrWord to_render(const OcrWord& upright) const;
  CellRecovery to_render(const CellRecovery& upright) const;
  VisualCellEvidence to_render(const VisualCellEvidence& upright) const;
  OcrFinding to_render(const OcrFinding& upright) const;

  // Render geometry in upright-copy pixels, the same records the same way:
  // where the rules that compare rows, columns and neighbours read the words
  // and findings of a turned page.
  Box to_upright(const Box& render) const;
  CellBox to_upright(const CellBox& render) const;
  OcrWord to_upright(const OcrWord& render) const;
  CellRecovery to_upright(const CellRecovery& render) const;
  VisualCellEvidence to_upright(const VisualCellEvidence& render) const;
  OcrFinding to_upright(const OcrFinding& render) const;

  // A finding's box and parts, where they are the render's pixels divided by
  // `scale` (1 for pixels, dpi / 72 for points of a render at dpi), turned
  // into the upright copy's at that scale, and back; nothing else of it
  // changes.
  Finding to_upright(const Finding& render, double scale = 1) const;
  Finding to_render(const Finding& upright, double scale = 1) const;

  bool operator==(const RenderTurn&) const = default;

 private:
  // Edges (x0, y0, x1, y1) with x0 <= x1 and y0 <= y1 on either side.
  using Edges = CellBox;
  Edges edges_to_render(const Edges& upright) const;
  Edges edges_to_upright(const Edges& render) const;
  using EdgeMap = Edges (RenderTurn::*)(const Edges&) const;
  // The record with every box through `map`.
  Box box_through(const Box& box, EdgeMap map) const;
  CellRecovery recovery_through(const CellRecovery& recovery, EdgeMap map) const;
  VisualCellEvidence visual_through(const VisualCellEvidence& visual, EdgeMap map) const;
  OcrWord word_through(const OcrWord& word, EdgeMap map) const;
  OcrFinding finding_through(const OcrFinding& finding, EdgeMap map) const;
  Finding boxes_through(const Finding& finding, double scale, EdgeMap map) const;

  int turns_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// The turns of a document's pages by page number; a page without one is
// upright.
class PageTurns {
 public:
  void set(int page, const RenderTurn& turn);
  const RenderTurn& of(int page) const;

  // Each finding with its box and parts (render pixels divided by `scale`,
  // as RenderTurn's finding maps read them) in its page's upright copy, and
  // back.
  std::vector<Finding> to_upright(std::vector<Finding> findings, double scale = 1) const;
  std::vector<Finding> to_render(std::vector<Finding> findings, double scale = 1) const;

 private:
  std::map<int, RenderTurn> turns_;
};

}  // namespace quorvel
