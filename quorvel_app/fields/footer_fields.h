// Page-number footers on OCR pages: what one page's OCR read of its footer
// ("Σελίδα 3", "Page 12"), and the page numbers that OCR did not read, found
// again by comparing the footers of all pages of one scan.
//
// Nothing here reads text from pixels. A number that was not read becomes an
// all-numbers finding with empty text, always for review, and the small value
// region of a form is borrowed from other pages only when two independently
// read page labels vouch for its position and the page's own label ink
// matches the template's.
//
// Boxes are whole pixels of the page render that was OCRed, (left, top,
// right, bottom), right and bottom exclusive.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/image.h"
#include "records/ocr_records.h"

namespace quorvel {

// The size of a page render in pixels.
struct RenderSize {
  int width = 0;
  int height = 0;
  bool operator==(const RenderSize&) const = default;
};

// One page label read in the footer band, and the number word read beside
// it; no value box when the label word itself holds the digits ("Σελίδα3").
struct FooterAnchor {
  Box label;
  std::optional<Box> value;
  bool operator==(const FooterAnchor&) const = default;
};

// The footer evidence of one OCR page.
struct Footer {
  // The page's 0-based index, as the caller passed it.
  int number = 0;
  // The whole page render.
  RenderSize size;
  // First page row of the band: 88% of the page height, truncated.
  int top = 0;
  // The band, page rows `top` to the bottom, in 8-bit grey; page point
  // (x, y) is (x, y - top) in it. Only its ink (grey below 180) is read.
  Image image;
  // One entry per accepted label word, in word order.
  std::vector<FooterAnchor> anchors;
};

// The footer of one page: the band of `image` and every page label in it
// that `words` (the page's OCR words) read, each with the one number word
// beside it. A page without a label gives a footer without anchors.
Footer capture(int number, const Image& image, std::span<const OcrWord> words);

// Whether two pages are of one form size: width and height each within 1% of
// the larger value, inclusive.
bool compatible(const Footer& a, const Footer& b);

// Page number -> finding, in the order in which the pages were found.
using FooterFindings = std::vector<std::pair<int, OcrFinding>>;

// The page numbers that OCR missed on the pages of one scan: each page whose
// label ink matches a template footer (a label and its number read on
// another page, at a position where a second page read a label too) gets one
// all-numbers review finding with empty text, boxed on the ink of the
// borrowed value window. A page receives at most one finding, from the first
// template that finds it.
FooterFindings recover(std::span<const Footer> footers);

}  // namespace quorvel
