// Quarter turns of a render: the upright copy's pixels and the exact maps of
// boxes and words between the copy and the render.
#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>
#include <vector>

#include "ocr/page_turn.h"
#include "support/ocr_fixtures.h"
#include "support/scan_fixtures.h"

namespace quorvel {
namespace {

// A 5 x 3 RGB render whose pixel (x, y) holds (x, y, 7).
Image coded_render() {
  Image image(5, 3, Image::Format::Rgb, 0);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      image.at(x, y, 0) = static_cast<std::uint8_t>(x);
      image.at(x, y, 1) = static_cast<std::uint8_t>(y);
      image.at(x, y, 2) = 7;
    }
  }
  return image;
}

TEST(RenderTurn, UprightCopyTurnsTheTextBack) {
  // Where the render's corners land on the upright copy. Text running top to
  // bottom (one quarter) is turned counter-clockwise: the render's top-right
  // corner becomes the copy's top-left.
  struct Case {
    int turns;
    int width, height;
    int top_left_x, top_left_y;  // the render pixel shown at the copy's (0, 0)
    int bottom_right_x, bottom_right_y;
  };
  const Case cases[] = {
      {0, 5, 3, 0, 0, 4, 2},
      {1, 3, 5, 4, 0, 0, 2},
      {2, 5, 3, 4, 2, 0, 0},
      {3, 3, 5, 0, 2, 4, 0},
  };
  const Image render = coded_render();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turns);
    const RenderTurn turn(c.turns, render.width(), render.height());
    const Image copy = turn.upright(render);
    ASSERT_EQ(copy.width(), c.width);
    ASSERT_EQ(copy.height(), c.height);
    EXPECT_EQ(turn.upright_width(), c.width);
    EXPECT_EQ(turn.upright_height(), c.height);
    EXPECT_EQ(copy.rgb(0, 0), (Rgb{static_cast<std::uint8_t>(c.top_left_x),
                                   static_cast<std::uint8_t>(c.top_left_y), 7}));
    EXPECT_EQ(copy.rgb(c.width - 1, c.height - 1),
              (Rgb{static_cast<std::uint8_t>(c.bottom_right_x),
                   static_cast<std::uint8_t>(c.bottom_right_y), 7}));
    // Every pixel of the copy is the render pixel its one-pixel box maps to.
    for (int v = 0; v < copy.height(); ++v) {
      for (int u = 0; u < copy.width(); ++u) {
        const double x = u;
        const double y = v;
        const Box b = turn.to_render(Box{x, y, x + 1, y + 1});
        ASSERT_EQ(b.x1 - b.x0, 1);
        ASSERT_EQ(b.y1 - b.y0, 1);
        EXPECT_EQ(copy.rgb(u, v), render.rgb(static_cast<int>(b.x0), static_cast<int>(b.y0)))
            << u << "," << v;
      }
    }
  }
}

TEST(RenderTurn, UndoesAScanStoredTurned) {
  // A scan kept turned clockwise by q quarters has its text turned by q; its
  // upright copy is the scan again, pixel for pixel.
  Image scan = coded_render();
  fixtures::add_light_noise(scan, 3);
  for (int q = 0; q < 4; ++q) {
    const Image stored = fixtures::turned_clockwise(scan, q);
    EXPECT_EQ(RenderTurn(q, stored.width(), stored.height()).upright(stored), scan) << q;
  }
}

TEST(RenderTurn, BoxMapsAreExactInverses) {
  const std::vector<Box> boxes = {
      {0, 0, 1, 1}, {3, 1, 40, 9}, {-5, -5, 12, 30}, {600, 20, 640, 980}, {0, 0, 700, 1000}};
  for (int turns = 0; turns < 4; ++turns) {
    const RenderTurn turn(turns, 700, 1000);
    for (const Box& b : boxes) {
      EXPECT_EQ(turn.to_upright(turn.to_render(b)), b) << turns;
      EXPECT_EQ(turn.to_render(turn.to_upright(b)), b) << turns;
    }
  }
  // The whole copy maps onto the whole render.
  for (int turns = 0; turns < 4; ++turns) {
    const RenderTurn turn(turns, 700, 1000);
    EXPECT_EQ(turn.to_render(Box{0, 0, static_cast<double>(turn.upright_width()),
                                 static_cast<double>(turn.upright_height())}),
              (Box{0, 0, 700, 1000}))
        << turns;
  }
}

