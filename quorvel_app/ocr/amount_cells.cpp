#include "ocr/amount_cells.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "base/text.h"
#include "ocr/iban_cells.h"
#include "ocr/rules_in_words.h"

namespace quorvel::amount_cells {
namespace {


// The fewest amounts read whole, their right edges lined up, that make a
// column.
constexpr std::size_t kColumnAmounts = 3;

// How far above the column's first amount or below its last a garbled cell
// may stand, in the column's cell height.
constexpr double kBeyondColumnHeights = 3.0;
// A word at least this many times the page's ordinary word height is
// printed large.
constexpr double kLargePrint = 1.5;

// A word no taller than this many of the column's cell height is a flat
// stroke, no glyph.
constexpr double kStrokeHeights = 0.25;

bool sign(char32_t c) { return c == U'-' || c == U'+' || c == U'\u2212'; }

std::u32string_view bare(std::u32string_view word) { return text::strip(word, kRuleMarks); }

std::u32string figures_of(std::u32string_view t) {
  std::u32string out;
  for (char32_t c : t) {
    if (text::is_ascii_digit(c)) out.push_back(c);
  }
  return out;
}

// Whether `inner` is `outer` with figures left out, the others in order.
bool figures_within(std::u32string_view inner, std::u32string_view outer) {
  std::size_t at = 0;
  for (char32_t c : outer) {
    if (at < inner.size() && inner[at] == c) ++at;
  }
  return at == inner.size();
}

double right_of(const OcrWord& w) { return w.left + w.width; }

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// A column of amounts read whole: the cells' indices and their extent.
struct Column {
  std::vector<std::size_t> cells;
  double left = 0;
  double right = 0;
  double top = 0;
  double bottom = 0;
  double height = 0;
};

std::vector<Column> columns_of(const std::vector<OcrWord>& words) {
  std::vector<std::size_t> amounts;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWord& w = words[i];
    if (w.width > 0 && w.height > 0 && whole_amount(text::to_u32(w.text))) amounts.push_back(i);
  }
  std::stable_sort(amounts.begin(), amounts.end(),
                   [&](std::size_t a, std::size_t b) { return words[a].top < words[b].top; });
  std::vector<std::vector<std::size_t>> groups;
  for (const std::size_t i : amounts) {
    const OcrWord& w = words[i];
    const auto joined = std::find_if(groups.begin(), groups.end(), [&](const auto& group) {
      const OcrWord& first = words[group.front()];
      return std::abs(right_of(first) - right_of(w)) <= 0.5 * std::max(first.height, w.height);
    });
    if (joined != groups.end()) {
      joined->push_back(i);
    } else {
      groups.push_back({i});
    }
  }
  std::vector<Column> out;
  for (const auto& group : groups) {
    if (group.size() < kColumnAmounts) continue;
    Column c;
    c.cells = group;
    std::vector<double> rights;
    std::vector<double> heights;
    c.left = words[group.front()].left;
    c.top = words[group.front()].top;
    c.bottom = words[group.front()].top + words[group.front()].height;
    for (const std::size_t i : group) {
      const OcrWord& w = words[i];
      rights.push_back(right_of(w));
      heights.push_back(w.height);
      c.left = std::min(c.left, w.left);
      c.top = std::min(c.top, w.top);
      c.bottom = std::max(c.bottom, w.top + w.height);
    }
    c.right = median(rights);
    c.height = median(heights);
    out.push_back(std::move(c));
  }
  return out;
}

// The words of `line` (indices in page order) that reach into `column`'s
// span, left to right.
std::vector<std::size_t> run_in(const std::vector<OcrWord>& words,
                                const std::vector<std::size_t>& line, const Column& column) {
  std::vector<std::size_t> run;
  for (const std::size_t i : line) {
    const OcrWord& w = words[i];
    if (!(w.width > 0) || !(w.height > 0)) continue;
    if (right_of(w) > column.left && w.left < column.right + column.height) run.push_back(i);
  }
  std::stable_sort(run.begin(), run.end(),
                   [&](std::size_t a, std::size_t b) { return words[a].left < words[b].left; });
  if (run.empty()) return run;
  // The flat strokes right before the run (a box's rule read as letters,
  // "ρε" two pixels high) belong to its cell.
  std::vector<std::size_t> before;
  for (const std::size_t i : line) {
    const OcrWord& w = words[i];
    if (w.width > 0 && w.height > 0 && right_of(w) <= words[run.front()].left) before.push_back(i);
  }
  std::stable_sort(before.begin(), before.end(),
                   [&](std::size_t a, std::size_t b) { return words[a].left > words[b].left; });
  for (const std::size_t i : before) {
    if (words[i].height > kStrokeHeights * column.height) break;
    run.insert(run.begin(), i);
  }
  return run;
}

OcrWord union_of(const std::vector<OcrWord>& words, const std::vector<std::size_t>& run) {
  OcrWord out = words[run.front()];
  double right = right_of(out);
  double bottom = out.top + out.height;
  for (const std::size_t i : run) {
    const OcrWord& w = words[i];
    out.left = std::min(out.left, w.left);
    out.top = std::min(out.top, w.top);
    right = std::max(right, right_of(w));
    bottom = std::max(bottom, w.top + w.height);
  }
  out.width = right - out.left;
  out.height = bottom - out.top;
  out.glyphs.clear();
  return out;
}

// The words of `run` read as one: the word at `first` becomes `box` (their
// union, with the line and the edge of the run's first word) reading
// `value`, the others go to `dropped`.
void merge_run(std::vector<OcrWord>& words, const std::vector<std::size_t>& run,
               std::size_t first, const OcrWord& box, std::u32string_view value,
               std::set<std::size_t>& dropped) {
  words[first] = box;
  words[first].text = text::to_utf8(value);
  for (const std::size_t i : run) {
    if (i != first) dropped.insert(i);
  }
}

// `words` without the ones at `dropped`, in their order.
std::vector<OcrWord> without(std::vector<OcrWord> words, const std::set<std::size_t>& dropped) {
  if (dropped.empty()) return words;
  std::vector<OcrWord> out;
  out.reserve(words.size() - dropped.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!dropped.contains(i)) out.push_back(std::move(words[i]));
  }
  return out;
}

