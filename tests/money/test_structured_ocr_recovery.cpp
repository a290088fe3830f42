// The geometry of the financial-column cell recovery: the evidence record,
// the box helpers, column regions, missing cells and glyph ink boxes, on
// hand-made words and synthetic images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "money/money_adapter.h"
#include "money/money_scope.h"
#include "money/structured_ocr_recovery.h"
#include "support/cell_fixtures.h"

namespace quorvel::structured_ocr_recovery {
namespace {

using fixtures::paint;

using fixtures::boxed_word;

Image white(int w, int h) { return fixtures::white_page(w, h); }

VisualCellEvidence visual(double left) {
  CellRecovery r{{0, 0, 1, 1}, {0, 0, 2, 2}, {left, 0, left + 10, 10}, {"grayscale_contrast"}, {}};
  return VisualCellEvidence{r, {{left, 0, left + 5, 5}}, "B"};
}

// ---------------------------------------------------------------- records and boxes

TEST(CellRecoveryRecords, EvidenceWrapsCarryPendingCellsButNotVisualCells) {
  const OcrEvidence empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_TRUE(empty.visual_cells.empty());
  EXPECT_TRUE(empty.pending_cells.empty());

  OcrEvidence e({boxed_word("1,00", 0, 0, 10, 10)}, {visual(0)});
  e.pending_cells.emplace_back(CellBox{1, 2, 3, 4}, "unresolved_cell_geometry");

  OcrEvidence both(e, e.visual_cells);
  EXPECT_EQ(both, e);
  EXPECT_EQ(both.visual_cells, e.visual_cells);
  EXPECT_EQ(both.pending_cells, e.pending_cells);
  both.visual_cells.push_back(visual(50));
  both.pending_cells.emplace_back(CellBox{5, 6, 7, 8}, "conflicting_cell_evidence");
  EXPECT_EQ(e.visual_cells.size(), 1u);
  EXPECT_EQ(e.pending_cells.size(), 1u);

  const OcrEvidence alone = OcrEvidence::without_visual_cells(e);
  EXPECT_EQ(alone, e);
  EXPECT_TRUE(alone.visual_cells.empty());
  EXPECT_EQ(alone.pending_cells, e.pending_cells);

  const OcrEvidence plain(std::vector<OcrWord>(e.begin(), e.end()));
  EXPECT_EQ(plain, e);
  EXPECT_TRUE(plain.pending_cells.empty());
  EXPECT_TRUE(plain.visual_cells.empty());
}

TEST(CellRecoveryRecords, WordBoxEndsAtLeftPlusWidth) {
  const OcrWord w = boxed_word("12,50", 10, 20, 55, 38);
  EXPECT_EQ(word_box(w), (CellBox{10, 20, 55, 38}));
  OcrWord cell_word;
  cell_word.left = 10.25;
  cell_word.top = 20.5;
  cell_word.width = 44.5;
  cell_word.height = 17.75;
  EXPECT_EQ(word_box(cell_word), (CellBox{10.25, 20.5, 54.75, 38.25}));
}

TEST(CellRecoveryRecords, OverlapIsMeasuredAgainstTheSmallerBox) {
  struct Case {
    CellBox a, b;
    bool expected;
  } cases[] = {
      {{0, 0, 10, 10}, {0, 0, 10, 10}, true},       // itself
      {{0, 0, 10, 10}, {10, 0, 20, 10}, false},     // a shared edge
      {{0, 0, 10, 10}, {8, 0, 18, 10}, false},      // 20 is exactly a fifth
      {{0, 0, 10, 10}, {7, 0, 17, 10}, true},       // 30
      {{2, 2, 4, 4}, {0, 0, 100, 100}, true},       // small inside large
      {{5, 0, 5, 10}, {0, 0, 10, 10}, false},       // zero width
      {{0, 5, 10, 5}, {0, 0, 10, 10}, false},       // zero height
      {{0, 0, 10, 10}, {0.5, 0.5, 2.5, 10}, true},  // fractional edges
  };
  for (const Case& c : cases) {
    EXPECT_EQ(overlaps(c.a, c.b), c.expected) << c.a[0] << " " << c.b[0] << " " << c.b[2];
    EXPECT_EQ(overlaps(c.b, c.a), c.expected);
  }
}

// ---------------------------------------------------------------- column regions

TEST(ColumnRegions, TheWorkedColumnAndAnEarlierClusterAbove) {
  const CellBox heading{400, 100, 520, 130};
  const std::vector<CellBox> rows{{450, 150, 520, 170}, {455, 180, 520, 200}, {448, 240, 520, 260}};
  const auto one = column_regions(heading, rows, {300});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], (RecoveryRegion{{432, 132, 528, 300}, heading, 20, 30, {160, 190, 250}}));
  // Without the section line the region reaches three pitches below.
  const auto unbounded = column_regions(heading, rows, {});
  ASSERT_EQ(unbounded.size(), 1u);
  EXPECT_EQ(unbounded[0].box, (CellBox{432, 132, 528, 350}));

