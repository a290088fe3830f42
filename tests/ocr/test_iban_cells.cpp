// Table cells that hold a Greek IBAN written whole, read again on their
// crops, and the next cell's word that starts against the value's end.
#include "ocr/iban_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

OcrWord W(std::string t, double left, double top, double width, double height,
          LineKey key = {1, 1, 1}) {
  return OcrWord{std::move(t), left, top, width, height, key, std::nullopt};
}

Image white(int w, int h) { return Image(w, h, Image::Format::Rgb, 255); }

using FakeCropReader = fixtures::ScriptedCropReader;

TEST(SpoiltIbanCell, AWordOfFiguresThatHoldsNoIban) {
  const std::pair<const char*, bool> cases[] = {
      // The last figure read as a letter, the left rule as a letter, a
      // figure short.
      {"|GR640171214188920093395062E", true},
      {"Ι0Β320177573508561998264085ξ", true},
      {"|GR890118034412760348142786", true},
      // A value read well, its look-alikes read as digits, or against the
      // next cell's letters: nothing to read again.
      {"GR1601101250000000012300695", false},
      {"|GR880261195187578122701933I", false},
      {"|6Β6401790706788141782792333", false},
      {"GR1601101250000000012300695Πάτρα", false},
      // Too few figures to be a value's cell.
      {"GR16", false},
      {"12/03/2025", false},
      {"Λογαριασμός", false},
  };
  for (const auto& [text, spoilt] : cases) {
    EXPECT_EQ(spoilt_iban_cell(text::u32(text)), spoilt) << text;
  }
}

TEST(RereadIbanCells, ASpoiltCellTakesTheIbanItsReadingsDecide) {
  const Image img = white(1200, 200);
  // The page read the last figure, cut by the cell's edge, as an "E".
  const std::vector<OcrWord> words = {W("Δράμα", 20, 100, 60, 20),
                                      W("|GR640171214188920093395062E", 100, 100, 335, 21),
                                      W("Κιλκίς", 438, 100, 57, 22)};
  FakeCropReader fake;
  // The crop starts 10 pixels left of the word (half its height); the
  // second reading is of the crop enlarged twice.
  fake.readings = {{{"|GR640171214188920093395062¢", 12, 330}},
                   {{"GR640171214188920093395062¢k", 30, 670}}};
  const std::vector<OcrWord> out = reread_iban_cells(img, words, fake.reader());
  EXPECT_EQ(fake.calls, 2u);
  ASSERT_EQ(out.size(), words.size());
  EXPECT_EQ(out[1].text, "GR6401712141889200933950628");
  EXPECT_EQ(out[0], words[0]);
  EXPECT_EQ(out[2], words[2]);
  // The box takes in the crops' figures: the second reading reaches
  // (30 + 670) / 2 = 350 crop pixels, 440 on the page.
  EXPECT_DOUBLE_EQ(out[1].left, 100);
  EXPECT_DOUBLE_EQ(out[1].left + out[1].width, 440);
}

TEST(RereadIbanCells, WordsStayWhereNothingIsSpoiltOrTheReadingsDecideNone) {
  const Image img = white(1200, 200);
  // No spoilt cell: no crop is read.
  const std::vector<OcrWord> sound = {W("GR1601101250000000012300695", 100, 100, 324, 20),
                                      W("Πάτρα", 427, 100, 60, 20)};
  FakeCropReader none;
  EXPECT_EQ(reread_iban_cells(img, sound, none.reader()), sound);
  EXPECT_EQ(none.calls, 0u);
  // The crops read another figure before the cut one: no value is agreed.
  const std::vector<OcrWord> spoilt = {W("|GR640171214188920093395062E", 100, 100, 335, 21)};
  FakeCropReader other;
  other.readings = {{{"|GR640171214188920093395063¢", 12, 330}}, {}};
  EXPECT_EQ(reread_iban_cells(img, spoilt, other.reader()), spoilt);
  EXPECT_EQ(other.calls, 2u);
}

