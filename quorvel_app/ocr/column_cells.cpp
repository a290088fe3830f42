#include "ocr/column_cells.h"

#include <algorithm>
#include <set>

#include "base/text.h"
#include "detectors/afm_validation.h"
#include "ocr/iban_cells.h"
#include "ocr/identifier_cells.h"
#include "ocr/rules_in_words.h"

namespace quorvel::column_cells {
namespace {


// The fewest values read whole, one under another, that make a column.
constexpr std::size_t kColumnValues = 3;

// The widest gap between two cells of one column, in the upper one's height.
constexpr double kColumnGapHeights = 3.0;

std::size_t figures_in(std::u32string_view t) {
  return text::count_ascii_digits(t);
}

std::u32string_view bare(std::u32string_view word) {
  return text::strip(text::strip(word), kRuleMarks);
}

bool all_digits(std::u32string_view t) {
  return !t.empty() && figures_in(t) == t.size();
}

// The number that `t` reads, when it is one or two figures.
std::optional<int> small_number(std::u32string_view t) {
  if (t.empty() || t.size() > 2 || !all_digits(t)) return std::nullopt;
  int n = 0;
  for (const char32_t c : t) n = 10 * n + static_cast<int>(c - U'0');
  return n;
}

// A day, a month and a year of 1900-2099 in figures, one separator (a
// slash, full stop or hyphen) after the day and the same after the month.
bool date_in_figures(std::u32string_view t) {
  const std::size_t first = t.find_first_of(U"/.-");
  if (first == std::u32string_view::npos) return false;
  const char32_t separator = t[first];
  const std::size_t second = t.find(separator, first + 1);
  if (second == std::u32string_view::npos) return false;
  const auto day = small_number(t.substr(0, first));
  const auto month = small_number(t.substr(first + 1, second - first - 1));
  const std::u32string_view year = t.substr(second + 1);
  if (!day || !month || year.size() != 4 || !all_digits(year)) return false;
  if (year.substr(0, 2) != U"19" && year.substr(0, 2) != U"20") return false;
  return *day >= 1 && *day <= 31 && *month >= 1 && *month <= 12;
}

std::size_t length_of(FindingType kind) { return kind == FindingType::AFM ? 9 : 11; }

bool under_one_another(const OcrWord& a, const OcrWord& b) {
  const double across = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
  return 2 * across > std::min(a.width, b.width);
}

// A cell of a column of one kind: read whole, or garbled.
struct Cell {
  std::size_t index;
  bool whole;
};

// A garbled cell to read again: its word, the column's kind and the middle
// height of the column's cells read whole.
struct ToRead {
  std::size_t index;
  FindingType kind;
  double cell_height;
  bool operator<(const ToRead& o) const { return index < o.index; }
};

// A word taller than this many of its column's cells read whole holds more
// than its cell (a rule under it, a speck over it).
constexpr double kTallCellHeights = 1.3;

// The boxes a garbled cell is read on: its word's, and where the word is
// taller than kTallCellHeights of its column's cells, one of the cells'
// height at its top and one at its bottom too.
std::vector<OcrWord> cell_boxes(const OcrWord& word, double cell_height) {
  std::vector<OcrWord> boxes{word};
  if (word.height > kTallCellHeights * cell_height) {
    OcrWord top = word;
    top.height = cell_height;
    OcrWord bottom = top;
    bottom.top = word.top + word.height - cell_height;
    boxes.push_back(top);
    boxes.push_back(bottom);
  }
  return boxes;
}

// How many times a crop is enlarged for its second reading.
constexpr int kEnlargedScale = 2;

// The length of a date in figures written in full ("01/12/2025").
constexpr std::size_t kFullDateLength = 10;

// How far above a value its label may end, in the value's height.
constexpr double kLabelGapHeights = 2.0;

// The folded words of two letters at least of the label above `word`: the
// words of letters over its span whose bottoms lie at most
// kLabelGapHeights of its height above its top.
std::set<std::u32string> label_words_over(const std::vector<OcrWord>& words, const OcrWord& word,
                                          double* label_left = nullptr) {
  std::set<std::u32string> out;
  for (const OcrWord& w : words) {
    if (!(w.width > 0) || !(w.height > 0)) continue;
    const double bottom = w.top + w.height;
    if (bottom > word.top + 0.3 * word.height || word.top - bottom > kLabelGapHeights * word.height) {
      continue;
    }
    if (w.left + w.width <= word.left || word.left + word.width <= w.left) continue;
    const std::u32string t = text::to_u32(w.text);
    if (std::any_of(t.begin(), t.end(), text::is_ascii_digit)) continue;
    std::u32string folded;
    for (const char32_t c : text::nfd(text::casefold(t))) {
      if (text::is_alpha(c)) folded.push_back(c);
    }
    if (folded.size() < 2) continue;
    out.insert(folded);
    if (label_left) *label_left = std::min(*label_left, w.left);
  }
  return out;
}

// Whether the figures of `inner` are those of `outer` with figures left out,
// the others in order.
bool figures_held(std::u32string_view inner, std::u32string_view outer) {
  std::u32string held;
  for (const char32_t c : inner) {
    if (text::is_ascii_digit(c)) held.push_back(c);
  }
  std::size_t at = 0;
  for (const char32_t c : outer) {
    if (at < held.size() && held[at] == c) ++at;
  }
  return at == held.size();
}

}  // namespace

bool cut_date(std::u32string_view word) {
  const std::u32string_view t = bare(word);
  if (t.empty() || date_in_figures(t) || figures_in(t) < 5) return false;
  const std::size_t first = t.find_first_of(U"/.-");
  if (first == std::u32string_view::npos || first == 0 || first > 2) return false;
  const std::size_t second = t.find(t[first], first + 1);
  if (second == std::u32string_view::npos) return false;
  const std::u32string_view month = t.substr(first + 1, second - first - 1);
  const std::u32string_view year = t.substr(second + 1);
  return all_digits(t.substr(0, first)) && all_digits(month) && month.size() <= 2 &&
         all_digits(year) && year.size() <= 4;
}

std::optional<FindingType> whole_value_kind(std::u32string_view word) {
  const std::u32string_view t = bare(word);
  if (date_in_figures(t)) return FindingType::DATE;
  if (!all_digits(t)) return std::nullopt;
  if (t.size() == 9 && valid_afm(t)) return FindingType::AFM;
  if (t.size() == 11 && valid_amka(t)) return FindingType::AMKA;
  return std::nullopt;
}

bool garbled_cell(std::u32string_view word, FindingType kind) {
  const std::u32string_view t = bare(word);
  if (t.empty() || whole_value_kind(t)) return false;
  if (std::any_of(t.begin(), t.end(), [](char32_t c) { return text::is_space(c); })) return false;
  const std::size_t figures = figures_in(t);
  if (figures < 3) return false;
  if (kind == FindingType::DATE) {
    return t.size() >= 7 && t.size() <= 10 &&
           (t.find(U'/') != std::u32string_view::npos || 2 * figures > t.size());
  }
  if (kind != FindingType::AFM && kind != FindingType::AMKA) return false;
  const std::size_t length = length_of(kind);
  return t.size() + 3 >= length && t.size() <= length + 2;
}

std::optional<std::u32string> value_of_readings(std::u32string_view page,
                                                const std::vector<std::vector<std::u32string>>& crops,
                                                FindingType kind) {
  if (kind == FindingType::AFM || kind == FindingType::AMKA) {
    return identifier_of_readings(page, crops, kind);
  }
  if (kind != FindingType::DATE) return std::nullopt;
  std::set<std::u32string> read;
  for (const std::vector<std::u32string>& crop : crops) {
    for (const std::u32string& w : crop) {
      const std::u32string_view t = bare(w);
      if (date_in_figures(t)) read.emplace(t);
    }
  }
  if (read.size() != 1) return std::nullopt;
  return *read.begin();
}

std::vector<OcrWord> reread_column_cells(const Image& image, std::vector<OcrWord> words,
                                         const CropReader& read) {
  // The words in the order of their tops, the page's order kept among equals.
  std::vector<std::size_t> order(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return words[a].top < words[b].top; });
  std::set<std::size_t> garbled_of_columns;
  std::vector<ToRead> to_read;
  for (const FindingType kind : {FindingType::DATE, FindingType::AFM, FindingType::AMKA}) {
    std::vector<std::vector<Cell>> columns;
    for (const std::size_t i : order) {
      const OcrWord& w = words[i];
      if (!(w.width > 0) || !(w.height > 0)) continue;
      const std::u32string t = text::to_u32(w.text);
      const bool whole = whole_value_kind(t) == kind;
      if (!whole && !garbled_cell(t, kind)) continue;
      const auto joined = std::find_if(columns.begin(), columns.end(), [&](const auto& column) {
        const OcrWord& last = words[column.back().index];
        return under_one_another(last, w) && w.top >= last.top + last.height / 2 &&
               w.top - (last.top + last.height) <= kColumnGapHeights * last.height;
      });
      if (joined != columns.end()) {
        joined->push_back({i, whole});
      } else {
        columns.push_back({{i, whole}});
      }
    }
    for (const auto& column : columns) {
      const auto read_whole = std::count_if(column.begin(), column.end(),
                                            [](const Cell& c) { return c.whole; });
      if (static_cast<std::size_t>(read_whole) < kColumnValues) continue;
      std::vector<double> heights;
      for (const Cell& c : column) {
        if (c.whole) heights.push_back(words[c.index].height);
      }
      std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
      const double cell_height = heights[heights.size() / 2];
      for (const Cell& c : column) {
        if (!c.whole && garbled_of_columns.insert(c.index).second) {
          to_read.push_back({c.index, kind, cell_height});
        }
      }
    }
  }
  std::sort(to_read.begin(), to_read.end());
  if (to_read.size() > MOST_COLUMN_CELL_REREADS) to_read.resize(MOST_COLUMN_CELL_REREADS);
  for (const ToRead& cell : to_read) {
    OcrWord& word = words[cell.index];
    const std::u32string page = text::to_u32(word.text);
    std::vector<std::vector<std::u32string>> crops;
    for (const OcrWord& box : cell_boxes(word, cell.cell_height)) {
      for (std::vector<std::u32string>& reading : crop_texts(image, box, read)) {
        crops.push_back(std::move(reading));
      }
    }
    if (const auto value = value_of_readings(page, crops, cell.kind)) {
      word.text = text::to_utf8(*value);
      word.glyphs.clear();
    }
  }
  return words;
}

