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

namespace quorvel::money {

namespace {

std::u32string u32(std::string_view utf8) { return text::to_u32(utf8); }
std::string utf8(std::u32string_view s) { return text::to_utf8(s); }

KeySet folded(std::initializer_list<const char*> words) {
  KeySet out;
  for (const char* w : words) out.insert(fold(u32(w)));
  return out;
}

// The index of the last line that starts at or before `offset`; -1 before
// the first line.
std::ptrdiff_t row_of(const std::vector<std::ptrdiff_t>& starts, std::ptrdiff_t offset) {
  return static_cast<std::ptrdiff_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                     starts.begin()) -
         1;
}

std::vector<std::ptrdiff_t> line_starts(const Page& page) {
  std::vector<std::ptrdiff_t> starts;
  starts.reserve(page.lines.size());
  for (const Line& l : page.lines) starts.push_back(l.start);
  return starts;
}

// The records of each line, in input order; records before the first line
// are left out.
std::map<std::ptrdiff_t, std::vector<Evidence>> by_row(const Page& page,
                                                       const std::vector<Evidence>& evidence) {
  const auto starts = line_starts(page);
  std::map<std::ptrdiff_t, std::vector<Evidence>> rows;
  for (const Evidence& e : evidence) {
    const std::ptrdiff_t row = row_of(starts, e.start);
    if (row >= 0) rows[row].push_back(e);
  }
  return rows;
}

const std::vector<Evidence>& row_records(
    const std::map<std::ptrdiff_t, std::vector<Evidence>>& rows, std::ptrdiff_t row) {
  static const std::vector<Evidence> none;
  const auto it = rows.find(row);
  return it == rows.end() ? none : it->second;
}

bool blank(std::u32string_view s) { return text::strip(s).empty(); }

bool carries_currency(std::u32string_view s) { return CURRENCY().search(s).has_value(); }

}  // namespace

// ---------------------------------------------------------------- vocabulary

const std::string& NUM() {
  static const std::string pattern = R"([0-9]+(?:(?:[ \t]*[.,][ \t]*|[ \t\u00a0]+)[0-9]+)*)";
  return pattern;
}

const std::string& MARK() { return CURRENCY_PATTERN(); }

const std::string& ATOM() {
  static const std::string pattern =
      "(?:(?:" + MARK() + R"()\s*)?)" + NUM() + R"((?:\s*(?:)" + MARK() + R"())?(?:\s*%)?)";
  return pattern;
}

const Regex& EXPRESSION() {
  static const Regex re(
      R"((?<![\w/.,]))" + ATOM() + R"((?:\s*[+−×*/=x\-]\s*)" + ATOM() + R"(){1,8}(?![\w/.,]))",
      kIgnoreCase);
  return re;
}

const Regex& ATOM_RE() {
  static const Regex re(ATOM(), kIgnoreCase);
  return re;
}

const Regex& NUMBER_RE() {
  static const Regex re(NUM());
  return re;
}

const KeySet& NEGATIVE_HEADERS() {
  static const KeySet keys =
      folded({"Quantity", "Count", "Shares", "Votes", "Percentage", "Percent", "VAT %", "Date",
              "ID", "Reference", "Postal code", "Page", "Ποσότητα", "Τεμάχια", "Μετοχές", "Ψήφοι",
              "Ποσοστό", "Ημερομηνία", "Αριθμός"});
  return keys;
}

const KeySet& MONEY_HEADERS() {
  static const KeySet keys = [] {
    KeySet out = STRONG_LABELS();
    out.insert(WEAK_LABELS().begin(), WEAK_LABELS().end());
    const KeySet currencies = folded({"EUR", "€", "USD", "$", "ευρώ", "ευρω", "ποσό ευρώ"});
    out.insert(currencies.begin(), currencies.end());
    return out;
  }();
  return keys;
}

const Regex& VALUATION() {
  static const Regex re(R"(\b(?:valuation|appraisal|αποτιμησ\w*|εκτιμησ\w*)\b)");
  return re;
}

const Regex& VALUATION_SUBJECT() {
  static const Regex re(
      R"(\b(?:assets?|property|inventory|contents|equipment|appliances?|vehicles?|schedule|value|αξι\w*|περιουσι\w*|οικοσκευ\w*|σκευ\w*|συσκευ\w*|εξοπλισ\w*|περιεχομ\w*|αντικειμεν\w*|κινητ\w*|ακινητ\w*|αυτοκινητ\w*|οχημ\w*)\b)");
  return re;
}

const Regex& TOTAL() {
  static const Regex re(R"(^(?:grand\s+total|sub\s*total|total|συνολ\w*|αθροισμ\w*)\b)");
  return re;
}

const Regex& VALUATION_CONFLICT() {
  static const Regex re(
      R"(\b(?:quantity|count|shares?|votes?|percent\w*|date|identifier|reference|article|page|version|model|measurement|ποσοτητ\w*|τεμαχ\w*|μετοχ\w*|ψηφ\w*|ποσοστ\w*|ημερομην\w*|μητρω\w*|αρθρ\w*|σελιδ\w*|εμβαδ\w*)\b)");
  return re;
}

const Regex& SECTION_BREAK() {
  static const Regex re(
      R"(^(?:(?:new|next)\s+)?(?:section|chapter|appendix|κεφαλαι\w*|ενοτητ\w*|παραρτημ\w*)\b)");
  return re;
}

const std::string& PERIOD() {
  static const std::string pattern =
      R"((?:monthly|annually|yearly|per\s+(?:month|year)|μηνιαίως|ετησίως|μηνιαιως|ετησιως))";
  return pattern;
}