  std::vector<CellBox> two = rows;
  for (double top : {600.0, 630.0, 660.0}) two.push_back({450, top, 520, top + 20});
  const auto found = column_regions(heading, two, {});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].box[1], 132);
  EXPECT_EQ(found[1].box, (CellBox{434, 580, 528, 770}));
  EXPECT_EQ(found[1].centers, (std::vector<double>{610, 640, 670}));
}

TEST(ColumnRegions, CadenceFromTheSmallerHalfOfTheSteps) {
  struct Case {
    std::vector<double> centers;  // rows 20 high at x 450..520
    double cadence;               // 0: no region
  } cases[] = {
      {{100, 130, 190, 220}, 30},  // one missing row leaves the pitch alone
      {{100, 130, 160}, 30},
      {{100, 116, 132}, 16},  // exactly 0.8 h
      {{100, 180, 260}, 80},  // exactly 4 h
      {{100, 115, 130}, 0},   // 15 < 16
      {{100, 181, 262}, 0},   // 81 > 80
      {{100, 110, 120}, 0},   // steps of 10 are not above 0.7 h: stacked rows
      {{100, 130}, 0},        // two rows
  };
  for (const Case& c : cases) {
    std::vector<CellBox> rows;
    for (double y : c.centers) rows.push_back({450, y - 10, 520, y + 10});
    const auto found = column_regions({400, 0, 520, 30}, rows, {});
    if (c.cadence == 0) {
      EXPECT_TRUE(found.empty()) << c.centers[1];
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << c.centers[1];
    EXPECT_EQ(found[0].cadence, c.cadence) << c.centers[1];
    EXPECT_EQ(found[0].height, 20);
  }
}

TEST(ColumnRegions, RowsJoinTheFirstClusterTheyAlignWith) {
  const CellBox heading{400, 0, 520, 30};
  // A second value column under the same heading: right edges 100 apart.
  std::vector<CellBox> rows;
  for (double top : {50.0, 80.0, 110.0}) {
    rows.push_back({450, top, 520, top + 20});
    rows.push_back({560, top, 620, top + 20});
  }
  const auto columns = column_regions(heading, rows, {});
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].box[2], 528);
  EXPECT_EQ(columns[1].box[2], 628);

  // Right edges 30 apart stay together (30 = 1.5 h); left edges may differ.
  const auto aligned =
      column_regions(heading, {{450, 50, 520, 70}, {300, 80, 550, 100}, {480, 110, 520, 130}}, {});
  ASSERT_EQ(aligned.size(), 1u);
  EXPECT_EQ(aligned[0].box[0], 300 - 16);
  const auto apart =
      column_regions(heading, {{450, 50, 520, 70}, {300, 80, 551, 100}, {480, 110, 520, 130}}, {});
  EXPECT_TRUE(apart.empty());

  // A row more than six of its heights below the cluster's bottom starts a
  // cluster of its own; exactly six joins.
  const auto joined =
      column_regions(heading, {{450, 50, 520, 70}, {450, 80, 520, 100}, {450, 220, 520, 240}}, {});
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].centers, (std::vector<double>{60, 90, 230}));
  EXPECT_TRUE(
      column_regions(heading, {{450, 50, 520, 70}, {450, 80, 520, 100}, {450, 221, 520, 241}}, {})
          .empty());
}

