/*
 * Writes PDF pages whose images land on known boxes, drawn by the page, through nested forms or by
 * annotation appearances. The helpers add image and form objects to a FixtureDoc and return object
 * numbers, which the callers weave into content streams and resource dictionaries. Objects are
 * therefore built from the inside out: the image first, then the forms around it, then the page or
 * appearance that names the outermost one. The two PDF builders save the document once everything
 * has been added.
 */
#include "support/image_fixtures.h"

#include <cstdio>
#include <string>

namespace quorvel::fixtures {

namespace {

// Formats a number for PDF syntax, which has no exponent form. Trailing zeros go first, then a
// bare point: 12.5000 gives "12.5" and 100.0000 gives "100", since the trimming stops at the
// point. A tiny negative such as -0.00001 would end as "-0" and is written "0".
std::string num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string ref(int obj) { return std::to_string(obj) + " 0 R"; }

// "w 0 0 h x y cm": the unit square onto (x, y, x + w, y + h).
std::string unit_square_onto(double x0, double y0, double x1, double y1) {
  return num(x1 - x0) + " 0 0 " + num(y1 - y0) + " " + num(x0) + " " + num(y0) + " cm";
}

}  // namespace

int add_flat_image(FixtureDoc& doc, int w, int h, int grey) {
  // One byte per pixel without row padding, as 8-bit DeviceGray expects. A grey above 127 may turn
  // negative as a char, but the byte stays the same.
  const std::string pixels(static_cast<std::size_t>(w) * h, static_cast<char>(grey));
  return doc.raw().add_stream("/Type /XObject /Subtype /Image /Width " + std::to_string(w) +
                                  " /Height " + std::to_string(h) +
                                  " /ColorSpace /DeviceGray /BitsPerComponent 8",
                              pixels);
}

int add_form(FixtureDoc& doc, const std::array<double, 6>& matrix, const std::string& resources,
             const std::string& content) {
  std::string m = "[";
  for (double v : matrix) m += num(v) + " ";
  m += "]";
  return doc.raw().add_stream(
      "/Type /XObject /Subtype /Form /BBox [-10000 -10000 10000 10000] "
      "/Matrix " +
          m + " /Resources << " + resources + " >>",
      content);
}

PlacedImage place_image(FixtureDoc& doc, int image, const std::array<double, 4>& box, int depth) {
  if (depth == 0) {
    return {"q " + unit_square_onto(box[0], box[1], box[2], box[3]) + " /ImS Do Q\n",
            "/ImS " + ref(image)};
  }
  // The outermost form scales by 2, each further one shifts by (10, 5): a
  // point p of the innermost form lands on 2 (p + (10, 5) (depth - 1)).
  const double sx = 10.0 * (depth - 1);
  const double sy = 5.0 * (depth - 1);
  // The innermost form, the only one that draws the image itself. At depth 1 it is also the
  // outermost and so carries the scale instead of a shift.
  int inner = add_form(
      doc,
      depth == 1 ? std::array<double, 6>{2, 0, 0, 2, 0, 0}
                 : std::array<double, 6>{1, 0, 0, 1, 10, 5},
      "/XObject << /ImS " + ref(image) + " >>",
      "q " + unit_square_onto(box[0] / 2 - sx, box[1] / 2 - sy, box[2] / 2 - sx, box[3] / 2 - sy) +
          " /ImS Do Q\n");
  // Wraps outward, ending with level 1, which scales. /FmI can be reused at every level because
  // each form looks names up in its own resources.
  for (int level = depth - 1; level >= 1; --level) {
    inner = add_form(doc,
                     level == 1 ? std::array<double, 6>{2, 0, 0, 2, 0, 0}
                                : std::array<double, 6>{1, 0, 0, 1, 10, 5},
                     "/XObject << /FmI " + ref(inner) + " >>", "q /FmI Do Q\n");
  }
  return {"q /FmS Do Q\n", "/FmS " + ref(inner)};
}

std::filesystem::path stamp_image_pdf(const std::filesystem::path& path,
                                      const StampImagePage& page_layout) {
  FixtureDoc doc;
  PageSpec page;
  page.media_box = page_layout.media_box;
  page.crop_box = page_layout.crop_box;
  page.rotate = page_layout.rotate;
  std::string xobjects;
  // The scan goes into the content before the stamp, so the stamp is painted on top of it.
  if (page_layout.scan_in_form) {
    const int scan = add_flat_image(doc, 60, 80, 235);
    const auto& m = page_layout.media_box;
    // Maps the unit square to the media box, origin included; the default box gives 595 0 0 842 0
    // 0. The form's content therefore needs no cm of its own.
    const int form = add_form(doc, {m[2] - m[0], 0, 0, m[3] - m[1], m[0], m[1]},
                              "/XObject << /ImC " + ref(scan) + " >>", "/ImC Do\n");
    page.content += "q /FmC Do Q\n";
    xobjects += "/FmC " + ref(form) + " ";
  }
  const PlacedImage stamp = place_image(doc, add_flat_image(doc, 40, 30, 90), page_layout.image_box,
                                        page_layout.form_depth);
  page.content += stamp.content;
  xobjects += stamp.xobjects;
  page.extra_resources = "/XObject << " + xobjects + " >>";
  doc.add_page(page);
  doc.save(path);
  return path;
}

// The /V entry gives the field a value, which sets it apart from an empty signature field. `field`
// also gets it listed among the form's fields.
ImageAnnotation signature_widget() {
  ImageAnnotation w;
  w.subtype = "/Widget";
  w.rect = {72, 100, 272, 160};
  w.extra_entries =
      "/FT /Sig /T (Signature1) /V << /Type /Sig /Filter /Adobe.PPKLite /SubFilter "
      "/adbe.pkcs7.detached >>";
  w.field = true;
  return w;
}

ImageAnnotationPage annotated_page(std::vector<ImageAnnotation> annotations,
                                   std::array<double, 4> media_box, int rotate) {
  ImageAnnotationPage p;
  p.media_box = media_box;
  p.rotate = rotate;
  p.annotations = std::move(annotations);
  return p;
}

std::filesystem::path image_annotation_pdf(const std::filesystem::path& path,
                                           const ImageAnnotationPage& page_layout) {
  FixtureDoc doc;
  PageSpec page;
  page.media_box = page_layout.media_box;
  page.rotate = page_layout.rotate;
  if (page_layout.with_text) {
    page.content =
        doc.latin(page.media_box[0] + 72, page.media_box[3] - 100, 20, kAnnotatedPageText);
  }
  if (page_layout.page_image_box) {
    const PlacedImage placed =
        place_image(doc, add_flat_image(doc, 40, 30, 90), *page_layout.page_image_box, 0);
    page.content += placed.content;
    page.extra_resources = "/XObject << " + placed.xobjects + " >>";
  }
  // The page's content and resources must be complete here; the annotations are attached
  // afterwards through the returned object number.
  const int page_obj = doc.add_page(page);
  for (const ImageAnnotation& a : page_layout.annotations) {
    std::string resources = "/XObject << /ImA " + ref(add_flat_image(doc, 40, 30, a.grey)) + " >>";
    std::string content = "/ImA Do\n";
    // Each pass wraps the current content in a form with an identity matrix and makes the content
    // a call to that form. Depth 0 leaves the image drawn directly by the appearance.
    for (int level = 0; level < a.form_depth; ++level) {
      const int form = add_form(doc, {1, 0, 0, 1, 0, 0}, resources, content);
      resources = "/XObject << /FmA " + ref(form) + " >>";
      content = "/FmA Do\n";
    }
    // The matrix turns the unit box into 40 x 30, and a viewer then fits that to /Rect. For the
    // default 100 x 80 rectangle the second step scales by 2.5 across and about 2.67 up.
    const int appearance = doc.raw().add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Matrix [40 0 0 30 0 0] /Resources << " +
            resources + " >>",
        content);
    const auto& r = a.rect;
    std::string entries = "/Subtype " + a.subtype + " /Rect [" + num(r[0]) + " " + num(r[1]) + " " +
                          num(r[2]) + " " + num(r[3]) + "] /F " + std::to_string(a.flags) +
                          " /AP << /N " + ref(appearance) + " >> " + a.extra_entries;
    // Hiding takes both halves: the catalog lists the group as off, and /OC ties the annotation to
    // it.
    if (a.in_hidden_layer) {
      const int layer = doc.raw().add("<< /Type /OCG /Name (Hidden) >>");
      doc.catalog_extra +=
          "/OCProperties << /OCGs [" + ref(layer) + "] /D << /OFF [" + ref(layer) + "] >> >> ";
      entries += " /OC " + ref(layer);
    }
    doc.add_annotation(page_obj, entries, a.field);
  }
  doc.save(path);
  return path;
}

}  // namespace quorvel::fixtures
