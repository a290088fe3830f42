// Context replay of unchanged native field labels, the predicted-paint
// region match and the physical grouping of residual alerts.
#include "residual/residual_evidence.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "base/text.h"  // rstrip
#include "detectors/native_structured_fields.h"  // visual_rows, field_tokens
#include "lexicons/typed_privacy_fields.h"       // kind

namespace quorvel {

namespace {

// Tests OCR hits on an output page against two kinds of evidence and sorts hits into groups by
// place. The label path turns a page's native text into boxed tokens, gathers those under a hit
// and asks whether they read as one known field label. The raster path maps the hit's boxes to
// pixels and compares the output with a predicted image. In both, a box that cannot be tied down
// fails the whole hit. Grouping needs neither path: it keys each hit by page and by the finding
// that covers it, or else by its own boxes.
bool overlaps_with_area(const TokenBox& token, const BBox& part) {
  return std::min(token[2], part.x1) > std::max(token[0], part.x0) &&
         std::min(token[3], part.y1) > std::max(token[1], part.y0);
}

bool inside(const TokenBox& token, const BBox& part) {
  return part.x0 <= token[0] && part.y0 <= token[1] && part.x1 >= token[2] &&
         part.y1 >= token[3];
}

// Trailing blanks are dropped first, so "Name: " passes, while an empty or blank reading fails.
bool ends_with_terminator(std::u32string_view reading) {
  reading = text::rstrip(reading);
  if (reading.empty()) return false;
  const char32_t last = reading.back();
  return last == U':' || last == U'=' || last == U'\xff1a';
}

// Orders by all four coordinates, which puts equal boxes side by side as std::unique needs in
// sorted_distinct.
bool less_box(const BBox& a, const BBox& b) {
  return std::tie(a.x0, a.y0, a.x1, a.y1) < std::tie(b.x0, b.y0, b.x1, b.y1);
}

std::vector<BBox> sorted_distinct(std::vector<BBox> boxes) {
  std::sort(boxes.begin(), boxes.end(), less_box);
  boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
  return boxes;
}

// The comparison is strict: boxes that merely share an edge do not overlap, nor does a box without
// area.
bool boxes_overlap(const BBox& a, const BBox& b) {
  return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) &&
         std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
}

}  // namespace

// ------------------------------------------------------ context replay

bool context_replay_input(const ResidualFinding& candidate) {
  return candidate.known_only && candidate.extraction == Extraction::OCR &&
         !candidate.text.empty() && !candidate.bbox_parts.empty();
}

ContextLabelPage ContextLabelPage::read(const pdf::Page& page) {
  ContextLabelPage out;
  // Image-bearing and turned pages cannot tie their text to their pixels;
  // a turned page keeps this guard although its boxes are right, because
  // this is a proof that clears alerts.
  if (page.rotation() != 0 || page.has_image_objects()) return out;
  RowOptions options;
  options.glyph_geometry = true;
  return from_tokens(field_tokens(visual_rows(page.text_page(), options)));
}

ContextLabelPage ContextLabelPage::from_tokens(std::vector<FieldToken> tokens) {
  ContextLabelPage out;
  out.usable = true;
  out.tokens = std::move(tokens);
  // An empty token list also counts as all boxed; the label test still fails on it, since it
  // collects nothing.
  out.all_boxed = std::all_of(out.tokens.begin(), out.tokens.end(),
                              [](const FieldToken& t) { return t.box.has_value(); });
  return out;
}

bool positive_context_label(const pdf::Page& page, const ResidualFinding& candidate) {
  // Checked before the page is read, so a hit that cannot pass costs no text extraction.
  if (!context_replay_input(candidate)) return false;
  return positive_context_label(ContextLabelPage::read(page), candidate);
}

bool positive_context_label(const ContextLabelPage& page, const ResidualFinding& candidate) {
  // One token without a box fails every hit on the page, because it might lie under any of them.
  if (!context_replay_input(candidate) || !page.usable || !page.all_boxed) return false;
  std::vector<const FieldToken*> collected;
  for (const FieldToken& token : page.tokens) {
    const TokenBox& box = *token.box;
    const bool touched = std::any_of(candidate.bbox_parts.begin(), candidate.bbox_parts.end(),
                                     [&](const BBox& part) { return overlaps_with_area(box, part); });
    if (!touched) continue;
    // A single part must hold the whole token. With parts spanning x 8 to 20 and 20 to 32, a token
    // from 10 to 30 touches both but fits in neither, and the hit fails.
    const bool held = std::any_of(candidate.bbox_parts.begin(), candidate.bbox_parts.end(),
                                  [&](const BBox& part) { return inside(box, part); });
    if (!held) return false;
    collected.push_back(&token);
  }
  if (collected.empty()) return false;
  const RowKey& row = collected.front()->row;
  if (!std::all_of(collected.begin(), collected.end(),
                   [&](const FieldToken* t) { return t->row == row; })) {
    return false;
  }
  // The label is judged on the native tokens, joined in page order; the hit's own text is not
  // compared with it.
  std::u32string reading;
  for (const FieldToken* t : collected) {
    if (!reading.empty()) reading += U' ';
    reading += t->text;
  }
  return ends_with_terminator(reading) && typed_privacy_fields::kind(reading).has_value();
}

