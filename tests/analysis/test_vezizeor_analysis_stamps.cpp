// The stamp search page by page, and the stamp boxes on the render.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/image_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::StampImagePage;
using fixtures::TempDir;

// Checks the step from PDF points, counted from the bottom of the page, to render pixels, counted
// from the top. The height is that of the page as shown, because the vertical flip subtracts from
// it.
TEST(StampPixelBox, TheMeasuredBoxOnTheRenderWidenedByTwoPixels) {
  struct Case {
    const char* name;
    PdfBox box;
    double height;
    int dpi;
    Box expected;
  };
  // In the first case the left edge is 100 * 200 / 72 = 277.8, less 2 and cut to 275. The top is
  // (842 - 750) * 200 / 72 = 255.6, giving 253, and the right edge 555.6 + 2 is cut to 557. In the
  // second case the widening would go below zero at the left and the top, so both edges stop at 0.
  const std::vector<Case> cases = {
      {"a stamp at 200 dpi", {100, 700, 200, 750}, 842, 200, {275, 253, 557, 396}},
      {"touching the top left corner", {0.5, 800, 50, 842}, 842, 200, {0, 0, 140, 118}},
      {"at 144 dpi", {100, 700, 200, 750}, 842, 144, {198, 182, 402, 286}},
      {"on a page shown 595 tall", {60, 95, 140, 195}, 595, 200, {164, 1109, 390, 1390}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stamp_pixel_box(c.box, c.height, c.dpi), c.expected) << c.name;
  }
}

// The same flip, but in points and without the two-pixel margin: the top is 842 - 750 = 92 and the
// bottom 842 - 700 = 142.
TEST(StampDeviceBox, TheMeasuredBoxBackOnThePageAsShown) {
  // The span completion's stamp context at 144 dpi: (200, 184, 400, 284).
  const BBox device = stamp_device_box({100, 700, 200, 750}, 842);
  EXPECT_EQ(device, (BBox{100, 92, 200, 142}));
  // At 144 dpi a point is two pixels, so doubling the box must give whole numbers exactly; a
  // margin or a rounding step in the function would show here.
  EXPECT_EQ((BBox{device.x0 * 2, device.y0 * 2, device.x1 * 2, device.y1 * 2}),
            (BBox{200, 184, 400, 284}));
  // A page shown 595 tall flips around 595: 595 - 195 = 400 and 595 - 95 = 500.
  EXPECT_EQ(stamp_device_box({60, 95, 140, 195}, 595), (BBox{60, 400, 140, 500}));
}

TEST(StampDeviceBox, TheStampSearchReadsWordsAtItsOwnResolution) {
  const std::vector<OcrWord> words = {
      OcrWord{"ΑΦΜ", 300, 150, 90, 30, {1, 1, 1}, std::nullopt},
      OcrWord{"045678912", 400, 150, 270, 31, {1, 1, 2}, std::nullopt}};
  // Words already at 200 dpi come back unchanged, so the usual case brings in no rounding
  // differences.
  EXPECT_EQ(words_at_default_dpi(words, 200), words);
  // From 300 dpi each measure shrinks by 200 / 300: a left edge of 300 becomes 200 and a width of
  // 90 becomes 60. The left edge of 400 becomes 266.67 and must keep its fraction. Text and line
  // key are not measures and pass through as they are.
  const std::vector<OcrWord> scaled = words_at_default_dpi(words, 300);
  ASSERT_EQ(scaled.size(), 2u);
  EXPECT_EQ(scaled[0].left, 200);
  EXPECT_EQ(scaled[0].top, 100);
  EXPECT_EQ(scaled[0].width, 60);
  EXPECT_EQ(scaled[1].left, 400 * 200.0 / 300);
  EXPECT_EQ(scaled[1].height, 31 * 200.0 / 300);  // fractional, not rounded
  EXPECT_EQ(scaled[1].text, "045678912");
  EXPECT_EQ(scaled[1].line_key, (LineKey{1, 1, 2}));
}

