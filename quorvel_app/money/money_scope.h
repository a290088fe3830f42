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
bool contains(const Box& outer, const Box& inner);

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

// ---------------------------------------------------------------- assembly

// The scopes of the page and their extra evidence: at most one record per
// span, none on a span of `evidence`. Neither argument is changed.
ScopesAndEvidence financial_scopes(const Page& page, const std::vector<Evidence>& evidence);

}  // namespace quorvel::money
