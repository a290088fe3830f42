// The money scope rules of running text: an arithmetic expression on a line,
// a typed clause (a price, a rent, a salary and its figures), a narrative
// sentence about a payment.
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

namespace {

// The marker may stand anywhere in the text: arithmetic passes a whole atom here, its number
// together with the marker beside it.
bool carries_currency(std::u32string_view s) { return CURRENCY().search(s).has_value(); }

}  // namespace

// ---------------------------------------------------------------- arithmetic

namespace {

bool in(std::u32string_view op, std::initializer_list<std::u32string_view> set) {
  return std::find(set.begin(), set.end(), op) != set.end();
}
constexpr std::initializer_list<std::u32string_view> kMultiplicative = {U"×", U"/", U"x", U"*"};
constexpr std::initializer_list<std::u32string_view> kMinus = {U"−", U"-"};
// The equals sign belongs to this set, so "10 + 5 = 15" counts as wholly additive and all three
// figures become amounts.
constexpr std::initializer_list<std::u32string_view> kAdditive = {U"−", U"+", U"=", U"-"};

// One atom of an expression. The two flags are read from the whole atom, while the candidate's
// span covers the number alone.
struct Item {
  Evidence candidate;
  bool percent = false;
  bool currency = false;
};

// The first marker of `markers` that lies inside [a, b), else the first one
// beside it (12 characters of white space at most) whose widened span still
// lies on the line's tokens.
std::optional<Evidence> expression_currency(const Page& page, const Line& line,
                                            const std::vector<Evidence>& markers, std::ptrdiff_t a,
                                            std::ptrdiff_t b) {
  for (const Evidence& m : markers) {
    if (a <= m.start && m.start < m.end && m.end <= b) return m;
  }
  // A marker beside the expression is tried only after no marker was found inside it, so one
  // inside wins whatever the order of the list.
  for (const Evidence& m : markers) {
    // The position test comes first in each condition, so span_text is not asked for a reversed
    // span.
    const bool after = m.start >= b && m.start - b <= 12 && blank(span_text(page, b, m.start));
    const bool before = m.end <= a && a - m.end <= 12 && blank(span_text(page, m.end, a));
    if ((after || before) && geometry(page, line, std::min(a, m.start), std::max(b, m.end))) {
      return m;
    }
  }
  return std::nullopt;
}

}  // namespace

