/*
 * Writes a pixel box as its four corners, bracketed and comma-separated.
 */
#include "base/geometry.h"

#include <ostream>

namespace quorvel {

std::ostream& operator<<(std::ostream& os, const Box& box) {
  return os << "(" << box.x0 << ", " << box.y0 << ", " << box.x1 << ", " << box.y1 << ")";
}

}  // namespace quorvel
