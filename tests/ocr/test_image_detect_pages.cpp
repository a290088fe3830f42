// The stamp search on engine pages: image boxes taken from the page in the
// space the render and its OCR words use, turned to a bottom-left origin.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ocr/image_detect.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/image_fixtures.h"

namespace quorvel {
namespace {

using fixtures::StampImagePage;
using fixtures::TempDir;

OcrWord W(std::string t, double left, double top, double width, double height, LineKey key) {
  return OcrWord{std::move(t), left, top, width, height, key, std::nullopt};
}

void expect_box(const PdfBox& got, const PdfBox& want, const std::string& what) {
  EXPECT_NEAR(got.left, want.left, 1e-3) << what;
  EXPECT_NEAR(got.bottom, want.bottom, 1e-3) << what;
  EXPECT_NEAR(got.right, want.right, 1e-3) << what;
  EXPECT_NEAR(got.top, want.top, 1e-3) << what;
}

StampImagePage stamp_at(int rotate, int depth) {
  StampImagePage p;
  p.rotate = rotate;
  p.form_depth = depth;
  return p;
}

TEST(StampImagePages, BoxesAsTheSearchReadsThem) {
  struct Case {
    const char* name;
    StampImagePage page;
    double width, height;
    PdfBox want;  // (x0, H - y1, x1, H - y0) of the shown box, worked out by hand
  };
  StampImagePage offset;
  offset.media_box = {100, 200, 712, 992};
  offset.image_box = {472, 292, 572, 372};  // shown (372, 620)-(472, 700)
  StampImagePage offset_turned = offset;
  offset_turned.rotate = 90;  // shown (92, 372)-(172, 472)
  offset_turned.form_depth = 2;
  StampImagePage cropped;
  cropped.crop_box = {{50, 40, 545, 800}};  // shown (350, 660)-(450, 740)
  // The image is at user (400, 60)-(500, 140) unless said otherwise.
  const Case cases[] = {
      {"direct", stamp_at(0, 0), 595, 842, {400, 60, 500, 140}},
      {"through a form", stamp_at(0, 1), 595, 842, {400, 60, 500, 140}},
      {"two forms deep", stamp_at(0, 2), 595, 842, {400, 60, 500, 140}},
      // Shown (60, 400)-(140, 500) on a page 842 wide and 595 tall.
      {"rotate 90", stamp_at(90, 0), 842, 595, {60, 95, 140, 195}},
      {"rotate 90 through a form", stamp_at(90, 1), 842, 595, {60, 95, 140, 195}},
      // Shown (702, 95)-(782, 195).
      {"rotate 270", stamp_at(270, 0), 842, 595, {702, 400, 782, 500}},
      {"media box off the origin", offset, 612, 792, {372, 92, 472, 172}},
      {"media box off the origin, rotate 90, two forms",
       offset_turned,
       792,
       612,
       {92, 140, 172, 240}},
      {"crop box", cropped, 495, 760, {350, 20, 450, 100}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const auto doc = pdf::Document::open(fixtures::stamp_image_pdf(dir / "page.pdf", c.page));
    const pdf::Page page = doc.load_page(0);
    const StampPage sp = stamp_page(page);
    EXPECT_EQ(sp.width, c.width) << c.name;
    EXPECT_EQ(sp.height, c.height) << c.name;
    ASSERT_EQ(sp.image_boxes.size(), 1u) << c.name;
    expect_box(sp.image_boxes[0], c.want, c.name);

    const auto found = find_stamp_images(page, 3);
    ASSERT_EQ(found.size(), 1u) << c.name;
    expect_box(found[0].pdf_box, c.want, c.name);
    EXPECT_EQ(found[0].finding.text, position_label(IMAGE_LABEL_PREFIX, found[0].pdf_box));
    EXPECT_EQ(found[0].finding.page_number, 3);
    EXPECT_EQ(found[0].finding.type, FindingType::STAMP);
  }
}

// The lawyer's stamp of the worked example, in render pixels at DEFAULT_DPI.
std::vector<OcrWord> contact_stamp_words() {
  return {
      W("ΔΙΚΗΓΟΡΟΣ", 1000, 400, 300, 40, {1, 1, 1}), W("Α.Μ./ΔΣΑ:", 1000, 450, 200, 40, {1, 1, 2}),
      W("12345", 1210, 450, 100, 40, {1, 1, 2}),     W("Α.Φ.Μ.:", 1000, 500, 150, 40, {1, 1, 3}),
      W("123456789", 1160, 500, 240, 40, {1, 1, 3}), W("Email:", 1000, 560, 120, 40, {1, 1, 4}),
      W("x@y.gr", 1130, 560, 200, 40, {1, 1, 4}),
  };
}

TEST(StampImagePages, ScanWrappedInAFormIsAFullPageScan) {
  TempDir dir;
  for (const int rotate : {0, 90}) {
    for (const bool offset : {false, true}) {
      const std::string name =
          "rotate " + std::to_string(rotate) + (offset ? ", media box off the origin" : "");
      StampImagePage page_layout = stamp_at(rotate, 0);
      if (offset) {
        page_layout.media_box = {100, 200, 695, 1042};
        page_layout.image_box = {500, 260, 600, 340};
      }
      page_layout.scan_in_form = true;
      const auto doc =
          pdf::Document::open(fixtures::stamp_image_pdf(dir / "scan.pdf", page_layout));
      const pdf::Page page = doc.load_page(0);
      const StampPage sp = stamp_page(page);
      ASSERT_EQ(sp.image_boxes.size(), 2u) << name;
      // The scan covers the whole page as shown.
      expect_box(sp.image_boxes[0], {0, 0, sp.width, sp.height}, name);

      // The scan is no stamp; the stamp image is one; and the page is taken
      // for a full-page scan, so the contact stamp in its words is searched.
      const auto found = find_stamp_images(page, 4, contact_stamp_words());
      ASSERT_EQ(found.size(), 2u) << name;
      EXPECT_EQ(found[0].pdf_box, sp.image_boxes[1]) << name;
      EXPECT_TRUE(found[0].finding.text.starts_with(IMAGE_LABEL_PREFIX)) << name;
      EXPECT_TRUE(found[1].finding.text.starts_with(STAMP_LABEL_PREFIX)) << name;
      // No words: no contact stamp, and no render or OCR either (an empty
      // list counts as given).
      EXPECT_EQ(find_stamp_images(page, 4, std::vector<OcrWord>{}).size(), 1u) << name;
    }
  }
  // Without the scan the same words are not searched.
  const auto doc = pdf::Document::open(fixtures::stamp_image_pdf(dir / "plain.pdf", {}));
  const auto found = find_stamp_images(doc.load_page(0), 4, contact_stamp_words());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].finding.text.starts_with(IMAGE_LABEL_PREFIX));
}

// The bounding box, in render pixels, of the pixels darker than grey 128.
Box dark_pixels(const Image& image) {
  Box b{static_cast<double>(image.width()), static_cast<double>(image.height()), -1, -1};
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.at(x, y, 0) < 128) {
        b.x0 = std::min<double>(b.x0, x);
        b.y0 = std::min<double>(b.y0, y);
        b.x1 = std::max<double>(b.x1, x + 1);
        b.y1 = std::max<double>(b.y1, y + 1);
      }
    }
  }
  return b;
}

