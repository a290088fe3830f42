// Inside the review model: one review with its canonical path text,
// resolved once per operation and handed to every digest of it.
#pragma once

#include <string>

#include "review/review_selection.h"

namespace quorvel::review_detail {

struct ReviewDocument {
  const FileReview& review;
  std::string path_text;  // platform::canonical_path_text(review.path)
};

ReviewDocument document_of(const FileReview& review);
std::string decision_id_of(const ReviewDocument& doc, const Finding& finding);
PersonState state_of(const ReviewSelection& selection, const ReviewDocument& doc,
                     const Finding& finding);

// All four coordinates finite.
bool finite_box(const BBox& box);
// Finite, 0 <= x0 < x1 and 0 <= y0 < y1; no upper bound: the shape every
// person box must have to bind to an occurrence.
bool bound_box(const BBox& box);
// The finding's bbox and every part lie in [x0, x1] x [y0, y1] and none is
// empty (edges may touch); false without a bbox.
bool boxes_within(const Finding& finding, double x0, double y0, double x1, double y1);

}  // namespace quorvel::review_detail
