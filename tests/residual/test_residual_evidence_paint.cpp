// The paint prediction on real pages, and its parity with the export: a
// corpus certificate exported with every marked value located, whose output
// pages, rendered at 200 DPI, must equal the prediction made from the
// source render with the export's own outcomes, pixel for pixel; and the
// paint proofs over those outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "export/vezizeor.h"
#include "ocr/pdf_ocr_pipeline.h"  // render_page_to_image
#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "pdf/source_version.h"
#include "residual/residual_evidence.h"
#include "support/corpus_fixtures.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

using fixtures::CorpusKind;
using fixtures::CorpusVariant;

PaintOutcome painted(std::vector<Box> boxes, int paint_dpi = DEFAULT_DPI) {
  PaintOutcome o{Finding(FindingType::NAME, "Γεώργιος", 0, "test"), PaintStatus::painted};
  o.box_count = static_cast<int>(boxes.size());
  o.submitted_boxes = boxes;
  o.painted_boxes = boxes;
  o.paint_dpi = paint_dpi;
  return o;
}

// ------------------------------------------------------------ prediction

class ExpectedPaint : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fixtures::TempDir;
    const auto pdf = fixtures::greek_native_pdf(*dir_ / "page.pdf");
    source_ = new Image(render_page_to_image(pdf::Document::open(pdf).load_page(0), DEFAULT_DPI));
  }
  static void TearDownTestSuite() {
    delete source_;
    delete dir_;
  }
  static Image predict(const std::vector<PaintOutcome>& outcomes) {
    return expected_paint_pixels(*source_, outcomes, DEFAULT_DPI);
  }
  static fixtures::TempDir* dir_;
  static Image* source_;
};

fixtures::TempDir* ExpectedPaint::dir_ = nullptr;
Image* ExpectedPaint::source_ = nullptr;

TEST_F(ExpectedPaint, OutcomesThatPaintNothingGiveTheRoundTripAlone) {
  const Image before = *source_;
  const Image round_trip = predict({});
  EXPECT_EQ(*source_, before) << "the source image is not changed";
  // The page measures the image's pixels x 72 / dpi points; its render
  // rounds up, so it may gain a pixel.
  EXPECT_LE(std::abs(round_trip.width() - source_->width()), 1);
  EXPECT_LE(std::abs(round_trip.height() - source_->height()), 1);
  EXPECT_EQ(round_trip.format(), Image::Format::Grey);
  EXPECT_NE(round_trip, source_->to_grey()) << "the JPEG and the render leave their traces";

  const Box box{100, 100, 140, 130};
  PaintOutcome non_rendering = painted({box});
  non_rendering.status = PaintStatus::non_rendering;
  PaintOutcome failed = painted({box});
  failed.status = PaintStatus::routing_failure;
  PaintOutcome no_dpi = painted({box});
  no_dpi.paint_dpi = 0;
  PaintOutcome negative_dpi = painted({box});
  negative_dpi.paint_dpi = -200;
  PaintOutcome submitted_only = painted({box});
  submitted_only.painted_boxes = {Box{100, 100, 140, 131}};
  PaintOutcome painted_only = painted({});
  painted_only.painted_boxes = {box};
  struct Case {
    const char* name;
    PaintOutcome outcome;
  };
  for (const Case& c : {Case{"non_rendering", non_rendering}, Case{"a failure", failed},
                        Case{"paint_dpi 0", no_dpi}, Case{"paint_dpi negative", negative_dpi},
                        Case{"submitted only", submitted_only},
                        Case{"painted only", painted_only}}) {
    EXPECT_EQ(predict({c.outcome}), round_trip) << c.name;
  }
  const Image black = predict({painted({box})});
  EXPECT_LE(black.at(120, 115), OPAQUE_MAX);
  EXPECT_NE(black, round_trip);
}