TEST(StampImagePages, DocumentBodyMeetsTheRenderedWords) {
  // A body image on a turned, offset scan: the words that the render shows
  // over it make it the page's body, so it is not reported; the same words
  // where a y flipped the wrong way would put the image leave it reported.
  TempDir dir;
  StampImagePage page_layout;
  page_layout.media_box = {100, 200, 695, 1042};
  page_layout.rotate = 90;
  page_layout.image_box = {150, 300, 400, 600};  // shown (100, 50)-(400, 300)
  page_layout.scan_in_form = true;
  const auto doc = pdf::Document::open(fixtures::stamp_image_pdf(dir / "body.pdf", page_layout));
  const pdf::Page page = doc.load_page(0);
  const Box body = dark_pixels(render_page_to_image(page, DEFAULT_DPI));
  ASSERT_GT(body.x1, body.x0);

  // Eight words on four lines inside the body image's pixels, spanning more
  // than a fifth of the page height.
  const auto words_at = [&](double top) {
    std::vector<OcrWord> words;
    for (int i = 0; i < 8; ++i) {
      words.push_back(
          W("w", body.x0 + 20 + 120 * (i / 4), top + 180 * (i % 4), 100, 30, {1, 1, i % 4 + 1}));
    }
    return words;
  };
  const auto inside = words_at(body.y0 + 20);
  ASSERT_GT(inside.back().top + 30 - inside.front().top, 0.2 * page.height() * DEFAULT_DPI / 72);
  EXPECT_TRUE(find_stamp_images(page, 0, inside).empty());

  const double page_pixels = std::trunc(page.height() * DEFAULT_DPI / 72);
  const auto mirrored = words_at(page_pixels - body.y1 + 20);
  const auto found = find_stamp_images(page, 0, mirrored);
  ASSERT_EQ(found.size(), 1u);
  expect_box(found[0].pdf_box, {100, 595 - 300, 400, 595 - 50}, "body image");
}

