#include "analysis/money_cell_reread.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <span>
#include <utility>

#include "base/analysis_control.h"
#include "base/regex.h"
#include "base/text.h"
#include "money/money_core.h"
#include "ocr/rules_in_words.h"

namespace quorvel::money_cell_reread {

namespace sr = structured_ocr_recovery;

namespace {

// Figures printed as an amount: a sign at most, figures grouped by
// thousands' dots (or not grouped), a decimal comma and two decimals.
const Regex& printed_amount() {
  static const Regex re(
      U"[-+\u2212\u2013]?[ ]?(?:[0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]{1,7}),[0-9]{2}");
  return re;
}

// What OCR reads of a table's rules beside a cell (kRuleMarks), and the
// punctuation a blurred rule or sign leaves after it.
constexpr std::u32string_view kTrailingMarks = U"|[]!:;'\u2019";

// How far right of a column's edge, in row heights, a cell's words may
// take its crop: the width of a currency sign after the figures.
constexpr double kSignReach = 1.5;

// The least confidence at which one view's reading of a cell's figures
// stands alone.
constexpr double kSureConfidence = 85;
// A view that reads other figures below this confidence does not stand
// against a sure one: a blurred scan's grey views may take a figure for its
// look-alike ("-193,62" at 59 beside "-193,82" at 90).
constexpr double kDissentConfidence = 80;

// The margin, in row heights, that a second reading of a cell adds above
// and below its first crop.
constexpr double kMarginShare = 0.2;

bool is_currency(char32_t c) { return c == U'\u20ac'; }

double centre_y(const CellBox& b) { return (b[1] + b[3]) / 2; }

CellBox envelope(const std::vector<CellBox>& boxes) {
  CellBox out = boxes.front();
  for (const CellBox& b : boxes) {
    out = {std::min(out[0], b[0]), std::min(out[1], b[1]), std::max(out[2], b[2]),
           std::max(out[3], b[3])};
  }
  return out;
}

// A part of a crop reading as a word of the page: its rule marks, and a
// closing bracket that opens nowhere, cut from its ends.
std::u32string cleaned_part(std::u32string_view text) {
  std::u32string_view t = text::strip(text, kTrailingMarks);
  if (t.find(U'(') == std::u32string_view::npos) t = text::strip(t, U")|[]!:;'\u2019");
  return std::u32string(t);
}

// The parts of a crop's reading as words of the page on the line `key`,
// each cleaned (cleaned_part) and with its own box; parts that clean to
// nothing are left out.
std::vector<OcrWord> words_of_parts(std::span<const sr::CellWordPart> parts, const LineKey& key) {
  std::vector<OcrWord> out;
  for (const sr::CellWordPart& part : parts) {
    const std::u32string text = cleaned_part(text::to_u32(part.text));
    if (text.empty()) continue;
    OcrWord w;
    w.text = text::to_utf8(text);
    w.left = part.box[0];
    w.top = part.box[1];
    w.width = part.box[2] - part.box[0];
    w.height = part.box[3] - part.box[1];
    w.line_key = key;
    out.push_back(std::move(w));
  }
  return out;
}

// One view's reading of a cell crop.
struct ViewReading {
  std::vector<sr::CellWordPart> parts;
  std::u32string figures;
  double confidence = 0;  // the least confidence of the words that hold figures
};

std::optional<ViewReading> view_reading(const sr::WordTable& table, const std::array<int, 4>& cell,
                                        int scale) {
  // enlarge() frames a view in 8 pixels before it scales it.
  constexpr double kFrame = 8;
  const auto [left, top, right, bottom] = cell;
  const double s = scale;
  ViewReading out;
  std::u32string spelling;
  double least = std::numeric_limits<double>::infinity();
  for (const sr::WordTableRow& row : table) {
    const std::u32string t(text::strip(text::to_u32(row.text)));
    if (t.empty()) continue;
    const CellBox box{left + row.left / s - kFrame, top + row.top / s - kFrame,
                      left + (row.left + row.width) / s - kFrame,
                      top + (row.top + row.height) / s - kFrame};
    if (!(left <= box[0] && box[0] < box[2] && box[2] <= right && top <= box[1] &&
          box[1] < box[3] && box[3] <= bottom)) {
      return std::nullopt;
    }
    if (!spelling.empty()) spelling += U' ';
    spelling += t;
    if (std::any_of(t.begin(), t.end(), [](char32_t c) { return text::is_digit(c); })) {
      least = std::min(least, row.conf);
    }
    out.parts.push_back(sr::CellWordPart{text::to_utf8(t), box, row.conf});
  }
  const std::optional<std::u32string> figures = amount_figures(spelling);
  if (!figures || !std::isfinite(least)) return std::nullopt;
  out.figures = *figures;
  out.confidence = least;
  return out;
}

// How far in from the ink's and the paper's level a steepened view's
// contrast runs, as a share of the span between them.
constexpr double kSteepShare = 0.2;

// `grey` with the middle of the span between its darkest level and its
// median level (the paper) stretched over the whole range: the levels up
// to kSteepShare of the span above the darkest become black, those from
// kSteepShare below the median white. Unchanged when the span is empty.
Image steepened(Image grey) {
  std::array<int, 256> counts{};
  int darkest = 255;
  for (int y = 0; y < grey.height(); ++y) {
    const std::uint8_t* row = grey.row(y);
    for (int x = 0; x < grey.width(); ++x) {
      ++counts[row[x]];
      darkest = std::min<int>(darkest, row[x]);
    }
  }
  const long long half = (static_cast<long long>(grey.width()) * grey.height() + 1) / 2;
  long long seen = 0;
  int paper = 255;
  for (int v = 0; v < 256; ++v) {
    seen += counts[static_cast<std::size_t>(v)];
    if (seen >= half) {
      paper = v;
      break;
    }
  }
  const double span = paper - darkest;
  const double lo = darkest + kSteepShare * span;
  const double hi = paper - kSteepShare * span;
  if (!(hi > lo)) return grey;
  for (int y = 0; y < grey.height(); ++y) {
    std::uint8_t* row = grey.row(y);
    for (int x = 0; x < grey.width(); ++x) {
      const double level = (row[x] - lo) * 255.0 / (hi - lo);
      row[x] = static_cast<std::uint8_t>(std::clamp(level, 0.0, 255.0));
    }
  }
  return grey;
}

// A replacement of page words by the words of a crop reading.
struct Replacement {
  std::vector<std::size_t> old_positions;
  std::vector<OcrWord> new_words;
};

// The line on which the re-read words of `cell` go: the line of one of its
// words that holds a word outside the cell at the cell's height, else the
// line of the nearest word outside it at that height, else its first word's.
LineKey row_line(const std::vector<OcrWord>& words, const PageCell& cell, double height) {
  const double cy = centre_y(cell.box);
  const auto outside = [&](std::size_t j) {
    return std::find(cell.words.begin(), cell.words.end(), j) == cell.words.end() &&
           !words[j].recovery && std::abs(centre_y(sr::word_box(words[j])) - cy) < 0.5 * height;
  };
  for (std::size_t i : cell.words) {
    for (std::size_t j = 0; j < words.size(); ++j) {
      if (outside(j) && words[j].line_key == words[i].line_key) return words[i].line_key;
    }
  }
  std::optional<std::size_t> nearest;
  for (std::size_t j = 0; j < words.size(); ++j) {
    if (!outside(j)) continue;
    const double d = std::abs(centre_y(sr::word_box(words[j])) - cy);
    if (!nearest || d < std::abs(centre_y(sr::word_box(words[*nearest])) - cy)) nearest = j;
  }
  return nearest ? words[*nearest].line_key : words[cell.words.front()].line_key;
}

// The word right after the figures of `cell` that is a currency sign alone
// on a line of its own (or of specks) at the cell's height, a sign's reach
// away at most, when the cell's words all stand on one line.
std::optional<std::size_t> lone_sign_beside(const std::vector<OcrWord>& words, const PageCell& cell,
                                            double height) {
  const LineKey& line = words[cell.words.front()].line_key;
  if (!std::all_of(cell.words.begin(), cell.words.end(),
                   [&](std::size_t i) { return words[i].line_key == line; })) {
    return std::nullopt;
  }
  std::u32string text;
  for (std::size_t i : cell.words) text += text::to_u32(words[i].text);
  if (text.find(U'\u20ac') != std::u32string::npos || !amount_figures(text)) return std::nullopt;
  const double cy = centre_y(cell.box);
  for (std::size_t j = 0; j < words.size(); ++j) {
    const OcrWord& w = words[j];
    if (w.recovery || w.line_key == line || text::to_u32(w.text) != U"\u20ac") continue;
    const CellBox b = sr::word_box(w);
    if (b[0] < cell.box[2] || b[0] - cell.box[2] > kSignReach * height) continue;
    if (std::abs(centre_y(b) - cy) > 0.5 * height) continue;
    // Its line holds nothing else but specks of a rule.
    const bool alone = std::none_of(words.begin(), words.end(), [&](const OcrWord& o) {
      return &o != &w && o.line_key == w.line_key && !o.recovery &&
             text::strip(text::to_u32(o.text), U"_-.|:;'`\u2014").size() > 0;
    });
    if (alone) return j;
  }
  return std::nullopt;
}

// Whether the ruled cell `cell`, whose words are `words`, shows a currency
// sign: in its words' text, or as a word of signs alone (rule marks beside
// them) right of its words inside the cell, where the column's edge left it
// out of the cell's words.
bool shows_currency(const std::vector<OcrWord>& page, const std::vector<std::size_t>& words,
                    const CellBox& cell) {
  double right = cell[0];
  for (std::size_t i : words) {
    const std::u32string t = text::to_u32(page[i].text);
    if (std::any_of(t.begin(), t.end(), is_currency)) return true;
    right = std::max(right, page[i].left + page[i].width);
  }
  return std::any_of(page.begin(), page.end(), [&](const OcrWord& w) {
    if (w.recovery) return false;
    const CellBox b = sr::word_box(w);
    const double cx = 0.5 * (b[0] + b[2]);
    if (!(right <= cx && cx <= cell[2]) || !(cell[1] < centre_y(b) && centre_y(b) < cell[3])) {
      return false;
    }
    const std::u32string t = text::to_u32(w.text);
    return std::any_of(t.begin(), t.end(), is_currency) &&
           std::all_of(t.begin(), t.end(), [](char32_t c) {
             return is_currency(c) || kRuleMarks.find(c) != std::u32string_view::npos;
           });
  });
}

// ---------------------------------------------------------------- ruled columns

// How much darker than the paper a pixel of a table's rule is at least: a
// grey rule blurred by a scan stays some 60 levels under the paper, noise a
// few.
constexpr int kRuleContrast = 24;

// How much taller than the column's figures a word of a ruled cell reads
// when it took in a rule or the next row's ink.
constexpr double kTallShare = 1.35;

// The share of a line of pixels that a rule darkens.
constexpr double kRuleShare = 0.9;

// The median level of a grey image.
int paper_level(const Image& grey) {
  std::array<long long, 256> counts{};
  for (int y = 0; y < grey.height(); ++y) {
    const std::uint8_t* row = grey.row(y);
    for (int x = 0; x < grey.width(); ++x) ++counts[row[x]];
  }
  const long long half = (static_cast<long long>(grey.width()) * grey.height() + 1) / 2;
  long long seen = 0;
  for (int v = 0; v < 256; ++v) {
    seen += counts[static_cast<std::size_t>(v)];
    if (seen >= half) return v;
  }
  return 255;
}

// Runs of consecutive true entries, as first and last index.
std::vector<std::pair<int, int>> runs_of(const std::vector<bool>& marked) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < static_cast<int>(marked.size()); ++i) {
    if (!marked[static_cast<std::size_t>(i)]) continue;
    if (!out.empty() && out.back().second == i - 1) {
      out.back().second = i;
    } else {
      out.emplace_back(i, i);
    }
  }
  return out;
}

