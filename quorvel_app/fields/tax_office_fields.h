// Tax-office values: complete tax-office values owned by a strong label and
// bounded visual rows, then the complete official unit names of unlabelled
// text merged with them.
//
// A value is cut before the next field before any lexicon is consulted (a
// lexicon can never license crossing a field), completed over adjacent rows
// only by an exact office-name match or a narrow hanging-indent test, and
// returned as TAX_OFFICE associations that own token indices and carry value
// boxes. On a written output (residual mode) two image readers measure paint
// around a field and a token view drops words read from solid paint; no
// painted text is ever read or guessed.
//
// Boxes are (x0, y0, x1, y1), y downwards, in the tokens' units (points or
// pixels); every tolerance is a multiple of a height. Right limits may be
// +infinity. Offsets count code points. Every function is pure apart from
// the shared read-only office indexes.
//
// Frames. Token and cell boxes given to the page entries (tax_cells,
// tax_fields, official_units) are in device space; their geometric rules read
// them in the page's reading frame (frame_box), the identity for OCR words and
// upright pages, so on a page whose text runs turned on the render every
// threshold holds unchanged. The boxes they hand out (cell boxes, value boxes)
// are in device space again. The row and value helpers of tax_office_fields
// and the image readers take boxes as given: they are called in the frame.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "base/regex.h"
#include "detectors/identifier_association.h"
#include "detectors/privacy_layout_fields.h"
#include "ocr/ocr_runtime.h"
#include "pdf/pdf_engine.h"

