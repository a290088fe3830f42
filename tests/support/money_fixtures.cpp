/*
 * Builds a money page line by line and turns what is found on it back into strings that tests can
 * compare. Each call on a sheet appends to one page, writing the text and its matching offsets
 * together, so lines stand in the text in call order whatever their heights. Offsets count code
 * points of the UTF-32 page text, not UTF-8 bytes. The two free functions cut their strings out of
 * that same page by span.
 */
#include "support/money_fixtures.h"

#include <ostream>

#include "base/text.h"

namespace quorvel::fixtures {

double MoneySheet::width(const std::string& word) const {
  return char_width_ * static_cast<double>(text::to_u32(word).size());
}

void MoneySheet::begin_line() {
  // The break is written before a line starts, so it lies outside the spans of both lines it
  // parts.
  if (!page_.lines.empty()) page_.text += U'\n';
}

MoneySheet& MoneySheet::line(double top, const std::vector<std::pair<double, std::string>>& cells,
                             std::vector<std::int64_t> block) {
  begin_line();
  money::Line line;
  line.start = static_cast<std::ptrdiff_t>(page_.text.size());
  line.block = std::move(block);
  bool first_cell = true;
  for (const auto& [x0, cell] : cells) {
    if (!first_cell) page_.text += U"  ";
    first_cell = false;
    double x = x0;
    bool first_word = true;
    for (const std::u32string& word : text::split(text::to_u32(cell))) {
      if (!first_word) page_.text += U' ';
      first_word = false;
      const auto start = static_cast<std::ptrdiff_t>(page_.text.size());
      page_.text += word;
      const double w = char_width_ * static_cast<double>(word.size());
      line.tokens.push_back(money::Token{start,
                                         start + static_cast<std::ptrdiff_t>(word.size()),
                                         LineBox{x, top, x + w, top + height_},
                                         {}});
      // With the default sizes, the cell "AB C" at x 72 gives boxes from 72 to 82 and from 85 to
      // 90.
      x += w + word_gap_;
    }
  }
  line.end = static_cast<std::ptrdiff_t>(page_.text.size());
  page_.lines.push_back(std::move(line));
  return *this;
}

MoneySheet& MoneySheet::right_aligned(double top, double x1, const std::string& text,
                                      std::vector<std::int64_t> block) {
  double w = 0;
  for (const std::u32string& word : text::split(text::to_u32(text))) {
    // The sum has to follow the spacing of line(): "12 EUR" at the default sizes takes 10 + 3 + 15
    // = 28, so with x1 at 100 it starts at 72.
    w += (w > 0 ? word_gap_ : 0) + char_width_ * static_cast<double>(word.size());
  }
  return line(top, {{x1 - w, text}}, std::move(block));
}

MoneySheet& MoneySheet::bare(const std::string& text) {
  begin_line();
  const auto start = static_cast<std::ptrdiff_t>(page_.text.size());
  page_.text += text::to_u32(text);
  page_.lines.push_back(money::Line{start, static_cast<std::ptrdiff_t>(page_.text.size()), {}, {}});
  return *this;
}

std::ostream& operator<<(std::ostream& os, const FoundAmount& f) {
  return os << f.text << " " << f.confidence;
}

std::vector<FoundAmount> found_amounts(const money::Page& page,
                                       const std::vector<money::Resolution>& resolutions) {
  std::vector<FoundAmount> out;
  for (const money::Resolution& r : resolutions) {
    // The end is read whenever a start is set, so the two must be set together.
    out.push_back(
        {r.start ? text::to_utf8(money::span_text(page, *r.start, *r.end)) : "", r.confidence});
  }
  return out;
}

std::vector<std::string> member_texts(const money::Page& page,
                                      const std::vector<money::FinancialScope>& scopes,
                                      const std::string& kind) {
  std::vector<std::string> out;
  for (const money::FinancialScope& s : scopes) {
    if (!kind.empty() && s.kind != kind) continue;
    std::string joined;
    for (const money::Span& m : s.members) {
      if (!joined.empty()) joined += "|";
      joined += text::to_utf8(money::span_text(page, m.first, m.second));
    }
    // A scope without members still adds an empty string, which keeps one entry for each scope
    // that passed the filter.
    out.push_back(joined);
  }
  return out;
}

}  // namespace quorvel::fixtures