const KeySet& RELATION_WORDS() {
  static const KeySet words = folded({
      "a",          "against",     "amount",       "an",        "balance",
      "compared",   "deduction",   "discount",     "from",      "instead",
      "less",       "minus",       "note",         "noted",     "of",
      "original",   "out",         "previous",     "remaining", "sum",
      "that",       "the",         "to",           "total",     "versus",
      "with",       "αθροισμα",    "αντι",         "απο",       "αρχικο",
      "αρχικου",    "εκπτωση",     "εκπτωσης",     "εναντι",    "με",
      "μειον",      "μειωμενο",    "μειωμενου",    "οτι",       "ποσο",
      "ποσου",      "προηγουμενο", "προηγουμενου", "σε",        "σημειωνεται",
      "σημειωτεον", "συνολικο",    "συνολικου",    "σχεση",     "τα",
      "τη",         "την",         "το",           "του",       "των",
      "υπολοιπο",   "υπολοιπου",
  });
  return words;
}

const Regex& RELATION() {
  static const Regex re(
      R"(\b(?:from|out|compared|against|versus|instead|less|minus|απο|αντι|εναντι|σχεση|μειον|μειωμενο|μειωμενου)\b)");
  return re;
}

const Regex& FINANCIAL_SUBJECT() {
  static const Regex re(
      R"(\b(?:total|amount|balance|sum|ποσο|ποσου|υπολοιπο|υπολοιπου|αθροισμα|συνολικο|συνολικου)\b)");
  return re;
}

// ---------------------------------------------------------------- geometry

bool geometry(const Page& page, const Line& line, std::ptrdiff_t start, std::ptrdiff_t end) {
  static const Regex operator_char(R"([+=×*/−x\-])", kIgnoreCase);
  static const Regex number(R"([0-9]+(?:[.,][0-9]+)*)");
  std::vector<const Token*> tokens;
  for (const Token& t : line.tokens) {
    if (t.start < end && t.end > start) tokens.push_back(&t);
  }
  if (tokens.empty()) return page.provenance == "text";
  for (const Token* t : tokens) {
    const std::u32string_view own = span_text(page, t->start, t->end);
    if (operator_char.search(own) && number.finditer(own).size() > 1) return false;
  }
  if (tokens.size() < 2) return true;
  for (const Token* t : tokens) {
    // Without a box the span is not shown to lie on its tokens.
    if (!t->box) return false;
  }
  for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
    const LineBox& a = *tokens[k]->box;
    const LineBox& b = *tokens[k + 1]->box;
    const double gap = b[0] - a[2];
    if (gap > 3 * std::max(a[3] - a[1], b[3] - b[1])) return false;
  }
  return true;
}

bool contains(const LineBox& outer, const LineBox& inner) {
  const auto finite = [](const LineBox& b) {
    return std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); });
  };
  if (!finite(outer) || !finite(inner)) return false;
  return 0 <= outer[0] && outer[0] <= inner[0] && inner[0] < inner[2] && inner[2] <= outer[2] &&
         0 <= outer[1] && outer[1] <= inner[1] && inner[1] < inner[3] && inner[3] <= outer[3];
}

// ---------------------------------------------------------------- arithmetic

namespace {

bool in(std::u32string_view op, std::initializer_list<std::u32string_view> set) {
  return std::find(set.begin(), set.end(), op) != set.end();
}
constexpr std::initializer_list<std::u32string_view> kMultiplicative = {U"×", U"/", U"x", U"*"};
constexpr std::initializer_list<std::u32string_view> kMinus = {U"−", U"-"};
constexpr std::initializer_list<std::u32string_view> kAdditive = {U"−", U"+", U"=", U"-"};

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
  for (const Evidence& m : markers) {
    const bool after = m.start >= b && m.start - b <= 12 && blank(span_text(page, b, m.start));
    const bool before = m.end <= a && a - m.end <= 12 && blank(span_text(page, m.end, a));
    if ((after || before) && geometry(page, line, std::min(a, m.start), std::max(b, m.end))) {
      return m;
    }
  }
  return std::nullopt;
}

}  // namespace

