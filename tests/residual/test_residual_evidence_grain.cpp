// The stroke proof and the source foreground on a scanned page: the paper's
// grain around a value is no ink, so a painted value is proved on a scan as
// on a text page, and a value left unpainted or half painted never is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/image.h"
#include "ocr/pdf_ocr_pipeline.h"  // render_page_to_image
#include "pdf/pdf_engine.h"
#include "residual/residual_evidence.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/scanned_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

constexpr const char* kValue = "094014213";

// A line "ΑΦΜ: 094014213" rendered at DEFAULT_DPI as a text page gives it,
// and the value's glyph box in its pixels.
struct TextPage {
  Image grey;
  PixelBox value;
};

const TextPage& text_page() {
  static const TextPage page = [] {
    fixtures::TempDir dir;
    fixtures::FixtureDoc doc;
    fixtures::PageSpec spec;
    spec.content = doc.text(72, 600, 12, std::string("ΑΦΜ: ") + kValue);
    doc.add_page(spec);
    doc.save(dir / "page.pdf");
    const pdf::Page p = pdf::Document::open(dir / "page.pdf").load_page(0);
    TextPage out;
    out.grey = render_page_to_image(p, DEFAULT_DPI).to_grey();
    const BBox box = fixtures::glyph_envelope(p, kValue).value();
    out.value = pixel_box(box, DEFAULT_DPI / 72.0, size_of(out.grey)).value();
    return out;
  }();
  return page;
}

// The text page as a scanner gives it back, unskewed so that the value keeps
// its box: seeded noise, with or without the light blur, JPEG-coded.
Image scanned(bool blur, unsigned seed) {
  const fixtures::ScannerImage image =
      fixtures::scanner_image(text_page().grey, fixtures::ScanFlaws{0, blur, seed});
  return decode_jpeg(image.jpeg).to_grey();
}

struct Raster {
  const char* name;
  std::optional<fixtures::ScanFlaws> flaws;
};

const Raster kRasters[] = {
    {"text page", std::nullopt},
    {"scan", fixtures::ScanFlaws{0, false, 1000}},
    {"scan, other grain", fixtures::ScanFlaws{0, false, 4242}},
    {"worn scan", fixtures::ScanFlaws{0, true, 1000}},
};

Image source_of(const Raster& r) {
  return r.flaws ? scanned(r.flaws->blur, r.flaws->noise_seed) : text_page().grey;
}

// The value's box grown by `out` pixels, as a paint box; `share` of its
// width from the left.
PixelBox paint_box(int out, double share = 1.0) {
  const PixelBox v = text_page().value;
  const int left = v.left - out;
  const int right = v.right + out;
  return {left, v.top - out, left + static_cast<int>(std::lround(share * (right - left))),
          v.bottom + out};
}

struct Painted {
  Image output;
  Mask mask;
};

// `source` with `box` painted black and marked as verified paint.
Painted painted(const Image& source, const PixelBox& box) {
  Painted p{source, Mask(source.width(), source.height())};
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) p.output.at(x, y) = 0;
  }
  p.mask.fill(box.left, box.top, box.right, box.bottom);
  return p;
}

// A value painted whole is proved; one painted over its left half alone, or
// left unpainted under a mask that claims it, never is, on every raster.
TEST(GrainyPaper, PaintIsProvedWholeAndNeverInPart) {
  for (const Raster& r : kRasters) {
    SCOPED_TRACE(r.name);
    const Image source = source_of(r);
    const PixelBox value = text_page().value;

    const Painted whole = painted(source, paint_box(4));
    EXPECT_TRUE(source_ink_covered(source, whole.output, whole.mask, value, DEFAULT_DPI));

    const Painted half = painted(source, paint_box(4, 0.5));
    EXPECT_FALSE(source_ink_covered(source, half.output, half.mask, value, DEFAULT_DPI));

    // The mask says painted, the output shows the value.
    EXPECT_FALSE(source_ink_covered(source, source, whole.mask, value, DEFAULT_DPI));

    // Paint that stops a pixel short of the value's last column.
    const Painted short_of = painted(source, PixelBox{value.left - 4, value.top - 4,
                                                      value.right - 1, value.bottom + 4});
    EXPECT_FALSE(source_ink_covered(source, short_of.output, short_of.mask, value, DEFAULT_DPI));
  }
}

// A text page's paper is flat and keeps the contrast of 2 levels; a scan's
// grain raises it, and what stays foreground is the text, not the paper.
TEST(GrainyPaper, TheContrastComesFromThePapersOwnGrain) {
  for (const Raster& r : kRasters) {
    SCOPED_TRACE(r.name);
    const Image source = source_of(r);
    const int contrast = ink_contrast(source, maximum_3x3(source));
    if (!r.flaws) {
      EXPECT_EQ(contrast, 2);
    } else {
      EXPECT_GT(contrast, 2);
    }
    // Far from the line the page is paper, and a scanner's dark specks are
    // all that is foreground there: under one pixel in a thousand.
    const Mask foreground = source_foreground(source);
    const PixelBox v = text_page().value;
    const Mask blank = foreground.crop(0, v.bottom + 100, source.width(), source.height());
    const std::size_t area = static_cast<std::size_t>(blank.width()) * blank.height();
    EXPECT_LT(1000 * blank.count(), area) << blank.count() << " of " << area;
    // The value's own strokes are.
    EXPECT_GT(foreground.crop(v.left, v.top, v.right, v.bottom).count(), 0u);
  }
}

