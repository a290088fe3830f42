// A table's crop read again enlarged when its words are small: which read is
// kept, and the enlarged read's boxes brought back to the crop's pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/image.h"
#include "ocr/small_text_tables.h"
#include "records/ocr_records.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using fixtures::read_word;

TsvRow confident(TsvRow r, int conf) {
  r.conf = conf;
  return r;
}

// A reader that answers the crop as it is with `plain` and an enlarged crop
// with `enlarged`, and notes each image's width and resolution.
struct FakeReader {
  std::vector<TsvRow> plain;
  std::vector<TsvRow> enlarged;
  int width = 0;
  std::vector<std::pair<int, int>> calls;
  TableCropReader reader() {
    return [this](const Image& image, int resolution) {
      calls.emplace_back(image.width(), resolution);
      return image.width() == width ? plain : enlarged;
    };
  }
};

TEST(ReadTableCrop, SmallTextIsReadEnlargedAndBroughtBack) {
  const Image crop(400, 100, Image::Format::Grey, 255);
  struct Case {
    const char* name;
    std::vector<TsvRow> plain;
    int enlarged_conf;
    std::vector<std::pair<int, int>> calls;
    bool enlarged_kept;
  } cases[] = {
      {"small text: read again, the clearly surer read kept",
       {confident(read_word("13099653", 10, 20, 90, 14), 40),
        confident(read_word("ΣΠΑΝΟΥ", 110, 20, 80, 15), 40), read_word("EUR", 300, 21, 40, 14)},
       90,
       {{400, 200}, {800, 400}},
       true},
      {"small text read as surely enlarged: the first kept",
       {read_word("130996532", 10, 20, 90, 14), confident(read_word("ΣΠΑΝΟΥ", 110, 20, 80, 15), 40),
        confident(read_word("EUR", 300, 21, 40, 14), 40)},
       90,
       {{400, 200}, {800, 400}},
       false},
      {"small text, the enlarged read worse: the first kept",
       {read_word("130996532", 10, 20, 90, 14), read_word("ΣΠΑΝΟΥ", 110, 20, 80, 15),
        read_word("EUR", 300, 21, 40, 14)},
       10,
       {{400, 200}, {800, 400}},
       false},
      {"text of the common size: read once",
       {confident(read_word("13099653", 10, 20, 90, 20), 40), read_word("ΣΠΑΝΟΥ", 110, 20, 80, 22),
        read_word("EUR", 300, 21, 40, 19)},
       90,
       {{400, 200}},
       false},
      {"no word at all: read once", {}, 90, {{400, 200}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeReader fake;
    fake.width = 400;
    fake.plain = c.plain;
    TsvRow big = read_word("130996532", 21, 41, 179, 29, {TsvGlyph{Box{21, 41, 41, 70}, 9}});
    big.conf = c.enlarged_conf;
    fake.enlarged = {big};
    const std::vector<TsvRow> out = read_table_crop(crop, DEFAULT_DPI, fake.reader());
    EXPECT_EQ(fake.calls, c.calls);
    if (!c.enlarged_kept) {
      EXPECT_EQ(out, c.plain);
      continue;
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, "130996532");
    // Left and top rounded down, right and bottom up.
    EXPECT_EQ(out[0].left, 10);
    EXPECT_EQ(out[0].top, 20);
    EXPECT_EQ(out[0].left + out[0].width, 100);
    EXPECT_EQ(out[0].top + out[0].height, 35);
    ASSERT_EQ(out[0].glyphs.size(), 1u);
    EXPECT_EQ(out[0].glyphs[0].box, (Box{10.5, 20.5, 20.5, 35}));
  }
}

// A capital name of a small cell that the enlarged read reads in Latin
// look-alikes and the first read in Greek letters, in the same place, is
// taken as the first read has it; a Latin word the first read also reads in
// Latin, a word with figures, a word elsewhere and one of another length
// stay as the enlarged read has them.
TEST(ReadTableCrop, AGreekWordReadInLatinLettersEnlargedIsTakenFromTheFirstRead) {
  const Image crop(400, 100, Image::Format::Grey, 255);
  FakeReader fake;
  fake.width = 400;
  fake.plain = {read_word("ΠΕΤΡΟΠΟΥΛΟΥ", 10, 20, 90, 14, {TsvGlyph{Box{10, 20, 100, 34}, 11}}),
                read_word("ΕΥΤΥΧΙΑ", 110, 20, 60, 14),
                confident(read_word("MMEKIAPH", 10, 40, 70, 14), 40),
                confident(read_word("GR04", 200, 20, 40, 14), 40),
                confident(read_word("ΣΠΑΝΟΥ", 300, 20, 60, 14), 40),
                confident(read_word("ΛΙΑΚΟΥ", 10, 60, 50, 14), 40)};
  fake.enlarged = {read_word("NETPONOYAOY", 22, 40, 178, 28), read_word("EYTYXIA", 222, 42, 118, 26),
                   read_word("MNEKIAPH", 20, 80, 140, 28), read_word("GRO4", 400, 40, 80, 28),
                   read_word("ZNANOY", 600, 100, 120, 28), read_word("LIAKOUUU", 20, 120, 100, 28)};
  const std::vector<TsvRow> out = read_table_crop(crop, DEFAULT_DPI, fake.reader());
  std::vector<std::string> texts;
  for (const TsvRow& r : out) texts.push_back(r.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"ΠΕΤΡΟΠΟΥΛΟΥ", "ΕΥΤΥΧΙΑ", "MNEKIAPH", "GRO4",
                                             "ZNANOY", "LIAKOUUU"}));
  // The word taken keeps the first read's box and symbols.
  EXPECT_EQ(out[0].left, 10);
  EXPECT_EQ(out[0].width, 90);
  ASSERT_EQ(out[0].glyphs.size(), 1u);
  EXPECT_EQ(out[1].left, 110);
}