bool unchanged_context_reading(const ResidualFinding& candidate, const Image& /*source*/,
                               const Image& output, double dpi, const Image* expected) {
  if (!context_replay_input(candidate)) return false;
  const RasterSize size = size_of(output);
  bool has_ink = false;
  for (const BBox& part : candidate.bbox_parts) {
    // Points become pixels rounded outward: at 144 dpi the scale is 2, so x from 10.2 to 20.4
    // gives columns 20 to 41, the end excluded. A part that leaves the raster fails instead of
    // being clipped.
    const std::optional<PixelBox> box = pixel_box(part, dpi / 72, size);
    if (!box) return false;
    if (expected == nullptr) return false;
    const Image expected_crop = expected->crop(box->left, box->top, box->right, box->bottom);
    const Image output_crop = output.crop(box->left, box->top, box->right, box->bottom);
    const Mask original = at_most(expected_crop, INK_MAX);
    const Mask current = at_most(output_crop, INK_MAX);
    // Blank parts are tolerated as long as another part has predicted ink; if all are blank, the
    // result is false.
    if (original.any()) has_ink = true;
    // Must precede the pixel loop, which indexes both masks with the same coordinates and so needs
    // crops of equal size.
    if (!raster_compatible(output_crop, expected_crop)) return false;
    const Mask original_near = dilate(original, 1);
    const Mask current_near = dilate(current, 1);
    for (int y = 0; y < original.height(); ++y) {
      for (int x = 0; x < original.width(); ++x) {
        // Ink may shift by one pixel but neither vanish nor appear, hence the test in both
        // directions.
        if (original.at(x, y) && !current_near.at(x, y)) return false;
        if (current.at(x, y) && !original_near.at(x, y)) return false;
      }
    }
  }
  return has_ink;
}

bool region_matches(const ResidualFinding& candidate, const Image& output, const Image& expected,
                    double dpi) {
  // Unlike the label replay, this asks for no ink, so a blank region that matches its prediction
  // passes.
  if (candidate.extraction != Extraction::OCR || candidate.bbox_parts.empty()) return false;
  const RasterSize size = size_of(output);
  for (const BBox& part : candidate.bbox_parts) {
    const std::optional<PixelBox> box = pixel_box(part, dpi / 72, size);
    if (!box) return false;
    const auto [l, t, r, b] = *box;
    if (!raster_compatible(output.crop(l, t, r, b), expected.crop(l, t, r, b))) return false;
  }
  return true;
}

// ------------------------------------------------------ physical groups

std::vector<std::vector<int>> physical_residual_groups(std::span<const ResidualFinding> findings,
                                                       std::span<const int> indices,
                                                       std::span<const Finding> selected) {
  // (page, kind, owner parts or geometry, index); the kind is 0 for
  // "source", 1 for "ocr", 2 for "unknown".
  using Key = std::tuple<int, int, std::vector<std::tuple<double, double, double, double>>, int>;
  const auto as_tuples = [](const std::vector<BBox>& boxes) {
    std::vector<std::tuple<double, double, double, double>> out;
    out.reserve(boxes.size());
    for (const BBox& b : boxes) out.emplace_back(b.x0, b.y0, b.x1, b.y1);
    return out;
  };
  std::map<Key, std::size_t> group_of;
  std::vector<std::vector<int>> groups;
  for (const int index : indices) {
    const ResidualFinding& hit = findings[static_cast<std::size_t>(index)];
    const std::vector<BBox> geometry = sorted_distinct(hit.bbox_parts);
    // A set of geometries, so two findings with the same rectangles count as one owner.
    std::set<std::vector<std::tuple<double, double, double, double>>> owners;
    if (!geometry.empty()) {
      for (const Finding& f : selected) {
        if (f.page_number != hit.page_number) continue;
        const std::vector<BBox> parts = f.rectangles();
        if (parts.empty()) continue;
        // Every box of the hit must overlap some rectangle of the finding; partial cover does not
        // make it an owner.
        const bool owns = std::all_of(geometry.begin(), geometry.end(), [&](const BBox& a) {
          return std::any_of(parts.begin(), parts.end(),
                             [&](const BBox& b) { return boxes_overlap(a, b); });
        });
        if (owns) owners.insert(as_tuples(sorted_distinct(parts)));
      }
    }
    Key key;
    // With two different owners the choice is ambiguous, and the hit falls back to its own
    // geometry.
    if (owners.size() == 1) {
      key = Key{hit.page_number, 0, *owners.begin(), 0};
    } else if (!geometry.empty()) {
      key = Key{hit.page_number, 1, as_tuples(geometry), 0};
    } else {
      // Without boxes nothing shows that two hits share a place, so the index in the key keeps
      // them apart.
      key = Key{hit.page_number, 2, {}, index};
    }
    // The size taken before the insertion is the new group's position: with two groups present, a
    // new key gets 2. Groups thus follow the order in which their keys first appear.
    const auto [it, inserted] = group_of.try_emplace(std::move(key), groups.size());
    if (inserted) groups.emplace_back();
    groups[it->second].push_back(index);
  }
  return groups;
}

}  // namespace quorvel
