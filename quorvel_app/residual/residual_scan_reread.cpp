// Known values read again on an OCR page of the output: where a value the
// user confirmed was not read at its own place, and its place holds neither
// opaque paint nor blank paper, a crop around it is read once more with its
// ink stretched to the full grey range and its straight rules removed. Light
// grey print, and print that touches a table rule, which the page read
// passes over, is read so.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/text.h"
#include "ocr/ocr_runtime.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "residual/residual_scan.h"

namespace quorvel::residual_scan {

namespace {

// Grey levels: at most this is opaque paint; above this is paper.
constexpr int kOpaqueMax = 64;
constexpr int kPaperMin = 236;
// A place at least this share of whose pixels is opaque is painted.
constexpr double kPaintedShare = 0.5;
// White added around a crop before it is read, in pixels.
constexpr int kBorder = 10;
// A row or column of a crop that is dark over at least this share of its
// length is a rule.
constexpr double kRuleShare = 0.85;

// A value's place on the render, in render pixels: the envelope of its
// parts, and the tallest part's height.
struct Place {
  Box box;
  double row_height = 0;
  bool one_row = true;
};

std::optional<Place> place_of(const Finding& f, int dpi) {
  std::vector<BBox> parts = f.bbox_parts;
  if (parts.empty() && f.bbox) parts.push_back(*f.bbox);
  if (parts.empty()) return std::nullopt;
  const double s = dpi / 72.0;
  Place place;
  place.box = {parts.front().x0 * s, parts.front().y0 * s, parts.front().x1 * s,
               parts.front().y1 * s};
  for (const BBox& b : parts) {
    place.box.x0 = std::min(place.box.x0, b.x0 * s);
    place.box.y0 = std::min(place.box.y0, b.y0 * s);
    place.box.x1 = std::max(place.box.x1, b.x1 * s);
    place.box.y1 = std::max(place.box.y1, b.y1 * s);
    // A row piece is longer than it is high, also on a turned page, where
    // it runs down the render.
    place.row_height = std::max(place.row_height, std::min(b.x1 - b.x0, b.y1 - b.y0) * s);
  }
  const double across = std::min(place.box.x1 - place.box.x0, place.box.y1 - place.box.y0);
  place.one_row = across <= 1.8 * place.row_height;
  return place;
}

bool overlaps_points(const std::vector<BBox>& parts, const Box& pixels, int dpi) {
  const double s = 72.0 / dpi;
  const BBox b{pixels.x0 * s, pixels.y0 * s, pixels.x1 * s, pixels.y1 * s};
  return std::any_of(parts.begin(), parts.end(), [&](const BBox& a) {
    return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) &&
           std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
  });
}

// Whole pixels [x0, x1) x [y0, y1) of a box, inside an image of w x h.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelRect pixels_of(const Box& b, int w, int h) {
  return {std::clamp(static_cast<int>(std::floor(b.x0)), 0, w),
          std::clamp(static_cast<int>(std::floor(b.y0)), 0, h),
          std::clamp(static_cast<int>(std::ceil(b.x1)), 0, w),
          std::clamp(static_cast<int>(std::ceil(b.y1)), 0, h)};
}

std::uint8_t grey_at(const Image& image, int x, int y) {
  if (image.channels() == 1) return image.at(x, y);
  return luma(image.rgb(x, y));
}

// The spread between the 5th and the 95th percentile of the opaque levels
// of a place at most this: flat paint (the writer's black paint spreads by 2
// after its coding), not a dark fill that a value's ink shows through (26
// and more under grey 40).
constexpr int kFlatOpaqueSpread = 12;

// What a place of the render shows: whether it holds ink to read (not
// mostly flat opaque paint, and some pixel darker than paper), and the
// level below which its pixels are ink: paper's, or, where a dark fill
// covers most of it (paint replaced by grey with the value's ink through
// it), just below the fill's own level.
struct PlaceInk {
  bool readable = false;
  int paper = kPaperMin;
};

PlaceInk place_ink(const Image& render, const PixelRect& r) {
  std::vector<int> opaque;
  std::vector<int> levels;
  std::size_t ink = 0;
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      const int g = grey_at(render, x, y);
      levels.push_back(g);
      if (g <= kOpaqueMax) opaque.push_back(g);
      if (g < kPaperMin) ++ink;
    }
  }
  PlaceInk out;
  if (ink == 0 || levels.empty()) return out;
  const double area = static_cast<double>(levels.size());
  if (static_cast<double>(opaque.size()) < kPaintedShare * area) {
    out.readable = true;
    return out;
  }
  std::sort(opaque.begin(), opaque.end());
  const int spread = opaque[opaque.size() * 95 / 100] - opaque[opaque.size() * 5 / 100];
  if (spread <= kFlatOpaqueSpread) return out;
  // A dark fill with ink through it: the fill is the place's lightest
  // opaque level most pixels share, its median.
  std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
  out.readable = true;
  out.paper = std::max(1, levels[levels.size() / 2] - kFlatOpaqueSpread);
  return out;
}