// A page word that holds the cell before the value or the next cell's
// text with it is cut into its cells' words.
TEST(RereadIbanCells, TheCellsReadIntoTheValuesWordStayWordsOfTheirOwn) {
  const Image img = white(1600, 200);
  struct Case {
    std::string page;
    std::vector<std::string> crops;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      // The tax number's cell before it, across its rule.
      {"901306587|GRO401119046600975442062134|",
       {"GR040111904660097544206213", "901306587|GR0401119046600975442062134|"},
       {"901306587|", "GR0401119046600975442062136"}},
      // The town's cell after it, read in Latin look-alikes.
      {"GR570178271924426866899954dAuaA6a",
       {"GR5701782719244268668999548AyaNa6a", "GR570178271924426866899954dAuaMd5a"},
       {"GR5701782719244268668999548", "AuaA6a"}},
      // The left rule read as an iota, two figures of the value read in
      // excess ("1Ι1Ι8" for "118"), the last read as a letter against the
      // town: the value ends after the figures that spell it, not after 27
      // characters of the reading, which would leave "79" to the town.
      {"Ι6Β6ΟΟ1Ι1Ι8105389370208590579ιΕλασσόνα",
       {"GR600118105389370208590579. EAaoodva", "GR600118105389370208590579 EAaooova"},
       {"Ι", "GR6001181053893702085905794", "ιΕλασσόνα"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const double width = 14.0 * static_cast<double>(text::to_u32(c.page).size());
    const std::vector<OcrWord> words = {W(c.page, 100, 100, width, 22)};
    FakeCropReader fake;
    for (const std::string& crop : c.crops) fake.readings.push_back({{crop, 10, 400}});
    const std::vector<OcrWord> out = reread_iban_cells(img, words, fake.reader());
    std::vector<std::string> texts;
    for (const OcrWord& w : out) texts.push_back(w.text);
    EXPECT_EQ(texts, c.words);
    // The words share the page word's box, left to right, without overlap.
    ASSERT_FALSE(out.empty());
    EXPECT_DOUBLE_EQ(out.front().left, 100);
    for (std::size_t i = 1; i < out.size(); ++i) {
      EXPECT_LE(out[i - 1].left + out[i - 1].width, out[i].left + 1e-9);
    }
  }
}

// The page's word left the last figure, cut by the cell's edge, out: the
// value's box runs on by a figure's width over it.
TEST(RereadIbanCells, AFigureThePageWordLeftOutIsBoxedWithTheValue) {
  const Image img = white(1200, 200);
  // 26 letters and digits in 26 x 15 pixels.
  const std::vector<OcrWord> words = {W("GR040111904660097544206213", 100, 100, 390, 22)};
  FakeCropReader fake;
  fake.readings = {{{"GR040111904660097544206213", 11, 380}},
                   {{"901306587|GR0401119046600975442062134|", 20, 700}}};
  const std::vector<OcrWord> out = reread_iban_cells(img, words, fake.reader());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].text, "GR0401119046600975442062136");
  EXPECT_DOUBLE_EQ(out[0].left, 100);
  EXPECT_DOUBLE_EQ(out[0].width, 405);
}

// A whole IBAN's word boxed short of its last figures: the box runs on over
// their ink, across the blank between two figures, and stops at a blank as
// wide as a space, or after one and a half figures' widths of ink; a word
// that is no whole IBAN keeps its box.
TEST(RightOfIbanInk, AWholeIbanRunsOnOverItsLastFiguresInk) {
  // 27 letters and digits in 270 pixels: 10 a character.
  const OcrWord iban = W("GR0401119046600975442062136", 100, 100, 270, 20);
  const auto inked = [](std::vector<std::pair<int, int>> runs) {
    Image img = white(800, 200);
    for (const auto& [x0, x1] : runs) img.fill_rect(x0, 104, x1 - 1, 116, Rgb{0, 0, 0});
    return img;
  };
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> ink;  // [x0, x1) runs of ink on the word's rows
    double right;
  };
  const std::vector<Case> cases = {
      {"nothing past the box", {{300, 370}}, 370},
      {"the rest of a figure, a blank, the last figure", {{360, 373}, {375, 382}}, 382},
      {"a blank as wide as a space before the next cell", {{360, 372}, {378, 400}}, 372},
      {"ink running on: one and a half figures at most", {{360, 420}}, 385},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(right_of_iban_ink(inked(c.ink), iban), c.right);
  }
  // Ink only above or below the middle half of the rows is none.
  Image rule = white(800, 200);
  rule.fill_rect(360, 100, 390, 102, Rgb{0, 0, 0});
  EXPECT_DOUBLE_EQ(right_of_iban_ink(rule, iban), 370);
  // A checksum that fails, or words that are no IBAN, keep their box.
  const Image ink = inked({{360, 380}});
  EXPECT_DOUBLE_EQ(right_of_iban_ink(ink, W("GR0401119046600975442062137", 100, 100, 270, 20)), 370);
  EXPECT_DOUBLE_EQ(right_of_iban_ink(ink, W("Λογαριασμός", 100, 100, 270, 20)), 370);
}