// The rows of `grey` (between columns x0 and x1) that a horizontal rule
// darkens: nearly every pixel dark in the row or one beside it, which a
// rule turned a little on a scan still is while no line of glyphs is.
std::vector<bool> rule_rows(const Image& grey, int x0, int x1, int level) {
  std::vector<bool> out(static_cast<std::size_t>(grey.height()), false);
  if (x1 <= x0) return out;
  for (int y = 0; y < grey.height(); ++y) {
    int dark = 0;
    for (int x = x0; x < x1; ++x) {
      int v = grey.at(x, y);
      if (y > 0) v = std::min<int>(v, grey.at(x, y - 1));
      if (y + 1 < grey.height()) v = std::min<int>(v, grey.at(x, y + 1));
      dark += v < level;
    }
    out[static_cast<std::size_t>(y)] = dark >= kRuleShare * (x1 - x0);
  }
  return out;
}

// The columns of `grey` (between rows y0 and y1) that an upright rule
// darkens, measured as rule_rows measures rows.
std::vector<bool> rule_columns(const Image& grey, int y0, int y1, int level) {
  std::vector<bool> out(static_cast<std::size_t>(grey.width()), false);
  if (y1 <= y0) return out;
  for (int x = 0; x < grey.width(); ++x) {
    int dark = 0;
    for (int y = y0; y < y1; ++y) {
      int v = grey.at(x, y);
      if (x > 0) v = std::min<int>(v, grey.at(x - 1, y));
      if (x + 1 < grey.width()) v = std::min<int>(v, grey.at(x + 1, y));
      dark += v < level;
    }
    out[static_cast<std::size_t>(x)] = dark >= kRuleShare * (y1 - y0);
  }
  return out;
}

// `crop` with what is left of a table's rules in it painted over with the
// paper: each row and each column of pixels that is dark nearly all along.
// Glyphs never darken a whole row or column of a cell.
Image without_rule_lines(Image crop, int paper, int level) {
  const Image grey = crop.to_grey();
  const std::vector<bool> rows = rule_rows(grey, 0, grey.width(), level);
  const std::vector<bool> columns = rule_columns(grey, 0, grey.height(), level);
  const int channels = crop.channels();
  for (int y = 0; y < crop.height(); ++y) {
    for (int x = 0; x < crop.width(); ++x) {
      if (!rows[static_cast<std::size_t>(y)] && !columns[static_cast<std::size_t>(x)]) continue;
      for (int c = 0; c < channels; ++c) crop.at(x, y, c) = static_cast<std::uint8_t>(paper);
    }
  }
  return crop;
}

// The glyph ink in a cell crop without its rules: the pixels far darker
// than the paper, in the crop's pixels (right and bottom exclusive); none
// when fewer than a few.
std::optional<CellBox> glyph_reach(const Image& crop, int paper, double height) {
  const Image grey = crop.to_grey();
  const int level = paper / 2;
  std::size_t dark = 0;
  CellBox reach{1e9, 1e9, -1e9, -1e9};
  for (int y = 0; y < grey.height(); ++y) {
    const std::uint8_t* row = grey.row(y);
    for (int x = 0; x < grey.width(); ++x) {
      if (row[x] >= level) continue;
      ++dark;
      reach = {std::min<double>(reach[0], x), std::min<double>(reach[1], y),
               std::max<double>(reach[2], x + 1), std::max<double>(reach[3], y + 1)};
    }
  }
  if (static_cast<double>(dark) < std::max(6.0, 0.5 * height)) return std::nullopt;
  return reach;
}

