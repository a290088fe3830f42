// The money engine: which spans of one page's text are amounts of money, and
// how sure the system is of each.
//
// It knows nothing of the PDF engine or of OCR. Plain text, text-layer glyphs
// and OCR words all reach it as one small page model: a text with lines and
// tokens laid over it, optional boxes and optional measured financial cells.
// Recognisers turn a page into Evidence; the financial scope rules add
// FinancialScope records; resolve turns candidates and their evidence into
// Resolution records with a confidence.
//
// Offsets are code points into Page::text, half-open. Boxes are (x0, y0, x1,
// y1), left, top, right, bottom with a top-left origin, in the units of the
// adapter that built the page (PDF points or OCR pixels); the engine compares
// and combines them but never converts them. Every operation is a pure
// function over immutable records; the only shared changing state is the
// result cache of label().
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "base/geometry.h"  // LineBox
#include "base/regex.h"
#include "records/money_records.h"

namespace quorvel::money {

// ---------------------------------------------------------------- exact decimals

// An exact decimal amount: at most 12 integer digits and 0 to 2 fraction
// digits as written. Never a binary floating-point number. Comparison is by
// value (1.5 equals 1.50); to_string keeps the fraction digits as written.
class Decimal {
 public:
  Decimal() = default;
  // units / 10^scale; scale is 0, 1 or 2.
  Decimal(std::int64_t units, int scale);
  static Decimal integer(std::int64_t value) { return Decimal(value, 0); }

  std::int64_t units() const { return units_; }
  int scale() const { return scale_; }
  bool is_integral() const;
  // The exact sum; its scale is the larger of the two.
  Decimal operator+(const Decimal& other) const;

  // Plain notation: the integer digits without grouping or leading zeros ("0"
  // for none), then "." and the fraction digits when the scale is not 0.
  std::string to_string() const;

  bool operator==(const Decimal& other) const;
  std::strong_ordering operator<=>(const Decimal& other) const;

