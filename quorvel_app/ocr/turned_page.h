// A page turned by an angle to be read straight, and the rows read on it
// brought back to the page as it was.
#pragma once

#include <vector>

#include "base/image.h"
#include "ocr/ocr_runtime.h"

namespace quorvel {

// The page turned by `degrees` about its centre (positive: clockwise as
// shown), as grey, the same size, the corners brought in white. Throws a
// std::runtime_error that names the image's size, the angle and the step
// Leptonica failed at (the grey copy, the rotation), an empty image's
// grey copy among them.
Image turned_page(const Image& image, double degrees);

// The rows read on a page of `width` x `height` turned by `degrees`
// (turned_page) with their boxes and their glyphs' boxes brought back to the
// page as it was: each the bounds of its corners turned back, widened to
// whole pixels, so that it holds every pixel it held on the turned page.
std::vector<TsvRow> rows_turned_back(std::vector<TsvRow> rows, double degrees, int width,
                                     int height);

}  // namespace quorvel