// The right edges of the "€" signs that close the amounts of `words`: an
// amount with cents with the sign glued to it, or followed on its line by a
// word that is the sign; each with its word's height and top.
struct SignEdge {
  double right;
  double top;
  double height;
};

std::vector<SignEdge> sign_edges_of(const std::vector<OcrWord>& words) {
  std::vector<SignEdge> out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWord& w = words[i];
    if (!(w.width > 0) || !(w.height > 0)) continue;
    const std::u32string t = text::to_u32(w.text);
    if (!t.empty() && t.back() == U'\u20ac' && whole_amount(std::u32string_view(t).substr(0, t.size() - 1))) {
      out.push_back({right_of(w), w.top, w.height});
      continue;
    }
    if (!whole_amount(t) || i + 1 == words.size()) continue;
    const OcrWord& next = words[i + 1];
    if (next.line_key == w.line_key && next.text == "\u20ac" && next.width > 0) {
      out.push_back({right_of(next), w.top, w.height});
    }
  }
  return out;
}

}  // namespace

std::optional<std::u32string> figures_before_euro_letters(std::u32string_view word) {
  const std::size_t letters = word.find_first_not_of(U"0123456789");
  if (letters == std::u32string_view::npos || letters < 3) return std::nullopt;
  const std::u32string_view sign_letters = word.substr(letters);
  const bool euro = sign_letters == U"e" || sign_letters == U"\u03b5" || sign_letters == U"\u03b5\u03b9" ||
                    sign_letters == U"\u03b5|";
  if (!euro) return std::nullopt;
  return std::u32string(word.substr(0, letters));
}