TEST(RenderTurn, WordsKeepTheirTextLineAndRecovery) {
  OcrWord word = fixtures::ocr_word("ΑΦΜ", 10, 20, 30, 8, {1, 2, 3});
  CellRecovery recovery;
  recovery.anchor_box = {10, 20, 40, 28};
  recovery.region_box = {0, 0, 50, 50};
  recovery.cell_box = {10.5, 20, 40, 28.25};
  recovery.methods = {"psm7"};
  word.recovery = recovery;
  // A render 100 wide and 200 tall, its text running top to bottom.
  const RenderTurn turn(1, 100, 200);
  const OcrWord mapped = turn.to_render(word);
  EXPECT_EQ(mapped.text, "ΑΦΜ");
  EXPECT_EQ(mapped.line_key, (LineKey{1, 2, 3}));
  // The copy's box [10, 40) x [20, 28) is the render's [72, 80) x [10, 40).
  EXPECT_EQ(mapped.left, 72);
  EXPECT_EQ(mapped.top, 10);
  EXPECT_EQ(mapped.width, 8);
  EXPECT_EQ(mapped.height, 30);
  ASSERT_TRUE(mapped.recovery.has_value());
  EXPECT_EQ(mapped.recovery->anchor_box, (CellBox{72, 10, 80, 40}));
  EXPECT_EQ(mapped.recovery->region_box, (CellBox{50, 0, 100, 50}));
  EXPECT_EQ(mapped.recovery->cell_box, (CellBox{71.75, 10.5, 80, 40}));
  EXPECT_EQ(mapped.recovery->methods, recovery.methods);
  // No turn changes nothing, and each map undoes the other, recovery and all.
  EXPECT_EQ(RenderTurn().to_render(word), word);
  for (int turns = 0; turns < 4; ++turns) {
    const RenderTurn t(turns, 100, 200);
    EXPECT_EQ(t.to_render(t.to_upright(word)), word) << turns;
    EXPECT_EQ(t.to_upright(t.to_render(word)), word) << turns;
  }
}

TEST(RenderTurn, FindingsBringEveryBoxIntoTheRender) {
  const OcrFinding found{Finding(FindingType::AFM, "094014201", 0, "ocr"),
                         Box{5, 15, 45, 33},
                         {{5, 15, 25, 33}, {25, 15, 45, 33}},
                         {{10, 20, 20, 28}, {30, 20, 40, 28}},
                         {{11, 21, 19, 27}, {31, 21, 39, 27}},
                         {3, 4},
                         true};
  // A render 100 wide and 200 tall, its text running bottom to top.
  const RenderTurn turn(3, 100, 200);
  const OcrFinding mapped = turn.to_render(found);
  EXPECT_EQ(mapped.finding, found.finding);
  EXPECT_EQ(mapped.person_span, found.person_span);
  EXPECT_TRUE(mapped.person_span_local);
  EXPECT_EQ(mapped.box, (Box{15, 155, 33, 195}));
  EXPECT_EQ(mapped.box_parts, (std::vector<Box>{{15, 175, 33, 195}, {15, 155, 33, 175}}));
  EXPECT_EQ(mapped.content_box_parts, (std::vector<Box>{{20, 180, 28, 190}, {20, 160, 28, 170}}));
  EXPECT_EQ(mapped.rendered_content_box_parts,
            (std::vector<Box>{{21, 181, 27, 189}, {21, 161, 27, 169}}));
  for (int turns = 0; turns < 4; ++turns) {
    const RenderTurn t(turns, 100, 200);
    EXPECT_EQ(t.to_upright(t.to_render(found)), found) << turns;
    EXPECT_EQ(t.to_render(t.to_upright(found)), found) << turns;
  }
}

// The cells that a money finding's evidence was measured on turn with it,
// so they still name the page's cells where the regions are bound.
TEST(RenderTurn, FindingsBringTheirMoneyEvidenceCellsAlong) {
  CellRecovery recovery;
  recovery.anchor_box = {10, 20, 40, 28};
  recovery.region_box = {0, 0, 50, 50};
  recovery.cell_box = {10, 20, 40, 28};
  VisualCellEvidence visual;
  visual.recovery = recovery;
  visual.boxes = {{12, 21, 18, 27}};
  visual.reading_class = "C";
  Finding amount(FindingType::MONEY_AMOUNT, "12,50", 0, "money");
  amount.money = MoneyExtension{};
  amount.money->money_evidence = {{"STRUCTURED_CELL_OCR", 0, 5, "strong", "", recovery},
                                  {"UNTRANSCRIBED_INK", -1, -1, "weak", "", visual},
                                  {"CURRENCY_MARKER", 0, 5, "strong", "", {}}};
  const OcrFinding found{amount, Box{5, 15, 45, 33}, {}, {}, {}, {}, false};
  // A render 100 wide and 200 tall, its text running top to bottom.
  const RenderTurn turn(1, 100, 200);
  const OcrFinding mapped = turn.to_render(found);
  EXPECT_EQ(mapped.box, (Box{67, 5, 85, 45}));
  const auto& evidence = mapped.finding.money->money_evidence;
  ASSERT_EQ(evidence.size(), 3u);
  const CellRecovery& cell = std::get<CellRecovery>(evidence[0].provenance);
  EXPECT_EQ(cell.cell_box, (CellBox{72, 10, 80, 40}));
  EXPECT_EQ(cell.region_box, (CellBox{50, 0, 100, 50}));
  const VisualCellEvidence& ink = std::get<VisualCellEvidence>(evidence[1].provenance);
  EXPECT_EQ(ink.recovery.cell_box, (CellBox{72, 10, 80, 40}));
  EXPECT_EQ(ink.boxes, (std::vector<CellBox>{{73, 12, 79, 18}}));
  EXPECT_EQ(ink.reading_class, "C");
  EXPECT_EQ(evidence[2], found.finding.money->money_evidence[2]);
  EXPECT_EQ(turn.to_upright(mapped), found);
}

