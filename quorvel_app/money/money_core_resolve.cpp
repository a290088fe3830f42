// The resolution of a money page: which amount candidates are money, with
// which evidence, confidence and boxes.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "base/text.h"
#include "detectors/privacy_layout_fields.h"
#include "lexicons/context_lexicon.h"
#include "money/money_core.h"
#include "money/money_scope.h"
#include "money/written_money.h"

namespace quorvel::money {

namespace {

struct BoxHash {
  std::size_t operator()(const LineBox& b) const {
    std::size_t seed = 0;
    for (double v : b)
      seed ^= std::hash<double>{}(v) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
  }
};

bool blank(std::u32string_view s) { return text::strip(s).empty(); }

bool among(const std::vector<Evidence>& list, const std::optional<Evidence>& e) {
  return e && std::find(list.begin(), list.end(), *e) != list.end();
}

double token_height(const LineBox& b) { return b[3] - b[1]; }

// The sign a money cell may carry before its figures.
bool signed_cell_lead(char32_t c) {
  return c == U'-' || c == U'+' || c == U'(' || c == U'\u2212' || c == U'\u2013' ||
         c == U'\u2014';
}

// Figures of one or two bare digits: across a line break or a column's gap
// (a tab) from a currency marker they are a row's number or count beside
// the marker of its row or of the row above or below, no amount the marker
// carries over.
bool row_number(std::u32string_view figures) {
  const std::u32string_view f = text::strip(figures);
  return !f.empty() && f.size() <= 2 &&
         std::all_of(f.begin(), f.end(), [](char32_t c) { return text::is_decimal(c); });
}

bool three_figures(std::u32string_view s) {
  return s.size() == 3 && std::all_of(s.begin(), s.end(), [](char32_t c) { return U'0' <= c && c <= U'9'; });
}

// The figures at [start, end) of line `i` are a line code of a form: three
// figures alone, on a line that opens with a code of three figures of its
// own ("313 Παρακρατηθείς φόρος 314"), under a heading of codes ("Κωδ.",
// "Κωδικός") on a line above. A form prints a code before its line's
// label and the code of the next column's field after it, so that once
// the amount between them is painted the next code stands where the
// amount stood.
bool line_code(const Page& page, std::size_t i, std::ptrdiff_t start, std::ptrdiff_t end) {
  const Line& line = page.lines[i];
  if (!three_figures(span_text(page, start, end))) return false;
  const std::u32string_view raw = line_text(page, line);
  std::size_t k = 0;
  while (k < raw.size() && text::is_space(raw[k])) ++k;
  const std::ptrdiff_t opening = line.start + static_cast<std::ptrdiff_t>(k);
  if (opening >= start || k + 3 >= raw.size() || !three_figures(raw.substr(k, 3)) ||
      !text::is_space(raw[k + 3])) {
    return false;
  }
  for (std::size_t j = 0; j < i; ++j) {
    for (const std::u32string& word : text::split(line_text(page, page.lines[j]))) {
      if (fold(word).starts_with(U"κωδ")) return true;
    }
  }
  return false;
}

// Two neighbouring tokens of one visual row stand more than four token
// heights apart. A token without a box tears nothing.
bool torn(const std::vector<const Token*>& tokens) {
  for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
    if (!tokens[k]->box || !tokens[k + 1]->box) continue;
    const LineBox& a = *tokens[k]->box;
    const LineBox& b = *tokens[k + 1]->box;
    const bool same_row = std::min(a[3], b[3]) > std::max(a[1], b[1]);
    if (same_row && b[0] - a[2] > 4 * std::max(token_height(a), token_height(b))) return true;
  }
  return false;
}

// The tokens of lines i to i + 2 that overlap [start, end), in line order.
std::vector<const Token*> covered(const Page& page, std::size_t i, std::ptrdiff_t start,
                                  std::ptrdiff_t end) {
  std::vector<const Token*> out;
  for (std::size_t j = i; j < page.lines.size() && j <= i + 2; ++j) {
    for (const Token& t : page.lines[j].tokens) {
      if (t.start < end && t.end > start) out.push_back(&t);
    }
  }
  return out;
}

// One box per line of the amount's tokens; none at all when a token has no
// box or, off plain-text pages, a visible character of the span lies in no
// token.
std::vector<LineBox> amount_boxes(const Page& page, std::size_t i, std::ptrdiff_t start,
                              std::ptrdiff_t end, const std::vector<const Token*>& spans) {
  std::vector<LineBox> boxes;
  for (std::size_t j = i; j < page.lines.size() && j <= i + 2; ++j) {
    std::vector<LineBox> line_boxes;
    for (const Token& t : page.lines[j].tokens) {
      if (!(t.start < end && t.end > start)) continue;
      if (!t.box) return {};
      line_boxes.push_back(*t.box);
    }
    if (!line_boxes.empty()) boxes.push_back(envelope(line_boxes));
  }
  if (page.provenance != "text") {
    for (std::ptrdiff_t k = start; k < end && k < static_cast<std::ptrdiff_t>(page.text.size());
         ++k) {
      if (text::is_space(page.text[k])) continue;
      const bool in_token = std::any_of(
          spans.begin(), spans.end(), [&](const Token* t) { return t->start <= k && k < t->end; });
      if (!in_token) return {};
    }
  }
  return boxes;
}

bool valid(const LineBox& b) {
  return std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); }) &&
         b[0] < b[2] && b[1] < b[3];
}

