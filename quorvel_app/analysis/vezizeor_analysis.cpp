#include "analysis/vezizeor_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "analysis/pdf_ocr_pipeline_detect.h"
#include "base/glyph_ink.h"
#include "base/text.h"
#include "lexicons/name_matching.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel {

// ---------------------------------------------------------------- OCR page detector

std::vector<OcrFinding> detect_ocr_page(const OcrEvidence& words, const DetectionOptions& options,
                                        const std::optional<NameTargets>& name_targets,
                                        int page_number) {
  return find_ocr_findings(words, options, name_targets ? &*name_targets : nullptr, page_number);
}

std::vector<OcrFinding> detect_ocr_coverage(const OcrEvidence& words,
                                            const DetectionOptions& options,
                                            const NameTargets& targets, int page_number) {
  return find_ocr_findings(words, options, &targets, page_number,
                           OcrDetectFlags{.explicit_name_targets = false});
}

// ---------------------------------------------------------------- pass gates

bool has_active_detection(const DetectionOptions& options,
                          const std::optional<NameTargets>& name_targets) {
  if (name_targets && !name_targets->empty()) return true;
  if (options.names || options.en_names) return true;
  return std::any_of(REGEX_OPTION_FLAGS.begin(), REGEX_OPTION_FLAGS.end(),
                     [&](const auto& flag) { return options.*(flag.second); });
}

// ---------------------------------------------------------------- OCR duplicates

namespace {

// Where an OCR finding stands: its parts, or its envelope when it has none.
using OcrPosition = std::variant<Box, std::vector<Box>>;

struct OcrDuplicateKey {
  FindingType type;
  std::string_view text;
  int page_number;
  OcrPosition position;
  bool operator==(const OcrDuplicateKey&) const = default;
};

OcrDuplicateKey duplicate_key(const OcrFinding& f) {
  OcrPosition position = f.box_parts.empty() ? OcrPosition(f.box) : OcrPosition(f.box_parts);
  return {f.finding.type, f.finding.text, f.finding.page_number, std::move(position)};
}

}  // namespace

std::vector<OcrFinding> dedupe_ocr_findings_by_box(std::span<const OcrFinding> ocr_findings) {
  std::vector<OcrDuplicateKey> seen;
  std::vector<OcrFinding> kept;
  for (const OcrFinding& f : ocr_findings) {
    OcrDuplicateKey key = duplicate_key(f);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(std::move(key));
    kept.push_back(f);
  }
  return kept;
}

// ---------------------------------------------------------------- paint coverage

namespace {

// A painted row in render pixels: the held box scaled and rounded outward.
struct PaintedRow {
  double x0, y0, x1, y1;
};

std::vector<PaintedRow> painted_rows(const Finding& base, int dpi) {
  std::vector<PaintedRow> rows;
  for (const BBox& b : base.rectangles()) {
    rows.push_back({std::floor(b.x0 * dpi / 72.0), std::floor(b.y0 * dpi / 72.0),
                    std::ceil(b.x1 * dpi / 72.0), std::ceil(b.y1 * dpi / 72.0)});
  }
  return rows;
}

// How far a measured row may reach past a painted row's edge, in pixels.
// Both measurements are whole pixels of the render, and a glyph's
// anti-aliased edge can darken the pixel just outside its text-layer box on
// any side; the export widens every paint box by at least one render pixel
// on every side, so that pixel is painted. An ink row is counted up to the
// end of its last pixel, so it may reach one pixel further at the right and
// bottom.
constexpr double kEdgePixel = 1.0;

// Every row has area and fits inside one painted row, grown by `left_top`
// pixels at its left and top edges and by `right_bottom` at the others.
bool rows_inside(std::span<const Box> rows, std::span<const PaintedRow> painted, double left_top,
                 double right_bottom) {
  return std::all_of(rows.begin(), rows.end(), [&](const Box& r) {
    if (!(r.x1 > r.x0 && r.y1 > r.y0)) return false;
    return std::any_of(painted.begin(), painted.end(), [&](const PaintedRow& p) {
      return p.x0 - left_top <= r.x0 && p.y0 - left_top <= r.y0 &&
             p.x1 + right_bottom >= r.x1 && p.y1 + right_bottom >= r.y1;
    });
  });
}

}  // namespace

bool same_value_kind(FindingType a, FindingType b) {
  if (a == b) return true;
  // A birth date is a date that a label names.
  const auto is_date = [](FindingType t) {
    return t == FindingType::DATE || t == FindingType::BIRTH_DATE;
  };
  return is_date(a) && is_date(b);
}