TEST(ColumnRegions, LimitsBelowTheRowsCutTheRegion) {
  const CellBox heading{400, 100, 520, 130};
  const std::vector<CellBox> rows{{450, 150, 520, 170}, {455, 180, 520, 200}, {448, 240, 520, 260}};
  struct Case {
    std::vector<double> limits;
    double bottom;
  } cases[] = {
      {{300, 320}, 300},                // the highest limit decides
      {{255}, 350},                     // above the lowest row's bottom
      {{260}, 350},                     // at it: not strictly below
      {{261}, 261},      {{400}, 350},  // beyond three pitches
  };
  for (const Case& c : cases) {
    const auto found = column_regions(heading, rows, c.limits);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].box[3], c.bottom) << c.limits[0];
  }
  // A heading below the rows leaves no room: the region is dropped.
  EXPECT_TRUE(column_regions({400, 400, 520, 430}, rows, {}).empty());
  // Near the image's left edge the bound goes negative and stays so.
  const auto edge =
      column_regions({0, 0, 60, 30}, {{5, 50, 60, 70}, {5, 80, 60, 100}, {5, 110, 60, 130}}, {});
  ASSERT_EQ(edge.size(), 1u);
  EXPECT_EQ(edge[0].box[0], -11);
}

// A page of OCR words: a heading row over a money column, rows 20 high.
std::vector<OcrWord> statement_words(const std::vector<double>& row_tops,
                                     const std::string& heading = "Ποσό") {
  std::vector<OcrWord> words{boxed_word("Περιγραφή", 100, 100, 220, 130, {1, 1, 1}),
                             boxed_word(heading, 400, 100, 520, 130, {1, 1, 1})};
  int line = 2;
  for (double top : row_tops) {
    words.push_back(boxed_word("Υλικά", 100, top, 180, top + 20, {1, 1, line}));
    words.push_back(boxed_word("10,00", 450, top, 520, top + 20, {1, 1, line}));
    ++line;
  }
  return words;
}

TEST(ColumnRegions, ThePageOwnColumnsOnly) {
  const std::vector<OcrWord> words = statement_words({150, 180, 210});
  const auto found = regions(words);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].anchor, (CellBox{400, 100, 520, 130}));
  EXPECT_EQ(found[0].centers, (std::vector<double>{160, 190, 220}));
  EXPECT_EQ(found[0].box, (CellBox{434, 132, 528, 320}));

  EXPECT_TRUE(regions({}).empty());
  // Two rows read by the page's OCR and a third read from a crop: no region.
  std::vector<OcrWord> recovered = statement_words({150, 180, 210});
  recovered.back().recovery = CellRecovery{};
  EXPECT_TRUE(regions(recovered).empty());
  std::vector<OcrWord> all = words;
  for (OcrWord& w : all) w.recovery = CellRecovery{};
  EXPECT_TRUE(regions(all).empty());
  EXPECT_TRUE(regions(statement_words({150, 180})).empty());
  // Under a heading that is no money column nothing is sought.
  EXPECT_TRUE(regions(statement_words({150, 180, 210}, "Κωδικός")).empty());
  // Currency arithmetic on aligned lines has scopes, but of another kind.
  std::vector<OcrWord> sums;
  for (int line = 0; line < 3; ++line) {
    const double top = 100 + 30.0 * line;
    double left = 100;
    for (const char* t : {"120", "€", "+", "30", "€", "=", "150", "€"}) {
      sums.push_back(boxed_word(t, left, top, left + 30, top + 20, {1, 1, line + 1}));
      left += 40;
    }
  }
  EXPECT_FALSE(
      money::financial_scopes(money::ocr_page(sums, 0), money::gather(money::ocr_page(sums, 0)))
          .scopes.empty());
  EXPECT_TRUE(regions(sums).empty());
}

TEST(ColumnRegions, APageLineBelowTheColumnEndsItsRegion) {
  struct Case {
    std::string text;
    double top;
    double bottom;
  } cases[] = {
      {"Κεφάλαιο 2", 260, 260},  // a section word, folded
      {"Νέα σελίδα", 270, 270},  // a competing word anywhere in the line
      {"Ημερομηνία εκτύπωσης", 280, 280}, {"Σημείωση", 260, 320},  // nothing that ends a column
      {"Κεφάλαιο 2", 330, 320},                                    // beyond the reach
  };
  for (const Case& c : cases) {
    std::vector<OcrWord> words = statement_words({150, 180, 210});
    words.push_back(boxed_word(c.text, 700, c.top, 900, c.top + 20, {2, 1, 1}));
    const auto found = regions(words);
    ASSERT_EQ(found.size(), 1u) << c.text;
    EXPECT_EQ(found[0].box[3], c.bottom) << c.text;
  }
}

