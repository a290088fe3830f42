#include "ocr/side_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "base/analysis_control.h"
#include "base/text.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel::side_blocks {

namespace {

// A column's gap, in usual word heights.
constexpr double kColumnGap = 4.0;
// How far apart two parts' middles stand, in the lower part's height, to be
// two lines taken for one.
constexpr double kOffShare = 0.4;
// A word this many usual heights tall holds two lines.
constexpr double kTallShare = 1.5;
// The blank between two lines of one run, in usual heights, at most.
constexpr double kRunBlank = 2.0;
// The steepest slope the page's lines are taken to run at.
constexpr double kMostSlope = 0.05;
// Fewest words of two letters or figures that make the page's usual height.
constexpr std::size_t kMinMeasuredWords = 8;
// The least confidence of a word of a side's reading.
constexpr int kLeastConfidence = 30;
// A word the engine is at least this sure of reads as printed.
constexpr int kSureConfidence = 60;
// The margin around a side's crop, in pixels.
constexpr int kMargin = 4;

using LineId = std::tuple<int, int, int>;

std::size_t alnums(const std::string& s) { return text::alnum_count(text::to_u32(s)); }

bool is_word(const TsvRow& r) { return !text::strip(text::to_u32(r.text)).empty(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// The printed lines that the lines of `rows` stand for: the height each
// spans with its words of a letter or a figure, top to bottom, where one
// that lies over half within the height of the line before it is a scrap
// of one printed line read apart (specks and a stray figure at the edge of
// a shaded fill behind the line) and no line of its own.
std::size_t printed_lines(std::span<const TsvRow> rows) {
  std::map<LineId, std::pair<double, double>> spans;
  for (const TsvRow& r : rows) {
    if (alnums(r.text) == 0) continue;
    const double top = r.top;
    const double bottom = r.top + r.height;
    auto [it, added] = spans.try_emplace(LineId{r.block_num, r.par_num, r.line_num}, top, bottom);
    if (!added) {
      it->second.first = std::min(it->second.first, top);
      it->second.second = std::max(it->second.second, bottom);
    }
  }
  std::vector<std::pair<double, double>> heights;
  for (const auto& [id, span] : spans) heights.push_back(span);
  std::sort(heights.begin(), heights.end());
  std::size_t count = 0;
  double bottom = 0;
  for (const auto& [top, end] : heights) {
    if (count > 0 && std::min(end, bottom) - top > (end - top) / 2) {
      bottom = std::max(bottom, end);
      continue;
    }
    ++count;
    bottom = end;
  }
  return count;
}

// Words of one line left to right, split at every column's gap.
struct Part {
  std::vector<std::size_t> rows;
  double x0 = 0, x1 = 0;
  double mid_x = 0, mid_y = 0;
  double height = 0;
};

struct Line {
  std::vector<std::size_t> rows;  // left to right
  std::vector<Part> parts;
  double top = 0, bottom = 0;
};

Part part_of(const std::vector<TsvRow>& rows, std::vector<std::size_t> members) {
  Part p;
  p.rows = std::move(members);
  std::vector<double> mids;
  std::vector<double> heights;
  p.x0 = rows[p.rows.front()].left;
  p.x1 = p.x0;
  for (std::size_t i : p.rows) {
    const TsvRow& r = rows[i];
    p.x1 = std::max(p.x1, static_cast<double>(r.left + r.width));
    mids.push_back(r.top + r.height / 2.0);
    heights.push_back(r.height);
  }
  p.mid_x = (p.x0 + p.x1) / 2;
  p.mid_y = median(mids);
  p.height = median(heights);
  return p;
}

// Whether parts `a` and `b` of one line stand at two lines' heights.
bool apart(const Part& a, const Part& b, double slope) {
  const double residual = (b.mid_y - a.mid_y) - slope * (b.mid_x - a.mid_x);
  return std::abs(residual) > kOffShare * std::min(a.height, b.height);
}

// The gap [x0, x1) between the words of `line` left and right of the
// gutter [g0, g1), narrowed to the line's own blank; none where a word
// stands across the gutter's narrowed blank.
std::optional<std::pair<double, double>> gap_within(const std::vector<TsvRow>& rows,
                                                    const Line& line, double g0, double g1) {
  double left_end = g0;
  double right_start = g1;
  for (std::size_t i : line.rows) {
    const double x0 = rows[i].left;
    const double x1 = x0 + rows[i].width;
    if ((x0 + x1) / 2 < (g0 + g1) / 2) {
      left_end = std::max(left_end, x1);
    } else {
      right_start = std::min(right_start, x0);
    }
  }
  if (right_start <= left_end) return std::nullopt;
  return std::make_pair(left_end, right_start);
}

}  // namespace

BlockReader engine_block_reader(std::string_view lang) {
  return [lang = std::string(lang)](const Image& crop) {
    return ocr_table(crop, lang, PageSegMode::SingleBlock, DEFAULT_DPI);
  };
}

std::vector<TsvRow> reread_side_blocks(const Image& image, std::vector<TsvRow> rows,
                                       const BlockReader& read) {
  std::vector<double> heights;
  int next_block = 0;
  for (const TsvRow& r : rows) {
    next_block = std::max(next_block, r.block_num + 1);
    if (is_word(r) && alnums(r.text) >= 2) heights.push_back(r.height);
  }
  if (heights.size() < kMinMeasuredWords) return rows;
  const double usual = median(heights);
  if (!(usual > 0)) return rows;

  // The lines, each split at its column gaps.
  std::vector<Line> lines;
  {
    std::map<LineId, std::size_t> index;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!is_word(rows[i])) continue;
      const LineId id{rows[i].block_num, rows[i].par_num, rows[i].line_num};
      auto [it, added] = index.try_emplace(id, lines.size());
      if (added) lines.emplace_back();
      lines[it->second].rows.push_back(i);
    }
  }
  std::vector<double> slopes;
  for (Line& line : lines) {
    std::stable_sort(line.rows.begin(), line.rows.end(),
                     [&](std::size_t a, std::size_t b) { return rows[a].left < rows[b].left; });
    line.top = rows[line.rows.front()].top;
    line.bottom = line.top;
    std::vector<std::size_t> members;
    double reach = -1;
    for (std::size_t i : line.rows) {
      const TsvRow& r = rows[i];
      line.top = std::min(line.top, static_cast<double>(r.top));
      line.bottom = std::max(line.bottom, static_cast<double>(r.top + r.height));
      // A speck or a mark read between two columns (":") stands at no
      // line's height.
      if (alnums(r.text) == 0) continue;
      if (!members.empty() && r.left - reach >= kColumnGap * usual) {
        line.parts.push_back(part_of(rows, std::move(members)));
        members.clear();
      }
      members.push_back(i);
      reach = std::max(reach, static_cast<double>(r.left + r.width));
    }
    if (!members.empty()) line.parts.push_back(part_of(rows, std::move(members)));
    for (std::size_t k = 0; k + 1 < line.parts.size(); ++k) {
      const Part& a = line.parts[k];
      const Part& b = line.parts[k + 1];
      if (b.mid_x > a.mid_x) slopes.push_back((b.mid_y - a.mid_y) / (b.mid_x - a.mid_x));
    }
  }
  const double slope = std::clamp(median(slopes), -kMostSlope, kMostSlope);

