// The money scope rules of tables: a money column's header, its cells read
// by the header's edges or starts, signed and damaged cells.
#include "money/money_scope.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "base/text.h"
#include "detectors/detector_patterns.h"
#include "detectors/table_fields.h"
#include "lexicons/context_lexicon.h"
#include "money/money_scope_internal.h"

namespace quorvel::money {

using namespace scope_detail;

// ---------------------------------------------------------------- money tables

namespace {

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

namespace {

// A table rule as OCR reads it beside or inside a cell.
constexpr std::u32string_view OCR_RULE = U"|[]!";

// A token OCR read of a table's rule alone ("|", "[").
bool rule_token(const Page& page, const Token& t) {
  const std::u32string_view w = span_text(page, t.start, t.end);
  return !w.empty() && w.find_first_not_of(OCR_RULE) == std::u32string_view::npos;
}

// A token OCR read of specks on a scan: one or two letters or marks alone
// ("κ", "ee", "_", ";"), no figure, sign (or a sign as OCR misreads it) or
// currency sign among them.
bool speck_token(const Page& page, const Token& t) {
  const std::u32string_view w = span_text(page, t.start, t.end);
  return !w.empty() && w.size() <= 2 && std::all_of(w.begin(), w.end(), [](char32_t c) {
           return !text::is_digit(c) && std::u32string_view(U"-+\u2212\u2013\u2014()€$\u00ab\u00bb~\u00ac").find(c) == std::u32string_view::npos;
         });
}

const Regex& IDENTIFIER_HEADER();

// A payroll's deductions, contributions, tax or allowance heading with one
// or two words of whose or of what after it ("Κρατήσεις εργαζομένου",
// "Φόρος μισθωτών"): words of letters alone that name no other kind of
// figure (a rate, a date, a code).
bool qualified_payroll_heading(std::u32string_view raw) {
  static const KeySet words = [] {
    KeySet keys;
    for (const char32_t* k : {U"Κρατήσεις", U"Εισφορές", U"Φόρος", U"Επίδομα"}) keys.insert(fold(k));
    return keys;
  }();
  const std::u32string key = fold(raw);
  const std::vector<std::u32string> parts = text::split(key);
  if (parts.size() < 2 || parts.size() > 3 || !words.contains(parts[0])) return false;
  for (std::size_t k = 1; k < parts.size(); ++k) {
    if (!std::all_of(parts[k].begin(), parts[k].end(), [](char32_t c) { return text::is_alpha(c); })) return false;
  }
  return !VALUATION_CONFLICT().search(key) && !IDENTIFIER_HEADER().search(key);
}

// The heading of an amount with words of what it pays or whose it is
// around the amount's word, two to four words in all ("Ποσό πληρωμής",
// "Ποσό προς απόδοση", "Καθαρό φορολογητέο ποσό", "Καθαρό ποσό που
// καταβλήθηκε"), or a payroll's deductions or tax after one word that says
// which ("Παρακρατηθείς φόρος"): words of letters alone that name no other
// kind of figure (a rate, a date, a code) and are no amount written in
// words.
bool qualified_amount_heading(std::u32string_view raw) {
  static const KeySet payroll = [] {
    KeySet keys;
    for (const char32_t* k : {U"Κρατήσεις", U"Εισφορές", U"Φόρος"}) keys.insert(fold(k));
    return keys;
  }();
  const std::u32string key = fold(raw);
  const std::vector<std::u32string> parts = text::split(key);
  if (parts.size() < 2 || parts.size() > 4) return false;
  const bool amount = std::find(parts.begin(), parts.end(), U"ποσο") != parts.end();
  const bool deduction = parts.size() == 2 && payroll.contains(parts[1]);
  if (!amount && !deduction) return false;
  for (const std::u32string& part : parts) {
    // An amount written in words under the heading is no word of it.
    if (!std::all_of(part.begin(), part.end(), [](char32_t c) { return text::is_alpha(c); }) ||
        WORDS().contains(part)) {
      return false;
    }
  }
  return !VALUATION_CONFLICT().search(key) && !IDENTIFIER_HEADER().search(key);
}

// A token of a scanned header row lower than this share of the row's
// tallest one is a rule read as letters, no heading.
constexpr double kFlatShare = 0.25;

// The columns of a header row, each group of neighbouring tokens with its
// kind, and the edges between them; none for a row of more than 12 groups
// (a landscape payroll sheet runs to a dozen columns).
// On a page OCR read, a rule between two headers read as a bar is no
// column of its own.
std::optional<MoneyHeader> header_layout(const Page& page, std::vector<const Token*> row) {
  if (page.provenance == "ocr") {
    std::erase_if(row, [&](const Token* t) { return rule_token(page, *t); });
    if (row.empty()) return std::nullopt;
    // A rule under a header row read as letters ("SN", "aes") is a flat
    // token: it sets no height and makes no column.
    double tallest = 0;
    for (const Token* t : row) tallest = std::max(tallest, height(*t->box));
    std::erase_if(row, [&](const Token* t) { return height(*t->box) < kFlatShare * tallest; });
  }
  std::vector<double> heights;
  for (const Token* t : row) heights.push_back(height(*t->box));
  MoneyHeader out;
  out.h = median(heights);
  if (!(out.h > 0)) return std::nullopt;

  // Neighbouring tokens of one line make a group. A row of headings some of
  // which wrap in their cells stands on more lines: on a text page each text
  // line is grouped so, and groups of different lines that overlap across
  // make one, read line by line ("Μικτές" over "αποδοχές").
  std::vector<RowBox> row_boxes;
  for (const Token* t : row) row_boxes.push_back(*t->box);
  const bool stacked = page.provenance != "ocr" && std::any_of(row.begin(), row.end(), [&](const Token* a) {
    return std::any_of(row.begin(), row.end(), [&](const Token* b) {
      const double centre = ((*b->box)[1] + (*b->box)[3]) / 2;
      return centre < (*a->box)[1] || centre > (*a->box)[3];
    });
  });
  // The text line of each token, in the order of the page's lines.
  std::vector<std::size_t> line_of(row.size(), 0);
  if (stacked) {
    for (std::size_t k = 0; k < row.size(); ++k) {
      for (std::size_t li = 0; li < page.lines.size(); ++li) {
        const std::vector<Token>& lt = page.lines[li].tokens;
        if (!lt.empty() && row[k] >= lt.data() && row[k] < lt.data() + lt.size()) line_of[k] = li;
      }
    }
  }
  std::vector<std::vector<std::size_t>> lines;
  {
    std::vector<std::size_t> order(row.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Lines top to bottom by the highest centre of their tokens here.
    std::map<std::size_t, double> line_centre;
    for (std::size_t k = 0; k < row.size(); ++k) {
      const double c = (row_boxes[k][1] + row_boxes[k][3]) / 2;
      const auto [it, fresh] = line_centre.emplace(line_of[k], c);
      if (!fresh) it->second = std::min(it->second, c);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const double ca = line_centre[line_of[a]];
      const double cb = line_centre[line_of[b]];
      if (ca != cb) return ca < cb;
      if (line_of[a] != line_of[b]) return line_of[a] < line_of[b];
      return row_boxes[a][0] < row_boxes[b][0];
    });
    for (std::size_t k : order) {
      if (lines.empty() || line_of[lines.back().front()] != line_of[k]) lines.emplace_back();
      lines.back().push_back(k);
    }
  }
  struct Group {
    std::vector<std::size_t> members;  // indices into row, line by line
    double left = 0;
    double right = 0;
  };
  std::vector<Group> line_groups;
  for (const auto& line : lines) {
    std::size_t first = line_groups.size();
    for (std::size_t i : line) {
      if (line_groups.size() == first || row_boxes[i][0] - line_groups.back().right > 1.2 * out.h) {
        line_groups.push_back(Group{{i}, row_boxes[i][0], row_boxes[i][2]});
      } else {
        line_groups.back().members.push_back(i);
        // Across lines a group reaches as far as its widest token; on one
        // line as far as its last one.
        line_groups.back().right =
            stacked ? std::max(line_groups.back().right, row_boxes[i][2]) : row_boxes[i][2];
      }
    }
  }
  std::vector<Group> merged;
  for (Group& g : line_groups) {
    std::vector<Group> apart;
    for (Group& m : merged) {
      if (m.left < g.right && g.left < m.right) {
        m.members.insert(m.members.end(), g.members.begin(), g.members.end());
        g.members = std::move(m.members);
        g.left = std::min(g.left, m.left);
        g.right = std::max(g.right, m.right);
      } else {
        apart.push_back(std::move(m));
      }
    }
    apart.push_back(std::move(g));
    merged = std::move(apart);
  }
  std::stable_sort(merged.begin(), merged.end(), [](const Group& a, const Group& b) { return a.left < b.left; });
  // Members of a merged group in the order of their lines.
  std::vector<std::size_t> line_rank(row.size());
  {
    std::size_t rank = 0;
    for (const auto& line : lines) {
      for (std::size_t i : line) line_rank[i] = rank++;
    }
  }
  std::vector<std::vector<const Token*>> groups;
  for (Group& g : merged) {
    std::stable_sort(g.members.begin(), g.members.end(),
                     [&](std::size_t a, std::size_t b) { return line_rank[a] < line_rank[b]; });
    std::vector<const Token*> group;
    for (std::size_t i : g.members) group.push_back(row[i]);
    groups.push_back(std::move(group));
  }
  // Two headings set a word space apart ("Ημ/νία αξίας Ποσό", a right-
  // aligned heading against a left-aligned one) are two columns: a group
  // that is no heading of its own and ends in the words of a money heading
  // is split before them. On a scan the figures under such a group make its
  // column a money column instead.
  const auto folded_key = [&](const std::vector<const Token*>& words) {
    return fold(text::strip(joined_text(page, words), U" :"));
  };
  for (std::size_t g = 0; g < groups.size() && page.provenance != "ocr"; ++g) {
    const std::vector<const Token*>& group = groups[g];
    if (group.size() < 2 || MONEY_HEADERS().contains(folded_key(group)) ||
        NEGATIVE_HEADERS().contains(folded_key(group))) {
      continue;
    }
    for (std::size_t k = 1; k <= 2 && k < group.size(); ++k) {
      const std::vector<const Token*> tail(group.end() - static_cast<std::ptrdiff_t>(k), group.end());
      if (!MONEY_HEADERS().contains(folded_key(tail)) ||
          CURRENCY().fullmatch(joined_text(page, tail))) {
        continue;
      }
      std::vector<const Token*> head_words(group.begin(), group.end() - static_cast<std::ptrdiff_t>(k));
      groups[g] = std::move(head_words);
      groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(g) + 1, tail);
      ++g;
      break;
    }
  }
  if (groups.size() > 12) return std::nullopt;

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
    if (kind == "other" && (qualified_payroll_heading(raw) || qualified_amount_heading(raw))) kind = "money";
    // On a scan, a money header with its "€" glued to it read as a
    // look-alike letter ("Ποσόε").
    if (kind == "other" && page.provenance == "ocr" && raw.size() >= 2 &&
        std::u32string_view(U"εeC").find(raw.back()) != std::u32string_view::npos &&
        MONEY_HEADERS().contains(fold(std::u32string_view(raw).substr(0, raw.size() - 1)))) {
      kind = "money";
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

  // A payslip's earnings or deductions heading over the first of several
  // columns names the lines below it, whatever the heading of the amounts
  // beside it (read damaged on a scan, "Tloo" for "Ποσό").
  static const KeySet line_headings = [] {
    KeySet keys;
    for (const char32_t* k : {U"Αποδοχές", U"Κρατήσεις", U"Εισφορές", U"Επίδομα"}) keys.insert(fold(k));
    return keys;
  }();
  if (out.columns.size() >= 2 && line_headings.contains(fold(out.columns[0].raw))) {
    out.columns[0].kind = "other";
  }
  // Right of the lines' own column and beside another money column
  // ("Στοιχείο | Αποδοχές | Κρατήσεις"), the earnings heading heads the
  // earnings' amounts (a column that names the amounts, "Ποσό", undoes it).
  const bool other_money = std::any_of(out.columns.begin() + 1, out.columns.end(),
                                       [](const HeaderColumn& c) { return c.kind == "money"; });
  for (std::size_t k = 1; k < out.columns.size() && other_money; ++k) {
    if (out.columns[k].kind == "other" && fold(out.columns[k].raw) == fold(U"Αποδοχές")) {
      out.columns[k].kind = "money";
    }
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

}  // namespace

std::optional<MoneyHeader> header(const Page& page, const std::vector<const Token*>& row) {
  static const Regex digit(R"(\d)");
  std::optional<MoneyHeader> out = header_layout(page, row);
  if (!out) return std::nullopt;
  if (std::none_of(out->columns.begin(), out->columns.end(),
                   [](const HeaderColumn& c) { return c.kind == "money"; })) {
    return std::nullopt;
  }
  // Beside a price column, an expense column holds descriptions, and so do
  // the earnings and deductions columns of a payslip beside their amounts
  // ("Αποδοχές | Ποσό | Κρατήσεις | Ποσό").
  const auto folded_raw_in = [](const HeaderColumn& c,
                                std::initializer_list<std::u32string_view> keys) {
    return std::find(keys.begin(), keys.end(), fold(c.raw)) != keys.end();
  };
  const auto names_amounts = [&](const HeaderColumn& c) {
    return folded_raw_in(c, {U"τιμη", U"price", U"amount", U"ποσο"});
  };
  if (std::any_of(out->columns.begin(), out->columns.end(), names_amounts)) {
    for (HeaderColumn& c : out->columns) {
      if (folded_raw_in(c, {U"expense", U"δαπανη", U"αποδοχεσ", U"κρατησεισ", U"εισφορεσ",
                            U"επιδομα"}) ||
          qualified_payroll_heading(c.raw)) {
        c.kind = "other";
      }
    }
  }
  // A bill's first column headed "Χρέωση" names the charges, line by line,
  // when a column right of it names the amounts ("Χρέωση | €", "Χρέωση |
  // Ποσό (€)").
  const auto names_amounts_in_unit = [](const HeaderColumn& c) {
    const std::u32string base = fold(text::strip(CURRENCY().sub(c.raw, U""), U" ()[]/:"));
    return base.empty() || base == U"τιμη" || base == U"price" || base == U"amount" || base == U"ποσο";
  };
  if (out->columns.size() >= 2 && folded_raw_in(out->columns[0], {U"χρεωση", U"charge"}) &&
      std::any_of(out->columns.begin() + 1, out->columns.end(), names_amounts_in_unit)) {
    out->columns[0].kind = "other";
  }
  // A row with figures is no header, the "8" of a money header's "(€)" read
  // bold aside.
  if (std::any_of(out->columns.begin(), out->columns.end(), [](const HeaderColumn& c) {
        const auto unit = read_euro_unit().search(c.raw);
        const std::u32string_view rest =
            c.kind == "money" && unit ? std::u32string_view(c.raw).substr(0, unit->start())
                                      : std::u32string_view(c.raw);
        return digit.search(rest).has_value();
      })) {
    return std::nullopt;
  }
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

// An OCR money cell of figures read with a letter or two among them
// ("e2227" for "1.822,27 €"): three figures or more, one letter or two.
bool garbled(std::u32string_view cell) {
  const auto digits = std::count_if(cell.begin(), cell.end(), [](char32_t c) { return text::is_digit(c); });
  const auto letters = std::count_if(cell.begin(), cell.end(), [](char32_t c) { return text::is_alpha(c); });
  return digits >= 3 && letters >= 1 && letters <= 2;
}

constexpr std::u32string_view QUOTE_MARKS = U"'\u2019`";

// The number of marks at the end of `cell` that a scan reads after the
// cents of an amount: quote marks, and a ";" or ":" right after a decimal
// comma's two figures ("+127;71'", "160,09:").
std::size_t trailing_marks(std::u32string_view cell) {
  std::size_t n = cell.size();
  while (n > 0 && QUOTE_MARKS.find(cell[n - 1]) != std::u32string_view::npos) --n;
  if (n >= 5 && (cell[n - 1] == U':' || cell[n - 1] == U';') && cell[n - 4] == U',' &&
      text::is_digit(cell[n - 5]) && text::is_digit(cell[n - 3]) && text::is_digit(cell[n - 2])) {
    --n;
  }
  return cell.size() - n;
}

// The cell with its trailing marks dropped and its last ";" or ":" before
// exactly two figures at its end written as a comma: the decimal comma as
// a blurred scan reads it. Any other cell comes back as it is.
std::u32string ocr_decimal_comma(std::u32string cell) {
  cell.resize(cell.size() - trailing_marks(cell));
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
  // No mark there at all, the last group of five figures after a thousands'
  // dot ("4.96155"): the comma lost before the cents.
  static const Regex run_on(UR"([-+]?[0-9]{1,3}(?:\.[0-9]{3})*\.[0-9]{5})");
  if (run_on.fullmatch(cell)) cell.insert(cell.size() - 2, 1, U',');
  return cell;
}

// The folded header of a column of codes or identifiers, which are never
// money whatever their figures look like.
const Regex& IDENTIFIER_HEADER() {
  static const Regex re(
      R"(\b(?:κωδ\w*|αφμ|α\.φ\.μ|αμκα|α\.μ\.κ\.α|iban|τηλ\w*|αρ|αριθ\w*|code|id|no|ref\w*|afm|amka)\b)");
  return re;
}

// The folded heading of a column that names its rows as incomes or
// earnings ("Είδος εισοδήματος", "Πηγή εισοδήματος", "Είδος αποδοχών"):
// the figures beside it in a row are what that row brought in.
const Regex& INCOME_ROWS_HEADING() {
  static const Regex re(
      R"(^(?:ειδοσ|πηγη|κατηγορια|περιγραφη)\s+(?:εισοδηματ\w*|αποδοχων|εσοδων)$|^(?:type|source|kind)\s+of\s+income$)");
  return re;
}

// A money cell's figures as an amount is printed: one sign at most, then
// figures grouped by thousands' dots (or not grouped) and a decimal comma
// with two decimals ("-1.234,56", "45,30").
const Regex& WELL_FORMED_AMOUNT() {
  static const Regex re(
      U"[-+\u2212\u2013\u2014]?[ \t\u00a0\u202f]?(?:[0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]{1,7}),[0-9]{2}");
  return re;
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
// With `across_others`, a token across the edges of columns none of which
// is a money column (a description under a header centred over a wide cell)
// is in the first of them, and one across a money column's edge is in the
// column that holds three quarters of its width.
// Given `currency` (the tokens that are a currency marker alone), as on a
// text page whose cells stand otherwise than their headings: a token up to
// two heights left of the first edge that ends before the second is in the
// first column when that is no money column (a name set at its cell's left
// under a centred heading), and a currency marker alone right of the last
// edge is in the last column when that is a money column (a currency cell
// after the amounts). With it too, a token that starts in a column and runs
// past its right edge but ends short of the next heading's first letter
// (or starts in the last column) is in that column: a figure set at its
// cell's right, past the midpoint to a heading centred in its cell or set
// at its left.
std::optional<Cells> cells_by_edges(const MoneyHeader& head, const std::vector<std::size_t>& data,
                                    const std::vector<RowBox>& boxes, bool across_others = false,
                                    const std::vector<bool>* wordlike = nullptr,
                                    const std::vector<bool>* currency = nullptr) {
  Cells cells;
  const std::size_t n = head.columns.size();
  std::vector<std::size_t> fit_of;
  for (std::size_t i : data) {
    std::optional<std::size_t> fit;
    std::size_t fits = 0;
    for (std::size_t ci = 0; ci < n; ++ci) {
      if (head.edges[ci] <= boxes[i][0] && boxes[i][2] <= head.edges[ci + 1]) {
        fit = ci;
        ++fits;
      }
    }
    if (fits == 0 && currency && boxes[i][0] < head.edges[0] &&
        boxes[i][0] >= head.edges[0] - 2 * head.h && boxes[i][2] <= head.edges[1] &&
        head.columns[0].kind != "money") {
      fit = 0;
      fits = 1;
    }
    if (fits == 0 && currency && (*currency)[i] && head.edges[n] < boxes[i][0] &&
        head.columns[n - 1].kind == "money") {
      fit = n - 1;
      fits = 1;
    }
    if (fits == 0 && currency) {
      for (std::size_t ci = 0; ci < n; ++ci) {
        if (head.edges[ci] <= boxes[i][0] && boxes[i][0] < head.edges[ci + 1] &&
            (ci + 1 == n || boxes[i][2] <= envelope_of(head.columns[ci + 1].group)[0])) {
          fit = ci;
          fits = 1;
          break;
        }
      }
    }
    if (fits == 0 && across_others && head.edges[0] <= boxes[i][0] && boxes[i][2] <= head.edges[n]) {
      std::size_t first = 0;
      while (first + 1 < n && head.edges[first + 1] <= boxes[i][0]) ++first;
      // A token that ends short of a money column's heading (a cell of
      // figures glued to the word of the cell after it) reaches into no
      // money column.
      std::size_t last = first;
      while (last + 1 < n && head.edges[last + 1] < boxes[i][2] &&
             !(head.columns[last + 1].kind == "money" &&
               boxes[i][2] <= envelope_of(head.columns[last + 1].group)[0])) {
        ++last;
      }
      bool money_among = false;
      for (std::size_t ci = first; ci <= last; ++ci) money_among = money_among || head.columns[ci].kind == "money";
      // Else, as a scan reads a figure a little wide, the column that holds
      // three quarters of it.
      std::size_t most = first;
      double most_share = 0;
      for (std::size_t ci = first; ci <= last; ++ci) {
        const double share = std::min(boxes[i][2], head.edges[ci + 1]) - std::max(boxes[i][0], head.edges[ci]);
        if (share > most_share) {
          most_share = share;
          most = ci;
        }
      }
      // A word without a figure that reaches into a money column (a long
      // description) is in the first column it starts in that is no money
      // column.
      std::optional<std::size_t> word_column;
      if (wordlike && (*wordlike)[i]) {
        for (std::size_t ci = first; ci <= last && !word_column; ++ci) {
          if (head.columns[ci].kind != "money") word_column = ci;
        }
      }
      if (!money_among) {
        fit = first;
        fits = 1;
      } else if (word_column) {
        fit = *word_column;
        fits = 1;
      } else if (most_share >= 0.75 * (boxes[i][2] - boxes[i][0])) {
        fit = most;
        fits = 1;
      }
    }
    // A word without a figure wholly left of a money header, after a
    // column that is no money column, is that column's description run on.
    if (fits == 1 && across_others && wordlike && (*wordlike)[i] && *fit > 0 &&
        head.columns[*fit].kind == "money" && head.columns[*fit - 1].kind != "money" &&
        boxes[i][2] <= envelope_of(head.columns[*fit].group)[0]) {
      fit = *fit - 1;
    }
    if (fits != 1) return std::nullopt;
    fit_of.push_back(*fit);
  }
  // On a scan the words of one cell stand a word space apart. Words that run
  // on so from a column that is no money column into the money column after
  // it, left of that column's header and a cell's gap (1.5 heights) from
  // what follows, are the first column's: the last groups of an IBAN past
  // the midpoint, which would read with the amount as one figure
  // ("368 250,17").
  if (across_others) {
    const double cell_gap = 1.5 * head.h;
    const auto close = [&](std::size_t k) { return boxes[data[k]][0] - boxes[data[k - 1]][2] <= cell_gap; };
    for (std::size_t k = 1; k < fit_of.size(); ++k) {
      const std::size_t ci = fit_of[k];
      if (head.columns[ci].kind != "money" || fit_of[k - 1] + 1 != ci ||
          head.columns[ci - 1].kind == "money" || !close(k)) {
        continue;
      }
      std::size_t last = k;
      while (last + 1 < fit_of.size() && fit_of[last + 1] == ci && close(last + 1)) ++last;
      const double header_left = envelope_of(head.columns[ci].group)[0];
      bool left_of_header = true;
      for (std::size_t j = k; j <= last; ++j) left_of_header = left_of_header && boxes[data[j]][2] <= header_left;
      if (!left_of_header) continue;
      for (std::size_t j = k; j <= last; ++j) fit_of[j] = ci - 1;
    }
  }
  for (std::size_t k = 0; k < data.size(); ++k) entry(cells, fit_of[k]).push_back(data[k]);
  return cells;
}

// The cells of a table whose headers stand at the left of their cells, as a
// word processor sets them: a column runs from its header's left edge (less
// one height) to the next header's, the last one to the row's end. A token
// may run on past the midpoint to the next header but not under it, unless
// the next column is a money column and the token lies right of their
// midpoint: then it is that column's (an amount wider than its header). A
// token left of the first column fits none. Given `currency`, a currency
// marker alone a word space after the token before it is that token's
// cell's ("-96,91 €" under "Ποσό" beside the balance's heading).
std::optional<Cells> cells_by_header_starts(const MoneyHeader& head,
                                            const std::vector<std::size_t>& data,
                                            const std::vector<RowBox>& boxes,
                                            const std::vector<bool>* currency = nullptr) {
  const std::size_t n = head.columns.size();
  std::vector<double> lefts;
  for (std::size_t ci = 0; ci < n; ++ci) {
    lefts.push_back(ci == 0 ? head.edges[0] : envelope_of(head.columns[ci].group)[0] - head.h);
  }
  Cells cells;
  std::optional<std::pair<std::size_t, double>> last;  // the last token's column and right edge
  for (std::size_t i : data) {
    if (currency && (*currency)[i] && last && boxes[i][0] >= last->second &&
        boxes[i][0] - last->second <= 1.2 * head.h) {
      entry(cells, last->first).push_back(i);
      last->second = boxes[i][2];
      continue;
    }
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
    last = std::pair{ci, boxes[i][2]};
  }
  return cells;
}

// A line OCR read of a table's rule as a row of letters: five words or
// more of the line's full height (three beside the rule's own flat stroke,
// read as a word of its own), none of them a figure, most of three letters
// or fewer ("NEE", "ie", "ας"), every one boxed from one top to one bottom
// (within a pixel). The engine
// boxes such words by the row it guessed; the words of printed text stand
// on their own glyphs' tops and bottoms, which differ from word to word and
// drift along a sheet turned on the glass.
bool rule_line_read_as_letters(const Page& page, const Line& line) {
  if (!read_by_ocr(page)) return false;
  const Token* tallest = nullptr;
  for (const Token& t : line.tokens) {
    if (!usable(t.box)) return false;
    if (tallest == nullptr || height(*t.box) > height(*tallest->box)) tallest = &t;
  }
  if (tallest == nullptr) return false;
  const double full = height(*tallest->box);
  std::size_t words = 0;
  std::size_t short_words = 0;
  bool stroke = false;
  for (const Token& t : line.tokens) {
    if (height(*t.box) < 0.5 * full) {
      stroke = true;
      continue;
    }
    const std::u32string_view w = span_text(page, t.start, t.end);
    if (std::any_of(w.begin(), w.end(), [](char32_t c) { return text::is_digit(c); })) return false;
    if (std::abs((*t.box)[1] - (*tallest->box)[1]) > 1 || std::abs((*t.box)[3] - (*tallest->box)[3]) > 1) {
      return false;
    }
    ++words;
    if (std::count_if(w.begin(), w.end(), [](char32_t c) { return text::is_alpha(c); }) <= 3) ++short_words;
  }
  return words >= (stroke ? 3u : 5u) && 2 * short_words > words;
}

}  // namespace

double ocr_line_slope(const Page& page) {
  if (!read_by_ocr(page)) return 0;
  std::vector<double> slopes;
  for (const Line& line : page.lines) {
    std::vector<const LineBox*> own;
    std::vector<double> heights;
    for (const Token& t : line.tokens) {
      if (!usable(t.box)) continue;
      own.push_back(&*t.box);
      heights.push_back(height(*t.box));
    }
    if (own.size() < 2) continue;
    const double h = median(heights);
    const auto usual = [&](const LineBox* b) {
      return height(*b) >= 0.6 * h && height(*b) <= 1.6 * h;
    };
    const auto first = std::find_if(own.begin(), own.end(), usual);
    const auto last = std::find_if(own.rbegin(), own.rend(), usual);
    if (first == own.end() || *first == *last) continue;
    const double x0 = ((**first)[0] + (**first)[2]) / 2;
    const double x1 = ((**last)[0] + (**last)[2]) / 2;
    if (x1 - x0 < 20 * h) continue;
    const double y0 = ((**first)[1] + (**first)[3]) / 2;
    const double y1 = ((**last)[1] + (**last)[3]) / 2;
    slopes.push_back((y1 - y0) / (x1 - x0));
  }
  if (slopes.size() < 3) return 0;
  const double slope = median(slopes);
  const auto agreeing = std::count_if(slopes.begin(), slopes.end(),
                                      [&](double s) { return std::abs(s - slope) <= 0.002; });
  if (3 * static_cast<std::size_t>(agreeing) < 2 * slopes.size()) return 0;
  return std::abs(slope) <= 0.035 ? slope : 0;
}

std::vector<std::vector<std::size_t>> rows_along_slope(const std::vector<LineBox>& boxes,
                                                       const std::vector<std::size_t>& lines,
                                                       const std::vector<bool>& amount,
                                                       double slope) {
  std::vector<std::vector<std::size_t>> rows = visual_rows(boxes);
  if (slope == 0) return rows;
  const auto centre_y = [&](std::size_t i) { return (boxes[i][1] + boxes[i][3]) / 2; };
  const auto centre_x = [&](std::size_t i) { return (boxes[i][0] + boxes[i][2]) / 2; };
  std::vector<std::size_t> row_of_token(boxes.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t i : rows[r]) row_of_token[i] = r;
  }
  std::vector<bool> taken(rows.size(), false);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].size() != 1 || !amount[rows[r][0]]) continue;
    const std::size_t a = rows[r][0];
    // The line's other tokens, all in one row that is not yet taken, every
    // one of them left of the amount.
    std::optional<std::size_t> home;
    std::optional<std::size_t> nearest;
    bool apart = true;
    for (std::size_t i = 0; i < boxes.size() && apart; ++i) {
      if (i == a || lines[i] != lines[a]) continue;
      if (home && *home != row_of_token[i]) apart = false;
      home = row_of_token[i];
      if (boxes[i][2] > boxes[a][0]) apart = false;
      if (!nearest || boxes[i][2] > boxes[*nearest][2]) nearest = i;
    }
    if (!apart || !home || taken[*home] || *home == r) continue;
    // A lowered amount follows its row, a raised one comes before it.
    if ((slope > 0) != (*home < r)) continue;
    const double h = height(boxes[a]);
    const double expected = centre_y(*nearest) + slope * (centre_x(a) - centre_x(*nearest));
    if (std::abs(centre_y(a) - expected) > 0.25 * h) continue;
    // The row beyond it along the drift holds no token near it across the
    // amount's width.
    bool clear = true;
    const std::size_t beyond_first = slope > 0 ? r + 1 : 0;
    const std::size_t beyond_last = slope > 0 ? rows.size() : r;
    for (std::size_t q = beyond_first; q < beyond_last && clear; ++q) {
      if (q == *home) continue;
      for (std::size_t i : rows[q]) {
        const bool across = boxes[i][0] < boxes[a][2] && boxes[a][0] < boxes[i][2];
        const double gap = slope > 0 ? centre_y(i) - centre_y(a) : centre_y(a) - centre_y(i);
        if (across && gap >= 0 && gap < h) clear = false;
      }
    }
    if (!clear) continue;
    std::vector<std::size_t>& joined = rows[*home];
    joined.push_back(a);
    std::stable_sort(joined.begin(), joined.end(),
                     [&](std::size_t x, std::size_t y) { return boxes[x][0] < boxes[y][0]; });
    taken[r] = true;
    row_of_token[a] = *home;
  }
  std::vector<std::vector<std::size_t>> out;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!taken[r]) out.push_back(std::move(rows[r]));
  }
  return out;
}