// ---------------------------------------------------------------- missing cells

// The worked region: height 30, pitch 40, rows centred at 70, 110 and 150.
RecoveryRegion worked_region() { return {{100.4, 50.0, 300.9, 400.0}, {}, 30, 40, {70, 110, 150}}; }

TEST(MissingCells, TheWorkedBandAndTheOneBetweenRows) {
  Image image = white(400, 500);
  paint(image, 200, 170, 260, 190, 0);  // crop rows 120 to 139
  EXPECT_EQ(missing_cells(image, {}, worked_region()),
            (std::vector<CellBox>{{101, 164.0, 300, 196.0}}));

  Image between = white(400, 500);
  paint(between, 200, 160, 260, 180, 0);  // centred at 170: phase 20
  EXPECT_TRUE(missing_cells(between, {}, worked_region()).empty());
}

TEST(MissingCells, RegionRectangleSnapsInwardsAndClamps) {
  Image image = white(300, 300);
  paint(image, 60, 100, 95, 120, 0);
  // Partly outside: clamped to the image on every side.
  const RecoveryRegion outside{{-50, -20, 350, 320}, {}, 20, 40, {110}};
  EXPECT_EQ(missing_cells(image, {}, outside), (std::vector<CellBox>{{0, 96, 300, 124}}));
  const RecoveryRegion beyond{{400, 0, 500, 300}, {}, 20, 40, {110}};
  EXPECT_TRUE(missing_cells(image, {}, beyond).empty());
  const RecoveryRegion thin{{10.2, 0, 10.9, 300}, {}, 20, 40, {110}};
  EXPECT_TRUE(missing_cells(image, {}, thin).empty());
  // Fractional edges: ceiling on the left and top, floor on the right and bottom.
  const RecoveryRegion fractional{{20.1, 95.5, 99.9, 127.9}, {}, 20, 40, {110}};
  EXPECT_EQ(missing_cells(image, {}, fractional), (std::vector<CellBox>{{21, 96, 99, 124}}));
}

TEST(MissingCells, WhatCountsAsInk) {
  const RecoveryRegion region{{0, 0, 200, 200}, {}, 20, 40, {100}};
  struct Case {
    const char* name;
    std::uint8_t ground, ink;
    int x0, x1;
    bool found;
  } cases[] = {
      {"black on white", 255, 0, 100, 160, true},
      {"light digits on a dark fill", 30, 220, 100, 160, true},
      {"grey 152 is below 153", 255, 152, 100, 160, true},
      {"grey 153 is not", 255, 153, 100, 160, false},
      {"ink in the leftmost quarter only", 255, 0, 0, 50, false},
      {"two columns right of the quarter", 255, 0, 47, 52, true},
  };
  for (const Case& c : cases) {
    Image image(200, 200, Image::Format::Rgb, c.ground);
    paint(image, c.x0, 90, c.x1, 110, c.ink);
    EXPECT_EQ(missing_cells(image, {}, region).size(), c.found ? 1u : 0u) << c.name;
  }
  // Pure red on white has a bright component: no ink.
  Image red = white(200, 200);
  red.fill_rect(100, 90, 159, 109, Rgb{255, 0, 0});
  EXPECT_TRUE(missing_cells(red, {}, region).empty());
}