// The replacement of `cell`'s words by the crop reading `amount` of `crop`:
// the crop's words on the row's line, reaching over the crop's glyph ink,
// and the cell's words that go marked in `taken` (a word already taken by
// another cell goes with that one).
std::optional<Replacement> crop_replacement(const Image& image, const std::vector<OcrWord>& page,
                                            const PageCell& cell, const CellAmount& amount,
                                            const CellBox& crop, double height,
                                            std::vector<bool>& taken,
                                            std::optional<CellBox> ink_reach = std::nullopt) {
  const LineKey line = row_line(page, cell, height);
  Replacement replacement;
  replacement.new_words = words_of_parts(amount.parts, line);
  if (replacement.new_words.empty()) return std::nullopt;
  // The cell's words go, but a word of letters beside the crop's reading
  // (a description that runs on into the column) stays.
  double read_left = replacement.new_words.front().left;
  double read_right = read_left;
  for (const OcrWord& w : replacement.new_words) {
    read_left = std::min(read_left, w.left);
    read_right = std::max(read_right, w.left + w.width);
  }
  for (std::size_t i : cell.words) {
    if (taken[i]) continue;
    const OcrWord& w = page[i];
    const std::u32string t = text::to_u32(w.text);
    const bool wordlike =
        std::count_if(t.begin(), t.end(), [](char32_t c) { return text::is_alpha(c); }) >= 3 &&
        std::none_of(t.begin(), t.end(), [](char32_t c) { return text::is_digit(c); });
    if (wordlike && (w.left + w.width <= read_left || w.left >= read_right)) continue;
    replacement.old_positions.push_back(i);
    taken[i] = true;
  }
  // The crop's words reach over the cell's ink: the engine's boxes of
  // an enlarged crop may fall a pixel short of a glyph's blurred edge.
  if (!ink_reach) {
    if (const std::vector<CellBox> ink = sr::ink_boxes(image, crop, height); !ink.empty()) {
      ink_reach = envelope(ink);
    }
  }
  if (ink_reach) {
    const CellBox reach = *ink_reach;
    OcrWord& first = replacement.new_words.front();
    const double first_right = first.left + first.width;
    first.left = std::min(first.left, reach[0]);
    first.width = first_right - first.left;
    OcrWord& last = replacement.new_words.back();
    last.width = std::max(last.left + last.width, reach[2]) - last.left;
    for (OcrWord& w : replacement.new_words) {
      const double bottom = std::max(w.top + w.height, reach[3]);
      w.top = std::min(w.top, reach[1]);
      w.height = bottom - w.top;
    }
  }
  return replacement;
}

// The words of `page` in the ruled cell `cell` of `region`'s column: mostly
// inside the column, and standing over the cell's height for a third of
// their own at least (a tall word that takes in a rule or the row beside is
// a word of both rows).
std::vector<std::size_t> ruled_cell_words(const std::vector<OcrWord>& page,
                                          const sr::RecoveryRegion& region, const CellBox& cell) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (page[i].recovery || text::strip(text::to_u32(page[i].text)).empty()) continue;
    const CellBox b = sr::word_box(page[i]);
    const double across = std::min(b[2], region.box[2]) - std::max(b[0], region.box[0]);
    if (!(across > 0.5 * std::min(b[2] - b[0], region.box[2] - region.box[0]))) continue;
    const double down = std::min(b[3], cell[3]) - std::max(b[1], cell[1]);
    if (down > 0 && down >= 0.34 * std::min(b[3] - b[1], cell[3] - cell[1])) out.push_back(i);
  }
  std::stable_sort(out.begin(), out.end(),
                   [&](std::size_t a, std::size_t b) { return page[a].left < page[b].left; });
  return out;
}

}  // namespace

std::optional<std::u32string> amount_figures(std::u32string_view text) {
  std::u32string kept;
  const bool opens = text.find(U'(') != std::u32string_view::npos;
  for (char32_t c : text) {
    if (is_currency(c) || kRuleMarks.find(c) != std::u32string_view::npos) continue;
    if (c == U')' && !opens) continue;
    kept.push_back(c);
  }
  std::u32string figures(text::strip(text::strip(kept), U":;'\u2019 "));
  if (!printed_amount().fullmatch(figures)) return std::nullopt;
  return figures;
}

std::vector<PageCell> page_cells(const std::vector<OcrWord>& words,
                                 const sr::RecoveryRegion& region) {
  const CellBox& r = region.box;
  std::vector<std::size_t> inside;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].recovery || text::strip(text::to_u32(words[i].text)).empty()) continue;
    const CellBox b = sr::word_box(words[i]);
    const double cy = centre_y(b);
    if (!(r[1] < cy && cy < r[3])) continue;
    const double across = std::min(b[2], r[2]) - std::max(b[0], r[0]);
    if (across > 0.5 * std::min(b[2] - b[0], r[2] - r[0])) inside.push_back(i);
  }
  std::stable_sort(inside.begin(), inside.end(), [&](std::size_t a, std::size_t b) {
    return centre_y(sr::word_box(words[a])) < centre_y(sr::word_box(words[b]));
  });

  // Rows: a word joins the row before it while its centre lies within half
  // the column's row height of that row's first word.
  std::vector<std::vector<std::size_t>> rows;
  for (std::size_t i : inside) {
    const double cy = centre_y(sr::word_box(words[i]));
    if (!rows.empty() &&
        std::abs(cy - centre_y(sr::word_box(words[rows.back().front()]))) < 0.5 * region.height) {
      rows.back().push_back(i);
    } else {
      rows.push_back({i});
    }
  }

  std::vector<PageCell> cells;
  for (std::vector<std::size_t>& row : rows) {
    std::stable_sort(row.begin(), row.end(),
                     [&](std::size_t a, std::size_t b) { return words[a].left < words[b].left; });
    std::u32string text;
    std::vector<CellBox> boxes;
    for (std::size_t i : row) {
      if (!text.empty()) text += U' ';
      text += text::to_u32(words[i].text);
      boxes.push_back(sr::word_box(words[i]));
    }
    PageCell cell{row, envelope(boxes), false};
    const double cy = centre_y(cell.box);
    const bool one_line = std::all_of(row.begin(), row.end(), [&](std::size_t i) {
      return words[i].line_key == words[row.front()].line_key;
    });
    const bool member = std::any_of(region.centers.begin(), region.centers.end(),
                                    [&](double c) { return std::abs(c - cy) < 0.5 * region.height; });
    cell.sound = amount_figures(text).has_value() && one_line && member;
    cells.push_back(std::move(cell));
  }
  return cells;
}

