// The skew of a scanned page that is worth taking out before it is read.
#pragma once

#include <optional>

#include "base/image.h"

namespace quorvel {

// The skew of a page that is worth taking out before it is read, in degrees
// (positive: the page's lines run down to the right), as Leptonica measures
// it on the page's ink (darker than 128); nothing for a page turned by less
// than kMinSkewDegrees, more than kMaxSkewDegrees, or measured with a
// confidence below kMinSkewConfidence. A flatbed scan's fraction of a degree
// is left alone: the engine reads it as well as the page straightened, and
// the reads of the fixed level and the turned one differ glyph by glyph.
inline constexpr double kMinSkewDegrees = 1.0;
inline constexpr double kMaxSkewDegrees = 6.0;
inline constexpr double kMinSkewConfidence = 3.0;
std::optional<double> page_skew(const Image& image);

}  // namespace quorvel
