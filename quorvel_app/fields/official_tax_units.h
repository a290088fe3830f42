// Official tax units: exact complete official unit names in bounded physical
// text, without a label, under the all-categories policy of the callers.
//
// No labels, fuzzy matching, geographic aliases or propagation of a name to
// other places: each name rests on its own complete reading, exact on office
// keys of the full-name index, bounded before the next field, and extended to
// a following row only while the text read so far begins some full name.
//
// On a written output two checks look at the rendered page: the visible tail
// of an official name below measured paint, and crops re-read twice whose
// readings must agree. No painted text is read or guessed.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "detectors/identifier_association.h"
#include "detectors/painted_bars.h"
#include "fields/tax_office_fields.h"

namespace quorvel {

inline constexpr std::string_view OFFICIAL_UNIT_CONTEXT =
    "typed_privacy_field:TAX_OFFICE:official_unit";
inline constexpr std::string_view PAINTED_CONTINUATION_CONTEXT =
    "typed_privacy_field:TAX_OFFICE:output_painted_official_continuation";

// The cell that continues text wrapping inside a paragraph below `anchor`:
// it may fall back to the left margin of `origin`, but never start more than
// 0.75 anchor heights right of the anchor. Never skips a row.
std::optional<TaxCell> next_official_row(std::span<const TaxCell> cells, const TokenBox& anchor,
                                         const TokenBox& origin, double right);

// Complete official unit names of the cells' tokens, over up to four rows,
// in cell order; a shorter record whose boxes a longer one holds is dropped.
// Token and cell boxes in device space, read in `frame` (see tax_fields).
std::vector<IdentifierAssociation> official_units(std::span<const FieldToken> tokens,
                                                  std::span<const TaxCell> cells,
                                                  const pdf::ReadingFrame& frame = {});

// The typed records that no official record covers, then every official one.
std::vector<IdentifierAssociation> merge_official(
    const std::vector<IdentifierAssociation>& typed,
    const std::vector<IdentifierAssociation>& official);

// Cells of an output page that begin with the tail of an official name while
// measured paint stands on the line above in the same text column.
std::vector<IdentifierAssociation> painted_official_continuations(
    std::span<const FieldToken> tokens, std::span<const TaxCell> cells, const Image& image);

// Official names on an output page confirmed by two readings (Greek, block
// and single line) of a crop around a short capitalised token and the Greek
// words after it. Records index the crop's own tokens; boxes are in image
// pixels. Polls cancellation before every OCR call.
std::vector<IdentifierAssociation> reread_output_official_units(
    const Image& image, std::span<const FieldToken> tokens, const CropOcr& ocr = engine_crop_ocr);

namespace official_tax_units {

// The smallest left edge of a cell right of `origin` whose top lies within
// origin's height of origin's top; +infinity when there is none.
double right_edge(std::span<const TaxCell> cells, const TokenBox& origin);

// Every value box of `a` lies inside some value box of `b`, within 0.01.
bool covered(const IdentifierAssociation& a, const IdentifierAssociation& b);

// Solid dark rectangles on the line band above `following` (up to three of
// its heights), between `left` and `right`, in image pixels; shared with the
// money re-scan of written outputs.
using quorvel::paint_boxes;

}  // namespace official_tax_units

}  // namespace quorvel
