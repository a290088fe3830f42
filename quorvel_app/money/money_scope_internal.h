// The helpers that the money scope rules share across their files: the
// lines of a page, the records on each line, blank text, and the boxes and
// texts of a table's tokens.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "money/money_scope.h"

namespace quorvel::money::scope_detail {

inline std::string utf8(std::u32string_view s) { return text::to_utf8(s); }

// The index of the last line that starts at or before `offset`; -1 before
// the first line.
inline std::ptrdiff_t row_of(const std::vector<std::ptrdiff_t>& starts, std::ptrdiff_t offset) {
  return static_cast<std::ptrdiff_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                     starts.begin()) -
         1;
}

inline std::vector<std::ptrdiff_t> line_starts(const Page& page) {
  std::vector<std::ptrdiff_t> starts;
  starts.reserve(page.lines.size());
  for (const Line& l : page.lines) starts.push_back(l.start);
  return starts;
}

// The records of each line, in input order; records before the first line
// are left out.
inline std::map<std::ptrdiff_t, std::vector<Evidence>> by_row(
    const Page& page, const std::vector<Evidence>& evidence) {
  const auto starts = line_starts(page);
  std::map<std::ptrdiff_t, std::vector<Evidence>> rows;
  for (const Evidence& e : evidence) {
    const std::ptrdiff_t row = row_of(starts, e.start);
    if (row >= 0) rows[row].push_back(e);
  }
  return rows;
}

inline const std::vector<Evidence>& row_records(
    const std::map<std::ptrdiff_t, std::vector<Evidence>>& rows, std::ptrdiff_t row) {
  static const std::vector<Evidence> none;
  const auto it = rows.find(row);
  return it == rows.end() ? none : it->second;
}

inline bool blank(std::u32string_view s) { return text::strip(s).empty(); }

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double height(const LineBox& b) { return b[3] - b[1]; }

// A box of four finite numbers with a positive width and height.
inline bool usable(const std::optional<LineBox>& box) {
  if (!box) return false;
  const LineBox& b = *box;
  return std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); }) &&
         b[2] > b[0] && b[3] > b[1];
}

inline std::u32string joined_text(const Page& page, const std::vector<const Token*>& tokens) {
  std::vector<std::u32string> parts;
  parts.reserve(tokens.size());
  for (const Token* t : tokens) parts.emplace_back(span_text(page, t->start, t->end));
  return text::join(parts, U" ");
}

inline LineBox envelope_of(const std::vector<const Token*>& tokens) {
  std::vector<LineBox> boxes;
  boxes.reserve(tokens.size());
  for (const Token* t : tokens) boxes.push_back(*t->box);
  return envelope(boxes);
}

// From the least start to the greatest end of `tokens` (not empty).
inline Span token_span(const std::vector<const Token*>& tokens) {
  Span span{tokens.front()->start, tokens.front()->end};
  for (const Token* t : tokens) {
    span.first = std::min(span.first, t->start);
    span.second = std::max(span.second, t->end);
  }
  return span;
}

// A line without tokens whose text is not blank: geometry cannot place it.
inline bool untokenised_text(const Page& page) {
  return std::any_of(page.lines.begin(), page.lines.end(),
                     [&](const Line& l) { return l.tokens.empty() && !blank(line_text(page, l)); });
}

}  // namespace quorvel::money::scope_detail
