// The export's own paint taken out of the image that a page of the output is
// read from: a stranger reading the copy sees nothing under solid paint, but
// an OCR engine reads the edges of a black bar as letters ("ΕΕ"). Each paint
// box that the render shows solid is turned to paper on the scan's own
// render; a box whose proof fails is read as it stands.
#include <algorithm>
#include <cmath>

#include "residual/residual_evidence.h"  // OPAQUE_MAX, pixel_box
#include "residual/residual_scan.h"

namespace quorvel::residual_scan {

namespace {

std::uint8_t grey_at(const Image& image, int x, int y) {
  if (image.channels() == 1) return image.at(x, y);
  return luma(image.rgb(x, y));
}

bool interior_opaque(const Image& render, const PixelBox& interior) {
  for (int y = interior.top; y < interior.bottom; ++y) {
    for (int x = interior.left; x < interior.right; ++x) {
      if (grey_at(render, x, y) > OPAQUE_MAX) return false;
    }
  }
  return true;
}

void to_paper(Image& render, const PixelBox& whole) {
  for (int y = whole.top; y < whole.bottom; ++y) {
    for (int x = whole.left; x < whole.right; ++x) {
      for (int c = 0; c < render.channels(); ++c) render.at(x, y, c) = 255;
    }
  }
}

// Every acknowledged paint box of the page's painted outcomes whose interior
// the render shows opaque, as a half-open box that holds the paint's right
// column and bottom row, each once.
std::vector<PixelBox> proved_paint_boxes(const Image& render,
                                         std::span<const PaintOutcome> outcomes,
                                         int page_number, int dpi) {
  std::vector<PixelBox> proved;
  const RasterSize size = size_of(render);
  for (const PaintOutcome& outcome : outcomes) {
    if (outcome.status != PaintStatus::painted || outcome.paint_dpi <= 0 ||
        outcome.finding.page_number != page_number) {
      continue;
    }
    const double scale = static_cast<double>(dpi) / outcome.paint_dpi;
    for (const Box& submitted : outcome.submitted_boxes) {
      if (std::find(outcome.painted_boxes.begin(), outcome.painted_boxes.end(), submitted) ==
          outcome.painted_boxes.end()) {
        continue;
      }
      const std::optional<PixelBox> box = pixel_box(submitted, scale, size);
      if (!box) continue;
      // The box less a one-pixel frame; the box holds its right column and
      // bottom row.
      const PixelBox interior{box->left + 1, box->top + 1, box->right, box->bottom};
      if (interior.right <= interior.left || interior.bottom <= interior.top) continue;
      if (!interior_opaque(render, interior)) continue;
      const PixelBox whole{box->left, box->top, std::min(box->right + 1, size.width),
                           std::min(box->bottom + 1, size.height)};
      if (std::find(proved.begin(), proved.end(), whole) == proved.end()) proved.push_back(whole);
    }
  }
  return proved;
}

}  // namespace

std::size_t blank_proved_paint(Image& render, std::span<const PaintOutcome> outcomes,
                               int page_number, int dpi) {
  const std::vector<PixelBox> proved = proved_paint_boxes(render, outcomes, page_number, dpi);
  // Every box is proved on the render as it came, before any is blanked.
  for (const PixelBox& whole : proved) to_paper(render, whole);
  return proved.size();
}

}  // namespace quorvel::residual_scan
