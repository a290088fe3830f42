// Ruled tables in the page read: which rules make a table on an image (drawn
// and scanned), and how a table's read is merged into the page's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/image.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "ocr/pdf_ocr_pipeline_tables.h"
#include "pdf/pdf_engine.h"
#include "support/corpus_fixtures.h"
#include "support/scan_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

constexpr Rgb kBlack{0, 0, 0};

Rgb grey(std::uint8_t v) { return Rgb{v, v, v}; }

// A vertical rule `width` pixels wide from row `top` to `bottom`, moved one
// pixel to the right every `drift_every` rows (0: straight), as a skewed scan
// shows it.
void draw_rule(Image& image, int x, int top, int bottom, int width = 2, int drift_every = 0) {
  for (int y = top; y < bottom; ++y) {
    const int dx = drift_every > 0 ? (y - top) / drift_every : 0;
    image.fill_rect(x + dx, y, x + dx + width - 1, y, kBlack);
  }
}

// Short strokes at text-line spacing down a column: the stems of glyphs of
// lines of text, 28 rows tall, 46 rows apart.
void draw_stems(Image& image, int x, int top, int bottom) {
  for (int y = top; y + 28 <= bottom; y += 46) image.fill_rect(x, y, x + 2, y + 27, kBlack);
}

// A vertical rule as a thin printed rule scans: a core of `core` with an
// edge of `edge` on its right.
void draw_grey_rule(Image& image, int x, int top, int bottom, std::uint8_t core,
                    std::uint8_t edge) {
  image.fill_rect(x, top, x, bottom - 1, grey(core));
  image.fill_rect(x + 1, top, x + 1, bottom - 1, grey(edge));
}

