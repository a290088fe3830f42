#include "review/printed_values.h"

#include <algorithm>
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

}  // namespace

bool same_printed_value(const Finding& a, const Finding& b) {
  if (&a == &b) return true;
  if (a.page_number != b.page_number || !a.bbox || !b.bbox) return false;
  const BBox& p = *a.bbox;
  const BBox& q = *b.bbox;
  const BBox common{std::max(p.x0, q.x0), std::max(p.y0, q.y0), std::min(p.x1, q.x1),
                    std::min(p.y1, q.y1)};
  const double smaller = std::min(area(p), area(q));
  if (!(smaller > 0) || area(common) < smaller / 2) return false;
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