// The certificate's first page through scanners that store their samples
// as read, without JPEG coding (grain of two to four grey levels' sigma, one
// of them blurring, one skewing), each scan a page of a PDF rendered as the
// assessment renders a source page: the grain of the paper, read away from
// the strokes and from the rim that their anti-aliased edges leave, is no
// ink at all, while a mark one level deeper against its neighbours than the
// grain's deepest dip is ink, beside a stroke too.
TEST(GrainyPaper, TheGrainIsNoInkAndAMarkOneLevelDeeperIs) {
  fixtures::TempDir dir;
  const fixtures::ScannedCorpus native = fixtures::scanned_corpus_pdf(dir / "native.pdf", 2);
  const Image render =
      render_page_to_image(pdf::Document::open(native.pdf).load_page(1), DEFAULT_DPI);
  const fixtures::ScanFlaws scanners[] = {
      {0, false, 57, 3.0}, {0.3, false, 31, 2.0}, {0.2, true, 88, 4.0}};
  fixtures::FixtureDoc doc;
  for (const fixtures::ScanFlaws& flaws : scanners) {
    const Image samples = fixtures::scanner_samples(render, flaws);
    const int image = doc.raw().add_stream(
        "/Type /XObject /Subtype /Image /Width " + std::to_string(samples.width()) +
            " /Height " + std::to_string(samples.height()) +
            " /ColorSpace /DeviceGray /BitsPerComponent 8",
        std::string(reinterpret_cast<const char*>(samples.data()), samples.size_bytes()));
    fixtures::PageSpec scan_page;
    scan_page.media_box = {0, 0, 595, 842};
    scan_page.content = "q 595 0 0 842 0 0 cm /Im0 Do Q\n";
    scan_page.extra_resources = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
    doc.add_page(scan_page);
  }
  doc.save(dir / "scans.pdf");
  const pdf::Document document = pdf::Document::open(dir / "scans.pdf");
  for (int p = 0; p < document.page_count(); ++p) {
    SCOPED_TRACE("scan " + std::to_string(p + 1));
    const Image page = render_page_to_image(document.load_page(p), DEFAULT_DPI).to_grey();
    const Image brightest = maximum_3x3(page);
    const Mask dark = at_most(page, INK_MAX);
    // Paper: lighter than ink and more than two pixels from any dark pixel;
    // the rim: lighter than ink, within two pixels of a dark one.
    const Mask near_dark = dilated(dark, 2);
    int grain = 0;  // the paper's deepest dip below its brightest neighbour
    std::size_t paper = 0;
    for (int y = 0; y < page.height(); ++y) {
      for (int x = 0; x < page.width(); ++x) {
        if (near_dark.at(x, y)) continue;
        ++paper;
        grain = std::max(grain, brightest.at(x, y) - page.at(x, y));
      }
    }
    ASSERT_GT(paper, 100000u);
    ASSERT_GT(grain, 2) << "a scan's paper is grainy";

    const Mask foreground = source_foreground(page);
    std::size_t paper_as_ink = 0;
    for (int y = 0; y < page.height(); ++y) {
      for (int x = 0; x < page.width(); ++x) {
        if (!near_dark.at(x, y) && foreground.at(x, y)) ++paper_as_ink;
      }
    }
    EXPECT_EQ(paper_as_ink, 0u) << "of " << paper << " paper pixels, grain " << grain;

    // Rim pixels beside a stroke whose brightest neighbour is another pixel,
    // each made one level deeper than the grain: darkening a pixel deepens
    // no other pixel's dip, and the pixel stays lighter than ink, so the
    // paper and the rim stay what they were.
    Image marked = page;
    std::vector<std::pair<int, int>> marks;
    for (int y = 1; y + 1 < page.height() && marks.size() < 200; y += 7) {
      for (int x = 1; x + 1 < page.width() && marks.size() < 200; ++x) {
        if (dark.at(x, y) || !near_dark.at(x, y)) continue;
        const int level = brightest.at(x, y) - (grain + 1);
        if (level <= INK_MAX || page.at(x, y) <= level) continue;
        if (page.at(x, y) == brightest.at(x, y)) continue;
        marked.at(x, y) = static_cast<std::uint8_t>(level);
        marks.emplace_back(x, y);
        x += 3;
      }
    }
    ASSERT_GE(marks.size(), 50u) << "grain " << grain;
    const Mask marked_foreground = source_foreground(marked);
    std::size_t missed = 0;
    for (const auto& [x, y] : marks) {
      if (!marked_foreground.at(x, y)) ++missed;
    }
    EXPECT_EQ(missed, 0u) << "of " << marks.size() << " marks " << grain + 1
                          << " levels below their brightest neighbour";
  }
}

// On flat paper the rule is the plain one: 2 levels below the brightest
// neighbour is ink, 1 is not, also where a light-grey area meets white.
TEST(GrainyPaper, FlatPaperKeepsTheTwoLevelRule) {
  Image page(40, 40, Image::Format::Grey, 255);
  page.at(10, 10) = 253;  // 2 below its neighbours
  page.at(30, 30) = 254;  // 1 below
  for (int y = 20; y < 28; ++y) {
    for (int x = 0; x < 8; ++x) page.at(x, y) = 230;
  }
  EXPECT_EQ(ink_contrast(page, maximum_3x3(page)), 2);
  const Mask f = source_foreground(page);
  EXPECT_TRUE(f.at(10, 10));
  EXPECT_FALSE(f.at(30, 30));
  EXPECT_TRUE(f.at(7, 24));   // the grey area's rim against white
  EXPECT_FALSE(f.at(3, 24));  // its flat inside
}

}  // namespace
}  // namespace quorvel