bool whole_amount(std::u32string_view word) {
  std::u32string_view t = bare(word);
  if (!t.empty() && sign(t.front())) t.remove_prefix(1);
  const std::size_t comma = t.find(U',');
  if (comma == std::u32string_view::npos || comma == 0 || t.size() != comma + 3) return false;
  if (!text::is_ascii_digit(t[comma + 1]) || !text::is_ascii_digit(t[comma + 2])) return false;
  const std::u32string_view units = t.substr(0, comma);
  if (std::all_of(units.begin(), units.end(), text::is_ascii_digit)) return true;
  // Thousands grouped by full stops: one to three figures, then groups of three.
  const std::size_t first_stop = units.find(U'.');
  if (first_stop == 0 || first_stop > 3) return false;
  for (std::size_t k = 0; k < units.size(); ++k) {
    const bool stop_here = k >= first_stop && (k - first_stop) % 4 == 0;
    if (stop_here ? units[k] != U'.' : !text::is_ascii_digit(units[k])) return false;
  }
  return (units.size() - first_stop) % 4 == 0;
}

bool garbled_amount_run(const std::vector<std::u32string>& texts) {
  std::size_t figures = 0;
  bool foreign = false;
  for (const std::u32string& t : texts) {
    if (whole_amount(t)) return false;
    for (char32_t c : t) {
      if (text::is_ascii_digit(c)) {
        ++figures;
      } else if (c != U'.' && c != U',' && c != U'\u20ac' && !sign(c)) {
        foreign = true;
      }
    }
  }
  return figures >= 3 && foreign;
}

std::optional<std::u32string> amount_of_readings(std::u32string_view page,
                                                 const std::vector<std::vector<std::u32string>>& crops) {
  const std::u32string read_figures = figures_of(page);
  // The amounts read, without their sign; and whether every reading of
  // each carried one.
  std::map<std::u32string, bool> read;
  for (const std::vector<std::u32string>& crop : crops) {
    for (const std::u32string& w : crop) {
      std::u32string_view t = bare(w);
      // A speck before the figures or their sign reads as a mark ("~3.286,55").
      while (!t.empty() && !text::is_ascii_digit(t.front()) && !sign(t.front()) && !text::is_alnum(t.front())) {
        t.remove_prefix(1);
      }
      if (!whole_amount(t) || !figures_within(read_figures, figures_of(t))) continue;
      const bool signed_amount = sign(t.front());
      if (signed_amount) t.remove_prefix(1);
      const auto [at, added] = read.try_emplace(std::u32string(t), signed_amount);
      if (!added) at->second = at->second && signed_amount;
    }
  }
  if (read.size() != 1) return std::nullopt;
  const auto& [amount, signed_amount] = *read.begin();
  return signed_amount ? U"-" + amount : amount;
}

std::vector<OcrWord> reread_amount_cells(const Image& image, std::vector<OcrWord> words,
                                         const CropReader& read) {
  const std::vector<Column> columns = columns_of(words);
  if (columns.empty()) return words;
  // The words of each line, in page order, the lines in the order they open.
  std::vector<std::vector<std::size_t>> lines;
  std::map<LineKey, std::size_t> line_of;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto [at, added] = line_of.try_emplace(words[i].line_key, lines.size());
    if (added) lines.emplace_back();
    lines[at->second].push_back(i);
  }
  std::map<std::size_t, std::vector<std::size_t>> runs;  // by their first word's index
  for (const Column& column : columns) {
    const std::set<std::size_t> cells(column.cells.begin(), column.cells.end());
    for (const std::vector<std::size_t>& line : lines) {
      const std::vector<std::size_t> run = run_in(words, line, column);
      if (run.empty()) continue;
      if (std::any_of(run.begin(), run.end(), [&](std::size_t i) { return cells.contains(i); })) {
        continue;
      }
      const OcrWord& last = words[run.back()];
      if (std::abs(right_of(last) - column.right) > column.height) continue;
      const OcrWord box = union_of(words, run);
      if (box.top + box.height < column.top - kBeyondColumnHeights * column.height ||
          box.top > column.bottom + kBeyondColumnHeights * column.height) {
        continue;
      }
      std::vector<std::u32string> texts;
      for (const std::size_t i : run) texts.push_back(text::to_u32(words[i].text));
      if (!garbled_amount_run(texts)) continue;
      runs.try_emplace(*std::min_element(run.begin(), run.end()), run);
    }
  }
  std::set<std::size_t> dropped;
  std::size_t reread = 0;
  for (const auto& [first, run] : runs) {
    if (reread++ == MOST_AMOUNT_CELL_REREADS) break;
    std::u32string page;
    std::vector<std::size_t> figured;
    for (const std::size_t i : run) {
      const std::u32string t = text::to_u32(words[i].text);
      page += t;
      if (std::any_of(t.begin(), t.end(), text::is_ascii_digit)) figured.push_back(i);
    }
    const OcrWord box = union_of(words, run);
    // Read across the run, over the rows of its words that hold figures:
    // the strokes of the box's rules above and below them are read into
    // the other words.
    OcrWord crop = box;
    if (!figured.empty()) {
      const OcrWord rows = union_of(words, figured);
      crop.top = rows.top;
      crop.height = rows.height;
    }
    const auto value = amount_of_readings(page, crop_texts(image, crop, read));
    if (!value) continue;
    merge_run(words, run, first, box, *value, dropped);
  }
  return without(std::move(words), dropped);
}