bool may_read_as(const Finding& held, const Finding& discovered) {
  if (same_value_kind(held.type, discovered.type)) return true;
  // OCR takes the words of a street for a person's name.
  return held.type == FindingType::ADDRESS && discovered.type == FindingType::NAME;
}

std::size_t misread_allowance(std::size_t length) { return std::min<std::size_t>(2, length / 4); }

std::size_t edits_to_a_piece(std::u32string_view read, std::u32string_view text) {
  // Edit distance with free ends in `text`: row j holds the cost of `read`'s
  // first i characters against the best piece of `text` ending at j.
  std::vector<std::size_t> row(text.size() + 1, 0);
  for (std::size_t i = 1; i <= read.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= text.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t change = diagonal + (read[i - 1] == text[j - 1] ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, change});
      diagonal = above;
    }
  }
  return *std::min_element(row.begin(), row.end());
}

bool reads_held_value(const Finding& held, const Finding& discovered) {
  const std::u32string read = printed_value_key(text::to_u32(discovered.text));
  const std::u32string value = printed_value_key(text::to_u32(held.text));
  if (read.empty() || value.empty()) return false;
  if (value.find(read) != std::u32string::npos) return true;
  return same_value_kind(held.type, discovered.type) &&
         edits_to_a_piece(read, value) <= misread_allowance(read.size());
}

bool native_paint_covers_ocr_content(const Finding& base, const OcrFinding& discovered, int dpi) {
  const Finding& f = discovered.finding;
  // Only a located text-layer finding of this file version that the export
  // paints can hide anything: a clipped or otherwise non-rendering one is
  // left unpainted, and then the discovery is the only visible copy.
  if (base.ocr_only || !base.bbox || !base.source_version) return false;
  if (!painted_by_export(base)) return false;
  // The discovery reads the held value or a piece of it (a word of a name,
  // a misread head cut off): nothing that the held finding does not print.
  if (!may_read_as(base, f) || base.page_number != f.page_number || !reads_held_value(base, f)) {
    return false;
  }
  // A discovery that measured no content rows of its own (a word's padded
  // box) is measured by its ink alone.
  const std::vector<Box>& ink = discovered.rendered_content_box_parts;
  const std::vector<Box>& content =
      discovered.content_box_parts.empty() ? ink : discovered.content_box_parts;
  if (ink.empty()) return false;
  if (const auto status = f.validation_status(); status && base.validation_status() != status) {
    return false;
  }
  const std::vector<PaintedRow> painted = painted_rows(base, dpi);
  return rows_inside(content, painted, kEdgePixel, kEdgePixel) &&
         rows_inside(ink, painted, kEdgePixel, 2 * kEdgePixel);
}

namespace {

bool centre_in(const Box& glyph, const Box& word) {
  const double x = 0.5 * (glyph.x0 + glyph.x1);
  const double y = 0.5 * (glyph.y0 + glyph.y1);
  return x >= word.x0 && x <= word.x1 && y >= word.y0 && y <= word.y1;
}

// Whether pixel (x, y) lies inside `b` grown by one pixel.
bool near_pixel(const Box& b, int x, int y) {
  return x + 1 > b.x0 - 1 && x < b.x1 + 1 && y + 1 > b.y0 - 1 && y < b.y1 + 1;
}

}  // namespace