bool inside(const LineBox& a, const LineBox& b) {
  return a[0] <= b[0] && b[0] < b[2] && b[2] <= a[2] && a[1] <= b[1] && b[1] < b[3] && b[3] <= a[3];
}

bool intersects(const LineBox& a, const LineBox& b) {
  return std::max(a[0], b[0]) < std::min(a[2], b[2]) && std::max(a[1], b[1]) < std::min(a[3], b[3]);
}

std::int64_t band(double y) { return static_cast<std::int64_t>(std::floor(y / 32)); }

// Figures as an amount is printed: grouped by thousands (or not) with two
// decimals ("1.811,96", "980,26", "2,243.76"). No count, day, code or date
// reads so.
const Regex& printed_amount() {
  static const Regex re(
      R"((?:[0-9]{1,3}(?:\.[0-9]{3})+|[0-9]{1,7}),[0-9]{2}|(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]{1,7})\.[0-9]{2})");
  return re;
}

// A dotted leader or a colon that closes a label before its value.
const Regex& label_close() {
  static const Regex re(UR"((?:[ \t]*(?:[.\x{2026}\x{b7}_]{3,}|\x{2026}+)[ \t]*|[ \t]*:[ \t]*)$)");
  return re;
}

// Where the label begins in `named` that ends it whole after one or two
// words of letters alone, which say which or how often ("Εγκεκριμένο
// μηνιαίο επίδομα"); none when no such label ends it, when a word before it
// names a figure of another kind ("Ποσοστό", "Κωδικός", "Αριθμός") or when
// a label already opens it.
std::optional<std::size_t> qualified_label_start(std::u32string_view named) {
  static const Regex other_figure(
      R"(^(?:ποσοστ\w*|κωδ\w*|αριθ\w*|αρ|ημερομην\w*|ποσοτητ\w*|μοναδ\w*|τεμαχ\w*)$)");
  std::vector<std::pair<std::size_t, std::size_t>> words;  // [start, end) of each word
  for (std::size_t k = 0; k < named.size();) {
    while (k < named.size() && text::is_space(named[k])) ++k;
    const std::size_t begin = k;
    while (k < named.size() && !text::is_space(named[k])) ++k;
    if (k > begin) words.emplace_back(begin, k);
  }
  for (std::size_t q = 1; q <= 2 && q < words.size(); ++q) {
    bool qualifiers = true;
    for (std::size_t k = 0; k < q && qualifiers; ++k) {
      const std::u32string_view w = named.substr(words[k].first, words[k].second - words[k].first);
      qualifiers = std::all_of(w.begin(), w.end(), [](char32_t c) { return text::is_alpha(c); }) &&
                   !other_figure.fullmatch(fold(w));
    }
    if (!qualifiers) return std::nullopt;
    const std::u32string_view tail = named.substr(words[q].first);
    const std::optional<LabelHit> hit = label(tail);
    if (hit && static_cast<std::size_t>(hit->end) >= text::strip(tail).size()) return words[q].first;
  }
  return std::nullopt;
}

