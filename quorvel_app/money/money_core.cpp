// The money page model, vocabulary, folding, amount values, line services,
// labels and evidence gathering.
#include "money/money_core.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <set>

#include "base/errors.h"
#include "base/lru_cache.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/greek_cardinals.h"

namespace quorvel::money {

namespace {

void mix(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

constexpr std::int64_t kPow10[] = {1, 10, 100};

std::u32string u32(std::string_view utf8) { return text::to_u32(utf8); }

}  // namespace

// ---------------------------------------------------------------- Decimal

Decimal::Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {
  if (scale < 0 || scale > 2) throw ValueError("Decimal scale must be 0, 1 or 2");
}

std::int64_t Decimal::hundredths() const { return units_ * kPow10[2 - scale_]; }

bool Decimal::is_integral() const { return units_ % kPow10[scale_] == 0; }

Decimal Decimal::operator+(const Decimal& other) const {
  const int scale = std::max(scale_, other.scale_);
  return Decimal(units_ * kPow10[scale - scale_] + other.units_ * kPow10[scale - other.scale_],
                 scale);
}

std::string Decimal::to_string() const {
  const std::int64_t magnitude = units_ < 0 ? -units_ : units_;
  std::string out = units_ < 0 ? "-" : "";
  out += std::to_string(magnitude / kPow10[scale_]);
  if (scale_ > 0) {
    std::string fraction = std::to_string(magnitude % kPow10[scale_]);
    out += "." + std::string(scale_ - fraction.size(), '0') + fraction;
  }
  return out;
}

bool Decimal::operator==(const Decimal& other) const { return hundredths() == other.hundredths(); }

std::strong_ordering Decimal::operator<=>(const Decimal& other) const {
  return hundredths() <=> other.hundredths();
}

std::ostream& operator<<(std::ostream& os, const Decimal& d) { return os << d.to_string(); }

// ---------------------------------------------------------------- printing

std::size_t SpanHash::operator()(const Span& s) const {
  std::size_t seed = std::hash<std::ptrdiff_t>{}(s.first);
  mix(seed, std::hash<std::ptrdiff_t>{}(s.second));
  return seed;
}

namespace {
void print_box(std::ostream& os, const LineBox& b) {
  os << "(" << b[0] << ", " << b[1] << ", " << b[2] << ", " << b[3] << ")";
}
}  // namespace

std::ostream& operator<<(std::ostream& os, const Token& t) {
  os << "Token(" << t.start << ", " << t.end << ", ";
  if (t.box) {
    print_box(os, *t.box);
  } else {
    os << "None";
  }
  return os << (t.recovery ? ", CellRecovery)" : ")");
}

std::ostream& operator<<(std::ostream& os, const Line& l) {
  os << "Line(" << l.start << ", " << l.end << ", [";
  for (std::size_t i = 0; i < l.tokens.size(); ++i) os << (i ? ", " : "") << l.tokens[i];
  return os << "])";
}

std::ostream& operator<<(std::ostream& os, const Resolution& r) {
  os << "Resolution(";
  if (r.start) {
    os << *r.start << ", " << *r.end;
  } else {
    os << "None, None";
  }
  os << ", " << r.confidence << ", [";
  for (std::size_t i = 0; i < r.evidence.size(); ++i) os << (i ? ", " : "") << r.evidence[i];
  os << "], [";
  for (std::size_t i = 0; i < r.boxes.size(); ++i) {
    if (i) os << ", ";
    print_box(os, r.boxes[i]);
  }
  return os << "])";
}

std::ostream& operator<<(std::ostream& os, const FinancialScope& s) {
  os << "FinancialScope(" << s.kind << ", " << s.anchor << ", [";
  for (std::size_t i = 0; i < s.members.size(); ++i) {
    os << (i ? ", " : "") << "(" << s.members[i].first << ", " << s.members[i].second << ")";
  }
  return os << "], " << s.strength << ")";
}

// ---------------------------------------------------------------- vocabulary

namespace {
KeySet folded_set(std::initializer_list<const char*> labels) {
  KeySet out;
  for (const char* l : labels) out.insert(fold(u32(l)));
  return out;
}
}  // namespace

const KeySet& STRONG_LABELS() {
  static const KeySet labels = folded_set({
      "Κόστος εργασίας",
      "Κόστος εργασιών",
      "Συνολικό κόστος",
      "Μηνιαίες αποδοχές",
      "Αμοιβή",
      "Μισθός",
      "Τίμημα",
      "Ποσό",
      "Labour cost",
      "Labor cost",
      "Total cost",
      "Monthly salary",
      "Salary",
      "Fee",
      "Amount",
      "Monthly income",
      "Settlement amount",
      "Payment",
      "Price",
      "Unit price",
      "Debit",
      "Credit",
      "Net amount",
      "Tax amount",
      "Πληρωμή",
      "Τιμή",
      "Τιμή μονάδας",
      "Χρέωση",
      "Πίστωση",
      "Καθαρό ποσό",
      "Ποσό ΦΠΑ",
      "Rent",
      "Rental income",
      "Declared income",
      "Total monthly income",
      "Income",
      "Expense",
      "Cost",
      "Ενοίκιο",
      "Μίσθωμα",
      "Μηνιαίο εισόδημα",
      "Συνολικό μηνιαίο εισόδημα",
      "Δηλωθέν εισόδημα",
      // The lines of a tax assessment: each kind of income and the
      // reduction of the tax, as "Φόρος" opens the tax's own lines; the
      // gross income, the tax due on it, the tax held back and the tax paid
      // in advance, each named before the words that say on what.
      "Εισόδημα",
      "Μείωση φόρου",
      "Ακαθάριστες αποδοχές",
      "Ακαθάριστο εισόδημα",
      "Φόρος που αναλογεί",
      "Παρακρατηθείς φόρος",
      "Προκαταβολή φόρου",
      "Δαπάνη",
      // The headings and totals of a payroll: gross and net pay, what is
      // held back, the tax, the contributions and the sum paid out ("Αποδοχές"
      // alone heads the lines of earnings as often as their amounts).
      "Μικτά",
      "Μικτές αποδοχές",
      "Καθαρά",
      "Καθαρές αποδοχές",
      "Κρατήσεις",
      "Εισφορές",
      "Εισφορές εργοδότη",
      "Εισφορές εργαζομένου",
      "Πληρωτέο",
      "Πληρωτέο ποσό",
      "Φόρος",
      "ΦΜΥ",
      "Φ.Μ.Υ.",
      "Επίδομα",
      // An insurance policy's premium, alone or a column of them.
      "Ασφάλιστρο",
      "Ασφάλιστρα",
  });
  return labels;
}

const KeySet& WEAK_LABELS() {
  static const KeySet labels =
      folded_set({"Estimated cost", "Εκτιμώμενο κόστος", "Total", "Subtotal", "Balance", "Value",
                  "Σύνολο", "Μερικό σύνολο", "Υπόλοιπο", "Αξία"});
  return labels;
}

const std::string& CURRENCY_PATTERN() {
  static const std::string pattern =
      "(?<![A-Za-zΑ-ω])(?:EUR|euros?|ευρ[ώω]|USD|dollars?|δολ[άα]ρια)(?![A-Za-zΑ-ω])|[€$]";
  return pattern;
}

const Regex& CURRENCY() {
  static const Regex re(CURRENCY_PATTERN(), kIgnoreCase);
  return re;
}

const Regex& NUMBER() {
  // A comma or a full stop right after the figures is the punctuation of
  // running text when words go on after it on the line ("€ 1.900,00, και"),
  // or when it ends the line after two decimals ("€ 650,00."); a figure
  // ending its line with a separator may go on into the next ("1.234,").
  static const Regex re(
      R"((?<![\w/.,+\-])\d+(?:[.,]\d+|[ \t\u00a0]\d{3})*)"
      R"((?:(?![\w/.,])|(?=[.,][ \t\u00a0]+[^\d\s])|(?<=[.,]\d\d)(?=[.,][ \t\u00a0]*(?:\r?\n|$))))");
  return re;
}

const Regex& SPACED_NUMBER() {
  static const Regex re(R"((?<![\w/.,])\d+(?:(?:[ \t]*[.,][ \t]*|[ \t]+)\d+)+(?![\w/.,]))");
  return re;
}

const Regex& BROKEN_CURRENCY() {
  static const Regex re(
      R"((?<!\w)(?:E[ \t]+U[ \t]+R|ε[ \t]*υ[ \t]*[ρp][ \t]*[ώωoο0]|eu[rρ][oο])(?:s)?(?!\w))",
      kIgnoreCase);
  return re;
}

const Regex& WORD() {
  static const Regex re(R"([^\W\d_]+)");
  return re;
}

const KeySet& WORDS() { return greek_cardinals::WORDS(); }
const KeySet& COLLECTIVES() { return greek_cardinals::COLLECTIVES(); }

std::optional<std::int64_t> parse_cardinal(const std::vector<std::u32string>& words) {
  // The lexicon reads an empty list as zero; a cardinal needs one word.
  if (words.empty()) return std::nullopt;
  return greek_cardinals::parse(words);
}

// ---------------------------------------------------------------- folding and values

std::u32string fold(std::u32string_view text) {
  const std::u32string decomposed = text::nfd(text::casefold(text));
  std::u32string out;
  out.reserve(decomposed.size());
  for (char32_t c : decomposed) {
    if (!text::is_mark_nonspacing(c)) out.push_back(c);
  }
  return out;
}

namespace {

// [0-9]{1,3}(?:MARK[0-9]{3})+ in full.
bool grouped_thousands(std::u32string_view s, char32_t mark) {
  const std::size_t first = s.find(mark);
  if (first == std::u32string_view::npos || first == 0 || first > 3) return false;
  if (!text::all_ascii_digits(s.substr(0, first))) return false;
  std::size_t pos = first;
  while (pos < s.size()) {
    if (s[pos] != mark || pos + 4 > s.size()) return false;
    if (!text::all_ascii_digits(s.substr(pos + 1, 3))) return false;
    pos += 4;
  }
  return true;
}
}  // namespace

std::optional<Decimal> amount_value(std::u32string_view value) {
  std::u32string t(value);
  std::replace(t.begin(), t.end(), U'\u00a0', U' ');
  // [0-9]+(?:[., ][0-9]+)* in full.
  if (t.empty() || !text::is_ascii_digit(t.front()) || !text::is_ascii_digit(t.back())) return std::nullopt;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    if (text::is_ascii_digit(c)) continue;
    if ((c != U'.' && c != U',' && c != U' ') || !text::is_ascii_digit(t[i + 1])) return std::nullopt;
  }
  const bool has_point = t.find(U'.') != std::u32string::npos;
  const bool has_comma = t.find(U',') != std::u32string::npos;
  std::optional<char32_t> decimal;
  std::optional<char32_t> grouping;
  if (has_point && has_comma) {
    decimal = t.rfind(U'.') > t.rfind(U',') ? U'.' : U',';
    grouping = *decimal == U'.' ? U',' : U'.';
  } else if (has_point || has_comma) {
    const char32_t separator = has_point ? U'.' : U',';
    const std::size_t tail = t.size() - t.rfind(separator) - 1;
    if (tail == 1 || tail == 2) {
      decimal = separator;
    } else {
      grouping = separator;
    }
  }
  std::u32string integer = t;
  std::u32string fraction;
  if (decimal) {
    const std::size_t at = t.rfind(*decimal);
    integer = t.substr(0, at);
    fraction = t.substr(at + 1);
    if (fraction.empty() || fraction.size() > 2 || !text::all_ascii_digits(fraction)) {
      return std::nullopt;
    }
  }
  std::vector<char32_t> marks;
  if (grouping && integer.find(*grouping) != std::u32string::npos) marks.push_back(*grouping);
  if (integer.find(U' ') != std::u32string::npos) marks.push_back(U' ');
  if (marks.size() > 1) return std::nullopt;
  if (marks.size() == 1) {
    if (!grouped_thousands(integer, marks[0])) return std::nullopt;
    std::erase(integer, marks[0]);
  }
  if (!text::all_ascii_digits(integer) || integer.size() > 12) return std::nullopt;
  std::int64_t units = 0;
  for (char32_t c : integer + fraction) units = units * 10 + (c - U'0');
  return Decimal(units, static_cast<int>(fraction.size()));
}

// ---------------------------------------------------------------- pages and lines

bool read_by_ocr(const Page& page) {
  return page.provenance == "ocr" || page.provenance == "output";
}

bool euro_read_as_letters(std::u32string_view word) {
  if (word == U"e") return true;
  if (word.empty() || word.front() != U'\u03b5') return false;
  // The rule after the sign: an iota, with or without a breathing, or a bar.
  return word.size() == 1 ||
         (word.size() == 2 && std::u32string_view(U"\u03b9\u1f30\u1f31|").find(word[1]) !=
                                  std::u32string_view::npos);
}

const Regex& LOST_COMMA() {
  static const Regex re(R"((?<![\w/.,])([0-9]{1,3}(?:\.[0-9]{3})+)[ .]([0-9]{2})(?![\w/.,]))");
  return re;
}

const Regex& GLUED_LOST_COMMA() {
  static const Regex re(
      UR"((?<![\p{L}\p{N}])([εΕ€])([0-9]{1,3}(?:\.[0-9]{3})+)([0-9]{2})(?![\w/]|[.,][0-9]))");
  return re;
}

Page text_page(std::u32string_view text, int number) {
  Page page;
  page.text = std::u32string(text);
  page.number = number;
  std::ptrdiff_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t piece_end = i;
    while (piece_end < text.size() && !text::is_line_break(text[piece_end])) ++piece_end;
    if (piece_end < text.size()) {
      // The boundary stays with its piece; CR LF is one boundary.
      if (text[piece_end] == U'\r' && piece_end + 1 < text.size() && text[piece_end + 1] == U'\n') {
        piece_end += 2;
      } else {
        piece_end += 1;
      }
    }
    std::size_t kept = piece_end;
    while (kept > i && (text[kept - 1] == U'\r' || text[kept - 1] == U'\n')) --kept;
    page.lines.push_back(Line{start, static_cast<std::ptrdiff_t>(kept), {}, {}});
    start = static_cast<std::ptrdiff_t>(piece_end);
    i = piece_end;
  }
  return page;
}

