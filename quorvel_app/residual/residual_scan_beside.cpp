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

// Rows [top, bottom) of the upright copy.
struct Band {
  int top = 0;
  int bottom = 0;
};

// The bands of the upright copy (`height` rows) around the proved boxes: each box's rows
// grown by its own height above and below, across the whole width; bands
// that overlap or touch merged, and the closest ones merged further until
// at most kMaxBands are left.
std::vector<Band> bands_around(std::span<const Box> proved, const RenderTurn& turn, int height) {
  std::vector<Band> bands;
  for (const Box& render : proved) {
    const Box b = turn.to_upright(render);
    const double grow = b.y1 - b.y0;
    bands.push_back({std::max(0, static_cast<int>(b.y0 - grow)),
                     std::min(height, static_cast<int>(b.y1 + grow) + 1)});
  }
  std::sort(bands.begin(), bands.end(),
            [](const Band& a, const Band& b) { return a.top < b.top; });
  std::vector<Band> merged;
  for (const Band& b : bands) {
    if (!merged.empty() && b.top <= merged.back().bottom) {
      merged.back().bottom = std::max(merged.back().bottom, b.bottom);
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
  // blocks.
  std::vector<OcrWord> words;
  int block_base = 0;
  const std::uint8_t level = page_dark_level(upright);
  for (const Band& band : bands_around(proved, turn, upright.height())) {
    const Image crop = upright.crop(0, band.top, upright.width(), band.bottom).to_grey();
    int last_block = 0;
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
  if (words.empty()) return {};
  std::vector<OcrWord> on_render;
  on_render.reserve(words.size());
  for (const OcrWord& w : words) on_render.push_back(turn.to_render(w));

  std::vector<ResidualFinding> found = scan_output_fields(words, page_number, dpi, options,
                                                          &upright, turn);
  for (ResidualFinding& h : found) h.extraction = Extraction::OCR;
  const OcrTextGeometry geometry = ocr_text_geometry(on_render, dpi);
  std::set<std::pair<std::string, std::vector<std::string>>> field_keys;
  for (const ResidualFinding& h : found) field_keys.insert(ocr_physical_key(h));
  for (ResidualFinding& located : locate_ocr_candidates(
           scan_page_text(geometry.text, page_number, confirmed, true, options), geometry.text,
           geometry.spans)) {
    if (field_keys.contains(ocr_physical_key(located))) continue;
    found.push_back(std::move(located));
  }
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
