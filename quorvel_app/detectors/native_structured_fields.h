// Visual rows and field tokens of a native page's text layer.
//
// Rows and runs come from glyph geometry alone: the text page's own spaces and
// line breaks decide nothing, and content-stream order only breaks full ties.
// Only glyphs that run upright and unmirrored in the page's reading frame
// take part.
//
// Boxes and frames, for every pass that reads these rows and tokens:
// - Run edges, Run::glyphs, FieldToken::box and FieldToken::char_boxes are
//   in the engine layer's device space (points, top-left origin of the
//   visible page box, the page's rotation applied): what the render shows
//   and what is located and painted.
// - Sorting, row membership, run splits, spaces and the glyph test read boxes
//   and matrices in the page's reading frame (VisualRows::frame), so on a page
//   whose text runs turned on the render every threshold holds unchanged. A
//   geometric rule downstream reads a box through frame_box(box, frame).
// - Run edges come from the loose (one-em, advance-wide) character boxes;
//   glyph boxes are the tight boxes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/regex.h"
#include "detectors/identifier_association.h"
#include "pdf/pdf_engine.h"

namespace quorvel {

// One run of text on one visual row.
struct Run {
  // Left to right, with at most one inserted space between neighbouring glyphs.
  std::u32string text;
  // Edges in device space: top <= bottom.
  double left = 0;
  double bottom = 0;
  double right = 0;
  double top = 0;
  // With glyph geometry, one entry per character of `text`: its tight box, or
  // nothing for an inserted space. Empty without glyph geometry.
  std::vector<std::optional<TokenBox>> glyphs;

  // bottom - top, the run's height in device space. Rules read the height in
  // the frame: frame_box(run, frame).
  double height() const { return bottom - top; }
  TokenBox box() const { return {left, top, right, bottom}; }
  bool operator==(const Run&) const = default;
};

// The run's box as the geometric rules read it.
TokenBox frame_box(const Run& run, const pdf::ReadingFrame& frame);

using VisualRow = std::vector<Run>;  // runs left to right, never empty

// A page's rows, highest row (in the frame) first, with the frame they were
// built in.
struct VisualRows {
  std::vector<VisualRow> rows;
  pdf::ReadingFrame frame;
};

struct RowOptions {
  // Carry each glyph's tight box in Run::glyphs.
  bool glyph_geometry = false;
  // Receives the text of every character in engine order, generated spaces
  // and line breaks included, before any is skipped (empty for a character
  // without a Unicode value).
  std::vector<std::u32string>* extracted_text = nullptr;
  // Counts characters that carry visible text but yield no glyph: one that
  // fails the glyph test, or whose loose box is empty in width or height.
  std::size_t* unlocated = nullptr;
};

// The character runs upright and unmirrored in `frame`: its glyph matrix in
// the frame, turned back to a y-up convention, has finite a, b, c, d with
// a > 0, d > 0 and both axes within 0.01 radian of the frame's axes. The
// matrix carries the font size, so a negative size counts.
bool horizontal_glyph(const pdf::TextChar& c, const pdf::ReadingFrame& frame);

// The visual rows of characters in engine order, read in `frame`. A row's
// glyphs join one run across blanks up to a column's gap; a cell's edge that
// the text layer marks (TextChar::column_gap) always parts two runs, and so
// does a clipping path that a glyph's text-showing call is drawn under and
// whose right edge the next call's glyph lies beyond (its centre right of
// it): a cell's text clipped where the filled cell beside it opens.
VisualRows visual_rows(std::span<const pdf::TextChar> chars, const pdf::ReadingFrame& frame,
                       const RowOptions& options = {});
// The same over a page's text layer, in its reading frame.
VisualRows visual_rows(const pdf::TextPage& page, const RowOptions& options = {});

// One token per whitespace-free piece of every run: row order, then runs,
// then left to right. `row` is the row's index, `block` empty; the box is the
// union of the piece's glyph boxes, absent when the rows carry no glyph
// geometry or one glyph box is empty, while char_boxes still hold every
// glyph's box. The tokens' frame is rows.frame.
std::vector<FieldToken> field_tokens(const VisualRows& rows);

namespace native_structured_fields {

// The strong colon label of native forms: an optional item number, a name,
// registry-number or card-number label, blanks and ":". Case-insensitive,
// matched at the start of a run's text; the match ends after the colon.
//   matches "12. Επώνυμο:"; not "123. Επώνυμο:" nor "Επώνυμο"
const Regex& LABEL();

}  // namespace native_structured_fields

}  // namespace quorvel