LineBox envelope(const std::vector<LineBox>& boxes) {
  if (boxes.empty()) throw ValueError("envelope of no boxes");
  LineBox out = boxes.front();
  for (const LineBox& b : boxes) {
    out[0] = std::min(out[0], b[0]);
    out[1] = std::min(out[1], b[1]);
    out[2] = std::max(out[2], b[2]);
    out[3] = std::max(out[3], b[3]);
  }
  return out;
}

std::u32string_view span_text(const Page& page, std::ptrdiff_t start, std::ptrdiff_t end) {
  return text::slice(page.text, start, end);
}

std::u32string_view line_text(const Page& page, const Line& line) {
  return span_text(page, line.start, line.end);
}

namespace {
LineBox token_envelope(const Line& line) {
  std::vector<LineBox> boxes;
  boxes.reserve(line.tokens.size());
  for (const Token& t : line.tokens) {
    // Every token of a line with tokens has a box; one without is the
    // builder's fault.
    if (!t.box) throw ValueError("token without a box on a line with tokens");
    boxes.push_back(*t.box);
  }
  return envelope(boxes);
}
}  // namespace

bool adjacent(const Page& page, const Line& a, const Line& b) {
  if (a.block != b.block) return false;
  if (text::strip(line_text(page, b)).empty()) return false;
  if (a.tokens.empty() && b.tokens.empty()) return true;
  if (a.tokens.empty() || b.tokens.empty()) return false;
  return adjacent_field_line(token_envelope(a), token_envelope(b));
}

