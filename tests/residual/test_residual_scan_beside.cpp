// The lines around proved paint read again as the copy stands, over a
// synthetic page with a reader that stands in for the engine: a hit beside
// the paint that the page read missed is kept, one the page read gave at its
// place is not given twice, and a reading of the paint itself is no alert.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "residual/residual_scan.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using fixtures::ocr_word;
using namespace residual_scan;

constexpr int kDpi = 72;  // pixels are points

PaintOutcome painted(Box box) {
  PaintOutcome o{Finding(FindingType::AFM, "479532899", 0, "regex"), PaintStatus::painted};
  o.box_count = 1;
  o.submitted_boxes = {box};
  o.painted_boxes = {box};
  o.paint_dpi = kDpi;
  return o;
}

struct Crops {
  int calls = 0;
  int width = 0;
  int height = 0;
};

// Reads, on a crop whose top is `band_top` on the page, the label before the
// paint, the paint read as the painted value, and a tax number beside it.
KnownValueCropReader band_reader(Crops& crops, int band_top) {
  return [&crops, band_top](const Image& crop, bool one_line) {
    EXPECT_FALSE(one_line);
    ++crops.calls;
    crops.width = crop.width();
    crops.height = crop.height();
    const double top = 52 - band_top;
    return std::vector<OcrWord>{ocr_word("Α.Φ.Μ.:", 30, top, 50, 12, {1, 1, 1}),
                                ocr_word("479532899", 102, top, 76, 12, {1, 1, 1}),
                                ocr_word("094014201", 200, top, 76, 12, {1, 1, 1})};
  };
}

// A white page with the value's box painted over, and the paint it proves.
struct PaintedPage {
  Image render{400, 200, Image::Format::Rgb, 255};
  std::vector<Box> proved;
};

PaintedPage painted_page() {
  const Box paint{100, 50, 180, 64};
  PaintedPage page;
  page.render.fill_rect(paint.x0, paint.y0, paint.x1, paint.y1, {0, 0, 0});
  const std::vector<PaintOutcome> outcomes{painted(paint)};
  page.proved = proved_paint_boxes(page.render, outcomes, 0, kDpi);
  return page;
}

