#include "ocr/table_fields_ocr.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/cell_edges.h"
#include "base/regex.h"
#include "base/text.h"
#include "detectors/afm_validation.h"
#include "detectors/detector_patterns.h"
#include "detectors/letter_addresses.h"
#include "detectors/look_alike_dates.h"
#include "detectors/native_structured_fields.h"
#include "detectors/table_fields.h"
#include "lexicons/lexicons.h"
#include "lexicons/name_matching.h"
#include "ocr/glued_label_words.h"
#include "ocr/rules_in_words.h"

namespace quorvel::table_fields {
namespace {

Box pixel_box(const BBox& b) { return Box{b.x0, b.y0, b.x1, b.y1}; }

// The letters and figure that the engine reads a cell rule's stroke as when
// it stands glued to a value's digits ("Ι05046828678").
constexpr std::u32string_view kRuleAsCharacter = U"ΙIl1|";

bool all_digits(std::u32string_view t) {
  return !t.empty() &&
         std::all_of(t.begin(), t.end(), text::is_ascii_digit);
}

// The marks a cell's rule is read as at the edges of an identifier's
// figures: the rule marks and the brackets ("955805855)", "02104122706}").
constexpr std::u32string_view kIdentifierEdgeMarks = U"|[]!(){}";

// The identifier of `length` digits that a word reads, without the rule
// marks or brackets at its edges and, for a word one character too long,
// without a rule's stroke read as its first character.
std::optional<std::u32string> identifier_digits(std::u32string_view word, std::size_t length) {
  std::u32string_view t = text::strip(word, kIdentifierEdgeMarks);
  if (t.size() == length && all_digits(t)) return std::u32string(t);
  if (t.size() == length + 1 && kRuleAsCharacter.find(t.front()) != std::u32string_view::npos &&
      all_digits(t.substr(1))) {
    return std::u32string(t.substr(1));
  }
  if (auto folded = identifier_with_edge_look_alike(word, length)) return folded;
  return std::nullopt;
}

// A value of an identifier column read without its header.
struct ColumnValue {
  FindingType type;
  std::u32string text;
  const OcrWord* word;
};

// The fewest values, one under another, that make a column of identifiers
// without a header: two values valid by their check digits happen by
// chance now and then, three hardly ever.
constexpr std::size_t kHeaderlessColumnValues = 3;

// The widest gap between two values of one column, in the values' heights.
constexpr double kColumnGapHeights = 3.0;

// The values in columns, top to bottom: each value, in the order of its
// word's top, joins the first column whose last value `joins(last, value)`
// accepts, or opens a column of its own.
template <typename Value, typename Joins>
std::vector<std::vector<const Value*>> columns_top_down(std::vector<Value>& values, Joins joins) {
  std::stable_sort(values.begin(), values.end(),
                   [](const Value& a, const Value& b) { return a.word->top < b.word->top; });
  std::vector<std::vector<const Value*>> columns;
  for (const Value& v : values) {
    const auto joined = std::find_if(columns.begin(), columns.end(), [&](const auto& column) {
      return joins(*column.back(), v);
    });
    if (joined != columns.end()) {
      joined->push_back(&v);
    } else {
      columns.push_back({&v});
    }
  }
  return columns;
}

bool under_one_another(const OcrWord& a, const OcrWord& b) {
  const double across = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
  return 2 * across > std::min(a.width, b.width);
}

// The widest blank between two pieces of figures of one line that the
// engine read apart ("760994 477") and that are read as one value, in the
// pieces' heights.
constexpr double kPiecesGapHeights = 0.5;

// The words of figures that the engine read in two pieces on one line, a
// blank narrower than kPiecesGapHeights of their height between them: each
// pair as one word, its text the two texts run together, its box their
// envelope, on the first piece's line.
std::vector<OcrWord> pieces_joined(const std::vector<OcrWord>& words) {
  std::vector<OcrWord> out;
  for (std::size_t k = 0; k + 1 < words.size(); ++k) {
    const OcrWord& a = words[k];
    const OcrWord& b = words[k + 1];
    if (a.line_key != b.line_key) continue;
    const std::u32string left = text::to_u32(a.text);
    const std::u32string right = text::to_u32(b.text);
    if (!all_digits(text::lstrip(left, kRuleMarks)) || !all_digits(text::rstrip(right, kRuleMarks))) {
      continue;
    }
    const double gap = b.left - (a.left + a.width);
    if (gap < 0 || gap > kPiecesGapHeights * std::max(a.height, b.height)) continue;
    OcrWord joined = a;
    joined.text = a.text + b.text;
    joined.top = std::min(a.top, b.top);
    joined.width = b.left + b.width - a.left;
    joined.height = std::max(a.top + a.height, b.top + b.height) - joined.top;
    joined.glyphs.clear();
    if (a.glyphs.size() == left.size() && b.glyphs.size() == right.size()) {
      joined.glyphs = a.glyphs;
      joined.glyphs.insert(joined.glyphs.end(), b.glyphs.begin(), b.glyphs.end());
    }
    out.push_back(std::move(joined));
  }
  return out;
}

// The most lines of the page between two values of one column whose gap
// is wider than kColumnGapHeights: the rows of figures beside a cell merged
// down over them, a group's subtotal.
constexpr std::size_t kMostLinesBetween = 6;

// The vertical bands (top, bottom) of the words' lines, top to bottom.
std::vector<std::pair<double, double>> line_bands(const std::vector<OcrWord>& words) {
  std::vector<std::pair<double, double>> bands;
  for (const std::vector<OcrWord>& line : group_words_by_line(words)) {
    double top = line.front().top;
    double bottom = top + line.front().height;
    for (const OcrWord& w : line) {
      top = std::min(top, w.top);
      bottom = std::max(bottom, w.top + w.height);
    }
    bands.emplace_back(top, bottom);
  }
  std::sort(bands.begin(), bands.end());
  return bands;
}

// Whether lines of the page bridge the gap between `above` and `below`: at
// most kMostLinesBetween lines whose centres lie between the two words,
// each beginning within kColumnGapHeights of the height of `above` under
// the one before (`above` first), the last ending as near over `below`.
bool rows_bridge(const std::vector<std::pair<double, double>>& bands, const OcrWord& above,
                 const OcrWord& below) {
  const double reach = kColumnGapHeights * above.height;
  double bottom = above.top + above.height;
  std::size_t between = 0;
  for (const auto& [top, end] : bands) {
    const double centre = (top + end) / 2;
    if (centre <= above.top + above.height || centre >= below.top) continue;
    if (top - bottom > reach || ++between > kMostLinesBetween) return false;
    bottom = std::max(bottom, end);
  }
  return between > 0 && below.top - bottom <= reach;
}

// The tax and social security numbers of the words (and of the pieces
// `joined`) that stand in columns of such values, each valid by its check
// digits, with no header over them that the table resolution reads (a
// scan's shaded heading cells read garbled): kHeaderlessColumnValues of them
// at least under one another, each within kColumnGapHeights of the one
// above or past up to kMostLinesBetween lines of the page that run on
// between them, each as near the one before.
std::vector<ColumnValue> headerless_identifier_columns(const std::vector<OcrWord>& words,
                                                       const std::vector<OcrWord>& joined,
                                                       const DetectionOptions& options) {
  std::vector<const OcrWord*> candidates;
  for (const OcrWord& w : words) candidates.push_back(&w);
  for (const OcrWord& w : joined) candidates.push_back(&w);
  std::vector<ColumnValue> values;
  for (const OcrWord* candidate : candidates) {
    const OcrWord& w = *candidate;
    const std::u32string word = text::to_u32(w.text);
    if (options.afm) {
      if (const auto afm = identifier_digits(word, 9); afm && valid_afm(*afm)) {
        values.push_back({FindingType::AFM, *afm, &w});
        continue;
      }
    }
    if (options.amka) {
      if (const auto amka = identifier_digits(word, 11); amka && valid_amka(*amka)) {
        values.push_back({FindingType::AMKA, *amka, &w});
      }
    }
  }
  const std::vector<std::pair<double, double>> bands = line_bands(words);
  const auto columns = columns_top_down(values, [&](const ColumnValue& above, const ColumnValue& v) {
    const OcrWord& last = *above.word;
    if (above.type != v.type || !under_one_another(last, *v.word)) return false;
    return v.word->top - (last.top + last.height) <= kColumnGapHeights * last.height ||
           rows_bridge(bands, last, *v.word);
  });
  std::vector<ColumnValue> out;
  for (const auto& column : columns) {
    if (column.size() < kHeaderlessColumnValues) continue;
    for (const ColumnValue* v : column) out.push_back(*v);
  }
  return out;
}

// ---------------------------------------------------------------- amount columns

// A deduction's sign as a sheet sets it after the figures ("354,27-").
constexpr std::u32string_view kTrailingSigns = U"-\u2212";

// The figures of an amount of two decimals that a word reads ("2.554,20",
// "|956,55", "354,27-", "1.099,35)", "1.153,09'", "+183,10,"), without the
// rule marks, brackets and the one quote mark or comma at its edges and the
// sign after it (a rule's stroke read as a letter after the sign too): digits, grouped in threes by full stops or not grouped, a comma and two digits, a sign or a speck before
// them left out ("-28,05", "~19.846,20"); `trailing` counts the characters
// after the figures. A word of that shape but for one figure
// read as another sign ("54,2]-"), or one that reads an amount whose
// separators OCR lost (separators_lost), is an amount read damaged, its
// figures as read.
struct AmountWord {
  std::u32string figures;
  std::size_t trailing = 0;
  bool damaged = false;
};

// A rule read at an amount's edge as a bracket ("1.099,35)"), or the
// brackets of an amount written negative so ("(150,00)").
constexpr std::u32string_view kAmountEdgeMarks = U"|[]!()";

// Whether `t` is the figures of an amount of two decimals.
bool amount_figures(std::u32string_view t) {
  const std::size_t comma = t.find(U',');
  if (comma == std::u32string_view::npos || t.size() - comma != 3 ||
      !all_digits(t.substr(comma + 1))) {
    return false;
  }
  const std::u32string_view whole = t.substr(0, comma);
  const std::size_t first = whole.find(U'.');
  if (first == std::u32string_view::npos) return all_digits(whole) && whole.size() <= 7;
  if (first == 0 || first > 3 || !all_digits(whole.substr(0, first))) return false;
  for (std::size_t at = first; at < whole.size(); at += 4) {
    if (whole[at] != U'.' || whole.size() - at < 4 || !all_digits(whole.substr(at + 1, 3))) {
      return false;
    }
  }
  return true;
}

// Whether `t` reads an amount of two decimals whose separators OCR lost:
// four characters or more of figures and full stops, no comma, that are
// the amount once the decimal comma is put back before the last two
// figures, in place of a full stop there ("4.65458" for "4.654,58",
// "12.345.67" for "12.345,67", "1794079" for "17.940,79").
bool separators_lost(std::u32string_view t) {
  if (t.size() < 4 || !text::is_digit(t.front()) ||
      !std::all_of(t.begin(), t.end(), [](char32_t c) { return text::is_digit(c) || c == U'.'; })) {
    return false;
  }
  std::u32string whole(t.substr(0, t.size() - 2));
  const std::u32string_view cents = t.substr(t.size() - 2);
  if (!all_digits(cents)) return false;
  if (whole.back() == U'.') whole.pop_back();
  return amount_figures(whole + U"," + std::u32string(cents));
}

// The letters that the engine reads a cell rule's stroke as right after a
// sign: those it reads it as beside figures, but for the figure, and the
// small iota.
constexpr std::u32string_view kRuleAsStroke = U"\u0399Il\u03b9";  // Ι I l ι

// The top of a cell's rule that a scan reads as a quote mark after the
// cents ("1.153,09'"), or its foot read as a comma ("+183,10,").
constexpr std::u32string_view kQuoteMarks = U"'\u2019`,";

std::optional<AmountWord> amount_word(std::u32string_view word) {
  const std::u32string_view bare = text::lstrip(word, kAmountEdgeMarks);
  std::u32string_view t = text::rstrip(bare, kAmountEdgeMarks);
  std::size_t trailing = bare.size() - t.size();
  // A sign before the figures ("-28,05"), or a speck read there ("~19.846,20").
  const auto without_lead = [](std::u32string_view v) {
    if (v.size() >= 2 && !text::is_digit(v.front()) && v.front() != U',' && v.front() != U'.' &&
        amount_figures(v.substr(1))) {
      v.remove_prefix(1);
    }
    return v;
  };
  // Figures read whole but for one quote mark or comma after them (a bar
  // after it allowed): the amount, the mark no part of it.
  if (const std::u32string_view unquoted = text::rstrip(t, kQuoteMarks);
      unquoted.size() + 1 == t.size() && amount_figures(without_lead(unquoted))) {
    return AmountWord{std::u32string(without_lead(unquoted)), trailing + 1, false};
  }
  // The cell's rule close after a deduction's sign, read as a letter glued
  // to it ("157,09-ι").
  if (t.size() >= 3 && kRuleAsStroke.find(t.back()) != std::u32string_view::npos &&
      kTrailingSigns.find(t[t.size() - 2]) != std::u32string_view::npos &&
      text::is_digit(t[t.size() - 3])) {
    t.remove_suffix(1);
    ++trailing;
  }
  if (!t.empty() && kTrailingSigns.find(t.back()) != std::u32string_view::npos) {
    t.remove_suffix(1);
    ++trailing;
  }
  t = without_lead(t);
  if (amount_figures(t)) return AmountWord{std::u32string(t), trailing, false};
  // One sign in a figure's slot: the shape holds with a figure there.
  std::u32string figures(t);
  std::size_t misread = 0;
  for (char32_t& c : figures) {
    if ((c >= U'0' && c <= U'9') || c == U',' || c == U'.') continue;
    c = U'0';
    ++misread;
  }
  if (misread == 1 && figures.size() >= 4 && amount_figures(figures)) {
    return AmountWord{std::u32string(t), trailing, true};
  }
  if (separators_lost(t)) return AmountWord{std::u32string(t), trailing, true};
  return std::nullopt;
}

// A value of an amount column: its figures, its word and the right edge of
// its figures (the engine's box of its last figure, or else the word's
// right edge less the characters after the figures at the word's mean
// character width).
struct AmountValue {
  std::u32string figures;
  const OcrWord* word;
  double right;
  bool damaged;
};

// The widest step between the right edges of two amounts of one column, in
// the amounts' heights: a scan turned a little moves a column's edge by a
// pixel or two from one row to the next.
constexpr double kAmountAlignHeights = 0.5;

// The beginnings of heading words (folded) of columns of figures that are
// no money: quantities, pieces and shares.
constexpr std::u32string_view kNoMoneyHeadings[] = {U"ποσοτ", U"ποσοστ", U"τεμαχ", U"quantit",
                                                    U"percent"};

bool no_money_heading(std::u32string_view word) {
  if (word.find(U'%') != std::u32string_view::npos) return true;
  const std::u32string folded = fold(word);
  return std::any_of(std::begin(kNoMoneyHeadings), std::end(kNoMoneyHeadings),
                     [&](std::u32string_view start) { return folded.starts_with(start); });
}

// A heading stands over an amount column: words of two letters or more in
// all (a heading read letter by letter counts each) whose span across meets
// the column's, within kColumnGapHeights of its height above the column's
// first amount, none of them naming quantities, pieces or shares
// ("Ποσότητα", "%"). When no word at all stands so over the column, its
// span reaches left by the width of its widest amount: the figures stand
// right-aligned in a cell wider than they are, and a heading set over the
// cell's middle may be read short of them, its last word read damaged to a
// mark or lost ("Καθαρή 6:" over "+187,72").
bool heading_over(const std::vector<OcrWord>& words, const std::vector<const AmountValue*>& column) {
  const OcrWord& first = *column.front()->word;
  double left = first.left;
  double right = first.left + first.width;
  double widest = 0;
  for (const AmountValue* v : column) {
    left = std::min(left, v->word->left);
    right = std::max(right, v->word->left + v->word->width);
    widest = std::max(widest, v->word->width);
  }
  // The letters of the words over [from, right), none when a word there
  // names no money; whether any word stands there at all.
  const auto letters_over = [&](double from, bool& any) -> std::optional<std::ptrdiff_t> {
    std::ptrdiff_t letters = 0;
    for (const OcrWord& w : words) {
      const double bottom = w.top + w.height;
      if (bottom > first.top || first.top - bottom > kColumnGapHeights * first.height) continue;
      if (w.left >= right || w.left + w.width <= from) continue;
      any = true;
      const std::u32string t = text::to_u32(w.text);
      if (no_money_heading(t)) return std::nullopt;
      letters += std::count_if(t.begin(), t.end(), [](char32_t c) { return text::is_alpha(c); });
    }
    return letters;
  };
  bool any = false;
  std::optional<std::ptrdiff_t> letters = letters_over(left, any);
  if (!any) letters = letters_over(left - widest, any);
  return letters && *letters >= 2;
}

// The folded words that name a totals row: its total, the balance carried
// and the sum owed ("ΣΥΝΟΛΟ", "Σύνολα", "Υπόλοιπο", "Οφειλή", "Total").
const Regex& TOTAL_WORD() {
  static const Regex re(R"(συνολ\w*|υπολοιπ\w*|οφειλ(?:η|ησ|εσ)|total\w*|αθροισμ\w*)");
  return re;
}

// Whether `word` names a totals row (TOTAL_WORD), as printed or as a scan
// reads its capitals in Latin look-alikes (greek_look_alike_readings, a
// capital N also as a Π: "ZYNOAO" and "ΣYNOΛO" for ΣΥΝΟΛΟ, "YNOAOINO" for
// ΥΠΟΛΟΙΠΟ), the Σ that opens it also read as an "E" ("EYNOAO"); a colon
// or a full stop after it left out.
bool total_label(std::u32string_view word) {
  const std::u32string_view bare = text::rstrip(word, U":.");
  if (bare.empty()) return false;
  std::vector<std::u32string> readings{std::u32string(bare)};
  if (bare.front() == U'E') readings.push_back(U"Σ" + std::u32string(bare.substr(1)));
  for (std::size_t k = 0, n = readings.size(); k < n; ++k) {
    const std::u32string read = readings[k];
    for (std::u32string& r : greek_look_alike_readings(read)) readings.push_back(std::move(r));
    for (std::u32string& r : greek_readings_with_n_as_pi(read)) readings.push_back(std::move(r));
  }
  return std::any_of(readings.begin(), readings.end(),
                     [](const std::u32string& r) { return TOTAL_WORD().fullmatch(fold(r)).has_value(); });
}

// Whether a word of `words` that names a totals row (total_label) stands
// left of `amount` on its row: the two overlap by half the lower one's
// height at least.
bool after_total_label(const std::vector<OcrWord>& words, const OcrWord& amount) {
  return std::any_of(words.begin(), words.end(), [&](const OcrWord& w) {
    const double overlap =
        std::min(w.top + w.height, amount.top + amount.height) - std::max(w.top, amount.top);
    return w.left + w.width <= amount.left && 2 * overlap >= std::min(w.height, amount.height) &&
           total_label(text::to_u32(w.text));
  });
}

// The amounts of two decimals without a currency sign that stand in
// columns under a heading (a scan's sheet sets its figures right-aligned
// in their cells, the heading often wrapped over two lines or read
// garbled): kHeaderlessColumnValues of them at least read whole, one under
// another, each within kColumnGapHeights of its height of the one above (a
// row read garbled between them, the totals row a little apart under the
// table) or, between two read whole, past up to kMostLinesBetween lines
// of the page that run on between them (a group's subtotal and the next
// group's title) and its figures' right edge within kAmountAlignHeights of its
// height of theirs, with a heading over the first read whole; amounts read
// damaged stand in the column as its other amounts do, but never open it.
// An amount read whole on the row of a word that names a total
// (after_total_label), as near under a column's last amount and under it
// by its word's box (or under such a total), is the column's total however
// its figures' edge lies: the engine now and then boxes the figures of a
// total with a sign after them a few pixels off ("150,00-").
std::vector<AmountValue> amount_columns(const std::vector<OcrWord>& words) {
  std::vector<AmountValue> values;
  for (const OcrWord& w : words) {
    const std::u32string text = text::to_u32(w.text);
    const std::optional<AmountWord> amount = amount_word(text);
    if (!amount || !(w.width > 0) || !(w.height > 0)) continue;
    double right = w.left + w.width;
    if (amount->trailing > 0) {
      if (w.glyphs.size() == text.size()) {
        right = w.glyphs[text.size() - amount->trailing - 1].x1;
      } else {
        right -= w.width * static_cast<double>(amount->trailing) / static_cast<double>(text.size());
      }
    }
    values.push_back({amount->figures, &w, right, amount->damaged});
  }
  const std::vector<std::pair<double, double>> bands = line_bands(words);
  const auto columns = columns_top_down(values, [&](const AmountValue& last, const AmountValue& v) {
    const OcrWord& above = *last.word;
    // Lines of the page bridge only two amounts read whole: a figure read
    // damaged (a year over the table) is none across its heading's lines.
    return v.word->top >= above.top + above.height / 2 &&
           (v.word->top - (above.top + above.height) <= kColumnGapHeights * above.height ||
            (!last.damaged && !v.damaged && rows_bridge(bands, above, *v.word))) &&
           std::abs(v.right - last.right) <=
               kAmountAlignHeights * std::max(above.height, v.word->height);
  });
  std::vector<AmountValue> out;
  // The last amount of each column read.
  std::vector<const AmountValue*> accepted;
  for (auto column : columns) {
    // A column opens at an amount read whole: figures read damaged over it
    // are no amount of its (a number over its heading).
    const auto opening = std::find_if(column.begin(), column.end(),
                                      [](const AmountValue* v) { return !v->damaged; });
    column.erase(column.begin(), opening);
    if (column.empty()) continue;
    const auto clean = std::count_if(column.begin(), column.end(),
                                     [](const AmountValue* v) { return !v->damaged; });
    if (static_cast<std::size_t>(clean) < kHeaderlessColumnValues || !heading_over(words, column)) {
      continue;
    }
    for (const AmountValue* v : column) out.push_back(*v);
    accepted.push_back(column.back());
  }
  for (const AmountValue* last : accepted) {
    const OcrWord* above = last->word;
    for (const AmountValue& v : values) {
      if (v.damaged || v.word->top < above->top + above->height / 2) continue;
      if (std::any_of(out.begin(), out.end(), [&](const AmountValue& o) { return o.word == v.word; })) {
        continue;
      }
      if (v.word->top - (above->top + above->height) > kColumnGapHeights * above->height &&
          !rows_bridge(bands, *above, *v.word)) {
        break;
      }
      // A total under a total (a subtotal, then the sum owed) reads on.
      if (under_one_another(*above, *v.word) && after_total_label(words, *v.word)) {
        out.push_back(v);
        above = v.word;
      }
    }
  }
  return out;
}

// ---------------------------------------------------------------- date columns

// How a word of a date column reads: as printed, with letters for figures
// (see look_alike_figure_date), or damaged past reading (no date, but a
// date's cell of the column: seven to ten characters, three figures at
// least and a slash, or figures for most of them).
enum class DateReading { PRINTED, MISREAD, DAMAGED };

// A word of a date column: the date it reads ("DD/MM/YYYY"; empty for a
// damaged one) and how.
struct DateValue {
  std::u32string date;
  const OcrWord* word;
  DateReading reading;
};

bool damaged_date(std::u32string_view t) {
  if (t.size() < 7 || t.size() > 10) return false;
  if (std::any_of(t.begin(), t.end(), [](char32_t c) { return text::is_space(c); })) return false;
  const auto figures =
      std::count_if(t.begin(), t.end(), [](char32_t c) { return text::is_digit(c); });
  return figures >= 3 && (t.find(U'/') != std::u32string_view::npos ||
                          2 * static_cast<std::size_t>(figures) > t.size());
}

// The dates of the words that stand in columns of dates, read with letters
// for figures or without their slashes ("TaO22018", "27062018", see
// look_alike_figure_date): kHeaderlessColumnValues dates at least that OCR
// read as printed ("17/05/2018", rule marks at the edges left out) and the
// misread and damaged ones under one another, each within kColumnGapHeights
// of its height of the one above. Only the misread ones are listed: the line
// rules take the dates as printed, and a damaged one reads no date.
std::vector<DateValue> misread_column_dates(const std::vector<OcrWord>& words) {
  std::vector<DateValue> values;
  for (const OcrWord& w : words) {
    if (!(w.width > 0) || !(w.height > 0)) continue;
    const std::u32string word = text::to_u32(w.text);
    const std::u32string_view bare = text::strip(word, kRuleMarks);
    if (DATE_RE().fullmatch(bare)) {
      values.push_back({std::u32string(bare), &w, DateReading::PRINTED});
    } else if (const auto date = look_alike_figure_date(bare)) {
      values.push_back({*date, &w, DateReading::MISREAD});
    } else if (damaged_date(bare)) {
      values.push_back({{}, &w, DateReading::DAMAGED});
    }
  }
  const auto columns = columns_top_down(values, [](const DateValue& above, const DateValue& v) {
    const OcrWord& last = *above.word;
    return under_one_another(last, *v.word) && v.word->top >= last.top + last.height / 2 &&
           v.word->top - (last.top + last.height) <= kColumnGapHeights * last.height;
  });
  std::vector<DateValue> out;
  for (const auto& column : columns) {
    const auto printed = std::count_if(column.begin(), column.end(), [](const DateValue* v) {
      return v->reading == DateReading::PRINTED;
    });
    if (static_cast<std::size_t>(printed) < kHeaderlessColumnValues) continue;
    for (const DateValue* v : column) {
      if (v->reading == DateReading::MISREAD) out.push_back(*v);
    }
  }
  return out;
}

// ---------------------------------------------------------------- postcode and street columns

// A postcode of a postcode column: its text ("262 23", or five figures as
// read), the envelope of its words on their line, and whether it was read
// as printed in a table, three figures and two a word space apart.
struct PostcodeValue {
  std::u32string text;
  OcrWord word;
  bool grouped;
};

// Whether `t` is `n` figures, the first of them a Greek postcode's (1 to 8)
// when `opening`.
bool figures_of(std::u32string_view t, std::size_t n, bool opening) {
  return t.size() == n && all_digits(t) && (!opening || (t.front() >= U'1' && t.front() <= U'8'));
}

bool figure_word(const OcrWord& w) {
  const std::u32string t = text::to_u32(w.text);
  return std::any_of(t.begin(), t.end(), [](char32_t c) { return text::is_digit(c); });
}

// Whether `b` follows `a` on their line a word space apart: a blank under
// the taller one's height, no cell edge between them.
bool word_space_apart(const OcrWord& a, const OcrWord& b) {
  const double gap = b.left - (a.left + a.width);
  return !b.edge_before && gap >= 0 && gap < std::max(a.height, b.height);
}

// Whether `t` is a postcode's one word as OCR damages it in a ruled cell:
// a figure before its five (the cell's rule read as one, "326221"), or a
// full stop for its blank ("172.21").
bool damaged_postcode(std::u32string_view t) {
  if (t.size() != 6) return false;
  if (all_digits(t)) return figures_of(t.substr(1), 5, true);
  return t[3] == U'.' && figures_of(t.substr(0, 3), 3, true) && figures_of(t.substr(4), 2, false);
}

// The postcodes of the words' lines: three figures then two a word space
// apart ("262 23"), or five figures in one word ("25100") or one word
// damaged so (damaged_postcode), rule marks at their edges left out, no
// word of figures a word space before or after.
std::vector<PostcodeValue> postcodes_read(const std::vector<OcrWord>& words) {
  std::vector<PostcodeValue> out;
  for (const std::vector<OcrWord>& line : group_words_by_line(words)) {
    for (std::size_t k = 0; k < line.size(); ++k) {
      const OcrWord& a = line[k];
      if (!(a.width > 0) || !(a.height > 0)) continue;
      if (k > 0 && figure_word(line[k - 1]) && word_space_apart(line[k - 1], a)) continue;
      const std::u32string first = text::to_u32(a.text);
      const std::u32string_view opening = text::lstrip(first, kRuleMarks);
      const std::u32string_view whole = text::rstrip(opening, kRuleMarks);
      const auto free_after = [&](std::size_t at) {
        return at + 1 >= line.size() || !figure_word(line[at + 1]) ||
               !word_space_apart(line[at], line[at + 1]);
      };
      if ((figures_of(whole, 5, true) || damaged_postcode(whole)) && free_after(k)) {
        out.push_back({std::u32string(whole), a, false});
        continue;
      }
      if (k + 1 >= line.size() || !figures_of(opening, 3, true)) continue;
      const OcrWord& b = line[k + 1];
      const std::u32string second = text::to_u32(b.text);
      const std::u32string_view closing = text::rstrip(second, kRuleMarks);
      if (!figures_of(closing, 2, false) || !word_space_apart(a, b) || !free_after(k + 1)) continue;
      OcrWord both = a;
      both.text = text::to_utf8(std::u32string(opening) + U" " + std::u32string(closing));
      both.top = std::min(a.top, b.top);
      both.width = b.left + b.width - a.left;
      both.height = std::max(a.top + a.height, b.top + b.height) - both.top;
      both.glyphs.clear();
      out.push_back({std::u32string(opening) + U" " + std::u32string(closing), both, true});
      ++k;
    }
  }
  return out;
}

// A column of postcodes: its values top to bottom, and whether each of its
// rows holds an identifier valid by its check digits.
struct PostcodeColumn {
  std::vector<const PostcodeValue*> values;
  bool identified = false;
};

// The fewest postcodes printed as a table prints them that make a column
// in rows that identifiers prove: two, as two of a headerless identifier
// column's rows.
constexpr std::size_t kIdentifiedColumnValues = 2;

// Whether one of `identifiers` stands on the line of `w`: its middle
// within the word's height.
bool on_line_of(const OcrWord& w, const std::vector<const OcrWord*>& identifiers) {
  return std::any_of(identifiers.begin(), identifiers.end(), [&](const OcrWord* id) {
    const double middle = id->top + id->height / 2;
    return w.top <= middle && middle <= w.top + w.height;
  });
}

// The postcodes that stand in columns of postcodes, whatever heading the
// page read over them (a scan's shaded heading cells read garbled):
// kHeaderlessColumnValues of them at least read as a table prints them,
// three figures and two, under one another (a postcode read as one word
// of five figures stands in the column too), each within kColumnGapHeights
// of its height of the one above or past up to kMostLinesBetween lines of
// the page between them (a group's subtotal, the next group's title); or
// kIdentifiedColumnValues so, each on the line of one of `identifiers`
// (the values of a headerless identifier column).
std::vector<PostcodeColumn> postcode_columns(std::vector<PostcodeValue>& values,
                                             const std::vector<OcrWord>& words,
                                             const std::vector<const OcrWord*>& identifiers) {
  const std::vector<std::pair<double, double>> bands = line_bands(words);
  struct Ref {
    const PostcodeValue* value;
    const OcrWord* word;
  };
  std::vector<Ref> refs;
  for (const PostcodeValue& v : values) refs.push_back({&v, &v.word});
  const auto columns = columns_top_down(refs, [&](const Ref& above, const Ref& v) {
    const OcrWord& last = *above.word;
    if (!under_one_another(last, *v.word) || v.word->top < last.top + last.height / 2) return false;
    return v.word->top - (last.top + last.height) <= kColumnGapHeights * last.height ||
           rows_bridge(bands, last, *v.word);
  });
  std::vector<PostcodeColumn> out;
  for (const auto& column : columns) {
    const auto grouped = static_cast<std::size_t>(std::count_if(
        column.begin(), column.end(), [](const Ref* r) { return r->value->grouped; }));
    const bool identified = std::all_of(column.begin(), column.end(), [&](const Ref* r) {
      return on_line_of(*r->word, identifiers);
    });
    if (grouped < kHeaderlessColumnValues &&
        !(identified && grouped >= kIdentifiedColumnValues)) {
      continue;
    }
    PostcodeColumn kept;
    kept.identified = identified;
    for (const Ref* r : column) kept.values.push_back(r->value);
    out.push_back(std::move(kept));
  }
  return out;
}

// A street's cell as a table prints it: one to three words of letters, the
// house number after them, what follows a comma after it ("Κορίνθου 212",
// "Ανδρέα Λόντου 9", "Ερμού 38Α").
const Regex& NUMBERED_STREET() {
  static const Regex re(
      U"[^\\W\\d_](?:[^\\W\\d_]|['\u2019\\-])*\\.?,? (?:(?:[^\\W\\d_]|['\u2019\\-])+\\.?,? ){0,2}"
      U"[1-9][0-9]{0,3}[^\\W\\d_]?(?:, [^,]{1,24})?");
  return re;
}

// A street cell of a postcode's row: the words of its line before it that
// run a word space apart up to it, the last a column's gap or a cell edge
// before the postcode, and their text, the marks before the first letter
// left out (a rule, a breathing read there, a rule's stroke read as a
// letter before a mark, "Ι]Μαιζώνος").
struct StreetCell {
  std::u32string text;
  OcrWord word;  // the envelope of the cell's words
};

std::optional<StreetCell> street_before(const std::vector<OcrWord>& words,
                                        const PostcodeValue& postcode) {
  std::vector<const OcrWord*> before;
  for (const OcrWord& w : words) {
    if (w.line_key == postcode.word.line_key && w.left + w.width <= postcode.word.left) {
      before.push_back(&w);
    }
  }
  if (before.empty()) return std::nullopt;
  std::sort(before.begin(), before.end(),
            [](const OcrWord* a, const OcrWord* b) { return a->left < b->left; });
  std::size_t from = before.size() - 1;
  while (from > 0 && !before[from]->edge_before &&
         before[from]->left - (before[from - 1]->left + before[from - 1]->width) <
             0.9 * std::max(before[from]->height, before[from - 1]->height)) {
    --from;
  }
  std::u32string text;
  OcrWord cell = *before[from];
  cell.glyphs.clear();
  double right = cell.left + cell.width;
  double bottom = cell.top + cell.height;
  for (std::size_t k = from; k < before.size(); ++k) {
    const OcrWord& w = *before[k];
    std::u32string t = text::to_u32(w.text);
    if (k == from) {
      std::size_t lead = 0;
      while (lead < t.size() && !text::is_alnum(t[lead])) ++lead;
      // A rule's stroke read as a letter or figure before a mark ("Ι]").
      if (lead + 1 < t.size() && kRuleAsCharacter.find(t[lead]) != std::u32string_view::npos &&
          kRuleMarks.find(t[lead + 1]) != std::u32string_view::npos) {
        lead += 2;
        while (lead < t.size() && !text::is_alnum(t[lead])) ++lead;
      }
      t.erase(0, lead);
    }
    if (t.empty()) continue;
    if (!text.empty()) text += U' ';
    text += t;
    cell.top = std::min(cell.top, w.top);
    right = std::max(right, w.left + w.width);
    bottom = std::max(bottom, w.top + w.height);
  }
  if (text.empty()) return std::nullopt;
  cell.width = right - cell.left;
  cell.height = bottom - cell.top;
  cell.text = text::to_utf8(text);
  return StreetCell{std::move(text), std::move(cell)};
}

// The streets of a postcode column's rows: the cells before the postcodes
// (street_before) that stand under one another, kHeaderlessColumnValues of
// them at least a street with its house number (NUMBERED_STREET), or
// kIdentifiedColumnValues in a column whose rows identifiers prove; a cell
// of that column in another of the rows is a street too when it has the
// shape of an address line (a place's name, "Θέση Μπάλα, Σαραβάλι").
std::vector<StreetCell> street_column(const std::vector<OcrWord>& words,
                                      const PostcodeColumn& postcodes) {
  const std::size_t least =
      postcodes.identified ? kIdentifiedColumnValues : kHeaderlessColumnValues;
  std::vector<StreetCell> cells;
  for (const PostcodeValue* p : postcodes.values) {
    if (std::optional<StreetCell> cell = street_before(words, *p)) cells.push_back(std::move(*cell));
  }
  std::vector<StreetCell> out;
  for (const StreetCell& anchor : cells) {
    if (!NUMBERED_STREET().fullmatch(anchor.text)) continue;
    std::vector<const StreetCell*> column;
    std::size_t numbered = 0;
    for (const StreetCell& c : cells) {
      if (!under_one_another(anchor.word, c.word) || !address(c.text)) continue;
      column.push_back(&c);
      if (NUMBERED_STREET().fullmatch(c.text)) ++numbered;
    }
    if (numbered < least) continue;
    for (const StreetCell* c : column) out.push_back(*c);
    break;
  }
  return out;
}

// How near a column's left edge the cells of the column's other rows open,
// in the glued word's heights; how far above or below the word they may
// stand, in the same heights; and how many of them make the edge.
constexpr double kEdgeTolerance = 0.25;
constexpr double kEdgeReachHeights = 4.0;
constexpr std::size_t kEdgeOpeners = 2;

std::vector<OcrWord> split_at_column_edges(const std::vector<OcrWord>& words) {
  // The words of letters that open a cell: a cell's edge before them on
  // their line, a letter first.
  struct Opener {
    double left;
    double middle;
    LineKey line;
  };
  std::vector<Opener> openers;
  for (const std::vector<OcrWord>& line : group_words_by_line(words)) {
    for (std::size_t k = 1; k < line.size(); ++k) {
      const std::u32string t = text::to_u32(line[k].text);
      if (t.empty() || !text::is_alpha(t.front())) continue;
      if (word_separator(line[k - 1], line[k]) != CELL_EDGE) continue;
      openers.push_back({line[k].left, line[k].top + line[k].height / 2, line[k].line_key});
    }
  }
  std::vector<OcrWord> out;
  out.reserve(words.size());
  for (const OcrWord& w : words) {
    const std::u32string t = text::to_u32(w.text);
    const double middle = w.top + w.height / 2;
    std::optional<std::size_t> cut;
    // Two characters at least on each side of the cut, a letter before it
    // and a capital after it.
    for (std::size_t k = 2; !cut && w.glyphs.size() == t.size() && k + 2 <= t.size(); ++k) {
      if (!text::is_alpha(t[k - 1]) || !text::is_upper_char(t[k])) continue;
      const double x = w.glyphs[k].x0;
      const auto at_edge = std::count_if(openers.begin(), openers.end(), [&](const Opener& o) {
        return o.line != w.line_key && std::abs(o.left - x) <= kEdgeTolerance * w.height &&
               std::abs(o.middle - middle) <= kEdgeReachHeights * w.height;
      });
      if (static_cast<std::size_t>(at_edge) >= kEdgeOpeners) cut = k;
    }
    if (!cut) {
      out.push_back(w);
      continue;
    }
    OcrWord glued = glued_word_part(w, t, 0, *cut);
    OcrWord opening = glued_word_part(w, t, *cut, t.size());
    opening.edge_before = true;
    // Printed as one word: the paint of a value that opens the cell takes
    // in the part before it (cover_glued_labels).
    opening.glued_label =
        Box{glued.left, glued.top, glued.left + glued.width, glued.top + glued.height};
    out.push_back(std::move(glued));
    out.push_back(std::move(opening));
  }
  return out;
}

// The envelope of `words` as one word on the first one's line, its text
// `text`, without character boxes.
OcrWord envelope_word(const std::vector<const OcrWord*>& words, std::u32string_view text) {
  OcrWord out = *words.front();
  out.glyphs.clear();
  double right = out.left + out.width;
  double bottom = out.top + out.height;
  for (const OcrWord* w : words) {
    out.left = std::min(out.left, w->left);
    out.top = std::min(out.top, w->top);
    right = std::max(right, w->left + w->width);
    bottom = std::max(bottom, w->top + w->height);
  }
  out.width = right - out.left;
  out.height = bottom - out.top;
  out.text = text::to_utf8(text);
  return out;
}

// A word as the name rules read Latin look-alikes on a Greek page: a word
// with Latin letters, the punctuation after them left as it is, as its
// first Greek reading (greek_name_readings), else as read.
std::u32string greek_reading(const std::u32string& word) {
  const std::u32string_view letters = text::rstrip(word, U".,;:");
  const std::vector<std::u32string> readings = greek_name_readings(letters);
  if (readings.empty()) return word;
  return readings.front() + word.substr(letters.size());
}

// The streets of a column of streets before their towns whose town no list
// holds (context_fields::column_streets), read on the words' lines, each
// word in Latin look-alikes read as Greek (greek_reading): a
// line's words run a word space apart into one run up to a cell's edge
// (word_separator). Each street is the envelope of the words it spans.
std::vector<StreetCell> column_streets_of(const std::vector<OcrWord>& words) {
  VisualRows rows;
  // Per row, per run: the run's words and the span of each in its text.
  std::vector<std::vector<std::vector<std::pair<const OcrWord*, TextSpan>>>> spans;
  std::vector<std::vector<OcrWord>> lines = group_words_by_line(words);
  for (const std::vector<OcrWord>& line : lines) {
    VisualRow row;
    std::vector<std::vector<std::pair<const OcrWord*, TextSpan>>> row_spans;
    for (std::size_t k = 0; k < line.size(); ++k) {
      const OcrWord& w = line[k];
      if (k == 0 || word_separator(line[k - 1], w) == CELL_EDGE) {
        row.push_back(Run{{}, w.left, w.top + w.height, w.left + w.width, w.top, {}});
        row_spans.emplace_back();
      } else {
        row.back().text += U' ';
      }
      Run& run = row.back();
      const auto start = static_cast<std::ptrdiff_t>(run.text.size());
      run.text += greek_reading(text::to_u32(w.text));
      run.left = std::min(run.left, w.left);
      run.top = std::min(run.top, w.top);
      run.right = std::max(run.right, w.left + w.width);
      run.bottom = std::max(run.bottom, w.top + w.height);
      row_spans.back().push_back({&w, {start, static_cast<std::ptrdiff_t>(run.text.size())}});
    }
    rows.rows.push_back(std::move(row));
    spans.push_back(std::move(row_spans));
  }
  std::vector<StreetCell> out;
  for (const context_fields::ColumnStreet& s : context_fields::column_streets(rows)) {
    const std::u32string& text = rows.rows[s.row][s.run].text;
    std::vector<const OcrWord*> spanned;
    for (const auto& [w, span] : spans[s.row][s.run]) {
      if (span.first < static_cast<std::ptrdiff_t>(s.end) &&
          static_cast<std::ptrdiff_t>(s.start) < span.second) {
        spanned.push_back(w);
      }
    }
    if (spanned.empty()) continue;
    const std::u32string street = text.substr(s.start, s.end - s.start);
    out.push_back({street, envelope_word(spanned, street)});
  }
  return out;
}

// Whether `f` lists a value over `b`: one of its unpadded line boxes
// overlaps it.
bool lists_over(const OcrFinding& f, const Box& b) {
  return std::any_of(f.content_box_parts.begin(), f.content_box_parts.end(), [&](const Box& c) {
    return c.x0 < b.x1 && b.x0 < c.x1 && c.y0 < b.y1 && b.y0 < c.y1;
  });
}

// One finding boxed by its word alone, widened by OCR_CELL_PADDING.
OcrFinding word_finding(Finding finding, const OcrWord& w) {
  const RowBox line{w.left, w.top, w.left + w.width, w.top + w.height};
  const RowBox widened = padded(line, OCR_CELL_PADDING);
  OcrFinding found{std::move(finding), {}, {}, {}, {}, {}, false};
  found.content_box_parts.push_back(Box{line[0], line[1], line[2], line[3]});
  found.box = Box{widened[0], widened[1], widened[2], widened[3]};
  return found;
}

}  // namespace

std::vector<OcrFinding> ocr_findings(const std::vector<OcrWord>& read,
                                     const DetectionOptions& options, int page_number) {
  const std::vector<OcrWord> words = split_at_column_edges(read);
  std::vector<FieldToken> tokens;
  tokens.reserve(words.size());
  for (const OcrWord& w : words) {
    const auto [block, paragraph, line] = w.line_key;
    std::u32string text = text::to_u32(w.text);
    // The engine's box of each character, where it gave one per character.
    std::vector<std::optional<TokenBox>> chars;
    if (w.glyphs.size() == text.size()) {
      for (const Box& g : w.glyphs) chars.emplace_back(TokenBox{g.x0, g.y0, g.x1, g.y1});
    }
    tokens.emplace_back(std::move(text), TokenBox{w.left, w.top, w.left + w.width, w.top + w.height},
                        RowKey{block, paragraph, line}, BlockKey{block, paragraph},
                        std::move(chars));
  }
  // The cells are resolved unpadded and widened here: padding changes no
  // decision of the resolution, and the content boxes are the line boxes as
  // the words give them. Narrowing a widened box again would lose the first
  // pixels of a line clamped at the page's left or top edge.
  std::vector<OcrFinding> out;
  for (Finding& f : resolve(tokens, options, page_number)) {
    const std::vector<BBox> lines = f.rectangles();
    OcrFinding found{f, {}, {}, {}, {}, {}, false};
    found.finding.bbox.reset();
    found.finding.bbox_parts.clear();
    std::vector<RowBox> widened;
    for (const BBox& line : lines) {
      found.content_box_parts.push_back(pixel_box(line));
      widened.push_back(padded({line.x0, line.y0, line.x1, line.y1}, OCR_CELL_PADDING));
    }
    const RowBox all = envelope(widened);
    found.box = pixel_box(BBox{all[0], all[1], all[2], all[3]});
    if (lines.size() >= 2) {
      for (const RowBox& b : widened)
        found.box_parts.push_back(pixel_box(BBox{b[0], b[1], b[2], b[3]}));
    }
    out.push_back(std::move(found));
  }
  // Identifier columns that no header the resolution read stands over.
  const std::vector<OcrWord> joined = pieces_joined(words);
  // The identifiers that prove the rows of a postcode column, whichever
  // kinds are switched on.
  std::vector<const OcrWord*> identifiers;
  if (options.postal_code || options.address) {
    DetectionOptions proving = options;
    proving.afm = true;
    proving.amka = true;
    for (const ColumnValue& v : headerless_identifier_columns(words, joined, proving)) {
      identifiers.push_back(v.word);
    }
  }
  // A value the page repeats down its column (one supplier on several rows)
  // is a finding at each of its places; only a place already listed with
  // that value is passed over.
  for (const ColumnValue& v : headerless_identifier_columns(words, joined, options)) {
    const std::string text = text::to_utf8(v.text);
    const OcrWord& w = *v.word;
    const Box at{w.left, w.top, w.left + w.width, w.top + w.height};
    if (std::any_of(out.begin(), out.end(), [&](const OcrFinding& f) {
          return f.finding.type == v.type && f.finding.text == text && lists_over(f, at);
        })) {
      continue;
    }
    Finding finding(v.type, text, page_number, "table_cell");
    finding.association_context =
        std::string("table_column:") + (v.type == FindingType::AFM ? "AFM" : "AMKA");
    out.push_back(word_finding(std::move(finding), *v.word));
  }
  // The dates of a column of dates that OCR read with letters for figures.
  if (options.dates) {
    for (const DateValue& v : misread_column_dates(words)) {
      Finding finding(FindingType::DATE, text::to_utf8(v.date), page_number, "table_cell");
      finding.association_context = "table_column:DATE";
      out.push_back(word_finding(std::move(finding), *v.word));
    }
  }
  // Postcode columns and the street column before them, whatever heading
  // the page read over them.
  if (options.postal_code || options.address) {
    std::vector<PostcodeValue> postcodes = postcodes_read(words);
    // A value the table resolution already lists: a finding of its kind
    // over its words (the findings' unpadded line boxes).
    const std::size_t resolved = out.size();
    const auto listed = [&](FindingType type, const OcrWord& w) {
      const Box b = pixel_box(BBox{w.left, w.top, w.left + w.width, w.top + w.height});
      return std::any_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(resolved),
                         [&](const OcrFinding& f) {
                           return f.finding.type == type && lists_over(f, b);
                         });
    };
    for (const PostcodeColumn& column : postcode_columns(postcodes, words, identifiers)) {
      if (options.address) {
        for (const StreetCell& street : street_column(words, column)) {
          if (listed(FindingType::ADDRESS, street.word)) continue;
          Finding finding(FindingType::ADDRESS, text::to_utf8(street.text), page_number,
                          "table_cell");
          finding.association_context = "table_column:ADDRESS";
          out.push_back(word_finding(std::move(finding), street.word));
        }
      }
      if (!options.postal_code) continue;
      for (const PostcodeValue* v : column.values) {
        if (listed(FindingType::POSTAL_CODE, v->word)) continue;
        Finding finding(FindingType::POSTAL_CODE, text::to_utf8(v->text), page_number,
                        "table_cell");
        finding.association_context = "table_column:POSTAL_CODE";
        out.push_back(word_finding(std::move(finding), v->word));
      }
    }
  }
  // The streets of a column of streets before towns that no list holds.
  if (options.address) {
    for (const StreetCell& street : column_streets_of(words)) {
      const Box b{street.word.left, street.word.top, street.word.left + street.word.width,
                  street.word.top + street.word.height};
      if (std::any_of(out.begin(), out.end(), [&](const OcrFinding& f) {
            return f.finding.type == FindingType::ADDRESS && lists_over(f, b);
          })) {
        continue;
      }
      Finding finding(FindingType::ADDRESS, text::to_utf8(street.text), page_number, "table_cell");
      finding.association_context = "table_column:ADDRESS";
      out.push_back(word_finding(std::move(finding), street.word));
    }
  }
  // Amount columns without a currency sign under their heading.
  if (options.money_amount) {
    for (const AmountValue& v : amount_columns(words)) {
      Finding finding(FindingType::MONEY_AMOUNT, text::to_utf8(v.figures), page_number,
                      "table_cell");
      finding.association_context = "table_column:MONEY_AMOUNT";
      finding.money = MoneyExtension{{}, std::nullopt, Confidence::HIGH};
      out.push_back(word_finding(std::move(finding), *v.word));
    }
  }
  cover_glued_labels(out, words);
  return out;
}

}  // namespace quorvel::table_fields