std::vector<Span> line_fields(const Line& line) {
  std::vector<Span> out;
  std::ptrdiff_t start = line.start;
  for (std::size_t k = 0; k + 1 < line.tokens.size(); ++k) {
    const Token& a = line.tokens[k];
    const Token& b = line.tokens[k + 1];
    if (b.edge_before) {
      out.emplace_back(start, a.end);
      start = b.start;
      continue;
    }
    if (!a.box || !b.box) continue;
    const LineBox& p = *a.box;
    const LineBox& q = *b.box;
    const bool same_row = std::min(p[3], q[3]) > std::max(p[1], q[1]);
    const double h = std::max(p[3] - p[1], q[3] - q[1]);
    if (same_row && q[0] - p[2] > 1.5 * h) {
      out.emplace_back(start, a.end);
      start = b.start;
    }
  }
  out.emplace_back(start, line.end);
  return out;
}

std::ptrdiff_t field_start(const Line& line, std::ptrdiff_t offset) {
  std::ptrdiff_t at = line.start;
  for (const Span& field : line_fields(line)) {
    if (field.first <= offset) at = field.first;
  }
  return at;
}

// ---------------------------------------------------------------- labels

const std::pair<KeySet, KeySet>& label_index() {
  static const std::pair<KeySet, KeySet> index = [] {
    std::pair<KeySet, KeySet> keys;
    for (const auto& l : STRONG_LABELS()) keys.first.insert(normalize_label(l));
    for (const auto& l : WEAK_LABELS()) keys.second.insert(normalize_label(l));
    return keys;
  }();
  return index;
}

namespace {
// A list's bullet or number, or a form's three-figure line code ("301",
// "309)", "317.", "319," as OCR reads a code box's rule, "Γ 309" where it
// reads a stroke of the box before it as a letter), before the label.
const Regex& list_marker() {
  static const Regex re(R"(^\s*(?:[•*-]|[0-9]{1,2}[.)]|(?:[^\W\d_]\s+)?[0-9]{3}[.),]?)\s+)");
  return re;
}
const Regex& label_separator() {
  static const Regex re(R"([:=;]|\s+-\s+|\s+)");
  return re;
}
const Regex& separator_run() {
  static const Regex re(R"(\s*[:=;]\s*)");
  return re;
}

std::optional<std::string> key_strength(const std::u32string& key) {
  const auto& [strong, weak] = label_index();
  if (weak.contains(key)) return "weak";
  if (strong.contains(key)) return "strong";
  return std::nullopt;
}

std::optional<LabelHit> find_label(std::u32string_view text) {
  const std::u32string cleaned = list_marker().sub(text, U"", 1);
  const std::u32string raw(text::strip(cleaned));
  const std::u32string whole = normalize_label(raw);
  if (auto strength = key_strength(whole)) {
    return LabelHit{static_cast<std::ptrdiff_t>(text.size()), whole, *strength};
  }
  const std::vector<Match> separators = label_separator().finditer(raw);
  for (auto it = separators.rbegin(); it != separators.rend(); ++it) {
    const std::u32string key = normalize_label(std::u32string_view(raw).substr(0, it->start()));
    const auto strength = key_strength(key);
    if (!strength) continue;
    const std::u32string_view rest = std::u32string_view(raw).substr(it->end());
    const auto run = separator_run().match(rest);
    const std::ptrdiff_t extra = run ? run->end() : 0;
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(text.find(raw));
    return LabelHit{at + it->end() + extra, key, *strength};
  }
  return std::nullopt;
}
}  // namespace

