// The second reading of a block of lines beside a column that the page read
// ran into the column's lines: which lines are read again, on which crops,
// and when the reading takes the page read's place. The engine is a fake.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ocr/side_blocks.h"
#include "support/cell_fixtures.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

TsvRow row(std::string text, int left, int top, int width, int height, int conf, int line,
           int block = 1) {
  return fixtures::line_word(std::move(text), left, top, width, height, conf, line, block);
}

// A statement's head as a block read gives it: the holder's street and
// postcode left (x 100 to 270), the period's label and dates right (from
// x 900), their lines 20 pixels apart in height and read as one each,
// garbled; then the IBAN's label level with a phone number across the same
// gap, and eight rows of a table below.
std::vector<TsvRow> page_read(bool merged = true) {
  const int off = merged ? 21 : 0;
  std::vector<TsvRow> rows = {
      row("Πλατεία", 100, 200, 100, 20, 40, 2), row("v4", 210, 200, 20, 20, 20, 2),
      row("He", 900, 200 + off, 30, 18, 10, 2), row("tenet", 940, 200 + off, 60, 18, 20, 2),
      row("202.29", 100, 240, 80, 20, 30, 3),   row("Harpe", 190, 240, 80, 20, 25, 3),
      row("01.10.2025", 900, 240 + off - 3, 140, 20, 90, 3),
      row("IBAN", 100, 300, 60, 20, 92, 4),     row("2610", 900, 300, 60, 20, 91, 4)};
  for (int k = 0; k < 8; ++k) {
    const int top = 500 + 30 * k;
    rows.push_back(row("01.10.25", 100, top, 90, 20, 93, 10 + k));
    rows.push_back(row("ΠΛΗΡΩΜΗ", 200, top, 100, 20, 94, 10 + k));
    rows.push_back(row("132,80", 1000, top, 70, 20, 95, 10 + k));
  }
  return rows;
}

// The head's garbled lines alone: too few words to know the page's usual
// height.
std::vector<TsvRow> head_lines() {
  std::vector<TsvRow> rows = page_read();
  rows.resize(7);
  return rows;
}

// Reads, crop after crop, the tables given in crop pixels, and keeps the
// crops.
struct BlockReads {
  std::vector<std::vector<TsvRow>> tables;
  std::vector<Image> crops;
  side_blocks::BlockReader reader() {
    return [this](const Image& crop) {
      crops.push_back(crop);
      return crops.size() <= tables.size() ? tables[crops.size() - 1] : std::vector<TsvRow>{};
    };
  }
};

// The two sides read well on their crops (left, then right; the engine
// puts the right side's label and value in two paragraphs).
std::vector<std::vector<TsvRow>> sides_read_well() {
  TsvRow value = row("01.10.2025", 10, 40, 140, 20, 93, 1);
  value.par_num = 2;
  return {{row("Πλατεία", 10, 4, 100, 20, 91, 1), row("Κανάρη", 115, 4, 90, 20, 90, 1),
           row("7", 210, 4, 12, 20, 88, 1), row("262", 10, 44, 40, 20, 93, 2),
           row("23", 55, 44, 28, 20, 92, 2), row("Πάτρα", 90, 44, 80, 20, 90, 2)},
          {row("Περίοδος", 10, 4, 100, 18, 92, 1), value}};
}

std::vector<std::string> texts(const std::vector<TsvRow>& rows) {
  std::vector<std::string> out;
  for (const TsvRow& r : rows) out.push_back(r.text);
  return out;
}

TEST(SideBlocks, LinesReadAcrossTwoHeightsAreReadAgainSideBySide) {
  const Image image = fixtures::white_page(1600, 900);
  const std::vector<TsvRow> read = page_read();
  BlockReads reads;
  reads.tables = sides_read_well();
  const std::vector<TsvRow> out = side_blocks::reread_side_blocks(image, read, reads.reader());
  ASSERT_EQ(reads.crops.size(), 2u);
  // Each side on the crop of its words, short of the gap's middle.
  EXPECT_LE(reads.crops[0].width(), 270 - 100 + 20);
  EXPECT_LE(reads.crops[1].width(), 1040 - 900 + 20);
  EXPECT_LE(reads.crops[0].height(), 260 - 200 + 8);
  // The garbled words give way; the sides' lines in the page's pixels, each
  // side a block of its own after the page's; the rest as it was, in order.
  const std::vector<std::string> want = {"Πλατεία", "Κανάρη", "7", "262", "23", "Πάτρα",
                                         "Περίοδος", "01.10.2025", "IBAN", "2610"};
  const std::vector<std::string> got = texts(out);
  ASSERT_GE(got.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 10), want);
  EXPECT_TRUE(std::equal(read.begin() + 7, read.end(), out.begin() + 8, out.end()));
  EXPECT_EQ(out[0].left, 90 + 10);
  EXPECT_EQ(out[0].top, 196 + 4);
  EXPECT_EQ(out[3].top, 196 + 44);
  EXPECT_EQ(out[0].block_num, 2);
  EXPECT_EQ(out[3].line_num, 2);
  EXPECT_EQ(out[6].block_num, 3);
  EXPECT_EQ(out[6].left, 890 + 10);
  // A side is one paragraph, its lines in order.
  EXPECT_EQ(out[7].block_num, 3);
  EXPECT_EQ(out[7].par_num, 1);
  EXPECT_EQ(out[7].line_num, 2);
}

