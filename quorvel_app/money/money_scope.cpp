// The vocabulary and the line geometry that the money scope rules share,
// and the assembly of their scopes (financial_scopes).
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

std::u32string u32(std::string_view utf8) { return text::to_u32(utf8); }

// The words are folded here, once, so a lookup finds them only when its own key went through fold
// as well.
KeySet folded(std::initializer_list<const char*> words) {
  KeySet out;
  for (const char* w : words) out.insert(fold(u32(w)));
  return out;
}

}  // namespace

// ---------------------------------------------------------------- vocabulary

const std::string& NUM() {
  // A separator counts only with digits after it: "1.200,50" and "1 200" are one number each,
  // "12," gives "12", and "1..2" gives two numbers. Line breaks are no separators, so a number
  // stays on its line.
  static const std::string pattern = R"([0-9]+(?:(?:[ \t]*[.,][ \t]*|[ \t\u00a0]+)[0-9]+)*)";
  return pattern;
}

const std::string& MARK() { return CURRENCY_PATTERN(); }

const std::string& ATOM() {
  // Marker, number, marker and percent sign in that order, with only the number required: "€ 120",
  // "120 €", "120" and "24 %" are each one operand. Each marker pattern sits in a group of its own
  // so that an alternation inside it cannot split the operand.
  static const std::string pattern =
      "(?:(?:" + MARK() + R"()\s*)?)" + NUM() + R"((?:\s*(?:)" + MARK() + R"())?(?:\s*%)?)";
  return pattern;
}

const Regex& EXPRESSION() {
  // "3 x 400 € = 1.200 €" is three operands, the equals sign joining them like any other operator.
  // The look-arounds refuse a match that touches a letter, digit, slash, dot or comma, so it
  // cannot start or stop inside a longer number.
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
    // Works on a copy, so the additions below widen the money headers without turning them into
    // strong labels elsewhere.
    KeySet out = STRONG_LABELS();
    out.insert(WEAK_LABELS().begin(), WEAK_LABELS().end());
    const KeySet currencies = folded({"EUR", "€", "USD", "$", "ευρώ", "ευρω", "ποσό ευρώ"});
    out.insert(currencies.begin(), currencies.end());
    // A savings book's columns of what was drawn and what was paid in, beside
    // its balance.
    const KeySet movements = folded({"Ανάληψη", "Αναλήψεις", "Κατάθεση", "Καταθέσεις"});
    out.insert(movements.begin(), movements.end());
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
  // Anchored at the start: "grand total" and "subtotal" match, but a text with other words before
  // "total" does not.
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
  // Greek periods stand with and without accents because ignoring case does not make ί equal ι.
  // The pattern carries no word boundaries, so the place that compiles it has to set them.
  static const std::string pattern =
      R"((?:monthly|annually|yearly|per\s+(?:month|year)|μηνιαίως|ετησίως|μηνιαιως|ετησιως))";
  return pattern;
}

const KeySet& RELATION_WORDS() {
  // Holds every word of RELATION and FINANCIAL_SUBJECT, plus fillers such as "of" and "the". A
  // word added to either pattern belongs here too, or the set and the patterns no longer agree.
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
    // Any overlap with the half-open span counts, so a token that the span covers only in part is
    // tested too.
    if (t.start < end && t.end > start) tokens.push_back(&t);
  }
  // With no token beneath it there is no layout to test, which is acceptable only where the page
  // came from plain text.
  if (tokens.empty()) return page.provenance == "text";
  for (const Token* t : tokens) {
    const std::u32string_view own = span_text(page, t->start, t->end);
    // Refuses "120+30" read as one token. A signed "-150,00" passes, because it holds an operator
    // but one number only, and so does "1.200".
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
    // Boxes are left, top, right, bottom. With heights 10 and 12 the limit is 36: a gap of 36
    // passes, 37 fails. Overlapping neighbours give a negative gap and pass.
    const double gap = b[0] - a[2];
    if (gap > 3 * std::max(a[3] - a[1], b[3] - b[1])) return false;
  }
  return true;
}

