// The levels of a scanned page as measured on it: the level below which a
// pixel is ink, taken from the page itself, for a thin rule printed grey
// scans lighter than the middle grey.
#pragma once

#include <cstdint>

#include "base/image.h"

namespace quorvel {

// The dark level of a page: the grey below which a pixel is ink, five eighths
// of the way from the page's darkest ink to its paper, both measured on its
// histogram; 160 on a page of black ink on white. A thin rule printed black
// or grey scans as a core of 128 or lighter on such paper, which the middle
// grey would miss. A page without measurable ink takes the plain level.
std::uint8_t page_dark_level(const Image& image);

}  // namespace quorvel
