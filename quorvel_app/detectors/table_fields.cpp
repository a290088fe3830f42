#include "detectors/table_fields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <utility>

#include "base/errors.h"
#include "base/regex.h"
#include "base/text.h"
#include "detectors/afm_validation.h"
#include "detectors/detector_iban.h"
#include "detectors/detector_patterns.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/doubled_look_alikes.h"
#include "lexicons/lexicons.h"
#include "lexicons/look_alike_names.h"
#include "lexicons/name_matching.h"
#include "records/finding_sources.h"

namespace quorvel {

RowBox envelope(std::span<const RowBox> boxes) {
  if (boxes.empty()) throw ValueError("envelope of no boxes");
  RowBox out = boxes.front();
  for (const RowBox& b : boxes) {
    out[0] = std::min(out[0], b[0]);
    out[1] = std::min(out[1], b[1]);
    out[2] = std::max(out[2], b[2]);
    out[3] = std::max(out[3], b[3]);
  }
  return out;
}

std::vector<std::vector<std::size_t>> visual_rows(const std::vector<RowBox>& boxes) {
  const auto centre = [&](std::size_t i) { return (boxes[i][1] + boxes[i][3]) / 2; };
  std::vector<std::size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (centre(a) != centre(b)) return centre(a) < centre(b);
    return boxes[a][0] < boxes[b][0];
  });
  struct Row {
    std::vector<std::size_t> members;
    double top = 0;
    double bottom = 0;
  };
  std::vector<Row> rows;
  for (std::size_t i : order) {
    const double c = centre(i);
    Row* joined = nullptr;
    for (std::size_t back = 0; back < 3 && back < rows.size(); ++back) {
      Row& row = rows[rows.size() - 1 - back];
      if (row.top <= c && c <= row.bottom) {
        joined = &row;
        break;
      }
    }
    if (joined == nullptr) {
      rows.push_back(Row{{i}, boxes[i][1], boxes[i][3]});
    } else {
      joined->members.push_back(i);
      joined->top = std::min(joined->top, boxes[i][1]);
      joined->bottom = std::max(joined->bottom, boxes[i][3]);
    }
  }
  std::vector<std::vector<std::size_t>> out;
  out.reserve(rows.size());
  for (Row& row : rows) {
    std::stable_sort(row.members.begin(), row.members.end(),
                     [&](std::size_t a, std::size_t b) { return boxes[a][0] < boxes[b][0]; });
    out.push_back(std::move(row.members));
  }
  return out;
}

namespace table_fields {
namespace {

constexpr std::string_view kNameKind = "NAME";
constexpr std::string_view kAddressKind = "ADDRESS";
constexpr std::string_view kContextPrefix = "table_column:";

using Indices = std::vector<std::size_t>;

// Every token handed to the rules below carries a box (the page gate checks).
const RowBox& box_of(std::span<const FieldToken> tokens, std::size_t i) { return *tokens[i].box; }

double height(const RowBox& b) { return b[3] - b[1]; }

// The middle value, or the mean of the middle pair for an even count.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double median_height(std::span<const FieldToken> tokens, std::span<const std::size_t> row) {
  std::vector<double> heights;
  heights.reserve(row.size());
  for (std::size_t i : row) heights.push_back(height(box_of(tokens, i)));
  return median(std::move(heights));
}

RowBox envelope_of(std::span<const FieldToken> tokens, std::span<const std::size_t> indices) {
  std::vector<RowBox> boxes;
  boxes.reserve(indices.size());
  for (std::size_t i : indices) boxes.push_back(box_of(tokens, i));
  return envelope(boxes);
}

std::u32string joined_text(std::span<const FieldToken> tokens, std::span<const std::size_t> ids) {
  std::u32string out;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    if (k > 0) out += U' ';
    out += tokens[ids[k]].text;
  }
  return out;
}

// The first character is a cased character in upper case.
bool starts_upper(std::u32string_view text) {
  return !text.empty() && text::is_cased(text.front()) && text::is_upper_char(text.front());
}

// A word without a letter, a digit, a currency sign or a percent sign: on a
// scan, a piece of a table's rule that OCR reads as a bar, a colon or a
// stop; it belongs to no heading and no cell. "(€)" of a heading is none.
bool rule_noise(std::u32string_view text) {
  return std::none_of(text.begin(), text.end(), [](char32_t c) {
    return text::is_alnum(c) || c == U'%' || text::general_category(c) == "Sc";
  });
}

// One dash alone: a hyphen-minus, a hyphen, a figure, en or em dash or a
// minus sign.
bool lone_dash(std::u32string_view text) {
  return text.size() == 1 && (text[0] == U'-' || (text[0] >= U'\u2010' && text[0] <= U'\u2014') ||
                              text[0] == U'\u2212');
}

// A row of a table's rules alone: each word rule marks (rule_noise) or a
// sliver under a quarter of the height unit h tall, as OCR reads the
// stroke of a rule between two rows as letters ("τος" one pixel high).
bool rule_row(std::span<const FieldToken> tokens, std::span<const std::size_t> row, double h) {
  return std::all_of(row.begin(), row.end(), [&](std::size_t i) {
    const RowBox& b = *tokens[i].box;
    return rule_noise(tokens[i].text) || b[3] - b[1] < 0.25 * h;
  });
}

bool typed_kind(const std::optional<std::string>& kind) {
  return kind == kNameKind || kind == kAddressKind;
}

// A column of identifiers that prove themselves by their check digits.
bool identifier_kind(const std::optional<std::string>& kind) {
  return kind == "AFM" || kind == "AMKA" || kind == "IBAN";
}

// A column whose cells the table reads: typed, or of identifiers.
bool read_kind(const std::optional<std::string>& kind) {
  return typed_kind(kind) || identifier_kind(kind);
}

// Marks that a cell's rule leaves at the edge of a value on a scan, read
// as part of its word: "(065505210", "/235313188", "970753414|",
// "_GR6101...".
constexpr std::u32string_view kEdgeMarks = U"([{|/\\)]}_";

// A text opening with "GR" as OCR misreads it on a scan: "G" read "6", "R"
// read as the Greek capital beta, or both ("6Β"); the real "GR" is none.
bool misread_gr(std::u32string_view text) {
  if (text.size() < 2) return false;
  const bool g = text[0] == U'G' || text[0] == U'6';
  const bool r = text[1] == U'R' || text[1] == U'\u0392';
  return g && r && !(text[0] == U'G' && text[1] == U'R');
}

// The letters of a one-word abbreviation as OCR reads it over a cell's
// rule: its full stops left out, and a rule mark at either edge.
std::u32string abbreviation_letters(std::u32string_view word) {
  std::u32string letters;
  for (std::size_t k = 0; k < word.size(); ++k) {
    const char32_t c = word[k];
    if (c == U'.') continue;
    if (kEdgeMarks.find(c) != std::u32string_view::npos &&
        (letters.empty() || k + 1 == word.size())) {
      continue;
    }
    letters.push_back(c);
  }
  return letters;
}

// A heading of one word that spells the tax number's abbreviation with its
// middle letter misread, as OCR reads "Α.Φ.Μ." over a cell's rule
// ("|A.®.M."): rule marks at its edges and dots left out, three characters
// whose first and last fold to "α" and "μ" (Latin look-alikes as Greek).
// The values under it still prove themselves by their check digits.
bool misread_afm(std::u32string_view word) {
  const std::u32string letters = abbreviation_letters(word);
  if (letters.size() != 3 || text::is_space(letters[1])) return false;
  return normalize_label(letters.substr(0, 1)) == U"α" &&
         normalize_label(letters.substr(2, 1)) == U"μ";
}

// A heading of one word that spells the identity card's abbreviation
// "Α.Δ.Τ." in Latin look-alikes or with one letter misread ("A.Δ.T.",
// "AAT"): rule marks at its edges and dots left out, three characters that
// fold to "α", "δ" and "τ" but for one at most. The card numbers under it
// still prove themselves by their shape.
bool misread_adt(std::u32string_view word) {
  const std::u32string letters = abbreviation_letters(word);
  if (letters.size() != 3) return false;
  constexpr std::u32string_view kAdt = U"αδτ";
  std::size_t off = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    if (text::is_space(letters[k])) return false;
    if (normalize_label(letters.substr(k, 1)) != kAdt.substr(k, 1)) ++off;
  }
  return off <= 1;
}

std::u32string heading_text(std::span<const FieldToken> tokens, const std::vector<Indices>& lines);

// A heading of one word that spells "IBAN" with its I read as a one, a
// small L or a bar ("1ΒΑΝ.", "|BAN"), its full stops left out: the label
// read with an I there.
bool misread_iban(std::u32string_view word) {
  const std::u32string_view t = text::rstrip(word, U".");
  if (t.size() != 4 || std::u32string_view(U"1l|").find(t.front()) == std::u32string_view::npos) {
    return false;
  }
  for (const char32_t i : {U'I', U'\u0399'}) {
    const LabelRecordPtr record = label_record(std::u32string(1, i) + std::u32string(t.substr(1)));
    if (record && record->type == "IBAN") return true;
  }
  return false;
}

// The headings of one line: runs of its tokens closer than 0.9 h to the last
// one added, rule marks left out. A run that is no known heading but the
// words of two known headings one after the other is those two: a narrow
// first column's heading stands a word space left of the next one when a
// spreadsheet sets both at the left of their cells ("Α/Α" beside
// "Επώνυμο"); so is a known heading of two or more words and one
// capitalised word further off than the heading's own words.
std::vector<Indices> line_groups(std::span<const FieldToken> tokens,
                                 std::span<const std::size_t> row, double h) {
  std::vector<Indices> groups;
  // Where the run so far ends: its last word, or a dash a word space after
  // it that sets two words of one heading apart ("Οδός - αριθμός"); the
  // dash is no word of the heading.
  double run_end = 0;
  for (std::size_t i : row) {
    const RowBox& b = box_of(tokens, i);
    if (rule_noise(tokens[i].text)) {
      if (!groups.empty() && lone_dash(tokens[i].text) && b[0] - run_end <= 0.9 * h)
        run_end = b[2];
      continue;
    }
    if (groups.empty() || b[0] - run_end > 0.9 * h) groups.emplace_back();
    groups.back().push_back(i);
    run_end = b[2];
  }
  const auto known = [&](const Indices& words) { return label_record(heading_text(tokens, {words})) != nullptr; };
  const auto gap = [&](std::size_t a, std::size_t b) { return box_of(tokens, b)[0] - box_of(tokens, a)[2]; };
  // After a known heading of two or more words, one capitalised word that
  // stands further off than the heading's own words do: the next column's
  // heading, set close by a centred heading that fills its cell
  // ("Ημ. γέννησης" beside "Συνδρομή").
  const auto next_heading = [&](const Indices& head, std::size_t last) {
    if (head.size() < 2 || !starts_upper(tokens[last].text)) return false;
    for (std::size_t k = 1; k < head.size(); ++k) {
      if (gap(head[k - 1], head[k]) >= gap(head.back(), last)) return false;
    }
    return true;
  };
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].size() < 2 || known(groups[g])) continue;
    for (std::size_t k = 1; k < groups[g].size(); ++k) {
      Indices head(groups[g].begin(), groups[g].begin() + static_cast<std::ptrdiff_t>(k));
      Indices tail(groups[g].begin() + static_cast<std::ptrdiff_t>(k), groups[g].end());
      if (!known(head) || !(known(tail) || (tail.size() == 1 && next_heading(head, tail.front())))) {
        continue;
      }
      groups[g] = std::move(head);
      groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(g) + 1, std::move(tail));
      ++g;
      break;
    }
  }
  return groups;
}

// A heading's word without the marks OCR reads before its first letter on a
// scan: a breathing or an apostrophe ("᾿Ακαθάριστα"), a piece of the cell's
// rule. A unit's bracket stays; a word of marks alone stays as it is.
std::u32string heading_word(std::u32string_view word) {
  std::size_t k = 0;
  while (k < word.size() && word[k] != U'(' && !text::is_alnum(word[k])) ++k;
  return std::u32string(k == word.size() ? word : word.substr(k));
}

// A heading's text: its lines joined by a space, a line that ends in a
// hyphen joined on without it ("Ονοματε-" and "πώνυμο"), each word without
// the marks before it.
std::u32string heading_text(std::span<const FieldToken> tokens, const std::vector<Indices>& lines) {
  std::u32string out;
  for (const Indices& line : lines) {
    if (!out.empty()) {
      if (out.back() == U'-' && out.size() > 1) {
        out.pop_back();
      } else {
        out += U' ';
      }
    }
    for (std::size_t k = 0; k < line.size(); ++k) {
      if (k > 0) out += U' ';
      out += heading_word(tokens[line[k]].text);
    }
  }
  return out;
}

// The capital letter that OCR reads as the sign `word` alone: the capital
// phi as the registered sign ("®"). Whether it is a letter there, only its
// place says (a card's letters before six figures).
std::optional<char32_t> letter_read_as_sign(std::u32string_view word) {
  if (word == U"\u00AE") return U'\u03A6';  // registered sign: capital phi
  return std::nullopt;
}

// A rate as a heading states it: figures with at most one decimal comma
// or point, then a percent sign ("3,6%", "24%").
const Regex& RATE() {
  static const Regex re(U"[0-9]{1,3}(?:[.,][0-9]{1,2})?%");
  return re;
}

// The headings of one word that name the people of a list by their part
// and are no label of the lexicon (whose "Εργαζόμενος" or "Μισθωτής" heads
// a NAME column), in normalize_word form: the column under one holds their
// names, but may hold a firm's name as well.
bool person_heading(std::u32string_view word) {
  static const std::set<std::u32string> words = [] {
    std::set<std::u32string> out;
    for (std::u32string_view w :
         {U"Δικαιούχος", U"Δικαιούχοι", U"Υπάλληλος", U"Υπάλληλοι", U"Μισθωτός", U"Μισθωτοί",
          U"Συνταξιούχος", U"Συνταξιούχοι", U"Ωφελούμενος", U"Ωφελούμενοι", U"Πελάτης"}) {
      out.insert(normalize_word(w));
    }
    return out;
  }();
  return words.count(normalize_word(text::rstrip(word, U".:"))) > 0;
}

// The most rows of a table between two of its records that hold nothing
// of theirs: a group's subtotal and the next group's title, or the rows
// beside a cell merged down over them (a tenant's name and ΑΦΜ centred in
// the block of the tenant's receipts, each receipt a row of figures).
constexpr std::size_t kMostRowsBetween = 6;

// The most headings a header row has: a landscape sheet of a payroll runs to
// a dozen columns (names, identifiers, account, date, amounts, currency).
constexpr std::size_t kMaxHeadings = 12;

// Whether a heading that is no label reads as a heading: each word
// capitalised, but for a unit in brackets ("(ε)", as OCR reads "(€)") or a
// rate ("Χαρτόσημο 3,6%", "ΦΠΑ 24%") after the first, which need not be,
// nor need the words of letters of a heading's lines under its first (a
// heading wrapped in its cell, "Τραπεζικός" over "λογαριασμός"); another
// figure there is a row's.
bool plain_heading(std::span<const FieldToken> tokens, const std::vector<Indices>& lines) {
  bool first = true;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    for (std::size_t i : lines[l]) {
      const std::u32string t = heading_word(tokens[i].text);
      const bool unit = !first && ((t.size() >= 2 && t.front() == U'(' && t.back() == U')') ||
                                   RATE().fullmatch(t));
      const bool wrapped = l > 0 && !t.empty() && text::is_alpha(t.front()) &&
                           std::none_of(t.begin(), t.end(), [](char32_t c) {
                             return text::is_digit(c);
                           });
      if (!unit && !wrapped && !starts_upper(t)) return false;
      first = false;
    }
  }
  return true;
}