std::vector<CellBox> ruled_cells(const Image& image, const sr::RecoveryRegion& region) {
  const int left = std::max(0, static_cast<int>(std::floor(region.box[0])));
  const int right = std::min(image.width(), static_cast<int>(std::ceil(region.box[2])));
  const double height = region.height;
  if (right - left < 8 || image.height() < 8 || !(height > 0)) return {};
  // The upright rules that open and close the column may stand past the
  // region's edges (beyond the currency sign, before the first figure); the
  // rows are judged on the region alone. `off` is the region's left edge in
  // the crop.
  const int reach = static_cast<int>(std::ceil(kSignReach * height));
  const int lo = std::max(0, left - reach);
  const int hi = std::min(image.width(), std::max(right, right + reach));
  const int off = left - lo;
  const Image grey = image.crop(lo, 0, hi, image.height()).to_grey();
  const int paper = paper_level(grey);
  const int level = paper - kRuleContrast;
  if (level < 96) return {};
  const int w = right - left;
  const int wide = hi - left;
  const std::vector<std::pair<int, int>> rules =
      runs_of(rule_rows(grey, off + w / 10, off + w - w / 10, level));

  // Rows of the grid: two rules one text line or a few apart, each rule
  // thin; a chain of rows shares its rules.
  struct Row {
    int top;     // first blank row under the upper rule
    int bottom;  // the lower rule's first row
  };
  std::vector<std::vector<Row>> chains;
  const double thick = std::max(4.0, 0.35 * height);
  bool chained = false;  // the row above ends at this row's upper rule
  for (std::size_t k = 0; k + 1 < rules.size(); ++k) {
    const auto [a0, a1] = rules[k];
    const auto [b0, b1] = rules[k + 1];
    const double gap = b0 - a1 - 1;
    const bool row = a1 - a0 + 1 <= thick && b1 - b0 + 1 <= thick && gap >= height &&
                     gap <= 4 * height;
    if (!row) {
      chained = false;
      continue;
    }
    if (!chained) chains.emplace_back();
    chains.back().push_back(Row{a1 + 1, b0});
    chained = true;
  }

  std::vector<CellBox> cells;
  for (const std::vector<Row>& chain : chains) {
    // A ruled money column: three of its read rows or more stand in rows
    // of the chain.
    const auto members = std::count_if(chain.begin(), chain.end(), [&](const Row& r) {
      return std::any_of(region.centers.begin(), region.centers.end(),
                         [&](double c) { return r.top < c && c < r.bottom; });
    });
    if (members < 3) continue;
    for (const Row& r : chain) {
      const int top = r.top + 1;
      const int bottom = r.bottom - 1;
      if (bottom - top < 0.8 * height || (top + bottom) / 2.0 < region.box[1]) continue;
      // Inside the upright rules that run through the row.
      std::optional<int> opening;
      std::optional<int> closing;
      for (const auto& [x0, x1] : runs_of(rule_columns(grey, top, bottom, level))) {
        if (x1 - x0 + 1 > std::max(4.0, 0.35 * height)) continue;
        if ((x0 + x1) / 2.0 - off < w / 2.0) {
          opening = x1 + 2 - off;
        } else if (!closing) {
          closing = x0 - 1 - off;
        }
      }
      const int cell_left = opening.value_or(0);
      const int cell_right = closing ? std::min(*closing, wide) : w;
      if (cell_right - cell_left < 8) continue;
      cells.push_back(CellBox{static_cast<double>(left + cell_left), static_cast<double>(top),
                              static_cast<double>(left + cell_right), static_cast<double>(bottom)});
    }
  }
  return cells;
}

std::optional<CellAmount> read_cell_amount(const Image& image, const CellBox& cell,
                                           const sr::Recognizer& recognize,
                                           std::optional<CellAmount>* unanimous,
                                           const std::optional<std::u32string>& page_figures) {
  if (unanimous) unanimous->reset();
  const std::optional<std::array<int, 4>> whole = sr::whole_cell(image, cell);
  if (!whole) return std::nullopt;
  const std::array<int, 4>& bounds = *whole;
  sr::Variants views(image.crop(bounds[0], bounds[1], bounds[2], bounds[3]));
  const int scale = sr::crop_scale(bounds[3] - bounds[1]);
  const auto read = [&](int view) {
    check_cancelled();
    const Image big = sr::enlarge(views.view(view), scale);
    const sr::WordTable table = recognize ? recognize(big) : sr::read_crop_words(big);
    check_cancelled();
    return view_reading(table, bounds, scale);
  };
  const auto agreed = [](const std::optional<ViewReading>& a,
                         const std::optional<ViewReading>& b) -> std::optional<CellAmount> {
    if (!a || !b || a->figures != b->figures) return std::nullopt;
    if (std::min(a->confidence, b->confidence) < 40 || std::max(a->confidence, b->confidence) < 80) {
      return std::nullopt;
    }
    const ViewReading& chosen = a->confidence >= b->confidence ? *a : *b;
    return CellAmount{chosen.parts, chosen.figures};
  };
  // The grey view and the thresholded one differ most; the channel view,
  // which on a grey scan is the grey view again, settles a disagreement.
  const std::optional<ViewReading> grey = read(0);
  const std::optional<ViewReading> threshold = read(2);
  if (auto amount = agreed(grey, threshold)) return amount;
  if (!grey && !threshold) return std::nullopt;
  const std::optional<ViewReading> channel = read(1);
  if (auto amount = agreed(grey, channel)) return amount;
  if (auto amount = agreed(threshold, channel)) return amount;
  if (unanimous && grey && threshold && channel && grey->figures == threshold->figures &&
      grey->figures == channel->figures) {
    const ViewReading& best = grey->confidence >= threshold->confidence ? *grey : *threshold;
    *unanimous = CellAmount{best.parts, best.figures};
  }
  // One view that reads an amount with high confidence stands when no
  // other view reads other figures as an amount with some confidence: the
  // grey views may read a cell of a blurred scan as letters, or a figure as
  // its look-alike, that the thresholded one reads clearly.
  const std::array<const std::optional<ViewReading>*, 3> readings{&grey, &threshold, &channel};
  const auto undisputed = [&](const std::u32string& figures) {
    return std::none_of(readings.begin(), readings.end(), [&](const std::optional<ViewReading>* view) {
      return *view && (*view)->figures != figures && (*view)->confidence >= kDissentConfidence;
    });
  };
  std::optional<ViewReading> sure;
  for (const std::optional<ViewReading>* view : readings) {
    if (*view && (!sure || (*view)->confidence > sure->confidence)) sure = **view;
  }
  if (sure && sure->confidence >= kSureConfidence && undisputed(sure->figures)) {
    return CellAmount{sure->parts, sure->figures};
  }
  // The page's own reading of the cell counts as one more view: a view
  // that reads the same figures at 80 or more, undisputed, stands with it.
  if (page_figures) {
    for (const std::optional<ViewReading>* view : readings) {
      if (*view && (*view)->figures == *page_figures &&
          (*view)->confidence >= kDissentConfidence && undisputed(*page_figures)) {
        return CellAmount{(*view)->parts, (*view)->figures};
      }
    }
  }
  // The grey views of a blurred scan may read a cell's figures as letters
  // at every scale ("FASE" for "7,13 €") where the thresholded view reads
  // them: the soft edges of the glyphs run them together. Where only the
  // thresholded view reads an amount, the grey view with its contrast
  // steepened is read too, and stands with it where the two agree.
  if (threshold && !grey && !channel) {
    check_cancelled();
    const Image big = sr::enlarge(steepened(views.view(0)), scale);
    const sr::WordTable table = recognize ? recognize(big) : sr::read_crop_words(big);
    check_cancelled();
    if (auto amount = agreed(view_reading(table, bounds, scale), threshold)) return amount;
  }
  return std::nullopt;
}

