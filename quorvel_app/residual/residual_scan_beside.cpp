// What the copy as it stands gives beside its proved paint. The page is read
// with that paint turned to paper, which ends the letters read off the bars'
// edges but also changes how the engine lays out the lines around them (a
// figure's comma dropped, a name joined to another word). The band of lines
// around each blanked box is read again as the copy shows it, and a hit of
// that reading that lies outside the paint and that the page read did not
// give at its place is kept.
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "base/ink_levels.h"
#include "base/text.h"
#include "ocr/rules_in_words.h"
#include "residual/residual_scan.h"

namespace quorvel::residual_scan {

namespace {

// At most this many bands are read again on one page; the bands of more
// boxes are merged into them first.
constexpr std::size_t kMaxBands = 8;

// A part of the hit lies, half of its area or more, inside one proved box
// (render pixels): a reading of the paint.
bool over_proved_paint(const ResidualFinding& hit, std::span<const Box> proved, int dpi) {
  const double s = dpi / 72.0;
  for (const BBox& part : hit.bbox_parts) {
    const double area = (part.x1 - part.x0) * (part.y1 - part.y0) * s * s;
    for (const Box& b : proved) {
      const double w = std::min(part.x1 * s, b.x1) - std::max(part.x0 * s, b.x0);
      const double h = std::min(part.y1 * s, b.y1) - std::max(part.y0 * s, b.y0);
      if (w > 0 && h > 0 && w * h >= 0.5 * area) return true;
    }
  }
  return false;
}

bool overlaps(const std::vector<BBox>& a, const std::vector<BBox>& b) {
  for (const BBox& x : a) {
    for (const BBox& y : b) {
      if (std::min(x.x1, y.x1) > std::max(x.x0, y.x0) &&
          std::min(x.y1, y.y1) > std::max(x.y0, y.y0)) {
        return true;
      }
    }
  }
  return false;
}

// The page read gave the hit at its place: a hit there of its kind, or one
// whose text, folded, holds it or is held by it. The two readings of one
// value seldom agree to the letter (a group of an IBAN read apart on one),
// and the place is alerted once.
bool given_there(const ResidualFinding& hit, std::span<const ResidualFinding> hits) {
  const std::u32string text = text::to_u32(hit.text);
  return std::any_of(hits.begin(), hits.end(), [&](const ResidualFinding& h) {
    if (h.page_number != hit.page_number) return false;
    const bool placed =
        hit.bbox_parts.empty() || h.bbox_parts.empty() || overlaps(h.bbox_parts, hit.bbox_parts);
    if (!placed) return false;
    if (h.label == hit.label) return true;
    const std::u32string other = text::to_u32(h.text);
    return holds_folded(other, text) || holds_folded(text, other);
  });
}

// Rows [top, bottom) of the upright copy, and how far each edge may move
// out to leave the lines of ink whole (the height of the box it came from).
struct Band {
  int top = 0;
  int bottom = 0;
  int reach_up = 0;
  int reach_down = 0;
};

// The number of pixels of each row of `image` darker than `level`.
std::vector<int> ink_per_row(const Image& image, std::uint8_t level) {
  std::vector<int> ink(static_cast<std::size_t>(image.height()), 0);
  const int channels = image.channels();
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* px = image.row(y);
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
      if (darkest_channel(px + static_cast<std::ptrdiff_t>(x) * channels, channels) < level) {
        ++count;
      }
    }
    ink[static_cast<std::size_t>(y)] = count;
  }
  return ink;
}

// Each band's edges moved out, within their reach, to the row of least ink
// (the nearest of equals): a band cut through a line of text reads the
// halves of its letters as other words ("κάωκά κά 1" for the bottom half
// of a table's headings), so the band takes the line whole or leaves it.
// Bands that then overlap or touch are merged.
std::vector<Band> with_whole_lines(std::vector<Band> bands, const std::vector<int>& ink) {
  const int height = static_cast<int>(ink.size());
  const auto at = [&](int y) { return ink[static_cast<std::size_t>(y)]; };
  for (Band& b : bands) {
    int top = b.top;
    for (int y = b.top - 1; y >= std::max(0, b.top - b.reach_up); --y) {
      if (at(y) < at(top)) top = y;
    }
    // The bottom row of the band is bottom - 1.
    int last = b.bottom - 1;
    for (int y = b.bottom; y < std::min(height, b.bottom + b.reach_down); ++y) {
      if (at(y) < at(last)) last = y;
    }
    b.top = top;
    b.bottom = last + 1;
  }
  std::vector<Band> merged;
  for (const Band& b : bands) {
    if (!merged.empty() && b.top <= merged.back().bottom) {
      merged.back().bottom = std::max(merged.back().bottom, b.bottom);
    } else {
      merged.push_back(b);
    }
  }
  return merged;
}

