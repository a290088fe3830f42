// Persons printed in a signature block: a slash-abbreviated Greek given name
// with its surname, in a column under one of two party or signer headings
// that face each other on one row («Ο Εντολέας» at the left, «Ο Ανάδοχος» at
// the right).
//
// A surname counts only when it is visible: after the abbreviation in the
// same cell, or in the nearest cell directly below. On a written output,
// where the surname lies under paint, the abbreviation alone also counts when
// solid paint of a surname's size stands right beside it or just below it;
// the hidden letters are never inferred and only the visible abbreviation is
// reported.
//
// Boxes are (x0, y0, x1, y1), y downwards, in the units of the tokens (PDF
// points or paint pixels). Every function is pure: the tables are built once
// and only read, and an image is only read (each crop is a new image).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/regex.h"
#include "base/image.h"
#include "detectors/identifier_association.h"
#include "detectors/privacy_layout_fields.h"

namespace quorvel::signature_person_fields {

using privacy_layout_fields::CellGeometry;
using privacy_layout_fields::VisualCell;

inline constexpr std::string_view PERSON_BLOCK_CONTEXT =
    "typed_privacy_field:NAME:signature_person_block";
inline constexpr std::string_view PAINTED_SURNAME_SUFFIX = ":output_painted_surname";

// Grey levels below this are paint ink on an output image.
inline constexpr int PAINT_GREY = 65;

// The column under one heading of a facing pair: the heading cell's box, the
// left and right bounds, and the y value where its section ends.
struct SignerColumn {
  CellGeometry header{};
  double low = 0;
  double high = 0;
  double bottom = 0;
  bool operator==(const SignerColumn&) const = default;
};

// The columns of every heading cell that has a facing peer on its row (the
// nearest one to the right, starting at least three heading heights away),
// in heading order, each pair's left column first. Pairs are not merged: of
// three headings A, B, C in a row, B heads two columns.
std::vector<SignerColumn> columns(std::span<const FieldToken> tokens,
                                  std::span<const VisualCell> cells);

// The whole text is a party or signer heading: one of the signer headings,
// or a Greek or English "on behalf of the contractor" phrase.
bool signature_heading(std::u32string_view text);

// A cell with this text ends a signer column: a label or field (":" or
// "="), a heading, the start of a new section, or prose of four words or
// more.
bool barrier(std::u32string_view text);

// How many leading tokens of `ids` (one to three), joined without a
// separator, spell a slash-abbreviated given name of at least three letters;
// 0 when none does.
std::size_t prefix(std::span<const FieldToken> tokens, std::span<const std::size_t> ids);

// One to three capitalised Greek words that no lexicon keeps from being a
// name and that are no heading.
bool surname(std::u32string_view text);

// A cell of a signer column that may hold a printed person: its in-column
// tokens (`ids`, in the cell's order) and their envelope, the column's cells
// (shared by every candidate of the column) and the column's bounds.
struct Candidate {
  CellGeometry box{};
  std::vector<std::size_t> ids;
  std::shared_ptr<const std::vector<VisualCell>> local;
  double low = 0;
  double high = 0;
};

// The cells at least one heading height below their column's heading and
// above its section end, with no barrier cell between; by column, then by
// cell (top, then left).
std::vector<Candidate> candidates(std::span<const FieldToken> tokens);

// Solid paint of a surname's size starts right beside the abbreviation box
// on its row, or just below it, inside the column [low, high]; boxes in
// image pixels.
bool paint_support(const Image& image, const CellGeometry& box, double low, double high);

// The nearest column cell below the candidate (the smallest top at or below
// its bottom, the leftmost of equal tops) is a surname cell: its top at most
// 1.25 × h below the candidate's bottom and its left edge within h of `left`.
// Returns that cell's token indices, or nothing.
std::optional<std::vector<std::size_t>> surname_below(std::span<const FieldToken> tokens,
                                                      const Candidate& candidate, double left,
                                                      double h);

// A box (x0, y0, x1, y1) widened outward to whole pixels and clamped to the
// image: (left, top, right, bottom), right and bottom exclusive; nothing
// when no pixel is left.
using PixelRect = std::array<int, 4>;
std::optional<PixelRect> pixel_rect(const Image& image, double x0, double y0, double x1, double y1);

// One NAME association per person, its value boxes those of its tokens. With
// an image (an output render in the tokens' pixel grid) an abbreviation
// whose surname is covered by paint is reported alone, with the
// painted-surname context. Records with equal value boxes come once, at the
// first one's place, with the last one's content.
std::vector<IdentifierAssociation> signature_people(std::span<const FieldToken> tokens,
                                                    const Image* image = nullptr);

// One record per distinct value-box list, at the place where the list first
// occurs, holding the last record with it.
std::vector<IdentifierAssociation> unique_by_value_boxes(
    std::vector<IdentifierAssociation> records);

// One surname word: a Greek capital, two or more Greek letters, and at most
// one joiner ("-", U+2019, "'") with more Greek letters.
const Regex& SURNAME_WORD();

}  // namespace quorvel::signature_person_fields