// Only findings of the three kinds that also have a box are replayed. The phone number has a box
// but the wrong kind, and the second name has the right kind but no box, so both are left out.
TEST(PriorBoxesByPage, LocatedNamesCompaniesAndAddressesInRenderPixels) {
  Finding name(FindingType::NAME, "Παπαδόπουλος", 2, "ner");
  name.bbox = BBox{72, 72, 144, 90};
  name.bbox_parts = {BBox{72, 72, 100, 90}, BBox{100, 72, 144, 90}};
  Finding phone(FindingType::PHONE, "2101234567", 2, "regex");
  phone.bbox = BBox{72, 72, 144, 90};
  const Finding unlocated(FindingType::NAME, "Νίκος", 2, "ner");
  Finding address(FindingType::ADDRESS, "Ερμού 25", 0, "regex");
  address.bbox = BBox{36, 36, 72, 54};
  const auto by_page = prior_boxes_by_page({name, phone, unlocated, address}, 200);
  // Two pages remain, 2 and 0, with one finding each.
  ASSERT_EQ(by_page.size(), 2u);
  ASSERT_EQ(by_page.at(2).size(), 1u);
  const Finding& replayed = by_page.at(2)[0];
  EXPECT_EQ(replayed.text, "Παπαδόπουλος");
  // Points become pixels by 200 / 72, so 72 gives 200, 144 gives 400 and 90 gives 250. The parts
  // are scaled in the same way, each on its own, and the part starting at 100 keeps its fraction
  // of 277.78.
  EXPECT_EQ(replayed.bbox, (BBox{200, 200, 400, 250}));
  EXPECT_EQ(replayed.bbox_parts[1].x0, 100 * 200.0 / 72);
  EXPECT_EQ(by_page.at(0)[0].bbox, (BBox{100, 100, 200, 150}));
}

TEST(StampDrivers, NoPagesOpenNothing) {
  const fs::path missing = "/nonexistent/never-opened.pdf";
  EXPECT_TRUE(find_stamp_images_by_page(missing, {}).empty());
  EXPECT_TRUE(stamp_ocr_findings_by_page(missing, {}, 200).empty());
  // The counterpart of the two calls above: as soon as one page is asked for, the missing file is
  // an error. This shows that the empty lists really returned before opening it.
  const std::vector<int> one = {0};
  EXPECT_THROW(find_stamp_images_by_page(missing, one), pdf::LoadError);
}

// Two pages: a stamp image, then a page of text only.
fs::path stamp_then_text_pdf(const fs::path& path) {
  fixtures::FixtureDoc doc;
  const int image = fixtures::add_flat_image(doc, 40, 30, 90);
  const fixtures::PlacedImage stamp = fixtures::place_image(doc, image, {400, 60, 500, 140}, 0);
  fixtures::PageSpec first;
  // Set outright because the test that uses this page passes the same height of 842 when it works
  // out the expected pixel box.
  first.media_box = {0, 0, 595, 842};
  first.content = stamp.content;
  // The content draws the image by name, so the page's resources must list it under XObject or the
  // name would lead nowhere.
  first.extra_resources = "/XObject << " + stamp.xobjects + " >>";
  doc.add_page(first);
  fixtures::PageSpec second;
  second.content = doc.text(72, 720, 12, "Μόνο κείμενο");
  doc.add_page(second);
  doc.save(path);
  return path;
}

// The two maps treat a page without stamps differently. The records hold an empty entry for it,
// which tells a caller that the page was searched, while the boxes leave it out.
TEST(StampDrivers, EveryRequestedPageHasAnEntryOnlyForTheRecordsAndOnlyStampPagesForTheBoxes) {
  TempDir dir;
  const fs::path path = stamp_then_text_pdf(dir / "stamps.pdf");
  const std::vector<int> pages = {1, 0};
  const StampImagesByPage images = find_stamp_images_by_page(path, pages);
  ASSERT_EQ(images.size(), 2u);
  // at() throws on a missing key, so this asks both that page 1 has an entry and that the entry is
  // empty.
  EXPECT_TRUE(images.at(1).empty());
  ASSERT_EQ(images.at(0).size(), 1u);
  EXPECT_EQ(images.at(0)[0].pdf_box, (PdfBox{400, 60, 500, 140}));

  const auto boxes = stamp_ocr_findings_by_page(path, pages, 200);
  ASSERT_EQ(boxes.size(), 1u);
  const std::vector<OcrFinding>& found = boxes.at(0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].finding, images.at(0)[0].finding);
  // The box is the record's PDF box taken through the conversion tested above; its left edge, 400
  // * 200 / 72 = 1111.1, becomes 1109 after the margin.
  EXPECT_EQ(found[0].box, stamp_pixel_box(images.at(0)[0].pdf_box, 842, 200));
  EXPECT_TRUE(found[0].box_parts.empty());

  // Words for another page only are as good as none.
  const std::vector<std::pair<int, SharedOcrEvidence>> other_words = {
      {5, std::make_shared<const OcrEvidence>()}};
  // The words are for page 5, which is not among the requested pages, so the search must behave as
  // if it had been given none.
  EXPECT_EQ(find_stamp_images_by_page(path, pages, other_words), images);
}