bool contains(const LineBox& outer, const LineBox& inner) {
  const auto finite = [](const LineBox& b) {
    return std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); });
  };
  // The comparisons below would accept an infinite right or bottom edge of the outer box, so
  // finiteness has to be tested first.
  if (!finite(outer) || !finite(inner)) return false;
  // The strict comparisons on the inner box refuse zero width or height: within {0, 0, 100, 40},
  // {0, 5, 100, 40} holds and {20, 5, 20, 30} does not.
  return 0 <= outer[0] && outer[0] <= inner[0] && inner[0] < inner[2] && inner[2] <= outer[2] &&
         0 <= outer[1] && outer[1] <= inner[1] && inner[1] < inner[3] && inner[3] <= outer[3];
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
    // The first pass tests the front token itself, so its recovery is known to be present before a
    // later token is compared with it. One token without a recovery, or from another cell, rules
    // out the whole line.
    if (!t.recovery || !(*t.recovery == *line.tokens.front().recovery)) return;
  }
  const Span span{line.tokens.front().start, line.tokens.back().end};
  // The whole stretch from first to last token must parse as one amount; a cell with an amount and
  // further words gives nothing unless amount_value accepts it as a whole.
  const auto value = amount_value(span_text(page, span.first, span.second));
  if (!value) return;
  const CellRecovery& proof = *line.tokens.front().recovery;
  if (!contains(proof.region_box, proof.cell_box)) return;
  for (const Token& t : line.tokens) {
    if (!t.box || !contains(proof.cell_box, *t.box)) return;
  }
  // Needs one confidence per reading. With two or more of them, the minimum and maximum taken
  // below exist.
  if (proof.methods.size() < 2 || proof.confidences.size() != proof.methods.size()) return;
  // A confidence that is no finite number proves nothing.
  if (!std::all_of(proof.confidences.begin(), proof.confidences.end(),
                   [](double c) { return std::isfinite(c); })) {
    return;
  }
  const auto [least, greatest] =
      std::minmax_element(proof.confidences.begin(), proof.confidences.end());
  // Both limits are inclusive: {40, 80} passes, {39, 95} fails on the least and {45, 79} on the
  // greatest.
  if (*least < 40 || *greatest < 80) return;
  // The anchor covers the same span as the scope's only member. The scope stays weak although the
  // amount candidate added below is strong.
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
  // Only the lines are dropped; the copy keeps the page's other fields, so the token offsets of
  // the remaining lines still fit its text.
  baseline.lines.clear();
  for (const Line& line : page.lines) {
    if (std::none_of(line.tokens.begin(), line.tokens.end(),
                     [](const Token& t) { return t.recovery.has_value(); })) {
      baseline.lines.push_back(line);
    }
  }

  // Runs first because its extra evidence is handed to tables below, and its result collects what
  // the later passes find.
  ScopesAndEvidence passes = arithmetic(page, evidence);
  const auto append = [&](std::vector<FinancialScope> scopes) {
    passes.scopes.insert(passes.scopes.end(), scopes.begin(), scopes.end());
  };
  append(narrative(page, evidence));
  append(typed_clauses(page, evidence));
  // At this point the extras come from arithmetic alone, as narrative and typed_clauses return
  // only scopes. The caller's evidence is copied, not extended.
  std::vector<Evidence> with_arithmetic = evidence;
  with_arithmetic.insert(with_arithmetic.end(), passes.extra.begin(), passes.extra.end());
  // A braced list is evaluated left to right, so extras are appended in the order tables,
  // valuation, sections. That order decides which record of a span wins below.
  for (ScopesAndEvidence more : {tables(baseline, with_arithmetic), valuation(baseline), sections(baseline)}) {
    append(std::move(more.scopes));
    passes.extra.insert(passes.extra.end(), more.extra.begin(), more.extra.end());
  }
  // Uses the full page, since baseline has lost the very lines this pass looks for. Coming last,
  // its candidate replaces an earlier extra record of the same span.
  for (const Line& line : page.lines) recovery_scope(page, line, passes);

  // At most one extra record per span, none on a span of the given evidence;
  // a later record of a span takes the place of the first one.
  std::unordered_set<Span, SpanHash> known;
  for (const Evidence& e : evidence) known.insert(e.span());
  std::unordered_map<Span, std::size_t, SpanHash> position;
  ScopesAndEvidence out;
  out.scopes = std::move(passes.scopes);
  for (const Evidence& e : passes.extra) {
    // Given evidence wins over anything found here. Only the extra record is dropped; the scope
    // that names the span stays.
    if (known.contains(e.span())) continue;
    if (auto it = position.find(e.span()); it != position.end()) {
      // The replacement keeps the first record's place: extras A, B and then A2 on A's span come
      // out as A2, B.
      out.extra[it->second] = e;
    } else {
      position.emplace(e.span(), out.extra.size());
      out.extra.push_back(e);
    }
  }
  return out;
}

}  // namespace quorvel::money
