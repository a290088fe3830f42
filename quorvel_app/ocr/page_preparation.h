// A page image prepared for reading, as OCR tools prepare a scan: one grey
// level per pixel (the darkest channel, so coloured ink stays ink), the
// paper's level measured and its noise taken to white, the tones of faint
// ink stretched so that grey ink (printed grey, a thin grey rule) reads as
// dark as the engine's threshold needs, and the page's slight skew turned
// out of it. The paper is measured once for the page (a flatbed scan's
// paper is even), so a page turned by quarters is prepared as the same page.
//
// The engine picks one threshold for a page. On a scan of black text with
// lines printed grey (175-200 on paper of 250) that threshold falls between
// the black and the grey, and the grey strokes drop out as paper; a grey
// table rule drops out of the rule search in the same way. Stretched, every
// tone clearly darker than the paper lands below the middle grey, and the
// paper's noise stays light. The skew is taken out by each read (a page read
// turned is straightened as it reads), its boxes brought back.
#pragma once

#include "base/image.h"
#include "records/ocr_records.h"

namespace quorvel {

// The render prepared for reading: grey, its paper's noise white and its
// faint ink stretched (black ink and its edges keep their tones). Boxes of the render stay where they are. Every page
// read (ocr_words) and every re-read of a crop reads this.
Image prepare_page_for_reading(const Image& render);

// A prepared page with its slight skew turned out, and the way back.
struct StraightPage {
  // The size of the page it was made from.
  Image image;
  // The turn (degrees, clockwise on the page as shown) given to the page to
  // make `image`: 0 when the page was not turned.
  double skew_degrees = 0;

  // A box of `image` as a box of the page: the bounds of its corners turned
  // back, widened to whole pixels, so the box holds every pixel it held.
  Box to_page(const Box& box) const;
};

// The page with its skew turned out, as the engine reads best. Skews under
// 0.1 degree, over 5 degrees, or found without confidence are left alone (a
// page of a line or two, a photograph), and so is an image that is not grey.
StraightPage straighten_page(const Image& page);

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
