// Page sizes of one open document, each page measured at most once.
#pragma once

#include <map>
#include <utility>

#include "pdf/pdf_engine.h"

namespace quorvel {

// (width, height) in points of the visible page box, rotation applied: the
// space of every finding box. The caller holds the document open (and
// ENGINE_LOCK where the review side reads it) while the cache is used.
class PageSizes {
 public:
  explicit PageSizes(const pdf::Document& document) : document_(document) {}

  // The size of page `index` (0 <= index < page count): loaded, measured
  // and closed on the first request, then kept.
  std::pair<double, double> of(int index);

  // How many pages were loaded so far.
  int pages_loaded() const { return loaded_; }

 private:
  const pdf::Document& document_;
  std::map<int, std::pair<double, double>> sizes_;
  int loaded_ = 0;
};

}  // namespace quorvel