TEST(MissingCells, BandsHeightsAndPhase) {
  // Height 10: rows more than 2 apart split a band; a band is 3 to 17 tall.
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> ink_rows;  // [y0, y1)
    double height;
    std::vector<double> centers;
    double cadence;
    std::vector<CellBox> cells;
  } cases[] = {
      {"a gap of 2 joins", {{100, 104}, {105, 109}}, 10, {104.5}, 100, {{0, 98, 200, 111}}},
      {"a gap of 3 splits",
       {{100, 104}, {106, 109}},
       10,
       {102, 107.5},
       100,
       {{0, 98, 200, 106}, {0, 104, 200, 111}}},
      {"exactly 0.3 h tall", {{100, 106}}, 20, {103}, 100, {{0, 96, 200, 110}}},
      {"shorter", {{100, 105}}, 20, {102.5}, 100, {}},
      {"exactly 1.7 h tall", {{100, 134}}, 20, {117}, 100, {{0, 96, 200, 138}}},
      {"taller", {{100, 135}}, 20, {117.5}, 100, {}},
      {"phase exactly 0.4 pitch", {{111, 121}}, 20, {100}, 40, {{0, 107, 200, 125}}},
      {"phase beyond", {{112, 122}}, 20, {100}, 40, {}},
      {"nearest of any centre's lattice", {{112, 122}}, 20, {100, 77}, 40, {{0, 108, 200, 126}}},
  };
  for (const Case& c : cases) {
    Image image = white(200, 300);
    for (const auto& [y0, y1] : c.ink_rows) paint(image, 100, y0, 180, y1, 0);
    const RecoveryRegion region{{0, 0, 200, 300}, {}, c.height, c.cadence, c.centers};
    EXPECT_EQ(missing_cells(image, {}, region), c.cells) << c.name;
  }
}

TEST(MissingCells, ACellsEdgeDownTheColumnIsNoInkOfARow) {
  // The column's right edge drawn down the page: two pixels wide across a
  // shaded heading row (as dark as a stroke there), one below it.
  const RecoveryRegion region{{0, 40, 200, 300}, {}, 20, 40, {100, 140}};
  Image image = white(200, 300);
  paint(image, 190, 40, 192, 64, 0);
  paint(image, 190, 64, 191, 300, 0);
  EXPECT_TRUE(missing_cells(image, {}, region).empty());
  // An amount's ink beside it is still found, row by row.
  paint(image, 100, 130, 180, 150, 0);
  EXPECT_EQ(missing_cells(image, {}, region), (std::vector<CellBox>{{0, 126, 200, 154}}));
  // A stroke no taller than a row stays ink.
  Image short_stroke = white(200, 300);
  paint(short_stroke, 190, 90, 192, 110, 0);
  EXPECT_EQ(missing_cells(short_stroke, {}, region).size(), 1u);
}

TEST(MissingCells, ARuleAcrossTheColumnIsNoInkOfARow) {
  // Rows centred at 100 and 140, 20 tall; a totals row's double rule (two
  // lines of three pixels, two apart: one band of eight rows) drawn across
  // the column at a row's phase.
  const RecoveryRegion region{{0, 40, 200, 300}, {}, 20, 40, {100, 140}};
  const auto double_rule = [](Image& image, int left, int right) {
    paint(image, left, 133, right, 136, 0);
    paint(image, left, 138, right, 141, 0);
  };
  struct Case {
    const char* name;
    int left, right;  // the rule's ends
    bool amount;      // an amount's ink right under the rule, one band with it
    std::vector<CellBox> cells;
  } cases[] = {
      {"across the column", 0, 200, false, {}},
      {"from the leftmost quarter on", 50, 200, false, {}},
      {"the amount under it is found alone", 0, 200, true, {{0, 139, 200, 167}}},
      // Ink that stops short of the region's edge may be a glyph's stroke.
      {"stopping short of the right edge", 0, 190, false, {{0, 129, 200, 145}}},
      {"starting right of the leftmost quarter", 60, 200, false, {{0, 129, 200, 145}}},
      {"short of it, over the amount", 0, 190, true, {{0, 129, 200, 167}}},
  };
  for (const Case& c : cases) {
    Image image = white(200, 300);
    double_rule(image, c.left, c.right);
    if (c.amount) paint(image, 100, 143, 180, 163, 0);
    EXPECT_EQ(missing_cells(image, {}, region), c.cells) << c.name;
  }
}

