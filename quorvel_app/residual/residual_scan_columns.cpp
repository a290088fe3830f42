// Amounts read on an OCR page of the output in a column whose other cells
// are paint: a figure with its cents and a currency sign or a sign of its
// own ("-165,45 €", "-209,09") standing on its row between painted cells
// of the rows above and below it. On the copy the column's header may be
// far above and its neighbours are paint, so that no money rule reads the
// figure as the column's; that the rest of the column was painted says
// what it is. A euro sign before the figures counts as one after them,
// also as OCR reads it on a shaded subtotal row ("Ε1.140,00", the comma
// lost or the cents a word apart). A bare figure ("1.859,39", "56,43-") says so too where the
// amounts around it were painted: in its column, on its row, or on its
// page, or after a money label on its row.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/regex.h"
#include "base/text.h"
#include "money/money_core.h"
#include "ocr/glued_label_words.h"
#include "residual/residual_scan.h"

namespace quorvel::residual_scan {

namespace {

// A figure with two decimals after a comma, its thousands grouped by dots
// or not, a sign before it and a euro sign glued before or after it, each
// optional ("-12,50", "€1.214,64", "1.209,09€").
const Regex& cents_figure_re() {
  static const Regex re(U"([-−–+]?)(€?)(?:[0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]+),[0-9]{2}(€?)");
  return re;
}

bool currency_word(std::u32string_view word) {
  return word == U"€" || word == U"EUR" || word == U"ευρώ" || word == U"Ευρώ";
}

// What OCR makes of a lone euro sign printed a blank after a figure: an
// epsilon, an "e", an "8" or a pound sign.
bool euro_look_alike(std::u32string_view word) {
  return word == U"ε" || word == U"e" || word == U"8" || word == U"£";
}

bool sign_word(std::u32string_view word) {
  return word == U"-" || word == U"−" || word == U"–";
}

// A word read with a euro sign before its figures, as OCR gives a subtotal
// printed "€ 1.214,64" on a shaded row: the marks it reads off the row's
// rules at its ends dropped ("__€3.960,00,"), and a Latin or Greek capital
// E, an epsilon or a pound sign glued before a figure read as the sign
// ("Ε1.140,00"). Empty when the word does not begin with the sign.
std::u32string euro_led(std::u32string word) {
  static const std::u32string leading = U"_|([{!:";
  static const std::u32string trailing = U"_|)]}[!:;,.";
  while (!word.empty() && leading.find(word.front()) != std::u32string::npos) word.erase(0, 1);
  while (!word.empty() && trailing.find(word.back()) != std::u32string::npos) word.pop_back();
  if (word.size() < 2 || !text::is_digit(word[1])) return {};
  static const std::u32string signs = U"€EΕε£";
  if (signs.find(word.front()) == std::u32string::npos) return {};
  word.front() = U'€';
  return word;
}

// The figures of a euro-led word whose comma OCR lost: the cents glued to
// a whole thousands group ("€1.14000") or read as a word of their own
// right after the figures ("€1214" "64"), `cents_apart` set for the
// latter. Empty for any other word.
std::u32string lost_comma_figures(std::u32string_view led, const OcrWord* next, double gap,
                                  double h, bool& cents_apart) {
  cents_apart = false;
  static const Regex whole(U"€([0-9]{1,3}(?:\\.[0-9]{3})*|[0-9]+)");
  // As the analysis reads such a word.
  if (const std::optional<Match> m = money::GLUED_LOST_COMMA().fullmatch(led)) {
    return m->group(2) + U"," + m->group(3);
  }
  if (next == nullptr || gap > h / 2 || !whole.fullmatch(led)) return {};
  const std::u32string cents = text::to_u32(next->text);
  if (cents.size() != 2 || !text::is_digit(cents[0]) || !text::is_digit(cents[1])) return {};
  cents_apart = true;
  return std::u32string(led.substr(1)) + U"," + cents;
}

// Half of the reading's box or more lies inside one of `paint` (points).
bool mostly_on(const BBox& reading, const std::vector<BBox>& paint) {
  const double area = (reading.x1 - reading.x0) * (reading.y1 - reading.y0);
  if (!(area > 0)) return false;
  return std::any_of(paint.begin(), paint.end(), [&](const BBox& p) {
    const double w = std::min(reading.x1, p.x1) - std::max(reading.x0, p.x0);
    const double h = std::min(reading.y1, p.y1) - std::max(reading.y0, p.y0);
    return w > 0 && h > 0 && w * h * 2 >= area;
  });
}

// The paint of the reading's column on other rows: boxes that share half
// the reading's width or more, lie off its row and within
// COLUMN_REACH_ROWS of its height above or below it. Two such boxes, or
// one as tall as two rows (cells painted together over their rules), make
// the column painted; one at least must lie within three rows of it.
constexpr double COLUMN_REACH_ROWS = 15;
bool in_painted_column(const BBox& reading, const std::vector<BBox>& paint) {
  const double h = reading.y1 - reading.y0;
  const double w = reading.x1 - reading.x0;
  if (!(h > 0) || !(w > 0)) return false;
  int cells = 0;
  bool tall = false;
  bool near = false;
  for (const BBox& p : paint) {
    const double shared = std::min(reading.x1, p.x1) - std::max(reading.x0, p.x0);
    if (shared * 2 < w) continue;
    const double row_shared = std::min(reading.y1, p.y1) - std::max(reading.y0, p.y0);
    if (row_shared > h / 2) continue;
    const double gap = std::max(p.y0 - reading.y1, reading.y0 - p.y1);
    if (gap > COLUMN_REACH_ROWS * h) continue;
    ++cells;
    tall = tall || p.y1 - p.y0 >= 2 * h;
    near = near || gap <= 3 * h;
  }
  return near && (cells >= 2 || tall);
}

// A figure with two decimals after a comma and no currency sign: a sign
// before it or a minus after it (a deduction, "56,43-") taken with it.
const Regex& bare_figure_re() {
  static const Regex re(U"[-−–+]?(?:[0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]+),[0-9]{2}[-−–]?");
  return re;
}

// The word without the marks that OCR reads off a cell's rule or bracket
// at its ends ("|1.262,45", "36,44-|", "(8,50)"), and with a thousands'
// dot that OCR read with a speck beside it as a comma (",." or ".,") one
// dot again ("1,.958,47").
std::u32string without_debris(std::u32string word) {
  static const std::u32string leading = U"|([{!:";
  static const std::u32string trailing = U"|)]}!:;,.";
  while (!word.empty() && leading.find(word.front()) != std::u32string::npos) word.erase(0, 1);
  while (!word.empty() && trailing.find(word.back()) != std::u32string::npos) word.pop_back();
  for (const std::u32string_view pair : {std::u32string_view(U",."), std::u32string_view(U".,")}) {
    for (std::size_t at = word.find(pair); at != std::u32string::npos; at = word.find(pair, at)) {
      word.replace(at, 2, U".");
    }
  }
  return word;
}

// A figure that OCR read garbled where an amount stands: figures with a
// separator (a comma, a full stop, a slash, a colon, a semicolon or an
// apostrophe) before the last two ("7176/50", "811.96", "486:93"), the
// figures before it whole or grouped by thousands ("4.646.94"), three
// figures or more, a sign before them and one letter that a blurred figure
// or sign reads as ("θ486:93") left aside. Not a day and month or an hour
// ("12/10", "12:30"): a slash or a colon follows three figures or more;
// nor an address of a network ("10.42.7.19"), whose groups are no
// thousands.
std::optional<std::u32string> garbled_amount(std::u32string_view word) {
  static const Regex re(
      U"[-−–+]?([0-9]{1,3}(?:[.,'][0-9]{3})+|[0-9]+)([.,/:;'])([0-9]{2})");
  if (word.size() > 1 && text::is_alpha(word.front()) && text::is_digit(word[1])) word.remove_prefix(1);
  const std::optional<Match> m = re.fullmatch(word);
  if (!m) return std::nullopt;
  const std::u32string head = m->group(1);
  const auto figures = std::count_if(head.begin(), head.end(), [](char32_t c) { return text::is_digit(c); });
  if (figures + 2 < 3) return std::nullopt;
  const char32_t separator = m->group(2).front();
  std::size_t run = 0;
  while (run < head.size() && text::is_digit(head[head.size() - 1 - run])) ++run;
  if ((separator == U'/' || separator == U':') && run < 3) return std::nullopt;
  return std::u32string(word);
}

// A dotted leader as OCR gives one: three full stops or more, or the
// letters it takes a row of dots for.
bool leader_word(std::u32string_view word) {
  return (word.size() >= 3 && std::all_of(word.begin(), word.end(), [](char32_t c) {
            return c == U'.' || c == U'\u2026' || c == U'\u00b7';
          })) ||
         leader_read_as_letters(word);
}

// What follows a figure that is no amount: a percent sign (a rate) or a
// unit of a quantity.
bool rate_or_unit(std::u32string_view word) {
  if (word.empty()) return false;
  if (word.front() == U'%') return true;
  static const std::vector<std::u32string> units = {
      U"m³", U"m3", U"m²", U"m2", U"μ³", U"μ²", U"wh", U"kwh", U"mwh", U"gwh", U"kw", U"lt", U"kg", U"km", U"χλμ",
      U"λεπτά", U"λεπτα", U"ώρες", U"ωρες", U"τεμ", U"τμχ", U"κ.μ", U"κυβ"};
  std::u32string folded = money::fold(word);
  while (!folded.empty() && (folded.back() == U'.' || folded.back() == U',')) folded.pop_back();
  return std::find(units.begin(), units.end(), folded) != units.end();
}

// A money word on the figure's line: a currency word or sign anywhere on
// it, or a financial label opening at one of the words before it ("το ποσό
// των").
bool money_word_on_line(const std::vector<const OcrWord*>& line, std::size_t k) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i == k) continue;
    const std::u32string word = text::to_u32(line[i]->text);
    if (currency_word(word) || word.find(U'€') != std::u32string::npos) return true;
    const std::u32string folded = money::fold(word);
    if (folded == U"ευρω" || folded == U"eur" || folded == U"euro") return true;
  }
  for (std::size_t i = 0; i < k; ++i) {
    std::u32string from;
    for (std::size_t j = i; j < k; ++j) {
      if (!from.empty()) from += U' ';
      from += text::to_u32(line[j]->text);
    }
    if (money::label(from)) return true;
  }
  return false;
}