// The bands of the upright copy (`height` rows) around the proved boxes: each box's rows
// grown by its own height above and below, across the whole width; bands
// that overlap or touch merged, and the closest ones merged further until
// at most kMaxBands are left.
std::vector<Band> bands_around(std::span<const Box> proved, const RenderTurn& turn, int height) {
  std::vector<Band> bands;
  for (const Box& render : proved) {
    const Box b = turn.to_upright(render);
    const double grow = b.y1 - b.y0;
    const int reach = static_cast<int>(grow) + 1;
    bands.push_back({std::max(0, static_cast<int>(b.y0 - grow)),
                     std::min(height, static_cast<int>(b.y1 + grow) + 1), reach, reach});
  }
  std::sort(bands.begin(), bands.end(),
            [](const Band& a, const Band& b) { return a.top < b.top; });
  std::vector<Band> merged;
  for (const Band& b : bands) {
    if (!merged.empty() && b.top <= merged.back().bottom) {
      if (b.bottom > merged.back().bottom) {
        merged.back().bottom = b.bottom;
        merged.back().reach_down = b.reach_down;
      }
    } else {
      merged.push_back(b);
    }
  }
  while (merged.size() > kMaxBands) {
    std::size_t closest = 0;
    for (std::size_t i = 1; i + 1 < merged.size(); ++i) {
      if (merged[i + 1].top - merged[i].bottom <
          merged[closest + 1].top - merged[closest].bottom) {
        closest = i;
      }
    }
    merged[closest].bottom = merged[closest + 1].bottom;
    merged[closest].reach_down = merged[closest + 1].reach_down;
    merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(closest) + 1);
  }
  return merged;
}

}  // namespace

std::vector<ResidualFinding> hits_beside_paint(const Image& render, const RenderTurn& turn,
                                               int page_number, int dpi,
                                               std::span<const Box> proved,
                                               std::span<const ResidualFinding> hits,
                                               std::span<const std::u32string> confirmed,
                                               const DetectionOptions& options,
                                               const KnownValueCropReader& read) {
  if (proved.empty()) return {};
  const Image upright = turn.is_identity() ? render : turn.upright(render);
  // The words of every band in the upright copy's pixels, each band its own
  // blocks. Each band is read on its own by the field pass and the text
  // checks: the rows between two bands are not read there, so a heading or
  // a label of one band never stands over the rows of the next.
  std::vector<std::vector<OcrWord>> band_words;
  int block_base = 0;
  const std::uint8_t level = page_dark_level(upright);
  const std::vector<Band> bands =
      with_whole_lines(bands_around(proved, turn, upright.height()), ink_per_row(upright, level));
  for (const Band& band : bands) {
    const Image crop = upright.crop(0, band.top, upright.width(), band.bottom).to_grey();
    int last_block = 0;
    std::vector<OcrWord>& words = band_words.emplace_back();
    for (OcrWord w : with_ruled_cell_edges(crop, read(crop, false), level)) {
      w.top += band.top;
      for (Box& g : w.glyphs) {
        g.y0 += band.top;
        g.y1 += band.top;
      }
      auto& [block, paragraph, line] = w.line_key;
      last_block = std::max(last_block, block);
      block += block_base;
      words.push_back(std::move(w));
    }
    block_base += last_block + 1;
  }
  std::vector<OcrWord> on_render;
  std::vector<ResidualFinding> found;
  for (const std::vector<OcrWord>& words : band_words) {
    if (words.empty()) continue;
    std::vector<OcrWord> band_on_render;
    band_on_render.reserve(words.size());
    for (const OcrWord& w : words) band_on_render.push_back(turn.to_render(w));
    std::vector<ResidualFinding> fields =
        scan_output_fields(words, page_number, dpi, options, &upright, turn);
    for (ResidualFinding& h : fields) h.extraction = Extraction::OCR;
    const OcrTextGeometry geometry = ocr_text_geometry(band_on_render, dpi);
    std::set<std::pair<std::string, std::vector<std::string>>> field_keys;
    for (const ResidualFinding& h : fields) field_keys.insert(ocr_physical_key(h));
    for (ResidualFinding& located : locate_ocr_candidates(
             scan_page_text(geometry.text, page_number, confirmed, true, options), geometry.text,
             geometry.spans)) {
      if (field_keys.contains(ocr_physical_key(located))) continue;
      fields.push_back(std::move(located));
    }
    found.insert(found.end(), std::make_move_iterator(fields.begin()),
                 std::make_move_iterator(fields.end()));
    on_render.insert(on_render.end(), band_on_render.begin(), band_on_render.end());
  }
  if (on_render.empty()) return {};
  std::vector<ResidualFinding> kept;
  for (ResidualFinding& h : found) {
    if (h.bbox_parts.empty() || over_proved_paint(h, proved, dpi) || given_there(h, hits) ||
        given_there(h, kept)) {
      continue;
    }
    h.value_parts = value_parts_of(h, on_render, dpi);
    kept.push_back(std::move(h));
  }
  return kept;
}

}  // namespace quorvel::residual_scan
