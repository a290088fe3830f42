// Review evidence for IBAN-like values that fail validation inside a bounded
// account field: right after an explicit account label, in a short account
// list under such a label, or in a one-row transfer sentence that also names
// a valid IBAN and a currency. Valid IBANs are never reported here (the IBAN
// detector owns them); they only carry a scope on.
//
// A value is exactly the characters of the text, OCR errors included, never
// repaired. A scope is bounded: the row that opens it and at most four rows
// after it, one short description row, rows that hold nothing but list
// separators before their values; a new label, a blank row, a row that is not
// adjacent to the one before it, a strong label of another kind and unrelated
// prose end it. One call covers the rows of one page.
//
// The tables (account label, IBAN lengths, look-alike letters) are in
// base/financial_review.h. Offsets count code points; spans are half-open.
// Results over rows refer to the rows' texts joined with one LF between
// neighbours. Nothing here raises on ordinary input or keeps state between
// calls.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/financial_review.h"
#include "base/regex.h"
#include "lexicons/context_lexicon.h"

namespace quorvel::financial_review {

// One physical row of a page: its text, optionally its box and its layout
// block; rows of different blocks, or with and without a box, are never
// adjacent.
using FinancialLine = ContextLine;

// Where a scope's value came from.
inline constexpr std::string_view DIRECT_LABEL = "direct_label";
inline constexpr std::string_view LABELED_LIST = "labeled_list";
inline constexpr std::string_view FINANCIAL_DESCRIPTION = "financial_description";
inline constexpr std::string_view FINANCIAL_SENTENCE = "financial_sentence";

// A failed value of an account scope.
struct FinancialMatch {
  std::u32string text;     // as written; one LF when it wraps onto the next row
  std::size_t start = 0;   // in the joined text
  std::size_t end = 0;     // exclusive
  std::size_t anchor = 0;  // the account label's first character, or the
                           // first character of a transfer sentence's row
  std::string context;     // one of the four contexts above

  bool operator==(const FinancialMatch&) const = default;
};

// A failed value with its label: the value exactly as written, its offsets
// in the text searched, and the offset of its label's first character.
struct FailedIbanSpan {
  std::u32string text;
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t anchor = 0;

  bool operator==(const FailedIbanSpan&) const = default;
};

// Transfer action words («μεταφορά», «κατάθεση», "payment", ...), matched in
// lower-cased, accent-folded text.
//   matches "μεταφορα" and "transferred"; not "transferable"
const Regex& ACTION();
// Currency words and signs.
//   matches "EUR", "ευρω" and "€"; not "eurozone"
const Regex& MONEY();
// Account-detail words, matched in lower-cased, accent-folded text.
//   matches "δικαιουχου" and "bank"; not "banking"
const Regex& DETAIL();

// The value that stands right after each explicit account label of `text`
// and has the shape of an IBAN but fails its check: at most one per label, in
// label order. A Greek value must have 27 characters with at most one of its
// last 23 printed as a look-alike letter (O I L S B, Greek Ο Ι Β). `visit`
// returns false to stop.
void direct_failed_iban_spans(std::u32string_view text,
                              const std::function<bool(const FailedIbanSpan&)>& visit);
std::vector<FailedIbanSpan> direct_failed_iban_spans(std::u32string_view text);

// Whether row `b` continues row `a` (the one above it): adjacent_context_line.
bool adjacent(const FinancialLine& a, const FinancialLine& b);

// A short financial description row: at most 100 characters once trimmed, at
// most 12 words, no ASCII colon, and an account-detail or action word.
bool description(std::u32string_view text);

// The failed values of the account scopes over the rows of one page, in
// reading order, in row order and left to right within a row.
std::vector<FinancialMatch> financial_scope_matches(std::span<const FinancialLine> lines);

// The same over a plain text split at every LF (a CR stays at the end of its
// row), with offsets in `text`.
std::vector<FailedIbanSpan> failed_iban_spans(std::u32string_view text);

}  // namespace quorvel::financial_review
