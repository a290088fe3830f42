// Identifier association: strong identifier labels (tax number, identity
// card, social-security number, passport, IBAN and account numbers, phone,
// case and registry numbers, references) bound to the value tokens beside or
// below them, on any list of positioned words: text-layer tokens of native
// pages, OCR words of scanned pages and the words of a written output.
//
// Three rules hold throughout: a value is never corrected (a damaged value is
// reported as read, with a status); there is no page-wide scan for bare
// numbers (every value hangs off a strong label); and no value is located
// again by searching for its text (an association carries the physical
// tokens it was read from).
//
// Boxes and frames. A token's box is (left, top, right, bottom) with a
// top-left origin, y growing downwards: device points for text-layer tokens
// (pdf_engine's device space, so boxes lie over the page's render), pixels
// for OCR words. Every geometric rule here (adjacency, cells, the cell below
// a label, the label index, the intervening-label test, the account phrase)
// reads boxes only through frame_box(), in the reading frame of the page
// that the caller passes: the identity for OCR words and upright pages, a
// quarter turn on a page whose text runs turned on the render. Boxes that
// are stored or handed on (token boxes, cell boxes, anchor boxes) stay in
// device space. Every distance is a multiple of a token or label height, so
// the unit never matters.
//
// Offsets count code points. Every table is built once, on first use, and
// shared read-only; every function is pure and may run on any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/regex.h"
#include "lexicons/context_lexicon.h"
#include "pdf/pdf_engine.h"
#include "records/detector.h"

namespace quorvel {

// ---------------------------------------------------------------- records

// (left, top, right, bottom), y growing downwards.
using TokenBox = LineBox;

// The key of the visual line a token lies on: the index of a text-layer
// visual row, or an OCR line key (block, paragraph, line). Compared whole.
struct RowKey {
  std::vector<std::int64_t> parts;

  RowKey() = default;
  RowKey(std::int64_t index) : parts{index} {}  // NOLINT: a visual row index converts
  RowKey(std::initializer_list<std::int64_t> key) : parts(key) {}
  bool operator==(const RowKey&) const = default;
};

// The key of a layout block; tokens of different blocks are never adjacent.
using BlockKey = std::vector<std::int64_t>;

// One positioned word. Two tokens lie on one line exactly when their block
// and row are equal. A token without a box takes part in no geometric rule.
struct FieldToken {
  FieldToken() = default;
  FieldToken(std::u32string text, std::optional<TokenBox> box, RowKey row, BlockKey block = {},
             std::vector<std::optional<TokenBox>> char_boxes = {})
      : text(std::move(text)),
        box(box),
        row(std::move(row)),
        block(std::move(block)),
        char_boxes(std::move(char_boxes)) {}

  std::u32string text;          // as read; empty for a geometry carrier
  std::optional<TokenBox> box;  // device space (or OCR pixels)
  RowKey row;                   //
  BlockKey block;               // empty for text-layer tokens
  // One box per character of `text` when the producer knows glyph positions
  // (absent for a character without one), in the coordinates of `box`.
  std::vector<std::optional<TokenBox>> char_boxes;

  bool operator==(const FieldToken&) const = default;
};

// A device box as the geometric rules read it: in the reading frame `frame`.
// The one accessor through which every rule of this module (and the layout
// passes that reuse its tokens) reads geometry.
TokenBox frame_box(const TokenBox& device, const pdf::ReadingFrame& frame);
std::optional<TokenBox> frame_box(const FieldToken& token, const pdf::ReadingFrame& frame);

// The least box around both.
TokenBox union_box(const TokenBox& a, const TokenBox& b);

// The label-bound value of a pass.
struct IdentifierAssociation {
  IdentifierAssociation(FindingType kind, std::u32string text, std::vector<std::size_t> indices,
                        std::string context, std::optional<std::string> validation_status = {},
                        std::optional<TokenBox> anchor_box = {},
                        std::vector<TokenBox> value_boxes = {})
      : kind(kind),
        text(std::move(text)),
        indices(std::move(indices)),
        context(std::move(context)),
        validation_status(std::move(validation_status)),
        anchor_box(anchor_box),
        value_boxes(std::move(value_boxes)) {}

  FindingType kind;
  std::u32string text;               // as read, never corrected
  std::vector<std::size_t> indices;  // positions in the producing pass's token list
  std::string context;               // provenance of the binding
  std::optional<std::string> validation_status;
  std::optional<TokenBox> anchor_box;  // the label's box (inline labels only)
  // Explicit value boxes, for values that cover part of a token; when empty,
  // consumers box the value with the boxes of the tokens at `indices`.
  std::vector<TokenBox> value_boxes;