// The money label that names the amount at [start, end) of `line` from the
// field before it: the label opens that field, at a tab stop however far
// ("Σύνολο αποδοχών      +3.224,02", "ΠΛΗΡΩΤΕΟ ΠΟΣΟ      2.243,76"), or
// opens the amount's own field and a dotted leader or a colon leads to the
// figures ("Υπόλοιπο έναρξης ........ 1.811,96"). The label may be followed
// by up to three words of letters that say what it counts; the figures read
// as a printed amount, with at most a sign before them and a sign or a
// currency marker after them in their field.
std::optional<Evidence> leading_label(const Page& page, const Line& line, std::ptrdiff_t start,
                                      std::ptrdiff_t end) {
  // On a page OCR read, figures that the engine split at a separator
  // ("3.741 ,72") read as they were printed.
  static const Regex split_at_separator(R"([ \t]*([.,])[ \t]*)");
  const std::u32string_view figures = span_text(page, start, end);
  if (!printed_amount().fullmatch(read_by_ocr(page) ? split_at_separator.sub(figures, U"\\1")
                                                    : std::u32string(figures))) {
    return std::nullopt;
  }
  const std::vector<Span> fields = line_fields(line);
  std::size_t f = 0;
  while (f < fields.size() && !(fields[f].first <= start && start < fields[f].second)) ++f;
  if (f == fields.size() || end > fields[f].second) return std::nullopt;
  std::u32string after(text::strip(span_text(page, end, fields[f].second)));
  // On a page OCR read, the rule that closes the figures' cell read as a
  // bar or a bracket glued to them ("350,00]") is no part of the field.
  if (read_by_ocr(page)) after = std::u32string(text::strip(after, U"|]![\u00a6"));
  // So is a "€" OCR read in letters a blank away from the figures ("ει").
  const bool euro_in_letters = read_by_ocr(page) && end < fields[f].second &&
                               text::is_space(page.text[static_cast<std::size_t>(end)]) &&
                               euro_read_as_letters(after);
  if (!after.empty() && after != U"-" && after != U"\u2212" && !CURRENCY().fullmatch(after) &&
      !euro_in_letters) {
    return std::nullopt;
  }
  std::u32string_view before = span_text(page, fields[f].first, start);
  while (!before.empty() && (text::is_space(before.back()) || signed_cell_lead(before.back()))) {
    before.remove_suffix(1);
  }
  std::ptrdiff_t label_start = fields[f].first;
  std::u32string_view named = before;
  if (before.empty()) {
    if (f == 0) return std::nullopt;
    label_start = fields[f - 1].first;
    named = span_text(page, fields[f - 1].first, fields[f - 1].second);
    if (const auto close = label_close().search(named)) named = named.substr(0, close->start());
  } else {
    const auto close = label_close().search(before);
    if (!close) return std::nullopt;
    named = before.substr(0, close->start());
  }
  std::optional<LabelHit> hit = label(named);
  if (!hit) {
    // A label that ends the field after one or two words of letters that
    // qualify it ("Εγκεκριμένο μηνιαίο επίδομα", "Συνολικό ετήσιο
    // επίδομα"), none of them naming a figure of another kind.
    const std::optional<std::size_t> from = qualified_label_start(named);
    if (!from) return std::nullopt;
    label_start += static_cast<std::ptrdiff_t>(*from);
    named = named.substr(*from);
    hit = label(named);
    if (!hit) return std::nullopt;
  }
  const std::size_t at = std::min(static_cast<std::size_t>(hit->end), named.size());
  const std::vector<std::u32string> rest = text::split(named.substr(at));
  if (rest.size() > 3) return std::nullopt;
  for (const std::u32string& word : rest) {
    if (!std::all_of(word.begin(), word.end(),
                     [](char32_t c) { return text::is_alpha(c) || c == U'.' || c == U'/'; })) {
      return std::nullopt;
    }
  }
  // A weak label narrowed by the words that say what it sums ("Σύνολο
  // αποδοχών", "Υπόλοιπο έναρξης") names an amount as surely as a strong one.
  const std::string strength = rest.empty() ? hit->strength : "strong";
  return Evidence{"FINANCIAL_LABEL", label_start, label_start + static_cast<std::ptrdiff_t>(at),
                  strength, "field_label", {}};
}

// The figures at [start, end) of `line` read as a printed amount with cents,
// a sign right before them that opens their field, and nothing after them
// but a currency marker; that field ends the line, and the field right
// before it opens with a word of letters (the row's name, whatever it says;
// on a scan a block at the left may share the line). A field of figures
// between the two ("Υπερωρίες  12  -96,40") is another column's, which the
// figures' own column must then vouch for.
bool signed_alone_at_row_end(const Page& page, const Line& line, std::ptrdiff_t start,
                             std::ptrdiff_t end) {
  if (start <= line.start || end > line.end) return false;
  const char32_t sign = page.text[static_cast<std::size_t>(start - 1)];
  if (sign != U'-' && sign != U'+' && sign != U'\u2212') return false;
  if (!printed_amount().fullmatch(span_text(page, start, end))) return false;
  const std::vector<Span> fields = line_fields(line);
  if (fields.size() < 2 || fields.back().first != start - 1) return false;
  const std::u32string_view after = text::strip(span_text(page, end, fields.back().second));
  if (!after.empty() && !CURRENCY().fullmatch(after)) return false;
  const Span& name = fields[fields.size() - 2];
  const std::u32string_view before = text::strip(span_text(page, name.first, name.second));
  return !before.empty() && text::is_alpha(before.front());
}

// The label of an instalment that opens a row of a payment plan, folded:
// its number and the word ("1η δόση", "3n δόση" as OCR reads the eta, "Β'
// δόση", "Τελευταία δόση", "Δόση 2", "Δόση 2/3"), the amount of each
// ("Ποσό δόσης", "Ποσό κάθε δόσης") or their count before it ("Δόσεις: 3
// x", "3 δόσεις των"). "Δόση" alone heads a column of instalment numbers as
// often as their amounts: it names none.
const Regex& instalment_label() {
  // The mark after a letter that writes a number ("Β'"): an apostrophe, a
  // right single quotation mark, the Greek numeral sign, a modifier prime.
  static const std::u32string numeral = U"[α-θ]\\s?['`\u2019\u0374\u02b9\u0384]";
  static const std::u32string ordinal =
      U"(?:[0-9]{1,2}\\s?(?:η|ησ|n|h)?\\.?|" + numeral +
      U"|πρωτη|δευτερη|τριτη|τεταρτη|πεμπτη|εκτη|εβδομη|ογδοη|ενατη|δεκατη|τελευταια"
      U"|[0-9]{1,2}(?:st|nd|rd|th)|first|second|third|final|last)";
  static const std::u32string word = U"(?:δοση|instal{1,2}ment)";
  static const Regex re(
      U"^(?:" + ordinal + U"\\s+(?:μηνιαια\\s+)?" + word +
      U"|" + word + U"\\s+(?:[0-9]{1,2}(?:\\s?(?:η|ησ|n))?|[0-9]{1,2}\\s?/\\s?[0-9]{1,2}|" + numeral + U")" +
      U"|(?:ποσο|υψοσ)\\s+(?:(?:καθε|μηνιαιασ|τησ)\\s+)?δοσησ|instal{1,2}ment\\s+amount"
      U"|(?:δοσεισ|instal{1,2}ments)\\s*:?\\s*[0-9]{1,2}\\s*[x×χ]"
      U"|[0-9]{1,2}\\s+(?:μηνιαιεσ\\s+)?(?:δοσεισ\\s+(?:των|απο|x|×|χ)|instal{1,2}ments\\s+of))$");
  return re;
}

