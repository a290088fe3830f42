// Financial scope rules: where a bare number on a money page counts as money
// although no currency marker or money label stands right beside it.
//
// financial_scopes is given one money page and the evidence gathered on it
// and returns scopes (bounded sets of member spans governed by one anchor)
// and extra evidence (amount candidates for members the gathering did not
// hold). It never decides that anything is money; the money resolution does.
// Each rule is bounded to one line, one clause or one table at a time, so no
// number borrows a money context from far away.
//
// Word patterns without a case flag are written folded and run on folded
// text. Patterns are matched on the slice of a line or a cell, never with an
// offset into the page text, so their look-behinds never see outside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/regex.h"
#include "money/money_core.h"

namespace quorvel::money {

// ---------------------------------------------------------------- vocabulary

const std::string& NUM();          // a number: digit runs joined by . , or spaces
const std::string& MARK();         // the pattern text of CURRENCY
const std::string& ATOM();         // one operand of an expression
const Regex& EXPRESSION();         // 2 to 9 operands (case-insensitive)
const Regex& ATOM_RE();            // ATOM (case-insensitive)
const Regex& NUMBER_RE();          // NUM
const KeySet& NEGATIVE_HEADERS();  // folded headers of numeric columns that are no money
const KeySet& MONEY_HEADERS();     // folded headers of money columns
const Regex& VALUATION();
const Regex& VALUATION_SUBJECT();
const Regex& TOTAL();
// Words of numeric fields that are no money; searched in folded text.
const Regex& VALUATION_CONFLICT();
// A text that begins a new section, chapter or appendix; searched in folded text.
const Regex& SECTION_BREAK();
const std::string& PERIOD();  // payment periods, compiled case-insensitively where used
const KeySet& RELATION_WORDS();
const Regex& RELATION();
const Regex& FINANCIAL_SUBJECT();

// ---------------------------------------------------------------- geometry

// The span [start, end) of `line` lies on the line's own tokens, none of
// which joins two numbers with an operator by itself, without a gap wider
// than 3 times the taller of two neighbouring tokens. A span on no token
// holds only on plain-text pages; two or more tokens of which one has no box
// do not hold.
bool geometry(const Page& page, const Line& line, std::ptrdiff_t start, std::ptrdiff_t end);

// `inner` lies inside `outer` (edges may touch) with a positive width and
// height, every coordinate finite and the outer box at no negative
// coordinate.
bool contains(const LineBox& outer, const LineBox& inner);

// ---------------------------------------------------------------- passes

struct ScopesAndEvidence {
  std::vector<FinancialScope> scopes;
  std::vector<Evidence> extra;
};

// Currency arithmetic on one line: "120 € + 30 € = 150 €", "3 x 400 € = 1.200 €".
ScopesAndEvidence arithmetic(const Page& page, const std::vector<Evidence>& evidence);
// Clauses typed by a strong financial label, and periodic expenses in
// parentheses after such a field.
std::vector<FinancialScope> typed_clauses(const Page& page, const std::vector<Evidence>& evidence);
// A currency marker lending itself to the next amount of its line through a
// bounded relation clause: "500 € instead of the previous amount 450".
std::vector<FinancialScope> narrative(const Page& page, const std::vector<Evidence>& evidence);

// ---------------------------------------------------------------- money tables

// One column of a money header row: its kind ("money", "negative" or
// "other"), its header tokens (pointers into the page's lines) and their
// text, without spaces and colons at either end.
struct HeaderColumn {
  std::string kind;
  std::vector<const Token*> group;
  std::u32string raw;
};

// A money header row: its columns left to right, the x positions that bound
// them (column i between edges i and i + 1) and the row's median token
// height.
struct MoneyHeader {
  std::vector<HeaderColumn> columns;
  std::vector<double> edges;
  double h = 0;
};

// The money header that the visual row `row` (tokens of `page`, left to
// right, each with a box) is, or none: at most 12 groups of neighbouring
// tokens, at least one money column and no digit in any header text.
std::optional<MoneyHeader> header(const Page& page, const std::vector<const Token*>& row);

// How far the lines of a page OCR read run askew, in pixels down per pixel
// across, when the page's wide lines agree on it: over the lines whose first
// and last words of about the line's height stand twenty heights apart or
// more, the median drift of the last word's vertical centre from the
// first's, when three such lines or more give it and two thirds of them
// within 0.002 of it (two pixels over a thousand). 0 for a text page, for a
// page whose lines do not agree, and past a slope of 0.035 (2 degrees).
double ocr_line_slope(const Page& page);

// The rows of a page's tokens (visual_rows of their `boxes`), where a row
// that is one amount alone (`amount` of its token) at the right end of an OCR
// line (`lines`: each token's line) is taken into the row of that line's
// other tokens when the page's `slope` explains its drift below (or above)
// them: its centre lies within a quarter of its height of where the line's
// rightmost other word, carried along the slope, puts it, and no token of
// the next row stands within its height of it below it across the amount's
// width. A sheet turned a little on the scanner's glass lowers a balance far
// right of its description, with nothing between, out of its row's band. A
// slope of 0 gives visual_rows.
std::vector<std::vector<std::size_t>> rows_along_slope(const std::vector<LineBox>& boxes,
                                                       const std::vector<std::size_t>& lines,
                                                       const std::vector<bool>& amount,
                                                       double slope);

// Bare amounts in the money cells of the rows under each money header, to
// the end of its table: one "financial_column" scope per money column, and a
// fresh candidate for every cell that parses as an amount. A signed cell
// ("-150,00", "150,00-", "(150,00)", "−150,00") is an amount of the column,
// its figures alone the candidate. A row's tokens go to the columns between
// the midpoints of the header groups, or else, when its money cells then
// hold amounts, by where each starts against the header starts (a
// description that runs past the midpoint). A row whose tokens all fit
// columns that are no money columns (the wrapped lines of a row's cells, an
// empty amount cell, an amount under paint on a written output) is a row of
// the table. Uses only amount evidence.
ScopesAndEvidence tables(const Page& page, const std::vector<Evidence>& evidence);

// ---------------------------------------------------------------- valuation schedules

// One logical row of a valuation schedule: the lines beside one another on
// one baseline within one layout block.
struct ValuationRow {
  std::vector<const Token*> tokens;  // pointers into the page's lines, sorted by x0
  double cy = 0;                     // centre of the first line's tokens
  std::vector<std::int64_t> block;
  double left = 0;
  double right = 0;
  LineBox box{};
  std::u32string text;  // the token texts joined with single spaces
  std::u32string key;   // fold of text
};

// The logical rows of a page that speaks of a valuation, with the page's
// median token height and the row pitch; none when the page has no
// valuation word, has visible text without tokens, no tokens, or a token
// without a usable box at no negative coordinate.
struct ValuationRows {
  std::vector<ValuationRow> rows;
  double h = 0;
  double row_height = 0;
};
std::optional<ValuationRows> valuation_rows(const Page& page);

// Values in up to two right-edge clusters under each valuation heading:
// "financial_column_valuation" scopes and their amount candidates.
ScopesAndEvidence valuation(const Page& page);

// ---------------------------------------------------------------- payslip sections

// Amounts of a payslip's sections: under a row of section words alone
// ("ΑΠΟΔΟΧΕΣ", "ΚΡΑΤΗΣΕΙΣ", at most three side by side), each section
// runs from its word's left to the next one's. A row of a section whose
// part there is a description and, last, a figure with two decimals
// ("Βασικός μισθός   1.420,00", a currency marker after it aside) holds an
// amount: one "financial_column_section" scope per section and a fresh
// candidate for each figure. A section ends at a part of a row of another
// form; the walk ends at a gap of more than 3 heights, at another row of
// section words or at a row that starts left of the sections.
ScopesAndEvidence sections(const Page& page);

// ---------------------------------------------------------------- assembly

// The scopes of the page and their extra evidence: at most one record per
// span, none on a span of `evidence`. Neither argument is changed.
ScopesAndEvidence financial_scopes(const Page& page, const std::vector<Evidence>& evidence);

}  // namespace quorvel::money