namespace {

// The blank between a row's label and its cell, in the line's heights.
constexpr double kLabelGapHeights = 2.0;

// The fewest letters of a row's label.
constexpr std::size_t kLabelLetters = 3;

// The fewest sound rows that make a table of a garbled row.
constexpr std::size_t kSoundRows = 2;

// How much longer than the shortest a table's step from row to row may be,
// and the longest step, in the cells' heights.
constexpr double kStepShare = 1.5;
constexpr double kMostStepHeights = 4.0;

constexpr char32_t kEuro = U'\u20ac';

std::u32string_view without_glued_euro(std::u32string_view t) {
  if (t.size() > 1 && t.back() == kEuro) t.remove_suffix(1);
  return t;
}

// The length of the longest common subsequence of `a` and `b`.
std::size_t common_figures(std::u32string_view a, std::u32string_view b) {
  std::vector<std::size_t> row(b.size() + 1, 0);
  for (const char32_t c : a) {
    std::size_t diagonal = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      const std::size_t up = row[j + 1];
      row[j + 1] = c == b[j] ? diagonal + 1 : std::max(row[j + 1], row[j]);
      diagonal = up;
    }
  }
  return row[b.size()];
}

std::vector<std::u32string> texts_of(const std::vector<OcrWord>& words,
                                     const std::vector<std::size_t>& indices) {
  std::vector<std::u32string> out;
  for (const std::size_t i : indices) out.push_back(text::to_u32(words[i].text));
  return out;
}

// An amount with cents, a euro sign after it as a word of its own or
// glued to it allowed.
bool sound_cell(std::vector<std::u32string> texts) {
  if (texts.size() == 2 && texts.back() == std::u32string(1, kEuro)) texts.pop_back();
  return texts.size() == 1 && whole_amount(without_glued_euro(texts.front()));
}

std::size_t figure_count(const std::vector<std::u32string>& texts) {
  std::size_t n = 0;
  for (const std::u32string& t : texts) n += figures_of(t).size();
  return n;
}

// A row of the page and where it stands.
struct Row {
  LabelRow parts;
  double label_left = 0;
  double cell_right = 0;
  double cell_top = 0;
  double height = 0;
  bool sound = false;
  bool garbled = false;
};

}  // namespace

std::optional<LabelRow> label_row(const std::vector<OcrWord>& words,
                                  const std::vector<std::size_t>& line) {
  std::vector<std::size_t> kept;
  std::vector<double> heights;
  for (const std::size_t i : line) {
    if (words[i].width > 0 && words[i].height > 0) {
      kept.push_back(i);
      heights.push_back(words[i].height);
    }
  }
  if (kept.size() < 2) return std::nullopt;
  const double height = median(heights);
  std::erase_if(kept, [&](std::size_t i) { return words[i].height <= kStrokeHeights * height; });
  std::stable_sort(kept.begin(), kept.end(),
                   [&](std::size_t a, std::size_t b) { return words[a].left < words[b].left; });
  std::size_t cut = 0;
  double widest = 0;
  for (std::size_t k = 1; k < kept.size(); ++k) {
    const double gap = words[kept[k]].left - right_of(words[kept[k - 1]]);
    if (gap > widest) {
      widest = gap;
      cut = k;
    }
  }
  if (cut == 0 || widest < kLabelGapHeights * height) return std::nullopt;
  LabelRow row;
  row.label.assign(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(cut));
  row.cell.assign(kept.begin() + static_cast<std::ptrdiff_t>(cut), kept.end());
  std::size_t letters = 0;
  for (const std::u32string& t : texts_of(words, row.label)) {
    letters += static_cast<std::size_t>(
        std::count_if(t.begin(), t.end(), [](char32_t c) { return text::is_alpha(c); }));
  }
  if (letters < kLabelLetters) return std::nullopt;
  return row;
}