// The instalment label that names the amount at [start, end) of `line`: the
// row opens with it, and nothing but due dates stands between it and the
// figures or after them, a currency marker and, on a page OCR read, the
// rule of the figures' cell aside. The figures read as a printed amount, so
// no instalment's number, count or code is one.
std::optional<Evidence> instalment_row_label(const Page& page, const Line& line,
                                             std::ptrdiff_t start, std::ptrdiff_t end) {
  if (start < line.start || end > line.end) return std::nullopt;
  if (!printed_amount().fullmatch(span_text(page, start, end))) return std::nullopt;
  static const std::string date = R"((?:[έε]ως\s+)?[0-9]{1,2}[/.\-][0-9]{1,2}[/.\-][0-9]{2,4})";
  static const Regex dates_before(R"((?:[\s:\-–|]+)" + date + R"()*[\s:\-–|]*$)", kIgnoreCase);
  static const Regex after_figures(
      R"(^\s*(?:€|EUR|ευρ[ωώ])?(?:[\s:\-–|]+)" + date + R"()*[\s|\]!]*$)", kIgnoreCase);
  const std::u32string_view after = span_text(page, end, line.end);
  if (!after_figures.match(after)) return std::nullopt;
  // A cell's rule read as a bar or a bracket closes the figures on a scan
  // alone.
  if (!read_by_ocr(page) && after.find_first_of(U"|]!") != std::u32string_view::npos) {
    return std::nullopt;
  }
  const std::u32string_view before = span_text(page, line.start, start);
  const auto leading = dates_before.search(before);
  const std::u32string_view named = leading ? before.substr(0, leading->start()) : before;
  const std::u32string_view stripped = text::strip(named);
  if (stripped.empty() || !instalment_label().fullmatch(fold(stripped))) return std::nullopt;
  const std::ptrdiff_t at =
      line.start + static_cast<std::ptrdiff_t>(stripped.data() - before.data());
  return Evidence{"FINANCIAL_LABEL", at, at + static_cast<std::ptrdiff_t>(stripped.size()),
                  "strong", "instalment_label", {}};
}

// Review resolutions for ink that OCR left untranscribed in measured cells
// of a known money column.
void visual_resolutions(const Page& page, const std::vector<FinancialScope>& scopes,
                        std::vector<Resolution>& result) {
  std::vector<const Token*> physical;
  for (const Line& line : page.lines) {
    for (const Token& t : line.tokens) {
      if (t.box) physical.push_back(&t);
    }
  }
  std::stable_sort(physical.begin(), physical.end(),
                   [](const Token* a, const Token* b) { return a->start < b->start; });
  std::vector<std::ptrdiff_t> starts;
  for (const Token* t : physical) starts.push_back(t->start);
  const auto span_boxes = [&](std::ptrdiff_t a, std::ptrdiff_t b) {
    const auto first = std::lower_bound(starts.begin(), starts.end(), a) - starts.begin();
    const std::ptrdiff_t lo = std::max<std::ptrdiff_t>(first - 1, 0);
    const std::ptrdiff_t hi = std::lower_bound(starts.begin(), starts.end(), b) - starts.begin();
    std::vector<LineBox> boxes;
    for (std::ptrdiff_t k = lo; k < hi; ++k) {
      if (physical[k]->end > a) boxes.push_back(*physical[k]->box);
    }
    return boxes;
  };

  // Keyed by the exact envelope: a NaN key is never found.
  std::unordered_map<LineBox, std::vector<LineBox>, BoxHash> anchors;
  for (const FinancialScope& scope : scopes) {
    if (scope.kind != "financial_column" && scope.kind != "financial_column_valuation") continue;
    const std::vector<LineBox> anchor_boxes = span_boxes(scope.anchor.start, scope.anchor.end);
    if (anchor_boxes.empty()) continue;
    auto& members = anchors[envelope(anchor_boxes)];
    for (const Span& m : scope.members) {
      const std::vector<LineBox> boxes = span_boxes(m.first, m.second);
      if (!boxes.empty()) members.push_back(envelope(boxes));
    }
  }

  std::map<std::int64_t, std::vector<const Token*>> buckets;
  for (const Token* t : physical) {
    const LineBox& b = *t->box;
    // A token without a finite vertical extent lies in no band.
    if (!std::isfinite(b[1]) || !std::isfinite(b[3])) continue;
    for (std::int64_t k = band(b[1]); k <= band(b[3]); ++k) buckets[k].push_back(t);
  }

  static const std::set<std::string> classes = {"B", "C", "D", "E"};
  for (const VisualCellEvidence& cell : page.visual_cells) {
    const CellRecovery& proof = cell.recovery;
    if (!classes.contains(cell.reading_class) || cell.boxes.empty()) continue;
    const auto column = anchors.find(proof.anchor_box);
    if (column == anchors.end()) continue;
    if (!valid(proof.region_box) || !valid(proof.cell_box) ||
        !std::all_of(cell.boxes.begin(), cell.boxes.end(), valid)) {
      continue;
    }
    if (!inside(proof.region_box, proof.cell_box)) continue;
    if (!std::all_of(cell.boxes.begin(), cell.boxes.end(),
                     [&](const LineBox& b) { return inside(proof.cell_box, b); })) {
      continue;
    }
    const LineBox ink = envelope(cell.boxes);
    std::set<LineBox> supporting;
    for (const LineBox& m : column->second) {
      if (std::abs(m[2] - ink[2]) <= 1.5 * (m[3] - m[1]) && proof.region_box[1] <= m[1] &&
          m[3] <= proof.region_box[3]) {
        supporting.insert(m);
      }
    }
    if (supporting.size() < 3) continue;
    bool read = false;
    for (std::int64_t k = band(ink[1]); k <= band(ink[3]) && !read; ++k) {
      const auto it = buckets.find(k);
      if (it == buckets.end()) continue;
      for (const Token* t : it->second) {
        read = read || std::any_of(cell.boxes.begin(), cell.boxes.end(),
                                   [&](const LineBox& b) { return intersects(b, *t->box); });
      }
    }
    if (read) continue;
    const bool resolved = std::any_of(result.begin(), result.end(), [&](const Resolution& r) {
      return std::any_of(r.boxes.begin(), r.boxes.end(),
                         [&](const LineBox& b) { return intersects(ink, b); });
    });
    if (resolved) continue;
    result.push_back(
        Resolution{std::nullopt,
                   std::nullopt,
                   {Evidence{"FINANCIAL_SCOPE", -1, -1, "strong", "financial_column_visual", proof},
                    Evidence{"UNTRANSCRIBED_INK", -1, -1, "weak", cell.reading_class, cell}},
                   "REVIEW",
                   cell.boxes});
  }
}

}  // namespace

