// A rectangle the user drew over a page in the page-image review: the
// review's own paint target, outside the detection results.
#pragma once

#include <array>

namespace quorvel {

// One user-drawn paint rectangle, kept in paint pixels (pixels of the page
// rendered at DEFAULT_DPI, top-left origin). A mutable record: the review
// switches boxes on and off in place.
struct ManualBox {
  // Index of the document in the review window's list of documents.
  int review_idx = 0;
  // Zero-based index of the page.
  int page_num = 0;
  // x0, y0, x1, y1. Boxes drawn over the page grid are whole pixels; boxes
  // drawn in correction mode hold fractions.
  std::array<double, 4> ocr_box{};
  // False once the user has switched the box off.
  bool active = true;

  bool operator==(const ManualBox&) const = default;
};

}  // namespace quorvel
