/*
 * Serves page sizes from a map filled on demand; a load that throws stores nothing, so a retry
 * measures again.
 */
#include "review/page_sizes.h"

namespace quorvel {

std::pair<double, double> PageSizes::of(int index) {
  auto it = sizes_.find(index);
  if (it != sizes_.end()) return it->second;
  std::pair<double, double> size;
  {
    const pdf::Page page = document_.load_page(index);
    ++loaded_;
    size = {page.width(), page.height()};
  }
  sizes_.emplace(index, size);
  return size;
}

}  // namespace quorvel