ScopesAndEvidence arithmetic(const Page& page, const std::vector<Evidence>& evidence) {
  static const Regex prefilter(R"([+=×*/−x\-])");
  static const Regex measurement(R"(\s*(?:mm\b|m2\b|m²|cm\b|kg\b|pages?\b))", kIgnoreCase);
  ScopesAndEvidence out;
  std::unordered_map<Span, Evidence, SpanHash> existing;
  for (const Evidence& e : evidence) {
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
    if (!lab && conflict(raw)) continue;
    const auto& row_markers = row_records(currency_rows, static_cast<std::ptrdiff_t>(li));

    for (const Match& expr : EXPRESSION().finditer(raw)) {
      const std::u32string& expr_text = expr.group();
      const std::vector<Match> atoms = ATOM_RE().finditer(expr_text);
      if (atoms.size() < 2 || atoms.size() > 9) continue;
      std::vector<std::u32string> operators;
      for (std::size_t k = 0; k + 1 < atoms.size(); ++k) {
        operators.emplace_back(text::strip(std::u32string_view(expr_text).substr(
            atoms[k].end(), atoms[k + 1].start() - atoms[k].end())));
      }
      const auto any_op = [&](auto pred) {
        return std::any_of(operators.begin(), operators.end(), pred);
      };
      const auto equals = std::count(operators.begin(), operators.end(), U"=");
      if (any_op([](const auto& op) { return in(op, kMultiplicative); }) && equals == 0) continue;
      if (equals == 0 && std::none_of(atoms.begin(), atoms.end(),
                                      [](const Match& m) { return carries_currency(m.group()); })) {
        continue;
      }
      if (equals == 0 && any_op([](const auto& op) { return in(op, kMinus); })) {
        if (atoms.size() != 2 || !carries_currency(atoms[0].group())) continue;
      }
      if (equals > 1) continue;

      const std::ptrdiff_t a = line.start + expr.start();
      const std::ptrdiff_t b = line.start + expr.end();
      if (!geometry(page, line, a, b)) continue;
      if (measurement.match(raw.substr(expr.end()))) continue;

      Evidence anchor;
      bool label_anchored = false;
      if (auto marker = expression_currency(page, line, row_markers, a, b)) {
        anchor = *marker;
      } else {
        if (!lab) continue;
        if (!blank(text::slice(raw, lab->end, expr.start()))) continue;
        anchor = Evidence{"FINANCIAL_LABEL", line.start,       line.start + lab->end,
                          lab->strength,     utf8(lab->label), {}};
        label_anchored = true;
      }

      std::vector<Item> items;
      for (const Match& atom : atoms) {
        const auto number = NUMBER_RE().search(atom.group());
        if (!number) break;
        const Span span{a + atom.start() + number->start(), a + atom.start() + number->end()};
        Item item;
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
      if (items.size() != atoms.size()) continue;

      std::vector<bool> dimensioned(items.size(), false);
      for (std::size_t k = 0; k < items.size(); ++k) {
        dimensioned[k] = items[k].currency && !items[k].percent;
      }
      if (std::all_of(operators.begin(), operators.end(),
                      [](const auto& op) { return in(op, kAdditive); })) {
        std::fill(dimensioned.begin(), dimensioned.end(), true);
      } else if (equals > 0) {
        const auto eq = std::find(operators.begin(), operators.end(), U"=") - operators.begin();
        if (static_cast<std::size_t>(eq) != items.size() - 2) continue;
        dimensioned.back() = true;
        if (label_anchored) dimensioned.front() = true;
      }

      std::vector<Span> members;
      for (std::size_t k = 0; k < items.size(); ++k) {
        if (!dimensioned[k] || items[k].percent) continue;
        const Evidence& c = items[k].candidate;
        members.push_back(c.span());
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
        const std::u32string_view prefix =
            text::strip(span_text(page, anchor.end, c.start), U" :\r\n");
        if (!prefix.empty() && prefix != U"of") continue;
        const std::u32string bare = CURRENCY().sub(span_text(page, c.end, b), U"");
        const std::u32string_view suffix = text::strip(bare, U" .,");
        if (!suffix.empty() && !period.fullmatch(suffix)) continue;
        if (c.start < line.end && !geometry(page, line, anchor.start, c.end)) continue;
        result.push_back(
            FinancialScope{"typed_financial_clause", anchor, {c.span()}, anchor.strength});
      }
    }

    const auto whole = label(raw);
    if (!whole || whole->strength != "strong") continue;
    for (const Evidence& prior : events) {
      if (prior.kind != "AMOUNT_CANDIDATE") continue;
      const Evidence* currency = nullptr;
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
    auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == row; });
    if (it == rows.end()) {
      rows.push_back({row, {}});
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
      if (left.kind != "CURRENCY_MARKER" || right.kind != "AMOUNT_CANDIDATE") continue;
      const std::u32string gap(text::strip(fold(span_text(page, left.end, right.start))));
      std::u32string_view note_gap = gap;
      const bool full_stop = !gap.empty() && gap.front() == U'.';
      if (full_stop) note_gap = text::lstrip(note_gap.substr(1));
      const bool note = note_re.match(note_gap).has_value();
      if (full_stop && !note) continue;
      if (sentence_break.search(note_gap)) continue;
      const std::vector<std::u32string> words = text::split(word_breaks.sub(note_gap, U" "));
      if (words.size() < 2 || words.size() > 9) continue;
      if (gap.size() > 90) continue;
      if (!std::all_of(words.begin(), words.end(),
                       [](const auto& w) { return RELATION_WORDS().contains(w); })) {
        continue;
      }
      if (!RELATION().search(gap) && !note) continue;
      if (!FINANCIAL_SUBJECT().search(gap)) continue;
      const std::u32string_view value = span_text(page, right.start, right.end);
      if (PHONE_RE().fullmatch(value) || long_digits.fullmatch(value)) continue;
      if (!geometry(page, line, left.start, right.end)) continue;
      result.push_back(
          FinancialScope{"narrative_financial_relation", left, {right.span()}, left.strength});
    }
  }
  return result;
}

// ---------------------------------------------------------------- money tables

namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double height(const LineBox& b) { return b[3] - b[1]; }

// A box of four finite numbers with a positive width and height.
bool usable(const std::optional<LineBox>& box) {
  if (!box) return false;
  const LineBox& b = *box;
  return std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); }) &&
         b[2] > b[0] && b[3] > b[1];
}

std::u32string joined_text(const Page& page, const std::vector<const Token*>& tokens) {
  std::vector<std::u32string> parts;
  parts.reserve(tokens.size());
  for (const Token* t : tokens) parts.emplace_back(span_text(page, t->start, t->end));
  return text::join(parts, U" ");
}

LineBox envelope_of(const std::vector<const Token*>& tokens) {
  std::vector<LineBox> boxes;
  boxes.reserve(tokens.size());
  for (const Token* t : tokens) boxes.push_back(*t->box);
  return envelope(boxes);
}

// From the least start to the greatest end of `tokens` (not empty).
Span token_span(const std::vector<const Token*>& tokens) {
  Span span{tokens.front()->start, tokens.front()->end};
  for (const Token* t : tokens) {
    span.first = std::min(span.first, t->start);
    span.second = std::max(span.second, t->end);
  }
  return span;
}

// A line without tokens whose text is not blank: geometry cannot place it.
bool untokenised_text(const Page& page) {
  return std::any_of(page.lines.begin(), page.lines.end(),
                     [&](const Line& l) { return l.tokens.empty() && !blank(line_text(page, l)); });
}