// Whether every word of a heading holds a letter and no figure: a heading's
// words, whatever OCR made of their letters, and no value of a row.
bool words_of_letters(std::span<const FieldToken> tokens, const std::vector<Indices>& lines) {
  return std::all_of(lines.begin(), lines.end(), [&](const Indices& line) {
    return std::all_of(line.begin(), line.end(), [&](std::size_t i) {
      const std::u32string& t = tokens[i].text;
      return std::any_of(t.begin(), t.end(), [](char32_t c) { return text::is_alpha(c); }) &&
             std::none_of(t.begin(), t.end(), [](char32_t c) { return text::is_digit(c); });
    });
  });
}

// The header of headings given line by line (each heading its lines top to
// bottom), with the row's height unit h; see headers().
std::optional<Header> header_of(std::span<const FieldToken> tokens,
                                const std::vector<std::vector<Indices>>& headings, double h) {
  if (headings.size() < 2 || headings.size() > kMaxHeadings) return std::nullopt;
  Header header;
  header.h = h;
  bool damaged = false;
  for (const std::vector<Indices>& lines : headings) {
    Column column;
    std::size_t count = 0;
    for (const Indices& line : lines) count += line.size();
    LabelRecordPtr record = label_record(heading_text(tokens, lines));
    // An identifier's label over a word that the lines do not make a label
    // of ("ΑΜΚΑ" over a misread "Ασφαλισμένου") still heads that column, and
    // so does a name's label over the person it names in small letters, its
    // heading wrapped in the cell ("Επώνυμο και όνομα" over "ωφελούμενου").
    if (!record && lines.size() >= 2) {
      LabelRecordPtr first = label_record(joined_text(tokens, lines.front()));
      const bool wrapped_small = std::all_of(lines.begin() + 1, lines.end(), [&](const Indices& l) {
        return std::all_of(l.begin(), l.end(), [&](std::size_t i) {
          const std::u32string t = heading_word(tokens[i].text);
          return !t.empty() && text::is_alpha(t.front()) && !starts_upper(t);
        });
      });
      if (first && (identifier_kind(first->type) || (first->type == "NAME" && wrapped_small))) {
        record = std::move(first);
      }
    }
    if (!record && lines.front().size() == 1 && misread_afm(tokens[lines.front().front()].text)) {
      record = label_record(U"ΑΦΜ");
    }
    if (!record && lines.size() == 1 && lines.front().size() == 1 &&
        misread_iban(tokens[lines.front().front()].text)) {
      record = label_record(U"IBAN");
    }
    if (!record && lines.size() == 1 && lines.front().size() == 1 &&
        misread_adt(tokens[lines.front().front()].text)) {
      record = label_record(U"ΑΔΤ");
    }
    if (record) {
      column.kind = record->type;
    } else {
      if (count > 3) return std::nullopt;
      column.person =
          count == 1 && person_heading(heading_word(tokens[lines.front().front()].text));
      if (!plain_heading(tokens, lines)) {
        // A heading that OCR damaged ("Hp. γέννησης" for "Ημ. γέννησης")
        // keeps its row a header only beside an ADT heading read whole.
        if (!words_of_letters(tokens, lines)) return std::nullopt;
        damaged = true;
      }
    }
    Indices all;
    for (const Indices& line : lines) all.insert(all.end(), line.begin(), line.end());
    column.box = envelope_of(tokens, all);
    header.columns.push_back(std::move(column));
  }
  if (std::none_of(header.columns.begin(), header.columns.end(),
                   [](const Column& c) { return read_kind(c.kind); })) {
    return std::nullopt;
  }
  if (damaged && std::none_of(header.columns.begin(), header.columns.end(),
                              [](const Column& c) { return c.kind == "ADT"; })) {
    return std::nullopt;
  }

  const std::vector<Column>& cols = header.columns;
  header.edges.push_back(cols.front().box[0] - h);
  for (std::size_t k = 0; k + 1 < cols.size(); ++k) {
    header.edges.push_back(std::max(cols[k].box[2] + 0.25 * h, cols[k + 1].box[0] - 1.5 * h));
  }
  const auto centre = [](const RowBox& b) { return (b[0] + b[2]) / 2; };
  const RowBox& last = cols.back().box;
  const RowBox& before = cols[cols.size() - 2].box;
  header.edges.push_back(last[2] + std::max(h, (centre(last) - centre(before)) / 2));
  return header;
}

std::size_t read_columns(const Header& header) {
  return static_cast<std::size_t>(std::count_if(header.columns.begin(), header.columns.end(),
                                                [](const Column& c) { return read_kind(c.kind); }));
}

}  // namespace

std::optional<Header> headers(std::span<const FieldToken> tokens,
                              std::span<const std::size_t> row) {
  const double h = median_height(tokens, row);
  std::vector<std::vector<Indices>> headings;
  for (Indices& group : line_groups(tokens, row, h)) headings.push_back({std::move(group)});
  return header_of(tokens, headings, h);
}

std::optional<Header> header_band(std::span<const FieldToken> tokens,
                                  std::span<const std::vector<std::size_t>> lines) {
  if (lines.empty()) return std::nullopt;
  if (lines.size() == 1) return headers(tokens, lines.front());
  Indices every;
  for (const std::vector<std::size_t>& line : lines)
    every.insert(every.end(), line.begin(), line.end());
  const double h = median_height(tokens, every);
  // Each line's headings, then the headings of all lines whose spans
  // overlap joined into one, left to right.
  struct Heading {
    double x0 = 0;
    double x1 = 0;
    std::vector<Indices> lines;
  };
  std::vector<std::vector<Indices>> groups;
  for (const std::vector<std::size_t>& line : lines) groups.push_back(line_groups(tokens, line, h));
  // The lower lines of two headings side by side can run closer than the
  // headings' gap ("έγκρισης" under "Ημ/νία" beside "πληρωμής" under
  // "Ποσό", two cells apart across a thin rule): a run of a lower line whose
  // words each lie under one heading of the line above, two or more headings
  // in all, is cut between those headings' words.
  for (std::size_t l = 1; l < groups.size(); ++l) {
    std::vector<Indices> cut;
    for (Indices& group : groups[l]) {
      std::vector<std::ptrdiff_t> above;
      for (const std::size_t i : group) {
        const RowBox& b = box_of(tokens, i);
        std::ptrdiff_t only = -1;
        for (std::size_t k = 0; k < groups[l - 1].size(); ++k) {
          const RowBox o = envelope_of(tokens, groups[l - 1][k]);
          if (!(o[0] < b[2] && b[0] < o[2])) continue;
          only = only < 0 ? static_cast<std::ptrdiff_t>(k) : -2;
        }
        above.push_back(only);
      }
      const bool changes =
          std::adjacent_find(above.begin(), above.end(), std::not_equal_to<>()) != above.end();
      const bool apart =
          changes && std::none_of(above.begin(), above.end(), [](auto k) { return k < 0; });
      // A heading of one line a word space from the lower line of a wrapped
      // heading beside it ("Ημέρες" before "αποδοχές" under "Μικτές"): the
      // words under no heading open in a capital, those under one go on in
      // small letters.
      bool beside = changes && std::none_of(above.begin(), above.end(), [](auto k) { return k < -1; });
      for (std::size_t k = 0; beside && k < group.size(); ++k) {
        if (k > 0 && above[k] == above[k - 1]) continue;
        const std::u32string word = heading_word(tokens[group[k]].text);
        const bool capital = starts_upper(word);
        const bool small = !word.empty() && text::is_alpha(word.front()) && !capital;
        beside = above[k] < 0 ? capital : small;
      }
      if (!apart && !beside) {
        cut.push_back(std::move(group));
        continue;
      }
      for (std::size_t k = 0; k < group.size(); ++k) {
        if (k == 0 || above[k] != above[k - 1]) cut.emplace_back();
        cut.back().push_back(group[k]);
      }
    }
    groups[l] = std::move(cut);
  }
  // A heading over two or more headings of a line under it names their
  // group ("Στοιχεία εργαζομένου" merged over "Επώνυμο", "Όνομα", "Α.Φ.Μ."):
  // no column of its own, nor a line of theirs.
  // A title centred over a merged cell of two columns can be narrower than
  // the pair of headings under it, each centred in its own cell
  // ("Στοιχεία κηδεμόνα" over "Ονοματεπώνυμο" and "Τηλέφωνο"): it is their
  // group's title too when it stands over one of two neighbouring headings
  // of a line under it, its centre beyond the span of the one it stands
  // over and between the two headings' centres, nearer their middle than
  // either; a heading wrapped in its cell stands centred over its own lower
  // line or begins with it.
  const auto centre_x = [](const RowBox& b) { return (b[0] + b[2]) / 2; };
  const auto group_title = [&](std::size_t l, const Indices& group) {
    const RowBox b = envelope_of(tokens, group);
    const double c = centre_x(b);
    for (std::size_t below = l + 1; below < groups.size(); ++below) {
      const auto under = std::count_if(groups[below].begin(), groups[below].end(),
                                       [&](const Indices& other) {
                                         const RowBox o = envelope_of(tokens, other);
                                         return o[0] < b[2] && b[0] < o[2];
                                       });
      if (under >= 2) return true;
      if (under != 1) continue;
      for (std::size_t k = 0; k + 1 < groups[below].size(); ++k) {
        const RowBox left = envelope_of(tokens, groups[below][k]);
        const RowBox right = envelope_of(tokens, groups[below][k + 1]);
        // Over one of the two, its centre beyond that one's span.
        const bool over = (left[0] < b[2] && b[0] < left[2] && c > left[2]) ||
                          (right[0] < b[2] && b[0] < right[2] && c < right[0]);
        const double cl = centre_x(left);
        const double cr = centre_x(right);
        if (!over || !(cl < c && c < cr)) continue;
        if (std::abs(c - (cl + cr) / 2) < std::min(c - cl, cr - c)) return true;
      }
    }
    return false;
  };
  std::vector<Heading> headings;
  for (std::size_t l = 0; l < groups.size(); ++l) {
    for (Indices& group : groups[l]) {
      if (group_title(l, group)) continue;
      const RowBox b = envelope_of(tokens, group);
      Heading joined{b[0], b[2], {}};
      std::vector<Heading> kept;
      for (Heading& other : headings) {
        if (other.x0 < joined.x1 && joined.x0 < other.x1) {
          joined.x0 = std::min(joined.x0, other.x0);
          joined.x1 = std::max(joined.x1, other.x1);
          for (Indices& l : other.lines) joined.lines.push_back(std::move(l));
        } else {
          kept.push_back(std::move(other));
        }
      }
      joined.lines.push_back(std::move(group));
      kept.push_back(std::move(joined));
      headings = std::move(kept);
    }
  }
  std::sort(headings.begin(), headings.end(),
            [](const Heading& a, const Heading& b) { return a.x0 < b.x0; });
  std::vector<std::vector<Indices>> out;
  for (Heading& heading : headings) {
    // Top to bottom: the lines were taken in order, a joined heading's
    // earlier lines first.
    std::stable_sort(heading.lines.begin(), heading.lines.end(),
                     [&](const Indices& a, const Indices& b) {
                       return box_of(tokens, a.front())[1] < box_of(tokens, b.front())[1];
                     });
    out.push_back(std::move(heading.lines));
  }
  return header_of(tokens, out, h);
}

// ---------------------------------------------------------------- cell values

namespace {

// Dashes with the white space around them, read as one hyphen-minus.
//   matches " – " in "Παπαδάκη – Ρήγα"; not the slash of "Α/Β"
const Regex& DASH() {
  static const Regex re(U"\\s*[-\u2010\u2011\u2013\u2014]\\s*");
  return re;
}

// A slash standing directly between two letters.
//   matches "ή/Σ" in "Παπαδάκη/Σταύρου"; not "Α / Β" nor "2/Β"
const Regex& LETTER_SLASH() {
  static const Regex re(U"[^\\W\\d_]/[^\\W\\d_]");
  return re;
}

// Two letters in a row.
//   matches "Οδ" in "Οδ. 12"; not "Α. 12"
const Regex& TWO_LETTERS() {
  static const Regex re(U"[^\\W\\d_]{2}");
  return re;
}

// One word of an address line: word characters, the Greek ranges (which add
// the ano teleia), full stop, apostrophes, slash, comma, hyphens and dashes.
//   matches "42," and "Λ." ; not "(Αθήνα)" nor "Νο:5"
const Regex& ADDRESS_PART() {
  static const Regex re(U"[\\w\u0391-\u03c9\u0386-\u03ce.'\u2019/,\\-\u2010\u2011\u2013\u2014]+");
  return re;
}

}  // namespace

bool name(std::u32string_view text) {
  const std::u32string validation = DASH().sub(text, U"-");
  if (valid_name_field(validation)) return true;
  if (std::count(validation.begin(), validation.end(), U'/') != 1) return false;
  if (!LETTER_SLASH().search(validation)) return false;
  std::u32string hyphenated = validation;
  std::replace(hyphenated.begin(), hyphenated.end(), U'/', U'-');
  return valid_name_field(hyphenated);
}

bool address(std::u32string_view text) {
  const std::vector<std::u32string> parts = text::split(text);
  if (parts.empty() || parts.size() > 16) return false;
  if (text.size() > 160) return false;
  if (!TWO_LETTERS().search(text)) return false;
  for (const std::u32string& part : parts) {
    if (!ADDRESS_PART().fullmatch(part)) return false;
  }
  return std::any_of(parts.begin(), parts.end(),
                     [](const std::u32string& p) { return starts_upper(p); });
}

// ---------------------------------------------------------------- resolution

RowBox padded(const RowBox& box, double padding) {
  return {std::max(0.0, box[0] - padding), std::max(0.0, box[1] - padding), box[2] + padding,
          box[3] + padding};
}

namespace {

// Every token has a usable box: finite, not negative, not empty, within the
// page when its size is known. One bad token fails the whole page.
bool page_boxes_usable(std::span<const FieldToken> tokens,
                       const std::optional<std::array<double, 2>>& page_size) {
  for (const FieldToken& token : tokens) {
    if (!token.box) return false;
    const RowBox& b = *token.box;
    if (!std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); })) return false;
    if (b[0] < 0 || b[1] < 0) return false;
    if (!(b[2] > b[0]) || !(b[3] > b[1])) return false;
    if (page_size && (b[2] > (*page_size)[0] || b[3] > (*page_size)[1])) return false;
  }
  return true;
}

// Full match: a word of a cell in a column of amounts, counts or codes.
//   matches "1.234,50", "24%", "(12)" and the "€" after an amount; not "Α1"
const Regex& NUMERIC() {
  static const Regex re(U"[\\d.,%/()\\-\\p{Sc}]+");
  return re;
}

// Full match: a street and its house number, then what a comma adds (its
// first letter's case is the caller's to check).
//   matches "Ερμού 41", "Αγίου Νικολάου 7Α", "Ακρωτηρίου 9, ισόγειο";
//   not "Διαμέρισμα", "Ερμού" nor "41 Ερμού"
const Regex& STREET_AND_NUMBER() {
  static const Regex re(
      U"[^\\W\\d_](?:[^\\W\\d_]|['\u2019\\-])*\\.? (?:(?:[^\\W\\d_]|['\u2019\\-])+\\.? ){0,2}"
      U"[1-9][0-9]{0,3}[^\\W\\d_]?(?:, [^,]{1,24})?");
  return re;
}

