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

// No pixel of the interior above OPAQUE_MAX, and within the box less a
// frame of PAINT_FLAT_FRAME pixels (the interior itself when that is empty)
// the darkest and the lightest pixel no more than PAINT_FLAT_SPREAD apart:
// ink under a grey or semi-opaque fill shows as darker strokes on it, while
// the coding's ringing along the paint's edges stays in the frame.
bool interior_flat(const Image& render, const PixelBox& interior, const PixelBox& core) {
  for (int y = interior.top; y < interior.bottom; ++y) {
    for (int x = interior.left; x < interior.right; ++x) {
      if (grey_at(render, x, y) > OPAQUE_MAX) return false;
    }
  }
  const PixelBox& flat = core.right > core.left && core.bottom > core.top ? core : interior;
  int lightest = 0;
  int darkest = 255;
  for (int y = flat.top; y < flat.bottom; ++y) {
    for (int x = flat.left; x < flat.right; ++x) {
      const int v = grey_at(render, x, y);
      lightest = std::max(lightest, v);
      darkest = std::min(darkest, v);
    }
  }
  return lightest - darkest <= PAINT_FLAT_SPREAD;
}

void to_paper(Image& render, const Box& whole) {
  for (int y = static_cast<int>(whole.y0); y < static_cast<int>(whole.y1); ++y) {
    for (int x = static_cast<int>(whole.x0); x < static_cast<int>(whole.x1); ++x) {
      for (int c = 0; c < render.channels(); ++c) render.at(x, y, c) = 255;
    }
  }
}

}  // namespace

std::vector<Box> proved_paint_boxes(const Image& render, std::span<const PaintOutcome> outcomes,
                                    int page_number, int dpi) {
  std::vector<Box> proved;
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
      const PixelBox core{box->left + PAINT_FLAT_FRAME, box->top + PAINT_FLAT_FRAME,
                          box->right + 1 - PAINT_FLAT_FRAME, box->bottom + 1 - PAINT_FLAT_FRAME};
      if (!interior_flat(render, interior, core)) continue;
      const Box whole{static_cast<double>(box->left), static_cast<double>(box->top),
                      static_cast<double>(std::min(box->right + 1, size.width)),
                      static_cast<double>(std::min(box->bottom + 1, size.height))};
      if (std::find(proved.begin(), proved.end(), whole) == proved.end()) proved.push_back(whole);
    }
  }
  return proved;
}

std::size_t blank_proved_paint(Image& render, std::span<const PaintOutcome> outcomes,
                               int page_number, int dpi) {
  const std::vector<Box> proved = proved_paint_boxes(render, outcomes, page_number, dpi);
  // Every box is proved on the render as it came, before any is blanked.
  for (const Box& whole : proved) to_paper(render, whole);
  return proved.size();
}

}  // namespace quorvel::residual_scan