TEST_F(ExpectedPaint, BoxesMapAtTheirOwnResolutionAndAreNeverClipped) {
  const int w = source_->width();
  // Paint pixels at 300 DPI read at 200: (3, 3, 10, 10) is (2, 2, 7, 7).
  EXPECT_EQ(predict({painted({Box{3, 3, 10, 10}}, 300)}), predict({painted({Box{2, 2, 7, 7}})}));
  EXPECT_NE(predict({painted({Box{3, 3, 10, 10}}, 300)}), predict({painted({Box{2, 2, 8, 8}})}));
  // The right column and the bottom row named by the box are painted.
  const Image small = predict({painted({Box{200, 200, 220, 220}})});
  EXPECT_LE(small.at(219, 210), OPAQUE_MAX);
  // A right edge on the width is painted; one pixel beyond it, not at all.
  const Image on_edge = predict({painted({Box{static_cast<double>(w - 30), 300,
                                              static_cast<double>(w), 340}})});
  EXPECT_LE(on_edge.at(w - 15, 320), OPAQUE_MAX);
  EXPECT_EQ(predict({painted({Box{static_cast<double>(w - 30), 300, static_cast<double>(w + 1),
                                  340}})}),
            predict({}));
}

TEST_F(ExpectedPaint, ThePageSizeSetsTheRender) {
  const Image sized = expected_paint_pixels(*source_, {}, DEFAULT_DPI, PageSize{300, 400});
  // A page of 300 x 400 points at 200 DPI renders ceil(833.3) x ceil(1111.1).
  EXPECT_EQ(sized.width(), 834);
  EXPECT_EQ(sized.height(), 1112);
}

// ---------------------------------------------------------------- parity

struct ParityCase {
  const char* name;
  bool landscape;  // the turned page drawn turned in a landscape box
  int workers;     // 0: as many as the machine has
};

// One export of the certificate with every value located, and the renders
// the proofs read.
struct ExportedCertificate {
  fixtures::TempDir dir;
  std::filesystem::path source;
  std::filesystem::path output;
  VezizeionSummary summary;

  explicit ExportedCertificate(const ParityCase& c) {
    fixtures::CorpusDocument doc = fixtures::corpus_document(CorpusKind::earnings_certificate);
    doc.pages[1].landscape = c.landscape;
    source = dir / "certificate.pdf";
    fixtures::write_file(source, fixtures::corpus_pdf(doc, CorpusVariant::native));
    const std::string version = document_version(source);
    std::vector<Finding> selected;
    for (const fixtures::CorpusValue& v : doc.values) {
      selected.push_back(fixtures::located_finding(source, v.page, v.type, v.text, version));
    }
    output = dir / "certificate_out.pdf";
    std::optional<RebuildWorkerLimit> limit;
    if (c.workers > 0) limit.emplace(c.workers);
    summary =
        vezize_confirmed_findings(source, output, selected, fixtures::main_window_options());
  }

  std::vector<PaintOutcome> on_page(int page) const {
    std::vector<PaintOutcome> kept;
    for (const PaintOutcome& o : summary.outcomes) {
      if (o.finding.page_number == page) kept.push_back(o);
    }
    return kept;
  }
};

// The first output ink pixel that no verified paint holds and that stands
// clear of it by `clear` pixels, as a small box in points.
std::optional<BBox> surviving_ink(const Image& output, const Mask& verified, int clear) {
  const Mask near = dilate(verified, clear);
  for (int y = clear; y < output.height() - clear; ++y) {
    for (int x = clear; x < output.width() - clear; ++x) {
      if (output.at(x, y) <= INK_MAX && !near.at(x, y)) {
        const double s = 72.0 / DEFAULT_DPI;
        return BBox{(x - 2) * s, (y - 2) * s, (x + 3) * s, (y + 3) * s};
      }
    }
  }
  return std::nullopt;
}

class PaintParity : public ::testing::TestWithParam<ParityCase> {};