std::vector<OcrWord> reread_cut_dates_under_labels(const Image& image, std::vector<OcrWord> words,
                                                   const CropReader& read) {
  // The words of the labels over the dates read whole.
  std::set<std::u32string> date_labels;
  std::vector<std::size_t> cut;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWord& w = words[i];
    if (!(w.width > 0) || !(w.height > 0)) continue;
    const std::u32string t = text::to_u32(w.text);
    if (date_in_figures(bare(t))) {
      date_labels.merge(label_words_over(words, w));
    } else if (cut_date(t)) {
      cut.push_back(i);
    }
  }
  if (date_labels.empty()) return words;
  std::size_t reread = 0;
  for (const std::size_t i : cut) {
    if (reread == MOST_COLUMN_CELL_REREADS) break;
    OcrWord& word = words[i];
    double label_left = word.left;
    const std::set<std::u32string> label = label_words_over(words, word, &label_left);
    if (std::none_of(label.begin(), label.end(), [&](const auto& l) { return date_labels.contains(l); })) {
      continue;
    }
    ++reread;
    const std::u32string page = text::to_u32(word.text);
    const double per_character = word.width / static_cast<double>(page.size());
    const double lost = per_character * static_cast<double>(kFullDateLength - std::min(kFullDateLength - 1, page.size()));
    OcrWord box = word;
    box.left = std::min(word.left - lost, label_left);
    box.width = word.left + word.width + lost - box.left;
    // The crop's words at the scale of the page, whose boxes hold the
    // figures the page's reading lost, then enlarged.
    const std::vector<OcrWord> as_is = crop_words(image, box, 1, read);
    std::vector<std::vector<std::u32string>> readings(1);
    for (const OcrWord& w : as_is) readings.front().push_back(text::to_u32(w.text));
    readings.emplace_back();
    for (const OcrWord& w : crop_words(image, box, kEnlargedScale, read)) {
      readings.back().push_back(text::to_u32(w.text));
    }
    const auto value = value_of_readings(page, readings, FindingType::DATE);
    if (!value || !figures_held(bare(page), *value)) continue;
    // The word's box takes in the crop's word that reads the date, or the
    // whole crop where only the enlarged reading did.
    const auto read_whole = std::find_if(as_is.begin(), as_is.end(), [&](const OcrWord& w) {
      return bare(text::to_u32(w.text)) == *value;
    });
    const OcrWord& reach = read_whole != as_is.end() ? *read_whole : box;
    const double right = std::max(word.left + word.width, reach.left + reach.width);
    word.left = std::min(word.left, reach.left);
    word.width = right - word.left;
    word.text = text::to_utf8(*value);
    word.glyphs.clear();
  }
  return words;
}

}  // namespace quorvel::column_cells
