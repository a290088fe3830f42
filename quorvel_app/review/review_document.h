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

}  // namespace quorvel::review_detail