namespace quorvel {

using TaxCell = privacy_layout_fields::VisualCell;
using CellSpan = privacy_layout_fields::Span;

inline constexpr double NO_RIGHT_LIMIT = std::numeric_limits<double>::infinity();

inline constexpr std::string_view TAX_CONTEXT_COMPLETE = "typed_privacy_field:TAX_OFFICE:complete";
inline constexpr std::string_view TAX_CONTEXT_OUTPUT = "typed_privacy_field:TAX_OFFICE:output";
inline constexpr std::string_view TAX_CONTEXT_WRAPPED =
    "typed_privacy_field:TAX_OFFICE:output_wrapped";

// The end of a tax-office value at the start of `text`, inside its bound:
// the longest office name of the lexicon (in residual mode also a known word
// suffix of one), else up to ten capitalised words; 0 for none.
std::size_t value_end(std::u32string_view text, bool residual = false);

// Whether the gap between two cells of one row is measured paint.
using PaintedGap = std::function<bool(const TokenBox& left, const TokenBox& right)>;
// The box of the one solid paint run on a label's line that lines up with
// the proposed row below it, or nothing.
using PaintedWrap = std::function<std::optional<TokenBox>(const TokenBox& label,
                                                          const TokenBox& following, double right)>;

// Without `painted_gap`, visual_cells(tokens). With it, cells by left edge,
// each joined onto its nearest left neighbour on the row when that one holds
// a tax-office label and the gap between them is painted.
// Cells come in the frame's order, with device boxes.
std::vector<TaxCell> tax_cells(std::span<const FieldToken> tokens,
                               const PaintedGap& painted_gap = {},
                               const pdf::ReadingFrame& frame = {});

struct TaxFieldOptions {
  bool residual = false;
  PaintedGap painted_gap;    // used only when no cells are given
  PaintedWrap painted_wrap;  // used only in residual mode
};

// Every TAX_OFFICE value of one page's tokens: the labelled values in cell and
// label order, then the official unit names, a labelled value dropped where
// an official name holds all its boxes. `cells` absent:
// tax_cells(tokens, options.painted_gap, frame).
std::vector<IdentifierAssociation> tax_fields(std::span<const FieldToken> tokens,
                                              const std::optional<std::vector<TaxCell>>& cells = {},
                                              const TaxFieldOptions& options = {},
                                              const pdf::ReadingFrame& frame = {});

// ---------------------------------------------------------------- output images

// The wrap reader of one output image (pixels, y downwards). The image must
// outlive the callable.
PaintedWrap painted_wrap_reader(const Image& image);
// The gap reader of one output image; the image must outlive the callable.
PaintedGap painted_gap_reader(const Image& image);

// Reads a crop of an output image: the engine's word table for one language
// set and segmentation mode.
using CropOcr =
    std::function<std::vector<TsvRow>(const Image& crop, std::string_view lang, PageSegMode psm)>;
// The engine of this thread.
std::vector<TsvRow> engine_crop_ocr(const Image& crop, std::string_view lang, PageSegMode psm);

// The token view of a written output page: tokens over solid paint left out;
// a short label-like token beside measured paint with an aligned next row
// re-read twice ("ell", "ell+eng", single line) and replaced when both
// readings agree on a complete tax-office label. Polls cancellation before
// every OCR call.
std::vector<FieldToken> output_tax_tokens(const Image& image, std::span<const FieldToken> tokens,
                                          const CropOcr& ocr = engine_crop_ocr);

namespace tax_office_fields {

// The tokens as the geometric rules read them: box and glyph boxes in `frame`.
std::vector<FieldToken> frame_tokens(std::span<const FieldToken> tokens,
                                     const pdf::ReadingFrame& frame);
// Cells with their boxes in `frame`, and back in device space.
std::vector<TaxCell> frame_cells(std::span<const TaxCell> cells, const pdf::ReadingFrame& frame);
std::vector<TaxCell> device_cells(std::vector<TaxCell> cells, const pdf::ReadingFrame& frame);
// Records read in `frame` with their value and anchor boxes in device space.
std::vector<IdentifierAssociation> device_records(std::vector<IdentifierAssociation> records,
                                                  const pdf::ReadingFrame& frame);

// One word of an office name the lexicon does not know: letters, joined by
// hyphens, dashes or apostrophes, and one optional final mark.
const Regex& WORD();

// The offset up to which a value in `text` may extend: before a heading, an
// identifier label, another label or field, or punctuation; trailing blanks
// left out.
std::size_t boundary(std::u32string_view text);

// The tokens that characters [start, end) of a joined text cover, and one box
// for each: the envelope of the covered glyph boxes when all of them exist
// and are non-empty, else the token's box.
struct ValueParts {
  std::vector<std::size_t> indices;
  std::vector<std::optional<TokenBox>> boxes;
};
ValueParts value_parts(std::span<const FieldToken> tokens, std::span<const CellSpan> spans,
                       std::size_t start, std::size_t end);

// The present boxes of `parts`, for a record or an envelope.
std::vector<TokenBox> present_boxes(const ValueParts& parts);

// The one cell of the nearest physical row below `anchor` that continues the
// value column starting at anchor's left edge; nothing when that row is not
// one clean continuation.
std::optional<TaxCell> next_value_row(std::span<const TaxCell> cells, const TokenBox& anchor,
                                      double right);

// The stepping rule of both row twins: `left` is the column's left margin;
// `official` selects the paragraph window (back to `left`, at most 0.75
// heights right of the anchor) instead of the anchor's own column.
std::optional<TaxCell> step_row(std::span<const TaxCell> cells, const TokenBox& anchor, double left,
                                double right, bool official);

// A value's joined text and spans, the value being [start, end).
struct RowValue {
  std::u32string text;
  std::vector<CellSpan> spans;
  std::size_t start = 0;
  std::size_t end = 0;
};

// Bounds the value on its first row and adds up to three following rows of
// its column on lexicon evidence (pending prefixes carried until the longest
// match wins) or, for the first row only, on the hanging-indent test.
RowValue complete_rows(std::span<const FieldToken> tokens, std::span<const TaxCell> cells,
                       const std::u32string& text, const std::vector<CellSpan>& spans,
                       std::size_t start, const TokenBox& label, double right, bool residual);

// The hanging-indent test for a name the lexicon does not know.
bool geometry_continuation(std::u32string_view value, std::u32string_view tail,
                           const TokenBox& label, const TokenBox& anchor,
                           const TokenBox& following);

// Whether a box of an output image is solid paint: at least 0.6 as wide as
// tall and at least 97 % of its pixels at grey level 64 or darker.
bool solid(const Image& image, const std::optional<TokenBox>& box);

}  // namespace tax_office_fields

}  // namespace quorvel