// Each accepted expression gives one scope, anchored on a currency marker or else on the line's
// label. A member without a record in the evidence gets one in `extra`, so every member span has
// its record.
ScopesAndEvidence arithmetic(const Page& page, const std::vector<Evidence>& evidence) {
  static const Regex prefilter(R"([+=×*/−x\-])");
  static const Regex measurement(R"(\s*(?:mm\b|m2\b|m²|cm\b|kg\b|pages?\b))", kIgnoreCase);
  ScopesAndEvidence out;
  std::unordered_map<Span, Evidence, SpanHash> existing;
  for (const Evidence& e : evidence) {
    // Of several candidates with the same span the last one is kept.
    if (e.kind == "AMOUNT_CANDIDATE") existing.insert_or_assign(e.span(), e);
  }
  std::vector<Evidence> markers;
  for (const Evidence& e : evidence) {
    if (e.kind == "CURRENCY_MARKER") markers.push_back(e);
  }
  const auto currency_rows = by_row(page, markers);

  for (std::size_t li = 0; li < page.lines.size(); ++li) {
    const Line& line = page.lines[li];
    const std::u32string_view raw = line_text(page, line);
    if (!prefilter.search(raw)) continue;
    const auto lab = label(raw);
    // A label outweighs a conflict: the line is skipped only when it has conflicting words and no
    // label.
    if (!lab && conflict(raw)) continue;
    const auto& row_markers = row_records(currency_rows, static_cast<std::ptrdiff_t>(li));

    for (const Match& expr : EXPRESSION().finditer(raw)) {
      const std::u32string& expr_text = expr.group();
      const std::vector<Match> atoms = ATOM_RE().finditer(expr_text);
      if (atoms.size() < 2 || atoms.size() > 9) continue;
      std::vector<std::u32string> operators;
      for (std::size_t k = 0; k + 1 < atoms.size(); ++k) {
        // What stands between two neighbouring atoms, stripped, is the operator, so there is one
        // operator fewer than atoms. Operators are compared whole: a bracket left beside a sign
        // makes the text match none of the sets.
        operators.emplace_back(text::strip(std::u32string_view(expr_text).substr(
            atoms[k].end(), atoms[k + 1].start() - atoms[k].end())));
      }
      const auto any_op = [&](auto pred) {
        return std::any_of(operators.begin(), operators.end(), pred);
      };
      const auto equals = std::count(operators.begin(), operators.end(), U"=");
      if (any_op([](const auto& op) { return in(op, kMultiplicative); }) && equals == 0) continue;
      // Without an equals sign one of the atoms must carry a currency marker itself. A marker that
      // only stands beside the expression does not help, although it could serve as the anchor
      // below.
      if (equals == 0 && std::none_of(atoms.begin(), atoms.end(),
                                      [](const Match& m) { return carries_currency(m.group()); })) {
        continue;
      }
      // A minus without a result is easily a range or a code, so only two atoms with the marker on
      // the first pass. With the marker on the second alone, or with three atoms, the expression
      // is skipped.
      if (equals == 0 && any_op([](const auto& op) { return in(op, kMinus); })) {
        if (atoms.size() != 2 || !carries_currency(atoms[0].group())) continue;
      }
      if (equals > 1) continue;

      const std::ptrdiff_t a = line.start + expr.start();
      const std::ptrdiff_t b = line.start + expr.end();
      if (!geometry(page, line, a, b)) continue;
      // A unit right after the expression makes it a measurement: a result followed by "m2" or
      // "pages" is no money.
      if (measurement.match(raw.substr(expr.end()))) continue;

      Evidence anchor;
      bool label_anchored = false;
      if (auto marker = expression_currency(page, line, row_markers, a, b)) {
        anchor = *marker;
      } else {
        if (!lab) continue;
        // The label must run right up to the expression with only white space between them; any
        // other word there breaks the tie.
        if (!blank(text::slice(raw, lab->end, expr.start()))) continue;
        anchor = Evidence{"FINANCIAL_LABEL", line.start,       line.start + lab->end,
                          lab->strength,     utf8(lab->label), {}};
        label_anchored = true;
      }

      std::vector<Item> items;
      for (const Match& atom : atoms) {
        const auto number = NUMBER_RE().search(atom.group());
        if (!number) break;
        // Three offsets add up to a page position: with the expression at 100, the atom 6 into it
        // and the number 2 into the atom, the span starts at 108.
        const Span span{a + atom.start() + number->start(), a + atom.start() + number->end()};
        Item item;
        // A record already found for this very span is reused, so its strength and value stay as
        // they were.
        if (auto it = existing.find(span); it != existing.end()) {
          item.candidate = it->second;
        } else {
          const auto value = amount_value(number->group());
          if (!value) break;
          item.candidate = Evidence{"AMOUNT_CANDIDATE", span.first,         span.second,
                                    "strong",           value->to_string(), {}};
        }
        item.percent = atom.group().find(U'%') != std::u32string::npos;
        item.currency = carries_currency(atom.group());
        items.push_back(std::move(item));
      }
      // The loop above stops at the first atom without a readable number. The whole expression is
      // then dropped, as the operators would no longer line up with the items.
      if (items.size() != atoms.size()) continue;

      // Marks the figures that are money rather than a count or a factor. At first only those with
      // a currency marker of their own are.
      std::vector<bool> dimensioned(items.size(), false);
      for (std::size_t k = 0; k < items.size(); ++k) {
        dimensioned[k] = items[k].currency && !items[k].percent;
      }
      if (std::all_of(operators.begin(), operators.end(),
                      [](const auto& op) { return in(op, kAdditive); })) {
        std::fill(dimensioned.begin(), dimensioned.end(), true);
      } else if (equals > 0) {
        const auto eq = std::find(operators.begin(), operators.end(), U"=") - operators.begin();
        // The equals sign must be the last operator. In "200 x 3 = 600" it has index 1 and there
        // are three items, so it passes; in "600 = 200 x 3" its index is 0 and the expression is
        // skipped.
        if (static_cast<std::size_t>(eq) != items.size() - 2) continue;
        dimensioned.back() = true;
        // After a label the first factor is money too: "200 x 3 = 600" gives 200 and 600, and the
        // 3 stays a count.
        if (label_anchored) dimensioned.front() = true;
      }

      std::vector<Span> members;
      for (std::size_t k = 0; k < items.size(); ++k) {
        // A percentage is no amount even in a sum: "100 + 24% = 124" gives 100 and 124.
        if (!dimensioned[k] || items[k].percent) continue;
        const Evidence& c = items[k].candidate;
        members.push_back(c.span());
        // The insertion succeeds only for a span not seen before, so an amount is added to the
        // extra records once.
        if (existing.emplace(c.span(), c).second) out.extra.push_back(c);
      }
      if (!members.empty()) {
        out.scopes.push_back(FinancialScope{"arithmetic", anchor, members, anchor.strength});
      }
    }
  }
  return out;
}