TEST(RereadIbanCells, AtMostSoManyCellsOfAPageAreReadAgain) {
  const Image img = white(1200, 4000);
  std::vector<OcrWord> words;
  for (int i = 0; i < 50; ++i) {
    words.push_back(W("|GR640171214188920093395062E", 100, 40.0 * i, 335, 21, {1, 1, i + 1}));
  }
  FakeCropReader fake;
  EXPECT_EQ(reread_iban_cells(img, words, fake.reader()), words);
  EXPECT_EQ(fake.calls, 2 * MOST_IBAN_CELL_REREADS);
}

// The words of a row as a scan reads a value printed in groups of four:
// a word of text, each group a word 8 pixels a character and 6 apart from
// `left` on, then an amount a column further on.
std::vector<OcrWord> grouped_row(const std::vector<std::string>& groups, double left = 200,
                                 LineKey key = {1, 1, 1}) {
  std::vector<OcrWord> out = {W("Σπανού", 20, 100, 60, 14, key)};
  for (const std::string& g : groups) {
    const double width = 8.0 * static_cast<double>(text::to_u32(g).size());
    out.push_back(W(g, left, 100, width, 14, key));
    left += width + 6;
  }
  out.push_back(W("51,66", left + 60, 100, 40, 14, key));
  return out;
}

TEST(GroupedIbanRun, TheGroupsOfOneValueOnItsLine) {
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    std::size_t first;
    std::size_t run;
  };
  // The last four groups a column's width further on.
  std::vector<OcrWord> apart = grouped_row({"GR07", "0113", "6627", "3406", "8680", "6254", "226"});
  for (std::size_t i = 4; i < apart.size(); ++i) apart[i].left += 100;
  std::vector<OcrWord> two_lines = grouped_row({"GR07", "0113", "6627", "3406"});
  const std::vector<OcrWord> below = grouped_row({"8680", "6254", "226"}, 360, {1, 1, 2});
  two_lines.insert(two_lines.end() - 1, below.begin() + 1, below.end() - 1);
  const std::vector<Case> cases = {
      {"seven groups, a mark before the first",
       grouped_row({"_GR13", "0261", "4033", "4364", "2987", "5065", "924"}), 1, 7},
      {"the country read in look-alikes", grouped_row({"ΘΗ77", "0114", "6854", "9957", "6945", "5199", "567"}),
       1, 7},
      {"a check figure lost, two groups read as one",
       grouped_row({"GRO", "0113", "6627", "3406", "8680", "6254226"}), 1, 6},
      {"not at a first group", grouped_row({"GR13", "0261", "4033", "4364", "2987", "5065", "924"}),
       2, 0},
      {"a word of letters first", grouped_row({"Σύνολα", "0261", "4033", "4364", "2987", "5065"}), 1,
       0},
      {"too few figures for a value", grouped_row({"GR13", "0261", "4033"}), 1, 0},
      {"a column's gap inside", apart, 1, 0},
      {"the groups on two lines", two_lines, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grouped_iban_run(c.words, c.first), c.run);
  }
  EXPECT_EQ(grouped_iban_run({}, 0), 0u);
}

TEST(RereadIbanCells, AValueReadGroupByGroupIsReadAgainAsOneCell) {
  const Image img = white(1200, 200);
  // A figure of the second group read wrong: the checksum fails.
  const std::vector<OcrWord> words =
      grouped_row({"GR84", "0266", "4781", "1479", "3267", "2433", "775"});
  FakeCropReader fake;
  // The crop starts 7 pixels (half the height) left of the first group.
  fake.readings = {{{"GR84", 7, 32}, {"0265", 45, 32}, {"4781", 83, 32}, {"1479", 121, 32},
                    {"3267", 159, 32}, {"2433", 197, 32}, {"775", 235, 24}},
                   {{"GR84 0265 4781 1479 3267 2433 775", 14, 504}}};
  const std::vector<OcrWord> out = reread_iban_cells(img, words, fake.reader());
  EXPECT_EQ(fake.calls, 2u);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], words.front());
  EXPECT_EQ(out[2], words.back());
  EXPECT_EQ(out[1].text, "GR8402654781147932672433775");
  // The value's box is the groups' box.
  EXPECT_DOUBLE_EQ(out[1].left, 200);
  EXPECT_DOUBLE_EQ(out[1].left + out[1].width, 452);
  EXPECT_DOUBLE_EQ(out[1].top, 100);
  EXPECT_DOUBLE_EQ(out[1].height, 14);
}