// Where the first read is kept (the enlarged one no surer on the whole), a
// name of a small cell that it reads in Latin look-alikes ("Aonuiva" for
// "Ασημίνα") and the enlarged read in Greek letters in the same place is
// taken as the enlarged read has it, with its box brought back; a word the
// enlarged read leaves in Latin, one of another length and one elsewhere
// stay as the first read has them.
TEST(ReadTableCrop, AGreekWordReadInLatinLettersIsTakenFromTheEnlargedReadWhereTheFirstIsKept) {
  const Image crop(400, 100, Image::Format::Grey, 255);
  FakeReader fake;
  fake.width = 400;
  fake.plain = {confident(read_word("Aonuiva", 10, 20, 60, 14), 90),
                confident(read_word("Nukngdpoc", 110, 20, 70, 14), 90),
                confident(read_word("Eadovixidc", 10, 40, 80, 14), 90),
                confident(read_word("Pitov", 110, 40, 40, 14), 90),
                confident(read_word("6960422792", 200, 20, 90, 14), 90)};
  fake.enlarged = {read_word("Ασημίνα", 22, 40, 116, 28), read_word("Nikngdpoc", 222, 40, 140, 28),
                   read_word("ΑΑΣαλονικιός", 20, 80, 160, 28), read_word("Ρίζου", 220, 160, 80, 28)};
  const std::vector<TsvRow> out = read_table_crop(crop, DEFAULT_DPI, fake.reader());
  std::vector<std::string> texts;
  for (const TsvRow& r : out) texts.push_back(r.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Ασημίνα", "Nukngdpoc", "Eadovixidc", "Pitov",
                                             "6960422792"}));
  EXPECT_EQ(out[0].left, 11);
  EXPECT_EQ(out[0].top, 20);
  EXPECT_EQ(out[0].width, 58);
}

// The threshold holds at the render's resolution: the same small print read
// at twice the resolution stands twice as high and is small all the same.
TEST(ReadTableCrop, TheHeightIsJudgedAtTheCropsResolution) {
  const Image crop(400, 100, Image::Format::Grey, 255);
  FakeReader fake;
  fake.width = 400;
  fake.plain = {read_word("130996532", 10, 20, 180, 24), read_word("EUR", 300, 20, 80, 26)};
  read_table_crop(crop, 2 * DEFAULT_DPI, fake.reader());
  EXPECT_EQ(fake.calls, (std::vector<std::pair<int, int>>{{400, 400}, {800, 800}}));
  fake.calls.clear();
  read_table_crop(crop, DEFAULT_DPI, fake.reader());
  EXPECT_EQ(fake.calls, (std::vector<std::pair<int, int>>{{400, 200}}));
}

TEST(MedianWordHeight, CountsWordsWithALetterOrAFigure) {
  TsvRow line = read_word("", 0, 0, 500, 60);
  line.level = 4;
  EXPECT_EQ(median_word_height(std::vector<TsvRow>{line, read_word("|", 0, 0, 3, 60),
                                                   read_word("ΑΦΜ", 0, 0, 30, 14),
                                                   read_word("12", 0, 0, 20, 16),
                                                   read_word("EUR", 0, 0, 30, 15)}),
            15);
  EXPECT_EQ(median_word_height(std::vector<TsvRow>{read_word("—", 0, 0, 30, 3)}), 0);
}

}  // namespace
}  // namespace quorvel