const Regex& DIGIT() {
  static const Regex re(U"\\d");
  return re;
}

constexpr std::u32string_view kTrailingDashes = U" -\u2010\u2011\u2013\u2014";

// All cased characters upper case, at least one of them, and no digit.
bool header_line_word(std::u32string_view text) {
  return text::is_upper(text) &&
         std::none_of(text.begin(), text.end(), [](char32_t c) { return text::is_digit(c); });
}

// The tokens of one body row that fall into one column, left to right.
struct Cell {
  std::size_t column = 0;
  Indices tokens;
};

// A record of the table: for each typed column of its main row, the cell
// lines (main row first), in the main row's cell order.
using Record = std::vector<std::pair<std::size_t, std::vector<Indices>>>;

// One table under one header row: its body rows are taken while the layout
// proves them, and its findings are kept only when the table is accepted.
class TableScope {
 public:
  TableScope(std::span<const FieldToken> tokens, const std::vector<Indices>& rows,
             std::size_t header_row, Header header, const DetectionOptions& options,
             int page_number, double padding, bool exact_boxes)
      : exact_boxes_(exact_boxes),
        tokens_(tokens),
        rows_(rows),
        header_row_(header_row),
        header_(std::move(header)),
        options_(options),
        page_number_(page_number),
        padding_(padding) {
    top_ = envelope_of(tokens_, rows_[header_row_])[3];
    last_bottom_ = top_;
  }

  // Takes body rows below the header; `consumed` rises to the last row taken.
  // Returns the findings of the table when it is accepted, else nothing.
  std::vector<Finding> run(std::ptrdiff_t& consumed) {
    const std::size_t last = std::min(header_row_ + 48, rows_.size() - 1);
    for (std::size_t j = header_row_ + 1; j <= last; ++j) {
      if (!take(j)) break;
      consumed = static_cast<std::ptrdiff_t>(j);
    }
    emit();
    const auto typed_columns = std::count_if(header_.columns.begin(), header_.columns.end(),
                                             [](const Column& c) { return typed_kind(c.kind); });
    if (main_rows_ >= 2 || (main_rows_ >= 1 && typed_columns >= 2)) return std::move(table_);
    return {};
  }

 private:
  const std::string& kind(std::size_t column) const { return *header_.columns[column].kind; }
  const RowBox& box(std::size_t i) const { return box_of(tokens_, i); }

  // Takes row j as a header line, a main row or a continuation row; false
  // ends the table.
  bool take(std::size_t j) {
    const Indices& row = rows_[j];
    const RowBox bounds = envelope_of(tokens_, row);
    const double h = header_.h;
    const double row_h = std::max(h, median_height(tokens_, row));
    if (bounds[1] - top_ > 40 * h) return false;
    if (!pending_ && bounds[1] - last_bottom_ > 4 * h) return false;
    if (pending_ && bounds[1] - last_bottom_ > 2.5 * row_h) return false;
    if (headers(tokens_, row)) return false;
    if (rule_row(tokens_, row, h)) return true;
    if (header_line(row, bounds)) {
      skipped_ = true;
      last_bottom_ = bounds[3];
      return true;
    }
    std::optional<std::vector<Cell>> cells = cut(row);
    if (!cells) return pass_over(j, bounds);
    RowFacts facts = classify(*cells);
    if (!facts.main && facts.loose && exact_boxes_) {
      const std::optional<Lefts> lefts = laid_out(*cells, word_left_);
      if (lefts && (!word_left_.empty() || confirmed(j, *lefts))) {
        facts.main = true;
        word_left_.insert(lefts->begin(), lefts->end());
      }
    }
    if (facts.main) {
      emit();
      bool row_postcode = false;
      for (const Cell& cell : *cells) {
        if (header_.columns[cell.column].kind == "POSTAL_CODE") row_postcode = postcode(cell) || row_postcode;
      }
      if (row_postcode) streets_beside_postcode(*cells);
      Record record;
      for (const Cell& cell : *cells) {
        if (typed_kind(header_.columns[cell.column].kind)) {
          const double x0 = box(cell.tokens.front())[0];
          const auto [at, added] = cell_left_.emplace(cell.column, x0);
          if (!added) at->second = std::min(at->second, x0);
        }
        if (read_kind(header_.columns[cell.column].kind)) {
          record.push_back({cell.column, {cell.tokens}});
        }
      }
      pending_ = std::move(record);
      pending_postcode_ = row_postcode;
      identified_ = identified_ || std::any_of(cells->begin(), cells->end(), [&](const Cell& c) {
                      return identifier_kind(header_.columns[c.column].kind);
                    });
      ++main_rows_;
      last_bottom_ = bounds[3];
      return true;
    }
    if (!continues(*cells, facts, bounds)) return pass_over(j, bounds);
    for (const Cell& cell : *cells) find_lines(cell.column)->push_back(cell.tokens);
    last_bottom_ = bounds[3];
    return true;
  }

  // Where the word cells of the columns of no kind begin, by column.
  using Lefts = std::map<std::size_t, double>;

  // On a text page, a row of the table that is none of its records: a
  // group's heading merged over the width (words that begin in the first
  // column and run across the edges of the next two, in no cells of the
  // columns or a word space apart, at most 1.5 h), or a row of figures
  // without a name, address or identifier cell (a group's subtotal, a row
  // beside a cell merged down). It is passed over, its words never
  // findings, when a record follows it, after at most kMostRowsBetween - 1
  // more such rows; the record before it is closed.
  bool pass_over(std::size_t j, const RowBox& bounds) {
    if (!passable(j) || !record_follows(j)) return false;
    emit();
    pending_.reset();
    last_bottom_ = bounds[3];
    return true;
  }

  bool passable(std::size_t j) const {
    if (!exact_boxes_) return false;
    const Indices& row = rows_[j];
    const std::vector<double>& edges = header_.edges;
    const std::optional<std::vector<Cell>> cells = cut(row);
    bool one_run = true;
    for (std::size_t k = 1; k < row.size(); ++k) {
      one_run = one_run && box(row[k])[0] - box(row[k - 1])[2] <= 1.5 * header_.h;
    }
    if ((one_run || !cells) && edges.size() >= 4 && box(row.front())[0] < edges[1] &&
        envelope_of(tokens_, row)[2] > edges[3]) {
      return true;
    }
    if (!cells) return false;
    const RowFacts facts = classify(*cells);
    return facts.typed == 0 && facts.identifiers == 0 && facts.figures >= 1;
  }

  // One of rows j + 1 to j + kMostRowsBetween, after rows passed over, is a
  // record of the table.
  bool record_follows(std::size_t j) const {
    const std::size_t last = std::min(header_row_ + 48, rows_.size() - 1);
    for (std::size_t k = j + 1; k <= last && k <= j + kMostRowsBetween; ++k) {
      if (const std::optional<std::vector<Cell>> cells = cut(rows_[k])) {
        const RowFacts facts = classify(*cells);
        if (facts.main || (facts.loose && laid_out(*cells, word_left_))) return true;
      }
      if (!passable(k)) return false;
    }
    return false;
  }