  bool operator==(const IdentifierAssociation&) const = default;
};

// Contexts and statuses written here.
inline constexpr std::string_view INLINE_LABEL_CONTEXT = "strong_inline_label:";
inline constexpr std::string_view ACCOUNT_RELATION_CONTEXT = "strong_inline_label:account_relation";
inline constexpr std::string_view REVERSE_REFERENCE_CONTEXT =
    "strong_reverse_label:transaction_reference";
inline constexpr std::string_view AFM_VALIDATION_FAILED = "afm_validation_failed";
inline constexpr std::string_view ADT_VALIDATION_FAILED = "adt_validation_failed";
inline constexpr std::string_view IBAN_VALIDATION_FAILED = "iban_validation_failed";
inline constexpr std::string_view TRANSCRIPTION_UNCERTAIN = "identifier_transcription_uncertain";

// ---------------------------------------------------------------- enabled labels

// One identifier label row of the context lexicon and the detection switch
// (a field name of DetectionOptions) that enables it.
struct EnabledLabel {
  std::string_view id;
  std::string_view option;
};

// The seventeen identifier label rows, in order. Rows of the lexicon whose id
// is not here never produce a label hit.
extern const std::array<EnabledLabel, 17> ENABLED;

// The switch that enables the label row `id`, or nothing for a row that is
// not an identifier label.
std::optional<std::string_view> enabled_option(std::string_view id);

// The switch of `options` named `name` (a DetectionOptions field name); a
// name that is no switch counts as off.
bool option_on(const DetectionOptions& options, std::string_view name);

// Whether any switch that ENABLED names is on.
bool any_identifier_enabled(const DetectionOptions& options);

// ---------------------------------------------------------------- patterns

// Runs of white space and dashes (hyphen-minus, U+2010-U+2014, U+2212);
// identity values are compared without them.
const Regex& IDENTITY_SEPARATORS();
// "number", "no" or a word opening with "αριθμ", case ignored.
const Regex& ACCOUNT_NUMBER_INTRO();
// Words that make a nearby number something other than an account.
const Regex& ACCOUNT_CONFLICT();

// ---------------------------------------------------------------- label search

// The folded form of a text and, per folded character, the offset in the
// text of the character it came from (never decreasing).
struct LabelStream {
  std::u32string stream;
  std::vector<std::size_t> positions;
};

// Each character folded on its own (NFKC, fold, Latin look-alikes to Greek),
// with a blank before an upper-case letter that follows a lower-case one and
// precedes a full stop (a glued dotted abbreviation).
LabelStream label_stream(std::u32string_view text);

// One compiled alternation of the aliases of one identifier label row.
struct LabelPattern {
  LabelRecordPtr row;
  Regex pattern;
};

// The pattern table, one entry per identifier label row in lexicon order,
// built once per process. Throws ValueError when the lexicon holds data the
// search cannot use: a row without aliases, an alias without a word
// character or slash, an identity-card label whose first alias folds to
// fewer than three letters, or no "account_number_en" row.
const std::vector<LabelPattern>& label_patterns();

// One label occurrence: the shared record and its offsets, end exclusive.
struct LabelHit {
  LabelRecordPtr row;
  std::size_t start = 0;
  std::size_t end = 0;
};

// Every identifier label of `text`, by ascending start and, at equal start,
// descending end; a hit inside an earlier hit of the same row is dropped.
// `fuzzy` also admits the tax-number acronym with one misread letter and the
// identity-card acronym with its middle letter read as alpha.
std::vector<LabelHit> identifier_labels(std::u32string_view text, bool fuzzy = false);

// ---------------------------------------------------------------- adjacency and cells

// Whether `b` continues the field of `a`: on the same row, a gap from minus
// half to 4 (label to value) or 1.5 (`value`: value fragment) times the
// smaller height; on another row of the same block, the next-line rule.
bool adjacent(const FieldToken& a, const FieldToken& b, bool value = false,
              const pdf::ReadingFrame& frame = {});

// Where a value may begin behind a label ending at `label_end`: separators,
// one line break with its indentation and one opening bracket or quote are
// passed over, never prose.
std::size_t bounded_value_start(std::u32string_view text, std::size_t label_end);

// A run of adjacent tokens on one row of one block: the union of their boxes
// (device space) and their indices, left to right.
struct FieldCell {
  TokenBox box;
  std::vector<std::size_t> indices;
  bool operator==(const FieldCell&) const = default;
};

// The cells of a page, by ascending top in the frame.
std::vector<FieldCell> field_cells(std::span<const FieldToken> tokens,
                                   const pdf::ReadingFrame& frame = {});

// The frame tops of the cells, in cell order.
std::vector<double> cell_tops(std::span<const FieldCell> cells,
                              const pdf::ReadingFrame& frame = {});

// The one cell directly below the label box `box` (device space) whose first
// token is `ids[0]`, or nothing when none or several qualify, or when `ids`
// is empty. `starts`, when given, must be cell_tops(cells, frame).
std::optional<FieldCell> following_field_cell(std::span<const FieldToken> tokens,
                                              std::span<const FieldCell> cells, const TokenBox& box,
                                              std::span<const std::size_t> ids,
                                              const std::vector<double>* starts = nullptr,
                                              const pdf::ReadingFrame& frame = {});

// The texts of the tokens at `ids`, joined by single spaces.
std::u32string cell_text(std::span<const FieldToken> tokens, std::span<const std::size_t> ids);

// ---------------------------------------------------------------- page label index

// The box of the label tokens of every cell that opens with a strong label
// (of any kind, switched on or not), by ascending frame top; `tops` holds
// those tops for bisection.
struct FieldAnchorIndex {
  std::vector<double> tops;
  std::vector<TokenBox> barriers;  // device space
};

// One page-local label index, including competing disabled field types.
FieldAnchorIndex field_anchor_index(std::span<const FieldToken> tokens,
                                    std::span<const FieldCell> cells,
                                    const pdf::ReadingFrame& frame = {});

// ---------------------------------------------------------------- validation

// The kind a value is reported as and its status (none when valid).
struct Verdict {
  FindingType kind;
  std::optional<std::string> status;
  bool operator==(const Verdict&) const = default;
};

// The intrinsic rule of the label row.
bool valid(const LabelRecord& row, std::u32string_view value);

// Nothing when the value is rejected under the label; (kind, none) when it is
// valid; (LABELED_IDENTIFIER, status) when a damaged value is kept for review.
std::optional<Verdict> validate_anchor(const LabelRecord& row, std::u32string_view value);

// A value that failed its validator is still a plausible damaged identifier
// of the row's kind.
bool uncertain_identifier(const LabelRecord& row, std::u32string_view value);
// The same for identity-card serials.
bool uncertain_identity(std::u32string_view value);
// The value without IDENTITY_SEPARATORS.
std::u32string identity_comparison(std::u32string_view value);
// Whether `token` may continue a field whose first fragment is `prefix`:
// serial groups only, never prose.
bool safe_fragment(const LabelRecord& row, std::u32string_view token,
                   std::u32string_view prefix = {});

// ---------------------------------------------------------------- association

// The label at `start` of `text` is cancelled by an anti-context in its own
// clause (from the last comma or semicolon before it on its line).
bool blocked_identifier_label(std::u32string_view text, std::size_t start);

struct AssociationFlags {
  bool fuzzy = false;                 // tolerant label matching (OCR words)
  bool residual_uncertainty = false;  // passed through by the output re-scan
};

// Row pairs (label's last row, value's row) over which a failed label-to-value
// adjacency is excused.
using WrappedRows = std::vector<std::pair<RowKey, RowKey>>;

// The reading-order pass: each enabled label bound to the value tokens that
// follow it, then the account-number relations when `labeled_identifier` is
// on. Indices are positions in `tokens`.
std::vector<IdentifierAssociation> associate_in_order(std::span<const FieldToken> tokens,
                                                      const DetectionOptions& options,
                                                      const AssociationFlags& flags = {},
                                                      const WrappedRows& wrapped_rows = {},
                                                      const pdf::ReadingFrame& frame = {});

// Resolve typed semantics in reading order and bounded physical fields.
// `tokens` in reading order; the result indexes them.
std::vector<IdentifierAssociation> associate_identifiers(std::span<const FieldToken> tokens,
                                                         const DetectionOptions& options,
                                                         const AssociationFlags& flags = {},
                                                         const pdf::ReadingFrame& frame = {});

// Do not jump a physically intervening label because OCR ordered it late.
bool nearer_anchor(const IdentifierAssociation& item, std::span<const FieldToken> tokens,
                   const FieldAnchorIndex& index, const pdf::ReadingFrame& frame = {});

// Whether an earlier finding of `kind` with `box` is superseded by the
// inline-label association whose value lies in `value_box` (same unit,
// tolerance 1 on every side). Identity-card values never supersede.
bool anchor_replaces(FindingType kind, const std::optional<TokenBox>& box,
                     const IdentifierAssociation& association, const TokenBox& value_box);

// Account numbers that one local phrase ties to an account noun.
std::vector<IdentifierAssociation> account_relations(std::span<const FieldToken> tokens,
                                                     const pdf::ReadingFrame& frame = {});

// ---------------------------------------------------------------- flat text

// Label-bound value evidence in a flat text: character offsets only.
struct AnchorEvidence {
  std::u32string value;
  std::size_t start = 0;
  std::size_t end = 0;
  FindingType kind;
  std::optional<std::string> status;
  bool operator==(const AnchorEvidence&) const = default;
};

// At most one record per label hit of `text`, in label order. Consults no
// detection switch.
std::vector<AnchorEvidence> text_anchor_evidence(std::u32string_view text);

}  // namespace quorvel

template <>
struct std::hash<quorvel::RowKey> {
  std::size_t operator()(const quorvel::RowKey& key) const;
};
template <>
struct std::hash<quorvel::FieldToken> {
  std::size_t operator()(const quorvel::FieldToken& token) const;
};
template <>
struct std::hash<quorvel::IdentifierAssociation> {
  std::size_t operator()(const quorvel::IdentifierAssociation& a) const;
};