  // The gutter of each line read across two lines' heights.
  std::vector<std::optional<std::pair<double, double>>> split(lines.size());
  bool any = false;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::vector<Part>& parts = lines[l].parts;
    for (std::size_t k = 0; k + 1 < parts.size() && !split[l]; ++k) {
      if (apart(parts[k], parts[k + 1], slope)) {
        split[l] = std::make_pair(parts[k].x1, parts[k + 1].x0);
        any = true;
      }
    }
  }
  if (!any) return rows;

  std::vector<std::size_t> order(lines.size());
  for (std::size_t l = 0; l < order.size(); ++l) order[l] = l;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return lines[a].top + lines[a].bottom < lines[b].top + lines[b].bottom;
  });

  // Whether `line` joins a run whose gutter is [g0, g1) (narrowed when it
  // does).
  const auto joins = [&](const Line& line, std::size_t id, double& g0, double& g1) {
    const std::optional<std::pair<double, double>> gap = gap_within(rows, line, g0, g1);
    if (!gap || gap->second - gap->first < kColumnGap * usual) return false;
    bool left = false;
    bool right = false;
    std::vector<double> left_heights;
    std::vector<double> right_heights;
    for (std::size_t i : line.rows) {
      const bool on_left = rows[i].left + rows[i].width / 2.0 < (gap->first + gap->second) / 2;
      (on_left ? left : right) = true;
      (on_left ? left_heights : right_heights).push_back(rows[i].height);
    }
    if (left && right && !split[id] &&
        std::max(median(left_heights), median(right_heights)) < kTallShare * usual) {
      return false;  // a row read level across the gap
    }
    g0 = gap->first;
    g1 = gap->second;
    return true;
  };

  std::vector<bool> used(lines.size(), false);
  std::vector<std::pair<std::vector<std::size_t>, std::pair<double, double>>> runs;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t seed = order[k];
    if (!split[seed] || used[seed]) continue;
    double g0 = split[seed]->first;
    double g1 = split[seed]->second;
    std::vector<std::size_t> run{seed};
    used[seed] = true;
    double top = lines[seed].top;
    double bottom = lines[seed].bottom;
    // Whether line `id`, `blank` away from the run, joins it (taken into
    // the run and its gutter narrowed when it does).
    const auto take = [&](std::size_t id, double blank) {
      if (used[id] || blank > kRunBlank * usual) return false;
      double a = g0, b = g1;
      if (!joins(lines[id], id, a, b)) return false;
      g0 = a;
      g1 = b;
      run.push_back(id);
      used[id] = true;
      return true;
    };
    for (std::size_t up = k; up-- > 0;) {
      const std::size_t id = order[up];
      if (!take(id, top - lines[id].bottom)) break;
      top = std::min(top, lines[id].top);
    }
    for (std::size_t down = k + 1; down < order.size(); ++down) {
      const std::size_t id = order[down];
      if (!take(id, lines[id].top - bottom)) break;
      bottom = std::max(bottom, lines[id].bottom);
    }
    runs.emplace_back(std::move(run), std::make_pair(g0, g1));
  }

  std::set<std::size_t> removed;
  std::map<std::size_t, std::vector<TsvRow>> inserted;  // before the row of that index
  for (const auto& [run, gutter] : runs) {
    const double middle = (gutter.first + gutter.second) / 2;
    std::vector<std::size_t> sides[2];
    for (std::size_t id : run) {
      for (std::size_t i : lines[id].rows) {
        sides[rows[i].left + rows[i].width / 2.0 < middle ? 0 : 1].push_back(i);
      }
    }
    for (int s = 0; s < 2; ++s) {
      std::vector<std::size_t>& side = sides[s];
      if (side.empty()) continue;
      std::sort(side.begin(), side.end());
      double x0 = rows[side.front()].left, y0 = rows[side.front()].top, x1 = x0, y1 = y0;
      std::vector<TsvRow> old;
      for (std::size_t i : side) {
        const TsvRow& r = rows[i];
        x0 = std::min(x0, static_cast<double>(r.left));
        y0 = std::min(y0, static_cast<double>(r.top));
        x1 = std::max(x1, static_cast<double>(r.left + r.width));
        y1 = std::max(y1, static_cast<double>(r.top + r.height));
        old.push_back(r);
      }
      // Only a side that the page read left unsure words in is read anew.
      if (std::none_of(old.begin(), old.end(), [](const TsvRow& r) {
            return alnums(r.text) > 0 && r.conf < kSureConfidence;
          })) {
        continue;
      }
      const double reach = usual / 2;
      const int cx0 = std::max(0, static_cast<int>(std::floor(s == 0 ? x0 - reach : std::max(middle, x0 - reach))));
      const int cx1 = std::min(image.width(),
                               static_cast<int>(std::ceil(s == 0 ? std::min(middle, x1 + reach) : x1 + reach)));
      const int cy0 = std::max(0, static_cast<int>(std::floor(y0)) - kMargin);
      const int cy1 = std::min(image.height(), static_cast<int>(std::ceil(y1)) + kMargin);
      if (cx1 - cx0 < 8 || cy1 - cy0 < 8) continue;
      check_cancelled();
      std::vector<TsvRow> fresh = read(image.crop(cx0, cy0, cx1, cy1));
      check_cancelled();
      // Confident words that hold a letter, a figure or a currency sign,
      // whose middle lies within the side's words (a sliver of the line
      // beyond them at the crop's edge is none).
      std::erase_if(fresh, [&](const TsvRow& r) {
        if (!is_word(r) || r.conf < kLeastConfidence) return true;
        const std::u32string u = text::to_u32(r.text);
        const bool sign = std::any_of(u.begin(), u.end(), [](char32_t c) { return c == U'\u20ac'; });
        if (alnums(r.text) == 0 && !sign) return true;
        const double mid = cy0 + r.top + r.height / 2.0;
        return mid < y0 || mid > y1;
      });
      std::set<LineId> fresh_lines;
      for (const TsvRow& r : fresh) fresh_lines.insert(LineId{r.block_num, r.par_num, r.line_num});
      if (confident_word_alnums(fresh) <= confident_word_alnums(old) ||
          printed_lines(fresh) < printed_lines(old)) {
        continue;
      }
      // One paragraph, as the page read lays out a block: a label and its
      // value on the line under it stay in one.
      const int block = next_block++;
      std::map<LineId, int> line_numbers;
      for (const LineId& id : fresh_lines) line_numbers.emplace(id, static_cast<int>(line_numbers.size()) + 1);
      for (TsvRow& r : fresh) {
        r.left += cx0;
        r.top += cy0;
        r.line_num = line_numbers.at(LineId{r.block_num, r.par_num, r.line_num});
        r.block_num = block;
        r.par_num = 1;
        for (TsvGlyph& g : r.glyphs) g.box = shifted(g.box, cx0, cy0);
      }
      removed.insert(side.begin(), side.end());
      inserted[side.front()] = std::move(fresh);
    }
  }
  if (inserted.empty()) return rows;
  std::vector<TsvRow> out;
  out.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (const auto it = inserted.find(i); it != inserted.end()) {
      out.insert(out.end(), it->second.begin(), it->second.end());
    }
    if (!removed.contains(i)) out.push_back(std::move(rows[i]));
  }
  return out;
}

}  // namespace quorvel::side_blocks
