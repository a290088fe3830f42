// Table column fields: tables whose header row names person-name, address,
// tax-number, social-security-number or IBAN columns, read from the physical
// position of word tokens alone, with one finding per body cell; the same
// rules on text-layer tokens (points) and on OCR words (pixels).
//
// Nothing here searches page text, runs a recogniser, corrects a value or
// carries a header beyond its own table: where the layout is missing or
// ambiguous the table simply ends, and what it has not proven is not
// reported. Every threshold is a multiple of a token or row height, so the
// unit never matters.
//
// Boxes are (x0, y0, x1, y1) with y growing downwards. Tokens are known by
// their index in the caller's list, so two tokens with equal fields stay
// distinct; rows and cells hold indices, never copies. Every function is pure
// and may run on any thread.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "detectors/identifier_association.h"
#include "detectors/native_structured_fields.h"
#include "pdf/pdf_engine.h"
#include "records/detector.h"
#include "records/detector_keys.h"

namespace quorvel {

using RowBox = std::array<double, 4>;  // (x0, y0, x1, y1), y downwards

// The least box around `boxes`: smallest x0 and y0, largest x1 and y1, each
// taken on its own. Throws ValueError for no boxes: there is no empty box.
RowBox envelope(std::span<const RowBox> boxes);

// The rows of the boxes (one per token; every token carries one), as lists
// of token indices: rows in the order they were opened, each sorted by x0.
// Tokens are taken by vertical centre, then x0 (stable). A token joins the
// first of the last three rows, newest first, whose band (least y0 to
// greatest y1 of its members so far) holds the token's vertical centre,
// bounds included; otherwise it opens a row.
std::vector<std::vector<std::size_t>> visual_rows(const std::vector<RowBox>& boxes);

namespace table_fields {

// One column of a header row: the kind of the label its heading names
// ("NAME", "ADDRESS", any other kind of the lexicon, or none for a known
// label of no kind and for a short capitalised heading that is no label),
// and the envelope of the heading's tokens. A heading of one word that
// names the people a list is of by their part ("Δικαιούχος", "Υπάλληλος",
// "Μισθωτός") is no label: its column has no kind, but `person` is set.
struct Column {
  std::optional<std::string> kind;
  RowBox box{};
  bool person = false;
  bool operator==(const Column&) const = default;
};

// A table header row: 2 to 12 columns left to right, at least one of them a
// NAME, ADDRESS, AFM, AMKA or IBAN column; the column edges (column i lies between edges i and
// i + 1); the row's height unit, the median token height.
struct Header {
  std::vector<Column> columns;
  std::vector<double> edges;
  double h = 0;
  bool operator==(const Header&) const = default;
};

// Whether the row (indices into `tokens`, left to right, not empty; every
// token has a box) is the header row of a table of labelled columns.
// Headings are the runs of tokens closer than 0.9 h to the last one added;
// each must be a known label or at most 3 tokens that all begin with an
// upper-case letter, but for a unit in brackets or a rate ("ΦΠΑ 24%") after
// the first. One heading that fails rejects the whole row, but for one of
// words of letters without a figure beside an ADT heading (a scan's header
// whose other headings OCR damaged, "Hp. γέννησης"): a heading of no kind.
// A heading of one word that spells "Α.Δ.Τ." in Latin look-alikes or with
// one letter misread ("A.Δ.T.", "AAT") is an ADT heading.
std::optional<Header> headers(std::span<const FieldToken> tokens, std::span<const std::size_t> row);

// The same for a header whose headings run over several lines (`lines`, top
// to bottom, each a row as above): each line's headings, and those of
// different lines whose horizontal spans overlap joined into one heading
// whose text is its lines' text top to bottom ("Α.Φ.Μ." over "Δικαιούχου"
// reads "Α.Φ.Μ. Δικαιούχου"; a line ending in a hyphen runs on without it).
// A heading over two or more headings of a line under it is their group's
// title, left out; so is one over one of two neighbouring headings under it
// whose centre lies beyond that heading's span, between the two headings'
// centres and nearer their middle than either (a title centred over a
// merged cell, narrower than the headings centred in the cells under it). A run of a lower line whose words each lie under one
// heading of the line above, two or more in all, is cut between them.
// h is the median token height of all lines.
std::optional<Header> header_band(std::span<const FieldToken> tokens,
                                  std::span<const std::vector<std::size_t>> lines);

// A NAME cell's text reads as a person's name once dashes with their spacing
// become one hyphen-minus, or else once one slash between two letters is read
// as a hyphen.
bool name(std::u32string_view text);

// An ADDRESS cell's text has the shape of a postal address line: 1 to 16
// words of word characters, Greek letters and address punctuation, at most
// 160 characters, two letters in a row somewhere, and one word beginning with
// an upper-case letter. No normalisation: a decomposed accent fails.
bool address(std::u32string_view text);

// The geometry a caller gives the table resolution.
struct CellGeometry {
  // Added around every line box of a finding; the left and top are clamped
  // at 0, the right and bottom are not.
  double padding = 0;
  // (width, height) of the page in the boxes' units: no token may end
  // beyond it. Without a size no upper bound is tested.
  std::optional<std::array<double, 2>> page_size;
  // The tokens' boxes are exact (a text layer's glyphs): a cell set beside
  // its heading rather than under it, as spreadsheets centre a heading over
  // a wide cell and right-align figures, is still read as the heading's.
  bool exact_boxes = false;
};

// `box` widened by `padding` on every side, left and top clamped at 0.
RowBox padded(const RowBox& box, double padding);

// The NAME and ADDRESS findings of the tables on one page of tokens: one per
// body cell of a name or address column, its text the cell's lines joined
// by spaces, its boxes the padded line envelopes (bbox_parts only for a cell
// of two or more lines), the context "table_column:" and the kind, the
// source "table_cell", or "label_context_review" for a cell to be reviewed.
// With them, one AFM or AMKA finding per main row's cell under an AFM or
// AMKA column whose one token is valid by its check digits, boxed alone, and
// one IBAN finding per main row's cell under an IBAN column whose tokens on
// one line spell one checksum-valid IBAN whole, boxed by their envelope. A
// table of identifier columns without any name or address column is read
// the same way; its rows need a cell of an identifier's shape. An
// identifier column goes on past up to six rows with nothing under its
// heading when a value follows them: a group's subtotal (a figure among its
// words), the next group's title merged over the first columns, the rows of
// figures beside a cell merged down over them. On a scan
// (boxes not exact) the name, street and postcode columns are also read
// down beside the identifiers those columns prove, row by row, whatever
// the row's other cells hold: a name cell of given name and surname, or of
// one word in one of two name columns side by side; a street cell with its
// number; a postcode of five figures (POSTAL_CODE, where its switch is on).
// The street and postcode columns are read so beside the phones, e-mails
// and postcodes of the header's PHONE, EMAIL and POSTAL_CODE columns as
// well, two at least of a column, each spelling its kind's value whole
// under its heading (a register of members without identifiers); a
// postcode column beside those of another kind. A name cell read beside
// its identifiers, one word of which OCR misread past the name rules (left
// in Latin letters on a Greek table, a sign or a figure among its letters,
// or its capital read small), is the row's name as read beside a known
// given name, or alone in one of two name columns (so too a given name
// read with its capital small); under a name heading also beside a
// surname's ending or with both its words so misread. It is left for
// review ("label_context_review").
// A column under a person's heading (Column::person) is read down beside
// the identifiers the same way on a text page and on a scan: each cell a
// name when it holds a given name and a surname in either order (on a text
// page its words as printed, a word space apart, each boxed of its own);
// the header needs another column the table reads, so a person's heading
// alone never makes one. A NAME column is read down beside the identifiers
// on a text page too (its words as printed), each cell a name as on a scan,
// or, left for review, two or three words of capitals that read as a name
// field where no known given name is among them, in a cell that opens
// within a quarter height unit of where two other cells of the column open;
// a cell's words a column's gap apart are the cell up to that gap when the
// words after it begin right of the column's heading, else no cell.
// On a text page a row whose cells under headings of no kind hold words is
// a record when its layout proves it: three cells or more, a column's gap
// apart, one of figures, each word cell beginning where the first such
// record (confirmed by one of the next rows) began that column's; a group's
// heading merged over the width and a row of figures without a typed or
// identifier cell (a subtotal, a row beside a cell merged down) are passed
// over when a record follows within six such rows. A
// record's cell under a postcode heading of five figures, or three and two,
// is a POSTAL_CODE finding where its switch is on.
// A one-word heading "IBAN" read with its I as a one, a small L or a bar
// ("1ΒΑΝ.") heads an IBAN column. A header may
// run over up to three lines (a wrapped heading), also within one visual row
// whose tokens keep two or three line keys of their own (a scan's header of
// two-line cells beside one-line cells centred in theirs); its words are
// never findings. Under an ADT heading of such a header, each row's identity
// card number (one or two capital letters and six figures, one word or the
// letters a word space before the figures, a cell's rule read before the
// letters on a scan left out, a phi read as the registered sign "®" taken
// for the letter) is an ADT finding boxed by its words, where
// two rows at least hold one; a row without one is passed over when a card
// follows, and these prove no row for the name and street columns.
// Empty when no name, address, AFM, AMKA, IBAN or ADT switch is on, and
// when any one token has no box, a non-finite, negative or empty box, or one
// beyond the page size.
std::vector<Finding> resolve(std::span<const FieldToken> tokens, const DetectionOptions& options,
                             int page_number = 0, const CellGeometry& geometry = {});

// The table findings of a text-layer page: one token per whitespace-free
// stretch of every run of `rows` (built with glyph geometry), its box the
// envelope of the stretch's glyph boxes as they are (device space), its row
// the row's number. The tables are resolved in the rows' reading frame on
// the page of `page_size` (the visible page box, device space); the findings'
// boxes are in device space. Empty as soon as one stretch lacks a glyph box
// for any of its characters.
std::vector<Finding> native_findings(const VisualRows& rows, std::array<double, 2> page_size,
                                     const DetectionOptions& options, int page_number = 0);
// The same on a page of the PDF engine; its rows are built when none are
// given.
std::vector<Finding> native_findings(const pdf::Page& page, const DetectionOptions& options,
                                     int page_number = 0, const VisualRows* rows = nullptr);

// Whether a finding is a table cell: visible, its context "table_column:…".
bool is_table_cell(const Finding& finding);

// The findings that give way to a complete table cell: f is dropped when a
// visible table cell c on its page and source version, in the 64-unit band
// of the vertical centre of f's first box, holds f's text on word boundaries
// and every box of f, f has no validation status and is visible, and c is of
// f's kind (or an ADDRESS cell over a NAME of a name-detector source). A
// table cell gives way only to a strictly longer cell; a HIGH finding never
// gives way to a cell left for review. Aligned with the input; all true when
// the list holds no table cell.
KeepMask prefer_complete_mask(const std::vector<Finding>& findings);

// The findings that prefer_complete_mask keeps, in input order.
std::vector<Finding> prefer_complete(const std::vector<Finding>& findings);

}  // namespace table_fields
}  // namespace quorvel