std::vector<Resolution> resolve(const Page& page, bool include_written) {
  static const Regex glued(R"([\w/.,+\-]$)");
  static const Regex phone_run(R"((?:\+?[0-9][0-9 ()-]*[0-9])[ \t]+$)");
  static const Regex unit(R"(\s*(?:%|mm\b|m2\b|m²|cm\b|kg\b))", kIgnoreCase);
  // A letter or a figure: an underscore that OCR reads off a shaded row's
  // rule ("_€") is no part of a word.
  static const Regex word_char(R"([\p{L}\p{N}])");

  std::vector<Evidence> all_evidence = gather(page);
  auto [scopes, extras] = financial_scopes(page, all_evidence);
  all_evidence.insert(all_evidence.end(), extras.begin(), extras.end());
  std::unordered_map<Span, std::vector<Evidence>, SpanHash> scope_index;
  for (const FinancialScope& scope : scopes) {
    for (const Span& m : scope.members) {
      auto& entries = scope_index[m];
      entries.push_back(scope.anchor);
      entries.push_back(
          Evidence{"FINANCIAL_SCOPE", m.first, m.second, scope.strength, scope.kind, {}});
    }
  }
  // A page without lines has no line to resolve an amount on.
  if (page.lines.empty()) return {};

  const std::size_t n = page.lines.size();
  std::vector<std::vector<Evidence>> by_line(n);
  std::stable_sort(all_evidence.begin(), all_evidence.end(),
                   [](const Evidence& a, const Evidence& b) { return a.start < b.start; });
  std::size_t cursor = 0;
  for (const Evidence& e : all_evidence) {
    while (cursor + 1 < n && e.start >= page.lines[cursor + 1].start) ++cursor;
    by_line[cursor].push_back(e);
  }

  std::unordered_map<Span, Resolution, SpanHash> resolved;
  std::unordered_set<Span, SpanHash> assigned_currencies;
  for (std::size_t i = 0; i < n; ++i) {
    const Line& line = page.lines[i];
    const std::u32string_view raw = line_text(page, line);
    std::optional<Evidence> line_label;
    for (const Evidence& e : by_line[i]) {
      if (e.kind == "FINANCIAL_LABEL") {
        line_label = e;
        break;
      }
    }
    if (!line_label && conflict(raw)) continue;
    if (i > 0 && !line_label && adjacent(page, page.lines[i - 1], line)) {
      const std::u32string_view above = line_text(page, page.lines[i - 1]);
      const auto previous = strong_label_prefix(above);
      if (previous && !label(above) &&
          blank(above.substr(std::min(previous->value_start, above.size()))))
        continue;
    }
    std::vector<Evidence> local = by_line[i];
    for (std::size_t j = i + 1; j < n && j <= i + 2; ++j) {
      const std::u32string_view next_raw = line_text(page, page.lines[j]);
      if (!adjacent(page, page.lines[j - 1], page.lines[j]) || label(next_raw) ||
          conflict(next_raw)) {
        break;
      }
      local.insert(local.end(), by_line[j].begin(), by_line[j].end());
    }
    std::vector<Evidence> candidates;
    std::vector<Evidence> currencies;
    for (const Evidence& e : local) {
      if (e.kind == "AMOUNT_CANDIDATE" || e.kind == "WRITTEN_AMOUNT") candidates.push_back(e);
      if (e.kind == "CURRENCY_MARKER") currencies.push_back(e);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Evidence& a, const Evidence& b) {
                       return a.start != b.start ? a.start < b.start : a.end > b.end;
                     });

    for (const Evidence& candidate : candidates) {
      if (candidate.kind == "WRITTEN_AMOUNT") continue;
      std::ptrdiff_t start = candidate.start;
      std::ptrdiff_t end = candidate.end;
      const auto hit = scope_index.find(candidate.span());
      const std::vector<Evidence> scoped =
          hit == scope_index.end() ? std::vector<Evidence>{} : hit->second;
      std::vector<Evidence> support = scoped;

      for (const Evidence& currency : currencies) {
        if (assigned_currencies.contains(currency.span())) continue;
        const bool in_header = std::any_of(scoped.begin(), scoped.end(), [&](const Evidence& s) {
          return s.kind == "FINANCIAL_HEADER" && s.start <= currency.start && currency.end <= s.end;
        });
        if (in_header) continue;
        const bool after = currency.start >= end;
        if (!after && currency.end > start) continue;
        // An empty marker, set where figures end that carry their column's
        // sign, supports those figures alone.
        if (currency.start == currency.end && currency.start != end) continue;
        const std::u32string_view gap =
            after ? span_text(page, end, currency.start) : span_text(page, currency.end, start);
        if (blank(gap) && gap.size() <= 12 && gap.find_first_of(U"\n\t") != std::u32string_view::npos &&
            row_number(span_text(page, candidate.start, candidate.end))) {
          continue;
        }
        if (blank(gap) && gap.size() <= 12) {
          support.push_back(currency);
          // A marker at a farther tab stop supports the figures and stays
          // out of their span, which would tear across the blank between.
          const std::ptrdiff_t joined_start = std::min(start, currency.start);
          const std::ptrdiff_t joined_end = std::max(end, currency.end);
          if (!torn(covered(page, i, joined_start, joined_end))) {
            start = joined_start;
            end = joined_end;
          }
          break;
        }
        const bool bracketed = after && text::strip(gap) == U")" && candidate.start > 0 &&
                               page.text[candidate.start - 1] == U'(';
        if (bracketed) {
          const std::u32string_view own = span_text(page, candidate.start, candidate.end);
          const auto digits =
              std::count_if(own.begin(), own.end(), [](char32_t c) { return text::is_decimal(c); });
          if (digits < 2) continue;
          start = candidate.start - 1;
          end = currency.end;
          support.push_back(currency);
          break;
        }
      }

      if (line_label && start >= line_label->end) {
        const std::u32string_view tail = span_text(page, line_label->end, start);
        std::u32string_view finish;
        if (end <= line.end) {
          finish = span_text(page, end, line.end);
        } else if (i + 1 < n && end <= page.lines[i + 1].end) {
          finish = span_text(page, end, page.lines[i + 1].end);
        }
        if (blank(tail) && blank(finish)) support.push_back(*line_label);
      }

      // A label that opens the field before the figures, however far, or
      // that a dotted leader joins to them.
      const std::optional<Evidence> lead = leading_label(page, line, candidate.start, candidate.end);
      const bool labelled_field = lead.has_value();
      if (lead && !among(support, line_label)) support.push_back(*lead);
      // The instalment that opens the row, however far, with the due dates
      // between.
      const std::optional<Evidence> instalment =
          lead ? std::nullopt : instalment_row_label(page, line, candidate.start, candidate.end);
      if (instalment) support.push_back(*instalment);
      // A signed amount with cents alone in the last field of its row, a
      // column's gap after the row's words ("Πληρωμές / πιστώσεις
      // -612,40", "Έκπτωση συμβολαίου 15%    -3,06"): a summary's or a
      // charges table's row as a report generator sets it, whatever words
      // name it. A weak label among them ("Προηγούμενο υπόλοιπο") makes it
      // no less sure.
      const bool strong_support = std::any_of(support.begin(), support.end(),
                                              [](const Evidence& e) { return e.strength == "strong"; });
      const bool signed_row_end =
          !strong_support && signed_alone_at_row_end(page, line, start, end);
      if (signed_row_end) {
        support.push_back(Evidence{"FINANCIAL_SCOPE", start, end, "strong", "signed_row_end", {}});
      }

      // Rejections.
      if (support.empty()) continue;
      // A currency marker or a money column makes the figures an amount
      // whatever stands around them.
      const bool marked = std::any_of(support.begin(), support.end(), [](const Evidence& e) {
        return e.kind == "CURRENCY_MARKER" ||
               (e.kind == "FINANCIAL_SCOPE" && e.semantic.starts_with("financial_column"));
      });
      if (!marked && line_code(page, i, candidate.start, candidate.end)) continue;
      const auto any_support = [&](auto pred) {
        return std::any_of(support.begin(), support.end(), pred);
      };
      if (candidate.strength == "weak" &&
          !any_support([](const Evidence& e) { return e.strength == "strong"; })) {
        continue;
      }
      const auto scope_of = [&](std::u32string_view prefix) {
        return std::any_of(scoped.begin(), scoped.end(), [&](const Evidence& e) {
          return e.kind == "FINANCIAL_SCOPE" && text::to_u32(e.semantic).starts_with(prefix);
        });
      };
      const bool arithmetic_scope = scope_of(U"arithmetic");
      const bool financial_cell = scope_of(U"financial_column");
      const bool prefix_currency = any_support([&](const Evidence& e) {
        return e.kind == "CURRENCY_MARKER" && e.start == start && e.end <= candidate.start;
      });
      // A sign before the figures of a money cell is the amount's own.
      // On a line OCR read, so is a sign that opens its field before
      // figures and their currency marker ("Υπερωρίες  12  -96,40 €"): a
      // signed amount as a report generator sets it.
      const bool marked_after = any_support([&](const Evidence& e) {
        return e.kind == "CURRENCY_MARKER" && e.start >= candidate.end;
      });
      const bool signed_field = read_by_ocr(page) && marked_after && start > line.start &&
                                (page.text[start - 1] == U'-' || page.text[start - 1] == U'+' ||
                                 page.text[start - 1] == U'\u2212') &&
                                (start - 1 == line.start || field_start(line, start - 1) == start - 1 ||
                                 text::is_space(page.text[start - 2]));
      const bool signed_cell = (financial_cell || signed_field || labelled_field || signed_row_end) &&
                               start > line.start && signed_cell_lead(page.text[start - 1]);
      // On a line OCR read, the underscores that a shaded row's rule
      // leaves glued before a currency marker ("_€ 3.960,00") are no word
      // the marker goes on: what stands before them is judged.
      std::ptrdiff_t glued_at = start;
      if (prefix_currency && read_by_ocr(page)) {
        while (glued_at > line.start && page.text[glued_at - 1] == U'_') --glued_at;
      }
      if (!arithmetic_scope && !signed_cell &&
          glued.search(span_text(page, std::max(line.start, glued_at - 1), glued_at))) {
        continue;
      }
      // A figure of another field (a column's gap away) hides nothing.
      const std::ptrdiff_t field = start < line.end ? field_start(line, start) : line.start;
      // A due date before an instalment's figures is no number they go on.
      if (!arithmetic_scope && !financial_cell && !prefix_currency && !instalment &&
          phone_run.search(span_text(page, field, start))) {
        continue;
      }
      if (unit.match(span_text(page, end, line.end))) continue;
      for (const Evidence& w : candidates) {
        if (w.kind == "WRITTEN_AMOUNT" && w.end <= start) {
          const std::u32string_view between = text::strip(span_text(page, w.end, start));
          if (between.empty() || between == U"(") {
            start = w.start;
            support.push_back(w);
            break;
          }
        }
      }
      if (start >= line.end && !among(support, line_label)) continue;
      if (start < line.start) continue;
      const std::vector<const Token*> spans = covered(page, i, start, end);

      // Geometry, evidence and confidence.
      if (torn(spans)) continue;
      // A label torn from the amount on its row (at a far tab stop) lends it
      // nothing; the amount keeps its other support.
      if (among(support, line_label) && !line.tokens.empty() &&
          torn(covered(page, i, line_label->start, end))) {
        support.erase(std::remove(support.begin(), support.end(), *line_label), support.end());
        // The label that opens the field before the figures holds at any
        // distance.
        if (lead && !among(support, lead)) support.push_back(*lead);
        if (support.empty()) continue;
      }
      const std::vector<LineBox> boxes = amount_boxes(page, i, start, end, spans);
      std::vector<Evidence> evidence = {candidate};
      evidence.insert(evidence.end(), support.begin(), support.end());
      // Figures whose decimal comma OCR lost, read beside a currency
      // marker, are repaired figures as sure as the amount with its comma.
      const bool lost_comma =
          candidate.strength == "strong" && read_by_ocr(page) &&
          LOST_COMMA().fullmatch(span_text(page, candidate.start, candidate.end)).has_value();
      evidence.push_back(Evidence{
          candidate.strength == "weak" || lost_comma ? "GRAMMAR_REPAIRED" : "GRAMMAR_VALID",
          candidate.start,
          candidate.end,
          "strong",
          lost_comma ? "ocr_lost_comma" : "",
          {}});
      evidence.push_back(Evidence{"LAYOUT", start, end, "strong", page.provenance, {}});
      std::string confidence = any_support([](const Evidence& e) {
        return (e.kind == "FINANCIAL_LABEL" || e.kind == "CURRENCY_MARKER" ||
                e.kind == "FINANCIAL_SCOPE") &&
               e.strength == "strong";
      })
                                   ? "HIGH"
                                   : "REVIEW";
      if (candidate.strength == "weak" || any_support([](const Evidence& e) {
            return e.kind == "CURRENCY_MARKER" && e.strength == "weak";
          })) {
        confidence = "REVIEW";
        // On a line OCR read, a "€" read as a letter after figures with
        // cents, on a line that a money label opens before them
        // ("Υπόλοιπο προς πληρωμή 1.922,12 ε"), or in the figures' own
        // field, a word space after them as a currency format prints its
        // sign, with a label that opens the field before theirs ("Τελικό
        // υπόλοιπο    2.245,51 ει"), is two signs of one amount that agree.
        // A lone letter at a tab stop of its own is no such sign.
        const auto value = amount_value(span_text(page, candidate.start, candidate.end));
        const bool shape_marker_only =
            any_support([](const Evidence& e) {
              return e.kind == "CURRENCY_MARKER" && e.semantic == "ocr_currency_shape";
            }) &&
            !any_support([](const Evidence& e) {
              return e.kind == "CURRENCY_MARKER" && e.semantic != "ocr_currency_shape";
            });
        const bool shape_in_field = any_support([&](const Evidence& e) {
          return e.kind == "CURRENCY_MARKER" && e.semantic == "ocr_currency_shape" &&
                 e.start >= candidate.end && e.start < line.end &&
                 field_start(line, e.start) == field_start(line, candidate.start);
        });
        const bool label_before = (line_label && line_label->end <= candidate.start) ||
                                  (labelled_field && among(support, lead) && shape_in_field);
        if (read_by_ocr(page) && candidate.strength == "strong" && shape_marker_only && label_before &&
            value && value->scale() == 2) {
          confidence = "HIGH";
        }
        // On a line OCR read, figures split at their separator alone ("3.741
        // ,72") that a strong label before their field names, no marker's
        // shape among the support, are the printed amount as surely as
        // figures read whole.
        const bool shape_marker = any_support([](const Evidence& e) {
          return e.kind == "CURRENCY_MARKER" && e.strength == "weak";
        });
        if (read_by_ocr(page) && candidate.strength == "weak" && !shape_marker && lead &&
            among(support, lead) && lead->strength == "strong") {
          confidence = "HIGH";
        }
      }
      if (page.provenance == "ocr") {
        const bool partial = std::any_of(spans.begin(), spans.end(), [&](const Token* t) {
          std::u32string rest(span_text(page, t->start, std::min(start, t->end)));
          const std::u32string_view after = span_text(page, std::max(end, t->start), t->end);
          // A "€" read as a letter glued to the figures ("-45,30ε") is the
          // amount's marker, no other word's part.
          const bool glued_euro = after.size() == 1 && end > t->start && end == t->end - 1 &&
                                  text::is_digit(page.text[end - 1]) &&
                                  (after == U"ε" || after == U"e" || after == U"C");
          if (!glued_euro) rest += after;
          return word_char.search(rest).has_value();
        });
        if (partial) {
          evidence.push_back(Evidence{"OCR_TOKEN_GROUP", start, end, "weak", "partial_token", {}});
          confidence = "REVIEW";
        }
      }
      resolved.insert_or_assign(Span{start, end},
                                Resolution{start, end, std::move(evidence), confidence, boxes});
      for (const Evidence& e : support) {
        if (e.kind == "CURRENCY_MARKER" && e.start < e.end) {
          assigned_currencies.insert(e.span());
        }
      }
    }
  }

  std::vector<Resolution> ordered;
  for (auto& [span, r] : resolved) ordered.push_back(std::move(r));
  std::sort(ordered.begin(), ordered.end(), [](const Resolution& a, const Resolution& b) {
    return *a.start != *b.start ? *a.start < *b.start : *a.end > *b.end;
  });
  std::vector<Resolution> result;
  std::ptrdiff_t covered_end = -1;
  for (Resolution& r : ordered) {
    if (*r.end > covered_end) {
      covered_end = *r.end;
      result.push_back(std::move(r));
    }
  }
  if (include_written) result = with_written(page, result);
  if (!page.visual_cells.empty()) visual_resolutions(page, scopes, result);
  return result;
}