// A word that names a grade: "βαθμός" and its forms ("βαθμό",
// "βαθμολογίας"), "μέσος όρος" and its forms, or a grade's verbal mark
// ("Άριστα", "Λίαν καλώς", "Καλώς").
bool grade_word(std::u32string_view word) {
  std::u32string folded = money::fold(word);
  while (!folded.empty() && !text::is_alpha(folded.back())) folded.pop_back();
  while (!folded.empty() && !text::is_alpha(folded.front())) folded.erase(0, 1);
  if (folded.starts_with(U"βαθμ")) return true;
  static const std::vector<std::u32string> words = {U"ορος", U"ορο", U"ορου",  U"αριστα",
                                                    U"καλως", U"αριστη", U"gpa",  U"grade"};
  return std::find(words.begin(), words.end(), folded) != words.end();
}

// The figure at `k` is a grade: at most 20, no thousands, and a grade word
// among the three words before it or the two after it on its line.
bool grade_figure(const std::vector<const OcrWord*>& line, std::size_t k,
                  std::u32string_view figure) {
  static const Regex re(U"[0-9]{1,2},[0-9]{2}");
  if (!re.fullmatch(figure)) return false;
  const std::size_t comma = figure.find(U',');
  int whole = 0;
  for (std::size_t i = 0; i < comma; ++i) whole = whole * 10 + static_cast<int>(figure[i] - U'0');
  if (whole > 20 || (whole == 20 && figure.substr(comma + 1) != U"00")) return false;
  const std::size_t from = k >= 3 ? k - 3 : 0;
  for (std::size_t i = from; i < line.size() && i <= k + 2; ++i) {
    if (i != k && grade_word(text::to_u32(line[i]->text))) return true;
  }
  return false;
}

