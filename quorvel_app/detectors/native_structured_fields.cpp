#include "detectors/native_structured_fields.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "base/text.h"
#include "detectors/detector_patterns.h"

namespace quorvel {
namespace {

// A glyph or a run being built, in frame coordinates (y down).
struct FrameRun {
  std::u32string text;
  BBox box;  // loose box in the frame
  std::vector<std::optional<TokenBox>> glyphs;
  // The text layer marks a cell's edge before this glyph (a generated space
  // with TextChar::column_gap): the glyph opens a run of its own.
  bool edge_before = false;
  // Of the run's last glyph: its text-showing call, and the span across the
  // row of the clipping paths it was drawn under (their intersection, in the
  // frame), absent when no clipping path bounds it.
  int text_object = -1;
  std::optional<std::pair<double, double>> clip;
  double height() const { return box.y1 - box.y0; }
  double centre2() const { return box.y0 + box.y1; }
};

TokenBox as_box(const BBox& r) { return {r.x0, r.y0, r.x1, r.y1}; }

char32_t clean_char(char32_t c) {
  return (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? text::kReplacement : c;
}

// Glyphs sorted by vertical centre, then left edge; each joins the newest
// row whose first glyph's centre lies within 0.35 of the smaller height.
std::vector<std::vector<FrameRun>> group_rows(std::vector<FrameRun> glyphs) {
  std::stable_sort(glyphs.begin(), glyphs.end(), [](const FrameRun& a, const FrameRun& b) {
    const double ca = a.centre2() / 2;
    const double cb = b.centre2() / 2;
    if (ca != cb) return ca < cb;
    return a.box.x0 < b.box.x0;
  });
  std::vector<std::vector<FrameRun>> rows;
  for (FrameRun& g : glyphs) {
    std::vector<FrameRun>* home = nullptr;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      const FrameRun& g0 = row->front();
      if (std::fabs((g0.centre2() - g.centre2()) / 2) <= 0.35 * std::min(g0.height(), g.height())) {
        home = &*row;
        break;
      }
    }
    if (home == nullptr) {
      rows.emplace_back();
      home = &rows.back();
    }
    home->push_back(std::move(g));
  }
  return rows;
}

// The span across the row of the clipping paths `c` was drawn under, in the
// frame: the intersection of their boxes.
std::optional<std::pair<double, double>> clip_span(const pdf::TextChar& c,
                                                   const pdf::ReadingFrame& frame) {
  if (!c.path_clipped || !c.clips || c.clips->empty()) return std::nullopt;
  std::pair<double, double> span{-HUGE_VAL, HUGE_VAL};
  for (const BBox& clip : *c.clips) {
    const BBox b = frame.to_frame(clip);
    span = {std::max(span.first, b.x0), std::min(span.second, b.x1)};
  }
  return span;
}

// Two glyphs of separate text-showing calls that touch, one drawn under a
// clipping path that the other lies beyond: a spreadsheet clips a cell's text
// that runs over its edge into a filled cell, and the neighbour's text opens
// at that edge, so the two read as one word though they are two cells
// ("Τύρναβος" clipped at its cell's right edge, then the surname of the cell
// beside it).
bool clipped_apart(const FrameRun& last, const FrameRun& g) {
  return last.text_object != g.text_object && last.clip &&
         (g.box.x0 + g.box.x1) / 2 > last.clip->second;
}

// A row's glyphs merged into runs, left to right.
std::vector<FrameRun> build_runs(std::vector<FrameRun> row, bool glyph_geometry) {
  std::stable_sort(row.begin(), row.end(),
                   [](const FrameRun& a, const FrameRun& b) { return a.box.x0 < b.box.x0; });
  std::vector<FrameRun> runs;
  for (FrameRun& g : row) {
    if (runs.empty()) {
      runs.push_back(std::move(g));
      continue;
    }
    FrameRun& last = runs.back();
    const double gap = g.box.x0 - last.box.x1;
    if (g.edge_before || gap > std::max(12.0, 1.5 * g.height()) || clipped_apart(last, g)) {
      runs.push_back(std::move(g));
      continue;
    }
    // An overlap (negative gap) never makes a space.
    const bool space = gap > 0.12 * std::min(last.height(), g.height());
    if (space) {
      last.text.push_back(U' ');
      if (glyph_geometry) last.glyphs.push_back(std::nullopt);
    }
    last.text += g.text;
    last.text_object = g.text_object;
    last.clip = g.clip;
    last.glyphs.insert(last.glyphs.end(), g.glyphs.begin(), g.glyphs.end());
    last.box = {last.box.x0, std::min(last.box.y0, g.box.y0), std::max(last.box.x1, g.box.x1),
                std::max(last.box.y1, g.box.y1)};
  }
  return runs;
}

}  // namespace

TokenBox frame_box(const Run& run, const pdf::ReadingFrame& frame) {
  return frame_box(run.box(), frame);
}

bool horizontal_glyph(const pdf::TextChar& c, const pdf::ReadingFrame& frame) {
  // The frame's matrix is y down; the axes are judged y up, which negates
  // the second column.
  const pdf::Matrix m = frame.to_frame(c.matrix);
  const double a = m.a, b = -m.b, cc = m.c, d = -m.d;
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(cc) || !std::isfinite(d)) {
    return false;
  }
  if (!(a > 0 && d > 0)) return false;
  return std::fabs(std::atan2(b, a)) <= 0.01 && std::fabs(std::atan2(cc, d)) <= 0.01;
}