OcrFinding with_glyph_content(const OcrFinding& discovered, const Image& image,
                              std::span<const Box> text_glyphs) {
  // The text layer's glyphs: the reading's own (their centre inside one of
  // its words) and those of the other lines that reach into its boxes.
  // Without words of its own the reading is its parts.
  const std::vector<Box> reading = !discovered.content_box_parts.empty()
                                       ? discovered.content_box_parts
                                   : discovered.box_parts.empty()
                                       ? std::vector<Box>{discovered.box}
                                       : discovered.box_parts;
  std::vector<Box> own;
  std::vector<Box> foreign;
  for (const Box& g : text_glyphs) {
    if (!(g.x1 > g.x0 && g.y1 > g.y0)) continue;
    const bool mine = std::any_of(reading.begin(), reading.end(),
                                  [&](const Box& w) { return centre_in(g, w); });
    (mine ? own : foreign).push_back(g);
  }
  OcrFinding source = discovered;
  if (!own.empty()) {
    // Each word row over the rows its own glyphs stand in.
    for (Box& w : source.content_box_parts) {
      double top = std::numeric_limits<double>::max();
      double bottom = std::numeric_limits<double>::lowest();
      for (const Box& g : own) {
        if (!centre_in(g, w)) continue;
        top = std::min(top, g.y0 - 1);
        bottom = std::max(bottom, g.y1 + 1);
      }
      if (top < bottom) {
        w.y0 = std::max(w.y0, top);
        w.y1 = std::min(w.y1, bottom);
      }
    }
  }
  const auto foreign_ink = [&](int x, int y) {
    if (foreign.empty()) return false;
    if (std::any_of(own.begin(), own.end(), [&](const Box& g) { return near_pixel(g, x, y); })) {
      return false;
    }
    return std::any_of(foreign.begin(), foreign.end(),
                       [&](const Box& g) { return near_pixel(g, x, y); });
  };
  OcrFinding result = with_rendered_content(source, image);
  if (result.rendered_content_box_parts.empty()) return result;
  const std::vector<Box> parts =
      source.box_parts.empty() ? std::vector<Box>{source.box} : source.box_parts;
  const std::vector<Box>& words = source.content_box_parts;
  const auto ink =
      by_darkest_channel(image, [](std::uint8_t v) { return RENDER_INK_LUT[v] != 0; });
  std::vector<Box> measured;
  for (const Box& part : parts) {
    // The pixels with_rendered_content measured: outward to whole pixels.
    const int x0 = static_cast<int>(std::floor(part.x0));
    const int y0 = static_cast<int>(std::floor(part.y0));
    const int x1 = static_cast<int>(std::ceil(part.x1));
    const int y1 = static_cast<int>(std::ceil(part.y1));
    const int w = x1 - x0 + 1;
    const int h = y1 - y0 + 1;
    // The height of the line's glyphs: the lowest row of the reading's
    // words that this part holds, else the part's own.
    double line = h;
    for (const Box& r : words) {
      if (r.y1 > r.y0 && r.x0 < x1 && r.x1 > x0 && r.y0 < y1 && r.y1 > y0) {
        line = std::min(line, r.y1 - r.y0);
      }
    }
    const int along = static_cast<int>(std::ceil(1.5 * line));
    const int across = static_cast<int>(std::ceil(1.25 * line));
    // Glyph ink: ink off every run longer than a glyph of the line can be.
    std::vector<std::uint8_t> glyph(static_cast<std::size_t>(w) * h, 0);
    const auto at = [&](int x, int y) {
      return static_cast<std::size_t>(y - y0) * w + static_cast<std::size_t>(x - x0);
    };
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (glyph_ink_at(ink, ink, x, y, along, across) && !foreign_ink(x, y)) {
          glyph[at(x, y)] = 1;
        }
      }
    }
    // Of that ink, what touches the reading's own words, through glyph ink
    // (eight neighbours): a neighbouring line's accent inside the part's
    // margin is not the reading's. Without words every glyph pixel counts.
    std::vector<std::pair<int, int>> queue;
    const auto in_words = [&](int x, int y) {
      return std::any_of(words.begin(), words.end(), [&](const Box& r) {
        return x + 1 > r.x0 && x < r.x1 && y + 1 > r.y0 && y < r.y1;
      });
    };
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (glyph[at(x, y)] == 1 && (words.empty() || in_words(x, y))) {
          glyph[at(x, y)] = 2;
          queue.emplace_back(x, y);
        }
      }
    }
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = -1;
    int bottom = -1;
    while (!queue.empty()) {
      const auto [x, y] = queue.back();
      queue.pop_back();
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          if (nx < x0 || ny < y0 || nx > x1 || ny > y1 || glyph[at(nx, ny)] != 1) continue;
          glyph[at(nx, ny)] = 2;
          queue.emplace_back(nx, ny);
        }
      }
    }
    if (right < 0) {
      result.rendered_content_box_parts.clear();
      return result;
    }
    measured.push_back(Box{static_cast<double>(left), static_cast<double>(top),
                           static_cast<double>(right), static_cast<double>(bottom)});
  }
  result.rendered_content_box_parts = std::move(measured);
  return result;
}

OcrFinding measured_for_twin_proof(const OcrFinding& reading, std::span<const OcrWord> words,
                                   const Image& image, std::span<const Box> text_glyphs) {
  // The value's own characters are what the twin proof compares (its
  // content rows and the glyph ink inside them, a cell's rules left out);
  // the box that is painted keeps every word whole with its margin, since
  // a symbol box may end inside the anti-aliased edge of its glyph.
  OcrFinding measured =
      with_glyph_content(narrowed_to_value(reading, words), image, text_glyphs);
  measured.box = reading.box;
  measured.box_parts = reading.box_parts;
  return measured;
}

}  // namespace quorvel