// The figure at `k` stands in running text: a word of letters right before
// it that awaits no value (no colon after it) and one right after it, each
// a word space away (one and a half of its heights at most).
bool in_running_text(const std::vector<const OcrWord*>& line, std::size_t k) {
  if (k == 0 || k + 1 >= line.size()) return false;
  const double h = line[k]->height;
  const auto wordy = [](const OcrWord* w) {
    const std::u32string t = text::to_u32(w->text);
    return std::any_of(t.begin(), t.end(), [](char32_t c) { return text::is_alpha(c); });
  };
  const OcrWord* before = line[k - 1];
  const OcrWord* after = line[k + 1];
  if (!wordy(before) || !wordy(after) || text::to_u32(before->text).ends_with(U':')) return false;
  return line[k]->left - (before->left + before->width) <= 1.5 * h &&
         after->left - (line[k]->left + line[k]->width) <= 1.5 * h;
}

// A known amount's box on the reading's row, beside it: half the lower of
// the two heights shared across the line, no more than three of the
// reading's heights tall, and apart from it along the row.
bool on_painted_row(const BBox& reading, const std::vector<BBox>& amounts) {
  const double h = reading.y1 - reading.y0;
  if (!(h > 0)) return false;
  return std::any_of(amounts.begin(), amounts.end(), [&](const BBox& p) {
    const double ph = p.y1 - p.y0;
    const double shared = std::min(reading.y1, p.y1) - std::max(reading.y0, p.y0);
    const bool apart = p.x1 <= reading.x0 || p.x0 >= reading.x1;
    return ph > 0 && ph <= 3 * h && shared * 2 >= std::min(h, ph) && apart;
  });
}