  // A row whose cells under columns of no kind hold words as well as
  // figures is a record on a text page when its layout proves it: three
  // cells or more, left to right in the columns' order, each a column's gap
  // (over half a height unit) from the one before, one of them all figures,
  // and each word cell beginning where the records taken so far began that
  // column's (`reference`; every word column among them once it is set).
  // Returns where its word cells begin.
  std::optional<Lefts> laid_out(const std::vector<Cell>& cells, const Lefts& reference) const {
    if (cells.size() < 3) return std::nullopt;
    const double h = header_.h;
    Lefts lefts;
    bool figures = false;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      const Cell& cell = cells[k];
      if (k > 0) {
        if (cell.column <= cells[k - 1].column) return std::nullopt;
        if (box(cell.tokens.front())[0] - box(cells[k - 1].tokens.back())[2] <= 0.5 * h) {
          return std::nullopt;
        }
      }
      const std::optional<std::string>& kind = header_.columns[cell.column].kind;
      if (read_kind(kind)) continue;
      if (all_figures(cell)) {
        figures = true;
        continue;
      }
      const double x0 = box(cell.tokens.front())[0];
      if (!reference.empty()) {
        const auto at = reference.find(cell.column);
        if (at == reference.end() || std::abs(at->second - x0) > 0.5 * h) return std::nullopt;
      }
      lefts.emplace(cell.column, x0);
    }
    if (!figures) return std::nullopt;
    return lefts;
  }

  // The first row of words laid out as a record is one when one of the
  // next kMostRowsBetween rows, past the rows passed over, is laid out as
  // it is: as far as a record may follow rows passed over (a tenant's cells
  // merged down over the tenant's receipts, then the subtotal's row).
  bool confirmed(std::size_t j, const Lefts& lefts) const {
    const std::size_t last = std::min(header_row_ + 48, rows_.size() - 1);
    for (std::size_t k = j + 1; k <= last && k <= j + kMostRowsBetween; ++k) {
      if (const std::optional<std::vector<Cell>> cells = cut(rows_[k])) {
        const RowFacts facts = classify(*cells);
        if (facts.loose && laid_out(*cells, lefts)) return true;
      }
      if (!passable(k)) return false;
    }
    return false;
  }

  bool all_figures(const Cell& cell) const {
    return std::all_of(cell.tokens.begin(), cell.tokens.end(),
                       [&](std::size_t i) { return NUMERIC().fullmatch(tokens_[i].text).has_value(); });
  }

  // The postcode of a record's cell under a postcode heading: five figures,
  // or three and two a word space apart, boxed by their envelope.
  // Whether the cell is a postcode (five figures, or three and two); on a
  // text page with its switch on it is a finding as well.
  bool postcode(const Cell& cell) {
    const auto figures = [&](std::size_t i, std::size_t n) {
      const std::u32string& t = tokens_[i].text;
      return t.size() == n && std::all_of(t.begin(), t.end(), text::is_ascii_digit);
    };
    const Indices& t = cell.tokens;
    const bool whole = t.size() == 1 && figures(t[0], 5);
    const bool grouped = t.size() == 2 && figures(t[0], 3) && figures(t[1], 2);
    if (!whole && !grouped) return false;
    if (!exact_boxes_ || !options_.postal_code) return true;
    Finding finding(FindingType::POSTAL_CODE, text::to_utf8(joined_text(tokens_, t)), page_number_,
                    "table_cell");
    const RowBox b = padded(envelope_of(tokens_, t), padding_);
    finding.bbox = BBox{b[0], b[1], b[2], b[3]};
    finding.association_context = std::string(kContextPrefix) + "POSTAL_CODE";
    table_.push_back(std::move(finding));
    return true;
  }

  // On a text page, a cell under a heading of no kind in the column next to
  // the postcode column of a row whose postcode is proved, that reads as a
  // street (words opening in a capital, then its house number, then at most
  // what a comma adds: a floor, an entrance), is that row's address where
  // its switch is on: a property list names the street's column
  // "Ακίνητο" or "Θέση", no kind, and sets the postcode in a cell of its own.
  void streets_beside_postcode(const std::vector<Cell>& cells) {
    if (!exact_boxes_ || !options_.address) return;
    const auto postcode_column = [&](std::size_t column) {
      return std::any_of(cells.begin(), cells.end(), [&](const Cell& c) {
        return c.column == column && header_.columns[c.column].kind == "POSTAL_CODE";
      });
    };
    for (const Cell& cell : cells) {
      if (header_.columns[cell.column].kind) continue;
      if (!postcode_column(cell.column + 1) &&
          !(cell.column > 0 && postcode_column(cell.column - 1))) {
        continue;
      }
      const std::u32string text = joined_text(tokens_, cell.tokens);
      if (!starts_upper(text) || !STREET_AND_NUMBER().fullmatch(text) || !address(text)) continue;
      Finding finding(FindingType::ADDRESS, text::to_utf8(text), page_number_, "table_cell");
      const RowBox b = padded(envelope_of(tokens_, cell.tokens), padding_);
      finding.bbox = BBox{b[0], b[1], b[2], b[3]};
      finding.association_context = std::string(kContextPrefix) + std::string(kAddressKind);
      table_.push_back(std::move(finding));
    }
  }

  // A second line of the header: close under it, before any record, once
  // only, of at most kMaxHeadings upper-case words without digits, each under a
  // heading.
  bool header_line(const Indices& row, const RowBox& bounds) const {
    if (pending_ || skipped_ || bounds[1] - top_ > 2 * header_.h || row.size() > kMaxHeadings) {
      return false;
    }
    for (std::size_t i : row) {
      if (!header_line_word(tokens_[i].text)) return false;
      const RowBox& b = box(i);
      const bool under =
          std::any_of(header_.columns.begin(), header_.columns.end(),
                      [&](const Column& c) { return b[0] < c.box[2] && b[2] > c.box[0]; });
      if (!under) return false;
    }
    return true;
  }

  // The row's cells in the order of their first tokens, or nothing when a
  // token lies in no column or across an edge, or a cell is split by a wide
  // gap.
  std::optional<std::vector<Cell>> cut(const Indices& row) const {
    const double h = header_.h;
    const std::vector<double>& edges = header_.edges;
    std::vector<Cell> cells;
    for (std::size_t i : row) {
      if (rule_noise(tokens_[i].text)) continue;
      const RowBox& b = box(i);
      std::optional<std::size_t> column;
      for (std::size_t ci = 0; ci + 1 < edges.size(); ++ci) {
        if (b[0] >= edges[ci] - 0.25 * h && b[2] <= edges[ci + 1] + 0.25 * h) {
          if (column) return std::nullopt;
          column = ci;
        }
      }
      if (!column && exact_boxes_) column = loose_column(i);
      if (!column) return std::nullopt;
      if (exact_boxes_) column = beside_heading(i, *column);
      auto cell = std::find_if(cells.begin(), cells.end(),
                               [&](const Cell& c) { return c.column == *column; });
      if (cell == cells.end()) {
        cells.push_back(Cell{*column, {}});
        cell = cells.end() - 1;
      }
      cell->tokens.push_back(i);
    }
    for (const Cell& cell : cells) {
      for (std::size_t k = 1; k < cell.tokens.size(); ++k) {
        if (box(cell.tokens[k])[0] - box(cell.tokens[k - 1])[2] > 2 * h) return std::nullopt;
      }
    }
    return cells;
  }

  // The column of a token that stands across an edge, as a spreadsheet sets
  // a cell under a heading centred over it or a figure right-aligned in its
  // cell: the one column whose heading it overlaps; else the column after
  // an AFM or AMKA column for a word begun right of its heading; else, for
  // figures, the nearest column of no typed or identifier kind, where the
  // token reaches into no such column.
  std::optional<std::size_t> loose_column(std::size_t i) const {
    const RowBox& b = box(i);
    const std::vector<Column>& columns = header_.columns;
    std::optional<std::size_t> overlapped;
    for (std::size_t ci = 0; ci < columns.size(); ++ci) {
      if (b[0] < columns[ci].box[2] && b[2] > columns[ci].box[0]) {
        if (overlapped) return std::nullopt;
        overlapped = ci;
      }
    }
    if (overlapped) return overlapped;
    const std::vector<double>& edges = header_.edges;
    const double h = header_.h;
    const bool figure = NUMERIC().fullmatch(tokens_[i].text).has_value();
    // A word begun right of an AFM or AMKA heading, across the edge after
    // its column, is the next column's, as beside_heading reads one within
    // that edge.
    for (std::size_t ci = 0; !figure && ci + 1 < columns.size(); ++ci) {
      if ((columns[ci].kind == "AFM" || columns[ci].kind == "AMKA") &&
          b[0] >= columns[ci].box[2] && b[0] < edges[ci + 1] && b[2] > edges[ci + 1]) {
        return ci + 1;
      }
    }
    // Across the edge of a typed column and one of figures, words are the
    // typed column's and figures the other's.
    // A figure across the edge of two columns of figures is the one whose
    // heading's centre is nearer (a figure right-aligned at its cell's end
    // under a centred heading).
    const auto off = [&](std::size_t ci) {
      return std::abs((b[0] + b[2]) / 2 - (columns[ci].box[0] + columns[ci].box[2]) / 2);
    };
    std::optional<std::size_t> fitting;
    for (std::size_t ci = 0; ci < columns.size(); ++ci) {
      if (!(b[0] < edges[ci + 1] + 0.25 * h && b[2] > edges[ci] - 0.25 * h)) continue;
      const bool kept = read_kind(columns[ci].kind);
      if (figure ? kept : !(typed_kind(columns[ci].kind) || columns[ci].kind == "IBAN")) continue;
      if (fitting && !figure) return std::nullopt;
      if (!fitting || off(ci) < off(*fitting)) fitting = ci;
    }
    if (fitting) return fitting;
    if (!figure) return std::nullopt;
    std::optional<std::size_t> nearest;
    double best = 0;
    for (std::size_t ci = 0; ci < columns.size(); ++ci) {
      if (read_kind(columns[ci].kind)) {
        if (b[0] < edges[ci + 1] && b[2] > edges[ci]) return std::nullopt;
        continue;
      }
      const double d = std::abs((b[0] + b[2]) / 2 - (columns[ci].box[0] + columns[ci].box[2]) / 2);
      if (!nearest || d < best) {
        nearest = ci;
        best = d;
      }
    }
    return nearest;
  }

  // A token in the edges of `column` that stands beside its heading rather
  // than under it, where a spreadsheet centres the heading over a wide cell
  // or a figure is right-aligned at its cell's end: a figure wholly left of
  // a heading is the cell's before (a row number, a count), words
  // wholly right of the heading of a column of figures are the typed
  // column's after (a short name under a centred heading), a word wholly
  // right of an AFM or AMKA heading is the next column's (a street left in
  // its wide cell under a heading centred over it; those identifiers are
  // figures alone), and a word of a typed column where the rows above
  // began the next typed column's cells is the next column's.
  std::size_t beside_heading(std::size_t i, std::size_t column) const {
    const RowBox& b = box(i);
    const std::vector<Column>& columns = header_.columns;
    const auto kept = [&](std::size_t ci) { return read_kind(columns[ci].kind); };
    const bool figure = NUMERIC().fullmatch(tokens_[i].text).has_value();
    if (figure && column > 0 && !identifier_kind(columns[column].kind) &&
        b[2] <= columns[column].box[0] && !kept(column - 1)) {
      return column - 1;
    }
    if (!figure && column + 1 < columns.size() &&
        (columns[column].kind == "AFM" || columns[column].kind == "AMKA") &&
        b[0] >= columns[column].box[2]) {
      return column + 1;
    }
    if (!figure && column + 1 < columns.size() && !kept(column) &&
        typed_kind(columns[column + 1].kind) && b[0] >= columns[column].box[2]) {
      // Not left of where the rows above began that column's cells (the
      // "ΣΥΝΟΛΑ" of a totals row under the row numbers).
      const auto left = cell_left_.find(column + 1);
      if (left == cell_left_.end() || b[0] >= left->second - 0.5 * header_.h) return column + 1;
    }
    // A word of a typed column that begins where the rows above began the
    // next typed column's cells is that cell's opening: a cell's text never
    // runs into a filled cell beside it ("Ελ." of "Ελ. Βενιζέλου 150", left of
    // the street's centred heading, after the name's cell).
    if (!figure && column + 1 < columns.size() && typed_kind(columns[column].kind) &&
        typed_kind(columns[column + 1].kind)) {
      const auto left = cell_left_.find(column + 1);
      if (left != cell_left_.end() && b[0] >= left->second - 0.25 * header_.h) return column + 1;
    }
    return column;
  }

  struct RowFacts {
    std::size_t typed = 0;
    std::size_t others = 0;
    std::size_t identifiers = 0;
    std::size_t figures = 0;  // cells of figures under columns of no kind
    bool has_address_cell = false;
    bool address_check = true;
    bool main = false;
    // A record but for its words under columns of no kind (laid_out decides).
    bool loose = false;
  };

  RowFacts classify(const std::vector<Cell>& cells) const {
    RowFacts facts;
    bool numeric = true;
    bool words = false;  // a cell of words under a column of no kind
    bool name_check = true;
    for (const Cell& cell : cells) {
      const std::optional<std::string>& k = header_.columns[cell.column].kind;
      if (identifier_kind(k)) {
        ++facts.others;
        ++facts.identifiers;
        numeric = numeric && identifier_shape(*k, cell.tokens);
        continue;
      }
      if (!typed_kind(k)) {
        ++facts.others;
        // A cell under an e-mail heading that is one e-mail address is a
        // value cell of the row as a figure is (a register of members with
        // their e-mails beside the names and streets).
        if (k == "EMAIL" && cell.tokens.size() == 1 &&
            EMAIL_RE().fullmatch(tokens_[cell.tokens.front()].text)) {
          continue;
        }
        if (all_figures(cell)) {
          ++facts.figures;
        } else {
          words = true;
        }
        continue;
      }
      ++facts.typed;
      const std::u32string text = joined_text(tokens_, cell.tokens);
      if (*k == kNameKind) {
        name_check = name_check && name(text::rstrip(text, kTrailingDashes));
      } else {
        facts.has_address_cell = true;
        facts.address_check = facts.address_check && address(text);
      }
    }
    const bool all_typed = std::all_of(header_.columns.begin(), header_.columns.end(),
                                       [](const Column& c) { return typed_kind(c.kind); });
    const bool record = cells.size() >= 2 && numeric && name_check && facts.address_check &&
                        (facts.typed >= 1 || facts.identifiers >= 1) &&
                        (facts.others >= 1 || all_typed);
    facts.main = record && !words;
    facts.loose = record && words && facts.typed >= 1;
    // Once the rows give their identifiers, a row without any (the totals
    // row under the names, "ΣΥΝΟΛΑ") is none of the table's people.
    if (identified_ && facts.identifiers == 0) facts.main = facts.loose = false;
    return facts;
  }

  std::vector<Indices>* find_lines(std::size_t column) {
    for (auto& [ci, lines] : *pending_) {
      if (ci == column && typed_kind(header_.columns[ci].kind)) return &lines;
    }
    return nullptr;
  }

  // Whether a cell under an identifier heading has its kind's shape: digits
  // under AFM and AMKA, letters and digits opening with two letters under
  // IBAN (the check digits decide the value).
  bool identifier_shape(const std::string& k, const Indices& cell) const {
    if (k != "IBAN") {
      return std::all_of(cell.begin(), cell.end(), [&](std::size_t i) {
        return NUMERIC().fullmatch(tokens_[i].text).has_value();
      });
    }
    const std::u32string& first = tokens_[cell.front()].text;
    if (first.size() < 2 || !text::is_alpha(first[0]) || !text::is_alpha(first[1])) return false;
    return std::all_of(cell.begin(), cell.end(), [&](std::size_t i) {
      const std::u32string& t = tokens_[i].text;
      return std::all_of(t.begin(), t.end(), [](char32_t c) { return text::is_alnum(c); });
    });
  }

  // The identifier of a main row's cell under an AFM, AMKA or IBAN column
  // whose switch is on: an AFM or AMKA of one token valid by its check
  // digits, boxed alone; an IBAN of one or more tokens on one line that
  // spell one checksum-valid IBAN whole, boxed by their envelope.
  void emit_identifier(std::size_t column, const std::vector<Indices>& lines) {
    const std::string& k = kind(column);
    if (lines.size() != 1) return;
    const Indices& cell = lines.front();
    if (k == "IBAN") {
      if (!options_.iban) return;
      const std::u32string text = joined_text(tokens_, cell);
      const std::optional<IbanSpan> span = leading_iban_span(text);
      if (!span || span->end != text.size()) return;
      Finding finding(FindingType::IBAN, text::to_utf8(text), page_number_, "table_cell");
      const RowBox b = padded(envelope_of(tokens_, cell), padding_);
      finding.bbox = BBox{b[0], b[1], b[2], b[3]};
      finding.association_context = std::string(kContextPrefix) + k;
      table_.push_back(std::move(finding));
      return;
    }
    const bool afm = k == "AFM";
    if (afm ? !options_.afm : !options_.amka) return;
    if (cell.size() != 1) return;
    const std::u32string& text = tokens_[cell.front()].text;
    if (afm ? !valid_afm(text) : !valid_amka(text)) return;
    Finding finding(afm ? FindingType::AFM : FindingType::AMKA, text::to_utf8(text), page_number_,
                    "table_cell");
    const RowBox b = padded(box(cell.front()), padding_);
    finding.bbox = BBox{b[0], b[1], b[2], b[3]};
    finding.association_context = std::string(kContextPrefix) + k;
    table_.push_back(std::move(finding));
  }

  // Row continues the pending record: only typed cells, close under the last
  // row, each under its column's first line and of fewer than 3 lines, an
  // address line or the rest of a name (after a hyphen, or beside an address
  // line when the name's line is one word).
  bool continues(const std::vector<Cell>& cells, const RowFacts& facts, const RowBox& bounds) {
    if (!pending_ || facts.others > 0 || facts.typed == 0) return false;
    if (bounds[1] - last_bottom_ > 1.3 * header_.h) return false;
    for (const Cell& cell : cells) {
      const std::vector<Indices>* lines = find_lines(cell.column);
      if (lines == nullptr || lines->size() >= 3) return false;
      if (std::abs(box(cell.tokens.front())[0] - box(lines->front().front())[0]) > header_.h) {
        return false;
      }
      if (kind(cell.column) == kAddressKind) {
        if (!facts.address_check) return false;
        continue;
      }
      const Indices& last_line = lines->back();
      const std::u32string& last_word = tokens_[last_line.back()].text;
      const bool after_hyphen =
          !last_word.empty() &&
          kTrailingDashes.substr(1).find(last_word.back()) != std::u32string_view::npos;
      if (!((last_line.size() == 1 && facts.has_address_cell) || after_hyphen)) return false;
    }
    return true;
  }

  // Turns the pending record into findings, one per typed column whose
  // switch is on and whose whole text passes its value check.
  void emit() {
    if (!pending_) return;
    for (const auto& [column, lines] : *pending_) {
      if (identifier_kind(header_.columns[column].kind)) {
        emit_identifier(column, lines);
        continue;
      }
      const std::string& k = kind(column);
      const bool is_name = k == kNameKind;
      if (is_name && !options_.names && !options_.en_names) continue;
      if (!is_name && !options_.address) continue;
      std::u32string text;
      std::vector<BBox> boxes;
      for (const Indices& line : lines) {
        if (!text.empty()) text += U' ';
        text += joined_text(tokens_, line);
        const RowBox b = padded(envelope_of(tokens_, line), padding_);
        boxes.push_back(BBox{b[0], b[1], b[2], b[3]});
      }
      if (is_name ? !name(text) : !address(text)) continue;
      // A label under a name's heading is no name: a form's table of label
      // and value cells whose first label reads as that heading.
      if (is_name && label_record(text) != nullptr) continue;
      // A street without a number (a locality's name) in a column of
      // numbered streets is an address as sure as they are where its row's
      // postcode stands beside it; a column of towns holds no number.
      const bool numbered = !is_name && DIGIT().search(text).has_value();
      if (numbered) numbered_streets_.insert(column);
      const bool weak =
          is_name ? (name_anti_context(text).has_value() || text.find(U'/') != std::u32string::npos)
                  : !numbered && !(pending_postcode_ && numbered_streets_.count(column) > 0);
      Finding finding(is_name ? FindingType::NAME : FindingType::ADDRESS, text::to_utf8(text),
                      page_number_,
                      std::string(weak ? finding_source::label_context_review
                                       : std::string_view("table_cell")));
      BBox all = boxes.front();
      for (const BBox& b : boxes) {
        all = envelope(all, b);
      }
      finding.bbox = all;
      if (boxes.size() >= 2) finding.bbox_parts = std::move(boxes);
      finding.association_context = std::string(kContextPrefix) + k;
      table_.push_back(std::move(finding));
    }
  }

  bool exact_boxes_;
  std::span<const FieldToken> tokens_;
  const std::vector<Indices>& rows_;
  std::size_t header_row_;
  Header header_;
  const DetectionOptions& options_;
  int page_number_;
  double padding_;

  double top_ = 0;
  double last_bottom_ = 0;
  bool skipped_ = false;
  int main_rows_ = 0;
  // A main row gave a cell under an identifier heading.
  bool identified_ = false;
  // Where the main rows' cells of each typed column begin, the leftmost.
  std::map<std::size_t, double> cell_left_;
  // Where the records' word cells under columns of no kind begin.
  Lefts word_left_;
  std::optional<Record> pending_;
  // The pending record's row holds a postcode under its column's heading.
  bool pending_postcode_ = false;
  // The address columns of which a record gave a street with a number.
  std::set<std::size_t> numbered_streets_;
  std::vector<Finding> table_;
};

// The header that begins at row `first`: its headings on that row alone,
// or wrapped over the next one or two rows where each lies within 0.8 h
// under the one before (a spreadsheet's wrapped heading, a heading of two
// lines in its cell), the headings of all its rows that overlap joined. Of
// these, the one with the most columns the table reads, and of those the
// one of the most rows; a band of rows is taken only when it reads as many
// columns as each of its rows below the first does on its own, so that a
// title over a header never hides a heading. `last` is the header's last row.
// The lines of one row by the tokens' own line keys, top to bottom (by their
// mean vertical centre), each left to right; empty when the row holds one
// line or more than three. A header cell of two lines beside headings of one
// line centred in their cells makes one row of the band: each one-line
// heading's box spans the gap between the two lines, and on a scan, whose
// word boxes are taller than the glyphs and whose page runs a little askew,
// the centres of both lines fall into that band.
std::vector<Indices> keyed_lines(std::span<const FieldToken> tokens, const Indices& row) {
  std::vector<std::pair<RowKey, Indices>> lines;
  for (const std::size_t i : row) {
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [&](const auto& line) { return line.first == tokens[i].row; });
    if (it == lines.end()) {
      lines.emplace_back(tokens[i].row, Indices{i});
    } else {
      it->second.push_back(i);
    }
  }
  if (lines.size() < 2 || lines.size() > 3) return {};
  const auto centre = [&](const Indices& line) {
    double sum = 0;
    for (const std::size_t i : line) sum += (box_of(tokens, i)[1] + box_of(tokens, i)[3]) / 2;
    return sum / static_cast<double>(line.size());
  };
  std::vector<Indices> out;
  for (auto& line : lines) out.push_back(std::move(line.second));
  std::sort(out.begin(), out.end(),
            [&](const Indices& a, const Indices& b) { return centre(a) < centre(b); });
  return out;
}