namespace {

// The band path of one region: cells of `region` whose page reading is no
// sound amount, each read on its band of ink (see reread_money_cells).
void reread_band_cells(const Image& image, const std::vector<OcrWord>& page,
                       const sr::RecoveryRegion& region, const sr::Recognizer& recognize,
                       std::vector<bool>& taken, std::vector<Replacement>& replacements,
                       RereadStatistics& stats) {
  std::vector<PageCell> unsound;
  for (PageCell& cell : page_cells(page, region)) {
    const bool free = std::none_of(cell.words.begin(), cell.words.end(),
                                   [&](std::size_t i) { return taken[i]; });
    if (!free) continue;
    // The cell's currency sign that OCR set on a line of its own beside
    // the figures goes on the figures' line.
    if (const std::optional<std::size_t> sign = lone_sign_beside(page, cell, region.height);
        sign && !taken[*sign]) {
      OcrWord w = page[*sign];
      w.line_key = page[cell.words.back()].line_key;
      replacements.push_back(Replacement{{*sign}, {std::move(w)}});
      taken[*sign] = true;
      ++stats.mended;
    }
    if (cell.sound) continue;
    std::u32string text;
    for (std::size_t i : cell.words) {
      if (!text.empty()) text += U' ';
      text += text::to_u32(page[i].text);
    }
    if (!amount_figures(text)) {
      unsound.push_back(std::move(cell));
      continue;
    }
    // Figures read as an amount need no second reading: what a crop would
    // mend is only a cell set over two lines, whose words join their row.
    const bool one_line = std::all_of(cell.words.begin(), cell.words.end(), [&](std::size_t i) {
      return page[i].line_key == page[cell.words.front()].line_key;
    });
    if (one_line) continue;
    const LineKey line = row_line(page, cell, region.height);
    Replacement joined{cell.words, {}};
    for (std::size_t i : cell.words) {
      OcrWord w = page[i];
      w.line_key = line;
      joined.new_words.push_back(std::move(w));
      taken[i] = true;
    }
    replacements.push_back(std::move(joined));
    ++stats.mended;
  }
  if (unsound.empty()) return;
  // The bands of ink in the column once the unsound cells' words are set
  // aside: each such cell's own band.
  std::vector<bool> aside(page.size(), false);
  for (const PageCell& cell : unsound) {
    for (std::size_t i : cell.words) aside[i] = true;
  }
  std::vector<OcrWord> others;
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (!aside[i]) others.push_back(page[i]);
  }
  std::vector<CellBox> bands = sr::missing_cells(image, others, region);
  std::vector<bool> used(bands.size(), false);
  for (const PageCell& cell : unsound) {
    if (stats.reads >= MAX_CELL_REREADS) break;
    std::optional<std::size_t> band;
    for (std::size_t k = 0; k < bands.size() && !band; ++k) {
      if (!used[k] && sr::overlaps(bands[k], cell.box)) band = k;
    }
    if (!band) continue;
    used[*band] = true;
    ++stats.reads;
    // The column's edge runs along its figures: a currency sign after
    // them that the cell's words reach is taken into the crop.
    CellBox crop = bands[*band];
    crop[2] = std::min<double>(image.width(),
                               std::max(crop[2], std::min(cell.box[2], crop[2] + kSignReach * region.height)));
    std::optional<CellAmount> first_unanimous;
    std::optional<CellAmount> amount =
        read_cell_amount(image, crop, recognize, &first_unanimous);
    // A crop cut close above and below the figures may read them too
    // faintly: where every view read the same amount, the cell is read
    // once more with more of its margin, and where every view of both
    // crops reads that amount, however faintly, it is the cell's.
    if (!amount && first_unanimous) {
      CellBox wider = crop;
      wider[1] = std::max(0.0, crop[1] - kMarginShare * region.height);
      wider[3] = std::min<double>(image.height(), crop[3] + kMarginShare * region.height);
      if (wider != crop) {
        std::optional<CellAmount> second_unanimous;
        amount = read_cell_amount(image, wider, recognize, &second_unanimous);
        if (!amount && second_unanimous &&
            first_unanimous->figures == second_unanimous->figures) {
          amount = second_unanimous;
        }
        if (amount) crop = wider;
      }
    }
    if (!amount) continue;
    std::optional<Replacement> replacement =
        crop_replacement(image, page, cell, *amount, crop, region.height, taken);
    if (!replacement) continue;
    replacements.push_back(std::move(*replacement));
    ++stats.mended;
  }
}

// The cells of a ruled column (`grid`, ruled_cells) whose page reading is
// not a sound amount set clear of the cell's rules, read on their crops with
// what is left of the rules taken out; a cell without glyph ink is not read.
void reread_ruled_column(const Image& image, const std::vector<OcrWord>& page,
                         const sr::RecoveryRegion& region, const std::vector<CellBox>& grid,
                         const sr::Recognizer& recognize, std::vector<bool>& taken,
                         std::vector<Replacement>& replacements, RereadStatistics& stats) {
  // Words the band reading already mended stay as it mended them.
  const std::vector<bool> mended = taken;
  // The height of the column's figures as the page read boxes them.
  std::vector<double> heights;
  for (const CellBox& cell : grid) {
    for (std::size_t i : ruled_cell_words(page, region, cell)) {
      const std::u32string t = text::to_u32(page[i].text);
      if (std::count_if(t.begin(), t.end(), [](char32_t c) { return text::is_digit(c); }) >= 3) {
        heights.push_back(page[i].height);
      }
    }
  }
  if (heights.empty()) return;
  std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2),
                   heights.end());
  const double figure_height = heights[heights.size() / 2];
  // A column whose amounts show their currency sign: more than half of its
  // cells read as amounts, three at least. A cell there whose figures come without
  // one lost the sign to its rule or to the next cell's word ("489,71" and
  // "θ.34646ε" for "489,71 €" and "6.346,46 €"), and the money rules would
  // not take its bare figures.
  std::size_t amounts = 0;
  std::size_t signed_amounts = 0;
  for (const CellBox& cell : grid) {
    const std::vector<std::size_t> words = ruled_cell_words(page, region, cell);
    std::u32string text;
    for (std::size_t i : words) text += text::to_u32(page[i].text) + U' ';
    if (words.empty() || !amount_figures(text)) continue;
    ++amounts;
    signed_amounts += shows_currency(page, words, cell);
  }
  const bool signed_column = signed_amounts >= 3 && 2 * signed_amounts > amounts;
  for (const CellBox& cell : grid) {
    if (stats.reads >= MAX_CELL_REREADS) return;
    const std::vector<std::size_t> words = ruled_cell_words(page, region, cell);
    if (words.empty() ||
        std::any_of(words.begin(), words.end(), [&](std::size_t i) { return mended[i]; })) {
      continue;
    }
    std::u32string text;
    for (std::size_t i : words) {
      if (!text.empty()) text += U' ';
      text += text::to_u32(page[i].text);
    }
    const bool one_line = std::all_of(words.begin(), words.end(), [&](std::size_t i) {
      return page[i].line_key == page[words.front()].line_key;
    });
    // A word far taller than the column's figures took a rule's ink in, or
    // the row's beside.
    const bool clear = std::all_of(words.begin(), words.end(), [&](std::size_t i) {
      return page[i].height <= kTallShare * figure_height;
    });
    const bool free = std::none_of(words.begin(), words.end(), [&](std::size_t i) { return taken[i]; });
    const bool sign_kept = !signed_column || shows_currency(page, words, cell);
    if (one_line && clear && free && sign_kept && amount_figures(text)) continue;
    const std::optional<std::array<int, 4>> whole = sr::whole_cell(image, cell);
    if (!whole) continue;
    const auto [l, t, r, b] = *whole;
    const Image raw = image.crop(l, t, r, b);
    const int paper = paper_level(raw.to_grey());
    const Image crop = without_rule_lines(raw, paper, paper - kRuleContrast);
    const std::optional<CellBox> ink = glyph_reach(crop, paper, region.height);
    if (!ink) continue;
    ++stats.reads;
    // Inside its rules the cell holds nothing but its own ink: where every
    // view reads the same amount, however unsure the engine says it is, the
    // amount is the cell's.
    std::optional<CellAmount> unanimous;
    std::optional<CellAmount> amount =
        read_cell_amount(crop, CellBox{0, 0, static_cast<double>(r - l), static_cast<double>(b - t)},
                         recognize, &unanimous, amount_figures(text));
    if (!amount) amount = unanimous;
    if (!amount) continue;
    for (sr::CellWordPart& part : amount->parts) {
      part.box = {part.box[0] + l, part.box[1] + t, part.box[2] + l, part.box[3] + t};
    }
    const PageCell row{words, cell, false};
    std::optional<Replacement> replacement =
        crop_replacement(image, page, row, *amount, cell, region.height, taken,
                         CellBox{(*ink)[0] + l, (*ink)[1] + t, (*ink)[2] + l, (*ink)[3] + t});
    if (!replacement) continue;
    replacements.push_back(std::move(*replacement));
    ++stats.mended;
  }
}

}  // namespace