// Rules printed grey are rules on white paper and on a scan's greyer paper,
// while rules as light as the paper's noise are not.
TEST(FindRuledTables, GreyRulesAreFoundByThePagesOwnDarkLevel) {
  struct Case {
    const char* name;
    std::uint8_t paper;
    std::uint8_t core;
    std::uint8_t edge;
    std::size_t tables;
  } cases[] = {
      {"black rules on white", 255, 0, 0, 1},
      {"grey rules of a scan, 128 and 192 on 250", 250, 128, 192, 1},
      {"grey rules of 150 on 245", 245, 150, 200, 1},
      {"rules as light as the paper's noise", 250, 235, 240, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image = fixtures::noisy_paper(1000, 800, c.paper);
    // Some black text makes the page's ink.
    for (int x = 100; x < 700; x += 23) image.fill_rect(x, 40, x + 2, 67, kBlack);
    for (const int x : {100, 400, 700}) draw_grey_rule(image, x, 160, 640, c.core, c.edge);
    const std::vector<Box> tables = find_ruled_tables(image);
    ASSERT_EQ(tables.size(), c.tables);
    if (c.tables == 1) {
      EXPECT_LE(tables[0].x0, 100);
      EXPECT_GE(tables[0].x1, 702);
    }
  }
}

// A line printed just under a grey-ruled table, its first letter's stem
// standing under the table's left rule (a statement's "Κάρτα: ..." line): the
// table's box ends where its rules end and leaves the line to the page read.
TEST(FindRuledTables, ALetterUnderATablesRuleIsNoPartOfTheTable) {
  Image image = fixtures::noisy_paper(1000, 800, 245);
  for (int x = 100; x < 700; x += 23) image.fill_rect(x, 40, x + 2, 67, kBlack);
  for (const int x : {100, 400, 700}) draw_grey_rule(image, x, 160, 651, 150, 200);
  image.fill_rect(100, 650, 701, 651, grey(150));  // the bottom rule
  // The line, five rows under the rule: a stem from x 99 to 102, then letters.
  image.fill_rect(99, 656, 102, 690, kBlack);
  for (int x = 120; x < 500; x += 20) image.fill_rect(x, 664, x + 2, 690, kBlack);
  const std::vector<Box> tables = find_ruled_tables(image);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_LE(tables[0].y0, 160);
  EXPECT_GE(tables[0].y1, 652);
  EXPECT_LE(tables[0].y1, 652 + 4);  // the rules' end and the box's pad
}

// A table whose rules are black keeps the box those rules give: the grey
// fringe a scan leaves around them does not widen it.
TEST(FindRuledTables, ABlackRuledTableKeepsItsBoxAgainstItsGreyFringe) {
  Image plain = fixtures::noisy_paper(1000, 800, 250);
  for (const int x : {100, 400, 700}) draw_grey_rule(plain, x, 160, 640, 0, 0);
  Image fringed = plain;
  for (const int x : {100, 400, 700}) {
    fringed.fill_rect(x - 1, 150, x - 1, 651, grey(150));
    fringed.fill_rect(x, 150, x + 1, 159, grey(150));
    fringed.fill_rect(x, 640, x + 1, 651, grey(150));
  }
  const std::vector<Box> want = find_ruled_tables(plain);
  ASSERT_EQ(want.size(), 1u);
  EXPECT_EQ(find_ruled_tables(fringed), want);
}

// Hairline rules that a scan turns grey: their core lies darker than the
// middle grey on some bands and lighter on others, so at the middle grey the
// table comes in pieces that end short of its rows. The page's own dark level
// follows the rules whole, and the table is one, over their whole length,
// also where the middle grey finds a single piece of it (the rules grey from
// a band on, down to the table's end); a table whose rules break where no
// rule runs on stays two.
TEST(FindRuledTables, ATableFoundInPiecesIsOneTable) {
  struct Case {
    const char* name;
    std::uint8_t between;  // the rules' core over rows 400 to 560
    std::uint8_t after;    // and over rows 560 to 1120
    std::vector<std::pair<double, double>> tables;  // their first and last rows, padded
  } cases[] = {
      {"the rules grey over a band", 150, 110, {{156, 1124}}},
      {"the rules grey from a band on", 150, 150, {{156, 1124}}},
      {"the rules broken over a band", 250, 110, {{156, 404}, {556, 1124}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image = fixtures::noisy_paper(1000, 1300, 250);
    for (int x = 100; x < 700; x += 23) image.fill_rect(x, 40, x + 2, 67, kBlack);
    for (const int x : {100, 400, 700}) {
      draw_grey_rule(image, x, 160, 400, 110, 200);
      draw_grey_rule(image, x, 400, 560, c.between, 220);
      draw_grey_rule(image, x, 560, 1120, c.after, 200);
    }
    const std::vector<Box> tables = find_ruled_tables(image);
    ASSERT_EQ(tables.size(), c.tables.size());
    for (std::size_t k = 0; k < tables.size(); ++k) {
      EXPECT_NEAR(tables[k].y0, c.tables[k].first, 4) << k;
      EXPECT_NEAR(tables[k].y1, c.tables[k].second, 4) << k;
      EXPECT_LE(tables[k].x0, 100) << k;
      EXPECT_GE(tables[k].x1, 702) << k;
    }
  }
}

// A sheet printed small and scanned: its hairline rules, each about a pixel
// wide, come out dark or faint by where they fall on the scanner's pixels.
// The faint rules of the table's rows, lighter than the page's dark level,
// still widen the table that its darker rules make, out to its outer rules,
// where a small print's read asks for them; a faint rule that does not run
// along the table's rows, and rules as light as the paper's noise, do not.
// A table of print of the common size keeps the box its darker rules give.
TEST(FindRuledTables, FaintRulesAlongATablesRowsWidenIt) {
  struct Case {
    const char* name;
    void (*faint)(Image&);
    double x0;  // the table's box, padded
    double x1;
  };
  const std::vector<Case> cases = {
      {"faint rules on both sides",
       [](Image& im) {
         for (const int x : {100, 200, 900}) draw_grey_rule(im, x, 160, 640, 208, 236);
       },
       96, 906},
      {"no faint rule", [](Image&) {}, 296, 706},
      {"a faint rule beside the table over other rows",
       [](Image& im) { draw_grey_rule(im, 100, 700, 1180, 208, 236); }, 296, 706},
      {"rules as light as the paper's noise",
       [](Image& im) {
         for (const int x : {100, 200, 900}) draw_grey_rule(im, x, 160, 640, 238, 244);
       },
       296, 706},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image = fixtures::noisy_paper(1000, 1300, 250);
    for (int x = 100; x < 700; x += 23) image.fill_rect(x, 40, x + 2, 67, kBlack);
    for (const int x : {300, 500, 700}) draw_grey_rule(image, x, 160, 640, 150, 200);
    c.faint(image);
    const std::vector<Box> plain = find_ruled_tables(image);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_NEAR(plain[0].x0, 296, 2);
    EXPECT_NEAR(plain[0].x1, 706, 2);
    const std::vector<Box> tables = find_ruled_tables_of_small_print(image);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_NEAR(tables[0].x0, c.x0, 2);
    EXPECT_NEAR(tables[0].x1, c.x1, 2);
    EXPECT_NEAR(tables[0].y0, 156, 4);
    EXPECT_NEAR(tables[0].y1, 644, 4);
  }
}

TEST(FindRuledTables, RulesSideBySideMakeATableAndNothingElseDoes) {
  struct Case {
    const char* name;
    void (*draw)(Image&);
    std::vector<Box> tables;
  };
  const std::vector<Case> cases = {
      {"a grid of four columns rules, rows ruled too",
       [](Image& im) {
         for (const int x : {100, 300, 600, 800}) draw_rule(im, x, 200, 600);
         for (int y = 200; y <= 600; y += 40) im.fill_rect(100, y, 801, y + 1, kBlack);
       },
       {{96, 196, 805, 606}}},  // to the last row rule's end, padded
      {"three rules of a skewed scan, one pixel across every 60 rows",
       [](Image& im) {
         for (const int x : {100, 400, 700}) draw_rule(im, x, 160, 640, 2, 60);
       },
       {{96, 156, 712, 644}}},
      {"two tables one above the other",
       [](Image& im) {
         for (const int x : {100, 300, 500}) draw_rule(im, x, 64, 224);
         for (const int x : {150, 450, 650, 850}) draw_rule(im, x, 640, 960);
       },
       {{96, 60, 505, 228}, {146, 636, 855, 964}}},
      {"a frame around the page: two rules",
       [](Image& im) {
         draw_rule(im, 20, 20, 980);
         draw_rule(im, 980, 20, 980);
       },
       {}},
      {"three rules of three bands, as tall as a few lines of text",
       [](Image& im) {
         for (const int x : {100, 300, 500}) draw_rule(im, x, 64, 160);
       },
       {}},
      {"three rules that do not run side by side",
       [](Image& im) {
         draw_rule(im, 100, 32, 288);
         draw_rule(im, 300, 352, 608);
         draw_rule(im, 500, 672, 928);
       },
       {}},
      {"solid dark columns, wider than a rule",
       [](Image& im) {
         for (const int x : {100, 300, 500}) im.fill_rect(x, 100, x + 39, 700, kBlack);
       },
       {}},
      {"glyph stems in lines of text",
       [](Image& im) {
         for (int x = 100; x < 900; x += 23) draw_stems(im, x, 100, 900);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Image::Format format : {Image::Format::Rgb, Image::Format::Grey}) {
      Image image(1000, 1000, format, 255);
      c.draw(image);
      EXPECT_EQ(find_ruled_tables(image), c.tables);
    }
  }
}

// The first page of a corpus document as the page OCR sees it: rendered at
// the OCR resolution from the variant's file.
Image first_page(fixtures::CorpusKind kind, fixtures::CorpusVariant variant) {
  fixtures::TempDir dir;
  fixtures::write_file(dir / "page.pdf",
                       fixtures::corpus_pdf(fixtures::corpus_document(kind), variant));
  return pdf::Document::open(dir / "page.pdf").load_page(0).render(DEFAULT_DPI);
}

TEST(FindRuledTables, FindsTheCorpusTableDrawnAndScannedAndNoTableOnTheOtherKinds) {
  using fixtures::CorpusVariant;
  for (const CorpusVariant variant :
       {CorpusVariant::native, CorpusVariant::scanned, CorpusVariant::scanned_200dpi}) {
    for (const fixtures::CorpusKind kind : fixtures::kCorpusKinds) {
      SCOPED_TRACE(std::string(to_string(kind)) + " " + std::string(to_string(variant)));
      const Image page = first_page(kind, variant);
      const std::vector<Box> tables = find_ruled_tables(page);
      if (kind != fixtures::CorpusKind::ruled_table) {
        EXPECT_TRUE(tables.empty());
        continue;
      }
      // The table's rules run from x 66 to 520 pt and from y 562 to 716 pt
      // above the box's bottom (842 pt high): 183-1444 and 350-778 px.
      ASSERT_EQ(tables.size(), 1u);
      const Box& t = tables[0];
      EXPECT_NEAR(t.x0, 183, 12);
      EXPECT_NEAR(t.x1, 1444, 12);
      EXPECT_NEAR(t.y0, 350, 36);
      EXPECT_NEAR(t.y1, 778, 36);
    }
  }
}

TsvRow row(int level, int block, int par, int line, int left, int top, std::string text = {}) {
  return TsvRow{level,
                1,
                block,
                par,
                line,
                level == 5 ? 1 : 0,
                left,
                top,
                40,
                20,
                level == 5 ? 90 : -1,
                std::move(text)};
}

TEST(TableRowsByGeometry, TheEngineBlocksOfOneRowBecomeOneLineOfOneBlock) {
  // The engine's layout of a ruled table: the heading row a block, each
  // body row a block of its own, a cell of the last row a block apart and
  // read before its row, and a rule read as a blank word.
  const std::vector<TsvRow> rows = {
      row(1, 0, 0, 0, 0, 0),
      row(2, 1, 0, 0, 10, 10),
      row(5, 1, 1, 1, 10, 12, "Ημερομηνία"),
      row(5, 1, 1, 1, 500, 10, "Ποσό"),
      row(2, 2, 0, 0, 0, 40),
      row(5, 2, 1, 1, 0, 40, " "),
      row(5, 3, 1, 1, 10, 60, "01/03/2024"),
      row(5, 3, 1, 1, 500, 62, "1.250,00"),
      row(5, 5, 1, 1, 500, 113, "480,50"),
      row(5, 4, 1, 1, 10, 110, "05/03/2024"),
  };
  const std::vector<TsvRow> expected = {
      TsvRow{5, 1, 7, 1, 1, 1, 110, 212, 40, 20, 90, "Ημερομηνία"},
      TsvRow{5, 1, 7, 1, 1, 2, 600, 210, 40, 20, 90, "Ποσό"},
      TsvRow{5, 1, 7, 1, 2, 1, 110, 260, 40, 20, 90, "01/03/2024"},
      TsvRow{5, 1, 7, 1, 2, 2, 600, 262, 40, 20, 90, "1.250,00"},
      TsvRow{5, 1, 7, 1, 3, 1, 110, 310, 40, 20, 90, "05/03/2024"},
      TsvRow{5, 1, 7, 1, 3, 2, 600, 313, 40, 20, 90, "480,50"},
  };
  EXPECT_EQ(table_rows_by_geometry(rows, Box{100, 200, 900, 400}, 7), expected);
  EXPECT_TRUE(table_rows_by_geometry({rows.begin(), rows.begin() + 2}, Box{}, 2).empty());
}

TEST(MergeTableReads, TableWordsGoInReadingOrderEachTableABlockOfItsOwn) {
  const std::vector<TsvRow> page = {
      row(1, 0, 0, 0, 0, 0),           row(2, 1, 0, 0, 50, 40),  row(4, 1, 1, 1, 50, 40),
      row(5, 1, 1, 1, 50, 40, "Πάνω"), row(4, 1, 1, 2, 50, 900), row(5, 1, 1, 2, 50, 900, "Κάτω"),
  };
  const std::vector<TableRead> tables = {
      {Box{100, 300, 700, 500},
       {row(1, 0, 0, 0, 0, 0), row(2, 1, 0, 0, 5, 5), row(5, 1, 1, 1, 5, 5, "01/03/2024"),
        row(2, 2, 0, 0, 5, 60), row(5, 2, 1, 1, 300, 60, "480,50")}},
      {Box{100, 600, 700, 800}, {row(5, 1, 1, 1, 10, 10, "Σύνολο")}},
  };
  const std::vector<TsvRow> expected = {
      page[0],
      page[1],
      page[2],
      page[3],
      row(5, 2, 1, 1, 105, 305, "01/03/2024"),
      row(5, 2, 1, 2, 400, 360, "480,50"),
      row(5, 3, 1, 1, 110, 610, "Σύνολο"),
      page[4],
      page[5],
  };
  EXPECT_EQ(merge_table_reads(page, tables), expected);
  // No table: the page as read.
  EXPECT_EQ(merge_table_reads(page, {}), page);
  // A table below every page line goes last.
  const std::vector<TsvRow> last = merge_table_reads({page.begin(), page.begin() + 4}, {tables[1]});
  ASSERT_EQ(last.size(), 5u);
  EXPECT_EQ(last.back(), row(5, 2, 1, 1, 110, 610, "Σύνολο"));
}

TEST(MergeTableReads, PageLinesBesideATableRowJoinThatRow) {
  // The page read beside a table at x 100..700: a date on the first row's
  // height left of the box and a balance right of it (lines of their own),
  // a word that reaches into the box on the second row, a word between the
  // rows and a line under the table.
  const std::vector<TsvRow> page = {
      row(1, 0, 0, 0, 0, 0),           row(2, 1, 0, 0, 10, 40),
      row(4, 1, 1, 1, 10, 40),         row(5, 1, 1, 1, 10, 40, "Κινήσεις"),
      row(4, 1, 1, 2, 10, 307),        row(5, 1, 1, 2, 10, 307, "02/09/2025"),
      row(4, 1, 1, 3, 720, 303),       row(5, 1, 1, 3, 720, 303, "3.443,12"),
      row(4, 1, 1, 4, 90, 360),        row(5, 1, 1, 4, 90, 360, "Σύνολο"),
      row(4, 1, 1, 5, 10, 337),        row(5, 1, 1, 5, 10, 337, "ΑΡΧΙΚΟ"),
      row(4, 1, 1, 6, 10, 900),        row(5, 1, 1, 6, 10, 900, "Σελίδα"),
  };
  const std::vector<TableRead> tables = {
      {Box{100, 300, 700, 500},
       {row(5, 1, 1, 1, 5, 5, "ΠΛΗΡΩΜΗ"), row(5, 1, 1, 1, 400, 5, "61,01"),
        row(5, 2, 1, 1, 300, 60, "480,50")}},
  };
  const auto joined = [](int line, int word, int left, int top, std::string text) {
    TsvRow w = row(5, 2, 1, line, left, top, std::move(text));
    w.word_num = word;
    return w;
  };
  const std::vector<TsvRow> expected = {
      page[0], page[1], page[2], page[3],
      // The first row with the date before it and the balance after it.
      joined(1, 1, 10, 307, "02/09/2025"), joined(1, 2, 105, 305, "ΠΛΗΡΩΜΗ"),
      joined(1, 3, 500, 305, "61,01"), joined(1, 4, 720, 303, "3.443,12"),
      joined(2, 1, 400, 360, "480,50"),
      page[8], page[9], page[10], page[11], page[12], page[13],
  };
  EXPECT_EQ(merge_table_reads(page, tables), expected);
}

TEST(MergeTableReads, APageLineOnBothSidesOfATurnedRowJoinsIt) {
  // A table at x 300..900 whose row runs down 12 pixels from left to right
  // (a page scanned a little turned), and the page read's line of the cells
  // left and right of its box: the row number and the surname more than
  // half a word's height above the row's mean centre, the net pay as far
  // below it, and under the last cell a rule read as a flat word. A second page line stands between the
  // rows and stays.
  const auto tall = [](TsvRow w, int height) {
    w.height = height;
    return w;
  };
  const std::vector<TsvRow> page = {
      row(1, 0, 0, 0, 0, 0),
      row(4, 1, 1, 1, 20, 300),
      row(5, 1, 1, 1, 20, 297, "10"),
      row(5, 1, 1, 1, 100, 299, "Ρούσσου"),
      tall(row(5, 1, 1, 1, 900, 335, "τος"), 1),
      row(5, 1, 1, 1, 950, 320, "1.067,48"),
      row(4, 1, 1, 2, 20, 345),
      row(5, 1, 1, 2, 20, 345, "Σύνολο"),
  };
  // Table words in crop pixels: the box's corner is (300, 200).
  const std::vector<TableRead> tables = {
      {Box{300, 200, 900, 500},
       {row(5, 1, 1, 1, 0, 104, "Ιφιγένεια"), row(5, 1, 1, 1, 200, 107, "352133271"),
        row(5, 1, 1, 1, 400, 110, "1.397,42"), row(5, 1, 1, 1, 560, 113, "329,94"),
        row(5, 2, 1, 1, 0, 180, "Αλεξίου")}},
  };
  const std::vector<TsvRow> merged = merge_table_reads(page, tables);
  std::vector<std::string> first_row;
  for (const TsvRow& w : merged) {
    if (w.level == 5 && w.block_num == 2 && w.line_num == 1) first_row.push_back(w.text);
  }
  EXPECT_EQ(first_row, (std::vector<std::string>{"10", "Ρούσσου", "Ιφιγένεια", "352133271",
                                                 "1.397,42", "329,94", "τος", "1.067,48"}));
  // The line between the rows keeps its numbers.
  EXPECT_NE(std::find_if(merged.begin(), merged.end(),
                         [](const TsvRow& w) {
                           return w.text == "Σύνολο" && w.block_num == 1 && w.line_num == 2;
                         }),
            merged.end());
}

// A word row of confidence `conf`.
TsvRow word(int block, int line, int left, int top, std::string text, int conf = 90) {
  TsvRow w = row(5, block, 1, line, left, top, std::move(text));
  w.conf = conf;
  return w;
}

TsvRow layout_block(int block, int top, int height) {
  TsvRow b = row(2, block, 0, 0, 0, top);
  b.height = height;
  b.width = 900;
  return b;
}

TEST(MergeLayoutRead, EachBandKeepsTheReadThatMakesMoreWordsOfIt) {
  // The block read: a heading read well, a table read as noise, a footer.
  const std::vector<TsvRow> block = {
      row(1, 0, 0, 0, 0, 0),      row(2, 1, 0, 0, 50, 40),
      row(4, 1, 1, 1, 50, 40),    word(1, 1, 50, 40, "Δικαιούχος:"),
      word(1, 1, 200, 40, "Σταύρος"),
      row(4, 1, 1, 2, 50, 300),   word(1, 2, 50, 300, "|o1/o3|", 30),
      word(1, 2, 300, 300, "ee", 70),
      row(4, 1, 1, 3, 50, 900),   word(1, 3, 50, 900, "Σελίδα"),
  };
  // The layout read: the heading the same, the table's columns side by side
  // as blocks of their own (one band), the footer worse.
  const std::vector<TsvRow> layout = {
      row(1, 0, 0, 0, 0, 0),
      layout_block(1, 40, 20),  word(1, 1, 50, 40, "Δικαιούχος:"), word(1, 1, 200, 40, "Σταύρος"),
      layout_block(2, 290, 60), word(2, 1, 50, 300, "01/03/2024"), word(2, 2, 50, 330, "05/03/2024"),
      layout_block(3, 295, 60), word(3, 1, 300, 302, "Μαρία"),     word(3, 2, 300, 331, "480,50"),
      layout_block(4, 890, 20), word(4, 1, 50, 900, "Σελ1δα", 40),
  };
  const std::vector<TsvRow> expected = {
      block[0], block[1], block[2], block[3], block[4],
      // The table's band from the layout read, a block after the page's, in rows.
      word(2, 1, 50, 300, "01/03/2024"), word(2, 1, 300, 302, "Μαρία"),
      word(2, 2, 50, 330, "05/03/2024"), word(2, 2, 300, 331, "480,50"),
      block[8], block[9],
  };
  std::vector<TsvRow> merged = merge_layout_read(block, layout);
  for (TsvRow& r : merged) r.word_num = r.level == 5 ? 1 : 0;  // not compared
  EXPECT_EQ(merged, expected);
  // A layout read that makes no more words of any band changes nothing.
  EXPECT_EQ(merge_layout_read(block, {layout.begin(), layout.begin() + 5}), block);
  EXPECT_EQ(merge_layout_read(block, {}), block);
}

// A table's crop as a spreadsheet prints one: four vertical rules at x 20,
// 220, 420 and 620 from row 10, a top rule at 10, the header row's bottom
// rule at 70, body rules every 40 rows (every rule dropping one row every
// `drop_every` columns, 0: level, as a scan a little askew shows them).
Image ruled_crop(int drop_every = 0) {
  Image crop(640, 420, Image::Format::Grey, 255);
  for (const int x : {20, 220, 420, 620}) {
    const int dy = drop_every > 0 ? (x - 20) / drop_every : 0;
    draw_rule(crop, x, 10 + dy, 410 + dy - 6);
  }
  for (int y = 10; y < 404; y = y == 10 ? 70 : y + 40) {
    for (int x = 20; x < 622; ++x) {
      const int dy = drop_every > 0 ? (x - 20) / drop_every : 0;
      crop.fill_rect(x, y + dy, x, y + dy + 1, kBlack);
    }
  }
  return crop;
}

TEST(HeaderCellsRead, TheFirstRowIsReadCellByCellWhereThatReadsClearlyBetter) {
  // The cells' reads as the fake engine gives them, by the left edge of the
  // crop it is handed: a heading of two lines, one of one line, an empty
  // cell.
  std::vector<std::pair<int, int>> asked;  // each cell's width and height
  const HeaderCellReader read = [&](const Image& cell) {
    asked.emplace_back(cell.width(), cell.height());
    if (asked.size() == 1)
      return std::vector<TsvRow>{word(1, 1, 10, 2, "Ονοματεπώνυμο"), word(1, 2, 30, 24, "δικαιούχου")};
    if (asked.size() == 2) {
      // A piece of the cell's rule read as a bar is no word of the cell.
      return std::vector<TsvRow>{word(1, 1, 0, 4, "|"), word(1, 1, 60, 12, "Α.Φ.Μ.")};
    }
    return std::vector<TsvRow>{};
  };
  // The table's own read: the header row as noise, a heading's two lines
  // one word twice a line's height, one body row.
  const std::vector<TsvRow> table = [] {
    std::vector<TsvRow> t = {row(1, 0, 0, 0, 0, 0),   word(1, 1, 40, 14, "λα", 20),
                             word(1, 1, 280, 30, "rth"), word(1, 2, 40, 80, "Ζωή"),
                             word(1, 2, 300, 80, "566051559")};
    t[1].height = 40;
    return t;
  }();
  struct Case {
    const char* what;
    int drop_every;
  };
  for (const Case& c : {Case{"level rules", 0}, Case{"rules dropping a row every 100 columns", 100}}) {
    SCOPED_TRACE(c.what);
    asked.clear();
    const std::vector<TsvRow> got = with_header_cells_read(ruled_crop(c.drop_every), table, 128, read);
    // Three cells between four rules, each inset by 4 pixels from its rules
    // and its top rule, down to the header row's bottom rule.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].first, 200 - 2 * 4 + 1);
    EXPECT_GE(asked[0].second, 50);
    EXPECT_LE(asked[0].second, 58);
    std::vector<std::string> texts;
    for (const TsvRow& r : got) {
      if (r.level == 5) texts.push_back(r.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Ζωή", "566051559", "Ονοματεπώνυμο", "δικαιούχου",
                                               "Α.Φ.Μ."}));
    // In the crop's pixels: the first cell starts 4 pixels right of the
    // rule at 20, and under the top rule.
    const auto it = std::find_if(got.begin(), got.end(),
                                 [](const TsvRow& r) { return r.text == "Ονοματεπώνυμο"; });
    ASSERT_NE(it, got.end());
    EXPECT_EQ(it->left, 10 + 20 + 4);
    EXPECT_GE(it->top, 2 + 10 + 4);
    EXPECT_EQ(std::find_if(got.begin(), got.end(), [](const TsvRow& r) { return r.text == "Α.Φ.Μ."; })->left,
              60 + 220 + 4);
  }
  // Cells that read fewer letters and digits than the row's own read, or
  // not clearly more (fewer than 8 more, or less than a quarter more), leave
  // the read as it was.
  const HeaderCellReader poor = [](const Image&) { return std::vector<TsvRow>{word(1, 1, 0, 0, "ο", 30)}; };
  const std::vector<TsvRow> well = {word(1, 1, 40, 20, "Ονοματεπώνυμο"), word(1, 1, 60, 40, "δικαιούχου"),
                                    word(1, 2, 40, 80, "Ζωή")};
  EXPECT_EQ(with_header_cells_read(ruled_crop(), well, 128, poor), well);
  asked.clear();
  EXPECT_EQ(with_header_cells_read(ruled_crop(), well, 128, read), well) << "26 against 23";
  // A row read without a word of two lines' height or of Latin letters is
  // not read again, however its cells would read; with a word of Latin
  // letters it is.
  std::vector<TsvRow> level_row = table;
  level_row[1].height = 31;
  level_row[2].text = "Ποσό";
  asked.clear();
  EXPECT_EQ(with_header_cells_read(ruled_crop(), level_row, 128, read), level_row);
  EXPECT_TRUE(asked.empty());
  level_row[2].text = "rth";
  asked.clear();
  EXPECT_NE(with_header_cells_read(ruled_crop(), level_row, 128, read), level_row);
  EXPECT_EQ(asked.size(), 3u);
  // A cell read in Latin letters where the row's read has a Greek word keeps
  // the row's read.
  const HeaderCellReader latin = [](const Image&) {
    return std::vector<TsvRow>{word(1, 1, 20, 12, "PEQPTIO2"), word(1, 1, 130, 12, "ΚΩΝΣΤΑΝΤΙΝΙΔΗΣ"),
                               word(1, 2, 20, 30, "Επωνυμία")};
  };
  const std::vector<TsvRow> greek = {word(1, 1, 40, 22, "ΓΕΩΡΓΙΟΣ"), word(1, 1, 280, 30, "rth"),
                                     word(1, 2, 40, 80, "Ζωή")};
  EXPECT_EQ(with_header_cells_read(ruled_crop(), greek, 128, latin), greek);
  // No row closed by a rule under the top edge within 128 rows, and no
  // table's rules: nothing is read.
  int reads = 0;
  const HeaderCellReader count = [&](const Image&) {
    ++reads;
    return std::vector<TsvRow>{};
  };
  Image open(640, 420, Image::Format::Grey, 255);
  for (const int x : {20, 220, 420, 620}) draw_rule(open, x, 10, 410);
  open.fill_rect(20, 10, 621, 11, kBlack);
  EXPECT_EQ(with_header_cells_read(open, table, 128, count), table);
  EXPECT_EQ(with_header_cells_read(Image(640, 420, Image::Format::Grey, 255), table, 128, count), table);
  EXPECT_EQ(reads, 0);
}

}  // namespace
}  // namespace quorvel
