// Table column fields on OCR pages: the words of one page OCR as tokens of
// the table resolution, and its findings with their pixel geometry.
#pragma once

#include <vector>

#include "ocr/pdf_ocr_pipeline.h"
#include "records/detector.h"

namespace quorvel::table_fields {

// The margin around every cell line box of an OCR table finding, in pixels.
inline constexpr int OCR_CELL_PADDING = 5;

// One OCR finding per table cell of the words, in the order of the table
// resolution: its box the envelope of the cell's line boxes widened by
// OCR_CELL_PADDING (left and top clamped at 0), its box parts those widened
// line boxes when the cell has two or more lines, and one content box per
// line, the extent of the line's words themselves. The finding inside
// carries no geometry of its own. Every word becomes a token (its line key
// as row, block and paragraph as block, the engine's box of each character
// where it gave one per character); no word is skipped.
// After them, the tax and social security numbers of columns that no header
// read stands over (a scan's shaded heading cells read garbled): words of 9
// or 11 digits valid by their check digits as AFM or AMKA, whose switch is
// on, without the rule marks at their edges ("|", or a rule's stroke read as
// a first "Ι"), three at least of one kind under one another (overlapping
// over half the narrower's width), each within three of its height of the
// one above; each is boxed by its word widened by OCR_CELL_PADDING, its
// context "table_column:" and the kind, and a value the header reading
// already lists is not listed again.
std::vector<OcrFinding> ocr_findings(const std::vector<OcrWord>& words,
                                     const DetectionOptions& options, int page_number = 0);

}  // namespace quorvel::table_fields
