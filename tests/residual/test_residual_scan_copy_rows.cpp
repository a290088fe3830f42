// The bands around proved paint that the copy is read again in, over a
// synthetic page with a reader that stands in for the engine: a band takes
// the lines of text at its edges whole, and a heading or label of one band
// never stands over the rows of another.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/ink_levels.h"
#include "residual/residual_scan.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using fixtures::ocr_word;
using namespace residual_scan;

constexpr int kDpi = 72;  // pixels are points

PaintOutcome painted(std::vector<Box> boxes) {
  PaintOutcome o{Finding(FindingType::ADDRESS, "Ερμού 45", 0, "regex"), PaintStatus::painted};
  o.box_count = static_cast<int>(boxes.size());
  o.submitted_boxes = boxes;
  o.painted_boxes = boxes;
  o.paint_dpi = kDpi;
  return o;
}

std::string labelled(const std::vector<ResidualFinding>& hits, std::string_view label) {
  std::string out;
  for (const ResidualFinding& h : hits) {
    if (h.label == label) out += "[" + h.text + "] " + h.evidence + "\n";
  }
  return out;
}

// A row of a crop holds ink.
bool inked_row(const Image& crop, int y) {
  const std::uint8_t* px = crop.row(y);
  for (int x = 0; x < crop.width(); ++x) {
    if (darkest_channel(px + static_cast<std::ptrdiff_t>(x) * crop.channels(), crop.channels()) <
        128) {
      return true;
    }
  }
  return false;
}

TEST(ResidualCopyBands, AWordReadOffALineThatABandsEdgeCutsIsNoReading) {
  // A paint box of 14 rows (its band grown by 14 above and below: rows
  // 36-78) and a table's headings printed across the band's top (rows
  // 30-41): read from the band's first row, the bottom halves of their
  // letters come out as a street and its number. A word of the band clear
  // of its edges stands.
  const Box paint{100, 50, 180, 64};
  Image render(400, 200, Image::Format::Rgb, 255);
  render.fill_rect(paint.x0, paint.y0, paint.x1, paint.y1, {0, 0, 0});
  render.fill_rect(30, 30, 90, 41, {0, 0, 0});
  const std::vector<PaintOutcome> outcomes{painted({paint})};
  const std::vector<Box> proved = proved_paint_boxes(render, outcomes, 0, kDpi);
  ASSERT_EQ(proved.size(), 1u);
  int crops = 0;
  bool cut = false;
  const KnownValueCropReader read = [&](const Image& crop, bool) {
    ++crops;
    cut = inked_row(crop, 0);
    return std::vector<OcrWord>{ocr_word("Οδός", 30, 0, 30, 6, {1, 1, 1}),
                                ocr_word("Κάωκά", 62, 0, 30, 6, {1, 1, 1}),
                                ocr_word("1", 94, 0, 4, 6, {1, 1, 1}),
                                ocr_word("094014201", 200, 16, 76, 12, {1, 1, 2})};
  };
  const std::vector<ResidualFinding> hits = hits_beside_paint(
      render, RenderTurn{}, 0, kDpi, proved, {}, {}, all_detection_options(), read);
  ASSERT_EQ(crops, 1);
  ASSERT_TRUE(cut) << "the band no longer cuts the line: the case shows nothing";
  EXPECT_EQ(labelled(hits, "ADDRESS"), "");
  EXPECT_NE(labelled(hits, "πιθανό ΑΦΜ (9 ψηφία)"), "") << "a word clear of the edges is read";
}