TEST(ResidualBesidePaint, AHitBesideThePaintThatThePageReadMissedIsKept) {
  const PaintedPage page = painted_page();
  ASSERT_EQ(page.proved.size(), 1u);
  const Image& render = page.render;
  const std::vector<Box>& proved = page.proved;
  const std::vector<std::u32string> confirmed{U"479532899"};
  // The band: the paint's rows grown by their height above and below.
  const int band_top = 50 - 15;

  ResidualFinding given;
  given.page_number = 0;
  given.text = "094014201";
  given.label = "AFM";
  given.bbox_parts = {BBox{199, 51, 277, 65}};
  // The page read may give the value read otherwise, under the broad
  // nine-digit label the band reading gives it, or another kind there.
  ResidualFinding misread = given;
  misread.text = "O94 O14";
  misread.label = "πιθανό ΑΦΜ (9 ψηφία)";
  ResidualFinding other_kind = misread;
  other_kind.label = "PHONE";
  ResidualFinding elsewhere = given;
  elsewhere.bbox_parts = {BBox{199, 151, 277, 165}};
  const struct {
    const char* what;
    std::vector<ResidualFinding> page_hits;
    bool kept;
  } cases[] = {
      {"missed by the page read", {}, true},
      {"given by the page read at its place", {given}, false},
      {"given at its place as the same kind, read otherwise", {misread}, false},
      {"another kind of other text at its place", {other_kind}, true},
      {"the same value given elsewhere", {elsewhere}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Crops crops;
    const std::vector<ResidualFinding> beside =
        hits_beside_paint(render, RenderTurn(), 0, kDpi, proved, c.page_hits, confirmed,
                          all_detection_options(), band_reader(crops, band_top));
    EXPECT_EQ(crops.calls, 1);
    EXPECT_EQ(crops.width, 400);
    EXPECT_NEAR(crops.height, 3 * 15, 2);
    // The painted value read off the paint is never kept.
    for (const ResidualFinding& h : beside) {
      EXPECT_EQ(h.text.find("479532899"), std::string::npos) << h.text;
      EXPECT_EQ(h.extraction, Extraction::OCR);
      EXPECT_EQ(h.page_number, 0);
      ASSERT_FALSE(h.bbox_parts.empty());
      EXPECT_GE(h.bbox_parts.front().x0, 180);
    }
    const bool tax_number = std::any_of(beside.begin(), beside.end(), [](const ResidualFinding& h) {
      return h.text.find("094014201") != std::string::npos;
    });
    EXPECT_EQ(tax_number, c.kept);
  }
}

// The band reads a word beside the paint worse than the page read did: a
// role of the label lexicon with letters misread, beside the other party's
// role and over a name's label, taken for a name. A hit that reads no more
// than the page read gave there is no alert; a word that the page read read
// otherwise is.
TEST(ResidualBesidePaint, ThePageReadsWordReadWorseIsNoAlert) {
  const PaintedPage page = painted_page();
  ASSERT_EQ(page.proved.size(), 1u);
  const Image& render = page.render;
  const std::vector<Box>& proved = page.proved;
  const int band_top = 50 - 15;
  const auto band_reading = [&](std::string role) {
    return KnownValueCropReader([=](const Image&, bool) {
      return std::vector<OcrWord>{ocr_word("ΕΚΜΙΣΘΩΤΡΙΑ", 20, 38 - band_top, 70, 10, {1, 1, 1}),
                                  ocr_word(role, 200, 38 - band_top, 60, 10, {1, 1, 1}),
                                  ocr_word("Ονοματεπώνυμο:", 200, 52 - band_top, 80, 10, {1, 1, 2})};
    });
  };
  // The page read's word at the role's place (render pixels).
  const auto page_read = [](std::string role) {
    return std::vector<OcrWord>{ocr_word(std::move(role), 200, 38, 58, 10, {1, 1, 1})};
  };
  const struct {
    const char* what;
    const char* band;
    std::vector<OcrWord> page_words;
    bool kept;
  } cases[] = {
      {"no page read to compare", "ΜΙΣΟΘΟΩΤΗΣ", {}, true},
      {"two letters too many in the role", "ΜΙΣΟΘΟΩΤΗΣ", page_read("ΜΙΣΘΩΤΗΣ"), false},
      {"the role read in small letters by the page read", "ΜΙΣΟΘΟΩΤΗΣ", page_read("Μισθωτής"), false},
      // Each row below breaks one condition.
      {"three letters from the role", "ΜΙΣΟΘΟΟΩΤΗΣ", page_read("ΜΙΣΘΩΤΗΣ"), true},
      {"a word the page read read otherwise", "ΜΙΣΟΘΟΩΤΗΣ", page_read("ΜΙΣΟΘΟΣ"), true},
      {"the page read's word elsewhere", "ΜΙΣΟΘΟΩΤΗΣ",
       {ocr_word("ΜΙΣΘΩΤΗΣ", 300, 38, 58, 10, {1, 1, 1})}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ResidualFinding> beside =
        hits_beside_paint(render, RenderTurn(), 0, kDpi, proved, {}, {}, all_detection_options(),
                          band_reading(c.band), c.page_words);
    const bool name = std::any_of(beside.begin(), beside.end(), [&](const ResidualFinding& h) {
      return h.label == "NAME" && h.text.find(c.band) != std::string::npos;
    });
    EXPECT_EQ(name, c.kept);
  }
}

// Without proved paint nothing is read; boxes far apart are read as bands
// of their own, at most eight to a page.
TEST(ResidualBesidePaint, EachProvedBoxHasItsBandAndAPageAtMostEight) {
  Image render(400, 1200, Image::Format::Rgb, 255);
  const auto count_reads = [&](const std::vector<Box>& proved) {
    int calls = 0;
    const KnownValueCropReader reader = [&calls](const Image&, bool) {
      ++calls;
      return std::vector<OcrWord>{};
    };
    EXPECT_TRUE(hits_beside_paint(render, RenderTurn(), 0, kDpi, proved, {}, {},
                                  all_detection_options(), reader)
                    .empty());
    return calls;
  };
  EXPECT_EQ(count_reads({}), 0);
  EXPECT_EQ(count_reads({Box{10, 100, 60, 112}, Box{200, 104, 260, 116}}), 1);
  std::vector<Box> many;
  for (int i = 0; i < 12; ++i) many.push_back(Box{10, 40.0 + 90 * i, 60, 52.0 + 90 * i});
  EXPECT_EQ(count_reads(many), 8);
}

}  // namespace
}  // namespace quorvel
