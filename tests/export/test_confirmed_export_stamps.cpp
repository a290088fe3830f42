// Stamps and signatures drawn by annotations and widgets, found by the stamp
// search and exported like any STAMP: the written copy covers every pixel of
// the image and shows the rest of the page as the copy without stamps does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/image.h"
#include "export/vezizeor.h"
#include "ocr/image_detect.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "records/detector.h"
#include "support/image_fixtures.h"

namespace quorvel {
namespace {

using fixtures::annotated_page;
using fixtures::ImageAnnotation;
using fixtures::ImageAnnotationPage;
using fixtures::TempDir;

constexpr double kScale = DEFAULT_DPI / 72.0;

// The stamp stage of an analysis, switched by `stamp`: every stamp that the
// search finds becomes a STAMP finding located at its box, turned to the
// top-left origin of all findings.
std::vector<Finding> stamp_stage(const std::filesystem::path& pdf,
                                 const DetectionOptions& options) {
  std::vector<Finding> found;
  if (!options.stamp) return found;
  const std::string version = document_version(pdf);
  const pdf::Document doc = pdf::Document::open(pdf);
  for (int p = 0; p < doc.page_count(); ++p) {
    const pdf::Page page = doc.load_page(p);
    const double h = page.height();
    for (const ImageFinding& s : find_stamp_images(page, p)) {
      Finding f = s.finding;
      f.bbox = BBox{s.pdf_box.left, h - s.pdf_box.top, s.pdf_box.right, h - s.pdf_box.bottom};
      f.source_version = version;
      found.push_back(std::move(f));
    }
  }
  return found;
}

// Whether (x, y) lies in one of `boxes` grown by `margin` pixels.
bool near_any(const std::vector<Box>& boxes, int x, int y, int margin) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
    return x >= b.x0 - margin && x <= b.x1 + margin && y >= b.y0 - margin && y <= b.y1 + margin;
  });
}

TEST(AnnotationStampExport, TheImageIsPaintedAndTheRestOfThePageIsLeftAsItWas) {
  struct Case {
    const char* name;
    ImageAnnotationPage page;
    BBox image;  // where the render shows the image, in points, top-left origin
  };
  ImageAnnotation stamp;  // at user (400, 60)-(500, 140)
  ImageAnnotation offset_stamp;
  offset_stamp.rect = {500, 160, 600, 240};
  const Case cases[] = {
      {"stamp", annotated_page({stamp}), {400, 702, 500, 782}},
      {"stamp, page box from (100, 100)",
       annotated_page({offset_stamp}, {100, 100, 695, 942}),
       {400, 702, 500, 782}},
      {"stamp, rotate 90", annotated_page({stamp}, {0, 0, 595, 842}, 90), {60, 400, 140, 500}},
      {"signature widget", annotated_page({fixtures::signature_widget()}), {72, 682, 272, 742}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const auto source = fixtures::image_annotation_pdf(dir / "source.pdf", c.page);

    // Switched off: no stamp, and the copy shows the image as the source does.
    const DetectionOptions off;
    EXPECT_TRUE(stamp_stage(source, off).empty()) << c.name;
    const VezizeionSummary plain =
        vezize_confirmed_findings(source, dir / "off.pdf", stamp_stage(source, off), off);
    EXPECT_TRUE(plain.outcomes.empty()) << c.name;

    const DetectionOptions on{.stamp = true};
    const std::vector<Finding> stamps = stamp_stage(source, on);
    ASSERT_EQ(stamps.size(), 1u) << c.name;
    const VezizeionSummary summary = vezize_confirmed_findings(source, dir / "on.pdf", stamps, on);
    ASSERT_EQ(summary.outcomes.size(), 1u) << c.name;
    const PaintOutcome& outcome = summary.outcomes[0];
    EXPECT_EQ(outcome.status, PaintStatus::painted) << c.name;
    ASSERT_FALSE(outcome.painted_boxes.empty()) << c.name;

    const Image shown = pdf::Document::open(source).load_page(0).render(DEFAULT_DPI);
    const Image without = pdf::Document::open(dir / "off.pdf").load_page(0).render(DEFAULT_DPI);
    const Image with = pdf::Document::open(dir / "on.pdf").load_page(0).render(DEFAULT_DPI);
    ASSERT_EQ(with.width(), shown.width()) << c.name;
    ASSERT_EQ(with.height(), shown.height()) << c.name;

    // Every pixel that the image touches is black in the copy; in the copy
    // without stamps it keeps the image's grey (90), as in the source.
    const int x0 = static_cast<int>(std::floor(c.image.x0 * kScale));
    const int y0 = static_cast<int>(std::floor(c.image.y0 * kScale));
    const int x1 = static_cast<int>(std::ceil(c.image.x1 * kScale));
    const int y1 = static_cast<int>(std::ceil(c.image.y1 * kScale));
    int dark_in_source = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        ASSERT_LT(luma(with.rgb(x, y)), 48) << c.name << " at " << x << "," << y;
        if (x > x0 + 4 && x < x1 - 5 && y > y0 + 4 && y < y1 - 5) {
          ASSERT_NEAR(luma(without.rgb(x, y)), 90, 12) << c.name << " at " << x << "," << y;
          ++dark_in_source;
          EXPECT_NEAR(luma(shown.rgb(x, y)), 90, 2) << c.name;
        }
      }
    }
    EXPECT_GT(dark_in_source, 0) << c.name;

    // Away from the paint (by more than the JPEG's blocks reach), both
    // copies are the same pixels, the page's text included.
    int compared = 0;
    int text_ink = 0;
    for (int y = 0; y < with.height(); ++y) {
      for (int x = 0; x < with.width(); ++x) {
        if (near_any(outcome.painted_boxes, x, y, 24)) continue;
        ++compared;
        if (luma(without.rgb(x, y)) < 80) ++text_ink;
        ASSERT_EQ(with.rgb(x, y), without.rgb(x, y)) << c.name << " at " << x << "," << y;
      }
    }
    EXPECT_GT(compared, with.width() * with.height() / 2) << c.name;
    EXPECT_GT(text_ink, 100) << c.name << ": the page's text is in both copies";
  }
}

}  // namespace
}  // namespace quorvel
