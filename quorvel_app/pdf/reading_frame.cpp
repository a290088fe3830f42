#include <array>
#include <cmath>
#include <stdexcept>

#include "pdf/pdf_engine.h"

namespace quorvel::pdf {

ReadingFrame::ReadingFrame(int quarter_turns, double device_width, double device_height)
    : turns_(quarter_turns), device_width_(device_width), device_height_(device_height) {
  if (quarter_turns < 0 || quarter_turns > 3) {
    throw std::invalid_argument("a reading frame turns by 0 to 3 quarters");
  }
}

ReadingFrame ReadingFrame::of_chars(const std::vector<TextChar>& chars, double device_width,
                                    double device_height) {
  std::array<int, 4> votes{};
  for (const TextChar& c : chars) {
    if (c.generated || c.unicode == 0) continue;
    // The baseline's direction in device space (y down): (1, 0) upright,
    // (0, 1) top to bottom, (-1, 0) upside down, (0, -1) bottom to top.
    const double dx = c.matrix.a;
    const double dy = c.matrix.b;
    if (dx == 0 && dy == 0) continue;
    int quarter;
    if (std::abs(dx) >= std::abs(dy)) {
      quarter = dx > 0 ? 0 : 2;
    } else {
      quarter = dy > 0 ? 1 : 3;
    }
    ++votes[static_cast<std::size_t>(quarter)];
  }
  int best = 0;
  bool tie = false;
  for (int q = 1; q < 4; ++q) {
    const int v = votes[static_cast<std::size_t>(q)];
    const int b = votes[static_cast<std::size_t>(best)];
    if (v > b) {
      best = q;
      tie = false;
    } else if (v == b && v > 0) {
      tie = true;
    }
  }
  if (tie || votes[static_cast<std::size_t>(best)] == votes[0]) best = 0;
  return ReadingFrame(best, device_width, device_height);
}

// Device to frame, per turn (rotations only, so the text's "up" turns with
// its baseline):
//   0: ( x,  y)   1: ( y, -x)   2: (-x, -y)   3: (-y,  x)
std::pair<double, double> ReadingFrame::to_frame(double x, double y) const {
  switch (turns_) {
    case 1: return {y, -x};
    case 2: return {-x, -y};
    case 3: return {-y, x};
    default: return {x, y};
  }
}

std::pair<double, double> ReadingFrame::to_device(double x, double y) const {
  switch (turns_) {
    case 1: return {-y, x};
    case 2: return {-x, -y};
    case 3: return {y, -x};
    default: return {x, y};
  }
}

BBox ReadingFrame::to_frame(const BBox& r) const {
  switch (turns_) {
    case 1: return {r.y0, -r.x1, r.y1, -r.x0};
    case 2: return {-r.x1, -r.y1, -r.x0, -r.y0};
    case 3: return {-r.y1, r.x0, -r.y0, r.x1};
    default: return r;
  }
}

BBox ReadingFrame::to_device(const BBox& r) const {
  switch (turns_) {
    case 1: return {-r.y1, r.x0, -r.y0, r.x1};
    case 2: return {-r.x1, -r.y1, -r.x0, -r.y0};
    case 3: return {r.y0, -r.x1, r.y1, -r.x0};
    default: return r;
  }
}

Matrix ReadingFrame::to_frame(const Matrix& m) const {
  // Row-vector convention: x' = a x + c y + e, y' = b x + d y + f; the frame
  // map is then applied to (x', y').
  switch (turns_) {
    case 1: return {m.b, -m.a, m.d, -m.c, m.f, -m.e};
    case 2: return {-m.a, -m.b, -m.c, -m.d, -m.e, -m.f};
    case 3: return {-m.b, m.a, -m.d, m.c, -m.f, m.e};
    default: return m;
  }
}

BBox ReadingFrame::page_box() const { return to_frame(BBox{0, 0, device_width_, device_height_}); }

}  // namespace quorvel::pdf