// The columns of amounts that stand in the rows of a ruled column of
// `ruled` (each region's box spanning its grid) and outside every region of
// `regions`: three or more words read as figures printed as an amount
// (amount_figures) in those rows, their right edges within a word height of
// one another, each column taken as a region over the grid's rows.
std::vector<sr::RecoveryRegion> sibling_columns(const std::vector<OcrWord>& page,
                                                const std::vector<sr::RecoveryRegion>& regions,
                                                const std::vector<sr::RecoveryRegion>& ruled) {
  std::vector<sr::RecoveryRegion> out;
  for (const sr::RecoveryRegion& grid : ruled) {
    std::vector<CellBox> figures;
    for (const OcrWord& w : page) {
      if (w.recovery) continue;
      const CellBox b = sr::word_box(w);
      const double cy = centre_y(b);
      if (!(grid.box[1] < cy && cy < grid.box[3]) || !amount_figures(text::to_u32(w.text))) continue;
      const bool known = std::any_of(regions.begin(), regions.end(), [&](const sr::RecoveryRegion& r) {
        return std::min(b[2], r.box[2]) - std::max(b[0], r.box[0]) > 0.5 * (b[2] - b[0]);
      });
      if (!known) figures.push_back(b);
    }
    std::stable_sort(figures.begin(), figures.end(),
                     [](const CellBox& a, const CellBox& b) { return a[2] < b[2]; });
    std::vector<std::vector<CellBox>> columns;
    for (const CellBox& b : figures) {
      if (!columns.empty() && b[2] - columns.back().front()[2] <= grid.height) {
        columns.back().push_back(b);
      } else {
        columns.push_back({b});
      }
    }
    for (const std::vector<CellBox>& column : columns) {
      if (column.size() < 3) continue;
      sr::RecoveryRegion region;
      std::vector<double> heights;
      double left = column.front()[0];
      double right = column.front()[2];
      for (const CellBox& b : column) {
        left = std::min(left, b[0]);
        right = std::max(right, b[2]);
        heights.push_back(b[3] - b[1]);
        region.centers.push_back(centre_y(b));
      }
      std::sort(region.centers.begin(), region.centers.end());
      std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2),
                       heights.end());
      region.height = heights[heights.size() / 2];
      region.cadence = grid.cadence;
      // As the page's columns reach: left of the widest figures, and right
      // over a currency sign after them.
      region.box = {left - 0.8 * region.height, grid.box[1], right + kSignReach * region.height,
                    grid.box[3]};
      region.anchor = grid.anchor;
      out.push_back(std::move(region));
    }
  }
  return out;
}

OcrEvidence reread_money_cells(const Image& image, const OcrEvidence& words,
                               const std::vector<sr::RecoveryRegion>& regions,
                               const RereadOptions& options) {
  RereadStatistics own;
  RereadStatistics& stats = options.statistics ? *options.statistics : own;
  stats = {};
  const std::vector<OcrWord>& page = words;
  std::vector<Replacement> replacements;
  std::vector<bool> taken(page.size(), false);

  std::vector<sr::RecoveryRegion> ruled;
  for (const sr::RecoveryRegion& region : regions) {
    reread_band_cells(image, page, region, options.recognize, taken, replacements, stats);
    if (stats.reads >= MAX_CELL_REREADS) break;
    // A ruled column is then read cell by cell between its rules, where its
    // cells' words are still no sound amount: the page read of such a grid
    // may take a rule or the next row into a cell's word, and the grid runs
    // on below the rows the column was found by.
    if (const std::vector<CellBox> grid = ruled_cells(image, region); !grid.empty()) {
      reread_ruled_column(image, page, region, grid, options.recognize, taken, replacements, stats);
      sr::RecoveryRegion span = region;
      span.box[1] = grid.front()[1];
      span.box[3] = grid.back()[3];
      ruled.push_back(span);
    }
    if (stats.reads >= MAX_CELL_REREADS) break;
  }
  // A page with no money column of its own (a statement's second page,
  // whose table runs on without its heading row) is searched whole for
  // columns of amounts, and those a grid of rules draws are read by it.
  if (regions.empty()) {
    std::vector<double> heights;
    for (const OcrWord& w : page) {
      if (!w.recovery && amount_figures(text::to_u32(w.text))) heights.push_back(w.height);
    }
    if (!heights.empty()) {
      std::nth_element(heights.begin(),
                       heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
      sr::RecoveryRegion whole;
      whole.box = {0, 0, static_cast<double>(image.width()), static_cast<double>(image.height())};
      whole.height = heights[heights.size() / 2];
      ruled.push_back(whole);
    }
  }
  // The other columns of amounts in a ruled column's rows, where the page's
  // own read found no money column (its cells read too poorly), are read by
  // the same grid.
  for (const sr::RecoveryRegion& beside : sibling_columns(page, regions, ruled)) {
    if (stats.reads >= MAX_CELL_REREADS) break;
    if (const std::vector<CellBox> grid = ruled_cells(image, beside); !grid.empty()) {
      reread_ruled_column(image, page, beside, grid, options.recognize, taken, replacements, stats);
    }
  }
  if (replacements.empty()) return words;

  // Page words are known by their input position; a re-read word has none.
  constexpr std::size_t kReread = std::numeric_limits<std::size_t>::max();
  std::vector<std::pair<OcrWord, std::size_t>> result;
  result.reserve(page.size());
  for (std::size_t p = 0; p < page.size(); ++p) result.emplace_back(page[p], p);
  for (Replacement& r : replacements) {
    std::erase_if(result, [&](const auto& entry) {
      return entry.second != kReread &&
             std::find(r.old_positions.begin(), r.old_positions.end(), entry.second) !=
                 r.old_positions.end();
    });
    // After the line's last word left of the cell, else before its first.
    const LineKey& line = r.new_words.front().line_key;
    const double left = r.new_words.front().left;
    std::optional<std::size_t> at;
    std::optional<std::size_t> first;
    for (std::size_t k = 0; k < result.size(); ++k) {
      if (result[k].first.line_key != line) continue;
      if (!first) first = k;
      if (result[k].first.left < left) at = k + 1;
    }
    const std::size_t position = at ? *at : first.value_or(result.size());
    std::vector<std::pair<OcrWord, std::size_t>> inserted;
    for (OcrWord& w : r.new_words) inserted.emplace_back(std::move(w), kReread);
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(position), inserted.begin(),
                  inserted.end());
  }
  std::vector<OcrWord> mended;
  mended.reserve(result.size());
  for (auto& entry : result) mended.push_back(std::move(entry.first));
  OcrEvidence out(OcrEvidence(std::move(mended)), words.visual_cells);
  out.pending_cells = words.pending_cells;
  out.turn = words.turn;
  return out;
}

}  // namespace quorvel::money_cell_reread