// Rows in a row whose money cell OCR read damaged that a table's walk passes.
constexpr int kMaxDamagedRows = 2;

// Rows of well-formed amounts, one after another, that make a column under
// a header read as no money word a money column.
constexpr std::size_t kFiguresRows = 3;
// The rows read beyond those, of which as many may stand out of line.
constexpr std::size_t kFiguresSpare = 2;

ScopesAndEvidence tables(const Page& page, const std::vector<Evidence>& evidence) {
  ScopesAndEvidence out;
  // Tokens are known by their index here: equal tokens stay distinct.
  std::vector<const Token*> tokens;
  std::vector<const std::vector<std::int64_t>*> blocks;
  std::vector<std::size_t> line_of;
  for (std::size_t li = 0; li < page.lines.size(); ++li) {
    // A rule read as letters is no row of a table and no heading.
    if (rule_line_read_as_letters(page, page.lines[li])) continue;
    for (const Token& t : page.lines[li].tokens) {
      tokens.push_back(&t);
      blocks.push_back(&page.lines[li].block);
      line_of.push_back(li);
    }
  }
  if (tokens.empty()) return out;
  if (!std::all_of(tokens.begin(), tokens.end(), [](const Token* t) { return usable(t->box); })) {
    return out;
  }
  if (untokenised_text(page)) return out;

  std::vector<RowBox> boxes;
  for (const Token* t : tokens) boxes.push_back(*t->box);
  // On a scan a balance that the sheet's turn lowers out of its row's band
  // is read with its row.
  const std::vector<std::vector<std::size_t>> rows = [&] {
    if (!read_by_ocr(page)) return visual_rows(boxes);
    std::vector<bool> amount;
    for (const Token* t : tokens) {
      amount.push_back(WELL_FORMED_AMOUNT().fullmatch(span_text(page, t->start, t->end)).has_value());
    }
    return rows_along_slope(boxes, line_of, amount, ocr_line_slope(page));
  }();
  // The tokens of letters without a figure.
  std::vector<bool> wordlike;
  for (const Token* t : tokens) {
    const std::u32string_view w = span_text(page, t->start, t->end);
    wordlike.push_back(std::none_of(w.begin(), w.end(), [](char32_t c) { return text::is_digit(c); }) &&
                       std::count_if(w.begin(), w.end(), [](char32_t c) { return text::is_alpha(c); }) >= 3);
  }
  // The tokens that are a currency marker alone ("EUR", "€").
  std::vector<bool> currency_token;
  for (const Token* t : tokens) currency_token.push_back(CURRENCY().fullmatch(span_text(page, t->start, t->end)).has_value());
  const auto row_tokens = [&](const std::vector<std::size_t>& row) {
    std::vector<const Token*> out_tokens;
    for (std::size_t i : row) out_tokens.push_back(tokens[i]);
    return out_tokens;
  };

  // The text of a row's first cell: its tokens up to the first gap wider
  // than the words of one cell stand apart.
  const auto first_cell = [&](const std::vector<std::size_t>& row) {
    std::vector<const Token*> cell;
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (k > 0 && boxes[row[k]][0] - boxes[row[k - 1]][2] > 1.2 * height(boxes[row[k]])) break;
      cell.push_back(tokens[row[k]]);
    }
    return joined_text(page, cell);
  };
  // A cell that is a field of a money label, closed by a colon ("Σύνολο:",
  // "Σύνολο κινήσεων: 120,00"), not a description that is or opens with a
  // money word ("Εισφορές", "ΠΛΗΡΩΜΗ ΚΑΡΤΑΣ").
  const auto field_label = [](const std::u32string& cell) {
    return cell.find(U':') != std::u32string::npos && label(cell).has_value();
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

  // On an OCR page a table's rule read as a bar ("|") may reach well above
  // or below its row's words: a row's top and bottom are its other tokens'.
  const auto row_edge = [&](const std::vector<std::size_t>& row, bool top_edge) {
    const bool ocr = page.provenance == "ocr";
    const bool words = ocr && std::any_of(row.begin(), row.end(), [&](std::size_t i) {
                         return !rule_token(page, *tokens[i]);
                       });
    double b = top_edge ? std::numeric_limits<double>::infinity()
                        : -std::numeric_limits<double>::infinity();
    for (std::size_t i : row) {
      if (words && rule_token(page, *tokens[i])) continue;
      b = top_edge ? std::min(b, boxes[i][1]) : std::max(b, boxes[i][3]);
    }
    return b;
  };
  const auto bottom_of = [&](const std::vector<std::size_t>& row) { return row_edge(row, false); };
  const auto top_of = [&](const std::vector<std::size_t>& row) { return row_edge(row, true); };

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
      // On a page OCR read, the rule after a cell read as a closing bracket
      // that opens nowhere ("16,70€)") is no part of it.
      const auto stray_close = [&](std::u32string_view t) {
        return page.provenance == "ocr" && !t.empty() && t.back() == U')' &&
               t.find(U'(') == std::u32string_view::npos;
      };
      if (stray_close(celltext)) {
        cleaned = std::u32string(text::strip(CURRENCY().sub(
            text::strip(std::u32string_view(celltext).substr(0, celltext.size() - 1)), U"")));
        if (page.provenance == "ocr") cleaned = std::u32string(text::strip(cleaned, OCR_RULE));
        cleaned = std::u32string(text::strip(cleaned));
      }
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
      const bool repaired = read_by_ocr(page) && !written &&
                            ocr_decimal_comma(cleaned) != cleaned &&
                            SIGNED_CELL().fullmatch(ocr_decimal_comma(cleaned));
      if (repaired) cleaned = ocr_decimal_comma(cleaned);
      // On a page OCR read, a lone figure in a money cell is a speck read
      // as one: no amount, and no end of the column.
      if (page.provenance == "ocr" && cleaned.size() == 1 && text::is_digit(cleaned[0])) {
        result.invalid = true;
        result.damaged = true;
        return result;
      }
      if (!written && !SIGNED_CELL().fullmatch(cleaned)) {
        result.invalid = true;
        result.damaged = page.provenance == "ocr" && (DAMAGED_CELL().fullmatch(cleaned) || garbled(cleaned));
        return result;
      }
      auto [begin, end] = token_span(row_tokens(cell));
      if (stray_close(span_text(page, begin, end))) {
        --end;
        while (end > begin && cell_space(page.text[end - 1])) --end;
      }
      std::vector<const Evidence*> candidates;
      for (std::size_t i : cell) {
        for (const Evidence* e : by_token[i]) {
          if (e->end <= end) candidates.push_back(e);
        }
      }
      const auto blank_or_rule = [&](char32_t c) {
        return cell_space(c) || (page.provenance == "ocr" && OCR_RULE.find(c) != std::u32string_view::npos);
      };
      const auto trim = [&] {
        while (begin < end && blank_or_rule(page.text[begin])) ++begin;
        while (end > begin && blank_or_rule(page.text[end - 1])) --end;
      };
      // The span without the rules OCR read at its ends, a leading or
      // trailing currency marker, then without its sign: the figures alone
      // are the amount.
      if (page.provenance == "ocr") trim();
      if (auto lead = CURRENCY().match(span_text(page, begin, end))) begin += lead->end();
      const std::u32string_view span = span_text(page, begin, end);
      for (const Match& m : CURRENCY().finditer(span)) {
        if (blank(span.substr(m.end()))) {
          end = begin + m.start();
          break;
        }
      }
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
        end -= static_cast<std::ptrdiff_t>(trailing_marks(span_text(page, begin, end)));
      }
      const std::u32string figures = repaired ? ocr_decimal_comma(std::u32string(span_text(page, begin, end)))
                                              : std::u32string(span_text(page, begin, end));
      if (const auto parsed = amount_value(figures)) {
        Evidence cell_evidence{"AMOUNT_CANDIDATE", begin, end, "strong", parsed->to_string(), {}};
        values = {cell_evidence};
        result.extra.push_back(std::move(cell_evidence));
      }
      if (values.empty()) {
        // Figures whose blanks OCR misplaced ("556, 79 9"): read damaged.
        result.invalid = true;
        result.damaged = page.provenance == "ocr" && DAMAGED_CELL().fullmatch(cleaned);
        return result;
      }
      auto& pairs = entry(result.members, ci);
      for (const Evidence& v : values) pairs.push_back(v.span());
    }
    return result;
  };

  // On an OCR page a money header read damaged ("Ποσ6", a sign read away)
  // names no money word: its column is a money column by its figures when
  // the rows right under it hold, row after row and in that column alone, a
  // well-formed amount whose right edge lines up with the others'. A row of
  // words is such a header, none of them a figure alone; a column headed by
  // a numeric kind that is no money (a date, a quantity, a percentage) is
  // none.
  // The columns of `layout` (the header row `ri`) headed by no money word
  // whose rows right under it hold, row after row and in that column alone,
  // a well-formed amount whose right edge lines up with the others': each
  // becomes a money column. Three such rows prove a column; a column beside
  // one so proven, in the rows it spans, needs one amount, its other cells
  // empty (the spouse's incomes beside the applicant's). A header one of
  // whose headings names its rows as incomes ("Είδος εισοδήματος") proves
  // its columns of amounts with one row as well, and is the only header of
  // figures a text page has. Whether a column became one.
  const auto figure_columns = [&](std::size_t ri, MoneyHeader& head) {
    MoneyHeader* layout = &head;
    const double h = layout->h;
    const bool incomes = std::any_of(layout->columns.begin(), layout->columns.end(), [](const HeaderColumn& c) {
      return c.kind == "other" && INCOME_ROWS_HEADING().search(fold(c.raw)).has_value();
    });
    if (!read_by_ocr(page) && !incomes) return false;
    std::set<std::int64_t> header_blocks;
    for (std::size_t i : rows[ri]) header_blocks.insert(blocks[i]->empty() ? -1 : blocks[i]->front());
    struct ColumnWalk {
      std::vector<double> rights;
      std::size_t last_row = 0;
    };
    // The data tokens of row `rj` under the header, the row below `bottom`
    // (which it moves down to its own): none where the table ends there, an
    // empty row where specks and rules alone stand.
    const auto data_row = [&](std::size_t rj, double& bottom) -> std::optional<std::vector<std::size_t>> {
      // Specks and rules read as marks or flat letters make no row.
      std::vector<std::size_t> data = rows[rj];
      std::erase_if(data, [&](std::size_t i) {
        return speck_token(page, *tokens[i]) || rule_token(page, *tokens[i]) ||
               height(boxes[i]) < kFlatShare * h;
      });
      if (data.empty()) return data;
      const double top = top_of(data);
      if (top - bottom > 2 * h || top < bottom - 0.3 * h) return std::nullopt;
      // OCR sets a row's cells in blocks at will: half the row's tokens or
      // more stand in the header row's blocks.
      const auto in_header_blocks = [&](std::size_t i) {
        return header_blocks.contains(blocks[i]->empty() ? -1 : blocks[i]->front());
      };
      if (2 * static_cast<std::size_t>(std::count_if(data.begin(), data.end(), in_header_blocks)) <
          data.size()) {
        return std::nullopt;
      }
      bottom = bottom_of(data);
      return data;
    };
    // The tokens of `data` inside column `ci` that are neither a rule nor a
    // currency marker alone; `straddles` is set when a token stands across
    // one of the column's edges. The column starts at `from` when given.
    const auto column_cell = [&](const std::vector<std::size_t>& data, std::size_t ci, bool& straddles,
                                 std::optional<double> from = std::nullopt) {
      const double left = from.value_or(layout->edges[ci]);
      const double right_edge = layout->edges[ci + 1];
      std::vector<std::size_t> cell;
      for (std::size_t i : data) {
        const bool inside = left <= boxes[i][0] && boxes[i][2] <= right_edge;
        const bool apart = boxes[i][2] <= left || right_edge <= boxes[i][0];
        if (!inside && !apart) straddles = true;
        if (!inside) continue;
        const std::u32string_view w = span_text(page, tokens[i]->start, tokens[i]->end);
        if (w.empty() || w.find_first_not_of(OCR_RULE) == std::u32string_view::npos) continue;
        if (w == U"ε" || w == U"e" || w == U"C" || CURRENCY().fullmatch(w)) continue;
        cell.push_back(i);
      }
      return cell;
    };
    // The right edge of a non-empty cell that is a well-formed amount.
    const auto amount_right = [&](const std::vector<std::size_t>& cell) -> std::optional<double> {
      std::u32string figures(text::strip(CURRENCY().sub(joined_text(page, row_tokens(cell)), U"")));
      if (figures.size() >= 2 && text::is_digit(figures[figures.size() - 2]) &&
          (figures.back() == U'ε' || figures.back() == U'e' || figures.back() == U'C')) {
        figures.pop_back();
      }
      if (ocr_minus(page, figures)) figures[0] = U'-';
      if (!WELL_FORMED_AMOUNT().fullmatch(text::strip(figures))) return std::nullopt;
      double right = -std::numeric_limits<double>::infinity();
      for (std::size_t i : cell) right = std::max(right, boxes[i][2]);
      return right;
    };
    // The right edges of the amounts of column `ci` row after row, and the
    // last row read. With `through`, an empty cell is passed over and the
    // walk ends after that row.
    const auto walk = [&](std::size_t ci, std::optional<std::size_t> through) {
      ColumnWalk out_walk;
      double bottom = bottom_of(rows[ri]);
      for (std::size_t rj = ri + 1; rj < rows.size() && out_walk.rights.size() < kFiguresRows + kFiguresSpare;
           ++rj) {
        if (through && rj > *through) break;
        const auto data = data_row(rj, bottom);
        if (!data) break;
        if (data->empty()) continue;
        bool straddles = false;
        const std::vector<std::size_t> cell = column_cell(*data, ci, straddles);
        if (straddles) break;
        out_walk.last_row = rj;
        if (cell.empty()) {
          if (through) continue;
          break;
        }
        const auto right = amount_right(cell);
        if (!right) {
          // A cell of other figures or words makes the column no column of
          // amounts beside a proven one.
          if (through) out_walk.rights.clear();
          break;
        }
        out_walk.rights.push_back(*right);
      }
      return out_walk;
    };
    // The right edges of the amounts of each of the columns `cis` that share
    // the rows right under the header: the rows are walked while each holds
    // an amount in one of them or more and nothing else in them. A column
    // whose cell of the first row is no amount (the rows' descriptions) is
    // left out; a word or figures of another shape in a column kept ends the
    // walk. None when fewer than three rows hold amounts.
    const auto shared_walk = [&](const std::vector<std::size_t>& cis) {
      std::vector<std::vector<double>> rights(cis.size());
      std::vector<bool> kept(cis.size(), true);
      std::size_t amount_rows = 0;
      double bottom = bottom_of(rows[ri]);
      for (std::size_t rj = ri + 1; rj < rows.size() && amount_rows < kFiguresRows + kFiguresSpare; ++rj) {
        const auto data = data_row(rj, bottom);
        if (!data) break;
        if (data->empty()) continue;
        bool straddles = false;
        std::vector<std::optional<double>> row_rights(cis.size());
        bool other = false;
        bool any = false;
        for (std::size_t k = 0; k < cis.size() && !straddles; ++k) {
          if (!kept[k]) continue;
          // Right of a column that is none of them (the rows' descriptions,
          // which may run on past the midpoint to the heading), a column
          // starts two heights left of its heading.
          const std::size_t ci = cis[k];
          const bool after_kept = k > 0 && kept[k - 1] && cis[k - 1] + 1 == ci;
          const std::optional<double> from =
              ci == 0 || after_kept ? std::nullopt
                                    : std::optional<double>(std::max(
                                          layout->edges[ci], envelope_of(layout->columns[ci].group)[0] - 2 * h));
          const std::vector<std::size_t> cell = column_cell(*data, ci, straddles, from);
          if (cell.empty()) continue;
          row_rights[k] = amount_right(cell);
          if (row_rights[k]) {
            any = true;
          } else if (amount_rows == 0) {
            kept[k] = false;
          } else {
            other = true;
          }
        }
        if (straddles || other || !any) break;
        for (std::size_t k = 0; k < cis.size(); ++k) {
          if (kept[k] && row_rights[k]) rights[k].push_back(*row_rights[k]);
        }
        ++amount_rows;
      }
      if (amount_rows < kFiguresRows) rights.assign(cis.size(), {});
      return rights;
    };
    // Enough amounts, of which the given share (all of them, up to three)
    // lines up on the right: a cell whose box OCR drew over two lines may
    // stand out of line.
    const auto lined_up = [&](const std::vector<double>& rights, std::size_t needed) {
      if (rights.size() < needed || rights.empty()) return false;
      std::vector<double> sorted = rights;
      std::sort(sorted.begin(), sorted.end());
      const double middle = sorted[sorted.size() / 2];
      const auto aligned = std::count_if(rights.begin(), rights.end(),
                                         [&](double r) { return std::abs(r - middle) <= 0.25 * h; });
      return static_cast<std::size_t>(aligned) >= std::min(needed, kFiguresRows);
    };
    const auto candidate = [&](const HeaderColumn& column) {
      return column.kind == "other" && !VALUATION_CONFLICT().search(fold(column.raw)) &&
             !IDENTIFIER_HEADER().search(fold(column.raw)) &&
             !INCOME_ROWS_HEADING().search(fold(column.raw));
    };
    bool found = false;
    std::optional<std::size_t> proven_through;
    std::vector<std::size_t> unproven;
    for (std::size_t ci = 0; ci < layout->columns.size(); ++ci) {
      HeaderColumn& column = layout->columns[ci];
      if (!candidate(column)) continue;
      const ColumnWalk w = walk(ci, std::nullopt);
      if (!lined_up(w.rights, incomes ? 1 : kFiguresRows)) {
        unproven.push_back(ci);
        continue;
      }
      column.kind = "money";
      found = true;
      proven_through = std::max(proven_through.value_or(w.last_row), w.last_row);
    }
    if (!proven_through) {
      // No column proven alone: columns that share their rows prove each
      // other.
      const std::vector<std::vector<double>> shared = shared_walk(unproven);
      for (std::size_t k = 0; k < unproven.size(); ++k) {
        if (!shared[k].empty() && lined_up(shared[k], shared[k].size())) {
          layout->columns[unproven[k]].kind = "money";
          found = true;
        }
      }
      return found;
    }
    for (std::size_t ci : unproven) {
      const ColumnWalk w = walk(ci, proven_through);
      if (lined_up(w.rights, w.rights.size())) layout->columns[ci].kind = "money";
    }
    return found;
  };

  const auto figures_header = [&](std::size_t ri) -> std::optional<MoneyHeader> {
    const std::vector<const Token*> row = row_tokens(rows[ri]);
    bool words = false;
    for (const Token* t : row) {
      const std::u32string_view w = span_text(page, t->start, t->end);
      if (!w.empty() && w.find_first_not_of(OCR_RULE) == std::u32string_view::npos) continue;
      if (std::none_of(w.begin(), w.end(), [](char32_t c) { return text::is_alpha(c); })) {
        return std::nullopt;
      }
      words = true;
    }
    if (!words) return std::nullopt;
    std::optional<MoneyHeader> layout = header_layout(page, row);
    if (!layout || !figure_columns(ri, *layout)) return std::nullopt;
    return layout;
  };

  // The middle of the vertical centres of the money cells' tokens of a row.
  const auto money_centre = [&](const MoneyHeader& head, const Cells& cells) {
    std::vector<double> centres;
    for (const auto& [ci, cell] : cells) {
      if (head.columns[ci].kind != "money") continue;
      for (std::size_t i : cell) centres.push_back((boxes[i][1] + boxes[i][3]) / 2);
    }
    return median(centres);
  };

  // The vertical centre of a well-formed amount that `row` holds in a money
  // column of `head` with its right edge within half a height of `right`.
  const auto aligned_amount_below = [&](const MoneyHeader& head, const std::vector<std::size_t>& row,
                                        double right) -> std::optional<double> {
    for (std::size_t ci = 0; ci < head.columns.size(); ++ci) {
      if (head.columns[ci].kind != "money") continue;
      std::vector<std::size_t> cell;
      for (std::size_t i : row) {
        if (head.edges[ci] <= boxes[i][0] && boxes[i][2] <= head.edges[ci + 1] &&
            !rule_token(page, *tokens[i])) {
          cell.push_back(i);
        }
      }
      if (cell.empty()) continue;
      // The cell is the run of tokens that ends the column's part of the
      // row: a value of the column before it may run on past its edge.
      std::stable_sort(cell.begin(), cell.end(),
                       [&](std::size_t a, std::size_t b) { return boxes[a][0] < boxes[b][0]; });
      std::size_t first = cell.size() - 1;
      while (first > 0 && boxes[cell[first]][0] - boxes[cell[first - 1]][2] <= 1.2 * head.h) --first;
      cell.erase(cell.begin(), cell.begin() + static_cast<std::ptrdiff_t>(first));
      std::u32string figures(text::strip(CURRENCY().sub(joined_text(page, row_tokens(cell)), U"")));
      if (ocr_minus(page, figures)) figures[0] = U'-';
      if (!WELL_FORMED_AMOUNT().fullmatch(text::strip(figures))) continue;
      double edge = -std::numeric_limits<double>::infinity();
      for (std::size_t i : cell) edge = std::max(edge, boxes[i][2]);
      if (std::abs(edge - right) <= 0.5 * head.h) {
        std::vector<double> centres;
        for (std::size_t i : cell) centres.push_back((boxes[i][1] + boxes[i][3]) / 2);
        return median(centres);
      }
    }
    return std::nullopt;
  };

  // A header row of a text page whose heading wraps in its cell ("Μικτές"
  // over the row, "αποδοχές" under it): the rows right above and right below it, within
  // half a height, join it when they hold words alone, each over or under
  // another word of the joined row. The joined row is the header when one of
  // its money columns holds a word of the rows it took; the table starts
  // under its last line.
  struct WrappedHeader {
    std::vector<std::size_t> row;
    std::size_t first = 0;
    std::size_t last = 0;
  };
  const auto wrapped_header = [&](std::size_t ri) -> std::optional<WrappedHeader> {
    if (page.provenance == "ocr") return std::nullopt;
    const std::vector<std::size_t>& base = rows[ri];
    std::vector<double> heights;
    for (std::size_t i : base) heights.push_back(height(boxes[i]));
    const double h = median(heights);
    const auto words_alone = [&](const std::vector<std::size_t>& row) {
      return std::all_of(row.begin(), row.end(), [&](std::size_t i) {
        const std::u32string_view w = span_text(page, tokens[i]->start, tokens[i]->end);
        return std::none_of(w.begin(), w.end(), [](char32_t c) { return text::is_digit(c); }) &&
               std::any_of(w.begin(), w.end(), [](char32_t c) { return text::is_alpha(c); });
      });
    };
    const bool above = ri > 0 && words_alone(rows[ri - 1]) && bottom_of(rows[ri - 1]) >= top_of(base) - 0.5 * h;
    const bool below =
        ri + 1 < rows.size() && words_alone(rows[ri + 1]) && top_of(rows[ri + 1]) <= bottom_of(base) + 0.5 * h;
    if (!above && !below) return std::nullopt;
    std::vector<std::size_t> joined = base;
    std::vector<std::size_t> added;
    if (above) added.insert(added.end(), rows[ri - 1].begin(), rows[ri - 1].end());
    if (below) added.insert(added.end(), rows[ri + 1].begin(), rows[ri + 1].end());
    joined.insert(joined.end(), added.begin(), added.end());
    for (std::size_t e : added) {
      const bool stacked = std::any_of(joined.begin(), joined.end(), [&](std::size_t j) {
        return j != e && boxes[j][0] < boxes[e][2] && boxes[e][0] < boxes[j][2];
      });
      if (!stacked) return std::nullopt;
    }
    std::stable_sort(joined.begin(), joined.end(),
                     [&](std::size_t a, std::size_t b) { return boxes[a][0] < boxes[b][0]; });
    const std::optional<MoneyHeader> head = header(page, row_tokens(joined));
    if (!head) return std::nullopt;
    const bool takes_added = std::any_of(head->columns.begin(), head->columns.end(), [&](const HeaderColumn& c) {
      return c.kind == "money" && std::any_of(c.group.begin(), c.group.end(), [&](const Token* t) {
               return std::any_of(added.begin(), added.end(), [&](std::size_t e) { return tokens[e] == t; });
             });
    });
    if (!takes_added) return std::nullopt;
    return WrappedHeader{std::move(joined), above ? ri - 1 : ri, below ? ri + 1 : ri};
  };

  std::ptrdiff_t consumed = -1;
  for (std::size_t ri = 0; ri < rows.size(); ++ri) {
    if (static_cast<std::ptrdiff_t>(ri) <= consumed) continue;
    // The first lines of headings wrapped around a row of one-line
    // headings (set in the middle of their cells) are read with that row.
    if (const auto next = ri + 1 < rows.size() ? wrapped_header(ri + 1) : std::nullopt; next && next->first == ri) {
      continue;
    }
    std::vector<std::size_t> header_row = rows[ri];
    std::size_t first_data = ri + 1;
    // The header row shared its visual row with the text of a layout
    // column left of the table.
    bool beside_layout = false;
    std::optional<MoneyHeader> head;
    if (std::optional<WrappedHeader> wrapped = wrapped_header(ri)) {
      head = header(page, row_tokens(wrapped->row));
      header_row = std::move(wrapped->row);
      first_data = wrapped->last + 1;
      consumed = std::max(consumed, static_cast<std::ptrdiff_t>(wrapped->last));
    } else {
      head = header(page, row_tokens(rows[ri]));
    }
    // A header row of a table in the right column of a page's layout may
    // share its visual row with the text of the column left of it: the
    // tokens after the first gap wider than 6 heights after which they are
    // a header are the header.
    if (!head && page.provenance != "ocr" && rows[ri].size() >= 2) {
      std::vector<double> heights;
      for (std::size_t i : rows[ri]) heights.push_back(height(boxes[i]));
      const double h = median(heights);
      for (std::size_t cut = 1; cut < rows[ri].size() && !head; ++cut) {
        if (boxes[rows[ri][cut]][0] - boxes[rows[ri][cut - 1]][2] <= 6 * h) continue;
        std::vector<std::size_t> part(rows[ri].begin() + static_cast<std::ptrdiff_t>(cut), rows[ri].end());
        head = header(page, row_tokens(part));
        if (head) {
          header_row = std::move(part);
          beside_layout = true;
        }
      }
    }
    // On an OCR page the other headings of a money header row may be read
    // damaged too ("πόλο" for "Υπόλοιπο"): their columns are money columns
    // by their figures as well.
    if (head && read_by_ocr(page)) figure_columns(ri, *head);
    // On a text page a header of figures needs a heading that names its
    // rows as incomes.
    const auto names_incomes = [&](const std::vector<std::size_t>& row) {
      static const Regex income_word(R"(^(?:εισοδηματ\w*|αποδοχων|εσοδων|income)$)");
      return std::any_of(row.begin(), row.end(), [&](std::size_t i) {
        return income_word.fullmatch(fold(span_text(page, tokens[i]->start, tokens[i]->end))).has_value();
      });
    };
    if (!head && (read_by_ocr(page) || names_incomes(rows[ri]))) {
      head = figures_header(ri);
    }
    if (!head) continue;
    const auto& columns = head->columns;
    const double h = head->h;
    // The first row from `from` on that is not made of specks, flat letters
    // and rules alone: on a page OCR read, a rule under a row may come back
    // as rows of such marks of its own, and they are no row of the table.
    const auto past_marks = [&](std::size_t from) {
      const auto marks_only = [&](const std::vector<std::size_t>& row) {
        return std::all_of(row.begin(), row.end(), [&](std::size_t i) {
          return speck_token(page, *tokens[i]) || rule_token(page, *tokens[i]) ||
                 height(boxes[i]) < kFlatShare * h;
        });
      };
      while (page.provenance == "ocr" && from < rows.size() && marks_only(rows[from])) ++from;
      return from;
    };
    double bottom = bottom_of(header_row);
    std::vector<const std::vector<std::int64_t>*> header_blocks;
    for (std::size_t i : header_row) header_blocks.push_back(blocks[i]);
    std::vector<std::pair<std::size_t, std::vector<Span>>> members;
    // The right edge of the money cell of the last row that gave members.
    std::optional<double> last_right;
    // The last accepted row held no amount.
    bool memberless = false;
    // Rows in a row, on an OCR page, whose money cell OCR read damaged.
    int damaged = 0;
    // The vertical centre of the money cells of the last row that gave
    // members, and the pitches between such rows one after another.
    std::optional<double> last_centre;
    std::vector<double> pitches;
    // The tokens of the last row of the table.
    std::vector<std::size_t> last_data;

    // The walk runs to the end of the table, however long: it ends at the
    // first row that is no row of it.
    for (std::size_t rj = first_data; rj < rows.size(); ++rj) {
      // On a page OCR read, specks read as a letter or two ("κ", "ee") and
      // a rule read as flat letters ("Hie") are no part of a row: a row of
      // them alone is passed over.
      std::vector<std::size_t> data = rows[rj];
      // The tokens that say which blocks the row stands in: the flat
      // letters of a rule among them, as OCR sets them with the row.
      std::vector<std::size_t> voters = data;
      if (page.provenance == "ocr") {
        std::erase_if(voters, [&](std::size_t i) { return speck_token(page, *tokens[i]); });
        data = voters;
        std::erase_if(data, [&](std::size_t i) { return height(boxes[i]) < kFlatShare * h; });
        if (data.empty()) continue;
      }
      // A table in the right column of a page's layout shares its visual
      // rows with the text of the column left of it (a bill's charges beside
      // the customer's details): the words of a row that end more than 6
      // heights left of the first heading, and left of the first edge, are
      // no part of the table, nor, when that column's text stood on the
      // header row too, the words left of the first edge; a row of them
      // alone is passed over.
      const double outside = beside_layout ? head->edges.front()
                                           : std::min(head->edges.front(), envelope_of(columns.front().group)[0] - 6 * h);
      const auto beside = [&](std::size_t i) { return page.provenance != "ocr" && boxes[i][2] < outside; };
      std::erase_if(data, beside);
      std::erase_if(voters, beside);
      if (data.empty()) continue;
      const double top = top_of(data);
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
      // On a page OCR read, a word or two of a row that OCR set in a block
      // of their own (a date read apart) leave the row in its table: half
      // its tokens or more are the table's.
      const auto in_header_block = [&](std::size_t i) {
        return std::any_of(header_blocks.begin(), header_blocks.end(),
                           [&](const auto* b) { return same_block(*b, *blocks[i]); });
      };
      const bool same_blocks =
          page.provenance == "ocr"
              ? 2 * static_cast<std::size_t>(std::count_if(voters.begin(), voters.end(), in_header_block)) >=
                    voters.size()
              : std::all_of(data.begin(), data.end(), in_header_block);
      // OCR may set the rows under a table's first ones in blocks of their
      // own: a row right under the last one whose money cell holds a
      // well-formed amount lined up on the right with the column's last
      // amount is a row of the table, and its blocks are the table's.
      if (!same_blocks) {
        if (page.provenance != "ocr" || bridged || !last_right ||
            !aligned_amount_below(*head, data, *last_right)) {
          break;
        }
        for (std::size_t i : voters) header_blocks.push_back(blocks[i]);
      }
      const std::vector<const Token*> data_tokens = row_tokens(data);
      if (header(page, data_tokens)) break;
      // A row that opens with a label from the table's first column is a
      // field row after the table ("Σύνολο: ..."); one whose first cell lies
      // further right (its first cells empty, or painted on a written
      // output) opens with a description. So does a money word that opens
      // a longer first cell ("ΥΠΟΛΟΙΠΟ ΜΕΤΑΦΟΡΑΣ", "ΠΛΗΡΩΜΗ ΚΑΡΤΑΣ") when
      // the table reads on under it (past such rows, a row without a label
      // holds an amount in a money column) or when the row's cells fill
      // every column that the row above it (or the header row) fills.
      const auto opens_with = [&](const std::vector<std::size_t>& row, bool money_word) {
        const std::u32string row_text = joined_text(page, row_tokens(row));
        if (boxes[row.front()][0] >= head->edges[1]) return false;
        if (quorvel::strong_label_prefix(row_text) || conflict(row_text) || field_label(first_cell(row))) {
          return true;
        }
        return money_word && label(row_text).has_value();
      };
      const auto amount_in_money_column = [&](const std::vector<std::size_t>& row) {
        for (std::size_t i : row) {
          const double centre = (boxes[i][0] + boxes[i][2]) / 2;
          for (std::size_t ci = 0; ci < columns.size(); ++ci) {
            if (columns[ci].kind != "money" || centre < head->edges[ci] || centre >= head->edges[ci + 1]) continue;
            std::u32string figures(span_text(page, tokens[i]->start, tokens[i]->end));
            if (!figures.empty() && (figures.back() == U'-' || figures.back() == U'\u2212')) figures.pop_back();
            if (WELL_FORMED_AMOUNT().fullmatch(figures)) return true;
          }
        }
        return false;
      };
      const auto filled = [&](const std::vector<std::size_t>& row) {
        std::set<std::size_t> out_columns;
        for (std::size_t i : row) {
          const double centre = (boxes[i][0] + boxes[i][2]) / 2;
          for (std::size_t ci = 0; ci < columns.size(); ++ci) {
            if (head->edges[ci] <= centre && centre < head->edges[ci + 1]) out_columns.insert(ci);
          }
        }
        return out_columns;
      };
      // A row of totals under the rows of the table, its word in one of the
      // first two columns ("Σύνολο μισθοδοσίας") and sums in its money
      // columns, is its last row.
      const bool totals = page.provenance != "ocr" && !last_data.empty() && !field_label(first_cell(data)) &&
                          boxes[data.front()][0] < head->edges[std::min<std::size_t>(2, columns.size())] &&
                          TOTAL().search(fold(first_cell(data))).has_value() && amount_in_money_column(data);
      if (!totals && opens_with(data, false)) break;
      const auto fills_row_above = [&] {
        const std::set<std::size_t> own = filled(data);
        const std::set<std::size_t> above = filled(last_data.empty() ? header_row : last_data);
        return !above.empty() && std::includes(own.begin(), own.end(), above.begin(), above.end());
      };
      if (!totals && opens_with(data, true) && !fills_row_above()) {
        double above = bottom_of(data);
        std::size_t next = past_marks(rj + 1);
        // Rows may stand apart by blank lines, as a walk bridges them.
        while (next < rows.size() && top_of(rows[next]) - above <= 6 * h && opens_with(rows[next], true) &&
               !opens_with(rows[next], false)) {
          above = bottom_of(rows[next]);
          next = past_marks(next + 1);
        }
        const bool reads_on = next < rows.size() && top_of(rows[next]) - above <= 6 * h &&
                              !opens_with(rows[next], true) && !header(page, row_tokens(rows[next])) &&
                              amount_in_money_column(rows[next]);
        if (!reads_on) break;
      }

      // Every token in one column: between the midpoints of the headers,
      // or, where a description runs past its midpoint, by where it starts
      // when the row's amount stands in its money column.
      std::optional<Cells> cells = cells_by_edges(*head, data, boxes, page.provenance == "ocr", &wordlike);
      // On a text page, a sheet's cells set otherwise than their centred
      // headings (names at their cells' left, amounts at their right
      // running past the midpoint to the next heading, a currency cell
      // after the last one) are read as a scan's are, past the edges.
      if (!cells && page.provenance != "ocr") {
        cells = cells_by_edges(*head, data, boxes, true, &wordlike, &currency_token);
      }
      RowValues values;
      if (cells) values = money_cells(*head, *cells);
      if (!cells || values.invalid) {
        const std::optional<Cells> started =
            cells_by_header_starts(*head, data, boxes, page.provenance == "ocr" ? nullptr : &currency_token);
        if (started) {
          RowValues again = money_cells(*head, *started);
          if (!again.invalid) {
            cells = started;
            values = std::move(again);
          }
        }
      }
      // On a page OCR read, a money cell read as letters alone ("δεινό"
      // for "213,51 €") beside amounts in the row's other money cells is a
      // cell read damaged: the row keeps those amounts and the column reads
      // on past it, as past a cell of damaged figures.
      if (cells && values.invalid && !values.damaged && page.provenance == "ocr") {
        Cells kept;
        for (const auto& [ci, cell] : *cells) {
          const std::u32string t = joined_text(page, row_tokens(cell));
          const bool figures = std::any_of(t.begin(), t.end(), [](char32_t c) { return text::is_digit(c); });
          if (columns[ci].kind == "money" && !figures) continue;
          kept.emplace_back(ci, cell);
        }
        if (kept.size() < cells->size()) {
          RowValues again = money_cells(*head, kept);
          if (!again.invalid && !again.members.empty()) {
            values = std::move(again);
            values.invalid = true;
            values.damaged = true;
          }
        }
      }
      // On a page OCR read, a row whose money cells read no amount at all
      // ("Med Li" for "1.721,11", letters beside figures without their
      // separators) over a row whose money cell holds a well-formed amount
      // lined up on the right with the column's last one, at the column's
      // pitch, is a row read damaged: the column reads on under it.
      if (cells && values.invalid && !values.damaged && page.provenance == "ocr" && last_right &&
          last_centre && !pitches.empty()) {
        // The next row of words: specks, flat letters and rules make none.
        const std::size_t next = past_marks(rj + 1);
        const std::optional<double> below =
            next < rows.size() ? aligned_amount_below(*head, rows[next], *last_right) : std::nullopt;
        if (below && std::abs(*below - *last_centre - 2 * median(pitches)) <= 0.5 * h) {
          values.damaged = true;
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
        // Past the gap a table set right under this one (its charges, its
        // totals) goes on with its cells a little narrower or wider: its
        // amount's right edge within a height of the column's last one.
        const bool aligned = amount && last_right && std::abs(*right - *last_right) <= h;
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
      if (right && !values.members.empty()) {
        const double centre = money_centre(*head, *cells);
        if (last_centre && !memberless && damaged == 0) pitches.push_back(centre - *last_centre);
        last_centre = centre;
      }
      memberless = values.members.empty();
      // A row without a money cell (the next line of cells that wrap, an
      // empty amount cell, or on a written output an amount under paint)
      // is a row of the table all the same.
      bottom = bottom_of(data);
      last_data = data;
      consumed = static_cast<std::ptrdiff_t>(rj);
      if (totals) break;
    }

    // A column of a weak heading ("Υπόλοιπο", "Σύνολο") beside one of a
    // strong money heading ("Ποσό", "Χρέωση") is a money column as strong:
    // the balance of a statement beside its amounts.
    const bool strong_beside = std::any_of(columns.begin(), columns.end(), [](const HeaderColumn& c) {
      return c.kind == "money" && !WEAK_LABELS().contains(fold(c.raw)) && !CURRENCY().fullmatch(c.raw);
    });
    for (const auto& [ci, pairs] : members) {
      const HeaderColumn& column = columns[ci];
      if (CURRENCY().fullmatch(column.raw) && pairs.size() < 2) continue;
      const std::string strength =
          WEAK_LABELS().contains(fold(column.raw)) && !strong_beside ? "weak" : "strong";
      const auto [a, b] = token_span(column.group);
      const Evidence anchor{
          "FINANCIAL_HEADER", a, b, strength, utf8(quorvel::normalize_label(column.raw)), {}};
      out.scopes.push_back(FinancialScope{"financial_column", anchor, pairs, strength});
    }
  }
  return out;
}

}  // namespace quorvel::money
