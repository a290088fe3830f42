// The money scope rules of valuation schedules: the rows of a schedule of
// valued items and their totals.
#include "money/money_scope.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "base/text.h"
#include "detectors/detector_patterns.h"
#include "detectors/table_fields.h"
#include "lexicons/context_lexicon.h"
#include "money/money_scope_internal.h"

namespace quorvel::money {

using namespace scope_detail;

// ---------------------------------------------------------------- valuation schedules

std::optional<ValuationRows> valuation_rows(const Page& page) {
  // The header pattern is tried on the folded text of the whole page first, so a page without it
  // leaves before any geometry is measured.
  if (!VALUATION().search(fold(page.text))) return std::nullopt;
  if (untokenised_text(page)) return std::nullopt;
  std::vector<double> heights;
  for (const Line& line : page.lines) {
    for (const Token& t : line.tokens) {
      // One token without a usable box, or with a negative corner, gives up the whole page. Later
      // steps rely on this when they dereference token boxes without a test.
      if (!usable(t.box) || (*t.box)[0] < 0 || (*t.box)[1] < 0) return std::nullopt;
      heights.push_back(height(*t.box));
    }
  }
  if (heights.empty()) return std::nullopt;
  ValuationRows out;
  out.h = median(heights);

  struct Unit {
    LineBox box;
    const Line* line;
  };
  std::vector<Unit> units;
  for (const Line& line : page.lines) {
    if (line.tokens.empty()) continue;
    std::vector<LineBox> boxes;
    for (const Token& t : line.tokens) boxes.push_back(*t.box);
    units.push_back(Unit{envelope(boxes), &line});
  }
  const auto centre = [](const LineBox& b) { return (b[1] + b[3]) / 2; };
  // Units go down the page by centre line, ties from left to right. The search for a row below
  // looks back over the last three rows only, so it depends on this order.
  std::stable_sort(units.begin(), units.end(), [&](const Unit& a, const Unit& b) {
    if (centre(a.box) != centre(b.box)) return centre(a.box) < centre(b.box);
    return a.box[0] < b.box[0];
  });
  auto& rows = out.rows;
  for (const Unit& unit : units) {
    const double c = centre(unit.box);
    ValuationRow* taker = nullptr;
    for (std::size_t back = 0; back < 3 && back < rows.size(); ++back) {
      ValuationRow& r = rows[rows.size() - 1 - back];
      // A unit joins a row when it lies wholly beside it, in the same block, with centres at most
      // 0.6 median token heights apart: for a median of 10, a distance of 5 joins and 7 does not.
      // The row keeps the centre of its first unit, so later units cannot shift it.
      const bool beside = unit.box[2] <= r.left || unit.box[0] >= r.right;
      if (std::abs(r.cy - c) <= 0.6 * out.h && beside && r.block == unit.line->block) {
        taker = &r;
        break;
      }
    }
    if (taker == nullptr) {
      rows.push_back(ValuationRow{{}, c, unit.line->block, unit.box[0], unit.box[2], {}, {}, {}});
      taker = &rows.back();
    } else {
      taker->left = std::min(taker->left, unit.box[0]);
      taker->right = std::max(taker->right, unit.box[2]);
    }
    for (const Token& t : unit.line->tokens) taker->tokens.push_back(&t);
  }
  std::vector<double> row_heights;
  for (ValuationRow& r : rows) {
    // The row text and the split into description and value cell both need the tokens from left to
    // right, whatever order their units came in.
    std::stable_sort(r.tokens.begin(), r.tokens.end(),
                     [](const Token* a, const Token* b) { return (*a->box)[0] < (*b->box)[0]; });
    r.box = envelope_of(r.tokens);
    r.text = joined_text(page, r.tokens);
    r.key = fold(r.text);
    row_heights.push_back(height(r.box));
  }
  // Capped at three token heights, so that unusually tall rows cannot stretch the vertical gap
  // that valuation() allows inside a schedule.
  out.row_height = std::min(3 * out.h, median(row_heights));
  return out;
}

namespace {

struct ValuationItem {
  Span span;
  Decimal parsed;
  std::string strength;
};

// Accepted values whose cells end at one right edge.
struct ValuationGroup {
  // Right edge and width of the first cell of the group; later cells are compared with them but do
  // not move them.
  double right = 0;
  double width = 0;
  std::vector<ValuationItem> items;
};

}  // namespace

ScopesAndEvidence valuation(const Page& page) {
  static const Regex digit(R"(\d)");
  static const Regex two_letters(R"([^\W\d_]{2})");
  static const Regex end_mark(R"([!?;]$)");
  static const Regex long_digits(R"(\d{9,})");
  ScopesAndEvidence out;
  const auto measured = valuation_rows(page);
  if (!measured) return out;
  const auto& rows = measured->rows;
  const double h = measured->h;
  const double row_height = measured->row_height;

  // Last row used by a schedule that yielded values. Rows up to it are not tried as headings
  // again; signed, so that -1 can mean none.
  std::ptrdiff_t consumed = -1;
  for (std::size_t ri = 0; ri < rows.size(); ++ri) {
    const ValuationRow& head = rows[ri];
    if (static_cast<std::ptrdiff_t>(ri) <= consumed || head.tokens.size() > 12 ||
        digit.search(head.text) || !VALUATION().search(head.key) ||
        !VALUATION_SUBJECT().search(head.key) || VALUATION_CONFLICT().search(head.key)) {
      continue;
    }
    const auto [a, b] = token_span(head.tokens);
    const Evidence anchor{"VALUATION_HEADER", a, b, "strong", "valuation", {}};
    std::vector<ValuationGroup> groups;
    double last_bottom = head.box[3];
    int skipped = 0;
    std::size_t last_row = ri;
    std::string strength = "strong";

    for (std::size_t rj = ri + 1; rj < rows.size() && rj < ri + 65; ++rj) {
      const ValuationRow& row = rows[rj];
      const LineBox& box = row.box;
      if (height(box) > 6 * h || row.block != head.block || box[1] - last_bottom > 6 * row_height ||
          VALUATION().search(row.key) || conflict(row.text) || SECTION_BREAK().search(row.key) ||
          (!digit.search(row.text) && VALUATION_CONFLICT().search(row.key))) {
        break;
      }
      // The last run of neighbouring tokens is the value cell.
      std::size_t cell_first = 0;
      // The last gap wider than 1.5 token heights starts the value cell. Without such a gap the
      // cell is the whole row, the description stays empty and the row is handled as one without a
      // value.
      for (std::size_t k = 1; k < row.tokens.size(); ++k) {
        if ((*row.tokens[k]->box)[0] - (*row.tokens[k - 1]->box)[2] > 1.5 * h) cell_first = k;
      }
      const std::vector<const Token*> cell(row.tokens.begin() + cell_first, row.tokens.end());
      const std::ptrdiff_t start = cell.front()->start;
      const std::ptrdiff_t end = cell.back()->end;
      const std::u32string_view value_text = span_text(page, start, end);
      const auto parsed = amount_value(value_text);
      const double cell_left = (*cell.front()->box)[0];
      std::vector<const Token*> description;
      for (const Token* t : row.tokens) {
        if ((*t->box)[2] <= cell_left && std::find(cell.begin(), cell.end(), t) == cell.end()) {
          description.push_back(t);
        }
      }
      const std::u32string description_text = joined_text(page, description);
      const std::u32string description_key = fold(description_text);
      if (VALUATION_CONFLICT().search(description_key)) break;

      if (!parsed || description.empty() || !two_letters.search(description_text)) {
        bool wrapped_subject = false;
        if (!groups.empty() && rj + 1 < rows.size()) {
          const ValuationRow& next = rows[rj + 1];
          double least_right = groups.front().right;
          for (const auto& g : groups) least_right = std::min(least_right, g.right);
          const std::u32string_view trimmed = text::strip(row.text);
          // The row may be the upper half of a description that wraps: the next row follows
          // closely and names a subject, and this one stops well short of the leftmost value edge.
          // Capitals or a closing mark speak against it, as does a final full stop in a row of
          // more than four tokens.
          wrapped_subject = next.block == row.block && next.box[1] - box[3] <= 2 * row_height &&
                            box[2] < least_right - 6 * h && VALUATION_SUBJECT().search(next.key) &&
                            !text::is_upper(row.text) && !end_mark.search(trimmed) &&
                            (!text::rstrip(row.text).ends_with(U'.') || row.tokens.size() <= 4);
        }
        if (row.tokens.size() > 10 || skipped >= 2 || VALUATION_CONFLICT().search(row.key)) break;
        const bool subject_line =
            (VALUATION_SUBJECT().search(row.key) || TOTAL().search(row.key)) &&
            !digit.search(row.text);
        if (!subject_line && !wrapped_subject) break;
        // The strength is not set back to strong, so the values that follow in this schedule are
        // weak too.
        if (wrapped_subject && !VALUATION_SUBJECT().search(row.key)) strength = "weak";
        ++skipped;
        last_bottom = box[3];
        last_row = rj;
        continue;
      }

      double description_right = -std::numeric_limits<double>::infinity();
      for (const Token* t : description)
        description_right = std::max(description_right, (*t->box)[2]);
      const bool nested = std::all_of(cell.begin(), cell.end(), [&](const Token* t) {
        return start <= t->start && t->start < t->end && t->end <= end;
      });
      // The cell was split off at 1.5 token heights, but a value needs a gap of 2, so a row in
      // between ends the schedule. The nested test matters because tokens are ordered by position:
      // the span from first to last must hold the offsets of the whole cell.
      if (description.size() > 18 || cell_left - description_right < 2 * h || !nested ||
          PHONE_RE().fullmatch(value_text) || long_digits.fullmatch(value_text)) {
        break;
      }

      const LineBox cb = envelope_of(cell);
      ValuationGroup* cluster = nullptr;
      for (ValuationGroup& g : groups) {
        if (std::abs(g.right - cb[2]) <= 1.5 * h) {
          cluster = &g;
          break;
        }
      }
      if (cluster == nullptr) {
        if (groups.size() >= 2) break;
        // A second column must end near the first. With a right edge of 500 and a width of 60, a
        // cell 50 wide ending at 600 opens a group (100 against 120), while one ending at 640 ends
        // the schedule.
        if (groups.size() == 1 && std::abs(groups.front().right - cb[2]) >
                                      2 * std::max(groups.front().width, cb[2] - cb[0])) {
          break;
        }
        groups.push_back(ValuationGroup{cb[2], cb[2] - cb[0], {}});
        cluster = &groups.back();
      }
      cluster->items.push_back(ValuationItem{{start, end}, *parsed, strength});
      last_bottom = box[3];
      last_row = rj;
      skipped = 0;
      // A total closes the schedule, after its own value has been added.
      if (TOTAL().search(description_key)) break;
    }

    for (const ValuationGroup& g : groups) {
      // A single value under a right edge is no column and yields nothing, though its rows still
      // count as consumed.
      if (g.items.size() < 2) continue;
      for (const ValuationItem& item : g.items) {
        out.extra.push_back(Evidence{"AMOUNT_CANDIDATE",
                                     item.span.first,
                                     item.span.second,
                                     "strong",
                                     item.parsed.to_string(),
                                     {}});
      }
      // Strong and weak values of one column become separate scopes under the same heading.
      for (const char* s : {"strong", "weak"}) {
        std::vector<Span> members;
        for (const ValuationItem& item : g.items) {
          if (item.strength == s) members.push_back(item.span);
        }
        if (!members.empty()) {
          out.scopes.push_back(FinancialScope{"financial_column_valuation", anchor, members, s});
        }
      }
    }
    if (!groups.empty()) consumed = static_cast<std::ptrdiff_t>(last_row);
  }
  return out;
}

}  // namespace quorvel::money