// The boxes the render proves solid, in points.
std::vector<BBox> proved_in_points(std::span<const Box> proved, int dpi) {
  std::vector<BBox> out;
  const double to_points = 72.0 / dpi;
  for (const Box& b : proved) {
    out.push_back(BBox{b.x0 * to_points, b.y0 * to_points, b.x1 * to_points, b.y1 * to_points});
  }
  return out;
}


}  // namespace

bool zero_figure(std::u32string_view word) {
  bool digit = false;
  for (const char32_t c : word) {
    if (!text::is_digit(c)) continue;
    if (c != U'0') return false;
    digit = true;
  }
  return digit;
}

std::map<LineKey, std::vector<const OcrWord*>> lines_left_to_right(std::span<const OcrWord> words) {
  std::map<LineKey, std::vector<const OcrWord*>> by_line;
  for (const OcrWord& w : words) by_line[w.line_key].push_back(&w);
  for (auto& [key, line] : by_line) {
    std::stable_sort(line.begin(), line.end(),
                     [](const OcrWord* a, const OcrWord* b) { return a->left < b->left; });
  }
  return by_line;
}

std::vector<ResidualFinding> bare_amount_hits(std::span<const OcrWord> words, int page_number,
                                              int dpi, std::span<const Finding> known,
                                              std::span<const Box> proved,
                                              std::span<const ResidualFinding> hits) {
  if (dpi <= 0) return {};
  std::vector<BBox> paint = proved_in_points(proved, dpi);
  // The painted amounts of the page, by their boxes.
  std::vector<BBox> amounts;
  for (const Finding& f : known) {
    if (f.page_number != page_number) continue;
    for (const BBox& b : f.rectangles()) {
      paint.push_back(b);
      if (f.type == FindingType::MONEY_AMOUNT) amounts.push_back(b);
    }
  }
  if (paint.empty()) return {};

  std::vector<ResidualFinding> found;
  for (const auto& [key, line] : lines_left_to_right(words)) {
    for (std::size_t k = 0; k < line.size(); ++k) {
      std::u32string word = without_debris(text::to_u32(line[k]->text));
      const bool bare = bare_figure_re().fullmatch(word).has_value();
      std::optional<std::u32string> garbled;
      if (!bare) {
        garbled = garbled_amount(word);
        if (!garbled) continue;
        word = *garbled;
      }
      if (zero_figure(word)) continue;
      const double h = line[k]->height;
      const BBox reading = points_of(*line[k], dpi);
      if (k + 1 < line.size() &&
          line[k + 1]->left - (line[k]->left + line[k]->width) <= 1.5 * h &&
          rate_or_unit(text::to_u32(line[k + 1]->text))) {
        continue;
      }
      if (mostly_on(reading, paint)) continue;
      // The words before it on its row, as one text for the money labels.
      std::u32string before;
      for (std::size_t i = 0; i < k; ++i) {
        if (!before.empty()) before += U' ';
        before += text::to_u32(line[i]->text);
      }
      std::string evidence;
      if (garbled) {
        // A garbled figure counts only where an amount surely stands.
        if (in_painted_column(reading, paint)) {
          evidence = "garbled_amount_in_painted_column";
        } else if (!before.empty() && money::label(before)) {
          evidence = "garbled_amount_after_money_label";
        } else if (k > 0 && leader_word(text::to_u32(line[k - 1]->text))) {
          evidence = "garbled_amount_after_leader";
        } else {
          continue;
        }
      } else if (in_painted_column(reading, paint)) {
        evidence = "bare_amount_in_painted_column";
      } else if (on_painted_row(reading, amounts)) {
        evidence = "bare_amount_on_painted_row";
      } else if (!before.empty() && money::label(before)) {
        evidence = "bare_amount_after_money_label";
      } else if (!amounts.empty()) {
        // Only the page's paint speaks for it: a figure with no money word
        // on its line is no amount where it stands in a sentence or names a
        // grade, as the money rules would not take it either.
        if (!money_word_on_line(line, k) &&
            (in_running_text(line, k) || grade_figure(line, k, word))) {
          continue;
        }
        evidence = "bare_amount_on_painted_page";
      } else {
        continue;
      }
      const std::u32string digits = fold_for_comparison(word).key;
      if (held(hits, page_number, reading, digits) || held(found, page_number, reading, digits)) {
        continue;
      }
      found.push_back(
          ocr_hit(page_number, word, FindingType::MONEY_AMOUNT, std::move(evidence), {reading}));
    }
  }
  return found;
}