 private:
  std::int64_t hundredths() const;
  std::int64_t units_ = 0;
  int scale_ = 0;
};

std::ostream& operator<<(std::ostream& os, const Decimal& d);

// ---------------------------------------------------------------- page model

using Span = std::pair<std::ptrdiff_t, std::ptrdiff_t>;

struct SpanHash {
  std::size_t operator()(const Span& s) const;
};

// One physical word of a line.
struct Token {
  std::ptrdiff_t start = 0;
  std::ptrdiff_t end = 0;
  std::optional<LineBox> box;
  // The recovery note of the OCR word the token came from: set when the
  // financial-column cell recovery re-read the word.
  std::optional<CellRecovery> recovery;
  // A cell's edge that the text layer marks stands between this token and
  // the one before it on its line (a drawn rule through a narrow blank).
  bool edge_before = false;
  bool operator==(const Token&) const = default;
};

// One line of the page text; the CR and LF that end it are not part of it.
struct Line {
  std::ptrdiff_t start = 0;
  std::ptrdiff_t end = 0;
  std::vector<Token> tokens;  // in text order; empty on plain-text pages
  // The layout block: empty on plain-text and text-layer pages, the OCR
  // block and paragraph on OCR pages. Lines of different blocks are never
  // adjacent.
  std::vector<std::int64_t> block;
  bool operator==(const Line&) const = default;
};

// One page as the money engine sees it.
struct Page {
  std::u32string text;
  std::vector<Line> lines;  // in text order, without overlap
  int number = 0;
  std::string provenance = "text";  // "text", "native" or "ocr"
  std::vector<VisualCellEvidence> visual_cells;
  bool operator==(const Page&) const = default;
};

// Whether the page's text was read by OCR: a scanned page ("ocr") or the
// re-read of a written copy ("output").
bool read_by_ocr(const Page& page);

// Whether `word` is a "€" as OCR reads it in letters: a lone epsilon ("ε"),
// the epsilon with the cell's rule after it read as an iota or a bar ("ει",
// "ε|"), or a Latin "e".
bool euro_read_as_letters(std::u32string_view word);

// Figures grouped by thousands' dots, then a blank or a dot and two figures
// ("12.345 67", "12.345.67"): an amount whose decimal comma OCR lost, where
// a currency marker stands beside it on a line OCR read. Groups: the whole
// part and the cents.
const Regex& LOST_COMMA();

// A "€" before figures grouped by thousands' dots, or an epsilon that OCR
// read for it, glued to them, with the decimal comma lost and the cents
// glued to the last group ("ε1.14000", "€1.14000"): no figure is printed
// so. Groups: the sign, the whole part and the cents.
const Regex& GLUED_LOST_COMMA();

// The measured record that an evidence rests on, where there is one.
using Provenance = MoneyProvenance;

// One observation about a span of the page; -1, -1 for evidence that has no
// text span.
using Evidence = MoneyEvidence;

// The decision about one amount. start and end are absent for untranscribed
// ink in a measured cell, which has boxes only.
struct Resolution {
  std::optional<std::ptrdiff_t> start;
  std::optional<std::ptrdiff_t> end;
  std::vector<Evidence> evidence;
  std::string confidence;  // "HIGH" or "REVIEW"
  std::vector<LineBox> boxes;
  bool operator==(const Resolution&) const = default;
};

// A finite set of candidate spans governed by one piece of local financial
// evidence. Members match candidates by the exact span, not by overlap.
struct FinancialScope {
  std::string kind;
  Evidence anchor;
  std::vector<Span> members;
  std::string strength = "strong";
  bool operator==(const FinancialScope&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Token& t);
std::ostream& operator<<(std::ostream& os, const Line& l);
std::ostream& operator<<(std::ostream& os, const Resolution& r);
std::ostream& operator<<(std::ostream& os, const FinancialScope& s);

// ---------------------------------------------------------------- vocabulary

using KeySet = std::unordered_set<std::u32string>;

// The folds of the 44 strong and the 10 weak financial labels.
const KeySet& STRONG_LABELS();
const KeySet& WEAK_LABELS();
// Currency words and signs (case-insensitive).
const Regex& CURRENCY();
// The pattern text of CURRENCY, for patterns that embed it.
const std::string& CURRENCY_PATTERN();
// A number as written, with its groups.
const Regex& NUMBER();
// A number whose parts are split by spaces or tabs.
const Regex& SPACED_NUMBER();
// OCR-damaged shapes of the euro word (case-insensitive).
const Regex& BROKEN_CURRENCY();
// A run of letters.
const Regex& WORD();
// The folded Greek cardinal words and collective nouns of the lexicon.
const KeySet& WORDS();
const KeySet& COLLECTIVES();
// The value of a run of cardinal words as written, or none.
std::optional<std::int64_t> parse_cardinal(const std::vector<std::u32string>& words);

// ---------------------------------------------------------------- folding and values

// Full case folding, canonical decomposition, non-spacing marks dropped.
// Unlike the lexicon fold, no compatibility normalisation and no other change.
std::u32string fold(std::u32string_view text);

// The strict reading of one number text in either separator convention, or
// none. Never fails on a text.
std::optional<Decimal> amount_value(std::u32string_view value);

// ---------------------------------------------------------------- pages and lines

// The page of plain text: one line per text line, no tokens, provenance
// "text". Only CR and LF leave a line's span.
Page text_page(std::u32string_view text, int number = 0);

// The bounding box of `boxes`; throws ValueError when there is none.
LineBox envelope(const std::vector<LineBox>& boxes);

// The text of a line (or any span) of the page, clamped to the text.
std::u32string_view span_text(const Page& page, std::ptrdiff_t start, std::ptrdiff_t end);
std::u32string_view line_text(const Page& page, const Line& line);

// Line `b` is the immediate next field line below line `a` of `page`.
bool adjacent(const Page& page, const Line& a, const Line& b);

// The fields of a line as its layout sets them apart: two neighbouring tokens
// of one visual row stand a column's gap apart when the blank between them is
// wider than one and a half token heights, far wider than a word space, as
// spreadsheets, report generators and tables leave between cells. Each field
// is a span of the page text, from the line's start or a token after a gap
// to the end of the token before the next gap or the line's end, in order. A
// token marked with a cell's edge before it (Token::edge_before) opens a
// field whatever the blank; a token without a box opens no gap otherwise; a
// line without tokens is one field.
std::vector<Span> line_fields(const Line& line);

// Where the field of `line` that holds `offset` begins (the line's start for
// an offset before the line's first gap).
std::ptrdiff_t field_start(const Line& line, std::ptrdiff_t offset);

// ---------------------------------------------------------------- labels

// The financial label that begins a line: where its value begins (an offset
// into the given text, its length when the whole line is the label), the
// label's key and its strength.
struct LabelHit {
  std::ptrdiff_t end = 0;
  std::u32string label;
  std::string strength;
  bool operator==(const LabelHit&) const = default;
};

// (strong keys, weak keys): the label tables in normalize_label form, built
// once; the same object on every call.
const std::pair<KeySet, KeySet>& label_index();

// The financial label at the head of `text`, or none. Cached (1024 texts).
std::optional<LabelHit> label(std::u32string_view text);

// The line is a typed field that is not money: blocked for identifiers, or a
// strong field label with a short or purely numeric value.
bool conflict(std::u32string_view text);

// ---------------------------------------------------------------- evidence

// Every piece of money evidence on the page, in recognition order.
std::vector<Evidence> gather(const Page& page);

// ---------------------------------------------------------------- resolution

// The money amounts of the page, in text order: each candidate figure that a
// scope, an attached currency marker or the line's label supports and that
// nothing around it marks as no money, with its evidence, "HIGH" or "REVIEW"
// and one box per line of its tokens; an amount nested in an earlier one is
// dropped. With `include_written`, the amounts written in words are merged
// in (see with_written). Then one "REVIEW" resolution without a span for
// each measured cell of a known money column whose ink no token has read.
std::vector<Resolution> resolve(const Page& page, bool include_written = true);

// The numeric resolutions `result` with the page's amounts written in words
// merged in: every numeric amount inside a written one goes, a written amount
// takes the boxes of the numeric compound of its span when the visual cells
// of its own boxes are exactly those boxes; sorted by (start, end), stably.
std::vector<Resolution> with_written(const Page& page, const std::vector<Resolution>& result);

// The boxes merged along measured visual cells: one box per visual cell of
// the valid boxes, top to bottom, then left to right.
std::vector<LineBox> written_row_parts(const std::vector<LineBox>& boxes);

}  // namespace quorvel::money

template <>
struct std::hash<quorvel::money::Decimal> {
  std::size_t operator()(const quorvel::money::Decimal& d) const;
};
template <>
struct std::hash<quorvel::money::Token> {
  std::size_t operator()(const quorvel::money::Token& t) const;
};