template <class V>
V& entry(std::vector<std::pair<std::size_t, V>>& ordered, std::size_t key) {
  auto it =
      std::find_if(ordered.begin(), ordered.end(), [&](const auto& kv) { return kv.first == key; });
  if (it == ordered.end()) {
    ordered.emplace_back(key, V{});
    return ordered.back().second;
  }
  return it->second;
}

// "(€)" at the end of a header as OCR reads it: the sign as "ε", "e",
// "E", "C" or, set bold, "8" inside its brackets.
const Regex& read_euro_unit() {
  static const Regex re(UR"([ \t]*[(\[][ \t]*[εeEC8€][ \t]*[)\]][ \t]*$)");
  return re;
}

}  // namespace

std::optional<MoneyHeader> header(const Page& page, const std::vector<const Token*>& row) {
  static const Regex digit(R"(\d)");
  std::vector<double> heights;
  for (const Token* t : row) heights.push_back(height(*t->box));
  MoneyHeader out;
  out.h = median(heights);
  if (!(out.h > 0)) return std::nullopt;

  std::vector<std::vector<const Token*>> groups;
  for (const Token* t : row) {
    if (groups.empty() || (*t->box)[0] - (*groups.back().back()->box)[2] > 1.2 * out.h) {
      groups.push_back({t});
    } else {
      groups.back().push_back(t);
    }
  }
  if (groups.size() > 8) return std::nullopt;

  for (auto& group : groups) {
    std::u32string raw(text::strip(joined_text(page, group), U" :"));
    const std::u32string key = fold(raw);
    std::string kind = MONEY_HEADERS().contains(key)      ? "money"
                       : NEGATIVE_HEADERS().contains(key) ? "negative"
                                                          : "other";
    if (kind == "other" && CURRENCY().search(raw)) {
      const std::u32string base = fold(text::strip(CURRENCY().sub(raw, U""), U" ()[]/:"));
      if (base.empty() || MONEY_HEADERS().contains(base)) kind = "money";
    }
    // A money header with its "(€)" read by OCR as a look-alike letter.
    if (kind == "other") {
      if (const auto unit = read_euro_unit().search(raw)) {
        if (MONEY_HEADERS().contains(fold(text::strip(raw.substr(0, unit->start()))))) {
          kind = "money";
        }
      }
    }
    out.columns.push_back(HeaderColumn{kind, std::move(group), std::move(raw)});
  }
  if (std::none_of(out.columns.begin(), out.columns.end(),
                   [](const HeaderColumn& c) { return c.kind == "money"; })) {
    return std::nullopt;
  }
  // Beside a price column, an expense column holds descriptions.
  const auto folded_raw_in = [](const HeaderColumn& c,
                                std::initializer_list<std::u32string_view> keys) {
    return std::find(keys.begin(), keys.end(), fold(c.raw)) != keys.end();
  };
  if (std::any_of(out.columns.begin(), out.columns.end(), [&](const HeaderColumn& c) {
        return folded_raw_in(c, {U"τιμη", U"price", U"amount", U"ποσο"});
      })) {
    for (HeaderColumn& c : out.columns) {
      if (folded_raw_in(c, {U"expense", U"δαπανη"})) c.kind = "other";
    }
  }
  // A row with figures is no header, the "8" of a money header's "(€)" read
  // bold aside.
  if (std::any_of(out.columns.begin(), out.columns.end(), [](const HeaderColumn& c) {
        const auto unit = read_euro_unit().search(c.raw);
        const std::u32string_view rest =
            c.kind == "money" && unit ? std::u32string_view(c.raw).substr(0, unit->start())
                                      : std::u32string_view(c.raw);
        return digit.search(rest).has_value();
      })) {
    return std::nullopt;
  }

  std::vector<LineBox> boxes;
  for (const HeaderColumn& c : out.columns) boxes.push_back(envelope_of(c.group));
  const std::size_t n = boxes.size();
  const double h = out.h;
  out.edges.push_back(boxes.front()[0] - (n == 1 ? 8 * h : 2 * h));
  for (std::size_t i = 1; i < n; ++i) out.edges.push_back((boxes[i - 1][2] + boxes[i][0]) / 2);
  out.edges.push_back(boxes.back()[2] +
                      (n == 1 ? 4 * h : std::max(2 * h, (boxes[n - 1][0] - boxes[n - 2][2]) / 2)));
  return out;
}