namespace quorvel::money_cell_reread {

namespace {

// The share of the label's height, from its top, whose ink tells a figure
// from a leader's dots, and the gaps, in that height, that part a figure's
// characters at most and a leader from the label at least.
constexpr double kUpperShare = 0.5;
constexpr double kFigureGap = 1.2;
constexpr double kLeastLeader = 2.5;
// The margin, in the label's height, around a figure's ink on its crop
// (twice that under it).
constexpr double kFigureMargin = 0.25;

// How much darker than the paper a pixel of ink is at least.
constexpr int kInkContrast = 64;

// The least gap, in a word's height, before a label that opens the words
// after a column's gap.
constexpr double kColumnGap = 2.0;

// The least figures of a last word read again.
constexpr std::size_t kLeastFigures = 3;

// A word no taller than this share of its line's tallest word and at least
// twice that height wide is a leader's dots read as letters.
constexpr double kFlatShare = 0.4;

// The least confidence of a word of a label's second reading.
constexpr int kLeastLabelConfidence = 50;

// Ink columns of a band of the page: per column of [x0, x1), whether a
// pixel of rows [y0, y1) is darker than `dark`.
std::vector<bool> ink_columns(const Image& grey, int x0, int x1, int y0, int y1, int dark) {
  std::vector<bool> out(static_cast<std::size_t>(std::max(0, x1 - x0)), false);
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = grey.row(y);
    for (int x = x0; x < x1; ++x) {
      if (row[x] < dark) out[static_cast<std::size_t>(x - x0)] = true;
    }
  }
  return out;
}

// Where a word that runs a financial label into the next word ends the
// label ("Σύνολοπιστώσεων"): the least cut whose head the label lexicon
// names whole and whose tail is three letters or more.
std::optional<std::size_t> glued_label_end(const std::u32string& word) {
  constexpr std::size_t kLeastPart = 3;
  if (money::label(word)) return std::nullopt;
  for (std::size_t j = kLeastPart; j + kLeastPart <= word.size(); ++j) {
    const std::u32string_view tail = std::u32string_view(word).substr(j);
    if (!std::all_of(tail.begin(), tail.end(), [](char32_t c) { return text::is_alpha(c) || c == U'.'; })) {
      return std::nullopt;
    }
    const std::optional<money::LabelHit> hit = money::label(word.substr(0, j));
    if (hit && static_cast<std::size_t>(hit->end) == j && text::is_alpha(word[j])) return j;
  }
  return std::nullopt;
}

}  // namespace

std::vector<TsvRow> read_label_line(const Image& crop) {
  return ocr_table(crop, DEFAULT_OCR_LANG, PageSegMode::SingleLine, DEFAULT_DPI);
}