TEST(ResidualCopyBands, ALabelOfOneBandHeadsNoRowOfTheNext) {
  // A payslip's copy: the street and postcode painted after "Διεύθυνση:",
  // the town left ("Διεύθυνση: ▇▇ ▇ Αθήνα", the bars read as letters), and
  // far below an amount painted in the table of the pay's rows. The table's
  // headings between the two bands are read by neither: the rows'
  // descriptions are no addresses under "Διεύθυνση:".
  const Box street{159, 148, 208, 166};
  const Box amount{389, 204, 441, 218};
  Image render(600, 300, Image::Format::Rgb, 255);
  for (const Box& b : {street, amount}) render.fill_rect(b.x0, b.y0, b.x1, b.y1, {0, 0, 0});
  const std::vector<PaintOutcome> outcomes{painted({street, amount})};
  const std::vector<Box> proved = proved_paint_boxes(render, outcomes, 0, kDpi);
  ASSERT_EQ(proved.size(), 2u);
  // Each word at its place on the page, given in the crop's rows.
  struct Placed {
    const char* text;
    double x0, y0, x1, y1;
    int line;
  };
  const std::vector<Placed> first = {{"Διεύθυνση:", 45, 151.6, 92.5, 160.6, 1},
                                     {"YY", 159.5, 148, 207.7, 166, 1},
                                     {"Αθήνα", 264.2, 153, 291.2, 162, 1}};
  const std::vector<Placed> second = {
      {"Τακτικές", 44.3, 205.2, 83.5, 213.8, 1},   {"αποδοχές", 87.5, 205.6, 128.9, 214.2, 1},
      {"25", 320.4, 207.4, 330.1, 214.2, 1},       {"Ημέρες", 45, 221, 76, 230, 2},
      {"ασφάλισης", 80.3, 221.4, 126.7, 230.4, 2}, {"250", 314.6, 223.2, 330.5, 230, 2}};
  std::vector<int> tops;
  const KnownValueCropReader read = [&](const Image& crop, bool) {
    // The crops come top to bottom; where each starts on the page is found
    // by the paint's first row in it.
    const std::vector<Placed>& words = tops.empty() ? first : second;
    const Box& paint = tops.empty() ? street : amount;
    int row = 0;
    while (row < crop.height() && !inked_row(crop, row)) ++row;
    const int top = static_cast<int>(paint.y0) - row;
    tops.push_back(top);
    std::vector<OcrWord> out;
    for (const Placed& p : words) {
      out.push_back(ocr_word(p.text, p.x0, p.y0 - top, p.x1 - p.x0, p.y1 - p.y0, {1, 1, p.line}));
    }
    return out;
  };
  const std::vector<ResidualFinding> hits = hits_beside_paint(
      render, RenderTurn{}, 0, kDpi, proved, {}, {}, all_detection_options(), read);
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_EQ(labelled(hits, "ADDRESS"), "");
}

TEST(ResidualCopyBands, AFigureReadInAWordRunOnFromAPaintBarIsTheWordMisread) {
  // A row's date painted and a word beside it: read as the copy stands, the
  // bar and the word come out as one figure ("\"120000514"); the page read,
  // with the paint as paper, read the word there. Where the page read has a
  // figure there, or nothing, the figure stands.
  const Box date{40, 100, 93, 114};
  Image render(400, 200, Image::Format::Rgb, 255);
  render.fill_rect(date.x0, date.y0, date.x1, date.y1, {0, 0, 0});
  const std::vector<PaintOutcome> outcomes{painted({date})};
  const std::vector<Box> proved = proved_paint_boxes(render, outcomes, 0, kDpi);
  ASSERT_EQ(proved.size(), 1u);
  const KnownValueCropReader read = [&](const Image& crop, bool) {
    int row = 0;
    while (row < crop.height() && !inked_row(crop, row)) ++row;
    const double top = row;
    return std::vector<OcrWord>{ocr_word("\"120000514", 40, top, 115, 14, {1, 1, 1})};
  };
  const struct {
    const char* what;
    std::vector<OcrWord> page_words;
    bool kept;
  } cases[] = {
      {"the word read there", {ocr_word("ΜΙΣΘΟΔΟΣΙΑ", 107, 101, 48, 12, {1, 1, 1})}, false},
      {"a figure read there", {ocr_word("120000514", 107, 101, 48, 12, {1, 1, 1})}, true},
      {"nothing read there", {}, true},
      {"the word read on another row", {ocr_word("ΜΙΣΘΟΔΟΣΙΑ", 107, 150, 48, 12, {1, 1, 2})},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ResidualFinding> hits =
        hits_beside_paint(render, RenderTurn{}, 0, kDpi, proved, {}, {}, all_detection_options(),
                          read, c.page_words);
    const bool nine = std::any_of(hits.begin(), hits.end(), [](const ResidualFinding& h) {
      return h.text.find("120000514") != std::string::npos;
    });
    EXPECT_EQ(nine, c.kept);
  }
}

}  // namespace
}  // namespace quorvel