namespace {

// A money cell's text, its currency markers taken out: a number with at most
// one sign (a leading or trailing minus, a leading plus or a pair of
// brackets), its digit groups joined by points, commas, spaces, tabs or
// no-break spaces.
// An OCR money cell of figures read damaged: one sign at most, then figures
// with separators OCR misread among them (";", ":", an apostrophe), and at
// most a quote mark after the last figure ("+127;71'").
const Regex& DAMAGED_CELL() {
  static const Regex re(
      U"[-+\u2212\u2013\u2014\u00ab\u00bb~\u00ac]?[0-9][0-9.,;:'\u2019` \t\u00a0\u202f]*"
      U"[0-9]['\u2019`]?");
  return re;
}

constexpr std::u32string_view QUOTE_MARKS = U"'\u2019`";

// The cell with its last ";" or ":" before exactly two figures at its end
// (a quote mark after them dropped) written as a comma: the decimal comma as
// a blurred scan reads it. Any other cell comes back as it is.
std::u32string ocr_decimal_comma(std::u32string cell) {
  while (!cell.empty() && QUOTE_MARKS.find(cell.back()) != std::u32string_view::npos) cell.pop_back();
  const std::size_t n = cell.size();
  if (n >= 4 && (cell[n - 3] == U';' || cell[n - 3] == U':') && text::is_digit(cell[n - 4]) &&
      text::is_digit(cell[n - 2]) && text::is_digit(cell[n - 1])) {
    cell[n - 3] = U',';
  }
  // A blank or a dot there, after figures grouped by thousands' dots
  // ("12.345 67", "12.345.67"): the comma lost.
  static const Regex grouped(UR"([-+]?[0-9]{1,3}(?:\.[0-9]{3})+[ .][0-9]{2})");
  if (n >= 9 && (cell[n - 3] == U' ' || cell[n - 3] == U'.') && grouped.fullmatch(cell)) {
    cell[n - 3] = U',';
  }
  return cell;
}

const Regex& SIGNED_CELL() {
  static const Regex re(
      U"(?:[-+\u2212\u2013\u2014][ \\t\u00a0\u202f]*)?[0-9][0-9., \\t\u00a0\u202f]*"
      U"|[0-9][0-9., \\t\u00a0\u202f]*[ \\t\u00a0\u202f]*[-\u2212\u2013\u2014]"
      U"|\\([ \\t\u00a0\u202f]*[0-9][0-9., \\t\u00a0\u202f]*\\)");
  return re;
}

bool sign_char(char32_t c) {
  return c == U'-' || c == U'+' || c == U'\u2212' || c == U'\u2013' || c == U'\u2014' ||
         c == U'(' || c == U')';
}

bool cell_space(char32_t c) { return text::is_space(c) || c == U'\u00a0' || c == U'\u202f'; }

// A table rule as OCR reads it beside or inside a cell.
constexpr std::u32string_view OCR_RULE = U"|[]!";

// What OCR reads for a cell's leading minus sign on a blurred scan.
constexpr std::u32string_view OCR_MINUS = U"\u00ab\u00bb~\u00ac";

bool ocr_minus(const Page& page, std::u32string_view cell) {
  return page.provenance == "ocr" && cell.size() >= 2 &&
         OCR_MINUS.find(cell[0]) != std::u32string_view::npos && text::is_digit(cell[1]);
}

// The cells of one data row: column index to the row's tokens in it, keys in
// order of first insertion; none when a token belongs to no column.
using Cells = std::vector<std::pair<std::size_t, std::vector<std::size_t>>>;

// Every token inside exactly one column between the midpoints of the header
// groups.
std::optional<Cells> cells_by_edges(const MoneyHeader& head, const std::vector<std::size_t>& data,
                                    const std::vector<RowBox>& boxes) {
  Cells cells;
  for (std::size_t i : data) {
    std::optional<std::size_t> fit;
    std::size_t fits = 0;
    for (std::size_t ci = 0; ci < head.columns.size(); ++ci) {
      if (head.edges[ci] <= boxes[i][0] && boxes[i][2] <= head.edges[ci + 1]) {
        fit = ci;
        ++fits;
      }
    }
    if (fits != 1) return std::nullopt;
    entry(cells, *fit).push_back(i);
  }
  return cells;
}

// The cells of a table whose headers stand at the left of their cells, as a
// word processor sets them: a column runs from its header's left edge (less
// one height) to the next header's, the last one to the row's end. A token
// may run on past the midpoint to the next header but not under it, unless
// the next column is a money column and the token lies right of their
// midpoint: then it is that column's (an amount wider than its header). A
// token left of the first column fits none.
std::optional<Cells> cells_by_header_starts(const MoneyHeader& head,
                                            const std::vector<std::size_t>& data,
                                            const std::vector<RowBox>& boxes) {
  const std::size_t n = head.columns.size();
  std::vector<double> lefts;
  for (std::size_t ci = 0; ci < n; ++ci) {
    lefts.push_back(ci == 0 ? head.edges[0] : envelope_of(head.columns[ci].group)[0] - head.h);
  }
  Cells cells;
  for (std::size_t i : data) {
    const auto at = std::upper_bound(lefts.begin(), lefts.end(), boxes[i][0]);
    if (at == lefts.begin()) return std::nullopt;
    std::size_t ci = static_cast<std::size_t>(at - lefts.begin()) - 1;
    if (ci + 1 < n && boxes[i][2] > lefts[ci + 1]) {
      if (head.columns[ci + 1].kind != "money" || boxes[i][0] < head.edges[ci + 1]) {
        return std::nullopt;
      }
      ++ci;
    }
    entry(cells, ci).push_back(i);
  }
  return cells;
}

}  // namespace

// Rows in a row whose money cell OCR read damaged that a table's walk passes.
constexpr int kMaxDamagedRows = 2;

