// Layout fields of one page: the tax-office values owned by a tax-office
// label and the printed signer names of paired signer columns, both stated
// through the page's layout rather than its running text.
//
// Fields are bounded inline administrative fields and paired signer columns;
// association indices refer to the caller's token sequence; no transcription
// is corrected, no position is page-specific, no value is carried to another
// place and no free-standing slash abbreviation is a name.
//
// Frames. Token boxes are in device space and `frame` is the page's reading
// frame (the identity for OCR words and upright pages). Cells, when given,
// are in the frame, as the signer columns read them. Value boxes of the
// records are in device space, like the tokens.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "detectors/identifier_association.h"
#include "detectors/privacy_layout_fields.h"
#include "pdf/pdf_engine.h"
#include "records/detector.h"

namespace quorvel::privacy_layout_fields {

// The tax-office fields of the tokens alone: the tax-office pass always
// derives its own cells.
std::vector<IdentifierAssociation> tax_fields(std::span<const FieldToken> tokens,
                                              const pdf::ReadingFrame& frame = {});

// The page's tax-office records (when `tax_office_enabled`, else the options'
// derived tax_office switch, is on) followed by its signer-column records
// (when person names or English names are on), one record per (kind,
// indices). `cells` absent: the visual cells of the tokens in the frame.
std::vector<IdentifierAssociation> layout_fields(
    std::span<const FieldToken> tokens, const DetectionOptions& options,
    const std::optional<std::vector<VisualCell>>& cells = std::nullopt,
    std::optional<bool> tax_office_enabled = std::nullopt, const pdf::ReadingFrame& frame = {});

// One record per (kind, indices): at the place of the first record with that
// pair, holding the last one.
std::vector<IdentifierAssociation> merge_fields(std::vector<IdentifierAssociation> records);

}  // namespace quorvel::privacy_layout_fields