TEST(SideBlocks, AScrapReadApartFromASideLineIsNoLineOfItsOwn) {
  // Specks and a stray figure at the edge of a shaded fill, read as a line
  // of their own within the height of the right side's first line: the
  // side's reading of two lines still stands for both of its lines.
  const Image image = fixtures::white_page(1600, 900);
  std::vector<TsvRow> read = page_read();
  for (TsvRow scrap : {row("i", 905, 220, 4, 4, 87, 5), row("1", 950, 222, 10, 17, 95, 5),
                       row("ut", 980, 222, 9, 17, 29, 5)}) {
    read.insert(read.begin() + 7, scrap);
  }
  BlockReads reads;
  reads.tables = sides_read_well();
  const std::vector<std::string> got =
      texts(side_blocks::reread_side_blocks(image, read, reads.reader()));
  ASSERT_EQ(reads.crops.size(), 2u);
  const std::vector<std::string> want = {"Πλατεία", "Κανάρη", "7", "262", "23", "Πάτρα",
                                         "Περίοδος", "01.10.2025", "IBAN", "2610"};
  ASSERT_GE(got.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 10), want);
  for (const char* scrap : {"i", "1", "ut"}) {
    EXPECT_EQ(std::count(got.begin(), got.end(), scrap), 0) << scrap;
  }
}

TEST(SideBlocks, LevelLinesOrAReadingNoBetterStay) {
  struct Case {
    const char* what;
    std::vector<TsvRow> read;
    std::vector<std::vector<TsvRow>> tables;
    std::size_t crops;
  } cases[] = {
      {"the two sides' lines level", page_read(false), sides_read_well(), 0},
      {"too few words to measure", head_lines(), sides_read_well(), 0},
      {"the crops read as garbled as the page",
       page_read(),
       {{row("Πλατεία", 10, 4, 100, 20, 40, 1), row("202.29", 10, 44, 80, 20, 30, 2)},
        {row("He", 10, 4, 30, 18, 10, 1), row("01.10.2025", 10, 40, 140, 20, 90, 2)}},
       2},
      {"a side's lines read as one",
       page_read(),
       {{row("Πλατεία", 10, 4, 100, 20, 91, 1), row("Κανάρη", 115, 4, 90, 20, 90, 1)},
        {row("Περίοδος", 10, 4, 100, 18, 92, 1), row("01.10.2025", 150, 4, 140, 20, 93, 1)}},
       2},
  };
  // A page turned a little: every line rises 2 pixels in a hundred across,
  // the two sides' lines level along it.
  std::vector<TsvRow> turned = page_read(false);
  for (TsvRow& r : turned) r.top += r.left / 50;
  const Image image = fixtures::white_page(1600, 900);
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlockReads reads;
    reads.tables = c.tables;
    EXPECT_EQ(side_blocks::reread_side_blocks(image, c.read, reads.reader()), c.read);
    EXPECT_EQ(reads.crops.size(), c.crops);
  }
  BlockReads reads;
  reads.tables = sides_read_well();
  EXPECT_EQ(side_blocks::reread_side_blocks(image, turned, reads.reader()), turned);
  EXPECT_TRUE(reads.crops.empty());
  // Sides whose every word the engine was sure of are not read, nor is a
  // row level but for a speck between its columns.
  std::vector<TsvRow> sure = page_read();
  for (TsvRow& r : sure) r.conf = std::max(r.conf, 60);
  std::vector<TsvRow> speck = page_read(false);
  speck.push_back(row(":", 600, 246, 2, 2, 10, 3));
  for (const std::vector<TsvRow>& read : {sure, speck}) {
    BlockReads again;
    again.tables = sides_read_well();
    EXPECT_EQ(side_blocks::reread_side_blocks(image, read, again.reader()), read);
    EXPECT_TRUE(again.crops.empty());
  }
}

}  // namespace
}  // namespace quorvel