ScopesAndEvidence tables(const Page& page, const std::vector<Evidence>& evidence) {
  ScopesAndEvidence out;
  // Tokens are known by their index here: equal tokens stay distinct.
  std::vector<const Token*> tokens;
  std::vector<const std::vector<std::int64_t>*> blocks;
  for (const Line& line : page.lines) {
    for (const Token& t : line.tokens) {
      tokens.push_back(&t);
      blocks.push_back(&line.block);
    }
  }
  if (tokens.empty()) return out;
  if (!std::all_of(tokens.begin(), tokens.end(), [](const Token* t) { return usable(t->box); })) {
    return out;
  }
  if (untokenised_text(page)) return out;

  std::vector<RowBox> boxes;
  for (const Token* t : tokens) boxes.push_back(*t->box);
  const std::vector<std::vector<std::size_t>> rows = visual_rows(boxes);
  const auto row_tokens = [&](const std::vector<std::size_t>& row) {
    std::vector<const Token*> out_tokens;
    for (std::size_t i : row) out_tokens.push_back(tokens[i]);
    return out_tokens;
  };

  // Each amount record on the token in which it begins.
  std::vector<std::size_t> ordered(tokens.size());
  std::iota(ordered.begin(), ordered.end(), std::size_t{0});
  std::stable_sort(ordered.begin(), ordered.end(), [&](std::size_t a, std::size_t b) {
    return tokens[a]->start < tokens[b]->start;
  });
  std::vector<std::ptrdiff_t> starts;
  for (std::size_t i : ordered) starts.push_back(tokens[i]->start);
  std::vector<std::vector<const Evidence*>> by_token(tokens.size());
  for (const Evidence& e : evidence) {
    if (e.kind != "AMOUNT_CANDIDATE" && e.kind != "WRITTEN_AMOUNT") continue;
    const std::ptrdiff_t i = row_of(starts, e.start);
    if (i < 0) continue;
    const std::size_t t = ordered[static_cast<std::size_t>(i)];
    if (tokens[t]->start <= e.start && e.start < tokens[t]->end) by_token[t].push_back(&e);
  }

  const auto bottom_of = [&](const std::vector<std::size_t>& row) {
    double b = -std::numeric_limits<double>::infinity();
    for (std::size_t i : row) b = std::max(b, boxes[i][3]);
    return b;
  };

  // The members and cell evidence of the money cells of one row, or none
  // when one of its money cells holds no amount. Members of earlier cells
  // stay when a later cell fails.
  struct RowValues {
    std::vector<std::pair<std::size_t, std::vector<Span>>> members;
    std::vector<Evidence> extra;
    bool invalid = false;
    // Invalid for an OCR cell of figures whose reading is damaged.
    bool damaged = false;
  };
  const auto money_cells = [&](const MoneyHeader& head, const Cells& cells) {
    RowValues result;
    for (const auto& [ci, whole_cell] : cells) {
      if (head.columns[ci].kind != "money") continue;
      // On an OCR page a "€" read as a lone letter at either end of the
      // cell is its currency marker.
      std::vector<std::size_t> cell = whole_cell;
      if (page.provenance == "ocr") {
        const auto read_euro = [&](std::size_t i) {
          const std::u32string_view t = span_text(page, tokens[i]->start, tokens[i]->end);
          return t == U"ε" || t == U"e" || t == U"C";
        };
        if (cell.size() > 1 && read_euro(cell.back())) cell.pop_back();
        if (cell.size() > 1 && read_euro(cell.front())) cell.erase(cell.begin());
        // The cell's rules read as bars or brackets are no part of it.
        std::erase_if(cell, [&](std::size_t i) {
          const std::u32string_view t = span_text(page, tokens[i]->start, tokens[i]->end);
          return !t.empty() && t.find_first_not_of(OCR_RULE) == std::u32string_view::npos;
        });
        if (cell.empty()) continue;
      }
      const std::u32string celltext = joined_text(page, row_tokens(cell));
      std::u32string cleaned(text::strip(CURRENCY().sub(celltext, U"")));
      if (page.provenance == "ocr") cleaned = std::u32string(text::strip(cleaned, OCR_RULE));
      cleaned = std::u32string(text::strip(cleaned));
      if (ocr_minus(page, cleaned)) cleaned[0] = U'-';
      // On an OCR page a "€" read as a letter glued to the figures
      // ("-45,30ε") is the cell's currency marker.
      const auto glued_euro = [&](std::u32string_view t) {
        return page.provenance == "ocr" && t.size() >= 2 && text::is_digit(t[t.size() - 2]) &&
               (t.back() == U'ε' || t.back() == U'e' || t.back() == U'C');
      };
      if (glued_euro(cleaned)) cleaned.pop_back();
      const std::vector<std::u32string> words = text::split(cleaned);
      const bool written = !words.empty() && words.size() <= 10 &&
                           std::all_of(words.begin(), words.end(),
                                       [](const auto& w) { return WORDS().contains(fold(w)); });
      // On an OCR page the decimal comma of a cell of figures read as ";"
      // or ":" (a quote mark after the cents) is that comma.
      const bool repaired = page.provenance == "ocr" && !written &&
                            ocr_decimal_comma(cleaned) != cleaned &&
                            SIGNED_CELL().fullmatch(ocr_decimal_comma(cleaned));
      if (repaired) cleaned = ocr_decimal_comma(cleaned);
      if (!written && !SIGNED_CELL().fullmatch(cleaned)) {
        result.invalid = true;
        result.damaged = page.provenance == "ocr" && DAMAGED_CELL().fullmatch(cleaned);
        return result;
      }
      auto [begin, end] = token_span(row_tokens(cell));
      std::vector<const Evidence*> candidates;
      for (std::size_t i : cell) {
        for (const Evidence* e : by_token[i]) {
          if (e->end <= end) candidates.push_back(e);
        }
      }
      // The span without a leading or trailing currency marker, then
      // without its sign: the figures alone are the amount.
      if (auto lead = CURRENCY().match(span_text(page, begin, end))) begin += lead->end();
      const std::u32string_view span = span_text(page, begin, end);
      for (const Match& m : CURRENCY().finditer(span)) {
        if (blank(span.substr(m.end()))) {
          end = begin + m.start();
          break;
        }
      }
      const auto blank_or_rule = [&](char32_t c) {
        return cell_space(c) || (page.provenance == "ocr" && OCR_RULE.find(c) != std::u32string_view::npos);
      };
      const auto trim = [&] {
        while (begin < end && blank_or_rule(page.text[begin])) ++begin;
        while (end > begin && blank_or_rule(page.text[end - 1])) --end;
      };
      trim();
      if (end > begin && glued_euro(span_text(page, begin, end))) {
        --end;
        trim();
      }
      if (!written) {
        if (begin < end && (sign_char(page.text[begin]) ||
                            ocr_minus(page, span_text(page, begin, end)))) {
          ++begin;
        }
        if (end > begin && sign_char(page.text[end - 1])) --end;
        trim();
      }

      std::vector<Evidence> values;
      for (const Evidence* e : candidates) {
        if (e->start == begin && e->end == end) values.push_back(*e);
      }
      if (repaired) {
        while (end > begin && QUOTE_MARKS.find(page.text[end - 1]) != std::u32string_view::npos) {
          --end;
        }
      }
      const std::u32string figures = repaired ? ocr_decimal_comma(std::u32string(span_text(page, begin, end)))
                                              : std::u32string(span_text(page, begin, end));
      if (const auto parsed = amount_value(figures)) {
        Evidence cell_evidence{"AMOUNT_CANDIDATE", begin, end, "strong", parsed->to_string(), {}};
        values = {cell_evidence};
        result.extra.push_back(std::move(cell_evidence));
      }
      if (values.empty()) {
        result.invalid = true;
        return result;
      }
      auto& pairs = entry(result.members, ci);
      for (const Evidence& v : values) pairs.push_back(v.span());
    }
    return result;
  };

  std::ptrdiff_t consumed = -1;
  for (std::size_t ri = 0; ri < rows.size(); ++ri) {
    if (static_cast<std::ptrdiff_t>(ri) <= consumed) continue;
    const auto head = header(page, row_tokens(rows[ri]));
    if (!head) continue;
    const auto& columns = head->columns;
    const double h = head->h;
    double bottom = bottom_of(rows[ri]);
    std::vector<const std::vector<std::int64_t>*> header_blocks;
    for (std::size_t i : rows[ri]) header_blocks.push_back(blocks[i]);
    std::vector<std::pair<std::size_t, std::vector<Span>>> members;
    // The right edge of the money cell of the last row that gave members.
    std::optional<double> last_right;
    // The last accepted row held no amount.
    bool memberless = false;
    // Rows in a row, on an OCR page, whose money cell OCR read damaged.
    int damaged = 0;

    // The walk runs to the end of the table, however long: it ends at the
    // first row that is no row of it.
    for (std::size_t rj = ri + 1; rj < rows.size(); ++rj) {
      const auto& data = rows[rj];
      double top = std::numeric_limits<double>::infinity();
      for (std::size_t i : data) top = std::min(top, boxes[i][1]);
      // A wider gap (up to 6 heights) is bridged by a row with an amount
      // lined up on the right with the column's last amount, or under a row
      // without an amount by a row with one or within 3 heights by any
      // row: on a written output the painted lines of a row leave such a
      // gap.
      const double gap = top - bottom;
      const bool bridged = gap > 2 * h;
      if (bridged && (gap > 6 * h || (!last_right && !memberless))) break;
      if (top < bottom - 0.3 * h) break;
      // OCR splits one block of a table into paragraphs at will: there a
      // row's block is its OCR block alone.
      const auto same_block = [&](const std::vector<std::int64_t>& a,
                                  const std::vector<std::int64_t>& b) {
        if (page.provenance != "ocr" || a.empty() || b.empty()) return a == b;
        return a.front() == b.front();
      };
      const bool same_blocks = std::all_of(data.begin(), data.end(), [&](std::size_t i) {
        return std::any_of(header_blocks.begin(), header_blocks.end(),
                           [&](const auto* b) { return same_block(*b, *blocks[i]); });
      });
      if (!same_blocks) break;
      const std::vector<const Token*> data_tokens = row_tokens(data);
      if (header(page, data_tokens)) break;
      // A row that opens with a label from the table's first column is a
      // field row after the table ("Σύνολο: ..."); one whose first cell lies
      // further right (its first cells empty, or painted on a written
      // output) opens with a description.
      const std::u32string row_text = joined_text(page, data_tokens);
      const bool from_first_column = boxes[data.front()][0] < head->edges[1];
      if (from_first_column &&
          (quorvel::strong_label_prefix(row_text) || label(row_text) || conflict(row_text))) {
        break;
      }

      // Every token in one column: between the midpoints of the headers,
      // or, where a description runs past its midpoint, by where it starts
      // when the row's amount stands in its money column.
      std::optional<Cells> cells = cells_by_edges(*head, data, boxes);
      RowValues values;
      if (cells) values = money_cells(*head, *cells);
      if (!cells || values.invalid) {
        const std::optional<Cells> started = cells_by_header_starts(*head, data, boxes);
        if (started) {
          RowValues again = money_cells(*head, *started);
          if (!again.invalid) {
            cells = started;
            values = std::move(again);
          }
        }
      }
      std::optional<double> right;
      if (cells && !values.invalid) {
        for (const auto& [ci, cell] : *cells) {
          if (columns[ci].kind != "money") continue;
          for (std::size_t i : cell) right = std::max(right.value_or(boxes[i][2]), boxes[i][2]);
        }
      }
      if (bridged) {
        const bool amount = right && !values.members.empty();
        const bool aligned = amount && last_right && std::abs(*right - *last_right) <= 0.5 * h;
        const bool after_gap = memberless && (amount || gap <= 3 * h);
        if (!aligned && !after_gap) break;
      }
      for (Evidence& e : values.extra) out.extra.push_back(std::move(e));
      for (auto& [ci, pairs] : values.members) {
        auto& into = entry(members, ci);
        into.insert(into.end(), pairs.begin(), pairs.end());
      }
      // On an OCR page a money cell read damaged (a comma read as ";'", the
      // figures glued to other signs) does not end the table: the column
      // reads on to its end, past one or two such rows in a row.
      if (!cells) break;
      if (values.invalid && (!values.damaged || ++damaged > kMaxDamagedRows)) break;
      if (!values.invalid) damaged = 0;
      if (right && !values.members.empty()) last_right = right;
      memberless = values.members.empty();
      // A row without a money cell (the next line of cells that wrap, an
      // empty amount cell, or on a written output an amount under paint)
      // is a row of the table all the same.
      bottom = bottom_of(data);
      consumed = static_cast<std::ptrdiff_t>(rj);
    }

    for (const auto& [ci, pairs] : members) {
      const HeaderColumn& column = columns[ci];
      if (CURRENCY().fullmatch(column.raw) && pairs.size() < 2) continue;
      const std::string strength = WEAK_LABELS().contains(fold(column.raw)) ? "weak" : "strong";
      const auto [a, b] = token_span(column.group);
      const Evidence anchor{
          "FINANCIAL_HEADER", a, b, strength, utf8(quorvel::normalize_label(column.raw)), {}};
      out.scopes.push_back(FinancialScope{"financial_column", anchor, pairs, strength});
    }
  }
  return out;
}

