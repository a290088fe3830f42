/*
 * Reduces the page to grey and then to black and white for Leptonica to measure; an empty page or
 * a failed step gives nothing, as a rejected angle does.
 */
#include "ocr/page_skew.h"

#include <cmath>

#include "ocr/grey_pix.h"

namespace quorvel {

std::optional<double> page_skew(const Image& image) {
  if (image.empty()) return std::nullopt;
  PixHandle grey = grey_pix(image);
  if (!grey) return std::nullopt;
  PixHandle binary(pixConvertTo1(grey.get(), 128));
  if (!binary) return std::nullopt;
  l_float32 angle = 0;
  l_float32 confidence = 0;
  if (pixFindSkew(binary.get(), &angle, &confidence) != 0) return std::nullopt;
  const double magnitude = std::abs(static_cast<double>(angle));
  // Both limits are themselves accepted: -6.0 degrees passes and keeps its sign, 6.1 gives
  // nothing.
  if (confidence < kMinSkewConfidence || magnitude < kMinSkewDegrees ||
      magnitude > kMaxSkewDegrees) {
    return std::nullopt;
  }
  return static_cast<double>(angle);
}

}  // namespace quorvel