std::optional<LabelHit> label(std::u32string_view text) {
  // Shared by page workers, which ask for labels all the time: sixteen
  // caches, each behind its own lock and chosen by the text's hash, so that
  // the workers seldom wait for one another.
  struct Shard {
    LruCache<std::u32string, std::optional<LabelHit>> cache{64};
  };
  static std::array<Shard, 16> shards;
  const std::u32string key(text);
  Shard& shard = shards[std::hash<std::u32string>()(key) % shards.size()];
  return shard.cache.get_or_build(key, [&] { return find_label(text); });
}

bool conflict(std::u32string_view text) {
  // The context lexicon's own money fields ("Νέο υπόλοιπο", "Ποσό χρέωσης",
  // "Τελικό σύνολο", ...) open rows of money, not of another field.
  static const std::set<std::string> money_fields = {"amount", "unit_price", "account_movement",
                                                     "line_value"};
  if (blocked_line(text, "IDENTIFIER")) return true;
  const auto hit = strong_label_prefix(text);
  if (!hit) return false;
  if (hit->record && money_fields.contains(hit->record->id)) return false;
  const std::u32string_view value = text::slice(text, hit->value_start, text.size());
  if (text::split(value).size() <= 2) return true;
  static const Regex numeric(R"([0-9\s.,()/+*=×−%\-]+)");
  const std::u32string bare = CURRENCY().sub(value, U"");
  return numeric.fullmatch(bare).has_value();
}

// ---------------------------------------------------------------- evidence