TEST(MissingCells, CellsAreCutAtTheRegionAndSkipReadRows) {
  Image image = white(200, 300);
  paint(image, 100, 52, 180, 72, 0);
  paint(image, 100, 132, 180, 152, 0);
  const RecoveryRegion region{{0, 50, 200, 155}, {}, 20, 40, {62}};
  // Widened by 4 above and below, but not past the region's top and bottom.
  EXPECT_EQ(missing_cells(image, {}, region),
            (std::vector<CellBox>{{0, 50, 200, 76}, {0, 128, 200, 155}}));
  // A word on the first row: only the second is missing.
  const std::vector<OcrWord> words{boxed_word("10,00", 100, 52, 180, 72)};
  EXPECT_EQ(missing_cells(image, words, region), (std::vector<CellBox>{{0, 128, 200, 155}}));
  // A word outside the region does not count.
  const std::vector<OcrWord> far{boxed_word("10,00", 300, 52, 380, 72)};
  EXPECT_EQ(missing_cells(image, far, region).size(), 2u);
  // A long word of a line across the page that runs into the column (the
  // end of a footer's address) reads the row it covers, however little of
  // the word itself lies in the region.
  const std::vector<OcrWord> running{boxed_word("info@example.gr", -400, 132, 60, 152)};
  EXPECT_EQ(missing_cells(image, running, region), (std::vector<CellBox>{{0, 50, 200, 76}}));
}

// ---------------------------------------------------------------- glyph ink

// Height 30 throughout: glyph-sized is at least 9 rows and 4 columns.
constexpr double kH = 30;
const CellBox kCell{100, 100, 300, 163};

TEST(InkBoxes, TwoGlyphsOnOneBaseline) {
  Image image = white(400, 300);
  paint(image, 150, 120, 162, 140, 0);
  paint(image, 170, 120, 182, 140, 0);
  EXPECT_EQ(ink_boxes(image, kCell, kH),
            (std::vector<CellBox>{{150, 120, 162, 140}, {170, 120, 182, 140}}));
  // Light glyphs on a dark fill are inverted first.
  Image dark(400, 300, Image::Format::Rgb, 20);
  paint(dark, 150, 120, 162, 140, 230);
  paint(dark, 170, 120, 182, 140, 230);
  EXPECT_EQ(ink_boxes(dark, kCell, kH).size(), 2u);
  // On a white ground a level below 216.75 is ink.
  for (std::uint8_t level : {216, 217}) {
    Image grey = white(400, 300);
    paint(grey, 150, 120, 162, 140, level);
    paint(grey, 170, 120, 182, 140, level);
    EXPECT_EQ(ink_boxes(grey, kCell, kH).size(), level == 216 ? 2u : 0u) << int(level);
  }
}

TEST(InkBoxes, AmbiguousCellsGiveNothing) {
  struct Glyph {
    int x0, y0, x1, y1;
  };
  struct Case {
    const char* name;
    std::vector<Glyph> glyphs;
    std::size_t boxes;
  } cases[] = {
      {"one glyph", {{150, 120, 162, 140}}, 0},
      {"a grid line through the cell",
       {{150, 120, 162, 140}, {170, 120, 182, 140}, {200, 101, 202, 162}},
       0},
      {"a glyph off the baseline by 13",
       {{150, 120, 162, 140}, {170, 120, 182, 140}, {190, 133, 202, 153}},
       0},
      {"off the baseline by 12",
       {{150, 120, 162, 140}, {170, 120, 182, 140}, {190, 132, 202, 152}},
       3},
      {"a glyph on the crop's top edge", {{150, 100, 162, 130}, {170, 110, 182, 130}}, 0},
      {"a gap of 20 between runs", {{150, 120, 162, 140}, {182, 120, 194, 140}}, 0},
      {"a gap of 19", {{150, 120, 162, 140}, {181, 120, 193, 140}}, 2},
      {"too little ink", {{150, 120, 154, 130}, {156, 120, 160, 130}}, 0},
      {"too much ink: 45 % of every row", {{100, 100, 190, 163}}, 0},
  };
  for (const Case& c : cases) {
    Image image = white(400, 300);
    for (const Glyph& g : c.glyphs) paint(image, g.x0, g.y0, g.x1, g.y1, 0);
    EXPECT_EQ(ink_boxes(image, kCell, kH).size(), c.boxes) << c.name;
  }
}