// ---------------------------------------------------------------- valuation schedules

std::optional<ValuationRows> valuation_rows(const Page& page) {
  if (!VALUATION().search(fold(page.text))) return std::nullopt;
  if (untokenised_text(page)) return std::nullopt;
  std::vector<double> heights;
  for (const Line& line : page.lines) {
    for (const Token& t : line.tokens) {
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
    std::stable_sort(r.tokens.begin(), r.tokens.end(),
                     [](const Token* a, const Token* b) { return (*a->box)[0] < (*b->box)[0]; });
    r.box = envelope_of(r.tokens);
    r.text = joined_text(page, r.tokens);
    r.key = fold(r.text);
    row_heights.push_back(height(r.box));
  }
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
      if (TOTAL().search(description_key)) break;
    }

    for (const ValuationGroup& g : groups) {
      if (g.items.size() < 2) continue;
      for (const ValuationItem& item : g.items) {
        out.extra.push_back(Evidence{"AMOUNT_CANDIDATE",
                                     item.span.first,
                                     item.span.second,
                                     "strong",
                                     item.parsed.to_string(),
                                     {}});
      }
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

// ---------------------------------------------------------------- assembly

namespace {

// The weak scope and the amount of a line whose tokens are all one re-read
// cell, when the reading is proved: the cell inside its region, every token
// inside the cell, two or more readings, the least confidence at 40 or more
// and the greatest at 80 or more.
void recovery_scope(const Page& page, const Line& line, ScopesAndEvidence& out) {
  if (line.tokens.empty()) return;
  for (const Token& t : line.tokens) {
    if (!t.recovery || !(*t.recovery == *line.tokens.front().recovery)) return;
  }
  const Span span{line.tokens.front().start, line.tokens.back().end};
  const auto value = amount_value(span_text(page, span.first, span.second));
  if (!value) return;
  const CellRecovery& proof = *line.tokens.front().recovery;
  if (!contains(proof.region_box, proof.cell_box)) return;
  for (const Token& t : line.tokens) {
    if (!t.box || !contains(proof.cell_box, *t.box)) return;
  }
  if (proof.methods.size() < 2 || proof.confidences.size() != proof.methods.size()) return;
  // A confidence that is no finite number proves nothing.
  if (!std::all_of(proof.confidences.begin(), proof.confidences.end(),
                   [](double c) { return std::isfinite(c); })) {
    return;
  }
  const auto [least, greatest] =
      std::minmax_element(proof.confidences.begin(), proof.confidences.end());
  if (*least < 40 || *greatest < 80) return;
  const Evidence anchor{"STRUCTURED_CELL_OCR",    span.first, span.second, "weak",
                        "bounded_financial_cell", proof};
  out.scopes.push_back(FinancialScope{"financial_column_recovery", anchor, {span}, "weak"});
  out.extra.push_back(
      Evidence{"AMOUNT_CANDIDATE", span.first, span.second, "strong", value->to_string(), {}});
}

}  // namespace

ScopesAndEvidence financial_scopes(const Page& page, const std::vector<Evidence>& evidence) {
  // Tables and schedules never see a line that holds a re-read token.
  Page baseline = page;
  baseline.lines.clear();
  for (const Line& line : page.lines) {
    if (std::none_of(line.tokens.begin(), line.tokens.end(),
                     [](const Token& t) { return t.recovery.has_value(); })) {
      baseline.lines.push_back(line);
    }
  }

  ScopesAndEvidence passes = arithmetic(page, evidence);
  const auto append = [&](std::vector<FinancialScope> scopes) {
    passes.scopes.insert(passes.scopes.end(), scopes.begin(), scopes.end());
  };
  append(narrative(page, evidence));
  append(typed_clauses(page, evidence));
  std::vector<Evidence> with_arithmetic = evidence;
  with_arithmetic.insert(with_arithmetic.end(), passes.extra.begin(), passes.extra.end());
  for (ScopesAndEvidence more : {tables(baseline, with_arithmetic), valuation(baseline)}) {
    append(std::move(more.scopes));
    passes.extra.insert(passes.extra.end(), more.extra.begin(), more.extra.end());
  }
  for (const Line& line : page.lines) recovery_scope(page, line, passes);

  // At most one extra record per span, none on a span of the given evidence;
  // a later record of a span takes the place of the first one.
  std::unordered_set<Span, SpanHash> known;
  for (const Evidence& e : evidence) known.insert(e.span());
  std::unordered_map<Span, std::size_t, SpanHash> position;
  ScopesAndEvidence out;
  out.scopes = std::move(passes.scopes);
  for (const Evidence& e : passes.extra) {
    if (known.contains(e.span())) continue;
    if (auto it = position.find(e.span()); it != position.end()) {
      out.extra[it->second] = e;
    } else {
      position.emplace(e.span(), out.extra.size());
      out.extra.push_back(e);
    }
  }
  return out;
}

}  // namespace quorvel::money