std::optional<std::u32string> row_amount_of_readings(
    std::u32string_view page, const std::vector<std::vector<std::u32string>>& crops) {
  std::optional<std::u32string> agreed;
  for (const std::vector<std::u32string>& crop : crops) {
    std::vector<std::u32string> amounts;
    for (const std::u32string& w : crop) {
      std::u32string_view t = bare(w);
      while (!t.empty() && !text::is_ascii_digit(t.front()) && !sign(t.front()) &&
             !text::is_alnum(t.front())) {
        t.remove_prefix(1);
      }
      t = without_glued_euro(t);
      if (whole_amount(t)) amounts.emplace_back(t);
    }
    if (amounts.size() != 1 || (agreed && *agreed != amounts.front())) return std::nullopt;
    agreed = amounts.front();
  }
  if (!agreed) return std::nullopt;
  const std::u32string page_figures = figures_of(page);
  const std::u32string amount_figures = figures_of(*agreed);
  if (page_figures.size() > amount_figures.size() + 1 ||
      common_figures(page_figures, amount_figures) + 1 < amount_figures.size()) {
    return std::nullopt;
  }
  return agreed;
}

std::vector<OcrWord> reread_label_row_amounts(const Image& image, std::vector<OcrWord> words,
                                              const CropReader& read) {
  std::vector<std::vector<std::size_t>> lines;
  std::map<LineKey, std::size_t> line_of;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto [at, added] = line_of.try_emplace(words[i].line_key, lines.size());
    if (added) lines.emplace_back();
    lines[at->second].push_back(i);
  }
  std::vector<Row> rows;
  for (const std::vector<std::size_t>& line : lines) {
    std::optional<LabelRow> parts = label_row(words, line);
    if (!parts) continue;
    Row row;
    row.label_left = words[parts->label.front()].left;
    row.cell_right = right_of(words[parts->cell.back()]);
    row.cell_top = words[parts->cell.front()].top;
    for (const std::size_t i : parts->cell) {
      row.cell_top = std::min(row.cell_top, words[i].top);
      row.height = std::max(row.height, words[i].height);
    }
    const std::vector<std::u32string> cell = texts_of(words, parts->cell);
    row.sound = sound_cell(cell);
    // A cell that holds an amount read whole among other words is left
    // alone: its amount is a word of its own already.
    row.garbled = !row.sound && figure_count(cell) >= 3 &&
                  std::none_of(cell.begin(), cell.end(), [](const std::u32string& t) {
                    return whole_amount(without_glued_euro(t));
                  });
    row.parts = std::move(*parts);
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.cell_top < b.cell_top; });
  // Whether the rows around garbled row `g` that line up with it make a
  // table with two sound rows.
  const auto in_table = [&](std::size_t g) {
    const Row& row = rows[g];
    std::vector<std::size_t> aligned;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const double h = std::max(row.height, rows[k].height);
      if (std::abs(rows[k].label_left - row.label_left) <= h &&
          std::abs(rows[k].cell_right - row.cell_right) <= h) {
        aligned.push_back(k);
      }
    }
    const std::size_t at =
        static_cast<std::size_t>(std::find(aligned.begin(), aligned.end(), g) - aligned.begin());
    const auto step = [&](std::size_t k) {  // from aligned[k - 1] to aligned[k]
      return rows[aligned[k]].cell_top - rows[aligned[k - 1]].cell_top;
    };
    const auto near = [&](std::size_t k) {
      return step(k) <=
             kMostStepHeights * std::max(rows[aligned[k]].height, rows[aligned[k - 1]].height);
    };
    std::size_t first = at;
    while (first > 0 && near(first)) --first;
    std::size_t last = at;
    while (last + 1 < aligned.size() && near(last + 1)) ++last;
    if (last == first) return false;
    double shortest = step(first + 1);
    double longest = shortest;
    std::size_t sound = 0;
    for (std::size_t k = first; k <= last; ++k) {
      if (k > first) {
        shortest = std::min(shortest, step(k));
        longest = std::max(longest, step(k));
      }
      sound += rows[aligned[k]].sound;
    }
    return sound >= kSoundRows && shortest > 0 && longest <= kStepShare * shortest;
  };
  std::set<std::size_t> dropped;
  std::vector<const Row*> garbled;
  for (std::size_t g = 0; g < rows.size(); ++g) {
    if (rows[g].garbled && in_table(g)) garbled.push_back(&rows[g]);
  }
  std::stable_sort(garbled.begin(), garbled.end(), [](const Row* a, const Row* b) {
    return *std::min_element(a->parts.cell.begin(), a->parts.cell.end()) <
           *std::min_element(b->parts.cell.begin(), b->parts.cell.end());
  });
  if (garbled.size() > MOST_AMOUNT_CELL_REREADS) garbled.resize(MOST_AMOUNT_CELL_REREADS);
  for (const Row* row : garbled) {
    const std::vector<std::size_t>& cell = row->parts.cell;
    std::u32string page;
    for (const std::u32string& t : texts_of(words, cell)) page += t;
    const OcrWord box = union_of(words, cell);
    const auto value = row_amount_of_readings(page, crop_texts(image, box, read));
    if (!value) continue;
    merge_run(words, cell, *std::min_element(cell.begin(), cell.end()), box, *value, dropped);
  }
  return without(std::move(words), dropped);
}