namespace {

Evidence make(std::string kind, std::ptrdiff_t start, std::ptrdiff_t end, std::string strength,
              std::string semantic) {
  return Evidence{std::move(kind), start, end, std::move(strength), std::move(semantic), {}};
}

std::string utf8(std::u32string_view s) { return text::to_utf8(s); }

// The value of a spaced number, or none: the spaces around its separators
// closed up, or an integer with two cent digits set apart.
std::optional<Decimal> spaced_value(std::u32string_view t) {
  static const Regex around(R"(\s*([.,])\s*)");
  static const Regex cents(R"(([0-9]{3,12}|[0-9]{1,3}(?:[., ][0-9]{3})+)[ \t]+([0-9]{2}))");
  if (auto closed = amount_value(around.sub(t, U"\\1"))) return closed;
  const auto m = cents.fullmatch(t);
  if (!m) return std::nullopt;
  const auto whole = amount_value(m->group(1));
  if (!whole || !whole->is_integral()) return std::nullopt;
  const std::u32string& digits = m->group(2);
  const int value = (digits[0] - U'0') * 10 + (digits[1] - U'0');
  // value / 100 as an exact decimal in its shortest form (0.5, not 0.50).
  const Decimal fraction =
      value == 0 ? Decimal(0, 0) : (value % 10 == 0 ? Decimal(value / 10, 1) : Decimal(value, 2));
  return Decimal(whole->units() / kPow10[whole->scale()], 0) + fraction;
}

void gather_written(std::u32string_view raw, std::ptrdiff_t offset, std::vector<Evidence>& out) {
  std::vector<Match> run;
  const auto close = [&] {
    if (run.empty()) return;
    std::vector<std::u32string> words;
    for (const Match& w : run) words.push_back(w.group());
    const bool lone_collective = run.size() == 1 && COLLECTIVES().contains(fold(words[0]));
    if (parse_cardinal(words) || lone_collective) {
      out.push_back(make("WRITTEN_AMOUNT", offset + run.front().start(), offset + run.back().end(),
                         "strong", ""));
    }
    run.clear();
  };
  for (const Match& word : WORD().finditer(raw)) {
    const bool number_word = WORDS().contains(fold(word.group()));
    if (number_word &&
        (run.empty() ||
         text::strip(raw.substr(run.back().end(), word.start() - run.back().end())).empty())) {
      run.push_back(word);
      continue;
    }
    close();
    if (number_word) run.push_back(word);
  }
  close();
}

void gather_line(const Page& page, const Line& line, std::vector<Evidence>& out) {
  const std::u32string_view raw = line_text(page, line);
  const std::ptrdiff_t at = line.start;
  if (const auto hit = label(raw)) {
    out.push_back(make("FINANCIAL_LABEL", at, at + hit->end, hit->strength, utf8(hit->label)));
  }
  // Figures never join across a column's gap: each field is read apart.
  const std::vector<Span> fields = line_fields(line);
  for (const Span& field : fields) {
    const std::u32string_view piece = span_text(page, field.first, field.second);
    for (const Match& m : NUMBER().finditer(piece)) {
      if (const auto value = amount_value(m.group())) {
        out.push_back(make("AMOUNT_CANDIDATE", field.first + m.start(), field.first + m.end(),
                           "strong", value->to_string()));
      }
    }
  }
  // The figures after a sign that opens a word ("-96,40 €"), for the
  // resolution to judge as a signed amount: on a line OCR read anywhere, on
  // any other page where they end their field (a total at its tab stop,
  // "+3.224,02", or after a dotted leader), a currency marker aside.
  {
    const bool ocr = read_by_ocr(page);
    static const Regex sign_before(R"((?:^|(?<=\s))[-+\x{2212}](?=[0-9]))");
    for (const Span& field : fields) {
      const std::u32string_view piece = span_text(page, field.first, field.second);
      for (const Match& s : sign_before.finditer(piece)) {
        const std::u32string_view rest = piece.substr(s.end());
        const auto m = NUMBER().match(rest);
        if (!m) continue;
        const std::u32string_view tail = text::strip(rest.substr(m->end()));
        if (!ocr && !tail.empty() && !CURRENCY().fullmatch(tail)) continue;
        if (const auto value = amount_value(m->group())) {
          const std::ptrdiff_t at_figures = field.first + s.end();
          out.push_back(make("AMOUNT_CANDIDATE", at_figures, at_figures + m->end(), "strong",
                             value->to_string()));
        }
      }
    }
  }
  for (const Match& m : CURRENCY().finditer(raw)) {
    out.push_back(
        make("CURRENCY_MARKER", at + m.start(), at + m.end(), "strong", utf8(fold(m.group()))));
  }
  for (const Match& m : BROKEN_CURRENCY().finditer(raw)) {
    if (CURRENCY().fullmatch(m.group())) continue;
    out.push_back(
        make("CURRENCY_MARKER", at + m.start(), at + m.end(), "weak", "ocr_currency_shape"));
  }
  // On an OCR line a lone "ε" that ends the line after figures is a "€" as
  // OCR reads it (a marker at a far tab stop).
  if (page.provenance == "ocr") {
    static const Regex lone(UR"((?<=[0-9])[ 	]+(ε)[ 	]*$)");
    if (const auto m = lone.search(raw)) {
      out.push_back(make("CURRENCY_MARKER", at + m->start(1), at + m->end(1), "weak",
                         "ocr_currency_shape"));
    }
    // On a line of fields (a table's row, a label and its value), a "€"
    // read in letters ("ε", "ει", "e") a word space after figures with
    // cents, the last word of their field, is their marker as OCR reads it.
    // Running text's words after figures are left to the sentence's own
    // rule.
    if (fields.size() > 1) {
      static const Regex field_end(
          UR"((?<=[0-9][.,][0-9]{2})[ \t\x{a0}]+(\S{1,2})[ \t]*$)");
      for (const Span& field : fields) {
        const std::u32string_view piece = span_text(page, field.first, field.second);
        const auto m = field_end.search(piece);
        if (!m || !euro_read_as_letters(m->group(1))) continue;
        const std::ptrdiff_t start = field.first + m->start(1);
        const std::ptrdiff_t end = field.first + m->end(1);
        const bool known = std::any_of(out.begin(), out.end(), [&](const Evidence& e) {
          return e.kind == "CURRENCY_MARKER" && e.start == start && e.end == end;
        });
        if (!known) out.push_back(make("CURRENCY_MARKER", start, end, "weak", "ocr_currency_shape"));
      }
    }
    // So is a lone "ε" a word space before figures with cents in its field
    // (a "€" set before the amount, "ε 532,70").
    static const Regex lone_before(
        UR"((?<![\w/.,])(ε)[ \t]+(?=(?:[0-9]{1,3}(?:\.[0-9]{3})+|[0-9]+),[0-9]{2}(?![\w/]|[.,][0-9])))");
    for (const Span& field : fields) {
      const std::u32string_view piece = span_text(page, field.first, field.second);
      for (const Match& m : lone_before.finditer(piece)) {
        out.push_back(make("CURRENCY_MARKER", field.first + m.start(1), field.first + m.end(1),
                           "weak", "ocr_currency_shape"));
      }
    }
  }
  // On a line OCR read (a scan, or the re-read of a written copy) figures
  // grouped by thousands' dots whose decimal comma came out as a blank or a
  // dot ("12.345 67", "12.345.67") right beside a currency marker are that
  // amount.
  std::vector<Span> lost_commas;
  // On a line OCR read, a "€" that OCR read as a Greek epsilon glued to the
  // two cent figures of an amount ("37.814,49ε", "37.814 49ε"), the table's
  // rule after it read with it as a bar or an iota ("1.406,74εἱ"), or the
  // sign and the rule read as one closing bracket that no bracket opens on
  // the line ("405,30)"), is the amount's marker: figures with cents never
  // end a Greek word. The figures before it are the amount, their comma kept
  // or lost.
  if (read_by_ocr(page)) {
    static const Regex glued_euro(
        UR"((?<=[0-9][., ][0-9]{2})(?:ε[|ιἰἱ]?|\))(?![\w/.,]))");
    static const Regex figures(
        UR"((?<![\w/.,+\-])([0-9]+(?:[.,][0-9]+|[ \t\u00a0][0-9]{3})*)$)");
    static const Regex lost_before(
        UR"((?<![\w/.,])([0-9]{1,3}(?:\.[0-9]{3})+)[ .]([0-9]{2})$)");
    for (const Span& field : fields) {
      const std::u32string_view piece = span_text(page, field.first, field.second);
      for (const Match& g : glued_euro.finditer(piece)) {
        const std::u32string_view before = piece.substr(0, g.start());
        if (g.group() == U")" &&
            span_text(page, line.start, field.first + g.start()).find(U'(') !=
                std::u32string_view::npos) {
          continue;
        }
        std::optional<Span> amount;
        if (const auto m = lost_before.search(before)) {
          if (const auto value = amount_value(m->group(1) + U"," + m->group(2))) {
            amount = Span{field.first + m->start(), field.first + m->end()};
            out.push_back(make("AMOUNT_CANDIDATE", amount->first, amount->second, "strong",
                               value->to_string()));
            lost_commas.push_back(*amount);
          }
        } else if (const auto f = figures.search(before)) {
          const auto value = amount_value(f->group(1));
          if (value && value->scale() == 2) {
            amount = Span{field.first + f->start(), field.first + f->end()};
            out.push_back(make("AMOUNT_CANDIDATE", amount->first, amount->second, "strong",
                               value->to_string()));
          }
        }
        if (amount) {
          out.push_back(make("CURRENCY_MARKER", field.first + g.start(), field.first + g.end(),
                             "strong", "ocr_glued_euro"));
        }
      }
    }
  }
  // On a line OCR read, a "€" set before the figures that OCR read as an
  // epsilon glued to them ("Ε1.900,00", "ε650,00") is the amount's marker:
  // the figures carry cents, and no word's letters or figures go before the
  // epsilon (the marks a shaded row's rule leaves there, "_ε650,00", do).
  // So it is where the decimal comma of figures grouped by thousands was
  // lost, the cents glued to the last group ("ε1.14000", "€1.14000"): no
  // figure is printed so.
  if (read_by_ocr(page)) {
    static const Regex glued_before(
        UR"((?<![\p{L}\p{N}])([εΕ])([0-9]{1,3}(?:\.[0-9]{3})*,[0-9]{2}|[0-9]+,[0-9]{2})(?![\w/]|[.,][0-9]))");
    for (const Span& field : fields) {
      const std::u32string_view piece = span_text(page, field.first, field.second);
      for (const Match& g : glued_before.finditer(piece)) {
        const auto value = amount_value(g.group(2));
        if (!value) continue;
        const std::ptrdiff_t at_marker = field.first + g.start(1);
        const std::ptrdiff_t at_figures = field.first + g.start(2);
        out.push_back(make("CURRENCY_MARKER", at_marker, at_marker + 1, "strong", "ocr_glued_euro"));
        out.push_back(make("AMOUNT_CANDIDATE", at_figures, field.first + g.end(2), "strong",
                           value->to_string()));
      }
      for (const Match& g : GLUED_LOST_COMMA().finditer(piece)) {
        const auto value = amount_value(g.group(2) + U"," + g.group(3));
        if (!value) continue;
        const std::ptrdiff_t at_marker = field.first + g.start(1);
        const std::ptrdiff_t at_figures = field.first + g.start(2);
        // A "€" itself is a marker already.
        if (g.group(1) != U"€") {
          out.push_back(make("CURRENCY_MARKER", at_marker, at_marker + 1, "strong", "ocr_glued_euro"));
        }
        const Span amount{at_figures, field.first + g.end(3)};
        out.push_back(make("AMOUNT_CANDIDATE", amount.first, amount.second, "strong",
                           value->to_string()));
        lost_commas.push_back(amount);
      }
    }
  }
  if (read_by_ocr(page)) {
    const Regex& lost = LOST_COMMA();
    // The marker, or a "€" read as a lone "ε".
    static const std::string marker = "(?:" + CURRENCY_PATTERN() + "|(?<!\\w)ε(?!\\w))";
    static const Regex marker_after("^[ \t\u00a0\u202f]*" + marker, kIgnoreCase);
    static const Regex marker_before(marker + "[ \t\u00a0\u202f]*$", kIgnoreCase);
    for (const Span& field : fields) {
      const std::u32string_view piece = span_text(page, field.first, field.second);
      for (const Match& m : lost.finditer(piece)) {
        const std::ptrdiff_t start = field.first + m.start();
        const std::ptrdiff_t end = field.first + m.end();
        const bool beside = marker_after.search(span_text(page, end, line.end)).has_value() ||
                            marker_before.search(span_text(page, line.start, start)).has_value();
        if (!beside) continue;
        if (const auto value = amount_value(m.group(1) + U"," + m.group(2))) {
          out.push_back(make("AMOUNT_CANDIDATE", start, end, "strong", value->to_string()));
          lost_commas.emplace_back(start, end);
        }
      }
    }
  }
  for (const Span& field : fields) {
    const std::u32string_view piece = span_text(page, field.first, field.second);
    for (const Match& m : SPACED_NUMBER().finditer(piece)) {
      if (amount_value(m.group())) continue;
      const Span at{field.first + m.start(), field.first + m.end()};
      if (std::find(lost_commas.begin(), lost_commas.end(), at) != lost_commas.end()) continue;
      if (const auto value = spaced_value(m.group())) {
        out.push_back(make("AMOUNT_CANDIDATE", field.first + m.start(), field.first + m.end(),
                           "weak", value->to_string()));
      }
    }
  }
  gather_written(raw, at, out);
}

void gather_split_decimals(const Page& page, std::vector<Evidence>& out) {
  static const Regex split(
      R"((?<![\w/.,])([0-9]+(?:[.,][0-9]{3})*[.,])[ \t]*\r?\n[ \t]*([0-9]{2})(?![\w/.,]))");
  for (std::size_t k = 0; k + 1 < page.lines.size(); ++k) {
    const Line& first = page.lines[k];
    const Line& second = page.lines[k + 1];
    if (!adjacent(page, first, second)) continue;
    const std::u32string_view window = span_text(page, first.start, second.end);
    for (const Match& m : split.finditer(window)) {
      if (const auto value = amount_value(m.group(1) + m.group(2))) {
        out.push_back(make("AMOUNT_CANDIDATE", first.start + m.start(), first.start + m.end(),
                           "weak", value->to_string()));
      }
    }
  }
}

void gather_row_joins(const Page& page, std::vector<Evidence>& out) {
  std::vector<Evidence> written;
  for (const Evidence& e : out) {
    if (e.kind == "WRITTEN_AMOUNT") written.push_back(e);
  }
  std::stable_sort(written.begin(), written.end(),
                   [](const Evidence& a, const Evidence& b) { return a.start < b.start; });
  std::vector<std::ptrdiff_t> starts;
  for (const Line& l : page.lines) starts.push_back(l.start);
  const auto row_of = [&](std::ptrdiff_t offset) {
    return static_cast<std::ptrdiff_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                       starts.begin()) -
           1;
  };
  for (std::size_t f = 0; f < written.size(); ++f) {
    const Evidence& first = written[f];
    std::ptrdiff_t end = first.end;
    std::ptrdiff_t row = row_of(first.start);
    for (std::size_t n = f + 1; n < written.size() && n <= f + 2; ++n) {
      const Evidence& following = written[n];
      const std::ptrdiff_t next_row = row_of(following.start);
      if (next_row != row + 1 || row < 0) break;
      const std::u32string_view between = span_text(page, end, following.start);
      if (between.empty() || !text::strip(between).empty()) break;
      if (!adjacent(page, page.lines[row], page.lines[next_row])) break;
      end = following.end;
      row = next_row;
      if (parse_cardinal(text::split(span_text(page, first.start, end)))) {
        out.push_back(make("WRITTEN_AMOUNT", first.start, end, "strong", ""));
      }
    }
  }
}

