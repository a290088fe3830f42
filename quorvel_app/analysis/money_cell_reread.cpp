#include "analysis/money_cell_reread.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "base/analysis_control.h"
#include "base/regex.h"
#include "base/text.h"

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

// What OCR reads of a table's rules beside a cell, and the punctuation a
// blurred rule or sign leaves after it.
constexpr std::u32string_view kRuleMarks = U"|[]!";
constexpr std::u32string_view kTrailingMarks = U"|[]!:;'\u2019";

// How far right of a column's edge, in row heights, a cell's words may
// take its crop: the width of a currency sign after the figures.
constexpr double kSignReach = 1.5;

// The least confidence at which one view's reading of a cell's figures
// stands alone.
constexpr double kSureConfidence = 85;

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

std::optional<CellAmount> read_cell_amount(const Image& image, const CellBox& cell,
                                           const sr::Recognizer& recognize,
                                           std::optional<CellAmount>* unanimous) {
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
  // other view reads other figures as an amount: the grey views may read
  // a cell of a blurred scan as letters that the thresholded one reads
  // clearly.
  std::optional<ViewReading> sure;
  for (const std::optional<ViewReading>* view : {&grey, &threshold, &channel}) {
    if (!*view) continue;
    if (sure && sure->figures != (*view)->figures) return std::nullopt;
    if (!sure || (*view)->confidence > sure->confidence) sure = **view;
  }
  if (sure && sure->confidence >= kSureConfidence) return CellAmount{sure->parts, sure->figures};
  return std::nullopt;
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

  for (const sr::RecoveryRegion& region : regions) {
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
    if (unsound.empty()) continue;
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
          read_cell_amount(image, crop, options.recognize, &first_unanimous);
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
          amount = read_cell_amount(image, wider, options.recognize, &second_unanimous);
          if (!amount && second_unanimous &&
              first_unanimous->figures == second_unanimous->figures) {
            amount = second_unanimous;
          }
          if (amount) crop = wider;
        }
      }
      if (!amount) continue;
      const LineKey line = row_line(page, cell, region.height);
      Replacement replacement;
      for (const sr::CellWordPart& part : amount->parts) {
        const std::u32string text = cleaned_part(text::to_u32(part.text));
        if (text.empty()) continue;
        OcrWord w;
        w.text = text::to_utf8(text);
        w.left = part.box[0];
        w.top = part.box[1];
        w.width = part.box[2] - part.box[0];
        w.height = part.box[3] - part.box[1];
        w.line_key = line;
        replacement.new_words.push_back(std::move(w));
      }
      if (replacement.new_words.empty()) continue;
      // The cell's words go, but a word of letters beside the crop's reading
      // (a description that runs on into the column) stays.
      double read_left = replacement.new_words.front().left;
      double read_right = read_left;
      for (const OcrWord& w : replacement.new_words) {
        read_left = std::min(read_left, w.left);
        read_right = std::max(read_right, w.left + w.width);
      }
      for (std::size_t i : cell.words) {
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
      if (const std::vector<CellBox> ink = sr::ink_boxes(image, crop, region.height); !ink.empty()) {
        const CellBox reach = envelope(ink);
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
      replacements.push_back(std::move(replacement));
      ++stats.mended;
    }
    if (stats.reads >= MAX_CELL_REREADS) break;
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