std::vector<OcrWord> reread_lost_comma_cells(const Image& image, std::vector<OcrWord> words,
                                             const CropReader& read) {
  std::vector<SignEdge> signs = sign_edges_of(words);
  // The signs grouped by their right edges: each group a column.
  std::stable_sort(signs.begin(), signs.end(),
                   [](const SignEdge& a, const SignEdge& b) { return a.top < b.top; });
  std::vector<std::vector<SignEdge>> columns;
  for (const SignEdge& s : signs) {
    const auto joined = std::find_if(columns.begin(), columns.end(), [&](const auto& column) {
      return std::abs(column.front().right - s.right) <= 0.5 * std::max(column.front().height, s.height);
    });
    if (joined != columns.end()) {
      joined->push_back(s);
    } else {
      columns.push_back({s});
    }
  }
  std::erase_if(columns, [](const auto& column) { return column.size() < kColumnAmounts; });
  if (words.empty()) return words;
  const double ordinary = ordinary_height(words);
  std::size_t reread = 0;
  for (OcrWord& word : words) {
    if (reread == MOST_AMOUNT_CELL_REREADS) break;
    if (!(word.width > 0) || !(word.height > 0)) continue;
    const std::u32string t = text::to_u32(word.text);
    const auto figures = figures_before_euro_letters(t);
    if (!figures) continue;
    const bool in_column = std::any_of(columns.begin(), columns.end(), [&](const auto& column) {
      std::vector<double> rights;
      std::vector<double> heights;
      double top = column.front().top;
      double bottom = column.front().top + column.front().height;
      for (const SignEdge& s : column) {
        rights.push_back(s.right);
        heights.push_back(s.height);
        top = std::min(top, s.top);
        bottom = std::max(bottom, s.top + s.height);
      }
      const double height = median(heights);
      return std::abs(right_of(word) - median(rights)) <= height &&
             word.top + word.height >= top - kBeyondColumnHeights * height &&
             word.top <= bottom + kBeyondColumnHeights * height;
    });
    // A sum printed large on its own (a bill's amount due in its head box)
    // stands in no column.
    const bool large = word.height >= kLargePrint * ordinary;
    if (!in_column && !large) continue;
    ++reread;
    const auto value = amount_of_readings(*figures, crop_texts(image, word, read));
    if (!value || figures_of(*value) != *figures) continue;
    word.text = text::to_utf8(*value + t.substr(figures->size()));
    word.glyphs.clear();
  }
  return words;
}

}  // namespace quorvel::amount_cells
