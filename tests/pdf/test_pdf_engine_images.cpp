// The images a page draws: their boxes in device space (visible page box,
// rotation applied), also through nested form XObjects.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pdf/pdf_engine.h"
#include "support/image_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel::pdf {
namespace {

namespace fs = std::filesystem;
using fixtures::FixtureDoc;
using fixtures::PageSpec;
using fixtures::StampImagePage;
using fixtures::TempDir;

// Each edge may differ by a thousandth of a point, which absorbs floating-point noise from the
// matrix products but not an edge that is a whole pixel off. `what` names the table case in a
// failure.
void expect_box(const BBox& got, const BBox& want, const std::string& what) {
  EXPECT_NEAR(got.x0, want.x0, 1e-3) << what;
  EXPECT_NEAR(got.y0, want.y0, 1e-3) << what;
  EXPECT_NEAR(got.x1, want.x1, 1e-3) << what;
  EXPECT_NEAR(got.y1, want.y1, 1e-3) << what;
}

// The bounding box of the pixels darker than `below` in a render at 72 DPI.
BBox dark_pixels(const Image& image, int below) {
  // The start values are inside out, so the first dark pixel replaces all four. If no pixel is
  // dark they stay as they are: a 595 x 842 render gives (595, 842, -1, -1), and an x1 of -1 is
  // how a caller recognises that nothing was drawn.
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Only channel 0 is read, which is enough for the grey test images on a white page.
      if (image.at(x, y, 0) < below) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        // The high edges lie one past the last dark pixel, so they compare directly with box
        // edges. At 72 DPI a pixel is one point: an image whose last dark column is 499 ends at x1
        // = 500.
        x1 = std::max(x1, x + 1);
        y1 = std::max(y1, y + 1);
      }
    }
  }
  return {static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1),
          static_cast<double>(y1)};
}