// The crop in grey, its rules whitened, its ink stretched from its darkest
// level (black) to `paper` (white), inside a white border.
Image stretched_crop(const Image& upright, const PixelRect& r, int paper) {
  const int w = r.x1 - r.x0;
  const int h = r.y1 - r.y0;
  Image grey(w, h, Image::Format::Grey, 255);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) grey.at(x, y) = grey_at(upright, r.x0 + x, r.y0 + y);
  }
  // Under a dark fill (paper below the fill level) no row or column is a
  // rule: the fill itself runs across the crop.
  const auto dark = [&](int x, int y) { return grey.at(x, y) < paper - 40; };
  std::vector<int> rule_rows;
  for (int y = 0; y < h; ++y) {
    int count = 0;
    for (int x = 0; x < w; ++x) count += dark(x, y) ? 1 : 0;
    if (count >= kRuleShare * w) rule_rows.push_back(y);
  }
  std::vector<int> rule_columns;
  for (int x = 0; x < w; ++x) {
    int count = 0;
    for (int y = 0; y < h; ++y) count += dark(x, y) ? 1 : 0;
    if (count >= kRuleShare * h) rule_columns.push_back(x);
  }
  for (const int y : rule_rows) {
    for (int x = 0; x < w; ++x) grey.at(x, y) = 255;
  }
  for (const int x : rule_columns) {
    for (int y = 0; y < h; ++y) grey.at(x, y) = 255;
  }
  int darkest = 255;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) darkest = std::min<int>(darkest, grey.at(x, y));
  }
  Image out(w + 2 * kBorder, h + 2 * kBorder, Image::Format::Grey, 255);
  const int range = std::max(1, paper - darkest);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int g = grey.at(x, y);
      const int v = g >= paper ? 255 : (g - darkest) * 255 / range;
      out.at(x + kBorder, y + kBorder) = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    }
  }
  return out;
}

}  // namespace

KnownValueCropReader engine_crop_reader(std::string lang) {
  return [lang = std::move(lang)](const Image& crop, bool one_line) {
    return words_from_table(
        ocr_table(crop, lang, one_line ? PageSegMode::SingleLine : PageSegMode::SingleBlock));
  };
}

std::vector<ResidualFinding> reread_known_values(const Image& render, const RenderTurn& turn,
                                                 const Image& upright, int page_number, int dpi,
                                                 std::span<const Finding> known,
                                                 std::span<const ResidualFinding> hits,
                                                 const KnownValueCropReader& read) {
  std::vector<ResidualFinding> found;
  int reads = 0;
  for (const Finding& f : known) {
    if (f.page_number != page_number || f.text.empty()) continue;
    const std::u32string value = text::to_u32(f.text);
    if (fold_for_comparison(value).key.size() < MIN_FOLDED_VALUE_LEN) continue;
    const std::optional<Place> place = place_of(f, dpi);
    if (!place) continue;
    const bool read_there = std::any_of(hits.begin(), hits.end(), [&](const ResidualFinding& h) {
      return overlaps_points(h.bbox_parts, place->box, dpi) &&
             holds_folded(text::to_u32(h.text), value);
    });
    const bool found_there =
        std::any_of(found.begin(), found.end(), [&](const ResidualFinding& h) {
          return overlaps_points(h.bbox_parts, place->box, dpi) &&
                 holds_folded(text::to_u32(h.text), value);
        });
    if (read_there || found_there) continue;
    const PixelRect on_render = pixels_of(place->box, render.width(), render.height());
    if (on_render.empty()) continue;
    const PlaceInk shown = place_ink(render, on_render);
    if (!shown.readable) continue;
    if (reads == MAX_KNOWN_VALUE_REREADS) break;
    ++reads;

    // The crop in the upright copy: the place and some room around it.
    const Box up = turn.to_upright(place->box);
    const double along = 0.8 * place->row_height;
    const double above = 0.35 * place->row_height;
    const PixelRect r = pixels_of(Box{up.x0 - along, up.y0 - above, up.x1 + along, up.y1 + above},
                                  upright.width(), upright.height());
    if (r.empty()) continue;
    const std::vector<OcrWord> words =
        read(stretched_crop(upright, r, shown.paper), place->one_row);

    // The crop's words joined as the page text joins them, and the value
    // looked for in them folded.
    const OcrTextGeometry geometry = ocr_text_geometry(words, 72);
    for (const auto& [s, e] : folded_occurrences(geometry.text, value)) {
      ResidualFinding h;
      h.page_number = page_number;
      h.text = text::to_utf8(std::u32string_view(geometry.text).substr(s, e - s));
      h.label = std::string(KNOWN_FINDING_LABEL);
      h.confidence = Confidence::HIGH;
      h.evidence = "known_value_crop_reread";
      h.extraction = Extraction::OCR;
      h.known_only = true;
      for (const WordSpan& span : geometry.spans) {
        if (span.start >= e || span.end <= s) continue;
        // Span boxes are crop pixels (dpi 72 keeps them as they are).
        const Box in_upright{span.box.x0 + r.x0 - kBorder, span.box.y0 + r.y0 - kBorder,
                             span.box.x1 + r.x0 - kBorder, span.box.y1 + r.y0 - kBorder};
        const Box b = turn.to_render(in_upright);
        const double to_points = 72.0 / dpi;
        h.bbox_parts.push_back(
            {b.x0 * to_points, b.y0 * to_points, b.x1 * to_points, b.y1 * to_points});
      }
      if (!h.bbox_parts.empty()) found.push_back(std::move(h));
    }
  }
  return found;
}

}  // namespace quorvel::residual_scan
