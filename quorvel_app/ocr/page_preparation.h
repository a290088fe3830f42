// A scanned page prepared for reading: its rules left out of the engine's
// image (a rule beside a word reads as a character glued to it and widens
// its box), and the level below which a pixel is ink taken from the page
// itself (a thin rule printed grey scans lighter than the middle grey).
#pragma once

#include <cstdint>

#include "base/image.h"

namespace quorvel {

// A copy without the page's rules: the dark pixels of thin runs along a row
// or a column far longer than any glyph stroke, and their grey fringe, set to
// white, so that no rule is read as a character or widens a word's box. A
// solid area (a dark heading band, a paint box) is no rule and stays.
Image without_rules(const Image& image);

// The dark level of a page: the grey below which a pixel is ink, five eighths
// of the way from the page's darkest ink to its paper, both measured on its
// histogram; 160 on a page of black ink on white. A thin rule printed black
// or grey scans as a core of 128 or lighter on such paper, which the middle
// grey would miss. A page without measurable ink takes the plain level.
std::uint8_t page_dark_level(const Image& image);

}  // namespace quorvel
