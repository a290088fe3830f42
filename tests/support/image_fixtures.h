// Builders of PDF pages that draw images: a stamp-like image placed at a known
// box of PDF user space, drawn by the page itself or through nested form
// XObjects, on pages with any media box, crop box and rotation, optionally
// over a full-page picture wrapped in a form.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/pdf_fixtures.h"

namespace quorvel::fixtures {

// A grey image XObject of w x h pixels, every pixel `grey`; returns its
// object number.
int add_flat_image(FixtureDoc& doc, int w, int h, int grey);

// A form XObject with a bounding box large enough to clip nothing, the given
// /Matrix, `resources` (entries of its resource dictionary) and `content`;
// returns its object number.
int add_form(FixtureDoc& doc, const std::array<double, 6>& matrix, const std::string& resources,
             const std::string& content);

// Page content that draws image XObject `image` so that its unit square
// lands on `box` (x0, y0, x1, y1) of the page's user space: drawn directly
// when `depth` is 0, else through `depth` nested forms whose own matrices
// (a scale at the outermost, shifts inside) the drawing undoes.
struct PlacedImage {
  std::string content;
  std::string xobjects;  // entries of the page's /XObject dictionary
};
PlacedImage place_image(FixtureDoc& doc, int image, const std::array<double, 4>& box, int depth);

struct StampImagePage {
  std::array<double, 4> media_box{0, 0, 595, 842};
  std::optional<std::array<double, 4>> crop_box;
  int rotate = 0;
  // The stamp image's box in the page's user space, and how many forms deep
  // it is drawn.
  std::array<double, 4> image_box{400, 60, 500, 140};
  int form_depth = 0;
  // First draw a full-page picture over the whole media box, through a form
  // whose matrix alone scales the image's unit square to the page.
  bool scan_in_form = false;
};

// One page as described; the stamp image is 40 x 30 pixels of grey 90 and
// the scan picture is grey 235.
std::filesystem::path stamp_image_pdf(const std::filesystem::path& path,
                                      const StampImagePage& page_layout);

// An annotation whose normal appearance draws a flat grey image of 40 x 30
// pixels over the whole of its rectangle. The appearance's bounding box is
// the unit square and its /Matrix scales that to 40 x 30, so the image
// reaches `rect` through both the matrix and the annotation's placement.
struct ImageAnnotation {
  std::string subtype = "/Stamp";
  std::array<double, 4> rect{400, 60, 500, 140};  // PDF user space
  int flags = 4;                                  // /F: printed, shown
  std::string extra_entries;     // further entries, e.g. "/FT /Sig /T (Signature1)"
  bool field = false;            // listed in the form's /Fields as well
  int form_depth = 0;            // forms nested inside the appearance around the image
  bool in_hidden_layer = false;  // under an optional content group that is off
  int grey = 90;
};

// A signed signature field at (72, 100)-(272, 160) whose appearance is the
// scanned signature.
ImageAnnotation signature_widget();

struct ImageAnnotationPage {
  std::array<double, 4> media_box{0, 0, 595, 842};
  int rotate = 0;
  // The page's own contents: kAnnotatedPageText, and an image of grey 90
  // drawn directly onto this box of user space.
  bool with_text = true;
  std::optional<std::array<double, 4>> page_image_box;
  std::vector<ImageAnnotation> annotations;  // in /Annots order
};

// A page of the default layout with `annotations`, `media_box` and `rotate`.
ImageAnnotationPage annotated_page(std::vector<ImageAnnotation> annotations,
                                   std::array<double, 4> media_box = {0, 0, 595, 842},
                                   int rotate = 0);

// Text of the page's own contents, drawn in 20 pt Helvetica 72 points in from
// the left and 100 down from the top of the media box.
inline constexpr const char* kAnnotatedPageText = "SIGNED COPY";

// One page as described.
std::filesystem::path image_annotation_pdf(const std::filesystem::path& path,
                                           const ImageAnnotationPage& page_layout);

}  // namespace quorvel::fixtures
