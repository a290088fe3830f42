// Money cells read again on a crop, on hand-made words and synthetic images
// with a stand-in recogniser: which cells of a money column count as read,
// when a crop reading is taken, and how the crop's words take the garbled
// cell's place so that the money rules find the amount.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/money_cell_reread.h"
#include "base/text.h"
#include "money/money_adapter.h"
#include "support/cell_fixtures.h"

namespace quorvel::money_cell_reread {
namespace {

namespace sr = structured_ocr_recovery;
using fixtures::boxed_word;
using fixtures::paint;

// ---------------------------------------------------------------- the figures of a cell

TEST(AmountFigures, WhatAPageReadingOfAMoneyCellHolds) {
  struct Case {
    const char* text;
    const char* figures;  // nullptr: no amount
  } cases[] = {
      {"1.822,27 €", "1.822,27"},
      {"16,70€)", "16,70"},       // the rule after the cell read as a bracket
      {"€| 2.121,81 €|", "2.121,81"},
      {"-43,26 €", "-43,26"},
      {"+416,13", "+416,13"},
      {"1.938,39 :", "1.938,39"},
      {"1822,27", "1822,27"},
      {"e2227", nullptr},          // letters among the figures
      {"1,050,91 €", nullptr},     // a thousands' comma
      {"556, 79 9 €)", nullptr},   // figures torn apart
      {"12.345 67", nullptr},      // the comma lost
      {"7866", nullptr},           // no decimals
      {"(150,00)", nullptr},       // a bracket that opens is no rule
      {"δεινό", nullptr},
      {"€", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::u32string> got = amount_figures(text::to_u32(c.text));
    if (c.figures == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.text;
    } else {
      ASSERT_TRUE(got.has_value()) << c.text;
      EXPECT_EQ(text::to_utf8(*got), c.figures) << c.text;
    }
  }
}

// ---------------------------------------------------------------- a statement's money column

// A statement under "Περιγραφή" and "Ποσό": one row every 30 pixels from
// the top 150, each a description and its amount (20 pixels tall, ending at
// 520) on a line of its own. An amount given as "" is left out.
std::vector<OcrWord> statement(const std::vector<std::string>& amounts) {
  std::vector<OcrWord> words{boxed_word("Περιγραφή", 100, 100, 220, 130, {1, 1, 1}),
                             boxed_word("Ποσό", 400, 100, 520, 130, {1, 1, 1})};
  for (std::size_t r = 0; r < amounts.size(); ++r) {
    const double top = 150 + 30.0 * static_cast<double>(r);
    const int line = 2 + static_cast<int>(r);
    words.push_back(boxed_word("Υλικά", 100, top, 180, top + 20, {1, 1, line}));
    if (!amounts[r].empty()) {
      words.push_back(boxed_word(amounts[r], 450, top, 520, top + 20, {1, 1, line}));
    }
  }
  return words;
}

sr::RecoveryRegion only_region(const std::vector<sr::RecoveryRegion>& found) {
  EXPECT_EQ(found.size(), 1u);
  return found.at(0);
}

std::vector<std::string> texts_of(const std::vector<OcrWord>& words, const PageCell& cell) {
  std::vector<std::string> out;
  for (std::size_t i : cell.words) out.push_back(words[i].text);
  return out;
}

TEST(PageCells, RowsOfTheColumnAndWhetherTheirReadingIsSound) {
  std::vector<OcrWord> words = statement({"10,00", "12,50", "13,20", "e2227", "ος", "14,00"});
  // The last row's figures set on a line of their own, its sign left on the
  // row's line.
  words.back() = boxed_word("14,00", 450, 300, 500, 320, {1, 1, 40});
  words.push_back(boxed_word("€", 505, 302, 520, 318, {1, 1, 7}));
  const sr::RecoveryRegion region = only_region(sr::regions(words));
  const std::vector<PageCell> cells = page_cells(words, region);
  ASSERT_EQ(cells.size(), 6u);
  const std::vector<std::vector<std::string>> read = {{"10,00"}, {"12,50"}, {"13,20"},
                                                      {"e2227"}, {"ος"},    {"14,00", "€"}};
  const std::vector<bool> sound = {true, true, true, false, false, false};
  for (std::size_t k = 0; k < cells.size(); ++k) {
    EXPECT_EQ(texts_of(words, cells[k]), read[k]) << k;
    EXPECT_EQ(cells[k].sound, sound[k]) << k;
  }
  EXPECT_EQ(cells[5].box, (CellBox{450, 300, 520, 320}));
  // The descriptions stand outside the column; a word the cell recovery
  // added is no word of a cell.
  words[7].recovery = CellRecovery{};
  EXPECT_EQ(page_cells(words, region).size(), 5u);
}

// ---------------------------------------------------------------- the crop reading

// A cell 30 pixels tall is enlarged twice inside an 8-pixel frame: a row of
// the recogniser's table at (20, 20) stands at (2, 2) inside the cell.
const CellBox kCell{100, 100, 300, 130};

sr::WordTableRow at(std::string text, double conf, int left = 20, int width = 100) {
  return sr::WordTableRow{std::move(text), left, 20, width, 30, conf};
}

// Answers the views in the order asked, counting the calls.
struct Views {
  std::vector<sr::WordTable> tables;
  int calls = 0;
  sr::Recognizer recognizer() {
    return [this](const Image&) { return tables.at(static_cast<std::size_t>(calls++)); };
  }
};

TEST(ReadCellAmount, TwoViewsMustReadTheSameAmountAndOneSurelyOrOneAloneVerySurely) {
  struct Case {
    const char* name;
    std::vector<sr::WordTable> tables;  // grey, threshold, channel
    const char* figures;                // nullptr: not accepted
    int calls;
  } cases[] = {
      {"grey and threshold agree", {{at("1.822,27", 91), at("€", 85, 130, 20)}, {at("1.822,27 €", 85)}},
       "1.822,27", 2},
      {"the sign's confidence does not count",
       {{at("1.822,27", 92), at("€|", 0, 130, 20)}, {at("1.822,27", 90)}}, "1.822,27", 2},
      {"the channel view settles a disagreement",
       {{at("1.822,27", 91)}, {at("1.822,21", 90)}, {at("1.822,27", 88)}}, "1.822,27", 3},
      {"an unsure threshold view, the channel agrees",
       {{at("1.822,27", 91)}, {at("1.822,27", 30)}, {at("1.822,27", 90)}}, "1.822,27", 3},
      {"never sure", {{at("177,78 €", 60)}, {at("177,78 €", 60)}, {at("177,78 €", 60)}}, nullptr, 3},
      {"three readings apart",
       {{at("1.822,27", 91)}, {at("1.822,21", 90)}, {at("1.832,27", 90)}}, nullptr, 3},
      {"no view reads an amount", {{at("e2227", 95)}, {at("e2227", 95)}}, nullptr, 2},
      {"the thresholded view alone reads it surely, the grey ones letters",
       {{at("sy", 17), at("4", 29, 130, 20)}, {at("1.721,11", 92)}, {at("sy", 17)}}, "1.721,11", 3},
      // Where the thresholded view alone reads an amount, the grey view is
      // read once more with its contrast steepened; it stands with the
      // thresholded view where the two agree.
      {"one view alone, not sure enough, the steepened view reads letters",
       {{at("Med", 20)}, {at("1.721,11", 80)}, {at("Med", 20)}, {at("Med", 40)}}, nullptr, 4},
      {"the steepened view agrees with the thresholded one",
       {{at("FASE", 88)}, {at("7,13", 79), at("€", 79, 130, 20)}, {at("FASE", 88)},
        {at("7,13", 85), at("€", 87, 130, 20)}},
       "7,13", 4},
      {"the steepened view reads other figures",
       {{at("FASE", 88)}, {at("7,13", 79)}, {at("FASE", 88)}, {at("7,18", 85)}}, nullptr, 4},
      {"the two agree, neither sure",
       {{at("FASE", 88)}, {at("7,13", 70)}, {at("FASE", 88)}, {at("7,13", 75)}}, nullptr, 4},
      {"a sure view stands against unsure look-alike figures",
       {{at("-193,62", 59)}, {at("-193,82", 90)}, {at("-193,62", 59)}}, "-193,82", 3},
      {"a sure view against other figures read nearly as surely",
       {{at("-193,62", 80)}, {at("-193,82", 90)}, {at("-193,62", 30)}}, nullptr, 3},
      {"a word outside the cell spoils its view",
       {{at("1.822,27", 95, 20, 400)}, {at("1.822,27", 95)}, {at("1.822,27", 95)}}, "1.822,27", 3},
  };
  const Image image = fixtures::white_page(400, 200);
  for (Case& c : cases) {
    Views views{c.tables};
    const std::optional<CellAmount> got = read_cell_amount(image, kCell, views.recognizer());
    EXPECT_EQ(views.calls, c.calls) << c.name;
    if (c.figures == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(text::to_utf8(got->figures), c.figures) << c.name;
    ASSERT_FALSE(got->parts.empty()) << c.name;
    EXPECT_EQ(got->parts.front().box, (CellBox{102, 102, 152, 117})) << c.name;
  }
  // The page's own reading of the figures stands with a view that reads
  // them nearly surely; not with an unsure one, nor against a view that
  // reads others as surely.
  struct PageCase {
    const char* name;
    std::vector<sr::WordTable> tables;
    const char* page;
    const char* figures;
  } with_page[] = {
      {"a view agrees with the page", {{at("25,29", 68)}, {at("55,25", 84)}, {at("25,29", 68)}},
       "55,25", "55,25"},
      {"the agreeing view unsure", {{at("25,29", 68)}, {at("55,25", 70)}, {at("25,29", 30)}},
       "55,25", nullptr},
      {"another view as sure", {{at("25,29", 82)}, {at("55,25", 84)}, {at("25,29", 30)}}, "55,25",
       nullptr},
      {"no view reads the page's figures", {{at("25,29", 68)}, {at("55,26", 84)}, {at("25,29", 30)}},
       "55,25", nullptr},
  };
  for (PageCase& c : with_page) {
    Views views{c.tables};
    const std::optional<CellAmount> got =
        read_cell_amount(image, kCell, views.recognizer(), nullptr, text::to_u32(c.page));
    if (c.figures == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(text::to_utf8(got->figures), c.figures) << c.name;
    // Without the page's reading no view is sure enough.
    Views alone{c.tables};
    EXPECT_FALSE(read_cell_amount(image, kCell, alone.recognizer()).has_value()) << c.name;
  }
  // A cell outside the image is not read.
  Views none{{}};
  EXPECT_FALSE(read_cell_amount(image, CellBox{350, 100, 450, 130}, none.recognizer()));
  EXPECT_EQ(none.calls, 0);
}

TEST(ReadCellAmount, TheSteepenedViewTurnsTheLevelsNearInkBlackAndNearPaperWhite) {
  // A cell of paper at 230 holding ink at 30 and two greys: 60, a fifth of
  // the span above the ink, and 200, under a fifth below the paper.
  Image image = fixtures::white_page(400, 200);
  paint(image, 100, 100, 300, 130, 230);
  paint(image, 120, 105, 140, 125, 30);
  paint(image, 160, 105, 180, 125, 60);
  paint(image, 200, 105, 220, 125, 200);
  std::vector<Image> seen;
  const std::vector<sr::WordTable> tables = {
      {at("Med", 20)}, {at("7,13", 79)}, {at("Med", 20)}, {at("Med", 20)}};
  const sr::Recognizer record = [&](const Image& crop) {
    seen.push_back(crop);
    return tables.at(seen.size() - 1);
  };
  EXPECT_FALSE(read_cell_amount(image, kCell, record).has_value());
  ASSERT_EQ(seen.size(), 4u);
  // The crop framed by 8 pixels and enlarged twice: the greys' middles.
  const int y = (15 + 8) * 2;
  const int dark_grey = (70 + 8) * 2;
  const int light_grey = (110 + 8) * 2;
  EXPECT_EQ(seen[3].at(dark_grey, y), 0);
  EXPECT_EQ(seen[3].at(light_grey, y), 255);
  // The grey view they come from keeps them grey.
  EXPECT_GT(seen[0].at(dark_grey, y), 20);
  EXPECT_LT(seen[0].at(light_grey, y), 235);
}

// ---------------------------------------------------------------- the page's words mended

// The statement's fourth row read "e2227": its ink in the column, the
// recogniser reading whatever `reading` says on every view.
struct GarbledStatement {
  std::vector<OcrWord> words = statement({"10,00", "12,50", "13,20", "e2227", "11,40"});
  Image image = fixtures::white_page(700, 400);
  GarbledStatement() { paint(image, 455, 243, 515, 257, 0); }
};

sr::Recognizer reading(std::string text, int* calls) {
  return [text = std::move(text), calls](const Image&) {
    ++*calls;
    // Inside the cell: its band is 23 pixels tall, enlarged three times.
    return sr::WordTable{sr::WordTableRow{text, 3 * (8 + 50), 3 * 8 + 6, 3 * 30, 3 * 14, 93}};
  };
}

bool lists_amount(const std::vector<OcrWord>& words, std::string_view figures) {
  const std::vector<OcrFinding> found = money::ocr_findings(words, 0);
  return std::any_of(found.begin(), found.end(), [&](const OcrFinding& f) {
    return f.finding.text.find(figures) != std::string::npos;
  });
}

TEST(RereadMoneyCells, AGarbledCellGivesWayToItsCropReadingOnItsRow) {
  GarbledStatement page;
  ASSERT_FALSE(lists_amount(page.words, "18,22"));
  int calls = 0;
  RereadStatistics stats;
  RereadOptions options{reading("18,22", &calls), &stats};
  const OcrEvidence mended =
      reread_money_cells(page.image, OcrEvidence(page.words), sr::regions(page.words), options);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(stats.reads, 1u);
  EXPECT_EQ(stats.mended, 1u);
  ASSERT_EQ(mended.size(), page.words.size());
  EXPECT_TRUE(std::none_of(mended.begin(), mended.end(),
                           [](const OcrWord& w) { return w.text == "e2227"; }));
  // In the garbled word's place, after the row's description, on its line,
  // boxed inside the cell's band of ink.
  const auto it = std::find_if(mended.begin(), mended.end(),
                               [](const OcrWord& w) { return w.text == "18,22"; });
  ASSERT_NE(it, mended.end());
  EXPECT_EQ(it->line_key, (LineKey{1, 1, 5}));
  EXPECT_EQ((it - 1)->text, "Υλικά");
  EXPECT_EQ((it - 1)->line_key, (LineKey{1, 1, 5}));
  EXPECT_GE(it->left, 434);
  EXPECT_LE(it->left + it->width, 528);
  EXPECT_GE(it->top, 236);
  EXPECT_LE(it->top + it->height, 264);
  EXPECT_FALSE(it->recovery.has_value());
  // The money rules read it as they read the column's other cells.
  EXPECT_TRUE(lists_amount(mended, "18,22"));

  // A description's last word run on into the column beside the cell's
  // figures stays on its row; the garbled figures under the reading go.
  GarbledStatement run_on;
  run_on.words.insert(run_on.words.begin() + 9, boxed_word("ΜΗΝΟΣ", 436, 240, 478, 260, {1, 1, 5}));
  calls = 0;
  const OcrEvidence kept = reread_money_cells(run_on.image, OcrEvidence(run_on.words),
                                              sr::regions(run_on.words),
                                              RereadOptions{reading("18,22", &calls), nullptr});
  std::vector<std::string> row;
  for (const OcrWord& w : kept) {
    if (w.line_key == LineKey{1, 1, 5}) row.push_back(w.text);
  }
  EXPECT_EQ(row, (std::vector<std::string>{"Υλικά", "ΜΗΝΟΣ", "18,22"}));
}

// Every view of a cell reads the same amount, but none surely: the cell is
// read again with more of its margin, and where every view of that crop
// reads the same amount too it is the cell's; where they read another, or
// the first crop's views disagree, the page's words stay.
TEST(RereadMoneyCells, AnAmountEveryViewOfTwoCropsReadsFaintly) {
  struct Case {
    const char* name;
    std::vector<std::string> readings;  // per call, the last one repeated
    bool mended;
    int calls;
  } cases[] = {
      {"both crops read it", {"18,22"}, true, 6},
      {"the wider crop reads another amount", {"18,22", "18,22", "18,22", "18,27"}, false, 6},
      {"the first crop's views disagree", {"18,22", "18,27"}, false, 3},
  };
  for (const Case& c : cases) {
    GarbledStatement page;
    int calls = 0;
    const sr::Recognizer faint = [&](const Image&) {
      const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(calls), c.readings.size() - 1);
      ++calls;
      // Inside the cell at either enlargement (three times, or twice for
      // the taller crop).
      return sr::WordTable{sr::WordTableRow{c.readings[k], 30, 30, 60, 30, 60}};
    };
    const OcrEvidence out = reread_money_cells(page.image, OcrEvidence(page.words),
                                               sr::regions(page.words), RereadOptions{faint, nullptr});
    EXPECT_EQ(calls, c.calls) << c.name;
    const bool read = std::any_of(out.begin(), out.end(), [](const OcrWord& w) { return w.text == "18,22"; });
    EXPECT_EQ(read, c.mended) << c.name;
    EXPECT_EQ(lists_amount(out, "18,22"), c.mended) << c.name;
  }
}

// A cell's currency sign that OCR set on a line of its own beside the
// figures goes on the figures' line; a sign further right, or a line that
// holds other words too, stays where it is.
TEST(RereadMoneyCells, ACurrencySignOnALineOfItsOwnJoinsItsFigures) {
  struct Case {
    const char* name;
    double left;
    bool alone;
    bool joined;
  } cases[] = {
      {"beside the figures", 525, true, true},
      {"too far right", 600, true, false},
      {"on a line with other words", 525, false, false},
  };
  for (const Case& c : cases) {
    std::vector<OcrWord> words = statement({"10,00", "12,50", "13,20", "11,40"});
    words.push_back(boxed_word("€", c.left, 242, c.left + 12, 258, {1, 1, 40}));
    if (!c.alone) words.push_back(boxed_word("ΜΗΝΟΣ", 620, 242, 680, 258, {1, 1, 40}));
    const Image image = fixtures::white_page(700, 400);
    int calls = 0;
    const OcrEvidence out = reread_money_cells(image, OcrEvidence(words), sr::regions(words),
                                               RereadOptions{reading("x", &calls), nullptr});
    const auto sign = std::find_if(out.begin(), out.end(), [](const OcrWord& w) { return w.text == "€"; });
    ASSERT_NE(sign, out.end()) << c.name;
    EXPECT_EQ(sign->line_key == (LineKey{1, 1, 5}), c.joined) << c.name;
    EXPECT_EQ(calls, 0) << c.name;
  }
}

TEST(RereadMoneyCells, NothingIsReadOrChangedWithoutAGarbledCellOrAnAmountInIt) {
  {
    // Every cell sound: the page is not read again.
    const std::vector<OcrWord> words = statement({"10,00", "12,50", "13,20", "11,40"});
    Image image = fixtures::white_page(700, 400);
    int calls = 0;
    const OcrEvidence out = reread_money_cells(image, OcrEvidence(words), sr::regions(words),
                                               RereadOptions{reading("18,22", &calls), nullptr});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(static_cast<const std::vector<OcrWord>&>(out), words);
  }
  {
    // The crop reads no amount either: the page's words stay, and what
    // the evidence carries besides them is kept.
    GarbledStatement page;
    OcrEvidence evidence(page.words);
    evidence.pending_cells.emplace_back(CellBox{1, 2, 3, 4}, "unresolved_cell_geometry");
    int calls = 0;
    const OcrEvidence out = reread_money_cells(page.image, evidence, sr::regions(page.words),
                                               RereadOptions{reading("e2227", &calls), nullptr});
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(static_cast<const std::vector<OcrWord>&>(out), page.words);
    EXPECT_EQ(out.pending_cells, evidence.pending_cells);
  }
  {
    // A garbled cell without ink of its own (a word of noise on paper).
    GarbledStatement page;
    page.image = fixtures::white_page(700, 400);
    int calls = 0;
    reread_money_cells(page.image, OcrEvidence(page.words), sr::regions(page.words),
                       RereadOptions{reading("18,22", &calls), nullptr});
    EXPECT_EQ(calls, 0);
  }
}

// ---------------------------------------------------------------- a ruled column

// A statement ruled in grey as a report generator rules it: a rule every 40
// pixels from 140 down (rows 0 to 7, the last rule at 460), upright rules
// at 60 and at 525, inside the amount column's reach; the amounts (20 pixels
// tall, 450 to 520) read in the first `read` rows, each with its ink.
struct RuledStatement {
  std::vector<OcrWord> words{boxed_word("Περιγραφή", 100, 100, 220, 130, {1, 1, 1}),
                             boxed_word("Ποσό", 400, 100, 520, 130, {1, 1, 1})};
  Image image = fixtures::white_page(700, 520);
  explicit RuledStatement(int read, std::uint8_t grey = 170, int right_rule = 525) {
    for (int k = 0; k <= 8; ++k) paint(image, 60, 140 + 40 * k, right_rule + 2, 142 + 40 * k, grey);
    for (int x : {60, right_rule}) paint(image, x, 140, x + 2, 462, grey);
    for (int r = 0; r < 8; ++r) {
      const double top = 150 + 40.0 * r;
      const int line = 2 + r;
      words.push_back(boxed_word("Υλικά", 100, top, 180, top + 20, {1, 1, line}));
      paint(image, 455, static_cast<int>(top) + 3, 515, static_cast<int>(top) + 17, 0);
      if (r < read) words.push_back(boxed_word("10,00", 450, top, 520, top + 20, {1, 1, line}));
    }
  }
};

TEST(RuledCells, TheCellsOfARuledColumnInsideTheirRulesDownToWhereTheRulesStop) {
  for (const std::uint8_t grey : {170, 90}) {
    RuledStatement page(5, grey);
    const sr::RecoveryRegion region = only_region(sr::regions(page.words));
    const std::vector<CellBox> cells = ruled_cells(page.image, region);
    // The three rows below the read ones too: the grid runs on.
    ASSERT_EQ(cells.size(), 8u) << int(grey);
    for (std::size_t k = 0; k < cells.size(); ++k) {
      const double rule = 140 + 40.0 * static_cast<double>(k);
      EXPECT_GE(cells[k][1], rule + 2) << k;
      EXPECT_LE(cells[k][3], rule + 40) << k;
      EXPECT_GT(cells[k][3] - cells[k][1], 30) << k;
      // Inside the upright rule at 525; the region's own left edge.
      EXPECT_LE(cells[k][2], 525) << k;
      EXPECT_GE(cells[k][2], 520) << k;
      EXPECT_EQ(cells[k][0], std::floor(region.box[0])) << k;
    }
  }
  // The column's opening rule a little before the region's edge, where the
  // widest figures begin: the cells reach it.
  {
    RuledStatement page(5);
    const sr::RecoveryRegion region = only_region(sr::regions(page.words));
    const int rule = static_cast<int>(std::floor(region.box[0])) - 10;
    paint(page.image, rule, 140, rule + 2, 462, 170);
    const std::vector<CellBox> cells = ruled_cells(page.image, region);
    ASSERT_EQ(cells.size(), 8u);
    for (const CellBox& cell : cells) EXPECT_EQ(cell[0], rule + 4);
  }
  // The column's closing rule past the region's edge, where the currency
  // sign after the figures stands: the cells reach it. A rule further than
  // a sign's reach closes no cell of the column, which ends at its edge.
  for (const int rule : {540, 600}) {
    RuledStatement page(5, 170, rule);
    const sr::RecoveryRegion region = only_region(sr::regions(page.words));
    ASSERT_LT(region.box[2], 540) << rule;
    const std::vector<CellBox> cells = ruled_cells(page.image, region);
    ASSERT_EQ(cells.size(), 8u) << rule;
    for (const CellBox& cell : cells) {
      if (rule == 540) {
        EXPECT_GE(cell[2], 536) << rule;
        EXPECT_LE(cell[2], 540) << rule;
      } else {
        EXPECT_EQ(cell[2], std::ceil(region.box[2])) << rule;
      }
    }
  }
  // Without rules, or with rules too faint to tell from the paper, the
  // column is not ruled.
  RuledStatement bare(5);
  const sr::RecoveryRegion region = only_region(sr::regions(bare.words));
  EXPECT_TRUE(ruled_cells(fixtures::white_page(700, 520), region).empty());
  RuledStatement faint(5, 245);
  EXPECT_TRUE(ruled_cells(faint.image, region).empty());
}

// A recogniser that reads `text` inside whatever crop it is given, and
// records whether the crop held a rule: a row or a column of pixels dark
// nearly all along.
sr::Recognizer reading_inside(std::string text, int* calls, bool* saw_rule, double conf = 93) {
  return [text = std::move(text), calls, saw_rule, conf](const Image& crop) {
    ++*calls;
    const Image grey = crop.to_grey();
    for (int y = 0; y < grey.height(); ++y) {
      int dark = 0;
      for (int x = 0; x < grey.width(); ++x) dark += grey.at(x, y) < 220;
      if (dark > 0.9 * grey.width()) *saw_rule = true;
    }
    for (int x = 0; x < grey.width(); ++x) {
      int dark = 0;
      for (int y = 0; y < grey.height(); ++y) dark += grey.at(x, y) < 220;
      if (dark > 0.9 * grey.height()) *saw_rule = true;
    }
    return sr::WordTable{sr::WordTableRow{text, crop.width() / 4, crop.height() / 4, crop.width() / 2,
                                          crop.height() / 2, conf}};
  };
}

TEST(RereadMoneyCells, ARuledCellIsReadInsideItsRulesWhereItsWordTookARuleIn) {
  struct Case {
    const char* name;
    std::vector<OcrWord> cell;  // the page's words over the sixth row's cell
    bool read;
  } cases[] = {
      // "8304422": the figures and the rule under them in one tall word.
      {"a tall word over the rule", {boxed_word("8304422", 448, 348, 522, 382, {1, 1, 7})}, true},
      // Figures read well, but boxed over the rule: their reading may be
      // the rule's ("300,98" for "100,98").
      {"sound figures boxed tall", {boxed_word("10,00", 450, 342, 520, 376, {1, 1, 7})}, true},
      {"letters", {boxed_word("πέσσεσς", 450, 350, 520, 370, {1, 1, 7})}, true},
      {"sound and clear of the rules", {boxed_word("10,00", 450, 350, 520, 370, {1, 1, 7})}, false},
  };
  for (const Case& c : cases) {
    RuledStatement page(5);
    page.words.insert(page.words.end(), c.cell.begin(), c.cell.end());
    int calls = 0;
    bool saw_rule = false;
    RereadStatistics stats;
    const OcrEvidence out =
        reread_money_cells(page.image, OcrEvidence(page.words), sr::regions(page.words),
                           RereadOptions{reading_inside("18,22", &calls, &saw_rule), &stats});
    EXPECT_FALSE(saw_rule) << c.name;
    // The rows below with ink and no word are the cell recovery's to read.
    const bool read = std::any_of(out.begin(), out.end(), [](const OcrWord& w) { return w.text == "18,22"; });
    EXPECT_EQ(read, c.read) << c.name;
    EXPECT_EQ(calls, c.read ? 2 : 0) << c.name;
    if (!c.read) continue;
    EXPECT_EQ(stats.mended, 1u) << c.name;
    EXPECT_TRUE(std::none_of(out.begin(), out.end(),
                             [&](const OcrWord& w) { return w == c.cell.front(); }))
        << c.name;
    // On the row's line, inside the cell's rules, over its glyph ink.
    const auto it = std::find_if(out.begin(), out.end(), [](const OcrWord& w) { return w.text == "18,22"; });
    ASSERT_NE(it, out.end()) << c.name;
    EXPECT_EQ(it->line_key, (LineKey{1, 1, 7})) << c.name;
    EXPECT_LE(it->left, 455) << c.name;
    EXPECT_GE(it->top, 342) << c.name;
    EXPECT_LE(it->top, 353) << c.name;
    EXPECT_LE(it->top + it->height, 380) << c.name;
    EXPECT_TRUE(lists_amount(out, "18,22")) << c.name;
  }
}

// A column whose amounts show their "€": a cell whose figures come
// without it (the sign lost to the rule or to the next cell's word) is read
// again inside its rules, and its reading takes the figures' place; where
// the column's amounts carry no sign, bare figures stand as read. Every view
// of the crop reading the same amount is enough, however unsure.
TEST(RereadMoneyCells, BareFiguresInAColumnOfSignedAmountsAreReadAgain) {
  struct Case {
    const char* name;
    bool signs;  // the other rows' amounts show their sign
    bool glued;  // as one word ("10,00€") rather than a word of its own
    double conf;
    bool read;
  } cases[] = {
      {"signs of their own", true, false, 93, true},
      {"signs glued to the figures", true, true, 93, true},
      {"every view unsure but alike", true, false, 0, true},
      {"a column without signs", false, false, 93, false},
  };
  for (const Case& c : cases) {
    RuledStatement page(0, 170, 540);
    for (int r = 0; r < 8; ++r) {
      const double top = 150 + 40.0 * r;
      const std::string figures = r == 5 ? "19,22" : "10,00";
      const bool sign = c.signs && r != 5;
      page.words.push_back(boxed_word(sign && c.glued ? figures + "€" : figures, 450, top,
                                      sign && c.glued ? 535 : 520, top + 20, {1, 1, 2 + r}));
      if (sign && !c.glued) page.words.push_back(boxed_word("€", 523, top, 535, top + 20, {1, 1, 2 + r}));
    }
    int calls = 0;
    bool saw_rule = false;
    const OcrEvidence out =
        reread_money_cells(page.image, OcrEvidence(page.words), sr::regions(page.words),
                           RereadOptions{reading_inside("19,22 €", &calls, &saw_rule, c.conf), nullptr});
    EXPECT_FALSE(saw_rule) << c.name;
    const bool read = std::any_of(out.begin(), out.end(), [](const OcrWord& w) { return w.text == "19,22 €"; });
    EXPECT_EQ(read, c.read) << c.name;
    EXPECT_EQ(calls > 0, c.read) << c.name;
    if (!c.read) continue;
    EXPECT_TRUE(lists_amount(out, "19,22")) << c.name;
    EXPECT_TRUE(std::none_of(out.begin(), out.end(), [](const OcrWord& w) { return w.text == "19,22"; }))
        << c.name;
  }
}

TEST(RereadMoneyCells, AnotherColumnOfAmountsInTheRuledRowsIsReadByTheSameGrid) {
  // A balance column at 580 to 650 in the same rows, ruled at 660, read
  // as amounts but for the sixth row's tall word; the page's own read
  // finds no money column there.
  RuledStatement page(8);
  for (int k = 0; k <= 8; ++k) paint(page.image, 527, 140 + 40 * k, 662, 142 + 40 * k, 170);
  paint(page.image, 660, 140, 662, 462, 170);
  std::vector<sr::RecoveryRegion> regions = sr::regions(page.words);
  ASSERT_EQ(regions.size(), 1u);
  for (int r = 0; r < 8; ++r) {
    const double top = 150 + 40.0 * r;
    paint(page.image, 585, static_cast<int>(top) + 3, 645, static_cast<int>(top) + 17, 0);
    page.words.push_back(r == 5 ? boxed_word("2239024,", 578, 342, 652, 378, {1, 1, 2 + r})
                                : boxed_word("1.234,56", 580, top, 650, top + 20, {1, 1, 2 + r}));
  }
  int calls = 0;
  bool saw_rule = false;
  const OcrEvidence out = reread_money_cells(page.image, OcrEvidence(page.words), regions,
                                             RereadOptions{reading_inside("22.330,24", &calls, &saw_rule), nullptr});
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(saw_rule);
  const auto it = std::find_if(out.begin(), out.end(), [](const OcrWord& w) { return w.text == "22.330,24"; });
  ASSERT_NE(it, out.end());
  EXPECT_EQ(it->line_key, (LineKey{1, 1, 7}));
  EXPECT_GE(it->left, 560);
  EXPECT_TRUE(std::none_of(out.begin(), out.end(), [](const OcrWord& w) { return w.text == "2239024,"; }));
}

TEST(RereadMoneyCells, APageIsReadAgainInABoundedNumberOfCells) {
  // Ninety rows, every third one garbled, each with its ink.
  std::vector<std::string> amounts;
  for (int r = 0; r < 90; ++r) amounts.push_back(r % 3 != 2 ? "10,00" : "e2227");
  const std::vector<OcrWord> words = statement(amounts);
  Image image = fixtures::white_page(700, 2900);
  for (int r = 2; r < 90; r += 3) paint(image, 455, 153 + 30 * r, 515, 167 + 30 * r, 0);
  const std::vector<sr::RecoveryRegion> found = sr::regions(words);
  ASSERT_FALSE(found.empty());
  int calls = 0;
  RereadStatistics stats;
  reread_money_cells(image, OcrEvidence(words), found, RereadOptions{reading("x", &calls), &stats});
  EXPECT_EQ(stats.reads, MAX_CELL_REREADS);
  EXPECT_EQ(calls, static_cast<int>(2 * MAX_CELL_REREADS));
}

// ---------------------------------------------------------------- amounts after a dotted leader

// One summary line of a statement, 20 pixels tall from y 100: the label's
// ink (two words, or one glued word) from x 20 to 200, a leader of 2-pixel
// dots on the baseline from 212 to 360, and the figure's ink from 372 to
// 450 (character bodies 10 pixels wide, 4 apart, a low comma between).
struct LeaderLine {
  Image image = fixtures::white_page(800, 200);
  // `shift` moves the line right, and a word of the page's other column
  // stands at x 20 to 80 then.
  explicit LeaderLine(bool leader = true, bool figure_far = true, int shift = 0) {
    if (shift > 0) paint(image, 20, 100, 80, 120, 0);
    paint(image, shift + 20, 100, shift + 100, 120, 0);
    paint(image, shift + 108, 100, shift + 200, 120, 0);
    if (leader) {
      for (int x = 212; x < 360; x += 7) paint(image, shift + x, 116, shift + x + 2, 119, 0);
    }
    const int start = shift + (figure_far ? 372 : 210);
    for (int x = start; x < start + 78; x += 14) paint(image, x, 101, x + 10, 120, 0);
  }
};

std::vector<OcrWord> leader_words(std::vector<std::string> label, std::string figure,
                                  int figure_left = 372, int shift = 0) {
  std::vector<OcrWord> out;
  if (shift > 0) out.push_back(boxed_word("Α.Φ.Μ.", 20, 100, 80, 120, {1, 4, 1}));
  double x = 20;
  for (const std::string& w : label) {
    const double width = label.size() == 1 ? 180 : (x == 20 ? 80 : 92);
    out.push_back(boxed_word(w, shift + x, 100, shift + x + width, 120, {1, 4, 1}));
    x += width + 8;
  }
  // The leader read as short letters, the figure's first character apart.
  out.push_back(boxed_word("ον", shift + 230, 108, shift + 250, 120, {1, 4, 1}));
  out.push_back(boxed_word("κα", shift + 300, 108, shift + 320, 120, {1, 4, 1}));
  if (figure == "1.811,96") {
    out.push_back(boxed_word(figure, shift + figure_left, 101, shift + figure_left + 78, 120, {1, 4, 1}));
  } else {
    out.push_back(boxed_word("Ι", shift + figure_left, 101, shift + figure_left + 10, 120, {1, 4, 1}));
    out.push_back(
        boxed_word(figure, shift + figure_left + 14, 101, shift + figure_left + 78, 120, {1, 4, 1}));
  }
  // A line of the table below, which no rule here touches.
  out.push_back(boxed_word("ΑΓΟΡΑ", 20, 160, 80, 180, {1, 5, 1}));
  out.push_back(boxed_word("12.50", 380, 160, 440, 180, {1, 5, 1}));
  return out;
}

std::vector<std::string> texts_of(const std::vector<OcrWord>& words) {
  std::vector<std::string> out;
  for (const OcrWord& w : words) out.push_back(w.text);
  return out;
}

TEST(RereadLeaderAmounts, AGarbledFigureAfterALabelAndItsLeaderGivesWayToItsCropReading) {
  const LeaderLine page;
  for (const std::vector<std::string>& label :
       {std::vector<std::string>{"Υπόλοιπο", "έναρξης"}, std::vector<std::string>{"Σύνολοπιστώσεων"}}) {
    SCOPED_TRACE(label.front());
    const std::vector<OcrWord> words = leader_words(label, "811.96");
    ASSERT_FALSE(lists_amount(words, "1.811,96"));
    int calls = 0;
    bool saw_rule = false;
    const std::vector<OcrWord> mended =
        reread_leader_amounts(page.image, words, reading_inside("1.811,96", &calls, &saw_rule));
    EXPECT_EQ(calls, 2);  // the grey and the thresholded view agree
    // The label, one word of dots over the leader, and the crop's figures
    // on the line; the table's line as it was.
    const std::vector<std::string> label_words =
        label.size() == 2 ? label : std::vector<std::string>{"Σύνολο", "πιστώσεων"};
    std::vector<std::string> want = label_words;
    want.push_back("....");
    want.insert(want.end(), {"1.811,96", "ΑΓΟΡΑ", "12.50"});
    EXPECT_EQ(texts_of(mended), want);
    for (std::size_t k = 0; k < label_words.size() + 2; ++k) {
      EXPECT_EQ(mended[k].line_key, (LineKey{1, 4, 1}));
    }
    const OcrWord& leader = mended[label_words.size()];
    EXPECT_GE(leader.left, 199);
    EXPECT_LE(leader.left + leader.width, 372);
    // The crop: the figure's ink, not the leader's dots.
    const OcrWord& figure = mended[label_words.size() + 1];
    EXPECT_GE(figure.left, 360);
    EXPECT_LE(figure.left + figure.width, 460);
    EXPECT_TRUE(lists_amount(mended, "1.811,96"));
  }
}

TEST(RereadLeaderAmounts, ALeaderReadAsLettersBecomesDotsBeforeAFigureReadWell) {
  // The figure reads as printed: nothing is read again, and the leader's
  // letters are written as its dots, so that the label leads to the figure.
  // So too where the page's other column was read on the same line.
  for (const int shift : {0, 120}) {
    SCOPED_TRACE(shift);
    const LeaderLine page(true, true, shift);
    const std::vector<OcrWord> words = leader_words({"Υπόλοιπο", "έναρξης"}, "1.811,96", 372, shift);
    int calls = 0;
    bool saw_rule = false;
    const std::vector<OcrWord> mended =
        reread_leader_amounts(page.image, words, reading_inside("9.999,99", &calls, &saw_rule));
    EXPECT_EQ(calls, 0);
    std::vector<std::string> want;
    if (shift > 0) want.push_back("Α.Φ.Μ.");
    want.insert(want.end(), {"Υπόλοιπο", "έναρξης", "....", "1.811,96", "ΑΓΟΡΑ", "12.50"});
    EXPECT_EQ(texts_of(mended), want);
  }
}

// The words with the leader's letters read as the dots they are.
std::vector<OcrWord> as_dots(std::vector<OcrWord> words) {
  for (OcrWord& w : words) {
    if (w.text == "ον" || w.text == "κα") w.text = "..";
  }
  return words;
}

// A label reader that reads `words` (text and confidence) side by side
// across any crop, and counts its calls and the crops' widths.
struct LabelReading {
  std::vector<std::pair<std::string, int>> words;
  int calls = 0;
  std::vector<int> widths;
};
LabelReader label_reading(std::vector<std::pair<std::string, int>> words,
                          LabelReading* seen = nullptr) {
  return [words = std::move(words), seen](const Image& crop) {
    if (seen) {
      ++seen->calls;
      seen->widths.push_back(crop.width());
    }
    std::vector<TsvRow> rows;
    int x = 1;
    for (const auto& [text, conf] : words) {
      TsvRow r;
      r.level = 5;
      r.block_num = r.par_num = r.line_num = 1;
      r.left = x;
      r.top = 2;
      r.width = crop.width() / static_cast<int>(words.size()) - 6;
      r.height = crop.height() - 4;
      r.conf = conf;
      r.text = text;
      rows.push_back(r);
      x += r.width + 4;
    }
    return rows;
  };
}

TEST(RereadLeaderAmounts, ALabelGarbledBesideItsLeaderIsReadAgainAlone) {
  // The serif label and the figure read as noise along the leader; the
  // page's other column may stand on the same line.
  for (const int shift : {0, 120}) {
    SCOPED_TRACE(shift);
    const LeaderLine page(true, true, shift);
    const std::vector<OcrWord> words = leader_words({"EOQVOAD", "OYODO"}, "811.96", 372, shift);
    ASSERT_FALSE(lists_amount(words, "1.811,96"));
    int calls = 0;
    bool saw_rule = false;
    LabelReading seen;
    const std::vector<OcrWord> mended = reread_leader_amounts(
        page.image, words, reading_inside("1.811,96", &calls, &saw_rule),
        label_reading({{"Σύνολο", 93}, {"αγορών", 90}}, &seen));
    ASSERT_EQ(seen.calls, 1);
    // The crop holds the label's ink, not the leader's dots.
    EXPECT_GE(seen.widths[0], 180);
    EXPECT_LT(seen.widths[0], 212 - 20);
    EXPECT_EQ(calls, 2);
    std::vector<std::string> want;
    if (shift > 0) want.push_back("Α.Φ.Μ.");
    want.insert(want.end(), {"Σύνολο", "αγορών", "....", "1.811,96", "ΑΓΟΡΑ", "12.50"});
    EXPECT_EQ(texts_of(mended), want);
    const auto label = std::find_if(mended.begin(), mended.end(),
                                    [](const OcrWord& w) { return w.text == "Σύνολο"; });
    ASSERT_NE(label, mended.end());
    EXPECT_EQ(label->line_key, (LineKey{1, 4, 1}));
    EXPECT_GE(label->left, shift + 15);
    EXPECT_LE(label->left + label->width, shift + 206);
    EXPECT_TRUE(lists_amount(mended, "1.811,96"));
  }
  // The figure read as letters too ("BOL," for it), the leader as a flat
  // word on the baseline: the line is read again all the same.
  {
    const LeaderLine page;
    std::vector<OcrWord> words = leader_words({"SEATED", "πόσο"}, "811.96");
    for (OcrWord& w : words) {
      if (w.text == "ον") w = boxed_word("ος", 212, 116, 330, 120, {1, 4, 1});
      if (w.text == "811.96") w.text = "BOL,";
    }
    std::erase_if(words, [](const OcrWord& w) { return w.text == "κα" || w.text == "Ι"; });
    int calls = 0;
    bool saw_rule = false;
    LabelReading seen;
    const std::vector<OcrWord> mended = reread_leader_amounts(
        page.image, words, reading_inside("1.811,96", &calls, &saw_rule),
        label_reading({{"Πληρωτέο", 93}, {"ποσό", 95}}, &seen));
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(texts_of(mended),
              (std::vector<std::string>{"Πληρωτέο", "ποσό", "...", "1.811,96", "ΑΓΟΡΑ", "12.50"}));
    // Without the flat word, a last word of no figures is no amount's.
    std::erase_if(words, [](const OcrWord& w) { return w.text == "ος"; });
    EXPECT_EQ(reread_leader_amounts(page.image, words, reading_inside("1.811,96", &calls, &saw_rule),
                                    label_reading({{"Πληρωτέο", 93}, {"ποσό", 95}}, &seen)),
              words);
    EXPECT_EQ(seen.calls, 1);
  }
  // A second reading that is no financial label, or one the engine is
  // unsure of, leaves the line as the page read it, its figure unread.
  for (const auto& again : {std::vector<std::pair<std::string, int>>{{"Αριθμός", 93}, {"πελάτη", 91}},
                            std::vector<std::pair<std::string, int>>{{"Σύνολο", 20}, {"αγορών", 25}}}) {
    const LeaderLine page;
    const std::vector<OcrWord> words = leader_words({"EOQVOAD", "OYODO"}, "811.96");
    int calls = 0;
    bool saw_rule = false;
    LabelReading seen;
    EXPECT_EQ(reread_leader_amounts(page.image, words, reading_inside("1.811,96", &calls, &saw_rule),
                                    label_reading(again, &seen)),
              words);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(calls, 0);
  }
}

TEST(RereadLeaderAmounts, NothingIsReadWithoutALabelALeaderOrAGarbledFigure) {
  struct Case {
    const char* name;
    LeaderLine page;
    std::vector<OcrWord> words;
  };
  Case cases[] = {
      {"no money label", LeaderLine(), leader_words({"Αριθμός", "πελάτη"}, "811.96")},
      {"the figure read as an amount, the leader as dots", LeaderLine(),
       as_dots(leader_words({"Υπόλοιπο", "έναρξης"}, "1.811,96"))},
      {"two figures only", LeaderLine(), leader_words({"Υπόλοιπο", "έναρξης"}, "8x")},
      {"no leader: blank between the label and the figure", LeaderLine(false),
       leader_words({"Υπόλοιπο", "έναρξης"}, "811.96")},
      {"the figure right after the label", LeaderLine(false, false),
       leader_words({"Υπόλοιπο", "έναρξης"}, "811.96", 210)},
  };
  for (const Case& c : cases) {
    int calls = 0;
    bool saw_rule = false;
    const std::vector<OcrWord> mended = reread_leader_amounts(
        c.page.image, c.words, reading_inside("1.811,96", &calls, &saw_rule), label_reading({}));
    EXPECT_EQ(calls, 0) << c.name;
    EXPECT_EQ(mended, c.words) << c.name;
  }
  // A figure of the line's next cell whose ink lies below the label's upper
  // half, as on a page scanned a little askew: the line is no label, leader
  // and figure, and no word of it is dropped.
  {
    LeaderLine askew;
    paint(askew.image, 600, 111, 680, 130, 0);
    std::vector<OcrWord> words = leader_words({"Υπόλοιπο", "έναρξης"}, "811.96");
    words.insert(words.end() - 2, boxed_word("8.086,85", 600, 111, 680, 130, {1, 4, 1}));
    int calls = 0;
    bool saw_rule = false;
    const std::vector<OcrWord> mended =
        reread_leader_amounts(askew.image, words, reading_inside("1.811,96", &calls, &saw_rule));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(mended, words);
  }
  // A crop that reads no amount leaves the line as it is.
  const LeaderLine page;
  const std::vector<OcrWord> words = leader_words({"Υπόλοιπο", "έναρξης"}, "811.96");
  int calls = 0;
  bool saw_rule = false;
  EXPECT_EQ(reread_leader_amounts(page.image, words, reading_inside("l8l1", &calls, &saw_rule)), words);
  EXPECT_GT(calls, 0);
}

}  // namespace
}  // namespace quorvel::money_cell_reread