// A group boxed taller than the others (a speck above it read with it),
// the crop of all the groups read with a figure wrong: the crop that keeps
// to the groups' common rows is read too, and the value's box takes in
// every group.
TEST(RereadIbanCells, TheCropOfTheGroupsCommonRowsIsReadWhereAllDecideNothing) {
  const Image img = white(1200, 200);
  std::vector<OcrWord> words = grouped_row({"GRO", "0113", "6627", "3406", "8680", "6254226"});
  words[6].top = 94;
  words[6].height = 20;
  std::vector<int> heights;
  const CropReader read = [&](const Image& crop) {
    heights.push_back(crop.height());
    const bool all = heights.size() <= 2;
    const int scale = heights.size() % 2 == 1 ? 1 : 2;
    return std::vector<TsvRow>{TsvRow{5, 1, 1, 1, 1, 1, 7 * scale, 6, 250 * scale, 20, 90,
                                      all ? "GRO7 0113 6627 3406 8680 6254206"
                                          : "GR07 0113 6627 3406 8680 6254 226"}};
  };
  const std::vector<OcrWord> out = reread_iban_cells(img, words, read);
  // All the groups: 20 pixels of rows and a margin of 10 each side; their
  // common rows: 14 pixels and 7 each side; each then enlarged twice.
  EXPECT_EQ(heights, (std::vector<int>{40, 80, 28, 56}));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].text, "GR0701136627340686806254226");
  EXPECT_DOUBLE_EQ(out[1].top, 94);
  EXPECT_DOUBLE_EQ(out[1].height, 20);
}

TEST(RereadIbanCells, GroupsReadWellOrUndecidedStayAsRead) {
  const Image img = white(1200, 200);
  // A value whose checksum holds as read: no crop is read.
  const std::vector<OcrWord> sound =
      grouped_row({"GR84", "0265", "4781", "1479", "3267", "2433", "775"});
  FakeCropReader none;
  EXPECT_EQ(reread_iban_cells(img, sound, none.reader()), sound);
  EXPECT_EQ(none.calls, 0u);
  // The crops read the same wrong figure: nothing is decided.
  const std::vector<OcrWord> wrong =
      grouped_row({"GR84", "0266", "4781", "1479", "3267", "2433", "775"});
  FakeCropReader same;
  same.readings = {{{"GR84 0266 4781 1479 3267 2433 775", 7, 260}},
                   {{"GR84 0266 4781 1479 3267 2433 775", 14, 520}}};
  EXPECT_EQ(reread_iban_cells(img, wrong, same.reader()), wrong);
  EXPECT_EQ(same.calls, 2u);
}

TEST(WordAgainstEnd, TheNextCellsWordWithNoBlankBetween) {
  // A value of 27 characters 324 pixels wide: 12 a character, a join of
  // 0.45 x 12 = 5.4 pixels at most.
  const Box value{100, 100, 424, 120};
  struct Case {
    OcrWord word;
    bool against;
  };
  const Case cases[] = {
      {W("Πάτρα", 427, 100, 60, 20), true},
      {W("Πάτρα", 429, 101, 60, 22), true},
      // Overlapping the value's end, as a re-read box may.
      {W("1Apaya", 420, 100, 70, 20), true},
      // A blank between them, a word on the next row, a word inside the
      // value, a word left of it.
      {W("19/11/2025", 433, 100, 110, 20), false},
      {W("Πάτρα", 426, 124, 60, 20), false},
      {W("|", 410, 100, 6, 20), false},
      {W("Πάτρα", 20, 100, 60, 20), false},
  };
  for (const Case& c : cases) {
    const std::vector<OcrWord> words{c.word};
    EXPECT_EQ(word_against_end(words, value, 27).has_value(), c.against)
        << c.word.text << " at " << c.word.left;
  }
  EXPECT_FALSE(word_against_end({}, value, 27));
  EXPECT_FALSE(word_against_end(std::vector<OcrWord>{W("Πάτρα", 427, 100, 60, 20)}, value, 0));
}

}  // namespace
}  // namespace quorvel