TEST(StampImagePages, FormNestingLimit) {
  TempDir dir;
  for (const auto& [depth, listed] : {std::pair{14, true}, std::pair{15, false}}) {
    const auto doc =
        pdf::Document::open(fixtures::stamp_image_pdf(dir / "deep.pdf", stamp_at(0, depth)));
    const pdf::Page page = doc.load_page(0);
    EXPECT_EQ(page.images().size(), 1u) << depth;
    EXPECT_EQ(stamp_page(page).image_boxes.size(), listed ? 1u : 0u) << depth;
    EXPECT_EQ(find_stamp_images(page, 0).size(), listed ? 1u : 0u) << depth;
  }
}

// ---------------------------------------------------------------- annotation appearances

using fixtures::ImageAnnotation;
using fixtures::ImageAnnotationPage;

using fixtures::annotated_page;

TEST(StampImagePages, AnnotationAndWidgetImagesAreSearchedLikePageImages) {
  struct Case {
    const char* name;
    ImageAnnotationPage page;
    std::optional<PdfBox> want;  // (x0, H - y1, x1, H - y0) of the shown box
  };
  ImageAnnotation stamp;  // at user (400, 60)-(500, 140)
  ImageAnnotation offset_stamp;
  offset_stamp.rect = {500, 160, 600, 240};
  ImageAnnotation hidden = stamp;
  hidden.flags = 2 | 4;
  ImageAnnotation deepest = stamp;
  deepest.form_depth = MAX_IMAGE_FORM_DEPTH;
  ImageAnnotation too_deep = stamp;
  too_deep.form_depth = MAX_IMAGE_FORM_DEPTH + 1;
  const Case cases[] = {
      {"stamp", annotated_page({stamp}), PdfBox{400, 60, 500, 140}},
      {"stamp, page box from (100, 100)", annotated_page({offset_stamp}, {100, 100, 695, 942}),
       PdfBox{400, 60, 500, 140}},
      // Shown (60, 400)-(140, 500) on a page 842 wide and 595 tall.
      {"stamp, rotate 90", annotated_page({stamp}, {0, 0, 595, 842}, 90), PdfBox{60, 95, 140, 195}},
      {"signature widget", annotated_page({fixtures::signature_widget()}),
       PdfBox{72, 100, 272, 160}},
      {"hidden stamp", annotated_page({hidden}), std::nullopt},
      {"stamp at the deepest nesting looked at", annotated_page({deepest}),
       PdfBox{400, 60, 500, 140}},
      {"stamp nested too deep in its appearance", annotated_page({too_deep}), std::nullopt},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const auto doc = pdf::Document::open(fixtures::image_annotation_pdf(dir / "annot.pdf", c.page));
    const auto found = find_stamp_images(doc.load_page(0), 2);
    if (!c.want) {
      EXPECT_TRUE(found.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << c.name;
    expect_box(found[0].pdf_box, *c.want, c.name);
    EXPECT_EQ(found[0].finding.text, position_label(IMAGE_LABEL_PREFIX, found[0].pdf_box));
    EXPECT_EQ(found[0].finding.page_number, 2);
  }
}

TEST(StampImagePages, AnAnnotationStampOnAFullPageScan) {
  // The scan in the page contents makes the page a full-page scan: it is
  // not reported itself, the stamp annotation over it is, and the contact
  // stamp of its words follows.
  ImageAnnotationPage p = annotated_page({ImageAnnotation{}});
  p.with_text = false;
  p.page_image_box = {{0, 0, 595, 842}};
  TempDir dir;
  const auto doc = pdf::Document::open(fixtures::image_annotation_pdf(dir / "scan.pdf", p));
  const auto found = find_stamp_images(doc.load_page(0), 0, contact_stamp_words());
  ASSERT_EQ(found.size(), 2u);
  expect_box(found[0].pdf_box, {400, 60, 500, 140}, "annotation stamp");
  EXPECT_TRUE(found[0].finding.text.starts_with(IMAGE_LABEL_PREFIX));
  EXPECT_TRUE(found[1].finding.text.starts_with(STAMP_LABEL_PREFIX));

  // An annotation image over more than half of the page makes a full-page
  // scan as well.
  ImageAnnotation cover;
  cover.rect = {0, 0, 595, 842};
  const auto covered = pdf::Document::open(fixtures::image_annotation_pdf(
      dir / "cover.pdf", annotated_page({cover, ImageAnnotation{}})));
  const auto stamps = find_stamp_images(covered.load_page(0), 0, contact_stamp_words());
  ASSERT_EQ(stamps.size(), 2u);
  expect_box(stamps[0].pdf_box, {400, 60, 500, 140}, "over the cover");
  EXPECT_TRUE(stamps[1].finding.text.starts_with(STAMP_LABEL_PREFIX));
}

}  // namespace
}  // namespace quorvel