// Each case is checked twice against the same hand-made box, once through the list from images()
// and once through the pixels of the render. A mistake in the device-space mapping therefore can't
// pass just because the list agrees with itself.
TEST(PageImages, BoxesInDeviceSpace) {
  struct Case {
    const char* name;
    StampImagePage page;
    BBox want;  // worked out by hand from the page's boxes and rotation
  };
  // Device space has its origin at the top left, so y is flipped against the page height of 842:
  // the image's top edge at 140 becomes 842 - 140 = 702 and its bottom edge at 60 becomes 782.
  StampImagePage base;  // A4, image at user (400, 60)-(500, 140)
  auto with = [&base](auto change) {
    // The change is made on a copy, so no case inherits the settings of the one before it.
    StampImagePage p = base;
    change(p);
    return p;
  };
  const Case cases[] = {
      {"direct", base, {400, 702, 500, 782}},
      {"one form", with([](auto& p) { p.form_depth = 1; }), {400, 702, 500, 782}},
      {"three forms", with([](auto& p) { p.form_depth = 3; }), {400, 702, 500, 782}},
      // Shown (x, y) of user (u, v): a quarter turn clockwise gives (v, u),
      // a half turn (595 - u, v), three quarters (842 - v, 595 - u).
      {"rotate 90", with([](auto& p) { p.rotate = 90; }), {60, 400, 140, 500}},
      {"rotate 90 in a form",
       with([](auto& p) {
         // Nesting must not alter the result: the box is the same as for the plain quarter turn,
         // where u 400-500 becomes the shown y and v 60-140 the shown x.
         p.rotate = 90;
         p.form_depth = 2;
       }),
       {60, 400, 140, 500}},
      {"rotate 180", with([](auto& p) { p.rotate = 180; }), {95, 60, 195, 140}},
      {"rotate 270", with([](auto& p) { p.rotate = 270; }), {702, 95, 782, 195}},
      // Media box [100 200 712 992]: shown (u - 100, 992 - v).
      {"media box off the origin",
       with([](auto& p) {
         // The image moves along with the page box. Its edges come out as 472 - 100 = 372 and 572
         // - 100 = 472 across, and 992 - 372 = 620 and 992 - 292 = 700 down.
         p.media_box = {100, 200, 712, 992};
         p.image_box = {472, 292, 572, 372};
       }),
       {372, 620, 472, 700}},
      {"media box off the origin, in a form, rotate 90",
       with([](auto& p) {
         // The offset is taken off before the turn, so the shown point is (v - 200, u - 100): v
         // 292-372 gives x 92-172, and u 472-572 gives y 372-472.
         p.media_box = {100, 200, 712, 992};
         p.image_box = {472, 292, 572, 372};
         p.form_depth = 1;
         p.rotate = 90;
       }),
       {92, 372, 172, 472}},
      // Crop box [50 40 545 800]: shown (u - 50, 800 - v).
      {"crop box",
       with([](auto& p) {
         // The crop box, not the media box, sets the origin here: 400 - 50 = 350 across, and 800 -
         // 140 = 660 for the top edge.
         p.crop_box = {{50, 40, 545, 800}};
       }),
       {350, 660, 450, 740}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    // Every case writes to the same path. The document and page belong to one pass of the loop, so
    // they are gone before the next case overwrites the file.
    const auto doc = Document::open(fixtures::stamp_image_pdf(dir / "page.pdf", c.page));
    const Page page = doc.load_page(0);
    const auto images = page.images();
    ASSERT_EQ(images.size(), 1u) << c.name;
    expect_box(images[0].box, c.want, c.name);
    EXPECT_EQ(images[0].form_depth, c.page.form_depth) << c.name;
    // The render shows the image at the listed place.
    expect_box(dark_pixels(page.render(72), 128), c.want, std::string(c.name) + " (render)");
  }
}

// One image object is drawn five times, once of these through a form. The list must hold an entry
// for each drawing in the order of the content stream, not one for each object.
TEST(PageImages, DrawingOrderRepeatsAndTurnedImages) {
  TempDir dir;
  FixtureDoc doc;
  const int image = fixtures::add_flat_image(doc, 4, 4, 90);
  // The form's matrix shifts its content 300 to the right, on top of the image's own placement at
  // (0, 400). The 50 x 50 image thus covers (300, 400)-(350, 450) in user space, which is y
  // 342-392 from the top of a page 792 high.
  const int form = fixtures::add_form(doc, {1, 0, 0, 1, 300, 0},
                                      "/XObject << /Im0 " + std::to_string(image) + " 0 R >>",
                                      "q 50 0 0 50 0 400 cm /Im0 Do Q\n");
  PageSpec page;  // 612 x 792
  page.content =
      "q 100 0 0 80 400 60 cm /Im0 Do Q\n"
      "q /Fm0 Do Q\n"
      // A quarter-turned image: its bound is the turned square's box.
      "q 0 80 -100 0 200 60 cm /Im0 Do Q\n"
      "q 100 0 0 80 400 60 cm /Im0 Do Q\n"
      // Outside the page: listed, not clipped.
      "q 100 0 0 50 -40 -20 cm /Im0 Do Q\n";
  page.extra_resources =
      "/XObject << /Im0 " + std::to_string(image) + " 0 R /Fm0 " + std::to_string(form) + " 0 R >>";
  doc.add_page(page);
  doc.save(dir / "order.pdf");
  const auto images = Document::open(dir / "order.pdf").load_page(0).images();
  ASSERT_EQ(images.size(), 5u);
  expect_box(images[0].box, {400, 652, 500, 732}, "first");
  expect_box(images[1].box, {300, 342, 350, 392}, "in the form");
  EXPECT_EQ(images[1].form_depth, 1);
  // The matrix sends (x, y) of the unit square to (200 - 100y, 60 + 80x). That covers 100-200
  // across and 60-140 up, so the shown y runs from 652 to 732.
  expect_box(images[2].box, {100, 652, 200, 732}, "turned");
  // The fourth drawing repeats the first one exactly. Equal entries are kept, not merged.
  EXPECT_EQ(images[3], images[0]);
  // The drawing spans -40 to 60 across and -20 to 30 up. Flipped, that is y 762-812, beyond the
  // page's bottom edge at 792, and the negative x0 is kept too.
  expect_box(images[4].box, {-40, 762, 60, 812}, "outside");
  for (int i : {0, 2, 3, 4}) EXPECT_EQ(images[i].form_depth, 0);
}

TEST(PageImages, InlineImagesAndStencilMasks) {
  TempDir dir;
  FixtureDoc doc;
  // Eight samples of one bit fill exactly one byte, so the stream data is a single byte long.
  const int mask = doc.raw().add_stream(
      "/Type /XObject /Subtype /Image /Width 8 /Height 1 /ImageMask true /BitsPerComponent 1",
      std::string(1, '\x55'));
  PageSpec page;
  page.content =
      "q 20 0 0 10 100 100 cm BI /W 2 /H 1 /CS /G /BPC 8 ID \x40\x80 EI Q\n"
      "q 0 0 1 rg 30 0 0 30 200 100 cm /Mk Do Q\n";
  page.extra_resources = "/XObject << /Mk " + std::to_string(mask) + " 0 R >>";
  doc.add_page(page);
  doc.save(dir / "kinds.pdf");
  const auto images = Document::open(dir / "kinds.pdf").load_page(0).images();
  // An inline image has no object of its own and a stencil mask only lets the fill colour through,
  // yet both put an image on the page and both count.
  ASSERT_EQ(images.size(), 2u);
  expect_box(images[0].box, {100, 682, 120, 692}, "inline");
  expect_box(images[1].box, {200, 662, 230, 692}, "stencil mask");
}

// The same image object is reachable in three ways: through a soft mask, through a pattern cell
// and by a direct draw. Only the direct draw may be listed, as the other two merely shape or fill
// a path.
TEST(PageImages, SoftMaskAndPatternCellsAreNotDrawnImages) {
  TempDir dir;
  FixtureDoc doc;
  const int image = fixtures::add_flat_image(doc, 4, 4, 90);
  const std::string im = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
  // A luminosity soft mask whose group draws the image.
  const int group = doc.raw().add_stream(
      "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /S /Transparency /CS "
      "/DeviceGray >> /Resources << " +
          im + " >>",
      "q 612 0 0 792 0 0 cm /Im0 Do Q\n");
  // A tiled pattern whose 20 x 20 cell draws the image.
  const int pattern = doc.raw().add_stream(
      "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 "
      "/YStep 20 /Resources << " +
          im + " >>",
      "q 10 0 0 10 0 0 cm /Im0 Do Q\n");
  PageSpec page;
  page.content =
      "q /Gs0 gs 0 0 1 rg 100 100 200 200 re f Q\n"
      "q /Pattern cs /P0 scn 300 300 200 200 re f Q\n"
      "q 10 0 0 10 50 50 cm /Im0 Do Q\n";
  page.extra_resources = im + " /ExtGState << /Gs0 << /SMask << /S /Luminosity /G " +
                         std::to_string(group) + " 0 R >> >> >> /Pattern << /P0 " +
                         std::to_string(pattern) + " 0 R >>";
  doc.add_page(page);
  doc.save(dir / "hidden.pdf");
  const auto images = Document::open(dir / "hidden.pdf").load_page(0).images();
  // Besides a wrongly listed mask or cell, the count would show a pattern listed once for each
  // tile.
  ASSERT_EQ(images.size(), 1u);
  expect_box(images[0].box, {50, 732, 60, 742}, "the page's own image");
}

TEST(PageImages, DeepNestingCountsEveryForm) {
  TempDir dir;
  StampImagePage page_layout;
  page_layout.form_depth = 15;
  const auto images = Document::open(fixtures::stamp_image_pdf(dir / "deep.pdf", page_layout))
                          .load_page(0)
                          .images();
  ASSERT_EQ(images.size(), 1u);
  // The exact depth matters: a walk that gave up at a lower nesting limit would lose the image or
  // report a smaller number.
  EXPECT_EQ(images[0].form_depth, 15);
  expect_box(images[0].box, {400, 702, 500, 782}, "deep");
}

TEST(PageImages, TextPagesAndEmptyPages) {
  TempDir dir;
  EXPECT_TRUE(
      Document::open(fixtures::greek_native_pdf(dir / "text.pdf")).load_page(0).images().empty());
  const auto scan = Document::open(fixtures::scanned_pdf(dir / "scan.pdf")).load_page(0).images();
  ASSERT_EQ(scan.size(), 1u);
  expect_box(scan[0].box, {0, 0, 612, 792}, "scan");
  // A default-constructed page has no document behind it. It must throw, since an empty list would
  // look the same as a page without images.
  EXPECT_THROW(Page().images(), std::logic_error);
}

// ---------------------------------------------------------------- annotation appearances

using fixtures::ImageAnnotation;
using fixtures::ImageAnnotationPage;

using fixtures::signature_widget;

TEST(PageImages, AnnotationAppearancesInDeviceSpace) {
  struct Case {
    const char* name;
    ImageAnnotationPage page;
    BBox want;  // worked out by hand, as for the page's own images
    int depth = 0;
  };
  // Without the page's text, so that the image is all the render shows.
  auto page_with = [](ImageAnnotation a, std::array<double, 4> media_box = {0, 0, 595, 842},
                      int rotate = 0) {
    ImageAnnotationPage p = fixtures::annotated_page({std::move(a)}, media_box, rotate);
    p.with_text = false;
    return p;
  };
  ImageAnnotation stamp;  // rect (400, 60)-(500, 140)
  ImageAnnotation offset_stamp;
  // The page box starts at (100, 100) and ends at y 942, so this rectangle shows at 500 - 100 =
  // 400 across and 942 - 240 = 702 down, the same place as the plain stamp.
  offset_stamp.rect = {500, 160, 600, 240};
  ImageAnnotation nested = stamp;
  // Only forms inside the appearance are counted. The appearance stream is itself a form, but the
  // plain stamp is still expected at depth 0 and this one at 2.
  nested.form_depth = 2;
  ImageAnnotation unprinted = stamp;
  unprinted.flags = 0;
  // Kept upright on a turned page: the render turns it back about the top-left
  // corner of its rectangle as shown, (140, 400), so it hangs from there 100
  // wide and 80 tall.
  ImageAnnotation no_rotate = stamp;
  // The rectangle's upper-left corner in user space is (400, 140), which the quarter turn shows at
  // (140, 400). Without the no-rotate bit the box would be (60, 400)-(140, 500), as in the turned
  // case above it.
  no_rotate.flags = 4 | 16;
  const Case cases[] = {
      {"stamp", page_with(stamp), {400, 702, 500, 782}},
      {"stamp, page box from (100, 100)",
       page_with(offset_stamp, {100, 100, 695, 942}),
       {400, 702, 500, 782}},
      {"stamp, rotate 90", page_with(stamp, {0, 0, 595, 842}, 90), {60, 400, 140, 500}},
      {"stamp two forms deep in its appearance", page_with(nested), {400, 702, 500, 782}, 2},
      {"stamp not marked for print", page_with(unprinted), {400, 702, 500, 782}},
      {"no-rotate stamp, rotate 90",
       page_with(no_rotate, {0, 0, 595, 842}, 90),
       {140, 400, 240, 480}},
      {"signature widget", page_with(signature_widget()), {72, 682, 272, 742}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const auto doc = Document::open(fixtures::image_annotation_pdf(dir / "annot.pdf", c.page));
    const Page page = doc.load_page(0);
    const auto images = page.images();
    ASSERT_EQ(images.size(), 1u) << c.name;
    expect_box(images[0].box, c.want, c.name);
    EXPECT_EQ(images[0].form_depth, c.depth) << c.name;
    EXPECT_TRUE(images[0].from_annotation) << c.name;
    expect_box(dark_pixels(page.render(72), 128), c.want, std::string(c.name) + " (render)");
  }
}

TEST(PageImages, AnnotationImagesFollowThePageImagesInRenderOrder) {
  // The widget comes first in /Annots, but the render draws annotations
  // before widgets.
  ImageAnnotationPage p;
  p.with_text = false;
  p.page_image_box = {{100, 400, 140, 430}};
  ImageAnnotation stamp;
  // The order here is deliberately the reverse of the expected one, so a list that simply followed
  // /Annots would fail.
  p.annotations = {signature_widget(), stamp};
  TempDir dir;
  const auto images =
      Document::open(fixtures::image_annotation_pdf(dir / "order.pdf", p)).load_page(0).images();
  ASSERT_EQ(images.size(), 3u);
  // This compares the whole entry exactly, with no tolerance. The box comes from 842 - 430 = 412
  // and 842 - 400 = 442.
  EXPECT_EQ(images[0], (PageImage{{100, 412, 140, 442}, 0, false}));
  expect_box(images[1].box, {400, 702, 500, 782}, "stamp");
  expect_box(images[2].box, {72, 682, 272, 742}, "signature");
  EXPECT_TRUE(images[1].from_annotation);
  EXPECT_TRUE(images[2].from_annotation);
}

TEST(PageImages, AnnotationsTheRenderLeavesOutAreNotListed) {
  auto stamp_with = [](auto change) {
    ImageAnnotation a;
    change(a);
    return a;
  };
  ImageAnnotation unsigned_signature = signature_widget();
  // The assignment replaces the fixture's entries. What remains names a signature field but has no
  // /V, the entry that holds a field's value.
  unsigned_signature.extra_entries = "/FT /Sig /T (Signature1)";
  // The flag cases all keep the print bit, 4, so it is the other bit that hides the annotation: 2
  // for hidden, 32 for no view, 1 for invisible.
  const std::pair<const char*, ImageAnnotation> cases[] = {
      {"hidden", stamp_with([](auto& a) { a.flags = 2 | 4; })},
      {"no view", stamp_with([](auto& a) { a.flags = 4 | 32; })},
      {"invisible", stamp_with([](auto& a) { a.flags = 1 | 4; })},
      {"in optional content switched off", stamp_with([](auto& a) { a.in_hidden_layer = true; })},
      {"popup", stamp_with([](auto& a) { a.subtype = "/Popup"; })},
      {"unsigned signature field", unsigned_signature},
  };
  TempDir dir;
  for (const auto& [name, annotation] : cases) {
    ImageAnnotationPage p;
    p.with_text = false;
    p.annotations = {annotation};
    const auto doc = Document::open(fixtures::image_annotation_pdf(dir / "hidden.pdf", p));
    const Page page = doc.load_page(0);
    // An empty list alone could also mean that the lister missed a visible image. The render check
    // after it rules that out.
    EXPECT_TRUE(page.images().empty()) << name;
    // The image (grey 90) is not drawn.
    EXPECT_EQ(dark_pixels(page.render(72), 128).x1, -1) << name;
  }
}

}  // namespace
}  // namespace quorvel::pdf