VisualRows visual_rows(std::span<const pdf::TextChar> chars, const pdf::ReadingFrame& frame,
                       const RowOptions& options) {
  std::vector<FrameRun> glyphs;
  bool edge = false;  // a cell's edge stands before the next glyph
  for (const pdf::TextChar& c : chars) {
    if (c.column_gap) edge = true;
    // A character without a Unicode value has empty text.
    const std::u32string piece = c.unicode == 0 ? U"" : std::u32string(1, clean_char(c.unicode));
    if (options.extracted_text != nullptr) options.extracted_text->push_back(piece);
    const bool skipped =
        piece.size() != 1 || text::is_space(piece[0]) || !horizontal_glyph(c, frame);
    if (skipped) {
      if (options.unlocated != nullptr && !text::strip(piece).empty()) ++*options.unlocated;
      continue;
    }
    const BBox loose = frame.to_frame(c.loose_box);
    if (loose.x1 > loose.x0 && loose.y1 > loose.y0) {
      FrameRun g{piece, loose, {}, edge, c.text_object, clip_span(c, frame)};
      edge = false;
      if (options.glyph_geometry) g.glyphs.push_back(as_box(c.box));
      glyphs.push_back(std::move(g));
    } else if (options.unlocated != nullptr) {
      ++*options.unlocated;
    }
  }
  VisualRows out{{}, frame};
  for (std::vector<FrameRun>& row : group_rows(std::move(glyphs))) {
    VisualRow runs;
    for (FrameRun& r : build_runs(std::move(row), options.glyph_geometry)) {
      const BBox d = frame.to_device(r.box);
      runs.push_back(Run{std::move(r.text), d.x0, d.y1, d.x1, d.y0, std::move(r.glyphs)});
    }
    out.rows.push_back(std::move(runs));
  }
  return out;
}

VisualRows visual_rows(const pdf::TextPage& page, const RowOptions& options) {
  return visual_rows(std::span<const pdf::TextChar>(page.chars()), page.frame(), options);
}

std::vector<FieldToken> field_tokens(const VisualRows& rows) {
  std::vector<FieldToken> tokens;
  for (std::size_t ri = 0; ri < rows.rows.size(); ++ri) {
    for (const Run& run : rows.rows[ri]) {
      std::size_t i = 0;
      const std::size_t n = run.text.size();
      while (i < n) {
        if (text::is_space(run.text[i])) {
          ++i;
          continue;
        }
        std::size_t end = i;
        while (end < n && !text::is_space(run.text[end])) ++end;
        std::vector<std::optional<TokenBox>> boxes;
        if (run.glyphs.size() >= end) {
          boxes.assign(run.glyphs.begin() + static_cast<std::ptrdiff_t>(i),
                       run.glyphs.begin() + static_cast<std::ptrdiff_t>(end));
        }
        std::optional<TokenBox> box;
        const bool whole = !boxes.empty() && std::all_of(boxes.begin(), boxes.end(), [](auto& b) {
          return b.has_value() && (*b)[2] > (*b)[0] && (*b)[3] > (*b)[1];
        });
        if (whole) {
          box = *boxes.front();
          for (const auto& b : boxes) box = union_box(*box, *b);
        }
        tokens.push_back(FieldToken{run.text.substr(i, end - i),
                                    box,
                                    RowKey(static_cast<std::int64_t>(ri)),
                                    {},
                                    std::move(boxes)});
        i = end;
      }
    }
  }
  return tokens;
}

namespace native_structured_fields {

const Regex& LABEL() {
  static const Regex re(FIELD_START() + "(?:" + NAME_FIELD_LABEL() + "|" + FULL_REGISTRY_LABEL() +
                            "|" + CARD_FIELD_LABEL() + ")[ \\t]*:",
                        kIgnoreCase);
  return re;
}

}  // namespace native_structured_fields

}  // namespace quorvel
