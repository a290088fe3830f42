// Stamps and logos on a page: every image the page draws (also inside form
// XObjects, and in the appearances of the annotations and widgets that the
// page render draws, such as an image stamp or a scanned signature) that is
// neither degenerate, page-sized nor a rule or bar, and on
// full-page scans the lawyers' contact stamps printed into the scan, read
// from the page's OCR words.
//
// Boxes are in the page space of the engine layer (the visible page box,
// rotation applied), the same space the page render and its OCR words live
// in, and are written with the origin at the bottom-left corner, y upwards.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"  // PdfBox
#include "ocr/page_turn.h"
#include "ocr/pdf_ocr_pipeline.h"  // OcrEvidence
#include "pdf/pdf_engine.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel {

// An image above this share of the page area is the page's own picture; one
// such image makes the page a full-page scan.
inline constexpr double MAX_PAGE_COVERAGE_RATIO = 0.5;
// Width over height below this, or above the next, is a rule or a bar.
inline constexpr double MIN_ASPECT_RATIO = 0.1;
inline constexpr double MAX_ASPECT_RATIO = 10.0;

// One stamp or logo: a STAMP finding whose text names its place, and its box.
struct ImageFinding {
  Finding finding;
  PdfBox pdf_box;
  bool operator==(const ImageFinding&) const = default;
};

inline constexpr std::string_view IMAGE_LABEL_PREFIX = "εικόνα στη θέση (";
inline constexpr std::string_view STAMP_LABEL_PREFIX = "σφραγίδα στη θέση (";

// prefix + "left,bottom)–(right,top)", each number printed with no
// decimals (ties to even, "-0" for a small negative value).
std::string position_label(std::string_view prefix, const PdfBox& box);

// The STAMP finding of `box` with the given label prefix, source
// "image_detect".
ImageFinding image_finding(std::string_view prefix, const PdfBox& box, int page_number);

// What the stamp search reads of a page: its size in points, the bounds of
// the images it draws in visiting order (page space, bottom-left origin),
// and a way to read its OCR evidence at DEFAULT_DPI when the caller has none.
struct StampPage {
  double width = 0;
  double height = 0;
  std::vector<PdfBox> image_boxes;
  std::function<OcrEvidence()> read_words;
};

// The stamp and logo images of the page, then (on a full-page scan) its
// contact stamps. `words` are the page's OCR words at DEFAULT_DPI, or none;
// `words_turn` is how far their text runs turned on that render (their
// OcrEvidence::turn), the identity for upright words.
std::vector<ImageFinding> find_stamp_images(
    const StampPage& page, int page_number,
    const std::optional<std::vector<OcrWord>>& words = std::nullopt,
    const RenderTurn& words_turn = {});

// Images drawn inside more nested form XObjects than this are not looked at.
inline constexpr int MAX_IMAGE_FORM_DEPTH = 14;

// What the stamp search reads of an engine page: its width and height; the
// boxes of the images it draws (at most MAX_IMAGE_FORM_DEPTH forms deep, an
// appearance's counted from the appearance stream), in drawing order, those
// of annotation and widget appearances after the page's own, each engine box
// (x0, y0, x1, y1) written as (x0, H - y1, x1, H - y0) with H the page
// height, so that x stays as the page shows it and y is measured up from the
// bottom edge of the page as shown; and a reader of its words: a render at
// DEFAULT_DPI read by the page OCR in DEFAULT_OCR_LANG. A page without area
// lists no images. The reader holds the page, and so its document, open.
StampPage stamp_page(const pdf::Page& page);

// find_stamp_images over the stamp_page of an engine page.
std::vector<ImageFinding> find_stamp_images(
    const pdf::Page& page, int page_number,
    const std::optional<std::vector<OcrWord>>& words = std::nullopt,
    const RenderTurn& words_turn = {});

// The document-body test: more than half of the page's words, on at least 4
// lines and spanning more than a fifth of the page height (and 4 median word
// heights), lie inside `box` (bottom-left origin).
bool document_body(const PdfBox& box, double page_width, double page_height,
                   const std::optional<std::vector<OcrWord>>& words);

// Lawyers' contact stamps in the OCR lines of a full-page scan: a window of
// lines around a bar-registry label that also holds the lawyer title, a tax
// number label and an e-mail or phone label, small enough to be a stamp.
// The lines are compared upright: words whose text runs turned by
// `words_turn` (or by the turn of the evidence the page reads itself when
// `words` is none) are turned upright first, and the stamp boxes back.
std::vector<ImageFinding> professional_stamp_regions(
    const StampPage& page, int page_number,
    const std::optional<std::vector<OcrWord>>& words = std::nullopt,
    const RenderTurn& words_turn = {});

}  // namespace quorvel

template <>
struct std::hash<quorvel::ImageFinding> {
  std::size_t operator()(const quorvel::ImageFinding& f) const;
};