std::vector<LineBox> written_row_parts(const std::vector<LineBox>& boxes) {
  std::vector<std::optional<CellGeometry>> cells(boxes.begin(), boxes.end());
  std::vector<LineBox> out;
  for (const auto& [box, members] : visual_cells(cells)) out.push_back(box);
  return out;
}

std::vector<Resolution> with_written(const Page& page, const std::vector<Resolution>& result) {
  std::vector<Resolution> written = resolutions(page);
  std::unordered_map<Span, const Resolution*, SpanHash> compounds;
  for (const Resolution& r : result) {
    const bool worded = std::any_of(r.evidence.begin(), r.evidence.end(),
                                    [](const Evidence& e) { return e.kind == "WRITTEN_AMOUNT"; });
    if (!r.boxes.empty() && worded) compounds.insert_or_assign(Span{*r.start, *r.end}, &r);
  }
  for (Resolution& w : written) {
    const auto hit = compounds.find(Span{*w.start, *w.end});
    if (hit != compounds.end() && hit->second->boxes == written_row_parts(w.boxes)) {
      w.boxes = hit->second->boxes;
    }
  }
  std::vector<Resolution> merged;
  for (const Resolution& r : result) {
    const bool inside = std::any_of(written.begin(), written.end(), [&](const Resolution& w) {
      return *w.start <= *r.start && *r.end <= *w.end;
    });
    if (!inside) merged.push_back(r);
  }
  merged.insert(merged.end(), std::make_move_iterator(written.begin()),
                std::make_move_iterator(written.end()));
  std::stable_sort(merged.begin(), merged.end(), [](const Resolution& a, const Resolution& b) {
    return std::pair{*a.start, *a.end} < std::pair{*b.start, *b.end};
  });
  return merged;
}

}  // namespace quorvel::money