// ---------------------------------------------------------------- typed clauses

std::vector<FinancialScope> typed_clauses(const Page& page, const std::vector<Evidence>& evidence) {
  static const Regex clause_re(R"([^;]+)");
  static const Regex period(PERIOD(), kIgnoreCase);
  static const Regex gap_re(R"(\s*;\s*\(\s*)");
  static const Regex tail_re(R"(\s*\)\s*)" + PERIOD() + R"([.]?\s*)", kIgnoreCase);
  const auto rows = by_row(page, evidence);
  const auto amount = [](const Evidence& e) {
    return e.kind == "AMOUNT_CANDIDATE" || e.kind == "WRITTEN_AMOUNT";
  };
  std::vector<FinancialScope> result;
  for (std::size_t ri = 0; ri < page.lines.size(); ++ri) {
    const Line& line = page.lines[ri];
    const std::u32string_view raw = line_text(page, line);
    const auto& events = row_records(rows, static_cast<std::ptrdiff_t>(ri));

    for (const Match& clause : clause_re.finditer(raw)) {
      const auto lab = label(clause.group());
      if (!lab || lab->strength != "strong") continue;
      const std::ptrdiff_t a = line.start + clause.start();
      std::ptrdiff_t b = line.start + clause.end();
      const Evidence anchor{"FINANCIAL_LABEL", a, a + lab->end, lab->strength,
                            utf8(lab->label),  {}};
      std::vector<Evidence> candidates;
      for (const Evidence& e : events) {
        if (amount(e) && anchor.end <= e.start && e.end <= b) candidates.push_back(e);
      }
      // A label with nothing after it may have its amount on the next line. That line must be
      // adjacent and free of conflicting words, and the clause then reaches to its end, so the
      // tests below cover all its text.
      if (candidates.empty() && blank(span_text(page, anchor.end, b)) &&
          ri + 1 < page.lines.size()) {
        const Line& following = page.lines[ri + 1];
        if (adjacent(page, line, following) && !conflict(line_text(page, following))) {
          for (const Evidence& e : row_records(rows, static_cast<std::ptrdiff_t>(ri + 1))) {
            if (amount(e)) candidates.push_back(e);
          }
          b = following.end;
        }
      }
      for (const Evidence& c : candidates) {
        // Line breaks are stripped as well, because the amount may stand on the line after the
        // label. Only a lone "of" may be left between the two.
        const std::u32string_view prefix =
            text::strip(span_text(page, anchor.end, c.start), U" :\r\n");
        if (!prefix.empty() && prefix != U"of") continue;
        // `suffix` is a view into `bare`, so the string has to stay alive as long as it is used.
        const std::u32string bare = CURRENCY().sub(span_text(page, c.end, b), U"");
        const std::u32string_view suffix = text::strip(bare, U" .,");
        if (!suffix.empty() && !period.fullmatch(suffix)) continue;
        // Geometry is checked along the label's own line only; for an amount on the next line the
        // adjacency test above has taken its place.
        if (c.start < line.end && !geometry(page, line, anchor.start, c.end)) continue;
        result.push_back(
            FinancialScope{"typed_financial_clause", anchor, {c.span()}, anchor.strength});
      }
    }

    // A marker, a semicolon and then an amount in brackets with its period are cut apart by the
    // clause split, so they are read here on the whole line. The label only admits the line; the
    // marker is the anchor.
    const auto whole = label(raw);
    if (!whole || whole->strength != "strong") continue;
    for (const Evidence& prior : events) {
      if (prior.kind != "AMOUNT_CANDIDATE") continue;
      const Evidence* currency = nullptr;
      // Finds the marker that ends nearest before the amount, whatever the order of the records.
      for (const Evidence& e : events) {
        if (e.kind == "CURRENCY_MARKER" && e.end < prior.start &&
            (currency == nullptr || e.end > currency->end)) {
          currency = &e;
        }
      }
      if (currency == nullptr) continue;
      if (!gap_re.fullmatch(span_text(page, currency->end, prior.start))) continue;
      if (!tail_re.fullmatch(span_text(page, prior.end, line.end))) continue;
      if (!geometry(page, line, currency->start, prior.end)) continue;
      result.push_back(FinancialScope{"periodic_expense", *currency, {prior.span()}, "strong"});
    }
  }
  return result;
}