std::vector<ResidualFinding> painted_column_amount_hits(std::span<const OcrWord> words,
                                                        int page_number, int dpi,
                                                        std::span<const Finding> known,
                                                        std::span<const Box> proved,
                                                        std::span<const ResidualFinding> hits) {
  if (dpi <= 0) return {};
  // The page's paint in points: the boxes the render proves solid and the
  // known values' own boxes.
  std::vector<BBox> paint = proved_in_points(proved, dpi);
  for (const Finding& f : known) {
    if (f.page_number != page_number) continue;
    for (const BBox& b : f.rectangles()) paint.push_back(b);
  }
  if (paint.empty()) return {};

  std::vector<ResidualFinding> found;
  for (const auto& [key, line] : lines_left_to_right(words)) {
    for (std::size_t k = 0; k < line.size(); ++k) {
      const std::u32string as_read = text::to_u32(line[k]->text);
      const double h = line[k]->height;
      const OcrWord* next_word = k + 1 < line.size() ? line[k + 1] : nullptr;
      const double next_gap =
          next_word != nullptr ? next_word->left - (line[k]->left + line[k]->width) : 0;
      // The figure as read, else as a euro sign before it gives it.
      std::u32string word = as_read;
      std::optional<Match> m = cents_figure_re().fullmatch(word);
      std::u32string lost_comma;
      bool cents_apart = false;
      if (!m) {
        const std::u32string led = euro_led(as_read);
        if (led.empty()) continue;
        word = led;
        m = cents_figure_re().fullmatch(word);
        if (!m) {
          lost_comma = lost_comma_figures(led, next_word, next_gap, h, cents_apart);
          if (lost_comma.empty()) continue;
          word = lost_comma;
        }
      }
      if (zero_figure(word)) continue;
      // A lone sign right before it, a currency word before it (a
      // subtotal printed "€ 1.214,64") and one right after it belong to it.
      std::size_t first = k;
      std::size_t last = k;
      if (k > 0) {
        const std::u32string previous = text::to_u32(line[k - 1]->text);
        const double gap = line[k]->left - (line[k - 1]->left + line[k - 1]->width);
        if ((sign_word(previous) && gap <= h / 2) || (currency_word(previous) && gap <= 1.5 * h)) {
          first = k - 1;
        }
      }
      if (!lost_comma.empty()) {
        // The cents read as a word of their own belong to it.
        if (cents_apart) last = k + 1;
      } else if (next_word != nullptr) {
        const std::u32string next = text::to_u32(next_word->text);
        if ((currency_word(next) && next_gap <= 1.5 * h) ||
            (euro_look_alike(next) && next_gap <= 0.8 * h)) {
          last = k + 1;
        }
      }
      const bool currency_before = first < k && currency_word(text::to_u32(line[first]->text));
      const bool signed_figure = m && (!m->group(1).empty() || (first < k && !currency_before));
      const bool currency = !lost_comma.empty() || !m->group(2).empty() || !m->group(3).empty() ||
                            currency_before || last > k;
      if (!signed_figure && !currency) continue;
      std::vector<BBox> parts;
      std::u32string read;
      for (std::size_t i = first; i <= last; ++i) {
        parts.push_back(points_of(*line[i], dpi));
        if (!read.empty()) read += U' ';
        read += text::to_u32(line[i]->text);
      }
      k = last;
      BBox reading = parts.front();
      for (const BBox& b : parts) reading = envelope(reading, b);
      if (mostly_on(reading, paint) || !in_painted_column(reading, paint)) continue;
      const std::u32string digits = fold_for_comparison(m ? m->group() : word).key;
      if (held(hits, page_number, reading, digits) || held(found, page_number, reading, digits)) {
        continue;
      }
      found.push_back(ocr_hit(page_number, read, FindingType::MONEY_AMOUNT,
                              "amount_in_painted_column", std::move(parts)));
    }
  }
  return found;
}

}  // namespace quorvel::residual_scan
