// The physical layout of a page of positioned tokens, and the signer columns
// read from it.
//
// Visual cells rebuild physical rows from token boxes alone and cut them into
// horizontal cells at wide gaps: the order in which the tokens were
// delivered, and any row or block keys they carry, play no part. The money
// engine, the tax-office passes and the layout field passes above them share
// this one rule, so it sits in the lowest layer that all of them include.
//
// Signer columns: two party or signer headings on one line ("Ο Εντολέας" at
// the left, "Ο Ανάδοχος" at the right) define two disjoint columns and a
// finite section below them; a cell of a column that has the shape of a
// printed signer name, with nothing but a blank gap or short neutral text
// between it and its heading, is a NAME field. A slash abbreviation anywhere
// else is never a name here, and no text is corrected or completed. Every
// distance is a multiple of the left heading's height, so points and pixels
// behave alike.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/regex.h"
#include "detectors/identifier_association.h"

namespace quorvel {

using CellGeometry = std::array<double, 4>;  // (x0, y0, x1, y1), y downwards

// (cell box, indices of the member tokens in the given order, left to right).
using VisualCell = std::pair<CellGeometry, std::vector<std::size_t>>;

// The visual cells of the boxes, one entry per token (none for a token
// without a box). Tokens whose box is not finite with x0 < x1 and y0 < y1
// take no part. Cells come sorted by their top, then their left edge.
std::vector<VisualCell> visual_cells(const std::vector<std::optional<CellGeometry>>& boxes);

// The same over any tokens that carry an optional four-number `box`.
template <class Token>
std::vector<VisualCell> visual_cells(const std::vector<Token>& tokens) {
  std::vector<std::optional<CellGeometry>> boxes;
  boxes.reserve(tokens.size());
  for (const Token& t : tokens) {
    if (t.box) {
      const auto& b = *t.box;
      boxes.push_back(CellGeometry{static_cast<double>(b[0]), static_cast<double>(b[1]),
                                   static_cast<double>(b[2]), static_cast<double>(b[3])});
    } else {
      boxes.push_back(std::nullopt);
    }
  }
  return visual_cells(boxes);
}

// A tax-office label: Δ, Ο, Υ (either case), each with optional blanks and at
// most one full stop, then one separator (":", "=", U+FF1A or a dash) and the
// blanks after it; no word character before it. The match ends where the
// value starts.
const Regex& TAX_LABEL();

namespace privacy_layout_fields {

using quorvel::CellGeometry;
using quorvel::VisualCell;

// The page's visual cells (quorvel::visual_cells) over a span of tokens.
std::vector<VisualCell> visual_cells(std::span<const FieldToken> tokens);

// The shared envelope rule (table_fields' `envelope`): (least x0, least y0,
// largest x1, largest y1); no boxes throws ValueError.
TokenBox envelope(std::span<const TokenBox> boxes);

// A token's characters [start, end) in a joined text.
struct Span {
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t index = 0;  // the token's index
  bool operator==(const Span&) const = default;
};

struct JoinedText {
  std::u32string text;
  std::vector<Span> spans;
};

// The texts of tokens[ids] in the given order, a blank before each one once
// the text is not empty, with one span per id. An id outside the tokens
// throws std::out_of_range.
JoinedText text(std::span<const FieldToken> tokens, std::span<const std::size_t> ids);

// ---------------------------------------------------------------- signer columns

inline constexpr std::string_view SIGNATURE_COLUMN_CONTEXT =
    "typed_privacy_field:NAME:signature_column";

// The normalize_label keys of the 24 party and signer headings.
const std::unordered_set<std::u32string>& SIGNERS();

// A slash-abbreviated Greek given name: a capital and up to three letters, a
// slash, one to four letters, an optional full stop (case significant).
const Regex& ABBREVIATED();

// One surname word: letter runs joined by "-", "’" or "'", and one optional
// final mark out of ". ' ’ ΄ ʹ".
const Regex& WORD();

// Whether the text has the shape of a printed signer: an abbreviation written
// as one word or as three (around the slash), of at least four letters in
// all, followed by at most three capitalised surname words.
bool signature_value(std::u32string_view text);

// The token indices of the value cells of every paired signer column, the
// left column of a pair before the right, in cell order; one cell may come
// more than once. `cells` may be visual cells or field cells: their order
// decides the order of headings and candidates.
std::vector<std::vector<std::size_t>> signer_candidates(std::span<const FieldToken> tokens,
                                                        std::span<const VisualCell> cells);

// A NAME association for every signer candidate whose text is a signer
// value, in candidate order (a cell produced twice gives two equal records),
// merged with the signature persons of the tokens (with_signature_people).
std::vector<IdentifierAssociation> signature_fields(std::span<const FieldToken> tokens,
                                                    std::span<const VisualCell> cells);

// The signer-column records that no signatory record already holds (a record
// whose token set is a subset of, or equal to, a signatory record's goes),
// followed by every signatory record, each list in its order.
std::vector<IdentifierAssociation> with_signature_people(
    std::span<const IdentifierAssociation> columns, std::span<const IdentifierAssociation> people);

}  // namespace privacy_layout_fields

}  // namespace quorvel