// ---------------------------------------------------------------- narrative

std::vector<FinancialScope> narrative(const Page& page, const std::vector<Evidence>& evidence) {
  static const Regex note_re(R"(\(?\s*(?:note|noted|σημειωνεται|σημειωτεον)\b)");
  static const Regex sentence_break(R"([.;!?])");
  static const Regex long_digits(R"(\d{9,})");
  static const Regex word_breaks(R"([(),])");
  const auto starts = line_starts(page);
  // Lines in the order in which they first received an event.
  std::vector<std::pair<std::ptrdiff_t, std::vector<Evidence>>> rows;
  for (const Evidence& e : evidence) {
    if (e.kind != "AMOUNT_CANDIDATE" && e.kind != "CURRENCY_MARKER") continue;
    const std::ptrdiff_t row = row_of(starts, e.start);
    // A record before the first line lies on no line.
    if (row < 0) continue;
    // A linear search keeps the lines in order of first appearance, which a map sorted by line
    // would lose.
    auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == row; });
    if (it == rows.end()) {
      rows.push_back({row, {}});
      // Adding a row may move the vector's storage, so the iterator is taken anew.
      it = rows.end() - 1;
    }
    it->second.push_back(e);
  }

  std::vector<FinancialScope> result;
  for (auto& [row, events] : rows) {
    const Line& line = page.lines[row];
    if (conflict(line_text(page, line))) continue;
    std::stable_sort(events.begin(), events.end(),
                     [](const Evidence& x, const Evidence& y) { return x.span() < y.span(); });
    for (std::size_t k = 0; k + 1 < events.size(); ++k) {
      const Evidence& left = events[k];
      const Evidence& right = events[k + 1];
      // Only direct neighbours pair up: of two markers before an amount, the second alone can be
      // its anchor.
      if (left.kind != "CURRENCY_MARKER" || right.kind != "AMOUNT_CANDIDATE") continue;
      const std::u32string gap(text::strip(fold(span_text(page, left.end, right.start))));
      std::u32string_view note_gap = gap;
      const bool full_stop = !gap.empty() && gap.front() == U'.';
      // The leading full stop is cut off before the search for sentence breaks, which would refuse
      // it. It is forgiven only when a note follows, as in ". (Note".
      if (full_stop) note_gap = text::lstrip(note_gap.substr(1));
      const bool note = note_re.match(note_gap).has_value();
      if (full_stop && !note) continue;
      if (sentence_break.search(note_gap)) continue;
      // Brackets and commas become blanks first, so "(note" is looked up as "note".
      const std::vector<std::u32string> words = text::split(word_breaks.sub(note_gap, U" "));
      if (words.size() < 2 || words.size() > 9) continue;
      if (gap.size() > 90) continue;
      // One word outside the list is enough to refuse the pair.
      if (!std::all_of(words.begin(), words.end(),
                       [](const auto& w) { return RELATION_WORDS().contains(w); })) {
        continue;
      }
      if (!RELATION().search(gap) && !note) continue;
      if (!FINANCIAL_SUBJECT().search(gap)) continue;
      const std::u32string_view value = span_text(page, right.start, right.end);
      // A figure shaped like a phone number, or a run of nine digits or more, is taken for no
      // payment.
      if (PHONE_RE().fullmatch(value) || long_digits.fullmatch(value)) continue;
      if (!geometry(page, line, left.start, right.end)) continue;
      result.push_back(
          FinancialScope{"narrative_financial_relation", left, {right.span()}, left.strength});
    }
  }
  return result;
}

}  // namespace quorvel::money