// The box of the token that holds `offset`, or none.
std::optional<LineBox> token_box_at(const Page& page, std::ptrdiff_t offset) {
  for (const Line& line : page.lines) {
    if (offset < line.start || offset >= line.end) continue;
    for (const Token& t : line.tokens) {
      if (t.start <= offset && offset < t.end) return t.box;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// A lone "ε" that ends an OCR line after figures (a "€" at a far tab stop)
// stands, on a payslip or a statement, under the "€" markers of the lines
// above or below it: where its box lies within the width of a "€" that OCR
// read as the sign a few lines away, it is that column's marker, as sure as
// the sign itself.
void confirm_aligned_epsilons(const Page& page, std::vector<Evidence>& out) {
  std::vector<LineBox> signs;
  for (const Evidence& e : out) {
    if (e.kind != "CURRENCY_MARKER" || e.strength != "strong" || e.end - e.start != 1 ||
        page.text[static_cast<std::size_t>(e.start)] != U'€') {
      continue;
    }
    if (const auto box = token_box_at(page, e.start)) signs.push_back(*box);
  }
  if (signs.empty()) return;
  for (Evidence& e : out) {
    if (e.kind != "CURRENCY_MARKER" || e.strength != "weak" || e.end - e.start != 1 ||
        page.text[static_cast<std::size_t>(e.start)] != U'ε') {
      continue;
    }
    const auto box = token_box_at(page, e.start);
    if (!box) continue;
    const double width = (*box)[2] - (*box)[0];
    const double height = (*box)[3] - (*box)[1];
    if (width <= 0 || height <= 0) continue;
    const bool aligned = std::any_of(signs.begin(), signs.end(), [&](const LineBox& sign) {
      const double overlap = std::min((*box)[2], sign[2]) - std::max((*box)[0], sign[0]);
      const double narrower = std::min(width, sign[2] - sign[0]);
      const double apart = std::max(sign[1] - (*box)[3], (*box)[1] - sign[3]);
      return narrower > 0 && overlap >= 0.5 * narrower && apart > 0 && apart <= 8 * height;
    });
    if (aligned) {
      e.strength = "strong";
      e.semantic = "ocr_currency_shape_aligned";
    }
  }
}

// The words of running text that say a sum of money is meant: the sum, the
// currency, paying it and what is paid (rent, a deposit, a fee, a wage),
// folded.
const KeySet& SENTENCE_MONEY_WORDS() {
  static const KeySet words = folded_set({
      "ποσό",        "ποσού",        "ποσόν",         "ποσά",         "ποσών",
      "ευρώ",        "ευρω",         "καταβλήθηκε",   "καταβλήθηκαν", "κατέβαλα",
      "κατέβαλε",    "καταβάλλω",    "καταβάλλει",    "καταβάλει",    "καταβολή",
      "καταβολής",   "πλήρωσα",      "πλήρωσε",       "πληρώνω",      "πληρωμή",
      "πληρωμής",    "εξόφληση",     "εξόφλησης",     "μίσθωμα",      "μισθώματος",
      "μισθώματα",   "ενοίκιο",      "ενοικίου",      "ενοίκια",      "εγγύηση",
      "εγγύησης",    "προκαταβολή",  "προκαταβολής",  "αμοιβή",       "αμοιβής",
      "τίμημα",      "τιμήματος",    "οφειλή",        "οφειλής",      "δόση",
      "δόσης",       "μισθός",       "μισθού",        "αποδοχές",     "αποδοχών",
      "επίδομα",     "επιδόματος",   "αποζημίωση",    "αποζημίωσης"});
  return words;
}

// Whether `line` reads as a line of running text: one field, no column's
// gap or cell's edge between its words.
bool running_text_line(const Line& line) { return line_fields(line).size() == 1; }

// The sentence of running text around [from, to) on line `k`: back to the
// last sentence end before it and on to the first after it (a full stop, a
// semicolon, a question or exclamation mark followed by a blank or the end
// of the text), over the lines of running text next to line `k` in its
// block, at most three each way. None when line `k` is no running text.
std::optional<Span> sentence_around(const Page& page, std::size_t k, std::ptrdiff_t from,
                                    std::ptrdiff_t to) {
  if (!running_text_line(page.lines[k])) return std::nullopt;
  std::size_t first = k;
  while (first > 0 && k - first < 3 && running_text_line(page.lines[first - 1]) &&
         adjacent(page, page.lines[first - 1], page.lines[first])) {
    --first;
  }
  std::size_t last = k;
  while (last + 1 < page.lines.size() && last - k < 3 && running_text_line(page.lines[last + 1]) &&
         adjacent(page, page.lines[last], page.lines[last + 1])) {
    ++last;
  }
  const std::u32string& t = page.text;
  const std::ptrdiff_t lower = page.lines[first].start;
  const std::ptrdiff_t upper = page.lines[last].end;
  const auto ends_sentence = [&](std::ptrdiff_t at) {
    const char32_t c = t[static_cast<std::size_t>(at)];
    if (c != U'.' && c != U';' && c != U'!' && c != U'?' && c != U'\u037e') return false;
    return at + 1 >= upper || text::is_space(t[static_cast<std::size_t>(at + 1)]);
  };
  std::ptrdiff_t start = from;
  while (start > lower && !ends_sentence(start - 1)) --start;
  std::ptrdiff_t end = to;
  while (end < upper && !ends_sentence(end)) ++end;
  return Span{start, end};
}

// A "€" at the end of an amount in running text that OCR read as a lone
// "ε" or "e" after figures with cents ("κατέβαλα εγγύηση 960,00 ε."), a
// blank before it and no letter or figure right after it, is the amount's
// marker when the sentence of running text it stands in holds a money word:
// the figures with cents and the words agree. A table's row (a line of
// fields) is no sentence. Without such a word it stays what the
// line alone makes it (a weak marker at the line's end, or none).
void confirm_sentence_epsilons(const Page& page, std::vector<Evidence>& out) {
  static const Regex lone(
      UR"((?<![\w/.,])(?:[0-9]{1,3}(?:\.[0-9]{3})+|[0-9]+),[0-9]{2}[ \t\x{a0}]+([εe])(?!\w))");
  for (std::size_t k = 0; k < page.lines.size(); ++k) {
    const Line& line = page.lines[k];
    const std::u32string_view raw = span_text(page, line.start, line.end);
    for (const Match& m : lone.finditer(raw)) {
      const std::ptrdiff_t at = line.start + m.start(1);
      const std::optional<Span> sentence = sentence_around(page, k, line.start + m.start(), at + 1);
      if (!sentence) continue;
      bool money_word = false;
      for (const Match& w : WORD().finditer(span_text(page, sentence->first, sentence->second))) {
        if (SENTENCE_MONEY_WORDS().contains(fold(w.group()))) {
          money_word = true;
          break;
        }
      }
      if (!money_word) continue;
      const auto marker = std::find_if(out.begin(), out.end(), [&](const Evidence& e) {
        return e.kind == "CURRENCY_MARKER" && e.start == at && e.end == at + 1;
      });
      if (marker == out.end()) {
        out.push_back(make("CURRENCY_MARKER", at, at + 1, "strong", "ocr_currency_shape_sentence"));
      } else if (marker->strength == "weak") {
        marker->strength = "strong";
        marker->semantic = "ocr_currency_shape_sentence";
      }
    }
  }
}

// Whether `other` stands in the column `box` closes on the right: right
// edges within a fifth of `box`'s height, a few lines above or below it
// (apart, at most eight of its heights).
bool right_edges_lined_up(const LineBox& box, const LineBox& other) {
  const double h = box[3] - box[1];
  const double apart = std::max(other[1] - box[3], box[1] - other[3]);
  return std::abs(box[2] - other[2]) <= 0.2 * h && apart > 0 && apart <= 8 * h;
}

// Figures with cents that a scan read as a word alone in a column of "€":
// right-aligned under a lone "€" heading over the amounts, or read without
// their own sign though their word's box reaches over it ("397,61" boxed as
// wide as "397,61 €" under "1.507,87 €"). Where the word's right edge lines
// up, within a fifth of its height, with that of a "€" that OCR read as the
// sign a few lines above or below, the word starting left of the sign, or
// with that of figures so taken a few lines above or below (the column read
// on down to its total), the figures carry the column's marker, set as an
// empty marker where they end. A sign glued before the figures stays theirs
// ("-12,00" for a returned item, "+416,13" for a credit). Figures followed
// by a marker of their own are left to it.
void mark_swallowed_euros(const Page& page, std::vector<Evidence>& out) {
  static const Regex cents(R"([-+\x{2212}]?\d{1,3}(?:\.\d{3})*,\d{2})");
  std::vector<LineBox> signs;
  for (const Evidence& e : out) {
    if (e.kind != "CURRENCY_MARKER" || e.strength != "strong") continue;
    const std::u32string_view sign = span_text(page, e.start, e.end);
    if (sign != U"€") continue;
    if (const auto box = token_box_at(page, e.start)) signs.push_back(*box);
  }
  if (signs.empty()) return;
  // The bare figures with cents: their tokens' boxes and where they end.
  struct Bare {
    LineBox box;
    std::ptrdiff_t end = 0;
    bool marked = false;
  };
  std::vector<Bare> bare;
  for (const Line& line : page.lines) {
    for (std::size_t k = 0; k < line.tokens.size(); ++k) {
      const Token& t = line.tokens[k];
      if (!t.box || !cents.fullmatch(span_text(page, t.start, t.end))) continue;
      if ((*t.box)[3] <= (*t.box)[1]) continue;
      const std::ptrdiff_t until = k + 1 < line.tokens.size() ? line.tokens[k + 1].end : t.end;
      const bool own_marker = std::any_of(out.begin(), out.end(), [&](const Evidence& e) {
        return e.kind == "CURRENCY_MARKER" && t.start <= e.start && e.start < until;
      });
      if (!own_marker) bare.push_back({*t.box, t.end});
    }
  }
  // Under the sign, and then under or over figures so marked, one after
  // another down or up the column.
  for (bool more = true; more;) {
    more = false;
    for (Bare& b : bare) {
      if (b.marked) continue;
      const bool under_sign = std::any_of(signs.begin(), signs.end(), [&](const LineBox& sign) {
        return b.box[0] < sign[0] && right_edges_lined_up(b.box, sign);
      });
      const bool in_column = std::any_of(bare.begin(), bare.end(), [&](const Bare& other) {
        return other.marked && right_edges_lined_up(b.box, other.box);
      });
      if (under_sign || in_column) b.marked = more = true;
    }
  }
  for (const Bare& b : bare) {
    if (b.marked) out.push_back(Evidence{"CURRENCY_MARKER", b.end, b.end, "strong", "ocr_swallowed_euro", {}});
  }
}

// A word that OCR read as a "€" before the figures, an epsilon for the
// sign, glued to figures whose thousands' dot and decimal comma it lost
// both ("Ε121464" for "€ 1.214,64", a subtotal on a shaded row): alone the
// figures say nothing of their cents. Where the word's right edge lines
// up, within a fifth of its height, with those of two figures with cents
// a few lines above or below, it closes their column: the figures are
// that column's amount, the last two its cents.
void mark_lost_separator_euros(const Page& page, std::vector<Evidence>& out) {
  static const Regex word(UR"(^[_|]*([εΕ€])([0-9]{4,9})[|\])}!]*$)");
  static const Regex cents(UR"((?<![0-9.,])[0-9]{1,3}(?:\.[0-9]{3})*,[0-9]{2}(?![0-9]))");
  struct Lost {
    const Token* token;
    Match match;
  };
  std::vector<LineBox> amounts;
  std::vector<Lost> lost;
  for (const Line& line : page.lines) {
    for (const Token& t : line.tokens) {
      if (!t.box || (*t.box)[3] <= (*t.box)[1]) continue;
      const std::u32string_view w = span_text(page, t.start, t.end);
      if (auto m = word.fullmatch(w)) {
        lost.push_back({&t, std::move(*m)});
      } else if (cents.search(w)) {
        amounts.push_back(*t.box);
      }
    }
  }
  for (const Lost& l : lost) {
    const LineBox& box = *l.token->box;
    const auto lined_up = std::count_if(amounts.begin(), amounts.end(), [&](const LineBox& other) {
      return right_edges_lined_up(box, other);
    });
    if (lined_up < 2) continue;
    const std::u32string figures = l.match.group(2);
    const auto value =
        amount_value(figures.substr(0, figures.size() - 2) + U"," + figures.substr(figures.size() - 2));
    if (!value) continue;
    const std::ptrdiff_t at_marker = l.token->start + l.match.start(1);
    const std::ptrdiff_t at_figures = l.token->start + l.match.start(2);
    if (l.match.group(1) != U"€") {
      out.push_back(make("CURRENCY_MARKER", at_marker, at_marker + 1, "strong", "ocr_glued_euro"));
    }
    out.push_back(make("AMOUNT_CANDIDATE", at_figures, l.token->start + l.match.end(2), "strong",
                       value->to_string()));
  }
}

}  // namespace

std::vector<Evidence> gather(const Page& page) {
  std::vector<Evidence> out;
  for (const Line& line : page.lines) gather_line(page, line, out);
  if (page.provenance == "ocr") confirm_aligned_epsilons(page, out);
  if (read_by_ocr(page)) confirm_sentence_epsilons(page, out);
  if (page.provenance == "ocr") mark_swallowed_euros(page, out);
  if (page.provenance == "ocr") mark_lost_separator_euros(page, out);
  gather_split_decimals(page, out);
  gather_row_joins(page, out);
  return out;
}

}  // namespace quorvel::money

// ---------------------------------------------------------------- hashes

std::size_t std::hash<quorvel::money::Decimal>::operator()(const quorvel::money::Decimal& d) const {
  // Equal values hash alike whatever their scale.
  return std::hash<std::int64_t>{}(d.units() * (d.scale() == 0 ? 100 : d.scale() == 1 ? 10 : 1));
}

std::size_t std::hash<quorvel::money::Token>::operator()(const quorvel::money::Token& t) const {
  std::size_t seed = std::hash<std::ptrdiff_t>{}(t.start);
  quorvel::money::mix(seed, std::hash<std::ptrdiff_t>{}(t.end));
  if (t.box) {
    for (double v : *t.box) quorvel::money::mix(seed, std::hash<double>{}(v));
  }
  if (t.recovery) quorvel::money::mix(seed, std::hash<quorvel::CellRecovery>{}(*t.recovery));
  return seed;
}