// A located finding in points of a render at 144 dpi (2 pixels a point)
// turns with its page: box and parts, nothing else.
TEST(RenderTurn, LocatedFindingsTurnInPoints) {
  Finding located(FindingType::NAME, "Νικόλαος Γεωργίου", 3, "regex");
  located.bbox = BBox{5, 10, 20, 14};
  located.bbox_parts = {{5, 10, 12, 14}, {13, 10, 20, 14}};
  // A render 100 wide and 200 tall, its text running top to bottom: the
  // point box (5, 10)-(20, 14) is the pixel box (10, 20)-(40, 28) upright,
  // and the render's (72, 10)-(80, 40).
  const RenderTurn turn(1, 100, 200);
  const Finding on_render = turn.to_render(located, 2);
  EXPECT_EQ(on_render.bbox, (BBox{36, 5, 40, 20}));
  EXPECT_EQ(on_render.bbox_parts, (std::vector<BBox>{{36, 5, 40, 12}, {36, 13, 40, 20}}));
  EXPECT_EQ(on_render.text, located.text);
  EXPECT_EQ(on_render.page_number, 3);
  EXPECT_EQ(turn.to_upright(on_render, 2), located);
  // In pixels, and a finding without a box.
  EXPECT_EQ(turn.to_render(located).bbox, (BBox{86, 5, 90, 20}));
  const Finding unboxed(FindingType::AFM, "094014201", 0, "regex");
  EXPECT_EQ(turn.to_upright(unboxed), unboxed);
  for (int turns = 0; turns < 4; ++turns) {
    const RenderTurn t(turns, 100, 200);
    const Finding back = t.to_upright(t.to_render(located, 2), 2);
    EXPECT_EQ(back.bbox, located.bbox) << turns;
    EXPECT_EQ(back.bbox_parts, located.bbox_parts) << turns;
  }
}

// Each finding turns with its own page; a page without a turn is upright.
TEST(PageTurns, TurnEachFindingWithItsPage) {
  PageTurns turns;
  turns.set(1, RenderTurn(1, 100, 200));
  turns.set(2, RenderTurn(2, 100, 200));
  std::vector<Finding> findings;
  for (int page : {0, 1, 2, 3}) {
    Finding f(FindingType::AFM, "094014201", page, "regex");
    f.bbox = BBox{10, 20, 40, 28};
    findings.push_back(f);
  }
  const std::vector<Finding> on_render = turns.to_render(findings);
  ASSERT_EQ(on_render.size(), 4u);
  EXPECT_EQ(on_render[0], findings[0]);
  EXPECT_EQ(on_render[1].bbox, (BBox{72, 10, 80, 40}));
  EXPECT_EQ(on_render[2].bbox, (BBox{60, 172, 90, 180}));
  EXPECT_EQ(on_render[3], findings[3]);
  EXPECT_EQ(turns.to_upright(on_render), findings);
  EXPECT_TRUE(turns.of(7).is_identity());
  EXPECT_EQ(turns.of(2), RenderTurn(2, 100, 200));
}

TEST(RenderTurn, RefusesTurnsAndSizesItWasNotMadeFor) {
  EXPECT_THROW(RenderTurn(4, 10, 10), std::invalid_argument);
  EXPECT_THROW(RenderTurn(-1, 10, 10), std::invalid_argument);
  EXPECT_THROW(RenderTurn(1, -1, 10), std::invalid_argument);
  EXPECT_THROW(RenderTurn(1, 10, 20).upright(Image(20, 10, Image::Format::Rgb, 255)),
               std::invalid_argument);
}

}  // namespace
}  // namespace quorvel
