#include "review/printed_values.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text.h"
#include "lexicons/name_matching.h"
#include "records/detector_keys.h"
#include "review/review_selection.h"

namespace quorvel {

namespace {

std::u32string value_core(const std::string& text) {
  std::u32string key = printed_value_key(text::to_u32(text));
  std::erase_if(key, [](char32_t c) { return !text::is_alnum(c); });
  return key;
}

double area(const BBox& b) { return std::max(0.0, b.x1 - b.x0) * std::max(0.0, b.y1 - b.y0); }

bool inside(const BBox& inner, const BBox& outer) {
  constexpr double kEdge = 0.5;  // points: two readings of one edge
  return inner.x0 >= outer.x0 - kEdge && inner.y0 >= outer.y0 - kEdge &&
         inner.x1 <= outer.x1 + kEdge && inner.y1 <= outer.y1 + kEdge;
}

// Two boxes stand on one line: their middles across the line lie within a
// third of the thinner box's thickness across it of each other. A
// text-layer box (the font's height) and an OCR box (the glyphs' ink) of
// one word pass; a box that a reading drew over two lines stands on
// neither, since its middle lies between them. Boxes stand on the page as
// shown; where both are half as tall again as they are wide, the line runs
// down the page as shown (a page turned without its text) and is measured
// across (a word of one or two characters is about as tall as wide).
bool on_one_line(const BBox& p, const BBox& q) {
  const auto upright = [](const BBox& b) { return b.y1 - b.y0 > 1.5 * (b.x1 - b.x0); };
  const bool down = upright(p) && upright(q);
  if (down) {
    const double thinner = std::min(p.x1 - p.x0, q.x1 - q.x0);
    return std::abs((p.x0 + p.x1) - (q.x0 + q.x1)) / 2 <= thinner / 3;
  }
  const double lower = std::min(p.y1 - p.y0, q.y1 - q.y0);
  return std::abs((p.y0 + p.y1) - (q.y0 + q.y1)) / 2 <= lower / 3;
}

BBox grown(const BBox& b, double by) { return BBox{b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }

// How far, as a share of the line's height, a reading of a piece of a
// value may stand out of the value's box: an OCR box and a text-layer box
// of one word differ by a glyph's side bearing and the line's leading.
constexpr double kPieceMargin = 0.25;

// A finding of kind `piece` can print a piece of a value of kind `whole`:
// the same kind, a person's and a company's name (an account holder read as
// either), a date and a birth date, or an address's postcode.
bool piece_kind_of(FindingType piece, FindingType whole) {
  const auto name = [](FindingType t) {
    return t == FindingType::NAME || t == FindingType::COMPANY_NAME;
  };
  const auto date = [](FindingType t) {
    return t == FindingType::DATE || t == FindingType::BIRTH_DATE;
  };
  return piece == whole || (name(piece) && name(whole)) || (date(piece) && date(whole)) ||
         (piece == FindingType::POSTAL_CODE && whole == FindingType::ADDRESS);
}

}  // namespace

bool prints_a_piece_of(const Finding& piece, const Finding& whole) {
  if (&piece == &whole || piece.page_number != whole.page_number || !piece.bbox || !whole.bbox ||
      !piece_kind_of(piece.type, whole.type)) {
    return false;
  }
  const BBox& p = *piece.bbox;
  const BBox& w = *whole.bbox;
  if (!on_one_line(p, w) || !inside(p, grown(w, kPieceMargin * (w.y1 - w.y0)))) return false;
  const std::u32string part = value_core(piece.text);
  const std::u32string value = value_core(whole.text);
  return !part.empty() && part.size() < value.size() && value.find(part) != std::u32string::npos;
}

namespace {

// `reading` runs on past `value` at its place into the next cell: a finding
// of the value's own kind, not a person's or a company's name (whose longer
// reading is the whole name of which the value is a word), the value a
// piece of it (prints_a_piece_of).
bool runs_past(const Finding& reading, const Finding& value) {
  return reading.type == value.type && reading.type != FindingType::NAME &&
         reading.type != FindingType::COMPANY_NAME && prints_a_piece_of(value, reading);
}

}  // namespace

bool same_printed_value(const Finding& a, const Finding& b) {
  if (&a == &b) return true;
  if (a.page_number != b.page_number || !a.bbox || !b.bbox) return false;
  const BBox& p = *a.bbox;
  const BBox& q = *b.bbox;
  const BBox common{std::max(p.x0, q.x0), std::max(p.y0, q.y0), std::min(p.x1, q.x1),
                    std::min(p.y1, q.y1)};
  const double smaller = std::min(area(p), area(q));
  if (!(smaller > 0) || area(common) < smaller / 2 || !on_one_line(p, q)) return false;
  const std::u32string core = value_core(a.text);
  return !core.empty() && core == value_core(b.text);
}

std::vector<std::size_t> printed_value_group(const FileReview& review, const Finding& finding) {
  // The findings joined to `finding` through a chain of pairs: every member
  // of a group has the same group.
  const std::size_t n = review.findings.size();
  std::vector<bool> in(n, false);
  std::vector<const Finding*> frontier = {&finding};
  while (!frontier.empty()) {
    const Finding* f = frontier.back();
    frontier.pop_back();
    for (std::size_t i = 0; i < n; ++i) {
      if (in[i] || !same_printed_value(*review.findings[i], *f)) continue;
      in[i] = true;
      frontier.push_back(review.findings[i].get());
    }
  }
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < n; ++i) {
    if (in[i]) out.push_back(i);
  }
  return out;
}

std::vector<std::size_t> decision_reach(const FileReview& review, const Finding& finding) {
  const std::vector<std::size_t> group = printed_value_group(review, finding);
  std::vector<bool> in(review.findings.size(), false);
  for (const std::size_t i : group) in[i] = true;
  std::vector<const Finding*> values = {&finding};
  for (const std::size_t i : group) values.push_back(review.findings[i].get());
  for (std::size_t i = 0; i < review.findings.size(); ++i) {
    if (in[i]) continue;
    const Finding& other = *review.findings[i];
    in[i] = std::any_of(values.begin(), values.end(), [&](const Finding* v) {
      return prints_a_piece_of(other, *v) || runs_past(other, *v);
    });
  }
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i]) out.push_back(i);
  }
  return out;
}