std::optional<Header> header_lines(std::span<const FieldToken> tokens,
                                   const std::vector<Indices>& rows, std::size_t first,
                                   std::size_t& last) {
  std::optional<Header> best = headers(tokens, rows[first]);
  last = first;
  // A row that holds the lines of a header band whole reads as that band
  // when it makes more columns the table reads than the row taken as one.
  if (const std::vector<Indices> lines = keyed_lines(tokens, rows[first]); !lines.empty()) {
    std::optional<Header> band = header_band(tokens, lines);
    if (band && (!best || read_columns(*band) > read_columns(*best))) best = std::move(band);
  }
  std::size_t best_reads = best ? read_columns(*best) : 0;
  std::size_t alone = 0;  // the most columns a later row of the band reads alone
  const double h = median_height(tokens, rows[first]);
  for (std::size_t next = first + 1; next < rows.size() && next <= first + 2; ++next) {
    if (envelope_of(tokens, rows[next])[1] - envelope_of(tokens, rows[next - 1])[3] > 0.8 * h)
      break;
    if (const std::optional<Header> single = headers(tokens, rows[next])) {
      alone = std::max(alone, read_columns(*single));
    }
    std::optional<Header> band =
        header_band(tokens, std::span<const Indices>(rows.data() + first, next - first + 1));
    if (!band) continue;
    const std::size_t reads = read_columns(*band);
    if (reads < alone || reads < best_reads) continue;
    best = std::move(band);
    best_reads = reads;
    last = next;
  }
  return best;
}

// ---------------------------------------------------------------- identifier columns

// What one row under a header gives a walk down its columns.
enum class RowStep {
  kValue,    // a value of the column: the walk has begun, the row is its last
  kPassed,   // a row of the table that begins nothing: its last row all the same
  kNothing,  // nothing under the column: ends a walk begun, else passed over
  kEnd,      // ends the walk
};

// Walks the rows under the header row `header_row` of height unit h, each
// judged by `step`: rows of a table's rules alone (rule_row) are passed
// over, and the walk ends after 48 rows or 40 h, at a gap over 2.5 row
// heights under its last row (4 h before its first value), and at another
// header.
void walk_rows(std::span<const FieldToken> tokens, const std::vector<Indices>& rows,
               std::size_t header_row, double h,
               const std::function<RowStep(const Indices& row, const RowBox& bounds)>& step) {
  const double top = envelope_of(tokens, rows[header_row])[3];
  double last_bottom = top;
  bool begun = false;
  const std::size_t last = std::min(header_row + 48, rows.size() - 1);
  for (std::size_t j = header_row + 1; j <= last; ++j) {
    const Indices& row = rows[j];
    if (rule_row(tokens, row, h)) continue;
    const RowBox bounds = envelope_of(tokens, row);
    const double row_h = std::max(h, median_height(tokens, row));
    if (bounds[1] - top > 40 * h) break;
    if (bounds[1] - last_bottom > (begun ? 2.5 * row_h : 4 * h)) break;
    if (headers(tokens, row)) break;
    switch (step(row, bounds)) {
      case RowStep::kValue:
        begun = true;
        last_bottom = bounds[3];
        break;
      case RowStep::kPassed:
        last_bottom = bounds[3];
        break;
      case RowStep::kNothing:
        if (begun) return;
        break;
      case RowStep::kEnd:
        return;
    }
  }
}

// The identifiers of one header's AFM, AMKA and IBAN columns, read down
// the column whatever the other cells of a row hold (a name or an amount
// set across a column edge, as spreadsheets centre headings and
// right-align figures): in each row below the header, the tokens that
// overlap the heading's span hold the row's value. A value is reported
// only when its check digits hold, never corrected (a rule mark read at
// its edge is no part of its text), boxed by its token. The column ends at a row
// with nothing under any identifier heading, at another header, at a gap
// over 2.5 row heights (4 h before the first value) and after 48 rows or
// 40 h; fewer than two rows with a value of the identifier's shape are no
// column (a label over its one value is the identifier association's).
// The identity card numbers of an ADT column are read down the same way, on
// a walk of their own (ColumnSet::kCards): the card has no check digits, so
// its format under its heading is all that proves a value, and its rows
// prove no name or street beside them.
enum class ColumnSet {
  kChecked,  // AFM, AMKA and IBAN columns
  kCards,    // ADT columns
};

class IdentifierColumns {
 public:
  IdentifierColumns(std::span<const FieldToken> tokens, const std::vector<Indices>& rows,
                    std::size_t header_row, const Header& header, const DetectionOptions& options,
                    int page_number, double padding, ColumnSet set = ColumnSet::kChecked)
      : tokens_(tokens),
        rows_(rows),
        header_row_(header_row),
        header_(header),
        options_(options),
        page_number_(page_number),
        padding_(padding),
        set_(set) {}

  std::vector<Finding> run() const {
    std::vector<std::size_t> columns;
    for (std::size_t c = 0; c < header_.columns.size(); ++c) {
      const std::optional<std::string>& k = header_.columns[c].kind;
      if (!k) continue;
      const bool read = set_ == ColumnSet::kCards
                            ? *k == "ADT" && options_.adt
                            : (*k == "AFM" && options_.afm) || (*k == "AMKA" && options_.amka) ||
                                  (*k == "IBAN" && options_.iban);
      if (read) columns.push_back(c);
    }
    if (columns.empty()) return {};
    int shaped_rows = 0;
    std::vector<Finding> out;
    walk_rows(tokens_, rows_, header_row_, header_.h, [&](const Indices& row, const RowBox&) {
      bool under = false;
      bool shaped = false;
      for (std::size_t c : columns) {
        const Indices cell = under_heading(row, c);
        if (cell.empty()) continue;
        under = true;
        std::optional<Finding> found = value(row, cell, *header_.columns[c].kind, shaped);
        if (found) out.push_back(std::move(*found));
      }
      // Words before the first value (a second header line) end nothing;
      // a group's rows between values (a subtotal, the next group's title)
      // are passed over.
      if (!under) {
        return shaped_rows > 0 && passable(row) && value_follows(row, columns) ? RowStep::kPassed
                                                                               : RowStep::kNothing;
      }
      if (shaped) ++shaped_rows;
      return RowStep::kValue;
    });
    if (shaped_rows < 2) return {};
    return out;
  }

 private:
  const RowBox& box(std::size_t i) const { return box_of(tokens_, i); }

  // Whether a row with nothing under the identifier headings is one of a
  // group's rows: a subtotal (a figure among its words), or a title merged
  // over the first columns (words from left of the second heading running
  // past its start). A word alone in one column is a row of the table.
  bool group_row(const Indices& row) const {
    const bool figure = std::any_of(row.begin(), row.end(), [&](std::size_t i) {
      const std::u32string& t = tokens_[i].text;
      return std::any_of(t.begin(), t.end(), [](char32_t c) { return text::is_digit(c); });
    });
    if (figure) return true;
    const double second = header_.columns[1].box[0];
    return box(row.front())[0] < second && envelope_of(tokens_, row)[2] > second;
  }

  // Whether a row with nothing under the headings may stand between two of
  // the column's values: a group's row (group_row), or under an ADT heading
  // any row, as a person without a card (a child) stands in a list of
  // members between two who hold one.
  bool passable(const Indices& row) const { return set_ == ColumnSet::kCards || group_row(row); }

  // Whether, after `row` (one of rows_) with nothing under the identifier
  // headings, one of the next kMostRowsBetween rows that are not rule
  // rows holds a value of an identifier's shape under its heading, the rows
  // between group rows with nothing under the headings.
  bool value_follows(const Indices& row, const std::vector<std::size_t>& columns) const {
    if (rows_.empty() || &row < rows_.data() || &row >= rows_.data() + rows_.size()) return false;
    std::size_t without = 1;  // rows with nothing under the headings, `row` the first
    for (std::size_t j = static_cast<std::size_t>(&row - rows_.data()) + 1;
         j < rows_.size() && without <= kMostRowsBetween; ++j) {
      if (rule_row(tokens_, rows_[j], header_.h)) continue;
      bool under = false;
      bool shaped = false;
      for (std::size_t c : columns) {
        const Indices cell = under_heading(rows_[j], c);
        if (cell.empty()) continue;
        under = true;
        (void)value(rows_[j], cell, *header_.columns[c].kind, shaped);
      }
      if (under) return shaped;
      if (!passable(rows_[j])) return false;
      ++without;
    }
    return false;
  }

  // The row's tokens that overlap the heading of column c, left to right.
  Indices under_heading(const Indices& row, std::size_t c) const {
    const RowBox& heading = header_.columns[c].box;
    Indices out;
    // A card's letter read as a sign is no rule's mark.
    const bool cards = header_.columns[c].kind == "ADT";
    for (std::size_t i : row) {
      if (rule_noise(tokens_[i].text) && !(cards && letter_read_as_sign(tokens_[i].text))) continue;
      if (box(i)[0] < heading[2] && box(i)[2] > heading[0]) out.push_back(i);
    }
    return out;
  }

  // Token i's text without the rule marks at its edges.
  std::u32string without_marks(std::size_t i) const {
    const std::u32string& t = tokens_[i].text;
    std::size_t lead = 0;
    std::size_t trail = 0;
    while (lead < t.size() && kEdgeMarks.find(t[lead]) != std::u32string_view::npos) ++lead;
    while (trail + lead < t.size() &&
           kEdgeMarks.find(t[t.size() - 1 - trail]) != std::u32string_view::npos) {
      ++trail;
    }
    return t.substr(lead, t.size() - lead - trail);
  }

  // One stretch of a token between rule marks.
  struct Piece {
    std::u32string text;
    RowBox box{};
    bool after_mark = false;  // a rule mark stands before it in the token
  };

  // The stretches of token i between rule marks ("6|28128709467": a row
  // number, the mark of the cell's rule and the value read as one word).
  // Where the engine boxed each character, a stretch is boxed by its own
  // characters' boxes and those of the marks beside it (the rule's edge):
  // a rule read as marks is often a sliver at the very edge of the digits
  // ("ή|2012..." over a rule one pixel wide), so that no share of the
  // word's width tells where the digits begin. Without such boxes a
  // stretch runs to the token's edge on each side where a mark stands.
  std::vector<Piece> pieces(std::size_t i) const {
    const std::u32string& t = tokens_[i].text;
    const RowBox& b = box(i);
    const std::vector<std::optional<TokenBox>>& chars = tokens_[i].char_boxes;
    const bool boxed =
        chars.size() == t.size() &&
        std::all_of(chars.begin(), chars.end(), [](const auto& c) { return c.has_value(); });
    std::vector<Piece> out;
    std::size_t start = 0;
    for (std::size_t k = 0; k <= t.size(); ++k) {
      if (k < t.size() && kEdgeMarks.find(t[k]) == std::u32string_view::npos) continue;
      if (k > start) {
        RowBox piece = b;
        if (boxed) {
          const std::size_t from = start == 0 ? 0 : start - 1;
          const std::size_t to = k == t.size() ? k : k + 1;
          std::vector<RowBox> own;
          for (std::size_t c = from; c < to; ++c) own.push_back(*chars[c]);
          const RowBox ink = envelope(own);
          piece = {start == 0 ? b[0] : std::max(b[0], ink[0]), b[1],
                   k == t.size() ? b[2] : std::min(b[2], ink[2]), b[3]};
        }
        out.push_back({t.substr(start, k - start), piece, start > 0});
      }
      start = k + 1;
    }
    return out;
  }

  // The value of `length` digits that a stretch holds: the stretch itself,
  // or after a rule mark the digits behind one letter glued to them, as OCR
  // reads the rule's stroke ("{|Ι04105515383").
  static std::optional<std::u32string> digits_of(const Piece& piece, std::size_t length) {
    const auto digits = [&](std::u32string_view text) {
      return text.size() == length && std::all_of(text.begin(), text.end(), text::is_ascii_digit);
    };
    const std::u32string_view text = piece.text;
    if (digits(text)) return std::u32string(text);
    if (piece.after_mark && text.size() == length + 1 && text::is_alpha(text.front()) &&
        digits(text.substr(1))) {
      return std::u32string(text.substr(1));
    }
    if (auto folded = identifier_with_edge_look_alike(text, length)) return folded;
    return std::nullopt;
  }

  std::optional<Finding> value(const Indices& row, const Indices& cell, const std::string& k,
                               bool& shaped) const {
    if (k == "IBAN") return iban(row, cell, shaped);
    if (k == "ADT") return card(row, cell, shaped);
    const std::size_t length = k == "AFM" ? 9 : 11;
    std::optional<std::pair<std::u32string, RowBox>> candidate;
    for (std::size_t i : cell) {
      for (const Piece& piece : pieces(i)) {
        std::optional<std::u32string> text = digits_of(piece, length);
        if (!text) continue;
        if (candidate) return std::nullopt;
        candidate.emplace(std::move(*text), piece.box);
      }
    }
    if (!candidate) return std::nullopt;
    shaped = true;
    const bool afm = k == "AFM";
    if (afm ? !valid_afm(candidate->first) : !valid_amka(candidate->first)) return std::nullopt;
    Finding finding(afm ? FindingType::AFM : FindingType::AMKA, text::to_utf8(candidate->first),
                    page_number_, "table_cell");
    const RowBox b = padded(candidate->second, padding_);
    finding.bbox = BBox{b[0], b[1], b[2], b[3]};
    finding.association_context = std::string(kContextPrefix) + k;
    return finding;
  }

  // An IBAN opening at a token of two letters under the heading (or of a
  // known misreading of "GR"), or at the nearest such token before it with
  // gaps under 1.5 h between (an IBAN centred under its heading opens left
  // of it), and running on over the row's tokens that follow it closer than
  // 1.5 h, the checksum holding for whole tokens. A value that opens with a
  // misreading of "GR" is read with "GR" there: it is the IBAN when it then
  // passes as a Greek one (27 characters, its checksum holding). Failing
  // that, the IBAN of its figures (iban_of_figures).
  std::optional<Finding> iban(const Indices& row, const Indices& cell, bool& shaped) const {
    if (std::optional<Finding> found = iban_at_opening(row, cell, shaped)) return found;
    if (std::optional<Finding> found = iban_of_figures(row, cell, shaped)) return found;
    return iban_of_groups(row, cell, shaped);
  }

  // The IBAN of a cell, boxed by the tokens it was read from.
  Finding iban_cell_finding(const std::u32string& iban_text, const std::vector<RowBox>& boxes) const {
    Finding finding(FindingType::IBAN, text::to_utf8(iban_text), page_number_, "table_cell");
    const RowBox e = padded(envelope(boxes), padding_);
    finding.bbox = BBox{e[0], e[1], e[2], e[3]};
    finding.association_context = std::string(kContextPrefix) + "IBAN";
    return finding;
  }