TEST_P(PaintParity, ThePredictionIsTheExportedPage) {
  const ExportedCertificate exported(GetParam());
  ASSERT_TRUE(exported.summary.unresolved().empty());
  const std::string output_bytes = fixtures::read_file(exported.output);
  const pdf::Document source_doc = pdf::Document::open(exported.source);
  const pdf::Document output_doc = pdf::Document::open(exported.output);
  // Page 0 has its box corner at (100, 100); page 1 is shown turned by
  // /Rotate 90.
  for (const int p : {0, 1}) {
    SCOPED_TRACE("page " + std::to_string(p));
    const pdf::Page source_page = source_doc.load_page(p);
    const Image source_render = render_page_to_image(source_page, DEFAULT_DPI);
    const std::vector<PaintOutcome> outcomes = exported.on_page(p);
    ASSERT_FALSE(outcomes.empty());
    const Image expected = expected_paint_pixels(
        source_render, outcomes, DEFAULT_DPI, PageSize{source_page.width(), source_page.height()});
    const Image output = render_page_to_image(output_doc.load_page(p), DEFAULT_DPI).to_grey();
    ASSERT_EQ(expected.width(), output.width());
    ASSERT_EQ(expected.height(), output.height());
    EXPECT_TRUE(expected == output) << "the prediction differs from the output's render";
    EXPECT_TRUE(raster_compatible(output, expected));

    // The writer's JPEG of the painted source render is the output's image.
    Image painted_render = source_render.to_rgb();
    for (const PaintOutcome& o : outcomes) paint_boxes(painted_render, o.painted_boxes, Rgb{});
    EXPECT_NE(output_bytes.find(encode_page_image(painted_render)), std::string::npos);

    // Both passes of the paint mask, on the output the export wrote.
    const Image source = source_render.to_grey();
    Mask coverage(source.width(), source.height());
    for (const PaintOutcome& o : outcomes) {
      if (const auto mask = occurrence_mask(source, output, o, DEFAULT_DPI, &expected,
                                            {nullptr, false})) {
        coverage |= *mask;
      }
    }
    Mask verified(source.width(), source.height());
    const Mask foreground = source_foreground(source);
    int clear = 0;
    for (const PaintOutcome& o : outcomes) {
      const auto first =
          occurrence_mask(source, output, o, DEFAULT_DPI, &expected, {nullptr, false});
      const auto second =
          occurrence_mask(source, output, o, DEFAULT_DPI, &expected, {&coverage, true});
      if (second) verified |= *second;
      // A value clear of other ink: the source ink joined to its parts ends
      // on the page's paint.
      bool stands_clear = true;
      for (const BBox& part : o.finding.rectangles()) {
        const auto box = pixel_box(part, DEFAULT_DPI / 72.0, size_of(source));
        ASSERT_TRUE(box) << o.finding.text;
        const SourceTrace trace = connected_source_support(foreground, {&*box, 1}, DEFAULT_DPI);
        for (int y = 0; y < source.height() && stands_clear; ++y) {
          for (int x = 0; x < source.width(); ++x) {
            if (trace.support.at(x, y) && !coverage.at(x, y)) {
              stands_clear = false;
              break;
            }
          }
        }
      }
      if (!stands_clear) continue;
      ++clear;
      EXPECT_TRUE(first) << o.finding.text;
      EXPECT_TRUE(second) << o.finding.text;
    }
    EXPECT_GT(clear, 0);

    // A synthetic OCR hit inside a painted box is paint; one over a
    // surviving glyph is not.
    const Box& inside = outcomes.front().painted_boxes.front();
    const double s = 72.0 / DEFAULT_DPI;
    ResidualFinding hit;
    hit.page_number = p;
    hit.extraction = Extraction::OCR;
    hit.bbox_parts = {
        BBox{(inside.x0 + 3) * s, (inside.y0 + 3) * s, (inside.x1 - 3) * s, (inside.y1 - 3) * s}};
    ASSERT_TRUE(verified.at(static_cast<int>(inside.x0) + 4, static_cast<int>(inside.y0) + 4));
    EXPECT_TRUE(candidate_is_paint(hit, output, verified, DEFAULT_DPI, &source, &expected));
    const std::optional<BBox> glyph = surviving_ink(output, verified, 4);
    ASSERT_TRUE(glyph) << "the page keeps its labels";
    hit.bbox_parts = {*glyph};
    EXPECT_FALSE(candidate_is_paint(hit, output, verified, DEFAULT_DPI, &source, &expected));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Certificate, PaintParity,
    ::testing::Values(ParityCase{"upright_content_turned_by_rotate", false, 0},
                      ParityCase{"landscape_content_shown_upright", true, 0},
                      ParityCase{"one_worker", false, 1}),
    [](const ::testing::TestParamInfo<ParityCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