TEST(InkBoxes, ComponentCountAndConnectivity) {
  for (int count : {18, 19}) {
    Image image(800, 300, Image::Format::Rgb, 255);
    for (int i = 0; i < count; ++i) paint(image, 110 + 20 * i, 120, 115 + 20 * i, 140, 0);
    EXPECT_EQ(ink_boxes(image, {100, 100, 600, 163}, kH).size(), count == 18 ? 18u : 0u) << count;
  }
  // Touching at a corner only: one component.
  Image corner = white(400, 300);
  paint(corner, 150, 120, 156, 130, 0);
  paint(corner, 156, 130, 162, 140, 0);
  paint(corner, 170, 120, 182, 140, 0);
  EXPECT_EQ(ink_boxes(corner, kCell, kH),
            (std::vector<CellBox>{{150, 120, 162, 140}, {170, 120, 182, 140}}));
}

TEST(InkBoxes, SmallMarksAroundTheRun) {
  Image image = white(400, 300);
  paint(image, 150, 120, 162, 140, 0);
  paint(image, 170, 120, 182, 140, 0);
  paint(image, 164, 136, 167, 143, 0);                // a comma reaching 3 below the run
  paint(image, 185, 117, 188, 120, 0);                // a stray dot wholly above the run
  image.fill_rect(100, 101, 100, 101, Rgb{0, 0, 0});  // a one-pixel speck at the border
  EXPECT_EQ(
      ink_boxes(image, kCell, kH),
      (std::vector<CellBox>{{150, 120, 162, 140}, {164, 136, 167, 143}, {170, 120, 182, 140}}));

  // Beside a run at the cell's right edge a one-pixel speck on the border is
  // ignored; two pixels are a mark that touches the border.
  Image edge = white(400, 300);
  paint(edge, 270, 120, 282, 140, 0);
  paint(edge, 285, 120, 297, 140, 0);
  edge.fill_rect(299, 130, 299, 130, Rgb{0, 0, 0});
  EXPECT_EQ(ink_boxes(edge, kCell, kH).size(), 2u);
  edge.fill_rect(299, 131, 299, 131, Rgb{0, 0, 0});
  EXPECT_TRUE(ink_boxes(edge, kCell, kH).empty());
}

TEST(InkBoxes, RowsAreMeasuredAgainstTheirOwnBackground) {
  Image image = white(400, 300);
  paint(image, 100, 130, 300, 131, 100);  // a grey rule along one row
  paint(image, 150, 120, 162, 140, 0);
  paint(image, 170, 120, 182, 140, 0);
  // The rule is the row's background, so only the glyphs darker than 85 are ink.
  EXPECT_EQ(ink_boxes(image, kCell, kH),
            (std::vector<CellBox>{{150, 120, 162, 140}, {170, 120, 182, 140}}));
}

TEST(InkBoxes, OrderedByLeftWhateverTheFillOrder) {
  Image image = white(400, 300);
  paint(image, 170, 118, 182, 138, 0);  // found first: its top row comes first
  paint(image, 150, 122, 162, 140, 0);
  EXPECT_EQ(ink_boxes(image, kCell, kH),
            (std::vector<CellBox>{{150, 122, 162, 140}, {170, 118, 182, 138}}));
}

TEST(InkBoxes, TruncatedEdgesAndCellsOutsideTheImage) {
  // (10.9, 20.9, 50.9, 40.9) measures columns 10 to 49 and rows 20 to 39, so
  // glyphs from row 21 down stay clear of the top edge.
  Image image = white(100, 100);
  paint(image, 20, 21, 23, 29, 0);
  paint(image, 26, 21, 29, 29, 0);
  EXPECT_EQ(ink_boxes(image, {10.9, 20.9, 50.9, 40.9}, 10),
            (std::vector<CellBox>{{20, 21, 23, 29}, {26, 21, 29, 29}}));
  EXPECT_TRUE(ink_boxes(image, {10, 21, 50, 41}, 10).empty());  // row 21 is the edge
  EXPECT_TRUE(ink_boxes(image, {10, 20, 101, 40}, 10).empty());
  EXPECT_TRUE(ink_boxes(image, {-1, 20, 50, 40}, 10).empty());
  EXPECT_TRUE(ink_boxes(image, {10, 20, 10, 40}, 10).empty());
}

}  // namespace
}  // namespace quorvel::structured_ocr_recovery