  // A Greek IBAN printed in its groups ("GR94 0113 ... 1177 795") whose
  // first group the engine reads with the country code as one character
  // ("094"): seven tokens of the row, one of them under the heading, closer
  // than 1.5 h each, the first of three characters that end in two figures
  // and the others the six groups of figures a Greek IBAN ends in (five of
  // four, one of three), are the IBAN of "GR", those two check figures and
  // the groups when its checksum then holds. It is boxed by the seven
  // tokens.
  std::optional<Finding> iban_of_groups(const Indices& row, const Indices& cell, bool& shaped) const {
    constexpr std::array<std::size_t, 6> kGroups{4, 4, 4, 4, 4, 3};
    const auto in_row = [&](std::size_t i) {
      return static_cast<std::size_t>(std::find(row.begin(), row.end(), i) - row.begin());
    };
    const std::size_t first_in_cell = in_row(cell.front());
    const std::size_t last_in_cell = in_row(cell.back());
    if (last_in_cell >= row.size()) return std::nullopt;
    const std::size_t from = first_in_cell > kGroups.size() ? first_in_cell - kGroups.size() : 0;
    for (std::size_t p = from; p <= last_in_cell && p + kGroups.size() < row.size(); ++p) {
      const std::size_t i = row[p];
      const std::u32string first = without_marks(i);
      if (first.size() != 3 || trailing_figures(first) < 2) continue;
      const auto at = row.begin() + static_cast<std::ptrdiff_t>(p);
      std::u32string text = U"GR" + first.substr(1);
      std::vector<RowBox> boxes{box(i)};
      bool whole = true;
      for (std::size_t g = 0; g < kGroups.size() && whole; ++g) {
        const std::size_t k = *(at + static_cast<std::ptrdiff_t>(g) + 1);
        const std::u32string& t = tokens_[k].text;
        whole = t.size() == kGroups[g] && trailing_figures(t) == t.size() &&
                box(k)[0] - boxes.back()[2] <= 1.5 * header_.h;
        text += t;
        boxes.push_back(box(k));
      }
      if (!whole) continue;
      const std::optional<IbanSpan> span = leading_iban_span(text);
      if (!span || span->start != 0 || span->end != text.size()) continue;
      shaped = true;
      return iban_cell_finding(span->text, boxes);
    }
    return std::nullopt;
  }

  // The figures of a Greek IBAN whose "GR" the engine reads past the known
  // misreadings ("ΑΟβ", "(0Β", "ΑΟΒ9001..." on the small cells of a sheet
  // printed smaller): a token under the heading that ends in the 25 figures
  // a Greek IBAN has after its country code, read with "GR" before them, is
  // the IBAN when its checksum then holds. It is boxed by that token and by
  // a token of letters and marks alone just before it (the country code
  // read apart).
  std::optional<Finding> iban_of_figures(const Indices& row, const Indices& cell,
                                         bool& shaped) const {
    constexpr std::size_t kFigures = 25;
    for (const std::size_t i : cell) {
      const std::u32string t = without_marks(i);
      std::size_t digits = 0;
      while (digits < t.size() && text::is_digit(t[t.size() - 1 - digits])) ++digits;
      if (digits != kFigures || t.size() > kFigures + 3) continue;
      const std::u32string text = U"GR" + t.substr(t.size() - kFigures);
      const std::optional<IbanSpan> span = leading_iban_span(text);
      if (!span || span->start != 0 || span->end != text.size()) continue;
      shaped = true;
      std::vector<RowBox> boxes{box(i)};
      const auto at = std::find(row.begin(), row.end(), i);
      if (t.size() == kFigures && at != row.begin()) {
        const std::size_t before = *std::prev(at);
        const std::u32string& b = tokens_[before].text;
        if (b.size() <= 4 && box(i)[0] - box(before)[2] < header_.h &&
            std::none_of(b.begin(), b.end(), [](char32_t c) { return text::is_digit(c); })) {
          boxes.push_back(box(before));
        }
      }
      return iban_cell_finding(span->text, boxes);
    }
    return std::nullopt;
  }

  std::optional<Finding> iban_at_opening(const Indices& row, const Indices& cell,
                                         bool& shaped) const {
    const auto opens = [&](std::size_t i) {
      const std::u32string t = without_marks(i);
      return t.size() >= 2 &&
             ((text::is_alpha(t[0]) && text::is_alpha(t[1])) || misread_gr(t));
    };
    auto at = std::find(row.begin(), row.end(), cell.front());
    for (auto back = at; !opens(*at) && back != row.begin();) {
      const auto before = std::prev(back);
      if (box(*back)[0] - box(*before)[2] > 1.5 * header_.h) break;
      back = before;
      if (opens(*back)) at = back;
    }
    std::u32string text;
    Indices taken;
    std::vector<std::size_t> ends;
    for (auto it = at; it != row.end(); ++it) {
      if (!taken.empty() && box(*it)[0] - box(taken.back())[2] > 1.5 * header_.h) break;
      const std::u32string piece = taken.empty() ? without_marks(*it) : tokens_[*it].text;
      if (!text.empty()) text += U' ';
      text += piece;
      taken.push_back(*it);
      ends.push_back(text.size());
      if (taken.size() >= 12) break;
    }
    if (misread_gr(text)) text.replace(0, 2, U"GR");
    if (text.size() < 2 || !text::is_alpha(text[0]) || !text::is_alpha(text[1]))
      return std::nullopt;
    shaped = true;
    const std::optional<IbanSpan> span = leading_iban_span(text);
    if (!span || span->start != 0) return std::nullopt;
    const auto end = std::find(ends.begin(), ends.end(), span->end);
    if (end == ends.end()) return std::nullopt;
    taken.resize(static_cast<std::size_t>(end - ends.begin()) + 1);
    std::vector<RowBox> boxes;
    for (std::size_t k : taken) boxes.push_back(box(k));
    return iban_cell_finding(span->text, boxes);
  }

  // The letters of an identity card number as token i reads them, rule
  // marks at its edges left out: one or two capital letters, after a rule's
  // stroke that OCR reads glued before them as a one, a small l or iota, or
  // as a capital I before two more ("ΙΑΚ" for "ΑΚ": no card has three). A
  // letter read as a sign (letter_read_as_sign: "® 361748") is the letter.
  static std::optional<std::u32string> card_letters(std::u32string_view t) {
    constexpr std::u32string_view kStrokes = U"1l\u03B9";  // one, small l, small iota
    if (const std::optional<char32_t> letter = letter_read_as_sign(t)) {
      return std::u32string(1, *letter);
    }
    if (t.size() >= 2 && kStrokes.find(t.front()) != std::u32string_view::npos) {
      t.remove_prefix(1);
    } else if (t.size() == 3 && (t.front() == U'I' || t.front() == U'\u0399')) {
      t.remove_prefix(1);
    }
    if (t.empty() || t.size() > 2) return std::nullopt;
    const bool capitals = std::all_of(
        t.begin(), t.end(), [](char32_t c) { return text::is_alpha(c) && text::is_upper_char(c); });
    if (!capitals) return std::nullopt;
    return std::u32string(t);
  }

  // The number of figures 0 to 9 that end t.
  static std::size_t trailing_figures(std::u32string_view t) {
    std::size_t n = 0;
    while (n < t.size() && t[t.size() - 1 - n] >= U'0' && t[t.size() - 1 - n] <= U'9') ++n;
    return n;
  }

  static bool six_figures(std::u32string_view t) {
    return t.size() == 6 && trailing_figures(t) == 6;
  }

  // An identity card number under an ADT heading: one or two capital letters
  // and six figures, as one word ("ΑΗ804216") or the letters a word space
  // before the figures ("ΑΗ 804216"), the letters read as card_letters takes
  // them. A word of the cell may be joined by the row's word just before or
  // after it, closer than 0.9 h (a number centred under a narrow heading
  // reaches past it). Boxed by its words; none when the cell holds two.
  std::optional<Finding> card(const Indices& row, const Indices& cell, bool& shaped) const {
    struct Candidate {
      std::u32string text;
      Indices words;
    };
    std::optional<Candidate> found;
    const auto near = [&](std::size_t left, std::size_t right) {
      return box(right)[0] - box(left)[2] < 0.9 * header_.h;
    };
    const auto take = [&](Candidate c) {
      if (found && found->words != c.words) return false;
      found = std::move(c);
      return true;
    };
    for (const std::size_t i : cell) {
      const std::u32string t = without_marks(i);
      const auto at = std::find(row.begin(), row.end(), i);
      const std::size_t digits = trailing_figures(t);
      if (six_figures(t)) {
        // The figures, the letters the word before them.
        if (at == row.begin() || !near(*std::prev(at), i)) continue;
        const std::size_t before = *std::prev(at);
        const std::optional<std::u32string> letters = card_letters(without_marks(before));
        if (letters && !take({*letters + U" " + t, {before, i}})) return std::nullopt;
        continue;
      }
      if (digits == 6) {
        const std::optional<std::u32string> letters =
            card_letters(std::u32string_view(t).substr(0, t.size() - 6));
        if (letters && !take({*letters + t.substr(t.size() - 6), {i}})) return std::nullopt;
        continue;
      }
      if (digits != 0 || std::next(at) == row.end() || !near(i, *std::next(at))) continue;
      const std::optional<std::u32string> letters = card_letters(t);
      const std::size_t after = *std::next(at);
      const std::u32string figures = without_marks(after);
      if (letters && six_figures(figures) && !take({*letters + U" " + figures, {i, after}})) {
        return std::nullopt;
      }
    }
    if (!found) return std::nullopt;
    shaped = true;
    Finding finding(FindingType::ADT, text::to_utf8(found->text), page_number_, "table_cell");
    const RowBox b = padded(envelope_of(tokens_, found->words), padding_);
    finding.bbox = BBox{b[0], b[1], b[2], b[3]};
    finding.association_context = std::string(kContextPrefix) + "ADT";
    return finding;
  }

  std::span<const FieldToken> tokens_;
  const std::vector<Indices>& rows_;
  std::size_t header_row_;
  const Header& header_;
  const DetectionOptions& options_;
  int page_number_;
  double padding_;
  ColumnSet set_;
};

// ---------------------------------------------------------------- value columns on scans

// A row that a value column of the header shows to be one of the table's
// records: the envelope of the value's words and the column's kind.
struct RowValue {
  RowBox box{};
  std::string kind;
};

// The phones, e-mails and postcodes of one header's PHONE, EMAIL and
// POSTAL_CODE columns on a scan, read down each column as the identifiers
// are (walk_rows): a row's value is the words that overlap the heading's
// span, rule marks at their edges left out, when they spell one value of
// the column's kind whole: a Greek phone number (PHONE_RE, its groups one
// word apart), one e-mail address (EMAIL_RE), a postcode of five figures
// or of three and two. A column ends at a row with nothing under its
// heading; fewer than two values are no column. These prove no value of
// their own (each kind's rules find it): they show which rows hold a
// record, as an identifier's check digits do.
class ValueColumns {
 public:
  ValueColumns(std::span<const FieldToken> tokens, const std::vector<Indices>& rows,
               std::size_t header_row, const Header& header)
      : tokens_(tokens), rows_(rows), header_row_(header_row), header_(header) {}

  std::vector<RowValue> run() const {
    std::vector<RowValue> out;
    for (std::size_t c = 0; c < header_.columns.size(); ++c) {
      const std::optional<std::string>& kind = header_.columns[c].kind;
      if (kind != "PHONE" && kind != "EMAIL" && kind != "POSTAL_CODE") continue;
      std::vector<RowValue> column = values(c, *kind);
      if (column.size() < 2) continue;
      for (RowValue& v : column) out.push_back(std::move(v));
    }
    return out;
  }

 private:
  std::vector<RowValue> values(std::size_t c, const std::string& kind) const {
    const RowBox& heading = header_.columns[c].box;
    std::vector<RowValue> out;
    walk_rows(tokens_, rows_, header_row_, header_.h, [&](const Indices& row, const RowBox&) {
      Indices cell;
      for (const std::size_t i : row) {
        const RowBox& b = box_of(tokens_, i);
        if (!rule_noise(tokens_[i].text) && b[0] < heading[2] && b[2] > heading[0]) {
          cell.push_back(i);
        }
      }
      if (cell.empty()) return RowStep::kNothing;
      std::u32string text;
      for (const std::size_t i : cell) {
        if (!text.empty()) text += U' ';
        text += text::strip(tokens_[i].text, kEdgeMarks);
      }
      if (!shaped(kind, text, cell.size())) return RowStep::kPassed;
      out.push_back({envelope_of(tokens_, cell), kind});
      return RowStep::kValue;
    });
    return out;
  }

  static bool shaped(const std::string& kind, const std::u32string& text, std::size_t words) {
    if (kind == "PHONE") return PHONE_RE().fullmatch(text).has_value();
    if (kind == "EMAIL") return words == 1 && EMAIL_RE().fullmatch(text).has_value();
    const auto figures = [](std::u32string_view t) {
      return std::all_of(t.begin(), t.end(), [](char32_t ch) { return ch >= U'0' && ch <= U'9'; });
    };
    const std::vector<std::u32string> parts = text::split(text);
    if (parts.size() == 1) return parts[0].size() == 5 && figures(parts[0]);
    return parts.size() == 2 && parts[0].size() == 3 && parts[1].size() == 2 && figures(parts[0]) &&
           figures(parts[1]);
  }

  std::span<const FieldToken> tokens_;
  const std::vector<Indices>& rows_;
  std::size_t header_row_;
  const Header& header_;
};

// ---------------------------------------------------------------- name columns on scans

// The characters OCR reads for a cell's rule standing against the first
// letter of the cell after it: a bar, a bracket, a slash, or a stroke read
// as "1", "l", "I" or a Greek iota, capital or small ("ιΧριστοδούλου").
constexpr std::u32string_view kRuleReadings = U"|[]()/\\1lI\u0399\u03B9";

// A word without a small letter that OCR reads glued before its capital
// ("µΜαντζούκα", "µΚουντουριώτου"): a speck or a rule's fringe read as a
// letter, where the rest is a capitalised word.
std::u32string_view without_stray_small(std::u32string_view word) {
  if (word.size() >= 4 && text::is_alpha(word[0]) && text::is_cased(word[0]) &&
      !text::is_upper_char(word[0]) && text::is_upper_char(word[1]) &&
      text::is_alpha(word[2]) && !text::is_upper_char(word[2])) {
    word.remove_prefix(1);
  }
  return word;
}

// The first word of a name cell as OCR reads it against the cell's rule and
// the row number before it ("12ΡΟΥΣΣΟΣ", "|ΜΑΚΡΗ", "ΙΠΑΠΑΔΟΠΟΥΛΟΥ"): the
// digits and marks before its letters left out (a breathing too, as OCR
// reads a speck, "᾿Βλαχογιάννη"), and a stray small letter before its
// capital (without_stray_small); a stroke read as a letter
// ("I", "l", the Greek capital iota) when the word is no given name as read
// and either `stroke` says the column shows its rule read into its words or
// the word without it is a given name ("ΙΔΗΜΟΣΘΕΝΗΣ").
std::u32string without_rule(std::u32string_view word, bool stroke) {
  std::size_t k = 0;
  while (k < word.size() && !text::is_alpha(word[k])) ++k;
  std::u32string_view rest = without_stray_small(word.substr(k));
  if (rest.size() >= 5 && kRuleReadings.find(rest[0]) != std::u32string_view::npos &&
      text::is_upper_char(rest[1]) && !known_given(rest) &&
      (stroke || known_given(rest.substr(1)))) {
    rest.remove_prefix(1);
  }
  return std::u32string(rest);
}

// Whether a word opens with a reading of a rule before a capital.
bool opens_with_rule(std::u32string_view word) {
  return word.size() >= 3 && kRuleReadings.find(word[0]) != std::u32string_view::npos &&
         text::is_upper_char(word[1]);
}

bool has_latin_letter(std::u32string_view word) {
  return std::any_of(word.begin(), word.end(),
                     [](char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); });
}