std::size_t printed_value_lead(const FileReview& review, std::size_t index) {
  const std::vector<std::size_t> group = printed_value_group(review, *review.findings.at(index));
  if (group.empty()) return index;
  for (const std::size_t i : group) {
    if (requires_person_review(*review.findings[i])) return i;
  }
  return group.front();
}

std::optional<std::size_t> painted_within(const FileReview& review,
                                          const std::vector<bool>& checked, std::size_t index) {
  const Finding& f = *review.findings.at(index);
  if (!f.bbox) return std::nullopt;
  const std::vector<BBox> parts = f.rectangles();
  const std::size_t n = std::min(review.findings.size(), checked.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Finding& holder = *review.findings[i];
    if (i == index || !checked[i] || !holder.bbox || holder.page_number != f.page_number ||
        same_printed_value(holder, f)) {
      continue;
    }
    const std::vector<BBox> around = holder.rectangles();
    const bool held = std::all_of(parts.begin(), parts.end(), [&](const BBox& p) {
      return std::any_of(around.begin(), around.end(), [&](const BBox& q) { return inside(p, q); });
    });
    if (held) return i;
  }
  return std::nullopt;
}

std::string painted_within_note(const Finding& holder) {
  return "Παραμένει κρυμμένο: βρίσκεται μέσα στο επιλεγμένο εύρημα " +
         std::string(finding_type_label(holder.type)) + " \"" + holder.text + "\"";
}

}  // namespace quorvel