std::vector<OcrWord> reread_leader_amounts(const Image& image, const std::vector<OcrWord>& words,
                                           const sr::Recognizer& recognize,
                                           const LabelReader& read_label) {
  std::vector<LineKey> order;
  std::map<LineKey, std::vector<std::size_t>> lines;
  for (std::size_t i = 0; i < words.size(); ++i) {
    auto [it, added] = lines.try_emplace(words[i].line_key);
    if (added) order.push_back(words[i].line_key);
    it->second.push_back(i);
  }
  std::optional<Image> grey;
  int dark = 0;
  std::vector<Replacement> replacements;
  std::size_t reads = 0;
  for (const LineKey& key : order) {
    std::vector<std::size_t> line = lines[key];
    if (line.size() < 2) continue;
    std::stable_sort(line.begin(), line.end(),
                     [&](std::size_t a, std::size_t b) { return words[a].left < words[b].left; });
    const OcrWord& last = words[line.back()];
    // The figures, or the figures before a currency sign of their own.
    std::u32string last_text = text::to_u32(last.text);
    if (line.size() > 2 && money::CURRENCY().fullmatch(last_text)) {
      last_text = text::to_u32(words[line[line.size() - 2]].text);
    }
    const auto figures = static_cast<std::size_t>(std::count_if(
        last_text.begin(), last_text.end(), [](char32_t c) { return text::is_digit(c); }));
    // A figure the page read as letters or signs ("BOL, 5S ©" for
    // "2.181,55 €") is looked at too where a leader's dots were read on the
    // line: a row of full stops, or flat words on its baseline.
    double line_height = 0;
    for (std::size_t i : line) line_height = std::max(line_height, words[i].height);
    const bool leader_read = std::any_of(line.begin(), line.end() - 1, [&](std::size_t i) {
      const OcrWord& w = words[i];
      const std::u32string t = text::to_u32(w.text);
      const bool dots = t.size() >= 3 && std::all_of(t.begin(), t.end(), [](char32_t c) { return c == U'.'; });
      const bool flat = w.height <= kFlatShare * line_height && w.width >= 2 * line_height;
      return dots || flat;
    });
    if (figures < kLeastFigures && !leader_read) continue;
    // The label opens the line or the words after a column's gap (a
    // block of the page's other column read on the same line).
    // Where no label is read there, the last such opening of a word of
    // letters is looked at all the same: a label that the page read garbled
    // beside a leader is read again on its own crop below.
    std::optional<std::size_t> opens;
    std::size_t column_start = 0;
    for (std::size_t j = 0; j + 1 < line.size() && !opens; ++j) {
      const OcrWord& w = words[line[j]];
      if (j > 0) {
        const OcrWord& before = words[line[j - 1]];
        if (w.left - (before.left + before.width) < kColumnGap * w.height) continue;
      }
      // A word of three letters or more opens a label (a leader's dots
      // read as short letters do not).
      const std::u32string opening = text::to_u32(w.text);
      if (std::count_if(opening.begin(), opening.end(), [](char32_t c) { return text::is_alpha(c); }) >= 3) {
        column_start = j;
      }
      std::u32string rest;
      for (std::size_t i = j; i + 1 < line.size(); ++i) {
        if (!rest.empty()) rest += U' ';
        rest += text::to_u32(words[line[i]].text);
      }
      const std::u32string head = text::to_u32(w.text);
      if (const std::optional<std::size_t> cut = glued_label_end(head)) rest.insert(*cut, U" ");
      if (money::label(rest)) opens = j;
    }
    line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(opens.value_or(column_start)));
    const OcrWord& first = words[line.front()];
    if (!grey) {
      grey = image.to_grey();
      dark = paper_level(*grey) - kInkContrast;
    }
    const double h = first.height;
    if (!(h > 0)) continue;
    const int y0 = static_cast<int>(std::floor(std::max(0.0, first.top)));
    const int y1 = static_cast<int>(std::ceil(std::min<double>(grey->height(), first.top + h)));
    const int upper = y0 + static_cast<int>(std::ceil(kUpperShare * (y1 - y0)));
    const int x0 = static_cast<int>(std::floor(std::max(0.0, first.left)));
    const int x1 = static_cast<int>(
        std::ceil(std::min<double>(grey->width(), last.left + last.width + kFigureMargin * h)));
    if (!(y0 < upper && upper < y1 && x0 < x1)) continue;
    const std::vector<bool> tall = ink_columns(*grey, x0, x1, y0, upper, dark);
    const std::vector<bool> low = ink_columns(*grey, x0, x1, upper, y1, dark);
    // The figure's ink, from the right.
    int right = static_cast<int>(tall.size()) - 1;
    while (right >= 0 && !tall[static_cast<std::size_t>(right)]) --right;
    if (right < 0) continue;
    int left = right;
    for (int x = right - 1, gap = 0; x >= 0; --x) {
      if (tall[static_cast<std::size_t>(x)]) {
        left = x;
        gap = 0;
      } else if (++gap > kFigureGap * h) {
        break;
      }
    }
    // A word of the line that starts past the figure's ink is no part of a
    // label, leader and figure: a figure of the line's next cell whose ink,
    // on a page scanned a little askew, lies below the label's upper half.
    if (std::any_of(line.begin(), line.end(), [&](std::size_t i) {
          return words[i].left > x0 + right + kFigureGap * h;
        })) {
      continue;
    }
    // The label's last ink before it, and a leader between them.
    int label_end = left - 1;
    while (label_end >= 0 && !tall[static_cast<std::size_t>(label_end)]) --label_end;
    if (label_end < 0 || left - label_end < kLeastLeader * h) continue;
    if (std::none_of(low.begin() + label_end + 1, low.begin() + left,
                     [](bool b) { return b; })) {
      continue;
    }
    // The label as read: the words left of the leader, the first one cut
    // where it runs a label into the next word.
    std::u32string label_text;
    const std::u32string first_text = text::to_u32(first.text);
    std::optional<std::size_t> glued = glued_label_end(first_text);
    std::vector<std::size_t> label_words;
    for (std::size_t i : line) {
      if (words[i].left + words[i].width / 2 > x0 + label_end) break;
      label_words.push_back(i);
      if (!label_text.empty()) label_text += U' ';
      label_text += text::to_u32(words[i].text);
      if (i == line.front() && glued) label_text.insert(*glued, U" ");
    }
    if (label_text.empty()) continue;
    const double margin = kFigureMargin * h;
    // A label the page read garbled beside the leader ("EOQVOAD OYODO" for
    // "Σύνολο αγορών": a scan's serif letters run together along a row of
    // dots) is read again alone, as one line on the crop of its ink; a
    // reading that is a financial label takes the place of its words.
    std::optional<Replacement> label_reread;
    if (!money::label(label_text)) {
      if (reads >= MAX_CELL_REREADS) continue;
      ++reads;
      const int lx0 = static_cast<int>(std::floor(std::max(0.0, first.left - margin)));
      const int ly0 = static_cast<int>(std::floor(std::max(0.0, first.top - margin)));
      const int lx1 = std::min(grey->width(), x0 + label_end + 1 + static_cast<int>(std::ceil(margin)));
      const int ly1 = std::min(grey->height(), static_cast<int>(std::ceil(first.top + h + 2 * margin)));
      if (lx1 - lx0 < 4 || ly1 - ly0 < 4) continue;
      check_cancelled();
      std::vector<TsvRow> rows = read_label(image.crop(lx0, ly0, lx1, ly1));
      check_cancelled();
      std::erase_if(rows, [](const TsvRow& r) { return r.conf < kLeastLabelConfidence; });
      std::vector<OcrWord> fresh = words_from_table(rows);
      std::u32string again;
      for (OcrWord& w : fresh) {
        w.left += lx0;
        w.top += ly0;
        for (Box& g : w.glyphs) g = Box{g.x0 + lx0, g.y0 + ly0, g.x1 + lx0, g.y1 + ly0};
        w.line_key = key;
        if (!again.empty()) again += U' ';
        again += text::to_u32(w.text);
      }
      if (fresh.empty() || !money::label(again)) continue;
      label_reread = Replacement{label_words, std::move(fresh)};
      glued.reset();
    }

    // The comma's tail reaches under the baseline.
    const CellBox cell{x0 + left - margin, first.top - margin, x0 + right + 1 + margin,
                       first.top + h + 2 * margin};
    const double leader_left = x0 + label_end + 1;
    const double leader_right = x0 + left;
    // The figures as the page read them, and the words over the leader.
    std::u32string read;
    std::vector<std::size_t> over_leader;
    std::vector<std::size_t> over_figure;
    for (std::size_t i : line) {
      const double centre = words[i].left + words[i].width / 2;
      if (centre <= leader_left) continue;
      if (centre < leader_right) {
        over_leader.push_back(i);
      } else {
        over_figure.push_back(i);
        if (!read.empty()) read += U' ';
        read += text::to_u32(words[i].text);
      }
    }
    const bool sound = amount_figures(read).has_value();
    const bool dotted = std::all_of(over_leader.begin(), over_leader.end(), [&](std::size_t i) {
      const std::u32string t = text::to_u32(words[i].text);
      return std::all_of(t.begin(), t.end(), [](char32_t c) { return c == U'.'; });
    });
    if (sound && dotted) {
      if (label_reread) replacements.push_back(std::move(*label_reread));
      continue;
    }
    std::optional<CellAmount> amount;
    if (!sound) {
      if (reads >= MAX_CELL_REREADS) continue;
      ++reads;
      amount = read_cell_amount(image, cell, recognize);
      if (!amount) continue;
    }
    Replacement replacement;
    std::size_t dots = 0;
    for (std::size_t i : over_leader) {
      replacement.old_positions.push_back(i);
      dots += text::to_u32(words[i].text).size();
    }
    if (!sound) replacement.old_positions.insert(replacement.old_positions.end(), over_figure.begin(), over_figure.end());
    OcrWord leader;
    leader.text = std::string(std::max<std::size_t>(dots, 3), '.');
    leader.left = leader_left;
    leader.width = std::max(1.0, leader_right - leader_left - margin);
    leader.top = first.top;
    leader.height = h;
    leader.line_key = key;
    replacement.new_words.push_back(std::move(leader));
    if (amount) {
      for (OcrWord& w : words_of_parts(amount->parts, key)) {
        replacement.new_words.push_back(std::move(w));
      }
    }
    replacements.push_back(std::move(replacement));
    if (label_reread) replacements.push_back(std::move(*label_reread));
    if (glued) {
      // The label and the word run into it, each its share of the width.
      const double share = first.width * static_cast<double>(*glued) /
                           static_cast<double>(first_text.size());
      OcrWord head = first;
      head.text = text::to_utf8(first_text.substr(0, *glued));
      head.width = share;
      head.glyphs.clear();
      OcrWord tail = first;
      tail.text = text::to_utf8(first_text.substr(*glued));
      tail.left = first.left + share;
      tail.width = first.width - share;
      tail.glyphs.clear();
      replacements.push_back(Replacement{{line.front()}, {std::move(head), std::move(tail)}});
    }
  }
  if (replacements.empty()) return words;
  // Each line's new words go where its first old word stood.
  std::vector<std::optional<std::size_t>> replaced_by(words.size());
  for (std::size_t r = 0; r < replacements.size(); ++r) {
    for (std::size_t i : replacements[r].old_positions) replaced_by[i] = r;
  }
  std::vector<bool> placed(replacements.size(), false);
  std::vector<OcrWord> out;
  out.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!replaced_by[i]) {
      out.push_back(words[i]);
      continue;
    }
    const std::size_t r = *replaced_by[i];
    if (placed[r]) continue;
    placed[r] = true;
    out.insert(out.end(), replacements[r].new_words.begin(), replacements[r].new_words.end());
  }
  return out;
}

}  // namespace quorvel::money_cell_reread