// A word of a name cell as the name rules judge it: the punctuation OCR
// reads at its end ("ΗΛΙΑΣ.") left out, and on a Greek table a word read in
// Latin letters taken as the Greek word it stands for (greek_name_readings,
// capitals and small letters alike): the given name it reads
// ("AIKATEPINH"; "HaAtac", the two strokes of its λ read apart, as the lexicon
// confirms it), else the surname (greek_surname_reading: "MAKPH",
// "MNAKONOYAOY" for "ΜΠΑΚΟΠΟΥΛΟΥ", "Apdoov", printed "Δρόσου", as "Αρόσου"),
// a final "2" after its letters read as the Σ it stands for ("ZAPPH2").
std::u32string name_word(std::u32string_view word, bool greek) {
  std::u32string w(text::rstrip(word, U".,;:"));
  if (!greek || !has_latin_letter(w)) return w;
  std::u32string read = w;
  if (read.size() >= 3 && read.back() == U'2' && text::is_alpha(read[read.size() - 2])) {
    read.back() = U'Σ';
  }
  const std::vector<std::u32string> readings = greek_name_readings(read);
  if (readings.empty()) return w;
  for (const std::u32string& r : readings) {
    if (known_given(r)) return r;
  }
  for (const std::u32string& r : greek_readings_with_doubled_letters(read)) {
    if (known_given(r)) return r;
  }
  return greek_surname_reading(read, readings);
}

// The cell's words read as a person's name by the name rules: two or three
// words, one of them a known given name, every one a name word, the whole a
// valid name field that no anti-context names; on a Greek table, no word
// left in Latin letters.
bool given_and_surname(const std::vector<std::u32string>& words, bool greek) {
  if (words.size() < 2 || words.size() > 3) return false;
  if (greek && std::any_of(words.begin(), words.end(), [](const std::u32string& w) {
        return has_latin_letter(w);
      })) {
    return false;
  }
  if (std::none_of(words.begin(), words.end(),
                   [](const std::u32string& w) { return known_given(w); })) {
    return false;
  }
  const std::u32string text = text::join(words, U" ");
  return valid_name_field(text) && !name_anti_context(text);
}

// A cell's one word read as a name of its own (a surname or a given name in
// a cell of its own): capitalised, a valid name field that no anti-context
// names; on a Greek table, not left in Latin letters.
bool one_name(const std::vector<std::u32string>& words, bool greek) {
  if (words.size() != 1 || !starts_upper(words.front())) return false;
  if (greek && has_latin_letter(words.front())) return false;
  return valid_name_field(words.front()) && !name_anti_context(words.front());
}

// A word of a name cell that OCR read past the name rules: four symbols or
// more, letters but for one or two in four (a bracket, a figure or a sign
// read for a letter, "EAn(iS6a", "iT@avvetaknc"), left in Latin letters on a
// Greek table by every reading of its look-alikes ("Zappric" for "Σαρρής",
// "wrtonovAo" for "Φωτοπούλου"), or a Greek word of letters alone in small
// letters, its capital read small too ("χατζή").
bool misread_name_word(std::u32string_view word, bool greek) {
  if (word.size() < 4) return false;
  const auto letters = static_cast<std::size_t>(
      std::count_if(word.begin(), word.end(), [](char32_t c) { return text::is_alpha(c); }));
  if (has_latin_letter(word)) {
    return greek && text::is_alpha(word.front()) && 4 * letters >= 3 * word.size() &&
           letters + 2 >= word.size();
  }
  return letters == word.size() && word.front() >= 0x0370 && word.front() <= 0x03FF &&
         std::none_of(word.begin(), word.end(), [](char32_t c) { return text::is_upper_char(c); });
}

// A Greek word of a name cell that only a surname ends as (-όπουλος, -ίδης,
// -άκης and their other cases): capitalised, letters alone.
bool greek_surname(std::u32string_view word) {
  return word.size() >= 4 && text::is_upper_char(word.front()) && !has_latin_letter(word) &&
         std::all_of(word.begin(), word.end(), [](char32_t c) { return text::is_alpha(c); }) &&
         ends_like_a_surname(normalize_word(word));
}

// A Greek word in small letters that its capital makes a known given name
// ("ζωή"): OCR read the capital small.
bool small_given(std::u32string_view word) {
  return word.size() >= 2 && !has_latin_letter(word) && text::is_alpha(word.front()) &&
         !text::is_upper_char(word.front()) &&
         known_given(text::upper(word.substr(0, 1)) + std::u32string(word.substr(1)));
}

// The cell's words as a name that OCR misread, left for review: a known
// given name in Greek letters beside one misread word (misread_name_word);
// where the column is no person's heading (`named`), a misread word beside a
// Greek surname (greek_surname) or two misread words, the whole cell read
// past the rules in a row its identifiers prove; or, in one of two name
// columns side by side (`pair`), the misread word alone or a given name
// read with its capital small; none that an anti-context names. The misread
// word is given as read, a small first letter as its capital. Empty for any
// other cell.
std::optional<std::vector<std::u32string>> misread_name(std::vector<std::u32string> words,
                                                        bool greek, bool pair, bool named) {
  const auto odd = [&](const std::u32string& w) { return misread_name_word(w, greek); };
  const auto given = [](const std::u32string& w) {
    return !has_latin_letter(w) && known_given(w);
  };
  const auto beside_odd = [&](const auto& other) {
    return words.size() == 2 &&
           ((odd(words[0]) && other(words[1])) || (other(words[0]) && odd(words[1])));
  };
  const bool alone = pair && words.size() == 1 && (odd(words[0]) || small_given(words[0]));
  const bool beside = beside_odd(given) ||
                      (named && (beside_odd([](const std::u32string& w) { return greek_surname(w); }) ||
                                 beside_odd(odd)));
  if (!alone && !beside) return std::nullopt;
  for (std::u32string& w : words) {
    if (!has_latin_letter(w) && !text::is_upper_char(w.front())) {
      w = text::upper(w.substr(0, 1)) + w.substr(1);
    }
  }
  if (name_anti_context(text::join(words, U" "))) return std::nullopt;
  return words;
}

// The names of a header's NAME columns on a scan, read down each column
// beside the identifiers that its identifier columns proved by their check
// digits: in each row that holds one of those identifiers, the cell is
// every word that lies wholly between the neighbouring columns' headings (a
// name starts left of its centred heading; it may reach half a height unit
// into the heading before it, a narrow column's centred heading ending close
// to the rule the name starts at), the row number before it left out, and
// the cell is a finding when its words pass the name rules as a given name
// and a surname. The column ends as an identifier column does,
// at a row with no word in the cell, at another header, at a gap over 2.5
// row heights (4 h before the first name) and after 48 rows or 40 h; fewer
// than two names are no column.
// A single word is a name too in one of two name columns side by side (a
// surname and a given name in cells of their own). So too the streets of an
// ADDRESS column (a cell that passes as an address line and holds a figure,
// the marks before its first letter or figure left out) and the postcodes
// of a POSTAL_CODE column (the first word under the heading, five figures,
// or three figures and the two after them), each where its switch is on;
// fewer than two of a column are none. Streets and postcodes are read so
// beside the values of the header's value columns as well (ValueColumns),
// a postcode beside a value of another kind than its own. A column under a
// person's heading (Column::person) is read the same way on a scan and on a
// text page, each cell a name only as a given name and a surname; on a
// text page the words as printed, a word space apart, each boxed of its
// own.
class PersonColumns {
 public:
  PersonColumns(std::span<const FieldToken> tokens, const std::vector<Indices>& rows,
                std::size_t header_row, const Header& header, std::span<const Finding> identifiers,
                std::span<const RowValue> values, const DetectionOptions& options,
                int page_number, double padding, bool exact_boxes)
      : exact_boxes_(exact_boxes),
        tokens_(tokens),
        rows_(rows),
        header_row_(header_row),
        header_(header),
        identifiers_(identifiers),
        values_(values),
        options_(options),
        page_number_(page_number),
        padding_(padding) {}

  std::vector<Finding> run() const {
    std::vector<Finding> out;
    for (std::size_t c = 0; c < header_.columns.size(); ++c) {
      const std::optional<std::string>& kind = header_.columns[c].kind;
      std::vector<Finding> column;
      if (header_.columns[c].person && (options_.names || options_.en_names)) {
        column = names(c);
      } else if (exact_boxes_ && kind != kNameKind) {
        // A text page's labelled columns are cut by the table's rows; its
        // name columns are read down beside the identifiers as well, for a
        // name alone in its cell that no row's cut reads as one.
        continue;
      } else if (kind == kNameKind && (options_.names || options_.en_names)) {
        column = names(c);
      } else if (kind == kAddressKind && options_.address) {
        column = streets(c);
      } else if (kind == "POSTAL_CODE" && options_.postal_code) {
        column = postcodes(c);
      }
      if (column.size() >= 2) {
        for (Finding& f : column) out.push_back(std::move(f));
      }
    }
    return out;
  }

 private:
  const RowBox& box(std::size_t i) const { return box_of(tokens_, i); }

  // Each row's cell of column c, the row numbers before it left out, in
  // the rows that `proved` shows to hold a record.
  std::vector<Indices> cells(std::size_t c,
                             const std::function<bool(const RowBox&)>& proved) const {
    const std::vector<Column>& columns = header_.columns;
    const double left = c > 0 ? columns[c - 1].box[2] : -INFINITY;
    const double right = c + 1 < columns.size() ? columns[c + 1].box[0] : INFINITY;
    std::vector<Indices> out;
    walk_rows(tokens_, rows_, header_row_, header_.h, [&](const Indices& row, const RowBox& bounds) {
      Indices cell;
      for (std::size_t i : row) {
        if (rule_noise(tokens_[i].text) || box(i)[0] < left - 0.5 * header_.h ||
            box(i)[2] > right) {
          continue;
        }
        if (cell.empty() && NUMERIC().fullmatch(tokens_[i].text)) continue;
        cell.push_back(i);
      }
      if (cell.empty()) return RowStep::kEnd;
      if (!proved(bounds)) return RowStep::kPassed;
      out.push_back(std::move(cell));
      return RowStep::kValue;
    });
    return out;
  }

  // Whether the row of `bounds` holds one of the proved identifiers.
  bool identified(const RowBox& bounds) const {
    return std::any_of(identifiers_.begin(), identifiers_.end(), [&](const Finding& f) {
      const double centre = (f.bbox->y0 + f.bbox->y1) / 2;
      return bounds[1] <= centre && centre <= bounds[3];
    });
  }

  // Whether the row of `bounds` holds one of the proved identifiers or a
  // value of a value column other than one of kind `own`.
  bool identified_or_valued(const RowBox& bounds, std::string_view own) const {
    if (identified(bounds)) return true;
    return std::any_of(values_.begin(), values_.end(), [&](const RowValue& v) {
      const double centre = (v.box[1] + v.box[3]) / 2;
      return v.kind != own && bounds[1] <= centre && centre <= bounds[3];
    });
  }

  // Whether column c stands beside another name column.
  bool paired(std::size_t c) const {
    const auto name_at = [&](std::size_t k) {
      return k < header_.columns.size() && header_.columns[k].kind == kNameKind;
    };
    return (c > 0 && name_at(c - 1)) || name_at(c + 1);
  }

  // A finding of `type` over the tokens of `cell`, boxed by their envelope.
  Finding cell_finding(FindingType type, std::string_view kind, const std::u32string& text,
                       const Indices& cell) const {
    Finding finding(type, text::to_utf8(text), page_number_, "table_cell");
    const RowBox b = padded(envelope_of(tokens_, cell), padding_);
    finding.bbox = BBox{b[0], b[1], b[2], b[3]};
    finding.association_context = std::string(kContextPrefix) + std::string(kind);
    return finding;
  }

  std::vector<Finding> streets(std::size_t c) const {
    std::vector<Finding> out;
    const auto proved = [&](const RowBox& b) { return identified_or_valued(b, kAddressKind); };
    for (const Indices& cell : cells(c, proved)) {
      std::u32string_view opening = tokens_[cell.front()].text;
      while (!opening.empty() && !text::is_alnum(opening.front())) opening.remove_prefix(1);
      std::u32string text(without_stray_small(opening));
      for (std::size_t k = 1; k < cell.size(); ++k) text += U' ' + tokens_[cell[k]].text;
      if (!address(text) || !DIGIT().search(text)) continue;
      out.push_back(cell_finding(FindingType::ADDRESS, kAddressKind, text, cell));
    }
    return out;
  }

  std::vector<Finding> postcodes(std::size_t c) const {
    const RowBox& heading = header_.columns[c].box;
    const auto figures = [](std::u32string_view t, std::size_t n) {
      return t.size() == n && std::all_of(t.begin(), t.end(), [](char32_t ch) {
               return ch >= U'0' && ch <= U'9';
             });
    };
    std::vector<Finding> out;
    walk_rows(tokens_, rows_, header_row_, header_.h, [&](const Indices& row, const RowBox& bounds) {
      const auto first = std::find_if(row.begin(), row.end(), [&](std::size_t i) {
        return !rule_noise(tokens_[i].text) && box(i)[0] < heading[2] && box(i)[2] > heading[0];
      });
      if (first == row.end() || !identified_or_valued(bounds, "POSTAL_CODE")) {
        return RowStep::kPassed;
      }
      const std::u32string_view t = text::strip(tokens_[*first].text, kEdgeMarks);
      Indices cell{*first};
      std::u32string text(t);
      // Three and two figures, or five; on a row its identifiers prove, a
      // group read with one figure too many ("3685 00." for "385 00") is the
      // cell's postcode still, as a reader sees it there.
      const std::u32string_view next =
          first + 1 != row.end()
              ? text::strip(text::strip(tokens_[*(first + 1)].text, kEdgeMarks), U".,")
              : std::u32string_view{};
      if ((figures(t, 3) || figures(t, 4)) && first + 1 != row.end() &&
          box(*(first + 1))[0] - box(*first)[2] < header_.h && figures(next, 2)) {
        cell.push_back(*(first + 1));
        text += U' ';
        text += next;
      } else if (!figures(t, 5) && !figures(t, 6)) {
        return RowStep::kPassed;
      }
      out.push_back(cell_finding(FindingType::POSTAL_CODE, "POSTAL_CODE", text, cell));
      return RowStep::kValue;
    });
    return out;
  }

