// Typed label/value association: field labels of a person's name, a company
// name or a postal address at the start of a page's field cells, each bound
// to one bounded value (the rest of its own cell, else the nearest cell to
// its right on the same row, else the one cell directly below), taking in at
// most one or two following rows under fixed per-kind rules, and checked by
// the typed value checks. The page's layout fields (tax offices and signer
// columns) follow.
//
// The callers own the acquisition of the tokens; this pass owns the field
// semantics. No value is propagated to other places, no transcription is
// corrected and no upper-case prose is scanned: every value is made of the
// tokens of one label's bounded cells, and the label's tokens are never part
// of it. Distances are in the tokens' units (144 is absolute, the rest
// multiples of heights). Token boxes are in device space and every rule reads
// them in the page's reading frame `frame`.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "detectors/identifier_association.h"
#include "pdf/pdf_engine.h"
#include "records/detector.h"

namespace quorvel::typed_privacy_fields {

// The typed fields of one page, then its layout fields, one record per
// (kind, indices). `tax_office_enabled` absent: the options' tax_office.
std::vector<IdentifierAssociation> associate_typed_fields(
    std::span<const FieldToken> tokens, const DetectionOptions& options,
    std::optional<bool> tax_office_enabled = std::nullopt, const pdf::ReadingFrame& frame = {});

}  // namespace quorvel::typed_privacy_fields
