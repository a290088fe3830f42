// The form-field pass of one native text page: strong colon labels on the
// page's visual rows matched to one bounded value each, values that wrap over
// stacked cells, failed IBANs under account labels, then the token passes
// (identifier labels, transfer parties, typed label/value fields), the table
// columns, the streets that a column of streets before known towns anchors
// (context_fields::column_streets) and, on request, every number, returned
// as one list of located
// findings, one per occurrence.
//
// Geometry: boxes handed out and searched are in the engine layer's device
// space (points, top-left origin of the visible page box, the page's rotation
// applied). Every rule that compares positions (gaps to the right, rows
// below, alignment) reads run boxes in the rows' reading frame, so a page
// shown turned, or turned in its box and shown upright, gives the fields of
// the upright page. Heights are the runs' loose-box heights; the boxes of a
// located value are envelopes of its characters' tight glyph boxes, the same
// envelopes the field tokens carry, so findings of different stages compare
// bit for bit.
//
// The pieces below are the pass's stages over rows and a text search, so each
// rule can be exercised on rows and search results of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "detectors/identifier_association.h"
#include "detectors/native_structured_fields.h"
#include "pdf/pdf_engine.h"
#include "records/detector.h"

namespace quorvel::native_structured_fields {

// Every whole-word occurrence of a UTF-8 text on the page: one device box per
// occurrence, in engine order (native_boxes over the page's text page).
using TextSearch = std::function<std::vector<BBox>(std::string_view text)>;

// How far `lower` starts below the bottom of `upper`, both read in the frame
// (y down): positive when `lower`'s top lies under `upper`'s bottom, negative
// when it reaches above it.
double drop_below(const TokenBox& upper, const TokenBox& lower);

// The value span a proposal claims: the cell (row, run) that holds the value
// and the offsets that the proposal carries. Only the cell locates.
struct ProposalKey {
  std::size_t row = 0;
  std::size_t run = 0;
  std::ptrdiff_t start = 0;
  std::ptrdiff_t end = 0;
  bool operator==(const ProposalKey&) const = default;
};

struct Proposal {
  ProposalKey key;
  Finding finding;  // boxed already only for a name initial
};

// The proposals of the strong colon labels of `rows`, in row and run order:
// failed fields of runs that hold no label, the values of labels (their own
// run, the run to the right, the single aligned run below), the parts under
// an institution-code label and name initials below a NAME value.
std::vector<Proposal> label_proposals(const VisualRows& rows, const DetectionOptions& options,
                                      int page_number, const TextSearch& search);

// The located findings of the proposals, in proposal order: a span claimed
// by more than one proposal yields nothing; otherwise one copy per occurrence
// of the value's text inside its run's box widened by 2 points.
std::vector<Finding> locate_proposals(const std::vector<Proposal>& proposals,
                                      const VisualRows& rows, const TextSearch& search);

// One text item of a joined text: its text and the device box of its run.
struct TextItem {
  std::u32string_view text;
  BBox box;
};

// The boxes of the value [start, end) of the items' texts joined with "\n":
// one box per item that holds a piece of the value, the only occurrence of
// that piece inside the item's box widened by 2 points. Nothing when a piece
// is blank, has no such occurrence or more than one, or no item holds one.
std::optional<std::vector<BBox>> piece_boxes(const std::vector<TextItem>& items, std::size_t start,
                                             std::size_t end, const TextSearch& search);

// Appends to `located` the values of strong labels that wrap onto the one or
// two runs below them, each boxed piece by piece.
void add_multiline_cells(const VisualRows& rows, const DetectionOptions& options, int page_number,
                         const TextSearch& search, std::vector<Finding>& located);

// With `iban` or `labeled_identifier` on: the failed IBANs of the account
// scopes over every run of the page, as LABELED_IDENTIFIER findings; each
// replaces the findings of `located` with its occurrence key and is appended.
void add_failed_ibans(const VisualRows& rows, const DetectionOptions& options, int page_number,
                      const TextSearch& search, std::vector<Finding>& located);

// The findings of the associations over `tokens`, in order: each first
// removes the findings of `located` that its strong inline label supersedes,
// then is appended unless a finding of `located` already covers it.
void merge_associations(const std::vector<IdentifierAssociation>& associations,
                        const std::vector<FieldToken>& tokens, int page_number,
                        std::vector<Finding>& located);

// One finding per occurrence key, at the first position of the key, holding
// the last record with it.
std::vector<Finding> distinct_occurrences(const std::vector<Finding>& findings);

// The form-field pass over one native page. Every finding has a bbox and
// carries `page_number`. With every switch off the page is not read.
std::vector<Finding> find_native_structured_fields(const pdf::Page& page,
                                                   const DetectionOptions& options,
                                                   int page_number = 0);

}  // namespace quorvel::native_structured_fields