  std::vector<Finding> names(std::size_t c) const {
    const std::vector<Indices> rows =
        cells(c, [&](const RowBox& bounds) { return identified(bounds); });
    // A rule read into the words stands at the opening of most rows, and
    // of one at least as a mark that no letter is (a bar, a digit).
    const auto ruled = std::count_if(rows.begin(), rows.end(), [&](const Indices& cell) {
      return opens_with_rule(tokens_[cell.front()].text);
    });
    const bool marked = std::any_of(rows.begin(), rows.end(), [&](const Indices& cell) {
      const std::u32string& t = tokens_[cell.front()].text;
      return opens_with_rule(t) && !text::is_alpha(t.front());
    });
    const bool stroke = marked && 2 * static_cast<std::size_t>(ruled) > rows.size();
    const bool greek = greek_heading(c);
    // Under a person's heading a cell may name a firm: only a given name
    // and a surname are a name there.
    const bool pair = !header_.columns[c].person && paired(c);
    std::vector<Finding> out;
    for (Indices cell : rows) {
      // On a text page a cell's words stand a word space apart: a word a
      // column's gap away is the next cell's, left of its centred heading.
      // The words before that gap are the cell when those after it begin
      // right of this column's heading (a short given name in the next cell
      // that ends before the next heading begins).
      if (exact_boxes_ && split_cell(cell) && !cut_before_next(c, cell)) continue;
      std::vector<std::u32string> words;
      // The words as read, but for the rule before the first and the
      // punctuation at their ends: a word that no Greek reading of its
      // look-alikes makes a name is judged as read.
      std::vector<std::u32string> read;
      for (std::size_t k = 0; k < cell.size(); ++k) {
        const std::u32string& t = tokens_[cell[k]].text;
        // A text page's words are as printed: no rule or look-alike read.
        words.push_back(exact_boxes_ ? name_word(t, false)
                                     : name_word(k == 0 ? without_rule(t, stroke) : t, greek));
        read.push_back(name_word(k == 0 ? without_rule(t, stroke) : t, false));
      }
      std::erase_if(words, [](const std::u32string& w) { return w.empty(); });
      std::erase_if(read, [](const std::u32string& w) { return w.empty(); });
      std::string_view source = "table_cell";
      if (exact_boxes_ && !header_.columns[c].person && !given_and_surname(words, greek) &&
          capitals_name(words) && opens_with_column(rows, cell)) {
        // A name of capitals that no known given name proves, in a cell
        // that opens where the column's other cells open: left for review.
        source = finding_source::label_context_review;
      } else if (!given_and_surname(words, greek) && !(pair && one_name(words, greek))) {
        // On a scan a name column's cell in a row its identifiers prove
        // holds a name even where OCR misread a word of it past the rules.
        std::optional<std::vector<std::u32string>> misread;
        if (!exact_boxes_) {
          const bool named = !header_.columns[c].person;
          misread = misread_name(words, greek, pair, named);
          if (!misread && read != words) misread = misread_name(read, greek, pair, named);
        }
        if (!misread) continue;
        words = std::move(*misread);
        // A word the look-alike readings left in Latin letters is listed
        // under the given name of the lexicon it stands for, where one does.
        if (greek) {
          for (std::u32string& w : words) w = look_alike_name_listing(w);
        }
        source = finding_source::label_context_review;
      }
      Finding finding(FindingType::NAME, text::to_utf8(text::join(words, U" ")), page_number_,
                      std::string(source));
      const RowBox b = padded(envelope_of(tokens_, cell), padding_);
      finding.bbox = BBox{b[0], b[1], b[2], b[3]};
      // On a text page each word is boxed of its own, as the name rules
      // give a name's words.
      if (exact_boxes_) {
        for (std::size_t i : cell) {
          const RowBox w = padded(box(i), padding_);
          finding.bbox_parts.push_back(BBox{w[0], w[1], w[2], w[3]});
        }
      }
      finding.association_context = std::string(kContextPrefix) + std::string(kNameKind);
      out.push_back(std::move(finding));
    }
    return out;
  }

  // Two or three words of capitals that read as a name field and that no
  // anti-context names ("ΦΩΤΕΙΝΟΥ ΑΛΚΗΣΤΗ").
  static bool capitals_name(const std::vector<std::u32string>& words) {
    if (words.size() < 2 || words.size() > 3) return false;
    if (!std::all_of(words.begin(), words.end(), [](const std::u32string& w) {
          return text::is_upper(w) && std::all_of(w.begin(), w.end(), [](char32_t ch) {
                   return text::is_alpha(ch);
                 });
        })) {
      return false;
    }
    const std::u32string text = text::join(words, U" ");
    return valid_name_field(text) && !name_anti_context(text);
  }

  // Whether `cell` opens within a quarter height unit of where two other
  // cells of the column's `rows` open.
  bool opens_with_column(const std::vector<Indices>& rows, const Indices& cell) const {
    const double x0 = box(cell.front())[0];
    const auto alike = std::count_if(rows.begin(), rows.end(), [&](const Indices& other) {
      return other.front() != cell.front() &&
             std::abs(box(other.front())[0] - x0) <= 0.25 * header_.h;
    });
    return alike >= 2;
  }

  // Two neighbouring words of the cell stand more than two height units
  // apart.
  bool split_cell(const Indices& cell) const {
    for (std::size_t k = 1; k < cell.size(); ++k) {
      if (box(cell[k])[0] - box(cell[k - 1])[2] > 2 * header_.h) return true;
    }
    return false;
  }

  // Cuts `cell` at its first gap of more than two height units when every
  // word after the gap begins right of the heading of column c; false, and
  // the cell as it was, otherwise.
  bool cut_before_next(std::size_t c, Indices& cell) const {
    for (std::size_t k = 1; k < cell.size(); ++k) {
      if (box(cell[k])[0] - box(cell[k - 1])[2] <= 2 * header_.h) continue;
      const double heading_end = header_.columns[c].box[2];
      if (!std::all_of(cell.begin() + static_cast<std::ptrdiff_t>(k), cell.end(),
                       [&](std::size_t i) { return box(i)[0] > heading_end; })) {
        return false;
      }
      cell.resize(k);
      return !split_cell(cell);
    }
    return false;
  }

  // The heading of column c holds a Greek letter: the page reads Greek.
  bool greek_heading(std::size_t c) const {
    const RowBox& heading = header_.columns[c].box;
    for (std::size_t i : rows_[header_row_]) {
      const RowBox& b = box(i);
      if (b[0] < heading[0] || b[2] > heading[2]) continue;
      const std::u32string& t = tokens_[i].text;
      if (std::any_of(t.begin(), t.end(), [](char32_t ch) { return ch >= 0x0370 && ch <= 0x03FF; }))
        return true;
    }
    return false;
  }

  bool exact_boxes_;
  std::span<const FieldToken> tokens_;
  const std::vector<Indices>& rows_;
  std::size_t header_row_;
  const Header& header_;
  std::span<const Finding> identifiers_;
  std::span<const RowValue> values_;
  const DetectionOptions& options_;
  int page_number_;
  double padding_;
};

// The boxes of two findings overlap.
bool overlap(const Finding& a, const Finding& b) {
  return a.bbox && b.bbox && a.bbox->x0 < b.bbox->x1 && b.bbox->x0 < a.bbox->x1 &&
         a.bbox->y0 < b.bbox->y1 && b.bbox->y0 < a.bbox->y1;
}

}  // namespace

std::vector<Finding> resolve(std::span<const FieldToken> tokens, const DetectionOptions& options,
                             int page_number, const CellGeometry& geometry) {
  if (!options.names && !options.en_names && !options.address && !options.afm && !options.amka &&
      !options.iban && !options.adt) {
    return {};
  }
  if (!page_boxes_usable(tokens, geometry.page_size)) return {};
  std::vector<RowBox> boxes;
  boxes.reserve(tokens.size());
  for (const FieldToken& t : tokens) boxes.push_back(*t.box);
  const std::vector<Indices> rows = visual_rows(boxes);

  std::vector<Finding> result;
  std::ptrdiff_t consumed = -1;
  for (std::size_t ri = 0; ri < rows.size(); ++ri) {
    if (static_cast<std::ptrdiff_t>(ri) <= consumed) continue;
    std::size_t last = ri;
    std::optional<Header> header = header_lines(tokens, rows, ri, last);
    if (!header) continue;
    std::vector<Finding> column =
        IdentifierColumns(tokens, rows, last, *header, options, page_number, geometry.padding)
            .run();
    // The identity card numbers of its ADT columns, which prove no row.
    std::vector<Finding> cards = IdentifierColumns(tokens, rows, last, *header, options,
                                                   page_number, geometry.padding, ColumnSet::kCards)
                                     .run();
    // On a scan, where OCR words are not cut into a row's cells reliably
    // across the column edges, the name, street and postcode columns are
    // read down beside the identifiers proved in their rows; so is a column
    // under a person's heading on any page, which no row's cut reads.
    // On a scan the rows of a list without identifiers are shown by its
    // phones, e-mails and postcodes too, for its streets and postcodes.
    std::vector<RowValue> values;
    if (!geometry.exact_boxes) values = ValueColumns(tokens, rows, last, *header).run();
    std::vector<Finding> names;
    if (!column.empty() || !values.empty()) {
      names = PersonColumns(tokens, rows, last, *header, column, values, options, page_number,
                            geometry.padding, geometry.exact_boxes)
                  .run();
    }
    TableScope scope(tokens, rows, last, std::move(*header), options, page_number, geometry.padding,
                     geometry.exact_boxes);
    for (Finding& f : scope.run(consumed)) result.push_back(std::move(f));
    // The columns' names, streets and postcodes whose place the table's
    // rows (or a header read over the same rows before) gave no value of
    // their kind.
    for (Finding& f : names) {
      const bool given = std::any_of(result.begin(), result.end(), [&](const Finding& r) {
        return r.type == f.type && overlap(r, f);
      });
      if (!given) result.push_back(std::move(f));
    }
    // The column's values that the table's rows did not give.
    column.insert(column.end(), std::make_move_iterator(cards.begin()),
                  std::make_move_iterator(cards.end()));
    for (Finding& f : column) {
      const bool given = std::any_of(result.begin(), result.end(), [&](const Finding& r) {
        return r.type == f.type && r.text == f.text && overlap(r, f);
      });
      if (!given) result.push_back(std::move(f));
    }
  }
  return result;
}

// ---------------------------------------------------------------- text layer

namespace {

const Regex& STRETCH() {
  static const Regex re(U"\\S+");
  return re;
}

// The page in its reading frame, moved so that the visible page box starts
// at (0, 0) there as it does in device space: the table rules read every box
// upright, and the page gate holds unchanged.
class TablePlane {
 public:
  TablePlane(const pdf::ReadingFrame& frame, std::array<double, 2> page_size)
      : frame_(frame), page_(frame.to_frame(BBox{0, 0, page_size[0], page_size[1]})) {}

  std::array<double, 2> size() const { return {page_.width(), page_.height()}; }

  RowBox from_device(const RowBox& b) const {
    const BBox r = frame_.to_frame(BBox{b[0], b[1], b[2], b[3]});
    return {r.x0 - page_.x0, r.y0 - page_.y0, r.x1 - page_.x0, r.y1 - page_.y0};
  }

  BBox to_device(const BBox& b) const {
    const BBox d =
        frame_.to_device(BBox{b.x0 + page_.x0, b.y0 + page_.y0, b.x1 + page_.x0, b.y1 + page_.y0});
    return BBox{d.x0, d.y0, d.x1, d.y1};
  }

 private:
  pdf::ReadingFrame frame_;
  BBox page_;
};

}  // namespace

std::vector<Finding> native_findings(const VisualRows& rows, std::array<double, 2> page_size,
                                     const DetectionOptions& options, int page_number) {
  const TablePlane plane(rows.frame, page_size);
  std::vector<FieldToken> tokens;
  for (std::size_t r = 0; r < rows.rows.size(); ++r) {
    for (const Run& run : rows.rows[r]) {
      for (const Match& m : STRETCH().finditer(run.text)) {
        const auto start = static_cast<std::size_t>(m.start());
        const auto end = static_cast<std::size_t>(m.end());
        // The glyph list may end early: a stretch it does not reach fully has
        // no complete geometry.
        if (end > run.glyphs.size()) return {};
        std::vector<RowBox> glyphs;
        for (std::size_t k = start; k < end; ++k) {
          if (!run.glyphs[k]) return {};
          glyphs.push_back(*run.glyphs[k]);
        }
        tokens.emplace_back(m.group(), plane.from_device(envelope(glyphs)),
                            static_cast<std::int64_t>(r));
      }
    }
  }
  std::vector<Finding> found = resolve(tokens, options, page_number, {.page_size = plane.size(), .exact_boxes = true});
  for (Finding& f : found) {
    f.bbox = plane.to_device(*f.bbox);
    for (BBox& part : f.bbox_parts) part = plane.to_device(part);
  }
  return found;
}

std::vector<Finding> native_findings(const pdf::Page& page, const DetectionOptions& options,
                                     int page_number, const VisualRows* rows) {
  const std::array<double, 2> size{page.width(), page.height()};
  if (rows != nullptr) return native_findings(*rows, size, options, page_number);
  return native_findings(visual_rows(page.text_page(), RowOptions{.glyph_geometry = true}), size,
                         options, page_number);
}

// ---------------------------------------------------------------- band preference

bool is_table_cell(const Finding& finding) {
  return finding.visibility == Visibility::VISIBLE && finding.association_context &&
         finding.association_context->starts_with(kContextPrefix);
}

namespace {

using BandKey = std::pair<int, std::int64_t>;

std::int64_t band(double y) { return static_cast<std::int64_t>(std::floor(y / 64)); }

// The name-detector sources whose NAME findings give way to an address cell.
bool name_detector_source(std::string_view source) {
  using namespace finding_source;
  return source == en_ner || source == name_evidence_replay || source == name_heuristic ||
         source == ner || source == name_coverage;
}

// Cell c makes f redundant; the cheap tests come first.
bool completes(const Finding& c, const Finding& f, bool f_is_cell) {
  if (c.page_number != f.page_number || c.source_version != f.source_version) return false;
  if (f.validation_status() || f.visibility != Visibility::VISIBLE) return false;
  const bool kind_fits =
      c.type == f.type || (c.type == FindingType::ADDRESS && f.type == FindingType::NAME &&
                           name_detector_source(f.source));
  if (!kind_fits) return false;
  const std::u32string cell_text = text::to_u32(c.text);
  const std::u32string text = text::to_u32(f.text);
  if (cell_text.size() < text.size()) return false;
  if (f_is_cell && cell_text.size() == text.size()) return false;
  // A checked value stays checked: a cell left for review forces no
  // decision, so it never takes the place of a HIGH finding.
  if (f.confidence() == Confidence::HIGH && c.confidence() == Confidence::REVIEW) return false;
  if (!is_word_boundary_containment(text, cell_text)) return false;
  Finding as_f = c;
  as_f.text = f.text;
  as_f.type = f.type;
  return covers_discovery(as_f, f);
}

}  // namespace

KeepMask prefer_complete_mask(const std::vector<Finding>& findings) {
  KeepMask keep(findings.size(), true);
  std::vector<bool> cell(findings.size(), false);
  std::map<BandKey, Indices> bands;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (!is_table_cell(findings[i])) continue;
    cell[i] = true;
    const std::optional<BBox>& b = findings[i].bbox;
    if (!b || !std::isfinite(b->y0) || !std::isfinite(b->y1)) continue;
    for (std::int64_t n = band(b->y0); n <= band(b->y1); ++n) {
      bands[{findings[i].page_number, n}].push_back(i);
    }
  }
  if (bands.empty()) return keep;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    const std::optional<BBox> ref = f.bbox_parts.empty() ? f.bbox : f.bbox_parts.front();
    if (!ref || !std::isfinite(ref->y0 + ref->y1)) continue;
    const auto it = bands.find({f.page_number, band((ref->y0 + ref->y1) / 2)});
    if (it == bands.end()) continue;
    keep[i] = std::none_of(it->second.begin(), it->second.end(), [&](std::size_t k) {
      return k != i && completes(findings[k], f, cell[i]);
    });
  }
  return keep;
}

std::vector<Finding> prefer_complete(const std::vector<Finding>& findings) {
  const KeepMask keep = prefer_complete_mask(findings);
  std::vector<Finding> out;
  out.reserve(findings.size());
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (keep[i]) out.push_back(findings[i]);
  }
  return out;
}

}  // namespace table_fields
}  // namespace quorvel