TEST(StampDrivers, AScanPagesCachedWordsServeTheSearch) {
  TempDir dir;
  StampImagePage scan;
  scan.scan_in_form = true;
  const fs::path path = fixtures::stamp_image_pdf(dir / "scan.pdf", scan);
  // The lawyer's contact stamp in words at DEFAULT_DPI: with them the search
  // finds it beside the stamp image, without reading the page itself.
  auto w = [](const char* text, double left, double top, double width, int line) {
    // Every word is 40 pixels high, and the line number goes into the last part of the line key,
    // so words given the same number stand on one line.
    return OcrWord{text, left, top, width, 40, {1, 1, line}, std::nullopt};
  };
  // The words read as a lawyer's stamp: a title, a registry number, a tax number and an email,
  // close together on four lines. Label and value are separate words, as an engine would return
  // them.
  const std::vector<std::pair<int, SharedOcrEvidence>> words = {
      {0, std::make_shared<const OcrEvidence>(std::vector<OcrWord>{
              w("ΔΙΚΗΓΟΡΟΣ", 1000, 400, 300, 1), w("Α.Μ./ΔΣΑ:", 1000, 450, 200, 2),
              w("12345", 1210, 450, 100, 2), w("Α.Φ.Μ.:", 1000, 500, 150, 3),
              w("123456789", 1160, 500, 240, 3), w("Email:", 1000, 560, 120, 4),
              w("x@y.gr", 1130, 560, 200, 4)})}};
  const std::vector<int> pages = {0};
  const StampImagesByPage found = find_stamp_images_by_page(path, pages, words);
  ASSERT_EQ(found.at(0).size(), 2u);
  // rfind with position 0 can match only at the start, so a result of 0 means that the text begins
  // with the prefix. The image record comes first and the contact stamp second.
  EXPECT_EQ(found.at(0)[0].finding.text.rfind(IMAGE_LABEL_PREFIX, 0), 0u);
  EXPECT_EQ(found.at(0)[1].finding.text.rfind(STAMP_LABEL_PREFIX, 0), 0u);
}

// Every dark pixel of the render lies inside one of the boxes.
void expect_ink_inside(const Image& render, const std::vector<OcrFinding>& found,
                       const char* name) {
  // Misses are counted rather than stopping at the first, so a failure shows how much ink was left
  // uncovered.
  int dark = 0;
  int outside = 0;
  for (int y = 0; y < render.height(); ++y) {
    // Rows may be longer than their pixels, so each one is found through the stride and not
    // through the width times three.
    const std::uint8_t* row = render.data() + static_cast<std::size_t>(y) * render.stride();
    for (int x = 0; x < render.width(); ++x) {
      // Pixels take three bytes and only the first is looked at; 160 and above counts as
      // background.
      if (row[x * 3] >= 160) continue;
      ++dark;
      // The edges belong to the box, and one box that holds the pixel is enough.
      const bool inside = std::any_of(found.begin(), found.end(), [&](const OcrFinding& f) {
        return f.box.x0 <= x && x <= f.box.x1 && f.box.y0 <= y && y <= f.box.y1;
      });
      if (!inside) ++outside;
    }
  }
  // A blank render has no ink outside the boxes either, so a real amount of it is required before
  // the zero below means anything.
  EXPECT_GT(dark, 1000) << name;
  EXPECT_EQ(outside, 0) << name;
}

TEST(StampDrivers, BoxesHoldTheStampOnOffsetCroppedAndTurnedPages) {
  struct Case {
    const char* name;
    StampImagePage page;
  };
  StampImagePage offset;
  // The page is still 612 by 792 points but starts at (100, 200), and the image box is moved along
  // with it. Boxes worked out from a zero origin would miss the stamp.
  offset.media_box = {100, 200, 712, 992};
  offset.image_box = {472, 292, 572, 372};
  // Copied after the offset boxes are set, so this case joins the shifted origin, the rotation and
  // the nested forms.
  StampImagePage offset_turned = offset;
  offset_turned.rotate = 90;
  offset_turned.form_depth = 2;
  StampImagePage cropped;
  // The visible page shrinks to 495 by 760 points and its corner moves, so the render no longer
  // starts at the corner of the media box.
  cropped.crop_box = {{50, 40, 545, 800}};
  StampImagePage turned;
  turned.rotate = 90;
  StampImagePage turned_back;
  turned_back.rotate = 270;
  const std::vector<Case> cases = {
      {"plain", {}},
      {"media box off the origin", offset},
      {"crop box", cropped},
      {"rotate 90", turned},
      {"rotate 270", turned_back},
      {"offset, rotate 90, two forms", offset_turned},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const fs::path path = fixtures::stamp_image_pdf(dir / "page.pdf", c.page);
    const std::vector<int> pages = {0};
    const auto boxes = stamp_ocr_findings_by_page(path, pages, 200);
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    // The render shows independently where the stamp ends up. It must have the resolution the
    // boxes were asked for, 200 dpi, or the pixels could not be compared.
    const Image render = render_page_to_image(pdf::Document::open(path).load_page(0), DEFAULT_DPI);
    expect_ink_inside(render, boxes.at(0), c.name);
  }
}

}  // namespace
}  // namespace quorvel
