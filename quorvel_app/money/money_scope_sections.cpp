// The money scope rule of a payslip's sections: the rows of a description
// and its amount under the section words of earnings and deductions.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "detectors/table_fields.h"
#include "lexicons/context_lexicon.h"
#include "money/money_scope.h"
#include "money/money_scope_internal.h"

namespace quorvel::money {

using namespace scope_detail;

namespace {

// The folded words that head a section of a payslip's lines.
const KeySet& SECTION_WORDS() {
  // The words are folded once, with the same function that headings applies to the page's tokens,
  // so both sides of the lookup agree.
  static const KeySet keys = [] {
    KeySet out;
    for (const char32_t* k : {U"Αποδοχές", U"Κρατήσεις", U"Παρακρατήσεις", U"Εισφορές", U"Επιδόματα",
                              U"Earnings", U"Deductions", U"Allowances", U"Contributions"}) {
      out.insert(fold(k));
    }
    return out;
  }();
  return keys;
}

// Figures grouped by thousands' dots (or not grouped) and a decimal comma
// with two decimals, a trailing minus allowed: "1.420,00", "8,50", "56,43-".
const Regex& SECTION_AMOUNT() {
  // Used on a whole token: "1420,00" passes without dots, while "1.42,00" and "12.50" do not.
  static const Regex re(U"(?:[0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]{1,7}),[0-9]{2}[-\u2212]?");
  return re;
}

// One section's band across the page, from `left` up to but not including `right`. Once `open` is
// false the section takes no more rows, but the members it has are kept.
struct Section {
  std::size_t heading = 0;  // the token of its word
  double left = 0;
  double right = 0;
  bool open = true;
  std::vector<Span> members;
};

}  // namespace

ScopesAndEvidence sections(const Page& page) {
  ScopesAndEvidence out;
  std::vector<const Token*> tokens;
  for (const Line& line : page.lines) {
    for (const Token& t : line.tokens) tokens.push_back(&t);
  }
  if (tokens.empty() || untokenised_text(page)) return out;
  // Every box is dereferenced below, so one missing or unusable box gives up the whole page.
  if (!std::all_of(tokens.begin(), tokens.end(), [](const Token* t) { return usable(t->box); })) return out;
  std::vector<RowBox> boxes;
  for (const Token* t : tokens) boxes.push_back(*t->box);
  const std::vector<std::vector<std::size_t>> rows = visual_rows(boxes);
  const auto word = [&](std::size_t i) { return span_text(page, tokens[i]->start, tokens[i]->end); };
  const auto row_height = [&](const std::vector<std::size_t>& row) {
    std::vector<double> heights;
    for (std::size_t i : row) heights.push_back(height(boxes[i]));
    return median(heights);
  };

  // The sections a row of section words alone opens, left to right; none
  // for any other row.
  const auto headings = [&](const std::vector<std::size_t>& row) -> std::vector<Section> {
    if (row.empty() || row.size() > 3) return {};
    std::vector<Section> found;
    for (std::size_t i : row) {
      // Each token must be a section word by itself; one other word makes the row no heading row.
      if (!SECTION_WORDS().contains(fold(text::strip(word(i), U" :")))) return {};
      found.push_back(Section{i, boxes[i][0], 0, true, {}});
    }
    const double h = row_height(row);
    for (std::size_t k = 0; k < found.size(); ++k) {
      found[k].left -= h;
      // A band ends where the next begins. With headings starting at 100 and 400 and a height of
      // 10, the first runs from 90 to 390 and the second from 390 without end.
      found[k].right = k + 1 < found.size() ? boxes[found[k + 1].heading][0] - h
                                            : std::numeric_limits<double>::infinity();
    }
    return found;
  };

  for (std::size_t ri = 0; ri < rows.size(); ++ri) {
    std::vector<Section> open = headings(rows[ri]);
    if (open.empty()) continue;
    const double h = row_height(rows[ri]);
    double bottom = -std::numeric_limits<double>::infinity();
    for (std::size_t i : rows[ri]) bottom = std::max(bottom, boxes[i][3]);
    std::size_t rj = ri + 1;
    for (; rj < rows.size(); ++rj) {
      const std::vector<std::size_t>& row = rows[rj];
      double top = std::numeric_limits<double>::infinity();
      double row_bottom = -std::numeric_limits<double>::infinity();
      for (std::size_t i : row) {
        top = std::min(top, boxes[i][1]);
        row_bottom = std::max(row_bottom, boxes[i][3]);
      }
      // The gap is measured from the row above, as `bottom` moves down with the walk. With a
      // height of 10 a gap of 31 ends it, and so does another heading row.
      if (top - bottom > 3 * h || !headings(row).empty()) break;
      if (boxes[row.front()][0] < open.front().left) break;
      for (Section& s : open) {
        std::vector<std::size_t> part;
        for (std::size_t i : row) {
          if (s.left <= boxes[i][0] && boxes[i][0] < s.right) part.push_back(i);
        }
        // A row with nothing in this band leaves the section open, since one section's list may
        // have a blank beside another's line.
        if (part.empty() || !s.open) continue;
        // A currency marker alone at the end is set aside so that the amount is the last token.
        if (part.size() >= 2 && CURRENCY().fullmatch(word(part.back()))) part.pop_back();
        const bool described = part.size() >= 2 && std::any_of(part.begin(), part.end() - 1, [&](std::size_t i) {
          const std::u32string_view w = word(i);
          return std::count_if(w.begin(), w.end(), [](char32_t c) { return text::is_alpha(c); }) >= 2;
        });
        // A row without a description or a well-formed amount closes this section only; its
        // neighbours read on.
        if (!described || !SECTION_AMOUNT().fullmatch(word(part.back()))) {
          s.open = false;
          continue;
        }
        std::ptrdiff_t begin = tokens[part.back()]->start;
        std::ptrdiff_t end = tokens[part.back()]->end;
        // The trailing minus stays outside the span and the value: "56,43-" is recorded as
        // "56,43".
        if (page.text[end - 1] == U'-' || page.text[end - 1] == U'\u2212') --end;
        const std::optional<Decimal> value = amount_value(span_text(page, begin, end));
        if (!value) {
          s.open = false;
          continue;
        }
        out.extra.push_back(Evidence{"AMOUNT_CANDIDATE", begin, end, "strong", value->to_string(), {}});
        s.members.emplace_back(begin, end);
      }
      if (std::none_of(open.begin(), open.end(), [](const Section& s) { return s.open; })) break;
      bottom = row_bottom;
    }
    for (const Section& s : open) {
      if (s.members.empty()) continue;
      const Token* t = tokens[s.heading];
      const Evidence anchor{"FINANCIAL_HEADER", t->start, t->end, "strong",
                            utf8(quorvel::normalize_label(word(s.heading))), {}};
      out.scopes.push_back(FinancialScope{"financial_column_section", anchor, s.members, "strong"});
    }
    // The loop's own step then lands on the row that stopped the walk, so that row is tried as a
    // heading itself. As rj is at least ri + 1, the loop still moves forward.
    ri = rj - 1;
  }
  return out;
}

}  // namespace quorvel::money
